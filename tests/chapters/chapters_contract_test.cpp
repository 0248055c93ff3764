// What every chapter cartridge owes the game, checked on each chapter's own tables with stub scenes:
// the main menu's row makes it and binds every scene to its own member; letting it go during the
// story lets each scene go once in the chapter's order with the chapter's sounds; a copy of a switch
// step that nobody waits for enters nothing, and two exits in one frame make one switch; a travel-back
// value the chapter does not know leaves the player where he is, and every row that starts a leave fade
// names the event its fade finishes with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIManager.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Cartridge.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Cartridge.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Cartridge.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Cartridge.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Cartridge.h"
#include "game/chapter6/Chapter6Ids.h"
#include "game/chapter6/cChapter6Cartridge.h"
#include "game/frontend/chapterTable.h"
#include "game/hud/HudIds.h"
#include "game/play/cStorySlideshow.h"
#include "support/TestSupport.h"
#include "support/cChapterCartridgeTest.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;

// A scene id and the test that the member bound under it is of the scene's own class.
using SceneCheck = std::pair<int, std::function<bool(iCartridge*)>>;
template <class Scene>
SceneCheck Is(int id) {
    return {id, [](iCartridge* c) { return dynamic_cast<Scene*>(c) != nullptr; }};
}

struct ChapterRow {
    const char* name;
    int index;  // the chapter index: the main menu's row
    int cartridgeId;
    const ChapterDesc& (*desc)();
    std::vector<SceneCheck> scenes;  // every scene the chapter lists, each with its class
};

void PrintTo(const ChapterRow& row, std::ostream* os) { *os << row.name; }

const std::vector<ChapterRow>& Chapters() {
    static const std::vector<ChapterRow> rows = {
        {"Chapter1",
         CHAPTER1_INDEX,
         CART_CHAPTER1,
         &cChapter1Cartridge::Desc,
         {Is<cChapter1Game1>(CART_CHAPTER1_GAME1), Is<cChapter1Game2>(CART_CHAPTER1_GAME2),
          Is<cChapter1Game3>(CART_CHAPTER1_GAME3), Is<cChapter1Game4>(CART_CHAPTER1_GAME4),
          Is<cChapter1Game5>(CART_CHAPTER1_GAME5), Is<cChapter1Game6>(CART_CHAPTER1_GAME6),
          Is<cChapter1ISS>(CART_CHAPTER1_ISS)}},
        {"Chapter2",
         CHAPTER2_INDEX,
         CART_CHAPTER2,
         &cChapter2Cartridge::Desc,
         {Is<cChapter2Game1>(CART_CHAPTER2_GAME1), Is<cChapter2Game2>(CART_CHAPTER2_GAME2),
          Is<cChapter2Game3>(CART_CHAPTER2_GAME3), Is<cChapter2Game4>(CART_CHAPTER2_GAME4),
          Is<cChapter2Game5>(CART_CHAPTER2_GAME5), Is<cChapter2Game6>(CART_CHAPTER2_GAME6),
          Is<cChapter2ISS>(CART_CHAPTER2_ISS)}},
        {"Chapter3",
         CHAPTER3_INDEX,
         CART_CHAPTER3,
         &cChapter3Cartridge::Desc,
         {Is<cChapter3Game1>(CART_CHAPTER3_GAME1), Is<cChapter3Game2>(CART_CHAPTER3_GAME2),
          Is<cChapter3Game3>(CART_CHAPTER3_GAME3), Is<cChapter3Game4>(CART_CHAPTER3_GAME4),
          Is<cChapter3Game5>(CART_CHAPTER3_GAME5), Is<cChapter3Game6>(CART_CHAPTER3_GAME6),
          Is<cChapter3ISS>(CART_CHAPTER3_ISS)}},
        {"Chapter4",
         CHAPTER4_INDEX,
         CART_CHAPTER4,
         &cChapter4Cartridge::Desc,
         {Is<cChapter4Game1>(CART_CHAPTER4_GAME1), Is<cChapter4Game2>(CART_CHAPTER4_GAME2),
          Is<cChapter4Game3>(CART_CHAPTER4_GAME3), Is<cChapter4Game4>(CART_CHAPTER4_GAME4),
          Is<cChapter4Game5>(CART_CHAPTER4_GAME5), Is<cChapter4Game6>(CART_CHAPTER4_GAME6),
          Is<cChapter4ISS>(CART_CHAPTER4_ISS)}},
        {"Chapter5",
         CHAPTER5_INDEX,
         CART_CHAPTER5,
         &cChapter5Cartridge::Desc,
         {Is<cChapter5Game1>(CART_CHAPTER5_GAME1), Is<cChapter5Game2>(CART_CHAPTER5_GAME2),
          Is<cChapter5Game3>(CART_CHAPTER5_GAME3), Is<cChapter5Game4>(CART_CHAPTER5_GAME4),
          Is<cChapter5Game5>(CART_CHAPTER5_GAME5), Is<cChapter5Game6>(CART_CHAPTER5_GAME6),
          Is<cChapter5ISS>(CART_CHAPTER5_ISS)}},
        {"Chapter6", CHAPTER6_INDEX, CART_CHAPTER6, &cChapter6Cartridge::Desc,
         {Is<cChapter6Game1>(CART_CHAPTER6_GAME1)}},
    };
    return rows;
}

