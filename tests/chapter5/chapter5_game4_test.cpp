// The coal-shading level: fifteen objects counted, then a list of ten that always holds the map piece
// with one of each drawn group; the map piece's sheet of paper opened by a click or by the coal; the
// coal rubbed over it through real input until the map shows, the coal used up, input held for 2 s
// and the island map opened; the map piece found when the map goes down, and the stage finished once
// whichever comes first; and, as for every scene, what a visit restores and what is left after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexelLock.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game4.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/win32.h"
#include "support/ChapterSceneTest.h"
#include "support/GameDataFixtures.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "tools/lib/SampleDataSet.h"
#include "tools/lib/SamplePicture.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using G4 = cChapter5Game4;

// The chapter and game indices, used for every profile record, completion flag and the stage
// events this file checks.
constexpr int C = CHAPTER5_INDEX;
constexpr int G = CHAPTER5_GAME4_INDEX;
// The two saved progress values the tests set and expect: the counting done gives kListed, and the
// map piece found adds its own bit to give kMapFound.
constexpr int kListed = G4::FLAG_COUNTED_DONE;
constexpr int kMapFound = G4::FLAG_COUNTED_DONE | G4::FLAG_MAP_FOUND;
// The menus the leave suite expects to be gone once the scene has left.
constexpr int kMenus[] = {MENU_CHAPTER5_GAME4, MENU_SHADING_CLOSEUP};
const wchar_t kCoalIcon[] = L"data/chapter5/game4/pcoal.png";
const wchar_t kCountText[] = L"Find the fifteen objects";
const wchar_t kPaperTip[] = L"Rub it with something";
// Paired with the class name in Errors(), this picks out the report the level makes when the map
// is finished with an item other than the coal held.
constexpr int kLineDoneWithoutCoal = 1418;
// The map's transparent border in texels, as the sample map has it.
constexpr int kBorder = 25;
// Client pixels of the map's rows that the sheet's hit box covers.
constexpr int kTopRow = 160;
// With ZigZag's step of 16, rows run 160, 176 … 432, so each pass draws 18 rows; 448 would pass
// this bound.
constexpr int kBottomRow = 440;

// Item names written into the text tables, so the level and HUD find a name for each of these
// keys.
const std::vector<twtools::KeyValue> kItemNames{{L"pmap", L"Piece of map"}, {L"beetle", L"Beetle"},
                                                {L"letter", L"Letter"}, {L"sbutton", L"Button"}};

