// The search rounds on the scene harness: the draw of the fifteen round objects and its rules, a start
// click announcing round 1 with its card, right clicks (one that also hits the play area counts as
// right only), a miss with its close-up and the same series again from round 1, the close-up of an
// object whose pictures could not be loaded, the tip once per visit, the ignored top-right corner,
// the titles, the map of round 15 held until the island map closes, the skip, the cursor label, the
// ambient loops, and the scene leaving nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <utility>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/cPAKFileManager.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game6.h"
#include "game/hud/HudIds.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "support/ChapterSceneTest.h"
#include "support/ClickAreas.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/ShownPictures.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "tools/lib/SampleDataSet.h"

namespace {

using namespace twtest;
using Rounds = cChapter5Game6;

constexpr int MENU = MENU_CHAPTER5_GAME6;
constexpr int C = CHAPTER5_INDEX;
constexpr int G = CHAPTER5_GAME6_INDEX;
// The scene's three menus and two sounds, handed to ExpectItLeavesNothing so that the leave check
// looks at each of them after the scene has gone.
constexpr int kMenus[] = {MENU, MENU_ROUND_CARD, MENU_ROUNDS_CLOSEUP};
constexpr int kSounds[] = {SOUND_ROUNDS_RIGHT, SOUND_ROUNDS_MISS};

// In the start area and the play area, on none of the objects' hit rectangles.
const D3DXVECTOR2 kOpenPoint(0.1f, -0.5f);
// Inside hotspot 55 and the play area, but in the corner where the HUD's buttons lie.
const D3DXVECTOR2 kCornerPoint(0.7f, 0.5f);

// Dereferenced without a check, so it needs the harness to have made a profile current; the tests
// read the stage's completion from it after a skip or a map close.
cPlayerProfile& Player() { return *g_playerProfileDB.GetCurrentProfile(); }

// Where a player clicks an object: its hit rectangle's centre, moved right of the HUD panel where the
// rectangle reaches over it (the stair's does).
D3DXVECTOR2 ClickPoint(iGUIComponent& object) {
    // The rect's top is its larger y and its bottom the smaller, as the containment check in the
    // miss test reads it.
    const GUIRect r = object.GetHitRect();
    // x is the larger of the centre and min(right - 0.01, -0.46). A rect from -0.8 to -0.3 has its
    // centre at -0.55, but min(-0.31, -0.46) gives -0.46, so the click lands at -0.46, still
    // inside. A rect from 0.2 to 0.4 keeps its centre 0.3, because -0.46 is smaller. y is always
    // the centre.
    return D3DXVECTOR2(std::max((r.left + r.right) / 2.0f, std::min(r.right - 0.01f, -0.46f)), (r.top + r.bottom) / 2.0f);
}

// Counts recorded events with this id from index from to the end. A from at or past the end gives
// 0, which lets a test check that nothing of a kind came after a given moment.
int CountSince(int id, size_t from) {
    int n = 0;
    for (size_t i = from; i < g_recorded.size(); ++i) n += g_recorded[i].id == id;
    return n;
}

// The texts the scene reads: its task, its tip, its cursor label; and the round words.
const std::vector<twtools::KeyValue> kTasks = {{L"ch4game5task0", L"Find the object of each round"}};
// The tip's text, compared whole in the miss test.
const std::vector<twtools::KeyValue> kDialogs = {{L"stage45dialog0", L"Click only the object the round shows."}};
const std::vector<twtools::KeyValue> kItemNames = {{L"cts", L"Click to start"}};
// The round words go to the UI table rather than through WriteTexts; the test that clears that
// table shows the card keeping its title without them.
void AddRoundWords() {
    g_uiText.Add(L"Round", L"round");
    g_uiText.Add(L"Last round", L"lround");
}

class Chapter5Game6Test : public cChapterSceneTest {
protected:
    // The base is given the chapter index, the scene's menu and the game index, which the
    // completion checks read back.
    Chapter5Game6Test() : cChapterSceneTest(C, MENU, G) {}

