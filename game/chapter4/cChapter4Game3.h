#pragma once
// Chapter 4's sunken graveyard: thirteen fish counted first, then a list of ten that always holds the
// jolly roger, one star sign and one sea creature. The jolly roger lies in the gravestone's close-up
// under nine stones in a 3 x 3 grid; the player exchanges them two at a time until each lies on its
// home slot, then they fade away one after another and the jolly roger can be found.
#include <array>
#include <vector>

#include "game/play/cHiddenObjectScene.h"
#include "platform/d3dx9.h"

class iGUIComponent;

// The centre of each slot of the stone grid, filled by Load from the stones as first placed.
extern D3DXVECTOR2 g_mosaicSlots[9];

// One stone of the grid, indexed by its number (its component id minus 10).
struct cMosaicStone {
    enum eMark { IDLE = 0, HOVERED = 1, SELECTED = 2 };
    int mark = IDLE;
    int slot = 0;      // the slot it lies on now
    int homeSlot = 0;  // where it belongs: its own number
    iGUIComponent* component = nullptr;
};

class cChapter4Game3 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOSEUP_SPOT = 664;
    static constexpr int CLOSEUP_SPARKLE = 555;
    static constexpr int MOSQUITOES = 7000;
    static constexpr int BUBBLES_FIRST = 2000;  // 2000 to 2005
    static constexpr int BUBBLES_LAST = 2005;
    static constexpr int BONUS_SPOT = 999;
    static constexpr int LAYER_FISH = 1;
    // Components of the close-up: the jolly roger (also the hidden object) and stone k at 10 + k.
    static constexpr int JOLLY_ROGER = 2320;
    static constexpr int FIRST_STONE = 10;
    static constexpr int STONES = 9;
    // Objects.
    static constexpr int GROUP_FISH = 7;
    static constexpr int GROUP_NAMED = 5;
    static constexpr int FISH = 13;
    // sprogress bits of record (3, 2); the scene sets them only, but a new list clears FLAG_ROGER_FOUND.
    static constexpr int FLAG_OBJECTS = 1;      // the fish are all found
    static constexpr int FLAG_STONES = 2;       // every stone lies home
    static constexpr int FLAG_ROGER_FOUND = 4;  // the jolly roger found while others were left
    // Where the stones lie first: the slot of stone 0 to stone 8.
    static constexpr std::array<int, STONES> START_SLOTS{8, 2, 1, 5, 0, 3, 7, 6, 4};
    // The exchange's slide and the stones' fade-out, one after another.
    static constexpr float SWAP_SECONDS = 0.55f;
    static constexpr float FADE_STAGGER = 0.3f;
    static constexpr float FADE_SECONDS = 0.75f;
    static constexpr float ROGER_FADE_IN = 1.0f;

    // The stone slots of the record's genPurpose: nine values that are a permutation of 0-8. Anything
    // else (another length, a value out of range, a slot taken twice) is refused and `slots` is left
    // as it was.
    static bool DecodeStoneSlots(const std::vector<int>& list, std::array<int, STONES>& slots);
    static std::vector<int> EncodeStoneSlots(const std::array<int, STONES>& slots);

    cChapter4Game3();
    ~cChapter4Game3() override;

    static const cSceneDesc& Desc();

    // The arrangement's operations.
    void ResetStones();  // the start arrangement, each stone centred on its slot
    void PlaceStones();  // each stone centred on its slot
    void LoadStones();   // the slots from the record (a refused list changes nothing)
    void SaveStones();   // the slots into the record
    void SwapStones(int a, int b);
    void CheckStones();

    // Read by the tests.
    const cMosaicStone& Stone(int k) const { return m_stones[static_cast<size_t>(k)]; }
    std::array<int, 2> SelectedPair() const { return m_pair; }

protected:
    void BuildScene() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void PickSecondSelection() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    int HintMode() const override;

private:
    // What the close-up's stones are doing; each event is taken only in its state, so a stale or
    // doubled one does nothing.
    enum eStones { ARRANGING, EXCHANGING, REVEALING, SOLVED };

    bool AllHome() const;
    // The stone whose component this is, or -1.
    int StoneOf(const void* component) const;
    void HoverStone(int k);
    void ClickStone(int k);
    void Revealed();
    void FadeStone(int k);
    void Cleared();
    void OpenCloseUp();
    void SetRogerHint(float x, float y);

    std::array<cMosaicStone, STONES> m_stones{};
    std::array<int, 2> m_pair{-1, -1};
    eStones m_state = ARRANGING;
};
