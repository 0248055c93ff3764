// Damaged files of the sample data set as a player meets them: the set copied in, one of its files
// damaged inside its archive, then a returning player goes from the splash through the main menu's
// loading into the first chapter's deck, and the window is closed. The game goes on, and its log names
// the damaged file on exactly one line, with the archive and the reason, while no whole file is named.
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/cPAKFile.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "game/play/SceneDesc.h"
#include "game/chapter1/Chapter1Ids.h"
#include "playthrough/ChapterPlayThrough.h"
#include "tools/lib/PakBuilder.h"

using namespace playthrough;

namespace {

// An archive of the copied set as bytes, with the place of one of its files.
struct ArchiveBytes {
    std::vector<uint8_t> bytes;
    int index = -1;  // in the directory
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct DamageCase {
    const char* name;
    const char* archive;  // under data/pak/
    const char* file;     // the damaged file's name in the archive
    std::function<void(ArchiveBytes&)> damage;
    const char* what;    // how the log names it ("Sound damaged")
    const char* reason;  // how the reason starts
    // Pictures left without their texture and drawn white: this one (as loaded), or every picture of
    // the deck.
    const char* whitePicture = nullptr;
    bool deckWhite = false;
};

// The deck's pictures as it loads them.
std::vector<std::string> DeckPictures() {
    std::vector<std::string> paths;
    for (const PictureRow& row : cChapter1Game1::Desc().pictures) {
        const std::string path = platform::WideToUtf8(row.path);
        paths.push_back(path.find('/') == std::string::npos ? "data/chapter1/game1/" + path : path);
    }
    return paths;
}

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// The file's data overwritten from a third of its length on by 200 bytes of noise.
void NoiseInside(ArchiveBytes& a) {
    ASSERT_GT(a.size, 600u);
    uint32_t seed = 2024;
    const size_t from = a.offset + a.size / 3;
    for (size_t i = from; i < from + 200; ++i) a.bytes[i] = (uint8_t)((seed = seed * 1103515245u + 12345u) >> 16);
}
// The directory gives the file only part of its length: the rest of its data lies unclaimed.
std::function<void(ArchiveBytes&)> KeepPart(int thirds) {
    return [thirds](ArchiveBytes& a) {
        twtools::PatchEntryU32(a.bytes, a.index, cPAKFile::ENTRY_SIZE_OFFSET, a.size * (uint32_t)thirds / 3);
    };
}
// The archive itself ends halfway through the file.
void ArchiveEndsInside(ArchiveBytes& a) { a.bytes.resize(a.offset + a.size / 2); }

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Whether the line names the file: "<what>=data/pak/<archive>: <path ending in the file's name>
// (<reason...>)".
bool Names(const std::string& line, const std::string& what, const std::string& archive, const std::string& file,
           const std::string& reason) {
    const std::string head = what + "=data/pak/" + archive + ": ";
    const size_t open = line.find(" (", head.size());
    if (line.rfind(head, 0) != 0 || open == std::string::npos || line.back() != ')') return false;
    const std::string path = line.substr(head.size(), open - head.size());
    return (path == file || EndsWithNoCase(path, "/" + file)) && line.compare(open + 2, reason.size(), reason) == 0;
}

// The lines that name damaged data, of whichever kind.
std::vector<std::string> NamingLines(const std::vector<std::string>& log) {
    std::vector<std::string> named;
    for (const std::string& line : log) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        if (key.ends_with(" damaged") || key.ends_with(" unreadable")) named.push_back(line);
    }
    return named;
}

class DamagedSampleData : public ChapterPlayThrough {
protected:
    DamagedSampleData() : ChapterPlayThrough(CHAPTER1_INDEX, CART_CHAPTER1) {
        // The damage makes the readers of archives, pictures and sounds report on purpose.
        for (const char* module : {"cPAKFile.cpp", "cPAKFileManager.cpp", "cTexture", "cFMODPlayer", "cSoundEngine"})
            AllowErrorReportsOf(module);
    }

    std::filesystem::path Archive(const std::string& name) const { return WorkFolder() / "data/pak" / name; }

