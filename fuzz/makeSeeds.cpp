// Writes the seed inputs of the fuzz targets with the project's own writers:
//   fuzz_seeds <corpus folder>   (fills <folder>/fuzz_pak, fuzz_unit_text and fuzz_ini)
// The seeds are small on purpose: the fuzzer grows its own corpus from them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzzSupport.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/UnitTextWriter.h"

namespace {
std::filesystem::path g_root;
bool g_ok = true;

void Write(const char* target, const char* name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(g_root / target);
    if (!twtools::WriteBytes((g_root / target / name).string(), bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
        g_ok = false;
    }
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> Prefixed(std::vector<uint8_t> prefix, const std::vector<uint8_t>& body) {
    prefix.insert(prefix.end(), body.begin(), body.end());
    return prefix;
}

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
    add.Add("twenty-nine-characters-name.x", "29");
    add.Add("odd.txt", "odd");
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
    const uint32_t first = 32 + 2 * 44;
    twtools::PatchEntryU32(bytes, 0, 36, first + 4);
    twtools::PatchEntryU32(bytes, 1, 36, first);
    Write("fuzz_pak", "swapped-offsets.pak", bytes);
}

void UnitTextSeeds() {
    struct Seed {
        const char* name;
        int cipherType;
        uint8_t flags;
        uint8_t key;
        const wchar_t* text;
        bool mark;
    };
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
    Write("fuzz_unit_text", "be-mark-odd", Prefixed({fuzz::SelectorOfCipher(CIPHER_NONE), 0, 0}, odd));
}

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
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    ArchiveSeeds();
    UnitTextSeeds();
    KeyValueSeeds();
    return g_ok ? 0 : 1;
}
