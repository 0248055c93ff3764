// Where the single-instance lock is taken when the per-user folder cannot be made: the folder the
// game then keeps its files in, else the user's runtime folder, and only then no lock at all.
#include <sys/stat.h>
#include <unistd.h>

#include "Win32TestUtil.h"
#include "support/TestSupport.h"

using namespace win32test;
namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kName = L"Tarrel_Wendlow_GUARD_TEST";

// Every case runs in a scratch folder that is also the working folder, so "data/core" is its own.
class InstanceLockTest : public twtest::CleanProcessTest {
protected:
    void SetUp() override {
        CleanProcessTest::SetUp();
        ASSERT_FALSE(m_scratch.path().empty());
        m_previousDir = fs::current_path();
        fs::current_path(m_scratch.path());
        m_scratch.Touch("blocked");
    }
    void TearDown() override {
        fs::current_path(m_previousDir);
        CleanProcessTest::TearDown();
    }

    // The per-user folder lies below a plain file, so it cannot be made, not even by root.
    void BlockPerUserFolder() { setenv("XDG_DATA_HOME", (m_scratch / "blocked/share").c_str(), 1); }

    ScratchDir m_scratch;
    fs::path m_previousDir;
    twtest::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", nullptr};
    twtest::ScopedEnv m_tmp{"TMPDIR", nullptr};
};

struct PlaceCase {
    const char* name;
    bool perUserFolder;   // false: it cannot be made
    const char* core;     // data/core: "none", "dir", or "proc" (a link to a folder nobody can write in)
    bool runtimeFolder;   // XDG_RUNTIME_DIR names a folder of the scratch (else it is unset)
    const char* temp;     // the private folder in TMPDIR: "none" (made then), "open" (others may write
                          // in it), "link" (a link to a private folder)
    const char* expected; // the lock's place below the scratch, "<private>" for the private folder's
                          // name; "" = no lock
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class LockPlaceTest : public InstanceLockTest, public ::testing::WithParamInterface<PlaceCase> {};

std::string PrivateFolderName() { return "TarrelWendlowRV-" + std::to_string((unsigned long)geteuid()); }

TEST_P(LockPlaceTest, LockGoesWhereTheGameKeepsItsFilesElseToTheRuntimeFolder) {
    const PlaceCase& c = GetParam();
    const std::string core = c.core, temp = c.temp;
    if (c.perUserFolder) setenv("XDG_DATA_HOME", (m_scratch / "share").c_str(), 1);
    else BlockPerUserFolder();
    if (core == "dir") fs::create_directories(m_scratch / "data/core");
    if (core == "proc") {
        fs::create_directories(m_scratch / "data");
        fs::create_directory_symlink("/proc/self", m_scratch / "data/core");
    }
    if (c.runtimeFolder) {
        fs::create_directories(m_scratch / "run");
        setenv("XDG_RUNTIME_DIR", (m_scratch / "run").c_str(), 1);
    }
    setenv("TMPDIR", m_scratch.path().c_str(), 1);
    const std::string privateFolder = m_scratch / PrivateFolderName();
    if (temp == "open") {
        fs::create_directories(privateFolder);
        ASSERT_EQ(chmod(privateFolder.c_str(), 0777), 0);
    }
    if (temp == "link") {
        fs::create_directories(m_scratch / "elsewhere");
        ASSERT_EQ(chmod((m_scratch / "elsewhere").c_str(), 0700), 0);
        fs::create_directory_symlink(m_scratch / "elsewhere", privateFolder);
    }
    std::string expected = c.expected;
    if (size_t at = expected.find("<private>"); at != std::string::npos)
        expected.replace(at, 9, PrivateFolderName());

    HANDLE first = CreateMutexW(nullptr, TRUE, kName);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    const std::string place = platform::NamedMutexLockPath(first);
    if (expected.empty()) {
        EXPECT_EQ(place, "");
    } else {
        EXPECT_EQ(fs::absolute(place).lexically_normal(), fs::path(m_scratch / expected)) << place;
    }
    if (temp == "none" && expected.find(PrivateFolderName()) != std::string::npos) {
        struct stat st;
        ASSERT_EQ(lstat(privateFolder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }

    // A second copy is stopped wherever the lock is; with none, nothing stops it.
    HANDLE second = CreateMutexW(nullptr, TRUE, kName);
    EXPECT_EQ(GetLastError(), expected.empty() ? (DWORD)ERROR_SUCCESS : (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_EQ(platform::NamedMutexLockPath(second), "");  // the loser holds nothing
    CloseHandle(second);
    CloseHandle(first);
    HANDLE third = CreateMutexW(nullptr, TRUE, kName);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    CloseHandle(third);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LockPlaceTest,
    ::testing::Values(
        PlaceCase{"PerUserFolder", true, "dir", true, "none", "share/TarrelWendlowRV/Tarrel_Wendlow_GUARD_TEST.lock"},
        PlaceCase{"CoreFolder", false, "dir", true, "none", "data/core/Tarrel_Wendlow_GUARD_TEST.lock"},
        // No lock file can be made there: the folder itself is locked.
        PlaceCase{"UnwritableCoreFolder", false, "proc", true, "none", "data/core"},
        PlaceCase{"RuntimeFolder", false, "none", true, "none", "run/Tarrel_Wendlow_GUARD_TEST.lock"},
        PlaceCase{"PrivateTempFolder", false, "none", false, "none", "<private>/Tarrel_Wendlow_GUARD_TEST.lock"},
        PlaceCase{"TempFolderOthersMayWriteIn", false, "none", false, "open", ""},
        PlaceCase{"TempFolderThatIsALink", false, "none", false, "link", ""}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
