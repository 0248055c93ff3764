#include "game/chapter2/cChapter2Cartridge.h"

#include "game/chapter2/Chapter2Ids.h"

namespace {

// ---- the story ----

constexpr const wchar_t* kStoryPictures[] = {L"data/CHAPTER2/intro/0.jpg"};

// The title on the upper line, the others below the picture, in the order they are created.
constexpr CaptionRow kStoryCaptions[] = {{200, L"intro10", FONT_STORY_TITLE},
                                         {201, L"intro11"},
                                         {202, L"intro12"},
                                         {203, L"intro13"},
                                         {204, L"intro14"},
                                         {205, L"intro15"}};

constexpr auto kStoryTimeline = MakeOnePictureStory<5>({});

constexpr StoryDesc kStory{.archive = L"data/pak/intro2.pak",
                           .pictures = kStoryPictures,
                           .captions = kStoryCaptions,
                           .holdTime = 5.0f,
                           .steps = kStoryTimeline.steps,
                           .actions = kStoryTimeline.actions,
                           .finishEvent = EV_CHAPTER2_START};

// ---- the scenes and the switches between them ----

constexpr int BEACH = CART_CHAPTER2_GAME1, OPOSSUM = CART_CHAPTER2_GAME2, FOUR_DISK = CART_CHAPTER2_GAME3,
              TRAP = CART_CHAPTER2_GAME4, BIRD_SONG = CART_CHAPTER2_GAME5, EXCAVATION = CART_CHAPTER2_GAME6,
              DOOR_HUB = CART_CHAPTER2_ISS;

constexpr SwitchRow kSwitches[] = {
    // The beach hub's three exits. The bird-song puzzle switches the click rate off itself.
    {.trigger = EV_CHAPTER2_GO_GAME2, .fadeFinish = EV_CHAPTER2_GAME2_FADED, .followUp = EV_CHAPTER2_ENTER_GAME2,
     .unregisterBefore = Ids(BEACH), .target = OPOSSUM},
    {.trigger = EV_CHAPTER2_GO_GAME5, .fadeFinish = EV_CHAPTER2_GAME5_FADED, .followUp = EV_CHAPTER2_ENTER_GAME5,
     .unregisterBefore = Ids(BEACH), .target = BIRD_SONG, .clickRate = CLICK_RATE_NONE},
    // To the door hub, also a level's exit and the travel back to it: the beach hub goes before the
    // HUD is switched off and the menus hidden, the door hub's games after.
    {.trigger = EV_CHAPTER2_GO_ISS, .fadeFinish = EV_CHAPTER2_TO_ISS, .followUp = EV_CHAPTER2_ENTER_ISS,
     .unregisterBefore = Ids(BEACH), .unregisterAfterHide = Ids(FOUR_DISK, TRAP, BIRD_SONG, EXCAVATION),
     .target = DOOR_HUB, .form = kEnterHub},
    // The door hub's three exits.
    {.trigger = EV_CHAPTER2_GO_GAME3, .fadeFinish = EV_CHAPTER2_GAME3_FADED, .followUp = EV_CHAPTER2_ENTER_GAME3,
     .unregisterBefore = Ids(DOOR_HUB), .target = FOUR_DISK, .form = kEnterHub, .clickRate = CLICK_RATE_OFF},
    {.trigger = EV_CHAPTER2_GO_GAME4, .fadeFinish = EV_CHAPTER2_GAME4_FADED, .followUp = EV_CHAPTER2_ENTER_GAME4,
     .unregisterBefore = Ids(DOOR_HUB), .target = TRAP},
    {.trigger = EV_CHAPTER2_GO_GAME6, .fadeFinish = EV_CHAPTER2_GAME6_FADED, .followUp = EV_CHAPTER2_ENTER_GAME6,
     .unregisterBefore = Ids(DOOR_HUB), .target = EXCAVATION},
    // Back to the beach hub from any scene: a frame later it goes on as the start.
    {.fadeFinish = EV_CHAPTER2_TO_GAME1, .followUp = EV_CHAPTER2_START},
};

constexpr TravelRow kTravel[] = {{TAG_CHAPTER2_BACK_GAME1, true, EV_CHAPTER2_TO_GAME1},
                                 {TAG_CHAPTER2_BACK_ISS, false, EV_CHAPTER2_TO_ISS}};

constexpr ChapterDesc kChapter{
    .chapter = CHAPTER2_INDEX,
    .ambience = Ids(SOUND_CHAPTER2_AMBIENCE5, SOUND_CHAPTER2_AMBIENCE6, SOUND_CHAPTER2_AMBIENCE7,
                    SOUND_CHAPTER2_AMBIENCE8),
    .story = &kStory,
    .scenes = Ids(BEACH, OPOSSUM, FOUR_DISK, TRAP, BIRD_SONG, EXCAVATION, DOOR_HUB),
    .startEvent = EV_CHAPTER2_START,
    // The start and every return to the beach hub: every other scene goes, the click rate is switched
    // on before the activations (the hub's own Activate may switch it off again), and the task rows
    // are held back and restarted after the interactive post.
    .start = {.unregisterBefore = Ids(OPOSSUM, BIRD_SONG, DOOR_HUB, FOUR_DISK, TRAP, EXCAVATION),
              .target = BEACH,
              .form = kEnterStartEarlyClickRate},
    .switches = kSwitches,
    .travel = kTravel,
};

}  // namespace

const ChapterDesc& cChapter2Cartridge::Desc() { return kChapter; }

cChapter2Cartridge::cChapter2Cartridge() : cChapterCartridge(kChapter) {
    BindScene(CART_CHAPTER2_GAME1, m_game1);
    BindScene(CART_CHAPTER2_GAME2, m_game2);
    BindScene(CART_CHAPTER2_GAME3, m_game3);
    BindScene(CART_CHAPTER2_GAME4, m_game4);
    BindScene(CART_CHAPTER2_GAME5, m_game5);
    BindScene(CART_CHAPTER2_GAME6, m_game6);
    BindScene(CART_CHAPTER2_ISS, m_iss);
}

cChapter2Cartridge::~cChapter2Cartridge() = default;

iCartridge* cChapter2Cartridge::Create() { return new cChapter2Cartridge; }
