// Chapter 6 played on the sample data set through the real chapter cartridge and the real input path:
// a player who has finished the five chapters before it opens the last page of the book, skips the
// story, finds the sixteen differences of the final level by clicking them, sets sail on the HUD's
// set-sail screen and is handed to the ending.
#include "game/chapter6/Chapter6Ids.h"
#include "game/chapter6/cChapter6Game1.h"
#include "game/frontend/MainMenuIds.h"
#include "game/profiles/cGameProgress.h"
#include "playthrough/ChapterPlayThrough.h"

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
    // page of the book, who has not seen chapter 6's story.
    void WritePlayerAtTheLastChapter() {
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
        bob->GetChapterFirstPlay(CHAPTER6_INDEX) = 1;
        bob->currentChapter = CHAPTER6_INDEX;
        bob->chapterProgress = CHAPTER6_INDEX + 1;
        ASSERT_TRUE(bob->Save(folder.c_str()));
    }
};

TEST_F(Chapter6PlayThrough, APlayerAtTheLastChapterFindsTheDifferencesSetsSailAndReachesTheEnding) {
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

}  // namespace
