// The key=value reader on arbitrary files. Input: a cipher selector byte, then the file's bytes.
// Reading line by line must end, never hand out more than 1023 characters of key or value, and read
// the same lines again after Rewind. The text tables, built on the same reader, must then find every
// key a plain read delivered.
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cIniFileReader.h"
#include "engine/core/cStringTable.h"
#include "fuzz/fuzzSupport.h"

namespace {
// Every ReadLine that answers takes at least one unit, so a file of n units gives at most n lines.
int ReadAll(cIniFileReader& reader, int units, std::vector<std::wstring>* keys) {
    int lines = 0;
    while (cIniFileReader* line = reader.ReadLine()) {
        FUZZ_CHECK(line == &reader);
        FUZZ_CHECK(++lines <= units);
        FUZZ_CHECK(std::wcslen(line->GetKey()) < (size_t)cIniFileReader::BUFFER_SIZE);
        FUZZ_CHECK(std::wcslen(line->GetValue()) < (size_t)cIniFileReader::BUFFER_SIZE);
        if (keys) keys->push_back(line->GetKey());
    }
    return lines;
}

fuzz::cMemoryFile* g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    g_file = new fuzz::cMemoryFile("input.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int cipherType = fuzz::CipherFromSelector(data[0]);
    g_file->Set(data + 1, size - 1);
    const wchar_t* widePath = g_file->WidePath();

    // The reader's buffers are large; keep them off the stack as the game does.
    auto reader = std::make_unique<cIniFileReader>();
    const int units = (int)((size - 1) / 2);
    if (!reader->Open(widePath, cipherType)) {
        FUZZ_CHECK(units == 0);
        FUZZ_CHECK(reader->ReadLine() == nullptr);
        return 0;
    }
    std::vector<std::wstring> keys;
    const int lines = ReadAll(*reader, units, cipherType == CIPHER_NONE ? &keys : nullptr);
    reader->Rewind();
    FUZZ_CHECK(ReadAll(*reader, units, nullptr) == lines);

    // Tables read their files plain: line for line what a plain read delivers.
    auto table = std::make_unique<cStringTable>();
    FUZZ_CHECK(table->LoadWithBreaks(widePath, L'^'));
    if (cipherType == CIPHER_NONE) FUZZ_CHECK(table->GetCount() == lines);
    for (const std::wstring& key : keys) {
        const wchar_t* text = table->Find(key.c_str());
        FUZZ_CHECK(text != nullptr);
        FUZZ_CHECK(std::wcschr(text, L'^') == nullptr);
    }
    return 0;
}
