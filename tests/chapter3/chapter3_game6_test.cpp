// The cuckoo clock and chessboard: ten chess pieces counted, then a list of ten that always holds the
// cuckoo and one object of the chest; the key taken from the chest and turned in the clock (the key,
// the hands, the door and the popping cuckoo), a chain a closed close-up stops and a reopened one
// shows finished; the chest's and the clock's spots by the record; and, as for every scene, what is
// left after it goes and what entering again restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/cDataRequestLog.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game6.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectCartridge.h"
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
using G6 = cChapter3Game6;

constexpr int C = CHAPTER3_INDEX;
const wchar_t kChessText[] = L"Find the ten chess pieces";
const wchar_t kKeyHoleDialog[] = L"The clock wants winding";
// The ten chessboard pieces. The first test expects the chessboard's list to be exactly these ids,
// sorted, and ExpectChessPutAway checks that each one is hidden and disabled.
constexpr int kChessPieces[] = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309};
// The chest's objects. The list tests expect exactly one of these three on every drawn list.
constexpr int kChestObjects[] = {400, 401, 402};
// kMain is the bit the record holds once the chessboard is done. kTurned adds the key-turned bit,
// so a test can enter straight into either state through EnterWith.
constexpr int kMain = G6::FLAG_MAIN_PHASE;
constexpr int kTurned = G6::FLAG_MAIN_PHASE | G6::FLAG_KEY_TURNED;
// These three menus are handed to the leave suite, which expects none of them to remain once the
// scene is left.
constexpr int kMenus[] = {MENU_CHAPTER3_GAME6, MENU_CHAPTER3_GAME6_CHEST, MENU_CHAPTER3_GAME6_CLOCK};

// SetUp writes these texts before the level exists. The tests then compare the task request and
// the tip against kChessText and kKeyHoleDialog.
const std::vector<twtools::KeyValue> kTaskTexts{{L"ch2game5task0", kChessText}};
const std::vector<twtools::KeyValue> kDialogTexts{{L"stage25dialog0", kKeyHoleDialog}};
const std::vector<twtools::KeyValue> kItemNames{{L"cuckoo", L"Cuckoo"}, {L"cookie", L"Cookie"},
                                                {L"poison", L"Poison"}, {L"zmask", L"Mask"}};

// Two inventory objects: the clock key, and a second item with id 2000 that tests hold to show
// that a wrong item opens and turns nothing.
void InitItems(cInventoryObject& key, cInventoryObject& other) {
    const D3DXVECTOR2 size(0.1f, 0.1f);
    // The icon in another case: the level compares without regard to case.
    key.Init(ITEM_CHAPTER3_CLOCK_KEY, size, 1, L"data/chapter3/game6/KEY.png", L"clockkey", 0, -1, size);
    other.Init(2000, size, 1, L"data/chapter3/game1/jaru.png", L"pot", 0, -1, size);
}

class Chapter3Game6Test : public cChapterObjectSceneTest {
protected:
    // The base class is given the chapter, the level's main menu, its game index and the click
    // event. Its helpers such as Part, Shown, Enabled and Click work against these.
    Chapter3Game6Test() : cChapterObjectSceneTest(C, MENU_CHAPTER3_GAME6, CHAPTER3_GAME6_INDEX, EV_OBJECT_CLICKED) {}

