// The record of requested data: every kind of request found and missing, with the archive that was
// current; nothing while off; the missing summary lists each request once, sorted; the process reset
// leaves the record off and empty.
#include <ostream>
#include <string>
#include <vector>

#include "CoreFilesTest.h"
#include "engine/core/cDataRequestLog.h"
#include "engine/core/cFileReader.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/cStringTable.h"
#include "engine/graphics/cTexture.h"
#include "engine/sound/cFMODPlayer.h"
#include "support/GameDataFixtures.h"
#include "tools/lib/oggwriter.h"

void PrintTo(const sDataRequest& r, std::ostream* os) {
    *os << DataRequestKindName(r.kind) << " \"" << platform::WideToUtf8(r.path.c_str()) << "\" in \""
        << platform::WideToUtf8(r.archive.c_str()) << "\"" << (r.table ? " (table)" : "")
        << (r.found ? " found" : " missing") << " x" << r.count;
}

namespace {

sDataRequest Request(eDataRequest kind, const std::wstring& path, const std::wstring& archive, bool found,
                     const cStringTable* table = nullptr) {
    sDataRequest r;
    r.kind = kind;
    r.path = path;
    r.archive = archive;
    r.table = table;
    r.found = found;
    return r;
}

// One archive "data.pak" holding a picture, a tone and a text file, and the same three on the disk;
// the requests below ask for each of them and for a name that exists nowhere.
class DataRequestLogTest : public CoreFilesTest {
protected:
    void SetUp() override {
        CoreFilesTest::SetUp();
        const std::vector<uint8_t> picture = twtest::SolidPng(4, 4, 0xFF336699);
        const std::vector<uint8_t> tone = tools::MakeSineOgg(1, 22050, 0.1, 440);
        twtools::PakBuilder pak;
        ASSERT_TRUE(pak.Add("pic.png", picture));
        ASSERT_TRUE(pak.Add("tone.ogg", tone));
        ASSERT_TRUE(pak.Add("words.txt", twtools::UnitTextBytes(L"hello=Hello")));
        ASSERT_TRUE(pak.WriteTo(Path("data.pak")));
        ASSERT_TRUE(twtest::WriteSolidPng(m_dir / "pic.png", 4, 4, 0xFF336699));
        ASSERT_TRUE(twtools::WriteBytes(Path("tone.ogg"), tone));
        ASSERT_TRUE(twtools::WriteUnitTextFile(Path("words.txt"), L"hello=Hello"));
        archive = WPath("data.pak");
    }

    void AskPicture(const std::wstring& path) {
        cTexture texture;
        texture.Load(path.c_str(), cTexture::FORMAT_A8R8G8B8, false);
    }
    void AskSound(const std::wstring& path) {
        cFMODPlayer player;
        player.LoadSample(1, path.c_str(), false);
    }
    void AskFile(const std::wstring& path) {
        cFileReader reader;
        reader.Load(path.c_str(), CIPHER_NONE);
    }

    // Each kind from the archive and from the disk, found and missing; the archive itself, and a
    // missing one; a key of a table, present and absent.
    void AskForEverything() {
        g_pakFileManager.AddPAK(archive.c_str());
        g_pakFileManager.AddPAK(WPath("nowhere.pak").c_str());
        {
            cScopedPAKSelection selection(archive.c_str());
            AskPicture(L"data/x/pic.png");
            AskPicture(L"data/x/none.png");
            AskSound(L"data/x/tone.ogg");
            AskSound(L"data/x/none.ogg");
            AskFile(L"data/x/words.txt");
            AskFile(L"data/x/none.txt");
            table.Add(L"Hello", L"hello");
            table.Find(L"HELLO");
            table.Find(L"absent");
        }
        AskPicture(WPath("pic.png"));
        AskPicture(WPath("none.png"));
        AskSound(WPath("tone.ogg"));
        AskSound(WPath("none.ogg"));
        AskFile(WPath("words.txt"));
        AskFile(WPath("none.txt"));
    }

    std::vector<sDataRequest> Everything() const {
        using enum eDataRequest;
        return {
            Request(ARCHIVE, archive, L"", true),
            Request(ARCHIVE, WPath("nowhere.pak"), L"", false),
            Request(PICTURE, L"data/x/pic.png", archive, true),
            Request(PICTURE, L"data/x/none.png", archive, false),
            Request(SOUND, L"data/x/tone.ogg", archive, true),
            Request(SOUND, L"data/x/none.ogg", archive, false),
            Request(FILE, L"data/x/words.txt", archive, true),
            Request(FILE, L"data/x/none.txt", archive, false),
            // Keys belong to their table whatever archive is current.
            Request(TEXT_KEY, L"HELLO", L"", true, &table),
            Request(TEXT_KEY, L"absent", L"", false, &table),
            Request(PICTURE, WPath("pic.png"), L"", true),
            Request(PICTURE, WPath("none.png"), L"", false),
            Request(SOUND, WPath("tone.ogg"), L"", true),
            Request(SOUND, WPath("none.ogg"), L"", false),
            Request(FILE, WPath("words.txt"), L"", true),
            Request(FILE, WPath("none.txt"), L"", false),
        };
    }

