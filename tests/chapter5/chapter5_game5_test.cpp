// The picture-guessing game on the scene harness: the drawn game of fifteen with the map last, the
// first picture hidden, strokes by clicks uncovering it and what each costs (survivor: the tutorial
// tip, then 20 s; relaxed: the pointer's wandering chain), right and wrong names, the reveal button,
// the order kept in the record (and a hostile one refused), the map's naming held until the island
// map closes, the skip, the click-rate reset, a catalogue with a missing name, a picture that could
// not be loaded, and the scene leaving nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/cPAKFileManager.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexelLock.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game5.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "support/ChapterSceneTest.h"
#include "support/ClickAreas.h"
#include "support/GameDataFixtures.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/ShownPictures.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/SampleDataSet.h"

namespace {

using namespace twtest;
using Guess = cChapter5Game5;

// Short aliases for the scene's menu, its chapter and its game index, used in every call to the
// harness and to the player's record below.
constexpr int MENU = MENU_CHAPTER5_GAME5;
constexpr int C = CHAPTER5_INDEX;
constexpr int G = CHAPTER5_GAME5_INDEX;

// One stem per catalogue row, in row order; the data writer, the sample checks and the row-shift
// test all index this array. More stems than CATALOGUE_ROWS would not compile, while fewer would
// leave null pointers for the loops below to read.
const char* const kStems[Guess::CATALOGUE_ROWS] = {
    "map",  "potion", "ace",   "feather", "cabbage",    "egg",    "shell",   "totem",   "tentacles", "mushroom",
    "lion", "hare",   "leaf",  "sunflower", "cup",      "hay",    "raven",   "squirrel", "watermelon", "ring",
    "hyena", "onion", "rooster", "crystal", "gravestone", "wheel", "mummy",  "mouse",   "coin",      "cauldron"};

// Each picture is 32 x 64 with alpha 192; the brush is full strength everywhere.
constexpr int kPictureWidth = 32;
constexpr int kPictureHeight = 64;
// Stored in the top byte of every texel of each written picture, so a fully uncovered picture
// reads 192 through AlphaAt, while a hidden one reads 0.
constexpr int kSavedAlpha = 192;

// The files the scene reads, in the test's folder: the names (main name the stem, one alternative
// "<stem> two"), the catalogue pictures and the brush. Without `mainOf`, that row has no main name.
void WriteGuessData(const char* noMainFor = nullptr) {
    // Each stem gives two keys: "<stem>0" holds the main name and "<stem>1" the alternative. For
    // example, "potion0" maps to "potion" and "potion1" maps to "potion two".
    std::vector<twtools::KeyValue> names;
    for (const char* stem : kStems) {
        // Widens by copying each char into a wchar_t, which keeps the name only because every stem
        // is plain ASCII.
        const std::wstring s(stem, stem + std::char_traits<char>::length(stem));
        // Only the main key is dropped for the named stem, so that row still writes its
        // alternative; the missing-name test relies on this.
        if (!noMainFor || std::string(stem) != noMainFor) names.push_back({s + L"0", s});
        names.push_back({s + L"1", s + L" two"});
    }
    std::filesystem::create_directories("data/text");
    // A fatal assertion here returns from this helper only, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(twtools::WriteKeyValueFile("data/text/c4s5names.txt", names));
    const std::filesystem::path folder = "data/chapter5/game5";
    std::filesystem::create_directories(folder);
    // Every picture is written at the same size and with the same alpha, so the alpha checks hold
    // whichever picture the draw puts in play.
    for (const char* stem : kStems)
        ASSERT_TRUE(WriteSolidPng(folder / (std::string(stem) + ".png"), kPictureWidth, kPictureHeight,
                                  (static_cast<uint32_t>(kSavedAlpha) << 24) | 0x00FF8040u));
    ASSERT_TRUE(WriteSolidPng(folder / "brush0.png", 256, 256, 0xFF0000FFu));
}

// Counts the recorded events with this id from index `from` on, adding each bool match as 0 or 1.
// Callers take g_recorded.size() just before an action, so only that action's events are counted.
int CountSince(int id, size_t from) {
    int n = 0;
    for (size_t i = from; i < g_recorded.size(); ++i) n += g_recorded[i].id == id;
    return n;
}

// The profile that tests change (its game type) and read (its completion) before and after the
// scene runs.
cPlayerProfile& Player() { return *g_playerProfileDB.GetCurrentProfile(); }

class Chapter5Game5Test : public cChapterSceneTest {
protected:
    // Hands the chapter, menu and game index to the shared chapter fixture, which uses them for
    // Click, Record and the exit checks.
    Chapter5Game5Test() : cChapterSceneTest(C, MENU, G) {}