    // The order matters. The harness comes first, then the texts it needs, then the current
    // chapter so that GetCurrentChapterProgress refers to this chapter. The level is only
    // constructed here; each test enters it itself.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogTexts, .itemNames = kItemNames}));
        profile->currentChapter = C;
        InitItems(key, other);
        level = std::make_unique<G6>();
    }
    // The hand and the input filter are emptied first. The scene is then left while the level
    // still exists, and only after that is the level destroyed and the harness torn down.
    void TearDown() override {
        Hold(nullptr);
        cSceneHarness::Leave();
        level.reset();
        cSceneHarness::TearDown();
    }

    // Base helpers such as IdsToFind, FindObject and FindMany read the level's manager through
    // this override.
    cHiddenObjectManager& Manager() override { return level->GetManager(); }
    ::testing::AssertionResult EnterLevel() { return Enter(*level, CART_CHAPTER3_GAME6); }
    // A fresh record with these bits (the selection empty), then the level.
    ::testing::AssertionResult EnterWith(int sprogress) {
        // Only the record is reset, not the owned items. The seed loops call srand and then this
        // method repeatedly, expecting each call to draw its list afresh from the empty selection.
        Rec() = cGameProgress();
        Rec().sprogress = sprogress;
        return EnterLevel();
    }
    // The chapter progress keeps a pointer to the item. The key and the other item are fixture
    // members, so they outlive every use within a test.
    void Own(cInventoryObject& item) { profile->GetCurrentChapterProgress().ownedItems.push_back(&item); }
    // Sets both the profile's held item and the global cursor item. With an item in hand, input is
    // filtered to TAG_ITEM_TARGET components, so clicks reach item targets; with null, the filter
    // is cleared. The profile is checked because TearDown calls this with null even if SetUp
    // stopped early.
    void Hold(cInventoryObject* item) {
        if (profile) profile->heldItem = item;
        g_itemAtCursor = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    iGUIComponent* InChest(int id) const { return Component(MENU_CHAPTER3_GAME6_CHEST, id); }
    iGUIComponent* InClock(int id) const { return Component(MENU_CHAPTER3_GAME6_CLOCK, id); }
    // Returns false, rather than failing, when the id is missing or the component is not a
    // particle emitter.
    bool RunningIn(int menu, int id) const {
        const auto* emitter = dynamic_cast<const iParticleEmitter*>(Component(menu, id));
        return emitter && emitter->IsActive();
    }
    // Shows the close-up and then posts the open event that a click on the clock spot would post,
    // with the spot as sender. Two frames let the level handle it.
    void OpenClock() {
        gui->ShowMenu(MENU_CHAPTER3_GAME6_CLOCK, false, false);
        g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, Part(G6::CLOCK_SPOT), MENU_CHAPTER3_GAME6_CLOCK);
        Frames(2);
    }
    // Mirrors OpenClock, posting the close event with the close-up's close button as sender.
    void CloseClock() {
        gui->HideMenu(MENU_CHAPTER3_GAME6_CLOCK);
        g_eventQueue.PostEvent(EV_CLOSEUP_CLOSE, InClock(cHiddenObjectCartridge::CLOSEUP_CLOSE_BUTTON), MENU_CHAPTER3_GAME6_CLOCK);
        Frames(2);
    }
    // The key, held, used on the key hole of the open clock.
    ::testing::AssertionResult TurnKey() {
        // The key must be both owned and held for the key-hole target to accept it. The hand is
        // emptied afterwards so that later clicks are not filtered to item targets.
        Own(key);
        Hold(&key);
        ::testing::AssertionResult r = Click(MENU_CHAPTER3_GAME6_CLOCK, G6::KEYHOLE_TARGET);
        Hold(nullptr);
        return r;
    }
    // The cuckoo's hint point tells the clock's states apart. Its x is about 0.1963 when the clock
    // is opened before the key, 0.1309 once the key is turned, and 0.0712 when the close-up was
    // closed mid-chain.
    D3DXVECTOR2 CuckooHint() { return Manager().Find(G6::CUCKOO)->GetHintTarget().point; }
    // Counts the play-effect calls recorded by the spy for one sound.
    int Plays(int sound) const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, sound); }
    // Counts listed objects per group. For example, the expected {0:6, 5:1, 6:1, chest:1,
    // cuckoo:1} adds up to the ten rows.
    std::map<int, int> GroupsToFind() {
        std::map<int, int> groups;
        for (int id : IdsToFind()) ++groups[Manager().Find(id)->GetGroup()];
        return groups;
    }
    // The clock as the end of the key's chain leaves it.
    void ExpectClockFinished(const char* when) {
        // The string in when labels each failure with its case. The hands must be at their end
        // angles within 1e-4.
        EXPECT_NEAR(InClock(G6::HAND_LONG)->GetRotation(), G6::HAND_LONG_END, 1e-4f) << when;
        EXPECT_NEAR(InClock(G6::HAND_SHORT)->GetRotation(), G6::HAND_SHORT_END, 1e-4f) << when;
        // The key in the hole, the door and the cuckoo must be fully shown, the cuckoo clickable,
        // and the key hole's spot, target and sparkle off, so the key cannot be used twice.
        for (int id : {G6::KEY_IN_HOLE, G6::DOOR, G6::CUCKOO}) {
            EXPECT_TRUE(InClock(id)->IsVisible()) << when << id;
            EXPECT_FLOAT_EQ(InClock(id)->GetAlpha(), 1.0f) << when << id;
        }
        EXPECT_TRUE(InClock(G6::CUCKOO)->IsEnabled()) << when;
        EXPECT_FALSE(InClock(G6::KEYHOLE_SPOT)->IsEnabled()) << when;
        EXPECT_FALSE(InClock(G6::KEYHOLE_TARGET)->IsEnabled()) << when;
        EXPECT_FALSE(RunningIn(MENU_CHAPTER3_GAME6_CLOCK, G6::KEYHOLE_SPARKLE)) << when;
    }

    // The chess pieces' layer can neither be seen nor clicked.
    void ExpectChessPutAway() {
        // Each piece is checked both for being shown and for being enabled, since a hidden piece
        // could still take clicks.
        for (int id : kChessPieces) {
            EXPECT_FALSE(Shown(id)) << id;
            EXPECT_FALSE(Enabled(id)) << id;
        }
    }
    bool IsGameCompleted() const { return profile->IsGameCompleted(C, CHAPTER3_GAME6_INDEX); }

    // The level is held through a pointer so that SetUp can create it after the harness and
    // TearDown can destroy it between Leave and the harness's teardown.
    std::unique_ptr<G6> level;
    // These live as long as the fixture, because the profile's owned list and held item point at
    // them.
    cInventoryObject key, other;
};

