/*
 * Tests cRoute, a spline sampled by a parameter over control points, along with its text loading
 * and the route library. Points are added or loaded first, and Rebuild turns them into segments.
 * With n points the shown cases give n - 3 segments running from P1 to P(n-2), each spanning 1/(n
 * - 3) of the parameter. Points come as lines of "x;y;" from a file, from the archive chosen by
 * cScopedPAKSelection, or from a named section, and each failure is counted by
 * ErrorsFrom("cRoute"). g_routeLibrary hands out routes by id, creating them on demand, and picks
 * random members of a group.
 */
#include <cmath>
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/cRoute.h"
#include "engine/core/cScopedPAKSelection.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/UnitTextWriter.h"

class Route : public RuntimeTest {
protected:
    // Builds a route in the order the class needs: all points first, then one Rebuild, which
    // creates the segments that Sample reads.
    static cRoute FromPoints(const std::vector<Point2>& points) {
        cRoute route;
        for (const Point2& p : points) route.AddControlPoint(p);
        route.Rebuild();
        return route;
    }
    // Compares each axis within 1e-5, since spline sampling is not exact.
    void ExpectNear(const Point2& got, const Point2& expected) {
        EXPECT_NEAR(got.x, expected.x, 1e-5f);
        EXPECT_NEAR(got.y, expected.y, 1e-5f);
    }
};

// Four points give one segment from P1 to P2, so t = 0 is (1, 0) and t = 1 is (2, 0).
TEST_F(Route, SamplesAlongTheSpline) {
    struct Case {
        std::vector<Point2> points;
        float t;
        Point2 expected;
    } cases[] = {
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.0f, {1, 0}},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 1.0f, {2, 0}},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.5f, {1.5f, 0}},
        // Five points: two segments of width 0.5; the middle is the third control point.
        {{{0, 0}, {1, 1}, {2, 4}, {3, 9}, {4, 16}}, 0.5f, {2, 4}},
        {{{0, 0}, {1, 1}, {2, 4}, {3, 9}, {4, 16}}, 1.0f, {3, 9}},
        // A bend: halfway along P1-P2 of (0,0) (0,1) (1,1) (1,0) the curve bulges above y = 1.
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0.5f, {0.5f, 1.125f}},
        // Values above 1 wrap to their fraction; t = 2 is the start again.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2.0f, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points.size() << " points, t " << c.t);
        cRoute route = FromPoints(c.points);
        ExpectNear(route.Sample(c.t), c.expected);
    }
}

// Six points make three segments of width 1/3: P1–P2, P2–P3 and P3–P4. The borders at 1/3 and 2/3
// therefore land on (3, 1) and (4, 5), and adding 1 to t gives the same place within 1e-4.
TEST_F(Route, WrapAboveOne) {
    cRoute route = FromPoints({{0, 0}, {1, 2}, {3, 1}, {4, 5}, {6, 2}, {7, 7}});
    for (float t : {0.1f, 0.25f, 0.6f, 0.9f}) {
        Point2 a = route.Sample(t + 1.0f);
        Point2 b = route.Sample(t);
        EXPECT_NEAR(a.x, b.x, 1e-4f) << t;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << t;
    }
    // The segments meet: both sides of a border give the control point.
    ExpectNear(route.Sample(1.0f / 3.0f), {3, 1});
    ExpectNear(route.Sample(2.0f / 3.0f), {4, 5});
}

// Both -0.5 and NaN give P1, the start of the first segment.
TEST_F(Route, NegativeParametersFallBackToTheStart) {
    cRoute route = FromPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    ExpectNear(route.Sample(-0.5f), {1, 0});
    ExpectNear(route.Sample(std::nanf("")), {1, 0});
}