    // The harness must be set up before any files are written. The game type is set last, so a
    // test that wants relaxed play overrides it before calling EnterGuess.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // The task key ending in 0 is the relaxed text and the one ending in 1 is the survivor
        // text; the tests tell the game type apart by which text arrives last. The dialog is the
        // tip a survivor's first stroke shows.
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch4game4task0", L"Relaxed task"}, {L"ch4game4task1", L"Survivor task"}},
                                            .dialogs = {{L"stage44dialog0", L"Every click uncovers a little."}}}));
        ASSERT_NO_FATAL_FAILURE(WriteGuessData());
        Player().gameType = cPlayerProfile::GAME_TYPE_SURVIVOR;
    }
    // The scene leaves before the object is destroyed. The island-map flag, which the map test
    // sets through g_onEvent, is cleared so the next test does not start with the map marked open.
    void TearDown() override {
        cSceneHarness::Leave();
        scene.reset();
        g_islandMapOpen = false;
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterGuess() {
        // Leaving any earlier scene first lets a test enter several times in a loop; only the
        // profile record carries over into the next entry.
        cSceneHarness::Leave();
        // A new object on each entry, so no stroke, reveal or order state of the old one can reach
        // the new scene.
        scene = std::make_unique<Guess>();
        return Enter(*scene, CART_CHAPTER5_GAME5);
    }
    // The play position counts down from 14 toward 0 as pictures are named and reaches -1 after
    // the map. A fresh game therefore starts on GetPlayOrder(14).
    int Current() const { return scene->GetPlayOrder(scene->GetPlayPosition()); }
    const cPictureEntry& Entry(int entry) const { return scene->GetEntry(entry); }
    // The alpha of a texel of the picture in play, read through a lock as the scene writes it.
    int AlphaAt(int x, int y) const {
        // Returns -1 when the picture is not a cImage or has no texture. No real alpha is -1, so
        // any comparison against it fails.
        auto* image = dynamic_cast<cImage*>(Entry(Current()).picture);
        if (!image || !image->GetTexture()) return -1;
        cTexelLock lock(*image->GetTexture());
        // Reads the alpha channel of the locked texel, or -1 when the lock failed.
        return lock.IsLocked() ? lock.Texel(x, y)[cTexelLock::ALPHA] : -1;
    }
    // Samples a grid rather than every texel: x takes 0, 5, ..., 30 (7 columns) and y takes 0, 7,
    // ..., 63 (10 rows), 70 texels in all. It returns false at the first mismatch, including a -1.
    bool AllAlpha(int alpha) const {
        for (int y = 0; y < kPictureHeight; y += 7)
            for (int x = 0; x < kPictureWidth; x += 5)
                if (AlphaAt(x, y) != alpha) return false;
        return true;
    }
    ::testing::AssertionResult Stroke() {
        ::testing::AssertionResult clicked = Click(MENU, Guess::PICTURE_FIRST + Current());
        // Returns the failed click itself, so the caller's ASSERT_TRUE shows why it failed.
        if (!clicked) return clicked;
        // 110 frames is enough for the fill to end; the survivor test shows IsStroking false at
        // that point.
        Frames(110);
        return ::testing::AssertionSuccess();
    }
    // Null when the answer part is not an edit box, in which case the Answer and Box checks fail
    // at once.
    cEditbox* Box() const { return dynamic_cast<cEditbox*>(Part(Guess::ANSWER_BOX)); }
    // Sets the text directly and then presses return, so each naming goes through the scene's
    // enter handling rather than typed keys.
    void Answer(const wchar_t* text) {
        Box()->SetText(text);
        Key(VK_RETURN);
    }
    // The right answer's whole sequence: reveal, shake, vanish, next picture.
    void RevealFrames() { Frames(330); }
    // The text of the latest counter request, which equals the pictures left: "15" in a fresh game
    // and "14" after one naming. It is empty when no counter has been sent.
    std::wstring LastCounter() {
        const auto counters = TaskRequests(EV_TASK_COUNTER);
        return counters.empty() ? L"" : std::wstring(counters.back().request.text);
    }
    std::wstring MainName(int entry) const { return Entry(entry).names[0]; }
    // Raises only the first letter, so a match on a capitalised name shows that naming ignores the
    // case of that letter.
    static std::wstring Capitalised(std::wstring name) {
        name[0] = static_cast<wchar_t>(towupper(name[0]));
        return name;
    }
    // Collects entries 0 up to the play position inclusive, so its size is the position plus one;
    // a fresh game yields 15.
    std::vector<int> Order() const {
        std::vector<int> order;
        for (int k = 0; k <= scene->GetPlayPosition(); ++k) order.push_back(scene->GetPlayOrder(k));
        return order;
    }

    std::unique_ptr<Guess> scene;
};

TEST_F(Chapter5Game5Test, ANewGameDrawsFourteenPicturesAndTheMapLastAndShowsTheFirstHidden) {
    // Three seeds give three different draws, each repeatable, against the same expectations.
    for (unsigned s : {1u, 2u, 3u}) {
        SCOPED_TRACE(s);
        srand(s);
        // Clears the saved order, so each pass enters as a fresh game rather than reloading the
        // previous pass's draw.
        Rec().activeItems.clear();
        ASSERT_TRUE(EnterGuess());
        EXPECT_EQ(scene->GetPictureCount(), Guess::CATALOGUE_ROWS);
        // Position 14 means fifteen pictures are in play, counting the map.
        ASSERT_EQ(scene->GetPlayPosition(), 14);
        EXPECT_TRUE(scene->IsFreshGame());
        const std::vector<int> order = Order();
        // The map sits at index 0 and play runs from 14 downward, so it is always the last picture
        // shown.
        EXPECT_EQ(order[0], Guess::MAP_ENTRY);
        // Fifteen distinct entries mean the draw repeats no row.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 15u);
        // Every drawn picture after the map is a row above zero.
        for (int k = 1; k < 15; ++k) EXPECT_GT(order[static_cast<size_t>(k)], 0);
        const cPictureEntry& first = Entry(order[14]);
        EXPECT_TRUE(first.picture->IsVisible());
        EXPECT_TRUE(first.picture->IsEnabled());
        EXPECT_FALSE(first.overlay->IsVisible());
        // The first picture is shown and clickable but fully hidden until strokes uncover it.
        EXPECT_TRUE(AllAlpha(0));
        EXPECT_EQ(LastCounter(), L"15");
        // Entering does not save: a game left before any naming is drawn again.
        EXPECT_TRUE(Rec().activeItems.empty());
    }
    // The entry events must arrive in this order with these parameters. The panel is built twice,
    // first with 0 and then with 10.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1}, {EV_HUD_MODE, ANY, 1}, {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER5_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR, ANY, -1}, {EV_STAGE_STARTED, ANY, G}, {EV_NAME_PLATE_FADE_OUT},
                   {EV_LEVEL_ENTERED}, {EV_LEVEL_SHOWN, ANY, -1}, {EV_TASK_PANEL_BUILD, ANY, 0},
                   {EV_TASK_PANEL_BUILD, ANY, 10}});
    const auto texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    // The survivor game type set in SetUp picks the survivor task text.
    EXPECT_EQ(std::wstring(texts.back().request.text), L"Survivor task");
}

