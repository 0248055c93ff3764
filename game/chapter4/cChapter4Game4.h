#pragma once
// Chapter 4's caged monkey: a night scene with a cage hanging from a chain. Fourteen keys are counted
// first, then a list of ten that always holds the monkey and one of seven further objects. The monkey
// can be found only once the cage door has been cut open with the sickle, which lies in the scene
// and can be taken in the list's stage. Pulling the chain lifts the cage; let go, it falls back with
// an eased start and a soft landing. The cage and the chain sway all the while, four pairs of eyes
// blink in the dark, smoke, flares and mosquitoes drift about.
#include "engine/core/cTimer.h"
#include "game/play/cFadeChain.h"
#include "game/play/cHiddenObjectScene.h"
#include "platform/d3dx9.h"

class cChapter4Game4 : public cHiddenObjectScene {
public:
    // Components of the scene menu besides the objects.
    static constexpr int CAGE = 10;
    static constexpr int BARS = 11;
    static constexpr int DOOR_CLOSED = 13;
    static constexpr int DOOR_OPEN = 1313;
    static constexpr int MONKEY_EYES = 1111;
    static constexpr int FLOOR_SHIELD = 671;
    static constexpr int DOOR = 665;
    static constexpr int HANGING_CHAIN = 6700;
    static constexpr int CHAIN = 670;
    static constexpr int CHAIN_HANDLE = 667;
    static constexpr int SICKLE = 669;
    static constexpr int BONUS_SPOT = 999;
    static constexpr int EYES_A = 121212;
    static constexpr int EYES_B = 1212120;
    static constexpr int EYES_D = 12121200;
    static constexpr int EMITTER_FIRST = 2000;  // to 2008
    static constexpr int EMITTER_LAST = 2008;
    static constexpr int LAYER_KEYS = 1;
    // Objects.
    static constexpr int MONKEY = 500;
    static constexpr int GROUP_KEYS = 7;
    static constexpr int GROUP_NAMED = 5;
    static constexpr int KEYS = 14;
    static constexpr int LISTED = 10;
    // One of these joins the monkey in every list, by rand() % 7.
    static constexpr int DRAWN[7] = {204, 213, 217, 223, 225, 231, 232};
    // sprogress bits of record (3, 3); the level only ever sets them.
    static constexpr int FLAG_KEYS_DONE = 1;
    static constexpr int FLAG_DOOR_CUT = 2;
    // What moves and sways with the cage, and with the pull chain.
    static constexpr int CAGE_GROUP[8] = {CAGE, BARS, DOOR_CLOSED, DOOR_OPEN, MONKEY, MONKEY_EYES, DOOR, FLOOR_SHIELD};
    static constexpr int CHAIN_GROUP[2] = {CHAIN_HANDLE, CHAIN};

    // The chain's lift in world units per second while pulled for t seconds, `room` short of the
    // limit: a quick ramp over the first 0.2 s, slowing down within 0.08 of the limit.
    static float PullSpeed(float t, float room);
    // The cage's fall in world units per second t seconds after the chain was let go, `height` above
    // its rest: from the top it starts eased over topEaseTime, near the rest it slows down.
    static float DropSpeed(float t, bool fromTop, float topEaseTime, float height);

    cChapter4Game4();
    ~cChapter4Game4() override;

    static const cSceneDesc& Desc();

    // The frame's Activate, then the sickle hidden where it is owned or used, and the eyes started.
    void Activate() override;

    // Read by the tests.
    float CageLift() const { return m_cageLift; }
    float ChainOffset() const { return m_chainOffset; }
    bool IsPulling() const { return m_pulling; }
    bool IsDropping() const { return m_dropping; }
    bool ReachedTop() const { return m_reachedTop; }
    bool PickGuard() const { return m_pickGuard; }
    float LiftLimit() const { return m_liftLimit; }
    float RestLift() const { return m_restLift; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    // The sways of the cage, the pull chain and the hanging chain.
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    // The list's stage: the chain, the door by the record, the keys' layer away, the list restored or
    // drawn, the monkey's eyes, the list on the panel.
    void PickSecondSelection() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    int HintMode() const override;
    bool WantsFirstPanel() const override;

private:
    void CloseTheDoor();
    void ShowDoor(bool open);
    void PressChain(void* data);
    void ReleaseChain();
    void Pull();
    void Drop();
    void PlaceGroups();
    void HoverDoor(void* data, int value);
    void ClickDoor();
    void UseItemOnCage();
    void StartSways();
    void SwayCagePart(int id);

    cTimer m_pullTimer;
    cTimer m_dropTimer;
    cFadeChain m_eyes;
    float m_cageLift = 0.0f;
    float m_chainOffset = 0.0f;
    bool m_pulling = false;
    bool m_dropping = false;
    float m_liftLimit = 0.35f;
    float m_restLift = 0.015f;
    D3DXVECTOR2 m_cagePivot{0.5206f, 0.5783f};
    D3DXVECTOR2 m_chainPivot{-0.3762f, 1.05f};
    bool m_pickGuard = true;
    float m_topEaseTime = 1.0f;
    bool m_reachedTop = false;
};