    void SetUp() override {
        // Each step is asserted, so a failing harness set-up stops SetUp before texts are written
        // for a scene that cannot run.
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTasks, .dialogs = kDialogs, .itemNames = kItemNames}));
        AddRoundWords();
    }
    void TearDown() override {
        // The entered scene is left first, while it still exists, then destroyed. The event hook
        // and the island-map flag are cleared so that the next test starts with no map open.
        cSceneHarness::Leave();
        scene.reset();
        g_onEvent = nullptr;
        g_islandMapOpen = false;
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterRounds() {
        // Leaving first lets a test call this again within one run, as the seed loops do; each
        // call builds a new scene that draws its own series.
        cSceneHarness::Leave();
        scene = std::make_unique<Rounds>();
        // Returns the harness's own result, so callers can ASSERT_TRUE on it and see its message.
        return Enter(*scene, CART_CHAPTER5_GAME6);
    }
    // The round objects in the order of play (round 1 first, the map last).
    std::vector<int> Series() const {
        std::vector<int> ids;
        // Entries run downwards: the highest entry is round 1 and entry 0 is the map. With 15
        // rounds, series[13] is entry 1.
        for (int entry = Rounds::ROUNDS - 1; entry >= 0; --entry) {
            const iGUIComponent* c = scene->GetRoundObject(entry);
            // An absent entry is kept as -1, so the vector always has ROUNDS items and series[k]
            // stays round k + 1.
            ids.push_back(c ? c->GetId() : -1);
        }
        return ids;
    }
    std::wstring LastCounter() const {
        const auto counters = TaskRequests(EV_TASK_COUNTER);
        // The latest counter request wins. Before any is sent the result is empty, which no count
        // equals.
        return counters.empty() ? L"" : std::wstring(counters.back().request.text);
    }
    std::wstring Title() const {
        const auto* title = iGUIComponent::AsText(Component(MENU_ROUND_CARD, Rounds::CARD_TITLE));
        // Empty when the card's title part is not a text component.
        return title ? std::wstring(title->GetText()) : L"";
    }
    bool MenuShown(int id) const { return gui->IsMenuShown(id); }
    // Frames until the round's card has gone and the player may search.
    ::testing::AssertionResult AwaitSearch() {
        ::testing::AssertionResult gone = WaitForEvent(EV_ROUNDS_CARD_OUT, 400);
        if (!gone) return gone;
        Frames(2);
        return ::testing::AssertionSuccess();
    }
    // A click on the round's object.
    void ClickCurrent() {
        iGUIComponent* object = scene->GetCurrentObject();
        // A failed check here only ends this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(object, nullptr);
        LeftClickAt(ClickPoint(*object));
    }
    // kOpenPoint lies in the start area, so this starts the series, and later in the play area, so
    // there it is a miss.
    void Start() { LeftClickAt(kOpenPoint); }

    // Owned by the fixture and reset in TearDown only after the harness has left it.
    std::unique_ptr<Rounds> scene;
};

TEST_F(Chapter5Game6Test, EnteringAnnouncesThePuzzleHidesEveryObjectAndCountsFifteen) {
    ASSERT_TRUE(EnterRounds());
    // The entry sequence, from HUD set-up and task-panel clear through stage start and level entry
    // to the two panel builds with values 0 and 10, in this order.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1}, {EV_HUD_MODE, ANY, 1}, {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER5_BACK_HUB},
                   {EV_TASK_PANEL_CLEAR, ANY, -1}, {EV_STAGE_STARTED, ANY, G}, {EV_NAME_PLATE_FADE_OUT},
                   {EV_LEVEL_ENTERED}, {EV_LEVEL_SHOWN, ANY, -1}, {EV_TASK_PANEL_BUILD, ANY, 0},
                   {EV_TASK_PANEL_BUILD, ANY, 10}});
    const auto texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::wstring(texts.back().request.text), L"Find the object of each round");
    // The task line fills the panel's upper box.
    EXPECT_EQ(texts.back().request.textSize, D3DXVECTOR2(0.27f, 0.7f));
    EXPECT_EQ(texts.back().request.textPosition, D3DXVECTOR2(-0.765f, 0.3f));
    EXPECT_EQ(texts.back().request.textFont, FONT_TASK);
    // The counter starts at the number of rounds and goes down by one with each right click.
    EXPECT_EQ(LastCounter(), L"15");
    EXPECT_TRUE(MenuShown(MENU));
    EXPECT_FALSE(MenuShown(MENU_ROUND_CARD));
    EXPECT_FALSE(MenuShown(MENU_ROUNDS_CLOSEUP));
    // Before a start only the start area and its corner take clicks. The play area is off, so
    // nothing can count as a miss yet.
    EXPECT_TRUE(Enabled(Rounds::START_AREA));
    EXPECT_TRUE(Enabled(Rounds::START_CORNER));
    EXPECT_FALSE(Enabled(Rounds::PLAY_AREA));
    for (int id = Rounds::OBJECT_FIRST; id <= Rounds::OBJECT_LAST; ++id) {
        // Objects not placed in this draw have no part and are skipped; those that are placed must
        // all be hidden and disabled.
        if (!Part(id)) continue;
        EXPECT_FALSE(Shown(id)) << id;
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_EQ(scene->GetManager().CountRegistered(), 25);
    // No log line names the scene's class, so entering reports nothing.
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find("cChapter5Game6"), std::string::npos) << line;
}

