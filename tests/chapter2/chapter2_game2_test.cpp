// The opossum's clearing, entered as the chapter enters it: the nine things of phase one and their
// counter, the list of phase two that always holds the opossum and the watermelon, re-entry in every
// state of the record (a hostile one included), the opossum that runs from the cursor between the
// holes (and waits while neither hole can take it), the hole markers and their dialog, the coconut
// in either hole, ducking, the opossum's own find value, hints, completion, and what leaving takes
// along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Game2.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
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
using G2 = cChapter2Game2;

// Both texts are written as the scene's strings in SetUp and compared with what the scene sends,
// so a test fails if the scene reads the task or the hole dialog from the wrong key.
const wchar_t kTaskText[] = L"Find the nine lost things";
const wchar_t kHoleDialog[] = L"Something moves down there";
// The nine phase-one objects. Tests compare the sorted to-find list against these ids and check
// that each is hidden once phase two starts.
constexpr int kThings[] = {300, 302, 303, 304, 305, 306, 307, 308, 309};
// Record values for "phase one done, left hole plugged" and "phase one done, right hole plugged".
// Tests enter with them and also expect them as sprogress after the coconut goes into that hole.
constexpr int kPlugged[] = {G2::PHASE_ONE_DONE | G2::LEFT_PLUGGED, G2::PHASE_ONE_DONE | G2::RIGHT_PLUGGED};

// Written by WriteTexts before the scene is built, so the scene finds them when it enters.
const std::vector<twtools::KeyValue> kTasks = {{L"ch1game1task0", kTaskText}};
const std::vector<twtools::KeyValue> kDialogs = {{L"stage11dialog0", kHoleDialog}};
const std::vector<twtools::KeyValue> kItemNames = {
    {L"oppossum", L"Opossum"}, {L"watermelon", L"Watermelon"}, {L"daisy", L"Daisy"}};

// The coconut gets the scene's own item id and icon. The second item has a different id (9) and
// game index, and serves as the item both holes must refuse. Each SetUp calls this again, so every
// test starts with fresh objects.
void InitItems(cInventoryObject& coconut, cInventoryObject& other) {
    coconut.Init(ITEM_CHAPTER2_COCONUT, D3DXVECTOR2(0.1f, 0.1f), 1, G2::COCONUT_ICON, L"coconut", CHAPTER2_GAME2_INDEX,
                 -1, D3DXVECTOR2(0.1f, 0.1f));
    other.Init(9, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter2/game1/rodu.png", L"rod", 0, -1, D3DXVECTOR2(0.1f, 0.1f));
}

// The base is given the chapter, the scene's menu, the game index and EV_OBJECT_CLICKED as the
// click event, so its find and click helpers drive this scene.
class Chapter2Game2Test : public cChapterObjectSceneTest {
protected:
    Chapter2Game2Test()
        : cChapterObjectSceneTest(CHAPTER2_INDEX, MENU_CHAPTER2_GAME2, CHAPTER2_GAME2_INDEX, EV_OBJECT_CLICKED) {}

    // The harness is set up first, then the texts, then the current chapter and the items. The
    // scene is constructed last, so everything it reads at construction already exists.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTasks, .dialogs = kDialogs, .itemNames = kItemNames}));
        profile->currentChapter = CHAPTER2_INDEX;
        InitItems(coconut, rod);
        // Its duck timer joins the timer table that SetUp has just emptied.
        scene = std::make_unique<G2>();
    }
    // The held item and the input filter are dropped first so no click stays filtered. The scene
    // leaves while it still exists, and only after it is destroyed does the harness tear down.
    void TearDown() override {
        Hold(nullptr);
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterClearing() { return Enter(*scene, CART_CHAPTER2_GAME2); }
    // A fresh record in the state, entered again.
    ::testing::AssertionResult EnterWith(int sprogress) {
        // The record is reset to its defaults before sprogress is set, so found and active lists
        // from an earlier loop pass do not carry over. Events and payloads are cleared so later
        // counts cover only this entry.
        Rec() = cGameProgress();
        Rec().sprogress = sprogress;
        ClearRecordedEvents();
        ClearScenePayloads();
        return EnterClearing();
    }

    // Lets the base class's helpers (FindMany, FindObject, IdsToFind) work on this scene's object
    // manager.
    cHiddenObjectManager& Manager() override { return scene->GetManager(); }

    // The item is set on both the profile and the global cursor pointer. While something is held,
    // input goes only to TAG_ITEM_TARGET components; passing nullptr clears both and lifts the
    // filter.
    void Hold(cInventoryObject* item) {
        if (profile) profile->heldItem = item;
        g_itemAtCursor = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    ::testing::AssertionResult ClickHolding(cInventoryObject* item, int component) {
        // The item is held only for this one click and is released even when the click fails, so
        // later clicks are never filtered by a leftover tag.
        Hold(item);
        ::testing::AssertionResult r = Click(MENU_CHAPTER2_GAME2, component);
        Hold(nullptr);
        return r;
    }

    iGUIComponent* Opossum() const { return Part(G2::OPOSSUM); }
    // HolePlace is the opossum's position at a hole. Adding half its width and subtracting half
    // its height gives where its centre would be there: a size of (0.1, 0.2) shifts the point by
    // (0.05, -0.1).
    D3DXVECTOR2 CentreAt(int hole) const {
        const D3DXVECTOR2 size = Opossum()->GetSize();
        return G2::HolePlace(hole) + D3DXVECTOR2(size.x / 2.0f, -size.y / 2.0f);
    }
    // Each axis may differ by under 1e-4, which absorbs float rounding in positions computed by
    // the scene.
    bool NearPoint(const D3DXVECTOR2& a, const D3DXVECTOR2& b) const {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
    }
    // The point the hint system would aim at for the opossum's object; tests compare it with a
    // fixed point per hole.
    D3DXVECTOR2 HintPoint() { return Manager().Find(G2::OPOSSUM)->GetHintTarget().point; }
    // A place on the scene far from both holes and from every object the tests click.
    static D3DXVECTOR2 Away() { return D3DXVECTOR2(0.55f, 0.25f); }

    // Steps at most maxFrames frames, stopping early once done holds. done is checked once more on
    // return, so a condition first reached on the last frame still counts.
    template <class F>
    bool FramesUntil(F&& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    // State, place, enabled flag and position must all agree. An opossum that is still moving or
    // fading in does not pass.
    bool SittingAt(int hole) {
        return scene->OpossumState() == G2::SITTING && scene->Place() == hole && Opossum()->IsEnabled() &&
               NearPoint(Opossum()->GetPosition(), G2::HolePlace(hole));
    }
    // The pointer on the opossum: it vanishes; the pointer goes away and it comes up at the other hole.
    ::testing::AssertionResult ScareAndWait(int hole) {
        // Moving the pointer onto its centre is expected to start vanishing with no frame stepped.
        // The pointer is then moved away so the other hole is free, and up to 200 frames are
        // allowed for it to come up.
        PointAtWorld(Opossum()->GetCenter());
        if (scene->OpossumState() != G2::VANISHING) return ::testing::AssertionFailure() << "it did not vanish";
        PointAtWorld(Away());
        if (!FramesUntil([&] { return scene->OpossumState() == G2::SITTING; }, 200))
            return ::testing::AssertionFailure() << "it never came up";
        if (!SittingAt(hole)) return ::testing::AssertionFailure() << "it came up at place " << scene->Place();
        return ::testing::AssertionSuccess();
    }

    // A new scene for each test, built in SetUp and destroyed in TearDown after it has left.
    std::unique_ptr<G2> scene;
    cInventoryObject coconut;
    cInventoryObject rod;
};

// ---------------------------------------------------------------------------------------------
// Phase one

TEST_F(Chapter2Game2Test, AFirstVisitAnnouncesTheClearingAndAsksForTheNineThingsWithACounter) {
    // The pointer is put away from both holes before entering, so the opossum is not scared on the
    // first frame.
    PointAtWorld(Away());
    ASSERT_TRUE(EnterClearing());
    // The entry sequence: HUD panel and mode, the back button to game one, a cleared task panel,
    // stage 1 started, the level entered and shown, then the task text followed by the counter.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER2_BACK_GAME1},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, 1},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // Phase one lists exactly the nine things and sends no list refresh.
    EXPECT_EQ(IdsToFind(), Sorted(kThings));
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 0);

    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at nine, the number still to find, and sits at a fixed place.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"9");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.x, -0.731f);
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.1f);
    EXPECT_FLOAT_EQ(counters[0].request.partnerCounterPosition.y, -0.1f);

    // The coconut lies there but cannot be taken yet; the holes take it; the markers are off.
    EXPECT_TRUE(Shown(G2::COCONUT));
    EXPECT_FALSE(Enabled(G2::COCONUT));
    EXPECT_TRUE(Enabled(G2::LEFT_TARGET));
    EXPECT_TRUE(Enabled(G2::RIGHT_TARGET));
    EXPECT_FALSE(Enabled(G2::LEFT_DIALOG));
    EXPECT_FALSE(Enabled(G2::RIGHT_DIALOG));
    EXPECT_FLOAT_EQ(Part(G2::LEFT_COCONUT)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Part(G2::RIGHT_COCONUT)->GetAlpha(), 0.0f);
    // The sparkle animation runs from the first frame of the entry.
    EXPECT_TRUE(Running(G2::SPARKLE));
    // The opossum sits at the right hole with no click of its own.
    EXPECT_TRUE(SittingAt(G2::AT_RIGHT));
    // In phase one the opossum is not on the to-find list, sends no click event (-1), and carries
    // the special found value as its tag.
    EXPECT_FALSE(Manager().IsToFind(G2::OPOSSUM));
    EXPECT_EQ(Opossum()->GetEventId(iGUIComponent::EVENT_CLICK), -1);
    EXPECT_EQ(Opossum()->GetTag(), FOUND_VALUE_SPECIAL);
    // The melon and the grapes are only pictures.
    for (int id : {G2::MELON, G2::GRAPES}) {
        // Neither picture is a managed object, and neither has a positive click event id.
        EXPECT_EQ(Manager().Find(id), nullptr) << id;
        EXPECT_LE(Part(id)->GetEventId(iGUIComponent::EVENT_CLICK), 0) << id;
    }

    // The last scene-music call made on entry: six track slots, the unused ones -1, plus the
    // chapter's ambience.
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks, (std::vector<int>{300102, 300103, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_CHAPTER2_AMBIENCE7);
}