// The map as the sample set makes it: opaque with a transparent border, blue below 200.
void WriteMap(const std::filesystem::path& root) {
    // Every texel starts opaque; in this ARGB value the low byte 0x50 is the blue the first test
    // reads back from the centre.
    std::vector<uint32_t> argb(256 * 512, 0xFFA09550u);
    // Anything within 25 texels of an edge is made fully transparent: x < 25 or x >= 231, y < 25
    // or y >= 487. Texel (3, 3) falls in that border, and (128, 256) stays opaque.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 256; ++x)
            if (x < kBorder || y < kBorder || x >= 256 - kBorder || y >= 512 - kBorder) argb[y * 256 + x] = 0;
    // An ASSERT here only returns from this function, so callers wrap WriteMap in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    const std::vector<uint8_t> png = twtools::EncodePng(argb, 256, 512);
    ASSERT_FALSE(png.empty());
    const std::filesystem::path folder = root / "data" / "chapter5" / "game4";
    std::filesystem::create_directories(folder);
    // Written as data/chapter5/game4/mapu.png under the given root, replacing any file already
    // there.
    FILE* f = fopen((folder / "mapu.png").string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(png.data(), 1, png.size(), f);
    fclose(f);
}

// Fixture for the level on its own. The base is given the chapter, the level's menu, the game and
// the event that object clicks post.
class Chapter5Game4Test : public cChapterObjectSceneTest {
protected:
    Chapter5Game4Test() : cChapterObjectSceneTest(C, MENU_CHAPTER5_GAME4, G, EV_OBJECT_CLICKED) {}

    // The harness comes up first. Then texts, the map file and the chapter are in place, and the
    // two items are built. The level object is made last of all.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch4game3task0", kCountText}},
                                            .dialogs = {{L"stage43dialog0", kPaperTip}},
                                            .itemNames = kItemNames}));
        ASSERT_NO_FATAL_FAILURE(WriteMap(m_dir));
        profile->currentChapter = C;
        // The coal carries the level's COAL id and game G, so the level accepts it as the coal.
        // The rope, from chapter 1, stands in for any other held item.
        coal.Init(G4::COAL, D3DXVECTOR2(0.1f, 0.05f), 3, kCoalIcon, L"pcoal", G, -1, D3DXVECTOR2(0.1f, 0.05f));
        rope.Init(7, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game1/rope0u.png", L"rope", 0, -1,
                  D3DXVECTOR2(0.1f, 0.1f));
        level = std::make_unique<G4>();
    }
    // The held item and input filter are cleared and the island-map flag reset before the scene
    // leaves, since tests set both. The level is destroyed only after Leave() and before the
    // harness goes.
    void TearDown() override {
        Hold(nullptr);
        g_islandMapOpen = false;
        cSceneHarness::Leave();
        level.reset();
        cSceneHarness::TearDown();
    }

    // Lets the base class's find helpers reach the level's own hidden-object manager.
    cHiddenObjectManager& Manager() override { return level->GetManager(); }
    ::testing::AssertionResult EnterLevel() { return Enter(*level, CART_CHAPTER5_GAME4); }
    ::testing::AssertionResult EnterWith(int sprogress) {
        Rec() = cGameProgress();
        Rec().sprogress = sprogress;
        return EnterLevel();
    }
    // Sets both the profile's held item and the cursor's item. While an item is held, input is
    // filtered to TAG_ITEM_TARGET components; with nullptr the filter is cleared again. The
    // profile check lets TearDown call this after the profile is gone.
    void Hold(cInventoryObject* item) {
        if (profile) profile->heldItem = item;
        g_itemAtCursor = item;
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    iGUIComponent* InSheet(int id) const { return Component(MENU_SHADING_CLOSEUP, id); }
    // The sheet as the HUD opens it from the map piece.
    void OpenSheet() {
        gui->ShowMenu(MENU_SHADING_CLOSEUP, false, false);
        g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, Part(G4::MAP_PIECE), MENU_SHADING_CLOSEUP);
        Frames(2);
    }
    // The pointer to a client pixel, as the cursor cartridge sees it too.
    void MoveTo(int x, int y) {
        PointAt(x, y);
        const D3DXVECTOR2 world = PixelToWorld(static_cast<float>(x), static_cast<float>(y));
        g_mousePosition = Point2{world.x, world.y};
    }
    // The button pressed at the first point, the pointer dragged through the others a frame each,
    // then released.
    // untilDone: the button is let go as soon as the map is done.
    void Drag(const std::vector<POINT>& path, bool untilDone = false) {
        MoveTo(path[0].x, path[0].y);
        Frame();
        PostMessageW(m_screen.GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(path[0].x, path[0].y));
        Frame();
        const int done = Count(EV_CLOCK_PAUSE);
        POINT last = path[0];
        // With untilDone, the loop stops at the first frame after the pause count has risen.
        for (size_t i = 1; i < path.size() && !(untilDone && Count(EV_CLOCK_PAUSE) > done); ++i) {
            MoveTo(path[i].x, path[i].y);
            last = path[i];
            Frame();
        }
        Frames(2);
        PostMessageW(m_screen.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
        Frames(2);
    }
    // Side to side over the reachable band of the sheet, 16 pixels between rows and 48 between stops
    // (nearly every stroke at full strength); each pass starts 12 pixels further right, so that four
    // passes stroke every 12 pixels.
    static std::vector<POINT> ZigZag(int passes) {
        std::vector<POINT> path;
        for (int pass = 0; pass < passes; ++pass)
            for (int y = kTopRow; y <= kBottomRow; y += 16) {
                std::vector<POINT> row;
                // From the fifth pass on, pass / 4 % 2 is 1, which moves the rows 8 pixels down
                // between the first four passes' rows.
                for (int x = 350 + 12 * (pass % 4); x <= 597; x += 48) row.push_back(POINT{x, y + 8 * (pass / 4 % 2)});
                // Every other row is reversed, so the path snakes back and forth instead of
                // jumping back to the left edge.
                if ((y - kTopRow) / 16 % 2) std::reverse(row.begin(), row.end());
                path.insert(path.end(), row.begin(), row.end());
            }
        return path;
    }
    // The map texel's alpha and blue, read through a lock.
    int Texel(int x, int y, int channel) {
        cTexture* map = level->MapPicture();
        if (!map || !map->GetD3DTexture()) return -1;
        cTexelLock lock(*map);
        return lock.IsLocked() ? lock.Texel(x, y)[channel] : -1;
    }
    int Alpha(int x, int y) { return Texel(x, y, cTexelLock::ALPHA); }
    bool IsGameCompleted() const { return profile->IsGameCompleted(C, G); }
    // The point a hint aims at for the map piece; the sheet tests check it moves into the sheet
    // and back.
    D3DXVECTOR2 MapPieceHint() { return Manager().Find(G4::MAP_PIECE)->GetHintTarget().point; }
    // Counts the spy's play-effect calls for one sound, so tests can compare the count before and
    // after an action.
    int Plays(int sound) const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, sound); }
    // Rubbed from a fresh visit in the list, the coal held, until the map is done.
    ::testing::AssertionResult RubUntilDone(cInventoryObject* item) {
        OpenSheet();
        Hold(item);
        Frames(10);
        const int pauses = Count(EV_CLOCK_PAUSE);
        Drag(ZigZag(8), true);
        // No new pause means the map was never finished by the whole 756-point path.
        if (Count(EV_CLOCK_PAUSE) == pauses) return ::testing::AssertionFailure() << "the map is not done";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<G4> level;
    cInventoryObject coal;
    cInventoryObject rope;
};

// ---------------------------------------------------------------------------------------------
// The phases

TEST_F(Chapter5Game4Test, AFirstVisitAnnouncesTheLevelAndCountsFifteenObjectsWithTheMapPieceAndCoalAsleep) {
    // The first visit's set-up events must come in exactly this order: the HUD first, then the
    // stage start, then the level shown, then the counting task and its counter.
    ASSERT_TRUE(EnterLevel());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER5_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, G},
                   {EV_NAME_PLATE_FADE_OUT},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // While counting, the objects to find are the fifteen ids 100 to 114, all in the counted
    // group.
    const std::vector<int> ids = IdsToFind();
    ASSERT_EQ(ids.size(), 15u);
    for (int id : ids) {
        EXPECT_TRUE(id >= 100 && id <= 114) << id;
        EXPECT_EQ(Manager().Find(id)->GetGroup(), GROUP_COUNTED) << id;
    }
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at the full count of 15, placed at y = -0.21.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"15");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.21f);
    EXPECT_EQ(std::wstring(TaskRequests(EV_TASK_TEXT)[0].request.text), kCountText);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks[0], 300106);
    EXPECT_EQ(music->tracks[1], 300106);
    EXPECT_EQ(music->tracks[2], -1);
    EXPECT_EQ(music->ambience, 300006);
    // While counting, the map piece and the coal are there but cannot be clicked, and the sheet
    // stays shut.
    EXPECT_FALSE(Enabled(G4::MAP_PIECE));
    EXPECT_FALSE(Enabled(G4::COAL));
    EXPECT_FALSE(gui->IsMenuShown(MENU_SHADING_CLOSEUP));
    // The map is cleared and its surround marked.
    EXPECT_EQ(Alpha(128, 256), 0);
    EXPECT_EQ(Texel(3, 3, cTexelLock::BLUE), 255);
    EXPECT_EQ(Texel(128, 256, cTexelLock::BLUE), 0x50);
    // A named object lies in the scene, but a click on it finds nothing.
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME4, 228));
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
}

