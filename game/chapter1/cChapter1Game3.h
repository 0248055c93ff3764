#pragma once
// Chapter 1's hold: a dark store room lit by a flickering lantern. First the seven mouse traps with a
// counter; then a list of ten objects (never both the scythe and the axe, always one object of the
// chest). Around it: the match lit at the lantern and touched to the fuse of the dynamite beside a
// sleeping dog, the explosion (shake, smoke, six debris trails, blinking eyes), the keys it leaves, the
// chest they open, the dog that barks when the pointer comes near, dripping water and the lantern's
// fire. The record's sprogress is the sum of three marks: phase one done +1, chest open +3, fuse lit
// +10. The explosion lives in cChapter1Game3Explosion.cpp.
#include "engine/core/cInterpolator.h"
#include "engine/core/cTimedEvent.h"
#include "engine/core/cTimer.h"
#include "game/play/cFadeChain.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/cShakeEffect.h"
#include "game/play/cSoundChain.h"

class cChapter1Game3 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int DOG = 9;
    static constexpr int DYNAMITE = 10;
    static constexpr int FUSE = 11;
    static constexpr int BLAST_MARK = 12;
    static constexpr int EYES = 121212;
    static constexpr int KEYS = 1212;
    static constexpr int MATCH = 49;
    static constexpr int CHEST_CLOSED = 50;
    static constexpr int CHEST_OPEN = 51;
    static constexpr int CHEST_SPARKLE = 52;
    static constexpr int OPEN_CHEST_SPARKLE = 53;
    static constexpr int SCENE_HOTSPOT = 5555;
    static constexpr int DOG_HOTSPOT = 54;
    static constexpr int FUSE_SPARKLE = 55;
    static constexpr int BONUS_SPOT = 56;
    static constexpr int FLAME = 3;
    static constexpr int LANTERN = 4;
    static constexpr int LANTERN_HOTSPOT = 4444;
    static constexpr int FUSE_HOTSPOT = 44445;
    static constexpr int DYNAMITE_HOTSPOT = 4445;
    static constexpr int SPARKS = 4446;
    static constexpr int GLOW_FIRST = 5;  // to 8
    static constexpr int SHINE = 888;
    static constexpr int BLAST_FLASH = 9998;
    static constexpr int TRAIL_SMOKE = 9996;
    static constexpr int BLAST_SMOKE = 9999;
    // The layer of the mouse traps.
    static constexpr int LAYER_TRAPS = 1004;
    // The marks of sprogress.
    static constexpr int MARK_PHASE_ONE = 1;
    static constexpr int MARK_CHEST = 3;
    static constexpr int MARK_FUSE = 10;
    static constexpr int TRAIL_COUNT = 6;
    // The items' icons while they are held.
    static constexpr const wchar_t* MATCH_ICON = L"data/chapter1/game3/matchu.png";
    static constexpr const wchar_t* KEYS_ICON = L"data/chapter1/game3/keys0u.png";

    cChapter1Game3();
    ~cChapter1Game3() override;

    static const cSceneDesc& Desc();

    // The fire first, then the frame's Activate, the first drip 5 s later and the chest's sparkle.
    void Activate() override;

    // The lantern's light at t seconds: within 0.6 and 1.0.
    static float LightAt(float t);
    // The shake's step at a progress of its 0.3 s.
    static ShakeStep ShakeAt(float progress);

    // The tests of sprogress.
    static bool PhaseOneOpen(int word);
    static bool PhaseOneDone(int word);
    static bool Exploded(int word) { return word > 9; }
    static bool ChestOpen(int word);

    // Read by the tests.
    float Light() const { return m_light; }
    bool Shaking() const { return m_shaking; }
    bool MatchLit() const { return m_matchLit; }
    bool TrailRunning(int i) const { return m_trails[i].IsRunning(); }
    int BarkCount() const { return m_barkCount; }
    const cTimedEvent& Fuse() const { return m_fuse; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;
    void OnPhaseOneDone() override;
    int HintMode() const override;
    bool WantsFirstPanel() const override;

private:
    int Word() const;
    void RestartFire();
    void PhaseTwo();
    void EnableProps();
    void DisableProps();
    void UpdateChestSparkle();
    void ChestClicked();
    void ChestOpening(int value);
    void DogHover();
    void Flicker();

    // The explosion chain (cChapter1Game3Explosion.cpp).
    void MatchHeld();
    void MatchReturned();
    void LanternClicked();
    void FuseClicked();
    void LightFuse(float seconds);
    void FuseTick();
    void Explode(float x, float y);
    void StartTrails();
    void LayTrails();
    void Aftermath(int value);

    int m_hoverFrames = 0;
    int m_barkSkip = 0;
    int m_barkCount = 0;
    cShakeEffect m_shake;
    cInterpolator m_trails[TRAIL_COUNT];
    cTimedEvent m_fuse;
    bool m_fuseBurning = false;
    bool m_shaking = false;
    float m_lastPoints[TRAIL_COUNT][2] = {};
    float m_light = 0.0f;
    cTimer m_flickerClock;
    bool m_matchLit = false;
    cFadeChain m_eyes;
    cSoundChain m_drips;
};
