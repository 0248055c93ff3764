// One instance of every scene class of the kit, each through the same life: never loaded and
// unregistered; entered, its chains started (a find or a collection in flight, the puzzle's skip gate
// counting, an own delayed post, input blocked, the HUD panel off, a zoom), left as a switch leaves
// it, then 60 s of frames: nothing of it arrives, no menu of it is left, zoom, input bounds and HUD
// panel are back, its sounds are unloaded. Entered again, it restores what the profile records, and a
// hostile record neither crashes it nor reaches its objects. Each runs on the stand-in HUD and on the
// real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/hud/HudIds.h"
#include "game/play/SceneDesc.h"
#include "game/play/cCollectTenHub.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/cHubScene.h"
#include "game/play/cMenuBuilder.h"
#include "game/play/cPuzzleScene.h"
#include "game/play/cSceneKit.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/SceneLeavesNothing.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;
using menutables::ComponentSpec;

constexpr int CHAPTER = 1;
constexpr int SOUND_SCENE_PROBE = 909450;
constexpr int EV_SCENE_EXIT = 909451;
constexpr int EV_HUB_PROBE_TICK = 909452;
constexpr int EV_COLLECT = 909453;  // its follow-ups are the next two ids

constexpr int kSounds[] = {SOUND_SCENE_PROBE};

// A background, a strip whose texture scrolls, and (for the hidden-object scene) four objects.
constexpr ComponentSpec kBackground{.id = 1, .place = menutables::PLACE_SCREEN_ORIGIN,
                                    .sizeMode = menutables::SIZE_SCREEN};
constexpr ComponentSpec kStrip{.id = 3, .at = {-0.4f, 0.55f}, .sizeMode = menutables::SIZE_GIVEN,
                               .size = {1.0f, 0.1f}};
constexpr ScrollRow kScrolls[] = {{.component = 3, .rate = {0.1f, 0.0f}}};

constexpr ObjectRow kObjects[] = {
    {.id = 10, .at = {-0.2f, 0.3f}, .centred = true},
    {.id = 11, .at = {0.0f, 0.3f}, .centred = true},
    {.id = 12, .at = {0.2f, 0.3f}, .centred = true},
    {.id = 13, .at = {0.4f, 0.3f}, .centred = true},
};
constexpr ComponentRow kLevelRows[] = {{.base = kBackground}, {.base = kStrip}, {.objects = kObjects}};

constexpr ComponentRow kPuzzleRows[] = {{.base = kBackground}, {.base = kStrip}};

constexpr ComponentRow kHubRows[] = {
    {.base = kBackground},
    {.base = kStrip},
    {.base = {.id = 20, .kind = menutables::KIND_HOTSPOT, .place = menutables::PLACE_CENTRED, .at = {0.3f, -0.3f},
              .sizeMode = menutables::SIZE_GIVEN, .size = {0.2f, 0.2f}}},
};
constexpr ExitRow kExits[] = {{.hotspot = 20, .requiresCompleted = Ids(1)}};

constexpr ComponentRow kCollectRows[] = {
    {.base = kBackground},
    {.base = kStrip},
    {.base = {.id = 20, .kind = menutables::KIND_HOTSPOT, .place = menutables::PLACE_CENTRED, .at = {0.3f, -0.3f},
              .sizeMode = menutables::SIZE_GIVEN, .size = {0.2f, 0.2f}}},
    {.base = {.id = 100, .layer = 10, .click = EV_COLLECT, .at = {-0.3f, 0.45f}, .sizeMode = menutables::SIZE_GIVEN,
              .size = {0.06f, 0.06f}, .repeat = 10, .step = 0.07f}},
};
constexpr CollectTenDesc kCollect{.clickEvent = EV_COLLECT};

constexpr cSceneDesc kLevel{.kind = SCENE_LEVEL, .chapter = CHAPTER, .game = 1, .cartridge = 909401, .menu = 909411,
                            .sounds = kSounds, .stage = 11, .panel = 0, .exit = EV_SCENE_EXIT, .scrolls = kScrolls,
                            .announce = kAnnounceChapters34,
                            .phases = {PhaseDesc{}, PhaseDesc{.count = 3, .group = GROUP_LIST}},
                            .rows = kLevelRows};
constexpr cSceneDesc kPuzzle{.kind = SCENE_PUZZLE, .chapter = CHAPTER, .game = 2, .cartridge = 909402, .menu = 909412,
                             .sounds = kSounds, .stage = 12, .panel = 1, .hudMode = 1, .exit = EV_SCENE_EXIT,
                             .scrolls = kScrolls, .announce = kAnnounceChapters34, .rows = kPuzzleRows};
constexpr cSceneDesc kHub{.kind = SCENE_SECOND_HUB, .chapter = CHAPTER, .game = 6, .cartridge = 909403, .menu = 909413,
                          .sounds = kSounds, .stage = 6, .panel = 0, .hudMode = 2,
                          .music = {.profile = MUSIC_PROFILE_SECOND_HUB}, .scrolls = kScrolls, .announce = kAnnounceChapters34,
                          .rows = kHubRows};
constexpr cSceneDesc kCollectHub{.kind = SCENE_SECOND_HUB, .chapter = CHAPTER, .game = 6, .cartridge = 909404,
                                 .menu = 909414, .sounds = kSounds, .stage = 6, .panel = 0, .hudMode = 2,
                                 .music = {.profile = MUSIC_PROFILE_SECOND_HUB}, .scrolls = kScrolls,
                                 .announce = kAnnounceChapters34, .rows = kCollectRows};

enum class eScene { HIDDEN_OBJECT, PUZZLE, HUB, COLLECT_TEN };