// Every id the chapter's switches take as a trigger or a fade finish: a post of one of these is a
// switch of its own, not a stale step.
std::set<int> SwitchStarts(const ChapterDesc& desc) {
    std::set<int> ids;
    for (const SwitchRow& row : desc.switches) {
        if (row.trigger) ids.insert(row.trigger);
        if (row.fadeFinish) ids.insert(row.fadeFinish);
    }
    return ids;
}

class ChapterContractTest : public cChapterCartridgeTest, public ::testing::WithParamInterface<ChapterRow> {
protected:
    const ChapterDesc& Desc() const { return GetParam().desc(); }
    void Start(bool firstPlay) { StartChapter(Desc(), firstPlay, GetParam().cartridgeId); }
    ::testing::AssertionResult StartOnTheHub() {
        Start(false);
        return WaitForEvent(EV_LEVEL_ENTERED, 60, 0);
    }
    int Hub() const { return Desc().start.target; }
    // The first switch a hotspot of the hub starts.
    const SwitchRow* FirstHotspotSwitch() const {
        for (const SwitchRow& row : Desc().switches)
            if (row.trigger && row.target && row.target != Hub()) return &row;
        return nullptr;
    }
    int TotalLoads() const {
        int loads = 0;
        for (const auto& stub : chapter->scenes) loads += stub->loads;
        return loads;
    }
};

TEST_P(ChapterContractTest, TheMainMenusRowMakesTheCartridgeWithEverySceneBoundToItsOwnMember) {
    const ChapterEntry& row = ChapterTable()[static_cast<size_t>(GetParam().index)];
    EXPECT_EQ(row.cartridgeId, GetParam().cartridgeId);
    ASSERT_NE(row.create, nullptr);
    std::unique_ptr<iCartridge> made(row.create());
    auto* cartridge = dynamic_cast<cChapterCartridge*>(made.get());
    ASSERT_NE(cartridge, nullptr);
    EXPECT_EQ(&cartridge->GetDesc(), &Desc());
    std::vector<iCartridge*> bound;
    for (int id : Desc().scenes)
        if (iCartridge* scene = cartridge->FindScene(id)) bound.push_back(scene);
    std::sort(bound.begin(), bound.end());
    EXPECT_EQ(std::adjacent_find(bound.begin(), bound.end()), bound.end()) << "one member under two ids";
    for (const SceneCheck& scene : GetParam().scenes) {
        EXPECT_TRUE(std::find(Desc().scenes.begin(), Desc().scenes.end(), scene.first) != Desc().scenes.end())
            << scene.first;
        EXPECT_TRUE(scene.second(cartridge->FindScene(scene.first))) << scene.first;
    }
    // Never registered: letting it go does no harm.
    made->Unregister();
}

TEST_P(ChapterContractTest, UnloadDuringTheStoryLetsEverySceneGoOnceInTheChaptersOrderWithItsSounds) {
    Start(true);
    ASSERT_TRUE(RunToStep(5));
    spy->Clear();
    trace.clear();
    chapter->Unregister();
    std::vector<std::string> expected;
    for (int id : Desc().scenes) expected.push_back("unload " + std::to_string(id));
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    std::vector<int> unloaded = spy->Ids(cSoundEngine::CALL_UNLOAD);
    std::sort(unloaded.begin(), unloaded.end());
    unloaded.erase(std::unique(unloaded.begin(), unloaded.end()), unloaded.end());
    std::vector<int> sounds(Desc().unloadSounds.begin(), Desc().unloadSounds.end());
    for (int id = SOUND_AMBIENCE_FIRST; id <= SOUND_AMBIENCE_LAST; ++id) sounds.push_back(id);
    sounds.push_back(SOUND_STORY_MUSIC);
    std::sort(sounds.begin(), sounds.end());
    sounds.erase(std::unique(sounds.begin(), sounds.end()), sounds.end());
    EXPECT_EQ(unloaded, sounds);
    // Nothing of the story goes on.
    Frames(1200);
    EXPECT_EQ(RecordedCount(Desc().startEvent), 0);
    EXPECT_EQ(TotalLoads(), 0);
}