TEST_F(Chapter2Game2Test, TheLastThingArrivingStartsTheListWithTheOpossumAndTheWatermelon) {
    // Three rand seeds, since the phase-two draw uses rand. Each pass re-enters from a fresh
    // record.
    for (unsigned s : {1u, 5u, 99u}) {
        SCOPED_TRACE(s);
        srand(s);
        PointAtWorld(Away());
        ASSERT_TRUE(EnterWith(0));
        // After eight finds sprogress is still 0; only the ninth find sets the phase flag.
        ASSERT_TRUE(FindMany(8));
        EXPECT_EQ(Rec().sprogress, 0);
        ClearRecordedEvents();
        ClearScenePayloads();
        ASSERT_TRUE(FindMany(1));

        EXPECT_EQ(Rec().sprogress, G2::PHASE_ONE_DONE);
        // The ninth arrival refreshes the task list before the find completes, so the HUD gets the
        // phase-two list in the same find.
        ExpectInOrder({{EV_OBJECT_ARRIVED}, {EV_TASK_LIST_REFRESH}, {EV_OBJECT_FOUND_DONE}});
        const std::vector<int> listed = IdsToFind();
        // Ten list entries, every one in GROUP_LIST; the phase-one things are hidden and the
        // coconut can now be taken.
        EXPECT_EQ(listed.size(), 10u);
        EXPECT_TRUE(Has(listed, G2::OPOSSUM));
        EXPECT_TRUE(Has(listed, G2::WATERMELON));
        for (cHiddenObject* o : Manager().GetToFindList()) EXPECT_EQ(o->GetGroup(), GROUP_LIST) << o->GetId();
        for (int id : kThings) EXPECT_FALSE(Shown(id)) << id;
        EXPECT_TRUE(Enabled(G2::COCONUT));

        // Saved with the first find: entered again, the same list comes back.
        PointAtWorld(Away());
        // The opossum cannot be found before a hole is plugged, so the first listed object that is
        // not the opossum is found. Entering again must bring back the same remaining list, which
        // shows the list was saved with that find.
        ASSERT_TRUE(FindObject(Manager().GetToFind(0)->GetId() == G2::OPOSSUM ? Manager().GetToFind(1)
                                                                              : Manager().GetToFind(0)));
        const std::vector<int> left = IdsToFind();
        ASSERT_TRUE(EnterClearing());
        EXPECT_EQ(IdsToFind(), left);
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// The draw of phase two

TEST_F(Chapter2Game2Test, TheDrawPicksTheSecondForcedObjectByItsRange) {
    // r is the draw value and id the expected second forced object.
    struct DrawCase {
        int r;
        int id;
    };
    // Each range is checked at both ends: 0–300 gives the watermelon, 301–600 the caterpillar,
    // 601–999 the daisy.
    const DrawCase cases[] = {{0, G2::WATERMELON},   {300, G2::WATERMELON}, {301, G2::CATERPILLAR},
                              {600, G2::CATERPILLAR}, {601, G2::DAISY},      {999, G2::DAISY}};
    for (const DrawCase& c : cases) EXPECT_EQ(G2::SecondForced(c.r), c.id) << c.r;

    // Whatever the draw, ten objects of the list, the opossum and the watermelon among them, never
    // the melon or the grapes.
    for (unsigned s = 1; s <= 12; ++s) {
        SCOPED_TRACE(s);
        srand(s);
        ASSERT_TRUE(EnterWith(G2::PHASE_ONE_DONE));
        const std::vector<int> listed = IdsToFind();
        EXPECT_EQ(listed.size(), 10u);
        for (int id : {G2::OPOSSUM, G2::WATERMELON}) EXPECT_TRUE(Has(listed, id)) << id;
        for (int id : {G2::MELON, G2::GRAPES}) EXPECT_FALSE(Has(listed, id)) << id;
        // Every listed id lies between 200 and 234, or is the opossum.
        for (int id : listed) EXPECT_TRUE(id >= 200 && (id <= 234 || id == G2::OPOSSUM)) << id;
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// Re-entry by the record

struct EntryCase {
    const char* name;
    int sprogress;
    bool coconutOwned;
    bool coconutShown, coconutEnabled;
    float leftCoconut, rightCoconut;
    bool targetsEnabled;
    int opossumHole;
    bool clickable;
};

TEST_F(Chapter2Game2Test, EnteringSetsUpTheCoconutTheHolesAndTheOpossumFromTheRecord) {
    // The case named for both flags expects the same as the left-plugged case. In every plugged
    // case the opossum sits at the hole that is not plugged.
    const EntryCase cases[] = {
        {"phase one", 0, false, true, false, 0.0f, 0.0f, true, G2::AT_RIGHT, false},
        {"phase two", 1, false, true, true, 0.0f, 0.0f, true, G2::AT_RIGHT, false},
        {"phase two, coconut taken", 1, true, false, false, 0.0f, 0.0f, true, G2::AT_RIGHT, false},
        {"left hole plugged", kPlugged[0], false, false, false, 1.0f, 0.0f, false, G2::AT_RIGHT, true},
        {"right hole plugged", kPlugged[1], false, false, false, 0.0f, 1.0f, false, G2::AT_LEFT, true},
        {"both flags: the left one holds", 7, false, false, false, 1.0f, 0.0f, false, G2::AT_RIGHT, true},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The coconut is removed on each pass, so only the case that owns it has it in the
        // inventory.
        profile->RemoveInventoryItem(ITEM_CHAPTER2_COCONUT);
        if (c.coconutOwned) profile->AddInventoryItem(&coconut, true);
        PointAtWorld(Away());
        ASSERT_TRUE(EnterWith(c.sprogress));

        EXPECT_EQ(Shown(G2::COCONUT), c.coconutShown);
        EXPECT_EQ(Enabled(G2::COCONUT), c.coconutEnabled);
        EXPECT_FLOAT_EQ(Part(G2::LEFT_COCONUT)->GetAlpha(), c.leftCoconut);
        EXPECT_FLOAT_EQ(Part(G2::RIGHT_COCONUT)->GetAlpha(), c.rightCoconut);
        EXPECT_EQ(Enabled(G2::LEFT_TARGET), c.targetsEnabled);
        EXPECT_EQ(Enabled(G2::RIGHT_TARGET), c.targetsEnabled);
        // Where the opossum stands after entry; when it is clickable, the hint and the duck timer
        // are checked as well.
        EXPECT_TRUE(NearPoint(Opossum()->GetPosition(), G2::HolePlace(c.opossumHole)));
        EXPECT_EQ(Opossum()->GetEventId(iGUIComponent::EVENT_CLICK), c.clickable ? EV_OBJECT_CLICKED : -1);
        if (c.clickable) {
            // A hint points at the hole it sits at; ducking is ready at once.
            const D3DXVECTOR2 hint = c.opossumHole == G2::AT_LEFT ? D3DXVECTOR2(-0.3657f, -0.3464f)
                                                                   : D3DXVECTOR2(-0.1309f, -0.3503f);
            EXPECT_TRUE(NearPoint(HintPoint(), hint));
            // The duck timer starts past DUCK_PAUSE, so the first approach after entry ducks at
            // once rather than waiting.
            EXPECT_GT(scene->DuckElapsed(), G2::DUCK_PAUSE);
        }
        // The first phase's counter, or the list.
        const bool phaseTwo = c.sprogress & G2::PHASE_ONE_DONE;
        EXPECT_EQ(Count(EV_TASK_COUNTER), phaseTwo ? 0 : 1);
        EXPECT_EQ(TaskRequests(EV_TASK_LIST_REFRESH).size(), phaseTwo ? 1u : 0u);
        for (int id : kThings) EXPECT_EQ(Shown(id), !phaseTwo) << id;
        // Entering must not change the record.
        EXPECT_EQ(Rec().sprogress, c.sprogress);
        Leave();
    }
}

// Four of nine are found before entering again, so the counter must read 9 − 4 = 5.
TEST_F(Chapter2Game2Test, ReEnteringPhaseOneKeepsTheFoundThingsHiddenAndCountsTheRest) {
    PointAtWorld(Away());
    ASSERT_TRUE(EnterClearing());
    ASSERT_TRUE(FindMany(4));
    std::vector<int> found;
    // Ids found in the first entry, used to check they stay hidden and disabled after re-entry.
    for (int i = 0; i < Manager().CountFound(); ++i) found.push_back(Manager().GetFound(i)->GetId());
    ASSERT_EQ(found.size(), 4u);
    ClearScenePayloads();
    ASSERT_TRUE(EnterClearing());
    EXPECT_EQ(Manager().CountToFind(), 5);
    for (int id : found) {
        EXPECT_FALSE(Shown(id)) << id;
        EXPECT_FALSE(Enabled(id)) << id;
    }
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"5");
}

// active and original are written straight into the record's lists before entry.
struct HostileCase {
    const char* name;
    int sprogress;
    std::vector<int> active;
    std::vector<int> original;
};

// Each record lists ids from the other phase or ids the scene does not have. Entry must drop them
// and build the list its phase needs.
TEST_F(Chapter2Game2Test, ARecordListingTheOtherPhaseOrUnknownIdsIsDrawnAfresh) {
    const HostileCase cases[] = {
        {"phase one listing animals", 0, {G2::OPOSSUM, 200, 201}, {G2::OPOSSUM}},
        {"phase two listing things", G2::PHASE_ONE_DONE, {300, 302, 202}, {300}},
        {"phase two, unknown ids", G2::PHASE_ONE_DONE, {99999, -4}, {123456}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = c.sprogress;
        Rec().activeItems = c.active;
        Rec().originalActiveItems = c.original;
        PointAtWorld(Away());
        ASSERT_TRUE(EnterClearing());
        const std::vector<int> listed = IdsToFind();
        if (c.sprogress & G2::PHASE_ONE_DONE) {
            EXPECT_EQ(listed.size(), 10u);
            for (int id : {G2::OPOSSUM, G2::WATERMELON}) EXPECT_TRUE(Has(listed, id)) << id;
            for (cHiddenObject* o : Manager().GetToFindList()) EXPECT_EQ(o->GetGroup(), GROUP_LIST) << o->GetId();
        } else {
            EXPECT_EQ(listed, Sorted(kThings));
        }
        // Everything to find can be seen and clicked.
        for (cHiddenObject* o : Manager().GetToFindList()) {
            EXPECT_TRUE(o->GetComponent()->IsVisible()) << o->GetId();
            // The opossum is left out of the enabled check because it has no click until a hole is
            // plugged.
            if (o->GetId() != G2::OPOSSUM) {
                EXPECT_TRUE(o->GetComponent()->IsEnabled()) << o->GetId();
            }
        }
        Leave();
    }
}

// One found hint is the scene's bonus spot and one is an id the scene does not know. The known
// spot stays hidden, disabled and on the scene's negative layer, and exactly one error report is
// counted for the scene.
TEST_F(Chapter2Game2Test, AFoundBonusSpotStaysHiddenAndAMissingOneIsReported) {
    Rec().foundHints = {G2::BONUS_SPOT, 777777};
    ASSERT_TRUE(EnterClearing());
    EXPECT_FALSE(Shown(G2::BONUS_SPOT));
    EXPECT_FALSE(Enabled(G2::BONUS_SPOT));
    EXPECT_EQ(Part(G2::BONUS_SPOT)->GetLayer(), -CHAPTER2_GAME2_INDEX);
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter2Game2", 1300), 1);
}

// ---------------------------------------------------------------------------------------------
// The hiding game

TEST_F(Chapter2Game2Test, TheOpossumRunsFromTheCursorToTheOtherHoleAndBack) {
    // Entering phase two with the pointer away puts it at the right hole with nothing scared yet.
    PointAtWorld(Away());
    ASSERT_TRUE(EnterWith(G2::PHASE_ONE_DONE));
    ASSERT_TRUE(SittingAt(G2::AT_RIGHT));
    spy->Clear();
    ClearRecordedEvents();

    // Hiding from the right hole plays the right-side hide sound once, at a volume between 0.8 and
    // 1.0.
    ASSERT_TRUE(ScareAndWait(G2::AT_LEFT));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_OPOSSUM_HIDE_RIGHT), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_OPOSSUM_HIDE), 0);
    const cSoundSpy::sRecord* sound = spy->Last(cSoundEngine::CALL_PLAY_SFX);
    ASSERT_NE(sound, nullptr);
    EXPECT_GE(sound->volume, 0.8f);
    EXPECT_LE(sound->volume, 1.0f);
    // Gone from the right, coming up at the left, then up at the left. The hint point follows it
    // to the left hole.
    ExpectInOrder({{EV_OPOSSUM_GONE_RIGHT}, {EV_OPOSSUM_COME_UP_LEFT}, {EV_OPOSSUM_UP_LEFT}});
    EXPECT_TRUE(NearPoint(HintPoint(), D3DXVECTOR2(-0.3657f, -0.3464f)));
    EXPECT_FLOAT_EQ(Opossum()->GetAlpha(), 1.0f);

    spy->Clear();
    // Hiding from the left plays the plain hide sound, and the hint returns to the right hole's
    // point.
    ASSERT_TRUE(ScareAndWait(G2::AT_RIGHT));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_OPOSSUM_HIDE), 1);
    EXPECT_TRUE(NearPoint(HintPoint(), D3DXVECTOR2(-0.1309f, -0.3503f)));
    // It stays as big as it was made.
    EXPECT_TRUE(NearPoint(Opossum()->GetPosition(), G2::HolePlace(G2::AT_RIGHT)));
}

