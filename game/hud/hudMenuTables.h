#pragma once
// The HUD's menus as data: one record per component (kind, pictures, text, font, shadow, colour,
// events, initial state, placement, hit rectangle), the text shadows, the text colours and the
// particle-emitter settings. cHudMenus walks these tables with one builder; what cannot be a plain
// record (the dialog frame shared by four menus, the flight slots, the spotlight grid) is built from
// records made at run time by cHudMenus.
#include <array>
#include <span>

#include "platform/d3dx9.h"

namespace hudmenus {

enum eKind : unsigned char {
    KIND_PICTURE,
    KIND_FRAMES,     // frame animation: one texture per frame
    KIND_SHEET,      // sheet animation: the frames down one texture
    KIND_HOTSPOT,
    KIND_BUTTON,     // pictures: normal, hover, pressed
    KIND_CHECKBOX,   // pictures: on, off
    KIND_TEXT,
    KIND_SLIDER,     // pictures: track, thumb
    KIND_PARTICLES,  // standard emitter
    KIND_SHAPE,      // emitter at points read from a file section
    KIND_PATH,       // emitter along segments read from a file
};

// Where a text comes from.
enum eTextSource : unsigned char { TEXT_NONE, TEXT_FIXED, TEXT_UI, TEXT_PAUSE_QUESTIONS, TEXT_ITEM_NAMES };

enum eShadow : unsigned char { SHADOW_NONE, SHADOW_A, SHADOW_A2, SHADOW_T, SHADOW_D, SHADOW_F, SHADOW_C, SHADOW_K, SHADOW_Q };

enum eColour : unsigned char {
    COLOUR_NONE,
    COLOUR_CREAM,
    COLOUR_SLATE,
    COLOUR_STEEL,
    COLOUR_BLUE,
    COLOUR_RED,
    COLOUR_DARK_RED,
    COLOUR_GREEN,
    COLOUR_DIM_RED,
    COLOUR_BLACK,
};

// How the size is found. PICTURE sizes are of `sizePicture` when set, else of the first picture;
// every mode but SCREEN multiplies by `size` (the explicit size for SIZE_GIVEN).
enum eSize : unsigned char {
    SIZE_GIVEN,
    SIZE_N,        // world size at one texel per pixel (GetTextureWorldSize)
    SIZE_S,        // cTexture::GetSize
    SIZE_PIXELS,   // `size` is a size in back-buffer pixels
    SIZE_SCREEN,   // the back buffer's size
};

// How `at` is read.
enum ePlace : unsigned char {
    PLACE_TOP_LEFT,
    PLACE_CENTRED,
    PLACE_SCREEN_ORIGIN,       // top-left at the centre of pixel (0, 0); `at` ignored
    PLACE_CENTRED_AT_PIXEL,    // centred at ScreenPointFromPixel(at)
    PLACE_CENTRED_FROM_RIGHT,  // centred at (right screen edge - half of at.x pixels, at.y)
};

enum eHitRect : unsigned char {
    HIT_NONE,
    HIT_FIXED,            // `hit` in world units
    HIT_SCALED,           // the box scaled by `hitScale` about its centre, fixed
    HIT_SCALED_RELATIVE,  // the same, moving with the component
};

enum eRenderStates : unsigned char {
    RENDER_PLAIN,
    RENDER_WRAP,      // addressing wraps; source alpha onto inverse source alpha
    RENDER_ADDITIVE,  // source alpha onto one
};

// One frame of a frame animation: a picture shown `count` frames in a row.
struct Frame {
    const wchar_t* picture;
    int count;
};

struct Rect {
    float left, top, right, bottom;
};

struct Point {
    float x, y;
};

using Pictures = std::array<const wchar_t*, 3>;

struct ComponentSpec {
    int id = 0;
    eKind kind = KIND_PICTURE;
    int layer = 0;
    // Picture paths; null gives the placeholder texture.
    Pictures pictures{};

    eTextSource textSource = TEXT_NONE;
    const wchar_t* text = nullptr;  // the fixed text or the table key
    int font = 0;
    int format = 0;
    eShadow shadow = SHADOW_NONE;
    eColour colour = COLOUR_NONE;  // texts and the black pictures
    bool scaleGlyphsOnResize = true;
    bool saveBeforeShadow = false;

    // Event ids; 0 leaves the slot as it is.
    int click = 0;
    int hover = 0;
    int hold = 0;
    int escape = 0;  // bound to the Escape key
    int tag = -1;
    bool setTag = false;

    bool hidden = false;
    bool disabled = false;
    float alpha = 1.0f;
    bool invisibleFactor = false;  // alpha factor 0: never drawn, still hit
    bool filter = false;
    bool saved = false;
    bool flipVertical = false;
    bool flipHorizontal = false;
    float rotation = 0.0f;
    eRenderStates renderStates = RENDER_PLAIN;

    ePlace place = PLACE_TOP_LEFT;
    Point at{0.0f, 0.0f};
    eSize sizeMode = SIZE_N;
    Point size{1.0f, 1.0f};
    const wchar_t* sizePicture = nullptr;
    int alignCentreXWith = 0;  // then moved so that its centre x is that earlier component's
    // A slider's value (its thumb takes the S size of the second picture); a check box's state.
    float value = 0.0f;
    bool on = false;

    eHitRect hitMode = HIT_NONE;
    Rect hit{0.0f, 0.0f, 0.0f, 0.0f};
    Point hitScale{1.0f, 1.0f};

    // Animations (a frame animation's first picture gives only its size).
    std::span<const Frame> frames{};
    int sheetFrames = 0;
    float duration = 0.0f;
    bool looping = false;

    // Emitters: the set (eEmitterSet); particles that follow the origin; an origin of its own.
    int emitter = -1;
    bool emitterFollowsOrigin = false;
    Point emitterOrigin{0.0f, 0.0f};
    bool ownOrigin = false;  // the origin above replaces the set's

    // Rows: the record stands for `repeat` components with ids id, id + 1, ... each `step` lower.
    int repeat = 1;
    float step = 0.0f;
};

struct ShadowSpec {
    float alphaFactor;
    D3DXVECTOR2 offset;
    unsigned colour;  // ARGB
    D3DXVECTOR2 scale;
};

struct Colour255 {
    float red, green, blue;
    bool fraction;  // 0 to 1 rather than 0 to 255
};

// The standard emitter set-up; shape emitters ignore spawn area and origin, path emitters also the
// velocities.
struct EmitterSpec {
    const wchar_t* texture;
    D3DXVECTOR2 spawnArea;
    D3DXVECTOR2 origin;
    D3DXVECTOR2 life;
    D3DXVECTOR2 startSize;
    D3DXVECTOR2 endSize;
    D3DXVECTOR2 lowestVelocity;
    D3DXVECTOR2 highestVelocity;
    D3DXVECTOR2 fades;
    float burstInterval;
    int rate;
    int burstSize;
    D3DXVECTOR2 red;
    D3DXVECTOR2 blue;
    D3DXVECTOR2 green;
    int limit;
    bool blendInverse;  // source alpha onto inverse source alpha instead of onto one
};

enum eEmitterSet { E1, E2, E3, E4, E5, E6, E7, E8, E9, E10, E11, EMITTER_SET_COUNT };

const ShadowSpec& Shadow(eShadow shadow);
const Colour255& TextColour(eColour colour);
const EmitterSpec& Emitter(int set);

// Files the shape and path emitters read.
extern const wchar_t* const kShapeFile;
extern const wchar_t* const kShapeSection;
extern const wchar_t* const kShapeEnd;
extern const wchar_t* const kPathFile;

// The components of each menu that is a plain table, in creation order.
std::span<const ComponentSpec> PanelComponents();
std::span<const ComponentSpec> TipWindowComponents();
std::span<const ComponentSpec> OverlayComponents();  // after the flight slots
std::span<const ComponentSpec> ItemTooltipComponents();
std::span<const ComponentSpec> FullScreenBlackComponents();  // the fader and the tip backdrop
std::span<const ComponentSpec> ClickMarkerComponents();
std::span<const ComponentSpec> SkipCostDialogComponents();  // after the frame
std::span<const ComponentSpec> SkipDialogComponents();
std::span<const ComponentSpec> PauseButtons();     // between the iron bars and the title
std::span<const ComponentSpec> PauseComponents();  // after the frame
std::span<const ComponentSpec> OptionsComponents();
std::span<const ComponentSpec> StageCompleteComponents();
std::span<const ComponentSpec> TimeOutComponents();
std::span<const ComponentSpec> SearchMarkComponents();
// The four components of flight slot 0; slot k adds 100000 k to the emitter and flash ids and k to
// the picture's.
std::span<const ComponentSpec> FlightSlotComponents();

// The dialog frame of the two skip confirmations, the pause menu and the options dialog.
struct DialogFrameSpec {
    int heightPixels;
    int plateId;
    Point plate;
    float plateAlpha;
    Point bar101;
    Point bar102;
    int titleId;
    const wchar_t* titleKey;
    int titleFormat;
    Point title;
    Point titleSize;
    bool ornament;
    int ornamentPictureId;
    Point ornamentPicture;
    int ornamentAnimationId;
    Point ornamentAnimation;
};
const DialogFrameSpec& SkipCostDialogFrame();
const DialogFrameSpec& SkipDialogFrame();
const DialogFrameSpec& PauseFrame();
const DialogFrameSpec& OptionsFrame();
// The ornament's frames: 15 x ce0_0, then ce0_1, ce0_2, ce0_2, ce0_1, then 32 x ce0_0 (51 frames
// in all); the tip window's runs 15 x ce0_0, ce0_1, ce0_2, ce0_2, ce0_1, 30 x ce0_0 (49 frames).
std::span<const Frame> DialogOrnamentFrames();

}  // namespace hudmenus