TEST_F(Chapter5Game4Test, TheLastCountedArrivalHidesThemAndListsTenWithTheMapPieceThenOffersPieceAndCoal) {
    // The 14th find still leaves the progress at 0. Only the fifteenth sets the counted flag and
    // asks the HUD for a new list, once.
    ASSERT_TRUE(EnterLevel());
    ASSERT_TRUE(FindMany(14));
    EXPECT_EQ(Rec().sprogress, 0);
    ASSERT_TRUE(FindMany(1));
    EXPECT_EQ(Rec().sprogress, kListed);
    EXPECT_EQ(Count(EV_TASK_LIST_REFRESH), 1);
    const std::vector<int> ids = IdsToFind();
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_TRUE(Has(ids, G4::MAP_PIECE));
    for (int id : ids) EXPECT_EQ(Manager().Find(id)->GetGroup(), GROUP_LIST) << id;
    // All fifteen counted objects are hidden and disabled once the list takes over.
    for (int id = 100; id <= 114; ++id) {
        EXPECT_FALSE(Shown(id)) << id;
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(G4::MAP_PIECE));
    EXPECT_TRUE(Enabled(G4::COAL));
    EXPECT_TRUE(Shown(G4::COAL));
    EXPECT_FALSE(IsGameCompleted());
}

// Each seed is set before the entry, and EnterWith wipes any saved list, so every pass draws a new
// list. Over 24 draws, at most one of each exclusive set appears, and at least one of each
// candidate group.
TEST_F(Chapter5Game4Test, EveryListHoldsTheMapPieceADrawnPairMemberAndOneOfEachDrawnGroup) {
    const std::vector<int> pair{203, 217};
    const std::vector<int> three{216, 236, 207};
    for (unsigned s = 1; s <= 24; ++s) {
        srand(s);
        ASSERT_TRUE(EnterWith(kListed));
        const std::vector<int> ids = IdsToFind();
        EXPECT_EQ(ids.size(), 10u) << "seed " << s;
        EXPECT_TRUE(Has(ids, G4::MAP_PIECE)) << "seed " << s;
        const auto count = [&](const auto& of) {
            return std::count_if(of.begin(), of.end(), [&](int id) { return Has(ids, id); });
        };
        // The letter always leaves the crescent moon out; the wooden bird the swallow and the pigeon.
        EXPECT_LE(count(pair), 1) << "seed " << s;
        EXPECT_LE(count(three), 1) << "seed " << s;
        EXPECT_GE(count(G4::J_CANDIDATES), 1) << "seed " << s;
        EXPECT_GE(count(G4::K_CANDIDATES), 1) << "seed " << s;
        if (Has(ids, 217)) {
            EXPECT_FALSE(Has(ids, 203)) << "seed " << s;
        }
        if (Has(ids, 216)) {
            EXPECT_FALSE(Has(ids, 236) || Has(ids, 207)) << "seed " << s;
        }
    }
}

// Coal owned: the coal is neither shown nor enabled. Coal not owned: it is shown in both phases
// but enabled only in the list.
TEST_F(Chapter5Game4Test, ARevisitRestoresItsPhaseAndTheCoalOwnedStaysAway) {
    const struct {
        const char* name;
        int sprogress;
        bool owned;
        bool listed;
        bool coalShown;
        bool coalEnabled;
    } cases[] = {
        {"counting", 0, false, false, true, false},
        {"listed", kListed, false, true, true, true},
        {"listed, coal owned", kListed, true, true, false, false},
        {"counting, coal owned", 0, true, false, false, false},
    };
    for (const auto& c : cases) {
        // The owned list is reset on each pass so an earlier case's coal does not carry over. The
        // shared profile is cleared again after the loop.
        profile->GetCurrentChapterProgress().ownedItems.clear();
        if (c.owned) profile->GetCurrentChapterProgress().ownedItems.push_back(&coal);
        ASSERT_TRUE(EnterWith(c.sprogress)) << c.name;
        // One object is found before the second entry, so the revisit has a saved find to restore.
        const int first = IdsToFind()[0];
        ASSERT_TRUE(FindObject(Manager().Find(first))) << c.name;
        const std::vector<int> left = IdsToFind();
        const int lists = Count(EV_TASK_LIST_REFRESH);
        ASSERT_TRUE(EnterLevel()) << c.name;
        EXPECT_EQ(IdsToFind(), left) << c.name;
        EXPECT_FALSE(Shown(first)) << c.name;
        // Only a listed visit asks the HUD to rebuild its list on entry.
        EXPECT_EQ(Count(EV_TASK_LIST_REFRESH) > lists, c.listed) << c.name;
        EXPECT_EQ(Shown(G4::COAL), c.coalShown) << c.name;
        EXPECT_EQ(Enabled(G4::COAL), c.coalEnabled) << c.name;
        // Counted objects 105 and 114 are shown on a counting revisit unless one of them was the
        // object just found; in the list phase both stay hidden.
        for (int id : {105, 114}) EXPECT_EQ(Shown(id), !c.listed && id != first) << c.name << id;
        if (!c.listed) {
            // One find out of fifteen leaves the restored counter at 14.
            EXPECT_EQ(std::wstring(TaskRequests(EV_TASK_COUNTER).back().request.text), L"14") << c.name;
        }
    }
    profile->GetCurrentChapterProgress().ownedItems.clear();
}