// Over many draws: fifteen distinct objects, the map last, round 1 one of five, the finger in unless
// the apples took its fourteenth place, never wheat and knot together, the apples only with the basket
// and never right after it.
TEST_F(Chapter5Game6Test, EveryDrawIsFifteenRoundsWithTheMapLastAndKeepsItsRules) {
    const std::set<int> firstRound(std::begin(Rounds::FIRST_ROUND_OBJECTS), std::end(Rounds::FIRST_ROUND_OBJECTS));
    bool sawWheat = false, sawKnot = false, sawApples = false;
    // Sixteen fixed seeds, each set before entering so that the draw follows them. The saw flags
    // collect over all seeds, so each optional object must turn up at least once among them.
    for (unsigned s = 1; s <= 16; ++s) {
        SCOPED_TRACE(s);
        srand(s);
        ASSERT_TRUE(EnterRounds());
        ASSERT_EQ(scene->GetRoundCount(), Rounds::ROUNDS);
        // The round index counts the rounds still to play, so 15 here means round 1 is next.
        ASSERT_EQ(scene->GetRoundIndex(), Rounds::ROUNDS);
        const std::vector<int> series = Series();
        // Fifteen distinct ids over fifteen entries means no object is drawn twice.
        EXPECT_EQ(std::set<int>(series.begin(), series.end()).size(), 15u);
        EXPECT_EQ(series.back(), Rounds::MAP);
        EXPECT_TRUE(firstRound.count(series.front()));
        const auto has = [&](int id) { return std::find(series.begin(), series.end(), id) != series.end(); };
        EXPECT_FALSE(has(Rounds::WHEAT) && has(Rounds::KNOT));
        sawWheat |= has(Rounds::WHEAT);
        sawKnot |= has(Rounds::KNOT);
        const bool apples = has(Rounds::APPLES);
        sawApples |= apples;
        // The fourteenth round is entry 1.
        if (apples) {
            EXPECT_EQ(series[13], Rounds::APPLES);
        }
        EXPECT_TRUE(has(Rounds::FINGER) || apples);
        // The basket is looked up in the manager's active list, since it can be in play without
        // being a round object.
        const auto& active = scene->GetManager().GetActiveList();
        const bool basket = std::any_of(active.begin(), active.end(),
                                        [](const cHiddenObject* o) { return o->GetId() == Rounds::BASKET; });
        // The apples need the basket in play. With the basket but without the apples, the basket
        // itself takes the fourteenth round.
        EXPECT_TRUE(basket || !apples);
        if (basket && !apples) {
            EXPECT_EQ(series[13], Rounds::BASKET);
        }
        // Every round object is to find from the start.
        for (int id : series) EXPECT_TRUE(scene->GetManager().IsToFind(id)) << id;
    }
    EXPECT_TRUE(sawWheat);
    EXPECT_TRUE(sawKnot);
    EXPECT_TRUE(sawApples);
}


TEST_F(Chapter5Game6Test, AStartAnnouncesRoundOneAndARightClickThatAlsoHitsThePlayAreaIsOnlyRight) {
    ASSERT_TRUE(EnterRounds());
    const std::vector<int> series = Series();
    // Counted before the start, so the check below sees exactly the one pause that the start adds.
    const int pauses = Count(EV_CLOCK_PAUSE);
    Start();
    // Announcing: the card in, the clock paused, the mouse and the HUD panel held.
    EXPECT_TRUE(MenuShown(MENU_ROUND_CARD));
    EXPECT_EQ(Title(), L"Round 1");
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), pauses + 1);
    // While the card is in, the scene's input is blocked and both start parts and the scene's menu
    // are off, so clicks cannot reach the objects.
    EXPECT_TRUE(scene->Kit().IsInputBlocked());
    EXPECT_FALSE(Enabled(Rounds::START_AREA));
    EXPECT_FALSE(Enabled(Rounds::START_CORNER));
    EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());

    ASSERT_TRUE(AwaitSearch());
    EXPECT_FALSE(MenuShown(MENU_ROUND_CARD));
    EXPECT_FALSE(scene->Kit().IsInputBlocked());
    EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_GT(Count(EV_CLOCK_RESUME), 0);
    EXPECT_TRUE(Enabled(Rounds::PLAY_AREA));
    ASSERT_EQ(scene->GetCurrentObject()->GetId(), series[0]);
    EXPECT_TRUE(Shown(series[0]));
    EXPECT_TRUE(Enabled(series[0]));
    // Once the card has gone, round 1's object has faded fully in.
    EXPECT_NEAR(Part(series[0])->GetAlpha(), 1.0f, 0.05f);

    ASSERT_NO_FATAL_FAILURE(ClickCurrent());
    Frames(5);
    // A click inside the object's rect that also hits the play area brings no miss.
    EXPECT_EQ(Count(EV_ROUNDS_MISS), 0);
    EXPECT_FALSE(MenuShown(MENU_ROUNDS_CLOSEUP));
    // One right click brings the count from 15 to 14.
    EXPECT_EQ(LastCounter(), L"14");
    // The object and the play area are disabled during the flash, so further clicks can neither
    // find it again nor miss.
    EXPECT_FALSE(Enabled(series[0]));
    EXPECT_FALSE(Enabled(Rounds::PLAY_AREA));
    // The flash stands on the clicked object.
    EXPECT_NEAR(Part(Rounds::FLASH)->GetCenter().x, Part(series[0])->GetCenter().x, 1e-4f);

    ASSERT_TRUE(AwaitSearch());
    EXPECT_EQ(Title(), L"Round 2");
    EXPECT_EQ(scene->GetCurrentObject()->GetId(), series[1]);
    EXPECT_EQ(Count(EV_ROUNDS_MISS), 0);

    // The play area served first in the same release: its miss waits for the next update, and the
    // object's click within the frame takes it back.
    PointAtWorld(kOpenPoint);
    g_eventQueue.PostEvent(EV_ROUNDS_PLAY_CLICK, Part(Rounds::PLAY_AREA), -1);
    // No frame has run yet: the miss exists only as a pending delayed event.
    ASSERT_TRUE(g_eventQueue.IsDelayedEventPending(EV_ROUNDS_MISS));
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, scene->GetCurrentObject(), -1);
    Frames(5);
    EXPECT_EQ(Count(EV_ROUNDS_MISS), 0);
    // 13 after the second right click, so the object's click was counted even though the play area
    // was served first.
    EXPECT_EQ(LastCounter(), L"13");
}

