// The garden hub, entered as the chapter enters it: the ten vegetables, the list of ten that always
// holds the milk and one of key, sundial and boomerang, the jar picked up and put under the goat, the
// teats milked in turn (bleats, the dry-milking dialog with its input lock, the jar filling), the milk's
// hint points, the sailing ship, the solved garden's hub mode and its exits from the profile; and, as
// for every scene, what is left after it goes and what entering again restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game1.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using G1 = cChapter3Game1;

constexpr int C = CHAPTER3_INDEX;
const wchar_t kVegetablesText[] = L"Find the ten vegetables";
const wchar_t kHubText[] = L"The garden: the sparkling ways lead on";
const wchar_t kGoatDialog[] = L"Without a jar the milk runs to waste";
constexpr int kVegetables[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
constexpr int kObjectPhase = G1::FLAG_OBJECTS;
constexpr int kJarPlaced = G1::FLAG_OBJECTS | G1::FLAG_JAR_PLACED;
constexpr int kExitHotspots[] = {G1::GAME2_EXIT, G1::GAME3_EXIT, G1::ISS_EXIT, G1::GAME6_EXIT};
constexpr int kMark0 = 1 << G1::MILK_MARK_FIRST_BIT;

const std::vector<twtools::KeyValue> kTaskTexts{{L"ch2game0task0", kVegetablesText}, {L"ch2game0task1", kHubText}};
const std::vector<twtools::KeyValue> kDialogTexts{{L"stage20dialog0", kGoatDialog}};
const std::vector<twtools::KeyValue> kItemNames{{L"milk", L"Milk"}, {L"key", L"Key"}, {L"sundial", L"Sundial"},
                                                {L"boomerang", L"Boomerang"}};

void InitItems(cInventoryObject& jar, cInventoryObject& other) {
    const D3DXVECTOR2 size(0.1f, 0.1f);
    // The icon as the catalogue writes it, in another case: the scene compares without regard to case.
    jar.Init(ITEM_CHAPTER3_JAR, size, 1, L"data/chapter3/game1/JarU.png", L"pot", 0, -1, size);
    other.Init(2000, size, 1, L"data/chapter2/game1/ropeu.png", L"rope", 0, -1, size);
}

class Chapter3Game1Test : public cChapterObjectSceneTest {
protected:
    Chapter3Game1Test() : cChapterObjectSceneTest(C, MENU_CHAPTER3_GAME1, CHAPTER3_GAME1_INDEX, EV_OBJECT_CLICKED) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogTexts, .itemNames = kItemNames}));
        profile->currentChapter = C;
        InitItems(jar, other);
        // After the harness's reset: the ship's timer joins the fresh list.
        garden = std::make_unique<G1>();
    }
    void TearDown() override {
        Hold(nullptr);
        cSceneHarness::Leave();
        garden.reset();
        cSceneHarness::TearDown();
    }

    cHiddenObjectManager& Manager() override { return garden->GetManager(); }
    ::testing::AssertionResult EnterGarden() { return Enter(*garden, CART_CHAPTER3_GAME1, kEnterStartEarlyClickRate); }
    // A fresh record with these flags (the selection empty; completed as it was), then the garden.
    ::testing::AssertionResult EnterWith(int sprogress) {
        const bool completed = Rec().completed;
        Rec() = cGameProgress();
        Rec().completed = completed;
        Rec().sprogress = sprogress;
        return EnterGarden();
    }
    void Complete(std::initializer_list<int> games) {
        for (int g : games) profile->SetGameCompleted(C, g);
    }
    void Own(cInventoryObject& item) { profile->GetCurrentChapterProgress().ownedItems.push_back(&item); }

    void Hold(cInventoryObject* item) {
        if (profile) profile->heldItem = item;
        g_itemAtCursor = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    iGUIComponent* InCloseUp(int id) const { return Component(MENU_CHAPTER3_GAME1_CLOSEUP, id); }
    bool ShownInCloseUp(int id) const { return InCloseUp(id) && InCloseUp(id)->IsVisible(); }
    bool EnabledInCloseUp(int id) const { return InCloseUp(id) && InCloseUp(id)->IsEnabled(); }
    float Alpha(int id) const { return Part(id) ? Part(id)->GetAlpha() : -1.0f; }
    void OpenCloseUp() {
        gui->ShowMenu(MENU_CHAPTER3_GAME1_CLOSEUP, false, false);
        g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, Part(G1::CLOSEUP_SPOT), MENU_CHAPTER3_GAME1_CLOSEUP);
        Frames(2);
    }
    // A click on whichever teat is shown, through real input.
    ::testing::AssertionResult MilkOnce() {
        const int teat = ShownInCloseUp(G1::TEAT_A) ? G1::TEAT_A : G1::TEAT_B;
        return Click(MENU_CHAPTER3_GAME1_CLOSEUP, teat);
    }
    ::testing::AssertionResult MilkTimes(int n) {
        for (int i = 0; i < n; ++i) {
            ::testing::AssertionResult r = MilkOnce();
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    int Bleats(int sound) const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, sound); }
    D3DXVECTOR2 MilkHint() { return Manager().Find(G1::MILK)->GetHintTarget().point; }

    std::unique_ptr<G1> garden;
    cInventoryObject jar, other;
};

