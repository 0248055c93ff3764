#pragma once
// Chapter 5's second hub: a sunlit glade between the hub and levels 3, 4 and 5. Ten collectables lie
// about it; each click collects one, every fifth earns a bonus hint, and the collection is kept in
// the record (4, 6). Light rays pulse through the leaves, two branches sway and three small
// animations loop. Three sparkling exits, to the night level, the coal-shading level and the
// picture-guessing game, each open until its level is completed; the chapter cartridge takes their
// click events and switches scenes.
#include "game/play/cCollectTenHub.h"

class cChapter5ISS : public cCollectTenHub {
public:
    // Components of the scene menu besides the backgrounds (1 to 3) and the collectables (100 to 109).
    static constexpr int SPARK_FIRST = 50;  // 50, 51, 52: one burns at each collection in turn
    static constexpr int BRANCH_RIGHT = 4;
    static constexpr int BRANCH_LEFT = 5;   // the same picture, mirrored
    static constexpr int LOOP_FIRST = 10;   // 10, 11, 12: the frame animations
    static constexpr int RAY_FIRST = 1000;  // 1000 to 1005
    static constexpr int RAYS = 6;
    static constexpr int NIGHT_SPARKLE = 6000;
    static constexpr int NIGHT_EXIT = 6001;
    static constexpr int COAL_SPARKLE = 7000;
    static constexpr int COAL_EXIT = 7001;
    static constexpr int PICTURES_SPARKLE = 8000;
    static constexpr int PICTURES_EXIT = 8001;

    cChapter5ISS();
    ~cChapter5ISS() override;

    // The glade's tables: components, exits, HUD values and the collection.
    static const cSceneDesc& Desc();
    static const CollectTenDesc& Collection();
    // The alpha of ray n (0 to 5) at the phase: between 0.4 and about 0.785, each ray at its own
    // offset of the pulse.
    static float RayAlpha(float phase, int ray);
    float RayPhase() const { return m_rayPhase; }

protected:
    // After the exits: the branches start swaying and the rays' pulse starts again.
    void SetUpFromState() override;
    // The rays' pulse, at twice the animation clock.
    void UpdateDecor() override;

private:
    float m_rayPhase = 0.0f;
};
