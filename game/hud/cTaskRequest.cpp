/*
 * Builds, resets and fills the task panel request; the constructor empties the text itself because
 * Reset leaves the text untouched.
 */
#include "game/hud/cTaskRequest.h"

cTaskRequest::cTaskRequest() {
    text[0] = L'\0';
    Reset();
}

void cTaskRequest::Reset() {
    show = false;
    crossFade = false;
    fadeTime = 0.0f;
    keepText = false;
    objectManager = nullptr;
    alpha = 1.0f;
    counterOffset = D3DXVECTOR2(0.0f, 0.0f);
    rowDelayStep = 0.0f;
    rowDelayBase = 0.0f;
    textSize = D3DXVECTOR2(0.2f, 0.35f);
    textPosition = D3DXVECTOR2(-0.731f, 0.071f);
    partnerTextSize = D3DXVECTOR2(0.2f, 0.35f);
    partnerTextPosition = D3DXVECTOR2(-0.731f, 0.071f);
    textFont = -1;
    partnerTextFont = -1;
    counterPosition = D3DXVECTOR2(-0.731f, -0.14f);
    partnerCounterPosition = D3DXVECTOR2(-0.731f, -0.14f);
}

void cTaskRequest::SetText(const wchar_t* source) {
    int n = 0;
    // The loop stops at TEXT_CAPACITY - 1 so the terminator at index n always fits: a
    // 600-character source keeps its first 511.
    if (source)
        for (; n < TEXT_CAPACITY - 1 && source[n] != L'\0'; ++n) text[n] = source[n];
    text[n] = L'\0';
}