// An empty route samples (0, 0), and three points build no segment. Rebuilding from a single point
// leaves the earlier four-point segments in place, so t = 0 still gives (1, 0).
TEST_F(Route, ShortRoutesHaveNoSegmentsOrKeepTheOldOnes) {
    cRoute route;
    EXPECT_FALSE(route.HasSegments());
    EXPECT_EQ(route.Sample(0.5f), (Point2{0, 0}));
    route = FromPoints({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_FALSE(route.HasSegments());
    route = FromPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    route.ClearControlPoints();
    route.AddControlPoint({5, 5});
    route.Rebuild();
    EXPECT_TRUE(route.HasSegments());
    ExpectNear(route.Sample(0.0f), {1, 0});
}

TEST_F(Route, ReshapingPointsAndEnds) {
    cRoute route = FromPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // Setting P2 reshapes the route with no Rebuild call; the end of its only segment is now (2,
    // 6).
    route.SetControlPoint(2, {2, 6});
    ExpectNear(route.Sample(1.0f), {2, 6});
    // Indices 9 and -1 are outside the four points and change nothing.
    route.SetControlPoint(9, {7, 7});
    route.SetControlPoint(-1, {7, 7});
    EXPECT_EQ(route.GetControlPoints().size(), 4u);
    // Moves the ends of the built last segment only: Sample(1) follows it, while control point 2
    // keeps (2, 6).
    route.SetLastSegmentEnds({8, 8}, {9, 9});
    ExpectNear(route.Sample(1.0f), {8, 8});
    EXPECT_EQ(route.GetControlPoints()[2], (Point2{2, 6}));
    cRoute empty;
    // On a route without segments this creates none.
    empty.SetLastSegmentEnds({1, 1}, {2, 2});
    EXPECT_FALSE(empty.HasSegments());
}

// Each piece ends at the separator. Text after the last separator is dropped, an empty piece reads
// as 0, and leading spaces and exponents are accepted. The long piece is "1" followed by 39 zeros;
// cut to 31 characters it is "1" followed by 30 zeros, which is 1e30.
TEST_F(Route, ParseFloatList) {
    struct Case {
        const wchar_t* text;
        std::vector<float> values;
    } cases[] = {
        {L"1.5;2;", {1.5f, 2.0f}},
        {L"1.5;2", {1.5f}},
        {L"  -0.25; 3e1;", {-0.25f, 30.0f}},
        {L";;", {0.0f, 0.0f}},
        {L"", {}},
        // A piece longer than 31 characters is cut before it is converted.
        {L"1000000000000000000000000000000000000000;", {1e30f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.text));
        std::vector<float> values;
        ParseFloatList(values, c.text, L';');
        ASSERT_EQ(values.size(), c.values.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], c.values[i]);
    }
}

// Each "x;y;" line becomes one control point, and Sample(0) gives the second point, as with any
// four-point route.
TEST_F(Route, LoadsAFileOfPoints) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("route01"), L"0;0;\n1.5;2;\n3;2;\n4.5;0;\n"));
    cRoute route;
    ASSERT_TRUE(route.Load(WPath("route01").c_str()));
    ASSERT_EQ(route.GetControlPoints().size(), 4u);
    EXPECT_EQ(route.GetControlPoints()[1], (Point2{1.5f, 2.0f}));
    ExpectNear(route.Sample(0.0f), {1.5f, 2.0f});
    EXPECT_EQ(ErrorsFrom("cRoute"), 0);
}

// A failed Load empties the control points; the missing file and the null path each add one error.
TEST_F(Route, LoadFailuresAreReported) {
    cRoute route = FromPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_FALSE(route.Load(WPath("missing").c_str()));
    EXPECT_TRUE(route.GetControlPoints().empty());
    EXPECT_FALSE(route.Load(nullptr));
    EXPECT_EQ(ErrorsFrom("cRoute"), 2);
}

// The line "7" has no pair and is skipped with one error, while the other four lines still load.
TEST_F(Route, BadLinesAreSkippedAndReported) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("bad"), L"0;0;\n7\n1;1;\n2;2;\n3;3;\n"));
    cRoute route;
    ASSERT_TRUE(route.Load(WPath("bad").c_str()));
    EXPECT_EQ(route.GetControlPoints().size(), 4u);
    EXPECT_EQ(ErrorsFrom("cRoute"), 1);
}

// Builds misc.pak holding the entry route02 and registers it. While the selection object lives,
// Load finds the route under the name data/misc/route02, and the points stay after the selection
// ends.
TEST_F(Route, LoadsFromTheCurrentArchiveByName) {
    twtools::PakBuilder pak(1, 200);
    ASSERT_TRUE(pak.Add("route02", twtools::UnitTextBytes(L"0;0;\n1;0;\n2;0;\n3;0;\n")));
    ASSERT_TRUE(pak.WriteTo(Path("misc.pak")));
    ASSERT_TRUE(g_pakFileManager.AddPAK(WPath("misc.pak").c_str()));
    cRoute route;
    {
        cScopedPAKSelection selection(WPath("misc.pak").c_str());
        ASSERT_TRUE(selection.IsSelected());
        EXPECT_TRUE(route.Load(L"data/misc/route02"));
    }
    EXPECT_EQ(route.GetControlPoints().size(), 4u);
    ExpectNear(route.Sample(0.5f), {1.5f, 0});
}

// Section names match regardless of case, so "wonk1" finds WONK1. The last argument rotates the
// points, and π/2 turns (i, 0) into (0, i).
TEST_F(Route, SectionsWithMarkersAndRotation) {
    std::wstring text =
        L"wonk0\n1;0;\n2;0;\n3;0;\n4;0;\n<end>\n"
        L"WONK1\n0;1;\n0;2;\n0;3;\n0;4;\n0;5;\n<end>\n";
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("wonk"), text));
    std::wstring path = WPath("wonk");

    cRoute route;
    ASSERT_TRUE(route.LoadSection(path.c_str(), L"wonk1", L"<end>", 0.05f));
    std::vector<Point2> unrotated = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
    EXPECT_EQ(route.GetControlPoints(), unrotated);

    ASSERT_TRUE(route.LoadSection(path.c_str(), L"wonk0", L"<end>", 1.5707964f));
    ASSERT_EQ(route.GetControlPoints().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // (x, y) becomes (-y, x).
        EXPECT_NEAR(route.GetControlPoints()[i].x, 0.0f, 1e-5f);
        EXPECT_NEAR(route.GetControlPoints()[i].y, (float)(i + 1), 1e-5f);
    }
    // Without an end marker the section runs to the end of the file.
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("open"), L"a\n0;0;\n1;1;\n2;2;\n3;3;\n"));
    ASSERT_TRUE(route.LoadSection(WPath("open").c_str(), L"a", L"<end>", 0.0f));
    EXPECT_EQ(route.GetControlPoints().size(), 4u);
    EXPECT_EQ(ErrorsFrom("cRoute"), 0);
}

// An unknown section fails and leaves no control points. Each null argument and the missing file
// fail too, five errors in all.
TEST_F(Route, SectionFailuresAreReported) {
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("wonk"), L"wonk0\n1;0;\n<end>\n"));
    std::wstring path = WPath("wonk");
    cRoute route = FromPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_FALSE(route.LoadSection(path.c_str(), L"wonk6", L"<end>", 0.0f));
    EXPECT_TRUE(route.GetControlPoints().empty());
    EXPECT_FALSE(route.LoadSection(nullptr, L"wonk0", L"<end>", 0.0f));
    EXPECT_FALSE(route.LoadSection(path.c_str(), nullptr, L"<end>", 0.0f));
    EXPECT_FALSE(route.LoadSection(path.c_str(), L"wonk0", nullptr, 0.0f));
    EXPECT_FALSE(route.LoadSection(WPath("none").c_str(), L"wonk0", L"<end>", 0.0f));
    EXPECT_EQ(ErrorsFrom("cRoute"), 5);
}

// GetRoute(3) creates an empty route with that id. After 50 more ids, 10 to 59, the same pointer
// comes back, so creating routes does not move existing ones; the count is 1 + 50 = 51.
TEST_F(Route, LibraryCreatesOnDemandAndKeepsRoutesInPlace) {
    cRoute* first = g_routeLibrary.GetRoute(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 3);
    EXPECT_FALSE(first->HasSegments());
    for (int id = 10; id < 60; ++id) g_routeLibrary.GetRoute(id);
    EXPECT_EQ(g_routeLibrary.GetRoute(3), first);
    EXPECT_EQ(g_routeLibrary.GetCount(), 51u);
}

// With no route in group 1 the result is null. For the same seed, the pick is expected to be
// members[rand() % 3]: the k-th route of group 7 in creation order, whatever group 8 routes lie
// between them.
TEST_F(Route, RandomRouteOfGroupFollowsRand) {
    EXPECT_EQ(g_routeLibrary.GetRandomRouteOfGroup(1), nullptr);
    cRoute* members[3];
    for (int i = 0; i < 3; ++i) {
        members[i] = g_routeLibrary.GetRoute(100 + i);
        members[i]->SetGroup(7);
        g_routeLibrary.GetRoute(200 + i)->SetGroup(8);  // interleaved other group
    }
    EXPECT_EQ(g_routeLibrary.GetRandomRouteOfGroup(1), nullptr);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        srand(seed);
        int k = rand() % 3;
        srand(seed);
        EXPECT_EQ(g_routeLibrary.GetRandomRouteOfGroup(7), members[k]) << seed;
    }
}
