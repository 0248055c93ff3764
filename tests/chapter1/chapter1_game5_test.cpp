// The word lock on the scene harness: the word chosen once per profile with its given letter, the
// placed tiles restored from the game record (hostile records included), the puzzle solved by real
// clicks with the sink depth and sound of right and wrong letters, tiles lifted, returned and taken out,
// the open lock on re-entry, the compass flown to the HUD, and the skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game5.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "chapter1/Chapter1SceneTest.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using Lock = cChapter1Game5;

// MENU is shorthand for the level's menu id in Click and Hover calls.
constexpr int MENU = MENU_CHAPTER1_GAME5;
// How far a slot's piece sinks when a tile is pressed in: RIGHT_SINK when the tile's letters match
// the slot's letter, WRONG_SINK otherwise. Tests compare PieceY before and after within 1e-3.
constexpr float RIGHT_SINK = 0.03f;
constexpr float WRONG_SINK = 0.003f;

// The letters each picture stands for (the sample data's table): every code word can be spelt.
const std::vector<std::pair<const wchar_t*, const wchar_t*>> kNames = {
    {L"gravestone", L"g"}, {L"penguin", L"p"},    {L"mushroom", L"m"},  {L"anchor", L"a"},
    {L"owl", L"o"},        {L"bee", L"b"},        {L"butterfly", L"b"}, {L"nut", L"n"},
    {L"turtle", L"t"},     {L"eye", L"ie"},       {L"jaws", L"j"},      {L"flamingo", L"f"},
    {L"ballerina", L"b"},  {L"chest", L"c"},      {L"skull", L"s"},     {L"horseshoe", L"h"},
    {L"wolf", L"w"},       {L"ace", L"a"},        {L"crescent moon", L"c"}, {L"iceberg", L"i"},
    {L"tooth", L"t"},      {L"onion", L"o"},      {L"watermelon", L"w"}, {L"dragon", L"d"},
    {L"cow", L"c"},        {L"ladybird", L"l"},   {L"kangaroo", L"k"},  {L"raven", L"r"},
    {L"knight", L"n"},     {L"nose", L"n"},
};

// The tile for every slot but the given one, per word.
using Solution = std::vector<std::pair<int, int>>;  // {tile, slot}
// Per word index, the {tile, slot} moves that fill every slot except the given one. Word 0 skips
// slot 3, word 1 skips 6, word 2 skips 3 and word 3 skips 5.
const Solution kSolutions[Lock::WORD_COUNT] = {
    {{27, 0}, {18, 1}, {35, 2}, {17, 4}, {30, 5}, {29, 6}, {24, 7}},  // atlantis
    {{10, 0}, {19, 1}, {37, 2}, {14, 3}, {17, 4}, {29, 5}, {31, 7}},  // geronimo
    {{11, 0}, {14, 1}, {24, 2}, {29, 4}, {33, 5}, {31, 6}, {17, 7}},  // poseidon
    {{21, 0}, {27, 1}, {17, 2}, {33, 3}, {13, 4}, {10, 6}, {14, 7}},  // fandango
};

// Fixture owning the level through a unique_ptr, so every entry constructs a new instance whose
// constructor reads the names file again.
class Chapter1Game5Test : public cChapter1SceneTest {
protected:
    Chapter1Game5Test() : cChapter1SceneTest(MENU_CHAPTER1_GAME5, CHAPTER1_GAME5_INDEX) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0game4task0", L"Open the lock"}},
                                            .dialogs = {{L"stage04dialog0", L"This letter is given"}}}));
        // The tutorial is skipped for every test.
        profile->skipTutorial = true;
        WriteNames(kNames);
    }
    void TearDown() override {
        cSceneHarness::Leave();
        // The scene is destroyed only after the harness has left it, so nothing still entered
        // refers to a freed level.
        scene.reset();
        cSceneHarness::TearDown();
    }

    // The names table where the level's constructor reads it (no archive: the disk).
    void WriteNames(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& names) {
        // Writes the names to data/text/c0s5names.txt under the test folder. The level reads this
        // file from disk when it is constructed, so it must be written before EnterLock.
        std::vector<twtools::KeyValue> lines;
        for (const auto& [key, value] : names) lines.push_back({key, value});
        const std::filesystem::path folder = m_dir / "data" / "text";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(twtools::WriteKeyValueFile((folder / "c0s5names.txt").string(), lines));
    }

    // A new level (its constructor reads the names) entered with the record as it stands.
    ::testing::AssertionResult EnterLock() {
        // The current instance is left before being replaced, since make_unique destroys the old
        // scene when the pointer is reassigned.
        cSceneHarness::Leave();
        scene = std::make_unique<Lock>();
        return Enter(*scene, CART_CHAPTER1_GAME5);
    }
    ::testing::AssertionResult EnterWord(int word, int extraBits = 0) {
        // Replaces sprogress with the word's bit plus any extra bits, and keeps the rest of the
        // record. For example, EnterWord(2, SOLVED_BIT) gives 4 | SOLVED_BIT.
        Rec().sprogress = (1 << word) | extraBits;
        return EnterLock();
    }

    // Slot n's piece is component 120+n. Its click hotspot is 110+n and its mark emitter is 100+n.
    float PieceY(int slot) const { return Part(120 + slot)->GetPosition().y; }

    // Frames until the condition holds; false after maxFrames.
    template <class F>
    bool FramesUntil(F&& done, int maxFrames) {
        // The condition is checked before each frame and once more after the last. So it is tested
        // maxFrames+1 times, and with zero frames it is still checked once.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // A tile lifted by a click, then dropped into the slot by a click; true once it is pressed in.
    ::testing::AssertionResult Place(int tile, int slot) {
        // A placement runs in steps: click the tile, wait up to 10 frames for the selection
        // (clicks are handled on the next frame), give the lift 40 frames, click the slot's
        // hotspot, wait up to 300 frames for TILE_IN_SLOT, then run 2 more frames.
        if (!Click(MENU, tile)) return ::testing::AssertionFailure() << "tile " << tile << " not clickable";
        if (!FramesUntil([&] { return scene->GetSelectedTile() == tile; }, 10))
            return ::testing::AssertionFailure() << "tile " << tile << " not lifted";
        Frames(40);
        if (!Click(MENU, 110 + slot)) return ::testing::AssertionFailure() << "slot " << slot << " not clickable";
        if (!FramesUntil([&] { return scene->GetTile(tile).state == Lock::TILE_IN_SLOT; }, 300))
            return ::testing::AssertionFailure() << "tile " << tile << " never pressed into slot " << slot;
        Frames(2);
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<Lock> scene;
};

// ---------------------------------------------------------------------------------------------
// The word

struct WordCase {
    int sprogressIn;
    int word;
    int sprogressOut;
};

TEST_F(Chapter1Game5Test, TheWordComesFromTheRecordsHighestWordBitAndTheOthersAreCleared) {
    // Only bits 0 to 3 choose the word. The highest of them wins and the lower ones are cleared,
    // while 16 and 0x20 survive. For example, {2|4} gives word 2 with 4 left, and {1|8|16} gives
    // word 3 with 8|16 left.
    const WordCase cases[] = {
        {1, 0, 1}, {2, 1, 2}, {4, 2, 4}, {8, 3, 8},
        {2 | 4, 2, 4},             // two bits: the highest
        {1 | 8 | 16, 3, 8 | 16},   // the open lock stays
        {0x20 | 2, 1, 0x20 | 2},   // bits above 4 are not the lock's
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.sprogressIn);
        Rec() = cGameProgress();
        Rec().sprogress = c.sprogressIn;
        ASSERT_TRUE(EnterLock());
        EXPECT_EQ(scene->GetWordIndex(), c.word);
        EXPECT_EQ(Rec().sprogress, c.sprogressOut);
    }
}

TEST_F(Chapter1Game5Test, AFirstVisitDrawsOneWordAndEveryLaterVisitKeepsIt) {
    for (unsigned s : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(s);
        Rec() = cGameProgress();
        srand(s);
        ASSERT_TRUE(EnterLock());
        const int word = scene->GetWordIndex();
        ASSERT_GE(word, 0);
        ASSERT_LT(word, Lock::WORD_COUNT);
        // After a first visit the record holds exactly the drawn word's bit.
        EXPECT_EQ(Rec().sprogress, 1 << word);
        // A different seed on re-entry would draw differently, so an unchanged word shows it came
        // from the record.
        srand(s + 100);
        ASSERT_TRUE(EnterLock());
        EXPECT_EQ(scene->GetWordIndex(), word);
    }
}

TEST_F(Chapter1Game5Test, TheGivenLetterHasItsPieceMovedItsTipAndNoMarkAndItsTileIsOutOfPlay) {
    for (int word = 0; word < Lock::WORD_COUNT; ++word) {
        SCOPED_TRACE(word);
        const Lock::CodeWord& w = Lock::kWords[static_cast<size_t>(word)];
        ASSERT_TRUE(EnterWord(word));
        // Each word's entry names its given slot, the position its piece moves to, and the tile
        // taken out of play.
        EXPECT_EQ(scene->GetSlot(w.given).occupancy, Lock::SLOT_GIVEN);
        const D3DXVECTOR2 at = Part(120 + w.given)->GetPosition();
        EXPECT_FLOAT_EQ(at.x, w.pieceX);
        EXPECT_FLOAT_EQ(at.y, w.pieceY);
        const iGUIComponent* hotspot = Part(110 + w.given);
        // The given slot's hotspot posts a location hover and a given-held event on hold, instead
        // of the slot events the free hotspots post.
        EXPECT_EQ(hotspot->GetEventId(iGUIComponent::EVENT_HOVER), EV_LOCATION_HOVER);
        EXPECT_EQ(hotspot->GetEventId(iGUIComponent::EVENT_HOLD), EV_WORDLOCK_GIVEN_HELD);
        EXPECT_FALSE(Shown(w.removedTile));
        EXPECT_FALSE(Enabled(w.removedTile));

        // Lifting a tile marks the free slots only.
        const int tile = kSolutions[word][0].first;
        ASSERT_TRUE(Click(MENU, tile));
        Frames(3);
        for (int n = 0; n < Lock::SLOT_COUNT; ++n) {
            // Slot marks are particle emitters. While a tile is lifted, every one is active except
            // the given slot's.
            const auto* mark = dynamic_cast<iParticleEmitter*>(Part(100 + n));
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->IsActive(), n != w.given) << "slot " << n;
        }
    }

    // Holding the given slot opens its tip.
    ASSERT_TRUE(EnterWord(0));
    ClearRecordedEvents();
    ASSERT_TRUE(Hold(MENU, 110 + 3, 3));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back().text, L"This letter is given");
    EXPECT_EQ(tips.back().info.height, 125);
}

TEST_F(Chapter1Game5Test, ATileOffersAtMostTheFirstThreeLettersOfItsName) {
    // A tile keeps at most the first three characters of its name, as written. "nigh" becomes
    // "nig" and "NOSEY" becomes "NOS", and letterCount equals the kept length.
    struct Case {
        const wchar_t* key;
        int tile;
        const wchar_t* value;
        const wchar_t* letters;
    };
    const Case cases[] = {
        {L"skull", 24, L"s", L"s"},
        {L"eye", 19, L"ie", L"ie"},
        {L"raven", 37, L"rav", L"rav"},
        {L"knight", 38, L"nigh", L"nig"},
        {L"nose", 39, L"NOSEY", L"NOS"},
    };
    // Copies the table and overwrites the value of each listed key. Every other name stays as in
    // kNames.
    auto names = kNames;
    for (auto& [key, value] : names)
        for (const Case& c : cases)
            if (std::wstring(key) == c.key) value = c.value;
    WriteNames(names);
    ASSERT_TRUE(EnterWord(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        const Lock::LetterTile& tile = scene->GetTile(c.tile);
        EXPECT_EQ(std::wstring(tile.letters), c.letters);
        EXPECT_EQ(tile.letterCount, static_cast<int>(std::wstring(c.letters).size()));
    }
    // With every name present, the missing-name report site stays silent.
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cchapter1game5", 109), 0);
}

// ---------------------------------------------------------------------------------------------
// Restoring placed tiles

struct RestoreCase {
    const char* name;
    // The tile ids and the slot ids are parallel lists stored in the record.
    std::vector<int> tiles;     // activeItems
    std::vector<int> slots;     // activeDuplicateItems
    Solution restored;          // {tile, slot} standing afterwards
    // How many entries the entry step must report and drop.
    int dropped;                // entries reported and dropped
};

TEST_F(Chapter1Game5Test, PlacedTilesComeBackFromTheRecordAndHostileEntriesAreDropped) {
    // Valid tiles run from FIRST_TILE to 39 and valid slots from 0 to 7. Unequal lists drop the
    // unpaired entries. A repeated slot or tile keeps only its first pairing. Pairings that use
    // the given slot or the tile out of play are dropped, as are ids out of range. For example,
    // {9, 40, -1, 18} keeps only 18, with three reports.
    const RestoreCase cases[] = {
        {"two tiles", {18, 35}, {1, 2}, {{18, 1}, {35, 2}}, 0},
        {"a wrong letter too", {18, 10}, {1, 0}, {{18, 1}, {10, 0}}, 0},
        {"lists of unequal length", {18, 35}, {1}, {{18, 1}}, 1},
        {"tiles out of range", {9, 40, -1, 18}, {0, 0, 0, 1}, {{18, 1}}, 3},
        {"slots out of range", {18, 35, 30}, {8, -1, 5}, {{30, 5}}, 2},
        {"a slot twice", {18, 30}, {1, 1}, {{18, 1}}, 1},
        {"a tile twice", {18, 18}, {1, 5}, {{18, 1}}, 1},
        {"the given slot", {18, 35}, {3, 2}, {{35, 2}}, 1},
        {"the tile out of play", {13, 35}, {0, 2}, {{35, 2}}, 1},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().activeItems = c.tiles;
        Rec().activeDuplicateItems = c.slots;
        // The log accumulates across cases, so reports are counted as a difference from the count
        // taken before entry.
        const int errorsBefore = CountErrorReportsAt(LogLines(), "cChapter1Game5", 1210);
        ASSERT_TRUE(EnterWord(0));
        EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter1Game5", 1210) - errorsBefore, c.dropped);

        std::vector<int> tiles, slots;
        for (const auto& [tile, slot] : c.restored) {
            SCOPED_TRACE(tile);
            EXPECT_EQ(scene->GetTile(tile).slot, slot);
            EXPECT_EQ(scene->GetTile(tile).state, Lock::TILE_IN_SLOT);
            EXPECT_EQ(scene->GetSlot(slot).occupancy, Lock::SLOT_TILE);
            EXPECT_TRUE(scene->GetSlot(slot).settled);
            EXPECT_FALSE(Enabled(110 + slot));
            EXPECT_TRUE(Enabled(tile));  // a click takes it out again
            // Bottom centre on the slot, then sunk by its letter's depth.
            const float sink = scene->SlotOffersWordLetter(slot) ? RIGHT_SINK : WRONG_SINK;
            iGUIComponent* t = Part(tile);
            EXPECT_NEAR(t->GetCenter().y, scene->PlacementPoint(slot, t->GetSize().y).y - sink, 1e-4);
            tiles.push_back(tile);
            slots.push_back(slot);
        }
        int standing = 0;
        // Counts every tile standing in a slot, so an entry that was dropped but still placed
        // would be caught.
        for (int id = Lock::FIRST_TILE; id < 40; ++id) standing += scene->GetTile(id).slot >= 0;
        EXPECT_EQ(standing, static_cast<int>(c.restored.size()));
        // The record now holds what stands, so taking a tile out finds it.
        EXPECT_EQ(Rec().activeItems, tiles);
        EXPECT_EQ(Rec().activeDuplicateItems, slots);
    }
}

TEST_F(Chapter1Game5Test, AStaleRestoreOrHostilePostsFindNothing) {
    ASSERT_TRUE(EnterWord(0));
    // A null pointer, a tile id out of range, and a valid tile with slot 9 are each posted as
    // restore requests. None may place anything.
    int outOfRange = 45;
    int fine = 18;
    g_eventQueue.PostEvent(EV_WORDLOCK_RESTORE, nullptr, 1);
    g_eventQueue.PostEvent(EV_WORDLOCK_RESTORE, &outOfRange, 1);
    g_eventQueue.PostEvent(EV_WORDLOCK_RESTORE, &fine, 9);
    // foreign points to a plain int, not to a component, so every handler must ignore these posts.
    int foreign = 0;
    for (int id : {EV_WORDLOCK_SLOT_CLICK, EV_WORDLOCK_TAKE_OUT, EV_WORDLOCK_ARRIVED, EV_WORDLOCK_PRESSED,
                   EV_WORDLOCK_HOME, EV_WORDLOCK_LETTER_RISE, EV_WORDLOCK_TO_FRONT, EV_OBJECT_ARRIVED})
        g_eventQueue.PostEvent(id, &foreign, 2);
    Frames(5);
    for (int id = Lock::FIRST_TILE; id < 40; ++id) EXPECT_EQ(scene->GetTile(id).slot, -1) << id;
    EXPECT_TRUE(Rec().activeItems.empty());
    EXPECT_FALSE(Rec().completed);
}

// ---------------------------------------------------------------------------------------------
// Solving by moves

struct SolveCase {
    const char* name;
    int word;
    // When the names table is written in capitals, the word still opens but the pieces sink
    // shallow.
    bool upperCase;  // the names table in capitals: the word still opens, the pieces sink shallow
};

TEST_F(Chapter1Game5Test, TheRightLettersInAnyOrderOpenTheLockAndTheCompassCompletesTheLevel) {
    const SolveCase cases[] = {
        {"atlantis", 0, false},
        {"fandango, placed backwards", 3, false},
        {"geronimo, capital letters", 1, true},
    };
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        // Capitalised copies are kept alive in upper, and the reserve stops reallocation from
        // invalidating earlier c_str pointers that names still holds.
        if (c.upperCase) {
            auto names = kNames;
            std::vector<std::wstring> upper;
            upper.reserve(names.size());
            for (auto& [key, value] : names) {
                upper.push_back(value);
                for (wchar_t& ch : upper.back()) ch = static_cast<wchar_t>(std::towupper(ch));
                value = upper.back().c_str();
            }
            WriteNames(names);
        } else {
            WriteNames(kNames);
        }
        ASSERT_TRUE(EnterWord(c.word));
        spy->Clear();
        Solution moves = kSolutions[c.word];
        // Word 3 is placed in reverse order to show that the order of placement does not matter.
        if (c.word == 3) std::reverse(moves.begin(), moves.end());

        for (size_t i = 0; i < moves.size(); ++i) {
            const auto [tile, slot] = moves[i];
            SCOPED_TRACE(tile);
            const float before = PieceY(slot);
            ASSERT_TRUE(Place(tile, slot));
            // The last move is not checked for sinking, because it solves the lock and starts the
            // letters rising.
            if (i + 1 < moves.size()) {
                // Capitalised letters count as wrong and sink shallow, yet the lock still sets
                // SOLVED_BIT.
                EXPECT_NEAR(PieceY(slot), before - (c.upperCase ? WRONG_SINK : RIGHT_SINK), 1e-3);
                EXPECT_EQ(Rec().sprogress & Lock::SOLVED_BIT, 0);
            }
        }
        EXPECT_EQ(Rec().activeItems.size(), moves.size());
        EXPECT_EQ(Rec().sprogress & Lock::SOLVED_BIT, Lock::SOLVED_BIT);

        // The letters rise one after another with their sound (right letters only), then the door.
        ASSERT_TRUE(WaitForEvent(EV_WORDLOCK_DOOR, 400, 0));
        Frames(120);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_WORDLOCK_DOOR), 1);
        // Each right tile plays the put sound twice, once when it is pressed in and once when its
        // letter rises. Capitalised tiles play none.
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_WORDLOCK_PUT),
                  c.upperCase ? 0 : 2 * static_cast<int>(moves.size()));
        // After the door, parts 200 and 201 are shown, and 201, the clickable compass, is at full
        // alpha.
        EXPECT_TRUE(Shown(200));
        EXPECT_TRUE(Shown(201));
        EXPECT_FLOAT_EQ(Part(201)->GetAlpha(), 1.0f);
        for (const auto& [tile, slot] : moves) {
            EXPECT_FALSE(Enabled(tile));
            EXPECT_FALSE(Enabled(110 + slot));
        }
        EXPECT_FALSE(Rec().completed);

        // The compass flies to the HUD like a found object; its arrival completes the level.
        ClearRecordedEvents();
        ASSERT_TRUE(Click(MENU, 201));
        ASSERT_TRUE(WaitForEvent(EV_STAGE_COMPLETE, 300, 0));
        // The compass itself is the found object. It is followed by stage 4 completion and a save,
        // ending with found-done.
        ExpectInOrder({{EV_OBJECT_FOUND, Part(201), ANY},
                       {EV_OBJECT_ARRIVED},
                       {EV_LEVEL_INACTIVE},
                       {EV_PROGRESS_NOTICE},
                       {EV_STAGE_COMPLETE, ANY, 4},
                       {EV_SAVE_ALL},
                       {EV_OBJECT_FOUND_DONE}});
        EXPECT_TRUE(Rec().completed);
        EXPECT_FALSE(Shown(201));
        // A second arrival finds no compass on its way.
        g_eventQueue.PostEvent(EV_OBJECT_ARRIVED, nullptr, -1);
        EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    }
}

TEST_F(Chapter1Game5Test, ARightLetterSinksDeepWithAClickAndAWrongOneShallowWithAnotherSound) {
    ASSERT_TRUE(EnterWord(0));
    spy->Clear();
    const float right = PieceY(0);
    // Tile 27 in slot 0 is a right letter for word 0, so it sinks deep and plays the put sound.
    ASSERT_TRUE(Place(27, 0));  // "a"
    EXPECT_NEAR(PieceY(0), right - RIGHT_SINK, 1e-3);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_WORDLOCK_PUT), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_WORDLOCK_PUT_WRONG), 0);
    EXPECT_TRUE(scene->SlotOffersWordLetter(0));

    const float wrong = PieceY(1);
    // Tile 10 in slot 1 is a wrong letter, so it sinks shallow and plays the wrong-letter sound.
    ASSERT_TRUE(Place(10, 1));  // "g" where "t" belongs
    EXPECT_NEAR(PieceY(1), wrong - WRONG_SINK, 1e-3);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_WORDLOCK_PUT_WRONG), 1);
    EXPECT_FALSE(scene->SlotOffersWordLetter(1));
    // The record lists tiles and slots in the order they were placed.
    EXPECT_EQ(Rec().activeItems, (std::vector<int>{27, 10}));
    EXPECT_EQ(Rec().activeDuplicateItems, (std::vector<int>{0, 1}));
}

TEST_F(Chapter1Game5Test, ThePointerRestingOnThePieceAboveARightTileRaisesBothUntilItLeaves) {
    ASSERT_TRUE(EnterWord(0));
    ASSERT_TRUE(Place(27, 0));  // right
    ASSERT_TRUE(Place(10, 1));  // wrong
    // For each slot, the hover lift expected: 0.03 for the right tile and 0 for the wrong one.
    const struct {
        int slot, tile;
        float lift;
    } cases[] = {{0, 27, 0.03f}, {1, 10, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Component 5000+slot is the hover area over the slot's piece.
        ASSERT_TRUE(Hover(MENU, 5000 + c.slot));
        Frames(10);
        EXPECT_FLOAT_EQ(Part(c.tile)->GetOffset().y, 0.0f);  // not before 0.25 s
        Frames(30);
        EXPECT_NEAR(Part(c.tile)->GetOffset().y, c.lift, 1e-6);
        EXPECT_NEAR(Part(120 + c.slot)->GetOffset().y, c.lift, 1e-6);
        // Moving the pointer away drops both the tile and its piece back to zero offset within two
        // frames.
        PointAt(400, 20);
        Frames(2);
        EXPECT_FLOAT_EQ(Part(c.tile)->GetOffset().y, 0.0f);
        EXPECT_FLOAT_EQ(Part(120 + c.slot)->GetOffset().y, 0.0f);
    }
}

TEST_F(Chapter1Game5Test, ClicksLiftOnTheNextFrameReturnAndSwapTilesAndTheRightButtonReturns) {
    ASSERT_TRUE(EnterWord(0));
    const D3DXVECTOR2 home = Part(27)->GetCenter();

    // A click on a slot with nothing lifted does nothing.
    ASSERT_TRUE(Click(MENU, 110));
    Frames(50);
    EXPECT_EQ(scene->GetSlot(0).occupancy, Lock::SLOT_FREE);

    // Nor on the given slot (its letter is there) with a tile lifted.
    ASSERT_TRUE(Click(MENU, 27));
    Frames(40);
    // Clicking the given slot with tile 27 lifted is ignored. The tile stays selected and
    // unplaced.
    ASSERT_TRUE(Click(MENU, 110 + 3));
    Frames(50);
    EXPECT_EQ(scene->GetSelectedTile(), 27);
    EXPECT_EQ(scene->GetSlot(3).occupancy, Lock::SLOT_GIVEN);
    EXPECT_EQ(scene->GetTile(27).slot, -1);
    // Clicking the lifted tile again sends it home. It is disabled while it moves, so the wait
    // ends when it is enabled again.
    ASSERT_TRUE(Click(MENU, 27));
    ASSERT_TRUE(FramesUntil([&] { return Enabled(27); }, 100));

    // The click is handled on the frame after it.
    ClearRecordedEvents();
    // Posting the click directly shows the selection is unchanged until the next Frame.
    g_eventQueue.PostEvent(EV_WORDLOCK_TILE_CLICK, Part(27), -1);
    EXPECT_EQ(scene->GetSelectedTile(), -1);
    Frame();
    EXPECT_EQ(scene->GetSelectedTile(), 27);
    Frames(40);
    // After 40 frames the lifted tile's centre y has moved more than 0.02 from home.
    EXPECT_GT(Part(27)->GetCenter().y, home.y + 0.02f);

    // A second click returns it home.
    ASSERT_TRUE(Click(MENU, 27));
    EXPECT_EQ(scene->GetSelectedTile(), -1);
    ASSERT_TRUE(FramesUntil([&] { return Enabled(27); }, 100));
    EXPECT_NEAR(Part(27)->GetCenter().y, home.y, 1e-4);

    // A click on another tile returns the first and lifts the second.
    ASSERT_TRUE(Click(MENU, 27));
    Frames(40);
    ASSERT_EQ(scene->GetSelectedTile(), 27);
    // Clicking another tile selects the new one at once and sends the first home.
    ASSERT_TRUE(Click(MENU, 18));
    EXPECT_EQ(scene->GetSelectedTile(), 18);
    ASSERT_TRUE(FramesUntil([&] { return Enabled(27); }, 100));
    EXPECT_NEAR(Part(27)->GetCenter().y, home.y, 1e-4);

    // The right button returns the lifted tile.
    Frames(40);
    ASSERT_TRUE(RightClick(MENU, 18));
    EXPECT_EQ(scene->GetSelectedTile(), -1);
}

TEST_F(Chapter1Game5Test, ATileTakenOutRisesFliesHomeAndFreesItsSlotAndItsRecord) {
    ASSERT_TRUE(EnterWord(0));
    const D3DXVECTOR2 home = Part(18)->GetCenter();
    const float piece = PieceY(1);
    ASSERT_TRUE(Place(18, 1));
    ASSERT_TRUE(Place(35, 2));
    // Clicking a placed tile takes it out. Its slot becomes free and unsettled, hotspot 111 is
    // enabled again, and the record drops the pair straight away, before the tile flies home.
    ASSERT_TRUE(Click(MENU, 18));
    Frames(2);
    EXPECT_EQ(scene->GetTile(18).slot, -1);
    EXPECT_EQ(scene->GetSlot(1).occupancy, Lock::SLOT_FREE);
    EXPECT_FALSE(scene->GetSlot(1).settled);
    EXPECT_TRUE(Enabled(111));
    EXPECT_EQ(Rec().activeItems, (std::vector<int>{35}));
    EXPECT_EQ(Rec().activeDuplicateItems, (std::vector<int>{2}));
    ASSERT_TRUE(FramesUntil([&] { return Enabled(18); }, 300));
    EXPECT_EQ(scene->GetTile(18).state, Lock::TILE_HOME);
    EXPECT_NEAR(Part(18)->GetCenter().x, home.x, 1e-4);
    EXPECT_NEAR(Part(18)->GetCenter().y, home.y, 1e-4);
    // The slot's piece returns to its height from before the placement.
    EXPECT_NEAR(PieceY(1), piece, 1e-3);

    // A record that lost the tile meanwhile keeps its lists and says so.
    Rec().activeItems = {30};
    Rec().activeDuplicateItems = {6};
    ASSERT_TRUE(Click(MENU, 35));
    Frames(2);
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter1Game5", 1050), 1);
    EXPECT_EQ(Rec().activeItems, (std::vector<int>{30}));
}

// ---------------------------------------------------------------------------------------------
// Coming back, skipping, leaving

TEST_F(Chapter1Game5Test, ASolvedLockComesBackOpenWithItsLettersRaisedAndNoSound) {
    Rec() = cGameProgress();
    // The record holds all seven pairs of word 2, and SOLVED_BIT is added when entering.
    for (const auto& [tile, slot] : kSolutions[2]) {
        Rec().activeItems.push_back(tile);
        Rec().activeDuplicateItems.push_back(slot);
    }
    spy->Clear();
    ASSERT_TRUE(EnterWord(2, Lock::SOLVED_BIT));
    // A lock that is already solved opens on entry without any sound.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
    EXPECT_TRUE(Shown(200));
    EXPECT_TRUE(Shown(201));
    EXPECT_TRUE(Enabled(201));
    EXPECT_FLOAT_EQ(Part(201)->GetAlpha(), 1.0f);
    for (const auto& [tile, slot] : kSolutions[2]) {
        SCOPED_TRACE(tile);
        EXPECT_FALSE(Enabled(tile));
        EXPECT_FALSE(Enabled(110 + slot));
        // Sunk by 0.03, raised by 0.03: where the placement puts it.
        iGUIComponent* t = Part(tile);
        // The 0.03 sink and the 0.03 rise cancel out, so the centre lies on the placement point.
        EXPECT_NEAR(t->GetCenter().y, scene->PlacementPoint(slot, t->GetSize().y).y, 1e-4);
    }
    // Only the compass area takes input: a click there completes.
    ClearRecordedEvents();
    ASSERT_TRUE(Click(MENU, 201));
    ASSERT_TRUE(WaitForEvent(EV_STAGE_COMPLETE, 300, 0));
    EXPECT_TRUE(Rec().completed);
}

TEST_F(Chapter1Game5Test, ASkipCompletesAtOnceWithoutOpeningTheLock) {
    ASSERT_TRUE(EnterWord(1));
    // One tile is placed before the skip, so the skip is shown to ignore a partly solved lock.
    ASSERT_TRUE(Place(10, 0));
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 4}, {EV_SAVE_ALL}});
    EXPECT_TRUE(Rec().completed);
    // A skip completes the stage without setting SOLVED_BIT, showing the door or compass, or
    // posting the door event.
    EXPECT_EQ(Rec().sprogress & Lock::SOLVED_BIT, 0);
    EXPECT_FALSE(Shown(200));
    EXPECT_FALSE(Shown(201));
    Frames(100);
    EXPECT_EQ(Count(EV_WORDLOCK_DOOR), 0);
}

TEST_F(Chapter1Game5Test, TheWayOutLeadsToTheDeckOnlyWhenTheJigsawIsCompletedToo) {
    struct Case {
        bool lockDone;
        bool jigsawDone;
        int exit;
    };
    const Case cases[] = {
        {false, false, EV_CHAPTER1_TO_ISS},
        {true, false, EV_CHAPTER1_TO_ISS},
        {false, true, EV_CHAPTER1_TO_ISS},
        {true, true, EV_CHAPTER1_TO_GAME1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lockDone << c.jigsawDone);
        Rec() = cGameProgress();
        Rec().completed = c.lockDone;
        // The jigsaw's record, game 6, is reset and flagged for each case. Only both records
        // completed lead to the deck.
        profile->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME6_INDEX) = cGameProgress();
        profile->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME6_INDEX).completed = c.jigsawDone;
        ASSERT_TRUE(EnterWord(0));
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        ASSERT_TRUE(WaitForEvent(c.exit, 200, 0));
        EXPECT_EQ(Count(EV_CHAPTER1_TO_ISS) + Count(EV_CHAPTER1_TO_GAME1), 1);
    }
}

TEST_F(Chapter1Game5Test, LeavingWithALiftedTileLeavesNoSparkleAndTheTilesStayInTheirSlots) {
    ASSERT_TRUE(EnterWord(0));
    ASSERT_TRUE(Place(27, 0));
    // Lifts tile 18 after 27 has been placed, so a lift animation is running when the level is
    // left.
    ASSERT_TRUE(Click(MENU, 18));
    Frames(10);
    ASSERT_GT(Count(EV_WORDLOCK_LIFT_TICK), 0);
    cSceneHarness::Leave();
    ClearRecordedEvents();
    // For 100 frames after leaving, no lift, flight or bob event may be posted.
    Frames(100);
    EXPECT_EQ(Count(EV_WORDLOCK_LIFT_TICK) + Count(EV_WORDLOCK_FLIGHT_TICK), 0);
    EXPECT_EQ(Count(EV_WORDLOCK_BOB_UP_DONE) + Count(EV_WORDLOCK_BOB_DOWN_DONE), 0);

    ASSERT_TRUE(EnterLock());
    // On re-entry, 27 is back in slot 0 from the record, while the lifted tile 18 is home and
    // nothing is selected.
    EXPECT_EQ(scene->GetTile(27).slot, 0);
    EXPECT_EQ(scene->GetTile(18).slot, -1);
    EXPECT_EQ(scene->GetSelectedTile(), -1);
    Frames(20);
    EXPECT_EQ(Count(EV_WORDLOCK_LIFT_TICK), 0);
}

TEST_F(Chapter1Game5Test, LeavingWhileTheLettersRiseLeavesNothingBehind) {
    Rec() = cGameProgress();
    const Solution& moves = kSolutions[0];
    // All moves but the last are put in the record, so a single placement solves the lock.
    for (size_t i = 0; i + 1 < moves.size(); ++i) {
        Rec().activeItems.push_back(moves[i].first);
        Rec().activeDuplicateItems.push_back(moves[i].second);
    }
    ASSERT_TRUE(EnterWord(0));
    ASSERT_TRUE(Place(moves.back().first, moves.back().second));
    ASSERT_EQ(Rec().sprogress & Lock::SOLVED_BIT, Lock::SOLVED_BIT);
    // The lock is solved, but the door waits for the letters to finish rising.
    ASSERT_EQ(Count(EV_WORDLOCK_DOOR), 0);  // still waiting for the letters

    spy->Clear();
    cSceneHarness::Leave();
    EXPECT_EQ(gui->GetMenu(MENU), nullptr);
    // Leaving mid-rise unloads each of the three sounds exactly once.
    for (int sound : {SOUND_WORDLOCK_PUT, SOUND_WORDLOCK_PUT_WRONG, SOUND_WORDLOCK_DOOR})
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_UNLOAD, sound), 1) << sound;
    ClearRecordedEvents();
    // 6000 frames give every pending timer time to post if it had survived Leave.
    Frames(6000);
    for (int id : {EV_WORDLOCK_LETTER_RISE, EV_WORDLOCK_DOOR, EV_WORDLOCK_DUST, EV_WORDLOCK_PRESSED,
                   EV_WORDLOCK_FLIGHT_TICK, EV_WORDLOCK_LIFT_TICK, EV_WORDLOCK_TO_FRONT})
        EXPECT_EQ(Count(id), 0) << id;

    // Coming back shows the open lock.
    ASSERT_TRUE(EnterLock());
    EXPECT_TRUE(Shown(201));
    EXPECT_TRUE(Enabled(201));
}

TEST_F(Chapter1Game5Test, AMissingPictureNameIsReportedAndThatTileCanNeverCompleteTheWord) {
    auto names = kNames;
    // Without the "ace" name, tile 27 has no letters (letterCount 0), and the missing name is
    // reported once.
    std::erase_if(names, [](const auto& n) { return std::wstring(n.first) == L"ace"; });
    WriteNames(names);
    ASSERT_TRUE(EnterWord(0));
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cchapter1game5", 109), 1);
    EXPECT_EQ(scene->GetTile(27).letterCount, 0);
    const float piece = PieceY(0);
    // Every placement succeeds, but tile 27 counts as wrong. Slot 0 sinks shallow and the lock
    // never sets SOLVED_BIT.
    for (const auto& [tile, slot] : kSolutions[0]) ASSERT_TRUE(Place(tile, slot));
    Frames(100);
    EXPECT_EQ(Rec().sprogress & Lock::SOLVED_BIT, 0);
    EXPECT_NEAR(PieceY(0), piece - WRONG_SINK, 1e-3);
}

}  // namespace
