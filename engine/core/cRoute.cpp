/*
 * Reads route control points from lines of "x;y;" numbers and joins each four consecutive points
 * into a Catmull-Rom segment with an equal share of the parameter range. Sample then picks a
 * segment by t. Load and LoadSection fill m_points and then call Rebuild, and SetControlPoint
 * rebuilds on every edit. cRouteLibrary keeps routes by id, creating them on demand, and picks a
 * random route of a group.
 */
#include "engine/core/cRoute.h"

#include <cmath>

#include "engine/core/cBinaryCipher.h"
#include "engine/core/cIniFileReader.h"
#include "engine/core/cLogger.h"
#include "platform/crt.h"

namespace {
constexpr int PIECE_SIZE = 32;              // at most 31 characters of one number
constexpr float MIN_ROTATION_ANGLE = 0.1f;  // smaller angles read the points as they are
}

// Example: "3.5;-2;" appends 3.5 and -2, while "3.5;-2" appends only 3.5. Characters past the 31st
// of a piece are dropped until its separator.
void ParseFloatList(std::vector<float>& floats, const wchar_t* text, wchar_t separator) {
    if (!text) return;
    wchar_t piece[PIECE_SIZE];
    int length = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == separator) {
            piece[length] = 0;
            floats.push_back((float)_wtof(piece));
            length = 0;
        } else if (length < PIECE_SIZE - 1) {
            piece[length++] = *p;
        }
    }
}

bool cRoute::AddPointFromLine(const wchar_t* line) {
    std::vector<float> values;
    ParseFloatList(values, line, L';');
    // Values past the second are ignored; "4;" or "4;5" adds no point.
    if (values.size() < 2) return false;
    m_points.push_back(Point2{values[0], values[1]});
    return true;
}

bool cRoute::Load(const wchar_t* path) {
    // Only the points are cleared: a failed open, or a file of three or fewer points, keeps the
    // earlier segments.
    m_points.clear();
    cIniFileReader reader;
    if (!path || !reader.Open(path, CIPHER_NONE)) {
        LogError(__FILE__, __LINE__);
        return false;
    }
    while (reader.ReadLine()) {
        if (!AddPointFromLine(reader.GetValue())) LogError(__FILE__, __LINE__);
    }
    Rebuild();
    return true;
}

bool cRoute::LoadSection(const wchar_t* path, const wchar_t* startMarker, const wchar_t* endMarker, float angle) {
    m_points.clear();
    if (!path || !startMarker || !endMarker) {
        LogError(__FILE__, __LINE__);
        return false;
    }
    cIniFileReader reader;
    if (!reader.Open(path, CIPHER_NONE)) {
        LogError(__FILE__, __LINE__);
        return false;
    }
    bool found = false;
    while (reader.ReadLine()) {
        if (_wcsicmp(reader.GetValue(), startMarker) == 0) {
            found = true;
            break;
        }
    }
    if (!found) {
        LogError(__FILE__, __LINE__);
        return false;
    }
    while (reader.ReadLine()) {
        if (_wcsicmp(reader.GetValue(), endMarker) == 0) break;
        if (!AddPointFromLine(reader.GetValue())) LogError(__FILE__, __LINE__);
    }
    // The angle is in radians; anything up to 0.1 either way leaves the points as read.
    if (std::fabs(angle) > MIN_ROTATION_ANGLE) {
        float c = std::cos(angle);
        float s = std::sin(angle);
        // Standard rotation about the origin; by pi/2, (1, 0) becomes (0, 1).
        for (Point2& point : m_points) point = Point2{point.x * c - point.y * s, point.x * s + point.y * c};
    }
    Rebuild();
    return true;
}

void cRoute::Rebuild() {
    size_t n = m_points.size();
    // Returns before clearing, which is how short point lists keep the old segments.
    if (n <= 3) return;
    m_segments.clear();
    // Example: 5 points give 2 segments, starting at 0 and 0.5, each 0.5 wide. The widths' sum may
    // differ from 1 by float rounding.
    size_t count = n - 3;
    float width = 1.0f / (float)count;
    float start = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        m_segments.push_back(RouteSegment{m_points[i], m_points[i + 1], m_points[i + 2], m_points[i + 3], start, width});
        start += width;
    }
}

void cRoute::SetControlPoint(int index, const Point2& point) {
    if (index < 0 || (size_t)index >= m_points.size()) return;
    m_points[index] = point;
    Rebuild();
}

void cRoute::SetLastSegmentEnds(const Point2& a, const Point2& b) {
    if (m_segments.empty()) return;
    // The control points keep their values, so the next Rebuild undoes this.
    m_segments.back().p2 = a;
    m_segments.back().p3 = b;
}

// Uniform Catmull-Rom per axis: u = 0 gives p1 and u = 1 gives p2.
Point2 cRoute::CatmullRom(const Point2& p0, const Point2& p1, const Point2& p2, const Point2& p3, float u) {
    float u2 = u * u;
    float u3 = u2 * u;
    auto axis = [&](float a0, float a1, float a2, float a3) {
        return 0.5f * (2.0f * a1 + (a2 - a0) * u + (2.0f * a0 - 5.0f * a1 + 4.0f * a2 - a3) * u2 +
                       (3.0f * a1 - a0 - 3.0f * a2 + a3) * u3);
    };
    return Point2{axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

Point2 cRoute::Sample(float t) const {
    if (m_segments.empty()) return Point2{0.0f, 0.0f};
    const RouteSegment& last = m_segments.back();
    float total = last.start + last.width;
    float e = total * t;
    // Example: t = 1.25 samples as 0.25, and t = 2 wraps to 0.
    if (e > total) e = (t - std::trunc(t)) * total;
    for (const RouteSegment& segment : m_segments) {
        // A linear scan; a parameter on a boundary goes to the earlier segment, at u = 1.
        if (segment.start <= e && e <= segment.start + segment.width) {
            float u = (e - segment.start) / segment.width;
            return CatmullRom(segment.p0, segment.p1, segment.p2, segment.p3, u);
        }
    }
    // Below 0 (or not a number) no segment holds the parameter: the route's start.
    const RouteSegment& first = m_segments.front();
    return CatmullRom(first.p0, first.p1, first.p2, first.p3, 0.0f);
}

cRoute* cRouteLibrary::GetRoute(int id) {
    if (cRoute* route = m_routes.FindIf([id](const cRoute& r) { return r.GetId() == id; })) return route;
    cRoute route;
    route.SetId(id);
    return m_routes.PushBack(std::move(route));
}

cRoute* cRouteLibrary::GetRandomRouteOfGroup(int group) {
    auto inGroup = [group](const cRoute& r) { return r.GetGroup() == group; };
    size_t count = m_routes.CountIf(inGroup);
    if (count == 0) return nullptr;
    // The second pass counts down only on matches: with three matches and rand() = 7, k = 1 picks
    // the second match.
    size_t k = (size_t)rand() % count;
    return m_routes.FindIf([&](const cRoute& r) { return inGroup(r) && k-- == 0; });
}
