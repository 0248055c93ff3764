#include "game/chapter4/cChapter4Cartridge.h"

#include "game/chapter4/Chapter4Ids.h"

namespace {

// ---- the story ----

constexpr const wchar_t* kStoryPictures[] = {L"data/chapter4/intro/0.jpg"};

// The title on the upper line, the others below the picture, in the order they are created.
constexpr CaptionRow kStoryCaptions[] = {
    {200, L"intro30", FONT_STORY_TITLE}, {201, L"intro31"}, {202, L"intro32"}, {203, L"intro33"}, {204, L"intro34"}};

// The title stays for one and three quarter fades. No steps 5009 and 5010: the last caption stays
// until the cover hides it.
constexpr auto kStoryTimeline = MakeOnePictureStory<4>({.titleFactor = 1.75f});

constexpr StoryDesc kStory{.archive = L"data/pak/intro4.pak",
                           .pictures = kStoryPictures,
                           .captions = kStoryCaptions,
                           .holdTime = 6.0f,
                           .steps = kStoryTimeline.steps,
                           .actions = kStoryTimeline.actions,
                           .finishEvent = EV_CHAPTER4_START};

// ---- the scenes and the switches between them ----

constexpr int HUB = CART_CHAPTER4_GAME1, SPOT_DIFFERENCE = CART_CHAPTER4_GAME2, NINE_STONE = CART_CHAPTER4_GAME3,
              CAGED_MONKEY = CART_CHAPTER4_GAME4, BONE_SQUARES = CART_CHAPTER4_GAME5, FLUTE = CART_CHAPTER4_GAME6,
              SECOND_HUB = CART_CHAPTER4_ISS;

constexpr SwitchRow ToSecondHub() {
    SwitchRow row = HotspotSwitch(EV_CHAPTER4_GO_ISS, EV_CHAPTER4_TO_ISS, EV_CHAPTER4_ENTER_ISS,
                                  Ids(HUB, CAGED_MONKEY, BONE_SQUARES, FLUTE), SECOND_HUB, CLICK_RATE_RECORD_BIT);
    row.recordGame = CHAPTER4_ISS_INDEX;
    row.bit = CHAPTER4_ISS_DONE_BIT;
    return row;
}

constexpr SwitchRow kSwitches[] = {
    // The hub's two levels.
    HotspotSwitch(EV_CHAPTER4_GO_GAME2, EV_CHAPTER4_GAME2_FADED, EV_CHAPTER4_ENTER_GAME2, Ids(HUB), SPOT_DIFFERENCE,
                  CLICK_RATE_ON),
    HotspotSwitch(EV_CHAPTER4_GO_GAME3, EV_CHAPTER4_GAME3_FADED, EV_CHAPTER4_ENTER_GAME3, Ids(HUB), NINE_STONE,
                  CLICK_RATE_ON),
    // To the second hub, also the exit of the three games behind it and the travel back to it. Once
    // its collection is complete there is nothing left to click, and the click rate stays off.
    ToSecondHub(),
    // The second hub's three exits.
    HotspotSwitch(EV_CHAPTER4_GO_GAME4, EV_CHAPTER4_GAME4_FADED, EV_CHAPTER4_ENTER_GAME4, Ids(SECOND_HUB), CAGED_MONKEY,
                  CLICK_RATE_ON),
    HotspotSwitch(EV_CHAPTER4_GO_GAME5, EV_CHAPTER4_GAME5_FADED, EV_CHAPTER4_ENTER_GAME5, Ids(SECOND_HUB), BONE_SQUARES,
                  CLICK_RATE_OFF),
    HotspotSwitch(EV_CHAPTER4_GO_GAME6, EV_CHAPTER4_GAME6_FADED, EV_CHAPTER4_ENTER_GAME6, Ids(SECOND_HUB), FLUTE,
                  CLICK_RATE_OFF),
    // Back to the hub from any scene: a frame later it goes on as the start.
    {.fadeFinish = EV_CHAPTER4_TO_HUB, .followUp = EV_CHAPTER4_START},
};

constexpr TravelRow kTravel[] = {{TAG_CHAPTER4_BACK_ISS, false, EV_CHAPTER4_TO_ISS},
                                 {TAG_CHAPTER4_BACK_HUB, true, EV_CHAPTER4_TO_HUB}};

constexpr ChapterDesc kChapter{
    .chapter = CHAPTER4_INDEX,
    .ambience = Ids(SOUND_CHAPTER4_AMBIENCE8, SOUND_CHAPTER4_AMBIENCE11, SOUND_CHAPTER4_AMBIENCE10,
                    SOUND_CHAPTER4_AMBIENCE15, SOUND_CHAPTER4_AMBIENCE_HUB),
    .story = &kStory,
    .scenes = Ids(HUB, SPOT_DIFFERENCE, NINE_STONE, CAGED_MONKEY, BONE_SQUARES, FLUTE, SECOND_HUB),
    .startEvent = EV_CHAPTER4_START,
    // The start and every return to the hub: every other scene goes, the click rate is switched on
    // before the activations, and the task rows are held back and restarted after the interactive post.
    .start = {.unregisterBefore = Ids(SPOT_DIFFERENCE, NINE_STONE, SECOND_HUB, CAGED_MONKEY, BONE_SQUARES, FLUTE),
              .target = HUB,
              .form = kEnterStartEarlyClickRate},
    .switches = kSwitches,
    .travel = kTravel,
};

}  // namespace

const ChapterDesc& cChapter4Cartridge::Desc() { return kChapter; }

cChapter4Cartridge::cChapter4Cartridge() : cChapterCartridge(kChapter) {
    BindScene(CART_CHAPTER4_GAME1, m_game1);
    BindScene(CART_CHAPTER4_GAME2, m_game2);
    BindScene(CART_CHAPTER4_GAME3, m_game3);
    BindScene(CART_CHAPTER4_GAME4, m_game4);
    BindScene(CART_CHAPTER4_GAME5, m_game5);
    BindScene(CART_CHAPTER4_GAME6, m_game6);
    BindScene(CART_CHAPTER4_ISS, m_iss);
}

cChapter4Cartridge::~cChapter4Cartridge() = default;

iCartridge* cChapter4Cartridge::Create() { return new cChapter4Cartridge; }
