// A damaged profile that makes the game report the same fault over and over: the log keeps the
// first reports of each module and line and ends the run with their counts, instead of growing by
// thousands of lines a second.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/cFileReader.h"
#include "game/chapter1/Chapter1Ids.h"
#include "playthrough/ChapterPlayThrough.h"

using namespace playthrough;

namespace {

class LogFlood : public ChapterPlayThrough {
protected:
    LogFlood() : ChapterPlayThrough(CHAPTER1_INDEX, CART_CHAPTER1) {}

    // Bob at the start of chapter 1, story and tutorial pages seen, with every list of the deck and
    // the found-hint list of every other level of the chapter 1,100 ids long, none of them a
    // component any scene has (more would pass the size of a file the game reads).
    void WriteFloodingPlayer() {
        ASSERT_NO_FATAL_FAILURE(WriteChapterPlayer({}, {}, true, false, {}));
        std::vector<int> unknown;
        for (int i = 0; i < 1100; ++i) unknown.push_back(900000 + i);
        ASSERT_NO_FATAL_FAILURE(EditPlayer([&](cPlayerProfile* bob) {
            cGameProgress& deck = bob->GetGameProgress(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
            for (std::vector<int>* list : {&deck.originalActiveItems, &deck.originalActiveDuplicateItems,
                                           &deck.activeItems, &deck.activeDuplicateItems, &deck.genPurpose})
                *list = unknown;
            for (int g = 0; g < cPlayerProfile::GAME_SLOTS; ++g)
                bob->GetGameProgress(CHAPTER1_INDEX, g).foundHints = unknown;
        }));
        ASSERT_LT(std::filesystem::file_size(UserFile("Bob.pro")), (uintmax_t)cFileReader::USER_FILE_MAX_BYTES);
    }
};

}  // namespace

TEST_F(LogFlood, FiveSecondsOfPlayWithAFloodingProfileWriteUnderAHundredLines) {
    // The unknown ids are reported on purpose: the deck's lists, and the found hints of every level.
    for (int line : {742, 749, 756, 763}) AllowErrorReport("cHiddenObjectManager", line);
    AllowErrorReport("cChapter1Game1", 2412);
    ASSERT_NO_FATAL_FAILURE(WriteFloodingPlayer());
    ASSERT_TRUE(ReturningPlayerPlays()) << LastEvents();
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER1_GAME1); }, 600, "deck")) << LastEvents();
    ASSERT_TRUE(Frames(500));  // 5 s of play
    ASSERT_TRUE(CloseWindow());

    const std::vector<std::string> lines = LogLines();
    printf("the flooding profile's run: %zu log lines\n", lines.size());
    EXPECT_LT(lines.size(), 100u);
    // The reports are still there: each repeated one written its first times, then its count, and
    // the counts end the run, before its last line. Well over a thousand found-hint ids name no
    // component of the deck.
    int repeated = 0;
    for (const std::string& line : lines) {
        std::string report;
        const int more = twtest::ReportsOfLine(line, &report);
        if (line.rfind("Repeated error in file: ", 0) != 0) continue;
        ++repeated;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), report), cLogger::REPORTS_IN_FULL) << line;
        EXPECT_GT(more, 0) << line;
    }
    EXPECT_GT(repeated, 0);
    EXPECT_GT(twtest::CountErrorReports(lines), 1000);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "Exiting game...");
    EXPECT_EQ(lines[lines.size() - 2].rfind("Repeated error in file: ", 0), 0u) << "the counts end the run";
}
