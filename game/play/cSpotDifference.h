#pragma once
// The scenes shown twice, one copy 300 pixels below the other (spot the difference): every object of
// the upper copy has a twin (id + 100, group 1) at the same place of the lower copy, and only one of
// a chosen pair is ever to be found. A member of such a scene; the scene's draw is its own, made from
// the helpers below.
#include <span>

#include "platform/d3dx9.h"

#include "game/play/SceneDesc.h"

class cHiddenObjectManager;
class cSceneBuilder;
class iGUIComponent;

class cSpotDifference {
public:
    static constexpr int TWIN_STEP = 100;

    // The copy offset (0, -h), h = PixelsToWorldSize(300, 300).y; needs the graphics object.
    cSpotDifference();

    D3DXVECTOR2 GetCopyOffset() const { return m_copyOffset; }
    // The rectangle moved into the lower copy.
    menutables::Rect LowerHit(const menutables::Rect& hit) const;

    // The twins of the upper objects: each row again with id + 100, group 1, position and hit
    // rectangle moved by the copy offset (a hint point too).
    void MakeLowerCopies(const cSceneBuilder& builder, int menuId, std::span<const ObjectRow> rows) const;
    // For the to-find objects at positions from .. to - 1: the twin (id + delta) is taken out of the
    // draw (SetEnabled(false)), made active without being to find (ActivateById), and its component
    // hidden and disabled. A missing twin is logged and skipped; a negative twin id is logged and
    // gives false, on which the scene ends its Activate.
    bool RetireTwins(cHiddenObjectManager& manager, int from, int to, int delta) const;
    // The bonus spot into the upper copy with equal chance (rand() % 1000 > 499): moved by minus the
    // copy offset, its hit rectangle with it.
    void PlaceBonusSpot(iGUIComponent* spot) const;

    // Draw helpers. One entry of a table of four with equal chance (rand() % 4).
    static int OneOfQuarter(const int (&ids)[4]);
    // One of n (rand() % n); 0 for n below 1.
    static int OneOf(int n);
    // A pair draw: a or b with equal chance (rand() % 1000 > 499 gives a).
    static int PairDraw(int a, int b);

private:
    D3DXVECTOR2 m_copyOffset;
};