TEST_P(ChapterContractTest, AStaleSwitchStepEntersNothingAndTwoExitsInOneFrameMakeOneSwitch) {
    ASSERT_TRUE(StartOnTheHub());
    // A chapter of one scene has no hotspot to switch by: it stays in its first scene.
    const SwitchRow* hotspot = FirstHotspotSwitch();
    const int here = hotspot ? hotspot->target : Hub();
    if (hotspot) {
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(hotspot->trigger, nullptr, -1);
        ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, mark));
        Frames(3);
    }
    ASSERT_NE(Current(here), nullptr);

    // Copies of the steps that end a switch, the start among them, with no switch waiting for them.
    const std::set<int> starts = SwitchStarts(Desc());
    std::set<int> steps = {Desc().startEvent};
    for (const SwitchRow& row : Desc().switches)
        if (row.followUp) steps.insert(row.followUp);
    const int loads = TotalLoads();
    for (int id : steps)
        if (!starts.count(id)) g_eventQueue.PostEvent(id, nullptr, -1);
    Frames(5);
    EXPECT_EQ(TotalLoads(), loads);
    EXPECT_NE(Current(here), nullptr);

    // A level's exit twice in one frame: one switch; the second copy finds nothing waiting.
    const SwitchRow* exit = nullptr;
    for (const SwitchRow& row : Desc().switches)
        if (!row.trigger && row.fadeFinish) exit = &row;
    ASSERT_NE(exit, nullptr);
    const int exits = static_cast<int>(g_recorded.size());
    g_eventQueue.PostEvent(exit->fadeFinish, nullptr, -1);
    g_eventQueue.PostEvent(exit->fadeFinish, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 200, exits));
    Frames(5);
    EXPECT_EQ(TotalLoads(), loads + 1);
}

TEST_P(ChapterContractTest, AnUnknownTravelBackValueLeavesThePlayerWhereHeIs) {
    ASSERT_TRUE(StartOnTheHub());
    const SwitchRow* hotspot = FirstHotspotSwitch();
    const int here = hotspot ? hotspot->target : Hub();
    if (hotspot) {
        ASSERT_TRUE(Jump(Hub(), hotspot->target));
    }
    // Values next to this chapter's, and the other chapters' values.
    std::set<int> known, values;
    for (const TravelRow& row : Desc().travel) known.insert(row.value);
    for (const TravelRow& row : Desc().travel) values.insert({row.value - 1, row.value + 1});
    for (const ChapterRow& other : Chapters())
        for (const TravelRow& row : other.desc().travel) values.insert(row.value);
    const int mark = static_cast<int>(g_recorded.size());
    for (int value : values)
        if (value > 0 && !known.count(value)) g_eventQueue.PostEvent(EV_TRAVEL_BACK, nullptr, value);
    Frames(120);
    EXPECT_NE(Current(here), nullptr);
    EXPECT_EQ(RecordedIndexOf(EV_CLOCK_PAUSE, mark), -1);
    EXPECT_EQ(RecordedIndexOf(EV_LEVEL_ENTERED, mark), -1);
    for (const TravelRow& row : Desc().travel) EXPECT_EQ(RecordedIndexOf(row.finish, mark), -1) << row.finish;
}

// The leave half fades out to the row's finish event; a row without one would leave the screen black
// with the clock held.
TEST_P(ChapterContractTest, EveryTravelRowAndEverySwitchTriggerFadesOutToAFinishEvent) {
    ASSERT_FALSE(Desc().travel.empty());
    for (const TravelRow& row : Desc().travel) EXPECT_GT(row.finish, 0) << "travel value " << row.value;
    for (const SwitchRow& row : Desc().switches) {
        if (row.trigger) {
            EXPECT_GT(row.fadeFinish, 0) << "switch trigger " << row.trigger;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterContractTest, ::testing::ValuesIn(Chapters()),
                         [](const ::testing::TestParamInfo<ChapterRow>& info) { return info.param.name; });

}  // namespace