// ---------------------------------------------------------------------------------------------
// The chessboard

TEST_F(Chapter3Game6Test, AFirstVisitAnnouncesTheLevelAndCountsTenChessPiecesWithTheSpotsClosed) {
    ASSERT_TRUE(EnterLevel());
    // The entry events in the order the level posts them. ANY matches any sender.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER3_BACK_HUB},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, CHAPTER3_GAME6_INDEX},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    EXPECT_EQ(IdsToFind(), Sorted(kChessPieces));
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kChessText);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, 0.09f);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at "10", one for each chess piece.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"10");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.x, -0.731f);
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.207f);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks[0], 300100);
    EXPECT_EQ(music->tracks[1], 300101);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER3_AMBIENCE9);
    // Both spots and their sparkles stay off while the chessboard is played. The flare and the
    // smoke run from the start.
    for (int spot : {G6::CHEST_SPOT, G6::CLOCK_SPOT}) EXPECT_FALSE(Enabled(spot)) << spot;
    for (int sparkle : {G6::CHEST_SPARKLE, G6::CLOCK_SPARKLE}) EXPECT_FALSE(Running(sparkle)) << sparkle;
    EXPECT_TRUE(Running(G6::FLARE));
    EXPECT_TRUE(Running(G6::SMOKE));
    // Listed objects lie in the scene, but a click on one finds nothing.
    ASSERT_TRUE(Shown(210));
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME6, 210));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
}

TEST_F(Chapter3Game6Test, TheLastChessPieceFadesTheCounterAndOnlyItsArrivalOpensTheList) {
    ASSERT_TRUE(EnterLevel());
    // After nine finds the counter reads "1", and nothing has been checked off on a list yet.
    ASSERT_TRUE(FindMany(9));
    const std::vector<RecordedTaskRequest> counted = TaskRequests(EV_TASK_COUNTER);
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(std::wstring(counted.back().request.text), L"1");
    EXPECT_EQ(Count(EV_TASK_LIST_CHECK), 0);

    const int found = Count(EV_OBJECT_FOUND);
    // The one piece still to find is clicked by posting the click event directly, with that
    // piece's component as sender.
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Manager().GetToFind(0)->GetComponent(), -1);
    Frames(2);
    ASSERT_EQ(Count(EV_OBJECT_FOUND), found + 1);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    // On the last piece the counter is hidden but its text is kept, and it stays at the same
    // position.
    EXPECT_FALSE(counters.back().request.show);
    EXPECT_TRUE(counters.back().request.keepText);
    EXPECT_FLOAT_EQ(counters.back().request.counterPosition.y, -0.207f);
    // The main bit and the list wait until the found animation finishes, that is, until
    // EV_OBJECT_FOUND_DONE arrives.
    EXPECT_EQ(Rec().sprogress & kMain, 0);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 0);

    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    // After that animation the record holds exactly kMain, the list has been refreshed once and
    // holds ten objects with the cuckoo among them, the pieces are put away, and the clock spot
    // comes on.
    EXPECT_EQ(Rec().sprogress, kMain);
    ASSERT_EQ(Count(EV_TASK_LIST_REFRESH), 1);
    EXPECT_EQ(Manager().CountToFind(), 10);
    EXPECT_TRUE(Has(IdsToFind(), G6::CUCKOO));
    ExpectChessPutAway();
    EXPECT_TRUE(Enabled(G6::CLOCK_SPOT));
    EXPECT_TRUE(Running(G6::CLOCK_SPARKLE));
    EXPECT_FALSE(IsGameCompleted());
}

