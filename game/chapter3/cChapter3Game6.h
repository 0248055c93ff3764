#pragma once
// Chapter 3's cuckoo clock and chessboard: ten chess pieces counted first, then a list of ten that
// always holds one object of the chest's close-up and the cuckoo. The cuckoo comes out only once the
// clock key, taken from the chest, is turned in the clock's close-up: the key turns twice, the hands
// move, the door opens and the cuckoo pops out and can be found.
#include "game/play/cHiddenObjectScene.h"

class cChapter3Game6 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int FLARE = 13;
    static constexpr int SMOKE = 1313;
    static constexpr int CLOCK_TARGET = 669;  // a held key opens the clock's close-up here
    static constexpr int CHEST_SPARKLE = 553;
    static constexpr int CHEST_SPOT = 554;
    static constexpr int CLOCK_SPARKLE = 555;
    static constexpr int CLOCK_SPOT = 560;
    static constexpr int BONUS_SPOT = 235;
    static constexpr int LAYER_CHESS = 1;
    static constexpr int CHESS_PIECES = 10;
    // Groups of the objects.
    static constexpr int GROUP_CHEST = 2;
    static constexpr int GROUP_CUCKOO = 3;
    // The chest's close-up: the key lying in it (its id is the item's).
    static constexpr int KEY = 256;
    // The clock's close-up.
    static constexpr int HAND_LONG = 3;
    static constexpr int HAND_SHORT = 4;
    static constexpr int KEY_IN_HOLE = 5;
    static constexpr int DOOR = 6;
    static constexpr int CUCKOO = 7;  // also the hidden object "cuckoo"
    static constexpr int KEYHOLE_SPARKLE = 557;
    static constexpr int KEYHOLE_SPOT = 558;    // clicked without the key: the dialog
    static constexpr int KEYHOLE_TARGET = 559;  // the held key is used here
    // sprogress bits of record (2, 5); only ever set.
    static constexpr int FLAG_MAIN_PHASE = 1;
    static constexpr int FLAG_KEY_TURNED = 2;
    static constexpr int FLAG_CUCKOO_FOUND = 4;
    // The hands' end angles about their pivot.
    static constexpr float HAND_LONG_END = -0.65f;
    static constexpr float HAND_SHORT_END = -0.15f;

    cChapter3Game6();
    ~cChapter3Game6() override;

    static const cSceneDesc& Desc();

protected:
    void BuildScene() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void PickSecondSelection() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    int HintMode() const override;

private:
    // The clock's close-up as the record has it: key unused, key turned, or cuckoo found.
    void RefreshClock();
    // The cuckoo grows from a tenth of its size past its full size and settles.
    void PopCuckoo(iGUIComponent* cuckoo, int finishEvent);
    // The chest's spot and sparkle are on while it holds something to take.
    void UpdateChestSpot();
    void UseKeyOnClock();
    void TurnKey();
    // The steps of the key-turn chain, each only while the clock's close-up is shown.
    void ChainStep(int id);
    void SetCuckooHint(float x, float y);
};
