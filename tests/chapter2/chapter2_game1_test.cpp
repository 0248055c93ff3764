// The beach hub, entered as the chapter enters it: the eleven stars, the list of ten that always
// holds the fishing rod and one of each of two pairs, the rod that takes rope, hook and worm only in
// that order and is then found through its hotspots, the worm peeking out of the sand, the completed
// beach's hub mode and its exits from the profile; and, as for every scene, what is left after it
// goes and what entering again restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Game1.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/ProfileIds.h"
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
using G1 = cChapter2Game1;

// Short name for the chapter index, passed as the chapter argument to every profile and record
// call below.
constexpr int C = CHAPTER2_INDEX;
// Written into the task file by SetUp, so entry can be checked by comparing the EV_TASK_TEXT
// request with this exact string.
const wchar_t kStarsText[] = L"Find the eleven stars";
const wchar_t kHubText[] = L"The beach: the sparkling ways lead on";
// Written as the dialog read for the unfinished rod; TheUnfinishedRodAnswersWithItsDialogTip
// expects this text in the tip.
const wchar_t kRodDialog[] = L"A rod without a line";
// Eleven star ids. They are compared after sorting against the to-find list of a first visit, and
// none of them may appear in the object list.
constexpr int kStars[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
// Progress with only the objects flag set: the state right after the last star is found, used as
// the base of most EnterWith calls.
constexpr int kObjectPhase = G1::FLAG_OBJECTS;
// All three items tied to the rod while FLAG_ROD_FOUND is still clear: the rod can be taken but
// has not been found yet.
constexpr int kRodFinished = G1::FLAG_OBJECTS | G1::FLAG_ROPE | G1::FLAG_HOOK | G1::FLAG_WORM;
// These are checked as disabled during the stars and as enabled once the beach is complete.
constexpr int kExitHotspots[] = {G1::OPOSSUM_EXIT, G1::DOOR_HUB_EXIT, G1::BIRD_SONG_EXIT};

// The items as the catalogue defines them; the wrong-chapter item has an icon of its own.
void InitItems(cInventoryObject& rope, cInventoryObject& hook, cInventoryObject& worm, cInventoryObject& other) {
    // One size is passed for both size arguments of each item.
    const D3DXVECTOR2 size(0.1f, 0.1f);
    rope.Init(ITEM_CHAPTER2_ROPE, size, 1, L"data/chapter2/game1/ropeu.png", L"rope", 0, -1, size);
    hook.Init(ITEM_CHAPTER2_FISH_HOOK, size, 1, L"data/chapter2/game1/FishHook.png", L"fishhook", 0, -1, size);
    worm.Init(ITEM_CHAPTER2_WORM, size, 1, L"data/chapter2/game1/wormu.png", L"worm", 0, -1, size);
    // The one item that is not rope, hook or worm. The rod tables expect it to leave the flags
    // unchanged.
    other.Init(ITEM_CHAPTER2_COCONUT, size, 1, L"data/chapter2/game2/coconutu.png", L"coconut", 1, -1, size);
}

// The texts the beach reads: task, dialog and a few item names.
const std::vector<twtools::KeyValue> kTaskTexts{{L"ch1game0task0", kStarsText}, {L"ch1game0task1", kHubText}};
// The rod's dialog key. Its text is the only dialog the beach shows in these tests.
const std::vector<twtools::KeyValue> kDialogTexts{{L"stage10dialog0", kRodDialog}};
// Names for list objects, so the task list has text for the objects these tests find.
const std::vector<twtools::KeyValue> kItemNames{{L"fishingrod", L"Fishing rod"}, {L"greenbird", L"Green bird"},
                                                {L"seashell", L"Seashell"}, {L"meerkat", L"Meerkat"}};

// What hangs at the cursor.
enum class eHeld { NOTHING, ROPE, HOOK, WORM, OTHER };

// Runs the beach through the harness. The base class receives the chapter, the beach's menu, its
// game index and the object-click event, which its find helpers rely on.
class Chapter2Game1Test : public cChapterObjectSceneTest {
protected:
    // The four arguments tie the base helpers (Rec, Part, FindObject) to this chapter's first game
    // and its menu.
    Chapter2Game1Test()
        : cChapterObjectSceneTest(C, MENU_CHAPTER2_GAME1, CHAPTER2_GAME1_INDEX, EV_BEACH_OBJECT_CLICK) {}

    // The order matters. The harness is set up first, then the texts are written and the chapter
    // and items are prepared, and the scene is built last. Any fatal failure in the first two
    // steps stops SetUp before a scene exists.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogTexts, .itemNames = kItemNames}));
        // The scene reads its chapter from the profile, so this must be set before entering.
        profile->currentChapter = C;
        InitItems(rope, hook, worm, other);
        // After the harness's reset: the worm's timer joins the fresh list.
        beach = std::make_unique<G1>();
    }
    // Clears the held item and the input filter first, so a filtered GUI is not left for the
    // harness. The scene is left before it is destroyed, and the harness goes last.
    void TearDown() override {
        Hold(nullptr);
        cSceneHarness::Leave();
        beach.reset();
        cSceneHarness::TearDown();
    }

    // Points the base class's find helpers (IdsToFind, FindObject, FindMany) at this beach's
    // object manager.
    cHiddenObjectManager& Manager() override { return beach->GetManager(); }
    ::testing::AssertionResult EnterBeach() { return Enter(*beach, CART_CHAPTER2_GAME1, kEnterHub); }
    // A fresh record with these flags (the selection empty), then the beach.
    ::testing::AssertionResult EnterWith(int sprogress) {
        // Replaces the whole record, so found objects and the saved selection from an earlier loop
        // case cannot leak into the next one.
        Rec() = cGameProgress();
        Rec().sprogress = sprogress;
        // Entering again after the record is replaced makes the beach rebuild its state from these
        // flags alone.
        return EnterBeach();
    }
    void Complete(std::initializer_list<int> games) {
        // Marks each given game of this chapter as completed in the profile.
        for (int g : games) profile->SetGameCompleted(C, g);
    }

    // The item hangs at the cursor as the HUD's inventory bar leaves it: only item targets take clicks.
    void Hold(cInventoryObject* item) {
        // The profile check lets TearDown call this even when the profile is already gone. A null
        // item clears the profile slot, the cursor global and the tag filter alike.
        if (profile) profile->heldItem = item;
        g_itemAtCursor = item;
        // With an item held, only components tagged as item targets take input, so a click on a
        // hotspot without that tag does nothing.
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    // Maps the table enum to the fixture's items. NOTHING falls through to nullptr, so
    // ClickHolding then clicks empty-handed.
    cInventoryObject* ItemOf(eHeld held) {
        switch (held) {
        case eHeld::ROPE: return &rope;
        case eHeld::HOOK: return &hook;
        case eHeld::WORM: return &worm;
        case eHeld::OTHER: return &other;
        case eHeld::NOTHING: break;
        }
        return nullptr;
    }
    ::testing::AssertionResult ClickHolding(cInventoryObject* item, int component) {
        // The item is dropped again even when the click fails, so later plain clicks are not
        // filtered.
        Hold(item);
        ::testing::AssertionResult r = Click(MENU_CHAPTER2_GAME1, component);
        Hold(nullptr);
        return r;
    }
    // Every object to find but the one given.
    ::testing::AssertionResult FindAllBut(int keep) {
        // Each pass rescans the list, because every find changes it. For example, ten objects with
        // the rod kept take nine finds, and then a pass sees only the rod and succeeds. After 64
        // passes without emptying, a list that never shrinks is reported as a failure.
        for (int guard = 0; guard < 64; ++guard) {
            cHiddenObject* next = nullptr;
            // Takes the last entry whose id differs from keep. Any remaining object would do.
            for (cHiddenObject* o : Manager().GetToFindList())
                if (o->GetParentId() != keep) next = o;
            // Nothing left but keep, or nothing at all: done.
            if (!next) return ::testing::AssertionSuccess();
            ::testing::AssertionResult r = FindObject(next);
            if (!r) return r;
        }
        return ::testing::AssertionFailure() << "endless";
    }
    // A missing part reads -1, so any expected 0 or 1 alpha fails instead of crashing.
    float Alpha(int id) const { return Part(id) ? Part(id)->GetAlpha() : -1.0f; }
    // A missing part reads 0, which matches none of the rod's click events.
    int ClickEvent(int id) const { return Part(id) ? Part(id)->GetEventId(iGUIComponent::EVENT_CLICK) : 0; }
    // The angle moves while the frames run.
    bool Swaying(int id) {
        // Needs an existing part. Runs 30 frames and calls the part swaying when its angle changed
        // by more than 1e-4, so a part at rest reads false.
        const float before = Part(id)->GetRotation();
        Frames(30);
        return std::fabs(Part(id)->GetRotation() - before) > 1e-4f;
    }

    // Held by pointer so that each test builds a fresh scene after the harness reset and TearDown
    // can destroy it after Leave.
    std::unique_ptr<G1> beach;
    // The profile and the cursor global hold pointers to these, so they must live until
    // Hold(nullptr) has run in TearDown.
    cInventoryObject rope, hook, worm, other;
};

// ---------------------------------------------------------------------------------------------
// The stars

TEST_F(Chapter2Game1Test, AFirstVisitAnnouncesTheBeachAndCountsElevenStarsWithTheRestClosed) {
    ASSERT_TRUE(EnterBeach());
    // Entry must post these in this order. ANY leaves the data free, and 0 fixes the parameter.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_OFF},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, 0},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // Both sides are sorted, so the order of the manager's list does not matter.
    EXPECT_EQ(IdsToFind(), Sorted(kStars));
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    // Exactly one task text, the stars' text, on a first visit.
    EXPECT_EQ(std::wstring(texts[0].request.text), kStarsText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter's vertical position is fixed. The count reads 11, the number of kStars.
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.139f);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"11");
    // The music with an ambience-only scene deferred.
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // The recorded track and ambience ids are compared as given.
    EXPECT_EQ(music->tracks[0], 300100);
    EXPECT_EQ(music->tracks[1], 300101);
    EXPECT_EQ(music->ambience, 300001);
    // The deferred scene has no track (-1) but the same ambience as the playing scene.
    const cSoundSpy::sRecord* deferred = spy->Last(cSoundEngine::CALL_SET_DEFERRED_SCENE);
    ASSERT_NE(deferred, nullptr);
    EXPECT_EQ(deferred->tracks[0], -1);
    EXPECT_EQ(deferred->ambience, 300001);
    // Nothing of the rod's task, no item and no exit takes a click yet.
    for (int id : {G1::ROPE, G1::WORM, G1::FISH_HOOK, G1::ROD_SPOT}) EXPECT_FALSE(Enabled(id)) << id;
    // The rod's sparkle stays off until the object phase.
    EXPECT_FALSE(Running(G1::ROD_SPARKLE));
    for (int exit : kExitHotspots) EXPECT_FALSE(Enabled(exit)) << exit;
    // Star 100 is visible from the start.
    EXPECT_TRUE(Shown(100));
    // A clean first visit logs no error report from the beach.
    EXPECT_EQ(CountModuleErrorReports(LogLines(), "cChapter2Game1"), 0);
}

