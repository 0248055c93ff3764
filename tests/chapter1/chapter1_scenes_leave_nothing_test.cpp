// Every scene class of chapter 1 through the same life as the kit's scenes: never loaded and
// unregistered; entered, its own chains started (a find in flight, the seagulls, the drips, the lit
// fuse, the blinking eyes, the rammer, the rodents and a close-up, a lifted tile, a carried piece with
// its sparkles, the jigsaw's finish) and the housekeeping it may leave to its kit, left as a switch
// leaves it, then 60 s of frames: nothing of it arrives, none of its menus is left, zoom, input bounds
// and HUD panel are back, the cursor is not left faded, its sounds are unloaded. Entered again, it restores what the profile records; a hostile record neither
// crashes it nor reaches its objects. Each runs on the stand-in HUD and on the real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game1.h"
#include "game/chapter1/cChapter1Game2.h"
#include "game/chapter1/cChapter1Game3.h"
#include "game/chapter1/cChapter1Game4.h"
#include "game/chapter1/cChapter1Game5.h"
#include "game/chapter1/cChapter1Game6.h"
#include "game/chapter1/cChapter1ISS.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "platform/win32.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/play/cMenuBuilder.h"
#include "game/play/cSceneKit.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/GameDataFixtures.h"
#include "support/SceneLeavesNothing.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using G1 = cChapter1Game1;
using G2 = cChapter1Game2;
using G3 = cChapter1Game3;
using G4 = cChapter1Game4;
using G5 = cChapter1Game5;
using G6 = cChapter1Game6;
using ISS = cChapter1ISS;

// Chapter index for every record lookup here, through Rec() and through the direct Record(C, ...)
// and GetGameProgress(C, ...) calls.
constexpr int C = CHAPTER1_INDEX;

// Nine cases over seven classes. HOLD_FUSE and HOLD_AFTER_BLAST both make a G3, and JIGSAW and
// JIGSAW_FINISHING both make a G6. Each pair differs only in the record Prepare writes and the
// chain StartChains runs.
enum class eScene { DECK, GALLEY, HOLD_FUSE, HOLD_AFTER_BLAST, CABIN_DOOR, WORD_LOCK, JIGSAW, JIGSAW_FINISHING, CABIN };

// One row of kScenes. cartridge is what Enter is given, game picks the record Rec() returns, and
// menus lists every menu the scene owns. Its first entry is the one Menu() clicks into, and all of
// them must be gone after leaving.
struct SceneCase {
    const char* name;
    eScene scene;
    int cartridge;
    int game;  // its record; the cabin keeps none and reads the two puzzles'
    std::vector<int> menus;
};

// gtest prints a SceneCase parameter in failure messages through this overload, so a failing case
// shows its name rather than raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

// The Cabin row points at the word lock's record, so Rec() for the cabin reads
// CHAPTER1_GAME5_INDEX. The hostile test therefore also spoils the jigsaw's record for it.
const SceneCase kScenes[] = {
    {"Deck", eScene::DECK, CART_CHAPTER1_GAME1, CHAPTER1_GAME1_INDEX, {MENU_CHAPTER1_GAME1, MENU_CHAPTER1_BOOK}},
    {"Galley", eScene::GALLEY, CART_CHAPTER1_GAME2, CHAPTER1_GAME2_INDEX,
     {MENU_CHAPTER1_GAME2, MENU_CHAPTER1_GAME2_CLOSEUP}},
    {"HoldFuseBurning", eScene::HOLD_FUSE, CART_CHAPTER1_GAME3, CHAPTER1_GAME3_INDEX,
     {MENU_CHAPTER1_GAME3, MENU_CHAPTER1_GAME3_CLOSEUP}},
    {"HoldAfterTheBlast", eScene::HOLD_AFTER_BLAST, CART_CHAPTER1_GAME3, CHAPTER1_GAME3_INDEX,
     {MENU_CHAPTER1_GAME3, MENU_CHAPTER1_GAME3_CLOSEUP}},
    {"CabinDoor", eScene::CABIN_DOOR, CART_CHAPTER1_GAME4, CHAPTER1_GAME4_INDEX,
     {MENU_CHAPTER1_GAME4, MENU_CHAPTER1_GAME4_CLOSEUP1, MENU_CHAPTER1_GAME4_CLOSEUP2, MENU_CHAPTER1_GAME4_CLOSEUP3,
      MENU_CHAPTER1_GAME4_CLOSEUP4}},
    {"WordLock", eScene::WORD_LOCK, CART_CHAPTER1_GAME5, CHAPTER1_GAME5_INDEX, {MENU_CHAPTER1_GAME5}},
    {"Jigsaw", eScene::JIGSAW, CART_CHAPTER1_GAME6, CHAPTER1_GAME6_INDEX, {MENU_CHAPTER1_GAME6}},
    {"JigsawFinishing", eScene::JIGSAW_FINISHING, CART_CHAPTER1_GAME6, CHAPTER1_GAME6_INDEX, {MENU_CHAPTER1_GAME6}},
    {"Cabin", eScene::CABIN, CART_CHAPTER1_ISS, CHAPTER1_GAME5_INDEX, {MENU_CHAPTER1_ISS}},
};

// The word lock's first word and a right tile for its first slot (the sample data's names).
constexpr int kWordLockTile = 27;
// Place clicks component 110 + slot, so slot 0 here means component 110.
constexpr int kWordLockSlot = 0;
// A second tile, clicked after the first is pressed in, so that its lift is still in progress when
// the scene leaves.
constexpr int kWordLockOtherTile = 18;
// Written by WriteSceneData, for the word lock case only, as the key and value lines of
// c0s5names.txt.
const std::pair<const wchar_t*, const wchar_t*> kNames[] = {
    {L"gravestone", L"g"}, {L"penguin", L"p"},   {L"mushroom", L"m"},      {L"anchor", L"a"},  {L"owl", L"o"},
    {L"bee", L"b"},        {L"butterfly", L"b"}, {L"nut", L"n"},           {L"turtle", L"t"},  {L"eye", L"ie"},
    {L"jaws", L"j"},       {L"flamingo", L"f"},  {L"ballerina", L"b"},     {L"chest", L"c"},   {L"skull", L"s"},
    {L"horseshoe", L"h"},  {L"wolf", L"w"},      {L"ace", L"a"},           {L"crescent moon", L"c"},
    {L"iceberg", L"i"},    {L"tooth", L"t"},     {L"onion", L"o"},         {L"watermelon", L"w"},
    {L"dragon", L"d"},     {L"cow", L"c"},       {L"ladybird", L"l"},      {L"kangaroo", L"k"},
    {L"raven", L"r"},      {L"knight", L"n"},    {L"nose", L"n"},
};

// The spec BuildComponent uses to add a hotspot with a given 0.1 by 0.1 size at (-0.76, 0.4) on
// the HUD panel. It is added only when the panel exists and has no such button.
constexpr menutables::ComponentSpec kPauseButton{.id = HUD_PAUSE_BUTTON, .kind = menutables::KIND_HOTSPOT,
                                                .at = {-0.76f, 0.4f}, .sizeMode = menutables::SIZE_GIVEN,
                                                .size = {0.1f, 0.1f}};

// Each test below runs once for every pair of scene case and HUD kind that
// INSTANTIATE_TEST_SUITE_P combines.
class Chapter1ScenesLeaveNothing : public cSceneLeaveTest,
                                   public ::testing::WithParamInterface<std::tuple<SceneCase, eHud>> {
protected:
    // The HUD kind is taken from the parameter in the constructor, so it already holds when SetUp
    // runs.
    Chapter1ScenesLeaveNothing() { hud = std::get<1>(GetParam()); }

    // The base harness is set up first, so the profile, gui and m_dir used by the steps below
    // exist.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneLeaveTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0game0task0", L"Find the pieces"},
                                                      {L"ch0game0task1", L"Read the book"},
                                                      {L"ch0game0task2", L"Explore the ship"},
                                                      {L"ch0game1task0", L"Find the plates"},
                                                      {L"ch0game2task0", L"Find the traps"},
                                                      {L"ch0game4task0", L"Open the lock"},
                                                      {L"ch0game5task0", L"Put the picture together"},
                                                      {L"ch0isstask0", L"Two doors lead on"}},
                                            .dialogs = {{L"stage00dialog0", L"The cannon needs something"},
                                                        {L"stage01dialog0", L"The door is stuck"},
                                                        {L"stage02dialog0", L"Locked"},
                                                        {L"stage02dialog1", L"The dog"},
                                                        {L"stage02dialog2", L"Dynamite"},
                                                        {L"stage03dialog1", L"A chest"},
                                                        {L"stage03dialog2", L"A mechanism"},
                                                        {L"stage04dialog0", L"This letter is given"},
                                                        {L"stage05dialog0", L"The picture is whole"}},
                                            .itemNames = {{L"bgull", L"Gull"}, {L"heart", L"Heart"}}}));
        // The tutorial is switched off in the profile before any scene instance is made.
        profile->tutbits = G1::TUT_OFF;
        profile->skipTutorial = true;
        // Must come before Make, because the word lock's constructor reads the names file written
        // here.
        ASSERT_NO_FATAL_FAILURE(WriteSceneData());
        // The four items StartChains holds at the cursor: the white stick on the deck's cannon,
        // the cleaver on the galley door, the match on the lantern and then the fuse, and the
        // handle on the cabin door's mechanism.
        white.Init(ITEM_CHAPTER1_WHITE_STICK, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game1/whitestick.png",
                   L"whitestick", 1, -1, D3DXVECTOR2(0.1f, 0.1f));
        cleaver.Init(ITEM_CHAPTER1_CLEAVER, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter1/game2/knife0u.png",
                     L"cleaver", 1, -1, D3DXVECTOR2(0.1f, 0.1f));
        match.Init(ITEM_CHAPTER1_MATCH, D3DXVECTOR2(0.1f, 0.1f), 1, G3::MATCH_ICON, L"match", 2, -1,
                   D3DXVECTOR2(0.1f, 0.1f));
        handle.Init(ITEM_CHAPTER1_DOOR_HANDLE, D3DXVECTOR2(0.1f, 0.1f), 1,
                    L"data/chapter1/game4/DOOR_mechanism2S.png", L"secret", CHAPTER1_GAME4_INDEX, 5,
                    D3DXVECTOR2(0.1f, 0.1f));
        // Replaces the scene made by the harness with a fresh instance of the case's class.
        Make();
    }
    // The held item and the input tag filter are dropped before leaving, so a failed ClickHolding
    // cannot leave the filter on. The scene is destroyed before the base TearDown.
    void TearDown() override {
        Hold(nullptr);
        Leave();
        scene.reset();
        cSceneLeaveTest::TearDown();
    }

    const SceneCase& Case() const { return std::get<0>(GetParam()); }
    int Menu() const { return Case().menus.front(); }
    // Returns a reference, so Prepare and the re-entry tests write straight into the profile that
    // the next Enter reads.
    cGameProgress& Rec() { return Record(C, Case().game); }
    ::testing::AssertionResult EnterScene() {
        // Only the deck and the cabin are entered with the hub's steps; every other case uses the
        // level's.
        const bool hub = Case().scene == eScene::DECK || Case().scene == eScene::CABIN;
        return Enter(*scene, Case().cartridge, hub ? std::span<const eEnterOp>(kEnterHub) : kEnterLevel);
    }

    // The files the word lock's constructor and the jigsaw's pieces read from the disk; the pause
    // button the carried piece turns off, on the stand-in's panel.
    void WriteSceneData() {
        // Writes the names file under m_dir/data/text, creating the folder first.
        if (Case().scene == eScene::WORD_LOCK) {
            std::vector<twtools::KeyValue> lines;
            for (const auto& [key, value] : kNames) lines.push_back({key, value});
            const std::filesystem::path folder = m_dir / "data" / "text";
            std::filesystem::create_directories(folder);
            ASSERT_TRUE(twtools::WriteKeyValueFile((folder / "c0s5names.txt").string(), lines));
        }
        // Both jigsaw cases need two PNG files for each piece, named like 0s.png and 0d.png. Each
        // is a 128 by 128 image of one colour.
        if (IsJigsaw()) {
            const std::filesystem::path folder = m_dir / "data" / "chapter1" / "game6";
            std::filesystem::create_directories(folder);
            for (int n = 0; n < G6::PIECES; ++n)
                for (const char* kind : {"s", "d"})
                    ASSERT_TRUE(WriteSolidPng(folder / (std::to_string(n) + kind + ".png"), 128, 128, 0xFF40A040u));
            // The panel may be null. The button is built only when it is missing, so an existing
            // one is never added twice.
            cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
            if (panel && !panel->GetComponent(HUD_PAUSE_BUTTON)) {
                ASSERT_NE(cMenuBuilder::BuildComponent(MENU_HUD_PANEL, kPauseButton, HUD_PAUSE_BUTTON, 0, nullptr),
                          nullptr);
            }
        }
    }

    // A fresh instance of the case's class (after the harness's reset: its timers join the new lists).
    void Make() {
        // Leaves and drops the old instance first. Then kit and level are cleared, so neither
        // pointer outlives the instance it points into.
        Leave();
        // A re-entry test calls Make in the middle of a test, so the new instance can learn of the
        // first visit only through the profile.
        scene.reset();
        kit = nullptr;
        level = nullptr;
        switch (Case().scene) {
            case eScene::DECK: Keep(std::make_unique<G1>()); break;
            case eScene::GALLEY: Keep(std::make_unique<G2>()); break;
            case eScene::HOLD_FUSE:
            case eScene::HOLD_AFTER_BLAST: Keep(std::make_unique<G3>()); break;
            case eScene::CABIN_DOOR: Keep(std::make_unique<G4>()); break;
            case eScene::WORD_LOCK: Keep(std::make_unique<G5>()); break;
            case eScene::JIGSAW:
            case eScene::JIGSAW_FINISHING: Keep(std::make_unique<G6>()); break;
            case eScene::CABIN: Keep(std::make_unique<ISS>()); break;
        }
    }
    template <class T>
    void Keep(std::unique_ptr<T> s) {
        // The kit pointer and the sound list are taken before the unique_ptr is moved into scene.
        kit = &s->Kit();
        sounds = s->GetDesc().sounds;
        // level stays null for classes that are not cHiddenObjectScene, and the tests branch on
        // that null.
        if constexpr (std::is_base_of_v<cHiddenObjectScene, T>) level = s.get();
        scene = std::move(s);
    }
    template <class T>
    T& As() {
        // An unchecked cast: T must match the class Make chose for the case, for example As<G5>
        // only for WORD_LOCK.
        return *static_cast<T*>(scene.get());
    }

    // The record each case is entered with.
    void Prepare() {
        switch (Case().scene) {
            case eScene::DECK: Rec().sprogress = G1::BIT_PHASE_TWO; break;
            case eScene::GALLEY: Rec().sprogress = G2::ROUND_TWO; break;
            case eScene::HOLD_FUSE: Rec().sprogress = G3::MARK_PHASE_ONE; break;
            case eScene::HOLD_AFTER_BLAST: Rec().sprogress = G3::MARK_PHASE_ONE + G3::MARK_FUSE; break;
            // A progress of 1 makes the first word the current one, which is what Place and the
            // re-entry check expect.
            case eScene::WORD_LOCK: Rec().sprogress = 1; break;  // the first word
            case eScene::JIGSAW_FINISHING:
                // Every piece but the first on its home cell, upright.
                Rec() = cGameProgress();
                for (int n = 1; n < G6::PIECES; ++n) {
                    Rec().activeItems.push_back(n);
                    Rec().activeDuplicateItems.push_back(n);
                    Rec().originalActiveItems.push_back(0);
                }
                break;
            // These cases are entered with whatever record the profile already holds.
            case eScene::CABIN_DOOR:
            case eScene::JIGSAW:
            case eScene::CABIN: break;
        }
    }

    // The item hangs at the cursor as the HUD's inventory bar leaves it: only item targets take clicks.
    void Hold(cInventoryObject* item) {
        // profile is checked for null. TearDown calls Hold, and this also lets Hold run when there
        // is no profile.
        if (profile) profile->heldItem = item;
        g_itemAtCursor = item;
        // While an item is held, only components tagged TAG_ITEM_TARGET take clicks. Passing null
        // clears the filter.
        if (item) cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
        else cGUIManager::ClearInputTagFilter();
    }
    ::testing::AssertionResult ClickHolding(cInventoryObject* item, int component) {
        Hold(item);
        // The held-item event and one frame come before the click, so the scene has seen the item
        // before it is used.
        g_eventQueue.PostEvent(EV_ITEM_HELD, nullptr, -1);
        Frame();
        ::testing::AssertionResult r = Click(Menu(), component);
        // The hold is released even when the click failed; the click's result is returned only
        // afterwards.
        Hold(nullptr);
        return r;
    }

    // The object's own click, as its component posts it.
    int ObjectClickEvent() const {
        // The galley, the hold and the cabin door have components that post their own click
        // events. Every other scene uses the generic EV_OBJECT_CLICKED.
        switch (Case().scene) {
            case eScene::GALLEY: return EV_GALLEY_OBJECT_CLICK;
            case eScene::HOLD_FUSE:
            case eScene::HOLD_AFTER_BLAST: return EV_HOLD_OBJECT_CLICK;
            case eScene::CABIN_DOOR: return EV_CABINDOOR_OBJECT_CLICK;
            default: return EV_OBJECT_CLICKED;
        }
    }
    // A find started and still on its way to the panel; its id.
    int StartFind() {
        const int found = Count(EV_OBJECT_FOUND);
        const int done = Count(EV_OBJECT_FOUND_DONE);
        // Dereferences level, so it is called only where level is non-null. It returns -1 when
        // nothing is left to find.
        EXPECT_GT(level->GetManager().CountToFind(), 0);
        if (level->GetManager().CountToFind() == 0) return -1;
        cHiddenObject* object = level->GetManager().GetToFind(0);
        // Posts the click with the object's component as its data, the way a real click on that
        // component would.
        g_eventQueue.PostEvent(ObjectClickEvent(), object->GetComponent(), -1);
        Frames(2);
        // After two frames the found count has risen by exactly one and the done count has not, so
        // the find is still on its way.
        EXPECT_EQ(Count(EV_OBJECT_FOUND), found + 1);
        EXPECT_EQ(Count(EV_OBJECT_FOUND_DONE), done);
        return object->GetId();
    }

    template <class F>
    bool FramesUntil(F&& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    // A word-lock tile lifted by a click, then dropped into the slot by a click, pressed in.
    ::testing::AssertionResult Place(int tile, int slot) {
        G5& lock = As<G5>();
        // A tile's component id is its tile number. With the defaults, component 27 is clicked,
        // then component 110 for slot 0.
        if (!Click(Menu(), tile)) return ::testing::AssertionFailure() << "tile " << tile << " not clickable";
        if (!FramesUntil([&] { return lock.GetSelectedTile() == tile; }, 10))
            return ::testing::AssertionFailure() << "tile " << tile << " not lifted";
        // Forty frames separate the lift from the drop.
        Frames(40);
        if (!Click(Menu(), 110 + slot)) return ::testing::AssertionFailure() << "slot " << slot << " not clickable";
        if (!FramesUntil([&] { return lock.GetTile(tile).state == G5::TILE_IN_SLOT; }, 300))
            return ::testing::AssertionFailure() << "tile " << tile << " never pressed into slot " << slot;
        Frames(2);
        return ::testing::AssertionSuccess();
    }
    // A jigsaw piece picked up from the piles; the piece now carried.
    int PickUpAPiece() {
        G6& jigsaw = As<G6>();
        // Tries components from PIECES - 1 down to 0 and stops at the first click that leaves a
        // piece held. It returns -1 if none does. In JIGSAW_FINISHING every piece but 0 is on the
        // board, so 0 comes back.
        for (int n = G6::PIECES - 1; n >= 0 && jigsaw.GetHeldPiece() < 0; --n) {
            if (!Click(Menu(), n)) continue;
            Frames(25);
        }
        return jigsaw.GetHeldPiece();
    }

    bool IsJigsaw() const { return Case().scene == eScene::JIGSAW || Case().scene == eScene::JIGSAW_FINISHING; }
    // The last piece carried to its home cell upright and let go there: the finish begins.
    void PutTheLastPiece() {
        G6& jigsaw = As<G6>();
        // A fatal failure here returns only from this helper. Its callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(PickUpAPiece(), 0);
        PointAtWorld(jigsaw.GetCell(0).centre);
        // At most four right clicks, 40 frames apart, stopping as soon as the rotation reads 0.
        // The assertion below catches a piece that never came upright.
        for (int turn = 0; turn < 4 && jigsaw.GetPiece(0).rotation != 0; ++turn) {
            Button(WM_RBUTTONDOWN, WM_RBUTTONUP);
            Frames(40);
        }
        ASSERT_EQ(jigsaw.GetPiece(0).rotation, 0);
        // The left click drops the piece on the cell; 60 frames later piece 0 must count as
        // placed.
        Button(WM_LBUTTONDOWN, WM_LBUTTONUP);
        Frames(60);
        ASSERT_TRUE(jigsaw.IsPiecePlaced(0));
    }

    // What the scene's own class does over time, each left running.
    void StartChains() {
        switch (Case().scene) {
            // The deck waits for its first eye event, leaves a find in flight and then uses the
            // white stick on the cannon. It ends once the stroke back has begun.
            case eScene::DECK:
                ASSERT_TRUE(WaitForEvent(EV_DECK_EYE_FIRST, 1000));
                ASSERT_GE(StartFind(), 0);
                ASSERT_TRUE(ClickHolding(&white, G1::CANNON));
                ASSERT_TRUE(WaitForEvent(EV_DECK_STROKE_BACK, 200));
                break;
            case eScene::GALLEY:
                ASSERT_TRUE(WaitForEvent(EV_GALLEY_GULL_FLY, 600));
                Frames(30);
                ASSERT_TRUE(ClickHolding(&cleaver, G2::DOOR_HOTSPOT));
                ASSERT_EQ(Count(EV_ITEM_USED), 1);
                ASSERT_GE(StartFind(), 0);
                break;
            // The match is lit at the lantern and then put to the fuse. After 100 frames the fuse
            // must have ticked, so it is still burning when the scene leaves.
            case eScene::HOLD_FUSE:
                ASSERT_TRUE(WaitForEvent(EV_HOLD_DRIP, 700));
                ASSERT_GE(StartFind(), 0);
                Frames(300);
                ASSERT_TRUE(ClickHolding(&match, G3::LANTERN_HOTSPOT));
                ASSERT_TRUE(As<G3>().MatchLit());
                ASSERT_TRUE(ClickHolding(&match, G3::FUSE_HOTSPOT));
                Frames(100);
                ASSERT_GT(Count(EV_HOLD_FUSE_TICK), 0);
                break;
            case eScene::HOLD_AFTER_BLAST:
                ASSERT_TRUE(WaitForEvent(EV_HOLD_EYES_FIRST, 1500));
                ASSERT_TRUE(WaitForEvent(EV_HOLD_DRIP, 700));
                ASSERT_GE(StartFind(), 0);
                break;
            case eScene::CABIN_DOOR:
                ASSERT_TRUE(WaitForEvent(EV_CABINDOOR_RODENT, 1000));
                ASSERT_GE(StartFind(), 0);
                Frames(300);
                ASSERT_TRUE(ClickHolding(&handle, G4::MECHANISM));
                ASSERT_EQ(Count(EV_ITEM_USED_QUIET), 1);
                // The chest's click is posted directly, with the chest component as its data,
                // rather than clicked.
                g_eventQueue.PostEvent(EV_CABINDOOR_CHEST_CLICK, Component(Menu(), G4::CHEST_HOTSPOT), -1);
                Frames(2);
                break;
            case eScene::WORD_LOCK:
                // One tile is pressed into its slot and a second is lifted. The lift ticks within
                // 10 frames, so that chain is still running at the leave.
                ASSERT_TRUE(Place(kWordLockTile, kWordLockSlot));
                ASSERT_TRUE(Click(Menu(), kWordLockOtherTile));
                Frames(10);
                ASSERT_GT(Count(EV_WORDLOCK_LIFT_TICK), 0);
                break;
            case eScene::JIGSAW: {
                ASSERT_GE(PickUpAPiece(), 0);
                const int sparkles = Count(EV_JIGSAW_SPARKLE);
                Frames(20);
                ASSERT_GT(Count(EV_JIGSAW_SPARKLE), sparkles);
                break;
            }
            case eScene::JIGSAW_FINISHING:
                ASSERT_NO_FATAL_FAILURE(PutTheLastPiece());
                // The dim has begun but the finish's hold has not, so the leave lands in the
                // middle of the finish.
                ASSERT_GT(Count(EV_JIGSAW_DIM), 0);
                ASSERT_EQ(Count(EV_JIGSAW_FINISH_HELD), 0);
                break;
            case eScene::CABIN:
                // After 150 frames, a hover on the word lock's exit must post at least one exit
                // hover event.
                Frames(150);
                ASSERT_TRUE(Hover(Menu(), ISS::WORD_LOCK_EXIT));
                ASSERT_GT(Count(EV_EXIT_HOVER), 0);
                break;
        }
    }

    // Owns the instance. kit and level below point into it and are cleared by Make.
    std::unique_ptr<iCartridge> scene;
    cSceneKit* kit = nullptr;
    cHiddenObjectScene* level = nullptr;
    // Captured from the scene's description by Keep; ExpectNothingLeft checks these sounds.
    std::span<const int> sounds;
    cInventoryObject white;
    cInventoryObject cleaver;
    cInventoryObject match;
    cInventoryObject handle;
};

TEST_P(Chapter1ScenesLeaveNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter1ScenesLeaveNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    // The menu count is taken after the bounds probe is added and before entering, so after the
    // leave it must be back to this number.
    const int menus = gui->GetMenuCount();
    Prepare();
    ASSERT_TRUE(EnterScene());
    ASSERT_NE(gui->GetMenu(Menu()), nullptr);
    ASSERT_NO_FATAL_FAILURE(StartChains());
    // The kit's undone housekeeping is left first; then the leave runs as a cartridge switch does,
    // passing the case's menus.
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(*kit));
    LeaveAsASwitchDoes(Case().menus);
    ExpectNothingLeft(menus, Case().menus, sounds);
    EXPECT_TRUE(CursorFadedIn());
    // The carried piece gave the HUD's pause button back.
    if (IsJigsaw()) {
        iGUIComponent* pause = Component(MENU_HUD_PANEL, HUD_PAUSE_BUTTON);
        ASSERT_NE(pause, nullptr);
        EXPECT_TRUE(pause->IsEnabled());
    }
}

// What entering again shows of what the first visit did, through the profile.
TEST_P(Chapter1ScenesLeaveNothing, EnteredAgainItRestoresFromTheProfile) {
    Prepare();
    ASSERT_TRUE(EnterScene());
    // For hidden-object scenes the find completes within 400 frames, and then a fresh instance is
    // entered. The found object must no longer be asked for, and its component must be hidden. The
    // return skips the switch.
    if (level) {
        const int id = StartFind();
        ASSERT_GE(id, 0);
        ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
        Frames(3);
        Make();
        ASSERT_TRUE(EnterScene());
        EXPECT_FALSE(level->GetManager().IsToFind(id));
        cHiddenObject* found = level->GetManager().Find(id);
        ASSERT_NE(found, nullptr);
        ASSERT_NE(found->GetComponent(), nullptr);
        EXPECT_FALSE(found->GetComponent()->IsVisible());
        return;
    }
    switch (Case().scene) {
        case eScene::WORD_LOCK:
            ASSERT_TRUE(Place(kWordLockTile, kWordLockSlot));
            Make();
            ASSERT_TRUE(EnterScene());
            EXPECT_EQ(As<G5>().GetWordIndex(), 0);
            EXPECT_EQ(As<G5>().GetTile(kWordLockTile).slot, kWordLockSlot);
            EXPECT_EQ(As<G5>().GetTile(kWordLockTile).state, G5::TILE_IN_SLOT);
            break;
        case eScene::JIGSAW: {
            // A piece carried when it left lies on a pile again; one the record places is on the board.
            const int carried = PickUpAPiece();
            ASSERT_GE(carried, 0);
            // Uses a piece other than the carried one: 1 when piece 0 was carried, otherwise 0.
            const int placed = carried == 0 ? 1 : 0;
            const int cell = As<G6>().GetPiece(placed).homeCell;
            Make();
            // The record is written after Make and before entering, since Make does not touch the
            // profile.
            Rec().activeItems = {placed};
            Rec().activeDuplicateItems = {cell};
            Rec().originalActiveItems = {0};
            ASSERT_TRUE(EnterScene());
            EXPECT_EQ(As<G6>().GetHeldPiece(), -1);
            EXPECT_EQ(As<G6>().GetPiece(carried).currentCell, -1);
            EXPECT_TRUE(As<G6>().IsPiecePlaced(placed));
            break;
        }
        case eScene::JIGSAW_FINISHING:
            // Left half way through the finish: the board comes back whole.
            ASSERT_NO_FATAL_FAILURE(PutTheLastPiece());
            Make();
            ASSERT_TRUE(EnterScene());
            for (int n = 0; n < G6::PIECES; ++n) EXPECT_TRUE(As<G6>().IsPiecePlaced(n)) << n;
            break;
        case eScene::CABIN:
            ASSERT_TRUE(Component(Menu(), ISS::WORD_LOCK_EXIT)->IsEnabled());
            // Only the word lock is marked completed. The fresh cabin then disables that exit and
            // shows its done picture.
            profile->GetGameProgress(C, CHAPTER1_GAME5_INDEX).completed = true;
            Make();
            ASSERT_TRUE(EnterScene());
            EXPECT_FALSE(Component(Menu(), ISS::WORD_LOCK_EXIT)->IsEnabled());
            EXPECT_TRUE(Component(Menu(), ISS::WORD_LOCK_DONE_PICTURE)->IsVisible());
            break;
        // Fails any case that gets here without a check of its own.
        default: FAIL() << "no re-entry check for " << Case().name;
    }
}

