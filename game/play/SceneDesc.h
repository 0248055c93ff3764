#pragma once
// Scenes and chapters as constant tables. A chapter folder describes each scene once (menus, pictures,
// sounds, rows of components and hidden objects, the HUD values, the order of its frame steps) and
// each chapter cartridge (story, scenes, switches, travel back); the kit's classes run them. Where the
// frames of the chapters differ, the difference is a field or an ordered op list, never a copy of the
// step. Everything here is a plain aggregate that a chapter writes with designated initialisers.
#include <array>
#include <span>

#include "game/play/SceneIds.h"
#include "game/play/menuTables.h"

// A short list of ids (or game indexes) written inline in a table: Ids(104076, 104242).
struct IdList {
    std::array<int, 8> ids{};
    int count = 0;
    constexpr const int* begin() const { return ids.data(); }
    constexpr const int* end() const { return ids.data() + count; }
    constexpr bool empty() const { return count == 0; }
};
template <class... T>
constexpr IdList Ids(T... id) {
    static_assert(sizeof...(T) <= 8, "at most eight ids");
    return IdList{{id...}, static_cast<int>(sizeof...(T))};
}

// ---------------------------------------------------------------------------------------------
// Rows of a menu

// A picture loaded into the scene's list. Pictures without a '/' lie in the scene's folder.
enum eLoadWhen : unsigned char {
    LOAD_ALWAYS,
    LOAD_UNLESS_COMPLETED,  // the scene's game is not completed
    LOAD_WHILE_BITS_CLEAR,  // none of `bits` is set in the record's sprogress
    LOAD_WHILE_BITS_SET,    // every one of `bits` is set
};

struct PictureRow {
    const wchar_t* path;
    int format = 21;  // 21 with transparency, 23 opaque
    eLoadWhen when = LOAD_ALWAYS;
    int bits = 0;
};

// Background tiles: the row is placed as that tile instead of by its record's placement.
enum eTile : unsigned char {
    TILE_NONE,
    TILE_THIRDS,    // PlaceBackgroundTile
    TILE_HALVES,    // PlaceBackgroundTileHalf
    TILE_QUARTERS,  // PlaceBackgroundTile4
};

// The six render states of iGUIComponent::SetRenderStates: address mode, source blend, destination
// blend, colour operation and its two arguments. All zero leaves the record's preset.
struct RenderStates {
    int address, sourceBlend, destBlend, colourOp, colourArg1, colourArg2;
};
constexpr RenderStates kRenderScroll{1, 5, 6, 4, 2, 0};    // wrapping clouds and skies
constexpr RenderStates kRenderGlow{3, 5, 2, 4, 2, 0};      // additive copies and rays
constexpr RenderStates kRenderSmoke{3, 5, 6, 4, 2, 0};

// The emitter set-up of a particle or shape row: a shared preset with the few values a row changes.
// Negative overrides (and a null texture) keep the preset's value.
struct EmitterRow {
    const menutables::EmitterSpec* preset;
    const wchar_t* texture = nullptr;
    const wchar_t* shapeFile = nullptr;    // shape emitters: the file and its section, read to "<end>"
    const wchar_t* shapeSection = nullptr;
    bool inFileOrder = true;               // false: the shape's points are taken at random
    menutables::Point spawnArea{-1.0f, -1.0f};
    menutables::Point origin{0.0f, 0.0f};
    bool ownOrigin = false;                // the origin above replaces the preset's
    menutables::Point fades{-1.0f, -1.0f};
    int rate = -1;
    int limit = -1;
    bool startNow = false;                 // started in Load (most start later, in Activate or on cue)
};

// Hint point of a hidden object (cHiddenObject::SetHintTarget); unset keeps the component's centre.
struct HintRow {
    bool set = false;
    menutables::Point point{0.0f, 0.0f};
    menutables::Point drift{0.0f, 0.0f};
    bool drifting = false;
    bool direct = false;
};

