#include "game/chapter1/cChapter1Cartridge.h"

#include "game/chapter1/Chapter1Ids.h"

namespace {

// ---- the story ----

constexpr const wchar_t* kStoryPictures[] = {L"data/CHAPTER1/intro/0.jpg", L"data/CHAPTER1/intro/1.jpg",
                                             L"data/CHAPTER1/intro/2.jpg", L"data/CHAPTER1/intro/3.jpg",
                                             L"data/CHAPTER1/intro/4.jpg", L"data/CHAPTER1/intro/5.jpg"};

// The title on the upper line, the others below the picture, in the order they are created.
constexpr CaptionRow kStoryCaptions[] = {
    {200, L"intro00", FONT_STORY_TITLE}, {201, L"intro01"},   {202, L"intro02"},  {2020, L"intro020"},
    {203, L"intro03"},                   {2030, L"intro030"}, {204, L"intro04"},  {205, L"intro05"},
    {206, L"intro06"},                   {207, L"intro07"},   {208, L"intro08"},  {209, L"intro09"},
    {210, L"intro010"},                  {211, L"intro011"},  {212, L"intro012"}, {213, L"intro013"}};

constexpr StoryStep kStorySteps[] = {
    {5000, STEP_SECONDS, 0.0f}, {5001, STEP_FADE, 1.0f, true}, StoryFade(5002), StoryHold(5003), StoryFade(5004),
    StoryHold(50040), StoryFade(50041), StoryHold(5005), StoryFade(5006), StoryHold(5007), StoryFade(50070),
    StoryHold(50071), StoryFade(5008), StoryHold(5009), StoryFade(5010), StoryHold(5011), StoryFade(5012),
    StoryHold(5013), StoryFade(5014), StoryHold(5015), StoryFade(5016), StoryHold(5017), StoryFade(5018),
    StoryHold(5019), StoryFade(5020), StoryHold(5021), StoryFade(5022), StoryHold(5023), StoryFade(5024),
    StoryHold(5025), StoryFade(5026), {EV_CHAPTER1_STORY_END, STEP_SECONDS, 10.0f, true}};

// The next picture comes in while the last caption over the current one goes half out; it starts
// at alpha 0 and slowly zooms out.
#define TW_NEXT_PICTURE(event, caption, from, to, zoomFrom, seconds)                                        \
    {event, STORY_HALF, caption}, {event, STORY_OUT, from}, {event, STORY_SET, to, 0.0f},                  \
        {event, STORY_ZOOM, to, zoomFrom, 0.79f, seconds}, {event, STORY_IN, to}

constexpr StoryAction kStoryActions[] = {
    {5000, STORY_IN, 200}, {5000, STORY_IN, STORY_SKIP_BUTTON},
    {5001, STORY_OUT, 200},
    // The first picture under the frame at once, uncovered by the black overlay.
    {5002, STORY_SET, STORY_COVER, 1.0f}, {5002, STORY_FADE, STORY_COVER, 1.0f, 0.0f, -1.0f},
    {5002, STORY_SET, 0, 1.0f}, {5002, STORY_SET, STORY_ROPE_TOP, 1.0f}, {5002, STORY_SET, STORY_ROPE_BOTTOM, 1.0f},
    {5002, STORY_SET, 201, 1.0f}, {5002, STORY_ZOOM, 0, 1.0f, 0.79f, 24.0f},
    {5003, STORY_OUT, 201}, {5004, STORY_IN, 202}, {50040, STORY_OUT, 202}, {50041, STORY_IN, 2020},
    TW_NEXT_PICTURE(5005, 2020, 0, 1, 1.0f, 25.0f),
    {5006, STORY_IN, 203}, {5007, STORY_OUT, 203}, {50070, STORY_IN, 2030}, {50071, STORY_OUT, 2030},
    {5008, STORY_IN, 204},
    TW_NEXT_PICTURE(5009, 204, 1, 2, 1.0f, 26.0f), {5009, STORY_ROTATE, 2, -0.32f, 0.08f, 26.0f},
    {5010, STORY_IN, 205}, {5011, STORY_OUT, 205}, {5012, STORY_IN, 206}, {5013, STORY_OUT, 206},
    {5014, STORY_IN, 207},
    TW_NEXT_PICTURE(5015, 207, 2, 3, 0.98f, 18.0f),
    {5016, STORY_IN, 208}, {5017, STORY_OUT, 208}, {5018, STORY_IN, 209},
    TW_NEXT_PICTURE(5019, 209, 3, 4, 1.0f, 25.5f),
    {5020, STORY_IN, 210}, {5021, STORY_OUT, 210}, {5022, STORY_IN, 211}, {5023, STORY_OUT, 211},
    {5024, STORY_IN, 212},
    TW_NEXT_PICTURE(5025, 212, 4, 5, 1.0f, 16.0f),
    {5026, STORY_IN, 213},
    {EV_CHAPTER1_STORY_END, STORY_END}};
#undef TW_NEXT_PICTURE

constexpr StoryDesc kStory{.archive = L"data/pak/intro1.pak",
                           .pictures = kStoryPictures,
                           .captions = kStoryCaptions,
                           .holdTime = 6.1f,
                           .steps = kStorySteps,
                           .actions = kStoryActions,
                           .finishEvent = EV_CHAPTER1_START};

// ---- the scenes and the switches between them ----

// The start registers the deck hub beside the ended story: nothing is unregistered, the HUD is not
// deactivated and no menu is hidden but the story's and the front end's fader.
constexpr eEnterOp kStartForm[] = {ENTER_END_STORY,      ENTER_HIDE_FRONT_FADER, ENTER_REGISTER,
                                   ENTER_MARK_UI,        ENTER_ACTIVATE_SCENE,   ENTER_ACTIVATE_UI,
                                   ENTER_OVERLAY_ON_TOP, ENTER_CLICK_RATE,       ENTER_FADE_IN,
                                   ENTER_HOLD_TASK_ROWS, ENTER_RESTART_TASK_ROWS, ENTER_INTERACTIVE};

constexpr SwitchRow kSwitches[] = {
    // The deck hub's four exits.
    {.trigger = EV_CHAPTER1_GO_GAME2, .fadeFinish = EV_CHAPTER1_GAME2_FADED, .followUp = EV_CHAPTER1_ENTER_GAME2,
     .unregisterBefore = Ids(CART_CHAPTER1_GAME1), .target = CART_CHAPTER1_GAME2},
    {.trigger = EV_CHAPTER1_GO_GAME3, .fadeFinish = EV_CHAPTER1_GAME3_FADED, .followUp = EV_CHAPTER1_ENTER_GAME3,
     .unregisterBefore = Ids(CART_CHAPTER1_GAME1), .target = CART_CHAPTER1_GAME3},
    {.trigger = EV_CHAPTER1_GO_GAME4, .fadeFinish = EV_CHAPTER1_GAME4_FADED, .followUp = EV_CHAPTER1_ENTER_GAME4,
     .unregisterBefore = Ids(CART_CHAPTER1_GAME1), .target = CART_CHAPTER1_GAME4},
    {.trigger = EV_CHAPTER1_GO_ISS, .fadeFinish = EV_CHAPTER1_ISS_FADED, .followUp = EV_CHAPTER1_ENTER_ISS,
     .unregisterBefore = Ids(CART_CHAPTER1_GAME5, CART_CHAPTER1_GAME6, CART_CHAPTER1_GAME1),
     .target = CART_CHAPTER1_ISS, .form = kEnterHub},
    // The cabin hub's two puzzles: the fade's finish comes back in the next update with the enter value.
    {.trigger = EV_CHAPTER1_GO_GAME5, .fadeFinish = EV_CHAPTER1_GAME5_FADED, .followUp = EV_CHAPTER1_GAME5_FADED,
     .followUpValue = CHAPTER1_PUZZLE_ENTER_VALUE, .unregisterBefore = Ids(CART_CHAPTER1_ISS),
     .target = CART_CHAPTER1_GAME5, .form = kEnterHub, .clickRate = CLICK_RATE_OFF},
    {.trigger = EV_CHAPTER1_GO_GAME6, .fadeFinish = EV_CHAPTER1_GAME6_FADED, .followUp = EV_CHAPTER1_GAME6_FADED,
     .followUpValue = CHAPTER1_PUZZLE_ENTER_VALUE, .unregisterBefore = Ids(CART_CHAPTER1_ISS),
     .target = CART_CHAPTER1_GAME6, .form = kEnterHub, .clickRate = CLICK_RATE_OFF},
    // Back to the deck hub from any scene: every other scene goes.
    {.fadeFinish = EV_CHAPTER1_TO_GAME1, .followUp = EV_CHAPTER1_ENTER_GAME1,
     .unregisterBefore = Ids(CART_CHAPTER1_GAME2, CART_CHAPTER1_GAME3, CART_CHAPTER1_GAME4, CART_CHAPTER1_GAME5,
                             CART_CHAPTER1_GAME6, CART_CHAPTER1_ISS),
     .target = CART_CHAPTER1_GAME1, .form = kEnterBackToFirstHub},
    // Back to the cabin hub from a puzzle: a frame later it goes on as the deck hub's exit to it.
    {.fadeFinish = EV_CHAPTER1_TO_ISS, .followUp = EV_CHAPTER1_ISS_FADED},
};

constexpr TravelRow kTravel[] = {{TAG_CHAPTER1_BACK_GAME1, true, EV_CHAPTER1_TO_GAME1},
                                 {TAG_CHAPTER1_BACK_ISS, false, EV_CHAPTER1_TO_ISS}};

constexpr ChapterDesc kChapter{
    .chapter = CHAPTER1_INDEX,
    .ambience = Ids(SOUND_CHAPTER1_AMBIENCE_DECK, SOUND_CHAPTER1_AMBIENCE_BELOW),
    .story = &kStory,
    .scenes = Ids(CART_CHAPTER1_GAME1, CART_CHAPTER1_GAME2, CART_CHAPTER1_GAME3, CART_CHAPTER1_GAME4,
                  CART_CHAPTER1_GAME5, CART_CHAPTER1_GAME6, CART_CHAPTER1_ISS),
    .startEvent = EV_CHAPTER1_START,
    .start = {.target = CART_CHAPTER1_GAME1, .form = kStartForm},
    .switches = kSwitches,
    .travel = kTravel,
};

}  // namespace

const ChapterDesc& cChapter1Cartridge::Desc() { return kChapter; }

cChapter1Cartridge::cChapter1Cartridge() : cChapterCartridge(kChapter) {
    BindScene(CART_CHAPTER1_GAME1, m_game1);
    BindScene(CART_CHAPTER1_GAME2, m_game2);
    BindScene(CART_CHAPTER1_GAME3, m_game3);
    BindScene(CART_CHAPTER1_GAME4, m_game4);
    BindScene(CART_CHAPTER1_GAME5, m_game5);
    BindScene(CART_CHAPTER1_GAME6, m_game6);
    BindScene(CART_CHAPTER1_ISS, m_iss);
}

cChapter1Cartridge::~cChapter1Cartridge() = default;

iCartridge* cChapter1Cartridge::Create() { return new cChapter1Cartridge; }
