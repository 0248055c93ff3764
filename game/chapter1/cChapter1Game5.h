#pragma once
// Chapter 1's word lock (game 4): eight letter slots under eight lock pieces and thirty picture tiles,
// each standing for one to three letters (a names table in the text archive). The slots must spell
// one of four code words, chosen once per profile; one letter of it is given. A tile on its right
// letter sinks deep with a click, a wrong one only a little. When the word is complete the letters
// rise one after another, the door opens and the compass behind it flies to the HUD as a found object,
// which completes the level. Placed tiles, the word and the open lock live in the game record.
#include <array>
#include <vector>

#include "engine/core/cStringTable.h"
#include "engine/core/cTimer.h"
#include "game/play/cPuzzleScene.h"
#include "game/play/cSparklePool.h"
#include "platform/d3dx9.h"

class iGUIComponent;
class cGUIMenu;

class cChapter1Game5 : public cPuzzleScene {
public:
    static constexpr int WORD_COUNT = 4;
    static constexpr int SLOT_COUNT = 8;
    static constexpr int FIRST_TILE = 10;
    static constexpr int TILE_RECORDS = 50;
    static constexpr int SPARKLES = 5;
    // sprogress: bits 0-3 the chosen word, bit 4 the lock is open.
    static constexpr int SOLVED_BIT = 16;

    // Slot occupancy.
    static constexpr int SLOT_FREE = 0;
    static constexpr int SLOT_TILE = 1;
    static constexpr int SLOT_GIVEN = 3;

    // Tile states.
    static constexpr int TILE_HOME = 0;
    static constexpr int TILE_IN_SLOT = 2;
    static constexpr int TILE_FLYING_IN = 20;

    struct LetterTile {
        int state = TILE_HOME;
        int id = 0;
        wchar_t letters[4] = {};
        D3DXVECTOR2 home{0.0f, 0.0f};  // centre
        D3DXVECTOR2 size{0.0f, 0.0f};
        int slot = -1;
        int letterCount = 0;
        cTimer hoverTimer;
        float liftBlock = 0.0f;  // 1.0 blocks the hover lift until the hover ends
    };

    struct LockPiece {
        D3DXVECTOR2 position{0.0f, 0.0f};  // top-left as built, before the given piece moved
        D3DXVECTOR2 size{0.0f, 0.0f};
    };

    struct LetterSlot {
        int emitter = 0;
        int occupancy = SLOT_FREE;
        bool settled = false;
    };

    // One code word: the word, its given position, the tile taken out of play and where the given
    // slot's piece moves to.
    struct CodeWord {
        const wchar_t* word;
        int given;
        int removedTile;
        float pieceX, pieceY;
    };
    static const std::array<CodeWord, WORD_COUNT> kWords;

    // A tile standing in a slot, as the game record keeps it.
    struct PlacedTile {
        int tile = 0;
        int slot = 0;
    };
    // activeItems (tile ids 10-39) and activeDuplicateItems (slots 0-7), side by side.
    static const cRecordCodec<PlacedTile, 2> kPlacementCodec;

    // Reads the picture names table from the text archive.
    cChapter1Game5();
    ~cChapter1Game5() override;

    // Stops the sparkles, chooses the word, then builds the scene.
    void Load() override;

    int GetWordIndex() const { return m_wordIndex; }
    int GetSelectedTile() const { return m_selectedTile; }
    const LetterTile& GetTile(int id) const;
    const LetterSlot& GetSlot(int slot) const;
    // Where a tile of this height stands in the slot (its centre).
    D3DXVECTOR2 PlacementPoint(int slot, float tileHeight) const;
    bool SlotOffersWordLetter(int slot) const;

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;

private:
    void ChooseWord();
    void InitTile(iGUIComponent* component, const wchar_t* key);
    bool CheckWord();
    void SaveTilePlacement(const LetterTile& tile, bool add);
    void StartFlightSparkle(iGUIComponent* tile);
    void StopFlightSparkle(iGUIComponent* tile);
    void StartLiftSparkle(iGUIComponent* tile);
    void StopLiftSparkle(iGUIComponent* tile);

    void PickTile(iGUIComponent* tile, int value);
    void ReturnSelectedTile();
    void DropIntoSlot(int slot);
    void TakeOut(iGUIComponent* tile);
    void TestPlacedTile(int slot);
    void OpenLock();
    void OpenDoor(int value);
    void RestoreTile(const int* tileId, int slot);
    void OnArrivedInSlot(void* animator);
    void OnPressEnded(void* animator);
    void OnCompassArrived(void* animator);
    void ClickCompass(iGUIComponent* compass, int value);
    void Dust(int slot);
    void RiseLetter(const void* record);

    iGUIComponent* Piece(int slot) const;
    // The tile record of a component of the menu, or null (a stale or foreign pointer).
    LetterTile* TileOf(const void* component);
    iGUIComponent* TargetOf(void* animator) const;
    // The slot of a hotspot of the row starting at firstId (110 or 5000), or -1.
    int SlotOfHotspot(const void* data, int firstId) const;
    // 0.3 (a right letter) or 0.03 (a wrong one): the press and rise factor of the slot.
    float PressFactor(int slot) const;
    void DisableSlotsAndTiles();
    const wchar_t* Word() const { return kWords[static_cast<size_t>(m_wordIndex)].word; }
    int GivenSlot() const { return kWords[static_cast<size_t>(m_wordIndex)].given; }

    iGUIComponent* m_hoveredPiece = nullptr;
    iGUIComponent* m_hoveredTile = nullptr;
    int m_selectedTile = -1;
    int m_wordIndex = 0;
    cStringTable m_names;
    int m_tileCount = 40;
    cSparklePool m_flightSparkles;
    cSparklePool m_liftSparkles;
    std::array<LockPiece, SLOT_COUNT> m_lockPieces{};
    std::array<LetterSlot, SLOT_COUNT> m_slots{};
    float m_rightFactor = 0.3f;
    float m_wrongFactor = 0.03f;
    float m_riseFactor = 0.3f;
    std::array<LetterTile, TILE_RECORDS> m_tiles{};
    // The compass is on its way to the HUD: only then does an arrival complete the level.
    bool m_compassFlying = false;
};
