// The final level, entered as the chapter enters it: the announcement and the first panel posted
// through the queue, the island in two copies with the skulls and the rock, the draw of sixteen
// differences with its pairs, group of three, forced object and palm, the set-sail screen it builds,
// the last find's tune, the completion that opens the set-sail screen instead of a stage's end, the
// set-sail button and Escape handing the game to the ending on the real HUD, the ways out of other
// levels that find nothing here, and (on both HUDs) that nothing of it stays after it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/cCartridgeManager.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter6/Chapter6Ids.h"
#include "game/chapter6/cChapter6Game1.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSpotDifference.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/SpotDifferenceSuite.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using G1 = cChapter6Game1;

// Chapter index used both for the profile's current chapter and for the fixture base, so the level
// reads its texts and record under the same chapter it is entered in.
constexpr int C = CHAPTER6_INDEX;
// Id step from an upper-copy object to its lower twin; the tests add it to reach the lower copy
// and subtract it in UpperOf, so an object and its twin differ by exactly this amount.
constexpr int TWIN = cSpotDifference::TWIN_STEP;
// Key code handed to Key() in the set-sail test; 27 is the ASCII code for Escape.
constexpr int kEscape = 27;
// Written under the task key in SetUp and checked back verbatim as the single task text posted on
// entry.
const wchar_t kTaskText[] = L"Find the sixteen differences";

// Every object of the upper copy with a twin.
const std::vector<int> kTwinned = {100, 101, 103, 104, 105, 106, 108, 109, 110, 111, 112, 113, 115, 116, 117,
                                   118, 119, 120, 123, 124, 125, 126, 127, 128, 129, 130, 132, 135, 136};

// True only for the two skull ids, which have no twin; the draw test skips them in its per-copy
// counts and checks them apart with Has.
bool IsSkull(int id) { return id == G1::SKULL_UPPER || id == G1::SKULL_LOWER; }
// Maps an id of either copy to its upper id: ids at 200 or above are taken as lower copies and
// lose TWIN, lower ids pass unchanged. Both copies of one object therefore give the same key,
// which is how the draw test spots a pair drawn twice.
int UpperOf(int id) { return id >= 200 ? id - TWIN : id; }

// Fixture for the final level on the base chapter-scene harness, told which chapter, menu, game
// index and click event the level uses.
class Chapter6Game1Test : public cChapterObjectSceneTest {
protected:
    Chapter6Game1Test() : cChapterObjectSceneTest(C, MENU_CHAPTER6_GAME1, CHAPTER6_GAME1_INDEX, EV_OBJECT_CLICKED) {}

    // The base setup runs first so the texts and profile exist; ASSERT_NO_FATAL_FAILURE stops
    // SetUp at once when a helper fails, instead of writing texts into a half-built harness.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch5game0task0", kTaskText}}}));
        profile->currentChapter = C;
    }
    // The hook is cleared before leaving because the entry test's lambda captures its locals by
    // reference, and an early ASSERT return there skips its own reset; events posted during Leave
    // would otherwise reach dead locals.
    void TearDown() override {
        g_onEvent = nullptr;
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterLevel() { return Enter(level, CART_CHAPTER6_GAME1, kEnterStartEarlyClickRate); }
    // Overridden so the base helpers such as FindAll and FindMany act on this level's manager.
    cHiddenObjectManager& Manager() override { return level.GetManager(); }
    // Ids in list order, so comparing two results with == also checks that the order is unchanged.
    std::vector<int> ToFind() {
        std::vector<int> ids;
        for (cHiddenObject* o : Manager().GetToFindList()) ids.push_back(o->GetId());
        return ids;
    }
    // Looks up a piece of the set-sail menu by id; callers assert or use the result, so a missing
    // id shows up as a null component.
    iGUIComponent* Sail(int id) const { return Component(MENU_SET_SAIL, id); }
    // The fader's single component, id 0, whose alpha the sail and stray-event tests watch.
    iGUIComponent* Fader() const { return Component(MENU_FADER, 0); }

    // One level object lives for the whole test, so loops that re-enter it reuse the same instance
    // rather than building a new one.
    G1 level;
};

// The real HUD brings the set-sail screen in and out.
class Chapter6Game1OnTheHudTest : public Chapter6Game1Test {
protected:
    // Set in the constructor so the real HUD is chosen before SetUp builds the harness.
    Chapter6Game1OnTheHudTest() { hud = eHud::REAL; }
};

// ---------------------------------------------------------------------------------------------
// Entry

TEST_F(Chapter6Game1Test, AVisitAnnouncesTheLevelWithNoWayBackAndPostsItsFirstPanelThroughTheQueue) {
    // The scene music started so far, as each of the two posts around it is delivered.
    int musicAtStage = -1;
    // Both markers start at -1 so a post that is never delivered leaves -1 and fails the checks
    // below rather than matching a count.
    int musicAtNamePlate = -1;
    // Baseline of scene-music starts before entry; the two markers are compared against it.
    const int musicBefore = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
    // Records the music-start count at the first delivery of each event only; the < 0 test keeps
    // later deliveries from overwriting it.
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_STAGE_STARTED && musicAtStage < 0) musicAtStage = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
        if (id == EV_NAME_PLATE_FADE_OUT && musicAtNamePlate < 0)
            musicAtNamePlate = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
    };
    ASSERT_TRUE(EnterLevel());
    // Reset right after entry so later events in this test do not run the hook.
    g_onEvent = nullptr;
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // Six track slots, with -1 in the unused ones.
    EXPECT_EQ(music->tracks, (std::vector<int>{300104, 300105, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_AMBIENCE_2);
    // The win tune is loaded once on entry; the last-find test later expects it to be played.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, SOUND_CHAPTER6_GAME_WIN), 1);

    // Each entry gives an event id, ANY for the second field and, where present, the value the
    // post must carry; the events must appear in this relative order.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_OFF, ANY, -1},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, CHAPTER6_GAME1_INDEX},
                   {EV_NAME_PLATE_FADE_OUT, ANY, -1},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_PANEL_BUILD, ANY, TASK_PANEL_FIRST},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // The back button is switched off and never back on, which is the "no way back" of the test's
    // name.
    EXPECT_EQ(Count(EV_BACK_BUTTON_ON), 0);
    // The music starts after the stage is announced and before the name plate goes.
    EXPECT_EQ(musicAtStage, musicBefore);
    EXPECT_EQ(musicAtNamePlate, musicBefore + 1);

    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    // Height and vertical placement of the task text as posted, not as drawn.
    EXPECT_FLOAT_EQ(texts[0].request.textSize.y, 0.65f);
    EXPECT_FLOAT_EQ(texts[0].request.textPosition.y, 0.3f);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at 16, the number of differences still to find.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"16");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.x, -0.731f);
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.193f);

    // Both cloud strips stand a little more than a quarter on and drift to the left.
    for (int id : {G1::CLOUDS, G1::CLOUDS_LOWER}) {
        SCOPED_TRACE(id);
        // Corner 0's u gives the strip's starting scroll: just under -0.28 and above -0.30. After
        // 100 frames it must have dropped by at least 0.002, so the strip moves left rather than
        // standing still.
        const float u = Part(id)->GetCornerUV(0).x;
        EXPECT_LT(u, -0.28f + 1e-4f);
        EXPECT_GT(u, -0.30f);
        Frames(100);
        EXPECT_LT(Part(id)->GetCornerUV(0).x, u - 0.002f);
    }
}

TEST_F(Chapter6Game1Test, TheIslandStandsTwiceWithTheSkullsAloneAndTheRockInBoth) {
    ASSERT_TRUE(EnterLevel());
    // A default-built cSpotDifference is created only to read the copy offset the level also uses.
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    // For each twinned object, the lower copy must exist in the twin group and sit exactly one
    // copy offset below the upper one in position, hit rectangle and hint point.
    for (int id : kTwinned) {
        SCOPED_TRACE(id);
        cHiddenObject* upper = Manager().Find(id);
        cHiddenObject* lower = Manager().Find(id + TWIN);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(upper->GetGroup(), GROUP_LIST);
        EXPECT_EQ(lower->GetGroup(), cSpotDifference::TWIN_GROUP);
        // Upper objects are drawn on layer 1.
        EXPECT_EQ(upper->GetComponent()->GetLayer(), 1);
        EXPECT_NEAR(lower->GetComponent()->GetPosition().y, upper->GetComponent()->GetPosition().y + offset.y, 1e-5f);
        EXPECT_NEAR(lower->GetComponent()->GetHitRect().bottom,
                    upper->GetComponent()->GetHitRect().bottom + offset.y, 1e-5f);
        EXPECT_NEAR(lower->GetHintTarget().point.y, upper->GetHintTarget().point.y + offset.y, 1e-5f);
    }
    // The skulls: one in each copy, both of the listed group, neither with a twin.
    for (int id : {G1::SKULL_UPPER, G1::SKULL_LOWER}) {
        ASSERT_NE(Manager().Find(id), nullptr) << id;
        EXPECT_EQ(Manager().Find(id)->GetGroup(), GROUP_LIST) << id;
    }
    // No object exists at the upper skull's id plus TWIN: the skulls are two separate listed
    // objects, not a pair.
    EXPECT_EQ(Manager().Find(G1::SKULL_UPPER + TWIN), nullptr);
    // The upper skull's centre lies above y = 0 and the lower one's below it, one in each copy.
    EXPECT_GT(Part(G1::SKULL_UPPER)->GetCenter().y, 0.0f);
    EXPECT_LT(Part(G1::SKULL_LOWER)->GetCenter().y, 0.0f);
    // Hint points where the table gives one; the others point at their picture.
    struct HintCase {
        int id;
        float x, y;
    };
    // These five take their hint point from a table rather than their picture; their twins' points
    // are shifted only in y, by offset.y.
    for (const HintCase& h : {HintCase{105, -0.2877f, 0.2511f}, HintCase{113, 0.7169f, 0.1107f},
                              HintCase{115, 0.0856f, 0.2685f}, HintCase{128, -0.1145f, 0.5167f},
                              HintCase{129, -0.2916f, 0.5013f}}) {
        SCOPED_TRACE(h.id);
        EXPECT_NEAR(Manager().Find(h.id)->GetHintTarget().point.x, h.x, 1e-5f);
        EXPECT_NEAR(Manager().Find(h.id)->GetHintTarget().point.y, h.y, 1e-5f);
        EXPECT_NEAR(Manager().Find(h.id + TWIN)->GetHintTarget().point.y, h.y + offset.y, 1e-5f);
    }
    // The rock is scenery: in both copies, no object, and a click on it finds nothing.
    EXPECT_EQ(Manager().Find(G1::ROCK), nullptr);
    EXPECT_EQ(Manager().Find(G1::ROCK + TWIN), nullptr);
    EXPECT_NEAR(Part(G1::ROCK + TWIN)->GetPosition().y, Part(G1::ROCK)->GetPosition().y + offset.y, 1e-5f);
    // Cleared so the found count below comes from the click alone.
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU_CHAPTER6_GAME1, G1::ROCK + TWIN));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_EQ(Manager().CountToFind(), G1::DIFFERENCES);
    // The border between the copies is drawn last, the bonus spot before it.
    cGUIMenu* menu = gui->GetMenu(MENU_CHAPTER6_GAME1);
    ASSERT_NE(menu, nullptr);
    // Draw order is checked by position in the menu: the border is the last component and the
    // bonus spot the one before it.
    const int count = menu->GetComponentCount();
    EXPECT_EQ(menu->GetComponentAt(count - 1)->GetId(), G1::BORDER);
    EXPECT_EQ(menu->GetComponentAt(count - 2)->GetId(), G1::BONUS_SPOT);
    // The bonus spot is on layer -100.
    EXPECT_EQ(Part(G1::BONUS_SPOT)->GetLayer(), -100);
}

TEST_F(Chapter6Game1Test, TheLowerBackgroundIsTheUpperDrawnHalfAScreenLower) {
    ASSERT_TRUE(EnterLevel());
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    // The copy offset is minus the world size of 300 pixels, so the lower copy is drawn 300 pixels
    // lower.
    EXPECT_NEAR(offset.y, -PixelsToWorldSize(300, 300).y, 1e-5f);
    // The cloud strip: from back-buffer pixel (140, 0), 990 by 128 pixels.
    const D3DXVECTOR2 from = GetScreenOriginWorld() + PixelsToWorldSize(140, 0);
    const D3DXVECTOR2 size = PixelsToWorldSize(990, 128);
    struct CopyCase {
        int upper, lower;
    };
    // Each pair is an upper background part and its lower copy by component id.
    const CopyCase copies[] = {{G1::CLOUDS, G1::CLOUDS_LOWER}, {1, 11}, {2, 12}, {3, 13}};
    for (const CopyCase& c : copies) {
        SCOPED_TRACE(c.lower);
        iGUIComponent* upper = Part(c.upper);
        iGUIComponent* lower = Part(c.lower);
        ASSERT_TRUE(upper && lower);
        EXPECT_EQ(upper->GetLayer(), 1000);
        EXPECT_EQ(lower->GetLayer(), 1000);
        // The same place, drawn lower by the copy offset.
        EXPECT_NEAR(lower->GetPosition().x, upper->GetPosition().x, 1e-5f);
        EXPECT_NEAR(lower->GetPosition().y, upper->GetPosition().y, 1e-5f);
        EXPECT_NEAR(upper->GetOffset().y, 0.0f, 1e-6f);
        EXPECT_NEAR(lower->GetOffset().y, offset.y, 1e-5f);
    }
    EXPECT_NEAR(Part(G1::CLOUDS)->GetPosition().x, from.x, 1e-5f);
    EXPECT_NEAR(Part(G1::CLOUDS)->GetPosition().y, from.y, 1e-5f);
    EXPECT_NEAR(Part(G1::CLOUDS)->GetSize().x, size.x, 1e-5f);
    EXPECT_NEAR(Part(G1::CLOUDS)->GetSize().y, size.y, 1e-5f);
}

