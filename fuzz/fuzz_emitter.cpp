// The emitters' shape and segment readers on arbitrary files. Input: a byte that picks the section
// and end lines, then the file's bytes (read plain, as the game reads them). A shape gets one point
// per line of its section that holds two numbers, and the same points again when the one shared
// reader reads the same file once more; a segment file gives one segment per line with four
// numbers, and a segment is always picked from it.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cIniFileReader.h"
#include "engine/core/cRoute.h"
#include "engine/gui/cPathEmitter.h"
#include "engine/gui/cShapeEmitter.h"
#include "fuzz/fuzzSupport.h"
#include "platform/crt.h"

namespace {
constexpr size_t kPrefix = 1;
const wchar_t* const kSections[] = {L"emitter1", L"s", L"", L"0;0;"};
const wchar_t* const kEnds[] = {L"<end>", L"", L"s", L"1;1;"};

fuzz::cMemoryFile* g_file;

std::vector<std::vector<float>> NumbersOfLines() {
    std::vector<std::vector<float>> lines;
    auto reader = std::make_unique<cIniFileReader>();
    if (!reader->Open(g_file->WidePath(), CIPHER_NONE)) return lines;
    while (reader->ReadLine()) {
        lines.emplace_back();
        ParseFloatList(lines.back(), reader->GetValue(), L';');
    }
    return lines;
}

std::vector<std::wstring> TextOfLines() {
    std::vector<std::wstring> lines;
    auto reader = std::make_unique<cIniFileReader>();
    if (!reader->Open(g_file->WidePath(), CIPHER_NONE)) return lines;
    while (reader->ReadLine()) lines.push_back(reader->GetValue());
    return lines;
}

bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    g_file = new fuzz::cMemoryFile("emitters");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kPrefix) return 0;
    const uint8_t selector = data[0];
    g_file->Set(data + kPrefix, size - kPrefix);
    // Every input is a new file under the same name: the shared reader must not keep the old one.
    cShapeEmitter::ForgetLastShapeFile();
    const bool readable = size - kPrefix >= 2;
    const std::vector<std::vector<float>> numbers = NumbersOfLines();
    const std::vector<std::wstring> text = TextOfLines();
    FUZZ_CHECK(numbers.size() == text.size());

    const wchar_t* section = kSections[selector % 4];
    const wchar_t* end = kEnds[(selector >> 2) % 4];
    std::vector<D3DXVECTOR2> expected;
    size_t line = 0;
    while (line < text.size() && _wcsicmp(text[line].c_str(), section) != 0) ++line;
    for (++line; line < text.size() && _wcsicmp(text[line].c_str(), end) != 0; ++line)
        if (numbers[line].size() >= 2) expected.push_back(D3DXVECTOR2(numbers[line][0], numbers[line][1]));

    auto shape = std::make_unique<cShapeEmitter>();
    for (int pass = 0; pass < 2; ++pass) {
        FUZZ_CHECK(shape->LoadShape(g_file->WidePath(), section, end) == readable);
        if (!readable) break;
        FUZZ_CHECK(shape->GetPointCount() == (int)expected.size());
        for (int i = 0; i < shape->GetPointCount(); ++i) {
            const D3DXVECTOR2 point = shape->GetPoint(i);
            FUZZ_CHECK(Same(point.x, expected[(size_t)i].x) && Same(point.y, expected[(size_t)i].y));
        }
    }

    auto path = std::make_unique<cPathEmitter>();
    FUZZ_CHECK(path->LoadSegments(g_file->WidePath()) == readable);
    int segments = 0;
    for (const std::vector<float>& values : numbers) segments += values.size() >= 4 ? 1 : 0;
    FUZZ_CHECK(path->GetSegmentCount() == segments);
    FUZZ_CHECK(!(path->GetTotalLength() < 0.0f));
    if (segments > 0) {
        for (int i = 0; i < 8; ++i) FUZZ_CHECK(path->PickSegment() != nullptr);
    } else {
        FUZZ_CHECK(path->PickSegment() == nullptr);
    }
    return 0;
}
