#pragma once
// Chapter 5's hub: the chapter's first scene, a hidden-object scene of its own and, once solved, the
// crossroads to the chapter's places. Phase 1 counts fifteen unnamed objects; phase 2 lists ten, drawn
// from the hub picture and from the dark well beside it, always with the map piece at the bottom of
// the well. The well is a close-up onto a shaft taller than its window: two controls on the rope
// scroll it, and it stays dark (no way down) until the candle picked up in the hub hangs on the rope.
// Solved, the hub's objects fade away and sparkling exits lead to each place not yet done.
//
// The well's geometry, clipping, rope, lighting and hint scroll are in cChapter5Game1Well.cpp; their
// arithmetic is in static members so that it can be checked without a screen.
#include <span>

#include "engine/core/cTimer.h"
#include "game/play/cExitTable.h"
#include "game/play/cHiddenObjectScene.h"

class cChapter5Game1 : public cHiddenObjectScene {
public:
    // Components of the hub menu.
    static constexpr int CLOUDS = 0;
    static constexpr int CANDLE = 299;          // also the inventory item's id
    static constexpr int BONUS_SPOT = 257;
    static constexpr int WELL_SPARKLE = 5000;
    static constexpr int WELL_ENTRY = 5001;
    static constexpr int CANDLE_TARGET = 669;
    static constexpr int RAY_FIRST = 1002;      // 1002 to 1004
    static constexpr int RAYS = 3;
    static constexpr int ISS_SPARKLE = 6000;
    static constexpr int ISS_EXIT = 6001;
    static constexpr int GAME2_SPARKLE = 7000;
    static constexpr int GAME2_EXIT = 7001;
    static constexpr int GAME6_SPARKLE = 9000;
    static constexpr int GAME6_EXIT = 9001;
    static constexpr int LAYER_COUNTED = 1;
    static constexpr int COUNTED = 15;
    static constexpr int LISTED = 10;
    // Objects and groups.
    static constexpr int GROUP_WELL = 2;
    static constexpr int ARROW = 200;
    static constexpr int FEATHER = 224;
    static constexpr int MAP_PIECE = 252;
    static constexpr int ROOT = 256;            // its hint point lies off its centre
    static constexpr int COMPASS_ROSE = 258;
    static constexpr int WELL_OBJECT_FIRST = 250;
    static constexpr int WELL_OBJECT_LAST = 258;
    static constexpr int WELL_BONUS_SPOT = 257;  // a picture of the well, no object
    // The objects of which the listed phase forces one (index rand() % 6).
    static constexpr int FORCED[6] = {200, 207, 216, 224, 239, 227};

    // Components of the well menu.
    static constexpr int WELL_BACKDROP = 0;
    static constexpr int WELL_CLOSE = 2;
    static constexpr int WELL_TOP_TILE = 10;
    static constexpr int WELL_MIDDLE_TILE = 20;  // 20 + i
    static constexpr int WELL_BOTTOM_TILE = 30;
    static constexpr int PLAIN_ROPE = 500;
    static constexpr int CANDLE_ROPE = 501;
    static constexpr int UP_CONTROL = 505;
    static constexpr int DOWN_CONTROL = 506;
    static constexpr int ROPE_END = 507;
    static constexpr int FLAME = 2000;
    static constexpr int DARKNESS = 5000;
    static constexpr int MAX_ELEMENTS = 20;
    static constexpr int MIDDLE_TILES = 2;

    // sprogress bits of record (4, 0).
    static constexpr int FLAG_LISTED = 1;       // the counted phase is over: the list runs
    static constexpr int FLAG_LIT = 2;          // the candle hangs on the well's rope

    // ---- the well's arithmetic ----

    // Pixel heights of the shaft: the top tile shows this much below the window's top edge at scroll 0,
    // each middle tile this much; the bottom tile's visible height; the window's height.
    static constexpr int TOP_TILE_SHOWN = 393;
    static constexpr int MIDDLE_TILE_HEIGHT = 256;
    static constexpr int BOTTOM_TILE_SHOWN = 394;
    static constexpr int WINDOW_WIDTH = 512;
    static constexpr int WINDOW_HEIGHT = 344;
    // The rope's top speed in pixels a second, reached in RAMP_SECONDS and lost in as long a brake.
    static constexpr float ROPE_SPEED = 120.0f;
    static constexpr float RAMP_SECONDS = 1.0f;
    // The shortest hint scroll.
    static constexpr float HINT_SCROLL_LEAST = 0.25f;

    // The deepest scroll in pixels for that many middle tiles (955 for two).
    static int ScrollLimitPixels(int middleTiles);

    // The vertical clipping of an element (top y and height, world units, y up) to the window between
    // windowTop and windowBottom.
    struct Clip {
        bool visible;
        float cutTop;     // share of the height cut off above
        float cutBottom;  // and below
        float top;        // the element's top edge after the cut
        float height;
    };
    static Clip ClipSpan(float top, float height, float windowTop, float windowBottom);