// One hidden object: an image with the object's in-scene picture ("...c.png") registered with the
// scene's manager under its id; its found picture ("...u.png") is what flies to the task panel.
struct ObjectRow {
    int id;
    int group = GROUP_LIST;
    int partOf = 0;                       // > 0: a further piece of that object (group GROUP_PART)
    int layer = 0;
    const wchar_t* picture = nullptr;
    const wchar_t* found = nullptr;       // null keeps the in-scene picture
    const wchar_t* name = nullptr;        // item-names key; null where the panel only counts
    menutables::Point at{0.0f, 0.0f};     // top-left, or the centre when `centred`
    bool centred = false;
    bool hasHit = false;
    menutables::Rect hit{0.0f, 0.0f, 0.0f, 0.0f};  // absolute
    HintRow hint{};
    bool highlight = false;               // SetNameColor on g_lastAddedHiddenObject (null-checked)
    int click = 0;                        // 0: the scene's object click event
    bool filter = true;
    // An object that waits for a side task (the deck's gull, its book): further events, a tag, and
    // the state it starts in.
    int hover = 0;
    int tag = -1;
    bool disabled = false;
    float alpha = 1.0f;
    // Spot the difference: the group of the lower twin (-1: cSpotDifference::TWIN_GROUP).
    int twinGroup = -1;
};

// Where a row of a spot-the-difference scene stands. The lower copy lies 300 pixels below the upper
// one, a distance in world units that depends on the render size, so the builder applies it
// (cSpotDifference's copy offset) instead of a table constant.
enum eCopy : unsigned char {
    COPY_UPPER,  // as written
    COPY_DRAWN,  // drawn moved into the lower copy: the draw offset is the copy offset (plus `offset`)
    COPY_MOVED,  // placed in the lower copy: position and hit rectangle, or a particle emitter's origin,
                 // moved (a shape emitter, whose points are its file's, is drawn moved)
    COPY_TWINS,  // a row of objects built again as their lower twins (cSpotDifference::MakeLowerCopies)
};

// One component of a scene menu. The base record is what cMenuBuilder builds for every other screen;
// the rest is what scenes add. A row with objects stands for those hidden objects instead, built at
// its place in the creation order (which is the draw order).
struct ComponentRow {
    menutables::ComponentSpec base{};
    eTile tile = TILE_NONE;
    int tileIndex = 0;
    RenderStates states{};
    menutables::Point offset{0.0f, 0.0f};   // draw offset
    const EmitterRow* emitter = nullptr;    // particle and shape rows
    std::span<const ObjectRow> objects{};
    eCopy copy = COPY_UPPER;
};

// A close-up menu: 0 a hidden black screen, 1 the picture, 2 the back button (travelback0/1/2,
// EV_CLOSEUP_CLOSE), then its rows. Its view point is where a hint points while it is closed.
struct CloseUpDesc {
    int menu;
    menutables::Point viewPoint;
    const wchar_t* picture;
    menutables::Point pictureAt;
    menutables::Point backAt;
    std::span<const ComponentRow> rows{};
};

// ---------------------------------------------------------------------------------------------
// Frame steps as op lists

// Activate, after the scene's own reset: the order of the announcement and of the entry steps.
enum eAnnounce : unsigned char {
    ANNOUNCE_PANEL,       // EV_HUD_PANEL_SETUP with the panel value
    ANNOUNCE_MUSIC,       // StartMusic()
    ANNOUNCE_MODE,        // EV_HUD_MODE with the HUD mode
    ANNOUNCE_BACK,        // EV_BACK_BUTTON_ON with the back value, or EV_BACK_BUTTON_OFF
    ANNOUNCE_CLEAR,       // EV_TASK_PANEL_CLEAR
    ANNOUNCE_STAGE,       // EV_STAGE_STARTED with the stage value
    ANNOUNCE_SHOW,        // MENU_HUD_OVERLAY's saved states restored, the scene menu shown
    ANNOUNCE_NAME_PLATE,  // EV_NAME_PLATE_FADE_OUT
    ANNOUNCE_SCROLL,      // the scroll rows start
    ANNOUNCE_SELECTION,   // restore or draw the selection (hidden-object scenes)
    ANNOUNCE_FOUND_HINTS, // hide the bonus spots already found
    ANNOUNCE_SET_UP,      // the scene's SetUpFromState()
    ANNOUNCE_EMITTERS,    // the desc's `emitters` start
};
constexpr eAnnounce kAnnounceChapters12[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE,      ANNOUNCE_BACK,
                                             ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW,      ANNOUNCE_SELECTION,
                                             ANNOUNCE_FOUND_HINTS, ANNOUNCE_SET_UP};
