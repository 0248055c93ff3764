/*
 * Sets up a one-phase spot-the-difference level from a chapter's draw table. BuildScene starts the
 * eye loop and places the bonus spot, SetUpFromState starts the blinking, and PickFirstSelection
 * draws perCopy objects into each copy and retires the twin of every pick.
 */
#include "game/play/cSpotDifferenceLevel.h"

#include "game/play/SceneIds.h"
#include "game/play/cSceneMenu.h"

cSpotDifferenceLevel::cSpotDifferenceLevel(const cSceneDesc& desc, const SpotDifferenceDraw& draw)
    : cHiddenObjectScene(desc), m_draw(draw) {}

cSpotDifferenceLevel::~cSpotDifferenceLevel() = default;

void cSpotDifferenceLevel::BuildScene() {
    m_eyes.Init(m_kit, m_draw.eyes);
    cSpotDifference().PlaceBonusSpot(cSceneMenu(GetDesc().menu).Part(GetDesc().bonusSpot),
                                     m_draw.bonusSpotInLowerCopy);
}

void cSpotDifferenceLevel::SetUpFromState() { m_eyes.Start(); }

bool cSpotDifferenceLevel::OnSceneEvent(int id, void*, int) { return id == EV_LEVEL_REFRESH; }

void cSpotDifferenceLevel::PickFirstSelection() {
    const cSpotDifference copies;
    const int perCopy = m_draw.perCopy;
    m_manager.ClearSelection();
    const int forced = cSpotDifference::OneOfQuarter(m_draw.forced);
    m_manager.PickRandom(perCopy, GROUP_LIST, forced, m_draw.alsoForced, -1, true);
    // The first RetireTwins covers slots 0 to perCopy with a positive step, and the second covers
    // perCopy to 2 * perCopy with the negative step. A false result from either ends Activate.
    bool drawn = copies.RetireTwins(m_manager, 0, perCopy, cSpotDifference::TWIN_STEP, m_draw.twinReport);
    if (drawn) {
        // The twins retired above are out of this draw.
        m_manager.PickRandom(perCopy, cSpotDifference::TWIN_GROUP, -1, -1, -1, false);
        drawn = copies.RetireTwins(m_manager, perCopy, 2 * perCopy, -cSpotDifference::TWIN_STEP, m_draw.twinReport);
    }
    if (!drawn) EndActivate();
}
