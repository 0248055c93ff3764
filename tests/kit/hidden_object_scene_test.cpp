// The hidden-object scene on one small table-described scene per frame family (a chapter 1-2 level
// with a counted and a listed phase, the chapter 3-4 model with one phase and the auxiliary cursor, a
// chapter 5-6 level with the map gate, and a first hub), entered through the chapter's enter half and
// played through real clicks: what Activate announces and draws or restores, found bonus spots, the
// find order and its guard, the end of a phase, the completion lists, the map gate, hints, idle,
// tick, boat, leave and the hub layers. Each runs on the HUD stand-in and on the real HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/SceneDesc.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using menutables::ComponentSpec;

// The four scene families each get a cartridge and a menu id of their own. The ids lie far apart
// from the other ids in this file, so a fresh EnterDesc of one family never finds components of
// another.
constexpr int CART_CH12 = 909801;
constexpr int CART_CH34 = 909802;
constexpr int CART_CH56 = 909803;
constexpr int CART_HUB = 909804;
constexpr int MENU_CH12 = 909811;
constexpr int MENU_CH34 = 909812;
constexpr int MENU_CH56 = 909813;
constexpr int MENU_HUB = 909814;
// These are the exit events a leaving scene can post. The leave test waits for one of them and
// counts the rest as zero, so the three must stay distinct from each other and from
// EV_LEVEL_FADE_DONE.
constexpr int EXIT_LEVEL = 909820;
constexpr int EXIT_DONE = 909821;
constexpr int EXIT_OTHERWISE = 909822;
// The back-button target that the level descs name. The announce traces expect it as the parameter
// of EV_BACK_BUTTON_ON.
constexpr int BACK_LEVEL = 909830;
// The id of the bonus spot. Every family's rows create it and every desc names it as its
// bonusSpot, so the bonus, hint-free and unload tests can find it in any menu.
constexpr int BONUS = 999;
// No row creates a component with this id. It goes into foundHints only so that entry reports
// exactly one missing spot.
constexpr int MISSING_SPOT = 555;

// An object centred at (x, y) with a hit rectangle of its own (the placeholder picture has no size).
constexpr ObjectRow Obj(int id, int group, float x, float y, int layer = 0) {
    // Each object carries its own hit rectangle, as left, top, right and bottom, with the top
    // above the bottom. For example, Obj(10, GROUP_COUNTED, -0.3f, 0.5f) hits in {-0.34, 0.54,
    // -0.26, 0.46}. Two objects at the same centre, such as 32 and 33, get identical rectangles,
    // and a click there reaches only the one on top.
    return ObjectRow{.id = id,
                     .group = group,
                     .layer = layer,
                     .at = {x, y},
                     .centred = true,
                     .hasHit = true,
                     .hit = {x - 0.04f, y + 0.04f, x + 0.04f, y - 0.04f}};
}
// A decoration or spot is a 0.08 square centred at (x, y). Alpha defaults to 1, and the hub passes
// 0.4 for component 61 so that the layer test can see alpha left untouched.
constexpr ComponentSpec Spot(int id, int layer, float x, float y, float alpha = 1.0f) {
    return ComponentSpec{.id = id, .layer = layer, .alpha = alpha, .place = menutables::PLACE_CENTRED, .at = {x, y},
                         .sizeMode = menutables::SIZE_GIVEN, .size = {0.08f, 0.08f}};
}

// A full-screen background on layer 1000, well away from layer 0, where the objects and the bonus
// spot are declared.
constexpr ComponentSpec kBackground{.id = 1, .layer = 1000, .place = menutables::PLACE_SCREEN_ORIGIN,
                                    .sizeMode = menutables::SIZE_SCREEN};
// The row asks for layer 0. After entry, however, the bonus test expects layer -1 for game 1, -4
// for game 4 and BONUS_SPOT_LAYER_GAME0 for game 0, so the scene files the spot by its game.
constexpr ComponentSpec kBonusSpot = Spot(BONUS, 0, 0.6f, -0.6f);

// Chapters 1-2: three counted shells, then three of four listed objects.
constexpr ObjectRow kCh12Objects[] = {
    Obj(10, GROUP_COUNTED, -0.3f, 0.5f), Obj(11, GROUP_COUNTED, -0.1f, 0.5f), Obj(12, GROUP_COUNTED, 0.1f, 0.5f),
    Obj(20, GROUP_LIST, -0.3f, 0.1f),    Obj(21, GROUP_LIST, -0.1f, 0.1f),    Obj(22, GROUP_LIST, 0.1f, 0.1f),
    Obj(23, GROUP_LIST, 0.3f, 0.1f),
};
// The rows are the background, the object table and the bonus spot. The other families repeat this
// pattern with their own objects.
constexpr ComponentRow kCh12Rows[] = {{.base = kBackground}, {.objects = kCh12Objects}, {.base = kBonusSpot}};
// Two phases: all three counted shells, then three of the four listed objects. Bit 1 of sprogress
// marks the counted phase as done. The bonus report goes under this desc's own module and line,
// cTestLevel12 at 2412, while descs without them report under cHiddenObjectScene at 240.
constexpr cSceneDesc kCh12{.kind = SCENE_LEVEL, .chapter = 0, .game = 1, .cartridge = CART_CH12, .menu = MENU_CH12,
                           .stage = 1, .panel = 0, .back = BACK_LEVEL, .exit = EXIT_LEVEL,
                           .phases = {PhaseDesc{.count = 3, .group = GROUP_COUNTED},
                                      PhaseDesc{.count = 3, .group = GROUP_LIST}},
                           .phaseBit = 1, .bonusSpot = BONUS, .box = {.counterY = -0.21f}, .rows = kCh12Rows,
                           .logModule = "cTestLevel12", .foundHintLine = 2412};
// The same level with the deck's order: the panel before the post.
constexpr cSceneDesc WithPanelFirst(cSceneDesc desc) {
    // The desc is taken by value and only findOrder is changed. For kCh12 the find test expects
    // EV_OBJECT_FOUND before EV_TASK_COUNTER, and for this copy it expects them the other way
    // round.
    desc.findOrder = kFindPanelFirst;
    return desc;
}
// Because this is built at compile time from kCh12, it stays a namespace-scope constant whose
// address EnterDesc can keep.
constexpr cSceneDesc kCh12PanelFirst = WithPanelFirst(kCh12);

