// The player profile reader on arbitrary files. Input: a selector byte, then the whole file,
// scrambled as the game writes it. Whatever it holds, a load must give a profile within the game's
// ranges; and a profile that loaded fully must survive the game's own save: its lines written as the
// save writes them (into memory, which spares the disk write) and read back give the same state
// (floats are written with three decimals, so they come back rounded to them). A save costs several
// loads, so only inputs whose selector has its low three bits clear (one in eight) are saved.
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cFileReader.h"
#include "engine/core/cIniFileWriter.h"
#include "fuzz/fuzzSupport.h"
#include "game/profiles/cPlayerProfile.h"

namespace {
constexpr size_t kPrefix = 1;
constexpr uint8_t kSaveBits = 7;

fuzz::cMemoryFile* g_file;
fuzz::cMemoryFile* g_saved;
std::vector<uint8_t> g_savedBytes;

void CheckRanges(const cPlayerProfile& p) {
    FUZZ_CHECK(std::wmemchr(p.name, 0, cPlayerProfile::NAME_SIZE) != nullptr);
    FUZZ_CHECK(p.gameType >= cPlayerProfile::GAME_TYPE_NONE && p.gameType <= cPlayerProfile::GAME_TYPE_SURVIVOR);
    FUZZ_CHECK(p.chapterProgress >= 0 && p.chapterProgress <= cPlayerProfile::CHAPTER_SLOTS);
    FUZZ_CHECK(p.currentChapter >= 0 && p.currentChapter < cPlayerProfile::CHAPTER_SLOTS);
    for (int c = 0; c < cPlayerProfile::CHAPTER_SLOTS; ++c) {
        FUZZ_CHECK(std::isfinite(p.timeLeft[c]) && p.timeLeft[c] >= 0.0f);
        FUZZ_CHECK(p.timeLeft[c] <= (float)(p.survivorLimits[c] * 240));
        const cChapterProgress& chapter = p.chapters[c];
        FUZZ_CHECK(chapter.ftp == 0 || chapter.ftp == 1);
        FUZZ_CHECK(chapter.hints >= 0 && chapter.boatVisualProgress >= 0);
        for (const cGameProgress& game : chapter.games) {
            FUZZ_CHECK(game.sprogress >= 0 && game.smemdesc >= 0);
            FUZZ_CHECK(std::isfinite(game.skiplock));
        }
    }
    FUZZ_CHECK(std::isfinite(p.settings.scorevol) && std::isfinite(p.settings.envvol) && std::isfinite(p.settings.sfxvol));
}

// A float written with three decimals and read back: within half of the last decimal, and within
// the float's own precision where that is coarser.
bool SameToThreeDecimals(float written, float read) {
    return std::fabs((double)written - (double)read) <= 0.0005 + std::fabs((double)written) * 1e-6;
}

// What a save keeps of a profile.
void CheckSame(const cPlayerProfile& a, const cPlayerProfile& b) {
    FUZZ_CHECK(std::wcscmp(a.name, b.name) == 0);
    FUZZ_CHECK(a.gameType == b.gameType && a.chapterProgress == b.chapterProgress);
    FUZZ_CHECK(a.tutbits == b.tutbits && a.tutorialProgress == b.tutorialProgress);
    FUZZ_CHECK(a.antiPhishingWarning == b.antiPhishingWarning && a.hintsTutorial == b.hintsTutorial);
    FUZZ_CHECK(a.skipTutorial == b.skipTutorial && a.hints2Tutorial == b.hints2Tutorial);
    for (int c = 0; c < cPlayerProfile::CHAPTER_SLOTS; ++c) {
        const cChapterProgress& x = a.chapters[c];
        const cChapterProgress& y = b.chapters[c];
        FUZZ_CHECK(x.ftp == y.ftp && x.hints == y.hints && x.boatVisualProgress == y.boatVisualProgress);
        FUZZ_CHECK(SameToThreeDecimals(a.timeLeft[c], b.timeLeft[c]));
        for (int g = 0; g < cPlayerProfile::GAME_SLOTS; ++g) {
            const cGameProgress& m = x.games[g];
            const cGameProgress& n = y.games[g];
            FUZZ_CHECK(m.completed == n.completed && m.sprogress == n.sprogress && m.smemdesc == n.smemdesc);
            FUZZ_CHECK(m.activeItems == n.activeItems && m.activeDuplicateItems == n.activeDuplicateItems);
            FUZZ_CHECK(m.originalActiveItems == n.originalActiveItems);
            FUZZ_CHECK(m.originalActiveDuplicateItems == n.originalActiveDuplicateItems);
            FUZZ_CHECK(m.foundHints == n.foundHints && m.genPurpose == n.genPurpose);
            FUZZ_CHECK(SameToThreeDecimals(m.skiplock, n.skiplock));
        }
    }
}

// Writes the profile's lines as a save does and reads them back into a fresh profile.
std::unique_ptr<cPlayerProfile> SaveAndReload(cPlayerProfile& profile) {
    g_savedBytes.clear();
    cIniFileWriter writer;
    FUZZ_CHECK(writer.OpenMemory(&g_savedBytes, CIPHER_XOR));
    FUZZ_CHECK(profile.WriteTo(writer));
    g_saved->Set(g_savedBytes.data(), g_savedBytes.size());
    auto again = std::make_unique<cPlayerProfile>();
    FUZZ_CHECK(again->Load(g_saved->WidePath()) == cPlayerProfile::LOAD_OK);
    CheckRanges(*again);
    return again;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    g_file = new fuzz::cMemoryFile("input.pro");
    g_saved = new fuzz::cMemoryFile("saved.pro");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kPrefix) return 0;
    const bool save = (data[0] & kSaveBits) == 0;
    data += kPrefix;
    size -= kPrefix;
    g_file->Set(data, size);
    auto profile = std::make_unique<cPlayerProfile>();
    const cPlayerProfile::eLoadResult result = profile->Load(g_file->WidePath());
    // Less than one unit holds nothing to lose; a file beyond the cap is never read.
    if (size < 2) FUZZ_CHECK(result == cPlayerProfile::LOAD_OK);
    if (size > (size_t)cFileReader::USER_FILE_MAX_BYTES) FUZZ_CHECK(result == cPlayerProfile::LOAD_UNREADABLE);
    CheckRanges(*profile);
    // The game saves only profiles it could read. One read without a name line is never saved over
    // its file, but under the default name it must still make a file that reads back the same.
    if ((result != cPlayerProfile::LOAD_OK && result != cPlayerProfile::LOAD_NAMELESS) || !save) return 0;
    CheckSame(*profile, *SaveAndReload(*profile));
    return 0;
}
