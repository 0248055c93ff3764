// The font file of the sample set damaged as a player's copy can leave it: the game starts to the main
// menu in the fallback face, and its log names the file once with why, without a second report at
// the exit for a font that was never registered.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/startupFonts.h"
#include "platform/sdl_bridge.h"
#include "playthrough/SampleDataPlayTest.h"
#include "tools/lib/PakBuilder.h"

using namespace sampleplay;

namespace {

// The face of the sample set's font file (a copy of DejaVu Sans).
constexpr const wchar_t* kSampleFontFace = L"DejaVu Sans";

struct FontDamage {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* reason;  // how the reason starts
};

void PrintTo(const FontDamage& c, std::ostream* os) { *os << c.name; }

void Missing(const fs::path& font) { ASSERT_TRUE(fs::remove(font)); }
void AFolder(const fs::path& font) {
    ASSERT_TRUE(fs::remove(font));
    ASSERT_TRUE(fs::create_directory(font));
}
void Empty(const fs::path& font) { ASSERT_TRUE(twtools::WriteBytes(font.string(), {})); }
void CutTo100Bytes(const fs::path& font) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(twtools::ReadBytes(font.string(), bytes));
    ASSERT_GT(bytes.size(), 100u);
    bytes.resize(100);
    ASSERT_TRUE(twtools::WriteBytes(font.string(), bytes));
}
// Nothing writes to it: opening it to read would wait for ever.
void AFifo(const fs::path& font) {
    ASSERT_TRUE(fs::remove(font));
    ASSERT_EQ(mkfifo(font.c_str(), 0600), 0);
}

class DamagedFontFile : public SampleDataPlayTest, public ::testing::WithParamInterface<FontDamage> {};

}  // namespace

// The intact file, for the difference: its face is registered while the game runs and removed at the
// exit, and nothing is named.
TEST_F(SampleDataPlayTest, TheFontFileIsRegisteredWhileTheGameRunsAndNamedNowhere) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(platform::FontFileForFace(kSampleFontFace), WorkFolder() / "data/pak/fonts.pak", error))
        << platform::FontFileForFace(kSampleFontFace);
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(platform::FontFileForFace(kSampleFontFace), platform::kDefaultFallbackFont);
    for (const std::string& line : LogLines()) EXPECT_NE(line.rfind("Font unreadable=", 0), 0u) << line;
}

TEST_P(DamagedFontFile, IsNamedOnceWithWhyAndTheTextsAreDrawnInTheFallbackFace) {
    const FontDamage& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.damage(WorkFolder() / "data/pak/fonts.pak"));
    // The framework's start-up report of the failed registration is provoked here; it is counted below.
    AllowErrorReportsOf("framework");

    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_NEW_PLAYER, 300)) << LastEvents();
    // Nothing of the file was registered: every face, the game's own among them, is the fallback's.
    EXPECT_EQ(platform::FontFileForFace(kSampleFontFace), platform::kDefaultFallbackFont);
    EXPECT_EQ(platform::FontFileForFace(GAME_FONT_FACE), platform::kDefaultFallbackFont);
    Shot("main-menu");
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);
    // The menu's texts, measured in that face, stood in their boxes.
    ExpectEveryTextInItsBox();

    const std::vector<std::string> lines = LogLines();
    std::vector<std::string> named;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(named),
                 [](const std::string& line) { return line.rfind("Font unreadable=", 0) == 0; });
    ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(named);
    printf("%s\n", named[0].c_str());
    const std::string head = "Font unreadable=data/PAK/fonts.pak (" + std::string(c.reason);
    EXPECT_EQ(named[0].rfind(head, 0), 0u) << named[0];
    EXPECT_EQ(named[0].back(), ')') << named[0];
    // One report, at the start; none at the exit for the font that was never registered.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("--->Error in file: framework,", 0) == 0; }),
              1)
        << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(SampleSet, DamagedFontFile,
                         ::testing::Values(FontDamage{"Missing", Missing, "missing)"},
                                           FontDamage{"AFolder", AFolder, "a folder, not a file)"},
                                           FontDamage{"Empty", Empty, "empty)"},
                                           FontDamage{"CutTo100Bytes", CutTo100Bytes, "not a font the game can read: "},
                                           FontDamage{"AFifo", AFifo, "not a file the game can read)"}),
                         twtest::CaseName());
