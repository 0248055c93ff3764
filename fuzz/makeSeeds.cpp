// Writes the seed inputs of the fuzz targets with the project's own writers:
//   fuzz_seeds <corpus folder>   (fills <folder>/<target> for every target)
// The seeds are small on purpose: the fuzzer grows its own corpus from them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzzSupport.h"
#include "game/profiles/cPlayerProfile.h"
#include "sound/sound_fixtures.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/UnitTextWriter.h"
#include "tools/lib/oggwriter.h"

namespace {
// The corpus folder from the command line. main sets it before any seed function runs, and every
// output path is built under it as <root>/<target>/<name>.
std::filesystem::path g_root;
// Cleared by any failed write or profile save. Seeding still goes on after a failure so the other
// targets get their files, and main turns a false value into exit code 1.
bool g_ok = true;

// Creates the target folder on each call, which does nothing once it exists. A failed write is
// reported and recorded in g_ok rather than stopping the run.
void Write(const char* target, const char* name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(g_root / target);
    if (!twtools::WriteBytes((g_root / target / name).string(), bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
        g_ok = false;
    }
}

// Reads the whole file. A file that cannot be opened leaves the stream with failbit only, neither
// good nor at eof, so the call returns false; an opened file, even an empty one, returns true.
bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

// Copies each char as one byte, so it suits only the plain ASCII route text given to it.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The prefix is taken by value, extended and returned. For example, Prefixed({0x20}, {a, b}) gives
// {0x20, a, b]; these leading bytes are what the fuzz targets read before the file body.
std::vector<uint8_t> Prefixed(std::vector<uint8_t> prefix, const std::vector<uint8_t>& body) {
    prefix.insert(prefix.end(), body.begin(), body.end());
    return prefix;
}

// Each archive goes to fuzz_pak. The two builder arguments differ between the seeds, and some
// entries share a name apart from letter case.
void ArchiveSeeds() {
    twtools::PakBuilder empty(1, 0);
    Write("fuzz_pak", "empty.pak", empty.Build());

    // Keys that wrap in both modes.
    twtools::PakBuilder subtract(1, 200);
    subtract.Add("a.txt", std::vector<uint8_t>{0x10, 0xF0});
    subtract.Add("B.TXT", "hello");
    Write("fuzz_pak", "subtract-wrap.pak", subtract.Build());

    twtools::PakBuilder add(0, 77);
    add.Add("case.txt", "first");
    add.Add("CASE.TXT", "second");
    // This name is exactly 29 characters long.
    add.Add("twenty-nine-characters-name.x", "29");
    add.Add("odd.txt", "odd");
    // An entry with no bytes at all.
    add.Add("none.bin", "");
    Write("fuzz_pak", "add-duplicates.pak", add.Build());

    twtools::PakBuilder text(1, 13);
    text.Add("ui.txt", twtools::UnitTextBytes(twtools::KeyValueText({{L"Title", L"One^Two"}, {L"", L"bare"}})));
    text.Add("route01", Bytes("0.5;1.5;\n2;3;\n"));
    Write("fuzz_pak", "text.pak", text.Build());

    // Two entries of one size with their offsets swapped: the first entry no longer starts the region,
    // so a whole load must be refused while single extraction still works.
    twtools::PakBuilder swapped(1, 3);
    swapped.Add("one", "1111");
    swapped.Add("two", "2222");
    std::vector<uint8_t> bytes = swapped.Build();
    // The data region is taken to begin at 120, that is 32 plus 2 × 44 for two 44-byte entries.
    // Both bodies are 4 bytes, so the u32 at offset 36 of entry 0 becomes 124 and that of entry 1
    // becomes 120.
    const uint32_t first = 32 + 2 * 44;
    twtools::PatchEntryU32(bytes, 0, 36, first + 4);
    twtools::PatchEntryU32(bytes, 1, 36, first);
    Write("fuzz_pak", "swapped-offsets.pak", bytes);
}

// Each seed is three header bytes (the cipher's selector, the flags and the key) followed by the
// text that UnitTextBytes encodes with that cipher type.
void UnitTextSeeds() {
    struct Seed {
        const char* name;
        int cipherType;
        uint8_t flags;
        uint8_t key;
        const wchar_t* text;
        bool mark;
    };
    // Only the first seed asks for the mark. The last one passes cipher type 7, which has no named
    // constant here.
    const Seed seeds[] = {
        {"none-mark-crlf", CIPHER_NONE, 0, 0, L"Hello\r\nWorld", true},
        {"double-add-whole", CIPHER_DOUBLE_ADD, fuzz::kTextWholeLoad | fuzz::kTextModeSubtract, 200, L"a=b=c\n", false},
        {"add", CIPHER_ADD, 0, 7, L"Title=One\ntitle=Two\n", false},
        {"xor-whole", CIPHER_XOR, fuzz::kTextWholeLoad, 250, L"player name=Ann\r\nscore=12\n", false},
        {"type7", 7, fuzz::kTextModeSubtract, 1, L"\u00fc\u20ac\U0001F600\r", false},
    };
    for (const Seed& seed : seeds) {
        std::vector<uint8_t> body = twtools::UnitTextBytes(seed.text, seed.cipherType, seed.mark);
        Write("fuzz_unit_text", seed.name, Prefixed({fuzz::SelectorOfCipher(seed.cipherType), seed.flags, seed.key}, body));
    }
    // A big-endian mark and an odd trailing byte.
    std::vector<uint8_t> odd = {0xFE, 0xFF, 'A', 0, 'B'};
    // No cipher, zero flags and key, and a raw body that bypasses UnitTextBytes.
    Write("fuzz_unit_text", "be-mark-odd", Prefixed({fuzz::SelectorOfCipher(CIPHER_NONE), 0, 0}, odd));
}

// Unlike the unit-text seeds, these carry only the selector byte before the body. The bodies
// include empty keys and values, a value holding '=', and a 1100-character value.
void KeyValueSeeds() {
    struct Seed {
        const char* name;
        int cipherType;
        std::vector<twtools::KeyValue> lines;
        const wchar_t* lineEnd;
    };
    const Seed seeds[] = {
        {"rules", CIPHER_NONE, {{L"a", L"b=c"}, {L"x", L""}, {L"", L"5"}, {L"", L"=7"}, {L"Title", L"One^Two"}}, L"\n"},
        {"crlf", CIPHER_NONE, {{L"lastprofile", L"Ann"}, {L"Dummy", L"0"}}, L"\r\n"},
        {"profile-xor", CIPHER_XOR, {{L"player name", L"Ann"}, {L"scorevol", L"0.500"}, {L"level", L"3"}}, L"\n"},
        {"double-add", CIPHER_DOUBLE_ADD, {{L"ch0game0task0", L"Find the key"}}, L"\n"},
        {"long-value", CIPHER_NONE, {{L"long", std::wstring(1100, L'v')}, {L"after", L"1"}}, L"\n"},
    };
    for (const Seed& seed : seeds) {
        std::vector<uint8_t> body =
            twtools::UnitTextBytes(twtools::KeyValueText(seed.lines, seed.lineEnd), seed.cipherType);
        Write("fuzz_ini", seed.name, Prefixed({fuzz::SelectorOfCipher(seed.cipherType)}, body));
    }
}

// Each profile is saved under a scratch name inside the corpus folder itself, read back, and then
// removed. This way only the prefixed seed stays in the corpus, not the raw saved file.
void ProfileSeeds() {
    // The game's own save writes each profile; the seed is the selector byte and that file.
    const std::filesystem::path folder = g_root / "fuzz_profile";
    std::filesystem::create_directories(folder);
    // The trailing slash matters because Save receives this as a plain prefix of the folder.
    const std::wstring prefix = folder.wstring() + L"/";

    cPlayerProfile fresh;
    fresh.SetName(L"Ann");
    cPlayerProfile played;
    played.SetName(L"Bo 2");
    played.SetRelaxed();
    // These fields are set away from a fresh profile so the saved file carries non-default
    // progress, hints, times and item lists.
    played.chapterProgress = 3;
    played.tutbits = 5;
    played.timeLeft[1] = 123.5f;
    played.chapters[1].hints = 2;
    played.SetGameCompleted(1, 2);
    cGameProgress& game = played.GetGameProgress(1, 3);
    game.activeItems = {4, 8, 15};
    game.foundHints = {16};
    game.sprogress = 3;
    game.skiplock = 2.25f;
    // The placeholder of a store without players.
    cPlayerProfile placeholder;
    placeholder.SetName(cPlayerProfile::PLACEHOLDER_NAME);
    const struct {
        cPlayerProfile* profile;
        const char* file;
        uint8_t selector;  // 0: saved again and read back
    } seeds[] = {{&fresh, "fresh.pro", 1}, {&played, "played.pro", 0}, {&placeholder, "placeholder.pro", 1}};
    for (const auto& seed : seeds) {
        const std::string scratch = std::string(seed.file) + ".saved";
        // Widens each char, which holds for these ASCII file names.
        seed.profile->SetFileName(std::wstring(scratch.begin(), scratch.end()));
        std::vector<uint8_t> bytes;
        // Because of the short-circuit, ReadBytes runs only after a successful Save. Either
        // failure skips this seed only.
        if (!seed.profile->Save(prefix.c_str()) || !ReadBytes(folder / scratch, bytes)) {
            std::fprintf(stderr, "cannot save profile seed %s\n", seed.file);
            g_ok = false;
            continue;
        }
        std::filesystem::remove(folder / scratch);
        Write("fuzz_profile", seed.file, Prefixed({seed.selector}, bytes));
    }
    // A name the game never makes.
    Write("fuzz_profile", "bad-name.pro",
          Prefixed({0}, twtools::UnitTextBytes(twtools::KeyValueText({{L"player name", L"../x"}}), CIPHER_XOR)));
}

// These seeds have no selector byte in front. The second passes cipher type -1 and asks for the
// mark.
void SettingsSeeds() {
    Write("fuzz_settings", "default", twtools::UnitTextBytes(twtools::KeyValueText({{L"Dummy", L"0"}})));
    Write("fuzz_settings", "last-crlf-mark",
          twtools::UnitTextBytes(twtools::KeyValueText({{L"lastprofile", L"Ann"}, {L"Dummy", L"0"}}, L"\r\n"), -1, true));
    Write("fuzz_settings", "repeated-keys",
          twtools::UnitTextBytes(twtools::KeyValueText({{L"LastProfile", L"Bo"}, {L"lastprofile", L"Cy"}, {L"", L"bare"}})));
}

void WaveSeeds() {
    struct Seed {
        const char* name;
        uint8_t flags;
        soundtest::WaveRecipe recipe;
    };
    // Every field not set below keeps the WaveRecipe default.
    soundtest::WaveRecipe mono;
    mono.data = soundtest::Pcm16Bytes({0, 1000, -1000, 32767, -32768, 5});
    soundtest::WaveRecipe stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.rate = 11025;
    stereo8.data = {0x80, 0x90, 0x70, 0xFF, 0x00, 0x81, 0x7F};  // an odd size: a pad byte follows
    soundtest::WaveRecipe extra;
    extra.formatTag = 2;
    extra.extra = {4, 0, 1, 2, 3, 4};
    extra.data = {1, 2, 3, 4};
    soundtest::WaveRecipe lying;
    lying.data = {1, 2, 3, 4};
    // The header claims 400 data bytes while only 4 follow.
    lying.dataSizeOverride = 400;
    const Seed seeds[] = {{"mono16", 0x04, mono}, {"stereo8-odd", 0x2D, stereo8}, {"extra-format", 0x10, extra},
                          {"lying-data-size", 0, lying}};
    // Each wave gets its flags byte in front.
    for (const Seed& seed : seeds) Write("fuzz_wave", seed.name, Prefixed({seed.flags}, soundtest::MakeWave(seed.recipe)));
}

void OggSeeds() {
    // Mono at a rate the mixer converts, and stereo at the mixer's own rate (no conversion).
    Write("fuzz_ogg", "mono-8000", Prefixed({0x20}, tools::MakeSineOgg(1, 8000, 0.05, 440.0)));
    Write("fuzz_ogg", "stereo-44100-stamp", Prefixed({0x81}, tools::MakeSineOgg(2, 44100, 0.02, 880.0)));
}

void RouteSeeds() {
    // The selector's low bits pick the section and end markers "wonk0" and "<end>".
    const std::vector<uint8_t> sections =
        twtools::UnitTextBytes(L"wonk0\n0;0;\n10;5;\n20;0;\n30;5;\n40;0;\n<end>\nwonk1\n-1.5;2.25;\n1e3;-7;\nbad\n1;\n<END>\n");
    Write("fuzz_route", "sections", Prefixed({0x00}, sections));
    Write("fuzz_route", "sections-turned", Prefixed({0x20}, sections));
    Write("fuzz_route", "points-crlf", Prefixed({0x05}, twtools::UnitTextBytes(L"0.5;1.5;\r\n2;3;\r\n4;4.5;\r\n6;1;\r\n")));
}

void EmitterSeeds() {
    // The second section has no end marker. The segment seed gives four numbers per line, with a
    // malformed line in between.
    Write("fuzz_emitter", "shape", Prefixed({0x00}, twtools::UnitTextBytes(L"emitter1\n0.1;0.2;\n1;1;\n<end>\nEMITTER2\n3;3;\n")));
    Write("fuzz_emitter", "segments", Prefixed({0x05}, twtools::UnitTextBytes(L"0;0;4;0;\n0;1;1;1;\nbad line\n2;2;2;2;\n")));
}

}  // namespace

// Exits 2 on wrong usage, 1 if any seed failed and 0 otherwise. g_root must be set before the seed
// functions run.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    ArchiveSeeds();
    UnitTextSeeds();
    KeyValueSeeds();
    ProfileSeeds();
    SettingsSeeds();
    WaveSeeds();
    OggSeeds();
    RouteSeeds();
    EmitterSeeds();
    return g_ok ? 0 : 1;
}
