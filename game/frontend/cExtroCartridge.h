#pragma once
// The end of the game. A slide show of four story pictures, eleven captions of a title and a name
// (from "data/text/credits.txt", '^' breaking lines) and an end picture, each fading in and out on a
// schedule to its own music; then a closing scene in which the foreground rocks under drifting clouds
// and turning sun rays, the dog blinks, and the closing picture fades in with a flash of its glow.
// After 12 s, or at Escape, it posts EV_EXTRO_FINISHED once; the framework fades out and
// unregisters it. Escape during the slides fades them to black and opens the closing scene early.
// The main menu registers it as CART_EXTRO and activates it one update later.
#include "engine/core/cStringTable.h"
#include "engine/core/cTimer.h"
#include "engine/framework/iCartridge.h"
#include "engine/graphics/cTextureList.h"
#include "game/frontend/cExtroStep.h"

class cExtroCartridge : public iCartridge {
public:
    static constexpr int MAX_STEPS = 20;
    static constexpr float FIRST_STEP_DELAY = 1.5f;
    static constexpr float STEP_GAP = 0.25f;
    static constexpr float PICTURE_STEP_INTERVAL = 0.04f;
    static constexpr float CAPTION_STEP_INTERVAL = 0.09f;
    static constexpr float PICTURE_ZOOM = 1.1f;
    static constexpr float MUSIC_FADE_OUT = 2.0f;
    static constexpr float LAST_STEP_MUSIC_FADE_OUT = 3.5f;
    static constexpr float SLIDES_BLACK_SECONDS = 2.0f;
    static constexpr float SLIDES_BLACK_STEP = 0.05f;
    static constexpr float BLACK_BEFORE_SCENE = 1.0f;
    static constexpr float SCENE_SECONDS = 12.0f;
    static constexpr float CLOSING_PICTURE_DELAY = 1.0f;
    static constexpr float CLOSING_PICTURE_FADE = 1.5f;
    static constexpr float CLOSING_GLOW_FLASH = 1.25f;
    static constexpr float CLOUD_DRIFT_SECONDS = 300.0f;
    static constexpr float SUN_TURN = 157.08f;  // radians per turn call
    static constexpr float SUN_TURN_SECONDS = 1000.0f;
    static constexpr float BLINK_FADE = 0.13f;
    static constexpr float BLINK_STEP = 0.06f;
    static constexpr float BLINK_SHUT_MIN = 0.7f;
    static constexpr float BLINK_SHUT_MAX = 1.7f;
    static constexpr float BLINK_OPEN_HOLD = 0.02f;
    static constexpr float BLINK_PAUSE = 0.1f;
    static constexpr float CURSOR_FADE_IN = 100.0f;

    cExtroCartridge();
    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void OnEvent(int id, void* data, int param) override;
    ~cExtroCartridge() override;
    void Unload() override;

    int GetStepCount() const { return m_stepCount; }
    int GetCurrentStep() const { return m_currentStep; }
    bool IsPaused() const { return m_paused; }
    bool IsClosingScene() const { return m_closingScene; }
    bool HaveSlidesEnded() const { return m_slidesEnded; }
    bool IsFinished() const { return m_finished; }

    // The rocking angle of the closing scene's foreground at t seconds of its clock.
    static float RockingAngle(float seconds);

private:
    void BuildScene();
    void BuildSlides();
    void ShowStep(int index);
    void HideStep();
    void CloseSlides();
    void StartScene();
    void EndEarly();
    void DriftCloud(int cloud, bool backToLeft);
    void Rock();
    void SetExtroFadeOut(float seconds);

    bool m_paused = false;
    bool m_closingScene = false;
    cTextureList m_textures;
    cTimer m_rockingTimer;
    cStringTable m_captions;
    int m_currentStep = 0;
    float m_titleShadowOffset[2] = {0.004f, 0.004f};
    float m_nameShadowOffset[2] = {0.004f, 0.003f};
    float m_titleCentre[2] = {0.0f, 0.0f};
    float m_nameCentre[2] = {0.0f, -0.05f};
    bool m_slidesEnded = false;
    bool m_finished = false;
    // The closing scene is on its way (the slides are closed and its start is posted): it opens once.
    bool m_sceneScheduled = false;
    cExtroStep m_schedule[MAX_STEPS];
    int m_stepCount = 0;
};