    std::wstring archive;
    cStringTable table;
};

TEST_F(DataRequestLogTest, EveryKindIsRecordedFoundAndMissingWithItsArchive) {
    g_dataRequestLog.Enable();
    AskForEverything();
    EXPECT_EQ(g_dataRequestLog.GetRecords(), Everything());
    for (const sDataRequest& r : g_dataRequestLog.GetRecords()) EXPECT_EQ(r.count, 1) << ::testing::PrintToString(r);
}

TEST_F(DataRequestLogTest, NothingIsRecordedWhileOff) {
    AskForEverything();
    EXPECT_TRUE(g_dataRequestLog.GetRecords().empty());
    g_dataRequestLog.Enable();
    g_dataRequestLog.Disable();
    g_pakFileManager.Clear();
    AskForEverything();
    EXPECT_TRUE(g_dataRequestLog.GetRecords().empty());
    EXPECT_TRUE(g_dataRequestLog.GetMissing().empty());
}

TEST_F(DataRequestLogTest, EnablingKeepsTheRecordAndClearForgetsIt) {
    g_dataRequestLog.Enable();
    AskFile(WPath("none.txt"));
    g_dataRequestLog.Disable();
    g_dataRequestLog.Enable();
    EXPECT_EQ(g_dataRequestLog.GetRecords().size(), 1u);
    g_dataRequestLog.Clear();
    EXPECT_TRUE(g_dataRequestLog.GetRecords().empty());
    EXPECT_TRUE(g_dataRequestLog.IsEnabled());
    AskFile(WPath("words.txt"));
    EXPECT_EQ(g_dataRequestLog.GetRecords(), (std::vector<sDataRequest>{
                                                 Request(eDataRequest::FILE, WPath("words.txt"), L"", true)}));
}

// A path asked twice under the same archive is one missing entry; under another archive, or from
// the disk, it is another. The summary is sorted by kind, then archive, then path.
TEST_F(DataRequestLogTest, MissingSummaryListsEachRequestOnceSorted) {
    twtools::PakBuilder other;
    ASSERT_TRUE(other.Add("pic.png", twtest::SolidPng(4, 4, 0xFF000000)));
    ASSERT_TRUE(other.WriteTo(Path("other.pak")));
    const std::wstring otherArchive = WPath("other.pak");
    g_pakFileManager.AddPAK(archive.c_str());
    g_pakFileManager.AddPAK(otherArchive.c_str());
    g_dataRequestLog.Enable();
    for (const std::wstring& current : {archive, otherArchive, archive}) {
        cScopedPAKSelection selection(current.c_str());
        AskPicture(L"data/x/b.png");
        AskPicture(L"data/x/a.png");
        AskPicture(L"data/x/pic.png");  // in both: never missing
        AskFile(L"data/x/words.txt");   // only in the first
    }
    AskPicture(L"data/x/a.png");
    table.Find(L"absent");
    table.Find(L"absent");

    using enum eDataRequest;
    const std::vector<sDataRequest> expected = {
        Request(PICTURE, L"data/x/a.png", L"", false),
        Request(PICTURE, L"data/x/a.png", archive, false),
        Request(PICTURE, L"data/x/b.png", archive, false),
        Request(PICTURE, L"data/x/a.png", otherArchive, false),
        Request(PICTURE, L"data/x/b.png", otherArchive, false),
        Request(FILE, L"data/x/words.txt", otherArchive, false),
        Request(TEXT_KEY, L"absent", L"", false, &table),
    };
    ASSERT_LT(archive, otherArchive);  // "data.pak" before "other.pak"
    const std::vector<sDataRequest> missing = g_dataRequestLog.GetMissing();
    EXPECT_EQ(missing, expected);
    // Each entry tells how often it was asked.
    for (const sDataRequest& r : missing) {
        const int asked = r.archive == archive || r.kind == TEXT_KEY ? 2 : 1;
        EXPECT_EQ(r.count, asked) << ::testing::PrintToString(r);
    }
}

// A record left on by one test must not reach the next.
TEST_F(DataRequestLogTest, ProcessResetLeavesTheRecordOffAndEmpty) {
    g_dataRequestLog.Enable();
    AskFile(WPath("none.txt"));
    ASSERT_FALSE(g_dataRequestLog.GetRecords().empty());
    twtest::ResetProcessState();
    EXPECT_FALSE(g_dataRequestLog.IsEnabled());
    EXPECT_TRUE(g_dataRequestLog.GetRecords().empty());
}

}  // namespace
