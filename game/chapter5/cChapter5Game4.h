#pragma once
// Chapter 5's coal-shading level: fifteen objects counted first, then a list of ten that always holds
// the map piece. The map piece is not picked up: its close-up is a sheet of paper over the hidden
// map, and the player rubs the coal found in the scene over it until the map shows through. The
// texel work on the map picture is done by the static members below, on any picture in memory.
#include <array>
#include <cstdint>

#include "engine/core/cInterpolator.h"
#include "engine/core/cTimer.h"
#include "game/play/cHiddenObjectScene.h"
#include "platform/win32.h"

class cTexture;

class cChapter5Game4 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int MAP_PIECE = 300;  // also its object
    static constexpr int COAL = 333;       // the coal piece; its inventory item has the same id
    static constexpr int BONUS_SPOT = 295;
    static constexpr int PAPER_SPOT = 669; // the coal used on the map piece
    static constexpr int OVERLAY = 334;
    static constexpr int LAYER_COUNTED = 1;
    static constexpr int LAYER_MAP_PIECE = 10;
    // Components of the close-up.
    static constexpr int SHEET_BACKDROP = 0;
    static constexpr int MAP_BACK_UPPER = 1;
    static constexpr int MAP_BACK_LOWER = 11;
    static constexpr int MAP = 20;
    static constexpr int PAPER = 21;
    static constexpr int CLOSE_BUTTON = 2;
    // sprogress bits of record (4, 3).
    static constexpr int FLAG_COUNTED_DONE = 1;
    static constexpr int FLAG_MAP_FOUND = 4;  // the map piece reached the panel: no more shading
    static constexpr int COUNTED = 15;
    static constexpr int LISTED = 10;
    // The list's drawn members: one of each, by rand() % 6.
    static constexpr std::array<int, 6> J_CANDIDATES{200, 204, 206, 209, 216, 211};
    static constexpr std::array<int, 6> K_CANDIDATES{217, 221, 222, 223, 224, 237};

    // The shading. Texel (0, 0) of the map lies at this client pixel.
    static constexpr int MAP_LEFT_PIXEL = 342;
    static constexpr int MAP_TOP_PIXEL = 44;
    static constexpr int MAP_LAST_COLUMN = 255;
    static constexpr int MAP_LAST_ROW = 511;
    static constexpr int BRUSH_SIZE = 48;
    static constexpr float STROKE_FACTOR = 3.0f;  // strength per world unit the pointer moved
    static constexpr float STROKE_MAX = 0.3f;
    static constexpr float STROKE_GATE = 0.075f;  // seconds of the stroke timer before the first stroke
    static constexpr int PAINTABLE_BLUE_BELOW = 200;
    static constexpr int OUTSIDE_ALPHA_BELOW = 10;
    static constexpr float DONE_ABOVE = 0.375f;
    static constexpr float REVEAL_SECONDS = 3.0f;
    static constexpr int REVEAL_EASING = 100;  // linear
    static constexpr float MAP_DELAY = 2.0f;

    // A picture's texels in memory: rows `pitch` bytes apart, four bytes a texel in the order blue,
    // green, red, alpha. A texel whose blue byte is below PAINTABLE_BLUE_BELOW is paintable.
    struct cTexels {
        uint8_t* bits = nullptr;
        int pitch = 0;
        int width = 0;
        int height = 0;
        uint8_t* At(int x, int y) const { return bits + static_cast<ptrdiff_t>(y) * pitch + x * 4; }
    };
    // Every texel nearly transparent (alpha below OUTSIDE_ALPHA_BELOW) becomes unpaintable (blue 255).
    static void MarkOutside(const cTexels& texels);
    // Every paintable texel gets alpha trunc(level x 255), level clamped to [0, 1].
    static void SetAlpha(const cTexels& texels, float level);
    // The same for the paintable texels below that alpha only.
    static void RaiseAlpha(const cTexels& texels, float level);
    // One stroke of the brush (size texels square) centred on texel (x, y): each paintable texel of
    // the square rises by trunc(strength x k x 255) where k falls from 1 at the centre to 0 at
    // size x 0.35 x sqrt 2, unless that would pass trunc(k x 255).
    static void PaintStroke(const cTexels& texels, int x, int y, int size, float strength);
    // The mean alpha / 255 of the paintable texels; false when none is paintable.
    static bool PaintedShare(const cTexels& texels, float* share);
    static bool IsShadingDone(float share) { return share > DONE_ABOVE; }
    // The texel under a client pixel, kept within the map.
    static POINT StrokeTexel(POINT client);
    // The strength of a stroke after the pointer moved from `from` to `to` (world units).
    static float StrokeStrength(const Point2& from, const Point2& to);

    // The same on a texture, through a lock of its level 0; a texture that is missing or cannot be
    // locked is reported and left as it is (false).
    static bool MarkOutsideTexels(cTexture* texture);
    static bool SetMapAlpha(cTexture* texture, float level);
    static bool RaiseMapAlpha(cTexture* texture, float level);
    // One stroke on the texture, then the check whether enough of the map shows (done).
    void ShadeStroke(cTexture* texture, int x, int y, int size, float strength);

    cChapter5Game4();
    ~cChapter5Game4() override;

    static const cSceneDesc& Desc();

    // The map picture of the scene's list (the placeholder when it is not loaded).
    cTexture* MapPicture();
    // Read by the tests.
    const Point2& LastStrokePoint() const { return m_lastStroke; }
    bool IsRevealing() const { return m_reveal.IsRunning(); }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;
    void PickSecondSelection() override;
    int HintMode() const override;

private:
    // Where the shading stands in this visit; each of its events is taken only in its state, so a
    // stale or doubled one does nothing.
    enum eShading { RUBBING, DONE, MAP_SHOWN, PIECE_SENT };

    void BuildCloseUp();
    void DrawList();
    void OpenCloseUp();
    void CloseCloseUp();
    void UseOnPaper();
    void StrokeRequest(int value);
    void PaperClicked();
    void Done();
    void OpenMap();
    void MapHidden();
    void StopRubbing();
    void SetMapPieceHint(float x, float y);

    cTimer m_strokeTimer;
    Point2 m_lastStroke{0.0f, 0.0f};
    cInterpolator m_reveal;
    eShading m_shading = RUBBING;
};
