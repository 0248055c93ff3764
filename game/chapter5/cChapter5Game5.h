#pragma once
// Chapter 5's picture-guessing game (game 5): a round window shows one picture at a time, hidden at
// first. Every click on it is a brush stroke that uncovers a soft patch of the picture around the
// pointer, and every stroke has a price (survivor: 20 s of the clock after the free first one on a
// picture; relaxed: the pointer wanders on its own, longer with each stroke). The player types the
// picture's name; a right name reveals the picture with a shake and the next one comes up. Six
// strokes unlock a button that writes the name in. A game is fifteen pictures, fourteen drawn from
// the catalogue and then always the island map, whose naming opens the chapter's island map; its
// closing completes the level.
//
// The uncovering writes the picture texture's alpha: the picture's own alpha is kept in a cache and
// is the ceiling of every stroke and of the reveal, so transparent parts stay transparent. The texel
// operations and the name comparison are pure functions over in-memory buffers; the members that
// lock a texture call them.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/cStringTable.h"
#include "engine/core/cTimer.h"
#include "engine/graphics/cTextureList.h"
#include "game/play/cFadeChain.h"
#include "game/play/cPuzzleScene.h"
#include "game/play/cShakeEffect.h"
#include "platform/d3dx9.h"

class cEditbox;
class cGUIMenu;
class cTexture;
class iGUIComponent;

// One picture of the catalogue: its accepted names (slot 0 the main one, shown by the reveal
// button), its file, the texture while it is in play, and its two components (the picture that
// takes the strokes and the glowing copy of the reveal).
class cPictureEntry {
public:
    static constexpr int NAME_SLOTS = 15;
    static constexpr int PATH_UNITS = 128;

    const wchar_t* names[NAME_SLOTS] = {};  // owned by the names table
    wchar_t path[PATH_UNITS] = {};
    cTextureList textures;
    iGUIComponent* picture = nullptr;
    iGUIComponent* overlay = nullptr;

    // Picture and names null, textures released; the path and the overlay stay.
    void Clear();
};

class cChapter5Game5 : public cPuzzleScene {
public:
    static constexpr int MAX_PICTURES = 50;
    static constexpr int CATALOGUE_ROWS = 30;
    static constexpr int GAME_PICTURES = 15;
    static constexpr int MAP_ENTRY = 0;
    static constexpr int STROKES_TO_UNLOCK = 6;
    static constexpr int ANSWER_MAX_LENGTH = 15;
    static constexpr int CACHE_BYTES = 512 * 512;
    static constexpr int BRUSH_SIDE = 256;
    static constexpr int MAP_LOCATION = 4;
    // Matching: the words of a text that count, and the characters of a word.
    static constexpr int MAX_WORDS = 10;
    static constexpr int MAX_WORD_CHARACTERS = 31;

    // Components of the scene menu.
    static constexpr int BACKDROP = 0;
    static constexpr int GLOW = 7777;
    static constexpr int PICTURE_FIRST = 100;  // + entry index
    static constexpr int OVERLAY_FIRST = 300;  // + entry index
    static constexpr int BORDER = 1000;
    static constexpr int AMBIENT_DUST = 166;
    static constexpr int STROKE_DUST = 16;
    static constexpr int VANISH_DUST = 1699;
    static constexpr int STROKE_SPARKS = 3000;
    static constexpr int VANISH_SPARKS = 3001;
    static constexpr int MAP_PICTURE = 33;
    static constexpr int STAR = 1566;
    static constexpr int EYES = 4;
    static constexpr int ANSWER_BOX = 6666;
    static constexpr int OK_BUTTON = 6667;
    static constexpr int UNLOCK_SPARKS = 6671;
    static constexpr int SHOW_ANSWER = 6668;
    static constexpr int METER_FILL = 6670;
    static constexpr int METER_FRAME = 6672;
    static constexpr int PENALTY_PUFF = 30002;
    static constexpr int TRAIL_DUST = 30001;
    static constexpr int TRAIL_SPARKS = 30000;

    static constexpr float STROKE_REACH = 0.4f;      // clicks farther from the picture centre count nothing
    static constexpr float SHAKE_SECONDS = 2.5f;
    static constexpr float REVEAL_SECONDS = 2.0f;
    static constexpr int SURVIVOR_PENALTY_SECONDS = 20;

    // A picture's texels as locked (or as a test holds them): 4 bytes each, B, G, R, A.
    struct TexelView {
        uint8_t* bits = nullptr;
        int pitch = 0;
        int width = 0;
        int height = 0;
        uint8_t* Texel(int x, int y) const { return bits + static_cast<ptrdiff_t>(y) * pitch + x * 4; }
    };
    // The block of texels a stroke paints: right and bottom exclusive.
    struct BrushSquare {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool operator==(const BrushSquare&) const = default;
    };

    cChapter5Game5();
    ~cChapter5Game5() override;

    // ---- the catalogue and the answer ----
    void AddPicture(const wchar_t* path, const wchar_t* mainName);
    void AddPictureName(const wchar_t* name);
    bool MatchName(const wchar_t* typed, int entry) const;
    // The comparison of one typed text with one name: every name word pairs with some typed word and
    // the numbers of words agree.
    static bool MatchesName(const wchar_t* typed, const wchar_t* name);
    // Lower case A-Z, split at spaces into at most MAX_WORDS words of at most MAX_WORD_CHARACTERS.
    static std::vector<std::wstring> SplitWords(const wchar_t* text, bool lower);
    static bool PairWords(const std::wstring& nameWord, std::wstring typedWord);

