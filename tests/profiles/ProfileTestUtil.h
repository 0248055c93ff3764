#pragma once
// Shared pieces of the profile tests: a private folder per test, raw scrambled profile files written
// by hand, the log read back, and a small item catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/cBinaryCipher.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "engine/core/cLogger.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "tools/lib/UnitTextWriter.h"

namespace profiletest {

namespace fs = std::filesystem;

// A fresh folder in the process's test home: <home>/profiles-<test>/sandbox/folder/. The profile code
// gets folder/; everything beside it inside sandbox/ shows a write outside the folder. While it lives
// the process is as at start (no profiles, no items, no cartridges) but for the log, which goes into
// the folder; it is reset again when it goes.
class TempFolders {
public:
    TempFolders() {
        twtest::ResetProcessState();
        m_root = twtest::TestHome() / ("profiles-" + twtest::CurrentTestName("-"));
        fs::remove_all(m_root);
        fs::create_directories(Folder());
        m_log = m_root / "log.txt";
        g_logger.SetPath(m_log.wstring().c_str());
    }
    ~TempFolders() {
        twtest::ResetProcessState();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    fs::path Root() const { return m_root; }
    fs::path Sandbox() const { return m_root / "sandbox"; }
    fs::path Folder() const { return Sandbox() / "folder"; }
    // The folder as the profile code takes it: ending in a slash.
    std::wstring FolderW() const { return Folder().wstring() + L"/"; }

    // Every path under the sandbox, relative to it.
    std::set<std::string> SandboxEntries() const {
        std::set<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(Sandbox()))
            entries.insert(fs::relative(entry.path(), Sandbox()).generic_string());
        return entries;
    }
    std::set<std::string> FolderFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) names.insert(entry.path().filename().string());
        return names;
    }

    std::string Log() const { return twtest::ReadWholeFile(m_log); }
    // True when the log holds the report of this module and line.
    bool LogHasError(const std::string& module, int line) const {
        return Log().find("--->Error in file: " + module + ", on line:" + std::to_string(line)) != std::string::npos;
    }
    // The log's lines as they stand at the end of a run (TestSupport.h).
    std::vector<std::string> LogLines() const { return twtest::ReadLogLines(m_log); }
    int LogErrorCount() const { return twtest::CountErrorReports(LogLines()); }

private:
    fs::path m_root;
    fs::path m_log;
};

// Little-endian units of the text, each scrambled as the profile files are.
inline std::vector<uint8_t> ScrambledBytes(const std::wstring& text) { return twtools::UnitTextBytes(text, CIPHER_XOR); }

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

// A hand-made profile file: the lines as given, scrambled.
inline void WriteProfileFile(const fs::path& path, const std::wstring& text) { WriteBytes(path, ScrambledBytes(text)); }

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes((size_t)std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), (std::streamsize)bytes.size());
    bytes.resize((size_t)std::max<std::streamsize>(0, in.gcount()));
    return bytes;
}

// The plain text of a profile file.
inline std::wstring ReadProfileText(const fs::path& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    std::vector<uint16_t> units(bytes.size() / 2);
    for (size_t i = 0; i < units.size(); ++i) units[i] = (uint16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    cBinaryCipher cipher;
    cipher.Decipher(units.data(), (int)units.size(), CIPHER_XOR);
    return platform::UnitsToWide(units.data(), units.size());
}

// The progress two profiles hold is the same: chapter progress, tutorial bits, and per chapter its
// story flag, hints, boat stages and clock and every game record (not the inventory).
inline void ExpectSameProgress(const cPlayerProfile& a, const cPlayerProfile& b) {
    EXPECT_EQ(a.chapterProgress, b.chapterProgress);
    EXPECT_EQ(a.tutbits, b.tutbits);
    for (int c = 0; c < cPlayerProfile::CHAPTER_SLOTS; ++c) {
        SCOPED_TRACE(c);
        const cChapterProgress& x = a.chapters[c];
        const cChapterProgress& y = b.chapters[c];
        EXPECT_EQ(x.ftp, y.ftp);
        EXPECT_EQ(x.hints, y.hints);
        EXPECT_EQ(x.boatVisualProgress, y.boatVisualProgress);
        EXPECT_FLOAT_EQ(a.timeLeft[c], b.timeLeft[c]);
        for (int g = 0; g < cPlayerProfile::GAME_SLOTS; ++g) {
            SCOPED_TRACE(g);
            const cGameProgress& m = x.games[g];
            const cGameProgress& n = y.games[g];
            EXPECT_EQ(m.completed, n.completed);
            EXPECT_EQ(m.activeItems, n.activeItems);
            EXPECT_EQ(m.activeDuplicateItems, n.activeDuplicateItems);
            EXPECT_EQ(m.originalActiveDuplicateItems, n.originalActiveDuplicateItems);
            EXPECT_EQ(m.originalActiveItems, n.originalActiveItems);
            EXPECT_EQ(m.foundHints, n.foundHints);
            EXPECT_EQ(m.genPurpose, n.genPurpose);
            EXPECT_EQ(m.sprogress, n.sprogress);
            EXPECT_EQ(m.smemdesc, n.smemdesc);
            EXPECT_FLOAT_EQ(m.skiplock, n.skiplock);
        }
    }
}

// Every field of the file but the options and the inventory: the name, game type, tutorial steps and
// flags, creation time and the progress.
inline void ExpectSameStoredFields(const cPlayerProfile& a, const cPlayerProfile& b) {
    EXPECT_STREQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.gameType, b.gameType);
    EXPECT_EQ(a.tutorialProgress, b.tutorialProgress);
    EXPECT_EQ(a.antiPhishingWarning, b.antiPhishingWarning);
    EXPECT_EQ(a.hintsTutorial, b.hintsTutorial);
    EXPECT_EQ(a.hints2Tutorial, b.hints2Tutorial);
    EXPECT_EQ(a.skipTutorial, b.skipTutorial);
    EXPECT_EQ(a.creationTime, b.creationTime);
    ExpectSameProgress(a, b);
}

// The items the profile tests use: 5, 7 and 11 persistent, 9 not; 5 belongs to every game of its
// chapter, the others to games 0, 1 and 2.
inline void DefineTestItems() {
    if (g_inventoryCatalogue.Find(5)) return;
    D3DXVECTOR2 size(0.1f, 0.1f), none(0.0f, 0.0f);
    g_inventoryCatalogue.Add(5, size, -1, L"data/items/rope.png", L"rope", -1, -1, none);
    g_inventoryCatalogue.Add(7, size, -1, L"data/items/key.png", L"key", 0, 12, none);
    g_inventoryCatalogue.Add(9, size, -1, L"data/items/match.png", L"match", 1, -1, none)->SetPersistent(false);
    g_inventoryCatalogue.Add(11, size, -1, L"data/items/coin.png", L"coin", 2, -1, none);
}

// The catalogue's item (the test items defined first).
inline cInventoryObject* Item(int id) {
    DefineTestItems();
    return g_inventoryCatalogue.Find(id);
}

inline std::vector<int> Ids(const std::vector<cInventoryObject*>& items) {
    std::vector<int> ids;
    for (cInventoryObject* item : items) ids.push_back(item->GetId());
    return ids;
}

}  // namespace profiletest
