// Chapter 5's island map on the real cartridge, with no scene entered (a probe menu stands in for the
// level): the menu and the location records Load makes, one showing on its times with the game given
// back at its end, which pieces show by the profile, the click that comes too early, a clock paused
// before the map, a location out of range, stale and doubled map events, the pointer's trail and
// hint, and Unload in the middle of a showing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Cartridge.h"
#include "game/hud/HudIds.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

// Shown in SetUp as the level's screen, so a showing has something to hide and give back; the
// tests check that it is hidden while the map shows and shown again after the click.
constexpr int MENU_PROBE_LEVEL = 909680;  // stands in for the level's menus
// Piece ids per location in the order GetLocation keeps them; rows shorter than four are
// zero-padded, so only the first kPieceCounts entries are read. Each piece's glow copy has id
// piece + 1000 (1031 gives 2031).
constexpr int kPieces[6][4] = {{104}, {103, 1031}, {100}, {101, 1011}, {102, 1021, 1022, 1023}, {105}};
constexpr int kPieceCounts[6] = {1, 2, 1, 2, 4, 1};
// Sparkle emitter id per location, as GetLocation reports it; location 2 uses 4000, which the
// showing test checks for particles.
constexpr int kSparkles[6] = {4004, 4003, 4000, 4001, 4002, 4005};

class Chapter5MapTest : public cSceneHarness {
protected:
    // The clock flag and g_islandMapOpen are globals the chapter reads and writes, so the flag is
    // saved here and restored in TearDown. "ctc" is the text that the hint text later shows.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        m_savedClockPaused = g_levelClockPaused;
        g_levelClockPaused = false;
        g_islandMapOpen = false;
        WriteTexts({.itemNames = {{L"ctc", L"Click to continue"}}});
        gui->AddMenu(MENU_PROBE_LEVEL);
        gui->ShowMenu(MENU_PROBE_LEVEL, false, false);
    }
    // Unregister runs before reset so that Unload can take its menus and sounds while the chapter
    // still exists; the probe menu is deleted only if the harness built a GUI.
    void TearDown() override {
        if (chapter) chapter->Unregister();
        chapter.reset();
        if (gui) gui->DeleteMenu(MENU_PROBE_LEVEL);
        g_islandMapOpen = false;
        g_levelClockPaused = m_savedClockPaused;
        cSceneHarness::TearDown();
    }

    // Registered (Load runs) and marked active without its Activate, so no scene comes in.
    void LoadChapter(bool firstPlay = false) {
        profile->currentChapter = CHAPTER5_INDEX;
        // A first play makes Load also build the story menu and load the story music, as the
        // first-play test shows.
        profile->GetChapterFirstPlay(CHAPTER5_INDEX) = firstPlay ? 1 : 0;
        // Clearing the spy keeps the sound-load order checks to this Load's calls alone.
        spy->Clear();
        chapter = std::make_unique<cChapter5Cartridge>();
        chapter->Register(CART_CHAPTER5);
        chapter->SetActive(true);
    }

    // Frames until the event is recorded from the mark on; the seconds it took, or -1.
    double SecondsUntil(int id, int mark, int maxFrames = 600) {
        const double from = m_seconds;
        for (int i = 0; i < maxFrames; ++i) {
            if (RecordedIndexOf(id, mark) >= 0) return m_seconds - from;
            Frame();
        }
        return -1.0;
    }
    // The map opened for the location and run until it can be clicked.
    ::testing::AssertionResult OpenUntilClickable(int location) {
        // Only events recorded after this size count, so an earlier showing's CLICKABLE cannot
        // satisfy the wait.
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, location);
        return WaitForEvent(EV_ISLAND_MAP_CLICKABLE, 800, mark);
    }
    // -1 marks a missing component, so it cannot be mistaken for a hidden one at 0.
    float Alpha(int id) const {
        iGUIComponent* c = Component(MENU_ISLAND_MAP, id);
        return c ? c->GetAlpha() : -1.0f;
    }
    bool PanelEnabled() const {
        cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        return panel && panel->IsEnabled();
    }
    cGameProgress& LocationRecord(int location) { return Record(CHAPTER5_INDEX, location); }

    std::unique_ptr<cChapter5Cartridge> chapter;

private:
    bool m_savedClockPaused = false;
};

TEST_F(Chapter5MapTest, LoadBuildsTheMapInItsOrderAndFillsTheSixLocations) {
    LoadChapter();
    // Six ambience sounds load first, then the map's two sounds, in this exact order.
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD),
              (std::vector<int>{SOUND_CHAPTER5_AMBIENCE9, SOUND_CHAPTER5_AMBIENCE10, SOUND_CHAPTER5_AMBIENCE13,
                                SOUND_CHAPTER5_AMBIENCE7, SOUND_CHAPTER5_AMBIENCE6, SOUND_CHAPTER5_AMBIENCE16,
                                SOUND_ISLAND_MAP_FOUND, SOUND_ISLAND_MAP_CLICK}));
    cGUIMenu* menu = gui->GetMenu(MENU_ISLAND_MAP);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(gui->IsMenuShown(MENU_ISLAND_MAP));
    // Component order as Load adds them: the pieces, then the glow copies (piece + 1000) in the
    // same order, then the six sparkles and the remaining ids.
    const std::vector<int> order = {0,    105,  104,  103,  1031, 102,  1021, 1022, 1023, 101,  1011, 100,
                                    1105, 1104, 1103, 2031, 1102, 2021, 2022, 2023, 1101, 2011, 1100, 4000,
                                    4001, 4002, 4003, 4004, 4005, 200,  701,  9999, 3333, 3334};
    ASSERT_EQ(menu->GetComponentCount(), static_cast<int>(order.size()));
    for (int i = 0; i < menu->GetComponentCount(); ++i) EXPECT_EQ(menu->GetComponentAt(i)->GetId(), order[i]) << i;
    // A glow copy lies where its piece lies.
    for (int piece : {105, 1031, 1023, 100}) {
        EXPECT_EQ(Component(MENU_ISLAND_MAP, piece + 1000)->GetPosition(), Component(MENU_ISLAND_MAP, piece)->GetPosition())
            << piece;
        EXPECT_EQ(Alpha(piece), 1.0f) << piece;
    }
    EXPECT_FALSE(Component(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT)->IsEnabled());
    EXPECT_EQ(Alpha(ISLAND_MAP_HINT_PICTURE), 0.0f);
    EXPECT_EQ(Alpha(ISLAND_MAP_HINT_TEXT), 0.0f);
    const cText* hint = cText::AsText(Component(MENU_ISLAND_MAP, ISLAND_MAP_HINT_TEXT));
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint->GetText(), L"Click to continue");
    for (int id : {4000, 4001, 4002, 4003, 4004, 4005, ISLAND_MAP_POINTER_SPARKLE}) {
        cParticleEmitter* sparkle = iGUIComponent::AsParticleEmitter(Component(MENU_ISLAND_MAP, id));
        ASSERT_NE(sparkle, nullptr) << id;
        EXPECT_FALSE(sparkle->IsActive()) << id;
    }

    // Each location record must match the constant tables above: its piece count, the piece
    // pointers in order and its emitter id.
    for (int location = 0; location < ISLAND_MAP_LOCATIONS; ++location) {
        SCOPED_TRACE(location);
        const cChapter5Cartridge::IslandMapLocation& record = chapter->GetLocation(location);
        ASSERT_EQ(record.count, kPieceCounts[location]);
        for (int k = 0; k < record.count; ++k) EXPECT_EQ(record.pieces[k]->GetId(), kPieces[location][k]);
        EXPECT_EQ(record.emitter, kSparkles[location]);
    }
}

TEST_F(Chapter5MapTest, OnAFirstPlayTheMapLoadsBeforeTheStory) {
    LoadChapter(true);
    const std::vector<int> loads = spy->Ids(cSoundEngine::CALL_LOAD);
    // Nine loads: the eight of a plain Load with the story music last, after the map's sounds.
    ASSERT_EQ(loads.size(), 9u);
    EXPECT_EQ(loads[6], SOUND_ISLAND_MAP_FOUND);
    EXPECT_EQ(loads[7], SOUND_ISLAND_MAP_CLICK);
    EXPECT_EQ(loads[8], SOUND_STORY_MUSIC);
    EXPECT_NE(gui->GetMenu(MENU_STORY), nullptr);
    EXPECT_NE(gui->GetMenu(MENU_ISLAND_MAP), nullptr);
    // Unload takes both menus and the map's sounds.
    chapter->Unregister();
    EXPECT_EQ(gui->GetMenu(MENU_STORY), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_ISLAND_MAP), nullptr);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_ISLAND_MAP_FOUND), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, SOUND_ISLAND_MAP_CLICK), 1);
    // After Unload, location records are emptied to a count of 0 rather than left pointing at
    // deleted pieces.
    EXPECT_EQ(chapter->GetLocation(4).count, 0);
}

TEST_F(Chapter5MapTest, OneShowingRunsOnItsTimesAndGivesTheLevelBackAtItsEnd) {
    LoadChapter();
    const int mark = static_cast<int>(g_recorded.size());
    // Location 2 owns piece 100, glow 1100 and sparkle 4000, which the checks below read.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, 2);
    // At once: input shut, the HUD panel off, the clock paused, the map not yet there.
    EXPECT_TRUE(g_islandMapOpen);
    EXPECT_TRUE(gui->IsMouseInputShut());
    EXPECT_FALSE(PanelEnabled());
    EXPECT_GE(RecordedIndexOf(EV_CLOCK_PAUSE, mark), 0);
    EXPECT_FALSE(gui->IsMenuShown(MENU_ISLAND_MAP));
    EXPECT_TRUE(chapter->IsMapRunning());

    // 1 s of waiting and 1 s to black; then the map alone under the fader, input back.
    EXPECT_NEAR(SecondsUntil(EV_ISLAND_MAP_DARK, mark), 2.0, 0.05);
    EXPECT_TRUE(gui->IsMenuShown(MENU_ISLAND_MAP));
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_OVERLAY));
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    EXPECT_FALSE(gui->IsMenuShown(MENU_PROBE_LEVEL));
    // Exactly three menus are shown: the map, the HUD overlay and the fader, with the probe level
    // among those hidden.
    EXPECT_EQ(gui->GetShownCount(), 3);
    EXPECT_FALSE(gui->IsMouseInputShut());
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_ISLAND_MAP_FOUND), 1);
    // The visited bit is already set by the time the map is dark and shown, before the reveal
    // begins.
    EXPECT_NE(LocationRecord(2).sprogress & ISLAND_MAP_VISITED_BIT, 0);
    cParticleEmitter* sparkle = iGUIComponent::AsParticleEmitter(Component(MENU_ISLAND_MAP, 4000));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_GT(sparkle->GetParticleCount(), 0);

    // 0.4 s into the map, 0.2 s of rest, 2 s of reveal; only then can it be clicked.
    EXPECT_NEAR(SecondsUntil(EV_ISLAND_MAP_SHOWN, mark), 0.4, 0.05);
    EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
    EXPECT_NEAR(SecondsUntil(EV_ISLAND_MAP_REVEAL, mark), 0.2, 0.05);
    // The reveal runs 2 s and CLICKABLE comes 1.0 s after these frames, so the checks here sit
    // about halfway through: the piece partly up and its glow near its peak.
    Frames(100);
    EXPECT_GT(Alpha(100), 0.3f);
    EXPECT_GT(Alpha(1100), 0.7f);  // the glow at its height halfway
    EXPECT_FALSE(Component(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT)->IsEnabled());
    EXPECT_NEAR(SecondsUntil(EV_ISLAND_MAP_CLICKABLE, mark), 1.0, 0.05);
    EXPECT_TRUE(Component(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT)->IsEnabled());
    // The reveal's last step of 0.05 s.
    Frames(10);
    EXPECT_NEAR(Alpha(100), 1.0f, 1e-3);
    EXPECT_LT(Alpha(1100), 0.05f);

    // The click: 1 s to black, the level's menus back, 1 s into the level.
    ASSERT_TRUE(Click(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT));
    EXPECT_GE(RecordedIndexOf(EV_ISLAND_MAP_CLICKED, mark), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_ISLAND_MAP_CLICK), 1);
    // The wider tolerance allows for the time the click takes to reach the chapter.
    EXPECT_NEAR(SecondsUntil(EV_ISLAND_MAP_TAKEN_DOWN, mark), 1.0, 0.1);
    EXPECT_GE(RecordedIndexOf(EV_ISLAND_MAP_HIDDEN, mark), 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_PROBE_LEVEL));
    EXPECT_FALSE(gui->IsMenuShown(MENU_ISLAND_MAP));
    // The map stays counted as open, and CLOSED stays unposted, through the second fade; both
    // change only at BACK.
    EXPECT_TRUE(g_islandMapOpen);
    EXPECT_EQ(RecordedIndexOf(EV_ISLAND_MAP_CLOSED, mark), -1);
    EXPECT_NEAR(SecondsUntil(EV_ISLAND_MAP_BACK, mark), 1.0, 0.05);
    EXPECT_FALSE(g_islandMapOpen);
    EXPECT_TRUE(PanelEnabled());
    EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
    EXPECT_FALSE(chapter->IsMapRunning());
    // A second OPEN with -1 is recorded after the pause. REVEAL and CLICKABLE carry 0, and RESUME
    // precedes CLOSED.
    ExpectInOrder({{EV_ISLAND_MAP_OPEN, nullptr, 2}, {EV_CLOCK_PAUSE, nullptr, -1}, {EV_ISLAND_MAP_OPEN, nullptr, -1},
                   {EV_ISLAND_MAP_DARK}, {EV_ISLAND_MAP_SHOWN}, {EV_ISLAND_MAP_REVEAL, nullptr, 0},
                   {EV_ISLAND_MAP_CLICKABLE, nullptr, 0}, {EV_ISLAND_MAP_CLICKED}, {EV_ISLAND_MAP_TAKEN_DOWN},
                   {EV_ISLAND_MAP_HIDDEN}, {EV_ISLAND_MAP_BACK}, {EV_CLOCK_RESUME}, {EV_ISLAND_MAP_CLOSED}});
    // CLOSED comes exactly once per showing.
    EXPECT_EQ(RecordedCount(EV_ISLAND_MAP_CLOSED), 1);
}

struct PiecesCase {
    const char* name;
    int location;
    // Location indices set before Load; completed is a separate flag on the same record.
    std::vector<int> visited;    // locations whose visited bit is set before
    std::vector<int> completed;  // locations whose game is completed
    // Every location outside this list must show its pieces at 0 when the map is shown.
    std::vector<int> shown;      // locations whose pieces stand at full alpha under the new one
};

TEST_F(Chapter5MapTest, EarlierPiecesShowByTheirVisitedBitOrCompletedGameAndTheNewOneIsRevealed) {
    const PiecesCase cases[] = {
        {"a new game's first map", 0, {}, {}, {}},
        {"later maps add their piece", 3, {0, 1, 2}, {}, {0, 1, 2}},
        {"a completed game counts without its bit", 4, {0}, {5}, {0, 5}},
        {"the same location again is revealed again", 1, {1, 2}, {1}, {2}},
    };
    for (const PiecesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Records are reset on each pass, so one case's bits cannot leak into the next.
        for (int g = 0; g < ISLAND_MAP_LOCATIONS; ++g) LocationRecord(g) = cGameProgress{};
        for (int g : c.visited) LocationRecord(g).sprogress |= ISLAND_MAP_VISITED_BIT;
        for (int g : c.completed) LocationRecord(g).completed = true;
        LoadChapter();
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, c.location);
        // SHOWN comes before the reveal, so the new location's pieces are still 0 here and every
        // glow copy is 0.
        ASSERT_GE(SecondsUntil(EV_ISLAND_MAP_SHOWN, mark), 0.0);
        for (int g = 0; g < ISLAND_MAP_LOCATIONS; ++g) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), g) != c.shown.end();
            for (int k = 0; k < kPieceCounts[g]; ++k) {
                const int piece = kPieces[g][k];
                EXPECT_NEAR(Alpha(piece), shown ? 1.0f : 0.0f, 1e-3) << piece;
                EXPECT_NEAR(Alpha(piece + 1000), 0.0f, 1e-3) << piece;
            }
        }
        // The visited bit joins the others' bits without touching the rest of the word.
        EXPECT_NE(LocationRecord(c.location).sprogress & ISLAND_MAP_VISITED_BIT, 0);
        // Ten frames after CLICKABLE are enough for the reveal's last step, as in the showing
        // test.
        ASSERT_GE(SecondsUntil(EV_ISLAND_MAP_CLICKABLE, mark), 0.0);
        Frames(10);
        for (int k = 0; k < kPieceCounts[c.location]; ++k) EXPECT_NEAR(Alpha(kPieces[c.location][k]), 1.0f, 1e-3);
        // Each case needs a fresh Load that reads the new records, so the chapter is torn down
        // here.
        chapter->Unregister();
        chapter.reset();
    }
    // Leaves the shared profile clean for the other tests.
    for (int g = 0; g < ISLAND_MAP_LOCATIONS; ++g) LocationRecord(g) = cGameProgress{};
}

TEST_F(Chapter5MapTest, AClickBeforeTheRevealIsOverDoesNothing) {
    LoadChapter();
    const int mark = static_cast<int>(g_recorded.size());
    g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, 5);
    ASSERT_GE(SecondsUntil(EV_ISLAND_MAP_REVEAL, mark), 0.0);
    // The click reaches the hotspot, but the chapter ignores it while the reveal runs.
    ASSERT_TRUE(Click(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT));
    // A copy of the click's event arriving now finds the map still revealing, too.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLICKED, nullptr, -1);
    Frames(150);
    EXPECT_EQ(RecordedIndexOf(EV_ISLAND_MAP_TAKEN_DOWN, mark), -1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_ISLAND_MAP_CLICK), 0);
    EXPECT_TRUE(gui->IsMenuShown(MENU_ISLAND_MAP));
    // Once the map is clickable, one real click takes it down, and TAKEN_DOWN is recorded only
    // once in total.
    ASSERT_GE(SecondsUntil(EV_ISLAND_MAP_CLICKABLE, mark), 0.0);
    ASSERT_TRUE(Click(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT));
    ASSERT_GE(SecondsUntil(EV_ISLAND_MAP_CLOSED, mark), 0.0);
    EXPECT_EQ(RecordedCount(EV_ISLAND_MAP_TAKEN_DOWN), 1);
}

TEST_F(Chapter5MapTest, TheClockIsResumedOnlyWhenTheMapPausedIt) {
    for (bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore);
        LoadChapter();
        // Set after Load and before the open, which is when the chapter reads it.
        g_levelClockPaused = pausedBefore;
        const int mark = static_cast<int>(g_recorded.size());
        ASSERT_TRUE(OpenUntilClickable(1));
        ASSERT_TRUE(Click(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT));
        ASSERT_GE(SecondsUntil(EV_ISLAND_MAP_CLOSED, mark), 0.0);
        // RESUME is posted only in the pass where the clock was running before the map; a clock
        // that was already paused stays paused.
        EXPECT_EQ(RecordedIndexOf(EV_CLOCK_RESUME, mark) >= 0, !pausedBefore);
        chapter->Unregister();
        chapter.reset();
    }
}

TEST_F(Chapter5MapTest, ALocationAboveFiveIsReportedAndLeavesTheGameAsItWas) {
    LoadChapter();
    int reports = 0;
    for (int location : {6, 100}) {
        SCOPED_TRACE(location);
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, location);
        // The error count for this source and id is cumulative, so ++reports expects 1 for
        // location 6 and then 2 for location 100.
        EXPECT_EQ(Errors("cChapter5Cartridge", 958), ++reports);
        EXPECT_FALSE(g_islandMapOpen);
        EXPECT_FALSE(gui->IsMouseInputShut());
        EXPECT_TRUE(PanelEnabled());
        EXPECT_FALSE(chapter->IsMapRunning());
        // Frames are run so that a showing started by mistake would have time to record PAUSE or
        // DARK.
        Frames(300);
        EXPECT_EQ(RecordedIndexOf(EV_CLOCK_PAUSE, mark), -1);
        EXPECT_EQ(RecordedIndexOf(EV_ISLAND_MAP_DARK, mark), -1);
        EXPECT_TRUE(gui->IsMenuShown(MENU_PROBE_LEVEL));
    }
    // A right location afterwards shows its map.
    EXPECT_TRUE(OpenUntilClickable(0));
}

TEST_F(Chapter5MapTest, StaleAndDoubledMapEventsDoNothing) {
    LoadChapter();
    // With no showing running: a scene's own use of these numbers, or copies of a showing gone by.
    const int mark = static_cast<int>(g_recorded.size());
    // Each id is posted with 0 while no showing runs, and none may start or advance one.
    for (int id : {EV_ISLAND_MAP_DARK, EV_ISLAND_MAP_SHOWN, EV_ISLAND_MAP_REVEAL, EV_ISLAND_MAP_CLICKABLE,
                   EV_ISLAND_MAP_POINTER, EV_ISLAND_MAP_CLICKED, EV_ISLAND_MAP_TAKEN_DOWN, EV_ISLAND_MAP_BACK})
        g_eventQueue.PostEvent(id, nullptr, 0);
    // A negative location opens nothing either.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, -1);
    Frames(300);
    EXPECT_FALSE(gui->IsMenuShown(MENU_ISLAND_MAP));
    EXPECT_TRUE(gui->IsMenuShown(MENU_PROBE_LEVEL));
    EXPECT_FALSE(g_islandMapOpen);
    for (int id : {EV_ISLAND_MAP_HIDDEN, EV_ISLAND_MAP_CLOSED, EV_CLOCK_PAUSE, EV_CLOCK_RESUME})
        EXPECT_EQ(RecordedIndexOf(id, mark), -1) << id;
    // One REVEAL in total means no showing posted its own.
    EXPECT_EQ(RecordedCount(EV_ISLAND_MAP_REVEAL), 1);  // only the copy posted above
    // Even the stray POINTER event did not fade the hint in.
    EXPECT_EQ(Alpha(ISLAND_MAP_HINT_PICTURE), 0.0f);

    // A second find while the map shows: the first location's showing runs alone, once.
    const int opened = static_cast<int>(g_recorded.size());
    g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, 2);
    Frames(50);
    // Posted about 50 frames into location 2's showing; it is dropped, and location 3 never gets
    // its visited bit.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, 3);
    ASSERT_GE(SecondsUntil(EV_ISLAND_MAP_CLICKABLE, opened), 0.0);
    EXPECT_EQ(LocationRecord(3).sprogress & ISLAND_MAP_VISITED_BIT, 0);
    ASSERT_TRUE(Click(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT));
    ASSERT_GE(SecondsUntil(EV_ISLAND_MAP_CLOSED, opened), 0.0);
    Frames(300);
    // One DARK is the stale copy posted at the start and one is location 2's; the dropped open
    // added none.
    EXPECT_EQ(RecordedCount(EV_ISLAND_MAP_DARK), 2);  // the stale copy and the showing's own
    EXPECT_EQ(RecordedCount(EV_ISLAND_MAP_CLOSED), 1);
    EXPECT_EQ(RecordedCount(EV_CLOCK_RESUME), 1);
    // Location 2's visited bit was set by the showing, so it is cleared here for the tests after
    // this one.
    LocationRecord(2) = cGameProgress{};
}

TEST_F(Chapter5MapTest, ThePointerLeavesATrailAndTheContinueHintFollowsItFadingInOncePerShowing) {
    LoadChapter();
    // Two showings on one Load check that the hint's fade-in resets between showings, not once per
    // Load.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        const int mark = static_cast<int>(g_recorded.size());
        ASSERT_TRUE(OpenUntilClickable(4));
        EXPECT_EQ(Alpha(ISLAND_MAP_HINT_PICTURE), 0.0f);
        // The hint picture's tag reads -1 until the first pointer event of a showing and 1 after
        // it faded in.
        EXPECT_EQ(Component(MENU_ISLAND_MAP, ISLAND_MAP_HINT_PICTURE)->GetTag(), -1);
        PointAtWorld(D3DXVECTOR2(0.1f, 0.2f));
        ASSERT_TRUE(Hover(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT));
        ASSERT_GE(RecordedIndexOf(EV_ISLAND_MAP_POINTER, mark), 0);
        Frames(30);
        EXPECT_NEAR(Alpha(ISLAND_MAP_HINT_PICTURE), 1.0f, 1e-3);
        EXPECT_NEAR(Alpha(ISLAND_MAP_HINT_TEXT), 1.0f, 1e-3);
        EXPECT_EQ(Component(MENU_ISLAND_MAP, ISLAND_MAP_HINT_PICTURE)->GetTag(), 1);
        const D3DXVECTOR2 centre = Component(MENU_ISLAND_MAP, ISLAND_MAP_HINT_TEXT)->GetCenter();
        // The hint text is centred at pointer x + 0.01 and y - 0.075, and the hint picture shares
        // its x.
        EXPECT_NEAR(centre.x, g_mousePosition.x + 0.01f, 1e-4);
        EXPECT_NEAR(centre.y, g_mousePosition.y - 0.075f, 1e-4);
        EXPECT_NEAR(Component(MENU_ISLAND_MAP, ISLAND_MAP_HINT_PICTURE)->GetCenter().x, centre.x, 1e-4);
        cParticleEmitter* trail =
            iGUIComponent::AsParticleEmitter(Component(MENU_ISLAND_MAP, ISLAND_MAP_POINTER_SPARKLE));
        ASSERT_NE(trail, nullptr);
        EXPECT_GT(trail->GetParticleCount(), 0);
        // The trail's particles are emitted at the pointer's x.
        EXPECT_NEAR(trail->GetEmitPosition().x, g_mousePosition.x, 1e-4);
        // Staying on the map does not fade the hint in again.
        PointAtWorld(D3DXVECTOR2(-0.2f, -0.1f));
        Frames(3);
        EXPECT_NEAR(Alpha(ISLAND_MAP_HINT_PICTURE), 1.0f, 1e-3);
        ASSERT_TRUE(Click(MENU_ISLAND_MAP, ISLAND_MAP_HOTSPOT));
        Frames(30);
        // The click fades the hint back to 0 within 30 frames.
        EXPECT_NEAR(Alpha(ISLAND_MAP_HINT_PICTURE), 0.0f, 1e-3);
        ASSERT_GE(SecondsUntil(EV_ISLAND_MAP_CLOSED, mark), 0.0);
    }
    LocationRecord(4) = cGameProgress{};
}

TEST_F(Chapter5MapTest, UnloadDuringAShowingGivesTheGameBackAndNothingOfItArrivesLater) {
    // Unload is tried at three stages: right after the open, once the map shows, and during the
    // reveal.
    for (int stopAt : {EV_ISLAND_MAP_OPEN, EV_ISLAND_MAP_SHOWN, EV_ISLAND_MAP_REVEAL}) {
        SCOPED_TRACE(stopAt);
        LoadChapter();
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, 1);
        ASSERT_GE(SecondsUntil(stopAt, mark), 0.0);
        // The mark is taken after the stop, so only events recorded after Unload count.
        const int unloaded = static_cast<int>(g_recorded.size());
        chapter->Unregister();
        EXPECT_FALSE(g_islandMapOpen);
        // Unload gives back what the open took: input, the HUD panel and the map-open flag.
        EXPECT_FALSE(gui->IsMouseInputShut());
        EXPECT_TRUE(PanelEnabled());
        EXPECT_EQ(gui->GetMenu(MENU_ISLAND_MAP), nullptr);
        Frames(500);
        for (int id : {EV_ISLAND_MAP_OPEN, EV_ISLAND_MAP_REVEAL, EV_ISLAND_MAP_CLICKABLE, EV_ISLAND_MAP_CLOSED})
            EXPECT_EQ(RecordedIndexOf(id, unloaded), -1) << id;
        chapter.reset();
        // Clears any menus the interrupted showing left shown before the next pass.
        gui->HideAllMenus();
    }
    LocationRecord(1) = cGameProgress{};
}

}  // namespace
