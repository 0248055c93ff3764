#pragma once
// The scenes shown twice, one copy 300 pixels below the other (spot the difference): every object of
// the upper copy has a twin (id + 100, group 1) at the same place of the lower copy, and only one of
// a chosen pair is ever to be found. A member of such a scene; the scene's draw is its own, made from
// the helpers below. The builder places the rows marked COPY_DRAWN, COPY_MOVED and COPY_TWINS with it.
#include <span>

#include "platform/d3dx9.h"

#include "game/play/SceneDesc.h"

class cHiddenObjectManager;
class cSceneBuilder;
class iGUIComponent;

// Where a scene reports a twin that RetireTwins cannot take, under its own module and lines (a null
// module: cSpotDifference's).
struct TwinReport {
    const char* module = nullptr;
    int missingLine = 0;
    int negativeLine = 0;
};

class cSpotDifference {
public:
    static constexpr int TWIN_STEP = 100;
    static constexpr int TWIN_GROUP = 1;

    // The copy offset (0, -h), h = PixelsToWorldSize(300, 300).y; needs the graphics object.
    cSpotDifference();

    D3DXVECTOR2 GetCopyOffset() const { return m_copyOffset; }
    // The rectangle moved into the lower copy (the hit offset (0, -h, 0, -h)).
    menutables::Rect LowerHit(const menutables::Rect& hit) const;
    // The row's twin: id + 100 (a part's main object too), group 1 (or the row's twinGroup), position,
    // hit rectangle and hint point moved by the copy offset. A twin whose hint point is not its upper
    // object's moved is set by the scene after the build.
    ObjectRow LowerTwin(const ObjectRow& row) const;
    // The twins of the upper objects, built in the rows' order.
    void MakeLowerCopies(const cSceneBuilder& builder, int menuId, std::span<const ObjectRow> rows) const;
    // A component moved by the copy offset, down from the upper copy or up from the lower one: its
    // position and its hit rectangle (absolute, as every scene sets them), or a particle emitter's
    // origin; a shape emitter, whose points are the file's, is drawn moved instead.
    void MoveToOtherCopy(iGUIComponent* component, bool fromUpper) const;

    // For the to-find objects at positions from .. to - 1: the twin (id + delta) is taken out of the
    // draw (SetEnabled(false)), made active without being to find (ActivateById), and its component
    // hidden and disabled. A missing twin is logged and skipped; a negative twin id is logged and
    // gives false, on which the scene ends its Activate.
    bool RetireTwins(cHiddenObjectManager& manager, int from, int to, int delta, const TwinReport& report = {}) const;
    // The bonus spot into the other copy with equal chance (rand() % 1000 > 499 moves it), its hit
    // rectangle with it: up when the row places it in the lower copy, down when in the upper one.
    // True when it moved; false for a null spot (logged).
    bool PlaceBonusSpot(iGUIComponent* spot, bool rowInLowerCopy = true) const;

    // A spot-the-difference level's table: one phase, drawn by the scene itself (PickFirstSelection),
    // so any arrival may end it; the counter after each find and no idle tip; the first text through
    // the queue; the counter never fades both lines out; the second cursor repeats every click.
    static constexpr cSceneDesc LevelDesc(cSceneDesc desc) {
        desc.completesOnAnyGroup = true;
        desc.panelAfterFind = PANEL_COUNTER;
        desc.firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true};
        desc.answersIdle = false;
        desc.counterEndsAtZero = true;
        desc.auxCursor = true;
        return desc;
    }

    // Draw helpers. One entry of a table of four, by quarters of rand() % 10000.
    static int OneOfQuarter(const int (&ids)[4]);
    // One of n (rand() % n); 0 for n below 1.
    static int OneOf(int n);
    // A pair draw: a or b with equal chance (rand() % 1000 > 499 gives a).
    static int PairDraw(int a, int b);

private:
    D3DXVECTOR2 m_copyOffset;
};