TEST_F(Chapter2Game1Test, TheLastStarOpensTheListOfTenAndTheItems) {
    ASSERT_TRUE(EnterBeach());
    // Ten of the eleven stars: the objects flag and the list refresh must both still be absent.
    ASSERT_TRUE(FindMany(10));
    EXPECT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, 0);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 0);
    // The eleventh star switches the phase.
    ASSERT_TRUE(FindMany(1));
    EXPECT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, G1::FLAG_OBJECTS);
    const std::vector<int> list = IdsToFind();
    // The new list has ten entries, and the rod is always one of them.
    EXPECT_EQ(list.size(), 10u);
    EXPECT_TRUE(Has(list, G1::ROD));
    // Exactly one refresh for the switch.
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 1);
    // The stars are gone; the items, the rod's spot and its sparkles wait for the player.
    for (int star : kStars) EXPECT_FALSE(Shown(star)) << star;
    // The worm is left out here because whether it is enabled follows its own state; see the worm
    // tests.
    for (int id : {G1::ROPE, G1::FISH_HOOK, G1::ROD_SPOT, G1::ROD_HOTSPOT_LOW, G1::ROD_HOTSPOT_HIGH})
        EXPECT_TRUE(Enabled(id)) << id;
    // Sparkles mark the rod's spot once it can take items.
    EXPECT_TRUE(Running(G1::ROD_SPARKLE));
}

TEST_F(Chapter2Game1Test, AStarFoundBeforeLeavingStaysFoundAndTheCounterShowsTheRest) {
    ASSERT_TRUE(EnterBeach());
    // Three stars are found, then the beach is entered again without resetting the record.
    ASSERT_TRUE(FindMany(3));
    const std::vector<int> left = IdsToFind();
    // Entering again must rebuild the same remaining list from the record.
    ASSERT_TRUE(EnterBeach());
    EXPECT_EQ(IdsToFind(), left);
    int hidden = 0;
    // Exactly the three found stars stay hidden.
    for (int star : kStars) hidden += !Shown(star);
    EXPECT_EQ(hidden, 3);
    // 11 stars minus 3 found leaves a counter text of "8".
    EXPECT_EQ(std::wstring(TaskRequests(EV_TASK_COUNTER).back().request.text), L"8");
}

// ---------------------------------------------------------------------------------------------
// The list

TEST_F(Chapter2Game1Test, TheListAlwaysHoldsTheRodABirdOrShellAndAMeerkatOrIdol) {
    // Counts, over the seeds, how often each side of the two pairs was chosen.
    int birds = 0, shells = 0, meerkats = 0, idols = 0;
    for (unsigned s : {1u, 977u, 31337u, 65521u, 123457u, 999983u, 4000037u, 77777777u, 5u, 2024u}) {
        // Each seed is set before entering, so the random selection of each pass differs.
        srand(s);
        ASSERT_TRUE(EnterWith(kObjectPhase)) << s;
        const std::vector<int> list = IdsToFind();
        EXPECT_EQ(list.size(), 10u) << s;
        EXPECT_TRUE(Has(list, G1::ROD)) << s;
        // At least one of each pair is always present.
        EXPECT_TRUE(Has(list, G1::GREEN_BIRD) || Has(list, G1::SEASHELL)) << s;
        EXPECT_TRUE(Has(list, G1::MEERKAT) || Has(list, G1::IDOL)) << s;
        // The object list never brings back a star.
        for (int star : kStars) EXPECT_FALSE(Has(list, star)) << s;
        birds += Has(list, G1::GREEN_BIRD);
        shells += Has(list, G1::SEASHELL);
        meerkats += Has(list, G1::MEERKAT);
        idols += Has(list, G1::IDOL);
    }
    // Both sides of each pair come up.
    for (int n : {birds, shells, meerkats, idols}) {
        // Each side must appear for some seed and be missing for another, so with ten seeds every
        // count lies between 1 and 9.
        EXPECT_GT(n, 0);
        EXPECT_LT(n, 10);
    }
}

// One row per phase. Entering with sprogress must give exactly these counts for a plain hint
// request.
struct HintCase {
    const char* name;
    int sprogress;
    int taskRowHints;  // EV_HINT_FOR_ENTRY answers a plain requester with the task row
    int anyHints;      // EV_HINT_ANY points at an object or its place
};

TEST_F(Chapter2Game1Test, AHintPointsAtAnyStarButAtATaskRowInTheObjectPhase) {
    // During the stars the hint points at a star. In the object phase it goes to a task row
    // instead.
    const HintCase cases[] = {{"stars", 0, 0, 1}, {"objects", kObjectPhase, 1, 0}};
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterWith(c.sprogress));
        // The chapter is given three hints before the request.
        profile->GetCurrentChapterProgress().hints = 3;
        // Only what the request itself posts is counted.
        ClearRecordedEvents();
        // A plain requester (not a task row).
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(G1::CLOUDS), -1);
        // The task-row hint and the direct hints are counted separately. Each case expects one of
        // them once and the other not at all.
        EXPECT_EQ(Count(EV_HINT_TASK_ROW), c.taskRowHints);
        EXPECT_EQ(Count(EV_HINT_ON_OBJECT) + Count(EV_HINT_SHOW), c.anyHints);
    }
}

// ---------------------------------------------------------------------------------------------
// The rod

struct UseCase {
    const char* name;
    int flags;                  // besides the object phase
    eHeld held;
    int flagsAfter;
    int sound;                  // the sound restarted, or 0
    int pictureShown;           // the rod picture faded in, or 0
};

TEST_F(Chapter2Game1Test, TheRodTakesRopeHookAndWormOnlyInThatOrder) {
    using enum eHeld;
    // Shorthand for the three tie flags in the table.
    constexpr int R = G1::FLAG_ROPE, H = G1::FLAG_HOOK, W = G1::FLAG_WORM;
    // Each row enters fresh with the object phase plus flags and clicks the low hotspot holding an
    // item. Only the next item in the order rope, hook, worm is taken. For example, "hook after
    // the rope" goes from R to R|H, plays SOUND_BEACH_HOOK and fades in ROD_HOOK. "worm before the
    // hook" leaves R unchanged and is silent.
    const UseCase cases[] = {
        {"rope first", 0, ROPE, R, SOUND_BEACH_ROPE, G1::ROD_ROPE},
        {"hook before the rope", 0, HOOK, 0, 0, 0},
        {"worm before the rope", 0, WORM, 0, 0, 0},
        {"another item", 0, OTHER, 0, 0, 0},
        {"nothing held", 0, NOTHING, 0, 0, 0},
        {"hook after the rope", R, HOOK, R | H, SOUND_BEACH_HOOK, G1::ROD_HOOK},
        {"worm before the hook", R, WORM, R, 0, 0},
        {"worm last", R | H, WORM, R | H | W, SOUND_BEACH_WORM, G1::ROD_WORM},
        {"rope again", R | H, ROPE, R | H, 0, 0},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Entering again per case rebuilds the rod from the flags alone.
        ASSERT_TRUE(EnterWith(kObjectPhase | c.flags));
        ClearRecordedEvents();
        // The sound spy is cleared so that sound counts belong to this case.
        spy->Clear();
        ASSERT_TRUE(ClickHolding(ItemOf(c.held), G1::ROD_HOTSPOT_LOW));
        // Besides the object phase, sprogress must hold exactly the flags after the click.
        EXPECT_EQ(Rec().sprogress, kObjectPhase | c.flagsAfter);
        // A row uses its item exactly when it names a sound, and then EV_ITEM_USED is posted once.
        const bool used = c.sound != 0;
        EXPECT_EQ(Count(EV_ITEM_USED), used ? 1 : 0);
        // Only the used item's sound plays, once. A refused item plays none of the three.
        for (int sound : {SOUND_BEACH_ROPE, SOUND_BEACH_HOOK, SOUND_BEACH_WORM})
            EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, sound), sound == c.sound ? 1 : 0) << sound;
        // Nothing is found by using an item.
        EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
        // Refused items have no picture to check.
        if (!used) continue;
        // After 110 frames the tied part's picture has fully faded in.
        Frames(110);
        EXPECT_FLOAT_EQ(Alpha(c.pictureShown), 1.0f);
    }
}

TEST_F(Chapter2Game1Test, TheRopeStartsTheSwayAndTheWormFinishesTheRod) {
    ASSERT_TRUE(EnterWith(kObjectPhase));
    // Before the rope, neither the rod pictures nor the high hotspot sway.
    for (int id : {G1::ROD_ROPE, G1::ROD_HOOK, G1::ROD_WORM, G1::ROD_HOTSPOT_HIGH}) EXPECT_FALSE(Swaying(id)) << id;
    ASSERT_TRUE(ClickHolding(&rope, G1::ROD_HOTSPOT_LOW));
    // Tying the rope starts the sway on all four, the hidden pictures included.
    for (int id : {G1::ROD_ROPE, G1::ROD_HOOK, G1::ROD_WORM, G1::ROD_HOTSPOT_HIGH}) EXPECT_TRUE(Swaying(id)) << id;
    // Within +-0.02 radians.
    float widest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Frame();
        widest = std::max(widest, std::fabs(Part(G1::ROD_ROPE)->GetRotation()));
    }
    EXPECT_NEAR(widest, 0.02f, 0.001f);

    ASSERT_TRUE(ClickHolding(&hook, G1::ROD_HOTSPOT_LOW));
    // With rope and hook tied, the low hotspot still asks for an item to be used.
    EXPECT_EQ(ClickEvent(G1::ROD_HOTSPOT_LOW), EV_BEACH_ROD_USE);
    ASSERT_TRUE(ClickHolding(&worm, G1::ROD_HOTSPOT_LOW));
    // The worm completes the tie flags without setting FLAG_ROD_FOUND.
    EXPECT_EQ(Rec().sprogress, kRodFinished);
    // Once finished, both hotspots switch to taking the rod.
    EXPECT_EQ(ClickEvent(G1::ROD_HOTSPOT_LOW), EV_BEACH_ROD_TAKE);
    EXPECT_EQ(ClickEvent(G1::ROD_HOTSPOT_HIGH), EV_BEACH_ROD_TAKE);
    // The spot and its sparkle are turned off, yet the rod is still to be found: tying never finds
    // it.
    EXPECT_FALSE(Enabled(G1::ROD_SPOT));
    EXPECT_FALSE(Running(G1::ROD_SPARKLE));
    EXPECT_TRUE(Manager().IsToFind(G1::ROD));
}

struct HoverCase {
    const char* name;
    int flags;
    eHeld held;
    int marks;
};

// Each row holds an item over the low hotspot. A target mark is expected only when the item is the
// next one the rod would take. The finished rod marks nothing.
TEST_F(Chapter2Game1Test, HoveringTheRodMarksItAsATargetOnlyForTheNextItem) {
    using enum eHeld;
    constexpr int R = G1::FLAG_ROPE, H = G1::FLAG_HOOK, W = G1::FLAG_WORM;
    const HoverCase cases[] = {
        {"rope on a bare rod", 0, ROPE, 1},       {"hook on a bare rod", 0, HOOK, 0},
        {"nothing held", 0, NOTHING, 0},            {"hook after the rope", R, HOOK, 1},
        {"worm after the rope", R, WORM, 0},      {"worm after the hook", R | H, WORM, 1},
        {"worm on the finished rod", R | H | W, WORM, 0},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterWith(kObjectPhase | c.flags));
        // The item is held before the hover so that the tag filter applies as it would during
        // play.
        Hold(ItemOf(c.held));
        ClearRecordedEvents();
        ASSERT_TRUE(Hover(MENU_CHAPTER2_GAME1, G1::ROD_HOTSPOT_LOW));
        Hold(nullptr);
        // Counts the hover events whose parameter is the item-target tag.
        const int marks = RecordedCountWithParam(EV_ITEM_TARGET_HOVER, TAG_ITEM_TARGET);
        if (c.marks) {
            // At least one mark, because hovering may post more than one.
            EXPECT_GE(marks, 1);
        } else {
            EXPECT_EQ(marks, 0);
        }
        if (c.marks) {
            // The first mark carries the low hotspot's component as its data.
            EXPECT_EQ(g_recorded[RecordedIndexOf(EV_ITEM_TARGET_HOVER)].data, Part(G1::ROD_HOTSPOT_LOW));
        }
    }
}

TEST_F(Chapter2Game1Test, TheUnfinishedRodAnswersWithItsDialogTip) {
    ASSERT_TRUE(EnterWith(kObjectPhase));
    // Empty-handed, with nothing tied: a click on the rod's spot answers with a tip.
    ASSERT_TRUE(Click(MENU_CHAPTER2_GAME1, G1::ROD_SPOT));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    // The tip shows the dialog text from kRodDialog. Its height, ornament layout and placement
    // away from the cursor are checked as given.
    EXPECT_EQ(tips[0].text, kRodDialog);
    EXPECT_EQ(tips[0].info.height, 145);
    EXPECT_EQ(tips[0].info.ornamentLayout, 2);
    EXPECT_FALSE(tips[0].info.atCursor);
}

// One row per state of the rod. Entering with flags (and with the rope owned, or not) must restore
// each listed value.
struct RestoreCase {
    const char* name;
    int flags;
    bool ropeOwned;
    float rope, hook, worm;  // the rod pictures' alpha
    bool ropeItem, hookItem, wormItem;  // shown on the beach
    bool spot, low, high, sparkle, sway;
    int click;  // of the rod hotspots
};

TEST_F(Chapter2Game1Test, ReEntryRestoresTheRodFromItsFlagsAndTheInventory) {
    constexpr int R = G1::FLAG_ROPE, H = G1::FLAG_HOOK, W = G1::FLAG_WORM, F = G1::FLAG_ROD_FOUND;
    // For example, "hook tied" has the rope and hook pictures at 1 and the worm at 0. Only the
    // worm item is shown on the beach, the rod still sways and the click asks for a use. "rope
    // picked up" hides the rope item by inventory alone, without any flag.
    const RestoreCase cases[] = {
        {"untouched", 0, false, 0, 0, 0, true, true, true, true, true, true, true, false, EV_BEACH_ROD_USE},
        {"rope picked up", 0, true, 0, 0, 0, false, true, true, true, true, true, true, false, EV_BEACH_ROD_USE},
        {"rope tied", R, false, 1, 0, 0, false, true, true, true, true, true, true, true, EV_BEACH_ROD_USE},
        {"hook tied", R | H, false, 1, 1, 0, false, false, true, true, true, true, true, true, EV_BEACH_ROD_USE},
        {"rod finished", R | H | W, false, 1, 1, 1, false, false, false, false, true, true, false, true,
         EV_BEACH_ROD_TAKE},
        {"rod found", R | H | W | F, false, 0, 0, 0, false, false, false, false, false, false, false, false,
         EV_BEACH_ROD_USE},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without the rope in the inventory. Only ropeOwned adds it back.
        profile->RemoveInventoryItem(ITEM_CHAPTER2_ROPE);
        if (c.ropeOwned) profile->AddInventoryItem(&rope, true);
        ASSERT_TRUE(EnterWith(kObjectPhase | c.flags));
        EXPECT_FLOAT_EQ(Alpha(G1::ROD_ROPE), c.rope);
        EXPECT_FLOAT_EQ(Alpha(G1::ROD_HOOK), c.hook);
        EXPECT_FLOAT_EQ(Alpha(G1::ROD_WORM), c.worm);
        // The rope and hook items must be shown and enabled. The worm is only checked for being
        // shown, since its enabling follows its state.
        EXPECT_EQ(Shown(G1::ROPE) && Enabled(G1::ROPE), c.ropeItem);
        EXPECT_EQ(Shown(G1::FISH_HOOK) && Enabled(G1::FISH_HOOK), c.hookItem);
        EXPECT_EQ(Shown(G1::WORM), c.wormItem);
        EXPECT_EQ(Enabled(G1::ROD_SPOT), c.spot);
        EXPECT_EQ(Enabled(G1::ROD_HOTSPOT_LOW), c.low);
        EXPECT_EQ(Enabled(G1::ROD_HOTSPOT_HIGH), c.high);
        EXPECT_EQ(Running(G1::ROD_SPARKLE), c.sparkle);
        EXPECT_EQ(ClickEvent(G1::ROD_HOTSPOT_LOW), c.click);
        EXPECT_EQ(Swaying(G1::ROD_ROPE), c.sway);
    }
    // Removes the rope again so that the profile inventory does not carry it past this test.
    profile->RemoveInventoryItem(ITEM_CHAPTER2_ROPE);
}

TEST_F(Chapter2Game1Test, TheFinishedRodFoundWithOthersLeftIsMarkedAndItsPartsGo) {
    // With the rod finished and the other nine objects still to find.
    ASSERT_TRUE(EnterWith(kRodFinished));
    ASSERT_TRUE(Click(MENU_CHAPTER2_GAME1, G1::ROD_HOTSPOT_LOW));
    // The take click is forwarded once as an object click with parameter -1.
    EXPECT_EQ(RecordedCountWithParam(EV_BEACH_OBJECT_CLICK, -1), 1);
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 1);
    EXPECT_FALSE(Manager().IsToFind(G1::ROD));
    // Finding the rod while other objects remain sets FLAG_ROD_FOUND.
    EXPECT_EQ(Rec().sprogress & G1::FLAG_ROD_FOUND, G1::FLAG_ROD_FOUND);
    // The rod's spot and hotspots stop taking clicks at once.
    for (int id : {G1::ROD_SPOT, G1::ROD_HOTSPOT_LOW, G1::ROD_HOTSPOT_HIGH}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Running(G1::ROD_SPARKLE));
    // Within 35 frames all three rod pictures have faded to zero.
    Frames(35);
    for (int id : {G1::ROD_ROPE, G1::ROD_HOOK, G1::ROD_WORM}) EXPECT_FLOAT_EQ(Alpha(id), 0.0f) << id;
    // A doubled click finds nothing more.
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 200));
    g_eventQueue.PostEvent(EV_BEACH_ROD_TAKE, Part(G1::ROD_HOTSPOT_LOW), -1);
    Frames(2);
    // The find count stays at one.
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 1);
}

// ---------------------------------------------------------------------------------------------
// Completion and the hub

TEST_F(Chapter2Game1Test, TheRodFoundLastCompletesTheBeachAndTurnsItToTheHub) {
    // Everything but the rod is found first, so the rod becomes the last object.
    ASSERT_TRUE(EnterWith(kRodFinished));
    ASSERT_TRUE(FindAllBut(G1::ROD));
    // The game is not complete while the rod is still to find.
    EXPECT_FALSE(profile->IsGameCompleted(C, CHAPTER2_GAME1_INDEX));
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER2_GAME1, G1::ROD_HOTSPOT_LOW));
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    EXPECT_TRUE(profile->IsGameCompleted(C, CHAPTER2_GAME1_INDEX));
    // Completion leaves FLAG_ROD_FOUND clear; the completed flag alone turns the beach into the
    // hub.
    EXPECT_EQ(Rec().sprogress & G1::FLAG_ROD_FOUND, 0);
    // The order in which the last find ends the stage, from the arrival at the panel to the
    // found-done event.
    ExpectInOrder({{EV_OBJECT_ARRIVED},
                   {EV_TASK_LIST_REFRESH},
                   {EV_CLICK_RATE_OFF},
                   {EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, 0},
                   {EV_SAVE_ALL},
                   {EV_OBJECT_FOUND_DONE}});
    // No saved selection is left behind after completion.
    EXPECT_TRUE(Rec().originalActiveItems.empty());
    // Every game behind the exits is open.
    for (int exit : kExitHotspots) EXPECT_TRUE(Enabled(exit)) << exit;
    // The sparkle of each exit runs together with it.
    for (int sparkle : {G1::OPOSSUM_SPARKLE, G1::DOOR_HUB_SPARKLE, G1::BIRD_SONG_SPARKLE})
        EXPECT_TRUE(Running(sparkle)) << sparkle;
    // What lay on the beach fades out; the background stays.
    Frames(110);
    // After 110 frames, part 200, the book and the overlay have faded to zero, while part 1 stays
    // at full alpha.
    for (int id : {200, G1::BOOK, G1::OVERLAY}) EXPECT_FLOAT_EQ(Alpha(id), 0.0f) << id;
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f);

    // The stage's dialog leaves: the beach stays and shows its hub text.
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
    // Leaving the level must keep the beach, with no shipyard entry. Its last task text becomes
    // the hub text.
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_FADE_CLEARED, 200));
    Frames(2);
    EXPECT_EQ(Count(EV_ENTER_SHIPYARD), 0);
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::wstring(texts.back().request.text), kHubText);
}

// The flags tell which exits stay open for each set of completed games.
struct HubCase {
    const char* name;
    std::vector<int> completed;
    bool opossum, doorHub, birdSong;
};

TEST_F(Chapter2Game1Test, ACompletedBeachOpensAsAHubWithTheExitsOfTheUnfinishedGames) {
    // The door hub stays open until its three games are all done, so two of them are not enough.
    const HubCase cases[] = {
        {"none done", {}, true, true, true},
        {"opossum done", {CHAPTER2_GAME2_INDEX}, false, true, true},
        {"two of the door hub's games done", {CHAPTER2_GAME3_INDEX, CHAPTER2_GAME4_INDEX}, true, true, true},
        {"the door hub's games done", {CHAPTER2_GAME3_INDEX, CHAPTER2_GAME4_INDEX, CHAPTER2_GAME6_INDEX}, true,
         false, true},
        {"bird song done", {CHAPTER2_GAME5_INDEX}, true, true, false},
        {"all done", {1, 2, 3, 4, 5}, false, false, false},
    };
    for (const HubCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets games 0 to 5 so that completions from the previous case do not carry over.
        for (int g = 0; g < 6; ++g) Record(C, g) = cGameProgress();
        // The rod found and the game then marked completed: the state of a finished beach.
        Rec().sprogress = kObjectPhase | G1::FLAG_ROD_FOUND;
        Complete({CHAPTER2_GAME1_INDEX});
        for (int g : c.completed) profile->SetGameCompleted(C, g);
        ClearRecordedEvents();
        spy->Clear();
        // Entry in hub mode is checked with fresh event and sound records.
        ASSERT_TRUE(EnterBeach());
        // The objects, the items and the stars are hidden at once; nothing is to find.
        for (int id : {100, 200, G1::ROD, G1::ROPE, G1::WORM, G1::BOOK, G1::ROD_SPOT}) {
            EXPECT_FALSE(Shown(id)) << id;
            EXPECT_FALSE(Enabled(id)) << id;
        }
        // Part 1 stays visible and nothing is left to find.
        EXPECT_TRUE(Shown(1));
        EXPECT_TRUE(IdsToFind().empty());
        // Each exit and its sparkle follow the table row together.
        EXPECT_EQ(Enabled(G1::OPOSSUM_EXIT), c.opossum);
        EXPECT_EQ(Running(G1::OPOSSUM_SPARKLE), c.opossum);
        EXPECT_EQ(Enabled(G1::DOOR_HUB_EXIT), c.doorHub);
        EXPECT_EQ(Running(G1::DOOR_HUB_SPARKLE), c.doorHub);
        EXPECT_EQ(Enabled(G1::BIRD_SONG_EXIT), c.birdSong);
        EXPECT_EQ(Running(G1::BIRD_SONG_SPARKLE), c.birdSong);
        // Only the ambience plays; the hub text stands in the second text's box.
        const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
        ASSERT_NE(music, nullptr);
        // No music track (-1), the same ambience, and no deferred scene.
        EXPECT_EQ(music->tracks[0], -1);
        EXPECT_EQ(music->ambience, 300001);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_SET_DEFERRED_SCENE), 0);
        // Click rate is turned off once on entry.
        EXPECT_EQ(Count(EV_CLICK_RATE_OFF), 1);
        const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(std::wstring(texts[0].request.text), kHubText);
        // The hub text's box size and position are fixed, and no counter is shown.
        EXPECT_FLOAT_EQ(texts[0].request.textSize.y, 0.45f);
        EXPECT_FLOAT_EQ(texts[0].request.textPosition.x, -0.761f);
        EXPECT_EQ(Count(EV_TASK_COUNTER), 0);
    }
}

TEST_F(Chapter2Game1Test, EachOpenExitAsksForItsSceneAndNamesItsStage) {
    // Uses the fixture's fresh record: the object phase with the game completed, so every exit is
    // open.
    Rec().sprogress = kObjectPhase;
    Complete({CHAPTER2_GAME1_INDEX});
    ASSERT_TRUE(EnterBeach());
    struct Way {
        int hotspot, event, stage;
    };
    // Each exit posts its own event, carrying the stage number listed here, both on hover and on
    // click.
    const Way ways[] = {{G1::OPOSSUM_EXIT, EV_CHAPTER2_GO_GAME2, 1},
                        {G1::DOOR_HUB_EXIT, EV_CHAPTER2_GO_ISS, 6},
                        {G1::BIRD_SONG_EXIT, EV_CHAPTER2_GO_GAME5, 4}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.hotspot);
        ASSERT_TRUE(Hover(MENU_CHAPTER2_GAME1, way.hotspot));
        // Hovering may repeat, so at least one exit hover is expected.
        EXPECT_GE(RecordedCountWithParam(EV_EXIT_HOVER, way.stage), 1);
        ASSERT_TRUE(Click(MENU_CHAPTER2_GAME1, way.hotspot));
        // The click asks for the scene exactly once.
        EXPECT_EQ(RecordedCountWithParam(way.event, way.stage), 1);
    }
}

TEST_F(Chapter2Game1Test, AFoundBonusSpotIsHiddenAndAMissingOneIsReported) {
    // The record lists the bonus spot and 4242, an id with no component on the beach.
    Rec().foundHints = {G1::BONUS_SPOT, 4242};
    ASSERT_TRUE(EnterBeach());
    // The found bonus spot is hidden and disabled.
    EXPECT_FALSE(Shown(G1::BONUS_SPOT));
    EXPECT_FALSE(Enabled(G1::BONUS_SPOT));
    // The unmatched id gives exactly one error report.
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter2Game1", 1539), 1);
    // The hidden spot is moved to layer -100.
    EXPECT_EQ(Part(G1::BONUS_SPOT)->GetLayer(), -100);
}

// ---------------------------------------------------------------------------------------------
// The worm

struct WormCase {
    const char* name;
    int sprogress;
    bool takenAtRest;
};

TEST_F(Chapter2Game1Test, TheWormPeeksOutEveryFewSecondsAndCanBeTakenOnlyAtRestInTheObjectPhase) {
    // The worm moves in both phases, but it can be taken at rest only in the object phase.
    const WormCase cases[] = {{"stars", 0, false}, {"objects", kObjectPhase, true}};
    for (const WormCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterWith(c.sprogress));
        // The rest position, used to measure the peek and the return.
        const D3DXVECTOR2 rest = Part(G1::WORM)->GetPosition();
        EXPECT_EQ(Enabled(G1::WORM), c.takenAtRest);
        int frames = 0;
        // Waits up to 400 frames for the worm to leave its rest.
        while (beach->WormState() == G1::WORM_RESTING && frames < 400) {
            Frame();
            ++frames;
        }
        ASSERT_EQ(beach->WormState(), G1::WORM_OUT);
        // While it is out the worm never takes clicks.
        EXPECT_FALSE(Enabled(G1::WORM));
        Frames(55);
        // After 55 frames it sits 0.03 to the right of its rest and is turned by 0.9.
        EXPECT_NEAR(Part(G1::WORM)->GetPosition().x - rest.x, 0.03f, 0.002f);
        EXPECT_NEAR(Part(G1::WORM)->GetRotation(), 0.9f, 0.01f);
        ClearRecordedEvents();
        // 2.4 s out, then half a second back to its rest.
        int back = 55;
        while (Count(EV_BEACH_WORM_BACK) == 0 && back < 400) {
            Frame();
            ++back;
        }
        // The back event comes within three frames of frame 290.
        EXPECT_NEAR(back, 290, 3);
        Frames(2);
        // Two frames later the worm is back at its exact rest position and angle.
        EXPECT_FLOAT_EQ(Part(G1::WORM)->GetPosition().x, rest.x);
        EXPECT_FLOAT_EQ(Part(G1::WORM)->GetRotation(), 0.0f);
        EXPECT_EQ(beach->WormState(), G1::WORM_RESTING);
        // At rest it is enabled again only in the object phase.
        EXPECT_EQ(Enabled(G1::WORM), c.takenAtRest);
    }
}

TEST_F(Chapter2Game1Test, TheLastStarArrivingWhileTheWormIsOutLeavesItUntakableUntilItIsBack) {
    ASSERT_TRUE(EnterBeach());
    // Ten stars, then the worm is waited for until it is out.
    ASSERT_TRUE(FindMany(10));
    for (int i = 0; i < 400 && beach->WormState() != G1::WORM_OUT; ++i) Frame();
    ASSERT_EQ(beach->WormState(), G1::WORM_OUT);
    // The eleventh star arrives while the worm is out.
    ASSERT_TRUE(FindMany(1));
    ASSERT_EQ(Rec().sprogress & G1::FLAG_OBJECTS, G1::FLAG_OBJECTS);
    // The rope can be taken at once, but the worm stays disabled while it is out.
    EXPECT_TRUE(Enabled(G1::ROPE));
    EXPECT_FALSE(Enabled(G1::WORM));
    // Once back, two frames later the worm takes clicks.
    ASSERT_TRUE(WaitForEvent(EV_BEACH_WORM_BACK, 400));
    Frames(2);
    EXPECT_TRUE(Enabled(G1::WORM));
}

// ---------------------------------------------------------------------------------------------
// What the beach leaves behind, on both HUDs

enum class eBeach { STARS, ROD_HALF_TIED, HUB };

// A beach state in which the scene is left, named for the suite's instances.
struct LeaveCase {
    const char* name;
    eBeach state;
};

// Stars, the rod with only the rope tied, and the completed hub.
const LeaveCase kLeaveCases[] = {
    {"Stars", eBeach::STARS}, {"RodHalfTied", eBeach::ROD_HALF_TIED}, {"Hub", eBeach::HUB}};
// The menus that must be gone once the beach has left.
constexpr int kMenus[] = {MENU_CHAPTER2_GAME1};

// A suite over the three states that checks what stays after the beach leaves, what entering again
// restores, and how a hostile record is handled.
class Chapter2Game1LeavesNothing : public cSceneLeaveSuite<LeaveCase, G1> {
protected:
    // Same preparation as the fixture, except that the tutorial is skipped here.
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTaskTexts, .dialogs = kDialogTexts, .itemNames = kItemNames}));
        profile->currentChapter = C;
        profile->skipTutorial = true;
        InitItems(rope, hook, worm, other);
    }
    // The held item and the filter are cleared before the suite's own teardown.
    void TearDown() override {
        Hold(nullptr);
        cSceneLeaveSuite::TearDown();
    }

    eBeach State() const { return Param().state; }
    cGameProgress& Rec() { return Record(C, CHAPTER2_GAME1_INDEX); }
    ::testing::AssertionResult EnterBeach() { return Enter(*scene, CART_CHAPTER2_GAME1, kEnterHub); }
    // Writes the record for the state: STARS keeps the empty record, ROD_HALF_TIED sets objects
    // and rope, and HUB sets every rod flag and completes the game.
    void Prepare() {
        switch (State()) {
        case eBeach::STARS: break;
        case eBeach::ROD_HALF_TIED: Rec().sprogress = G1::FLAG_OBJECTS | G1::FLAG_ROPE; break;
        case eBeach::HUB:
            Rec().sprogress = kRodFinished | G1::FLAG_ROD_FOUND;
            profile->SetGameCompleted(C, CHAPTER2_GAME1_INDEX);
            break;
        }
    }
    // The same as the fixture's Hold: the profile slot, the cursor global and the tag filter
    // change together.
    void Hold(cInventoryObject* item) {
        if (profile) profile->heldItem = item;
        g_itemAtCursor = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    // A find started and still on its way to the panel; its id.
    int StartFind() {
        // Returns -1 when nothing is left to find.
        if (scene->GetManager().CountToFind() == 0) return -1;
        const int found = Count(EV_OBJECT_FOUND);
        cHiddenObject* object = scene->GetManager().GetToFind(0);
        // Posts the click for the first object to find, then checks after two frames that exactly
        // one more find was recorded.
        g_eventQueue.PostEvent(EV_BEACH_OBJECT_CLICK, object->GetComponent(), -1);
        Frames(2);
        EXPECT_EQ(Count(EV_OBJECT_FOUND), found + 1);
        // The id, so that a later entry can check that this object stays found.
        return object->GetParentId();
    }
    // The worm out of the sand and on its way back.
    void WormCreepingBack() {
        // Runs up to 700 frames and returns once the worm reads resting while its animator still
        // holds the back event as pending. Otherwise the helper fails.
        for (int i = 0; i < 700 && !g_eventQueue.IsDelayedEventPending(EV_BEACH_WORM_BACK); ++i) {
            Frame();
            const iGUIComponent* w = Component(MENU_CHAPTER2_GAME1, G1::WORM);
            if (scene->WormState() == G1::WORM_RESTING && w && w->GetExistingAnimator() &&
                w->GetExistingAnimator()->IsFinishEventPending(EV_BEACH_WORM_BACK))
                return;
        }
        FAIL() << "the worm never crept back";
    }

    // Leaves work still running when the scene goes. During the stars, the worm's return and a
    // find. With the rod half tied, also the hook tie, which must count as one item use. In the
    // hub, an exit hover after 100 frames.
    void StartChains() {
        switch (State()) {
        case eBeach::STARS:
            ASSERT_NO_FATAL_FAILURE(WormCreepingBack());
            ASSERT_GE(StartFind(), 0);
            break;
        case eBeach::ROD_HALF_TIED:
            ASSERT_NO_FATAL_FAILURE(WormCreepingBack());
            Hold(&hook);
            ASSERT_TRUE(Click(MENU_CHAPTER2_GAME1, G1::ROD_HOTSPOT_LOW));
            Hold(nullptr);
            ASSERT_EQ(Count(EV_ITEM_USED), 1);
            ASSERT_GE(StartFind(), 0);
            break;
        case eBeach::HUB:
            Frames(100);
            ASSERT_TRUE(Hover(MENU_CHAPTER2_GAME1, G1::OPOSSUM_EXIT));
            ASSERT_GT(Count(EV_EXIT_HOVER), 0);
            break;
        }
    }

    cInventoryObject rope, hook, worm, other;
};

// Unregistering a beach that was never entered must do no harm.
TEST_P(Chapter2Game1LeavesNothing, UnregisteringAWhollyNewBeachIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter2Game1LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    // The menu count before entry is the baseline that ExpectItLeavesNothing compares against,
    // together with the beach's menu and its sounds.
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterBeach());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G1::Desc().sounds);
}

TEST_P(Chapter2Game1LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    Prepare();
    ASSERT_TRUE(EnterBeach());
    // In the hub there is nothing to find. Instead, completing game 2 and entering again must
    // close the opossum exit and keep the bird song exit open.
    if (State() == eBeach::HUB) {
        ASSERT_TRUE(Component(MENU_CHAPTER2_GAME1, G1::OPOSSUM_EXIT)->IsEnabled());
        profile->SetGameCompleted(C, CHAPTER2_GAME2_INDEX);
        ASSERT_TRUE(EnterBeach());
        EXPECT_FALSE(Component(MENU_CHAPTER2_GAME1, G1::OPOSSUM_EXIT)->IsEnabled());
        EXPECT_TRUE(Component(MENU_CHAPTER2_GAME1, G1::BIRD_SONG_EXIT)->IsEnabled());
        return;
    }
    // Otherwise one find is completed and the beach is entered again.
    const int id = StartFind();
    ASSERT_GE(id, 0);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterBeach());
    // The found object is neither to find nor visible after entering again.
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    cHiddenObject* found = scene->GetManager().Find(id);
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->GetComponent()->IsVisible());
}

TEST_P(Chapter2Game1LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    Prepare();
    // Keeps the state's flags across MakeHostile.
    const int sprogress = Rec().sprogress;
    MakeHostile(Rec());
    // The phase the case stands for, with every other bit hostile.
    Rec().sprogress = sprogress | INT_MIN;
    ASSERT_TRUE(EnterBeach());
    // The menu is still shown, and after 300 frames each object still appears once with its
    // component.
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER2_GAME1));
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    // The found-hint entries name no component: each is reported and skipped.
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter2Game1", 1539), 3);
    // Leaving the way a switch does must remove the beach's menu.
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER2_GAME1), nullptr);
}

// Instantiates the suite once for each of the three beach states.
TW_LEAVE_SUITE(Beach, Chapter2Game1LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace
