#pragma once
// A spot-the-difference level of one phase (see cSpotDifference): each entry without a saved selection
// draws the same number of differences in both copies, the upper ones with forced objects, and each
// picked object's twin is retired; a pair of eyes blinks in both copies at once, and the bonus spot
// lands in either copy. The chapter's class gives the draw's table and what is its own (hint points).
#include <span>

#include "game/play/cBlinkLoop.h"
#include "game/play/cFadeChain.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/cSpotDifference.h"

struct SpotDifferenceDraw {
    int perCopy = 0;
    // Upper objects one of which is always among them (by quarters of rand() % 10000).
    int forced[4] = {-1, -1, -1, -1};
    // An upper object always among them besides (-1: none).
    int alsoForced = -1;
    TwinReport twinReport{};
    // The loop of the upper eyes, with the lower eyes as its twin.
    std::span<const cBlinkLoop> eyes;
    // The desc's bonus spot is written in the lower copy (else in the upper one).
    bool bonusSpotInLowerCopy = true;
};

class cSpotDifferenceLevel : public cHiddenObjectScene {
public:
    // Both tables must outlive the scene (chapter tables are constants).
    cSpotDifferenceLevel(const cSceneDesc& desc, const SpotDifferenceDraw& draw);
    ~cSpotDifferenceLevel() override;

protected:
    // The eye loop, the bonus spot into either copy; a chapter's own steps come before it.
    void BuildScene() override;
    // The eyes start blinking.
    void SetUpFromState() override;
    // A single phase: there is no second set to draw.
    bool OnSceneEvent(int id, void* data, int value) override;
    // The upper objects with the forced ones, their twins retired; as many lower objects, their twins
    // retired. A twin id that cannot exist ends Activate here.
    void PickFirstSelection() override;

private:
    const SpotDifferenceDraw& m_draw;
    cFadeChain m_eyes;
};
