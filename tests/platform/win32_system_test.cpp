// Single instance, the per-user folder, files and folders, the directory search, fonts.
#include <ctime>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Win32TestUtil.h"
#include "platform/crt.h"

using namespace win32test;
namespace fs = std::filesystem;

namespace {
// Lets each test build a wide path from a UTF-8 string or a scratch-folder path in one call, since
// the Win32 entry points under test take wide strings.
std::wstring W(const std::string& s) { return platform::Utf8ToWide(s); }

// Tests run side by side in one per-user folder: each takes its own mutex name.
std::wstring UniqueMutexName() { return L"Tarrel_Wendlow_TEST_" + std::to_wstring(getpid()); }

// A named mutex is the single-instance guard: the first creator gets ERROR_SUCCESS, and any later
// creator still gets a usable handle but sees ERROR_ALREADY_EXISTS.
TEST(Win32SingleInstance, SecondGuardIsDetectedUntilTheFirstIsClosed) {
    std::wstring name = UniqueMutexName();
    // Passing TRUE asks for initial ownership, which only the creator of a new mutex receives.
    HANDLE first = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(first, nullptr);
    // The last error is read straight after the call, because any later API call may overwrite it.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);

    // A second start must detect the first through the last error and not through a null handle,
    // since the handle is expected to be valid here.
    HANDLE second = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(ReleaseMutex(second));  // the loser never owned it
    EXPECT_TRUE(CloseHandle(second));

    // Releasing ownership does not end the mutex; closing the last holder does.
    EXPECT_TRUE(ReleaseMutex(first));
    // The first handle is still open, so the name is still taken even though nobody owns the mutex
    // now.
    HANDLE third = CreateMutexW(nullptr, TRUE, name.c_str());
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    CloseHandle(third);
    EXPECT_TRUE(CloseHandle(first));
    // A second close of the same handle is expected to fail instead of succeeding again.
    EXPECT_FALSE(CloseHandle(first));

    // With every handle closed the name is free, so a fresh creator sees ERROR_SUCCESS once more.
    HANDLE fourth = CreateMutexW(nullptr, TRUE, name.c_str());
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    CloseHandle(fourth);

    // The mutex is backed by a lock file named after it in the game's subfolder of the per-user
    // folder, and that file is expected to remain after the last handle is closed.
    std::string lock = platform::UserDataFolder() + "/TarrelWendlowRV/" + platform::WideToUtf8(name) + ".lock";
    EXPECT_TRUE(fs::exists(lock)) << lock;
}

// Each '.' and '/' in the mutex name becomes '_', so the six characters of "../../" turn into six
// underscores and the lock file cannot leave the subfolder.
TEST(Win32SingleInstance, LockFileStaysInsideTheFolder) {
    std::wstring name = L"../../escape_" + std::to_wstring(getpid());
    HANDLE h = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(h, nullptr);
    std::string folder = platform::UserDataFolder() + "/TarrelWendlowRV/";
    EXPECT_TRUE(fs::exists(folder + "______escape_" + std::to_string(getpid()) + ".lock"));
    CloseHandle(h);
}

// The reset puts HOME and XDG_DATA_HOME back.
using Win32UserFolder = twtest::CleanProcessTest;

// The fixture's reset restores the environment variables that this test overwrites.
TEST_F(Win32UserFolder, FromXdgDataHomeThenHome) {
    ScratchDir dir;
    wchar_t path[MAX_PATH];

    // The trailing slash is given on purpose: the result is expected without it, and the folder is
    // expected to be created.
    setenv("XDG_DATA_HOME", (dir / "xdg/").c_str(), 1);
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::wstring(path), W(dir / "xdg"));
    EXPECT_TRUE(fs::is_directory(dir / "xdg"));

    // A relative XDG_DATA_HOME is invalid and ignored, as is an empty one.
    for (const char* xdg : {"relative/place", ""}) {
        // Each pass sets an invalid XDG_DATA_HOME, so the folder must come from HOME with
        // ".local/share" appended, and that folder must be created too.
        setenv("XDG_DATA_HOME", xdg, 1);
        setenv("HOME", (dir / "home").c_str(), 1);
        ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_EQ(std::wstring(path), W(dir / "home/.local/share"));
        EXPECT_TRUE(fs::is_directory(dir / "home/.local/share"));
    }
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir / "other").c_str(), 1);
    // The create flag is ORed into the folder id, and the same folder is still expected, so the
    // flag bits must not be read as part of the id.
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::wstring(path), W(dir / "other/.local/share"));

    // Only the per-user folder is handled; any other id fails, and the buffer is emptied so the
    // path left by the earlier call is not read back.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), E_FAIL);
    EXPECT_STREQ(path, L"");
}

TEST(Win32Files, DirectoryCreationAttributesAndDeletion) {
    ScratchDir dir;
    std::wstring folder = W(dir / "TarrelWendlowRV");
    // A path that does not exist yields INVALID_FILE_ATTRIBUTES together with
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    // Windows names are case-blind: the same folder in other letters exists already.
    EXPECT_FALSE(CreateDirectoryW(W(dir / "tarrelwendlowrv").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    // A missing parent gives ERROR_PATH_NOT_FOUND and not ERROR_FILE_NOT_FOUND, and parents are
    // not created along the way.
    EXPECT_FALSE(CreateDirectoryW(W(dir / "missing/child").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    // Only the directory bit is compared, because other attribute bits may also be set.
    EXPECT_EQ(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, (DWORD)FILE_ATTRIBUTE_DIRECTORY);

    dir.Touch("TarrelWendlowRV/WENDLOW-log.txt");
    std::wstring log = folder + L"/WENDLOW-log.txt";
    // A plain file with no other attributes reports exactly FILE_ATTRIBUTE_NORMAL.
    EXPECT_EQ(GetFileAttributesW(log.c_str()), (DWORD)FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(DeleteFileW(folder.c_str()));  // not a file
    EXPECT_TRUE(DeleteFileW(log.c_str()));
    EXPECT_FALSE(fs::exists(dir / "TarrelWendlowRV/WENDLOW-log.txt"));
    // Deleting the same file again fails with ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(DeleteFileW(log.c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

TEST(Win32Files, GamePathsResolveWhateverTheCase) {
    ScratchDir dir;
    dir.Touch("data/pak/fonts.pak", "FONT");
    dir.Touch("data/UI/Button.png", "PNG");
    std::string cwd = fs::current_path().string();
    // Relative paths resolve against the working folder, so the test moves into the scratch folder
    // and moves back at the end.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // Each component is matched case-blind against what exists, and the result uses the spelling
    // on disk.
    EXPECT_EQ(platform::ResolvePath("data/PAK/fonts.pak"), "data/pak/fonts.pak");
    // Backslashes are treated as separators and come back as forward slashes.
    EXPECT_EQ(platform::ResolvePath(L"DATA\\ui\\BUTTON.PNG"), "data/UI/Button.png");
    EXPECT_EQ(platform::ResolvePath("data/PAK/none.pak"), "data/PAK/none.pak");  // missing: as written
    // The Win32 calls themselves apply the same case-blind resolution to the path they receive.
    EXPECT_NE(GetFileAttributesW(L"data/PAK/fonts.pak"), INVALID_FILE_ATTRIBUTES);
    FILE* f = _wfopen(L"data/PAK/FONTS.PAK", L"rb");
    ASSERT_NE(f, nullptr);
    char buf[5] = {};
    // The buffer has one zeroed byte beyond the four that are read, so the string comparison below
    // stops at the end of the data.
    EXPECT_EQ(fread(buf, 1, 4, f), 4u);
    fclose(f);
    EXPECT_STREQ(buf, "FONT");

    // A new file goes into the folder that exists, under the name as written.
    f = _wfopen(L"DATA/Ui/New.txt", L"wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_TRUE(fs::exists(dir / "data/UI/New.txt"));
    // A folder is not a file, as on Windows (Linux would open it for reading).
    EXPECT_EQ(_wfopen(L"data/pak", L"rb"), nullptr);
    EXPECT_EQ(_wfopen(L"data/PAK", L"r"), nullptr);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}

// Only the folders need to exist when creating: the last component keeps the spelling the caller
// wrote.
TEST(Win32Files, NewPathsKeepTheirNameInsideTheFolderThatExists) {
    ScratchDir dir;
    dir.Touch("data/Save/Old.txt", "x");
    std::string cwd = fs::current_path().string();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"DATA/save/OLD.TXT", "data/Save/Old.txt"},  // exists: resolved whole
        {"DATA\\SAVE\\New.txt", "data/Save/New.txt"},  // new: folder resolved, name as written
        {"Missing/New.txt", "Missing/New.txt"},      // no such folder: as written
        {"Loose.txt", "Loose.txt"},
    };
    // The input path is streamed into a failure message, so the case that failed can be told
    // apart.
    for (const Case& c : cases) EXPECT_EQ(platform::ResolvePathForCreate(c.path), c.expected) << c.path;
    // The parent path is resolved case-blind, and the new folder is created under the existing
    // spelling.
    EXPECT_TRUE(CreateDirectoryW(L"DATA/SAVE/Slot1", nullptr));
    EXPECT_TRUE(fs::is_directory(dir / "data/Save/Slot1"));
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}

// Unix seconds are moved onto the FILETIME epoch by the well-known 11644473600-second offset, then
// scaled to 100-nanosecond ticks; the low and high 32 bits are taken from the unsigned value.
FILETIME Now(int offsetSeconds) {
    int64_t ticks = ((int64_t)time(nullptr) + offsetSeconds + 11644473600LL) * 10000000LL;
    return FILETIME{(DWORD)(ticks & 0xFFFFFFFF), (DWORD)((uint64_t)ticks >> 32)};
}

TEST(Win32Files, SearchFindsProfilesByPatternWithCreationTime) {
    ScratchDir dir;
    // The two-second margins on each side absorb timestamp granularity and clock rounding.
    FILETIME before = Now(-2);
    dir.Touch("b.pro", "12345");
    dir.Touch("A.PRO");
    dir.Touch("c.txt");
    dir.Touch("d.pro.bak");
    dir.Touch(".hidden.pro");
    FILETIME after = Now(2);

    WIN32_FIND_DATAW data;
    // "*.pro" is expected to match case-blind (A.PRO) and to include dot files, but not
    // "d.pro.bak" or "c.txt".
    HANDLE find = FindFirstFileW(W(dir / "*.pro").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names;
    do {
        names.push_back(data.cFileName);
        EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
        EXPECT_GE(CompareFileTime(&data.ftCreationTime, &before), 0) << data.cFileName;
        EXPECT_LE(CompareFileTime(&data.ftCreationTime, &after), 0) << data.cFileName;
        if (std::wstring(data.cFileName) == L"b.pro") {
            // The five bytes written to b.pro show up in the low size word.
            EXPECT_EQ(data.nFileSizeLow, 5u);
        }
    } while (FindNextFileW(find, &data));
    // The loop ends when FindNextFileW fails, and the reason it gives must be that the list is
    // exhausted.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    // A search handle that is already closed is refused on a second close.
    EXPECT_FALSE(FindClose(find));
    // The expected order is ascending by name; byte order and case-blind order give the same
    // sequence here.
    EXPECT_EQ(names, (std::vector<std::wstring>{L".hidden.pro", L"A.PRO", L"b.pro"}));

    // No match in an existing folder gives ERROR_FILE_NOT_FOUND, while a missing folder gives
    // ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(FindFirstFileW(W(dir / "*.sav").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(W(dir / "nowhere/*.pro").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST(Win32Files, SearchLeavesOutPipes) {
    // Opening a pipe named like a profile would block start-up.
    ScratchDir dir;
    dir.Touch("real.pro");
    // Only owner read and write are needed; the pipe just has to exist under a matching name.
    ASSERT_EQ(mkfifo((dir / "pipe.pro").c_str(), 0600), 0);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(W(dir / "*.pro").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"real.pro");
    // The pipe is skipped entirely, so the real file is the only result.
    EXPECT_FALSE(FindNextFileW(find, &data));
    FindClose(find);
}

TEST(Win32Files, LaterFileHasLaterCreationTime) {
    // Profiles are listed newest first by this time, whatever the name order.
    ScratchDir dir;
    dir.Touch("zeta.pro");
    // The 50 ms gap keeps the two creation times apart when timestamps have sub-second precision.
    usleep(50000);
    dir.Touch("alpha.pro");
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(W(dir / "*.pro").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // alpha.pro comes first because the listing follows the names, yet it was created later, so
    // its time must be the greater one.
    FILETIME alpha = data.ftCreationTime;
    ASSERT_TRUE(FindNextFileW(find, &data));
    EXPECT_STREQ(data.cFileName, L"zeta.pro");
    EXPECT_GT(CompareFileTime(&alpha, &data.ftCreationTime), 0);
    FindClose(find);
}

// CP_ACP is treated as UTF-8, so accented text round-trips without any code page table.
TEST(Win32CodePage, MultiByteIsUtf8) {
    wchar_t wide[16];
    // With length -1 the terminator is counted: four characters plus the null give 5, both when
    // sizing and when converting.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "d\xC3\xA9j\xC3\xA0", -1, nullptr, 0), 5);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "d\xC3\xA9j\xC3\xA0", -1, wide, 16), 5);
    EXPECT_STREQ(wide, L"d\u00e9j\u00e0");
    // Seven wide characters including the null do not fit in three, so the call returns 0 and sets
    // the last error.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    char narrow[16];
    // An explicit length of 3 leaves out the terminator; the accented letter takes two bytes,
    // giving 1 + 2 + 1 = 4 bytes, and no null is written.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"d\u00e9j", 3, narrow, 16, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(narrow, 4), "d\xC3\xA9j");
}

// ---- fonts ----
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each test gets a copy of a system font as data/pak/fonts.pak inside a scratch folder, which
// becomes the working folder.
class Win32Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        // The fixture skips instead of failing when the system font package is absent.
        if (!fs::exists(kSans)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        fs::create_directories(dir_ / "data/pak");
        fs::copy_file(kSans, dir_ / "data/pak/fonts.pak");
        cwd_ = fs::current_path().string();
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    }
    void TearDown() override {
        // cwd_ stays empty when SetUp skipped before saving it, and then there is no folder to
        // return to.
        if (!cwd_.empty()) {
            EXPECT_EQ(chdir(cwd_.c_str()), 0);
        }
        // The fallback is put back to the default so that the next test starts from it.
        platform::SetFallbackFontFile("");
        twtest::ResetProcessState();
    }
    ScratchDir dir_;
    std::string cwd_;
};

TEST_F(Win32Fonts, RegisteredFaceMapsToItsFileUntilRemoved) {
    // The fallback is the serif face the game's look needs, from fonts-dejavu-core.
    EXPECT_TRUE(fs::exists(platform::kDefaultFallbackFont));
    // With nothing registered, the face lookup falls back to the default file.
    EXPECT_EQ(platform::FontFileForFace(L"DejaVu Sans"), platform::kDefaultFallbackFont);
    // The name is resolved case-blind, and the call reports one font added.
    ASSERT_EQ(AddFontResourceW(L"data/PAK/fonts.pak"), 1);
    // The registration is expected to store an absolute path built from the working folder at the
    // time of the call.
    std::string file = (fs::path(dir_.path()) / "data/pak/fonts.pak").string();
    EXPECT_EQ(platform::FontFileForFace(L"DejaVu Sans"), file);
    // Face names are matched case-blind.
    EXPECT_EQ(platform::FontFileForFace(L"dejavu sans"), file);
    EXPECT_EQ(platform::FontFileForFace(L"Chantelli Antiqua"), platform::kDefaultFallbackFont);
    // The registration does not depend on the working folder afterwards.
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(platform::FontFileForFace(L"DejaVu Sans"), file);
    EXPECT_TRUE(fs::exists(platform::FontFileForFace(L"DejaVu Sans")));
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);

    // Two registrations need two removals, as with GDI; the name may be written in any case.
    ASSERT_EQ(AddFontResourceW(L"data/PAK/fonts.pak"), 1);
    EXPECT_TRUE(RemoveFontResourceW(L"data/PAK/fonts.pak"));
    EXPECT_EQ(platform::FontFileForFace(L"DejaVu Sans"), file);
    EXPECT_TRUE(RemoveFontResourceW(L"DATA/pak/Fonts.pak"));
    EXPECT_EQ(platform::FontFileForFace(L"DejaVu Sans"), platform::kDefaultFallbackFont);
    // A removal beyond the registrations made fails.
    EXPECT_FALSE(RemoveFontResourceW(L"data/PAK/fonts.pak"));
}

TEST_F(Win32Fonts, FallbackCanBeReplacedAndBadFilesAreRefused) {
    platform::SetFallbackFontFile("/some/where/Test.ttf");
    EXPECT_EQ(platform::FontFileForFace(L"Unknown Face"), "/some/where/Test.ttf");
    // A null face is answered with the fallback, like an unknown face.
    EXPECT_EQ(platform::FontFileForFace(nullptr), "/some/where/Test.ttf");
    // An empty name restores the built-in default.
    platform::SetFallbackFontFile("");
    EXPECT_EQ(platform::FontFileForFace(L"Unknown Face"), platform::kDefaultFallbackFont);

    // Each refusal keeps why, in words the log can show; a success clears it.
    dir_.Touch("data/pak/broken.pak", "not a font at all");
    dir_.Touch("data/pak/empty.pak", "");
    ASSERT_EQ(mkfifo((fs::path(dir_.path()) / "data/pak/pipe.pak").c_str(), 0600), 0);
    const struct {
        const wchar_t* file;
        const char* reason;  // how it starts
    } refused[] = {
        {L"data/pak/broken.pak", "not a font the game can read: "},
        {L"data/pak/empty.pak", "empty"},
        {L"data/pak/missing.pak", "missing"},
        {L"data/pak/missing/fonts.pak", "missing"},
        {L"data/pak", "a folder, not a file"},
        {L"data/pak/pipe.pak", "not a file the game can read"},
        {nullptr, "no file name"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(AddFontResourceW(r.file), 0) << r.reason;
        // rfind with a start of 0 can only match at position 0, so it tests that the error begins
        // with the given reason.
        EXPECT_EQ(std::string(platform::LastFontError()).rfind(r.reason, 0), 0u) << platform::LastFontError();
    }
    // A font the player may not read is not called a damaged font (root reads it all the same).
    if (geteuid() != 0) {
        const fs::path locked = fs::path(dir_.path()) / "data/pak/locked.pak";
        fs::copy_file(kSans, locked);
        fs::permissions(locked, fs::perms::none);
        EXPECT_EQ(AddFontResourceW(L"data/pak/locked.pak"), 0);
        EXPECT_STREQ(platform::LastFontError(), "not a file the game can read");
    }
    // A successful registration clears the kept error text.
    ASSERT_EQ(AddFontResourceW(L"data/PAK/fonts.pak"), 1);
    EXPECT_STREQ(platform::LastFontError(), "");
    // The font is removed so that the test leaves no registration behind.
    EXPECT_TRUE(RemoveFontResourceW(L"data/PAK/fonts.pak"));
}
}