TEST_F(Chapter5Game6Test, AMissPointsTheObjectOutThenTheSameSeriesStartsAgainAndTheTipComesOnce) {
    ASSERT_TRUE(EnterRounds());
    const std::vector<int> series = Series();
    Start();
    ASSERT_TRUE(AwaitSearch());
    ASSERT_NO_FATAL_FAILURE(ClickCurrent());
    ASSERT_TRUE(AwaitSearch());
    iGUIComponent* missed = scene->GetCurrentObject();
    ASSERT_EQ(missed->GetId(), series[1]);
    // Precondition: kOpenPoint must lie outside round 2's object, or the click below would be a
    // right one. The rect is read with bottom below top.
    ASSERT_FALSE(missed->GetHitRect().left <= kOpenPoint.x && kOpenPoint.x <= missed->GetHitRect().right &&
                 missed->GetHitRect().bottom <= kOpenPoint.y && kOpenPoint.y <= missed->GetHitRect().top);

    LeftClickAt(kOpenPoint);
    // On failure the last 30 recorded events are printed to show what came instead.
    ASSERT_EQ(Count(EV_ROUNDS_MISS), 1) << LastRecorded(30);
    EXPECT_TRUE(MenuShown(MENU_ROUNDS_CLOSEUP));
    EXPECT_TRUE(scene->Kit().IsInputBlocked());
    iGUIComponent* picture = Component(MENU_ROUNDS_CLOSEUP, Rounds::CLOSEUP_PICTURE);
    EXPECT_TRUE(picture->IsVisible());
    // The close-up picture is centred on the object that was missed.
    EXPECT_NEAR(picture->GetCenter().x, missed->GetCenter().x, 1e-3f);
    EXPECT_NEAR(picture->GetCenter().y, missed->GetCenter().y, 1e-3f);

    // Two pulses, four while the backdrop darkens, then the picture fades for a second.
    int frames = 0;
    // The frame cap of 800 ends the loop if the fade event never comes, and the check below then
    // fails rather than hanging.
    while (Count(EV_ROUNDS_CLOSEUP_FADED) == 0 && frames < 800) {
        Frame();
        ++frames;
    }
    // The whole close-up takes about 460 frames, with 15 frames of slack either way.
    EXPECT_NEAR(frames, 460, 15);
    EXPECT_NEAR(Component(MENU_ROUNDS_CLOSEUP, Rounds::CLOSEUP_BACKDROP)->GetAlpha(), 1.0f, 0.05f);
    // The miss sends the series back to round 1: the index returns to 15 and the counter to "15".
    EXPECT_EQ(scene->GetRoundIndex(), Rounds::ROUNDS);
    EXPECT_EQ(LastCounter(), L"15");
    // After the picture, the backdrop gets up to 120 frames to fade.
    ASSERT_TRUE(WaitForEvent(EV_ROUNDS_BACKDROP_FADED, 120));
    Frames(2);
    EXPECT_FALSE(MenuShown(MENU_ROUNDS_CLOSEUP));
    EXPECT_FALSE(scene->Kit().IsInputBlocked());
    EXPECT_TRUE(Enabled(Rounds::START_AREA));
    for (int id : series) EXPECT_FALSE(Shown(id)) << id;
    // The same series as before the miss, so a miss redraws nothing.
    EXPECT_EQ(Series(), series);
    ASSERT_EQ(Tips().size(), 1u);
    EXPECT_EQ(Tips()[0].text, L"Click only the object the round shows.");
    // The tip is placed with a height of 125.
    EXPECT_EQ(Tips()[0].info.height, 125);

    // Round 1 again, its object again; a second miss opens no second tip.
    Start();
    ASSERT_TRUE(AwaitSearch());
    EXPECT_EQ(Title(), L"Round 1");
    EXPECT_EQ(scene->GetCurrentObject()->GetId(), series[0]);
    LeftClickAt(kOpenPoint);
    // 700 frames cover the whole close-up of about 460 frames and the backdrop's fade after it.
    ASSERT_TRUE(WaitForEvent(EV_ROUNDS_BACKDROP_FADED, 700));
    Frames(2);
    // Counted over the whole test, the tip is still shown once, so a second miss in the same visit
    // shows no tip.
    EXPECT_EQ(Count(EV_SHOW_TIP), 1);
    EXPECT_EQ(Series(), series);
}

// Without the scene's files no picture could be loaded. The close-up of the object missed in round 1
// shows its found picture, or, for an object without one, what the object itself shows: either way
// the placeholder named for the picture it stands in for, so that its white box is counted and named.
TEST_F(Chapter5Game6Test, TheCloseUpOfAnObjectWhosePicturesWereNotLoadedIsNamedWhenDrawnWhite) {
    // A first-round object, the picture file its close-up should name, and which of the two kinds
    // of close-up it gives.
    struct FirstRound {
        int id;
        const char* shown;  // the found picture, else the object's own
        bool own;
    };
    const FirstRound objects[] = {{207, "apple.png", true},
                                  {209, "broomu.png", false},
                                  {202, "horseshoe.png", true},
                                  {213, "pigeon.png", true},
                                  {225, "candle.png", false}};
    bool sawOwn = false, sawFound = false;
    // Seeds are tried until both kinds have appeared, 20 at most; each round-1 object must be one
    // of the five listed.
    for (unsigned s = 1; s <= 20 && !(sawOwn && sawFound); ++s) {
        SCOPED_TRACE(s);
        srand(s);
        ASSERT_TRUE(EnterRounds());
        const int id = Series().front();
        const auto object = std::find_if(std::begin(objects), std::end(objects),
                                         [id](const FirstRound& o) { return o.id == id; });
        ASSERT_NE(object, std::end(objects)) << id;
        (object->own ? sawOwn : sawFound) = true;
        Start();
        ASSERT_TRUE(AwaitSearch());
        const int misses = Count(EV_ROUNDS_MISS);
        LeftClickAt(kOpenPoint);
        ASSERT_EQ(Count(EV_ROUNDS_MISS), misses + 1) << LastRecorded(30);
        ASSERT_TRUE(MenuShown(MENU_ROUNDS_CLOSEUP));
        // One drawn frame is captured. The close-up picture must come out white under the name of
        // the file it stands in for.
        Draw();
        cDrawnFrame frame;
        frame.Capture();
        const std::string picture = std::string("data/chapter5/game6/") + object->shown;
        EXPECT_TRUE(DrawnWhiteAsNotLoaded(frame, Component(MENU_ROUNDS_CLOSEUP, Rounds::CLOSEUP_PICTURE), picture));
        const std::vector<std::string> log = LogLines();
        // That file's white box is reported exactly once in the whole log.
        EXPECT_EQ(std::count(log.begin(), log.end(), "Picture drawn white=" + picture + " (not loaded)"), 1);
    }
    EXPECT_TRUE(sawOwn);
    EXPECT_TRUE(sawFound);
}

TEST_F(Chapter5Game6Test, TheTopRightCornerNeitherStartsNorMissesAndTheHudPanelSideNeverReachesTheScene) {
    ASSERT_TRUE(EnterRounds());
    // Before a start the corner is not the start: no card comes up, the corner stays enabled and
    // input stays free.
    LeftClickAt(kCornerPoint);
    Frames(5);
    EXPECT_FALSE(MenuShown(MENU_ROUND_CARD));
    EXPECT_TRUE(Enabled(Rounds::START_CORNER));
    EXPECT_FALSE(scene->Kit().IsInputBlocked());

    Start();
    ASSERT_TRUE(AwaitSearch());
    // During the search the corner and a point at x = -0.6 on the HUD panel's side bring no miss,
    // and the play area stays enabled.
    LeftClickAt(kCornerPoint);
    LeftClickAt(D3DXVECTOR2(-0.6f, 0.0f));
    Frames(5);
    EXPECT_EQ(Count(EV_ROUNDS_MISS), 0);
    EXPECT_TRUE(Enabled(Rounds::PLAY_AREA));
    EXPECT_FALSE(MenuShown(MENU_ROUNDS_CLOSEUP));
}

TEST_F(Chapter5Game6Test, FifteenRightClicksFindTheMapWhoseIslandMapClosingAloneCompletesTheStage) {
    ASSERT_TRUE(EnterRounds());
    const std::vector<int> series = Series();
    // The hook marks the island map open when the scene asks for it, so the completion has to wait
    // until the map closes.
    g_onEvent = [](int id, void*, int) {
        if (id == EV_ISLAND_MAP_OPEN) g_islandMapOpen = true;
    };
    Start();
    for (int round = 1; round <= Rounds::ROUNDS; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(AwaitSearch());
        // Round 15 is titled "Last round" and every earlier round "Round n".
        EXPECT_EQ(Title(), round == Rounds::ROUNDS ? std::wstring(L"Last round") : L"Round " + std::to_wstring(round));
        ASSERT_EQ(scene->GetCurrentObject()->GetId(), series[static_cast<size_t>(round - 1)]);
        ASSERT_NO_FATAL_FAILURE(ClickCurrent());
        // After round r the counter reads 15 - r, so after round 15 it reads "0".
        EXPECT_EQ(LastCounter(), std::to_wstring(Rounds::ROUNDS - round));
    }
    iGUIComponent* map = Part(Rounds::MAP);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    // The map is found, then the island map opens at the map's location, then finding finishes, in
    // this order.
    ExpectInOrder({{EV_OBJECT_FOUND, map, 0}, {EV_ISLAND_MAP_OPEN, ANY, Rounds::MAP_LOCATION}, {EV_OBJECT_FOUND_DONE}});
    EXPECT_FALSE(Shown(Rounds::MAP));
    EXPECT_FALSE(scene->GetManager().IsToFind(Rounds::MAP));
    EXPECT_EQ(Count(EV_ROUNDS_MISS), 0);
    // A hundred frames with the island map still open complete nothing, and the record stays
    // unfinished.
    Frames(100);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    EXPECT_FALSE(Player().IsGameCompleted(C, G));

    // The flag is cleared before the close is posted, as it would be when the island map really
    // shuts.
    g_islandMapOpen = false;
    const size_t from = g_recorded.size();
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
    Frames(2);
    // The close alone sets off the completion: the level goes inactive, progress is noticed, the
    // stage completes and everything is saved, in this order.
    EXPECT_TRUE(RecordedInOrder({{EV_LEVEL_INACTIVE, ANY, -1}, {EV_PROGRESS_NOTICE, ANY, -1},
                                 {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL, ANY, -1}},
                                from));
    EXPECT_TRUE(Player().IsGameCompleted(C, G));
    // A second close and a skip after completion leave a single stage completion.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, 0);
    Frames(2);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
}

// The skip completes at once, without the map, whatever the rounds are doing; a map closed while no
// map of this scene was open completes nothing.
TEST_F(Chapter5Game6Test, ASkipCompletesAtOnceWithoutTheMapInAnyState) {
    // A state to skip from: frames to run after the start (-1 for no start), and whether to miss
    // first.
    struct State {
        const char* name;
        int frames;  // after the start; -1: no start
        bool miss;
    };
    // 40 frames leave the card in. 240 frames reach the search; with a miss and 100 more frames,
    // they reach the close-up.
    const State states[] = {{"Waiting", -1, false}, {"Announcing", 40, false}, {"Searching", 240, false},
                            {"CloseUp", 240, true}};
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        // Clears the completion that the previous state's skip recorded, so each state starts
        // unfinished.
        Rec().completed = false;
        ASSERT_TRUE(EnterRounds());
        if (state.frames >= 0) {
            Start();
            Frames(state.frames);
        }
        if (state.miss) {
            LeftClickAt(kOpenPoint);
            Frames(100);
            ASSERT_TRUE(MenuShown(MENU_ROUNDS_CLOSEUP));
        }
        // A map close while none of this scene's maps is open completes nothing.
        g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
        Frames(2);
        EXPECT_FALSE(Player().IsGameCompleted(C, G));
        const size_t from = g_recorded.size();
        g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, 0);
        Frames(2);
        EXPECT_TRUE(RecordedInOrder({{EV_LEVEL_INACTIVE, ANY, -1}, {EV_PROGRESS_NOTICE, ANY, -1},
                                     {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL, ANY, -1}},
                                    from));
        EXPECT_TRUE(Player().IsGameCompleted(C, G));
        // The skip completes without opening the island map.
        EXPECT_EQ(CountSince(EV_ISLAND_MAP_OPEN, from), 0);
    }
}

TEST_F(Chapter5Game6Test, TitlesNameTheRoundOrTheLastRoundAndALongWordIsCut) {
    struct Case {
        int index;
        const wchar_t* word;
        const wchar_t* last;
        const wchar_t* title;
    };
    const Case cases[] = {
        {15, L"Round", L"Last round", L"Round 1"},
        {2, L"Round", L"Last round", L"Round 14"},
        {1, L"Round", L"Last round", L"Last round"},
        {3, L"Rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", L"x", L"Rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"},
        {1, L"Round", L"Llllllllllllllllllllllllllllllllllllll", L"Lllllllllllllllllllllllllllllll"},
    };
    for (const Case& c : cases) {
        // The buffer is exactly TITLE_UNITS long, so the cut cases show that the title never runs
        // past it.
        wchar_t title[Rounds::TITLE_UNITS];
        // The index counts rounds still to play: 15 gives "Round 1", 2 gives "Round 14", and 1
        // uses the last-round word alone.
        Rounds::FormatTitle(title, c.word, c.last, c.index);
        // A word too long for the buffer is cut to fit, and no round number is left after it.
        EXPECT_EQ(std::wstring(title), c.title) << c.index;
    }
}

TEST_F(Chapter5Game6Test, WithoutTheRoundWordsBothAreReportedAndTheCardKeepsItsTitle) {
    // Without the round words the scene must fall back and still title the card.
    g_uiText.Clear();
    ASSERT_TRUE(EnterRounds());
    Start();
    Frames(5);
    EXPECT_EQ(Title(), L"Round 1");
    const std::vector<std::string> lines = LogLines();
    // Each of the scene's three report sites fires once in this run.
    EXPECT_EQ(CountErrorReportsAt(lines, "cChapter5Game6", 62), 1);
    EXPECT_EQ(CountErrorReportsAt(lines, "cChapter5Game6", 67), 1);
    EXPECT_EQ(CountErrorReportsAt(lines, "cChapter5Game6", 601), 1);
    // The rounds go on without their titles.
    ASSERT_TRUE(AwaitSearch());
    // The series goes on: after the card the play area is enabled as usual.
    EXPECT_TRUE(Enabled(Rounds::PLAY_AREA));
}

TEST_F(Chapter5Game6Test, TheCursorLabelFollowsThePointerOverTheStartAreaAndFadesWhenItLeavesOrTheStartGoes) {
    ASSERT_TRUE(EnterRounds());
    iGUIComponent* label = Part(Rounds::LABEL_PICTURE);
    iGUIComponent* text = Part(Rounds::LABEL_TEXT);
    // A tag of -1 marks the label as hidden and 1 as following the pointer.
    EXPECT_EQ(label->GetTag(), -1);
    PointAtWorld(D3DXVECTOR2(0.2f, -0.3f));
    Frames(30);
    EXPECT_EQ(label->GetTag(), 1);
    EXPECT_NEAR(label->GetAlpha(), 1.0f, 0.05f);
    EXPECT_NEAR(text->GetAlpha(), 1.0f, 0.05f);
    // The label sits 0.01 to the right of the pointer and 0.075 below it.
    EXPECT_NEAR(label->GetCenter().x, g_mousePosition.x + 0.01f, 1e-3f);
    EXPECT_NEAR(label->GetCenter().y, g_mousePosition.y - 0.075f, 1e-3f);

    // Over the HUD panel the scene gets no hover, and the label goes.
    PointAtWorld(D3DXVECTOR2(-0.7f, 0.0f));
    Frames(30);
    EXPECT_EQ(label->GetTag(), -1);
    EXPECT_NEAR(label->GetAlpha(), 0.0f, 0.05f);

    PointAtWorld(D3DXVECTOR2(0.2f, -0.3f));
    Frames(3);
    ASSERT_EQ(label->GetTag(), 1);
    // Disabling the start area is enough to drop the label within one frame, with the pointer
    // unmoved.
    Part(Rounds::START_AREA)->SetEnabled(false);
    Frame();
    EXPECT_EQ(label->GetTag(), -1);
}

TEST_F(Chapter5Game6Test, TheEyesBlinkAndTheSpiderClimbsAfterTenToTwentySecondsAndComesDown) {
    ASSERT_TRUE(EnterRounds());
    iGUIComponent* spider = Part(Rounds::SPIDER);
    const float restY = spider->GetPosition().y;
    // No climb within the first 950 frames, while the eyes have already blinked more than twice.
    Frames(950);
    EXPECT_EQ(Count(EV_ROUNDS_SPIDER_FIRST), 0);
    EXPECT_GT(Count(EV_ROUNDS_EYES_FIRST + 1), 2);
    ASSERT_TRUE(WaitForEvent(EV_ROUNDS_SPIDER_FIRST, 1100));
    // The climbing speed is drawn between 0.015 and 0.025.
    EXPECT_GE(scene->GetSpiderSpeed(), 0.015f);
    EXPECT_LE(scene->GetSpiderSpeed(), 0.025f);
    ASSERT_TRUE(WaitForEvent(EV_ROUNDS_SPIDER_FIRST + 1, 950));
    // The rise is the speed times nine: a speed of 0.02 lifts the spider by 0.18.
    EXPECT_NEAR(spider->GetPosition().y - restY, scene->GetSpiderSpeed() * 9.0f, 0.01f);
    ASSERT_TRUE(WaitForEvent(EV_ROUNDS_SPIDER_FIRST + 3, 4000));
    // Once its last step has ended, the spider is back at its resting height.
    EXPECT_NEAR(spider->GetPosition().y, restY, 0.01f);
}

// ---------------------------------------------------------------------------------------------
// On the generated sample data

class Chapter5Game6SampleDataTest : public Chapter5Game6Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // Any load or write failure explains itself through error, which each assert prints.
        twtools::SampleManifest manifest;
        std::string error;
        // The scene's own manifest: its archive and its keys in the texts' archive.
        ASSERT_TRUE(twtools::LoadSampleManifest(TW_SOURCE_DIR "/tools/sampledata/chapter5-rounds.txt", manifest, error))
            << error;
        // The sample set is written under the working directory, where the archives below are
        // looked for.
        ASSERT_TRUE(twtools::WriteSampleDataSet(manifest, std::filesystem::current_path().string(), error)) << error;
        // Both archives must be added before the scene is entered: one holds the scene's pictures
        // and the other its texts.
        ASSERT_TRUE(g_pakFileManager.AddPAK(L"data/pak/game56.pak"));
        ASSERT_TRUE(g_pakFileManager.AddPAK(L"data/pak/text.pak"));
        // The four tables are read while the text archive is selected.
        cScopedPAKSelection texts(L"data/pak/text.pak");
        const std::pair<cStringTable*, const wchar_t*> tables[] = {{&g_uiText, L"data/Text/ui.txt"},
                                                                   {&g_tasksText, L"data/Text/tasks.txt"},
                                                                   {&g_dialogsText, L"data/Text/dialogs.txt"},
                                                                   {&g_itemNamesText, L"data/Text/itemNames.txt"}};
        // EXPECT rather than ASSERT, so a table that fails to load does not keep the others from
        // loading.
        for (const auto& [table, path] : tables) EXPECT_TRUE(table->LoadWithBreaks(path, L'^'));
    }
};

// Every picture is the set's, sized as the scene means it; a round and a miss play on it with the
// set's texts, and nothing is reported.
TEST_F(Chapter5Game6SampleDataTest, TheRoundsPlayOnTheSetsPicturesAndTexts) {
    ASSERT_TRUE(EnterRounds());
    struct Size {
        int id;
        float width, height;
    };
    // Pixel sizes that the set must give: 256 by 128 for the map, 128 by 128 for the basket, 128
    // by 512 for object 223.
    for (const Size& size : {Size{Rounds::MAP, 256, 128}, Size{Rounds::BASKET, 128, 128}, Size{223, 128, 512}}) {
        auto* image = dynamic_cast<cImage*>(Part(size.id));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetTexture()->GetPixelSize(), D3DXVECTOR2(size.width, size.height)) << size.id;
    }
    const auto texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    // The set's task text keeps its breaks as newlines.
    EXPECT_EQ(std::wstring(texts.back().request.text), L"Fifteen\nrounds: click\nthe object\nthat just\nfaded in.");
    Start();
    Frames(60);
    EXPECT_EQ(Title(), L"Round 1");
    Draw();
    // Each saved frame must produce a file path; an empty path means nothing was saved.
    EXPECT_FALSE(SaveFrame("search-rounds-card").empty());
    ASSERT_TRUE(AwaitSearch());
    Draw();
    EXPECT_FALSE(SaveFrame("search-rounds-round1").empty());
    ASSERT_NO_FATAL_FAILURE(ClickCurrent());
    ASSERT_TRUE(AwaitSearch());
    EXPECT_EQ(Title(), L"Round 2");
    LeftClickAt(kOpenPoint);
    // 250 frames reach the middle of the close-up, which is saved as a frame.
    Frames(250);
    Draw();
    EXPECT_FALSE(SaveFrame("search-rounds-closeup").empty());
    ASSERT_TRUE(WaitForEvent(EV_ROUNDS_BACKDROP_FADED, 400));
    Frames(2);
    ASSERT_EQ(Tips().size(), 1u);
    EXPECT_EQ(Tips()[0].text.substr(0, 8), L"Only the");
    // With the full set loaded, no log line contains ERROR.
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

// ---------------------------------------------------------------------------------------------
// Nothing of the scene stays

enum class eRounds { WAITING, ANNOUNCING, FLASHING, CLOSE_UP, MAP_FLYING };

// A case names the state in which the scene is left.
struct LeaveCase {
    const char* name;
    eRounds state;
};

const LeaveCase kLeaveCases[] = {{"Waiting", eRounds::WAITING},
                                 {"Announcing", eRounds::ANNOUNCING},
                                 {"Flashing", eRounds::FLASHING},
                                 {"CloseUp", eRounds::CLOSE_UP},
                                 {"MapFlying", eRounds::MAP_FLYING}};

// The suite enters, drives and leaves the scene, then checks what stays behind.
class Chapter5Game6LeavesNothing : public cSceneLeaveSuite<LeaveCase, Rounds> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = kTasks, .dialogs = kDialogs, .itemNames = kItemNames}));
        AddRoundWords();
        // The profile is placed in this chapter before the scene is entered.
        profile->currentChapter = C;
        // The island map the last round opens stays open: the completion waits at its gate.
        g_onEvent = [](int id, void*, int) {
            if (id == EV_ISLAND_MAP_OPEN) g_islandMapOpen = true;
        };
    }
    // The base teardown runs first; the hook and the flag are then cleared for the next case.
    void TearDown() override {
        cSceneLeaveSuite::TearDown();
        g_onEvent = nullptr;
        g_islandMapOpen = false;
    }

    ::testing::AssertionResult EnterRounds() { return Enter(*scene, CART_CHAPTER5_GAME6); }
    // The state of the case, with the ambient loops running.
    void StartChains() {
        // Fifty frames first, so the ambient loops are running in every case, waiting included.
        Frames(50);
        if (Param().state == eRounds::WAITING) return;
        PointAtWorld(kOpenPoint);
        Button(WM_LBUTTONDOWN, WM_LBUTTONUP);
        if (Param().state == eRounds::ANNOUNCING) return;
        ASSERT_TRUE(WaitForEvent(EV_ROUNDS_CARD_OUT, 400));
        Frames(2);
        if (Param().state == eRounds::CLOSE_UP) {
            // The pointer still rests on kOpenPoint, so this second click misses round 1, and the
            // close-up is up 150 frames later.
            Button(WM_LBUTTONDOWN, WM_LBUTTONUP);
            Frames(150);
            ASSERT_TRUE(gui->IsMenuShown(MENU_ROUNDS_CLOSEUP));
            return;
        }
        // Flashing clicks round 1's object only; MapFlying plays all 15 rounds.
        const int rounds = Param().state == eRounds::MAP_FLYING ? Rounds::ROUNDS : 1;
        for (int round = 1; round <= rounds; ++round) {
            if (round > 1) {
                ASSERT_TRUE(WaitForEvent(EV_ROUNDS_CARD_OUT, 400));
                Frames(2);
            }
            ASSERT_NE(scene->GetCurrentObject(), nullptr);
            PointAtWorld(ClickPoint(*scene->GetCurrentObject()));
            Button(WM_LBUTTONDOWN, WM_LBUTTONUP);
            // Right after each right click, input is blocked by the flash.
            ASSERT_TRUE(scene->Kit().IsInputBlocked());
        }
        if (Param().state == eRounds::MAP_FLYING) {
            // In MapFlying the map must be found and the island map must be open when the scene is
            // left.
            ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND, 200));
            ASSERT_TRUE(g_islandMapOpen);
        }
    }
};

// Unregistering a scene that was never entered must do no harm.
TEST_P(Chapter5Game6LeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter5Game6LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    // The menu count before entering, which the leave check compares against.
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(EnterRounds());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, kSounds);
}

TEST_P(Chapter5Game6LeavesNothing, EnteredAgainAFreshSeriesWaitsWhateverTheRecordHolds) {
    ASSERT_TRUE(EnterRounds());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    // The stored record of this stage is spoiled before entering again, so the fresh scene must
    // not take its state from it.
    MakeHostile(Record(C, G));
    ASSERT_TRUE(EnterRounds());
    Frames(5);
    // Re-entered, the scene waits at round 1 with the map at entry 0, input free, both menus down,
    // only the start area enabled and every object hidden.
    EXPECT_EQ(scene->GetRoundIndex(), Rounds::ROUNDS);
    EXPECT_EQ(scene->GetRoundObject(0)->GetId(), Rounds::MAP);
    EXPECT_FALSE(scene->Kit().IsInputBlocked());
    EXPECT_FALSE(gui->IsMenuShown(MENU_ROUND_CARD));
    EXPECT_FALSE(gui->IsMenuShown(MENU_ROUNDS_CLOSEUP));
    EXPECT_TRUE(Component(MENU, Rounds::START_AREA)->IsEnabled());
    EXPECT_FALSE(Component(MENU, Rounds::PLAY_AREA)->IsEnabled());
    for (int entry = 0; entry < Rounds::ROUNDS; ++entry) EXPECT_FALSE(scene->GetRoundObject(entry)->IsVisible());
}

// Runs each leave test once for each of the five states.
TW_LEAVE_SUITE(SearchRounds, Chapter5Game6LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace
