#pragma once
// What the task panel should show: a level fills one (usually on its stack) and posts it with a task
// event; the HUD handles the post at once and keeps a copy of the last task-list request.
#include "platform/d3dx9.h"

class cHiddenObjectManager;

class cTaskRequest {
public:
    static constexpr int TEXT_CAPACITY = 512;

    cTaskRequest();
    // Every field back to its default except the text, which stays as it was.
    void Reset();
    // Copies the text, cut to the capacity and always terminated; null gives an empty text.
    void SetText(const wchar_t* text);

    bool show;
    wchar_t text[TEXT_CAPACITY];
    bool crossFade;
    float fadeTime;                 // 0 or less sets the alpha at once
    bool keepText;
    cHiddenObjectManager* objectManager;
    float alpha;
    D3DXVECTOR2 counterOffset;
    float rowDelayStep;             // row n fades in after n x step + base seconds
    float rowDelayBase;
    D3DXVECTOR2 textSize;
    D3DXVECTOR2 textPosition;
    D3DXVECTOR2 partnerTextSize;
    D3DXVECTOR2 partnerTextPosition;
    int textFont;                   // negative: the panel's usual font
    int partnerTextFont;
    D3DXVECTOR2 counterPosition;
    D3DXVECTOR2 partnerCounterPosition;  // kept for the levels; the HUD does not read it
};
