#pragma once
// Chapter 1's galley: a hidden-object level in two rounds. First the eight plates (one in the barrel
// close-up) with a counter; then a list of ten objects that always holds the wine, the cat and the
// hook in the barrel. From round two on a cleaver lies in the scene: used on the closed door it opens
// it, light falls through, and the objects behind it can be found. The record's sprogress is the
// round: 0 the plates, 2 round two with the door shut, 3 with the door open. Around it: drifting
// clouds, three seagulls that fly out and back in turns, and eight shimmering sun rays.
#include "game/play/cHiddenObjectScene.h"

class cChapter1Game2 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 1000;  // with 1010 and 1011
    static constexpr int GULL_0 = 1012;
    static constexpr int GULL_1 = 1014;
    static constexpr int GULL_2 = 1013;
    static constexpr int CLEAVER = 43;
    static constexpr int DOOR_CLOSED = 44;
    static constexpr int DOOR_OPENED = 45;
    static constexpr int DOOR_HOTSPOT = 46;
    static constexpr int DOOR_SPARKLE_A = 47;
    static constexpr int DOOR_SPARKLE_B = 48;
    static constexpr int BARREL_SPARKLE = 49;
    static constexpr int BARREL_HOTSPOT = 550;
    static constexpr int RAY_FIRST = 1002;  // to 1008: the shimmering rays
    static constexpr int DOOR_RAY = 1009;   // the light through the open door
    static constexpr int BONUS_SPOT = 444;
    // Layers of the scene menu: always in sight, the plates, behind the door.
    static constexpr int LAYER_IN_SIGHT = 1;
    static constexpr int LAYER_PLATES = 2;
    static constexpr int LAYER_BEHIND_DOOR = 3;
    // sprogress values.
    static constexpr int ROUND_PLATES = 0;
    static constexpr int ROUND_TWO = 2;
    static constexpr int ROUND_TWO_DOOR_OPEN = 3;

    cChapter1Game2();
    ~cChapter1Game2() override;

    static const cSceneDesc& Desc();

    // The frame's Activate, then the ray phases and the first seagull flight (2 to 5 s).
    void Activate() override;

    // Read by the tests.
    int NextSeagull() const { return m_nextSeagull; }
    int FlightsInSeries() const { return m_flightsInSeries; }
    bool DoorLightRunning() const { return m_doorLightRunning; }
    // The shimmer's alpha of a ray at a phase: (sin(phase) + 1) x 0.1923077 + 0.5.
    static float RayAlpha(float phase);

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void OnPhaseOneDone() override;
    int HintMode() const override;

private:
    int Round() const;
    void RoundTwo();
    void DoorClicked();
    void DoorStandsOpen();
    void SetLayerShown(int layer, bool shown, bool enabled);
    void UpdateBarrelSparkle();
    void EnableDoorTask();
    void DisableDoorTask();
    void GullFly();
    void GullOut(void* animator);
    void GullBack(void* gull);
    void GullHome(void* animator);

    float m_rayPhase = 0.0f;
    float m_doorLightPhase = 0.0f;
    bool m_doorLightRunning = false;
    int m_nextSeagull = 0;
    int m_flightsInSeries = 0;
    D3DXVECTOR2 m_seagullHome{0.0f, 0.0f};
};