constexpr eAnnounce kAnnounceChapters34[] = {ANNOUNCE_PANEL,     ANNOUNCE_MODE,        ANNOUNCE_BACK,
                                             ANNOUNCE_CLEAR,     ANNOUNCE_STAGE,       ANNOUNCE_SHOW,
                                             ANNOUNCE_MUSIC,     ANNOUNCE_SCROLL,      ANNOUNCE_SELECTION,
                                             ANNOUNCE_FOUND_HINTS, ANNOUNCE_SET_UP};
constexpr eAnnounce kAnnounceSpotDifference[] = {ANNOUNCE_MUSIC,       ANNOUNCE_MODE,       ANNOUNCE_PANEL,
                                                 ANNOUNCE_BACK,        ANNOUNCE_CLEAR,      ANNOUNCE_STAGE,
                                                 ANNOUNCE_SHOW,        ANNOUNCE_NAME_PLATE, ANNOUNCE_SCROLL,
                                                 ANNOUNCE_SELECTION,   ANNOUNCE_FOUND_HINTS, ANNOUNCE_SET_UP};
constexpr eAnnounce kAnnounceChapters56[] = {ANNOUNCE_PANEL,      ANNOUNCE_MODE,   ANNOUNCE_BACK,
                                             ANNOUNCE_CLEAR,      ANNOUNCE_STAGE,  ANNOUNCE_SHOW,
                                             ANNOUNCE_MUSIC,      ANNOUNCE_NAME_PLATE, ANNOUNCE_SCROLL,
                                             ANNOUNCE_SELECTION,  ANNOUNCE_FOUND_HINTS, ANNOUNCE_SET_UP};
// Puzzles and second hubs: the HUD's posts, the menu shown, the scrolls, then the scene's set-up (a
// hub's exits first).
constexpr eAnnounce kAnnounceSecondHub[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE,   ANNOUNCE_BACK,  ANNOUNCE_CLEAR,
                                            ANNOUNCE_STAGE, ANNOUNCE_SHOW,  ANNOUNCE_SCROLL, ANNOUNCE_SET_UP};

// A find, after the click guard, MarkFound, the found picture and the hidden component.
enum eFindStep : unsigned char {
    FIND_POST,    // EV_OBJECT_FOUND with the component and the click's value
    FIND_SAVE,    // SaveState while objects are left
    FIND_PANEL,   // the panel after a find (panelAfterFind)
    FIND_MAP,     // EV_ISLAND_MAP_OPEN when the object is the scene's map piece
};
constexpr eFindStep kFindPostSavePanel[] = {FIND_POST, FIND_SAVE, FIND_PANEL};
constexpr eFindStep kFindPanelFirst[] = {FIND_PANEL, FIND_POST, FIND_SAVE};
constexpr eFindStep kFindThenMap[] = {FIND_POST, FIND_SAVE, FIND_PANEL, FIND_MAP};
constexpr eFindStep kFindMapFirst[] = {FIND_MAP, FIND_POST, FIND_SAVE, FIND_PANEL};

enum ePanelAfterFind : unsigned char {
    PANEL_BY_GROUP,      // 11 after a counted object, 21 after a listed one, nothing for other groups
    PANEL_COUNTER,       // always 11
    PANEL_LIST_IN_TWO,   // 11 after a counted object or in a single-phase scene, else 21
};