TEST_F(Chapter3Game6Test, TheChessPicturesAreReadOnlyWhileTheChessboardIsPlayed) {
    const struct {
        const char* name;
        int sprogress;
        bool read;
    } cases[] = {{"chessboard", 0, true}, {"list", kMain, false}};
    // The log's previous on/off state is restored after the loop, so other tests keep their own
    // setting.
    const bool wasLogging = g_dataRequestLog.IsEnabled();
    // Looks for a picture request whose path matches exactly.
    const auto asked = [](const wchar_t* path) {
        const auto& records = g_dataRequestLog.GetRecords();
        return std::any_of(records.begin(), records.end(), [path](const sDataRequest& r) {
            return r.kind == eDataRequest::PICTURE && r.path == path;
        });
    };
    for (const auto& c : cases) {
        g_dataRequestLog.Clear();
        // Logging is on only around the entry, so only what the entry loads is counted.
        g_dataRequestLog.Enable();
        ASSERT_TRUE(EnterWith(c.sprogress));
        g_dataRequestLog.Disable();
        for (const wchar_t* picture : {L"data/chapter3/game6/chess0.png", L"data/chapter3/game6/chess8.png"})
            EXPECT_EQ(asked(picture), c.read) << c.name;
        // The cuckoo's picture is loaded in both cases.
        EXPECT_TRUE(asked(L"data/chapter3/game6/cuckoo1.png")) << c.name;
        // The pieces are built either way; on the list their layer is put away.
        for (int id : kChessPieces) ASSERT_NE(Part(id), nullptr) << c.name << id;
        if (!c.read) ExpectChessPutAway();
    }
    g_dataRequestLog.Clear();
    if (wasLogging) g_dataRequestLog.Enable();
}

// ---------------------------------------------------------------------------------------------
// The list

TEST_F(Chapter3Game6Test, EveryListHoldsSixOfGroupZeroTheCuckooOneChestObjectAndOneEachOfFiveAndSix) {
    const std::map<int, int> expected{{0, 6}, {5, 1}, {6, 1}, {G6::GROUP_CHEST, 1}, {G6::GROUP_CUCKOO, 1}};
    // Twelve seeds, each making one repeatable draw. Every draw must have the same group counts,
    // contain the cuckoo, and contain exactly one chest object.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        srand(seed);
        ASSERT_TRUE(EnterWith(kMain));
        EXPECT_EQ(GroupsToFind(), expected) << "seed " << seed;
        EXPECT_TRUE(Has(IdsToFind(), G6::CUCKOO)) << "seed " << seed;
        const auto chest = std::count_if(std::begin(kChestObjects), std::end(kChestObjects),
                                         [this](int id) { return Has(IdsToFind(), id); });
        EXPECT_EQ(chest, 1) << "seed " << seed;
    }
}

TEST_F(Chapter3Game6Test, EnteringAgainResumesTheListWithTheFoundObjectsHidden) {
    ASSERT_TRUE(EnterWith(kMain));
    cHiddenObject* first = nullptr;
    // Picks a listed object in group GROUP_LIST that is its own parent. When several match, the
    // last one wins.
    for (cHiddenObject* o : Manager().GetToFindList())
        if (o->GetGroup() == GROUP_LIST && o->GetId() == o->GetParentId()) first = o;
    ASSERT_NE(first, nullptr);
    const int id = first->GetId();
    const std::vector<int> before = IdsToFind();
    ASSERT_TRUE(FindObject(first));
    // The record is not reset here, so this entry resumes the list rather than drawing a new one.
    ASSERT_TRUE(EnterLevel());
    std::vector<int> expected = before;
    expected.erase(std::find(expected.begin(), expected.end(), id));
    EXPECT_EQ(IdsToFind(), expected);
    EXPECT_FALSE(Shown(id));
    EXPECT_FALSE(Enabled(id));
    ExpectChessPutAway();
}