struct StillCase {
    const char* name;
    int sprogress;
    bool tipShown;
};

// Phase one, and phase two with the tip window open: in both, the pointer on the opossum for 100
// frames must not move it or play any sound.
TEST_F(Chapter2Game2Test, TheOpossumStaysInPhaseOneAndWhileTheTipWindowIsOpen) {
    const StillCase cases[] = {{"phase one", 0, false}, {"tip window open", G2::PHASE_ONE_DONE, true}};
    for (const StillCase& c : cases) {
        SCOPED_TRACE(c.name);
        PointAtWorld(Away());
        ASSERT_TRUE(EnterWith(c.sprogress));
        // The stand-in HUD has no tip window of its own.
        const bool ownTipWindow = c.tipShown && !gui->GetMenu(MENU_TIP_WINDOW);
        if (ownTipWindow) gui->AddMenu(MENU_TIP_WINDOW);
        if (c.tipShown) gui->ShowMenu(MENU_TIP_WINDOW, false, false);
        ASSERT_EQ(gui->IsMenuShown(MENU_TIP_WINDOW), c.tipShown);
        spy->Clear();
        PointAtWorld(Opossum()->GetCenter());
        Frames(100);
        EXPECT_TRUE(SittingAt(G2::AT_RIGHT));
        EXPECT_FLOAT_EQ(Opossum()->GetAlpha(), 1.0f);
        EXPECT_EQ(Count(EV_OPOSSUM_GONE_RIGHT), 0);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
        if (c.tipShown) gui->HideMenu(MENU_TIP_WINDOW);
        if (ownTipWindow) gui->DeleteMenu(MENU_TIP_WINDOW);
        PointAtWorld(Away());
        Leave();
    }
}