// The last phase is over. Ops after COMPLETE_MAP_GATE run once the island map is closed (at once
// when it is not open), and only when the game is marked completed then.
enum eCompleteStep : unsigned char {
    COMPLETE_MARK,             // SetGameCompleted(c, g)
    COMPLETE_INACTIVE,         // EV_LEVEL_INACTIVE
    COMPLETE_PROGRESS,         // EV_PROGRESS_NOTICE
    COMPLETE_HUB,              // first hubs: own panel 22 and own EV_HUB_LAYERS 1
    COMPLETE_STAGE,            // EV_STAGE_COMPLETE with the stage value
    COMPLETE_CLEAR_SAVE,       // ClearSelection, SaveState
    COMPLETE_SAVE_ALL,         // EV_SAVE_ALL
    COMPLETE_AUX_FREEZE,       // the auxiliary cursor stops for good
    COMPLETE_FINAL,            // EV_FINAL_LEVEL_COMPLETE
    COMPLETE_MAP_GATE,
};
constexpr eCompleteStep kCompleteChapters12[] = {COMPLETE_MARK,  COMPLETE_INACTIVE,   COMPLETE_PROGRESS, COMPLETE_HUB,
                                                 COMPLETE_STAGE, COMPLETE_CLEAR_SAVE, COMPLETE_SAVE_ALL};
constexpr eCompleteStep kCompleteModel34[] = {COMPLETE_CLEAR_SAVE, COMPLETE_INACTIVE,   COMPLETE_PROGRESS, COMPLETE_STAGE,
                                              COMPLETE_MARK,       COMPLETE_AUX_FREEZE, COMPLETE_SAVE_ALL};
constexpr eCompleteStep kCompleteMarkFirst34[] = {COMPLETE_MARK,  COMPLETE_INACTIVE,   COMPLETE_PROGRESS,
                                                  COMPLETE_STAGE, COMPLETE_CLEAR_SAVE, COMPLETE_SAVE_ALL};
constexpr eCompleteStep kCompleteChapter5[] = {COMPLETE_MARK,  COMPLETE_MAP_GATE,   COMPLETE_INACTIVE, COMPLETE_PROGRESS,
                                               COMPLETE_STAGE, COMPLETE_CLEAR_SAVE, COMPLETE_SAVE_ALL};
constexpr eCompleteStep kCompletePuzzle[] = {COMPLETE_MARK, COMPLETE_INACTIVE, COMPLETE_PROGRESS, COMPLETE_STAGE,
                                             COMPLETE_SAVE_ALL};
constexpr eCompleteStep kCompleteFinalLevel[] = {COMPLETE_MARK, COMPLETE_CLEAR_SAVE, COMPLETE_INACTIVE,
                                                 COMPLETE_PROGRESS, COMPLETE_FINAL, COMPLETE_AUX_FREEZE};

// ---------------------------------------------------------------------------------------------
// The scene

enum eSceneKind : unsigned char {
    SCENE_LEVEL,       // hidden objects; leaves with its exit
    SCENE_FIRST_HUB,   // hidden objects; stays, turns to its hub mode
    SCENE_SECOND_HUB,  // exits only; record game 6, task keys "ch<c>isstask<n>"
    SCENE_PUZZLE,
};

// The counted and the listed phase of a hidden-object scene: PickRandom(count, group, forced..., reset).
struct PhaseDesc {
    int count = 0;  // 0: no such phase
    int group = GROUP_COUNTED;
    int forced[3] = {-1, -1, -1};
};

struct MusicDesc {
    int tracks[6] = {-1, -1, -1, -1, -1, -1};
    int ambience = -1;
    int profile = MUSIC_PROFILE_LEVEL;
};

// The boxes of the task texts and the counter (cTaskRequest fields).
struct TaskBox {
    menutables::Point textSize{0.26f, 0.45f};
    menutables::Point textPosition{-0.761f, 0.09f};
    menutables::Point secondTextSize{0.26f, 0.75f};
    menutables::Point secondTextPosition{-0.761f, 0.09f};  // also where the third text stands
    float counterY = -0.2f;  // the counter stands at (-0.731, counterY)
    // Panel 11's fade-out of both lines keeps the counter's place and offset; clear, the counter
    // fades out from the request's reset place, as in chapters 1 and 2.
    bool counterPlaceOnFadeOut = true;
};

// The exit of a level that chooses it by the profile: `whenDone` once every listed game of the
// chapter is completed, else `otherwise`.
struct ExitRule {
    int whenDone = 0;
    int otherwise = 0;
    IdList games{};
};

// The first panel after EV_LEVEL_ENTERED: own call, or a post through the queue.
struct FirstPanel {
    int value = TASK_PANEL_TEXT_COUNTER;
    bool viaQueue = false;
};

// Components whose texture scrolls while the scene is shown (clouds, skies).
struct ScrollRow {
    int component;
    menutables::Point rate;          // texture units per second
    menutables::Point shift{0.0f, 0.0f};  // corner texture coordinates moved once first
};

constexpr menutables::Rect kSceneBounds{-0.485f, 1.0f, 1.0f, -1.0f};

struct cSceneDesc {
    eSceneKind kind = SCENE_LEVEL;
    int chapter = 0;        // c
    int game = 0;           // g; 6 for a second hub
    int cartridge = 0;
    int menu = 0;           // the scene menu (entry 0 of the base table)
    const wchar_t* folder = nullptr;   // "data/chapter1/game2/": pictures named without a '/'
    const wchar_t* archive = nullptr;  // "data/pak/game12.pak"
    bool archiveWhole = true;
    std::span<const int> sounds{};     // loaded from the archive, unloaded by the kit
    std::span<const PictureRow> pictures{};

    // The HUD.
    int stage = 0;          // EV_STAGE_STARTED value
    int panel = 0;          // EV_HUD_PANEL_SETUP value
    int hudMode = 0;        // EV_HUD_MODE value
    int back = 0;           // EV_BACK_BUTTON_ON value; 0 posts EV_BACK_BUTTON_OFF
    int exit = 0;           // the leave fade's finish event; see exitRule and `stays`
    ExitRule exitRule{};    // used when whenDone is set
    bool stays = false;     // first hubs: the leave fade clears to EV_LEVEL_FADE_DONE
    MusicDesc music{};
    std::span<const ScrollRow> scrolls{};
    IdList emitters{};      // scene-menu emitters ANNOUNCE_EMITTERS starts
    std::span<const eAnnounce> announce = kAnnounceChapters12;

    // Hidden objects.
    int objectClick = EV_OBJECT_CLICKED;
    PhaseDesc phases[2]{};        // [0] the counted phase (count 0: none), [1] the listed one
    int phaseBit = 0;             // sprogress bit of "phase one is over"; 0: single phase
    bool secondPhaseOnEntry = false;  // with the bit set, Activate sets up the second phase itself
    // The last arrival completes the scene for an object of the listed group only (chapters 1 and 2),
    // or for any group but the counted one (chapters 3 to 6).
    bool completesOnAnyGroup = false;
    std::span<const eFindStep> findOrder = kFindPostSavePanel;
    ePanelAfterFind panelAfterFind = PANEL_BY_GROUP;
    // Empty: the scene class's default (kCompleteChapters12 for hidden-object scenes, kCompletePuzzle
    // for puzzles).
    std::span<const eCompleteStep> completion{};
    FirstPanel firstPanel{};
    bool answersIdle = true;      // EV_IDLE shows the idle tip unless the game is completed
    bool counterEndsAtZero = false;  // panel 11 never fades both lines out
    bool enableHudPanelOnBoat = false;
    bool enableHudPanelOnLeave = false;
    bool leaveDisablesFirst = false;  // MENU_STAGE_COMPLETE is disabled before the leave fade starts
    bool auxCursor = false;
    // Second hubs and puzzles: the scene menu takes input on the whole screen (else right of the HUD
    // panel only); second hubs: it offers input to the component added last first (hidden-object
    // scenes and puzzles always do).
    bool wholeScreenInput = false;
    bool lastAddedFirst = false;
    int bonusSpot = 0;            // its component id (a row of the table)
    IdList mapPieces{};           // objects whose find posts EV_ISLAND_MAP_OPEN
    int mapLocation = -1;

    // Task panel.
    TaskBox box{};
    const wchar_t* taskKey = nullptr;  // null: "ch<c>game<g>task" or "ch<c>isstask", then the number

    // First hubs: the layers EnterHubMode hides and disables (value 0) and those whose visible
    // components above alpha 0.5 it fades out (value 1).
    IdList hubHideLayers{};
    IdList hubFadeLayers{};

    // Rows.
    std::span<const ComponentRow> rows{};
    std::span<const CloseUpDesc> closeUps{};

    // The scene's own module and line in the report of a found bonus spot its menu lacks (null: the
    // kit's module and line).
    const char* logModule = nullptr;
    int foundHintLine = 0;
};

// ---------------------------------------------------------------------------------------------
// Story slideshows

struct CaptionRow {
    int id;
    const wchar_t* key;  // dialogs table
    int font = FONT_STORY_CAPTION;  // FONT_STORY_TITLE stands on the upper line
};

enum eStepTime : unsigned char { STEP_FADE, STEP_HOLD, STEP_SECONDS };

struct StoryStep {
    int event;
    eStepTime time = STEP_FADE;
    float amount = 1.0f;  // factor of the fade or hold time, or the seconds
    bool skippable = false;
};

// A fade step (no click ends it) and a hold step (a click ends it), each its factor of the fade or
// hold time.
constexpr StoryStep StoryFade(int event, float factor = 1.0f) { return {event, STEP_FADE, factor}; }
constexpr StoryStep StoryHold(int event, float factor = 1.0f) { return {event, STEP_HOLD, factor, true}; }

enum eStoryOp : unsigned char {
    STORY_IN,      // alpha 0 to 1 in d
    STORY_OUT,     // current alpha to 0 in d
    STORY_HALF,    // current alpha to 0 in d / 2
    STORY_SET,     // alpha = a
    STORY_FADE,    // alpha a to b in d, step interval c (negative: g_storyFadeStep)
    STORY_ZOOM,    // ScaleBetween a to b in c seconds, step 0.01
    STORY_ROTATE,  // RotateFromTo a to b radians in c seconds
    STORY_END,     // the end step: index to count, music, cover to black with the finish event
};

// d = the sequence's speed factor x g_storyEffectFactor.
struct StoryAction {
    int event;
    eStoryOp op;
    int component = 0;
    float a = 0.0f, b = 0.0f, c = 0.0f;
};

// The story of one picture that chapters 2 to 6's cartridges tell: the title over black (step 5000 in,
// 5001 out after `titleFactor` fades, a click ends it), then the picture under its frame uncovered in
// one smooth fade and slowly zooming out (5002), then each of the captions 201 to 200 + N fades in on
// the even step and out on the odd one after a hold, except the last, which stays until the end step
// 5011 covers it.
template <int N>
struct OnePictureStory {
    static constexpr int END = 5011;
    std::array<StoryStep, 2 * N + 2> steps{};
    // The title's three, the opening's six, each caption in and all but the last out, the end.
    std::array<StoryAction, 2 * N + 9> actions{};
};

struct OnePictureLook {
    float titleFactor = 1.0f;  // the title's step, in fades
    float zoomFrom = 1.1f;     // the picture's size at the start of its zoom, and at its end
    float zoomTo = 0.79f;
    float zoomSeconds = 35.0f;
};

template <int N>
constexpr OnePictureStory<N> MakeOnePictureStory(const OnePictureLook& look) {
    static_assert(N >= 1 && 5000 + 2 * N < OnePictureStory<N>::END, "the captions' steps lie before the end step");
    OnePictureStory<N> story;
    size_t s = 0, a = 0;
    story.steps[s++] = {5000, STEP_SECONDS, 0.0f};
    story.steps[s++] = {5001, STEP_FADE, look.titleFactor, true};
    story.actions[a++] = {5000, STORY_IN, 200};
    story.actions[a++] = {5000, STORY_IN, STORY_SKIP_BUTTON};
    story.actions[a++] = {5001, STORY_OUT, 200};
    story.actions[a++] = {5002, STORY_SET, STORY_COVER, 1.0f};
    story.actions[a++] = {5002, STORY_FADE, STORY_COVER, 1.0f, 0.0f, 0.0f};
    story.actions[a++] = {5002, STORY_SET, 0, 1.0f};
    story.actions[a++] = {5002, STORY_SET, STORY_ROPE_TOP, 1.0f};
    story.actions[a++] = {5002, STORY_SET, STORY_ROPE_BOTTOM, 1.0f};
    story.actions[a++] = {5002, STORY_ZOOM, 0, look.zoomFrom, look.zoomTo, look.zoomSeconds};
    for (int i = 1; i <= N; ++i) {
        const int in = 5000 + 2 * i;
        const bool last = i == N;
        story.steps[s++] = StoryFade(in);
        story.steps[s++] = StoryHold(last ? OnePictureStory<N>::END : in + 1);
        story.actions[a++] = {in, STORY_IN, 200 + i};
        if (!last) story.actions[a++] = {in + 1, STORY_OUT, 200 + i};
    }
    story.actions[a++] = {OnePictureStory<N>::END, STORY_END};
    return story;
}

struct StoryDesc {
    int menu = MENU_STORY;
    const wchar_t* archive = nullptr;   // the pictures' archive, loaded whole; null: the one selected
    std::span<const wchar_t* const> pictures{};  // components 0 upward, format 23
    std::span<const CaptionRow> captions{};
    int skipEvent = EV_SKIP_STORY;
    int music = SOUND_STORY_MUSIC;      // stream from "data/pak/score.pak"; -1 none
    int musicProfile = MUSIC_PROFILE_STORY;
    float holdTime = 6.0f;              // g_storyHoldTime while this story runs
    std::span<const StoryStep> steps{};
    int stepCount = 0;                  // 0: the number of steps
    std::span<const StoryAction> actions{};
    int finishEvent = 0;                // the cover's fade-in ends with it
};

// ---------------------------------------------------------------------------------------------
// Chapter cartridges

// The enter half of a switch, in order.
enum eEnterOp : unsigned char {
    ENTER_END_STORY,           // hide the story menu, release its pictures, unload its music
    ENTER_HIDE_FRONT_FADER,
    ENTER_UNREGISTER_BEFORE,   // the row's unregisterBefore list
    ENTER_DEACTIVATE_UI,
    ENTER_HIDE_ALL,
    ENTER_UNREGISTER_AFTER,    // the row's unregisterAfterHide list
    ENTER_REGISTER,
    ENTER_MARK_UI,             // CART_UI's active flag set directly
    ENTER_CLICK_RATE,          // the row's click-rate rule
    ENTER_ACTIVATE_SCENE,
    ENTER_ACTIVATE_UI,
    ENTER_OVERLAY_ON_TOP,      // MENU_HUD_OVERLAY hidden and shown always-listen and pass-through
    ENTER_FADE_IN,             // MENU_FADER 1 to 0 in 0.5 s, finish EV_LEVEL_ENTERED
    ENTER_INTERACTIVE,
    ENTER_INACTIVE,
    ENTER_HOLD_TASK_ROWS,      // pending EV_TASK_ROW_FADE_IN pushed back by -1000 s
    ENTER_RESTART_TASK_ROWS,   // EV_TASK_ROW_FADE_RESTART for the next update
};
constexpr eEnterOp kEnterLevel[] = {ENTER_UNREGISTER_BEFORE, ENTER_DEACTIVATE_UI,  ENTER_HIDE_ALL,
                                    ENTER_UNREGISTER_AFTER,  ENTER_REGISTER,       ENTER_MARK_UI,
                                    ENTER_ACTIVATE_SCENE,    ENTER_ACTIVATE_UI,    ENTER_OVERLAY_ON_TOP,
                                    ENTER_CLICK_RATE,        ENTER_FADE_IN,        ENTER_INTERACTIVE,
                                    ENTER_HOLD_TASK_ROWS,    ENTER_RESTART_TASK_ROWS};
constexpr eEnterOp kEnterHub[] = {ENTER_UNREGISTER_BEFORE, ENTER_DEACTIVATE_UI,  ENTER_HIDE_ALL,
                                  ENTER_UNREGISTER_AFTER,  ENTER_REGISTER,       ENTER_MARK_UI,
                                  ENTER_ACTIVATE_SCENE,    ENTER_ACTIVATE_UI,    ENTER_OVERLAY_ON_TOP,
                                  ENTER_CLICK_RATE,        ENTER_FADE_IN,        ENTER_INTERACTIVE};
constexpr eEnterOp kEnterBackToFirstHub[] = {ENTER_UNREGISTER_BEFORE, ENTER_DEACTIVATE_UI, ENTER_HIDE_ALL,
                                             ENTER_UNREGISTER_AFTER,  ENTER_REGISTER,      ENTER_MARK_UI,
                                             ENTER_ACTIVATE_SCENE,    ENTER_ACTIVATE_UI,   ENTER_OVERLAY_ON_TOP,
                                             ENTER_FADE_IN,           ENTER_INACTIVE};
// The start event of chapters 2 to 5: the click rate before the activations.
constexpr eEnterOp kEnterStartEarlyClickRate[] = {
    ENTER_END_STORY,      ENTER_UNREGISTER_BEFORE, ENTER_DEACTIVATE_UI, ENTER_HIDE_ALL,    ENTER_REGISTER,
    ENTER_MARK_UI,        ENTER_CLICK_RATE,        ENTER_ACTIVATE_SCENE, ENTER_ACTIVATE_UI, ENTER_OVERLAY_ON_TOP,
    ENTER_FADE_IN,        ENTER_INTERACTIVE,       ENTER_HOLD_TASK_ROWS, ENTER_RESTART_TASK_ROWS};

enum eClickRate : unsigned char {
    CLICK_RATE_ON,
    CLICK_RATE_OFF,
    CLICK_RATE_NONE,
    CLICK_RATE_RECORD_BIT,  // on, but off while `bit` is set in the sprogress of (chapter, recordGame)
};

// One scene switch. The trigger (a hotspot's event) posts EV_CLOCK_PAUSE and EV_SCENE_CHANGE and fades
// MENU_FADER in with fadeFinish; fadeFinish (or a level's exit event, which is one) posts followUp for
// the next update; followUp runs the enter half. When followUp equals fadeFinish, only the copy whose
// value is followUpValue enters.
struct SwitchRow {
    int trigger = 0;   // 0: none, fadeFinish comes from a level's leave fade or the travel-back fade
    int fadeFinish = 0;
    int followUp = 0;
    int followUpValue = -1;
    IdList unregisterBefore{};
    IdList unregisterAfterHide{};
    int target = 0;    // cartridge id of the scene entered
    std::span<const eEnterOp> form = kEnterLevel;
    eClickRate clickRate = CLICK_RATE_ON;
    int recordGame = 0;  // CLICK_RATE_RECORD_BIT
    int bit = 0;         // its number in the word (0 the lowest)
};

// A hub hotspot's switch: its event X fades out with `faded`, which asks for `enter` on the next
// update, which lets `leaving` go and enters the target in the level form.
constexpr SwitchRow HotspotSwitch(int go, int faded, int enter, IdList leaving, int target,
                                  eClickRate rate = CLICK_RATE_ON) {
    return {.trigger = go, .fadeFinish = faded, .followUp = enter, .unregisterBefore = leaving, .target = target,
            .clickRate = rate};
}

// EV_TRAVEL_BACK: the value (or any value <= 0 with orNonPositive) fades out with that finish event.
struct TravelRow {
    int value;
    bool orNonPositive = false;
    int finish = 0;
};

struct ChapterDesc {
    int chapter = 0;                     // EV_CHAPTER_EMBLEM value and the profile's chapter
    IdList ambience{};                   // loaded from "data/pak/environments.pak" in Load
    const StoryDesc* story = nullptr;
    IdList scenes{};                     // cartridge ids, in the order Unload unregisters them
    int startEvent = 0;                  // Activate sends it at once when the story is not due
    SwitchRow start{};                   // the enter half of the start event (target and form)
    std::span<const SwitchRow> switches{};
    std::span<const TravelRow> travel{};
    IdList unloadSounds{};               // besides the ambience range and the story music
};
