// The settings table on arbitrary "settings.ini" files, loaded as the game loads it at start. Every
// key a plain read of the file delivers must be found, with the value of its first line; and the one
// value the game writes back ("lastprofile") must come back unchanged from the game's own writer.
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cFileReader.h"
#include "engine/core/cIniFileReader.h"
#include "engine/core/cIniFileWriter.h"
#include "engine/core/cStringTable.h"
#include "engine/core/utils.h"
#include "fuzz/fuzzSupport.h"
#include "platform/crt.h"

namespace {
fuzz::cMemoryFile* g_file;
std::wstring g_written;

struct Line {
    std::wstring key;
    std::wstring value;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    g_file = new fuzz::cMemoryFile("settings.ini");
    g_written = platform::Utf8ToWide(fuzz::ScratchFolder() + "/settings.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_file->Set(data, size);
    g_settingsTable.Clear();
    const bool loaded = g_settingsTable.Load(g_file->WidePath(), cFileReader::USER_FILE_MAX_BYTES);
    FUZZ_CHECK(loaded == (size >= 2 && size <= (size_t)cFileReader::USER_FILE_MAX_BYTES));
    if (!loaded) {
        FUZZ_CHECK(g_settingsTable.IsEmpty());
        return 0;
    }

    std::vector<Line> lines;
    auto reader = std::make_unique<cIniFileReader>();
    FUZZ_CHECK(reader->Open(g_file->WidePath(), CIPHER_NONE));
    while (cIniFileReader* line = reader->ReadLine()) lines.push_back({line->GetKey(), line->GetValue()});
    FUZZ_CHECK(g_settingsTable.GetCount() == (int)lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const wchar_t* found = g_settingsTable.Find(lines[i].key.c_str());
        FUZZ_CHECK(found != nullptr);
        // The first line whose key matches without regard to case.
        const std::wstring folded = FoldCaseAscii(lines[i].key.c_str());
        size_t first = 0;
        while (FoldCaseAscii(lines[first].key.c_str()) != folded) ++first;
        FUZZ_CHECK(lines[first].value == found);
    }

    const wchar_t* last = g_settingsTable.Find(L"lastprofile");
    if (!last) return 0;
    const std::wstring remembered = last;
    cIniFileWriter writer;
    FUZZ_CHECK(writer.Open(g_written.c_str(), false, CIPHER_NONE));
    FUZZ_CHECK(writer.WriteString(L"lastprofile", remembered.c_str()));
    FUZZ_CHECK(writer.Close());
    g_settingsTable.Clear();
    FUZZ_CHECK(g_settingsTable.Load(g_written.c_str(), cFileReader::USER_FILE_MAX_BYTES));
    last = g_settingsTable.Find(L"lastprofile");
    FUZZ_CHECK(last != nullptr && remembered == last);
    g_settingsTable.Clear();
    return 0;
}