TEST_F(Chapter5Game5Test, ASurvivorsFirstStrokeIsFreeWithTheTipThenEachFurtherOneCostsTwentySeconds) {
    ASSERT_TRUE(EnterGuess());
    // A count taken before the click, so that exactly one clock pause can be credited to the
    // stroke.
    const int pauses = Count(EV_CLOCK_PAUSE);
    // A bare Click rather than Stroke, so the state can be checked while the fill is still
    // running.
    ASSERT_TRUE(Click(MENU, Guess::PICTURE_FIRST + Current()));
    EXPECT_EQ(scene->GetStrokes(), 1);
    EXPECT_TRUE(scene->IsStroking());
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), pauses + 1);
    // Input stays blocked from the click until the tip appears, so further strokes cannot stack on
    // this one.
    EXPECT_TRUE(scene->Kit().IsInputBlocked());
    // The first survivor stroke is free: no click charge is sent.
    EXPECT_EQ(Count(EV_FAST_CLICKING), 0);
    // The stroke fills in over a second: at its end every texel under the brush has its own alpha.
    Frames(110);
    EXPECT_FALSE(scene->IsStroking());
    EXPECT_TRUE(AllAlpha(kSavedAlpha));
    // The fill has ended but the tip is not yet shown; it comes only after the 45 frames below.
    EXPECT_TRUE(Tips().empty());
    // The tip 1.5 s after the stroke gives the mouse back.
    Frames(45);
    ASSERT_FALSE(Tips().empty());
    EXPECT_EQ(Tips().back().text, L"Every click uncovers a little.");
    EXPECT_FALSE(scene->Kit().IsInputBlocked());
    // The game stops being fresh once the first stroke's tip has been shown, so re-entering shows
    // no tip again.
    EXPECT_FALSE(scene->IsFreshGame());
    const int resumes = Count(EV_CLOCK_RESUME);
    // Closing the tip resumes the clock that the stroke paused.
    g_eventQueue.PostEvent(EV_TIP_CLOSED, nullptr, -1);
    Frames(2);
    EXPECT_EQ(Count(EV_CLOCK_RESUME), resumes + 1);

    const size_t from = g_recorded.size();
    ASSERT_TRUE(Stroke());
    // A later survivor stroke sets a penalty target of 20 and a penalty time of 1, then charges
    // 100, in that order.
    EXPECT_TRUE(RecordedInOrder({{EV_SET_PENALTY_TARGET, ANY, 20}, {EV_SET_PENALTY_TIME, ANY, 1}, {EV_FAST_CLICKING, ANY, 100}},
                  from));
    // The charge leaves the profile's warning flag unset.
    EXPECT_FALSE(Player().antiPhishingWarning);
    EXPECT_EQ(scene->GetStrokes(), 2);
}

TEST_F(Chapter5Game5Test, AClickWhileAStrokeFillsInOrFarFromTheCentreCountsNothing) {
    Player().gameType = cPlayerProfile::GAME_TYPE_RELAXED;
    ASSERT_TRUE(EnterGuess());
    ASSERT_TRUE(Click(MENU, Guess::PICTURE_FIRST + Current()));
    // The second click lands while the first fill is running, so the stroke count stays at 1. The
    // single charge counted is the first relaxed stroke's.
    ASSERT_TRUE(Click(MENU, Guess::PICTURE_FIRST + Current()));
    EXPECT_EQ(scene->GetStrokes(), 1);
    EXPECT_EQ(Count(EV_FAST_CLICKING), 1);
    Frames(110);
    // The picture's own click, but the pointer 0.45 from the centre.
    LeftClickAt(Entry(Current()).picture->GetCenter() + D3DXVECTOR2(0.45f, 0.0f));
    g_eventQueue.PostEvent(EV_GUESS_STROKE, Entry(Current()).picture, -1);
    Frames(2);
    EXPECT_EQ(scene->GetStrokes(), 1);
    // A stale click of a picture not in play counts nothing either.
    const int other = scene->GetPlayOrder(3);
    g_eventQueue.PostEvent(EV_GUESS_STROKE, Entry(other).picture, -1);
    Frames(2);
    EXPECT_EQ(scene->GetStrokes(), 1);
}

TEST_F(Chapter5Game5Test, RelaxedTheNthStrokeMakesThePointerWanderNPlusOneTimes) {
    Player().gameType = cPlayerProfile::GAME_TYPE_RELAXED;
    ASSERT_TRUE(EnterGuess());
    EXPECT_EQ(std::wstring(TaskRequests(EV_TASK_TEXT).back().request.text), L"Relaxed task");
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const size_t from = g_recorded.size();
        ASSERT_TRUE(Stroke());
        // Relaxed strokes charge time and clicks but never set a penalty target.
        EXPECT_TRUE(RecordedInOrder({{EV_SET_PENALTY_TIME, ANY, 1}, {EV_FAST_CLICKING, ANY, 100}}, from));
        EXPECT_EQ(CountSince(EV_SET_PENALTY_TARGET, from), 0);
        // The HUD's own move, then the scene's until the chain ends.
        int wanders = 0;
        // Stands in for the HUD's own first move. Each loop pass then finishes one move and checks
        // whether the scene asked for another.
        g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE, nullptr, -1);
        // The guard caps the chain at 10 moves, so a chain that never ends fails the count instead
        // of hanging the test.
        for (int guard = 0; guard < 10; ++guard) {
            const int moves = Count(EV_CURSOR_AUTO_MOVE);
            ++wanders;
            Frames(1);
            g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE_DONE, nullptr, -1);
            Frames(2);
            // No new move after a finished one means the chain is over.
            if (Count(EV_CURSOR_AUTO_MOVE) == moves) break;
            EXPECT_TRUE(scene->Kit().IsInputBlocked());
        }
        // The nth stroke wanders n + 1 times: the second stroke counts the HUD's move plus two
        // from the scene, 3 in all.
        EXPECT_EQ(wanders, n + 1);
        EXPECT_FALSE(scene->Kit().IsInputBlocked());
    }
}

TEST_F(Chapter5Game5Test, TheRightNameRevealsThePictureShakesAndBringsTheNextOne) {
    ASSERT_TRUE(EnterGuess());
    const std::vector<int> order = Order();
    const int named = Current();
    const size_t from = g_recorded.size();
    // The capitalised alternative is accepted just as the main name would be.
    Answer(Capitalised(MainName(named) + L" two").c_str());
    EXPECT_FALSE(Box()->IsEnabled());
    EXPECT_FALSE(Part(Guess::OK_BUTTON)->IsEnabled());
    // While a right answer plays out, the box and the OK button are disabled, and the button is
    // dimmed to alpha 0.4.
    EXPECT_FLOAT_EQ(Part(Guess::OK_BUTTON)->GetAlpha(), 0.4f);
    // At 100 frames the reveal is still running and the sprite engine's zoom is on.
    Frames(100);
    EXPECT_TRUE(scene->IsRevealing());
    EXPECT_FALSE(gui->GetSpriteRenderEngine()->IsZoomOff());
    Frames(120);
    EXPECT_FALSE(scene->IsRevealing());
    // At 220 frames the reveal has finished and the picture shows its full stored alpha.
    EXPECT_TRUE(AllAlpha(kSavedAlpha));
    Frames(110);
    // The whole right-answer chain, in order, ending with a panel build of 11 after the next
    // picture arrives.
    EXPECT_TRUE(RecordedInOrder({{EV_GUESS_ACCEPTED}, {EV_GUESS_REVEAL}, {EV_CLOCK_PAUSE}, {EV_GUESS_SHAKE_DONE},
                   {EV_GUESS_NEXT}, {EV_CLOCK_RESUME}, {EV_TASK_PANEL_BUILD, ANY, 11}},
                  from));
    EXPECT_TRUE(gui->GetSpriteRenderEngine()->IsZoomOff());
    EXPECT_FALSE(Entry(named).picture->IsVisible());
    ASSERT_EQ(scene->GetPlayPosition(), 13);
    EXPECT_EQ(Current(), order[13]);
    EXPECT_TRUE(Entry(Current()).picture->IsVisible());
    EXPECT_TRUE(AllAlpha(0));
    EXPECT_EQ(LastCounter(), L"14");
    // The record drops the named picture and keeps order[0..13], so leaving now would bring back
    // fourteen pictures.
    EXPECT_EQ(Rec().activeItems, std::vector<int>(order.begin(), order.begin() + 14));
    EXPECT_TRUE(Box()->IsEnabled());
    // The box is cleared to no text, not to an empty string, and enabled again for the next
    // picture.
    EXPECT_EQ(Box()->GetText(), nullptr);
    EXPECT_FALSE(scene->Kit().IsInputBlocked());
}

TEST_F(Chapter5Game5Test, AWrongNameFlashesRedForAQuarterSecondAndStaysAnEmptyBoxDoesNothing) {
    ASSERT_TRUE(EnterGuess());
    cText* text = Box()->GetTextPart();
    Answer(L"Zzzz");
    // The red flash is set as soon as return is pressed.
    EXPECT_EQ(text->GetColor(), D3DXVECTOR3(164.0f / 255.0f, 22.0f / 255.0f, 22.0f / 255.0f));
    // 30 frames later the box's own colour is back, while the wrong text stays in the box for
    // editing.
    Frames(30);
    EXPECT_EQ(text->GetColor(), D3DXVECTOR3(92.0f / 255.0f, 99.0f / 255.0f, 220.0f / 255.0f));
    EXPECT_EQ(std::wstring(Box()->GetText()), L"Zzzz");
    EXPECT_EQ(scene->GetPlayPosition(), 14);
    // An empty box on return sends no colour change and no acceptance.
    Box()->Clear();
    const int flashes = Count(EV_GUESS_TEXT_COLOUR);
    Key(VK_RETURN);
    Frames(30);
    EXPECT_EQ(Count(EV_GUESS_TEXT_COLOUR), flashes);
    EXPECT_EQ(Count(EV_GUESS_ACCEPTED), 0);
}

TEST_F(Chapter5Game5Test, SixStrokesUnlockTheRevealButtonWhichWritesTheNameAndNamesThePicture) {
    Player().gameType = cPlayerProfile::GAME_TYPE_RELAXED;
    ASSERT_TRUE(EnterGuess());
    const int named = Current();
    // The button stays disabled before each of the first STROKES_TO_UNLOCK strokes and unlocks
    // only after the last one.
    for (int n = 1; n <= Guess::STROKES_TO_UNLOCK; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Enabled(Guess::SHOW_ANSWER));
        ASSERT_TRUE(Stroke());
    }
    EXPECT_TRUE(Enabled(Guess::SHOW_ANSWER));
    EXPECT_FLOAT_EQ(Part(Guess::SHOW_ANSWER)->GetAlpha(), 1.0f);
    EXPECT_TRUE(Running(Guess::UNLOCK_SPARKS));
    // A seventh stroke still costs its moves and keeps the button.
    const int charges = Count(EV_FAST_CLICKING);
    ASSERT_TRUE(Stroke());
    EXPECT_EQ(Count(EV_FAST_CLICKING), charges + 1);
    EXPECT_TRUE(Enabled(Guess::SHOW_ANSWER));

    // The reveal button writes the capitalised main name into the box and then runs the same chain
    // as a typed right answer.
    ASSERT_TRUE(Click(MENU, Guess::SHOW_ANSWER));
    EXPECT_EQ(std::wstring(Box()->GetText()), Capitalised(MainName(named)));
    EXPECT_FALSE(Enabled(Guess::SHOW_ANSWER));
    // Using the button disables it and stops its sparks.
    EXPECT_FALSE(Running(Guess::UNLOCK_SPARKS));
    RevealFrames();
    EXPECT_EQ(scene->GetPlayPosition(), 13);
    EXPECT_EQ(LastCounter(), L"14");
    EXPECT_EQ(Box()->GetText(), nullptr);
}

TEST_F(Chapter5Game5Test, AGameLeftAfterFivePicturesComesBackWithTheSameOrderAndTen) {
    ASSERT_TRUE(EnterGuess());
    const std::vector<int> order = Order();
    // Five namings take the position from 14 to 9, leaving ten pictures.
    for (int n = 0; n < 5; ++n) {
        Answer(MainName(Current()).c_str());
        RevealFrames();
    }
    ASSERT_EQ(scene->GetPlayPosition(), 9);
    EXPECT_EQ(Rec().activeItems, std::vector<int>(order.begin(), order.begin() + 10));
    // Re-entering reads the saved ten-entry order instead of drawing a new one.
    ASSERT_TRUE(EnterGuess());
    EXPECT_FALSE(scene->IsFreshGame());
    EXPECT_EQ(Order(), std::vector<int>(order.begin(), order.begin() + 10));
    EXPECT_EQ(LastCounter(), L"10");
    EXPECT_TRUE(AllAlpha(0));
    // A survivor game entered with a saved order shows no tip on its first stroke.
    ASSERT_TRUE(Stroke());
    Frames(100);
    EXPECT_TRUE(Tips().empty());
}

TEST_F(Chapter5Game5Test, ASavedOrderKeepsWhatFitsAndOneThatIsNoGameIsDrawnAfresh) {
    struct HostileCase {
        const char* what;
        std::vector<int> list;
        // An empty list marks a case where the whole saved order is refused and a new one is
        // drawn.
        std::vector<int> kept;  // empty: a fresh draw
    };
    // A list whose first entry is not 0, or one longer than fifteen entries, is refused whole. A
    // repeated entry, one outside the 30 rows, a negative one or INT_MAX is dropped, and the rest
    // of the list is kept.
    const HostileCase cases[] = {
        {"NotTheMapFirst", {3, 0, 4}, {}},
        {"SixteenEntries", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {}},
        {"APictureTwice", {0, 5, 5}, {0, 5}},
        {"OutsideTheCatalogue", {0, 30, 8}, {0, 8}},
        {"Negative", {0, -1, 6}, {0, 6}},
        {"Huge", {0, INT_MAX}, {0}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rec().activeItems = c.list;
        // The count before entry, so that at least one new report is credited to this case's
        // record.
        const int reports = CountErrorReportsAt(LogLines(), "cChapter5Game5", 1590);
        ASSERT_TRUE(EnterGuess());
        EXPECT_GT(CountErrorReportsAt(LogLines(), "cChapter5Game5", 1590), reports);
        EXPECT_EQ(scene->IsFreshGame(), c.kept.empty());
        if (c.kept.empty()) {
            EXPECT_EQ(scene->GetPlayPosition(), 14);
            EXPECT_EQ(scene->GetPlayOrder(0), Guess::MAP_ENTRY);
            EXPECT_EQ(LastCounter(), L"15");
        } else {
            EXPECT_EQ(Order(), c.kept);
            // The counter follows the kept list: {0, 8} shows "2".
            EXPECT_EQ(LastCounter(), std::to_wstring(c.kept.size()));
        }
    }
}

TEST_F(Chapter5Game5Test, NamingTheMapOpensTheIslandMapAndOnlyItsClosingFinishesTheStage) {
    // A record holding only the map entry starts play on the map with one picture left.
    Rec().activeItems = {Guess::MAP_ENTRY};
    ASSERT_TRUE(EnterGuess());
    ASSERT_EQ(Current(), Guess::MAP_ENTRY);
    EXPECT_EQ(LastCounter(), L"1");
    // Marks the island map as open when its open event passes, so the scene sees it open while the
    // test closes it later.
    g_onEvent = [](int id, void*, int) {
        if (id == EV_ISLAND_MAP_OPEN) g_islandMapOpen = true;
    };
    Answer(L"Map");
    ASSERT_TRUE(WaitForEvent(EV_ISLAND_MAP_OPEN, 300));
    // The island map is opened with the scene's map location as its parameter.
    EXPECT_EQ(g_recorded[static_cast<size_t>(RecordedIndexOf(EV_ISLAND_MAP_OPEN))].param, Guess::MAP_LOCATION);
    // Naming the map already marks the game completed, before any closing of the island map.
    EXPECT_TRUE(Player().IsGameCompleted(C, G));
    RevealFrames();
    // After the map the position is -1, the record is empty, the counter shows "0" and the meter
    // fill is hidden, yet the stage is not yet complete.
    EXPECT_EQ(scene->GetPlayPosition(), -1);
    EXPECT_TRUE(Rec().activeItems.empty());
    EXPECT_EQ(LastCounter(), L"0");
    EXPECT_FALSE(Shown(Guess::METER_FILL));
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);

    // Hiding the island map takes the scene's parts away and keeps the answer box disabled, but
    // still does not finish the stage.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_HIDDEN, nullptr, 0);
    Frames(2);
    for (int id : {Guess::ANSWER_BOX, Guess::OK_BUTTON, Guess::MAP_PICTURE, Guess::SHOW_ANSWER, Guess::METER_FRAME})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_FALSE(Enabled(Guess::ANSWER_BOX));
    // Cleared before the close event, as the island map would be once closed.
    g_islandMapOpen = false;
    const size_t from = g_recorded.size();
    // Only closing the island map runs the finishing sequence, in this order.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
    Frames(2);
    EXPECT_TRUE(RecordedInOrder({{EV_LEVEL_INACTIVE, ANY, -1}, {EV_PROGRESS_NOTICE, ANY, -1}, {EV_STAGE_COMPLETE, ANY, G},
                   {EV_SAVE_ALL, ANY, -1}},
                  from));
    // A second close finds the stage already finished, so the complete count stays at 1.
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, 0);
    Frames(2);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
}

TEST_F(Chapter5Game5Test, ASkipFinishesAtOnceWithoutTheMapAndKeepsTheOrder) {
    Rec().activeItems = {0, 4, 7};
    ASSERT_TRUE(EnterGuess());
    const size_t from = g_recorded.size();
    // A skip runs the same finishing sequence at once and never opens the island map.
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, 0);
    Frames(2);
    EXPECT_TRUE(RecordedInOrder({{EV_LEVEL_INACTIVE, ANY, -1}, {EV_PROGRESS_NOTICE, ANY, -1}, {EV_STAGE_COMPLETE, ANY, G},
                   {EV_SAVE_ALL, ANY, -1}},
                  from));
    EXPECT_EQ(CountSince(EV_ISLAND_MAP_OPEN, from), 0);
    EXPECT_TRUE(Player().IsGameCompleted(C, G));
    // The skip leaves the saved order exactly as it was entered.
    EXPECT_EQ(Rec().activeItems, (std::vector<int>{0, 4, 7}));
}

TEST_F(Chapter5Game5Test, EveryClickResetsTheClickRateAndTheTickRefreshesTheSkipButton) {
    ASSERT_TRUE(EnterGuess());
    const int resets = Count(EV_CLICK_RATE_RESET);
    // Any click, even away from every part, sends one click-rate reset.
    LeftClickAt(D3DXVECTOR2(0.6f, 0.3f));
    EXPECT_EQ(Count(EV_CLICK_RATE_RESET), resets + 1);
    const size_t from = g_recorded.size();
    // Each HUD tick makes the scene refresh the skip button for this game.
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    Frames(1);
    EXPECT_TRUE(RecordedInOrder({{EV_SKIP_BUTTON_REFRESH, ANY, G}}, from));
}

struct ExitCase {
    const char* name;
    std::vector<int> completed;
    int exit;
};
// Only when all three of these games are completed does leaving go to the hub; any fewer,
// including none, goes to the interlude's other exit.
const ExitCase kExits[] = {
    {"NoneDone", {}, EV_CHAPTER5_TO_ISS},
    {"TwoOfThree", {CHAPTER5_GAME3_INDEX, CHAPTER5_GAME5_INDEX}, EV_CHAPTER5_TO_ISS},
    {"AllThree", {CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX}, EV_CHAPTER5_TO_HUB},
};

TEST_F(Chapter5Game5Test, LeavingGoesToTheHubOnlyOnceTheInterludeHubsThreeLevelsAreDone) {
    for (const ExitCase& c : kExits) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterGuess());
        // Clears all three games first, so each case starts from its own list rather than from the
        // case before it.
        for (int g : {CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX}) Record(C, g).completed = false;
        for (int g : c.completed) Record(C, g).completed = true;
        const int hub = Count(EV_CHAPTER5_TO_HUB);
        const int iss = Count(EV_CHAPTER5_TO_ISS);
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        // 150 frames allow the leaving sequence to send its exit event.
        Frames(150);
        // Exactly one of the two exits fires for each case.
        EXPECT_EQ(Count(EV_CHAPTER5_TO_HUB) - hub, c.exit == EV_CHAPTER5_TO_HUB ? 1 : 0);
        EXPECT_EQ(Count(EV_CHAPTER5_TO_ISS) - iss, c.exit == EV_CHAPTER5_TO_ISS ? 1 : 0);
    }
}

// The stage-completed screen leaves the HUD panel disabled: both ways out give it back, as the
// levels around this one do.
TEST_F(Chapter5Game5Test, TheWayOutAndTheShipyardEnableTheHudPanelAgain) {
    const struct {
        const char* name;
        int event;
        int finish;
    } cases[] = {{"leave", EV_LEAVE_LEVEL, EV_CHAPTER5_TO_ISS}, {"shipyard", EV_UPDATE_BOAT, EV_ENTER_SHIPYARD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterGuess());
        cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        ASSERT_NE(panel, nullptr);
        // Disabled as the stage-completed screen leaves it.
        panel->SetEnabled(false);
        const int finishes = Count(c.finish);
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        // Checked before any frame is run.
        EXPECT_TRUE(panel->IsEnabled());
        Frames(150);
        EXPECT_EQ(Count(c.finish) - finishes, 1);
        // Enabled again so the next case starts from the same state.
        panel->SetEnabled(true);
    }
}

TEST_F(Chapter5Game5Test, APictureWithoutItsMainNameIsLeftOutAndKeepsItsAlternativesToItself) {
    // Rewrites the names without the ace's main key while keeping its alternative.
    ASSERT_NO_FATAL_FAILURE(WriteGuessData("ace"));
    ASSERT_TRUE(EnterGuess());
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter5Game5", 115), 1);
    // The ace row is left out, so every later row moves up one: feather, row 3 in kStems, becomes
    // entry 2.
    ASSERT_EQ(scene->GetPictureCount(), Guess::CATALOGUE_ROWS - 1);
    EXPECT_EQ(MainName(2), L"feather");
    // The picture's path and part id follow the new entry index, not the catalogue row.
    EXPECT_STREQ(Entry(2).path, L"data/chapter5/game5/feather.png");
    EXPECT_EQ(Entry(2).picture->GetId(), Guess::PICTURE_FIRST + 2);
    // The potion before it did not take the ace's alternative.
    EXPECT_TRUE(scene->MatchName(L"potion two", 1));
    EXPECT_FALSE(scene->MatchName(L"ace two", 1));
    EXPECT_TRUE(scene->MatchName(L"feather two", 2));
    // An entry beyond the catalogue names nothing.
    EXPECT_FALSE(scene->MatchName(L"feather", Guess::CATALOGUE_ROWS - 1));
    EXPECT_EQ(CountErrorReportsAt(LogLines(), "cChapter5Game5", 1341), 1);
}

// The catalogue's files cut short, as a copy that stopped early leaves them: the picture in play is
// drawn white as the placeholder it always was, each draw counted and the picture named once.
TEST_F(Chapter5Game5Test, APictureInPlayThatCouldNotBeLoadedIsCountedAndNamedWhenDrawnWhite) {
    std::vector<uint8_t> cut = SolidPng(kPictureWidth, kPictureHeight, 0xC0FF8040u);
    // Keeps only the first 40 bytes, so every picture file exists but cannot be loaded.
    cut.resize(40);
    for (const char* stem : kStems)
        ASSERT_TRUE(twtools::WriteBytes(std::string("data/chapter5/game5/") + stem + ".png", cut));
    ASSERT_TRUE(EnterGuess());
    // The path in UTF-8, as the log line names it.
    const std::string picture = platform::WideToUtf8(Entry(Current()).path);
    const unsigned before = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    Draw();
    Draw();
    // Every draw of the unloaded picture is counted, while the log line below appears only once.
    EXPECT_GE(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), before + 2);
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Picture drawn white=" + picture + " (not loaded)"), 1) << picture;
    cDrawnFrame frame;
    frame.Capture();
    // The captured frame must show the picture part drawn white as an unloaded picture.
    EXPECT_TRUE(DrawnWhiteAsNotLoaded(frame, Part(Guess::PICTURE_FIRST + Current()), picture));
}

// ---------------------------------------------------------------------------------------------
// On the generated sample data

class Chapter5Game5SampleDataTest : public Chapter5Game5Test {
protected:
    // Calls the harness's SetUp directly rather than the parent's, so no guess data is written;
    // the files come from the sample set and its archives instead.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        twtools::SampleManifest manifest;
        std::string error;
        // The scene's own manifest: its archive and its tables in the texts' archive.
        ASSERT_TRUE(twtools::LoadSampleManifest(TW_SOURCE_DIR "/tools/sampledata/chapter5-pictures.txt", manifest, error))
            << error;
        ASSERT_TRUE(twtools::WriteSampleDataSet(manifest, std::filesystem::current_path().string(), error)) << error;
        // The texts' archive and the scene's archive must both be added for the scene to find its
        // names and pictures.
        ASSERT_TRUE(g_pakFileManager.AddPAK(L"data/pak/text.pak"));
        ASSERT_TRUE(g_pakFileManager.AddPAK(L"data/pak/game55.pak"));
        // Every sample-data test plays the relaxed game type.
        Player().gameType = cPlayerProfile::GAME_TYPE_RELAXED;
    }
};

// Every name the catalogue asks for is in the set, every picture fits the cache, a stroke uncovers the
// picture's middle, and typing the stem the picture shows names it.
TEST_F(Chapter5Game5SampleDataTest, EveryNameAndPictureIsThereAndTypingTheShownStemNamesIt) {
    // The expected number of non-null names for each row, in the same order as kStems.
    const int keys[Guess::CATALOGUE_ROWS] = {12, 11, 6, 5, 4, 5, 4, 7, 5, 6, 4, 6, 8, 3, 10,
                                             11, 6, 3, 4, 6, 3, 6, 2, 5, 3, 9, 11, 12, 8, 6};
    ASSERT_TRUE(EnterGuess());
    ASSERT_EQ(scene->GetPictureCount(), Guess::CATALOGUE_ROWS);
    for (int i = 0; i < Guess::CATALOGUE_ROWS; ++i) {
        SCOPED_TRACE(kStems[i]);
        const std::string stem = kStems[i];
        EXPECT_EQ(MainName(i), std::wstring(stem.begin(), stem.end()));
        int names = 0;
        // Counts the non-null names the entry holds.
        for (const wchar_t* name : Entry(i).names) names += name != nullptr;
        EXPECT_EQ(names, keys[i]);
    }
    for (int n = 0; n < 2; ++n) {
        const int current = Current();
        SCOPED_TRACE(kStems[current]);
        auto* image = dynamic_cast<cImage*>(Entry(current).picture);
        ASSERT_NE(image, nullptr);
        const D3DXVECTOR2 texels = image->GetTexture()->GetPixelSize();
        // Each picture in play must fit the scene's cache and be no wider than it is tall.
        EXPECT_TRUE(Guess::FitsCache(static_cast<int>(texels.x), static_cast<int>(texels.y)));
        EXPECT_LE(texels.x, texels.y);
        const int midX = static_cast<int>(texels.x) / 2;
        const int midY = static_cast<int>(texels.y) / 2;
        // The middle texel is hidden before the stroke and uncovered after it.
        EXPECT_EQ(AlphaAt(midX, midY), 0);
        ASSERT_TRUE(Stroke());
        EXPECT_GT(AlphaAt(midX, midY), 0);
        if (n == 0) {
            // The scene as a player sees it after one stroke, kept for a look.
            Draw();
            // Saves the drawn frame after one stroke; the test checks only that a file name comes
            // back.
            EXPECT_FALSE(SaveFrame("picture-guessing-stroke").empty());
        }
        const std::string stem = kStems[current];
        // Typing the capitalised stem names the picture, and play moves to the next one.
        Answer(Capitalised(std::wstring(stem.begin(), stem.end())).c_str());
        RevealFrames();
        EXPECT_EQ(scene->GetPlayPosition(), 13 - n);
    }
    // A clean run logs nothing that mentions the scene class.
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find("cChapter5Game5"), std::string::npos) << line;
}

// ---------------------------------------------------------------------------------------------
// Nothing of the scene stays

class Chapter5Game5LeavesNothing : public cSceneLeaveTest, public ::testing::WithParamInterface<eHud> {
protected:
    // Runs every test in this suite once with each HUD kind.
    Chapter5Game5LeavesNothing() { hud = GetParam(); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneLeaveTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteGuessData());
        Player().gameType = cPlayerProfile::GAME_TYPE_SURVIVOR;
        // Created here but not entered, so the unregister test can work on a scene that never ran.
        scene = std::make_unique<Guess>();
    }
    void TearDown() override {
        // The scene leaves before it is destroyed, as in the main fixture.
        Leave();
        scene.reset();
        cSceneLeaveTest::TearDown();
    }
    // A stroke, the tip pending, then a right answer into the middle of its shake.
    void StartChains() {
        const int current = scene->GetPlayOrder(scene->GetPlayPosition());
        ASSERT_TRUE(Click(MENU, Guess::PICTURE_FIRST + current));
        // 160 frames outlast the fill (110) and the tip that appears 45 frames after it.
        Frames(160);
        auto* box = dynamic_cast<cEditbox*>(Component(MENU, Guess::ANSWER_BOX));
        ASSERT_NE(box, nullptr);
        // Sets the main name and sends the enter key event, which starts the right-answer chain.
        box->SetText(scene->GetEntry(current).names[0]);
        g_eventQueue.PostEvent(EV_KEY_ENTER, nullptr, -1);
        // After 120 frames the chain is inside the reveal, which the check below shows by the zoom
        // still being on.
        Frames(120);
        ASSERT_FALSE(gui->GetSpriteRenderEngine()->IsZoomOff());
    }
    std::unique_ptr<Guess> scene;
};

TEST_P(Chapter5Game5LeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter5Game5LeavesNothing, AfterItLeavesInTheMiddleOfAShakeNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    // The menu count before entry, so anything the scene leaves behind shows up as extra menus.
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER5_GAME5));
    ASSERT_NO_FATAL_FAILURE(StartChains());
    // Leaves with the scene's pending chains still running, the case where late events could reach
    // a scene that is gone.
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(scene->Kit()));
    // The only menu that belongs to the scene.
    const int menusOfScene[] = {MENU};
    LeaveAsASwitchDoes(menusOfScene);
    ExpectNothingLeft(menus, menusOfScene, scene->GetDesc().sounds);
}

TEST_P(Chapter5Game5LeavesNothing, EnteredAgainNothingOfTheCutRevealStaysAndAHostileRecordIsRefused) {
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER5_GAME5));
    ASSERT_NO_FATAL_FAILURE(StartChains());
    Leave();
    scene = std::make_unique<Guess>();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER5_GAME5));
    // The cut chain left nothing behind: no reveal, no strokes, and the position is back at 14
    // because the naming never reached the record.
    Frames(5);
    EXPECT_FALSE(scene->IsRevealing());
    EXPECT_EQ(scene->GetStrokes(), 0);
    EXPECT_EQ(scene->GetPlayPosition(), 14);
    // Spoils the saved record, so the next entry must refuse it and draw a fresh game with the map
    // first.
    MakeHostile(Record(C, G));
    Leave();
    scene = std::make_unique<Guess>();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER5_GAME5));
    EXPECT_TRUE(scene->IsFreshGame());
    EXPECT_EQ(scene->GetPlayPosition(), 14);
    EXPECT_EQ(scene->GetPlayOrder(0), cChapter5Game5::MAP_ENTRY);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Chapter5Game5LeavesNothing, ::testing::Values(eHud::STAND_IN, eHud::REAL),
                         [](const ::testing::TestParamInfo<eHud>& info) { return std::string(HudName(info.param)); });

}  // namespace