// ---------------------------------------------------------------------------------------------
// The vegetables

TEST_F(Chapter3Game1Test, AFirstVisitAnnouncesTheGardenAndCountsTenVegetablesWithTheRestClosed) {
    ASSERT_TRUE(EnterGarden());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_OFF},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, 0},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    EXPECT_EQ(IdsToFind(), Sorted(kVegetables));
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kVegetablesText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"10");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.136f);
    // The music with an ambience-only scene deferred.
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks[0], 300103);
    EXPECT_EQ(music->tracks[1], 300100);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER3_AMBIENCE5);
    const cSoundSpy::sRecord* deferred = spy->Last(cSoundEngine::CALL_SET_DEFERRED_SCENE);
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->tracks[0], -1);
    EXPECT_EQ(deferred->ambience, SOUND_CHAPTER3_AMBIENCE5);
    // The jar lies there but cannot be taken, the close-up is shut, no exit is open, no cats.
    EXPECT_TRUE(Shown(G1::JAR));
    EXPECT_FALSE(Enabled(G1::JAR));
    EXPECT_FALSE(Enabled(G1::CLOSEUP_SPOT));
    EXPECT_FALSE(Running(G1::GOAT_SPARKLE));
    for (int exit : kExitHotspots) EXPECT_FALSE(Enabled(exit)) << exit;
    EXPECT_FLOAT_EQ(Alpha(G1::CATS), 0.0f);
    // Named objects lie in the garden, but a click on one finds nothing.
    ASSERT_TRUE(Shown(210));
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME1, 210));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_EQ(CountModuleErrorReports(LogLines(), "cChapter3Game1"), 0);
}

TEST_F(Chapter3Game1Test, TheLastVegetableOpensTheListOfTenOnlyWhenItsFlightHasEnded) {
    ASSERT_TRUE(EnterGarden());
    ASSERT_TRUE(FindMany(9));
    EXPECT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, 0);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 0);

    // The tenth: the layer stops taking clicks and both lines fade out at once; the list waits.
    const int found = Count(EV_OBJECT_FOUND);
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Manager().GetToFind(0)->GetComponent(), -1);
    Frames(2);
    ASSERT_EQ(Count(EV_OBJECT_FOUND), found + 1);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_FALSE(counters.empty());
    EXPECT_FALSE(counters.back().request.show);
    EXPECT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, 0);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 0);

    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(2);
    EXPECT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, G1::FLAG_OBJECTS);
    ExpectInOrder({{EV_TASK_LIST_REFRESH}, {EV_OBJECT_FOUND_DONE}});
    const std::vector<int> ids = IdsToFind();
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_TRUE(Has(ids, G1::MILK));
    EXPECT_TRUE(Has(ids, G1::KEY) || Has(ids, G1::SUNDIAL) || Has(ids, G1::BOOMERANG));
    for (int id : ids) EXPECT_FALSE(id >= 100 && id <= 109) << "a vegetable in the list: " << id;
    // The jar and the close-up open.
    Frames(120);
    for (int id : kVegetables) EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Enabled(G1::JAR));
    EXPECT_TRUE(Enabled(G1::CLOSEUP_SPOT));
    EXPECT_TRUE(Running(G1::GOAT_SPARKLE));
}

TEST_F(Chapter3Game1Test, TheSecondForcedObjectFollowsTheDrawOfZeroToNineHundredNinetyNine) {
    const struct {
        int r;
        int forced;
    } cases[] = {{0, G1::KEY},       {300, G1::KEY},       {301, G1::SUNDIAL},
                 {599, G1::SUNDIAL}, {600, G1::BOOMERANG}, {999, G1::BOOMERANG}};
    for (const auto& c : cases) EXPECT_EQ(G1::SecondForcedObject(c.r), c.forced) << c.r;
}

TEST_F(Chapter3Game1Test, EveryObjectListHoldsTheMilkAndOneOfTheThreeOverManySeeds) {
    for (unsigned s = 1; s <= 12; ++s) {
        srand(s);
        ASSERT_TRUE(EnterWith(kObjectPhase));
        const std::vector<int> ids = IdsToFind();
        EXPECT_EQ(ids.size(), 10u) << s;
        EXPECT_TRUE(Has(ids, G1::MILK)) << s;
        EXPECT_TRUE(Has(ids, G1::KEY) || Has(ids, G1::SUNDIAL) || Has(ids, G1::BOOMERANG)) << s;
        // The vegetables are gone at once on entry.
        EXPECT_FALSE(Shown(100)) << s;
    }
}

TEST_F(Chapter3Game1Test, LeavingDuringAPhaseAndComingBackRestoresTheSelectionWithFoundObjectsHidden) {
    for (int sprogress : {0, kObjectPhase}) {
        ASSERT_TRUE(EnterWith(sprogress));
        // Not the milk: it waits in the close-up.
        cHiddenObject* first = nullptr;
        for (cHiddenObject* o : Manager().GetToFindList())
            if (o->GetParentId() != G1::MILK) first = o;
        ASSERT_NE(first, nullptr);
        const int id = first->GetId();
        ASSERT_TRUE(FindObject(first));
        const std::vector<int> before = IdsToFind();
        ASSERT_TRUE(EnterGarden());
        EXPECT_EQ(IdsToFind(), before) << sprogress;
        EXPECT_FALSE(Shown(id)) << sprogress;
    }
}

// ---------------------------------------------------------------------------------------------
// The goat: milking, the jar and the story dialog

TEST_F(Chapter3Game1Test, TheTeatsAlternateAndEachMilkingLocksFurtherClicksForTheFrame) {
    ASSERT_TRUE(EnterWith(kObjectPhase));
    OpenCloseUp();
    EXPECT_TRUE(ShownInCloseUp(G1::TEAT_A));
    EXPECT_FALSE(ShownInCloseUp(G1::TEAT_B));
    EXPECT_FALSE(EnabledInCloseUp(G1::TEAT_B));
    for (int i = 0; i < 4; ++i) {
        const bool onA = i % 2 == 0;
        const int milked = spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HUB_MILKING);
        ASSERT_TRUE(Click(MENU_CHAPTER3_GAME1_CLOSEUP, onA ? G1::TEAT_A : G1::TEAT_B));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HUB_MILKING), milked + 1) << i;
        EXPECT_EQ(ShownInCloseUp(G1::TEAT_A), !onA) << i;
        EXPECT_EQ(EnabledInCloseUp(G1::TEAT_A), !onA) << i;
        EXPECT_EQ(ShownInCloseUp(G1::TEAT_B), onA) << i;
        EXPECT_EQ(EnabledInCloseUp(G1::TEAT_B), onA) << i;
    }
    ExpectInOrder({{EV_CURSOR_OFFSET_MODE, ANY, 1}, {EV_CLICK_RATE_RESET, ANY, -1}});
    // A second milking in the same frame finds the block shown.
    const int milked = spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HUB_MILKING);
    g_eventQueue.PostEvent(EV_HUB_TEAT_A, nullptr, 1);
    g_eventQueue.PostEvent(EV_HUB_TEAT_B, nullptr, 1);
    Frames(2);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HUB_MILKING), milked + 1);
}

TEST_F(Chapter3Game1Test, MilkingWithoutAJarBleatsOnTheSecondClickAndOpensTheDialogOnTheFifth) {
    ASSERT_TRUE(EnterWith(kObjectPhase));
    OpenCloseUp();
    ASSERT_TRUE(MilkTimes(1));
    EXPECT_EQ(Bleats(SOUND_HUB_GOAT) + Bleats(SOUND_HUB_GOAT1), 0);
    // The second click lands on teat B: its bleat, and the mouth shows and hides.
    ASSERT_TRUE(MilkTimes(1));
    EXPECT_EQ(Bleats(SOUND_HUB_GOAT1), 1);
    EXPECT_EQ(Bleats(SOUND_HUB_GOAT), 0);
    Frames(20);
    EXPECT_GT(InCloseUp(G1::MOUTH)->GetAlpha(), 0.5f);
    ASSERT_TRUE(WaitForEvent(EV_HUB_MOUTH_HIDDEN, 200));
    Frames(2);
    EXPECT_FLOAT_EQ(InCloseUp(G1::MOUTH)->GetAlpha(), 0.0f);

    ASSERT_TRUE(MilkTimes(2));
    EXPECT_EQ(Count(EV_SHOW_TIP), 0);
    ASSERT_TRUE(MilkTimes(1));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, kGoatDialog);
    EXPECT_EQ(tips[0].info.height, 125);
    EXPECT_EQ(tips[0].info.ornamentLayout, 2);
    EXPECT_FALSE(tips[0].info.atCursor);
    EXPECT_EQ(garden->DryCount(), 0);
    // For a second no click is taken.
    const int milked = spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HUB_MILKING);
    ASSERT_TRUE(MilkOnce());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HUB_MILKING), milked);
    ASSERT_TRUE(WaitForEvent(EV_STORY_DIALOG_CLOSED, 120));
    Frames(2);
    ASSERT_TRUE(MilkOnce());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HUB_MILKING), milked + 1);
    // The count began again: the second click after the dialog bleats once more.
    ASSERT_TRUE(MilkOnce());
    EXPECT_EQ(Bleats(SOUND_HUB_GOAT) + Bleats(SOUND_HUB_GOAT1), 2);
    EXPECT_EQ(Rec().sprogress, kObjectPhase) << "dry milking marks nothing";
}

TEST_F(Chapter3Game1Test, WithTheJarPlacedItFillsAtFourEightAndTwelveAndOnlyAFullJarCanBeFound) {
    ASSERT_TRUE(EnterWith(kJarPlaced));
    // Entering with the jar placed and no mark shows it empty: mark 0.
    EXPECT_EQ(Rec().sprogress, kJarPlaced | kMark0);
    OpenCloseUp();
    const struct {
        int clicks;  // in all
        int bleatsA, bleatsB;
        bool findable;
    } steps[] = {{3, 0, 0, false}, {4, 1, 0, false}, {8, 1, 0, false},
                 {11, 1, 1, false}, {12, 1, 1, true}, {14, 1, 1, true}};
    int done = 0;
    for (const auto& s : steps) {
        ASSERT_TRUE(MilkTimes(s.clicks - done));
        done = s.clicks;
        EXPECT_EQ(garden->MilkCount(), std::min(s.clicks, G1::MILK_FULL)) << s.clicks;
        EXPECT_EQ(Bleats(SOUND_HUB_GOAT), s.bleatsA) << s.clicks;
        EXPECT_EQ(Bleats(SOUND_HUB_GOAT1), s.bleatsB) << s.clicks;
        EXPECT_EQ(EnabledInCloseUp(G1::CLOSEUP_MILK), s.findable) << s.clicks;
        EXPECT_TRUE(ShownInCloseUp(G1::CLOSEUP_MILK)) << s.clicks;
        EXPECT_TRUE(Shown(G1::SCENE_JAR)) << s.clicks;
        // The mark of every count reached, and none past the full jar.
        EXPECT_NE(Rec().sprogress & (kMark0 << std::min(s.clicks, G1::MILK_FULL)), 0) << s.clicks;
    }
    EXPECT_EQ(Rec().sprogress >> (G1::MILK_MARK_FIRST_BIT + G1::MILK_FULL + 1), 0);
    // The full milk is found like any object: the jar goes from the scene and the close-up.
    const int found = Count(EV_OBJECT_FOUND);
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME1_CLOSEUP, G1::CLOSEUP_MILK));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), found + 1);
    EXPECT_FALSE(Manager().IsToFind(G1::MILK));
    EXPECT_EQ(Rec().sprogress & G1::FLAG_MILK_FOUND, G1::FLAG_MILK_FOUND);
    EXPECT_FALSE(ShownInCloseUp(G1::JAR_FRONT));
    EXPECT_FALSE(Enabled(G1::CLOSEUP_SPOT));
    EXPECT_FALSE(Running(G1::GOAT_SPARKLE));
    Frames(40);
    EXPECT_FLOAT_EQ(Alpha(G1::SCENE_JAR), 0.0f);
    ASSERT_TRUE(EnterGarden());
    EXPECT_FALSE(Shown(G1::SCENE_JAR));
    EXPECT_FALSE(Enabled(G1::CLOSEUP_SPOT));
}

TEST_F(Chapter3Game1Test, TheMilkCountRestoredOnEntryIsTheHighestMarkSoVisitsAddNone) {
    const struct {
        int marks;  // bits above the first mark bit
        int count;
    } cases[] = {{0, 0}, {0b1, 0}, {0b110, 2}, {0b1111, 3}, {0b1000000000000, 12}, {0b1111111111111, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(G1::MilkCountOfMarks(kJarPlaced | (c.marks << G1::MILK_MARK_FIRST_BIT)), c.count) << c.marks;
    // Bits past the jar's last mark (and the sign) are not marks.
    EXPECT_EQ(G1::MilkCountOfMarks(INT_MIN | (1 << 20) | (0b100 << G1::MILK_MARK_FIRST_BIT)), 2);

    ASSERT_TRUE(EnterWith(kJarPlaced));
    OpenCloseUp();
    ASSERT_TRUE(MilkTimes(5));
    const int afterMilking = Rec().sprogress;
    for (int visit = 0; visit < 3; ++visit) {
        ASSERT_TRUE(EnterGarden());
        EXPECT_EQ(garden->MilkCount(), 5) << visit;
        EXPECT_EQ(Rec().sprogress, afterMilking) << visit;
    }
}

TEST_F(Chapter3Game1Test, TheJarIsTakenFromTheGardenUsedOnTheGoatAndPlacedInTheCloseUp) {
    ASSERT_TRUE(EnterWith(kObjectPhase));
    ASSERT_TRUE(Enabled(G1::JAR));
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME1, G1::JAR));
    ExpectInOrder({{EV_PICK_UP_ITEM}});
    // Owned, the jar no longer lies in the garden on the next entry.
    Own(jar);
    ASSERT_TRUE(EnterGarden());
    EXPECT_FALSE(Shown(G1::JAR));

    // Another item on the goat does nothing; the jar opens the close-up and stays in the hand.
    Hold(&other);
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME1, G1::GOAT_TARGET));
    EXPECT_EQ(Count(EV_CLOSEUP_OPEN), 0);
    Hold(&jar);
    g_eventQueue.PostEvent(EV_ITEM_RETURNED, nullptr, -1, 0.5f);
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME1, G1::GOAT_TARGET));
    ExpectInOrder({{EV_CLOSEUP_OPEN, Part(G1::CLOSEUP_SPOT), MENU_CHAPTER3_GAME1_CLOSEUP}});
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(EV_ITEM_RETURNED));

    gui->ShowMenu(MENU_CHAPTER3_GAME1_CLOSEUP, false, false);
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME1_CLOSEUP, G1::JAR_TARGET));
    Hold(nullptr);
    EXPECT_EQ(Rec().sprogress & G1::FLAG_JAR_PLACED, G1::FLAG_JAR_PLACED);
    EXPECT_EQ(Count(EV_ITEM_USED_QUIET), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HUB_JAR_PUT), 1);
    Frames(60);
    for (iGUIComponent* c : {InCloseUp(G1::CLOSEUP_MILK), InCloseUp(G1::JAR_FRONT), Part(G1::SCENE_JAR)}) {
        EXPECT_TRUE(c->IsVisible()) << c->GetId();
        EXPECT_FLOAT_EQ(c->GetAlpha(), 1.0f) << c->GetId();
    }
    EXPECT_FALSE(EnabledInCloseUp(G1::CLOSEUP_MILK));
    // Placed once only.
    Hold(&jar);
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME1_CLOSEUP, G1::JAR_TARGET));
    Hold(nullptr);
    EXPECT_EQ(Count(EV_ITEM_USED_QUIET), 1);
}

TEST_F(Chapter3Game1Test, TheMilksHintPointsAtTheGoatTheTeatsOrTheFullJar) {
    const struct {
        const char* name;
        int sprogress;
        bool open;
        D3DXVECTOR2 point;
    } cases[] = {
        {"closed, no jar", kObjectPhase, false, {0.05f, -0.2983f}},
        {"closed, jar placed", kJarPlaced, false, {0.0577f, -0.3272f}},
        {"open, jar filling", kJarPlaced | (kMark0 << 5), true, {0.0154f, -0.0585f}},
        {"open, jar full", kJarPlaced | (kMark0 << 12), true, {0.0539f, -0.14f}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(c.sprogress));
        if (c.open) OpenCloseUp();
        EXPECT_NEAR(MilkHint().x, c.point.x, 1e-4f) << c.name;
        EXPECT_NEAR(MilkHint().y, c.point.y, 1e-4f) << c.name;
        EXPECT_TRUE(Manager().Find(G1::MILK)->GetHintTarget().direct) << c.name;
    }
}

// A task row asks for a hint with the close-up open: a row of the milk points at the milk where it
// is; any other row has the close-up closed first.
TEST_F(Chapter3Game1Test, AHintFromATaskRowClosesAnOpenCloseUpUnlessTheRowIsTheMilks) {
    constexpr int kRowMenu = 909470;
    constexpr int kRow = 110;
    profile->GetCurrentChapterProgress().hints = 3;
    ASSERT_TRUE(EnterWith(kJarPlaced | (kMark0 << 12)));
    cHiddenObject* other = nullptr;
    for (cHiddenObject* o : Manager().GetToFindList())
        if (o->GetParentId() != G1::MILK) other = o;
    ASSERT_NE(other, nullptr);
    gui->AddMenu(kRowMenu);
    cHotspot* row = gui->AddHotspot(kRowMenu);
    row->Init(0, kRow, D3DXVECTOR2(-0.7f, 0.0f), D3DXVECTOR2(0.1f, 0.05f));
    const struct {
        int tag;
        bool closes;
        cHiddenObject* pointed;
    } cases[] = {{G1::MILK, false, Manager().Find(G1::MILK)}, {other->GetParentId(), true, other}};
    for (const auto& c : cases) {
        OpenCloseUp();
        ASSERT_TRUE(gui->IsMenuShown(MENU_CHAPTER3_GAME1_CLOSEUP)) << c.tag;
        row->SetTag(c.tag);
        const int closes = Count(EV_CLOSEUP_CLOSE);
        const size_t from = g_recorded.size();
        g_eventQueue.PostEvent(EV_HINT_REQUEST, row, -1);
        Frames(2);
        EXPECT_EQ(Count(EV_CLOSEUP_CLOSE) - closes, c.closes ? 1 : 0) << c.tag;
        const int at = RecordedIndexOf(EV_HINT_ON_OBJECT, static_cast<int>(from));
        ASSERT_GE(at, 0) << c.tag;
        EXPECT_EQ(g_recorded[at].data, static_cast<void*>(c.pointed)) << c.tag;
        if (c.closes) continue;
        // The milk's point is the full jar in the open close-up.
        EXPECT_NEAR(MilkHint().x, 0.0539f, 1e-4f);
        EXPECT_NEAR(MilkHint().y, -0.14f, 1e-4f);
    }
    gui->DeleteMenu(kRowMenu);
}

// ---------------------------------------------------------------------------------------------
// Solving the garden and the hub

TEST_F(Chapter3Game1Test, TheLastObjectSolvesTheGardenClosesTheCloseUpAndTurnsItIntoTheHub) {
    // The jar is full: every object of the list can be found.
    ASSERT_TRUE(EnterWith(kJarPlaced | (kMark0 << 12)));
    OpenCloseUp();
    const bool shipListed = Manager().IsToFind(G1::SHIP);
    ASSERT_TRUE(FindAll());
    EXPECT_TRUE(profile->IsGameCompleted(C, CHAPTER3_GAME1_INDEX));
    ExpectInOrder({{EV_CLICK_RATE_OFF},
                   {EV_TASK_LIST_REFRESH},
                   {EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, 0},
                   {EV_CLOSEUP_CLOSE, InCloseUp(2), ANY},
                   {EV_SAVE_ALL},
                   {EV_OBJECT_FOUND_DONE}});
    EXPECT_FALSE(TaskRequests(EV_TASK_LIST_REFRESH).back().request.show);
    EXPECT_TRUE(Rec().activeItems.empty());
    // Every exit is open; the objects fade, the cats come, the ship fades out and comes back.
    for (int exit : kExitHotspots) EXPECT_TRUE(Enabled(exit)) << exit;
    Frames(150);
    EXPECT_FLOAT_EQ(Alpha(G1::CATS), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(210), 0.0f);
    // The ship of the play sails off first; a ship found comes back at once.
    EXPECT_EQ(Count(EV_HUB_SHIP_FADED), shipListed ? 0 : 1);
    EXPECT_TRUE(Shown(G1::SHIP));
    EXPECT_FALSE(Enabled(G1::SHIP));
    EXPECT_FLOAT_EQ(Alpha(G1::SHIP), 1.0f);
    // The stage screen's continue: the scene stays, the fader clears and the second text shows.
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_FADE_CLEARED, 200));
    Frames(2);
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::wstring(texts.back().request.text), kHubText);
    EXPECT_EQ(Entered(), garden.get());
}

TEST_F(Chapter3Game1Test, ASolvedGardenShowsOnlyTheHubAndTheExitsOfUnsolvedScenes) {
    const struct {
        const char* name;
        std::vector<int> completed;
        bool game2, game3, iss, game6;
    } cases[] = {
        {"none", {}, true, true, true, true},
        {"pouring", {CHAPTER3_GAME2_INDEX}, false, true, true, true},
        {"coin", {CHAPTER3_GAME3_INDEX}, true, false, true, true},
        {"line tiles only", {CHAPTER3_GAME4_INDEX}, true, true, true, true},
        {"second hub's two", {CHAPTER3_GAME4_INDEX, CHAPTER3_GAME5_INDEX}, true, true, false, true},
        {"cuckoo", {CHAPTER3_GAME6_INDEX}, true, true, true, false},
    };
    for (const auto& c : cases) {
        for (int g = CHAPTER3_GAME2_INDEX; g <= CHAPTER3_GAME6_INDEX; ++g) Record(C, g).completed = false;
        Complete({CHAPTER3_GAME1_INDEX});
        for (int g : c.completed) Complete({g});
        const int rateOff = Count(EV_CLICK_RATE_OFF);
        ASSERT_TRUE(EnterWith(kJarPlaced | G1::FLAG_MILK_FOUND));
        EXPECT_EQ(Count(EV_CLICK_RATE_OFF), rateOff + 1) << c.name;
        EXPECT_EQ(Enabled(G1::GAME2_EXIT), c.game2) << c.name;
        EXPECT_EQ(Enabled(G1::GAME3_EXIT), c.game3) << c.name;
        EXPECT_EQ(Enabled(G1::ISS_EXIT), c.iss) << c.name;
        EXPECT_EQ(Enabled(G1::GAME6_EXIT), c.game6) << c.name;
        EXPECT_EQ(Running(G1::GAME2_SPARKLE), c.game2) << c.name;
        EXPECT_EQ(Running(G1::ISS_SPARKLE), c.iss) << c.name;
    }
    // No findable picture, the cats, the hub's music, and the second text.
    for (int id : {100, 210, G1::KEY, G1::JAR, G1::SCENE_JAR}) EXPECT_FALSE(Shown(id)) << id;
    EXPECT_FALSE(EnabledInCloseUp(G1::CLOSEUP_MILK));
    EXPECT_FALSE(Enabled(G1::CLOSEUP_SPOT));
    EXPECT_FLOAT_EQ(Alpha(G1::CATS), 1.0f);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks[0], -1);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER3_AMBIENCE7);
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::wstring(texts.back().request.text), kHubText);
    EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
}

// ---------------------------------------------------------------------------------------------
// The ship

TEST_F(Chapter3Game1Test, TheShipsPlaceRunsBetweenItsTwoEndsEachWay) {
    const struct {
        float t;
        int direction;
        D3DXVECTOR2 at;
    } cases[] = {{0.0f, 0, {-0.59f, 0.2791f}}, {1.0f, 0, {-0.39f, 0.2791f}}, {0.5f, 0, {-0.49f, 0.2791f}},
                 {0.0f, 1, {-0.39f, 0.2731f}}, {1.0f, 1, {-0.59f, 0.2731f}}, {0.25f, 1, {-0.44f, 0.2731f}}};
    for (const auto& c : cases) {
        const D3DXVECTOR2 at = G1::ShipPlace(c.t, c.direction);
        EXPECT_NEAR(at.x, c.at.x, 1e-5f) << c.t << " " << c.direction;
        EXPECT_NEAR(at.y, c.at.y, 1e-5f) << c.t << " " << c.direction;
    }
}

TEST_F(Chapter3Game1Test, TheShipSailsRightwardsInPlayAndLeftwardsMirroredInTheHub) {
    ASSERT_TRUE(EnterWith(0));
    Frames(100);
    EXPECT_EQ(garden->ShipDirection(), 0);
    const float x = Part(G1::SHIP)->GetPosition().x;
    EXPECT_GT(x, -0.59f);
    EXPECT_LT(x, -0.39f);
    Frames(100);
    EXPECT_GT(Part(G1::SHIP)->GetPosition().x, x);

    Complete({CHAPTER3_GAME1_INDEX});
    ASSERT_TRUE(EnterWith(kJarPlaced | G1::FLAG_MILK_FOUND));
    Frames(3);
    EXPECT_EQ(garden->ShipDirection(), 1);
    EXPECT_NEAR(Part(G1::SHIP)->GetPosition().x, -0.39f, 0.01f);
    EXPECT_GT(Part(G1::SHIP)->GetCornerUV(0).x, 0.5f) << "mirrored";
    Frames(100);
    EXPECT_LT(Part(G1::SHIP)->GetPosition().x, -0.39f);
    EXPECT_FALSE(Enabled(G1::SHIP));
}

TEST_F(Chapter3Game1Test, AFoundShipStopsSailing) {
    ASSERT_TRUE(EnterWith(kObjectPhase));
    for (unsigned s = 2; s < 40 && !Manager().IsToFind(G1::SHIP); ++s) {
        srand(s);
        ASSERT_TRUE(EnterWith(kObjectPhase));
    }
    ASSERT_TRUE(Manager().IsToFind(G1::SHIP));
    ASSERT_TRUE(FindObject(Manager().Find(G1::SHIP)));
    const D3DXVECTOR2 at = Part(G1::SHIP)->GetPosition();
    Frames(100);
    EXPECT_EQ(Part(G1::SHIP)->GetPosition(), at);
}

// ---------------------------------------------------------------------------------------------
// What the garden leaves behind, on both HUDs

enum class eGarden { VEGETABLES, MILKING, HUB };

struct LeaveCase {
    const char* name;
    eGarden state;
};

const LeaveCase kLeaveCases[] = {
    {"Vegetables", eGarden::VEGETABLES}, {"Milking", eGarden::MILKING}, {"Hub", eGarden::HUB}};
constexpr int kMenus[] = {MENU_CHAPTER3_GAME1, MENU_CHAPTER3_GAME1_CLOSEUP};

// The garden's leave suites, over their cases on both HUDs.
template <class Case>
class cGardenLeaveSuite : public cSceneLeaveSuite<Case, G1> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(
            this->WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogTexts, .itemNames = kItemNames}));
        this->profile->currentChapter = C;
        this->profile->skipTutorial = true;
    }
    cGameProgress& Rec() { return this->Record(C, CHAPTER3_GAME1_INDEX); }
    ::testing::AssertionResult EnterGarden() {
        return this->Enter(*this->scene, CART_CHAPTER3_GAME1, kEnterStartEarlyClickRate);
    }
};

class Chapter3Game1LeavesNothing : public cGardenLeaveSuite<LeaveCase> {
protected:
    eGarden State() const { return Param().state; }
    void Prepare() {
        switch (State()) {
        case eGarden::VEGETABLES: break;
        case eGarden::MILKING: Rec().sprogress = kJarPlaced; break;
        case eGarden::HUB:
            Rec().sprogress = kJarPlaced | G1::FLAG_MILK_FOUND;
            profile->SetGameCompleted(C, CHAPTER3_GAME1_INDEX);
            break;
        }
    }
    // A find started and still on its way to the panel; its id.
    int StartFind() {
        cHiddenObject* object = nullptr;
        for (cHiddenObject* o : scene->GetManager().GetToFindList())
            if (o->GetParentId() != G1::MILK) object = o;
        if (!object) return -1;
        const int found = Count(EV_OBJECT_FOUND);
        g_eventQueue.PostEvent(EV_OBJECT_CLICKED, object->GetComponent(), -1);
        Frames(2);
        EXPECT_EQ(Count(EV_OBJECT_FOUND), found + 1);
        return object->GetId();
    }
    void StartChains() {
        switch (State()) {
        case eGarden::VEGETABLES: ASSERT_GE(StartFind(), 0); break;
        case eGarden::MILKING:
            // The HUD's list rows have faded in. A bleat whose mouth waits to hide, a jet flashing, a
            // find flying; the dry dialog's lock is a test of its own.
            Frames(300);
            gui->ShowMenu(MENU_CHAPTER3_GAME1_CLOSEUP, false, false);
            for (int i = 0; i < 4; ++i) {
                g_eventQueue.PostEvent(i % 2 ? EV_HUB_TEAT_B : EV_HUB_TEAT_A, nullptr, 1);
                Frames(2);
            }
            ASSERT_TRUE(g_eventQueue.IsDelayedEventPending(EV_HUB_MOUTH_HIDE));
            g_eventQueue.PostEvent(EV_HUB_JET_A, nullptr, -1);
            Frames(2);
            ASSERT_GE(StartFind(), 0);
            break;
        case eGarden::HUB:
            Frames(100);
            ASSERT_TRUE(Hover(MENU_CHAPTER3_GAME1, G1::GAME2_EXIT));
            ASSERT_GT(Count(EV_EXIT_HOVER), 0);
            break;
        }
    }
};

TEST_P(Chapter3Game1LeavesNothing, UnregisteringAWhollyNewGardenIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter3Game1LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterGarden());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G1::Desc().sounds);
}

TEST_P(Chapter3Game1LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    Prepare();
    ASSERT_TRUE(EnterGarden());
    if (State() == eGarden::HUB) {
        ASSERT_TRUE(Component(MENU_CHAPTER3_GAME1, G1::GAME2_EXIT)->IsEnabled());
        profile->SetGameCompleted(C, CHAPTER3_GAME2_INDEX);
        ASSERT_TRUE(EnterGarden());
        EXPECT_FALSE(Component(MENU_CHAPTER3_GAME1, G1::GAME2_EXIT)->IsEnabled());
        EXPECT_TRUE(Component(MENU_CHAPTER3_GAME1, G1::GAME3_EXIT)->IsEnabled());
        return;
    }
    const int id = StartFind();
    ASSERT_GE(id, 0);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterGarden());
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    EXPECT_FALSE(Component(MENU_CHAPTER3_GAME1, id)->IsVisible());
}

TEST_P(Chapter3Game1LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    Prepare();
    const int sprogress = Rec().sprogress;
    MakeHostile(Rec());
    // The phase the case stands for, with every other bit hostile.
    Rec().sprogress = sprogress | INT_MIN;
    ASSERT_TRUE(EnterGarden());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER3_GAME1));
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    EXPECT_GE(scene->MilkCount(), 0);
    EXPECT_LE(scene->MilkCount(), G1::MILK_FULL);
    // Two found-hint entries name no component: each is reported and skipped (5 is the flies').
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter3Game1", 1157), 2);
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER3_GAME1), nullptr);
}

TW_LEAVE_SUITE(Garden, Chapter3Game1LeavesNothing, ::testing::ValuesIn(kLeaveCases));

// The dry-milking dialog holds the input for a second. It opens in the object phase while no jar
// stands under the goat, whether the player owns the jar or not; there its lock goes with the scene.
struct DialogCase {
    const char* name;
    bool jarOwned;
};

const DialogCase kDialogCases[] = {{"NoJar", false}, {"JarOwned", true}};

class Chapter3Game1DialogLock : public cGardenLeaveSuite<DialogCase> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(cGardenLeaveSuite<DialogCase>::BeforeScene());
        InitItems(jar, other);
        if (Param().jarOwned) profile->GetCurrentChapterProgress().ownedItems.push_back(&jar);
    }

    cInventoryObject jar, other;
};

TEST_P(Chapter3Game1DialogLock, TheDialogsLockEndsWithTheScene) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    Rec().sprogress = kObjectPhase;
    ASSERT_TRUE(EnterGarden());
    Frames(300);
    // The goat can be milked here, and the jar is not in the garden once owned.
    ASSERT_TRUE(Component(MENU_CHAPTER3_GAME1, G1::CLOSEUP_SPOT)->IsEnabled());
    EXPECT_EQ(Component(MENU_CHAPTER3_GAME1, G1::JAR)->IsVisible(), !Param().jarOwned);
    gui->ShowMenu(MENU_CHAPTER3_GAME1_CLOSEUP, false, false);
    const size_t tips = Tips().size();
    for (int i = 0; i < 5; ++i) {
        g_eventQueue.PostEvent(i % 2 ? EV_HUB_TEAT_B : EV_HUB_TEAT_A, nullptr, 1);
        Frames(2);
    }
    ASSERT_EQ(Tips().size(), tips + 1);
    EXPECT_EQ(Tips().back().text, kGoatDialog);
    ASSERT_TRUE(scene->Kit().IsInputBlocked());
    ASSERT_TRUE(g_eventQueue.IsDelayedEventPending(EV_STORY_DIALOG_CLOSED));
    LeaveAsASwitchDoes(kMenus);
    ExpectNothingLeft(menus, kMenus, G1::Desc().sounds);
}

TW_LEAVE_SUITE(Garden, Chapter3Game1DialogLock, ::testing::ValuesIn(kDialogCases));

}  // namespace