TEST_F(Chapter5Game4Test, AfterTheMapPieceArrivedTheSavedListOffersNeitherItNorTheCoalButANewListDoes) {
    ASSERT_TRUE(EnterWith(kListed));
    // Of the first two objects to find, whichever is not the map piece is taken, so the list is
    // saved with the map piece still in it.
    ASSERT_TRUE(FindObject(Manager().GetToFind(0)->GetParentId() == G4::MAP_PIECE ? Manager().GetToFind(1)
                                                                                  : Manager().GetToFind(0)));
    // The found bit is set by hand. The saved list still has the map piece, yet re-entry must not
    // offer it again.
    Rec().sprogress |= G4::FLAG_MAP_FOUND;
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(Enabled(G4::MAP_PIECE));
    EXPECT_FALSE(Shown(G4::COAL));
    EXPECT_FALSE(Enabled(G4::COAL));
    EXPECT_EQ(Rec().sprogress, kMapFound);

    // A new list (the stage played again) holds the map piece, so it must be won again.
    Rec().activeItems.clear();
    Rec().activeDuplicateItems.clear();
    Rec().originalActiveItems.clear();
    Rec().originalActiveDuplicateItems.clear();
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(Manager().IsToFind(G4::MAP_PIECE));
    EXPECT_TRUE(Enabled(G4::MAP_PIECE));
    EXPECT_TRUE(Shown(G4::COAL));
    EXPECT_EQ(Rec().sprogress, kListed);
}

TEST_F(Chapter5Game4Test, AHintPointsAtAnyObjectWhileCountingAndAtATaskRowInTheList) {
    const struct {
        int sprogress;
        bool asksForRow;
    } cases[] = {{0, false}, {kListed, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(c.sprogress));
        // Three hints are given, so a request is not refused for want of hints.
        profile->GetCurrentChapterProgress().hints = 3;
        const int rows = Count(EV_HINT_TASK_ROW);
        g_eventQueue.PostEvent(EV_HINT_REQUEST, Part(1), -1);
        Frames(2);
        // A hint asks the HUD for a task row only in the list phase; while counting it points
        // straight at an object.
        EXPECT_EQ(Count(EV_HINT_TASK_ROW) > rows, c.asksForRow) << c.sprogress;
    }
}

TEST_F(Chapter5Game4Test, LeavingGoesToTheHubOnceTheInterludeHubsThreeLevelsAreDone) {
    const struct {
        std::vector<int> done;
        int exit;
    } cases[] = {
        {{}, EV_CHAPTER5_TO_ISS},
        {{CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX}, EV_CHAPTER5_TO_ISS},
        {{CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX}, EV_CHAPTER5_TO_HUB},
    };
    // The three games are reset on each pass, then marked done after entering. So the exit is
    // chosen from the state at the time of leaving: the hub only once games 3, 4 and 5 are all
    // completed.
    for (const auto& c : cases) {
        for (int g : {CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX})
            profile->GetGameProgress(C, g).completed = false;
        ASSERT_TRUE(EnterWith(kListed));
        for (int g : c.done) profile->SetGameCompleted(C, g);
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        ASSERT_TRUE(WaitForEvent(c.exit, 200)) << c.done.size();
    }
}

// ---------------------------------------------------------------------------------------------
// The sheet

TEST_F(Chapter5Game4Test, TheMapPieceClickedOpensTheSheetWhoseHintPointAndMenuFollowItOpenAndShut) {
    ASSERT_TRUE(EnterWith(kListed));
    // The hint x is 0.1203 in the scene and 0.1299 with the sheet open. It and the piece's menu go
    // back to the scene values when the sheet shuts.
    EXPECT_NEAR(MapPieceHint().x, 0.1203f, 1e-4f);
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME4, G4::MAP_PIECE));
    ExpectInOrder({{EV_CLOSEUP_OPEN, Part(G4::MAP_PIECE), MENU_SHADING_CLOSEUP}});
    // Clicking the map piece only opens its sheet; it is not found by the click.
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
    EXPECT_NEAR(MapPieceHint().x, 0.1299f, 1e-4f);
    EXPECT_NEAR(MapPieceHint().y, 0.0067f, 1e-4f);
    EXPECT_EQ(Manager().Find(G4::MAP_PIECE)->GetMenu(), MENU_SHADING_CLOSEUP);
    g_eventQueue.PostEvent(EV_CLOSEUP_CLOSE, InSheet(G4::CLOSE_BUTTON), MENU_SHADING_CLOSEUP);
    Frames(2);
    EXPECT_NEAR(MapPieceHint().x, 0.1203f, 1e-4f);
    EXPECT_NEAR(MapPieceHint().y, 0.0491f, 1e-4f);
    EXPECT_EQ(Manager().Find(G4::MAP_PIECE)->GetMenu(), MENU_CHAPTER5_GAME4);
}

TEST_F(Chapter5Game4Test, TheCoalUsedOnTheMapPieceOpensTheSheetWithTheCoalStillHeldAndAnythingElseDoesNothing) {
    const struct {
        const char* name;
        bool coal;
    } cases[] = {{"coal", true}, {"rope", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(kListed));
        Hold(c.coal ? &coal : &rope);
        const int opens = Count(EV_CLOSEUP_OPEN);
        ASSERT_TRUE(Click(MENU_CHAPTER5_GAME4, G4::PAPER_SPOT)) << c.name;
        EXPECT_EQ(Count(EV_CLOSEUP_OPEN) - opens, c.coal ? 1 : 0) << c.name;
        if (c.coal) ExpectInOrder({{EV_CLOSEUP_OPEN, Part(G4::MAP_PIECE), MENU_SHADING_CLOSEUP}});
        // The release that would take the coal back to the bar is dropped.
        EXPECT_EQ(Count(EV_ITEM_RETURNED), 0) << c.name;
        Hold(nullptr);
    }
}

