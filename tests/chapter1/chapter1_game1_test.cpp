// The deck hub, entered as the chapter enters it: the eight counted objects, the phase-2 list that
// always holds the gull and one of heart and letter, the stick-and-cannon task and the gull, the
// tutorial pages and the hold that keeps the completion back until the gull's page closes, the
// completed deck's hub mode and its exits from the profile, the captain's book up to the shipyard,
// and what Unload takes along.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cPAKFileManager.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game1.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "chapter1/Chapter1SceneTest.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "platform/crt.h"
#include "platform/d3d_internal_testing.h"
#include "tools/lib/SampleDataSet.h"

namespace {

using namespace twtest;
using G1 = cChapter1Game1;

// Checks cChapter1Game1 through the shared chapter-1 object-scene fixture: each test sets the
// profile's progress record and tutorial bits, enters the deck, then drives it with clicks,
// hovers, posted events and frames. Results are read back from the recorded event stream, the
// record's sprogress bits, the hidden-object manager's list and the state of the menu's parts. The
// fixture owns the scene and three inventory items. Hold puts one of them in the hand, and
// TearDown drops those pointers again. The helpers FindPhaseOne, FindAllBut, EnterPhaseTwo and Ram
// each bring the deck to a later stage.
const wchar_t kPhaseOneText[] = L"Find the eight pieces";
const wchar_t kBookText[] = L"Read the captain's book";
const wchar_t kHubText[] = L"Explore the ship";
const wchar_t kCannonDialog[] = L"The cannon needs something";
// Parent ids of the eight counted pieces, compared against the sorted list on a first visit and
// checked to be absent from the phase-2 list.
constexpr int kPhaseOne[] = {100, 101, 102, 103, 104, 105, 106, 107};
constexpr int kAllTutorialPages = G1::TUT_PAGE_0 | G1::TUT_PAGE_1 | G1::TUT_PAGE_2 | G1::TUT_PAGE_3 | G1::TUT_PAGE_45;

class Chapter1Game1Test : public cChapter1ObjectSceneTest {
protected:
    // The base fixture gets the deck's menu id, the chapter-1 game index and the event a part
    // posts when clicked, so its Click and Hover helpers reach this scene.
    Chapter1Game1Test() : cChapter1ObjectSceneTest(MENU_CHAPTER1_GAME1, CHAPTER1_GAME1_INDEX, EV_OBJECT_CLICKED) {}

    // Writes the texts the tests compare against and builds the three items that tests place in
    // the hand.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // The three task keys give the phase-1, book and hub texts, and stage00dialog0 is the tip
        // a click on the cannon shows when the hand is empty.
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0game0task0", kPhaseOneText},
                                                      {L"ch0game0task1", kBookText},
                                                      {L"ch0game0task2", kHubText}},
                                            .dialogs = {{L"stage00dialog0", kCannonDialog},
                                                        {L"bookintro0", L"The book"},
                                                        {L"bookintro1", L"One"},
                                                        {L"bookintro2", L"Two"},
                                                        {L"bookintro3", L"Three"}},
                                            .itemNames = {{L"bgull", L"Gull"}, {L"heart", L"Heart"}}}));
        white.Init(ITEM_CHAPTER1_WHITE_STICK, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game1/whitestick.png",
                   L"whitestick", 1, -1, D3DXVECTOR2(0.1f, 0.1f));
        black.Init(ITEM_CHAPTER1_BLACK_STICK, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game1/BlackStick.png",
                   L"blackstick", 1, -1, D3DXVECTOR2(0.1f, 0.1f));
        // Id 7 is an item that neither the cannon nor the gull accepts, so it serves as the wrong
        // item in the tests.
        other.Init(7, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game1/rope0u.png", L"rope", 0, -1,
                   D3DXVECTOR2(0.1f, 0.1f));
        // Most tests run without the tutorial pages; those about them set the bits themselves.
        profile->tutbits = G1::TUT_OFF;
    }
    // The held item and the item at the cursor may point at members of this fixture. They are
    // cleared before the scene is left and the fixture is destroyed, so nothing keeps a dangling
    // pointer.
    void TearDown() override {
        if (profile) profile->heldItem = nullptr;
        g_itemAtCursor = nullptr;
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterDeck() { return Enter(deck, CART_CHAPTER1_GAME1, kEnterHub); }

    // Hands the deck's own hidden-object manager to the find helpers, so FindObject, IdsToFind and
    // the loops below read this scene's list.
    cHiddenObjectManager& Manager() override { return deck.GetManager(); }
    // The item hangs at the cursor as the HUD's inventory bar leaves it.
    void Hold(cInventoryObject* item) {
        // Both are set together, which is the normal case. The test about the held item sets them
        // apart on purpose.
        profile->heldItem = item;
        g_itemAtCursor = item;
    }


    // The eight counted pieces, up to the turn to the list.
    ::testing::AssertionResult FindPhaseOne() {
        // At most eight finds, each taking the list's first entry, and the loop ends early once
        // the phase-2 bit is set. For example, the eighth find sets the bit and the loop exits
        // before a ninth round.
        for (int guard = 0; guard < 8 && (Rec().sprogress & G1::BIT_PHASE_TWO) == 0; ++guard) {
            // Fails on an empty list instead of reading entry 0 of it.
            if (Manager().CountToFind() == 0) return ::testing::AssertionFailure() << "nothing to find";
            ::testing::AssertionResult r = FindObject(Manager().GetToFind(0));
            if (!r) return r;
        }
        // Eight finds that did not reach phase 2 are reported as a failure rather than passed on.
        if ((Rec().sprogress & G1::BIT_PHASE_TWO) == 0) return ::testing::AssertionFailure() << "still in phase 1";
        return ::testing::AssertionSuccess();
    }
    // Every object to find but the one given.
    ::testing::AssertionResult FindAllBut(int keep) {
        // Each round scans the whole list and finds its last entry whose parent id differs from
        // keep. The guard of 64 rounds turns a list that never shrinks into a failure instead of a
        // hang.
        for (int guard = 0; guard < 64; ++guard) {
            cHiddenObject* next = nullptr;
            for (cHiddenObject* o : Manager().GetToFindList())
                if (o->GetParentId() != keep) next = o;
            // Success once nothing is left but entries belonging to keep.
            if (!next) return ::testing::AssertionSuccess();
            ::testing::AssertionResult r = FindObject(next);
            if (!r) return r;
        }
        return ::testing::AssertionFailure() << "endless";
    }

    // Phase 2 entered with the cannon task at the given bits.
    ::testing::AssertionResult EnterPhaseTwo(int bits = 0) {
        // Replaces the whole sprogress value, so any bit from an earlier entry is dropped and only
        // phase 2 plus the given bits remain.
        Rec().sprogress = G1::BIT_PHASE_TWO | bits;
        return EnterDeck();
    }

    // The rammer's whole run: the cannon clicked with the white stick, then until the black stick shows.
    ::testing::AssertionResult Ram() {
        // The white stick is in the hand only for the click. The hand is emptied even when the
        // click fails, so later steps start empty-handed.
        Hold(&white);
        ::testing::AssertionResult clicked = Click(MENU_CHAPTER1_GAME1, G1::CANNON);
        Hold(nullptr);
        if (!clicked) return clicked;
        // Success needs the black stick to come out of the cannon within a limit of 600.
        return WaitForEvent(EV_DECK_BLACK_SHOWN, 600);
    }

    // The scene under test; the fixture enters it and Leave unloads it.
    G1 deck;
    cInventoryObject white;
    cInventoryObject black;
    cInventoryObject other;
};

