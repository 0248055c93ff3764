// The profile records: defaults, chapter resets, skips, inventory handling and the name rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProfileTestUtil.h"
#include "game/profiles/cPlayerProfile.h"

using profiletest::DefineTestItems;
using profiletest::Ids;
using profiletest::Item;
using profiletest::TempFolders;

// A plain settings block has all three volumes at 1.0, is not windowed, has widescreen at -1, and
// places the window at the origin.
TEST(SettingsBlock, Defaults) {
    cSettingsBlock block;
    EXPECT_EQ(block.scorevol, 1.0f);
    EXPECT_EQ(block.envvol, 1.0f);
    EXPECT_EQ(block.sfxvol, 1.0f);
    EXPECT_FALSE(block.windowed);
    EXPECT_EQ(block.widescreen, -1);
    EXPECT_EQ(block.wndPosX, 0);
    EXPECT_EQ(block.wndPosY, 0);
}

// A bare cGameProgress has a skiplock of 30. Every game inside a new profile reads 35 (checked in
// the next test), so the profile's construction runs the chapter reset.
TEST(GameProgress, Defaults) {
    cGameProgress game;
    EXPECT_FALSE(game.completed);
    EXPECT_EQ(game.skiplock, 30.0f) << "only a chapter reset gives 35";
    EXPECT_EQ(game.smemdesc, 0);
    EXPECT_EQ(game.sprogress, 0);
    EXPECT_TRUE(game.genPurpose.empty());
}

// A new profile is named Guest, has game type 0 and chapter progress 1, no selected or held item,
// a skip cost of 30 at factor 1, and all tutorial flags clear.
TEST(PlayerProfile, NewProfileDefaults) {
    cPlayerProfile p;
    EXPECT_STREQ(p.GetName(), L"Guest");
    EXPECT_EQ(p.gameType, 0);
    EXPECT_EQ(p.chapterProgress, 1);
    EXPECT_EQ(p.GetCurrentChapter(), 0);
    EXPECT_EQ(p.GetSelectedItem(), nullptr);
    EXPECT_EQ(p.GetHeldItem(), nullptr);
    EXPECT_EQ(p.skipCost, 30);
    EXPECT_EQ(p.GetSkipCostBase(), 30);
    EXPECT_EQ(p.skipCostFactor, 1.0f);
    EXPECT_EQ(p.tutbits, 0);
    EXPECT_FALSE(p.antiPhishingWarning || p.hintsTutorial || p.hints2Tutorial || p.skipTutorial);

    struct Chapter {
        float time;
        int hints;
        int boat;
        int games;
        int survivor;
    };
    // Chapters 0 to 4 each have 3600 s, 5 hints, 6 games and a survivor limit of 60, with starting
    // boat progress rising by 6 per chapter (0, 6, 12, 18, 24). Chapter 5 has 600 s, 1 hint, boat
    // 30 and one game. Chapter 6 has 420 s, 5 hints, boat 31 and two games.
    const Chapter chapters[7] = {{3600, 5, 0, 6, 60},  {3600, 5, 6, 6, 60},  {3600, 5, 12, 6, 60}, {3600, 5, 18, 6, 60},
                                 {3600, 5, 24, 6, 60}, {600, 1, 30, 1, 10},  {420, 5, 31, 2, 7}};
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(p.GetChapterTime(c), chapters[c].time);
        EXPECT_EQ(p.chapters[c].hints, chapters[c].hints);
        EXPECT_EQ(p.GetBoatProgress(c), chapters[c].boat);
        EXPECT_EQ(p.chapters[c].boatProgressAtStart, chapters[c].boat);
        EXPECT_EQ(p.GetGameCount(c), chapters[c].games);
        EXPECT_EQ(p.GetChapterFirstPlay(c), 1);
        EXPECT_EQ(p.survivorLimits[c], chapters[c].survivor);
        // Each relaxed limit is twice the survivor limit, for example 2 × 60 = 120 and 2 × 7 = 14.
        EXPECT_EQ(p.relaxedLimits[c], 2 * chapters[c].survivor);
        // Seven game slots are checked in every chapter, including those with fewer games, so each
        // chapter's game array has seven entries.
        for (int g = 0; g < 7; ++g) EXPECT_EQ(p.GetGameProgress(c, g).skiplock, 35.0f);
    }
}

// SetRelaxed sets game type 1 and doubles the survivor clock and hints: chapter 0 goes from 3600 s
// and 5 hints to 7200 and 10, and chapter 5 from 600 and 1 to 1200 and 2. SetSurvivor sets type 2
// with the base values.
TEST(PlayerProfile, GameTypeGivesTheChaptersItsClocksAndHints) {
    struct Case {
        bool relaxed;
        float time0;
        int hints0;
        float time5;
        int hints5;
    };
    for (const Case& c : {Case{true, 7200, 10, 1200, 2}, Case{false, 3600, 5, 600, 1}}) {
        cPlayerProfile p;
        // These values differ from both types' defaults. Seeing them overwritten shows that a
        // changed clock and hint count alone do not count as a record.
        p.timeLeft[0] = 5.0f;
        p.chapters[0].hints = 1;
        if (c.relaxed) p.SetRelaxed(); else p.SetSurvivor();
        EXPECT_EQ(p.gameType, c.relaxed ? 1 : 2);
        EXPECT_EQ(p.IsRelaxed(), c.relaxed);
        EXPECT_EQ(p.GetChapterTime(0), c.time0);
        EXPECT_EQ(p.chapters[0].hints, c.hints0);
        EXPECT_EQ(p.GetChapterTime(5), c.time5);
        EXPECT_EQ(p.chapters[5].hints, c.hints5);
        for (int chapter = 0; chapter < 7; ++chapter) EXPECT_FALSE(p.HoldsRecord(chapter)) << chapter;
    }
}

// The game type is asked again when a file lost its line: the answer must not wipe what the player
// did. A chapter holding any record keeps it (and its clock and hints); only fresh chapters reset.
TEST(PlayerProfile, GameTypeKeepsEveryChapterThatHoldsARecord) {
    TempFolders folders;  // the items go with it
    // DefineTestItems puts items into the catalogue, so the item case can find Item(7).
    DefineTestItems();
    struct Case {
        const char* what;
        std::function<void(cPlayerProfile&)> play;
        std::function<bool(const cPlayerProfile&)> kept;
    };
    // Each case writes one kind of progress into chapter 2: the story flag ftp at 0, a completed
    // game, a stage word, an owned item, or a boat stage. The item case switches currentChapter to
    // 2 because AddInventoryItem acts on the current chapter.
    std::vector<Case> cases = {
        {"the story seen", [](cPlayerProfile& p) { p.chapters[2].ftp = 0; },
         [](const cPlayerProfile& p) { return p.chapters[2].ftp == 0; }},
        {"a completed game", [](cPlayerProfile& p) { p.SetGameCompleted(2, 3); },
         [](const cPlayerProfile& p) { return p.IsGameCompleted(2, 3); }},
        {"a stage word", [](cPlayerProfile& p) { p.chapters[2].games[1].sprogress = 4; },
         [](const cPlayerProfile& p) { return p.chapters[2].games[1].sprogress == 4; }},
        {"an item", [](cPlayerProfile& p) { p.currentChapter = 2; p.AddInventoryItem(Item(7), true); p.currentChapter = 0; },
         [](const cPlayerProfile& p) { return Ids(p.chapters[2].ownedItems) == std::vector<int>{7}; }},
        {"a boat stage", [](cPlayerProfile& p) { p.chapters[2].boatVisualProgress = 13; },
         [](const cPlayerProfile& p) { return p.chapters[2].boatVisualProgress == 13; }},
    };
    using List = std::vector<int> cGameProgress::*;
    // A pointer to member reaches each list of game slot 6 in turn. Each list is tried alone, so
    // any one non-empty list is enough for HoldsRecord.
    for (List list : {&cGameProgress::activeItems, &cGameProgress::activeDuplicateItems, &cGameProgress::originalActiveItems,
                      &cGameProgress::originalActiveDuplicateItems, &cGameProgress::foundHints, &cGameProgress::genPurpose})
        cases.push_back({"a list entry", [list](cPlayerProfile& p) { (p.chapters[2].games[6].*list) = {42}; },
                         [list](const cPlayerProfile& p) { return (p.chapters[2].games[6].*list) == std::vector<int>{42}; }});
    for (const Case& c : cases) {
        for (bool relaxed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (relaxed ? ", relaxed" : ", survivor"));
            cPlayerProfile p;
            // Clock 1234 and 3 hints match neither type's defaults, so the checks below can tell
            // whether the type change overwrote chapter 2.
            p.timeLeft[2] = 1234.0f;
            p.chapters[2].hints = 3;
            c.play(p);
            ASSERT_TRUE(p.HoldsRecord(2));
            if (relaxed) p.SetRelaxed(); else p.SetSurvivor();
            EXPECT_TRUE(c.kept(p));
            EXPECT_EQ(p.GetChapterTime(2), 1234.0f);
            EXPECT_EQ(p.chapters[2].hints, 3);
            // Chapter 1 holds nothing, so it takes 10 hints when relaxed and 5 under survivor.
            EXPECT_EQ(p.chapters[1].hints, relaxed ? 10 : 5) << "a fresh chapter takes the type's hints";
        }
    }
    // What a reset leaves alone is no record: such a chapter still takes the type's clock.
    cPlayerProfile p;
    // smemdesc survives ResetChapter (next test), so it does not count as a record. Chapter 2
    // still gets the relaxed clock of 7200, replacing 1.0, while smemdesc stays 9.
    p.chapters[2].games[0].smemdesc = 9;
    p.timeLeft[2] = 1.0f;
    EXPECT_FALSE(p.HoldsRecord(2));
    p.SetRelaxed();
    EXPECT_EQ(p.GetChapterTime(2), 7200.0f);
    EXPECT_EQ(p.chapters[2].games[0].smemdesc, 9);
}