TEST_F(Chapter6Game1Test, EveryDrawHasSevenInEachCopyTheTwoSkullsOnePalmAndNeverBothOfAPair) {
    // Differences that exclude each other, in either copy.
    const std::vector<std::pair<int, int>> excluded = {{103, 104}, {100, 106}, {120, 135}, {117, 118}, {123, 125},
                                                       {G1::SPIDER, G1::EARRING}, {G1::SPIDER, G1::SUN}};
    std::set<int> forcedSeen, palmsSeen;
    // Sixteen seeds, each followed by a fresh record, so every entry draws anew instead of
    // restoring an earlier selection.
    for (unsigned s = 1; s <= 16; ++s) {
        SCOPED_TRACE(s);
        srand(s * 7919u);
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterLevel());
        const std::vector<int> ids = ToFind();
        ASSERT_EQ(ids.size(), static_cast<size_t>(G1::DIFFERENCES));
        std::set<int> uppers;
        int upper = 0, lower = 0, palms = 0;
        for (int id : ids) {
            // Skulls are not counted per copy; they are checked together after the loop.
            if (IsSkull(id)) continue;
            (id < 200 ? upper : lower) += 1;
            // insert reports false when the upper id is already present, which means both copies
            // of one object were drawn.
            EXPECT_TRUE(uppers.insert(UpperOf(id)).second) << "both copies of " << id;
            // Palm ids are counted per draw and collected across draws.
            if (std::find(std::begin(G1::PALMS), std::end(G1::PALMS), id) != std::end(G1::PALMS)) {
                ++palms;
                palmsSeen.insert(id);
            }
            if (std::find(std::begin(G1::FORCED), std::end(G1::FORCED), id) != std::end(G1::FORCED))
                forcedSeen.insert(id);
            // Missing from the other copy: its twin is selected, hidden and disabled.
            const int twin = id < 200 ? id + TWIN : id - TWIN;
            EXPECT_FALSE(Shown(twin)) << twin;
            EXPECT_FALSE(Enabled(twin)) << twin;
            EXPECT_TRUE(Shown(id)) << id;
        }
        // Seven in each copy plus the two skulls give the sixteen on the counter.
        EXPECT_EQ(upper, G1::DIFFERENCES_PER_COPY);
        EXPECT_EQ(lower, G1::DIFFERENCES_PER_COPY);
        EXPECT_EQ(palms, 1);
        EXPECT_TRUE(Has(ids, G1::SKULL_UPPER) && Has(ids, G1::SKULL_LOWER));
        // Neither member of an excluded pair may be drawn together with the other.
        for (const auto& [a, b] : excluded) EXPECT_FALSE(uppers.count(a) && uppers.count(b)) << a << " " << b;
        // One of the forced four is always among the upper differences.
        EXPECT_TRUE(std::any_of(std::begin(G1::FORCED), std::end(G1::FORCED), [&](int f) { return Has(ids, f); }));
        // Every object not drawn shows in both copies.
        for (int id : kTwinned) {
            if (uppers.count(id)) continue;
            EXPECT_TRUE(Shown(id) && Shown(id + TWIN)) << id;
        }
        // The selection is saved with the first find, not before.
        EXPECT_TRUE(Rec().originalActiveItems.empty());
    }
    // Across the sixteen seeds all four forced objects and all four palms must appear at least
    // once.
    EXPECT_EQ(forcedSeen.size(), 4u);
    EXPECT_EQ(palmsSeen.size(), 4u);
}

TEST_F(Chapter6Game1Test, TheForcedEarringBringsTheSunAndThePythonLeavesTheCoconutsOut) {
    // Draws whose forced object is the earring or the python, whatever the pairs and the group chose.
    int earrings = 0, pythons = 0;
    // Up to sixty seeds, stopping once three of each kind of draw have been seen.
    for (unsigned s = 1; s <= 60 && (earrings < 3 || pythons < 3); ++s) {
        srand(s * 104729u);
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterLevel());
        const std::vector<int> ids = ToFind();
        std::set<int> uppers;
        for (int id : ids) uppers.insert(UpperOf(id));
        // Only draws that contain the earring and none of 105, the python or 127 are checked: the
        // spider is then absent, and the sun is either enabled or drawn itself.
        if (Has(ids, G1::EARRING) && !Has(ids, 105) && !Has(ids, G1::PYTHON) && !Has(ids, 127)) {
            ++earrings;
            EXPECT_FALSE(uppers.count(G1::SPIDER)) << s;
            EXPECT_TRUE(Manager().Find(G1::SUN)->IsEnabled() || uppers.count(G1::SUN)) << s;
        }
        // Likewise, draws with the python and none of the other three ids must leave the coconuts
        // out.
        if (Has(ids, G1::PYTHON) && !Has(ids, 105) && !Has(ids, G1::EARRING) && !Has(ids, 127)) {
            ++pythons;
            EXPECT_FALSE(uppers.count(G1::COCONUTS)) << s;
        }
    }
    // At least one draw of each kind must be found, or the checks above would pass vacuously.
    EXPECT_GT(earrings, 0);
    EXPECT_GT(pythons, 0);
}

// ---------------------------------------------------------------------------------------------
// The set-sail screen

TEST_F(Chapter6Game1Test, TheSetSailScreenIsBuiltHiddenAndTransparentWithItsButtonOnEscape) {
    ASSERT_TRUE(EnterLevel());
    cGUIMenu* screen = gui->GetMenu(MENU_SET_SAIL);
    ASSERT_NE(screen, nullptr);
    // The screen is built on entry but not shown.
    EXPECT_FALSE(gui->IsMenuShown(MENU_SET_SAIL));
    // Expected components in menu order.
    const std::vector<int> order = {G1::SAIL_ANCHOR,     G1::SAIL_BUTTON, G1::SAIL_SKIP,   G1::SAIL_ROPE_LEFT,
                                    G1::SAIL_ROPE_RIGHT, G1::SAIL_SIGN,   G1::SAIL_TOUCAN, G1::SAIL_SCRABBLE};
    ASSERT_EQ(screen->GetComponentCount(), static_cast<int>(order.size()));
    for (int i = 0; i < screen->GetComponentCount(); ++i) {
        iGUIComponent* c = screen->GetComponentAt(i);
        EXPECT_EQ(c->GetId(), order[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(c->GetLayer(), 0) << c->GetId();
        // Only the anchor starts opaque; every other piece starts at alpha 0.
        EXPECT_FLOAT_EQ(c->GetAlpha(), c->GetId() == G1::SAIL_ANCHOR ? 1.0f : 0.0f) << c->GetId();
    }
    // The button's click posts EV_SET_SAIL.
    EXPECT_EQ(Sail(G1::SAIL_BUTTON)->GetEventId(iGUIComponent::EVENT_CLICK), EV_SET_SAIL);
    // The skip piece is disabled; the sail test clicks it and expects no EV_SET_SAIL.
    EXPECT_FALSE(Sail(G1::SAIL_SKIP)->IsEnabled());
    EXPECT_NEAR(Sail(G1::SAIL_ANCHOR)->GetCenter().x, 0.1366f, 1e-5f);
    EXPECT_NEAR(Sail(G1::SAIL_ANCHOR)->GetCenter().y, 0.0154f, 1e-5f);
    // Every showing starts from the saved state.
    Sail(G1::SAIL_SIGN)->SetAlpha(1.0f);
    screen->RestoreAllStates();
    EXPECT_FLOAT_EQ(Sail(G1::SAIL_SIGN)->GetAlpha(), 0.0f);
}

struct SailPlaceCase {
    int id;
    float left, top;
    const wchar_t* sizeOf;  // the picture whose size the component takes
};

TEST_F(Chapter6Game1Test, TheSetSailScreensPiecesStandWhereTheyBelongWithTheirSizesAndHitRectangles) {
    ASSERT_TRUE(EnterLevel());
    // Top-left corner of each piece and the picture whose size it takes.
    const SailPlaceCase places[] = {
        {G1::SAIL_BUTTON, -0.1097f, 0.075f, L"data/ui/continuebig0.png"},
        {G1::SAIL_SKIP, -0.0962f, -0.0077f, L"data/ui/skip0.png"},
        {G1::SAIL_ROPE_LEFT, -0.0192f, 0.0943f, L"data/UI/rope0.png"},
        {G1::SAIL_ROPE_RIGHT, 0.2637f, 0.1f, L"data/UI/rope0.png"},
        {G1::SAIL_SIGN, -0.1155f, 0.1771f, L"data/chapter6/game1/yohoho.png"},
        {G1::SAIL_TOUCAN, 0.1434f, 0.2646f, L"data/UI/toucan0.png"},
        {G1::SAIL_SCRABBLE, -0.1058f, -0.0135f, L"data/UI/scrabble.png"},
    };
    for (const SailPlaceCase& p : places) {
        SCOPED_TRACE(p.id);
        iGUIComponent* c = Sail(p.id);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->GetPosition().x, p.left, 1e-4f);
        EXPECT_NEAR(c->GetPosition().y, p.top, 1e-4f);
        // The picture is looked up by path and its size compared with the component's.
        cTexture* picture = FindTexture(p.sizeOf);
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(c->GetSize().x, picture->GetSize().x, 1e-4f);
        EXPECT_NEAR(c->GetSize().y, picture->GetSize().y, 1e-4f);
    }
    struct HitCase {
        int id;
        GUIRect hit;
    };
    // The button and the skip piece have hit rectangles of their own, given as left, top, right,
    // bottom.
    for (const HitCase& h : {HitCase{G1::SAIL_BUTTON, {-0.0616f, 0.0539f, 0.3098f, -0.0192f}},
                             HitCase{G1::SAIL_SKIP, {-0.0539f, -0.0385f, 0.306f, -0.1193f}}}) {
        SCOPED_TRACE(h.id);
        const GUIRect hit = Sail(h.id)->GetHitRect();
        EXPECT_NEAR(hit.left, h.hit.left, 1e-4f);
        EXPECT_NEAR(hit.top, h.hit.top, 1e-4f);
        EXPECT_NEAR(hit.right, h.hit.right, 1e-4f);
        EXPECT_NEAR(hit.bottom, h.hit.bottom, 1e-4f);
    }
    // The right rope is the left one mirrored.
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_NEAR(Sail(G1::SAIL_ROPE_RIGHT)->GetCornerUV(corner).x,
                    1.0f - Sail(G1::SAIL_ROPE_LEFT)->GetCornerUV(corner).x, 1e-5f)
            << corner;
    // The toucan blinks: four frames open, one closed.
    const auto* toucan = dynamic_cast<const cFrameAnimation*>(Sail(G1::SAIL_TOUCAN));
    ASSERT_NE(toucan, nullptr);
    EXPECT_EQ(toucan->GetFrameCount(), 5);
}

TEST_F(Chapter6Game1Test, TheLastFindPlaysTheTuneAndItsArrivalOpensTheSetSailScreenWithoutAStageEnd) {
    ASSERT_TRUE(EnterLevel());
    // The pointer over the panel: the second cursor stays hidden.
    PointAtWorld({-0.7f, 0.0f});
    Frames(2);
    // All but one difference found, and the tune has not played yet.
    ASSERT_TRUE(FindMany(G1::DIFFERENCES - 1));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCORE, SOUND_CHAPTER6_GAME_WIN), 0);
    // Events and spy are cleared so the counts below come from the last find alone.
    ClearRecordedEvents();
    spy->Clear();
    ASSERT_TRUE(FindAll());
    // Once, from the start, after a stop; the scene's music fades.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCORE, SOUND_CHAPTER6_GAME_WIN), 1);
    // The tune is stopped once and played once, and the scene music fades once.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCORE, SOUND_CHAPTER6_GAME_WIN), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_FADE_OUT_SCENE_MUSIC), 1);
    // The final level reports its own completion: no stage end and no save-all.
    EXPECT_EQ(Count(EV_FINAL_LEVEL_COMPLETE), 1);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    EXPECT_EQ(Count(EV_SAVE_ALL), 0);
    // The second cursor was never shown: there is nothing to hide.
    EXPECT_EQ(Count(EV_CURSOR_AUX_HIDE), 0);
    // The profile marks this game completed.
    EXPECT_TRUE(profile->IsGameCompleted(C, CHAPTER6_GAME1_INDEX));
}

