#include "game/chapter5/cChapter5Cartridge.h"

#include "game/chapter5/Chapter5Ids.h"

namespace {

// ---- the story ----

constexpr const wchar_t* kStoryPictures[] = {L"data/Chapter5/intro/0.jpg", L"data/Chapter5/intro/1.jpg",
                                             L"data/Chapter5/intro/2.jpg"};

// The title on the upper line, the others below the pictures, in the order they are created.
constexpr CaptionRow kStoryCaptions[] = {{200, L"intro40", FONT_STORY_TITLE},
                                         {201, L"intro41"},
                                         {202, L"intro42"},
                                         {2020, L"intro420"},
                                         {203, L"intro43"},
                                         {2030, L"intro430"},
                                         {204, L"intro44"},
                                         {205, L"intro45"},
                                         {206, L"intro46"},
                                         {207, L"intro47"}};

// A fade step (not skippable) and a hold step (a click ends it).
constexpr StoryStep Fade(int event) { return {event, STEP_FADE}; }
constexpr StoryStep Hold(int event, float holds = 1.0f) { return {event, STEP_HOLD, holds, true}; }

// Three pictures, each with its captions; the second picture's first caption stays a fifth longer,
// and the last caption stays 8 s until the cover hides it.
constexpr StoryStep kStorySteps[] = {
    {5000, STEP_SECONDS, 0.0f}, {5001, STEP_FADE, 1.0f, true},
    Fade(5002),  Hold(5003),    Fade(5004),  Hold(50040), Fade(50041), Hold(5005, 1.2f),
    Fade(5006),  Hold(5007),    Fade(50070), Hold(50071), Fade(5008),  Hold(5009),
    Fade(5010),  Hold(5011),    Fade(5012),  Hold(5013),  Fade(5014),
    {EV_CHAPTER5_STORY_END, STEP_SECONDS, 8.0f, true}};

constexpr float kStoryFadeStep = -1.0f;  // the story's own step interval

constexpr StoryAction kStoryActions[] = {
    {5000, STORY_IN, 200}, {5000, STORY_IN, STORY_SKIP_BUTTON},
    {5001, STORY_OUT, 200},
    // The first picture under the frame at once, uncovered by the black overlay, slowly zooming out.
    {5002, STORY_SET, STORY_COVER, 1.0f}, {5002, STORY_FADE, STORY_COVER, 1.0f, 0.0f, kStoryFadeStep},
    {5002, STORY_SET, 0, 1.0f}, {5002, STORY_SET, STORY_ROPE_TOP, 1.0f}, {5002, STORY_SET, STORY_ROPE_BOTTOM, 1.0f},
    {5002, STORY_SET, 201, 1.0f}, {5002, STORY_ZOOM, 0, 1.0f, 0.79f, 25.0f},
    {5003, STORY_OUT, 201},
    {5004, STORY_IN, 202}, {50040, STORY_OUT, 202},
    {50041, STORY_IN, 2020},
    // The second picture turns slowly while it zooms out.
    {5005, STORY_HALF, 2020}, {5005, STORY_OUT, 0}, {5005, STORY_SET, 1, 0.0f},
    {5005, STORY_ZOOM, 1, 1.0f, 0.79f, 26.0f}, {5005, STORY_ROTATE, 1, -0.32f, 0.08f, 26.0f}, {5005, STORY_IN, 1},
    {5006, STORY_IN, 203}, {5007, STORY_OUT, 203},
    {50070, STORY_IN, 2030}, {50071, STORY_OUT, 2030},
    {5008, STORY_IN, 204},
    {5009, STORY_HALF, 204}, {5009, STORY_OUT, 1}, {5009, STORY_SET, 2, 0.0f},
    {5009, STORY_ZOOM, 2, 1.0f, 0.79f, 29.0f}, {5009, STORY_IN, 2},
    {5010, STORY_IN, 205}, {5011, STORY_OUT, 205},
    {5012, STORY_IN, 206}, {5013, STORY_OUT, 206},
    {5014, STORY_IN, 207},
    {EV_CHAPTER5_STORY_END, STORY_END}};

constexpr StoryDesc kStory{.archive = L"data/pak/intro5.pak",
                           .pictures = kStoryPictures,
                           .captions = kStoryCaptions,
                           .holdTime = 6.0f,
                           .steps = kStorySteps,
                           .actions = kStoryActions,
                           .finishEvent = EV_CHAPTER5_START};

// ---- the scenes and the switches between them ----

constexpr int HUB = CART_CHAPTER5_GAME1, LEVEL2 = CART_CHAPTER5_GAME2, LEVEL3 = CART_CHAPTER5_GAME3,
              LEVEL4 = CART_CHAPTER5_GAME4, LEVEL5 = CART_CHAPTER5_GAME5, LEVEL6 = CART_CHAPTER5_GAME6,
              INTERLUDE = CART_CHAPTER5_ISS;

// Every hotspot's switch runs in three steps: its event X fades out with X+1 (the interlude hub's
// with the level exit EV_CHAPTER5_TO_ISS), which asks for the next number on the next update, which
// enters the scene in the level form with the click rate on.
constexpr SwitchRow Switch(int go, int faded, int enter, IdList leaving, int target) {
    return {.trigger = go, .fadeFinish = faded, .followUp = enter, .unregisterBefore = leaving, .target = target};
}

// To the interlude hub, also the exit of the three levels behind it and the travel back to it. Once
// its collection is complete there is nothing left to click, and the click rate stays off.
constexpr SwitchRow ToInterlude() {
    SwitchRow row = Switch(EV_CH5_TO_ISS, EV_CHAPTER5_TO_ISS, EV_CHAPTER5_ENTER_ISS, Ids(HUB, LEVEL5, LEVEL3, LEVEL4),
                           INTERLUDE);
    row.clickRate = CLICK_RATE_RECORD_BIT;
    row.recordGame = CHAPTER5_ISS_INDEX;
    row.bit = CHAPTER5_ISS_DONE_BIT;
    return row;
}

constexpr SwitchRow kSwitches[] = {
    // The hub's three ways out.
    Switch(EV_CH5_TO_GAME2, EV_CHAPTER5_GAME2_FADED, EV_CHAPTER5_ENTER_GAME2, Ids(HUB), LEVEL2),
    ToInterlude(),
    Switch(EV_CH5_TO_GAME6, EV_CHAPTER5_GAME6_FADED, EV_CHAPTER5_ENTER_GAME6, Ids(HUB), LEVEL6),
    // The interlude hub's three levels; the fifth also lets the hub go.
    Switch(EV_CH5_TO_GAME3, EV_CHAPTER5_GAME3_FADED, EV_CHAPTER5_ENTER_GAME3, Ids(INTERLUDE), LEVEL3),
    Switch(EV_CH5_TO_GAME4, EV_CHAPTER5_GAME4_FADED, EV_CHAPTER5_ENTER_GAME4, Ids(INTERLUDE), LEVEL4),
    Switch(EV_CH5_TO_GAME5, EV_CHAPTER5_GAME5_FADED, EV_CHAPTER5_ENTER_GAME5, Ids(HUB, INTERLUDE), LEVEL5),
    // Back to the hub from any scene: a frame later it goes on as the start.
    {.fadeFinish = EV_CHAPTER5_TO_HUB, .followUp = EV_CHAPTER5_START},
};

constexpr TravelRow kTravel[] = {{TAG_CHAPTER5_BACK_ISS, false, EV_CHAPTER5_TO_ISS},
                                 {TAG_CHAPTER5_BACK_HUB, true, EV_CHAPTER5_TO_HUB}};

constexpr ChapterDesc kChapter{
    .chapter = CHAPTER5_INDEX,
    .ambience = Ids(SOUND_CHAPTER5_AMBIENCE9, SOUND_CHAPTER5_AMBIENCE10, SOUND_CHAPTER5_AMBIENCE13,
                    SOUND_CHAPTER5_AMBIENCE7, SOUND_CHAPTER5_AMBIENCE6, SOUND_CHAPTER5_AMBIENCE16),
    .story = &kStory,
    .scenes = Ids(HUB, LEVEL2, LEVEL3, LEVEL4, LEVEL5, LEVEL6, INTERLUDE),
    .startEvent = EV_CHAPTER5_START,
    // The start and every return to the hub: every other scene goes, the click rate is switched on
    // before the activations, and the task rows are held back and restarted after the interactive post.
    .start = {.unregisterBefore = Ids(INTERLUDE, LEVEL2, LEVEL3, LEVEL4, LEVEL5, LEVEL6),
              .target = HUB,
              .form = kEnterStartEarlyClickRate},
    .switches = kSwitches,
    .travel = kTravel,
    .unloadSounds = Ids(SOUND_ISLAND_MAP_FOUND, SOUND_ISLAND_MAP_CLICK),
};

}  // namespace

const ChapterDesc& cChapter5Cartridge::Desc() { return kChapter; }

cChapter5Cartridge::cChapter5Cartridge() : cChapterCartridge(kChapter) {
    BindScene(CART_CHAPTER5_GAME1, m_game1);
    BindScene(CART_CHAPTER5_GAME2, m_game2);
    BindScene(CART_CHAPTER5_GAME3, m_game3);
    BindScene(CART_CHAPTER5_GAME4, m_game4);
    BindScene(CART_CHAPTER5_GAME5, m_game5);
    BindScene(CART_CHAPTER5_GAME6, m_game6);
    BindScene(CART_CHAPTER5_ISS, m_iss);
}

cChapter5Cartridge::~cChapter5Cartridge() = default;

iCartridge* cChapter5Cartridge::Create() { return new cChapter5Cartridge; }
