#pragma once
// Chapter 3's spot-the-difference level: one landscape shown twice, the lower copy 300 pixels below
// the upper, every object with a twin at the same place of the other copy. Each entry without a
// saved selection draws twelve differences: six objects of the upper copy (one of the corn, the
// frog, the melon and the palm always among them), then six of the lower copy, and each picked
// object's twin is hidden, so the object is missing from the other copy. While the pointer is over
// the scene the second cursor repeats every click in the other copy, so either place finds the
// difference. The clouds drift in both copies and an eye blinks in both at once.
#include "game/play/cSpotDifferenceLevel.h"

class cChapter3Game5 : public cSpotDifferenceLevel {
public:
    // Components of the scene menu besides the objects (upper ids 100-120, 195, 196; their twins in
    // the lower copy are the ids + 100).
    static constexpr int CLOUDS = 0;
    static constexpr int CLOUDS_LOWER = 4;
    static constexpr int BORDER = 20;  // the frame between the two copies
    static constexpr int BONUS_SPOT = 235;
    static constexpr int EYE = 268;
    static constexpr int EYE_LOWER = 269;
    // The draw: this many differences in each copy, and the upper objects one of which is always
    // among them (by quarters of rand() % 10000).
    static constexpr int DIFFERENCES_PER_COPY = 6;
    static constexpr int FORCED[4] = {109, 100, 110, 118};
    static constexpr int PAIRS = 23;

    cChapter3Game5();
    ~cChapter3Game5() override;

    static const cSceneDesc& Desc();

protected:
    // The lower twin's own hint point, then the level's eye loop and bonus spot.
    void BuildScene() override;
};