TEST_F(Chapter5Game4Test, ThePaperClickedWithNothingHeldShowsItsTipOnlyUntilTheFirstStroke) {
    ASSERT_TRUE(EnterWith(kListed));
    OpenSheet();
    // With nothing held, a click on the paper gives its tip. After one coal stroke the paper is
    // disabled, so a second click adds no tip.
    ASSERT_TRUE(Click(MENU_SHADING_CLOSEUP, G4::PAPER));
    ASSERT_EQ(Tips().size(), 1u);
    EXPECT_EQ(Tips()[0].text, kPaperTip);
    Hold(&coal);
    Frames(10);
    Drag({{400, 300}, {450, 300}});
    Hold(nullptr);
    EXPECT_FALSE(InSheet(G4::PAPER)->IsEnabled());
    ASSERT_TRUE(Click(MENU_SHADING_CLOSEUP, G4::PAPER));
    EXPECT_EQ(Tips().size(), 1u);
}

TEST_F(Chapter5Game4Test, AStrokePaintsUnderThePointerByHowFarItMovedOnlyWithAnItemHeld) {
    // A stroke is counted by a click-rate reset and a shading sound. The map is painted only if
    // the pointer moved. Nothing happens with no item held or once the map piece is already found.
    const struct {
        const char* name;
        bool held;
        bool mapFound;
        int endX;  // the drag from (470, 300) ends here
        bool strokes;
        bool paints;
    } cases[] = {
        {"coal, moved", true, false, 520, true, true},
        {"coal, standing still", true, false, 470, true, false},
        {"nothing held", false, false, 520, false, false},
        {"map piece already found", true, true, 520, false, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(EnterWith(kListed)) << c.name;
        if (c.mapFound) Rec().sprogress |= G4::FLAG_MAP_FOUND;
        OpenSheet();
        if (c.held) Hold(&coal);
        const int resets = Count(EV_CLICK_RATE_RESET);
        const int rubs = Plays(SOUND_SHADE);
        // Pressed at (470, 300) (texel 128, 256), held there for a frame, then one move to the end.
        MoveTo(470, 300);
        PostMessageW(m_screen.GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(470, 300));
        Frame(0.001);
        MoveTo(c.endX, 300);
        Frame(0.001);
        Frame(0.001);
        PostMessageW(m_screen.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(c.endX, 300));
        Frames(2, 0.001);
        // From (470, 300) being texel (128, 256), the map's origin is client (342, 44). The end
        // point 520 gives texel (178, 256); the still case checks the press point itself.
        const int centre = Alpha(c.endX - G4::MAP_LEFT_PIXEL, 300 - G4::MAP_TOP_PIXEL);
        EXPECT_EQ(centre > 0, c.paints) << c.name << " " << centre;
        EXPECT_EQ(Count(EV_CLICK_RATE_RESET) > resets, c.strokes) << c.name;
        EXPECT_EQ(Plays(SOUND_SHADE) > rubs, c.strokes) << c.name;
        // Far from the stroke nothing changes, nor does the surround.
        EXPECT_EQ(Alpha(128, 100), 0) << c.name;
        EXPECT_EQ(Alpha(0, 0), 0) << c.name;
        Hold(nullptr);
    }
}

TEST_F(Chapter5Game4Test, TheFirstStrokeOfAVisitWaitsForTheStrokeTimersGate) {
    ASSERT_TRUE(EnterWith(kListed));
    OpenSheet();
    Hold(&coal);
    MoveTo(470, 300);
    // A visit begins: the stroke timer starts again. Requests at 0, 0.03 and 0.06 s are held back.
    level->Activate();
    const int resets = Count(EV_CLICK_RATE_RESET);
    for (int i = 0; i < 3; ++i) {
        g_eventQueue.PostEvent(EV_SHADE_STROKE, nullptr, 0);
        Frame(0.03);
    }
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), resets);
    g_eventQueue.PostEvent(EV_SHADE_STROKE, nullptr, 0);
    Frame(0.03);
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), resets + 1);
}

TEST_F(Chapter5Game4Test, TheStrokeRequestItselfIsRefusedWithAValueAboveZero) {
    ASSERT_TRUE(EnterWith(kListed));
    OpenSheet();
    Hold(&coal);
    // Ten frames first, so the gate is open and only the request's value can refuse it: 1 is
    // refused and 0 accepted.
    Frames(10);
    MoveTo(470, 300);
    g_eventQueue.PostEvent(EV_SHADE_STROKE, nullptr, 1);
    Frames(2);
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 0);
    g_eventQueue.PostEvent(EV_SHADE_STROKE, nullptr, 0);
    Frames(2);
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), 1);
}

TEST_F(Chapter5Game4Test, RubbedEnoughTheCoalIsUsedTheMapFadesInInputWaitsTwoSecondsAndTheIslandMapOpens) {
    ASSERT_TRUE(EnterWith(kListed));
    ASSERT_TRUE(RubUntilDone(&coal));
    // Done with the coal held: it is used once, the completion sound plays once, the reveal starts
    // and input is held, with no error reported.
    EXPECT_EQ(Count(EV_ITEM_USED), 1);
    EXPECT_EQ(Plays(SOUND_SHADE_COMPLETE), 1);
    EXPECT_TRUE(level->IsRevealing());
    EXPECT_TRUE(level->Kit().IsInputBlocked());
    EXPECT_EQ(Errors("cChapter5Game4", kLineDoneWithoutCoal), 0);
    Hold(nullptr);

    // 2 s from done, less the frames of the release.
    Frames(180);
    EXPECT_EQ(Count(EV_ISLAND_MAP_OPEN), 0);
    ASSERT_TRUE(WaitForEvent(EV_ISLAND_MAP_OPEN, 60));
    // The pause marks done, then the delay, the sheet's map opening and the island map opened for
    // game G.
    ExpectInOrder({{EV_CLOCK_PAUSE}, {EV_SHADE_MAP_DELAY}, {EV_SHADE_MAP_OPEN}, {EV_ISLAND_MAP_OPEN, ANY, G}});
    EXPECT_FALSE(level->Kit().IsInputBlocked());
    Frames(120);
    // The reveal has brought the whole map up; the surround stays as it was.
    EXPECT_FALSE(level->IsRevealing());
    EXPECT_GE(Alpha(128, 60), 250);
    EXPECT_GE(Alpha(30, 480), 250);
    EXPECT_EQ(Alpha(0, 0), 0);
    EXPECT_EQ(Count(EV_ISLAND_MAP_OPEN), 1);
}

TEST_F(Chapter5Game4Test, DoneWithAnotherItemHeldIsReportedUsesNothingButStillOpensTheIslandMap) {
    ASSERT_TRUE(EnterWith(kListed));
    // Finished with the rope held, the error is reported once and nothing is used, played or
    // revealed. The island map still opens within 260 frames.
    ASSERT_TRUE(RubUntilDone(&rope));
    EXPECT_EQ(Errors("cChapter5Game4", kLineDoneWithoutCoal), 1);
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    EXPECT_EQ(Plays(SOUND_SHADE_COMPLETE), 0);
    EXPECT_FALSE(level->IsRevealing());
    Hold(nullptr);
    ASSERT_TRUE(WaitForEvent(EV_ISLAND_MAP_OPEN, 260));
    EXPECT_EQ(Count(EV_ISLAND_MAP_OPEN), 1);
}

TEST_F(Chapter5Game4Test, TheIslandMapTakenDownShutsTheSheetAndFindsTheMapPieceOnceAndItsArrivalEndsTheShading) {
    ASSERT_TRUE(EnterWith(kListed));
    // A stale one before the shading is done does nothing.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_HIDDEN, nullptr, -1);
    Frames(2);
    EXPECT_EQ(Count(EV_OBJECT_CLICKED), 0);
    ASSERT_TRUE(RubUntilDone(&coal));
    Hold(nullptr);
    ASSERT_TRUE(WaitForEvent(EV_ISLAND_MAP_OPEN, 260));
    const int found = Count(EV_OBJECT_FOUND);
    const int resumes = Count(EV_CLOCK_RESUME);
    // Two hidden events in a row still give one find and one clock resume.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_HIDDEN, nullptr, -1);
    g_eventQueue.PostEvent(EV_ISLAND_MAP_HIDDEN, nullptr, -1);
    Frames(2);
    EXPECT_FALSE(gui->IsMenuShown(MENU_SHADING_CLOSEUP));
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    // The find goes through a click on the map piece from the sheet's menu. The clock resumes
    // before the back button returns.
    ExpectInOrder({{EV_OBJECT_CLICKED, Part(G4::MAP_PIECE), MENU_SHADING_CLOSEUP},
                   {EV_OBJECT_FOUND, Part(G4::MAP_PIECE), ANY}});
    ExpectInOrder({{EV_CLOCK_RESUME}, {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER5_BACK_ISS}});
    EXPECT_EQ(Count(EV_OBJECT_FOUND), found + 1);
    EXPECT_EQ(Count(EV_CLOCK_RESUME), resumes + 1);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    // Other listed objects remain, so the stage is not complete. The piece is off the list and its
    // found bit is saved.
    EXPECT_EQ(Rec().sprogress, kMapFound);
    EXPECT_FALSE(Manager().IsToFind(G4::MAP_PIECE));
    EXPECT_FALSE(IsGameCompleted());
    // No stroke after that.
    OpenSheet();
    Hold(&rope);
    const int resets = Count(EV_CLICK_RATE_RESET);
    // Once the map piece is found, dragging over the sheet makes no strokes.
    Drag({{400, 300}, {450, 300}, {500, 300}});
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), resets);
}

TEST_F(Chapter5Game4Test, TheMapPieceFoundLastFinishesTheStageOnceWhetherTheMapClosesBeforeOrAfterItsFlight) {
    const struct {
        const char* name;
        bool mapOpenAtArrival;
    } cases[] = {{"map closed first", false}, {"flight first", true}};
    for (const auto& c : cases) {
        // The stage is marked not completed on each pass so each case can complete it again.
        profile->GetGameProgress(C, G).completed = false;
        ASSERT_TRUE(EnterWith(kListed)) << c.name;
        // Every listed object except the map piece is found; the guard caps the loop at 20 finds.
        for (int guard = 0; guard < 20 && Manager().CountToFind() > 1; ++guard) {
            cHiddenObject* next = nullptr;
            for (cHiddenObject* o : Manager().GetToFindList())
                if (o->GetParentId() != G4::MAP_PIECE) next = o;
            ASSERT_NE(next, nullptr);
            ASSERT_TRUE(FindObject(next)) << c.name;
        }
        ASSERT_EQ(IdsToFind(), std::vector<int>{G4::MAP_PIECE}) << c.name;
        ASSERT_TRUE(RubUntilDone(&coal)) << c.name;
        Hold(nullptr);
        ASSERT_TRUE(WaitForEvent(EV_ISLAND_MAP_OPEN, 260)) << c.name;
        const int stages = Count(EV_STAGE_COMPLETE);
        // This flag tells the level whether the island map is still open when the piece arrives.
        g_islandMapOpen = c.mapOpenAtArrival;
        g_eventQueue.PostEvent(EV_ISLAND_MAP_HIDDEN, nullptr, -1);
        ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400)) << c.name;
        Frames(3);
        EXPECT_TRUE(IsGameCompleted()) << c.name;
        // Either way the game is recorded as completed on arrival. But with the island map still
        // open, the stage-complete event waits for the close.
        EXPECT_EQ(Count(EV_STAGE_COMPLETE) - stages, c.mapOpenAtArrival ? 0 : 1) << c.name;
        g_islandMapOpen = false;
        g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
        Frames(2);
        // A second close must not complete the stage again, so the total stays at one.
        g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
        Frames(2);
        EXPECT_EQ(Count(EV_STAGE_COMPLETE) - stages, 1) << c.name;
        // The stage ends in this order, and with no saved list left behind.
        ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL}});
        EXPECT_TRUE(Rec().activeItems.empty()) << c.name;
        EXPECT_EQ(Rec().sprogress, kMapFound) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// On the sample data set

// The level from its first object to the end of its stage on the generated sample set, with the real
// HUD: every object found by its click, the map piece's sheet opened by a click and rubbed with the
// coal until the island map opens; nothing asked for is missing and nothing is reported.
class Chapter5Game4SampleDataTest : public Chapter5Game4Test {
protected:
    Chapter5Game4SampleDataTest() { hud = eHud::REAL; }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Chapter5Game4Test::SetUp());
        // The data folder the base SetUp wrote is removed, so only the sample set's files can be
        // found.
        std::filesystem::remove_all(m_dir / "data");
        std::string error;
        size_t files = 0;
        uintmax_t bytes = 0;
        ASSERT_TRUE(twtest::CopySampleDataSet(m_dir, files, bytes, error)) << error;
        // Each archive is added only if not yet registered. The three text tables are read from
        // text.pak, with '^' as the break mark.
        for (const wchar_t* archive : {L"data/pak/text.pak", L"data/pak/game54.pak", L"data/pak/mainmenu.pak"})
            if (!g_pakFileManager.HasPAK(archive)) g_pakFileManager.AddPAK(archive);
        g_pakFileManager.SelectPAK(L"data/pak/text.pak");
        for (auto [table, path] : {std::pair{&g_tasksText, L"data/Text/tasks.txt"},
                                   std::pair{&g_dialogsText, L"data/Text/dialogs.txt"},
                                   std::pair{&g_itemNamesText, L"data/Text/itemNames.txt"}})
            ASSERT_TRUE(table->LoadWithBreaks(path, L'^'));
        g_pakFileManager.SelectPAK(nullptr);
        // The log is cleared and turned on after set-up, so it records only the test's own
        // requests.
        g_dataRequestLog.Clear();
        g_dataRequestLog.Enable();
    }
    void TearDown() override {
        g_dataRequestLog.Clear();
        Chapter5Game4Test::TearDown();
    }
    void Shot(const char* name) {
        Draw();
        EXPECT_FALSE(SaveFrame(name).empty()) << name;
    }
    // Text keys are kept only if their table file is under data/, and other requests only if their
    // path is. The kept ones are turned into suggested sample-set lines, and an empty string means
    // nothing was missing.
    std::string MissingFromTheSet() const {
        std::vector<twtools::SampleRequest> requests;
        for (const sDataRequest& r : g_dataRequestLog.GetMissing()) {
            const std::string path = platform::WideToUtf8(r.path);
            const std::string table = platform::WideToUtf8(r.tableFile);
            if (r.kind == eDataRequest::TEXT_KEY ? !table.starts_with("data/") : !path.starts_with("data/")) continue;
            requests.push_back({DataRequestKindName(r.kind), platform::WideToUtf8(r.archive), path, table});
        }
        return twtools::SuggestSampleManifestLines(requests);
    }
};

TEST_F(Chapter5Game4SampleDataTest, TheLevelPlaysThroughOnTheSampleSetWithNothingMissingAndNothingReported) {
    ASSERT_TRUE(EnterWith(0));
    Frames(20);
    Shot("c5g4-counting");
    ASSERT_TRUE(FindMany(G4::COUNTED));
    ASSERT_EQ(Rec().sprogress, kListed);
    Frames(150);
    Shot("c5g4-list");
    while (Manager().CountToFind() > 1) {
        cHiddenObject* next = nullptr;
        for (cHiddenObject* o : Manager().GetToFindList())
            if (o->GetParentId() != G4::MAP_PIECE) next = o;
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(FindObject(next));
    }
    ASSERT_TRUE(Click(MENU_CHAPTER5_GAME4, G4::MAP_PIECE));
    Frames(60);
    Hold(&coal);
    // A quarter of the 756-point path, 189 points, covers pass 0 and most of pass 1. This gives a
    // part-rubbed frame for the shot before RubUntilDone finishes the map.
    std::vector<POINT> path = ZigZag(8);
    path.resize(path.size() / 4);
    Drag(path);
    Shot("c5g4-rubbing");
    ASSERT_TRUE(RubUntilDone(&coal));
    Hold(nullptr);
    Frames(100);
    Shot("c5g4-shown");
    ASSERT_TRUE(WaitForEvent(EV_ISLAND_MAP_OPEN, 200));
    g_eventQueue.PostEvent(EV_ISLAND_MAP_HIDDEN, nullptr, -1);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    EXPECT_TRUE(IsGameCompleted());
    EXPECT_EQ(Rec().sprogress, kMapFound);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    EXPECT_EQ(MissingFromTheSet(), "");
    // No log line from the whole play-through may contain ERROR.
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

// ---------------------------------------------------------------------------------------------
// What it leaves behind

struct LeaveCase {
    const char* name;
    int sprogress;
    // With rubbing set, the scene is left after the map is done but before its 2 s wait has run
    // out.
    bool rubbing;  // left while the map is done and its 2 s wait is pending
};
// Names each parameter case in test output by its name field.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
const LeaveCase kLeaveCases[] = {{"Counting", 0, false}, {"Listed", kListed, false}, {"MapDone", kListed, true}};

// Suite run once for each leave case. Each case enters at the given progress, starts something in
// flight and checks what leaving leaves behind.
class Chapter5Game4LeavesNothing : public cSceneLeaveSuite<LeaveCase, G4> {
protected:
    // The same texts, map file, chapter and coal as the fixture above, with no rope.
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch4game3task0", kCountText}},
                                            .dialogs = {{L"stage43dialog0", kPaperTip}},
                                            .itemNames = kItemNames}));
        ASSERT_NO_FATAL_FAILURE(WriteMap(m_dir));
        profile->currentChapter = C;
        coal.Init(G4::COAL, D3DXVECTOR2(0.1f, 0.05f), 3, kCoalIcon, L"pcoal", G, -1, D3DXVECTOR2(0.1f, 0.05f));
    }
    // The held item and input filter are cleared directly before the suite's own teardown.
    void TearDown() override {
        profile->heldItem = nullptr;
        g_itemAtCursor = nullptr;
        cGUIManager::ClearInputTagFilter();
        cSceneLeaveSuite::TearDown();
    }
    cGameProgress& Rec() { return Record(C, G); }
    ::testing::AssertionResult EnterLevel() { return Enter(*scene, CART_CHAPTER5_GAME4); }
    void Prepare() {
        Rec() = cGameProgress();
        Rec().sprogress = Param().sprogress;
    }
    // A find in flight, and with `rubbing` the map done by strokes made straight on the scene.
    void StartChains() {
        // The HUD's list rows have come in (their fade-ins are the HUD's, not the level's).
        if (Param().sprogress) Frames(250);
        if (Param().rubbing) {
            gui->ShowMenu(MENU_SHADING_CLOSEUP, false, false);
            g_eventQueue.PostEvent(EV_CLOSEUP_OPEN, Component(MENU_CHAPTER5_GAME4, G4::MAP_PIECE), MENU_SHADING_CLOSEUP);
            profile->heldItem = &coal;
            g_itemAtCursor = &coal;
            Frames(10);
            // The strokes are made straight on the scene, every 12 texels over texel rows 70 to
            // 498 across the whole width. This skips input and the stroke gate, and must leave the
            // reveal running and input held.
            for (int y = 70; y < 500; y += 12)
                for (int x = 0; x < 256; x += 12) scene->ShadeStroke(scene->MapPicture(), x, y, G4::BRUSH_SIZE, 0.3f);
            ASSERT_TRUE(scene->IsRevealing());
            ASSERT_TRUE(scene->Kit().IsInputBlocked());
            return;
        }
        ASSERT_GE(StartFind(), 0);
    }
    // A find on its way to the panel; not the map piece, which is won through its sheet.
    int StartFind() {
        // Starts a find on any object whose parent is not the map piece. It returns that object's
        // id, or a negative value if none could be started.
        return cSceneLeaveTest::StartFind(scene->GetManager(),
                                          [](const cHiddenObject& o) { return o.GetParentId() == G4::MAP_PIECE; });
    }

    cInventoryObject coal;
};

// The scene is unregistered without ever entering.
TEST_P(Chapter5Game4LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter5Game4LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    // After leaving, no object, menu or listed sound of the level may remain. The island map must
    // not open from a rubbing cut short.
    ExpectItLeavesNothing(scene->Kit(), menus, kMenus, G4::Desc().sounds);
    EXPECT_EQ(Count(EV_ISLAND_MAP_OPEN), 0);
}

TEST_P(Chapter5Game4LeavesNothing, EnteredAgainItStartsTheShadingAfreshAndKeepsTheFinds) {
    Prepare();
    ASSERT_TRUE(EnterLevel());
    // In the rubbing case, entering again ends the reveal, lets input through and clears the map
    // centre back to alpha 0.
    if (Param().rubbing) {
        ASSERT_NO_FATAL_FAILURE(StartChains());
        ASSERT_TRUE(EnterLevel());
        EXPECT_FALSE(scene->IsRevealing());
        EXPECT_FALSE(scene->Kit().IsInputBlocked());
        cTexelLock lock(*scene->MapPicture());
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_EQ(lock.Texel(128, 256)[cTexelLock::ALPHA], 0);
        return;
    }
    // Otherwise a find runs to its end. The next entry must keep that object off the list and
    // hidden.
    const int id = StartFind();
    ASSERT_GE(id, 0);
    ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
    Frames(3);
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(scene->GetManager().IsToFind(id));
    EXPECT_FALSE(Component(MENU_CHAPTER5_GAME4, id)->IsVisible());
}

TEST_P(Chapter5Game4LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    Prepare();
    const int sprogress = Rec().sprogress;
    // On top of the hostile record the sign bit is set, which leaves the case's own flags in
    // place. The level must still show its menu and run 300 frames.
    MakeHostile(Rec());
    Rec().sprogress = sprogress | INT_MIN;
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER5_GAME4));
    Frames(300);
    // Each object must exist once with its component. Leaving as a switch does must remove the
    // menu.
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER5_GAME4), nullptr);
}

// One instance of the suite for each leave case.
TW_LEAVE_SUITE(CoalShading, Chapter5Game4LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace
