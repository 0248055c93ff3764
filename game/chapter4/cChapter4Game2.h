#pragma once
// Chapter 4's spot-the-difference level: one scene shown twice, the lower copy 300 pixels below the
// upper, every object with a twin at the same place of the other copy. Each entry without a saved
// selection draws sixteen differences: eight objects of the upper copy (the rock and one of two cracks,
// the eye or the branch always among them), then eight of the lower copy, and each picked object's
// twin is hidden, so the object is missing from the other copy. While the pointer is over the scene
// the second cursor repeats every click in the other copy. Smoke and mosquitoes rise in both copies
// and a pair of eyes blinks in both at once.
#include "game/play/cSpotDifferenceLevel.h"

class cChapter4Game2 : public cSpotDifferenceLevel {
public:
    // Components of the scene menu besides the objects (upper ids 100-124; their twins in the lower
    // copy are the ids + 100).
    static constexpr int BORDER = 20;  // the seam between the two copies
    static constexpr int SMOKE_LOWER = 1313;
    static constexpr int SMOKE = 1314;
    static constexpr int GREY_SMOKE = 1315;
    static constexpr int GREY_SMOKE_LOWER = 1316;
    static constexpr int BONUS_SPOT = 235;
    static constexpr int EYES = 300;
    static constexpr int EYES_LOWER = 301;
    static constexpr int MOSQUITOES = 7000;
    static constexpr int MOSQUITOES_LOWER = 7001;
    // The draw: this many differences in each copy; the rock is always among the upper ones, with one
    // of four further objects by quarters of rand() % 10000.
    static constexpr int DIFFERENCES_PER_COPY = 8;
    static constexpr int ROCK = 119;
    static constexpr int FORCED[4] = {101, 118, 121, 123};
    static constexpr int PAIRS = 25;

    cChapter4Game2();
    ~cChapter4Game2() override;

    static const cSceneDesc& Desc();

protected:
    // The branch's hint points, then the level's eye loop and bonus spot.
    void BuildScene() override;
};
