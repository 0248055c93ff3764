#pragma once
// The state every concern of the HUD shares: flags, hover states, timers, the penalty interpolator
// and the timed events. cUICartridge owns one; its concerns (tips, task panel, flights, inventory,
// hints, skip, end screens) read and write the fields under these names. What only one concern
// uses lives in that concern's class.
#include "engine/core/cInterpolator.h"
#include "engine/core/cTimedEvent.h"
#include "engine/core/cTimer.h"
#include "game/hud/cTaskRequest.h"
#include "game/hud/cTipInfo.h"
#include "game/play/cHintTarget.h"
#include "platform/d3dx9.h"

class cHiddenObject;

struct cHudState {
    cHudState();

    // Hover states of the overlay tooltips.
    enum : int { HOVER_NONE = 0, HOVER_SEEN = 1, HOVER_EYE = 2 };

    bool inventoryOverlayNext = false;      // the next Activate shows the inventory-items overlay
    int cursorTooltipFrames = -2;           // >= 0 shown and counting; -1 fade out now; <= -2 idle
    D3DXVECTOR2 cursorTooltipOffset{0.0f, 0.0f};
    int hintCountFontWide = 103050;         // hint-count font at 10 and more
    int hintCountFont = 103052;             // below 10
    int nextFoundSound = -1;                // sound of the next find instead of the usual; -1 none
    // The global help page last shown, whose links the page buttons follow; null when the last tip
    // came from a poster's own record (those may be gone by the time a page button is pressed).
    const cTipInfo* currentTipSource = nullptr;
    D3DXVECTOR2 hudPoint{0.0f, 0.0f};       // draw offset of the held item while the left button is down
    bool penaltyPending = false;            // a relaxed game's cursor auto-move runs
    // The level takes input (EV_LEVEL_INTERACTIVE until EV_LEVEL_INACTIVE); only the idle check reads it.
    bool levelInteractive = false;
    int travelSoundToggle = 0;              // scene-change counter choosing sound 517 or 518
    cTipInfo currentTip;                    // copy of the tip in the tip window
    float penaltyTarget = 60.0f;
    float penaltyDuration = 3.5f;
    float timeAtPenaltyStart = 0.0f;
    bool hotspotTooltipShifted = false;
    // The hidden object listed in each task row 110-119. Pointers into the level's manager: cleared
    // by EV_TASK_PANEL_CLEAR and Deactivate so none outlives its level.
    cHiddenObject* taskRowObjects[10] = {};
    int exitHoverTag = -1;
    int locationHoverValue = -1;
    int hotspotHoverTag = -1;
    cInterpolator timeDeduction;            // the survivor penalty, 0 to penaltyTarget
    cTimedEvent foundFlight;                // ticker of the found-object flights
    int exitTooltipPlain = 0;
    int stageChapter = 0;
    int stageGame = 0;
    cTimer noHintSuggestTimer;
    int slotPictureId = 10;                 // the panel image showing the selected item
    int slotPictureOtherId = 11;            // and its cross-fade partner
    D3DXVECTOR2 slotPoint{0.0f, 0.0f};      // centre of the inventory slot (set by Load)
    bool itemPickedFlag = false;
    bool itemFollowsCursor = false;
    bool itemTooltipHide = false;
    int locationHover = HOVER_NONE;
    int hotspotHover = HOVER_NONE;
    int exitHover = HOVER_NONE;
    int targetHover = HOVER_NONE;
    bool bonusHintEffect = true;
    float tooltipLengthShort = 5.0f;
    float tooltipLengthMedium = 11.0f;
    float tooltipLengthLong = 25.0f;
    // Half width last measured for an overlay tooltip; texts longer than the long length keep it.
    // Negative until the first measure: such a text then takes the long length's width.
    float tooltipHalfWidth = -1.0f;
    D3DXVECTOR2 searchMarkPoint{0.0f, 0.0f};
    cTaskRequest taskRequest;               // copy of the last task-list request
    cTimedEvent hudTick;                    // EV_HUD_TICK every second from Load on
    bool hintSelection = false;             // the player is choosing a task row for a hint
    bool hintSelectionPointer = false;      // rows highlight on hover, the hint tooltip follows
    D3DXVECTOR3 taskRowColor;              // colour of a task row without a hidden object
    int pauseQuestionIndex = -1;
    cTimer idleCheckTimer;                  // paces the idle check
    // Copy of the target of the last EV_HINT_SHOW: the level that posted it may be gone before the
    // spotlight's drift ends.
    cHintTarget hintTarget;
    bool hasHintTarget = false;
    cTimedEvent hintDrift;                  // moves the spotlight of a moving target
    int lastFlightSlot = 0;
    int hudMode = 0;                        // 0 or 2 hidden-object scene, 1 puzzle, 3 neither
    cTimedEvent skipCostTicker;             // the survivor skip's clock run-down
    float timeAtSkipStart = 0.0f;
    float skipTimeTarget = 0.0f;
};