// Chapters 3-4, the model: one phase of four, two of them lying on one another; the exit by the
// profile; the auxiliary cursor; the first panel through the queue.
constexpr ObjectRow kCh34Objects[] = {
    Obj(30, GROUP_LIST, -0.3f, 0.3f), Obj(31, GROUP_LIST, -0.1f, 0.3f),
    Obj(32, GROUP_LIST, 0.2f, -0.2f), Obj(33, GROUP_LIST, 0.2f, -0.2f),
};
// These are the same three rows as chapters 1-2, with the four model objects in place of the
// counted and listed ones.
constexpr ComponentRow kCh34Rows[] = {{.base = kBackground}, {.objects = kCh34Objects}, {.base = kBonusSpot}};
// The empty first PhaseDesc leaves a single phase of four listed objects. The exit comes from
// exitRule: EXIT_DONE once games 3 and 4 are both completed, otherwise EXIT_OTHERWISE. With
// answersIdle false the idle test expects no tip. The auxiliary cursor shows up as
// EV_CURSOR_AUX_HIDE with parameter 10 at completion and on leaving.
constexpr cSceneDesc kCh34{.kind = SCENE_LEVEL, .chapter = 2, .game = 4, .cartridge = CART_CH34, .menu = MENU_CH34,
                           .stage = 4, .panel = 1, .back = BACK_LEVEL,
                           .exitRule = {.whenDone = EXIT_DONE, .otherwise = EXIT_OTHERWISE, .games = Ids(3, 4)},
                           .announce = kAnnounceSpotDifference,
                           .phases = {PhaseDesc{}, PhaseDesc{.count = 4, .group = GROUP_LIST}},
                           .completesOnAnyGroup = true, .panelAfterFind = PANEL_COUNTER,
                           .completion = kCompleteModel34,
                           .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = true}, .answersIdle = false,
                           .auxCursor = true, .bonusSpot = BONUS,
                           .box = {.textPosition = {-0.761f, 0.3f}, .counterY = -0.0825f}, .rows = kCh34Rows};

// Chapters 5-6: three counted, then two listed of which 41 is the map piece; the map gate.
constexpr ObjectRow kCh56Objects[] = {
    Obj(50, GROUP_COUNTED, -0.3f, 0.5f), Obj(51, GROUP_COUNTED, -0.1f, 0.5f), Obj(52, GROUP_COUNTED, 0.1f, 0.5f),
    Obj(40, GROUP_LIST, -0.3f, 0.0f),    Obj(41, GROUP_LIST, 0.1f, 0.0f),
};
// These are the background, the five chapter 5-6 objects and the bonus spot.
constexpr ComponentRow kCh56Rows[] = {{.base = kBackground}, {.objects = kCh56Objects}, {.base = kBonusSpot}};
// No box is given, so the announce test expects the counter at y = -0.2, the same as for the hub.
// Finding 41, the only map piece, posts EV_ISLAND_MAP_OPEN with mapLocation 1. Both boat and leave
// enable the HUD panel, and the boat test checks the panel is re-enabled.
constexpr cSceneDesc kCh56{.kind = SCENE_LEVEL, .chapter = 4, .game = 1, .cartridge = CART_CH56, .menu = MENU_CH56,
                           .stage = 1, .panel = 0, .back = BACK_LEVEL, .exit = EXIT_LEVEL,
                           .announce = kAnnounceChapters56,
                           .phases = {PhaseDesc{.count = 3, .group = GROUP_COUNTED},
                                      PhaseDesc{.count = 2, .group = GROUP_LIST}},
                           .phaseBit = 1, .secondPhaseOnEntry = true, .completesOnAnyGroup = true,
                           .findOrder = kFindThenMap, .panelAfterFind = PANEL_LIST_IN_TWO,
                           .completion = kCompleteChapter5, .enableHudPanelOnBoat = true,
                           .enableHudPanelOnLeave = true, .leaveDisablesFirst = true, .bonusSpot = BONUS,
                           .mapPieces = Ids(41), .mapLocation = 1, .rows = kCh56Rows};

// A first hub: a listed phase of two, decoration on the hub layers and one beside them.
constexpr ObjectRow kHubObjects[] = {Obj(70, GROUP_LIST, -0.2f, 0.2f), Obj(71, GROUP_LIST, 0.2f, 0.2f)};
// These are the hub decorations for the layer test: 60 and 61 on layer 2 (61 at alpha 0.4), 62 on
// layer 5 and 63 on layer 1. The listed objects sit on layer 0.
constexpr ComponentRow kHubRows[] = {
    {.base = kBackground},
    {.base = Spot(60, 2, -0.3f, -0.3f)},
    {.base = Spot(61, 2, -0.1f, -0.3f, 0.4f)},
    {.base = Spot(62, 5, 0.1f, -0.3f)},
    {.base = Spot(63, 1, 0.3f, -0.3f)},
    {.objects = kHubObjects},
    {.base = kBonusSpot},
};
// The first hub has no back target, and its announce trace expects EV_BACK_BUTTON_OFF with -1.
// Because stays is set, leaving ends in EV_LEVEL_FADE_DONE and one EV_LEVEL_FADE_CLEARED, with the
// fader back at alpha 0. hubHideLayers and hubFadeLayers name the layers that EV_HUB_LAYERS
// affects.
constexpr cSceneDesc kHub{.kind = SCENE_FIRST_HUB, .chapter = 0, .game = 0, .cartridge = CART_HUB, .menu = MENU_HUB,
                          .stage = 0, .panel = 0, .back = 0, .stays = true,
                          .phases = {PhaseDesc{}, PhaseDesc{.count = 2, .group = GROUP_LIST}}, .bonusSpot = BONUS,
                          .hubHideLayers = Ids(0, 1), .hubFadeLayers = Ids(0, 1, 2), .rows = kHubRows};