    // One frame of a rope movement: the state (0 idle, 1 moving, 2 braking), the ramp and brake
    // timers' elapsed seconds after their update, the ramp timer's frame time and the pixel
    // accumulator before the frame.
    struct RopeStep {
        int state;
        float accumulator;
        int pixels;        // whole pixels to move this frame (the fraction is dropped)
        bool braking;      // the rope sound fades out
    };
    static RopeStep StepRope(int state, float rampElapsed, float brakeElapsed, float frameTime, float accumulator);

    // The lit well's darkness at t seconds of its flicker.
    static float FlickerAlpha(float t);
    // The alpha of ray i (0 to 2) at ray phase p.
    static float RayAlpha(float phase, int ray);
    // The hint scroll: its seconds from start to target, and the scroll after e of d seconds.
    static float HintScrollSeconds(float start, float target);
    static float HintScrollAt(float start, float target, float elapsed, float duration);

    cChapter5Game1();
    ~cChapter5Game1() override;

    static const cSceneDesc& Desc();
    static std::span<const ExitRow> Exits();

    void Activate() override;

    // The exit and well-entry state from the profile; the well entry from the selection.
    void RefreshExits();
    void RefreshWellEntry();
    // The shaft and the objects still in it placed for the scroll and clipped to the window.
    void LayoutWell();
    // A tile shown only in the middle 62.5 % of its width; a null component is logged and ignored.
    void CropWellTile(iGUIComponent* component);
    // The component's vertical clipping to the window; a null component is logged and ignored.
    void ClipToWellWindow(iGUIComponent* component);
    // The centre of screen pixel (470, 300), where the well's window stands.
    static D3DXVECTOR2 GetWellWindowCenter();

    // Read by the tests.
    float WellScroll() const { return m_scrollY; }
    float WellScrollMax() const { return -m_scrollLimit; }
    D3DXVECTOR2 WellWindowTopLeft() const { return m_windowTopLeft; }
    D3DXVECTOR2 WellWindowSize() const { return m_windowSize; }
    D3DXVECTOR2 ElementOffset(int tag) const { return m_offsets[tag]; }
    int DescentState() const { return m_descent.state; }
    int AscentState() const { return m_ascent.state; }
    bool HintScrolling() const { return m_hintRunning; }
    float HintScrollTarget() const { return m_hintTarget; }
    float HintScrollDuration() const { return m_hintDuration; }
    bool Flickering() const { return m_flicker; }

protected:
    void BuildBeforeScene() override;
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void StartMusic() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    void UnloadScene() override;

private:
    struct Rope {
        int state = 0;
        cTimer ramp;
        cTimer brake;
        float accumulator = 0.0f;
    };

    bool Lit() const;
    void SetUpListedPhase(int value);
    void DrawListedPhase();
    bool Arrived(cGUIAnimator* flight);
    void Finish();
    void RequestHint(void* data, int value);
    void UseCandleOnWell();
    void UpdateRays();

    // The well (cChapter5Game1Well.cpp).
    void BuildWell();
    void StoreElement(int tag, iGUIComponent* component, const D3DXVECTOR2& offset);
    void PlaceElement(int tag, iGUIComponent* component);
    void StartRopeSwing();
    void SetWellDark();
    void SetWellLit();
    void WellLitAfterFade();
    void OpenWell();
    void HangCandle();
    void HoverControl(bool down);
    void HoldControl(bool down);
    void ClickControl(bool down);
    void Brake(bool down);
    void MoveRope(bool down);
    void UpdateFlameAndFlicker();
    void WellHint(void* data, int value);
    void UpdateHintScroll();
    void RestoreWellObject(iGUIComponent* component);
    bool WellShown() const;

    cExitTable m_exits;
    float m_rayPhase = 0.0f;
    // The hint scroll.
    float m_hintStart = 0.0f;
    float m_hintTarget = 0.0f;
    float m_hintDuration = 0.0f;
    bool m_hintRunning = false;
    int m_hintValue = -1;
    void* m_hintData = nullptr;
    cTimer m_hintTimer;
    D3DXVECTOR2 m_hintOffset{0.04f, -0.08f};
    iGUIComponent* m_hintComponent = nullptr;
    cHiddenObject* m_hintObject = nullptr;
    // The well window and the shaft.
    D3DXVECTOR2 m_windowCenter{0.0f, 0.0f};
    D3DXVECTOR2 m_windowTopLeft{0.0f, 0.0f};
    D3DXVECTOR2 m_windowSize{0.0f, 0.0f};
    bool m_flicker = false;
    cTimer m_flickerTimer;
    int m_middleTiles = MIDDLE_TILES;
    Rope m_descent;
    Rope m_ascent;
    float m_scrollX = 0.0f;
    float m_scrollY = 0.0f;
    float m_scrollLimit = 0.0f;  // negative: the deepest scroll is its negation
    D3DXVECTOR2 m_offsets[MAX_ELEMENTS]{};
    D3DXVECTOR2 m_sizes[MAX_ELEMENTS]{};
    // The last object of the listed phase arrived: the end waits for the island map to close.
    bool m_finishHeld = false;
};
