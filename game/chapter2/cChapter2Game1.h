#pragma once
// Chapter 2's beach: the chapter's first scene and, once solved, its hub. Phase 1 counts eleven
// stars; phase 2 lists ten objects, always with the fishing rod, which is found only after a rope, a
// fish hook and a worm, picked up on the beach, have been tied to it in that order. A worm peeks out
// of the sand now and then and can be taken only while it rests. Completed, the beach keeps only its
// background and three sparkling exits to the games not yet done.
#include "engine/core/cTimer.h"
#include "game/play/cExitTable.h"
#include "game/play/cHiddenObjectScene.h"

class cChapter2Game1 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int BOOK = 216;
    static constexpr int ROD = 228;  // also the hidden object "fishingrod"
    static constexpr int ROD_ROPE = 229;
    static constexpr int ROD_HOOK = 230;
    static constexpr int ROD_WORM = 231;
    static constexpr int ROD_SPOT = 1500;        // the unfinished rod's dialog
    static constexpr int ROD_HOTSPOT_LOW = 1501;  // both take the items and, finished, the rod's click
    static constexpr int ROD_HOTSPOT_HIGH = 1502;
    static constexpr int ROPE = 2000;  // the items lying on the beach (their ids are the items')
    static constexpr int WORM = 2001;
    static constexpr int FISH_HOOK = 2002;
    static constexpr int OVERLAY = 5000;
    static constexpr int ROD_SPARKLE = 12000;
    static constexpr int OPOSSUM_SPARKLE = 4000;
    static constexpr int OPOSSUM_EXIT = 4001;
    static constexpr int DOOR_HUB_SPARKLE = 6000;
    static constexpr int DOOR_HUB_EXIT = 6001;
    static constexpr int BIRD_SONG_SPARKLE = 7000;
    static constexpr int BIRD_SONG_EXIT = 7001;
    static constexpr int BONUS_SPOT = 999;
    static constexpr int GREEN_BIRD = 21333;
    static constexpr int SEASHELL = 203;
    static constexpr int MEERKAT = 2133;
    static constexpr int IDOL = 210;
    static constexpr int LAYER_STARS = 1;
    static constexpr int STARS = 11;
    // sprogress flags of record (1, 0).
    static constexpr int FLAG_OBJECTS = 1;  // the stars are all found: the object phase runs
    static constexpr int FLAG_ROPE = 2;
    static constexpr int FLAG_HOOK = 4;
    static constexpr int FLAG_WORM = 8;     // the rod is finished
    static constexpr int FLAG_ROD_FOUND = 16;
    // The worm: resting, then out of the sand; the seconds it stays in each state.
    static constexpr int WORM_RESTING = 0;
    static constexpr int WORM_OUT = 1;
    static constexpr float WORM_DELAY = 2.4f;

    cChapter2Game1();
    ~cChapter2Game1() override;

    static const cSceneDesc& Desc();
    static std::span<const ExitRow> Exits();

    // Read by the tests.
    int WormState() const { return m_wormState; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    // Step by step from the selection on: the stars or the object phase, the rod from its flags, the
    // items already owned, the worm's timer; the exits of a completed beach.
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    // A completed beach turns to its hub mode at once and plays only the ambience; otherwise the
    // music plays with an ambience-only scene deferred.
    void StartMusic() override;
    void OnPhaseOneDone() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    int HintMode() const override;

private:
    void Refresh();
    void HubMode(int value);
    void OpenExits();
    // The items on the beach; the worm only while it rests in the sand.
    void EnableItems(bool enabled);
    bool WormAtRest() const;
    // The item the rod takes next (by its icon), null once it is finished or found.
    const wchar_t* NextRodIcon() const;
    void UseOnRod();
    void HoverRod(void* component, int value);
    void StartRodSway();
    void FinishRod();
    void UpdateWorm();
    void WormBack();

    cExitTable m_exits;
    cTimer m_wormTimer;
    int m_wormState = WORM_RESTING;
    float m_wormOutDelay = WORM_DELAY;
    float m_wormBackDelay = WORM_DELAY;
};
