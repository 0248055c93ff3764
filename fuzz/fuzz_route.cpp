// The route reader on arbitrary route files. Input: a byte that picks the section markers and the
// angle, then the file's bytes (read plain, as the game reads them). A whole file gives one control
// point per line that holds two numbers; a section gives the points of its own lines only; the
// spline then has one segment per four points in a row and samples every segment's start exactly
// where it is for finite points.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cIniFileReader.h"
#include "engine/core/cRoute.h"
#include "fuzz/fuzzSupport.h"
#include "platform/crt.h"

namespace {
constexpr size_t kPrefix = 1;
const wchar_t* const kStarts[] = {L"wonk0", L"route", L"", L"1;1;"};
const wchar_t* const kEnds[] = {L"<end>", L"", L"route", L"0;0;"};
const float kAngles[] = {0.0f, 0.05f, 1.5707964f, 3.1415927f, -2.0f, 100.0f, NAN, INFINITY};

fuzz::cMemoryFile* g_file;

// The values of every line, as a plain read of the file gives them.
std::vector<std::wstring> Lines() {
    std::vector<std::wstring> lines;
    auto reader = std::make_unique<cIniFileReader>();
    if (!reader->Open(g_file->WidePath(), CIPHER_NONE)) return lines;
    while (reader->ReadLine()) lines.push_back(reader->GetValue());
    return lines;
}

size_t PointsIn(const std::vector<std::wstring>& lines, size_t from, size_t to) {
    size_t points = 0;
    for (size_t i = from; i < to; ++i) {
        std::vector<float> values;
        ParseFloatList(values, lines[i].c_str(), L';');
        if (values.size() >= 2) ++points;
    }
    return points;
}

void CheckSpline(const cRoute& route, size_t points) {
    FUZZ_CHECK(route.GetControlPoints().size() == points);
    const std::vector<RouteSegment>& segments = route.GetSegments();
    // Fewer than four points leave the segments of an earlier load as they were.
    if (points > 3) FUZZ_CHECK(segments.size() == points - 3);
    // Points far below the float range cannot overflow the spline's sums.
    bool moderate = points > 3;
    for (const Point2& p : route.GetControlPoints()) moderate = moderate && std::fabs(p.x) < 1e30f && std::fabs(p.y) < 1e30f;
    for (float t : {-0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 1.75f, NAN}) {
        const Point2 at = route.Sample(t);
        if (moderate && !std::isnan(t)) FUZZ_CHECK(!std::isnan(at.x) && !std::isnan(at.y));
    }
    if (!moderate) return;
    // Each segment starts exactly at its second point.
    for (const RouteSegment& s : segments) {
        const Point2 start = cRoute::CatmullRom(s.p0, s.p1, s.p2, s.p3, 0.0f);
        FUZZ_CHECK(start.x == s.p1.x && start.y == s.p1.y);
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    g_file = new fuzz::cMemoryFile("route");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kPrefix) return 0;
    const uint8_t selector = data[0];
    g_file->Set(data + kPrefix, size - kPrefix);
    const std::vector<std::wstring> lines = Lines();
    const bool readable = size - kPrefix >= 2;

    // The route library keeps routes by id for the life of the game; ids come from the selector.
    cRoute* route = g_routeLibrary.GetRoute(selector % 16);
    route->SetGroup(selector % 3);
    FUZZ_CHECK(route->Load(g_file->WidePath()) == readable);
    if (readable) CheckSpline(*route, PointsIn(lines, 0, lines.size()));
    FUZZ_CHECK(g_routeLibrary.GetRandomRouteOfGroup(selector % 3) != nullptr);

    const wchar_t* start = kStarts[selector % 4];
    const wchar_t* end = kEnds[(selector >> 2) % 4];
    const float angle = kAngles[(selector >> 4) % 8];
    cRoute section;
    const bool loaded = section.LoadSection(g_file->WidePath(), start, end, angle);
    size_t first = 0;
    while (first < lines.size() && _wcsicmp(lines[first].c_str(), start) != 0) ++first;
    FUZZ_CHECK(loaded == (first < lines.size()));
    if (!loaded) return 0;
    size_t last = first + 1;
    while (last < lines.size() && _wcsicmp(lines[last].c_str(), end) != 0) ++last;
    const size_t points = PointsIn(lines, first + 1, last);
    FUZZ_CHECK(section.GetControlPoints().size() == points);
    // Turned points are new numbers; unturned ones make the spline of the lines as they are.
    if (!(std::fabs(angle) > 0.1f)) CheckSpline(section, points);
    return 0;
}
