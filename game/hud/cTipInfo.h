#pragma once
// The description of one tip window: size and place, texts, up to two pictures, page links, a check
// box, the backdrop and the sound. Posters fill one (usually on their stack) and post it with
// EV_SHOW_TIP; the HUD copies it while handling the post. The help pages live in g_tipInfos.
#include "engine/core/Point2.h"

class cTexture;

struct TipPixelOffset {
    int x;
    int y;
};

class cTipInfo {
public:
    static constexpr int TABLE_SIZE = 10;

    // The defaults of a plain tip at the cursor. Constant, so the global table is built before any
    // code runs.
    constexpr cTipInfo() = default;

    int height = 150;                     // window height in pixels (the sheet is fitted to it)
    const wchar_t* text = nullptr;        // a tip without text is refused
    int x = 470;                          // centre in client pixels
    int y = 300;
    float backdropAlpha = 0.85f;          // alpha the black backdrop fades to
    int ornamentLayout = 0;               // 0 none, 1 beside the text, 2 lower with its animation
    bool atCursor = true;                 // x and y become the cursor's client position when shown
    cTexture* picture1 = nullptr;
    TipPixelOffset picture1Offset = {0, 0};
    float picture1Scale = 1.0f;
    cTexture* picture2 = nullptr;
    TipPixelOffset picture2Offset = {0, 0};
    float picture2Scale = 1.0f;
    int closeEvent = -1;                  // posted after the window has closed (when above 0)
    int backdropOnClose = -1;             // 0 or less fade out; 1 front and full black; else left
    const wchar_t* title = nullptr;       // null shows the ui text "hint"
    bool pageButtons = false;
    TipPixelOffset previousButtonOffset = {0, 0};
    TipPixelOffset nextButtonOffset = {0, 0};
    const cTipInfo* previousPage = nullptr;  // null disables the button
    const cTipInfo* nextPage = nullptr;
    int soundId = 521;                    // played on the effects channel when the window opens
    float soundVolume = 1.0f;
    Point2 textSize = {0.5f, 0.6f};       // world size of the text box
    int checkboxEvent = -1;               // negative hides the check box and its label
    Point2 checkboxOffset = {0.0f, 0.0f};  // world offset of the check box
    TipPixelOffset labelOffset = {0, 0};
    const wchar_t* label = nullptr;       // null leaves the label's text as it was
    bool checkboxOn = true;
    TipPixelOffset textOffset = {0, 0};
};

// The help pages (0 to 5, filled by the main menu's loader) and four spare descriptions.
extern cTipInfo g_tipInfos[cTipInfo::TABLE_SIZE];
