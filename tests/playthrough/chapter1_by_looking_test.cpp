// Chapter 1's puzzles solved from what the screen shows (Chapter1PlayThrough.h), over every random
// choice they make: the word lock over its four code words, the jigsaw over several seeds (each
// deals the pieces' turns and the piles' stacking anew). The same look leaves a puzzle unsolved once
// its answer changes under the same pictures: a names table whose pictures stand for other letters,
// two pieces that carry each other's pictures.
#include <cctype>
#include <string>

#include "engine/gui/cText.h"
#include "platform/crt.h"
#include "playthrough/Chapter1PlayThrough.h"

using namespace playthrough;

namespace {

// From the deck's hub through the cabin to one of its two puzzles.
const Step kToTheWordLock[] = {
    {.kind = STEP_TRAVEL, .menu = MENU_CHAPTER1_GAME1, .component = G1::EXIT_CABIN_HUB, .item = MENU_CHAPTER1_ISS},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER1_ISS, .menu = MENU_CHAPTER1_ISS, .component = ISS::WORD_LOCK_EXIT,
     .item = MENU_CHAPTER1_GAME5},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME5},
};
const Step kToTheJigsaw[] = {
    {.kind = STEP_TRAVEL, .menu = MENU_CHAPTER1_GAME1, .component = G1::EXIT_CABIN_HUB, .item = MENU_CHAPTER1_ISS},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER1_ISS, .menu = MENU_CHAPTER1_ISS, .component = ISS::JIGSAW_EXIT,
     .item = MENU_CHAPTER1_GAME6},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER1_GAME6},
};

// The deck and, through the cabin's door, the cabin below: the chapter's two hubs.
const Step kToTheCabin[] = {
    {.kind = STEP_TRAVEL, .menu = MENU_CHAPTER1_GAME1, .component = G1::EXIT_CABIN_HUB, .item = MENU_CHAPTER1_ISS},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER1_ISS},
};
// A player before the word lock: the deck offers only the way down to the cabin, the cabin both puzzles.
const HubMarks kHubs[] = {
    {"Deck", {}, {"to Cabin"}, &G1::Desc},
    {"Cabin", kToTheCabin, {"to Chapter 1, scene 5", "to Chapter 1, scene 6"}, &ISS::Desc},
};

class Chapter1HubMarks : public Chapter1PlayThrough, public ::testing::WithParamInterface<HubMarks> {};

// Its things read by their names, upright, in every part that shows; the rest is scenery of an
// outline of its own, and the ground under it all names nothing that would lie half covered.
TEST_P(Chapter1HubMarks, ItsThingsReadByTheirNamesAndItsSceneryAsScenery) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    EXPECT_EQ(SceneryNotReadableAtTheWaysEnd(GetParam(), twtest::PixelBox{128, 0, 672, 600}), "");
    End();
}
// Its exits' marks, read in the pictures the frame draws, stand on the screen as a player meets them:
// each labelled once, its words whole and clear of the screen's edges (the deck's way to the cabin
// shows only a narrow strip of its area left of the edge), the mark whole, none over another.
TEST_P(Chapter1HubMarks, EachExitsMarkReadsWholeOnTheScreenAndNoneLiesOverAnother) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(GetParam().way)) << LastEvents() << "; " << MenuStack();
    EXPECT_EQ(ExitMarksNotWhole(GetParam(), twtest::PixelBox{128, 0, 672, 600}), "");
    End();
}
INSTANTIATE_TEST_SUITE_P(Hubs, Chapter1HubMarks, ::testing::ValuesIn(kHubs), HubName);

class WordLockByLooking : public Chapter1PlayThrough, public ::testing::WithParamInterface<int> {
protected:
    static std::string CodeWordInCapitals(int word) {
        std::string capitals;
        for (const wchar_t* c = Lock::kWords[static_cast<size_t>(word)].word; *c; ++c)
            capitals += static_cast<char>(std::toupper(static_cast<int>(*c)));
        return capitals;
    }
    // The letters the lock's pieces show, left to right, the brackets of the given one dropped.
    std::string LockReads() {
        std::vector<Seen> letters;
        for (const Seen& s : SeenOnScreen()) {
            const std::string& t = s.text;
            if (IsPlateLetter(s) || (!s.mark && !s.small && t.size() == 3 && t[0] == '[' && t[2] == ']'))
                letters.push_back(s);
        }
        std::sort(letters.begin(), letters.end(), [](const Seen& a, const Seen& b) { return a.box.x < b.box.x; });
        std::string word;
        for (const Seen& letter : letters) word += letter.text.size() == 1 ? letter.text[0] : letter.text[1];
        return word;
    }
};

TEST_P(WordLockByLooking, TheLockShowsItsCodeWordAndOpensToItsLettersPictures) {
    const int word = GetParam();
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX, false, word));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kToTheWordLock)) << LastEvents();
    ASSERT_TRUE(AwaitInput(MENU_CHAPTER1_GAME5));

    const std::string expected = CodeWordInCapitals(word);
    EXPECT_EQ(LockReads(), expected);

    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(SolveTheWordLock()) << LastEvents();
    ASSERT_TRUE(AwaitEvent(EV_STAGE_COMPLETE, from, 600)) << MenuStack();
    EXPECT_TRUE(Player()->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME5_INDEX));
    EXPECT_EQ(Progress(CHAPTER1_GAME5_INDEX), (1 << word) | Lock::SOLVED_BIT);
    Shot("word-lock-solved");
    End();
}

// With every tile in its slot (each covering its piece's plate) and the lock open, the word still
// reads, in the small letters low on the pieces, on top in the presented frame.
TEST_P(WordLockByLooking, TheCodeWordStillReadsUnderThePlacedTiles) {
    const int word = GetParam();
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX, false, word));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kToTheWordLock)) << LastEvents();
    ASSERT_TRUE(PlaceTheWordLockTiles()) << LastEvents();
    Seen compass;
    ASSERT_TRUE(AwaitTheCompass(&compass)) << LastEvents();
    ASSERT_TRUE(Settle(100));
    Shot("word-lock-tiles-placed");

    const std::string expected = CodeWordInCapitals(word);
    std::vector<Seen> letters;
    for (const Seen& s : SeenOnScreen())
        if (!s.mark && s.small && s.text.size() == 1 && std::isalpha(static_cast<unsigned char>(s.text[0])))
            letters.push_back(s);
    std::sort(letters.begin(), letters.end(), [](const Seen& a, const Seen& b) { return a.box.x < b.box.x; });
    std::string read;
    for (const Seen& letter : letters) read += static_cast<char>(std::toupper(static_cast<unsigned char>(letter.text[0])));
    EXPECT_EQ(read, expected);
    End();
}

INSTANTIATE_TEST_SUITE_P(EveryCodeWord, WordLockByLooking, ::testing::Range(0, Lock::WORD_COUNT));

// The given letter's slot tells why the letter is given when held; a quick tap on it (the press and
// its release within one frame, which the window then reports as a release alone) tells it too.
TEST_F(WordLockByLooking, ATapOnTheGivenLettersSlotOpensItsTip) {
    constexpr int kSlots = 110;
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX, false, 0));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kToTheWordLock)) << LastEvents();
    ASSERT_TRUE(Settle(100));
    ASSERT_TRUE(AwaitInput(MENU_CHAPTER1_GAME5));
    POINT slot;
    ASSERT_TRUE(PixelOf(MENU_CHAPTER1_GAME5, kSlots + Lock::kWords[0].given, &slot));
    ASSERT_TRUE(TapAt(slot.x, slot.y));
    EXPECT_TRUE(WaitForDialog(MENU_TIP_WINDOW, 100)) << LastEvents();
    End();
}

// Only a tap's release stands for its press: a press beside the given slot, let go over it in a later
// frame, tells nothing. The pointer comes onto the slot in the release's frame, so no hold on the slot
// (which would tell it) comes between.
TEST_F(WordLockByLooking, APressElsewhereLetGoOverTheGivenLettersSlotOpensNoTip) {
    constexpr int kSlots = 110;
    const int given = Lock::kWords[0].given;
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX, false, 0));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kToTheWordLock)) << LastEvents();
    ASSERT_TRUE(Settle(100));
    ASSERT_TRUE(AwaitInput(MENU_CHAPTER1_GAME5));
    POINT slot, before;
    ASSERT_TRUE(PixelOf(MENU_CHAPTER1_GAME5, kSlots + given, &slot));
    ASSERT_TRUE(PixelOf(MENU_CHAPTER1_GAME5, kSlots + given - 1, &before));
    // Between the given slot and the one before it: on neither.
    const POINT beside{(slot.x + before.x) / 2, slot.y};
    PointAt(beside.x, beside.y);
    ASSERT_TRUE(Frames(1));
    PostMessageW(g_gameWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(beside.x, beside.y));
    ASSERT_TRUE(Frames(5));
    PointAt(slot.x, slot.y);
    PostMessageW(g_gameWindow, WM_LBUTTONUP, 0, MAKELPARAM(slot.x, slot.y));
    ASSERT_TRUE(Frames(100));
    EXPECT_FALSE(IsMenuShown(MENU_TIP_WINDOW)) << LastEvents();
    End();
}

// Every picture made to stand for the letter after its own: the lock still shows its word and the
// tiles their names, and the same look spells it with tiles that now give other letters.
TEST_F(WordLockByLooking, TilesThatStandForOtherLettersLeaveTheLockShutToTheSameLook) {
    ASSERT_TRUE(RewriteArchive("data/pak/text.pak", [](twtools::SampleFile& file) {
        if (file.path != "data/text/c0s5names.txt") return;
        for (twtools::SampleKey& key : file.keys)
            for (char& c : key.value) c = c == 'z' ? 'a' : static_cast<char>(c + 1);
    }));
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX, false, 0));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kToTheWordLock)) << LastEvents();

    const ::testing::AssertionResult solved = SolveTheWordLock();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the lock stays shut"), std::string::npos) << solved.message();
    EXPECT_EQ(Progress(CHAPTER1_GAME5_INDEX) & Lock::SOLVED_BIT, 0);
    EXPECT_FALSE(Player()->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME5_INDEX));
    End();
}

// The pieces' tests (5000 + slot) answer the pointer over a piece with the event its hover posts, so
// a click there is no click of theirs and the check leaves them be. Were their clicks their own, the
// check would judge them, and find them under the slots' marks.
TEST_F(WordLockByLooking, PieceTestsWhoseClicksWereTheirOwnAreFoundUnderTheSlotsMarks) {
    constexpr int kPieceTests = 5000;
    constexpr int kAClickNoOneHears = 999999;
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME5_INDEX, false, 0));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kToTheWordLock)) << LastEvents();
    for (int n = 0; n < Lock::SLOT_COUNT; ++n) {
        iGUIComponent* test = Find(MENU_CHAPTER1_GAME5, kPieceTests + n);
        ASSERT_NE(test, nullptr);
        ASSERT_EQ(test->GetEventId(iGUIComponent::EVENT_CLICK), test->GetEventId(iGUIComponent::EVENT_HOVER));
        ASSERT_FALSE(twtest::TakesClicks(test));
        test->SetClickEvent(kAClickNoOneHears);
        ASSERT_TRUE(twtest::TakesClicks(test));
        MovedOffItsPicture(MENU_CHAPTER1_GAME5, kPieceTests + n);
    }
    ASSERT_TRUE(SolveTheWordLock()) << LastEvents();
    End();
}

class JigsawByLooking : public Chapter1PlayThrough, public ::testing::WithParamInterface<unsigned> {};

TEST_P(JigsawByLooking, EveryPieceLiesUprightOnTheCellOfItsName) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME6_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub(GetParam())) << LastEvents();
    ASSERT_TRUE(Play(kToTheJigsaw)) << LastEvents();
    Jigsaw* jigsaw = SceneAs<Jigsaw>(CART_CHAPTER1_GAME6);
    ASSERT_NE(jigsaw, nullptr);
    // The click-area check judges a piece where a click takes it: loose, not once it is locked.
    const auto takesClicks = [&](int n) { return twtest::ActsOnClickIn(ActiveScenes(), jigsaw->GetPiece(n).component); };
    for (int n = 0; n < Jigsaw::PIECES; ++n) EXPECT_TRUE(takesClicks(n)) << "loose piece " << n;

    ASSERT_TRUE(SolveTheJigsaw()) << LastEvents();
    for (int n = 0; n < Jigsaw::PIECES; ++n) {
        EXPECT_TRUE(jigsaw->IsPiecePlaced(n)) << "piece " << n;
        EXPECT_FALSE(takesClicks(n)) << "laid piece " << n;
    }
    ASSERT_TRUE(Await([&] { return Player()->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME6_INDEX); }, 600,
                      "the jigsaw completed"));
    Shot("jigsaw-solved");
    // The crew's portraits, shown over the whole picture, each read whole beside the others.
    for (int n = 0; n < Jigsaw::PORTRAITS; ++n)
        EXPECT_TRUE(LabelsShowWhole(MENU_CHAPTER1_GAME6, Jigsaw::PORTRAIT_FIRST + n));
    // The tip over the whole picture says how to go on: once it is closed the screen waits for a
    // click anywhere, with only a small mark at the pointer.
    ASSERT_TRUE(WaitUntil([&] { return Offered(MENU_TIP_WINDOW, kTipClose); }, 900, "the tip"));
    constexpr int kTipText = 104;
    const cText* tip = iGUIComponent::AsText(Find(MENU_TIP_WINDOW, kTipText));
    ASSERT_TRUE(tip && tip->GetText());
    const std::string text = platform::WideToUtf8(tip->GetText());
    EXPECT_NE(text.find("click anywhere"), std::string::npos) << text;
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, JigsawByLooking, ::testing::Values(1u, 2u, 3u));

// A player's quick clicks: each press and its release reach the window within one frame.
TEST_F(JigsawByLooking, QuickTapsTakeAndLayEveryPieceAsClicksDo) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME6_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kToTheJigsaw)) << LastEvents();
    ASSERT_TRUE(SolveTheJigsaw(true)) << LastEvents();
    ASSERT_TRUE(Await([&] { return Player()->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME6_INDEX); }, 600,
                      "the jigsaw completed"));
    End();
}

// The first two pieces carry each other's pictures: the board and every picture look as before, but
// the piece that shows "A1" now belongs to the second cell. Laid where its name says, it does not lock.
TEST_F(JigsawByLooking, PiecesThatSwappedPicturesAreNotLaidRightByTheSameLook) {
    ASSERT_TRUE(RewriteArchive("data/pak/game16.pak", [](twtools::SampleFile& file) {
        const std::pair<const char*, const char*> swaps[] = {{"0d.png", "1d.png"}, {"0s.png", "1s.png"}};
        for (const auto& [a, b] : swaps) {
            const std::string name = file.path.substr(file.path.find_last_of('/') + 1);
            if (name == a)
                file.path.replace(file.path.size() - name.size(), name.size(), b);
            else if (name == b)
                file.path.replace(file.path.size() - name.size(), name.size(), a);
        }
    }));
    ASSERT_NO_FATAL_FAILURE(WritePlayerBefore(CHAPTER1_GAME6_INDEX));
    ASSERT_TRUE(ReturningPlayerAtTheDeckHub()) << LastEvents();
    ASSERT_TRUE(Play(kToTheJigsaw)) << LastEvents();

    const ::testing::AssertionResult solved = SolveTheJigsaw();
    EXPECT_FALSE(solved);
    const std::string message = solved.message();
    EXPECT_TRUE(message.find("(A1,") != std::string::npos || message.find("(A2,") != std::string::npos) << message;
    EXPECT_FALSE(Player()->IsGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME6_INDEX));
    End();
}

}  // namespace
