// The hold, entered as the chapter enters it: the seven mouse traps and their counter, the list of ten
// that follows (one chest object, never the scythe with the axe), re-entry from every progress word
// (a hostile one included), the match lit at the lantern and put to the fuse, the burning fuse, the
// blast with its shake, trails and blinking eyes, the keys and the chest, the barking dog, the drips,
// the lantern's flicker, completion, and what Unload takes along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game3.h"
#include "game/frontend/ShipyardIds.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "chapter1/Chapter1SceneTest.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using G3 = cChapter1Game3;

// The scene looks these texts up by key, and SetUp writes them before any test enters. Tests
// compare posted task, tip and dialog text with these constants, so editing one here changes what
// every check expects.
const wchar_t kTaskText[] = L"Find the seven mouse traps";
const wchar_t kLockedDialog[] = L"The chest is locked";
const wchar_t kDogDialog[] = L"Let sleeping dogs lie";
const wchar_t kDynamiteDialog[] = L"Dynamite, and a fuse";
// The seven traps make the whole phase-one list. The list is compared with Sorted(kTraps), so the
// order here does not matter.
constexpr int kTraps[] = {28, 29, 30, 31, 32, 33, 150};
// Phase two lists exactly one of these four chest objects, and it is found through the open
// chest's closeup menu.
constexpr int kChestObjects[] = {665, 666, 667, 668};
// The scythe and the axe are only checked as a pair: the ten-object list may hold either one but
// never both.
constexpr int kScythe = 15;
constexpr int kAxe = 16;

// The base fixture receives the scene's menu, its game index and the event that a hidden-object
// click posts. Its Click and Find helpers depend on all three.
class Chapter1Game3Test : public cChapter1ObjectSceneTest {
protected:
    Chapter1Game3Test() : cChapter1ObjectSceneTest(MENU_CHAPTER1_GAME3, CHAPTER1_GAME3_INDEX, EV_HOLD_OBJECT_CLICK) {}

    // The harness is set up before anything else, and the texts are written before any test calls
    // EnterHold, so entering reads them.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        hold = std::make_unique<G3>();
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0game2task0", kTaskText}},
                                            .dialogs = {{L"stage02dialog0", kLockedDialog},
                                                        {L"stage02dialog1", kDogDialog},
                                                        {L"stage02dialog2", kDynamiteDialog}},
                                            .itemNames = {{L"scythe", L"Scythe"}, {L"axe", L"Axe"}}}));
        // The match and the keys carry the scene's own icons. The rope, with item id 7, stands for
        // "some other item" in tests where only the match or the keys should act.
        match.Init(ITEM_CHAPTER1_MATCH, D3DXVECTOR2(0.1f, 0.1f), 1, G3::MATCH_ICON, L"match", 2, -1,
                   D3DXVECTOR2(0.1f, 0.1f));
        keys.Init(ITEM_CHAPTER1_KEYS, D3DXVECTOR2(0.1f, 0.1f), 1, G3::KEYS_ICON, L"keys", 2, -1,
                  D3DXVECTOR2(0.1f, 0.1f));
        rope.Init(7, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game1/rope0u.png", L"rope", 0, -1,
                  D3DXVECTOR2(0.1f, 0.1f));
    }
    void TearDown() override {
        // profile->heldItem may point at one of this fixture's items, which are destroyed with the
        // fixture. It is cleared first, and the scene is left before hold.reset() so it unloads
        // while its object still exists.
        if (profile) profile->heldItem = nullptr;
        cSceneHarness::Leave();
        hold.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterHold() { return Enter(*hold, CART_CHAPTER1_GAME3); }

    // The base fixture's find and list helpers reach the scene's hidden-object manager through
    // this override.
    cHiddenObjectManager& Manager() override { return hold->GetManager(); }
    // This is false while the blast shakes the view and true again once the shake is done.
    bool ZoomOff() const { return gui->GetSpriteRenderEngine()->IsZoomOff(); }

    // Counts how many ids in the range [from, to) appear in ids. A list holding 666 and no other
    // chest object gives 1.
    static int CountIn(const std::vector<int>& ids, const int* from, const int* to) {
        return static_cast<int>(std::count_if(from, to, [&](int id) { return Has(ids, id); }));
    }


    // This only sets the pointer. The scene learns of it on a click, or when EV_ITEM_HELD is
    // posted, which is what enables the lantern hotspot.
    void Holding(cInventoryObject* item) { profile->heldItem = item; }

    // Phase two with the match lit at the lantern; the fuse is ready for it.
    ::testing::AssertionResult LightTheMatch() {
        // The steps are: hold the match, announce it so the lantern takes clicks, click the
        // lantern, then check MatchLit. The first failure is returned, so callers can wrap the
        // whole sequence in ASSERT_TRUE.
        Holding(&match);
        g_eventQueue.PostEvent(EV_ITEM_HELD, nullptr, -1);
        ::testing::AssertionResult r = Click(MENU_CHAPTER1_GAME3, G3::LANTERN_HOTSPOT);
        if (!r) return r;
        if (!hold->MatchLit()) return ::testing::AssertionFailure() << "the match is not lit";
        return ::testing::AssertionSuccess();
    }
    // The lit match put to the fuse, then the 5 s of burning.
    ::testing::AssertionResult BlowUp() {
        ::testing::AssertionResult r = LightTheMatch();
        if (!r) return r;
        // The fuse click uses up the match, so the hand is emptied afterwards. The trails come
        // 0.34 s after the blast, which itself follows the 5 s burn. The frame counts in these
        // tests work out to 100 frames a second, so about 540 frames are needed and 700 leaves
        // some margin.
        r = Click(MENU_CHAPTER1_GAME3, G3::FUSE_HOTSPOT);
        if (!r) return r;
        Holding(nullptr);
        return WaitForEvent(EV_HOLD_TRAILS, 700);
    }

    // Made after the harness has reset the process: its timers and interpolators join the fresh lists.
    std::unique_ptr<G3> hold;
    cInventoryObject match;
    cInventoryObject keys;
    cInventoryObject rope;
};

// ---------------------------------------------------------------------------------------------
// Phase one and the change to the list

TEST_F(Chapter1Game3Test, AFirstVisitAnnouncesTheHoldAndCountsTheSevenMouseTraps) {
    // A fresh progress record has word 0, so this is phase one.
    ASSERT_TRUE(EnterHold());
    // The events must arrive in this order. The stage value 2 matches the one the completion test
    // expects with EV_STAGE_COMPLETE.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER1_BACK_GAME1},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, 2},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});

    EXPECT_EQ(IdsToFind(), Sorted(kTraps));
    EXPECT_EQ(Rec().sprogress, 0);

    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter shows the number of traps still to find, seven on entry, at a fixed height.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"7");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.1684f);

    // The props wait for phase two; the lantern burns.
    for (int id : {G3::DOG_HOTSPOT, G3::DYNAMITE_HOTSPOT, G3::CHEST_CLOSED, G3::CHEST_OPEN, G3::MATCH})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Running(G3::FLAME));
    EXPECT_FALSE(Running(G3::CHEST_SPARKLE));

    const cSoundSpy::sRecord* fire = spy->Last(cSoundEngine::CALL_PLAY_ENV);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->id, SOUND_HOLD_FIRE);
    EXPECT_FLOAT_EQ(fire->volume, 0.3f);
    EXPECT_TRUE(fire->loop);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // The whole vector is compared, so both the six slots and the -1 entries must match.
    EXPECT_EQ(music->tracks, (std::vector<int>{300100, 300102, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_CHAPTER1_AMBIENCE_BELOW);

    // A panel value the hold does not know (30 included) posts nothing.
    ClearRecordedEvents();
    // Events are cleared first, so any task post has to come from these four values; the sum of
    // the three counts must be zero.
    for (int value : {30, 31, 0, 99}) g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, value);
    EXPECT_EQ(Count(EV_TASK_TEXT) + Count(EV_TASK_COUNTER) + Count(EV_TASK_LIST_REFRESH), 0);
}

TEST_F(Chapter1Game3Test, TheLastTrapStartsAListOfTenWithOneChestObjectAndNeverTheScytheWithTheAxe) {
    // The ten objects are drawn with rand, so each seed gives a different draw, and every draw
    // must keep the same rules. The record is reset and the scene is re-entered for each seed.
    for (unsigned s : {1u, 7u, 42u, 1234u, 99u, 2024u}) {
        SCOPED_TRACE(s);
        srand(s);
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterHold());
        // After six traps the word is still 0. Only the seventh find moves the hold into phase
        // two.
        ASSERT_TRUE(FindMany(6));
        EXPECT_EQ(Rec().sprogress, 0);
        ClearRecordedEvents();
        ASSERT_TRUE(FindMany(1));

        EXPECT_EQ(Rec().sprogress, G3::MARK_PHASE_ONE);
        ExpectInOrder({{EV_OBJECT_ARRIVED}, {EV_TASK_LIST_REFRESH}, {EV_OBJECT_FOUND_DONE}});
        const std::vector<int> listed = IdsToFind();
        EXPECT_EQ(listed.size(), 10u);
        EXPECT_EQ(CountIn(listed, std::begin(kChestObjects), std::end(kChestObjects)), 1);
        EXPECT_FALSE(Has(listed, kScythe) && Has(listed, kAxe));
        // None of the ten new objects joins the traps' counted group.
        for (cHiddenObject* o : Manager().GetToFindList()) EXPECT_NE(o->GetGroup(), GROUP_COUNTED);

        for (int id : kTraps) {
            EXPECT_FALSE(Shown(id)) << id;
            EXPECT_FALSE(Enabled(id)) << id;
        }
        for (int id : {G3::DOG_HOTSPOT, G3::DYNAMITE_HOTSPOT, G3::CHEST_CLOSED, G3::MATCH})
            EXPECT_TRUE(Enabled(id)) << id;
        EXPECT_TRUE(Running(G3::CHEST_SPARKLE));
        EXPECT_TRUE(Running(G3::FUSE_SPARKLE));

        // Saved with the first find: the list comes back on re-entry.
        ASSERT_TRUE(FindMany(1));
        const std::vector<int> left = IdsToFind();
        ASSERT_TRUE(EnterHold());
        EXPECT_EQ(IdsToFind(), left);
        // Each seed ends by leaving, so the next EnterHold starts from a scene that has been left.
        Leave();
    }
}

TEST_F(Chapter1Game3Test, AClickDuringPhaseOneOnAListObjectOrAPropDoesNothing) {
    ASSERT_TRUE(EnterHold());
    ClearRecordedEvents();
    // The scythe is not on the phase-one list. Its click is posted directly, and it must neither
    // count as a find nor remove a trap from the seven.
    g_eventQueue.PostEvent(EV_HOLD_OBJECT_CLICK, Manager().Find(kScythe)->GetComponent(), -1);
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::DYNAMITE_HOTSPOT));
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::CHEST_CLOSED));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_EQ(Count(EV_SHOW_TIP), 0);
    EXPECT_EQ(Manager().CountToFind(), 7);
}

// ---------------------------------------------------------------------------------------------
// Re-entry by the progress word

struct WordCase {
    const char* name;
    int word;
    bool keysOwned;
    bool phaseTwo;
    bool exploded;
    bool chestOpen;
};

TEST_F(Chapter1Game3Test, EnteringRebuildsTheHoldFromTheProgressWord) {
    // Each case sets only the word and whether the keys are owned. The expected state is derived
    // from the four flags, and a word that is not a sum of the marks must rebuild the same state
    // as phase one.
    const WordCase cases[] = {
        {"phase one", 0, false, false, false, false},
        {"phase two", 1, false, true, false, false},
        {"exploded, keys lying", 11, false, true, true, false},
        {"exploded, keys taken", 11, true, true, true, false},
        {"chest open", 14, false, true, true, true},
        {"not a sum of the marks", 7, false, false, false, false},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = c.word;
        // The keys are removed first, so only the "keys taken" case owns them.
        profile->RemoveInventoryItem(ITEM_CHAPTER1_KEYS);
        if (c.keysOwned) profile->AddInventoryItem(&keys, true);
        ClearRecordedEvents();
        ClearScenePayloads();
        ASSERT_TRUE(EnterHold());

        EXPECT_EQ(Count(EV_TASK_COUNTER), c.phaseTwo ? 0 : 1);
        EXPECT_EQ(TaskRequests(EV_TASK_LIST_REFRESH).size(), c.phaseTwo ? 1u : 0u);
        EXPECT_EQ(IdsToFind().size(), c.phaseTwo ? 10u : 7u);
        EXPECT_EQ(Enabled(G3::MATCH), c.phaseTwo && !c.exploded);
        EXPECT_EQ(Shown(G3::MATCH), !c.exploded);
        EXPECT_EQ(Shown(G3::DOG), !c.exploded);
        EXPECT_EQ(Shown(G3::FUSE), !c.exploded);
        EXPECT_EQ(Enabled(G3::DOG_HOTSPOT), c.phaseTwo && !c.exploded);
        EXPECT_EQ(Shown(G3::BLAST_MARK), c.exploded);
        EXPECT_EQ(Shown(G3::EYES), c.exploded);
        // The keys lie on the floor only after the blast, and only if they are neither owned nor
        // already used on the chest.
        const bool keysLie = c.exploded && !c.keysOwned && !c.chestOpen;
        EXPECT_EQ(Shown(G3::KEYS), keysLie);
        EXPECT_EQ(Enabled(G3::KEYS), keysLie);
        EXPECT_EQ(Shown(G3::CHEST_CLOSED), !c.chestOpen);
        EXPECT_EQ(Shown(G3::CHEST_OPEN), c.chestOpen);
        // The open chest takes clicks only while one of its objects is listed.
        if (c.chestOpen) {
            const bool inChest = hold->HasToFindInMenu(MENU_CHAPTER1_GAME3_CLOSEUP);
            EXPECT_EQ(Enabled(G3::CHEST_OPEN), inChest);
            EXPECT_EQ(Running(G3::OPEN_CHEST_SPARKLE), inChest);
            EXPECT_EQ(Part(G3::CHEST_OPEN)->GetTag(), MENU_CHAPTER1_GAME3_CLOSEUP);
        }
        if (c.exploded) {
            ClearRecordedEvents();
            // 260 frames cover the fade-in plus the two seconds before the first blink.
            Frames(260);
            EXPECT_GE(Count(EV_HOLD_EYES_FIRST + 1), 1) << "the eyes blink";
        }
        Leave();
    }
    // Across all six cases the scene is expected to log exactly one error report from this site.
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter1Game3", 1650), 1);
}

TEST_F(Chapter1Game3Test, AHostileSelectionGivesAFreshListAndAMissingBonusSpotIsReportedOnce) {
    Rec().sprogress = G3::MARK_PHASE_ONE;
    // The saved selection holds ids the hold does not know. Entering must throw it away and draw a
    // fresh list of ten instead of restoring 9999 or -5.
    Rec().activeItems = {9999, -5};
    Rec().originalActiveItems = {123456};
    // A found-hint entry for the bonus spot keeps it hidden and disabled. The unknown hint id is
    // expected to produce exactly one report.
    Rec().foundHints = {G3::BONUS_SPOT, 777777};
    ASSERT_TRUE(EnterHold());
    const std::vector<int> listed = IdsToFind();
    EXPECT_EQ(listed.size(), 10u);
    EXPECT_FALSE(Has(listed, 9999));
    EXPECT_FALSE(Shown(G3::BONUS_SPOT));
    EXPECT_FALSE(Enabled(G3::BONUS_SPOT));
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter1Game3", 1674), 1);
    // Every chest object was taken: none of their reports.
    for (int line : {177, 194, 208, 224}) EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter1Game3", line), 0) << line;
}

// ---------------------------------------------------------------------------------------------
// The match, the fuse and the blast

struct ItemCase {
    const char* name;
    cInventoryObject* item;  // null: nothing held
    bool lights;
};

TEST_F(Chapter1Game3Test, OnlyTheHeldMatchIsLitAtTheLantern) {
    Rec().sprogress = G3::MARK_PHASE_ONE;
    ASSERT_TRUE(EnterHold());
    // The lantern takes clicks once the match is held.
    EXPECT_FALSE(Enabled(G3::LANTERN_HOTSPOT));
    Holding(&rope);
    g_eventQueue.PostEvent(EV_ITEM_HELD, nullptr, -1);
    EXPECT_FALSE(Enabled(G3::LANTERN_HOTSPOT));
    Holding(&match);
    g_eventQueue.PostEvent(EV_ITEM_HELD, nullptr, -1);
    EXPECT_TRUE(Enabled(G3::LANTERN_HOTSPOT));

    // The cases run in this order, and the match case leaves it lit, which is the state the next
    // block starts from.
    const ItemCase cases[] = {{"nothing", nullptr, false}, {"the rope", &rope, false}, {"the match", &match, true}};
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        Holding(c.item);
        spy->Clear();
        // The click event is posted directly, bypassing the hotspot's enabled flag, so the scene's
        // own check on the held item decides the outcome.
        g_eventQueue.PostEvent(EV_HOLD_LANTERN_CLICK, nullptr, -1);
        EXPECT_EQ(hold->MatchLit(), c.lights);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HOLD_MATCH), c.lights ? 1 : 0);
        EXPECT_EQ(Enabled(G3::FUSE_HOTSPOT), c.lights);
        EXPECT_EQ(Enabled(G3::LANTERN_HOTSPOT), !c.lights);
    }
    // A second click with the lit match changes nothing; the match going back puts it out.
    spy->Clear();
    g_eventQueue.PostEvent(EV_HOLD_LANTERN_CLICK, nullptr, -1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HOLD_MATCH), 0);
    // Returning the held item puts the match out, disables the fuse again and leaves the lantern
    // disabled too, since nothing is held.
    g_eventQueue.PostEvent(EV_ITEM_RETURNED, nullptr, -1);
    EXPECT_FALSE(hold->MatchLit());
    EXPECT_FALSE(Enabled(G3::FUSE_HOTSPOT));
    EXPECT_FALSE(Enabled(G3::LANTERN_HOTSPOT));
}

TEST_F(Chapter1Game3Test, AMatchLitOnTheLastVisitIsLitAgainAtTheLantern) {
    Rec().sprogress = G3::MARK_PHASE_ONE;
    ASSERT_TRUE(EnterHold());
    ASSERT_TRUE(LightTheMatch());
    // Left with the lit match in hand: the fuse's hotspot is made anew, disabled, on the next visit.
    Leave();
    ASSERT_TRUE(EnterHold());
    EXPECT_FALSE(hold->MatchLit());
    EXPECT_FALSE(Enabled(G3::FUSE_HOTSPOT));
    // Lighting works again on the new visit, and only then is the fuse enabled.
    ASSERT_TRUE(LightTheMatch());
    EXPECT_TRUE(Enabled(G3::FUSE_HOTSPOT));
}

TEST_F(Chapter1Game3Test, TheFuseNeedsTheLitMatch) {
    Rec().sprogress = G3::MARK_PHASE_ONE;
    ASSERT_TRUE(EnterHold());
    // Enabled by hand: only the held match decides.
    Part(G3::FUSE_HOTSPOT)->SetEnabled(true);
    for (cInventoryObject* item : {static_cast<cInventoryObject*>(nullptr), &rope, &match}) {
        Holding(item);
        g_eventQueue.PostEvent(EV_HOLD_FUSE_CLICK, nullptr, -1);
        // With nothing held, the rope, or an unlit match (it was never taken to the lantern), the
        // fuse does not start: no final event is pending, input stays free and the word is
        // unchanged.
        EXPECT_FALSE(hold->Fuse().IsFinalEventPending() || hold->Kit().IsInputBlocked());
        EXPECT_EQ(Rec().sprogress, G3::MARK_PHASE_ONE);
    }
}

TEST_F(Chapter1Game3Test, TheFuseBurnsFiveSecondsWithoutInputThenTheHoldExplodes) {
    Rec().sprogress = G3::MARK_PHASE_ONE;
    ASSERT_TRUE(EnterHold());
    ASSERT_TRUE(LightTheMatch());
    // The full fuse height is read before the burn, so the shrink and the restore after the blast
    // can be measured against it.
    const float fullHeight = Part(G3::FUSE)->GetSize().y;
    ClearRecordedEvents();
    spy->Clear();
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::FUSE_HOTSPOT));
    Holding(nullptr);
    EXPECT_EQ(Count(EV_ITEM_USED), 1);
    // MARK_FUSE is added at the click, before the blast. A visit left mid-burn therefore comes
    // back already blown up.
    EXPECT_EQ(Rec().sprogress, G3::MARK_PHASE_ONE + G3::MARK_FUSE);
    EXPECT_TRUE(hold->Kit().IsInputBlocked());
    EXPECT_TRUE(Running(G3::SPARKS));
    EXPECT_FALSE(Running(G3::FUSE_SPARKLE));
    EXPECT_FALSE(Enabled(G3::DYNAMITE_HOTSPOT));
    const cSoundSpy::sRecord* fuse = spy->Last(cSoundEngine::CALL_PLAY_SFX);
    ASSERT_NE(fuse, nullptr);
    EXPECT_EQ(fuse->id, SOUND_HOLD_FUSE);
    EXPECT_TRUE(fuse->loop);

    // Half-way the fuse is shorter, and no click reaches the scene.
    Frames(250);
    const float half = Part(G3::FUSE)->GetSize().y;
    EXPECT_LT(half, fullHeight * 0.5f);
    EXPECT_GT(half, fullHeight * 0.2f);
    ClearRecordedEvents();
    // The Click helper still succeeds, but blocked input means no dog event and no tip come out of
    // it.
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::DOG_HOTSPOT));
    EXPECT_EQ(Count(EV_HOLD_DOG_CLICK), 0);
    EXPECT_EQ(Count(EV_SHOW_TIP), 0);

    // The blast: sound, input back, the shake for 0.3 s, the trails 0.04 s later for 1 s.
    for (int i = 0; i < 300 && !hold->Shaking(); ++i) Frame();
    ASSERT_TRUE(hold->Shaking());
    // One frame into the blast the view is not zoomed off, input is back, the fuse is restored to
    // full height and the sparks have stopped.
    Frame();
    EXPECT_FALSE(ZoomOff());
    EXPECT_FALSE(hold->Kit().IsInputBlocked());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HOLD_EXPLOSION), 1);
    EXPECT_FLOAT_EQ(Part(G3::FUSE)->GetSize().y, fullHeight);
    EXPECT_FALSE(Running(G3::SPARKS));
    // The shake lasts 0.3 s, about 30 frames, so 40 frames is enough.
    ASSERT_TRUE(WaitForEvent(EV_HOLD_SHAKE_DONE, 40));
    Frame();
    EXPECT_FALSE(hold->Shaking());
    EXPECT_TRUE(ZoomOff());
    // The trails start 0.04 s after the shake. Five frames cover that, and 110 more pass their 1 s
    // run.
    Frames(5);
    for (int i = 0; i < G3::TRAIL_COUNT; ++i) EXPECT_TRUE(hold->TrailRunning(i)) << i;
    Frames(110);
    for (int i = 0; i < G3::TRAIL_COUNT; ++i) EXPECT_FALSE(hold->TrailRunning(i)) << i;

    // What the blast leaves: the mark, the eyes blinking, the keys; the dog is gone.
    EXPECT_TRUE(Shown(G3::BLAST_MARK));
    EXPECT_TRUE(Shown(G3::EYES));
    EXPECT_TRUE(Shown(G3::KEYS));
    EXPECT_TRUE(Enabled(G3::KEYS));
    for (int id : {G3::DOG, G3::DYNAMITE, G3::FUSE, G3::DOG_HOTSPOT, G3::FUSE_HOTSPOT}) EXPECT_FALSE(Enabled(id)) << id;
    // The dog is faded out to zero alpha, not just disabled.
    EXPECT_FLOAT_EQ(Part(G3::DOG)->GetFinalAlpha(), 0.0f);
    ClearRecordedEvents();
    Frames(300);
    // 300 frames allow each of the five eye events to fire at least once.
    for (int k = 0; k < 5; ++k) EXPECT_GE(Count(EV_HOLD_EYES_FIRST + k), 1) << k;

    // A stale tick of the fuse does nothing more.
    spy->Clear();
    // A fuse tick arriving after the blast must not replay the explosion.
    g_eventQueue.PostEvent(EV_HOLD_FUSE_TICK, nullptr, -1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HOLD_EXPLOSION), 0);
}

TEST_F(Chapter1Game3Test, AfterTheBlastTheEyesFadeInWithTheMarkAndTheKeysThenStartBlinking) {
    Rec().sprogress = G3::MARK_PHASE_ONE;
    ASSERT_TRUE(EnterHold());
    ASSERT_TRUE(BlowUp());
    ClearRecordedEvents();
    // Half a second after the blast what it left is in full view, the eyes too.
    Frames(60);
    for (int id : {G3::BLAST_MARK, G3::EYES, G3::KEYS}) {
        EXPECT_TRUE(Shown(id)) << id;
        EXPECT_GT(Part(id)->GetFinalAlpha(), 0.95f) << id;
    }
    // No blink has happened yet at this point.
    EXPECT_EQ(Count(EV_HOLD_EYES_FIRST + 1), 0);
    // Two seconds after the blast the eyes close and open again: the first blink.
    ASSERT_TRUE(WaitForEvent(EV_HOLD_EYES_FIRST + 1, 200));
    Frame();
    EXPECT_LT(Part(G3::EYES)->GetFinalAlpha(), 0.5f);
    ASSERT_TRUE(WaitForEvent(EV_HOLD_EYES_FIRST + 2, 40));
    EXPECT_GT(Part(G3::EYES)->GetFinalAlpha(), 0.95f);
}

TEST_F(Chapter1Game3Test, TheShakeShrinksToNothingOverItsTime) {
    // ShakeAt is static and uses rand for its offset, so srand(5) makes the run repeatable. Fifty
    // samples are taken at each progress value.
    srand(5);
    for (float p : {0.0f, 0.25f, 0.5f, 0.75f}) {
        for (int i = 0; i < 50; ++i) {
            const ShakeStep step = G3::ShakeAt(p);
            EXPECT_LE(step.scale, 1.0f);
            EXPECT_GE(step.scale, 0.5f);
            // The offset stays within half of what the scale took away. At scale 0.8, for example,
            // |offset| can be at most 0.1 on each axis.
            EXPECT_LE(std::abs(step.offset.x), (1.0f - step.scale) * 0.5f + 1e-6f);
            EXPECT_LE(std::abs(step.offset.y), (1.0f - step.scale) * 0.5f + 1e-6f);
        }
    }
    // At progress 1.0 the shake has died out: scale 1 and no offset.
    const ShakeStep end = G3::ShakeAt(1.0f);
    EXPECT_FLOAT_EQ(end.scale, 1.0f);
    EXPECT_FLOAT_EQ(end.offset.x, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The keys and the chest

TEST_F(Chapter1Game3Test, TheChestAnswersByTheItemHeld) {
    // The phase-two and fuse marks mean the hold has already exploded, so the keys lie there and
    // the chest is closed.
    Rec().sprogress = G3::MARK_PHASE_ONE + G3::MARK_FUSE;
    ASSERT_TRUE(EnterHold());

    // Nothing held: the locked chest's dialog; another item: nothing.
    ClearRecordedEvents();
    ClearScenePayloads();
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::CHEST_CLOSED));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, kLockedDialog);
    Holding(&rope);
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::CHEST_CLOSED));
    // A wrong item gives neither a dialog nor a use, and the chest stays closed.
    EXPECT_EQ(Count(EV_SHOW_TIP) + Count(EV_ITEM_USED), 0);
    EXPECT_TRUE(Shown(G3::CHEST_CLOSED));

    // The keys open it, in the next update, fading over a second.
    Holding(&keys);
    spy->Clear();
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::CHEST_CLOSED));
    Holding(nullptr);
    EXPECT_EQ(Count(EV_ITEM_USED), 1);
    EXPECT_EQ(Count(EV_HOLD_CHEST_OPEN), 1);
    // The chest mark is added to the word, the unlock sound plays once and the closed chest stops
    // taking clicks or sparkling.
    EXPECT_EQ(Rec().sprogress, G3::MARK_PHASE_ONE + G3::MARK_FUSE + G3::MARK_CHEST);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_HOLD_UNLOCK), 1);
    EXPECT_TRUE(Shown(G3::CHEST_OPEN));
    EXPECT_FALSE(Enabled(G3::CHEST_CLOSED));
    EXPECT_FALSE(Running(G3::CHEST_SPARKLE));
    // 120 frames pass the one-second fade of the closed chest. The open chest's tag then points
    // clicks at the closeup menu.
    Frames(120);
    EXPECT_FLOAT_EQ(Part(G3::CHEST_CLOSED)->GetFinalAlpha(), 0.0f);
    EXPECT_EQ(Part(G3::CHEST_OPEN)->GetTag(), MENU_CHAPTER1_GAME3_CLOSEUP);
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::CHEST_OPEN));
    EXPECT_EQ(Count(EV_CLOSEUP_OPEN), 1);

    // Once its object is found the open chest goes quiet.
    int inChest = 0;
    // This finds the one chest object the list holds. If there were none, the rest of the test
    // would mean nothing, hence the ASSERT on the next line.
    for (int id : kChestObjects)
        if (Manager().IsToFind(id)) inChest = id;
    ASSERT_NE(inChest, 0);
    EXPECT_TRUE(Running(G3::OPEN_CHEST_SPARKLE));
    ASSERT_TRUE(FindObject(Manager().Find(inChest)));
    EXPECT_FALSE(Running(G3::OPEN_CHEST_SPARKLE));
    EXPECT_FALSE(Enabled(G3::CHEST_OPEN));
}

// ---------------------------------------------------------------------------------------------
// The dog

TEST_F(Chapter1Game3Test, TheDogBarksOnTheFirstEntryThenOnEverySecondAlternatingItsSounds) {
    Rec().sprogress = G3::MARK_PHASE_ONE;
    ASSERT_TRUE(EnterHold());
    spy->Clear();
    // Entries: off the dog for three frames, then over it for five (resting there barks no more).
    for (int entry = 0; entry < 5; ++entry) {
        for (int f = 0; f < 3; ++f) {
            // A scene hover without a dog hover counts as being off the dog, which is what makes
            // the next hover a new entry.
            g_eventQueue.PostEvent(EV_HOLD_SCENE_HOVER, nullptr, -1);
            Frame();
        }
        for (int f = 0; f < 5; ++f) {
            g_eventQueue.PostEvent(EV_HOLD_SCENE_HOVER, nullptr, -1);
            g_eventQueue.PostEvent(EV_HOLD_DOG_HOVER, nullptr, -1);
            Frame();
        }
    }
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_PLAY_SFX),
              (std::vector<int>{SOUND_HOLD_BARK_OTHER, SOUND_HOLD_BARK, SOUND_HOLD_BARK_OTHER}));
    EXPECT_EQ(hold->BarkCount(), 3);

    ClearScenePayloads();
    // In phase two the dog and dynamite hotspots each give their dialog, in click order.
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::DOG_HOTSPOT));
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::DYNAMITE_HOTSPOT));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].text, kDogDialog);
    EXPECT_EQ(tips[1].text, kDynamiteDialog);
}

// ---------------------------------------------------------------------------------------------
// Drips, fire and light

TEST_F(Chapter1Game3Test, WaterDripsFromFiveSecondsOnAndTheFireFollowsTheShipyard) {
    ASSERT_TRUE(EnterHold());
    spy->Clear();
    // Entering took the fade-in's half second of the five.
    Frames(400);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_HOLD_DRIP), 0);
    ASSERT_TRUE(WaitForEvent(EV_HOLD_DRIP, 150));
    ASSERT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_HOLD_DRIP), 1);
    const cSoundSpy::sRecord* drip = spy->Last(cSoundEngine::CALL_PLAY_ENV);
    // Each drop plays once, not looped, at a volume from 0.3 to 0.5.
    EXPECT_GE(drip->volume, 0.3f);
    EXPECT_LE(drip->volume, 0.5f);
    EXPECT_FALSE(drip->loop);
    // The second drop 4 to 6 s after the first.
    Frames(390);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_HOLD_DRIP_OTHER), 0);
    Frames(220);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_HOLD_DRIP_OTHER), 1);

    spy->Clear();
    // Opening the shipyard stops the fire with a 0.5 s fade, and leaving it starts the fire again
    // once.
    g_eventQueue.PostEvent(EV_OPEN_SHIPYARD, nullptr, -1);
    const cSoundSpy::sRecord* stop = spy->Last(cSoundEngine::CALL_STOP_ENV);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->id, SOUND_HOLD_FIRE);
    EXPECT_FLOAT_EQ(stop->seconds, 0.5f);
    g_eventQueue.PostEvent(EV_LEAVE_SHIPYARD, nullptr, -1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_HOLD_FIRE), 1);
}

TEST_F(Chapter1Game3Test, TheLanternFlickersBetweenSixAndTenTenthsAndTheGlowFollows) {
    // This samples 20 s of the flicker in steps of 0.037; every value must lie in [0.6, 1.0].
    for (float t = 0.0f; t < 20.0f; t += 0.037f) {
        EXPECT_GE(G3::LightAt(t), 0.6f - 1e-5f) << t;
        EXPECT_LE(G3::LightAt(t), 1.0f + 1e-5f) << t;
    }
    ASSERT_TRUE(EnterHold());
    Frames(37);
    const float light = hold->Light();
    // Each glow's alpha is its own factor times the light. At light 0.8 the first glow is 0.24,
    // the fourth 0.64, and the shine 0.8.
    EXPECT_NEAR(Part(G3::GLOW_FIRST)->GetFinalAlpha(), 0.3f * light, 1e-4f);
    EXPECT_NEAR(Part(G3::GLOW_FIRST + 3)->GetFinalAlpha(), 0.8f * light, 1e-4f);
    EXPECT_NEAR(Part(G3::SHINE)->GetFinalAlpha(), light, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Completion and leaving

TEST_F(Chapter1Game3Test, TheLastListedObjectCompletesTheHold) {
    // All three marks are set, so the hold opens at phase two with the chest already open.
    Rec().sprogress = G3::MARK_PHASE_ONE + G3::MARK_FUSE + G3::MARK_CHEST;
    ASSERT_TRUE(EnterHold());
    // Objects in two pieces take two finds.
    while (Manager().CountToFind() > 1) ASSERT_TRUE(FindMany(1));
    EXPECT_FALSE(profile->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME3_INDEX));
    ClearRecordedEvents();
    // The last find completes the game, saves everything and empties the saved selection.
    ASSERT_TRUE(FindMany(1));
    EXPECT_TRUE(profile->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME3_INDEX));
    ExpectInOrder({{EV_OBJECT_ARRIVED},
                   {EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, 2},
                   {EV_SAVE_ALL},
                   {EV_OBJECT_FOUND_DONE}});
    EXPECT_TRUE(Rec().activeItems.empty());

    ClearRecordedEvents();
    // After completion an idle event shows no idle tip, and leaving the level leads to the
    // game-one scene within 200 frames.
    g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
    EXPECT_EQ(Count(EV_SHOW_IDLE_TIP), 0);
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    EXPECT_TRUE(WaitForEvent(EV_CHAPTER1_TO_GAME1, 200));
}

struct HintCase {
    const char* name;
    int word;
    int hints;
    int taskRowHints;
    int anyHints;
};

TEST_F(Chapter1Game3Test, AHintIsForAnyObjectInPhaseOneAndForATaskRowInPhaseTwo) {
    // In phase one, with hints left, a request gives a hint on some object; in phase two, whether
    // before or after the blast, it points at a task row. With no hints left, nothing is posted.
    const HintCase cases[] = {
        {"phase one", 0, 3, 0, 1},
        {"phase two", G3::MARK_PHASE_ONE, 3, 1, 0},
        {"after the blast", G3::MARK_PHASE_ONE + G3::MARK_FUSE, 3, 1, 0},
        {"no hints left", G3::MARK_PHASE_ONE, 0, 0, 0},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = c.word;
        ASSERT_TRUE(EnterHold());
        // The hint count is set after entering, so it is the value in force when the request
        // arrives. The closed chest part is sent as the request's sender.
        profile->GetCurrentChapterProgress().hints = c.hints;
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(G3::CHEST_CLOSED), -1);
        EXPECT_EQ(Count(EV_HINT_TASK_ROW), c.taskRowHints);
        EXPECT_EQ(Count(EV_HINT_ON_OBJECT) + Count(EV_HINT_SHOW), c.anyHints);
        Leave();
    }
}

TEST_F(Chapter1Game3Test, LeavingMidBlastLeavesNothingBehind) {
    Rec().sprogress = G3::MARK_PHASE_ONE;
    ASSERT_TRUE(EnterHold());
    ASSERT_TRUE(BlowUp());
    ASSERT_TRUE(hold->Shaking());
    Leave();
    EXPECT_TRUE(ZoomOff());
    ClearRecordedEvents();
    // 6000 frames, about a minute, outlast every timer the scene runs. None of its events may fire
    // once it has been left mid-shake.
    Frames(6000);
    for (int id : {EV_HOLD_DRIP, EV_HOLD_DRIP_ANSWER, EV_HOLD_SHAKE_TICK, EV_HOLD_SHAKE_DONE, EV_HOLD_TRAILS,
                   EV_HOLD_FUSE_TICK, EV_HOLD_CHEST_OPEN})
        EXPECT_EQ(Count(id), 0) << id;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Count(EV_HOLD_EYES_FIRST + k), 0) << k;
    for (int i = 0; i < G3::TRAIL_COUNT; ++i) EXPECT_FALSE(hold->TrailRunning(i)) << i;
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER1_GAME3), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER1_GAME3_CLOSEUP), nullptr);
    // Unload frees each of these four sounds exactly once.
    for (int sound : {SOUND_HOLD_FIRE, SOUND_HOLD_DRIP, SOUND_HOLD_FUSE, SOUND_HOLD_EXPLOSION})
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, sound), 1) << sound;
}

TEST_F(Chapter1Game3Test, LeavingWhileTheFuseBurnsGivesTheInputBack) {
    Rec().sprogress = G3::MARK_PHASE_ONE;
    ASSERT_TRUE(EnterHold());
    ASSERT_TRUE(LightTheMatch());
    ASSERT_TRUE(Click(MENU_CHAPTER1_GAME3, G3::FUSE_HOTSPOT));
    Holding(nullptr);
    // After 100 frames of burning, input is still blocked. Leaving must hand it back and stop the
    // fuse's tick and the trails.
    Frames(100);
    ASSERT_TRUE(hold->Kit().IsInputBlocked());
    Leave();
    EXPECT_FALSE(hold->Kit().IsInputBlocked());
    ClearRecordedEvents();
    Frames(700);
    EXPECT_EQ(Count(EV_HOLD_FUSE_TICK), 0);
    EXPECT_EQ(Count(EV_HOLD_TRAILS), 0);
    // Re-entering after the lit fuse shows the outcome at once.
    ASSERT_TRUE(EnterHold());
    EXPECT_TRUE(Shown(G3::BLAST_MARK));
    EXPECT_FALSE(Shown(G3::DOG));
}

}  // namespace
