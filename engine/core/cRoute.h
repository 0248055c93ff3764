#pragma once
// A smooth 2-D path through control points: a uniform Catmull-Rom spline of n-3 segments of equal
// parameter width, sampled by t from 0 to 1. It passes through control points 1 to n-2; the first
// and the last only shape the ends. Routes come from route files ("x;y;" per line) or from sections
// of one file; g_routeLibrary keeps them by id and group.
#include <cstddef>
#include <vector>

#include "engine/core/Point2.h"
#include "engine/core/cWalkSafeList.h"

struct RouteSegment {
    Point2 p0, p1, p2, p3;
    float start;
    float width;
};

class cRoute {
public:
    cRoute() = default;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetGroup(int group) { m_group = group; }
    int GetGroup() const { return m_group; }
    bool HasSegments() const { return !m_segments.empty(); }

    // Every line of the file is one point; false (reported) when the file cannot be opened.
    bool Load(const wchar_t* path);
    // The points between the first line equal to startMarker and the next line equal to endMarker
    // (or the end of the file), rotated about the origin by angle when |angle| > 0.1.
    bool LoadSection(const wchar_t* path, const wchar_t* startMarker, const wchar_t* endMarker, float angle);

    // With more than three points: one segment per four consecutive points. Fewer leave the
    // existing segments as they are.
    void Rebuild();
    // Replaces a point and rebuilds; nothing for an index that is not there.
    void SetControlPoint(int index, const Point2& point);
    // Overwrites P2 and P3 of the last segment (not the control points); nothing without segments.
    void SetLastSegmentEnds(const Point2& a, const Point2& b);
    void AddControlPoint(const Point2& point) { m_points.push_back(point); }
    void ClearControlPoints() { m_points.clear(); }

    // The point at t; values above 1 wrap to their fraction; (0, 0) without segments.
    Point2 Sample(float t) const;

    static Point2 CatmullRom(const Point2& p0, const Point2& p1, const Point2& p2, const Point2& p3, float u);

    const std::vector<Point2>& GetControlPoints() const { return m_points; }
    const std::vector<RouteSegment>& GetSegments() const { return m_segments; }

private:
    // Adds the point of one "x;y;" line; false for a line that does not hold two numbers.
    bool AddPointFromLine(const wchar_t* line);

    int m_id = 0;
    int m_group = 0;
    std::vector<RouteSegment> m_segments;
    std::vector<Point2> m_points;
};

// Appends the number of every piece of text that is followed by the separator (leading blanks
// skipped); a last piece without a separator is ignored. Pieces are cut to 31 characters.
void ParseFloatList(std::vector<float>& floats, const wchar_t* text, wchar_t separator);

class cRouteLibrary {
public:
    constexpr cRouteLibrary() = default;
    cRouteLibrary(const cRouteLibrary&) = delete;
    cRouteLibrary& operator=(const cRouteLibrary&) = delete;

    // The route with the id; a new empty one with that id is appended when there is none.
    // Routes never move, so the pointer stays valid until exit.
    cRoute* GetRoute(int id);
    // Null when no route has the group; otherwise the k-th of them in library order,
    // k = rand() modulo their count.
    cRoute* GetRandomRouteOfGroup(int group);

    size_t GetCount() const { return m_routes.Size(); }
    void Clear() { m_routes.Clear(); }

private:
    cWalkSafeList<cRoute> m_routes;
};

extern cRouteLibrary g_routeLibrary;