    // ---- the texel operations (pure) ----
    // The picture fits the cache: at most CACHE_BYTES texels.
    static bool FitsCache(int width, int height);
    static void CopyBrushMask(const TexelView& brush, std::span<uint8_t> mask);
    static void HidePictureAlpha(const TexelView& picture, std::span<uint8_t> cache);
    // The 256-texel square centred on the cursor pixel, over a picture whose top-left pixel is given:
    // pushed inward at the left and top edges, cut at the right and bottom.
    static BrushSquare PlaceBrush(int cursorX, int cursorY, float pictureLeft, float pictureTop, int width, int height);
    static void PaintBrush(const TexelView& picture, const BrushSquare& square, float strength,
                           std::span<const uint8_t> mask, std::span<const uint8_t> cache);
    static void RaiseAlphaFloor(const TexelView& picture, float level, std::span<const uint8_t> cache);

    // ---- the same on textures (lock, the pure operation, unlock; failures logged) ----
    void LoadBrushMask(cTexture* brush);
    void HidePictureAlpha(cTexture* picture);
    void PlaceBrush(iGUIComponent* picture);
    void PaintBrush(cTexture* picture, const BrushSquare& square, float strength);
    void RaiseAlphaFloor(cTexture* picture, float level);

    // ---- the game ----
    void NextPicture();
    void CountStroke(int strokes);
    void CheckAnswer();
    void AcceptAnswer(cPictureEntry& entry);
    int GetCurrentPicture() const;
    void SetAnswerMeter(float fraction);
    void PickPictureOrder();
    void SaveOrder();
    void RestoreOrder();
    static D3DXVECTOR2 ScenePointToWorld(int x, int y);
    // The meter fill's width fraction for a meter fraction.
    static float MeterWidth(float fraction) { return 0.2f + 0.57f * fraction; }
    // The shake's zoom at a progress, averaged with the previous step unless it is the first.
    struct ShakeState {
        bool first = true;
        float dx = 0.0f, dy = 0.0f, scale = 1.0f;
    };
    static ShakeStep ShakeAt(float progress, ShakeState& state);
    // The saved order as it is read back: entries outside the catalogue and repeats dropped; empty
    // when what is left is not a game (longer than fifteen, or the map not first).
    static std::vector<int> ReadOrder(const cGameProgress& record, int pictureCount);

    int GetPictureCount() const { return m_pictureCount; }
    const cPictureEntry& GetEntry(int i) const { return m_pictures[static_cast<size_t>(i)]; }
    int GetPlayPosition() const { return m_playPosition; }
    int GetPlayOrder(int k) const { return m_playOrder[static_cast<size_t>(k)]; }
    int GetStrokes() const { return m_strokes; }
    bool IsStroking() const { return m_stroking; }
    bool IsRevealing() const { return m_revealing; }
    bool IsFreshGame() const { return m_freshGame; }
    // The module's stroke-sound counter (1 to 3, kept across visits).
    static int& StrokeSoundCounter();

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;

private:
    void BuildCatalogue();
    void Stroke(iGUIComponent* picture);
    void ChargeStroke();
    void PenaltyMoveDone();
    void PenaltyCut();
    void Accepted(iGUIComponent* picture, int tag);
    void Reveal(iGUIComponent* picture);
    void ShakeStarts();
    void ShakeDone();
    void ShowNext();
    void ShowAnswer();
    void AcceptShown();
    void TutorialTip();
    void StarStep();
    void MapHidden();
    void TaskPanel(int value);
    void LevelShown();
    void UpdateReveal();
    void UpdateStroke();
    void PlayButtonSound();
    void SetAnswerControls(bool on);
    cTexture* CurrentTexture() const;
    cEditbox* AnswerBox() const;

    std::array<cPictureEntry, MAX_PICTURES> m_pictures;
    int m_pictureCount = 0;
    cStringTable m_names;
    std::array<int, MAX_PICTURES> m_playOrder{};
    int m_playPosition = -1;

    std::unique_ptr<uint8_t[]> m_cache;
    std::unique_ptr<uint8_t[]> m_mask;
    // The picture whose alpha the cache holds: a stroke on any other size is refused.
    int m_cacheWidth = 0;
    int m_cacheHeight = 0;
    BrushSquare m_brushSquare{};
    cTexture* m_brushTexture = nullptr;

    cFadeChain m_eyes;
    cShakeEffect m_shake;
    cTimer m_meterTimer;
    cTimer m_strokeTimer;
    cTimer m_revealTimer;
    D3DXVECTOR2 m_pictureCentre{0.0f, 0.0f};

    bool m_inputAllowed = true;
    int m_penaltyMoves = 0;
    bool m_cursorWandering = false;
    bool m_freeStroke = true;
    bool m_meterIdle = false;
    bool m_answerTyped = true;
    bool m_freshGame = true;
    bool m_revealEffectsStarted = false;
    bool m_revealing = false;
    float m_revealAccumulator = 0.0f;
    bool m_stroking = false;
    float m_strokeAccumulator = 0.0f;
    int m_strokes = 0;
    // False when the catalogue gave no game to play (fewer than fifteen pictures).
    bool m_hasOrder = false;
};