TEST_P(Chapter1ScenesLeaveNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    MakeHostile(Rec());
    // The cabin reads both puzzles' records, so both are spoiled.
    if (Case().scene == eScene::CABIN) MakeHostile(Record(C, CHAPTER1_GAME6_INDEX));
    ASSERT_TRUE(EnterScene());
    EXPECT_TRUE(gui->IsMenuShown(Menu()));
    // 300 frames give any chain started from the spoiled record time to run.
    Frames(300);
    if (level) {
        std::vector<int> ids;
        for (cHiddenObject* o : level->GetManager().GetToFindList()) {
            ids.push_back(o->GetId());
            ASSERT_NE(o->GetComponent(), nullptr) << o->GetId();
        }
        std::sort(ids.begin(), ids.end());
        // The ids are sorted, so any duplicate sits next to its twin and adjacent_find reports it.
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an object asked for twice";
    }
    if (IsJigsaw()) {
        for (int n = 0; n < G6::PIECES; ++n) {
            const int cell = As<G6>().GetPiece(n).currentCell;
            // A current cell of -1 means the piece is on a pile; anything else must be a board
            // cell below PIECES.
            EXPECT_TRUE(cell >= -1 && cell < G6::PIECES) << n;
        }
    }
    if (Case().scene == eScene::WORD_LOCK) {
        for (int slot = 0; slot < G5::SLOT_COUNT; ++slot) {
            const int occupancy = As<G5>().GetSlot(slot).occupancy;
            EXPECT_TRUE(occupancy == G5::SLOT_FREE || occupancy == G5::SLOT_TILE || occupancy == G5::SLOT_GIVEN);
        }
    }
    LeaveAsASwitchDoes();
    for (int menu : Case().menus) EXPECT_EQ(gui->GetMenu(menu), nullptr) << menu;
}

// Nine cases times two HUD kinds make eighteen runs of each test.
INSTANTIATE_TEST_SUITE_P(Chapter1Scenes, Chapter1ScenesLeaveNothing,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::Values(eHud::STAND_IN, eHud::REAL)),
                         [](const ::testing::TestParamInfo<std::tuple<SceneCase, eHud>>& info) {
                             // A test's name is the case's name followed by HudName of its HUD
                             // kind.
                             return std::string(std::get<0>(info.param).name) + HudName(std::get<1>(info.param));
                         });

}  // namespace