struct SailCase {
    const char* name;
    bool escape;
};

TEST_F(Chapter6Game1OnTheHudTest, TheSetSailButtonOrEscapeFadesToBlackAndHandsTheGameToTheEnding) {
    // The same flow runs once with the button and once with Escape.
    for (const SailCase& c : {SailCase{"button", false}, SailCase{"Escape", true}}) {
        SCOPED_TRACE(c.name);
        // Reset so the second pass starts from an empty record.
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterLevel());
        ASSERT_TRUE(FindAll());
        // The set-sail screen's buttons come in, and 40 more frames let it show.
        ASSERT_TRUE(WaitForEvent(EV_SET_SAIL_BUTTONS_IN, 300));
        Frames(40);
        ASSERT_TRUE(gui->IsMenuShown(MENU_SET_SAIL));
        // The skip picture takes no clicks.
        const int mark = static_cast<int>(g_recorded.size());
        ASSERT_TRUE(Click(MENU_SET_SAIL, G1::SAIL_SKIP));
        Frames(5);
        // -1 means no EV_SET_SAIL was recorded since the mark.
        EXPECT_EQ(RecordedIndexOf(EV_SET_SAIL, mark), -1);
        spy->Clear();
        if (c.escape) Key(kEscape);
        else ASSERT_TRUE(Click(MENU_SET_SAIL, G1::SAIL_BUTTON));
        // Time of the press, used to measure the fade.
        const double sailAt = m_seconds;
        const int sail = RecordedIndexOf(EV_SET_SAIL, mark);
        ASSERT_GE(sail, 0);
        // Scene music and the win tune each stop once on the press.
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCORE, SOUND_CHAPTER6_GAME_WIN), 1);
        EXPECT_GE(RecordedIndexOf(EV_CURSOR_FADE_OUT, sail), 0);
        // The fader on top of every shown menu, on its way to black.
        EXPECT_EQ(gui->GetTopMenu(), gui->GetMenu(MENU_FADER));
        EXPECT_LT(Fader()->GetAlpha(), 1.0f);
        // The ending is asked for after the fade's finish, once, with value 1.
        ASSERT_TRUE(WaitForEvent(EV_CHAPTER6_GAME1_SAILED, 150, sail));
        EXPECT_NEAR(Fader()->GetAlpha(), 1.0f, 1e-3f);
        const int sailed = RecordedIndexOf(EV_CHAPTER6_GAME1_SAILED, sail);
        // The finish comes within 0.1 seconds of SAIL_FADE_SECONDS after the press.
        EXPECT_NEAR(m_seconds - sailAt, G1::SAIL_FADE_SECONDS, 0.1);
        Frames(3);
        ASSERT_GE(RecordedIndexOf(EV_GAME_FINISHED, sailed), 0);
        // The ending is requested with value 1.
        EXPECT_EQ(g_recorded[static_cast<size_t>(RecordedIndexOf(EV_GAME_FINISHED, sailed))].param, 1);
        // A doubled finish and a second press hand nothing more over.
        g_eventQueue.PostEvent(EV_CHAPTER6_GAME1_SAILED, nullptr, -1);
        g_eventQueue.PostEvent(EV_SET_SAIL, nullptr, -1);
        Frames(200);
        EXPECT_EQ(RecordedCount(EV_GAME_FINISHED), 1);
        // Leaving and clearing let the next pass enter afresh.
        Leave();
        ClearRecordedEvents();
    }
}

TEST_F(Chapter6Game1Test, TheClosingFadesFinishAsksForTheEndingOnTheNextUpdateOnce) {
    ASSERT_TRUE(EnterLevel());
    ASSERT_TRUE(FindAll());
    // EV_SET_SAIL is only queued here, then the finish is handed to the level directly before any
    // frame runs.
    g_eventQueue.PostEvent(EV_SET_SAIL, nullptr, -1);
    // The finish as the fader's animator sends it, before the fade is over.
    level.OnEvent(EV_CHAPTER6_GAME1_SAILED, nullptr, -1);
    // Nothing yet: the ending is requested on the next update, not inside the event call.
    EXPECT_EQ(Count(EV_GAME_FINISHED), 0);
    Frame();
    EXPECT_EQ(RecordedCountWithParam(EV_GAME_FINISHED, 1), 1);
    // The fade's own finish comes later and finds the game handed over.
    Frames(150);
    // After the fade ends, one finish is recorded and still only one EV_GAME_FINISHED.
    EXPECT_EQ(Count(EV_CHAPTER6_GAME1_SAILED), 1);
    EXPECT_EQ(Count(EV_GAME_FINISHED), 1);
}

// Leaving 40 frames into the fade: no finish and no ending arrive in the 300 frames after.
TEST_F(Chapter6Game1Test, LeavingDuringTheClosingFadeHandsNothingOver) {
    ASSERT_TRUE(EnterLevel());
    ASSERT_TRUE(FindAll());
    g_eventQueue.PostEvent(EV_SET_SAIL, nullptr, -1);
    Frames(40);
    Leave();
    Frames(300);
    EXPECT_EQ(Count(EV_CHAPTER6_GAME1_SAILED), 0);
    EXPECT_EQ(Count(EV_GAME_FINISHED), 0);
}

TEST_F(Chapter6Game1Test, EnteredAgainWithoutLeavingItIsBuiltOnceAndComesBackFromItsRecord) {
    ASSERT_TRUE(EnterLevel());
    ASSERT_TRUE(FindMany(3));
    // Counts and the list to find are taken before the second entry.
    const int components = gui->GetMenu(MENU_CHAPTER6_GAME1)->GetComponentCount();
    const int sailParts = gui->GetMenu(MENU_SET_SAIL)->GetComponentCount();
    const int menus = gui->GetMenuCount();
    const std::vector<int> left = ToFind();
    // As the chapter's way back does: registered again under its id while still registered.
    level.Register(CART_CHAPTER6_GAME1);
    g_cartridgeManager.ActivateCartridge(CART_CHAPTER6_GAME1);
    Frames(5);
    // No menu or component is added, and the list to find is unchanged in content and order.
    EXPECT_EQ(gui->GetMenuCount(), menus);
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER6_GAME1)->GetComponentCount(), components);
    EXPECT_EQ(gui->GetMenu(MENU_SET_SAIL)->GetComponentCount(), sailParts);
    EXPECT_EQ(ToFind(), left);
    EXPECT_EQ(static_cast<int>(Manager().GetToFindList().size()), G1::DIFFERENCES - 3);
}

struct StrayCase {
    const char* name;
    int event;
    int value;
};

TEST_F(Chapter6Game1Test, WhatOtherLevelsLeaveByFindsNothingToDoHere) {
    // Events other levels use, each posted with the value shown.
    const StrayCase cases[] = {{"leave", EV_LEAVE_LEVEL, -1},
                               {"update the boat", EV_UPDATE_BOAT, -1},
                               {"island map closed", EV_ISLAND_MAP_CLOSED, 0},
                               {"set sail before the end", EV_SET_SAIL, -1},
                               {"the closing fade's end without a fade", EV_CHAPTER6_GAME1_SAILED, -1}};
    ASSERT_TRUE(EnterLevel());
    ASSERT_TRUE(FindMany(2));
    const std::vector<int> before = ToFind();
    // The pointer is parked and two frames run, so a cursor change would be recorded.
    PointAtWorld({0.7f, -0.5f});
    Frames(2);
    for (const StrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecordedEvents();
        // The fader's alpha before each post; it must be unchanged 150 frames later.
        const float fader = Fader()->GetAlpha();
        g_eventQueue.PostEvent(c.event, nullptr, c.value);
        Frames(150);
        EXPECT_FLOAT_EQ(Fader()->GetAlpha(), fader);
        // None of these events may follow any stray post.
        for (int id : {EV_ENTER_SHIPYARD, EV_CLOCK_PAUSE, EV_GAME_FINISHED, EV_CURSOR_FADE_OUT, EV_CURSOR_AUX_SHOW,
                       EV_CURSOR_AUX_HIDE})
            EXPECT_EQ(Count(id), 0) << id;
        // No find is made or undone.
        EXPECT_EQ(ToFind(), before);
    }
}

// Over eight seeds the bonus spot sits at y 0.0337 in the upper copy or one copy offset lower, and
// its hit top of 0.0433 moves with it.
TEST_F(Chapter6Game1Test, TheBonusSpotLiesInEitherCopyAndOnceFoundStaysHidden) {
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    std::set<bool> lowerSeen;
    for (unsigned s = 1; s <= 8; ++s) {
        srand(s * 7919u);
        ASSERT_TRUE(EnterLevel());
        const float y = Part(G1::BONUS_SPOT)->GetPosition().y;
        const bool lower = std::abs(y - (0.0337f + offset.y)) < 1e-4f;
        EXPECT_TRUE(lower || std::abs(y - 0.0337f) < 1e-4f) << y;
        EXPECT_NEAR(Part(G1::BONUS_SPOT)->GetHitRect().top, 0.0433f + (lower ? offset.y : 0.0f), 1e-4f);
        lowerSeen.insert(lower);
    }
    // Both placements must occur across the seeds.
    EXPECT_EQ(lowerSeen.size(), 2u);
    // With the bonus spot among the found hints, the next entry leaves it hidden and disabled.
    Rec().foundHints = {G1::BONUS_SPOT};
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(Shown(G1::BONUS_SPOT));
    EXPECT_FALSE(Enabled(G1::BONUS_SPOT));
}

// ---------------------------------------------------------------------------------------------
// What every spot-the-difference level shows

struct Traits {
    using Scene = G1;
    // Traits for the shared spot-the-difference suite.
    static constexpr int kChapter = CHAPTER6_INDEX, kGame = CHAPTER6_GAME1_INDEX, kMenu = MENU_CHAPTER6_GAME1,
                         kCart = CART_CHAPTER6_GAME1;
    static constexpr int kDifferences = G1::DIFFERENCES;
    // Two objects without a twin: the skulls.
    static constexpr int kTwinless = 2;  // the skulls
    // Marked completed first, then the selection emptied before the final level's posts.
    static constexpr bool kMarkedBeforeStage = true;
    static std::vector<twtools::KeyValue> Tasks() { return {{L"ch5game0task0", kTaskText}}; }
    // Events the last find must post, in order; the second cursor is hidden with value 10.
    static std::vector<ExpectedEvent> Completion() {
        return {{EV_OBJECT_FOUND},
                {EV_OBJECT_ARRIVED},
                {EV_LEVEL_INACTIVE, ANY, -1},
                {EV_PROGRESS_NOTICE, ANY, -1},
                {EV_FINAL_LEVEL_COMPLETE, ANY, -1},
                {EV_CURSOR_AUX_HIDE, ANY, 10},
                {EV_OBJECT_FOUND_DONE}};
    }
};

}  // namespace

namespace twtest {
// Runs the shared suite on this level through Traits.
INSTANTIATE_TYPED_TEST_SUITE_P(Chapter6Game1, cSpotDifferenceSuite, Traits);
}  // namespace twtest

namespace {

// ---------------------------------------------------------------------------------------------
// Leaves nothing behind, on both HUDs

enum class eVisit { FRESH, FINDING, COMPLETED };

struct LeaveCase {
    const char* name;
    eVisit visit;
};

// Fresh, mid-find and completed visits.
const LeaveCase kLeaveCases[] = {{"Fresh", eVisit::FRESH}, {"Finding", eVisit::FINDING},
                                 {"Completed", eVisit::COMPLETED}};
// Both menus the level builds; each must be gone after it leaves.
constexpr int kMenus[] = {MENU_CHAPTER6_GAME1, MENU_SET_SAIL};

// The leave suite, parameterised by visit kind.
class Chapter6Game1LeavesNothing : public cSceneLeaveSuite<LeaveCase, G1> {
protected:
    // Writes the texts and sets the chapter before the scene is built.
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch5game0task0", kTaskText}}}));
        profile->currentChapter = C;
    }

    // The profile record for this level.
    cGameProgress& Rec() { return Record(C, CHAPTER6_GAME1_INDEX); }
    ::testing::AssertionResult EnterLevel() { return Enter(*scene, CART_CHAPTER6_GAME1, kEnterStartEarlyClickRate); }

    // What runs as the player leaves: the clouds, the second cursor, a flight, the set-sail screen.
    void StartChains() {
        // The pointer is parked and 50 frames run before the visit's own steps.
        PointAtWorld({0.7f, -0.5f});
        Frames(50);
        switch (Param().visit) {
            case eVisit::FRESH: break;
            // A find is started and must return an object id of at least 0.
            case eVisit::FINDING: ASSERT_GE(StartFind(scene->GetManager()), 0); break;
            case eVisit::COMPLETED:
                ASSERT_NO_FATAL_FAILURE(FindAll(scene->GetManager()));
                // Completion must be reported exactly once.
                ASSERT_EQ(Count(EV_FINAL_LEVEL_COMPLETE), 1);
                // The HUD's set-sail screen builds up on its own.
                Frames(300);
                break;
        }
    }
};

// Unregistering a level that was never entered must do no harm.
TEST_P(Chapter6Game1LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter6Game1LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    // The menu count before entry, passed to the leave check.
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    // The number of hides before leaving; leaving must add exactly one.
    const int hides = RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10);
    // Checks the level's kit, the menu count, both menus and its sounds.
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G1::Desc().sounds);
    // The second cursor is hidden as the level goes.
    EXPECT_EQ(RecordedCountWithParam(EV_CURSOR_AUX_HIDE, 10), hides + 1);
}

TEST_P(Chapter6Game1LeavesNothing, EnteredAgainItRestoresFromTheProfile) {
    ASSERT_TRUE(EnterLevel());
    // After completion, entering again keeps it completed with all sixteen to find again.
    if (Param().visit == eVisit::COMPLETED) {
        ASSERT_NO_FATAL_FAILURE(StartChains());
        ASSERT_TRUE(EnterLevel());
        EXPECT_TRUE(Rec().completed);
        EXPECT_EQ(scene->GetManager().CountToFind(), G1::DIFFERENCES);
        return;
    }
    // A started find must finish before the second entry, which then restores it as found.
    const int id = StartFind(scene->GetManager());
    ASSERT_GE(id, 0);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    EXPECT_EQ(scene->GetManager().CountToFind(), G1::DIFFERENCES - 1);
    // The found object's component is hidden.
    EXPECT_FALSE(Component(MENU_CHAPTER6_GAME1, id)->IsVisible());
    // A skull still to find takes part again; one found stays out.
    for (int skull : {G1::SKULL_UPPER, G1::SKULL_LOWER})
        EXPECT_EQ(scene->GetManager().Find(skull)->IsEnabled(), scene->GetManager().IsToFind(skull)) << skull;
}

// A hostile record must not crash entry; each object appears once with its component.
TEST_P(Chapter6Game1LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    MakeHostile(Rec());
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER6_GAME1));
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    // Leaving as a switch does removes both menus.
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER6_GAME1), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_SET_SAIL), nullptr);
}

// Runs the leave tests for each of the three visit kinds.
TW_LEAVE_SUITE(FinalLevel, Chapter6Game1LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace
