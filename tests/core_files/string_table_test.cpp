/*
 * Tests of the key-value text table. Each test writes a file with the shared twtools helpers into
 * the fixture's own folder, loads it with Load or LoadWithBreaks, and probes the result through
 * Find, GetCount and IsEmpty. The checks pin down several rules: lookups ignore case but not
 * blanks, the earliest of duplicate keys answers, and a break marker in values becomes a line
 * feed. Texts handed out must also keep their address while the table grows. The last test loads
 * the global text tables from a PAK archive that is selected for one scope.
 */
#include <string>
#include <vector>

#include "CoreFilesTest.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/cBinaryCipher.h"
#include "engine/core/cStringTable.h"

namespace {
// An empty subclass gives these tests their own fixture name, while Path, WPath, ErrorsFrom and
// m_dir come from CoreFilesTest.
class StringTableTest : public CoreFilesTest {};
}

TEST_F(StringTableTest, FirstMatchWinsCaseInsensitively) {
    // "Title" and "title" differ only in case, so both answer the same lookups. "Key " carries a
    // trailing blank that Find must match exactly.
    ASSERT_TRUE(twtools::WriteKeyValueFile(Path("t.txt"), {{L"Title", L"One"}, {L"title", L"Two"}, {L"Key ", L"blank"}}));
    cStringTable table;
    ASSERT_TRUE(table.Load(WPath("t.txt").c_str()));
    EXPECT_EQ(table.GetCount(), 3);  // duplicates are kept
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
    };
    // Each case pairs a probe key with the value Find should return, or null where no entry should
    // match. An empty probe and a null probe both give null.
    const Case cases[] = {
        {L"TITLE", L"One"}, {L"title", L"One"}, {L"Title", L"One"},
        {L"Title ", nullptr},  // a trailing blank is part of the key
        {L"Key ", L"blank"},   {L"key ", L"blank"}, {L"Key", nullptr}, {L"", nullptr}, {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const wchar_t* found = table.Find(c.key);
        // A null expected value means Find must return a null pointer. The key is printed as
        // UTF-8, or as "null" for a null key, so a failing case names itself.
        if (!c.value)
            EXPECT_EQ(found, nullptr) << (c.key ? platform::WideToUtf8(c.key) : "null");
        else
            EXPECT_STREQ(found, c.value) << platform::WideToUtf8(c.key);
    }
}

TEST_F(StringTableTest, BreakMarkerBecomesALineFeed) {
    // The second entry puts the marker into a key, to show that LoadWithBreaks rewrites only
    // values.
    ASSERT_TRUE(twtools::WriteKeyValueFile(Path("d.txt"), {{L"tip0", L"First part^second part"}, {L"a^b", L"x"}}));
    cStringTable table;
    ASSERT_TRUE(table.LoadWithBreaks(WPath("d.txt").c_str(), L'^'));
    EXPECT_STREQ(table.Find(L"tip0"), L"First part\nsecond part");
    EXPECT_STREQ(table.Find(L"a^b"), L"x");  // keys are taken as they are

    // The same file loaded with plain Load keeps the marker as an ordinary character.
    cStringTable plain;
    ASSERT_TRUE(plain.Load(WPath("d.txt").c_str()));
    EXPECT_STREQ(plain.Find(L"tip0"), L"First part^second part");
}

TEST_F(StringTableTest, CrLfFileKeepsTheFirstValues) {
    // Lines end in CR LF here. The count below shows the loader yields one entry more than the
    // file holds, yet Find on "a" and on "B" still returns the first value.
    ASSERT_TRUE(twtools::WriteKeyValueFile(Path("crlf.txt"), {{L"a", L"1"}, {L"b", L"2"}}, CIPHER_NONE, L"\r\n"));
    cStringTable table;
    ASSERT_TRUE(table.Load(WPath("crlf.txt").c_str()));
    EXPECT_EQ(table.GetCount(), 3);  // the last line comes twice
    EXPECT_STREQ(table.Find(L"a"), L"1");
    EXPECT_STREQ(table.Find(L"B"), L"2");
}

TEST_F(StringTableTest, AddNeedsBothTexts) {
    cStringTable table;
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.Find(L"k"), nullptr);
    // Add takes the value first and the key second. A null in either place adds nothing, so the
    // table stays empty.
    table.Add(L"value", nullptr);
    table.Add(nullptr, L"key");
    EXPECT_TRUE(table.IsEmpty());
    table.Add(L"value", L"key");  // value first
    EXPECT_STREQ(table.Find(L"KEY"), L"value");
}

TEST_F(StringTableTest, MissingFileLeavesTheTableAsItWas) {
    cStringTable table;
    table.Add(L"v", L"k");
    // A failed Load returns false and keeps the entry added before it. The reader logs exactly one
    // error under the cFileReader module.
    EXPECT_FALSE(table.Load(WPath("missing.txt").c_str()));
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(ErrorsFrom("cFileReader"), 1);
}

// Callers keep the returned texts for the whole run.
TEST_F(StringTableTest, FoundTextsStayValidWhileTheTableGrows) {
    cStringTable table;
    table.Add(L"first", L"k0");
    const wchar_t* first = table.Find(L"k0");
    // 4999 more adds follow. The pointer taken before them must still equal what Find returns and
    // must still read "first".
    for (int i = 1; i < 5000; ++i) table.Add(FormatToWString(L"v%i", i).c_str(), FormatToWString(L"k%i", i).c_str());
    EXPECT_EQ(table.Find(L"K0"), first);
    EXPECT_STREQ(first, L"first");
    EXPECT_STREQ(table.Find(L"K4999"), L"v4999");
}

TEST_F(StringTableTest, TextTablesLoadFromTheTextArchiveByFileName) {
    // The archive holds ui.txt and tasks.txt but no dialogs.txt.
    twtools::PakBuilder builder(1, 77);
    ASSERT_TRUE(builder.Add("ui.txt", twtools::UnitTextBytes(L"Title=Tarrel^Wendlow\n")));
    ASSERT_TRUE(builder.Add("tasks.txt", twtools::UnitTextBytes(L"ch0game0task0=Find the key\n")));
    std::filesystem::create_directories(m_dir / "data" / "pak");
    ASSERT_TRUE(builder.WriteTo(Path("data/pak/text.pak")));
    ASSERT_TRUE(g_pakFileManager.AddPAK(WPath("data/pak/text.pak").c_str()));
    {
        // While the selection lives, the data/Text paths resolve inside text.pak by file name.
        // dialogs.txt is absent there, so its load fails.
        cScopedPAKSelection selection(WPath("data/pak/text.pak").c_str());
        EXPECT_TRUE(g_uiText.LoadWithBreaks(L"data/Text/ui.txt", L'^'));
        EXPECT_TRUE(g_tasksText.LoadWithBreaks(L"data/Text/tasks.txt", L'^'));
        EXPECT_FALSE(g_dialogsText.LoadWithBreaks(L"data/Text/dialogs.txt", L'^'));
    }
    // The tables keep their contents after the scope ends. "^" has become a line feed and lookups
    // ignore case, while g_settingsTable, never loaded here, stays empty.
    EXPECT_STREQ(g_uiText.Find(L"title"), L"Tarrel\nWendlow");
    EXPECT_STREQ(g_tasksText.Find(L"CH0GAME0TASK0"), L"Find the key");
    EXPECT_TRUE(g_dialogsText.IsEmpty());
    EXPECT_TRUE(g_settingsTable.IsEmpty());
}
