#pragma once
// Chapter 5's night level, a spot-the-difference scene: one night picture shown twice, the lower copy
// 300 pixels below the upper, every object with a twin at the same place of the other copy. Each
// entry without a saved selection draws sixteen differences: eight objects of the upper copy (one of
// the werewolf, the dog and the horse, the map piece, one of four forced objects and five more), then
// eight of the lower copy (one of two crosses and seven more), and each picked object's twin is
// hidden, so the object is missing from the other copy. Finding the map piece opens the chapter's
// island map at once; the stage ends once the map has closed. Clouds drift, shooting stars flash
// across both copies at random moments, and three frame animations loop in both copies.
#include "game/play/cHiddenObjectScene.h"

class cChapter5Game3 : public cHiddenObjectScene {
public:
    // Components of the scene menu besides the objects (upper ids 100-131, their twins in the lower
    // copy the ids + 100).
    static constexpr int CLOUDS = 0;
    static constexpr int CLOUDS_LOWER = 4;
    static constexpr int BORDER = 20;  // the seam between the two copies
    static constexpr int BONUS_SPOT = 235;
    // Looping frame animations: A and B stand in the upper copy with their twins below; C stands in
    // the lower copy with its twin above.
    static constexpr int FRAMES_A = 1010;
    static constexpr int FRAMES_B = 1111;
    static constexpr int FRAMES_C = 1212;
    static constexpr int FRAMES_A_TWIN = 10101;
    static constexpr int FRAMES_B_TWIN = 11111;
    static constexpr int FRAMES_C_TWIN = 12121;
    // The ring is drawn in both copies but is no object: clicking it does nothing.
    static constexpr int RING = 102;
    static constexpr int MAP_PIECE = 121;

    // The shooting stars: pair n flies the upper star and its lower twin.
    static constexpr int STAR_PAIRS = 4;
    static constexpr int STAR_UPPER[STAR_PAIRS] = {330, 360, 370, 380};
    static constexpr int STAR_LOWER[STAR_PAIRS] = {331, 361, 371, 381};
    // The first flight of each pair after Activate (seconds); the fourth pair is never started.
    static constexpr float STAR_FIRST_DELAY[STAR_PAIRS] = {3.0f, 2.0f, 1.0f, -1.0f};

    // The draw: this many differences in each copy.
    static constexpr int DIFFERENCES_PER_COPY = 8;
    static constexpr int FORCED[4] = {101, 103, 116, 127};
    static constexpr int CREATURES = 2;        // the werewolf, the dog and the horse of the upper copy
    static constexpr int LOWER_CROSSES = 5;    // the two crosses of the lower copy
    static constexpr int OBJECTS_PER_COPY = 30;

    cChapter5Game3();
    ~cChapter5Game3() override;

    static const cSceneDesc& Desc();

protected:
    // The third animation's twin into the upper copy, the bonus spot into either copy, the stars' ids.
    void BuildScene() override;
    void ResetMembers() override;
    // Between the cloud scroll and the selection: the first three star pairs start.
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    // One creature and seven upper objects (the map piece and a forced one among them), their twins
    // retired; one lower cross and seven lower objects, their twins retired. A twin id that cannot
    // exist ends Activate here.
    void PickFirstSelection() override;

private:
    void LaunchStar(int pair);
    void LandStar(int pair);

    bool m_starFlying[STAR_PAIRS] = {};
};