// ---------------------------------------------------------------------------------------------
// Phase 1

TEST_F(Chapter1Game1Test, AFirstVisitAnnouncesTheDeckAndCountsTheEightPieces) {
    ASSERT_TRUE(EnterDeck());
    // The event order of a first entry: panel setup, HUD mode, back button off, task panel
    // cleared, then the level events and the task text with its counter.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_OFF, ANY, -1},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, 0},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // The list holds exactly the eight counted pieces, compared sorted.
    EXPECT_EQ(IdsToFind(), Sorted(kPhaseOne));
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kPhaseOneText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // Phase 1 places its counter at y = -0.21.
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.21f);
    // The gull blinks, the task and the book wait, every exit is closed.
    EXPECT_TRUE(Shown(G1::GULL_EYE));
    // The gull's eye blinks from entry on, with at least one first eye step recorded.
    EXPECT_GT(Count(EV_DECK_EYE_FIRST), 0);
    EXPECT_FALSE(Enabled(G1::WHITE_HOTSPOT));
    EXPECT_FALSE(Enabled(G1::CANNON));
    EXPECT_FALSE(Enabled(G1::BOOK));
    EXPECT_FALSE(Enabled(G1::GULL));
    // All four exits stay shut until the deck is completed.
    for (int exit : {G1::EXIT_GALLEY, G1::EXIT_HOLD, G1::EXIT_CABIN_DOOR, G1::EXIT_CABIN_HUB})
        EXPECT_FALSE(Enabled(exit)) << exit;
    // The scene logged no error report during entry.
    EXPECT_EQ(CountModuleErrorReports(LogLines(), "cChapter1Game1"), 0);
}

TEST_F(Chapter1Game1Test, TheEighthPieceTurnsToTheListAndItsFirstTutorialPage) {
    // Zero clears TUT_OFF and marks no page as shown, so the pages are offered.
    profile->tutbits = 0;
    ASSERT_TRUE(EnterDeck());
    ASSERT_TRUE(FindPhaseOne());
    EXPECT_EQ(Rec().sprogress & G1::BIT_PHASE_TWO, G1::BIT_PHASE_TWO);
    const std::vector<int> list = IdsToFind();
    // Ten entries, among them the gull. The test of the draw shows that one of heart and letter is
    // also among them.
    EXPECT_EQ(list.size(), 10u);
    EXPECT_TRUE(Has(list, G1::GULL));
    // The list, the task's first steps, and the page about them two seconds later with the clock paused.
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 1);
    EXPECT_TRUE(Running(G1::CANNON_SPARKLE));
    EXPECT_TRUE(Enabled(G1::WHITE_HOTSPOT));
    EXPECT_TRUE(Enabled(G1::CANNON));
    // During the delay before page 0, the clock is paused and input is blocked, but the page
    // itself has not been posted yet.
    EXPECT_GE(Count(EV_CLOCK_PAUSE), 1);
    EXPECT_TRUE(deck.Kit().IsInputBlocked());
    EXPECT_EQ(Count(EV_TUTORIAL_PAGE_0), 0);
    // A click while the page is on its way does not count as a fast click.
    g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, 0);
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
    // Page 0 arrives within a limit of 300.
    ASSERT_TRUE(WaitForEvent(EV_TUTORIAL_PAGE_0, 300));
}

TEST_F(Chapter1Game1Test, WithTheTutorialsOffNoPageIsPostedAndClicksResetNothing) {
    profile->tutbits = G1::TUT_OFF;
    ASSERT_TRUE(EnterDeck());
    ASSERT_TRUE(FindPhaseOne());
    // Runs the whole cannon step, where page 1 or page 2 could otherwise be offered, then gives
    // 400 more frames in which any page would show up.
    ASSERT_TRUE(Ram());
    Frames(400);
    for (int page : {EV_TUTORIAL_PAGE_0, EV_TUTORIAL_PAGE_1, EV_TUTORIAL_PAGE_2, EV_TUTORIAL_PAGE_3,
                     EV_TUTORIAL_PAGE_4, EV_TUTORIAL_PAGE_5})
        EXPECT_EQ(Count(page), 0) << page;
    g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, 0);
    // With tutorials off, the same mouse-up posts no reset.
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 0);
}

// ---------------------------------------------------------------------------------------------
// Phase 2

TEST_F(Chapter1Game1Test, ThePhaseTwoListAlwaysHoldsTheGullAndExactlyOneOfHeartAndLetter) {
    // Counts the seeds whose draw put the heart in the list.
    int hearts = 0;
    // Each seed resets the record, so the phase-2 entry makes its draw anew after srand.
    for (unsigned s : {1u, 977u, 31337u, 65521u, 123457u, 999983u, 4000037u, 77777777u}) {
        Rec() = cGameProgress();
        srand(s);
        ASSERT_TRUE(EnterPhaseTwo());
        const std::vector<int> list = IdsToFind();
        EXPECT_EQ(list.size(), 10u) << s;
        EXPECT_TRUE(Has(list, G1::GULL)) << s;
        // Exactly one of the two, since the two Has results must differ.
        EXPECT_NE(Has(list, G1::HEART), Has(list, G1::LETTER)) << s;
        hearts += Has(list, G1::HEART);
        for (int id : kPhaseOne) EXPECT_FALSE(Has(list, id)) << s;
        // The counted pieces of phase 1 neither show nor take clicks.
        EXPECT_FALSE(Shown(100)) << s;
        // Leaves so the next seed enters a freshly built scene.
        Leave();
    }
    // Both sides of the draw come up.
    EXPECT_GT(hearts, 0);
    EXPECT_LT(hearts, 8);
}

TEST_F(Chapter1Game1Test, ReEntryRestoresTheCannonTaskFromTheRecordAndTheInventory) {
    // bits is what the record holds on entry, the two Owned flags set the inventory, and the rest
    // is the state expected after entry.
    struct Case {
        const char* name;
        int bits;
        bool whiteOwned;
        bool blackOwned;
        bool whiteShown, whiteHotspot, blackOpaque, blackHotspot, gullEnabled, sparkle;
    };
    const Case cases[] = {
        {"untouched", 0, false, false, true, true, false, false, false, true},
        {"white picked up", 0, true, false, false, false, false, false, false, true},
        {"cannon fired", G1::BIT_STICK_IN_CANNON, false, false, false, false, true, true, true, false},
        {"black picked up", G1::BIT_STICK_IN_CANNON, false, true, false, false, false, false, true, false},
        {"gull fed", G1::BIT_STICK_IN_CANNON | G1::BIT_GULL_FED, false, false, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        Rec() = cGameProgress();
        // Both sticks are removed each round so one case's inventory does not carry into the next.
        profile->RemoveInventoryItem(ITEM_CHAPTER1_WHITE_STICK);
        profile->RemoveInventoryItem(ITEM_CHAPTER1_BLACK_STICK);
        if (c.whiteOwned) profile->AddInventoryItem(&white, true);
        if (c.blackOwned) profile->AddInventoryItem(&black, true);
        ASSERT_TRUE(EnterPhaseTwo(c.bits)) << c.name;
        EXPECT_EQ(Shown(G1::WHITE_STICK), c.whiteShown) << c.name;
        EXPECT_EQ(Enabled(G1::WHITE_HOTSPOT), c.whiteHotspot) << c.name;
        EXPECT_EQ(Shown(G1::BLACK_STICK) && Part(G1::BLACK_STICK)->GetAlpha() == 1.0f, c.blackOpaque) << c.name;
        EXPECT_EQ(Enabled(G1::BLACK_HOTSPOT), c.blackHotspot) << c.name;
        EXPECT_EQ(Enabled(G1::GULL), c.gullEnabled) << c.name;
        EXPECT_EQ(Running(G1::CANNON_SPARKLE), c.sparkle) << c.name;
        Leave();
    }
    // Leaves the profile without the sticks, whose objects are members of this fixture.
    profile->RemoveInventoryItem(ITEM_CHAPTER1_WHITE_STICK);
    profile->RemoveInventoryItem(ITEM_CHAPTER1_BLACK_STICK);
}

TEST_F(Chapter1Game1Test, TheCannonAnswersByTheHeldItem) {
    ASSERT_TRUE(EnterPhaseTwo());
    // Nothing held: the dialog tip.
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, G1::CANNON));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, kCannonDialog);
    // Another item: nothing.
    Hold(&other);
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, G1::CANNON));
    Hold(nullptr);
    EXPECT_EQ(Tips().size(), 1u);
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    EXPECT_EQ(Rec().sprogress & G1::BIT_STICK_IN_CANNON, 0);
}

// The HUD sets the profile's held item and the item at the cursor together; they part while a
// returned item flies back to the bar. The sticks are asked of the profile's, as "nothing held" is.
TEST_F(Chapter1Game1Test, TheCannonAndTheGullAskTheProfilesHeldItemNotTheOneAtTheCursor) {
    const struct {
        const char* name;
        int target;
        cInventoryObject* held;
        cInventoryObject* atCursor;
        bool used;
    } cases[] = {
        {"cannon, white stick held, none at the cursor", G1::CANNON, &white, nullptr, true},
        {"cannon, another item held, the white stick at the cursor", G1::CANNON, &other, &white, false},
        {"gull, black stick held, none at the cursor", G1::GULL, &black, nullptr, true},
        {"gull, another item held, the black stick at the cursor", G1::GULL, &other, &black, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The gull cases enter with the cannon bit already set, because the gull takes the black
        // stick only after the cannon is done.
        ASSERT_TRUE(EnterPhaseTwo(c.target == G1::GULL ? G1::BIT_STICK_IN_CANNON : 0));
        // Clears the record so the counts below cover this case alone.
        ClearRecordedEvents();
        profile->heldItem = c.held;
        g_itemAtCursor = c.atCursor;
        if (c.target == G1::CANNON) ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, G1::CANNON));
        else g_eventQueue.PostEvent(EV_DECK_GULL_CLICK, Part(G1::GULL), TAG_ITEM_TARGET);
        Hold(nullptr);
        // An item is used only when the profile's held item matches, whatever sits at the cursor.
        // No case shows a tip, because the profile holds something in each.
        EXPECT_EQ(Count(EV_ITEM_USED), c.used ? 1 : 0);
        const int bit = c.target == G1::CANNON ? G1::BIT_STICK_IN_CANNON : G1::BIT_GULL_FED;
        EXPECT_EQ((Rec().sprogress & bit) != 0, c.used);
        EXPECT_TRUE(Tips().empty());
    }
}

TEST_F(Chapter1Game1Test, PickingUpTheWhiteStickFlashesItAndOffersItsPage) {
    // Page 2, about the black stick, was shown: entering offers no page.
    profile->tutbits = G1::TUT_PAGE_0 | G1::TUT_PAGE_2;
    ASSERT_TRUE(EnterPhaseTwo());
    // With no page due, input stays open on entry.
    EXPECT_FALSE(deck.Kit().IsInputBlocked());
    // Hovering the hotspot reports the white stick itself, while hovering the cannon reports the
    // cannon as a location.
    ASSERT_TRUE(Hover(MENU_CHAPTER1_GAME1, G1::WHITE_HOTSPOT));
    EXPECT_GE(RecordedCountWithParam(EV_HOTSPOT_HOVER, G1::WHITE_STICK), 1);
    ASSERT_TRUE(Hover(MENU_CHAPTER1_GAME1, G1::CANNON));
    EXPECT_GE(RecordedCountWithParam(EV_LOCATION_HOVER, G1::CANNON), 1);

    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, G1::WHITE_HOTSPOT));
    EXPECT_EQ(RecordedCountWithParam(EV_PICK_UP_ITEM, G1::WHITE_STICK), 1);
    EXPECT_FALSE(Enabled(G1::WHITE_HOTSPOT));
    // The pickup starts a flash and blocks input until page 1 is posted.
    EXPECT_GT(Part(G1::WHITE_FLASH)->GetAlpha(), 0.0f);
    EXPECT_TRUE(deck.Kit().IsInputBlocked());
    ASSERT_TRUE(WaitForEvent(EV_TUTORIAL_PAGE_1, 300));
    // By the time page 1 arrives within 300, the flash has faded out to 0.
    EXPECT_FLOAT_EQ(Part(G1::WHITE_FLASH)->GetAlpha(), 0.0f);
}

TEST_F(Chapter1Game1Test, TheRammerStrokesFourTimesWithInputBlockedUntilTheBlackStickShows) {
    ASSERT_TRUE(EnterPhaseTwo());
    Hold(&white);
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, G1::CANNON));
    Hold(nullptr);
    EXPECT_EQ(Count(EV_ITEM_USED), 1);
    // The stick sound plays once, the cannon bit is set, the sparkle stops and the cannon is
    // closed to further clicks.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_DECK_STICK), 1);
    EXPECT_EQ(Rec().sprogress & G1::BIT_STICK_IN_CANNON, G1::BIT_STICK_IN_CANNON);
    EXPECT_FALSE(Running(G1::CANNON_SPARKLE));
    EXPECT_FALSE(Enabled(G1::CANNON));
    EXPECT_TRUE(deck.Kit().IsInputBlocked());

    ASSERT_TRUE(WaitForEvent(EV_DECK_RAMMER_OUT, 600));
    // Four strokes, each returning with its own sound, until none are left. Input is still blocked
    // after the rammer leaves.
    EXPECT_EQ(Count(EV_DECK_STROKE_BACK), 4);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_DECK_STROKE), 4);
    EXPECT_EQ(deck.StrokesLeft(), 0);
    EXPECT_TRUE(deck.Kit().IsInputBlocked());
    ExpectInOrder({{EV_DECK_RAMMER_IN}, {EV_DECK_STROKE}, {EV_DECK_STROKE_BACK}, {EV_DECK_STROKE},
                   {EV_DECK_RAMMER_OUT}});

    // Input reopens only when the black stick has shown. It is then fully opaque, and its hotspot
    // and the gull both take clicks.
    ASSERT_TRUE(WaitForEvent(EV_DECK_BLACK_SHOWN, 600));
    ExpectInOrder({{EV_DECK_RAMMER_OUT}, {EV_DECK_RAMMER_TURN}, {EV_DECK_BLACK_IN}, {EV_DECK_BLACK_SHOWN}});
    EXPECT_FALSE(deck.Kit().IsInputBlocked());
    EXPECT_FLOAT_EQ(Part(G1::BLACK_STICK)->GetAlpha(), 1.0f);
    EXPECT_TRUE(Enabled(G1::BLACK_HOTSPOT));
    EXPECT_TRUE(Enabled(G1::GULL));
    // The smoke stops within 400 of the black stick showing.
    ASSERT_TRUE(WaitForEvent(EV_DECK_SMOKE_STOP, 400));
    EXPECT_FALSE(Running(G1::SMOKE));
}

TEST_F(Chapter1Game1Test, TheBlackStickTurnsTheGullWhichIsThenFoundAndStopsBlinking) {
    ASSERT_TRUE(EnterPhaseTwo(G1::BIT_STICK_IN_CANNON));
    // Before the black stick the gull takes no other item.
    Hold(&other);
    g_eventQueue.PostEvent(EV_DECK_GULL_CLICK, Part(G1::GULL), TAG_ITEM_TARGET);
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    Hold(&black);
    // Feeding the black stick sets the gull bit and blocks input until the gull has turned.
    g_eventQueue.PostEvent(EV_DECK_GULL_CLICK, Part(G1::GULL), TAG_ITEM_TARGET);
    Hold(nullptr);
    EXPECT_EQ(Count(EV_ITEM_USED), 1);
    EXPECT_EQ(Rec().sprogress & G1::BIT_GULL_FED, G1::BIT_GULL_FED);
    EXPECT_TRUE(deck.Kit().IsInputBlocked());
    ASSERT_TRUE(WaitForEvent(EV_DECK_GULL_TURNED, 300));
    // Two frames after the turn, input is open again and the gull's before-picture has given way
    // to the fully opaque gull.
    Frames(2);
    EXPECT_FALSE(deck.Kit().IsInputBlocked());
    EXPECT_FLOAT_EQ(Part(G1::GULL_BEFORE)->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Part(G1::GULL)->GetAlpha(), 1.0f);
    // The beak opens and shuts twice.
    ASSERT_TRUE(WaitForEvent(EV_DECK_BEAK_LAST, 300));

    // Clicking the turned gull finds it, takes it off the list and hides its eye, before-picture
    // and shadow.
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, G1::GULL));
    EXPECT_FALSE(Manager().IsToFind(G1::GULL));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 1);
    EXPECT_FALSE(Shown(G1::GULL_EYE));
    EXPECT_FALSE(Shown(G1::GULL_BEFORE));
    EXPECT_FALSE(Shown(G1::GULL_SHADOW));
    ClearRecordedEvents();
    Frames(300);
    // Over 300 more frames, none of the five eye steps (ids ten apart, starting at
    // EV_DECK_EYE_FIRST) fires again.
    for (int step = 0; step < 5; ++step) EXPECT_EQ(Count(EV_DECK_EYE_FIRST + 10 * step), 0) << step;
}

// ---------------------------------------------------------------------------------------------
// Completion

TEST_F(Chapter1Game1Test, TheLastListedArrivalCompletesTheDeckAndLaysOutTheBook) {
    // Both bits are set, so the cannon and the gull are done and only the list remains to be
    // found.
    ASSERT_TRUE(EnterPhaseTwo(G1::BIT_STICK_IN_CANNON | G1::BIT_GULL_FED));
    ASSERT_TRUE(FindAllBut(-1));
    // Completion marks the game in the profile, sets ListDone and opens the book.
    EXPECT_TRUE(profile->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX));
    EXPECT_TRUE(deck.ListDone());
    EXPECT_TRUE(Enabled(G1::BOOK));
    // The completion order ends with the stage-complete event and a save.
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_TASK_LIST_REFRESH}, {EV_CLICK_RATE_OFF},
                   {EV_STAGE_COMPLETE, ANY, 0}, {EV_SAVE_ALL}});
    // Completion empties the record's list of original active items.
    EXPECT_TRUE(Rec().originalActiveItems.empty());
}

TEST_F(Chapter1Game1Test, TheGullFoundLastWaitsForItsPageBeforeTheDeckCompletes) {
    // Pages 0 to 2 are marked but not page 3, so finding the gull last offers page 3 and holds the
    // completion back.
    profile->tutbits = G1::TUT_PAGE_0 | G1::TUT_PAGE_1 | G1::TUT_PAGE_2;
    ASSERT_TRUE(EnterPhaseTwo(G1::BIT_STICK_IN_CANNON | G1::BIT_GULL_FED));
    ASSERT_TRUE(FindAllBut(G1::GULL));
    ASSERT_TRUE(FindObject(Manager().Find(G1::GULL)));
    // A hold of 1 means the completion waits, while the list is already done but the game is not
    // yet completed.
    EXPECT_EQ(deck.TutorialHold(), 1);
    EXPECT_TRUE(deck.ListDone());
    EXPECT_FALSE(profile->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX));
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    ASSERT_TRUE(WaitForEvent(EV_TUTORIAL_PAGE_3, 300));

    // Events recorded from this index on belong to the closing of the page.
    const int before = static_cast<int>(g_recorded.size());
    g_eventQueue.PostEvent(EV_TUTORIAL_CLOSED, nullptr, -1);
    EXPECT_TRUE(profile->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX));
    EXPECT_EQ(deck.TutorialHold(), -1);
    const int progress = RecordedIndexOf(EV_PROGRESS_NOTICE, before);
    ASSERT_GE(progress, 0);
    // The progress notice comes first, and the clock pause follows it immediately.
    EXPECT_EQ(RecordedIndexOf(EV_CLOCK_PAUSE, before), progress + 1);
    EXPECT_EQ(RecordedCount(EV_STAGE_COMPLETE), 1);
    // A doubled closing does nothing more.
    g_eventQueue.PostEvent(EV_TUTORIAL_CLOSED, nullptr, -1);
    EXPECT_EQ(RecordedCount(EV_STAGE_COMPLETE), 1);
}

TEST_F(Chapter1Game1Test, TheFoundGullTicksTheListBeforeItsPageHoldsTheClockAndTheFindGoesOut) {
    profile->tutbits = G1::TUT_PAGE_0 | G1::TUT_PAGE_1 | G1::TUT_PAGE_2;
    ASSERT_TRUE(EnterPhaseTwo(G1::BIT_STICK_IN_CANNON | G1::BIT_GULL_FED));
    ClearRecordedEvents();
    ASSERT_TRUE(FindObject(Manager().Find(G1::GULL)));
    // The gull is ticked on the list before the clock is paused for its page, and only then is it
    // reported found.
    ExpectInOrder({{EV_TASK_LIST_CHECK}, {EV_CLOCK_PAUSE}, {EV_OBJECT_FOUND}});
}

// ---------------------------------------------------------------------------------------------
// Hub mode and exits

TEST_F(Chapter1Game1Test, ACompletedDeckHidesItsObjectsPlaysTheAmbienceAndOpensTheUnfinishedExits) {
    // completed lists the chapter's game indices marked done besides this deck, and the four flags
    // give the exits expected to be open.
    struct Case {
        const char* name;
        std::vector<int> completed;
        bool galley, hold, door, hub;
    };
    // For example, with {1, 2, 3} done, the galley, hold and door exits are shut while the hub
    // exit stays open. Only when 1 to 5 are all done does the hub exit shut.
    const Case cases[] = {
        {"none done", {}, true, true, true, true},
        {"galley, hold and door done", {1, 2, 3}, false, false, false, true},
        {"word lock done", {1, 2, 3, 4}, false, false, false, true},
        {"all done", {1, 2, 3, 4, 5}, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Resets the records of games 0 to 5, so no case inherits the previous case's completions.
        for (int g = 0; g < 6; ++g) Record(CHAPTER1_INDEX, g) = cGameProgress();
        Rec().sprogress = G1::BIT_PHASE_TWO | G1::BIT_BOOK_READ;
        profile->SetGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
        for (int g : c.completed) profile->SetGameCompleted(CHAPTER1_INDEX, g);
        ClearRecordedEvents();
        ASSERT_TRUE(EnterDeck()) << c.name;
        // In hub mode, parts 200 and 100 are neither shown nor enabled, and the list is empty.
        EXPECT_FALSE(Shown(200)) << c.name;
        EXPECT_FALSE(Enabled(200)) << c.name;
        EXPECT_FALSE(Shown(100)) << c.name;
        EXPECT_TRUE(IdsToFind().empty()) << c.name;
        EXPECT_EQ(Enabled(G1::EXIT_GALLEY), c.galley) << c.name;
        EXPECT_EQ(Enabled(G1::EXIT_HOLD), c.hold) << c.name;
        EXPECT_EQ(Enabled(G1::EXIT_CABIN_DOOR), c.door) << c.name;
        EXPECT_EQ(Enabled(G1::EXIT_CABIN_HUB), c.hub) << c.name;
        // Part 8000 runs exactly when the hub exit is open.
        EXPECT_EQ(Running(8000), c.hub) << c.name;
        EXPECT_FALSE(Enabled(G1::BOOK)) << c.name;
        // Entering hub mode saves once, and its last task text is the hub text.
        EXPECT_EQ(Count(EV_SAVE_ALL), 1) << c.name;
        const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
        ASSERT_FALSE(texts.empty()) << c.name;
        EXPECT_EQ(std::wstring(texts.back().request.text), kHubText) << c.name;
        Leave();
    }
}

TEST_F(Chapter1Game1Test, EachOpenExitLeadsToItsSceneAndNamesItsStage) {
    Rec().sprogress = G1::BIT_PHASE_TWO | G1::BIT_BOOK_READ;
    profile->SetGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
    ASSERT_TRUE(EnterDeck());
    struct Way {
        int hotspot, event, stage;
    };
    // Each exit's tag holds its stage number, and a click on the exit posts its scene's event
    // once.
    const Way ways[] = {{G1::EXIT_GALLEY, EV_CHAPTER1_GO_GAME2, 1},
                        {G1::EXIT_HOLD, EV_CHAPTER1_GO_GAME3, 2},
                        {G1::EXIT_CABIN_DOOR, EV_CHAPTER1_GO_GAME4, 3},
                        {G1::EXIT_CABIN_HUB, EV_CHAPTER1_GO_ISS, CHAPTER1_ISS_STAGE}};
    for (const Way& way : ways) {
        EXPECT_EQ(Part(way.hotspot)->GetTag(), way.stage) << way.hotspot;
        ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, way.hotspot)) << way.hotspot;
        EXPECT_EQ(Count(way.event), 1) << way.hotspot;
    }
}

TEST_F(Chapter1Game1Test, HubModeOffersThePageAboutTheExitsOrTheOneAboutTheBonusHint) {
    // Pages 0 to 3 are marked, so hub mode offers page 4 and not page 5.
    profile->tutbits = G1::TUT_PAGE_0 | G1::TUT_PAGE_1 | G1::TUT_PAGE_2 | G1::TUT_PAGE_3;
    Rec().sprogress = G1::BIT_PHASE_TWO | G1::BIT_BOOK_READ;
    profile->SetGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
    ASSERT_TRUE(EnterDeck());
    ASSERT_TRUE(WaitForEvent(EV_TUTORIAL_PAGE_4, 300));
    EXPECT_EQ(Count(EV_TUTORIAL_PAGE_5), 0);
    Leave();
    // With TUT_PAGE_45 marked as well, a later entry offers neither page within 300 frames.
    profile->tutbits |= G1::TUT_PAGE_45;
    ClearRecordedEvents();
    ASSERT_TRUE(EnterDeck());
    Frames(300);
    EXPECT_EQ(Count(EV_TUTORIAL_PAGE_4) + Count(EV_TUTORIAL_PAGE_5), 0);
}

// ---------------------------------------------------------------------------------------------
// The book

TEST_F(Chapter1Game1Test, TheBookIsFoundPlaysAndSkipsToTheShipyard) {
    Rec().sprogress = G1::BIT_PHASE_TWO;
    profile->SetGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
    // A boat progress of 3 before the book is found, so the reset to 0 below can be seen.
    profile->SetBoatProgress(CHAPTER1_INDEX, 3);
    ASSERT_TRUE(EnterDeck());
    // The book's menu is built because the book is not yet read, and the task text asks for it.
    ASSERT_NE(gui->GetMenu(MENU_CHAPTER1_BOOK), nullptr);
    EXPECT_TRUE(Enabled(G1::BOOK));
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::wstring(texts.back().request.text), kBookText);

    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, G1::BOOK));
    // Finding the book posts the found sound with param 513 once, reports it found, resets the
    // boat progress and blocks input.
    EXPECT_EQ(RecordedCountWithParam(EV_NEXT_FOUND_SOUND, 513), 1);
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 1);
    EXPECT_EQ(profile->GetBoatProgress(CHAPTER1_INDEX), 0);
    EXPECT_TRUE(deck.Kit().IsInputBlocked());
    ASSERT_TRUE(WaitForEvent(EV_DECK_BOOK_FADE, 300));
    // The scenes are saved once by the time the fade event arrives.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_SAVE_SCENES), 1);
    ASSERT_TRUE(WaitForEvent(EV_DECK_BOOK_SHOW, 200));
    Frames(2);
    // Once shown, the book's menu replaces the deck's menu and the book runs.
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER1_BOOK));
    EXPECT_FALSE(gui->IsMenuShown(MENU_CHAPTER1_GAME1));
    EXPECT_TRUE(deck.Book().IsRunning());

    // A skip closes the book within 60, opens the shipyard directly and returns to the deck's
    // menu.
    g_eventQueue.PostEvent(EV_DECK_BOOK_SKIP, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_DECK_BOOK_CLOSED, 60));
    EXPECT_EQ(RecordedCountWithParam(EV_OPEN_SHIPYARD, SHIPYARD_DIRECT), 1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER1_GAME1));
    EXPECT_FALSE(deck.Book().IsRunning());
}

TEST_F(Chapter1Game1Test, LosingFocusFreezesTheBookAndItsMusicUntilFocusReturns) {
    Rec().sprogress = G1::BIT_PHASE_TWO;
    profile->SetGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
    ASSERT_TRUE(EnterDeck());
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, G1::BOOK));
    ASSERT_TRUE(WaitForEvent(EV_DECK_BOOK_SHOW, 400));
    Frames(2);
    ASSERT_TRUE(deck.Book().IsRunning());
    // Losing focus pauses the book and restores the frame timer.
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_TRUE(deck.Book().IsPaused());
    EXPECT_GE(Count(EV_RESTORE_FRAME_TIMER), 1);
    // Through 2000 paused frames the book stays running but does not close.
    Frames(2000);
    EXPECT_TRUE(deck.Book().IsRunning());
    EXPECT_EQ(Count(EV_DECK_BOOK_CLOSED), 0);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_FALSE(deck.Book().IsPaused());
    // Hurried through by clicks, it closes and opens the shipyard.
    for (int i = 0; i < 20 && Count(EV_DECK_BOOK_CLOSED) == 0; ++i) {
        g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, 0);
        Frames(100);
    }
    EXPECT_EQ(Count(EV_DECK_BOOK_CLOSED), 1);
    EXPECT_EQ(RecordedCountWithParam(EV_OPEN_SHIPYARD, SHIPYARD_DIRECT), 1);
}

TEST_F(Chapter1Game1Test, OnceReadTheBookIsNeitherBuiltNorClickable) {
    Rec().sprogress = G1::BIT_PHASE_TWO | G1::BIT_BOOK_READ;
    profile->SetGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
    ASSERT_TRUE(EnterDeck());
    // Once the book is read, its menu is never built and its part stays disabled at alpha 0.
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER1_BOOK), nullptr);
    EXPECT_FALSE(Enabled(G1::BOOK));
    EXPECT_FLOAT_EQ(Part(G1::BOOK)->GetAlpha(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Unload

TEST_F(Chapter1Game1Test, LeavingMidTaskCancelsEveryStepAndTakesTheBookAlong) {
    Rec().sprogress = G1::BIT_PHASE_TWO;
    ASSERT_TRUE(EnterDeck());
    Hold(&white);
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME1, G1::CANNON));
    Hold(nullptr);
    // Leaves after the first stroke has come back, while the rammer is still at work.
    ASSERT_TRUE(WaitForEvent(EV_DECK_STROKE_BACK, 200));
    Leave();
    ClearRecordedEvents();
    // Through 6000 frames after leaving, no step of the rammer, smoke or eye fires.
    Frames(6000);
    for (int id : {EV_DECK_STROKE, EV_DECK_STROKE_BACK, EV_DECK_RAMMER_OUT, EV_DECK_RAMMER_TURN, EV_DECK_BLACK_IN,
                   EV_DECK_BLACK_SHOWN, EV_DECK_SMOKE_STOP, EV_DECK_EYE_FIRST, EV_DECK_EYE_FIRST + 10,
                   EV_DECK_EYE_FIRST + 20, EV_DECK_EYE_FIRST + 30, EV_DECK_EYE_FIRST + 40})
        EXPECT_EQ(Count(id), 0) << id;
    // Unload removes both menus and unloads each of the deck's four sounds exactly once.
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER1_GAME1), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER1_BOOK), nullptr);
    for (int sound : {SOUND_DECK_STROKE, SOUND_DECK_GULL, SOUND_DECK_STICK, SOUND_DECK_BOOK_MUSIC})
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, sound), 1) << sound;
}

// ---------------------------------------------------------------------------------------------
// On the sample data's pictures

// Every picture the deck loads is on the device when the scene is entered, before any frame is drawn
// (the harness's frames draw nothing): the first frame waits for no upload.
TEST_F(Chapter1Game1Test, TheDecksPicturesAreOnTheDeviceBeforeItsFirstFrame) {
    twtools::SampleManifest manifest;
    std::string error;
    // The manifest lists the sample files. They are written under the working directory, and their
    // archive is added so that entering the deck loads from it.
    ASSERT_TRUE(twtools::LoadSampleManifest(TW_SOURCE_DIR "/tools/sampledata/chapter1-deck.txt", manifest, error))
        << error;
    ASSERT_TRUE(twtools::WriteSampleDataSet(manifest, std::filesystem::current_path().string(), error)) << error;
    ASSERT_TRUE(g_pakFileManager.AddPAK(L"data/pak/game11.pak"));
    ASSERT_TRUE(EnterDeck());
    int loaded = 0;
    for (const twtools::SampleFile& file : manifest.files) {
        // Only pictures packed in this deck's archive are checked.
        if (file.kind != twtools::eSampleKind::Picture || file.archive != "data/pak/game11.pak") continue;
        IDirect3DTexture9* texture = FindTexture(platform::Utf8ToWide(file.path).c_str())->GetD3DTexture();
        // A picture with no texture behind it is skipped rather than counted.
        if (!texture) continue;
        ++loaded;
        EXPECT_TRUE(platform::d3dtest::TextureUploaded(texture)) << file.path;
    }
    // At least 40 textures must have been checked, so an empty match cannot pass.
    EXPECT_GE(loaded, 40);
}

}  // namespace