    // Reads the archive of the copied set and finds the file in it.
    ArchiveBytes ReadArchive(const std::string& archive, const std::string& file) const {
        ArchiveBytes a;
        EXPECT_TRUE(twtools::ReadBytes(Archive(archive).string(), a.bytes)) << archive;
        cPAKFile pak;
        EXPECT_TRUE(pak.OpenNarrow(Archive(archive).string().c_str())) << archive;
        for (int i = 0; i < pak.GetEntryCount(); ++i) {
            if (file != pak.GetEntry(i).name) continue;
            a.index = i;
            a.offset = pak.GetEntry(i).offset;
            a.size = pak.GetEntry(i).size;
        }
        EXPECT_GE(a.index, 0) << file << " in " << archive;
        return a;
    }
    void WriteArchive(const std::string& archive, const ArchiveBytes& a) const {
        ASSERT_TRUE(twtools::WriteBytes(Archive(archive).string(), a.bytes)) << archive;
    }

    // A returning player from the splash into the deck, a few seconds there, then the window closed.
    void PlayIntoTheDeck() {
        ASSERT_NO_FATAL_FAILURE(WriteChapterPlayer({}, {}, true, false, {}));
        ASSERT_TRUE(ReturningPlayerPlays()) << LastEvents();
        ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER1_GAME1); }, 600, "deck")) << LastEvents();
        ASSERT_TRUE(Frames(300));
        ASSERT_TRUE(CloseWindow());
        EXPECT_EQ(ExitCode(), 0);
    }
};

class DamagedSampleFile : public DamagedSampleData, public ::testing::WithParamInterface<DamageCase> {};

}  // namespace

TEST_P(DamagedSampleFile, IsNamedOnOneLineAndTheGameGoesOn) {
    const DamageCase& c = GetParam();
    ArchiveBytes archive = ReadArchive(c.archive, c.file);
    ASSERT_FALSE(HasFailure());
    c.damage(archive);
    ASSERT_NO_FATAL_FAILURE(WriteArchive(c.archive, archive));
    if (c.deckWhite) AllowPicturesNotLoaded(DeckPictures());
    if (c.whitePicture) AllowPicturesNotLoaded({c.whitePicture});

    ASSERT_NO_FATAL_FAILURE(PlayIntoTheDeck());
    const std::vector<std::string> named = NamingLines(LogLines());
    ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(named);
    EXPECT_TRUE(Names(named[0], c.what, c.archive, c.file, c.reason)) << named[0];
}

INSTANTIATE_TEST_SUITE_P(
    SampleSet, DamagedSampleFile,
    ::testing::Values(
        DamageCase{"AmbienceWithNoiseInside", "environments.pak", "ambience1.ogg", NoiseInside, "Sound damaged",
                   "damaged at byte "},
        DamageCase{"AmbienceCutToAThird", "environments.pak", "ambience1.ogg", KeepPart(1), "Sound damaged", "cut short"},
        DamageCase{"AmbienceCutToTwoThirds", "environments.pak", "ambience2.ogg", KeepPart(2), "Sound damaged",
                   "cut short"},
        DamageCase{"JpgCutShort", "game11.pak", "intro0.jpg", KeepPart(1), "Picture damaged", "cut short"},
        DamageCase{"ArchiveEndingInsideAJpg", "game11.pak", "intro0.jpg", ArchiveEndsInside, "Archive unreadable",
                   "its data runs past the end of the archive", nullptr, true},
        DamageCase{"EmptyPicture", "game11.pak", "o0.png", KeepPart(0), "Picture unreadable",
                   "the archive holds it without bytes", "data/chapter1/game1/o0.png"}),
    twtest::CaseName());

// Every picture of the deck's archive empty: the deck asks for each of them and reports each as
// missing; the log names each once, and the missing-file reports themselves stay a few lines and a
// count instead of a line apiece.
TEST_F(DamagedSampleData, EveryPictureOfASceneEmptyIsNamedOnceAndTheReportsAreCounted) {
    ArchiveBytes archive = ReadArchive("game11.pak", "o0.png");
    ASSERT_FALSE(HasFailure());
    std::vector<std::string> pictures;
    {
        cPAKFile pak;
        ASSERT_TRUE(pak.OpenNarrow(Archive("game11.pak").string().c_str()));
        for (int i = 0; i < pak.GetEntryCount(); ++i) {
            const std::string name = pak.GetEntry(i).name;
            if (!name.ends_with(".png") && !name.ends_with(".jpg")) continue;
            pictures.push_back(name);
            twtools::PatchEntryU32(archive.bytes, i, cPAKFile::ENTRY_SIZE_OFFSET, 0);
        }
    }
    ASSERT_GT(pictures.size(), 50u);
    ASSERT_NO_FATAL_FAILURE(WriteArchive("game11.pak", archive));
    AllowPicturesNotLoaded(DeckPictures());

    ASSERT_NO_FATAL_FAILURE(PlayIntoTheDeck());
    const std::vector<std::string> lines = LogLines();
    const std::vector<std::string> named = NamingLines(lines);
    for (const std::string& picture : pictures) {
        EXPECT_EQ(std::count_if(named.begin(), named.end(),
                                [&](const std::string& line) {
                                    return Names(line, "Picture unreadable", "game11.pak", picture,
                                                 "the archive holds it without bytes");
                                }),
                  1)
            << picture;
    }
    printf("%zu pictures emptied, %zu log lines\n", pictures.size(), lines.size());
    EXPECT_EQ(named.size(), pictures.size()) << ::testing::PrintToString(named);
    EXPECT_GE(twtest::CountErrorReportsAt(lines, "cTexture", 59), (int)pictures.size());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "--->Error in file: cTexture, on line:59"), cLogger::REPORTS_IN_FULL);
}

// The deck's archive cut inside its directory, as a copy that stopped short leaves it: the log names
// the archive once with why, and every picture of the deck the player is shown white is counted and
// named once as drawn white, so that a run's white-frame check fails on it unless the test allows it.
TEST_F(DamagedSampleData, AnArchiveCutInsideItsDirectoryIsNamedAndItsScenesWhitePicturesAreReported) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(twtools::ReadBytes(Archive("game11.pak").string(), bytes));
    const size_t kept = cPAKFile::HEADER_SIZE + cPAKFile::ENTRY_SIZE * 50 + 17;
    ASSERT_GT(bytes.size(), kept);
    bytes.resize(kept);
    ASSERT_TRUE(twtools::WriteBytes(Archive("game11.pak").string(), bytes));

    AllowPicturesNotLoaded(DeckPictures());
    ASSERT_NO_FATAL_FAILURE(WriteChapterPlayer({}, {}, true, false, {}));
    ASSERT_TRUE(ReturningPlayerPlays()) << LastEvents();
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER1_GAME1); }, 600, "deck")) << LastEvents();
    ASSERT_TRUE(Frames(100));
    const unsigned counted = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    ASSERT_TRUE(Frames(5));
    EXPECT_GT(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), counted);

    // The deck's pictures its frame shows in the placeholder's place.
    std::set<std::string> shownWhite;
    const twtest::cDrawnFrame frame = FrameShownNow();
    for (int i = 0; i < frame.Count(); ++i) {
        const SpriteDrawEntry& entry = frame.Entry(i);
        if (entry.forgotten && entry.texture == &g_nullTexture) shownWhite.insert(platform::WideToUtf8(entry.forgotten));
    }
    EXPECT_GT(shownWhite.size(), 20u);

    std::vector<std::string> archiveLines;
    std::set<std::string> namedWhite;
    for (const std::string& line : LogLines()) {
        if (line.rfind("Archive unreadable=", 0) == 0) archiveLines.push_back(line);
        if (line.rfind("Picture drawn white=", 0) == 0) {
            EXPECT_TRUE(namedWhite.insert(line.substr(line.find('=') + 1)).second) << "named twice: " << line;
        }
    }
    EXPECT_EQ(archiveLines, std::vector<std::string>{"Archive unreadable=data/pak/game11.pak (its directory runs past "
                                                     "the end of the archive)"});
    // Each of them a picture of the deck that could not be loaded.
    std::set<std::string> deckPictures;
    for (const std::string& path : DeckPictures()) deckPictures.insert(path + " (not loaded)");
    for (const std::string& name : namedWhite) EXPECT_EQ(deckPictures.count(name), 1u) << name;
    for (const std::string& name : shownWhite) EXPECT_EQ(namedWhite.count(name), 1u) << name;

    // Not allowed, the run's check fails on them and names them.
    AllowPicturesNotLoaded({});
    EXPECT_NONFATAL_FAILURE((void)Frames(2), "Picture drawn white=data/chapter1/game1/");
    AllowWhitePictures(true);
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);
}
