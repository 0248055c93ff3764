#include "game/chapter6/cChapter6Cartridge.h"

#include "game/chapter6/Chapter6Ids.h"

namespace {

// ---- the story ----

constexpr const wchar_t* kStoryPictures[] = {L"data/chapter6/intro/0.jpg"};

// The title on the upper line, the others below the picture, in the order they are created.
constexpr CaptionRow kStoryCaptions[] = {
    {200, L"intro50", FONT_STORY_TITLE}, {201, L"intro51"}, {202, L"intro52"}, {203, L"intro53"}, {204, L"intro54"}};

// The picture starts its zoom at its own size. The last caption stays until the cover hides it.
constexpr auto kStoryTimeline = MakeOnePictureStory<4>({.zoomFrom = 1.0f});

constexpr StoryDesc kStory{.archive = L"data/pak/intro6.pak",
                           .pictures = kStoryPictures,
                           .captions = kStoryCaptions,
                           .holdTime = 6.0f,
                           .steps = kStoryTimeline.steps,
                           // One step more than the table: the end step sets the index to the count, so
                           // it is never reached.
                           .stepCount = static_cast<int>(kStoryTimeline.steps.size()) + 1,
                           .actions = kStoryTimeline.actions,
                           .finishEvent = EV_CHAPTER6_START};

// ---- the one scene ----

constexpr int FINAL = CART_CHAPTER6_GAME1;

constexpr SwitchRow kSwitches[] = {
    // The travel back's fade: a frame later it goes on as the start.
    {.fadeFinish = EV_CHAPTER6_BACK_FADED, .followUp = EV_CHAPTER6_START},
};

constexpr TravelRow kTravel[] = {{TAG_CHAPTER6_BACK, true, EV_CHAPTER6_BACK_FADED}};

constexpr ChapterDesc kChapter{
    .chapter = CHAPTER6_INDEX,
    // No ambience of its own: the level's music brings its own.
    .story = &kStory,
    .scenes = Ids(FINAL),
    .startEvent = EV_CHAPTER6_START,
    // Nothing goes before the final level comes in: it is the chapter's only scene. The click rate is
    // switched on before the activations, the task rows held back and restarted after the interactive post.
    .start = {.target = FINAL, .form = kEnterStartEarlyClickRate},
    .switches = kSwitches,
    .travel = kTravel,
};

}  // namespace

const ChapterDesc& cChapter6Cartridge::Desc() { return kChapter; }

cChapter6Cartridge::cChapter6Cartridge() : cChapterCartridge(kChapter) { BindScene(CART_CHAPTER6_GAME1, m_game1); }

cChapter6Cartridge::~cChapter6Cartridge() = default;

iCartridge* cChapter6Cartridge::Create() { return new cChapter6Cartridge; }
