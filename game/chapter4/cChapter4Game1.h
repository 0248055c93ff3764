#pragma once
// Chapter 4's jungle: the chapter's first scene and, once solved, its hub. Phase 1 counts the
// thirteen creatures hidden in it; phase 2 lists ten objects, always with the nut of three pieces.
// A skeleton hangs from a point near the top and sways; in phase 2 a click pushes it harder, and the
// swing dies back once the pushes stop. Solved, the jungle keeps its backgrounds, overlays, skeleton,
// bubbles and mosquitoes, two flickering light overlays and a sparkling exit to each place not yet done.
#include <span>

#include "engine/core/cTimer.h"
#include "game/play/cExitTable.h"
#include "game/play/cHiddenObjectScene.h"

class cChapter4Game1 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int LIGHT_A = 7100;
    static constexpr int LIGHT_B = 7101;
    static constexpr int BUBBLES_FIRST = 2000;  // 2000 to 2004
    static constexpr int BUBBLES_LAST = 2004;
    static constexpr int ISS_SPARKLE = 5000;
    static constexpr int ISS_EXIT = 5001;
    static constexpr int GAME2_SPARKLE = 6000;
    static constexpr int GAME2_EXIT = 6001;
    static constexpr int GAME3_SPARKLE = 7000;
    static constexpr int GAME3_EXIT = 7001;
    static constexpr int MOSQUITOES = 7999;
    static constexpr int BONUS_SPOT = 999;
    static constexpr int SKELETON = 500;
    static constexpr int SKELETON_BODY = 502;
    static constexpr int SKELETON_SINK = 5020;
    static constexpr int LAYER_CREATURES = 1;
    // Objects.
    static constexpr int GROUP_CREATURE = 7;
    static constexpr int CREATURES = 13;
    static constexpr int NUT = 228;
    // sprogress bit of record (3, 0): the creatures are all found, the object phase runs.
    static constexpr int FLAG_OBJECTS = 1;

    // The swing: pivot, rest amplitude, its clamp, the speed of a half swing and the tick.
    static constexpr float SWING_BASE = 0.01f;
    static constexpr float SWING_LIMIT = 0.43f;
    static constexpr float SWING_SPEED = 0.6f;
    static constexpr float SWING_TICK = 0.02f;
    static constexpr float PUSH_SECONDS = 1.75f;

    // One swing tick with direction d after the swing timer's step dt: the angle to apply, the
    // direction of the next tick and the creak's volume (negative: no creak). Progress and the last
    // creak direction are the scene's members, moved on here.
    struct SwingStep {
        float angle;
        int next;
        float creakVolume;
    };
    static SwingStep StepSwing(float& progress, int& lastCreak, float factor, float dt, int d);
    // The swing factor after one frame of the push and its decay (the countdown and decay seconds are
    // the timers' values after their step of dt).
    static float PushFactor(float factor, float countdown, float dt);
    static float DecayFactor(float factor, float decaySeconds, float dt);
    // The light overlays' alpha at t seconds.
    static float FlickerAlpha(float t);

    cChapter4Game1();
    ~cChapter4Game1() override;

    static const cSceneDesc& Desc();
    static std::span<const ExitRow> Exits();

    void Activate() override;

    // Read by the tests.
    float SwingFactor() const { return m_swingFactor; }
    float SwingAngle() const { return m_swingAngle; }
    float PushCountdown() const { return m_pushCountdown.GetElapsed(); }
    bool HubSolved() const { return m_hubSolved; }
    float FlickerAlphaNow() const { return m_flickerAlpha; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void StartMusic() override;
    void PickSecondSelection() override;
    int HintMode() const override;
    void OnHubMode(int value) override;

private:
    bool Arrived(cGUIAnimator* flight);
    void Solve();
    void EnableExits();
    void SwingTick(int d);
    void Push();
    void UpdatePush();
    void UpdateFlicker();

    cExitTable m_exits;
    bool m_hubSolved = false;
    float m_flickerAlpha = 0.0f;
    cTimer m_flickerTimer;
    float m_swingAngle = 0.0f;
    // Not reset on a visit: a push carries over while the chapter runs.
    float m_swingFactor = 1.0f;
    cTimer m_swingTimer;
    cTimer m_pushCountdown;
    cTimer m_decayTimer;
    float m_pushDuration = PUSH_SECONDS;
    float m_swingProgress = 0.0f;
    int m_lastCreak = 0;
};