TEST_F(Chapter3Game6Test, ThePigeonCountsOnceBothOfItsPiecesAreFoundInEitherOrder) {
    for (const bool partFirst : {false, true}) {
        // Draws until the pigeon is on the list.
        for (unsigned seed = 1; seed < 200 && !Has(IdsToFind(), 203); ++seed) {
            srand(seed);
            ASSERT_TRUE(EnterWith(kMain));
        }
        ASSERT_TRUE(Has(IdsToFind(), 203));
        const int left = Manager().CountToFind();
        const int first = partFirst ? 204 : 203;
        const int second = partFirst ? 203 : 204;
        ASSERT_TRUE(FindObject(Manager().Find(first)));
        // Finding one of the two parts leaves the count unchanged. Only the second part lowers it
        // by one.
        EXPECT_EQ(Manager().CountToFind(), left) << partFirst;
        ASSERT_TRUE(FindObject(Manager().Find(second)));
        EXPECT_EQ(Manager().CountToFind(), left - 1) << partFirst;
        // The record is reset so the next pass does not resume with the pigeon already found.
        Rec() = cGameProgress();
    }
}

// ---------------------------------------------------------------------------------------------
// The chest

TEST_F(Chapter3Game6Test, TheChestSpotStaysOnWhileTheChestHoldsTheListedObjectOrTheKey) {
    const struct {
        const char* name;
        bool objectFound;
        bool keyTaken;
        bool open;
    } cases[] = {
        {"both inside", false, false, true},
        {"object found", true, false, true},
        {"key taken", false, true, true},
        {"both gone", true, true, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(kMain));
        if (c.objectFound) {
            cHiddenObject* chest = nullptr;
            // Only one chest object is ever listed, so this loop finds at most one match.
            for (int id : kChestObjects)
                if (Manager().IsToFind(id)) chest = Manager().Find(id);
            ASSERT_NE(chest, nullptr) << c.name;
            ASSERT_TRUE(FindObject(chest)) << c.name;
        }
        if (c.keyTaken) {
            // The HUD hides the key and adds the item, then the level hears of it.
            InChest(G6::KEY)->SetVisible(false);
            InChest(G6::KEY)->SetEnabled(false);
            Own(key);
            g_eventQueue.PostEvent(EV_PICK_UP_ITEM, InChest(G6::KEY), -1);
            Frames(2);
        }
        // The spot and its sparkle go off only when both the listed chest object and the key are
        // gone.
        EXPECT_EQ(Enabled(G6::CHEST_SPOT), c.open) << c.name;
        EXPECT_EQ(Running(G6::CHEST_SPARKLE), c.open) << c.name;
        // The same on the next entry, with the key owned.
        ASSERT_TRUE(EnterLevel());
        EXPECT_EQ(Enabled(G6::CHEST_SPOT), c.open) << c.name << ", entered again";
        EXPECT_EQ(InChest(G6::KEY)->IsVisible(), !c.keyTaken) << c.name;
        // EnterWith resets only the record, so the owned key is cleared here before the next case.
        profile->GetCurrentChapterProgress().ownedItems.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// The clock

TEST_F(Chapter3Game6Test, OnlyTheHeldKeyOpensTheClockFromTheSceneAndStaysInTheHand) {
    ASSERT_TRUE(EnterWith(kMain));
    // A wrong item in hand does not open the clock from the scene.
    Hold(&other);
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME6, G6::CLOCK_TARGET));
    EXPECT_EQ(Count(EV_CLOSEUP_OPEN), 0);
    Hold(&key);
    // A delayed item-returned event is posted with a 0.5 delay. Opening the clock with the key
    // must cancel it, which keeps the key in the hand.
    g_eventQueue.PostEvent(EV_ITEM_RETURNED, nullptr, -1, 0.5f);
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME6, G6::CLOCK_TARGET));
    ExpectInOrder({{EV_CLOSEUP_OPEN, Part(G6::CLOCK_SPOT), MENU_CHAPTER3_GAME6_CLOCK}});
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(EV_ITEM_RETURNED));
}

TEST_F(Chapter3Game6Test, TheKeyHoleWithoutTheKeyOpensTheDialogAndAnotherItemTurnsNothing) {
    ASSERT_TRUE(EnterWith(kMain));
    OpenClock();
    // Opened before the key is used, the key hole sparkles.
    EXPECT_TRUE(RunningIn(MENU_CHAPTER3_GAME6_CLOCK, G6::KEYHOLE_SPARKLE));
    EXPECT_NEAR(CuckooHint().x, 0.1963f, 1e-4f);
    // Clicking the key hole with an empty hand shows the dialog as a tip with height 125, not at
    // the cursor. It blocks no input and posts no dialog-closed event.
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME6_CLOCK, G6::KEYHOLE_SPOT));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, kKeyHoleDialog);
    EXPECT_EQ(tips[0].info.height, 125);
    EXPECT_FALSE(tips[0].info.atCursor);
    EXPECT_FALSE(level->Kit().IsInputBlocked());
    EXPECT_EQ(Count(EV_STORY_DIALOG_CLOSED), 0);

    // A wrong item on the target resets the click rate exactly once, uses no item and leaves the
    // record untouched.
    const int resets = Count(EV_CLICK_RATE_RESET);
    Hold(&other);
    ASSERT_TRUE(Click(MENU_CHAPTER3_GAME6_CLOCK, G6::KEYHOLE_TARGET));
    Hold(nullptr);
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), resets + 1);
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    EXPECT_EQ(Rec().sprogress, kMain);
}

TEST_F(Chapter3Game6Test, TheTurnedKeyMovesTheHandsOpensTheDoorAndPopsTheCuckoo) {
    ASSERT_TRUE(EnterWith(kMain));
    // The cuckoo's width is taken before the chain starts, to compare its overshoot and its
    // settled size against.
    const float full = InClock(G6::CUCKOO)->GetSize().x;
    OpenClock();
    ASSERT_TRUE(TurnKey());
    ExpectInOrder({{EV_CLICK_RATE_RESET}, {EV_ITEM_USED}});
    EXPECT_EQ(Plays(SOUND_CUCKOO_KEY_PUT), 1);
    // The key-turned bit is set by the click itself, before any of the chain has run.
    EXPECT_EQ(Rec().sprogress, kTurned);
    EXPECT_NEAR(CuckooHint().x, 0.1309f, 1e-4f);
    EXPECT_NEAR(CuckooHint().y, 0.0693f, 1e-4f);
    // The cuckoo stays unclickable until the chain ends.
    EXPECT_FALSE(InClock(G6::CUCKOO)->IsEnabled());

    // The cuckoo grows past its size and settles.
    ASSERT_TRUE(WaitForEvent(EV_CUCKOO_DOOR_SHOWN, 600));
    float widest = 0.0f;
    // Waits at most 80 frames for EV_CUCKOO_GROWN, recording the widest width seen along the way.
    // The cuckoo must exceed 1.2 times its width and then return to it within 1e-4.
    for (int i = 0; i < 80 && Count(EV_CUCKOO_GROWN) == 0; ++i) {
        Frame();
        widest = std::max(widest, InClock(G6::CUCKOO)->GetSize().x);
    }
    ASSERT_EQ(Count(EV_CUCKOO_GROWN), 1);
    Frames(2);
    EXPECT_GT(widest, 1.2f * full);
    EXPECT_NEAR(InClock(G6::CUCKOO)->GetSize().x, full, 1e-4f);
    EXPECT_EQ(Plays(SOUND_CUCKOO_WIND), 2);
    EXPECT_EQ(Plays(SOUND_CUCKOO_TICK), 1);
    EXPECT_EQ(Plays(SOUND_CUCKOO_CALL), 1);
    // The chain's steps in order, from the key appearing to the cuckoo having grown.
    ExpectInOrder({{EV_CUCKOO_KEY_SHOWN}, {EV_CUCKOO_HALF_TURN}, {EV_CUCKOO_KEY_TURNED}, {EV_CUCKOO_HAND_DONE},
                   {EV_CUCKOO_DOOR_OPEN}, {EV_CUCKOO_DOOR_SHOWN}, {EV_CUCKOO_GROWN}});
    ExpectClockFinished("after the chain");
}

TEST_F(Chapter3Game6Test, ClosingTheClockStopsTheChainAndReopeningShowsItsEnd) {
    const struct {
        const char* name;
        int closeAfter;  // the chain's step seen before the close-up is closed
    } cases[] = {{"key shown", EV_CUCKOO_KEY_SHOWN}, {"half turn", EV_CUCKOO_HALF_TURN},
                 {"hands", EV_CUCKOO_KEY_TURNED}, {"door", EV_CUCKOO_DOOR_OPEN}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(kMain));
        OpenClock();
        ASSERT_TRUE(TurnKey());
        // Each case closes the close-up after a different step of the chain.
        ASSERT_TRUE(WaitForEvent(c.closeAfter, 600)) << c.name;
        CloseClock();
        // Three hundred frames pass with the close-up closed. No grown event may arrive, so the
        // chain stays stopped.
        Frames(300);
        EXPECT_EQ(Count(EV_CUCKOO_GROWN), 0) << c.name;
        EXPECT_FALSE(InClock(G6::CUCKOO)->IsEnabled()) << c.name;
        EXPECT_NEAR(CuckooHint().x, 0.0712f, 1e-4f) << c.name;
        OpenClock();
        // Reopening shows the finished clock, because the turned bit is already in the record.
        ExpectClockFinished(c.name);
        EXPECT_NEAR(CuckooHint().x, 0.1309f, 1e-4f) << c.name;
    }
}

TEST_F(Chapter3Game6Test, TheCuckooFoundWithOthersLeftClosesTheClockAndFoundLastCompletesTheLevel) {
    // Entering with kTurned starts from a clock whose chain has already finished.
    ASSERT_TRUE(EnterWith(kTurned));
    // Found while other objects remain, the cuckoo sets its own bit, turns the clock spot and
    // sparkle off, stops its call once, and checks off the list. The spot stays off on the next
    // entry.
    ASSERT_TRUE(FindObject(Manager().Find(G6::CUCKOO)));
    EXPECT_EQ(Rec().sprogress, kTurned | G6::FLAG_CUCKOO_FOUND);
    EXPECT_FALSE(Enabled(G6::CLOCK_SPOT));
    EXPECT_FALSE(Running(G6::CLOCK_SPARKLE));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SFX, SOUND_CUCKOO_CALL), 1);
    EXPECT_GT(Count(EV_TASK_LIST_CHECK), 0);
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(Enabled(G6::CLOCK_SPOT));

    // Found last, the cuckoo marks nothing: the level completes.
    ASSERT_TRUE(EnterWith(kTurned));
    // Finds every object whose parent is not the cuckoo. The guard of 20 bounds the loop if the
    // count never drops to one.
    for (int guard = 0; guard < 20 && Manager().CountToFind() > 1; ++guard) {
        cHiddenObject* next = nullptr;
        for (cHiddenObject* o : Manager().GetToFindList())
            if (o->GetParentId() != G6::CUCKOO) next = o;
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(FindObject(next));
    }
    ASSERT_TRUE(Manager().IsToFind(G6::CUCKOO));
    ASSERT_TRUE(FindObject(Manager().Find(G6::CUCKOO)));
    // Found last, the cuckoo sets no bit. The level completes with the events in order, and no
    // active items are left.
    EXPECT_EQ(Rec().sprogress, kTurned);
    EXPECT_TRUE(IsGameCompleted());
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, CHAPTER3_GAME6_INDEX},
                   {EV_SAVE_ALL}});
    EXPECT_TRUE(Rec().activeItems.empty());
}

TEST_F(Chapter3Game6Test, AHintAsksForAnyPieceOnTheChessboardAndForATaskRowOnTheList) {
    const struct {
        const char* name;
        int sprogress;
        bool asksForRow;
    } cases[] = {{"chessboard", 0, false}, {"list", kMain, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(c.sprogress));
        // Three hints are given so that a lack of hints cannot refuse the request.
        profile->GetCurrentChapterProgress().hints = 3;
        const int rows = Count(EV_HINT_TASK_ROW);
        // The hint button stands below the task rows' ids.
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(G6::CLOUDS), -1);
        Frames(2);
        // Only the list asks the HUD for a task row. The chessboard asks for none.
        EXPECT_EQ(Count(EV_HINT_TASK_ROW) > rows, c.asksForRow) << c.name;
    }
}

TEST_F(Chapter3Game6Test, IdleOffersNoTipWhileTheTickStillCountsWhatIsLeft) {
    for (int sprogress : {0, kMain}) {
        ASSERT_TRUE(EnterWith(sprogress));
        ASSERT_FALSE(IsGameCompleted());
        // Cleared so that the counts below cover only this pass.
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
        EXPECT_EQ(Count(EV_SHOW_IDLE_TIP), 0) << sprogress;
        g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
        // Both states report 10 left: ten pieces on the chessboard and ten rows on the list.
        EXPECT_EQ(RecordedCountWithParam(EV_OBJECTS_LEFT, 10), 1) << sprogress;
    }
}

TEST_F(Chapter3Game6Test, LeavingOrSailingGivesTheHudPanelBackBeforeTheFade) {
    const struct {
        int event;
        int finish;
    } cases[] = {{EV_LEAVE_LEVEL, EV_CHAPTER3_TO_HUB}, {EV_UPDATE_BOAT, EV_ENTER_SHIPYARD}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(kMain));
        cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        // The panel is disabled first so the test can see leaving enable it again.
        if (panel) panel->SetEnabled(false);
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        Frames(2);
        if (panel) {
            EXPECT_TRUE(panel->IsEnabled()) << c.event;
        }
        // The fader must be shown, and the finish event must arrive within 200 frames.
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER)) << c.event;
        if (c.event == EV_LEAVE_LEVEL) {
            // The stage-completed screen's buttons take no more input.
            EXPECT_FALSE(gui->GetMenu(MENU_STAGE_COMPLETE) && gui->GetMenu(MENU_STAGE_COMPLETE)->IsEnabled());
        }
        ASSERT_TRUE(WaitForEvent(c.finish, 200)) << c.event;
    }
}

// ---------------------------------------------------------------------------------------------
// What the level leaves

enum class eVisit { CHESSBOARD, TURNING, LIST };

struct LeaveCase {
    const char* name;
    eVisit visit;
};

// One case for each state the scene can be left in: the chessboard, mid-turn, and the list.
const LeaveCase kLeaveCases[] = {
    {"Chessboard", eVisit::CHESSBOARD}, {"Turning", eVisit::TURNING}, {"List", eVisit::LIST}};

class Chapter3Game6LeavesNothing : public cSceneLeaveSuite<LeaveCase, G6> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogTexts, .itemNames = kItemNames}));
        profile->currentChapter = C;
        InitItems(key, other);
    }
    // The TURNING case sets the held item and the cursor item directly, so both are cleared here
    // along with the filter.
    void TearDown() override {
        profile->heldItem = nullptr;
        g_itemAtCursor = nullptr;
        cGUIManager::ClearInputTagFilter();
        cSceneLeaveSuite::TearDown();
    }

    eVisit Visit() const { return Param().visit; }
    cGameProgress& Rec() { return Record(C, CHAPTER3_GAME6_INDEX); }
    ::testing::AssertionResult EnterLevel() { return Enter(*scene, CART_CHAPTER3_GAME6); }
    void Prepare() {
        // Only the bits are set. The rest of the record stays as the suite made it.
        if (Visit() != eVisit::CHESSBOARD) Rec().sprogress = kMain;
    }
    int StartFind() { return cSceneLeaveTest::StartFind(scene->GetManager()); }
    void StartChains() {
        // The HUD's list rows have faded in.
        if (Visit() != eVisit::CHESSBOARD) Frames(300);
        switch (Visit()) {
        case eVisit::CHESSBOARD:
        case eVisit::LIST: ASSERT_GE(StartFind(), 0); break;
        case eVisit::TURNING:
            // The key's chain on its way: the key turning in the open clock.
            gui->ShowMenu(MENU_CHAPTER3_GAME6_CLOCK, false, false);
            profile->heldItem = &key;
            g_itemAtCursor = &key;
            // Posts the key-used event directly instead of clicking. The wait until the key is
            // shown leaves the chain midway when the scene is left.
            g_eventQueue.PostEvent(EV_CUCKOO_KEY_USED, nullptr, -1);
            ASSERT_TRUE(WaitForEvent(EV_CUCKOO_KEY_SHOWN, 300));
            Frames(2);
            break;
        }
    }

    cInventoryObject key, other;
};

TEST_P(Chapter3Game6LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter3Game6LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    // The menu count before entry. The leave check compares against it, along with the three menus
    // and the level's sounds.
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G6::Desc().sounds);
}

TEST_P(Chapter3Game6LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    Prepare();
    ASSERT_TRUE(EnterLevel());
    // A chain left midway is restored as finished on re-entry: the cuckoo is clickable and the
    // chest's key is hidden.
    if (Visit() == eVisit::TURNING) {
        ASSERT_NO_FATAL_FAILURE(StartChains());
        ASSERT_TRUE(EnterLevel());
        EXPECT_TRUE(Component(MENU_CHAPTER3_GAME6_CLOCK, G6::CUCKOO)->IsEnabled());
        EXPECT_FALSE(Component(MENU_CHAPTER3_GAME6_CHEST, G6::KEY)->IsVisible());
        return;
    }
    const int id = StartFind();
    ASSERT_GE(id, 0);
    // Waits for the found animation to end so the find is in the record before re-entering.
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    EXPECT_FALSE(Component(MENU_CHAPTER3_GAME6, id)->IsVisible());
}

TEST_P(Chapter3Game6LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    Prepare();
    const int sprogress = Rec().sprogress;
    MakeHostile(Rec());
    // The sign bit is set on top of the state's own bits. The level must still show its menu,
    // survive 300 frames, hold each object once with its component, and leave no menu behind.
    Rec().sprogress = sprogress | INT_MIN;
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER3_GAME6));
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER3_GAME6), nullptr);
}

// Runs the three leave tests once for each of the three cases.
TW_LEAVE_SUITE(CuckooClock, Chapter3Game6LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace
