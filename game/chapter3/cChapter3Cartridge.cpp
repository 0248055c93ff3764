#include "game/chapter3/cChapter3Cartridge.h"

#include "game/chapter3/Chapter3Ids.h"

namespace {

// ---- the story ----

constexpr const wchar_t* kStoryPictures[] = {L"data/CHAPTER3/intro/0.jpg"};

// The title on the upper line, the others below the picture, in the order they are created.
constexpr CaptionRow kStoryCaptions[] = {
    {200, L"intro20", FONT_STORY_TITLE}, {201, L"intro21"}, {202, L"intro22"}, {203, L"intro23"}, {204, L"intro24"}};

// No steps 5009 and 5010: the last caption stays until the cover hides it.
constexpr auto kStoryTimeline = MakeOnePictureStory<4>({});

constexpr StoryDesc kStory{.archive = L"data/pak/intro3.pak",
                           .pictures = kStoryPictures,
                           .captions = kStoryCaptions,
                           .holdTime = 6.0f,
                           .steps = kStoryTimeline.steps,
                           .actions = kStoryTimeline.actions,
                           .finishEvent = EV_CHAPTER3_START};

// ---- the scenes and the switches between them ----

constexpr int HUB = CART_CHAPTER3_GAME1, POURING = CART_CHAPTER3_GAME2, COIN_AND_HAIR = CART_CHAPTER3_GAME3,
              LINE_TILE = CART_CHAPTER3_GAME4, SPOT_DIFFERENCE = CART_CHAPTER3_GAME5, CUCKOO = CART_CHAPTER3_GAME6,
              SECOND_HUB = CART_CHAPTER3_ISS;

constexpr SwitchRow kSwitches[] = {
    // The hub's four exits.
    HotspotSwitch(EV_CHAPTER3_GO_GAME2, EV_CHAPTER3_GAME2_FADED, EV_CHAPTER3_ENTER_GAME2, Ids(HUB), POURING,
                  CLICK_RATE_OFF),
    HotspotSwitch(EV_CHAPTER3_GO_GAME3, EV_CHAPTER3_GAME3_FADED, EV_CHAPTER3_ENTER_GAME3, Ids(HUB), COIN_AND_HAIR,
                  CLICK_RATE_ON),
    HotspotSwitch(EV_CHAPTER3_GO_GAME6, EV_CHAPTER3_GAME6_FADED, EV_CHAPTER3_ENTER_GAME6, Ids(HUB), CUCKOO,
                  CLICK_RATE_ON),
    // To the second hub, also the exit of the two games behind it and the travel back to it.
    HotspotSwitch(EV_CHAPTER3_GO_ISS, EV_CHAPTER3_TO_ISS, EV_CHAPTER3_ENTER_ISS, Ids(HUB, LINE_TILE, SPOT_DIFFERENCE),
                  SECOND_HUB, CLICK_RATE_OFF),
    // The second hub's two exits.
    HotspotSwitch(EV_CHAPTER3_GO_GAME4, EV_CHAPTER3_GAME4_FADED, EV_CHAPTER3_ENTER_GAME4, Ids(SECOND_HUB, HUB),
                  LINE_TILE, CLICK_RATE_OFF),
    HotspotSwitch(EV_CHAPTER3_GO_GAME5, EV_CHAPTER3_GAME5_FADED, EV_CHAPTER3_ENTER_GAME5, Ids(SECOND_HUB, HUB),
                  SPOT_DIFFERENCE, CLICK_RATE_ON),
    // Back to the hub from any scene: a frame later it goes on as the start.
    {.fadeFinish = EV_CHAPTER3_TO_HUB, .followUp = EV_CHAPTER3_START},
};

constexpr TravelRow kTravel[] = {{TAG_CHAPTER3_BACK_ISS, false, EV_CHAPTER3_TO_ISS},
                                 {TAG_CHAPTER3_BACK_HUB, true, EV_CHAPTER3_TO_HUB}};

constexpr ChapterDesc kChapter{
    .chapter = CHAPTER3_INDEX,
    .ambience = Ids(SOUND_CHAPTER3_AMBIENCE7, SOUND_CHAPTER3_AMBIENCE5, SOUND_CHAPTER3_AMBIENCE9,
                    SOUND_CHAPTER3_AMBIENCE12),
    .story = &kStory,
    .scenes = Ids(HUB, POURING, COIN_AND_HAIR, CUCKOO, LINE_TILE, SPOT_DIFFERENCE, SECOND_HUB),
    .startEvent = EV_CHAPTER3_START,
    // The start and every return to the hub: every other scene goes, the click rate is switched on
    // before the activations, and the task rows are held back and restarted after the interactive post.
    .start = {.unregisterBefore = Ids(POURING, COIN_AND_HAIR, LINE_TILE, SPOT_DIFFERENCE, CUCKOO, SECOND_HUB),
              .target = HUB,
              .form = kEnterStartEarlyClickRate},
    .switches = kSwitches,
    .travel = kTravel,
};

}  // namespace

const ChapterDesc& cChapter3Cartridge::Desc() { return kChapter; }

cChapter3Cartridge::cChapter3Cartridge() : cChapterCartridge(kChapter) {
    BindScene(CART_CHAPTER3_GAME1, m_game1);
    BindScene(CART_CHAPTER3_GAME2, m_game2);
    BindScene(CART_CHAPTER3_GAME3, m_game3);
    BindScene(CART_CHAPTER3_GAME4, m_game4);
    BindScene(CART_CHAPTER3_GAME5, m_game5);
    BindScene(CART_CHAPTER3_GAME6, m_game6);
    BindScene(CART_CHAPTER3_ISS, m_iss);
}

cChapter3Cartridge::~cChapter3Cartridge() = default;

iCartridge* cChapter3Cartridge::Create() { return new cChapter3Cartridge; }
