// Chapter 6 played on the sample data set through the real chapter cartridge and the real input path:
// a player who has finished the five chapters before it opens the last page of the book, skips the
// story, finds the sixteen differences of the final level by clicking them, sets sail on the HUD's
// set-sail screen and is handed to the ending. The same by looking: the differences where one copy of
// the island shows what the other does not, over several draws, and the set-sail button where its
// picture is drawn; a record that hides another twin than its object's is not solved so.
#include <optional>
#include <string>

#include "game/chapter6/Chapter6Ids.h"
#include "game/chapter6/cChapter6Game1.h"
#include "game/frontend/MainMenuIds.h"
#include "game/profiles/cGameProgress.h"
#include "playthrough/ChapterPlayThrough.h"
#include "playthrough/SpotsByLooking.h"

using namespace playthrough;

namespace {

using G1 = cChapter6Game1;

// The level's differences found, the set-sail screen's button once it can be pressed, the ending.
const Step kFinalLevelScript[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER6_GAME1, .shot = "final-level"},
    {.kind = STEP_FIND_ALL, .menu = MENU_CHAPTER6_GAME1},
    {.kind = STEP_AWAIT, .item = EV_FINAL_LEVEL_COMPLETE},
    {.kind = STEP_AWAIT, .item = EV_SET_SAIL_BUTTONS_IN},
    {.kind = STEP_LOOK, .shot = "set-sail-screen"},
    {.kind = STEP_CLICK, .menu = MENU_SET_SAIL, .component = G1::SAIL_BUTTON, .shot = "sailing"},
    {.kind = STEP_AWAIT, .item = EV_EXTRO_ACTIVATE, .shot = "ending"},
};

class Chapter6PlayThrough : public ChapterPlayThrough {
protected:
    Chapter6PlayThrough() : ChapterPlayThrough(CHAPTER6_INDEX, CART_CHAPTER6) {}

    // A player of an earlier run with every game of the five chapters before completed, on the last
    // page of the book, who has not seen chapter 6's story unless `storySeen`.
    void WritePlayerAtTheLastChapter(bool storySeen = false) {
        ASSERT_NO_FATAL_FAILURE(WriteReturningPlayer(false));
        const std::wstring folder = platform::Utf8ToWide(UserFolder().string()) + L"/";
        cPlayerProfileDB db;
        db.SetFolder(folder.c_str());
        db.LoadAll();
        cPlayerProfile* bob = db.FindProfile(L"Bob");
        ASSERT_NE(bob, nullptr);
        for (int c = 0; c < CHAPTER6_INDEX; ++c) {
            for (int g = 0; g < cPlayerProfile::GAME_SLOTS; ++g) bob->SetGameCompleted(c, g);
            bob->SetBoatProgress(c, bob->GetEarnedBoatProgress(c));
            bob->GetChapterFirstPlay(c) = 0;
        }
        bob->GetChapterFirstPlay(CHAPTER6_INDEX) = storySeen ? 0 : 1;
        bob->currentChapter = CHAPTER6_INDEX;
        bob->chapterProgress = CHAPTER6_INDEX + 1;
        ASSERT_TRUE(bob->Save(folder.c_str()));
    }
};

TEST_F(Chapter6PlayThrough, APlayerAtTheLastChapterFindsTheDifferencesSetsSailAndReachesTheEnding) {
    LoseTheFocusOnEachScreen();
    ASSERT_NO_FATAL_FAILURE(WritePlayerAtTheLastChapter());
    ASSERT_TRUE(ReturningPlayerPlays()) << LastEvents();
    ASSERT_TRUE(SkipTheStory()) << LastEvents();
    ASSERT_TRUE(Play(kFinalLevelScript)) << LastEvents();

    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(Player()->IsGameCompleted(CHAPTER6_INDEX, CHAPTER6_GAME1_INDEX));
    const cGameProgress& record = Player()->GetGameProgress(CHAPTER6_INDEX, CHAPTER6_GAME1_INDEX);
    EXPECT_TRUE(record.originalActiveItems.empty() && record.activeItems.empty());
    EXPECT_EQ(Player()->GetChapterFirstPlay(CHAPTER6_INDEX), 0);
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_GAME_FINISHED, 1), 1);
    EXPECT_EQ(twtest::RecordedCount(EV_STAGE_COMPLETE), 0);
    ASSERT_TRUE(Frames(300));
    Shot("ending-slides");
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

// ---- by looking ----

class Chapter6ByLooking : public SpotsByLooking<Chapter6PlayThrough>, public ::testing::WithParamInterface<unsigned> {
protected:
    // The player from the book to the final level, the run's random numbers from the seed on.
    ::testing::AssertionResult ToTheFinalLevel(unsigned seed) {
        if (auto r = ReturningPlayerPlays(seed); !r) return r;
        if (auto r = WaitUntil([&] { return IsMenuShown(MENU_CHAPTER6_GAME1); }, 600, "the final level"); !r) return r;
        m_scene = CART_CHAPTER6_GAME1;
        return Settle(100);
    }
    // The set-sail screen's button clicked where its picture is drawn, once the screen has come in.
    ::testing::AssertionResult SetSailByLooking() {
        const int from = static_cast<int>(twtest::g_recorded.size());
        if (auto r = AwaitEvent(EV_SET_SAIL_BUTTONS_IN, 0, 600); !r) return r;
        if (auto r = Settle(100); !r) return r;
        Shot("set-sail-screen");
        // The button's picture, its label where it is drawn.
        std::optional<twtest::PixelBox> button;
        twtest::cDrawnFrame frame;
        frame.Capture();
        for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame))
            if (const twtest::TextLabel* label = p.text.Find("setsail0")) button = p.OnScreen(label->box);
        if (!button) return ::testing::AssertionFailure() << "no set-sail button in sight";
        if (auto r = ClickAt(button->CentreX(), button->CentreY()); !r) return r;
        return AwaitEvent(EV_EXTRO_ACTIVATE, from, 600);
    }
};

TEST_P(Chapter6ByLooking, TheDifferencesAreFoundByComparingTheCopiesAndTheShipSetsSail) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerAtTheLastChapter(true));
    ASSERT_TRUE(ToTheFinalLevel(GetParam())) << LastEvents();
    ASSERT_TRUE(SolveTheSpotsByLooking(MENU_CHAPTER6_GAME1, EV_FINAL_LEVEL_COMPLETE)) << LastEvents() << "; " << ToFind();
    ASSERT_TRUE(SetSailByLooking()) << LastEvents();
    EXPECT_TRUE(Player()->IsGameCompleted(CHAPTER6_INDEX, CHAPTER6_GAME1_INDEX));
    EXPECT_EQ(twtest::RecordedCountWithParam(EV_GAME_FINISHED, 1), 1);
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chapter6ByLooking, ::testing::Values(1u, 7u, 2024u));

// Every picture drawn on the final level (the copies' and the panel's, at least half opaque) shows its
// label inside the screen: the lower copy's foot and the panel's ropes run off the bottom edge, no
// picture's name with them.
TEST_P(Chapter6ByLooking, EveryPictureOnTheFinalLevelShowsItsLabelOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerAtTheLastChapter(true));
    ASSERT_TRUE(ToTheFinalLevel(GetParam())) << LastEvents();
    PointAt(60, 300);
    ASSERT_TRUE(Frames(20));
    twtest::cDrawnFrame frame;
    frame.Capture();
    const twtest::PixelBox screen{0, 0, 800, 600};
    int read = 0;
    for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame)) {
        if (p.screen.width > kSceneryWidth || (frame.Entry(p.entry).colour >> 24) < 0x80) continue;
        for (const twtest::TextLabel& label : p.text.labels) {
            ++read;
            const twtest::PixelBox at = p.OnScreen(label.box);
            EXPECT_TRUE(screen.Contains(at)) << label.text << " at " << at.x << "," << at.y << " " << at.width << "x"
                                             << at.height << " runs off the screen";
        }
    }
    EXPECT_GT(read, 0);
    End();
}

// A record whose one object to find is the first star, while the twin it keeps hidden is the eye's:
// the copies show the eye as the difference.
TEST_F(Chapter6ByLooking, TheDifferencesByLookingAreNotFoundWhenTheRecordHidesAnotherTwin) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerAtTheLastChapter(true));
    EditPlayer([](cPlayerProfile* bob) {
        cGameProgress& record = bob->GetGameProgress(CHAPTER6_INDEX, CHAPTER6_GAME1_INDEX);
        record.originalActiveItems = {100, 209};
        record.activeItems = {100};
    });
    ASSERT_TRUE(ToTheFinalLevel(1)) << LastEvents();
    const ::testing::AssertionResult solved = SolveTheSpotsByLooking(MENU_CHAPTER6_GAME1, EV_FINAL_LEVEL_COMPLETE);
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the puzzle did not end"), std::string::npos) << solved.message();
    EXPECT_FALSE(Player()->IsGameCompleted(CHAPTER6_INDEX, CHAPTER6_GAME1_INDEX));
    End();
}

}  // namespace