// Every test runs on the stand-in and on the real HUD.
class HiddenObjectSceneTest : public cSceneHarness, public ::testing::WithParamInterface<eHud> {
protected:
    // The constructor runs before SetUp, so the HUD variant for this instance is chosen from the
    // test parameter before the harness sets anything up.
    HiddenObjectSceneTest() { hud = GetParam(); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // The task keys follow the pattern ch<chapter>game<game>task0 and cover the four descs:
        // ch0game1 is kCh12, ch2game4 is kCh34, ch4game1 is kCh56 and ch0game0 is kHub.
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0game1task0", L"Find the shells"},
                                                      {L"ch2game4task0", L"Spot the changes"},
                                                      {L"ch4game1task0", L"Find the nests"},
                                                      {L"ch0game0task0", L"Search the deck"}}}));
        // The map flag is shared global state, so it is cleared here. Otherwise an open map left
        // over from an earlier test would hold back a completion.
        g_islandMapOpen = false;
    }
    void TearDown() override {
        // The event hook is dropped first, because the lambdas capture test locals and must not
        // run while Leave posts its own events.
        g_onEvent = nullptr;
        // The scene leaves while it is still alive, and only then does reset destroy it. The map
        // flag and the base teardown come last.
        cSceneHarness::Leave();
        scene.reset();
        g_islandMapOpen = false;
        cSceneHarness::TearDown();
    }

    // A fresh scene of the table, entered as a switch enters it.
    ::testing::AssertionResult EnterDesc(const cSceneDesc& d) {
        // The scene entered before leaves first, before the unique_ptr replaces it and destroys
        // it.
        cSceneHarness::Leave();
        scene = std::make_unique<cHiddenObjectScene>(d);
        // Only a pointer is kept, so d must outlive the test. Every caller passes a
        // namespace-scope constant.
        desc = &d;
        return Enter(*scene, d.cartridge);
    }
    // These helpers read desc, so they are valid only after EnterDesc or after desc has been set
    // by hand, as in the EndActivate test.
    cHiddenObjectManager& Manager() { return scene->GetManager(); }
    cGameProgress& SceneRecord() { return Record(desc->chapter, desc->game); }
    iGUIComponent* SceneComponent(int id) { return Component(desc->menu, id); }

    // The record as a visit in the listed phase left it.
    void PresetSecondPhase(const cSceneDesc& d, std::vector<int> ids) {
        // The record is written as if the counted phase had ended. For example,
        // PresetSecondPhase(kCh12, {20, 21, 22}) sets bit 1 and resumes the listed phase with 20,
        // 21 and 22, none of them found yet.
        cGameProgress& record = Record(d.chapter, d.game);
        // An OR keeps any other progress bits already set on the record.
        record.sprogress |= d.phaseBit;
        // Both lists get the same ids, which means a full selection with nothing found.
        record.originalActiveItems = ids;
        record.activeItems = ids;
    }

    // Frames until the scene has handed back the copies of that many more arrivals (each HUD flies
    // at its own pace), then a few more.
    ::testing::AssertionResult WaitForArrivals(int done, int maxFrames = 1000) {
        // done is an absolute count of EV_OBJECT_FOUND_DONE since the last clear, not an
        // increment, so callers pass a value such as before + finds. The loop stops after
        // maxFrames so that a flight that never lands fails the check instead of hanging.
        for (int i = 0; i < maxFrames && Count(EV_OBJECT_FOUND_DONE) < done; ++i) Frame();
        if (Count(EV_OBJECT_FOUND_DONE) < done)
            return ::testing::AssertionFailure() << Count(EV_OBJECT_FOUND_DONE) << " of " << done << " arrivals";
        // The extra frames let the events that follow an arrival, such as a list refresh or a
        // completion, be recorded before the caller checks them.
        Frames(10);
        return ::testing::AssertionSuccess();
    }

    // Clicks every object still to find, then lets the flights arrive.
    void FindAll() {
        // The loop always clicks GetToFind(0), because a successful click removes that object from
        // the list. The cap of 16 stops the loop if a click finds nothing. The ASSERT inside it
        // only returns from this helper, so callers wrap FindAll in ASSERT_NO_FATAL_FAILURE.
        const int before = Count(EV_OBJECT_FOUND_DONE);
        int finds = 0;
        for (; finds < 16 && Manager().CountToFind() > 0; ++finds) {
            const int id = Manager().GetToFind(0)->GetId();
            ASSERT_TRUE(Click(desc->menu, id)) << id;
        }
        ASSERT_EQ(Manager().CountToFind(), 0);
        // The wait counts one arrival for each click made here, on top of those seen before.
        ASSERT_TRUE(WaitForArrivals(before + finds));
    }

    // This returns the group of each object still to find, in list order, for checking which phase
    // is current.
    std::vector<int> GroupsToFind() {
        std::vector<int> groups;
        for (int i = 0; i < Manager().CountToFind(); ++i) groups.push_back(Manager().GetToFind(i)->GetGroup());
        return groups;
    }

    std::unique_ptr<cHiddenObjectScene> scene;
    const cSceneDesc* desc = nullptr;
};

// A null component counts as not hidden, so a missing id fails the check.
bool IsHiddenAndDisabled(const iGUIComponent* c) { return c && !c->IsVisible() && !c->IsEnabled(); }

// The ordered trace of a table row: each event recorded after the one before it.
::testing::AssertionResult TraceInOrder(const std::vector<ExpectedEvent>& events) {
    // Each event is searched for only after the position of the previous match, so the events must
    // appear in this order, though other events may come between them. For example, {A, B} fails
    // if the only B comes before the first A.
    size_t from = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        size_t last = 0;
        ::testing::AssertionResult found = RecordedInOrder({events[i]}, from, &last);
        if (!found) return ::testing::AssertionFailure() << "trace event " << i << ": " << found.message();
        from = last + 1;
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------
// Entry

struct AnnounceCase {
    const char* name;
    const cSceneDesc* desc;
    std::vector<ExpectedEvent> trace;
    // This is the event at which the hook samples how many scene-music plays have happened so far.
    int musicCheck;      // at this post the music has (or has not) been started
    // True means the music was already started when musicCheck was posted.
    bool musicBefore;
    // The number of objects to find right after entry, also expected as the counter text.
    int count;           // objects drawn
    // The group that every drawn object must belong to.
    int group;
    float counterY;
};

TEST_P(HiddenObjectSceneTest, ActivateAnnouncesInTheFamilysOrderAndDrawsAFreshSelection) {
    const AnnounceCase cases[] = {
        {"chapters 1-2", &kCh12,
         {{EV_HUD_PANEL_SETUP, ANY, 0}, {EV_HUD_MODE, ANY, 0}, {EV_BACK_BUTTON_ON, ANY, BACK_LEVEL},
          {EV_TASK_PANEL_CLEAR}, {EV_STAGE_STARTED, ANY, 1}, {EV_LEVEL_ENTERED}, {EV_LEVEL_SHOWN}, {EV_TASK_TEXT},
          {EV_TASK_COUNTER}},
         EV_HUD_MODE, true, 3, GROUP_COUNTED, -0.21f},
        {"chapters 3-4 model", &kCh34,
         {{EV_HUD_MODE, ANY, 0}, {EV_HUD_PANEL_SETUP, ANY, 1}, {EV_BACK_BUTTON_ON, ANY, BACK_LEVEL},
          {EV_TASK_PANEL_CLEAR}, {EV_STAGE_STARTED, ANY, 4}, {EV_NAME_PLATE_FADE_OUT}, {EV_LEVEL_ENTERED},
          {EV_LEVEL_SHOWN}, {EV_TASK_PANEL_BUILD, ANY, TASK_PANEL_FIRST}, {EV_TASK_TEXT}, {EV_TASK_COUNTER}},
         EV_HUD_MODE, true, 4, GROUP_LIST, -0.0825f},
        {"chapters 5-6", &kCh56,
         {{EV_HUD_PANEL_SETUP, ANY, 0}, {EV_HUD_MODE, ANY, 0}, {EV_BACK_BUTTON_ON, ANY, BACK_LEVEL},
          {EV_TASK_PANEL_CLEAR}, {EV_STAGE_STARTED, ANY, 1}, {EV_NAME_PLATE_FADE_OUT}, {EV_LEVEL_ENTERED},
          {EV_LEVEL_SHOWN}, {EV_TASK_TEXT}, {EV_TASK_COUNTER}},
         EV_STAGE_STARTED, false, 3, GROUP_COUNTED, -0.2f},
        {"first hub", &kHub,
         {{EV_HUD_PANEL_SETUP, ANY, 0}, {EV_HUD_MODE, ANY, 0}, {EV_BACK_BUTTON_OFF, ANY, -1}, {EV_TASK_PANEL_CLEAR},
          {EV_STAGE_STARTED, ANY, 0}, {EV_LEVEL_ENTERED}, {EV_LEVEL_SHOWN}, {EV_TASK_TEXT}, {EV_TASK_COUNTER}},
         EV_HUD_MODE, true, 2, GROUP_LIST, -0.2f},
    };
    // EnterDesc leaves the previous case's scene itself, so no Leave is needed between cases.
    for (const AnnounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecordedEvents();
        spy->Clear();
        int scenesAtCheck = -1;
        // Only the first posting of the check event is sampled. For kCh56 it expects no plays yet
        // at EV_STAGE_STARTED, and the other families expect one play already at EV_HUD_MODE.
        g_onEvent = [&](int id, void*, int) {
            if (id == c.musicCheck && scenesAtCheck < 0) scenesAtCheck = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
        };
        ASSERT_TRUE(EnterDesc(*c.desc));
        // The hook is cleared before c goes out of scope.
        g_onEvent = nullptr;
        EXPECT_TRUE(TraceInOrder(c.trace));
        EXPECT_EQ(scenesAtCheck, c.musicBefore ? 1 : 0);
        // Each entry starts the scene music exactly once.
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 1);
        EXPECT_TRUE(gui->IsMenuShown(c.desc->menu));

        EXPECT_EQ(Manager().CountToFind(), c.count);
        for (int group : GroupsToFind()) EXPECT_EQ(group, c.group);
        const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
        const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_EQ(counters.size(), 1u);
        EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, c.desc->box.textPosition.y);
        // The counter shows the number drawn. For kCh12 that is "3", and for the hub it is "2".
        EXPECT_EQ(std::wstring(counters[0].request.text), std::to_wstring(c.count));
        EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, c.counterY);
    }
}

struct ReentryCase {
    const char* name;
    const cSceneDesc* desc;
};

TEST_P(HiddenObjectSceneTest, ReentryRestoresTheSelectionWithTheFoundObjectsHidden) {
    // The hub is not in this table; only the three level families are re-entered.
    const ReentryCase cases[] = {{"chapters 1-2", &kCh12}, {"chapters 3-4 model", &kCh34}, {"chapters 5-6", &kCh56}};
    for (const ReentryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDesc(*c.desc));
        const int count = Manager().CountToFind();
        const int found = Manager().GetToFind(0)->GetId();
        // This is one more arrival than seen so far, since WaitForArrivals expects an absolute
        // count.
        const int done = Count(EV_OBJECT_FOUND_DONE) + 1;
        ASSERT_TRUE(Click(c.desc->menu, found));
        ASSERT_TRUE(WaitForArrivals(done));
        // After one find, originalActiveItems still lists every drawn object; only activeItems
        // loses the found one.
        const std::vector<int> selection = SceneRecord().originalActiveItems;
        ASSERT_EQ(static_cast<int>(selection.size()), count);

        ClearRecordedEvents();
        // Entering again restores the saved selection instead of drawing a new one. The found
        // object stays hidden, and the counter reads one less.
        ASSERT_TRUE(EnterDesc(*c.desc));
        EXPECT_EQ(SceneRecord().originalActiveItems, selection);
        EXPECT_EQ(Manager().CountToFind(), count - 1);
        EXPECT_FALSE(Manager().IsToFind(found));
        EXPECT_TRUE(IsHiddenAndDisabled(SceneComponent(found)));
        for (int i = 0; i < Manager().CountToFind(); ++i) {
            const iGUIComponent* other = Manager().GetToFind(i)->GetComponent();
            EXPECT_TRUE(other->IsVisible() && other->IsEnabled());
        }
        const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
        ASSERT_EQ(counters.size(), 1u);
        EXPECT_EQ(std::wstring(counters[0].request.text), std::to_wstring(count - 1));
    }
}

struct BonusCase {
    const char* name;
    const cSceneDesc* desc;
    int layer;
    const char* module;
    int line;
};

TEST_P(HiddenObjectSceneTest, FoundBonusSpotsStayHiddenAndAMissingIdIsReportedOnce) {
    const BonusCase cases[] = {
        {"level of game 1, its own report", &kCh12, -1, "cTestLevel12", 2412},
        {"level of game 4, the kit's report", &kCh34, -4, "cHiddenObjectScene", 240},
        {"first hub", &kHub, BONUS_SPOT_LAYER_GAME0, "cHiddenObjectScene", 240},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Before the visit: the spot is clickable and lies on the layer the HUD files it by.
        ASSERT_TRUE(EnterDesc(*c.desc));
        const iGUIComponent* spot = SceneComponent(BONUS);
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->GetLayer(), c.layer);
        EXPECT_TRUE(spot->IsVisible() && spot->IsEnabled());

        // The missing id comes first in the list, so the report must not stop BONUS from being
        // hidden. The delta of exactly 1 shows the missing id is reported once.
        Record(c.desc->chapter, c.desc->game).foundHints = {MISSING_SPOT, BONUS};
        const int before = Errors(c.module, c.line);
        ASSERT_TRUE(EnterDesc(*c.desc));
        EXPECT_TRUE(IsHiddenAndDisabled(SceneComponent(BONUS)));
        EXPECT_EQ(Errors(c.module, c.line) - before, 1);
    }
}

// A scene whose fresh draw cannot be made (a spot-the-difference twin that cannot exist) ends its
// Activate at that step.
class DrawEndsActivate : public cHiddenObjectScene {
public:
    using cHiddenObjectScene::cHiddenObjectScene;
    // This records whether SetUpFromState ran during Activate.
    bool setUp = false;

protected:
    // A fresh draw ends Activate here, so no later step of the visit runs.
    void PickFirstSelection() override { EndActivate(); }
    // This override only records the call and stands in for the real set-up from state.
    void SetUpFromState() override { setUp = true; }
};

// desc is set by hand because this scene is not built by EnterDesc.
TEST_P(HiddenObjectSceneTest, AStepThatEndsActivateLeavesTheStepsAfterItUndone) {
    cSceneHarness::Leave();
    auto owned = std::make_unique<DrawEndsActivate>(kCh34);
    DrawEndsActivate& level = *owned;
    scene = std::move(owned);
    desc = &kCh34;
    SceneRecord().foundHints = {BONUS};
    ASSERT_TRUE(Enter(level, kCh34.cartridge));
    // The draw ended Activate, so there was no set-up, found spots were not hidden and nothing is
    // left to find.
    EXPECT_FALSE(level.setUp);
    EXPECT_TRUE(SceneComponent(BONUS)->IsVisible()) << "found spots are not hidden";
    EXPECT_EQ(level.GetManager().CountToFind(), 0);

    // Entered again with a selection to restore: every step runs, the end of the last visit is gone.
    cSceneHarness::Leave();
    // Here 30 is recorded as found and 31 as still to find, so this entry takes the restore path
    // instead of the draw.
    SceneRecord().originalActiveItems = {30, 31};
    SceneRecord().activeItems = {31};
    ASSERT_TRUE(Enter(level, kCh34.cartridge));
    // A new Activate clears the end left by the previous visit, so every step runs again.
    EXPECT_TRUE(level.setUp);
    EXPECT_TRUE(IsHiddenAndDisabled(SceneComponent(BONUS)));
    EXPECT_TRUE(IsHiddenAndDisabled(SceneComponent(30)));
}

// ---------------------------------------------------------------------------------------------
// Finding

struct FindCase {
    const char* name;
    const cSceneDesc* desc;
    // An empty preset means the first, counted phase, or the only phase for kCh34.
    std::vector<int> secondPhase;  // preset listed selection; empty: a fresh entry
    // An explicit id is used where the case needs a particular object, such as 41, the map piece.
    int object;                    // -1: the first to find
    // The events that the single click must post, in order.
    std::vector<ExpectedEvent> trace;
};

TEST_P(HiddenObjectSceneTest, AFindRunsTheFamilysOrderAndSavesWhileObjectsAreLeft) {
    const FindCase cases[] = {
        {"counted, post save panel", &kCh12, {}, -1, {{EV_OBJECT_FOUND}, {EV_TASK_COUNTER}}},
        {"counted, panel first", &kCh12PanelFirst, {}, -1, {{EV_TASK_COUNTER}, {EV_OBJECT_FOUND}}},
        {"listed, list check", &kCh12, {20, 21, 22}, -1, {{EV_OBJECT_FOUND}, {EV_TASK_LIST_CHECK}}},
        {"single phase, counter", &kCh34, {}, 30, {{EV_OBJECT_FOUND}, {EV_TASK_COUNTER}}},
        {"map piece after the panel", &kCh56, {40, 41}, 41,
         {{EV_OBJECT_FOUND}, {EV_TASK_LIST_CHECK}, {EV_ISLAND_MAP_OPEN, ANY, 1}}},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.secondPhase.empty()) PresetSecondPhase(*c.desc, c.secondPhase);
        ASSERT_TRUE(EnterDesc(*c.desc));
        const int id = c.object >= 0 ? c.object : Manager().GetToFind(0)->GetId();
        // The expected count left is taken before the click, since the click removes one object.
        const int left = Manager().CountToFind() - 1;
        iGUIComponent* component = SceneComponent(id);
        ClearRecordedEvents();
        ASSERT_TRUE(Click(c.desc->menu, id));

        EXPECT_TRUE(TraceInOrder(c.trace));
        EXPECT_EQ(RecordedCount(EV_OBJECT_FOUND), 1);
        // EV_OBJECT_FOUND carries the found component as its data.
        EXPECT_EQ(g_recorded[RecordedIndexOf(EV_OBJECT_FOUND)].data, component);
        EXPECT_TRUE(IsHiddenAndDisabled(component));
        // Only kCh56 has map pieces, and only a find of 41 opens the map.
        EXPECT_EQ(RecordedCount(EV_ISLAND_MAP_OPEN), c.desc->mapPieces.empty() || id != 41 ? 0 : 1);
        const std::vector<int>& saved = SceneRecord().activeItems;
        // Finding an object that is not the last one saves the remaining selection straight away.
        EXPECT_EQ(static_cast<int>(saved.size()), left);
        EXPECT_EQ(std::count(saved.begin(), saved.end(), id), 0);
        ASSERT_TRUE(WaitForArrivals(1));
        // Leaving and wiping the record matter because kCh12 is entered three times. Without this
        // the saved selection would be restored instead of drawn fresh.
        cSceneHarness::Leave();
        Record(c.desc->chapter, c.desc->game) = cGameProgress();
    }
}

TEST_P(HiddenObjectSceneTest, OneClickFindsOneObjectAndNothingWhileAFindIsFlyingOrTheObjectIsNotListed) {
    ASSERT_TRUE(EnterDesc(kCh34));
    // 32 and 33 share one centre, so one click point covers both.
    ASSERT_TRUE(Manager().IsToFind(32) && Manager().IsToFind(33));
    // Two objects on one another: the one added last lies on top and is the only one found.
    ASSERT_TRUE(Click(MENU_CH34, 33));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 1);
    EXPECT_FALSE(Manager().IsToFind(33));
    EXPECT_TRUE(Manager().IsToFind(32));
    ASSERT_TRUE(WaitForArrivals(1));

    // While the HUD shows its block, neither a click nor a click event reaches a find.
    gui->ShowMenu(MENU_BLOCK_FOUND, false, false);
    // The result is not asserted, since the click may be swallowed while the block menu is shown.
    Click(MENU_CH34, 30);
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, SceneComponent(31), -1);
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 1);
    EXPECT_TRUE(Manager().IsToFind(30));
    EXPECT_TRUE(Manager().IsToFind(31));
    gui->HideMenu(MENU_BLOCK_FOUND);
    // Once the block is hidden, an ordinary click finds again.
    ASSERT_TRUE(Click(MENU_CH34, 30));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 2);

    // An object of the scene that is not in the selection: no block, no post, nothing saved.
    ASSERT_TRUE(EnterDesc(kCh12));
    const std::vector<int> saved = SceneRecord().activeItems;
    ASSERT_FALSE(Manager().IsToFind(20));
    ClearRecordedEvents();
    // The click itself lands, since Click returns true, but it finds nothing and changes nothing.
    ASSERT_TRUE(Click(MENU_CH12, 20));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    EXPECT_TRUE(SceneComponent(20)->IsVisible());
    EXPECT_EQ(SceneRecord().activeItems, saved);
}

// ---------------------------------------------------------------------------------------------
// Arrival: end of a phase and completion

struct PhaseCase {
    const char* name;
    const cSceneDesc* desc;
    // The size of the listed selection drawn when the counted phase ends: 3 for kCh12 and 2 for
    // kCh56.
    int listed;
};

TEST_P(HiddenObjectSceneTest, TheCountedPhaseEndsOnTheArrivalThatLeavesNoFlightAndTheListFollows) {
    const PhaseCase cases[] = {{"chapters 1-2", &kCh12, 3}, {"chapters 5-6", &kCh56, 2}};
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDesc(*c.desc));
        ClearRecordedEvents();
        // Three clicks well inside one flight's time: the three copies fly together.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(c.desc->menu, Manager().GetToFind(0)->GetId()));
        // The flights are still in the air, so no arrival has been posted yet.
        ASSERT_EQ(Count(EV_OBJECT_ARRIVED), 0);
        // The last counter request fades both lines out.
        const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
        ASSERT_FALSE(counters.empty());
        // The last counter request hides the counter but keeps its text.
        EXPECT_FALSE(counters.back().request.show);
        EXPECT_TRUE(counters.back().request.keepText);
        ASSERT_TRUE(WaitForArrivals(3));

        EXPECT_EQ(Count(EV_OBJECT_ARRIVED), 3);
        EXPECT_EQ(Count(EV_OBJECT_FOUND_DONE), 3);
        EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 1);
        // The list refresh comes after the third arrival and before that arrival's
        // EV_OBJECT_FOUND_DONE, so the phase ends only on the arrival that leaves no flight.
        ExpectInOrder({{EV_OBJECT_ARRIVED}, {EV_OBJECT_ARRIVED}, {EV_OBJECT_ARRIVED}, {EV_TASK_LIST_REFRESH},
                       {EV_OBJECT_FOUND_DONE}});
        EXPECT_EQ(SceneRecord().sprogress & c.desc->phaseBit, c.desc->phaseBit);
        EXPECT_EQ(Manager().CountToFind(), c.listed);
        for (int group : GroupsToFind()) EXPECT_EQ(group, GROUP_LIST);
        EXPECT_FALSE(SceneRecord().completed);
        EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
        cSceneHarness::Leave();
        Record(c.desc->chapter, c.desc->game) = cGameProgress();
    }
}

struct CompletionCase {
    const char* name;
    const cSceneDesc* desc;
    std::vector<int> secondPhase;
    std::vector<ExpectedEvent> trace;
    // Whether record.completed was already true when EV_STAGE_COMPLETE was posted.
    bool completedAtStage;     // marked before EV_STAGE_COMPLETE
    // Whether originalActiveItems was already empty when EV_LEVEL_INACTIVE was posted.
    bool emptiedAtInactive;    // selection cleared and saved before EV_LEVEL_INACTIVE
};

TEST_P(HiddenObjectSceneTest, TheLastArrivalRunsTheFamilysCompletionList) {
    const CompletionCase cases[] = {
        {"chapters 1-2 level", &kCh12, {20, 21, 22},
         {{EV_OBJECT_ARRIVED}, {EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 1}, {EV_SAVE_ALL},
          {EV_OBJECT_FOUND_DONE}},
         true, false},
        {"chapters 3-4 model", &kCh34, {},
         {{EV_OBJECT_ARRIVED}, {EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 4},
          {EV_CURSOR_AUX_HIDE, ANY, 10}, {EV_SAVE_ALL}, {EV_OBJECT_FOUND_DONE}},
         false, true},
        {"chapters 5-6, map closed", &kCh56, {40, 41},
         {{EV_OBJECT_ARRIVED}, {EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 1}, {EV_SAVE_ALL},
          {EV_OBJECT_FOUND_DONE}},
         true, false},
        {"first hub", &kHub, {},
         {{EV_OBJECT_ARRIVED}, {EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_TASK_LIST_REFRESH},
          {EV_CLICK_RATE_OFF}, {EV_STAGE_COMPLETE, ANY, 0}, {EV_SAVE_ALL}, {EV_OBJECT_FOUND_DONE}},
         true, false},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.secondPhase.empty()) PresetSecondPhase(*c.desc, c.secondPhase);
        ASSERT_TRUE(EnterDesc(*c.desc));
        bool completedAtStage = false;
        bool emptiedAtInactive = false;
        ClearRecordedEvents();
        // The record is sampled at the two events. The model family empties the selection before
        // EV_LEVEL_INACTIVE but marks completion only after EV_STAGE_COMPLETE, and the other
        // families do the reverse.
        g_onEvent = [&](int id, void*, int) {
            const cGameProgress& record = SceneRecord();
            if (id == EV_STAGE_COMPLETE) completedAtStage = record.completed;
            if (id == EV_LEVEL_INACTIVE) emptiedAtInactive = record.originalActiveItems.empty();
        };
        ASSERT_NO_FATAL_FAILURE(FindAll());
        g_onEvent = nullptr;

        // The last find saves nothing; completion comes with its arrival.
        EXPECT_TRUE(TraceInOrder(c.trace));
        EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
        EXPECT_EQ(completedAtStage, c.completedAtStage);
        EXPECT_EQ(emptiedAtInactive, c.emptiedAtInactive);
        const cGameProgress& record = SceneRecord();
        EXPECT_TRUE(record.completed);
        EXPECT_TRUE(record.originalActiveItems.empty() && record.activeItems.empty());
        // The click-rate switch-off belongs to the first hub's completion list only.
        EXPECT_EQ(Count(EV_CLICK_RATE_OFF), c.desc->kind == SCENE_FIRST_HUB ? 1 : 0);

        // The last arrival once more: the selection is gone, so only the copy is handed back.
        const int last = RecordedIndexOf(EV_OBJECT_ARRIVED);
        ASSERT_GE(last, 0);
        auto* flight = static_cast<cGUIAnimator*>(g_recorded[last].data);
        ASSERT_NE(flight, nullptr);
        ASSERT_NE(flight->GetTarget(), nullptr);
        // The copy's layer is set to the last found object's id before the arrival is posted
        // again.
        flight->GetTarget()->SetLayer(Manager().GetLastFound()->GetId());
        g_eventQueue.PostEvent(EV_OBJECT_ARRIVED, flight, -1);
        // A repeated arrival after completion adds neither a completion nor an inactive event.
        EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
        EXPECT_EQ(Count(EV_LEVEL_INACTIVE), 1);
        cSceneHarness::Leave();
        Record(c.desc->chapter, c.desc->game) = cGameProgress();
    }
}

TEST_P(HiddenObjectSceneTest, TheMapGateHoldsTheCompletionUntilTheMapCloses) {
    // A visit after an earlier completion: the map opened and closed during play finishes nothing.
    PresetSecondPhase(kCh56, {40, 41});
    // The game is already completed from an earlier visit.
    Record(kCh56.chapter, kCh56.game).completed = true;
    ASSERT_TRUE(EnterDesc(kCh56));
    // Closing the map with no completion held posts nothing.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);

    // With the map open while the last objects land, the completion is held. Both arrivals finish,
    // yet there is no EV_LEVEL_INACTIVE or EV_STAGE_COMPLETE, and the selection stays saved.
    g_islandMapOpen = true;
    ClearRecordedEvents();
    ASSERT_NO_FATAL_FAILURE(FindAll());
    EXPECT_EQ(RecordedCountWithParam(EV_ISLAND_MAP_OPEN, 1), 1);
    EXPECT_EQ(Count(EV_OBJECT_FOUND_DONE), 2);
    EXPECT_EQ(Count(EV_LEVEL_INACTIVE), 0);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    EXPECT_TRUE(SceneRecord().completed);
    EXPECT_FALSE(SceneRecord().originalActiveItems.empty());

    g_islandMapOpen = false;
    ClearRecordedEvents();
    // Closing releases the held completion list in its usual order, and the selection is emptied.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 1}, {EV_SAVE_ALL}});
    EXPECT_TRUE(SceneRecord().originalActiveItems.empty());
    // A doubled closing finds nothing held.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    Frames(5);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
}

// The chapter-5 level with the auxiliary cursor, whose map piece stops the cursor before the post.
constexpr cSceneDesc WithCursorAndMapFirst(cSceneDesc desc) {
    // The chapter-5 desc is copied with the auxiliary cursor on and the map-first find order.
    desc.auxCursor = true;
    desc.findOrder = kFindMapFirst;
    return desc;
}
constexpr cSceneDesc kCh56Cursor = WithCursorAndMapFirst(kCh56);

TEST_P(HiddenObjectSceneTest, TheMapPieceStopsTheCursorUntilTheMapClosesOnAGameStillOpen) {
    PresetSecondPhase(kCh56Cursor, {40, 41});
    ASSERT_TRUE(EnterDesc(kCh56Cursor));
    // Hovering a listed object shows the auxiliary cursor, with parameter 10.
    ASSERT_TRUE(Hover(kCh56Cursor.menu, 40));
    Frames(3);
    ASSERT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_SHOW, 10), 1);

    ClearRecordedEvents();
    // Finding 41 opens the map at location 1 and hides the cursor, and further hovering shows no
    // cursor.
    ASSERT_TRUE(Click(kCh56Cursor.menu, 41));
    EXPECT_EQ(RecordedCountWithParam(EV_ISLAND_MAP_OPEN, 1), 1);
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10), 1);
    ASSERT_TRUE(Hover(kCh56Cursor.menu, 40));
    Frames(10);
    EXPECT_EQ(Count(EV_CURSOR_AUX_SHOW), 0);

    // The map closes on a level with an object left: the cursor comes back, nothing completes.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
    Frames(3);
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_SHOW, 10), 1);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    EXPECT_FALSE(SceneRecord().completed);
}

// ---------------------------------------------------------------------------------------------
// The HUD's requests and the ways out

struct HintCase {
    const char* name;
    int hints;
    bool clearSelection;
    // How many EV_HINT_ON_OBJECT events one EV_HINT_REQUEST must post.
    int expected;
};

TEST_P(HiddenObjectSceneTest, AHintIsAskedOnlyWithHintsLeftAndObjectsToFind) {
    const HintCase cases[] = {
        {"hints and objects", 5, false, 1},
        {"no hints left", 0, false, 0},
        {"nothing to find", 5, true, 0},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDesc(kCh12));
        // Hints are counted on the current chapter's progress, not on the scene's game record.
        profile->GetCurrentChapterProgress().hints = c.hints;
        // Emptying the selection leaves nothing for a hint to point at.
        if (c.clearSelection) Manager().ClearSelection();
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_HINT_REQUEST, nullptr, -1);
        // The object lies open in the scene: the base points the HUD at it.
        EXPECT_EQ(Count(EV_HINT_ON_OBJECT), c.expected);
    }
}

struct IdleCase {
    const char* name;
    const cSceneDesc* desc;
    // The record's completed flag, set before entry.
    bool completed;
    int expected;
};

TEST_P(HiddenObjectSceneTest, IdleShowsTheTipUnlessCompletedOrTheSceneIgnoresIt) {
    const IdleCase cases[] = {
        {"playing", &kCh12, false, 1},
        {"completed", &kCh12, true, 0},
        {"a scene that ignores idling", &kCh34, false, 0},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is written before entry so that the scene reads it when it activates.
        Record(c.desc->chapter, c.desc->game).completed = c.completed;
        ASSERT_TRUE(EnterDesc(*c.desc));
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
        EXPECT_EQ(Count(EV_SHOW_IDLE_TIP), c.expected);
    }
}

TEST_P(HiddenObjectSceneTest, TheTickReportsTheObjectsLeft) {
    ASSERT_TRUE(EnterDesc(kCh12));
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    // The tick reports the objects left as the event parameter: 3 right after kCh12's entry.
    EXPECT_EQ(RecordedCountWithParam(EV_OBJECTS_LEFT, 3), 1);
    // The count drops to 2 as soon as the click lands, without waiting for the flight to arrive.
    ASSERT_TRUE(Click(MENU_CH12, Manager().GetToFind(0)->GetId()));
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    EXPECT_EQ(RecordedCountWithParam(EV_OBJECTS_LEFT, 2), 1);
}

struct BoatCase {
    const char* name;
    const cSceneDesc* desc;
    // Whether the boat re-enables the HUD panel; only kCh56 sets that in its desc.
    bool panelEnabled;
};

TEST_P(HiddenObjectSceneTest, TheBoatFadesToTheShipyardAndPausesTheClock) {
    const BoatCase cases[] = {{"keeps the HUD panel", &kCh12, false}, {"enables the HUD panel", &kCh56, true}};
    for (const BoatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDesc(*c.desc));
        // The panel is disabled first so that the test can tell whether the boat enables it.
        gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(false);
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_UPDATE_BOAT, nullptr, -1);
        EXPECT_EQ(Count(EV_CLOCK_PAUSE), 1);
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
        EXPECT_EQ(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled(), c.panelEnabled);
        // The fade runs to full alpha, and then the shipyard is entered.
        EXPECT_TRUE(WaitForEvent(EV_ENTER_SHIPYARD, 100));
        EXPECT_FLOAT_EQ(Component(MENU_FADER, 0)->GetAlpha(), 1.0f);
        // The panel is restored for the next case.
        gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(true);
    }
}

struct LeaveCase {
    const char* name;
    const cSceneDesc* desc;
    std::vector<int> completedGames;
    // The event that leaving must end with.
    int finish;
    // The fader's alpha expected once the finish event has come.
    float faderAlpha;
};

TEST_P(HiddenObjectSceneTest, LeavingFadesOutWithTheExitTheProfileChoosesOrAFirstHubStays) {
    const LeaveCase cases[] = {
        {"fixed exit", &kCh12, {}, EXIT_LEVEL, 1.0f},
        {"rule, games unfinished", &kCh34, {3}, EXIT_OTHERWISE, 1.0f},
        {"rule, games done", &kCh34, {3, 4}, EXIT_DONE, 1.0f},
        {"first hub stays", &kHub, {}, EV_LEVEL_FADE_DONE, 0.0f},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Games 0-6 of the chapter are reset so that an earlier case's completions do not change
        // the rule. With {3} kCh34 leaves by EXIT_OTHERWISE, and with {3, 4} it leaves by
        // EXIT_DONE.
        for (int g = 0; g < 7; ++g) Record(c.desc->chapter, g).completed = false;
        for (int g : c.completedGames) Record(c.desc->chapter, g).completed = true;
        ASSERT_TRUE(EnterDesc(*c.desc));
        // The stage-complete menu is enabled first so that the test can see leaving disable it.
        gui->GetMenu(MENU_STAGE_COMPLETE)->SetEnabled(true);
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        EXPECT_FALSE(gui->GetMenu(MENU_STAGE_COMPLETE)->IsEnabled());
        EXPECT_TRUE(WaitForEvent(c.finish, 200));
        // Only the chosen finish event may appear; every other way out must stay at zero.
        for (int other : {EXIT_LEVEL, EXIT_DONE, EXIT_OTHERWISE, EV_LEVEL_FADE_DONE}) {
            if (other != c.finish) { EXPECT_EQ(Count(other), 0) << other; }
        }
        EXPECT_FLOAT_EQ(Component(MENU_FADER, 0)->GetAlpha(), c.faderAlpha);
        // Only a scene that stays clears its fade.
        EXPECT_EQ(Count(EV_LEVEL_FADE_CLEARED), c.desc->stays ? 1 : 0);
    }
}

struct HubLayerCase {
    const char* name;
    // The parameter posted with EV_HUB_LAYERS: 0 for at once, 1 for faded.
    int value;
    // components 60 (layer 2), 61 (layer 2, alpha 0.4), 62 (layer 5), 63 (layer 1), 70 (object, layer 0)
    bool visible[5];
    bool enabled[5];
    float alpha[5];
};

TEST_P(HiddenObjectSceneTest, HubModeHidesOrFadesTheListedLayers) {
    const int ids[5] = {60, 61, 62, 63, 70};
    // With 0, components 63 (layer 1) and 70 (layer 0) are hidden and disabled. With 1, components
    // 60, 63 and 70 fade to alpha 0 but stay shown and enabled, 61 keeps 0.4 and 62 on layer 5 is
    // never touched.
    const HubLayerCase cases[] = {
        {"at once", 0, {true, true, true, false, false}, {true, true, true, false, false}, {1.0f, 0.4f, 1.0f, 1.0f, 1.0f}},
        {"faded", 1, {true, true, true, true, true}, {true, true, true, true, true}, {0.0f, 0.4f, 1.0f, 0.0f, 0.0f}},
    };
    for (const HubLayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDesc(kHub));
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_HUB_LAYERS, nullptr, c.value);
        // Either mode switches the click rate off once.
        EXPECT_EQ(Count(EV_CLICK_RATE_OFF), 1);
        // The frames give the fade time to reach its end.
        Frames(120);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(ids[i]);
            const iGUIComponent* component = SceneComponent(ids[i]);
            ASSERT_NE(component, nullptr);
            EXPECT_EQ(component->IsVisible(), c.visible[i]);
            EXPECT_EQ(component->IsEnabled(), c.enabled[i]);
            EXPECT_NEAR(component->GetAlpha(), c.alpha[i], 0.001f);
        }
    }

    // A level is no hub: the event passes it by.
    ASSERT_TRUE(EnterDesc(kCh12));
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_HUB_LAYERS, nullptr, 0);
    EXPECT_EQ(Count(EV_CLICK_RATE_OFF), 0);
    EXPECT_TRUE(SceneComponent(10)->IsVisible());
}

TEST_P(HiddenObjectSceneTest, AnUnloadWithoutALoadLeavesTheCursorAlone) {
    // This scene is never entered, so unregistering it must not hide a cursor.
    cHiddenObjectScene never(kCh34);
    never.Unregister();
    EXPECT_EQ(Count(EV_CURSOR_AUX_HIDE), 0);

    ASSERT_TRUE(EnterDesc(kCh34));
    ClearRecordedEvents();
    cSceneHarness::Leave();
    // Leaving an entered model scene hides the auxiliary cursor once, removes its menu and leaves
    // no object registered.
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10), 1);
    EXPECT_EQ(gui->GetMenu(MENU_CH34), nullptr);
    EXPECT_EQ(Manager().CountRegistered(), 0);
    // A second Unregister after leaving does not hide the cursor again.
    scene->Unregister();
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10), 1);
}

// Each test runs twice, once for each HUD variant, and is named by HudName.
INSTANTIATE_TEST_SUITE_P(Huds, HiddenObjectSceneTest, ::testing::Values(eHud::STAND_IN, eHud::REAL),
                         [](const ::testing::TestParamInfo<eHud>& info) { return std::string(HudName(info.param)); });

}  // namespace
