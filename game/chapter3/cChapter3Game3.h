#pragma once
// Chapter 3's coin-and-hair level: a barn with ten listed objects, eight in the scene (the egg always
// among them), one in the chest and one in the barrel close-up. The egg lies under a hen that moves
// only for music: the bare instrument plucks single notes (the hen cackles, every second pluck opens
// the story dialog); the hair, picked up in the scene and used on the instrument, strings it; its
// first play runs three chords, a long cackle, and the hen steps aside. A coin used at the slot plays
// the carnival tune. The record's sprogress keeps the side task: strings on, chords played, egg found,
// hen back. Around it: drifting clouds, swaying plants and dripping water.
#include "engine/core/cTimer.h"
#include "game/play/cHiddenObjectScene.h"

class cChapter3Game3 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int PLANT_FIRST = 2;  // to 4
    static constexpr int BONUS_SPOT = 235;
    static constexpr int INSTRUMENT = 250;
    static constexpr int HAIR_TARGET = 2500;
    static constexpr int INSTRUMENT_SPARKLE = 251;
    static constexpr int HAIR = 255;
    static constexpr int COIN = 2555;
    static constexpr int COIN_SLOT = 2556;
    static constexpr int STRINGS = 260;
    static constexpr int HEN_AT_REST = 263;
    static constexpr int HEN_CACKLING = 264;
    static constexpr int HEN_ASIDE = 265;
    static constexpr int STRING_FLASH_FIRST = 270;  // to 273
    static constexpr int CHEST_SPARKLE = 553;
    static constexpr int CHEST_ENTRY = 554;
    static constexpr int BARREL_SPARKLE = 550;
    static constexpr int BARREL_ENTRY = 551;
    // Objects.
    static constexpr int CARD = 200;
    static constexpr int CARD_IN_CHEST = 302;
    static constexpr int HUNT = 207;
    static constexpr int GHOOK = 209;
    static constexpr int EGG = 224;
    static constexpr int RACCOON = 299;
    // Groups of the draw: the scene, the chest, the barrel.
    static constexpr int GROUP_SCENE = 0;
    static constexpr int GROUP_CHEST = 1;
    static constexpr int GROUP_BARREL = 2;
    // sprogress bits of record (2, 2).
    static constexpr int FLAG_STRINGS = 1;
    static constexpr int FLAG_CHORDS = 2;
    static constexpr int FLAG_EGG_FOUND = 4;
    static constexpr int FLAG_HEN_BACK = 8;
    // Steps of the two cackles.
    static constexpr int SHORT_CACKLE_STEPS = 13;
    static constexpr int LONG_CACKLE_STEPS = 27;

    cChapter3Game3();
    ~cChapter3Game3() override;

    static const cSceneDesc& Desc();
    // The object forced into the first three of a draw r of 0 to 3999: raccoon, card, hunt or ghook
    // by quarters.
    static int ForcedObject(int r);

    // The frame's Activate, then the dripping and the close-ups' spots.
    void Activate() override;
    // The chest's and the barrel's spot and sparkles on while an object inside is still to find.
    void UpdateCloseupSpots();

    // Read by the tests.
    int PluckAlternation() const { return m_pluckAlternation; }
    int ChordIndex() const { return m_chordIndex; }
    int PlucksSinceDialog() const { return m_plucksSinceDialog; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void PickFirstSelection() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    int HintMode() const override;

private:
    void RestoreSideTask();
    void FreeTheEgg();
    void Instrument();
    void Pluck();
    void FirstPlay();
    void LaterPlay();
    void PlayChord(int sound, int first, int second, int third);
    void CackleStep(cTimer& timer, int value, float step, bool atOrBelow, int endEvent, float endDelay);
    void HenAside();
    void UseHair();
    void UseCoin();
    void Drip();
    void Flash(int bar);

    cTimer m_shortCackle;
    cTimer m_longCackle;
    int m_pluckAlternation = 0;
    int m_chordIndex = 1;
    int m_plucksSinceDialog = 0;
};