TEST(PlayerProfile, ResetChapterKeepsSmemdescAndTheVisibleList) {
    cPlayerProfile p;
    p.currentChapter = 1;
    p.AddInventoryItem(Item(7), true);
    // game is a reference into the profile. The checks after ResetChapter read through it, so the
    // reset must change the records in place.
    cGameProgress& game = p.GetGameProgress(1, 2);
    game.smemdesc = 42;
    game.sprogress = 3;
    game.completed = true;
    game.activeItems = {1, 2};
    game.genPurpose = {9};
    game.skiplock = -4.0f;
    p.tutorialProgress = 6;

    // The reset clears the stage word, the completed flag and the lists, and restores skiplock to
    // 35. It keeps smemdesc, empties the owned items and drops the selection, but leaves the
    // visible list as it was, still {7}.
    p.ResetChapter(1);
    EXPECT_EQ(game.smemdesc, 42);
    EXPECT_EQ(game.sprogress, 0);
    EXPECT_FALSE(game.completed);
    EXPECT_TRUE(game.activeItems.empty());
    EXPECT_TRUE(game.genPurpose.empty());
    EXPECT_EQ(game.skiplock, 35.0f);
    EXPECT_TRUE(p.chapters[1].ownedItems.empty());
    EXPECT_EQ(Ids(p.chapters[1].visibleItems), std::vector<int>{7});
    EXPECT_EQ(p.GetSelectedItem(), nullptr);
    EXPECT_EQ(p.tutorialProgress, 6) << "only chapter 0 clears the tutorial";
    // Only resetting chapter 0 clears tutorialProgress.
    p.ResetChapter(0);
    EXPECT_EQ(p.tutorialProgress, 0);
}

TEST(PlayerProfile, CompletedGamesAndBoatProgress) {
    cPlayerProfile p;
    p.SetGameCompleted(1, 0);
    p.SetGameCompleted(1, 4);
    // The flag is stored and reads back true, but the counts only look at indexes below gameCount
    // (6). The result is 2 completed and 6 - 2 = 4 unfinished.
    p.SetGameCompleted(1, 6);  // beyond the chapter's six games: not counted
    EXPECT_TRUE(p.IsGameCompleted(1, 6));
    EXPECT_EQ(p.CountCompletedGames(1), 2);
    EXPECT_EQ(p.CountUnfinishedGames(1), 4);
    // Earned boat progress is the chapter's starting boat progress plus its completed games: 6 + 2
    // = 8 for chapter 1, and 0 + 0 for chapter 0.
    EXPECT_EQ(p.GetEarnedBoatProgress(1), 6 + 2);
    EXPECT_EQ(p.GetEarnedBoatProgress(0), 0);
    // With gameCount at 0, no index is counted, so a completed game 0 still gives a count of 0.
    p.chapters[3].gameCount = 0;
    p.SetGameCompleted(3, 0);
    EXPECT_EQ(p.CountCompletedGames(3), 0);
    p.SetBoatProgress(2, 17);
    EXPECT_EQ(p.GetBoatProgress(2), 17);
}

TEST(PlayerProfile, SkipCostAndCanSkip) {
    struct Case {
        bool relaxed;
        float factor;
        int minutes;
    };
    // The survivor cost is half the relaxed cost, then scaled by the factor and rounded down.
    // Relaxed gives 30, or 15 at half; survivor gives 15, or 7.5 at half, which becomes 7.
    for (const Case& c : {Case{true, 1.0f, 30}, Case{false, 1.0f, 15}, Case{true, 0.5f, 15}, Case{false, 0.5f, 7}}) {
        cPlayerProfile p;
        if (c.relaxed) p.SetRelaxed();
        p.SetSkipCostFactor(c.factor);
        EXPECT_EQ(p.GetSkipCostMinutes(), c.minutes) << c.relaxed << " " << c.factor;
    }

    cPlayerProfile survivor;
    survivor.SetSurvivor();
    // GetCurrentTimeLeft returns a writable reference. In survivor mode a skip needs time left of
    // at least minutes × 60: 900 = 15 × 60 passes, 899 fails.
    survivor.GetCurrentTimeLeft() = 900.0f;
    EXPECT_TRUE(survivor.CanSkip(4, 4)) << "900 s is not below 15 x 60";
    survivor.GetCurrentTimeLeft() = 899.0f;
    EXPECT_FALSE(survivor.CanSkip(0, 0));

    cPlayerProfile relaxed;
    relaxed.SetRelaxed();
    // In relaxed mode, a clock at zero does not block a skip. Only the game's skiplock does: 0.5
    // blocks, while 0 or a negative value allows.
    relaxed.GetCurrentTimeLeft() = 0.0f;
    relaxed.GetGameProgress(0, 2).skiplock = 0.5f;
    EXPECT_FALSE(relaxed.CanSkip(0, 2));
    relaxed.GetGameProgress(0, 2).skiplock = 0.0f;
    EXPECT_TRUE(relaxed.CanSkip(0, 2));
    relaxed.GetGameProgress(0, 2).skiplock = -3.0f;
    EXPECT_TRUE(relaxed.CanSkip(0, 2));
}

TEST(PlayerProfile, FoundHints) {
    cPlayerProfile p;
    EXPECT_EQ(p.GetFoundHintCount(2, 1), 0);
    // Found hints are appended in call order for that chapter and game, so the count is the list's
    // length.
    p.AddFoundHint(2, 1, 500);
    p.AddFoundHint(2, 1, 501);
    EXPECT_EQ(p.GetFoundHintCount(2, 1), 2);
    EXPECT_EQ(p.GetGameProgress(2, 1).foundHints, (std::vector<int>{500, 501}));
}

TEST(PlayerProfile, IndexesOutsideTheSlotsNeverReachBeyondTheArrays) {
    TempFolders folders;
    cPlayerProfile p;
    // The second hubs' stage number and other stray indexes get a scratch record.
    p.GetGameProgress(1, 62).completed = true;
    EXPECT_FALSE(p.IsGameCompleted(1, 62));
    // Chapters -1, 7, 9 and -2 give an empty record, a count of zero, or no games, instead of
    // reaching past the seven chapters.
    EXPECT_FALSE(p.GetGameProgress(-1, 0).completed);
    p.AddFoundHint(7, 0, 1);
    EXPECT_EQ(p.GetFoundHintCount(7, 0), 0);
    EXPECT_EQ(p.GetGameCount(9), 0);
    EXPECT_EQ(p.CountCompletedGames(-2), 0);
    p.GetChapterFirstPlay(8) = 5;
    EXPECT_EQ(p.GetChapterFirstPlay(8), 0);
    // With current chapter 12, adding an item is ignored and the visible count is 0. At least one
    // of these stray accesses logs an error, and no real chapter receives item 5.
    p.currentChapter = 12;
    EXPECT_EQ(p.GetVisibleItemCount(), 0);
    p.AddInventoryItem(Item(5), true);
    EXPECT_FALSE(p.HasInventoryItem(5));
    p.GetCurrentTimeLeft() = 5.0f;
    EXPECT_GT(folders.LogErrorCount(), 0);
    for (int c = 0; c < 7; ++c) EXPECT_TRUE(p.chapters[c].ownedItems.empty());
}

TEST(PlayerProfile, AddingAnOwnedItemMovesItToTheEnd) {
    cPlayerProfile p;
    p.AddInventoryItem(Item(5), true);
    p.AddInventoryItem(Item(7), true);
    // Adding item 5 again moves it to the end of the owned list, giving {7, 5}. Because it is
    // added as not visible, it also leaves the visible list. It still becomes both the selected
    // item and the last item.
    p.AddInventoryItem(Item(5), false);
    EXPECT_EQ(Ids(p.chapters[0].ownedItems), (std::vector<int>{7, 5}));
    EXPECT_EQ(Ids(p.chapters[0].visibleItems), (std::vector<int>{7}));
    EXPECT_EQ(p.GetSelectedItem(), Item(5));
    EXPECT_EQ(p.GetLastInventoryItem(), Item(5));
    EXPECT_TRUE(p.HasInventoryItem(7));
    EXPECT_FALSE(p.HasInventoryItem(11));
    // An icon path in mixed letter case is expected to match an owned item's icon. A null path and
    // a null item are both ignored.
    EXPECT_TRUE(p.HasInventoryItemWithIcon(L"DATA/Items/Key.PNG"));
    EXPECT_FALSE(p.HasInventoryItemWithIcon(L"data/items/coin.png"));
    EXPECT_FALSE(p.HasInventoryItemWithIcon(nullptr));
    p.AddInventoryItem(nullptr, true);
    EXPECT_EQ(p.chapters[0].ownedItems.size(), 2u);
    p.currentChapter = 1;
    EXPECT_FALSE(p.HasInventoryItem(7)) << "inventory is per chapter";
}

// Selection starts on the item added last (11). Next wraps from the end to 5, and previous wraps
// from 5 back to 11 and then goes to 7. With zero or one visible items, moving returns false.
TEST(PlayerProfile, SelectNextAndPreviousWrapAround) {
    cPlayerProfile p;
    EXPECT_FALSE(p.SelectNextItem());
    p.AddInventoryItem(Item(5), true);
    EXPECT_FALSE(p.SelectNextItem()) << "one visible item";
    EXPECT_EQ(p.GetSelectedItem(), Item(5));
    p.AddInventoryItem(Item(7), true);
    p.AddInventoryItem(Item(11), true);
    ASSERT_EQ(p.GetSelectedItem(), Item(11));
    EXPECT_TRUE(p.SelectNextItem());
    EXPECT_EQ(p.GetSelectedItem(), Item(5));
    EXPECT_TRUE(p.SelectPreviousItem());
    EXPECT_EQ(p.GetSelectedItem(), Item(11));
    EXPECT_TRUE(p.SelectPreviousItem());
    EXPECT_EQ(p.GetSelectedItem(), Item(7));

    // The selected item 9 is not in the visible list, so SelectNextItem returns false and keeps 9
    // selected.
    p.AddInventoryItem(Item(9), false);  // selected but not visible
    EXPECT_FALSE(p.SelectNextItem());
    EXPECT_EQ(p.GetSelectedItem(), Item(9));
}

TEST(PlayerProfile, ConsumeAndTakeTheSelectedItem) {
    cPlayerProfile p;
    // Consuming or taking with nothing selected does nothing and leaves the held slot empty.
    p.ConsumeSelectedItem();
    p.TakeSelectedItem();
    EXPECT_EQ(p.GetHeldItem(), nullptr);

    p.AddInventoryItem(Item(5), true);
    p.AddInventoryItem(Item(7), true);
    p.SelectPreviousItem();  // 5
    // Consuming removes the selected item from the owned list, and the remaining last item (7)
    // becomes selected.
    p.ConsumeSelectedItem();
    EXPECT_EQ(Ids(p.chapters[0].ownedItems), std::vector<int>{7});
    EXPECT_EQ(p.GetSelectedItem(), Item(7));

    // Taking moves the selected item into the held slot and removes it from both lists, leaving
    // nothing selected. ClearHeldItem then empties the slot.
    p.TakeSelectedItem();
    EXPECT_EQ(p.GetHeldItem(), Item(7));
    EXPECT_TRUE(p.chapters[0].ownedItems.empty());
    EXPECT_TRUE(p.chapters[0].visibleItems.empty());
    EXPECT_EQ(p.GetSelectedItem(), nullptr);
    p.ClearHeldItem();
    EXPECT_EQ(p.GetHeldItem(), nullptr);
}

TEST(PlayerProfile, FilterVisibleItemsByGame) {
    cPlayerProfile p;
    for (int id : {5, 7, 9, 11}) p.AddInventoryItem(Item(id), false);
    struct Case {
        int game;
        std::vector<int> visible;
    };
    // FilterVisibleItems rebuilds the visible list from the owned items, keeping their order. Game
    // -1 keeps all four; the other games keep only some items. The last visible item becomes
    // selected.
    for (const Case& c : {Case{-1, {5, 7, 9, 11}}, Case{0, {5, 7}}, Case{1, {5, 9}}, Case{4, {5}}}) {
        p.FilterVisibleItems(c.game);
        EXPECT_EQ(Ids(p.chapters[0].visibleItems), c.visible) << c.game;
        EXPECT_EQ(p.GetSelectedItem(), Item(c.visible.back()));
        EXPECT_EQ(p.GetVisibleItemCount(), (int)c.visible.size());
    }
    p.currentChapter = 2;
    // Chapter 2 owns nothing, so filtering leaves no selection.
    p.FilterVisibleItems(-1);
    EXPECT_EQ(p.GetSelectedItem(), nullptr);
}

TEST(PlayerProfile, SelectLastItemOfAChapter) {
    cPlayerProfile p;
    p.currentChapter = 3;
    p.AddInventoryItem(Item(5), true);
    p.AddInventoryItem(Item(11), true);
    p.TakeSelectedItem();
    p.currentChapter = 0;
    // SelectLastItem picks the last owned item of the named chapter, here 5 because 11 was taken
    // into the held slot. It does not touch the held item, and an empty chapter selects nothing.
    p.SelectLastItem(3);
    EXPECT_EQ(p.GetSelectedItem(), Item(5));
    EXPECT_EQ(p.GetHeldItem(), nullptr);
    p.SelectLastItem(1);
    EXPECT_EQ(p.GetSelectedItem(), nullptr);
}

TEST(PlayerProfile, CopiesShareItemsButNotLists) {
    cPlayerProfile a;
    a.AddInventoryItem(Item(7), true);
    a.GetGameProgress(0, 0).activeItems = {1, 2, 3};
    // A copy points at the same catalogue items but has its own lists. Growing b's list or
    // removing its item leaves a's unchanged.
    cPlayerProfile b = a;
    b.GetGameProgress(0, 0).activeItems.push_back(4);
    b.RemoveInventoryItem(7);
    EXPECT_EQ(a.GetGameProgress(0, 0).activeItems.size(), 3u);
    EXPECT_TRUE(a.HasInventoryItem(7));
    EXPECT_EQ(b.GetSelectedItem(), a.GetSelectedItem());
}

TEST(PlayerProfile, NameRule) {
    struct Case {
        const wchar_t* name;
        bool valid;
    };
    // 127 characters are accepted and 128 are rejected.
    const std::wstring longest(127, L'a');
    const std::wstring tooLong(128, L'a');
    // A name needs at least one character that is not a space, and a leading space is allowed.
    // Slashes, backslashes, dot sequences, tab and a non-ASCII letter are rejected. "zq__" passes,
    // but "ZQ__" and "zq_" do not.
    const Case cases[] = {
        {L"Anna", true},
        {L"Tom 2", true},
        {L" Tom", true},
        {L"zq__", true},  // the placeholder of an empty store
        {L"Guest", true},
        {longest.c_str(), true},
        {tooLong.c_str(), false},
        {L"", false},
        {L"   ", false},
        {L"../x", false},
        {L"..", false},
        {L"a/b", false},
        {L"a\\b", false},
        {L"/etc/passwd", false},
        {L"Zoë", false},
        {L"tab\tname", false},
        {L"ZQ__", false},
        {L"zq_", false},
        {nullptr, false},
    };
    // Names are converted to UTF-8 for the failure message, and a null name prints as "null".
    for (const Case& c : cases) EXPECT_EQ(cPlayerProfile::IsValidName(c.name), c.valid) << (c.name ? platform::WideToUtf8(c.name) : "null");
}

TEST(PlayerProfile, SetNameCutsToTheField) {
    cPlayerProfile p;
    std::wstring longName(400, L'x');
    // SetName keeps only the first 127 characters, and a null argument leaves the current name
    // unchanged.
    p.SetName(longName.c_str());
    EXPECT_EQ(std::wstring(p.GetName()), longName.substr(0, 127));
    p.SetName(nullptr);
    EXPECT_EQ(std::wstring(p.GetName()).size(), 127u);
}
