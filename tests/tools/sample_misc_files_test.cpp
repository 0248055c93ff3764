// The sample data set's files under data/misc, made from the checked-in manifest and read with the
// game's own readers at the paths the game asks for: the flight routes the main menu loads, the
// cursor's wobbles, the HUD's question-mark shape, the bonus hint's contour and the roadstead ship's
// outline. Each must make the game behave sensibly: flights from anywhere in the play area reach
// their target without leaving the screen, the cursor finds a wobble that stays in the play area
// wherever it is, the marks sit on the screen, the contour rings the spot, the outline lies on the
// ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/cBinaryCipher.h"
#include "engine/core/cIniFileReader.h"
#include "engine/core/cRoute.h"
#include "engine/core/screenCoords.h"
#include "engine/gui/cPathEmitter.h"
#include "engine/framework/framework.h"
#include "engine/gui/cShapeEmitter.h"
#include "game/frontend/ShipyardIds.h"
#include "game/frontend/mainMenuLoadTables.h"
#include "game/frontend/shipyardTables.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudInventoryBar.h"
#include "game/hud/cUICartridge.h"
#include "game/hud/hudMenuTables.h"
#include "game/play/cCustomMouseCartridge.h"
#include "platform/crt.h"
#include "support/HeadlessScreen.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "tools/lib/SampleDataSet.h"

namespace fs = std::filesystem;

namespace {

const char* const kManifestFolder = TW_FIXTURES "/../../tools/sampledata";

// The HUD's component ids this test reads places from: the black cover over the play area and the
// inventory slot (its hit rectangle is where items land).
constexpr int PLAY_AREA_COVER = 18006;
constexpr int INVENTORY_SLOT = 10;
// How the HUD ends a flight: found objects come into the chest from the right, items drop into the
// slot from above.
const Point2 kChestLead{-0.1f, 0.0f};
const Point2 kSlotLead{0.0f, -0.1f};
// A found object's centre lies at least this far inside the play area.
constexpr float kObjectHalf = 0.05f;
constexpr int kStartsPerSide = 5;
constexpr int kSamples = 200;
// Start and target must be met this closely.
constexpr float kEndTolerance = 1e-3f;
constexpr float kPi = std::numbers::pi_v<float>;

struct Box {
    float left, top, right, bottom;
    bool Holds(float x, float y, float margin = 0.0f) const {
        return x >= left + margin && x <= right - margin && y <= top - margin && y >= bottom + margin;
    }
};

std::string Name(const wchar_t* path) { return platform::WideToUtf8(path); }

float Distance(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

const menutables::ComponentSpec* PanelComponent(int id) {
    for (const menutables::ComponentSpec& c : hudmenus::PanelComponents())
        if (c.id == id) return &c;
    return nullptr;
}

class SampleMiscFilesTest : public twtest::CleanProcessTest {
protected:
    void SetUp() override {
        twtest::CleanProcessTest::SetUp();
        m_dir = twtest::FreshTestFolder("tools");
        m_log = m_dir / "log.txt";
        twtest::RedirectLog(m_log);

        twtools::SampleManifest all;
        std::string error;
        ASSERT_TRUE(twtools::LoadSampleManifest(kManifestFolder, all, error)) << error;
        twtools::SampleManifest misc;
        for (const twtools::SampleFile& f : all.files)
            if (f.path.starts_with("data/misc/")) misc.files.push_back(f);
        ASSERT_FALSE(misc.files.empty());
        ASSERT_TRUE(twtools::WriteSampleDataSet(misc, (m_dir / "set").string(), error)) << error;
        // The game opens these by relative path from its data folder (the reset puts the folder back).
        fs::current_path(m_dir / "set");

        twtest::cHeadlessScreen screen;
        ASSERT_TRUE(screen.Open());
        const D3DXVECTOR2 corner = GetScreenCornerWorld();
        m_pixel = PixelsToWorldSize(1, 1);
        screen.Close();
        m_screen = Box{corner.x, corner.y, -corner.x, -corner.y};
        m_files = all.files;
    }

    // The play area right of the panel: the HUD's black cover over it, within the screen.
    Box PlayArea() const {
        const menutables::ComponentSpec* cover = PanelComponent(PLAY_AREA_COVER);
        if (!cover) return Box{};
        return Box{cover->at.x, cover->at.y, std::min(cover->at.x + cover->size.x, m_screen.right),
                   std::max(cover->at.y - cover->size.y, m_screen.bottom)};
    }

    // The manifest's picture of that path, or null.
    const twtools::SampleFile* Picture(const wchar_t* path) const {
        for (const twtools::SampleFile& f : m_files)
            if (f.kind == twtools::eSampleKind::Picture && f.path == Name(path)) return &f;
        return nullptr;
    }

    // As the main menu loads them.
    void LoadRoutes() {
        for (const mainmenuload::RouteRow& row : mainmenuload::Routes()) {
            cRoute* route = g_routeLibrary.GetRoute(row.id);
            ASSERT_TRUE(route->Load(row.path)) << Name(row.path);
            route->SetGroup(row.group);
        }
    }

    int ErrorReports() const { return twtest::CountErrorReports(twtest::ReadLogLines(m_log)); }

    fs::path m_dir;
    fs::path m_log;
    Box m_screen{};
    D3DXVECTOR2 m_pixel{0.0f, 0.0f};  // one pixel in world units
    std::vector<twtools::SampleFile> m_files;
};

// ---------------------------------------------------------------------------------------------
// Flight routes

TEST_F(SampleMiscFilesTest, EveryRouteLoadsWithAWaypointOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(LoadRoutes());
    for (const mainmenuload::RouteRow& row : mainmenuload::Routes()) {
        const std::vector<Point2>& points = g_routeLibrary.GetRoute(row.id)->GetControlPoints();
        // Take-off, start, at least one waypoint, target and lead: a flight that curves.
        EXPECT_GE(points.size(), 5u) << Name(row.path);
        for (const Point2& p : points)
            EXPECT_TRUE(m_screen.Holds(p.x, p.y)) << Name(row.path) << " " << p.x << ";" << p.y;
    }
    // Each group a found object can fly in has its routes; the item flight has its own.
    for (int group = 0; group < FLIGHT_SLOT_COUNT; ++group) {
        const cRoute* route = g_routeLibrary.GetRandomRouteOfGroup(group);
        ASSERT_NE(route, nullptr) << group;
        EXPECT_TRUE(route->HasSegments()) << group;
    }
    EXPECT_TRUE(g_routeLibrary.GetRoute(ROUTE_ITEM_FLIGHT)->HasSegments());
    // A line that is no point would have been reported.
    EXPECT_EQ(ErrorReports(), 0);
}

TEST_F(SampleMiscFilesTest, FlightsFromAnywhereInThePlayAreaStayOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(LoadRoutes());
    const menutables::ComponentSpec* slot = PanelComponent(INVENTORY_SLOT);
    ASSERT_NE(PanelComponent(PLAY_AREA_COVER), nullptr);
    ASSERT_NE(slot, nullptr);
    const Box play = PlayArea();
    const D3DXVECTOR2 chest = cUICartridge::GetFlightTarget();
    const Point2 slotCentre{(slot->hit.left + slot->hit.right) * 0.5f, (slot->hit.top + slot->hit.bottom) * 0.5f};

    struct Flight {
        const char* what;
        Point2 target;
        Point2 lead;
        float leftmostStart;
    };
    // Found objects fly from the whole play area; items only from right of where they fly straight.
    const Flight toChest{"found object", Point2{chest.x, chest.y}, kChestLead, play.left + kObjectHalf};
    const Flight toSlot{"item", slotCentre, kSlotLead, cHudInventoryBar::STRAIGHT_FLIGHT_X};

    const float longest = 2.0f * (m_screen.right - m_screen.left);
    for (const mainmenuload::RouteRow& row : mainmenuload::Routes()) {
        const Flight& f = row.id == ROUTE_ITEM_FLIGHT ? toSlot : toChest;
        const Point2 target = f.target;
        const Point2 lead{target.x + f.lead.x, target.y + f.lead.y};
        for (int i = 0; i < kStartsPerSide; ++i) {
            for (int j = 0; j < kStartsPerSide; ++j) {
                const float u = float(i) / (kStartsPerSide - 1);
                const float v = float(j) / (kStartsPerSide - 1);
                const Point2 start{f.leftmostStart + u * (play.right - kObjectHalf - f.leftmostStart),
                                   play.bottom + kObjectHalf + v * (play.top - play.bottom - 2.0f * kObjectHalf)};
                // As the HUD prepares a flight on the library's route.
                cRoute route = *g_routeLibrary.GetRoute(row.id);
                route.SetControlPoint(1, start);
                route.SetLastSegmentEnds(target, lead);
                const std::string where = Name(row.path) + " " + f.what + " from " + std::to_string(start.x) + ";" +
                                          std::to_string(start.y);

                EXPECT_LT(Distance(route.Sample(0.0f), start), kEndTolerance) << where;
                EXPECT_LT(Distance(route.Sample(1.0f), target), kEndTolerance) << where;
                float length = 0.0f;
                Point2 last = start;
                bool onScreen = true;
                for (int k = 0; k <= kSamples; ++k) {
                    const Point2 p = route.Sample(float(k) / kSamples);
                    onScreen = onScreen && m_screen.Holds(p.x, p.y);
                    length += Distance(last, p);
                    last = p;
                }
                EXPECT_TRUE(onScreen) << where;
                // A swing, not a tangle of loops.
                EXPECT_LT(length, longest) << where;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The cursor's wobbles

TEST_F(SampleMiscFilesTest, TheCursorFindsAWobbleThatStaysInThePlayAreaFromAnywhereInIt) {
    ASSERT_NE(PanelComponent(PLAY_AREA_COVER), nullptr);
    cCustomMouseCartridge cursor;  // reads its routes as it is made
    for (int i = 0; i < cCustomMouseCartridge::ROUTE_COUNT; ++i) EXPECT_TRUE(cursor.GetRoute(i).HasSegments()) << i;
    // The cursor takes a route only when it ends inside its inner area and stays inside its outer one;
    // a pointer just inside any edge or corner of the play area must find one, and be moved visibly.
    constexpr float kEdge = 0.005f;
    constexpr int kSteps = 12;
    constexpr float kVisibleMove = 0.05f;
    const Box play = PlayArea();
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            const Point2 pointer{play.left + kEdge + (play.right - play.left - 2.0f * kEdge) * float(i) / kSteps,
                                 play.bottom + kEdge + (play.top - play.bottom - 2.0f * kEdge) * float(j) / kSteps};
            g_mousePosition = pointer;
            const cRoute* route = cursor.PickRoute();
            ASSERT_NE(route, nullptr) << "no wobble from " << pointer.x << ";" << pointer.y;
            EXPECT_GT(Distance(route->Sample(0.0f), route->Sample(1.0f)), kVisibleMove) << pointer.x << ";" << pointer.y;
        }
    EXPECT_EQ(ErrorReports(), 0);
}

// ---------------------------------------------------------------------------------------------
// The HUD's emitters

TEST_F(SampleMiscFilesTest, QuestionMarksSitOnTheScreenInAClosedSection) {
    const menutables::EmitterSets& sets = hudmenus::HudEmitterSets();
    cShapeEmitter shape;
    ASSERT_TRUE(shape.LoadShape(sets.shapeFile, sets.shapeSection, sets.shapeEnd)) << Name(sets.shapeFile);
    // Enough marks to go round the task list.
    EXPECT_GE(shape.GetPointCount(), 8);
    const menutables::EmitterSpec& marks = hudmenus::Emitter(hudmenus::E4);
    const float half = 0.5f * std::max({marks.startSize.x, marks.startSize.y, marks.endSize.x, marks.endSize.y});
    for (int i = 0; i < shape.GetPointCount(); ++i) {
        const D3DXVECTOR2 p = shape.GetPoint(i);
        EXPECT_TRUE(m_screen.Holds(p.x, p.y, half)) << i << ": " << p.x << ";" << p.y;
    }

    // The section ends at its end line, so sections after it stay their own.
    cIniFileReader reader;
    ASSERT_TRUE(reader.Open(sets.shapeFile, CIPHER_NONE));
    int lines = -1;
    bool ended = false;
    while (reader.ReadLine()) {
        const wchar_t* line = reader.GetValue();
        if (lines < 0) {
            if (_wcsicmp(line, sets.shapeSection) == 0) lines = 0;
        } else if (_wcsicmp(line, sets.shapeEnd) == 0) {
            ended = true;
            break;
        } else {
            ++lines;
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(lines, shape.GetPointCount());
    EXPECT_EQ(ErrorReports(), 0);
}

TEST_F(SampleMiscFilesTest, BonusContourIsAClosedRingCloseAroundTheSpot) {
    const menutables::EmitterSets& sets = hudmenus::HudEmitterSets();
    cPathEmitter path;
    ASSERT_TRUE(path.LoadSegments(sets.pathFile)) << Name(sets.pathFile);
    // The segments as the path emitter reads them, one "x1;y1;x2;y2;" line each.
    std::vector<std::vector<float>> segments;
    cIniFileReader reader;
    ASSERT_TRUE(reader.Open(sets.pathFile, CIPHER_NONE));
    while (reader.ReadLine()) {
        std::vector<float> numbers;
        ParseFloatList(numbers, reader.GetValue(), L';');
        EXPECT_EQ(numbers.size(), 4u) << segments.size();
        segments.push_back(numbers);
    }
    ASSERT_GE(segments.size(), 8u);
    EXPECT_EQ(path.GetSegmentCount(), int(segments.size()));

    // The emitter is moved onto the spot: the ring goes round the origin, each segment starting where
    // the one before ended, clear of the centre and within about 100 pixels of it.
    constexpr float kNearest = 0.04f;
    constexpr float kFarthest = 0.2f;
    float turned = 0.0f;
    float length = 0.0f;
    for (size_t k = 0; k < segments.size(); ++k) {
        const std::vector<float>& s = segments[k];
        if (s.size() < 4) continue;
        const std::vector<float>& next = segments[(k + 1) % segments.size()];
        if (next.size() >= 4) {
            EXPECT_LT(std::hypot(s[2] - next[0], s[3] - next[1]), kEndTolerance) << k;
        }
        for (int e = 0; e < 4; e += 2) {
            const float r = std::hypot(s[e], s[e + 1]);
            EXPECT_GT(r, kNearest) << k;
            EXPECT_LT(r, kFarthest) << k;
        }
        float step = std::atan2(s[3], s[2]) - std::atan2(s[1], s[0]);
        if (step > kPi) step -= 2.0f * kPi;
        if (step < -kPi) step += 2.0f * kPi;
        turned += step;
        length += std::hypot(s[2] - s[0], s[3] - s[1]);
    }
    // Once round, in either sense.
    EXPECT_NEAR(std::fabs(turned), 2.0f * kPi, 1e-3f);
    EXPECT_NEAR(path.GetTotalLength(), length, 1e-4f);
    EXPECT_EQ(ErrorReports(), 0);
}

// ---------------------------------------------------------------------------------------------
// The roadstead

TEST_F(SampleMiscFilesTest, ShipOutlineSparklesOnTheShipAndOnTheScreen) {
    cShapeEmitter shape;
    ASSERT_TRUE(shape.LoadShape(shipyard::kRoadsteadShapeFile, shipyard::kRoadsteadShapeSection,
                                shipyard::kRoadsteadShapeEnd))
        << Name(shipyard::kRoadsteadShapeFile);
    EXPECT_GE(shape.GetPointCount(), 8);
    // The ship's picture as the roadstead centres it, at one texel per pixel.
    const auto ships = shipyard::RoadsteadShip();
    const auto found = std::find_if(ships.begin(), ships.end(), [](const auto& c) { return c.id == RS_SHIP; });
    ASSERT_NE(found, ships.end());
    const menutables::ComponentSpec& ship = *found;
    const twtools::SampleFile* picture = Picture(ship.pictures[0]);
    ASSERT_NE(picture, nullptr) << Name(ship.pictures[0]);
    const float halfWidth = 0.5f * float(picture->width) * m_pixel.x;
    const float halfHeight = 0.5f * float(picture->height) * m_pixel.y;
    const Box onShip{ship.at.x - halfWidth, ship.at.y + halfHeight, ship.at.x + halfWidth, ship.at.y - halfHeight};
    // The ship reaches above the screen's top edge: the outline follows its visible part.
    for (int i = 0; i < shape.GetPointCount(); ++i) {
        const D3DXVECTOR2 p = shape.GetPoint(i);
        EXPECT_TRUE(onShip.Holds(p.x, p.y)) << i << ": " << p.x << ";" << p.y;
        EXPECT_TRUE(m_screen.Holds(p.x, p.y)) << i << ": " << p.x << ";" << p.y;
    }
    EXPECT_EQ(ErrorReports(), 0);
}

}  // namespace