// It vanishes from the right while the pointer waits where it would come up at the left. It tries
// the left, comes up at the right instead, and never sends the up-left event.
TEST_F(Chapter2Game2Test, ACursorWaitingAtTheOtherHoleSendsItBackUpWhereItWent) {
    PointAtWorld(Away());
    ASSERT_TRUE(EnterWith(G2::PHASE_ONE_DONE));
    PointAtWorld(Opossum()->GetCenter());
    ASSERT_EQ(scene->OpossumState(), G2::VANISHING);
    PointAtWorld(CentreAt(G2::AT_LEFT));
    ClearRecordedEvents();
    ASSERT_TRUE(FramesUntil([&] { return scene->OpossumState() == G2::SITTING; }, 200));
    EXPECT_TRUE(SittingAt(G2::AT_RIGHT));
    ExpectInOrder({{EV_OPOSSUM_COME_UP_LEFT}, {EV_OPOSSUM_UP_RIGHT}});
    EXPECT_EQ(Count(EV_OPOSSUM_UP_LEFT), 0);
}

// The left hole is plugged while the opossum is away, and the pointer sits at the right hole's
// spot, so neither hole can take it.
TEST_F(Chapter2Game2Test, WhenNeitherHoleTakesItItWaitsUntilTheCursorMovesAway) {
    PointAtWorld(Away());
    ASSERT_TRUE(EnterWith(G2::PHASE_ONE_DONE));
    // Scared away from the right hole; the coconut goes into the left one while it is away, and the
    // cursor waits where it would come up at the right.
    PointAtWorld(Opossum()->GetCenter());
    ASSERT_EQ(scene->OpossumState(), G2::VANISHING);
    ASSERT_TRUE(ClickHolding(&coconut, G2::LEFT_TARGET));
    ASSERT_EQ(Rec().sprogress, kPlugged[0]);
    PointAtWorld(CentreAt(G2::AT_RIGHT));
    ClearRecordedEvents();
    // 300 frames with the pointer still there: it stays away, disabled and invisible.
    Frames(300);
    EXPECT_EQ(scene->OpossumState(), G2::AWAY);
    EXPECT_FALSE(Opossum()->IsEnabled());
    EXPECT_FLOAT_EQ(Opossum()->GetAlpha(), 0.0f);
    // From its first try (at most a second after it vanished) it tries again once a frame, never
    // more, and never comes up.
    EXPECT_GE(Count(EV_OPOSSUM_COME_UP_LEFT), 190);
    EXPECT_LE(Count(EV_OPOSSUM_COME_UP_LEFT) + Count(EV_OPOSSUM_COME_UP_RIGHT), 301);
    EXPECT_EQ(Count(EV_OPOSSUM_UP_LEFT) + Count(EV_OPOSSUM_UP_RIGHT), 0);

    // Once the pointer moves away it sits at the right within 50 frames. It is now clickable,
    // because a hole was plugged while it was away.
    PointAtWorld(Away());
    ASSERT_TRUE(FramesUntil([&] { return scene->OpossumState() == G2::SITTING; }, 50));
    EXPECT_TRUE(SittingAt(G2::AT_RIGHT));
    EXPECT_EQ(Opossum()->GetEventId(iGUIComponent::EVENT_CLICK), EV_OBJECT_CLICKED);
}

// At 100 frames a second, 1.5 s is 150 frames. There is no marker after 140 frames, and the mark
// event must arrive within the next 30.
TEST_F(Chapter2Game2Test, TheHoleWhereItVanishedIsMarkedAfterASecondAndAHalfAndOpensTheDialog) {
    PointAtWorld(Away());
    ASSERT_TRUE(EnterWith(G2::PHASE_ONE_DONE));
    PointAtWorld(Opossum()->GetCenter());
    PointAtWorld(Away());
    Frames(140);
    EXPECT_FALSE(Running(G2::RIGHT_MARKER));
    ASSERT_TRUE(WaitForEvent(EV_OPOSSUM_MARK_RIGHT, 30));
    EXPECT_TRUE(Running(G2::RIGHT_MARKER));
    EXPECT_FALSE(Running(G2::LEFT_MARKER));
    EXPECT_TRUE(Enabled(G2::RIGHT_DIALOG));
    EXPECT_FALSE(Enabled(G2::LEFT_DIALOG));

    ClearRecordedEvents();
    // Hovering the marked hole's dialog area sends a location hover with param 0.
    ASSERT_TRUE(Hover(MENU_CHAPTER2_GAME2, G2::RIGHT_DIALOG));
    ASSERT_GE(Count(EV_LOCATION_HOVER), 1);
    EXPECT_EQ(g_recorded[RecordedIndexOf(EV_LOCATION_HOVER)].param, 0);
    ClearScenePayloads();
    // Clicking it opens the story dialog with the hole text, height 125, ornament layout 2, not
    // placed at the cursor.
    ASSERT_TRUE(Click(MENU_CHAPTER2_GAME2, G2::RIGHT_DIALOG));
    EXPECT_EQ(Count(EV_STORY_DIALOG_OPEN), 1);
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, kHoleDialog);
    EXPECT_EQ(tips[0].info.height, 125);
    EXPECT_EQ(tips[0].info.ornamentLayout, 2);
    EXPECT_FALSE(tips[0].info.atCursor);

    // Scared again (from the left hole): that marker goes at once, the left one comes 1.5 s later.
    PointAtWorld(Opossum()->GetCenter());
    EXPECT_FALSE(Running(G2::RIGHT_MARKER));
    EXPECT_FALSE(Enabled(G2::RIGHT_DIALOG));
    PointAtWorld(Away());
    ASSERT_TRUE(WaitForEvent(EV_OPOSSUM_MARK_LEFT, 200));
    EXPECT_TRUE(Running(G2::LEFT_MARKER));
    EXPECT_TRUE(Enabled(G2::LEFT_DIALOG));
}

// ---------------------------------------------------------------------------------------------
// The coconut

struct CoconutCase {
    const char* name;
    int held;  // 0 nothing, 1 another item, 2 the coconut
    int target;
    bool hidden;  // the opossum is away when the coconut goes in
    int sprogress;
};

// Only the coconut is used. The hole it goes into is plugged, whether the opossum sits on it or is
// away at the time.
TEST_F(Chapter2Game2Test, EitherHoleTakesTheCoconutAndNothingElse) {
    const CoconutCase cases[] = {
        {"nothing held", 0, G2::LEFT_TARGET, false, G2::PHASE_ONE_DONE},
        {"another item", 1, G2::RIGHT_TARGET, false, G2::PHASE_ONE_DONE},
        {"coconut, left hole", 2, G2::LEFT_TARGET, false, kPlugged[0]},
        {"coconut, right hole under the opossum", 2, G2::RIGHT_TARGET, false, kPlugged[1]},
        {"coconut, left hole while it is away", 2, G2::LEFT_TARGET, true, kPlugged[0]},
    };
    for (const CoconutCase& c : cases) {
        SCOPED_TRACE(c.name);
        PointAtWorld(Away());
        ASSERT_TRUE(EnterWith(G2::PHASE_ONE_DONE));
        if (c.hidden) {
            PointAtWorld(Opossum()->GetCenter());
            ASSERT_NE(scene->OpossumState(), G2::SITTING);
        }
        spy->Clear();
        ClearRecordedEvents();
        // 0 holds nothing, 1 holds the other item, 2 holds the coconut.
        cInventoryObject* item = c.held == 0 ? nullptr : c.held == 1 ? &rod : &coconut;
        if (item) {
            ASSERT_TRUE(ClickHolding(item, c.target));
        } else {
            // With nothing held, the hole's click event is posted directly with the target as
            // sender, then two frames let it be handled.
            g_eventQueue.PostEvent(EV_OPOSSUM_HOLE_CLICK, Part(c.target), -1);
            Frames(2);
        }
        const bool used = c.held == 2;
        EXPECT_EQ(Rec().sprogress, c.sprogress);
        EXPECT_EQ(Count(EV_ITEM_USED), used ? 1 : 0);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_OPOSSUM_COCONUT), used ? 1 : 0);
        EXPECT_EQ(Enabled(G2::LEFT_TARGET), !used);
        EXPECT_EQ(Enabled(G2::RIGHT_TARGET), !used);
        // A use also disables both holes and gives the opossum its click event.
        EXPECT_EQ(Opossum()->GetEventId(iGUIComponent::EVENT_CLICK), used ? EV_OBJECT_CLICKED : -1);
        // 110 frames let the plug picture fade in. The used hole's picture must reach alpha 1 and
        // the other stay at 0; when nothing was used, plug is 0 and both must stay at 0.
        Frames(110);
        const int plug = used ? (c.target == G2::LEFT_TARGET ? G2::LEFT_COCONUT : G2::RIGHT_COCONUT) : 0;
        for (int id : {G2::LEFT_COCONUT, G2::RIGHT_COCONUT})
            EXPECT_FLOAT_EQ(Part(id)->GetAlpha(), id == plug ? 1.0f : 0.0f) << id;
        if (used) {
            EXPECT_FALSE(Running(G2::LEFT_MARKER));
            EXPECT_FALSE(Running(G2::RIGHT_MARKER));
            EXPECT_FALSE(Enabled(G2::LEFT_DIALOG));
            EXPECT_FALSE(Enabled(G2::RIGHT_DIALOG));
            // Used once: another coconut click changes nothing.
            ClearRecordedEvents();
            // A second coconut click, into the other hole, is not handled as a use and leaves the
            // record as it was.
            ASSERT_TRUE(ClickHolding(&coconut, c.target == G2::LEFT_TARGET ? G2::RIGHT_TARGET : G2::LEFT_TARGET));
            EXPECT_EQ(Count(EV_ITEM_USED), 0);
            EXPECT_EQ(Rec().sprogress, c.sprogress);
        }
        PointAtWorld(Away());
        Leave();
    }
}

// ---------------------------------------------------------------------------------------------
// Ducking and the catch

TEST_F(Chapter2Game2Test, OncePluggedItDucksAtOnceThenAtMostEveryTwoPointFourSecondsAfterItIsBack) {
    // Entering plugged makes the duck timer ready, so the first approach ducks at once and plays
    // the hide sound.
    PointAtWorld(Away());
    ASSERT_TRUE(EnterWith(kPlugged[0]));
    spy->Clear();
    ClearRecordedEvents();
    const D3DXVECTOR2 place = Opossum()->GetPosition();
    PointAtWorld(Opossum()->GetCenter());
    EXPECT_EQ(scene->OpossumState(), G2::DUCKING);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_OPOSSUM_HIDE), 1);

    // Down 0.1 s, away 0.5 s, up 0.1 s.
    std::vector<int> at;
    // Records the frame of four milestones in turn: ducked, unducking, back, and a second hide
    // sound. The loop stops after all four or after 800 frames.
    for (int frame = 1; frame <= 800 && at.size() < 4; ++frame) {
        Frame();
        bool happened = false;
        switch (at.size()) {
        case 0: happened = Count(EV_OPOSSUM_DUCKED) > 0; break;
        case 1: happened = Count(EV_OPOSSUM_UNDUCK) > 0; break;
        case 2: happened = Count(EV_OPOSSUM_BACK) > 0; break;
        default: happened = spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_OPOSSUM_HIDE) > 1; break;
        }
        if (happened) at.push_back(frame);
    }
    ASSERT_EQ(at.size(), 4u);
    // At 100 frames a second: about 10 frames down, 50 away and 10 up, each within 3 frames.
    EXPECT_NEAR(at[0], 10, 3);
    EXPECT_NEAR(at[1] - at[0], 50, 3);
    EXPECT_NEAR(at[2] - at[1], 10, 3);
    // The second duck waits 2.4 s after it is back.
    EXPECT_NEAR(at[3] - at[2], 240, 4);
    // It ducks where it sits, and it never left its hole.
    EXPECT_EQ(Count(EV_OPOSSUM_GONE_RIGHT) + Count(EV_OPOSSUM_GONE_LEFT), 0);
    // After 80 more frames it sits in the same place it started from.
    Frames(80);
    EXPECT_TRUE(NearPoint(Opossum()->GetPosition(), place));
    EXPECT_EQ(scene->OpossumState(), G2::SITTING);
}

// Before any hole is plugged, a click on the opossum finds nothing, and it stays on the list.
TEST_F(Chapter2Game2Test, TheOpossumCountsOnlyOnceAHoleIsPluggedAndFindsWithItsOwnValue) {
    PointAtWorld(Away());
    ASSERT_TRUE(EnterWith(G2::PHASE_ONE_DONE));
    // Before: clicking where it sits finds nothing.
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER2_GAME2, G2::OPOSSUM));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_TRUE(Manager().IsToFind(G2::OPOSSUM));
    PointAtWorld(Away());
    ASSERT_TRUE(FramesUntil([&] { return scene->OpossumState() == G2::SITTING; }, 200));

    // The coconut goes into the hole it is not sitting at, which makes it clickable there.
    ASSERT_TRUE(ClickHolding(&coconut, scene->Place() == G2::AT_LEFT ? G2::RIGHT_TARGET : G2::LEFT_TARGET));
    PointAtWorld(Away());
    ASSERT_TRUE(FramesUntil([&] { return scene->OpossumState() == G2::SITTING; }, 200));
    // The first approach makes it duck; back up, it is caught.
    PointAtWorld(Opossum()->GetCenter());
    ASSERT_TRUE(FramesUntil([&] { return scene->OpossumState() == G2::SITTING; }, 100));
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER2_GAME2, G2::OPOSSUM));
    ASSERT_EQ(Count(EV_OBJECT_FOUND), 1);
    // The opossum's find carries the special found value as its param, while the next object's
    // find carries -1.
    EXPECT_EQ(g_recorded[RecordedIndexOf(EV_OBJECT_FOUND)].param, FOUND_VALUE_SPECIAL);
    EXPECT_FALSE(Manager().IsToFind(G2::OPOSSUM));
    // The opossum's find must finish before the next click, or the two finds would overlap.
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);

    // Every other object keeps its own tag's value.
    PointAtWorld(Away());
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER2_GAME2, Manager().GetToFind(0)->GetId()));
    ASSERT_EQ(Count(EV_OBJECT_FOUND), 1);
    EXPECT_EQ(g_recorded[RecordedIndexOf(EV_OBJECT_FOUND)].param, -1);
}

// ---------------------------------------------------------------------------------------------
// Hints and completion

struct HintCase {
    const char* name;
    int sprogress;
    int hints;
    int taskRowHints;
    int anyHints;
};

TEST_F(Chapter2Game2Test, AHintIsForAnyObjectInPhaseOneAndForATaskRowInPhaseTwo) {
    const HintCase cases[] = {
        {"phase one", 0, 3, 0, 1},
        {"phase two", G2::PHASE_ONE_DONE, 3, 1, 0},
        {"plugged", kPlugged[1], 3, 1, 0},
        {"no hints left", G2::PHASE_ONE_DONE, 0, 0, 0},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        PointAtWorld(Away());
        ASSERT_TRUE(EnterWith(c.sprogress));
        profile->GetCurrentChapterProgress().hints = c.hints;
        ClearRecordedEvents();
        // The HUD's hint button asks (an id below the task rows').
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(G2::SUNSHINE), -1);
        // Phase one hints at any object; phase two, plugged or not, hints at a task row; with no
        // hints left neither kind is sent.
        EXPECT_EQ(Count(EV_HINT_TASK_ROW), c.taskRowHints);
        EXPECT_EQ(Count(EV_HINT_ON_OBJECT) + Count(EV_HINT_SHOW), c.anyHints);
        Leave();
    }
}

// Enters with the right hole plugged so the opossum can be found too, then finds all but the last
// listed object.
TEST_F(Chapter2Game2Test, TheLastListedObjectCompletesTheClearingAndLeavingGoesBackToTheBeach) {
    PointAtWorld(Away());
    ASSERT_TRUE(EnterWith(kPlugged[1]));
    while (Manager().CountToFind() > 1) {
        cHiddenObject* next = Manager().GetToFind(0);
        ASSERT_TRUE(FindObject(next));
    }
    EXPECT_FALSE(profile->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME2_INDEX));
    ClearRecordedEvents();
    ASSERT_TRUE(FindAll());
    EXPECT_TRUE(profile->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME2_INDEX));
    // The last find sends, in order: arrival, level inactive, progress notice, stage 1 complete, a
    // save, then find done.
    ExpectInOrder({{EV_OBJECT_ARRIVED},
                   {EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, 1},
                   {EV_SAVE_ALL},
                   {EV_OBJECT_FOUND_DONE}});
    // Completion keeps sprogress and leaves no active items in the record.
    EXPECT_EQ(Rec().sprogress, kPlugged[1]);
    EXPECT_TRUE(Rec().activeItems.empty());

    ClearRecordedEvents();
    // After completion, idle gives no tip, a HUD tick reports zero objects left, and leaving the
    // level goes to game one within 200 frames.
    g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
    EXPECT_EQ(Count(EV_SHOW_IDLE_TIP), 0);
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    ASSERT_EQ(Count(EV_OBJECTS_LEFT), 1);
    EXPECT_EQ(g_recorded[RecordedIndexOf(EV_OBJECTS_LEFT)].param, 0);
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    EXPECT_TRUE(WaitForEvent(EV_CHAPTER2_TO_GAME1, 200));
}

// ---------------------------------------------------------------------------------------------
// Leaving

TEST_F(Chapter2Game2Test, LeftWhileTheOpossumIsAwayItSitsAtTheRightHoleNextTime) {
    // It is scared twice, so it is away from the left hole with its come-up pending when the scene
    // leaves 20 frames later.
    PointAtWorld(Away());
    ASSERT_TRUE(EnterWith(G2::PHASE_ONE_DONE));
    ASSERT_TRUE(ScareAndWait(G2::AT_LEFT));
    PointAtWorld(Opossum()->GetCenter());
    ASSERT_EQ(scene->OpossumState(), G2::VANISHING);
    PointAtWorld(Away());
    Frames(20);
    Leave();
    ClearRecordedEvents();
    Frames(300);
    // For 300 frames after leaving, no event from the range EV_OPOSSUM_GONE_RIGHT through
    // EV_OPOSSUM_MARKS_OFF may arrive. The menu must be gone, and each of the scene's sounds must
    // have been unloaded at least once.
    for (int id = EV_OPOSSUM_GONE_RIGHT; id <= EV_OPOSSUM_MARKS_OFF; ++id) EXPECT_EQ(Count(id), 0) << id;
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER2_GAME2), nullptr);
    for (int sound : G2::Desc().sounds) EXPECT_GE(spy->Count(cSoundEngine::CALL_UNLOAD, sound), 1) << sound;

    // Entering again puts it back at the right hole, visible at full alpha, whatever hole it left
    // from.
    ASSERT_TRUE(EnterClearing());
    EXPECT_TRUE(SittingAt(G2::AT_RIGHT));
    EXPECT_TRUE(Opossum()->IsVisible());
    EXPECT_FLOAT_EQ(Opossum()->GetAlpha(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Nothing stays behind, on either HUD

enum class eChain { HIDING, DUCKING };

// Runs with each pairing of what the opossum is doing when the scene leaves and which HUD is used.
// The HUD kind is set in the constructor, before SetUp runs.
class Chapter2Game2LeavesNothing : public cSceneLeaveTest, public ::testing::WithParamInterface<std::tuple<eChain, eHud>> {
protected:
    Chapter2Game2LeavesNothing() { hud = std::get<1>(GetParam()); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneLeaveTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTasks, .dialogs = kDialogs, .itemNames = kItemNames}));
        profile->currentChapter = CHAPTER2_INDEX;
        InitItems(coconut, rod);
        scene = std::make_unique<G2>();
    }
    // The held item is cleared directly on the profile and the cursor, then the scene leaves
    // before it is destroyed.
    void TearDown() override {
        profile->heldItem = nullptr;
        g_itemAtCursor = nullptr;
        Leave();
        scene.reset();
        cSceneLeaveTest::TearDown();
    }
    // The record for chapter 2, game 2, which the tests write before entering.
    cGameProgress& Rec() { return Record(CHAPTER2_INDEX, CHAPTER2_GAME2_INDEX); }
    iGUIComponent* Opossum() const { return Component(MENU_CHAPTER2_GAME2, G2::OPOSSUM); }

    std::unique_ptr<G2> scene;
    cInventoryObject coconut;
    cInventoryObject rod;
};

TEST_P(Chapter2Game2LeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

// The menu count is taken before entry so the check after leaving can compare it.
TEST_P(Chapter2Game2LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    const eChain chain = std::get<0>(GetParam());
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    // The hiding chain enters phase two unplugged, so the approach makes it vanish. The ducking
    // chain enters with the right hole plugged, so the approach makes it duck.
    Rec().sprogress = chain == eChain::HIDING ? G2::PHASE_ONE_DONE : G2::PHASE_ONE_DONE | G2::RIGHT_PLUGGED;
    PointAtWorld(D3DXVECTOR2(0.55f, 0.25f));
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_GAME2));
    // The HUD's list has faded in.
    Frames(300);
    // A find in flight, then the opossum on its way: vanished with its come-up and marker pending, or
    // ducked with its return pending.
    cHiddenObject* object = scene->GetManager().GetToFind(0);
    // A listed object other than the opossum is found, so a find is still in flight when it
    // leaves.
    if (object->GetId() == G2::OPOSSUM) object = scene->GetManager().GetToFind(1);
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, object->GetComponent(), -1);
    Frames(2);
    ASSERT_EQ(Count(EV_OBJECT_FOUND), 1);
    PointAtWorld(Opossum()->GetCenter());
    // 15 frames is past the 10-frame duck-down, so the ducking chain is expected to be DUCKED and
    // the hiding chain AWAY.
    Frames(15);
    ASSERT_EQ(scene->OpossumState(), chain == eChain::HIDING ? G2::AWAY : G2::DUCKED);
    // The scene's kit is checked before leaving, then the scene leaves as a switch would.
    // Afterwards nothing of its menu, its sounds or its pending work may remain.
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(scene->Kit()));
    const int ours[] = {MENU_CHAPTER2_GAME2};
    LeaveAsASwitchDoes(ours);
    ExpectNothingLeft(menus, ours, G2::Desc().sounds);
}

// The record is made hostile before entry. The scene must still show its menu, run 300 frames with
// the pointer on the opossum, and keep each object once with its component.
TEST_P(Chapter2Game2LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    MakeHostile(Rec());
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_GAME2));
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER2_GAME2));
    PointAtWorld(Opossum()->GetCenter());
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER2_GAME2), nullptr);
}

// Four runs: hiding or ducking, crossed with each HUD. Each is named from its chain followed by
// HudName.
INSTANTIATE_TEST_SUITE_P(Opossum, Chapter2Game2LeavesNothing,
                         ::testing::Combine(::testing::Values(eChain::HIDING, eChain::DUCKING),
                                            ::testing::Values(eHud::STAND_IN, eHud::REAL)),
                         [](const ::testing::TestParamInfo<std::tuple<eChain, eHud>>& info) {
                             return std::string(std::get<0>(info.param) == eChain::HIDING ? "Hiding" : "Ducking") +
                                    HudName(std::get<1>(info.param));
                         });

}  // namespace
