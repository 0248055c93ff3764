#pragma once
// Menus as data: one record per component (kind, pictures, text, font, shadow, colour, events,
// initial state, placement, hit rectangle), the shared text shadows and colours, and the
// particle-emitter settings. cMenuBuilder turns the records into components; the HUD, the front end
// and the chapters keep their own tables of these records.
#include <array>
#include <span>

#include "platform/d3dx9.h"

namespace menutables {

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
    PLACE_AT_PIXEL,            // top-left at ScreenPointFromPixel(at)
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

    // Emitters: the set (counted into the EmitterSets the table is built with); particles that follow the origin; an origin of its own.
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
    int extraDraws = 0;  // each particle drawn 1 + n times (brighter under additive blending)
};

// The emitter records a table's `emitter` field counts into (a number out of range gives the first),
// and the files its shape and path emitters read.
struct EmitterSets {
    std::span<const EmitterSpec> sets;
    const wchar_t* shapeFile = nullptr;
    const wchar_t* shapeSection = nullptr;
    const wchar_t* shapeEnd = nullptr;
    const wchar_t* pathFile = nullptr;
    bool shapeInFileOrder = true;  // false: a shape emitter takes its points at random
};

const ShadowSpec& Shadow(eShadow shadow);
const Colour255& TextColour(eColour colour);

}  // namespace menutables