struct SceneCase {
    const char* name;
    eScene kind;
    const cSceneDesc* desc;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

const SceneCase kScenes[] = {
    {"HiddenObject", eScene::HIDDEN_OBJECT, &kLevel},
    {"Puzzle", eScene::PUZZLE, &kPuzzle},
    {"Hub", eScene::HUB, &kHub},
    {"CollectTen", eScene::COLLECT_TEN, &kCollectHub},
};

class EverySceneLeavesNothing : public cSceneLeaveTest,
                                public ::testing::WithParamInterface<std::tuple<SceneCase, eHud>> {
protected:
    EverySceneLeavesNothing() { hud = std::get<1>(GetParam()); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        Make();
    }
    void TearDown() override {
        Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    const SceneCase& Case() const { return std::get<0>(GetParam()); }
    const cSceneDesc& Desc() const { return *Case().desc; }
    int CartId() const { return Desc().cartridge; }
    int Menu() const { return Desc().menu; }

    // A fresh instance of the case's class; kit points at its kit.
    void Make() {
        Leave();
        scene.reset();
        kit = nullptr;
        level = nullptr;
        collect = nullptr;
        switch (Case().kind) {
            case eScene::HIDDEN_OBJECT: {
                auto s = std::make_unique<cHiddenObjectScene>(Desc());
                kit = &s->Kit();
                level = s.get();
                scene = std::move(s);
                break;
            }
            case eScene::PUZZLE: {
                auto s = std::make_unique<cPuzzleScene>(Desc(), true);
                kit = &s->Kit();
                scene = std::move(s);
                break;
            }
            case eScene::HUB: {
                auto s = std::make_unique<cHubScene>(Desc(), kExits, EV_HUB_PROBE_TICK);
                kit = &s->Kit();
                scene = std::move(s);
                break;
            }
            case eScene::COLLECT_TEN: {
                auto s = std::make_unique<cCollectTenHub>(Desc(), kExits, kCollect, EV_HUB_PROBE_TICK);
                kit = &s->Kit();
                collect = s.get();
                scene = std::move(s);
                break;
            }
        }
    }

    // What the scene's own class does over time, and what any scene may leave the kit to undo.
    void StartChains() {
        switch (Case().kind) {
            case eScene::HIDDEN_OBJECT:
                ASSERT_GT(level->GetManager().CountToFind(), 0);
                ASSERT_TRUE(Click(Menu(), level->GetManager().GetToFind(0)->GetId()));
                // In flight: the HUD's arrival comes back to the scene later.
                ASSERT_EQ(Count(EV_OBJECT_FOUND), 1);
                ASSERT_EQ(Count(EV_OBJECT_ARRIVED), 0);
                break;
            case eScene::PUZZLE:
                // Half way through the skip gate, its menu still off.
                Frames(100);
                ASSERT_FALSE(gui->GetMenu(Menu())->IsEnabled());
                ASSERT_EQ(Count(EV_SHOW_SKIP_TIP), 0);
                break;
            case eScene::HUB:
                Frames(150);
                ASSERT_GT(Count(EV_HUB_PROBE_TICK), 0);
                break;
            case eScene::COLLECT_TEN:
                ASSERT_TRUE(Click(Menu(), 100));
                ASSERT_EQ(Count(EV_COLLECT), 1);
                break;
        }
        LeaveKitUndone(*kit);
    }

    std::unique_ptr<iCartridge> scene;
    cSceneKit* kit = nullptr;
    cHiddenObjectScene* level = nullptr;
    cCollectTenHub* collect = nullptr;
};

TEST_P(EverySceneLeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(EverySceneLeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();

    ASSERT_TRUE(Enter(*scene, CartId()));
    ASSERT_NE(gui->GetMenu(Menu()), nullptr);
    ASSERT_NO_FATAL_FAILURE(StartChains());
    const int sceneMenus[] = {Menu()};
    LeaveAsASwitchDoes(sceneMenus);
    ExpectNothingLeft(menus, sceneMenus, kSounds);
    EXPECT_TRUE(CursorFadedIn());
}

// What entering again shows of what the first visit did, through the profile.
TEST_P(EverySceneLeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    ASSERT_TRUE(Enter(*scene, CartId()));
    switch (Case().kind) {
        case eScene::HIDDEN_OBJECT: {
            const int id = level->GetManager().GetToFind(0)->GetId();
            const int left = level->GetManager().CountToFind();
            ASSERT_TRUE(Click(Menu(), id));
            Frames(300);
            Make();
            ASSERT_TRUE(Enter(*scene, CartId()));
            EXPECT_EQ(level->GetManager().CountToFind(), left - 1);
            ASSERT_NE(Component(Menu(), id), nullptr);
            EXPECT_FALSE(Component(Menu(), id)->IsVisible());
            EXPECT_FALSE(Component(Menu(), id)->IsEnabled());
            break;
        }
        case eScene::PUZZLE:
            // The gate runs once per profile: the flag it set stays.
            Frames(250);
            ASSERT_EQ(Count(EV_SHOW_SKIP_TIP), 1);
            Make();
            ASSERT_TRUE(Enter(*scene, CartId()));
            Frames(250);
            EXPECT_EQ(Count(EV_SHOW_SKIP_TIP), 1);
            EXPECT_TRUE(gui->GetMenu(Menu())->IsEnabled());
            break;
        case eScene::HUB:
        case eScene::COLLECT_TEN:
            ASSERT_NE(Component(Menu(), 20), nullptr);
            EXPECT_FALSE(Component(Menu(), 20)->IsEnabled());
            if (collect) {
                ASSERT_TRUE(Click(Menu(), 100));
                Frames(100);
            }
            profile->SetGameCompleted(CHAPTER, 1);
            Make();
            ASSERT_TRUE(Enter(*scene, CartId()));
            EXPECT_TRUE(Component(Menu(), 20)->IsEnabled());
            if (collect) {
                EXPECT_EQ(collect->CountLeft(), 9);
                EXPECT_FALSE(Component(Menu(), 100)->IsVisible());
            }
            break;
    }
}

TEST_P(EverySceneLeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    // Only the sign bit in its words: no bit a scene of these tables reads.
    MakeHostile(Record(CHAPTER, Desc().game));
    ASSERT_TRUE(Enter(*scene, CartId()));
    EXPECT_TRUE(gui->IsMenuShown(Menu()));
    Frames(300);
    if (level) {
        std::vector<int> ids;
        for (int n = 0; n < level->GetManager().CountToFind(); ++n) ids.push_back(level->GetManager().GetToFind(n)->GetId());
        for (int id : ids) EXPECT_TRUE(id >= 10 && id <= 13) << id;
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an object asked for twice";
    }
    // Only ids 100-109 count, each once.
    if (collect) {
        EXPECT_EQ(collect->CountLeft(), 9);
    }
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(Menu()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(KitScenes, EverySceneLeavesNothing,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::Values(eHud::STAND_IN, eHud::REAL)),
                         [](const ::testing::TestParamInfo<std::tuple<SceneCase, eHud>>& info) {
                             return std::string(std::get<0>(info.param).name) + HudName(std::get<1>(info.param));
                         });

}  // namespace
