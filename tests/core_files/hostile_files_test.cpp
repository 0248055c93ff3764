// Files the player's folder may hold that the game never wrote: endless lines, files of any size,
// and pipes or devices under a file's name. Each is refused or cut at once, with a short report.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CoreFilesTest.h"
#include "engine/core/cFileReader.h"
#include "engine/core/cIniFileReader.h"
#include "engine/core/cStringTable.h"

namespace {
typedef std::vector<std::pair<std::wstring, std::wstring>> Pairs;

class HostileFilesTest : public CoreFilesTest {
protected:
    Pairs ReadAll(const std::string& name) {
        auto reader = std::make_unique<cIniFileReader>();
        Pairs pairs;
        if (!reader->Open(WPath(name).c_str(), CIPHER_NONE)) return pairs;
        while (cIniFileReader* line = reader->ReadLine()) pairs.emplace_back(line->GetKey(), line->GetValue());
        return pairs;
    }
    // A file of this many bytes that takes no room on the disk.
    void WriteSparseFile(const std::string& name, off_t size) {
        int fd = open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
    }
};

struct OverlongCase {
    const char* name;
    std::wstring text;
    Pairs pairs;
    int reports;
};
}  // namespace

// One report per over-long line, whatever its length: a report per unit would turn a file of one
// endless line into minutes of start-up and a log of hundreds of megabytes.
TEST_F(HostileFilesTest, OverlongLinesAreReportedOncePerLine) {
    const std::wstring v1500(1500, L'v'), k1500(1500, L'K');
    const std::wstring v1023(1023, L'v'), k1023(1023, L'K');
    const std::vector<OverlongCase> cases = {
        {"long value", L"k=" + v1500 + L"\n", {{L"k", v1023}}, 1},
        {"long key and long value on one line", k1500 + L"=" + v1500 + L"\n", {{k1023, v1023}}, 1},
        {"exactly 1024 characters", std::wstring(1024, L'x') + L"\n", {{L"", std::wstring(1023, L'x')}}, 1},
        {"long key ending its line, then a bare value", k1500 + L"=\n5\n", {{k1023, L"5"}}, 1},
        {"three long lines around a short one",
         L"a=" + v1500 + L"\nb=1\nc=" + v1500 + L"\nd=" + v1500,
         {{L"a", v1023}, {L"b", L"1"}, {L"c", v1023}, {L"d", v1023}},
         3},
        {"one endless line", std::wstring(200000, L'e'), {{L"", std::wstring(1023, L'e')}}, 1},
        {"1023 characters fit", L"k=" + v1023 + L"\n", {{L"k", v1023}}, 0},
    };
    for (const OverlongCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(twtools::WriteUnitTextFile(Path("long.ini"), c.text));
        const int before = ErrorsFrom("cIniFileReader");
        EXPECT_EQ(ReadAll("long.ini"), c.pairs);
        EXPECT_EQ(ErrorsFrom("cIniFileReader") - before, c.reports);
    }
}

// A per-user file larger than any the game writes is refused before anything is allocated for it,
// with one report; game data keeps having no limit.
TEST_F(HostileFilesTest, FilesAboveTheSizeLimitAreRefusedUnread) {
    const long long limit = cFileReader::USER_FILE_MAX_BYTES;
    ASSERT_TRUE(twtools::WriteBytes(Path("at.pro"), std::vector<uint8_t>((size_t)limit, 0x41)));
    ASSERT_TRUE(twtools::WriteBytes(Path("above.pro"), std::vector<uint8_t>((size_t)limit + 2, 0x41)));
    WriteSparseFile("huge.pro", (off_t)1 << 30);  // 1 GB

    cFileReader reader;
    ASSERT_TRUE(reader.Load(WPath("at.pro").c_str(), CIPHER_NONE, limit));
    EXPECT_EQ(reader.GetCount(), limit / 2);
    EXPECT_EQ(ErrorsFrom("cFileReader"), 0);

    for (const char* name : {"above.pro", "huge.pro"}) {
        SCOPED_TRACE(name);
        const int before = ErrorsFrom("cFileReader");
        EXPECT_FALSE(reader.Load(WPath(name).c_str(), CIPHER_NONE, limit));
        EXPECT_FALSE(reader.HasMore());
        EXPECT_EQ(reader.GetUnits(), nullptr);
        EXPECT_EQ(ErrorsFrom("cFileReader") - before, 1);
    }
    ASSERT_TRUE(reader.Load(WPath("above.pro").c_str(), CIPHER_NONE)) << "no limit unless one is asked for";
    EXPECT_EQ(reader.GetCount(), limit / 2 + 1);
    std::filesystem::remove(Path("huge.pro"));  // no room taken, but a copy of the folder would fill it
}

// "settings.ini" is read with the same limit: a refused file leaves the table as it was.
TEST_F(HostileFilesTest, SettingsTableRefusesAFileAboveTheLimit) {
    std::wstring big = L"lastprofile=Ann\n";
    while ((long long)big.size() * 2 <= cFileReader::USER_FILE_MAX_BYTES) big += L"pad=" + std::wstring(500, L'p') + L"\n";
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("settings.ini"), big));
    cStringTable table;
    table.Add(L"Kim", L"lastprofile");
    EXPECT_FALSE(table.Load(WPath("settings.ini").c_str(), cFileReader::USER_FILE_MAX_BYTES));
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_STREQ(table.Find(L"lastprofile"), L"Kim");
    EXPECT_EQ(ErrorsFrom("cFileReader"), 1);
    EXPECT_EQ(ErrorsFrom("cIniFileReader"), 0) << "nothing of it was read";

    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("settings.ini"), L"lastprofile=Ann\n"));
    cStringTable small;
    EXPECT_TRUE(small.Load(WPath("settings.ini").c_str(), cFileReader::USER_FILE_MAX_BYTES));
    EXPECT_STREQ(small.Find(L"lastprofile"), L"Ann");
}

// A pipe, a device or a folder under a file's name is no file: reading refuses it at once. The pipe
// has a writer held open here, so that an open which still waited for one would return rather than
// hang the test.
TEST_F(HostileFilesTest, OnlyRegularFilesOpenForReading) {
    ASSERT_EQ(mkfifo(Path("settings.ini").c_str(), 0644), 0);
    int writer = open(Path("settings.ini").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    std::filesystem::create_directory(m_dir / "folder.ini");
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("plain.ini"), L"a=1\n"));

    const std::pair<std::wstring, bool> cases[] = {
        {WPath("settings.ini"), false}, {WPath("SETTINGS.INI"), false}, {L"/dev/null", false},
        {WPath("folder.ini"), false},   {WPath("plain.ini"), true},
    };
    for (const auto& [path, regular] : cases) {
        SCOPED_TRACE(platform::WideToUtf8(path));
        for (const wchar_t* mode : {L"rb", L"r", L"rt", L"r+b"}) {
            FILE* file = _wfopen(path.c_str(), mode);
            EXPECT_EQ(file != nullptr, regular) << platform::WideToUtf8(mode);
            if (file) fclose(file);
        }
        EXPECT_EQ(FileExists(path.c_str()), regular);
        cFileReader reader;
        EXPECT_EQ(reader.Load(path.c_str(), CIPHER_NONE), regular);
    }
    // What was opened still reads as before: the descriptor reads with blocking calls again.
    FILE* plain = _wfopen(WPath("plain.ini").c_str(), L"rb");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(fcntl(fileno(plain), F_GETFL) & O_NONBLOCK, 0);
    char bytes[8] = {};
    EXPECT_EQ(fread(bytes, 1, sizeof(bytes), plain), 8u);
    fclose(plain);
    close(writer);
}

// The start-up case itself: nobody writes into the pipe. The check runs in a child process that a
// timer ends, so an open that blocks fails the test instead of hanging it.
TEST_F(HostileFilesTest, PipeWithoutAWriterNeverBlocksTheCheck) {
    ASSERT_EQ(mkfifo(Path("settings.ini").c_str(), 0644), 0);
    const std::wstring path = WPath("settings.ini");
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        const bool exists = FileExists(path.c_str());
        cFileReader reader;
        const bool loaded = reader.Load(path.c_str(), CIPHER_NONE);
        _exit(!exists && !loaded ? 0 : 1);
    }
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; waited < 1000 && done == 0; ++waited) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the check did not return";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the check was stopped by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a pipe passed for a file";
}
