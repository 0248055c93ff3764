// The scenes shown twice: the copy offset of 300 pixels, the lower copies the builder makes from the
// table (twins of the objects, drawn and moved rows), retiring the twins of a selection, the bonus
// spot in either copy, and the draws the scenes make.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSpotDifference.h"
#include "platform/crt.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"

using namespace menutables;

namespace {

// The menu every test builds its scene in; it is added in SetUp.
constexpr int MENU = 909601;
// Folder the builder reads pictures from; the rows name files relative to it, matching the paths
// SetUp loads.
const wchar_t kFolder[] = L"data/spot/";

// One emitter preset is shared by both emitter rows, so the upper and lower emitters differ only
// by how the copy places them.
const EmitterSpec kSmokePreset{L"data/spot/smoke64.png", {0.015f, 0.015f}, {0.0f, 0.0f},     {3.5f, 4.0f},
                               {0.015f, 0.025f},         {0.03f, 0.05f},   {-0.006f, 0.03f}, {0.003f, 0.07f},
                               {0.1f, 0.1f},             0.0f,             14,               0,
                               {1.0f, 1.0f},             {1.0f, 1.0f},     {1.0f, 1.0f},     256,
                               true};
// This row carries an origin of its own, which the moved lower copy shifts by the copy offset.
const EmitterRow kSmoke{.preset = &kSmokePreset, .origin = {0.4407f, 0.3464f}, .ownOrigin = true};
// This row takes its points from a shape file section rather than an origin, so its lower copy can
// only be drawn moved.
const EmitterRow kMosquitoes{.preset = &kSmokePreset, .shapeFile = L"data/misc/spots", .shapeSection = L"emitter68"};

// Upper objects; 130 has no twin in the lower copy.
const ObjectRow kUpper[] = {
    {.id = 100, .layer = 1, .picture = L"frog.png", .at = {0.1f, 0.4f}, .hasHit = true, .hit = {0.1f, 0.4f, 0.2f, 0.3f}},
    {.id = 107, .layer = 1, .picture = L"chillic.png", .found = L"chilliu.png", .at = {-0.2f, 0.3f}},
    {.id = 109, .layer = 1, .picture = L"web0.png", .at = {-0.3089f, 0.4744f}, .centred = true,
     .hint = {.set = true, .point = {-0.3031f, 0.5071f}}},
    {.id = 110, .layer = 1, .picture = L"melon.png", .at = {0.3f, 0.2f}},
    {.id = 118, .layer = 1, .picture = L"palm.png", .at = {0.5f, 0.1f}},
};
// 130 appears in no COPY_TWINS row, so 230 is never built; the tests use it to reach the
// missing-twin report.
const ObjectRow kUnpaired[] = {{.id = 130, .layer = 1, .picture = L"frog.png", .at = {0.6f, 0.45f}}};

// Rows come in upper/lower pairs: the background tile 1/11 drawn, the objects and their twins, the
// eye 268/269 moved, smoke 1315/1316 moved and the shape emitter 7000/7001 drawn. Hidden objects
// registered: five upper, five twins and the unpaired 130, eleven in all.
const ComponentRow kRows[] = {
    {.base = {.id = 1, .layer = 1000, .pictures = {L"back0.png"}}, .tile = TILE_HALVES, .tileIndex = 0},
    {.base = {.id = 11, .layer = 1000, .pictures = {L"back0.png"}}, .tile = TILE_HALVES, .tileIndex = 0,
     .copy = COPY_DRAWN},
    {.objects = kUpper},
    {.objects = kUpper, .copy = COPY_TWINS},
    {.objects = kUnpaired},
    {.base = {.id = 268, .layer = 1000, .pictures = {L"eye.png"}, .at = {0.2511f, 0.4879f}, .hitMode = HIT_FIXED,
              .hit = {0.25f, 0.48f, 0.3f, 0.45f}}},
    {.base = {.id = 269, .layer = 1000, .pictures = {L"eye.png"}, .at = {0.2511f, 0.4879f}, .hitMode = HIT_FIXED,
              .hit = {0.25f, 0.48f, 0.3f, 0.45f}},
     .copy = COPY_MOVED},
    {.base = {.id = 1315, .kind = KIND_PARTICLES, .layer = 1000}, .emitter = &kSmoke},
    {.base = {.id = 1316, .kind = KIND_PARTICLES, .layer = 1000}, .emitter = &kSmoke, .copy = COPY_MOVED},
    {.base = {.id = 7000, .kind = KIND_SHAPE, .layer = 1000}, .emitter = &kMosquitoes},
    {.base = {.id = 7001, .kind = KIND_SHAPE, .layer = 1000}, .emitter = &kMosquitoes, .copy = COPY_DRAWN},
};

class SpotDifferenceTest : public twtest::cScreenTest {
protected:
    SpotDifferenceTest() : cScreenTest("kit-spot") {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        // Each picture the rows name is loaded as a plain block of the given size and colour, so
        // the builder finds every file it asks for.
        ASSERT_NO_FATAL_FAILURE(LoadSolidPictures({
            {L"data/spot/back0.png", 64, 64, 0xFF204020},
            {L"data/spot/frog.png", 20, 10, 0xFF00FF00},
            {L"data/spot/chillic.png", 10, 20, 0xFFFF0000},
            {L"data/spot/chilliu.png", 10, 20, 0xFFFF8080},
            {L"data/spot/web0.png", 30, 30, 0xFFFFFFFF},
            {L"data/spot/eye.png", 16, 8, 0xFF000000},
        }));
        gui->AddMenu(MENU);
    }

    void TearDown() override {
        manager.Clear();
        cScreenTest::TearDown();
    }

    // ASSERT_TRUE inside a helper returns only from the helper on failure; the calling test then
    // goes on with no scene.
    void BuildScene() { ASSERT_TRUE(cSceneBuilder(kFolder, &manager).Build(MENU, kRows)); }

    // A bonus spot as its row leaves it: top-left and an absolute hit rectangle.
    iGUIComponent* AddSpot(int id, const D3DXVECTOR2& at) {
        // Layer -4 with a hit rectangle set from the top-left: for at (0.0404, -0.1732) it spans
        // left 0.0504, top -0.1772, right 0.0904, bottom -0.2232.
        cImage* spot = gui->AddImage(MENU);
        spot->Init(-4, id, &g_nullTexture, at, {0.04f, 0.04f});
        spot->SetHitRect(GUIRect{at.x + 0.01f, at.y - 0.004f, at.x + 0.05f, at.y - 0.05f}, false);
        return spot;
    }

    // Holds the hidden objects the builder registers; it is cleared before the base tear-down.
    cHiddenObjectManager manager;
};

// Compares both axes within 1e-5 and labels any failure with what was compared.
void ExpectNear(const D3DXVECTOR2& actual, const D3DXVECTOR2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST_F(SpotDifferenceTest, TheLowerCopyLiesThreeHundredPixelsBelow) {
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    EXPECT_FLOAT_EQ(offset.x, 0.0f);
    // Converting to pixels shows the copy offset, a world-space y shift, comes to 300 pixels with
    // x unchanged.
    const D3DXVECTOR2 upper = WorldToPixel(0.1f, 0.3f);
    const D3DXVECTOR2 lower = WorldToPixel(0.1f, 0.3f + offset.y);
    EXPECT_NEAR(lower.y - upper.y, 300.0f, 0.01f);
    EXPECT_NEAR(lower.x, upper.x, 0.01f);

    // LowerHit adds offset.y to top and bottom and keeps left and right.
    const Rect hit = cSpotDifference().LowerHit({0.052f, -0.1771f, 0.0924f, -0.2252f});
    EXPECT_FLOAT_EQ(hit.left, 0.052f);
    EXPECT_FLOAT_EQ(hit.right, 0.0924f);
    EXPECT_FLOAT_EQ(hit.top, -0.1771f + offset.y);
    EXPECT_FLOAT_EQ(hit.bottom, -0.2252f + offset.y);
}

TEST_F(SpotDifferenceTest, TwinsStandInTheLowerCopyWithTheirIdsGroupsAndHitRectangles) {
    BuildScene();
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    EXPECT_EQ(manager.CountRegistered(), 11);
    for (const ObjectRow& row : kUpper) {
        SCOPED_TRACE(row.id);
        cHiddenObject* upper = manager.Find(row.id);
        // Twins are found at id plus TWIN_STEP; the ids used later (200 for 100, 209 for 109) show
        // the step is 100.
        cHiddenObject* twin = manager.Find(row.id + cSpotDifference::TWIN_STEP);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(twin, nullptr);
        // Upper objects stay in group 0 and twins go to TWIN_GROUP, so a pick can be limited to
        // one copy.
        EXPECT_EQ(upper->GetGroup(), 0);
        EXPECT_EQ(twin->GetGroup(), cSpotDifference::TWIN_GROUP);
        EXPECT_EQ(twin->GetComponent()->GetLayer(), 1);
        // A twin shares its upper object's normal and found textures rather than loading its own.
        EXPECT_EQ(twin->GetNormalTexture(), upper->GetNormalTexture());
        EXPECT_EQ(twin->GetFoundTexture(), upper->GetFoundTexture());
        ExpectNear(twin->GetComponent()->GetPosition(), upper->GetComponent()->GetPosition() + offset, "position");
        ExpectNear(twin->GetHintTarget().point, upper->GetHintTarget().point + offset, "hint point");
        // Only the frog row has a hit rectangle; a twin has one exactly when its row does, moved
        // down with the object.
        EXPECT_EQ(twin->GetComponent()->HasHitRect(), row.hasHit);
        if (row.hasHit) {
            const GUIRect a = upper->GetComponent()->GetHitRect();
            const GUIRect b = twin->GetComponent()->GetHitRect();
            EXPECT_FLOAT_EQ(b.left, a.left);
            EXPECT_FLOAT_EQ(b.top, a.top + offset.y);
            EXPECT_FLOAT_EQ(b.bottom, a.bottom + offset.y);
        }
    }
    // The centred object's twin is centred at the moved point.
    ExpectNear(manager.Find(209)->GetComponent()->GetCenter(), D3DXVECTOR2(-0.3089f, 0.4744f) + offset, "centre");
    // 130's twin id is never registered.
    EXPECT_EQ(manager.Find(230), nullptr);
}

TEST_F(SpotDifferenceTest, RowsOfTheLowerCopyAreDrawnOrPlacedMoved) {
    BuildScene();
    const D3DXVECTOR2 offset = cSpotDifference().GetCopyOffset();
    // The drawn copy keeps its tile place and is drawn moved.
    ExpectNear(Component(MENU, 11)->GetPosition(), Component(MENU, 1)->GetPosition(), "tile place");
    ExpectNear(Component(MENU, 11)->GetOffset(), offset, "draw offset");
    ExpectNear(Component(MENU, 1)->GetOffset(), {0.0f, 0.0f}, "upper tile");
    // The moved copy stands lower, its hit rectangle with it.
    ExpectNear(Component(MENU, 269)->GetPosition(), Component(MENU, 268)->GetPosition() + offset, "eye");
    EXPECT_FLOAT_EQ(Component(MENU, 269)->GetHitRect().top, Component(MENU, 268)->GetHitRect().top + offset.y);
    ExpectNear(Component(MENU, 269)->GetOffset(), {0.0f, 0.0f}, "moved, not drawn moved");
    // A particle emitter moves its origin; a shape emitter, whose points are the file's, is drawn moved.
    auto* upperSmoke = dynamic_cast<cParticleEmitter*>(Component(MENU, 1315));
    auto* lowerSmoke = dynamic_cast<cParticleEmitter*>(Component(MENU, 1316));
    ASSERT_NE(upperSmoke, nullptr);
    ASSERT_NE(lowerSmoke, nullptr);
    // The particle emitter's origin itself moves by the offset; the shape emitter below keeps its
    // points and gets a draw offset instead.
    ExpectNear(lowerSmoke->GetEmitPosition(), upperSmoke->GetEmitPosition() + offset, "smoke origin");
    ExpectNear(Component(MENU, 7001)->GetOffset(), offset, "mosquitoes");
    ExpectNear(Component(MENU, 7000)->GetOffset(), {0.0f, 0.0f}, "upper mosquitoes");
}

TEST_F(SpotDifferenceTest, RetiredTwinsCountAsFoundAndCannotBePicked) {
    BuildScene();
    const cSpotDifference copies;
    // Three upper objects become the first three entries of the to-find list.
    for (int id : {100, 107, 109}) manager.Activate(0, id);
    ASSERT_EQ(manager.CountToFind(), 3);
    // Entries 0 to 3 of the to-find list each retire the object at their id plus the step; true
    // means no twin id came out negative.
    EXPECT_TRUE(copies.RetireTwins(manager, 0, 3, cSpotDifference::TWIN_STEP));
    for (int id : {200, 207, 209}) {
        SCOPED_TRACE(id);
        cHiddenObject* twin = manager.Find(id);
        EXPECT_FALSE(twin->IsEnabled());
        EXPECT_FALSE(twin->GetComponent()->IsVisible());
        EXPECT_FALSE(twin->GetComponent()->IsEnabled());
        // A retired twin is disabled and hidden and leaves the to-find set, yet stays in the
        // active list, which is how it counts as found.
        EXPECT_FALSE(manager.IsToFind(id));
        const auto& active = manager.GetActiveList();
        EXPECT_NE(std::find(active.begin(), active.end(), twin), active.end());
    }
    EXPECT_EQ(manager.CountToFind(), 3);
    EXPECT_EQ(manager.CountFound(), 3);
    // The lower pick takes the two twins left; their upper objects retire in turn.
    manager.PickRandom(2, cSpotDifference::TWIN_GROUP, -1, -1, -1, false);
    ASSERT_EQ(manager.CountToFind(), 5);
    for (int i = 3; i < 5; ++i) EXPECT_GE(manager.GetToFind(i)->GetId(), 210);
    EXPECT_TRUE(copies.RetireTwins(manager, 3, 5, -cSpotDifference::TWIN_STEP));
    EXPECT_FALSE(Component(MENU, 110)->IsVisible());
    EXPECT_FALSE(Component(MENU, 118)->IsVisible());
    EXPECT_EQ(twtest::CountErrorReports(LogLines(), "cSpotDifference"), 0);
}

TEST_F(SpotDifferenceTest, AMissingTwinIsReportedAndSkipped) {
    BuildScene();
    // 130 comes first: its twin 230 is missing, so one report is logged and the loop goes on to
    // 100.
    manager.Activate(0, 130);
    manager.Activate(0, 100);
    ASSERT_EQ(manager.CountToFind(), 2);
    EXPECT_TRUE(cSpotDifference().RetireTwins(manager, 0, 2, cSpotDifference::TWIN_STEP));
    EXPECT_EQ(Errors("cSpotDifference", 96), 1);
    EXPECT_FALSE(manager.Find(200)->IsEnabled());  // the next one is still retired
    // Only 200 was retired; the missing twin adds nothing to the found count.
    EXPECT_EQ(manager.CountFound(), 1);
}

TEST_F(SpotDifferenceTest, ANegativeTwinIdIsReportedAndEndsTheRetiring) {
    BuildScene();
    manager.Activate(1, 210);  // twin 109 with the delta below
    manager.Activate(0, 100);  // twin -1
    manager.Activate(1, 209);  // twin 108, which does not exist: never looked up
    ASSERT_EQ(manager.CountToFind(), 3);
    // With -101, 210 retires 109; 100 gives -1, which is reported and ends the loop with false, so
    // 209 is never reached.
    EXPECT_FALSE(cSpotDifference().RetireTwins(manager, 0, 3, -101));
    EXPECT_EQ(Errors("cSpotDifference", 89), 1);
    EXPECT_EQ(Errors("cSpotDifference", 96), 0);
    EXPECT_FALSE(manager.Find(109)->IsEnabled());
    EXPECT_EQ(manager.CountFound(), 1);
}

TEST_F(SpotDifferenceTest, ATwinTakesTheGroupItsRowNamesElseTheTwinGroup) {
    // 107 names its own group 2 and a twin group 3; 100 names neither, so it takes group 0 and its
    // twin TWIN_GROUP.
    const ObjectRow rows[] = {
        {.id = 107, .group = 2, .layer = 1, .picture = L"chillic.png", .at = {-0.2f, 0.3f}, .twinGroup = 3},
        {.id = 100, .layer = 1, .picture = L"frog.png", .at = {0.1f, 0.4f}},
    };
    const ComponentRow built[] = {{.objects = rows}, {.objects = rows, .copy = COPY_TWINS}};
    ASSERT_TRUE(cSceneBuilder(kFolder, &manager).Build(MENU, built));
    struct Case {
        int id, group;
    };
    for (const Case& c : {Case{107, 2}, Case{207, 3}, Case{100, 0}, Case{200, cSpotDifference::TWIN_GROUP}}) {
        ASSERT_NE(manager.Find(c.id), nullptr) << c.id;
        EXPECT_EQ(manager.Find(c.id)->GetGroup(), c.group) << c.id;
    }
}

TEST_F(SpotDifferenceTest, ASceneReportsTheTwinsItCannotRetireUnderItsOwnLines) {
    BuildScene();
    // The report names the scene's file and two lines: the first for a twin that is missing, the
    // second for a negative twin id.
    const TwinReport report{"cNightLevel", 1351, 1372};
    manager.Activate(0, 130);  // no twin
    manager.Activate(0, 100);
    EXPECT_TRUE(cSpotDifference().RetireTwins(manager, 0, 2, cSpotDifference::TWIN_STEP, report));
    EXPECT_EQ(Errors("cNightLevel", 1351), 1);
    EXPECT_FALSE(manager.Find(200)->IsEnabled());
    // Twin id -1: the negative line, and the retiring ends.
    EXPECT_FALSE(cSpotDifference().RetireTwins(manager, 1, 2, -101, report));
    EXPECT_EQ(Errors("cNightLevel", 1372), 1);
    EXPECT_EQ(twtest::CountErrorReports(LogLines(), "cSpotDifference"), 0);
}

TEST_F(SpotDifferenceTest, DifferencesLieHalfAboveHalfBelowOnePerPair) {
    for (unsigned seed : {3u * 997u, 11u * 997u}) {
        SCOPED_TRACE(seed);
        // Each seed starts from an empty manager and a fresh menu, so the scene is rebuilt the
        // same way.
        manager.Clear();
        gui->DeleteMenu(MENU);
        gui->AddMenu(MENU);
        // Eight pairs, as a scene of the chapter draws them.
        static const ObjectRow kPairs[] = {
            {.id = 100, .picture = L"frog.png"}, {.id = 101, .picture = L"frog.png"}, {.id = 102, .picture = L"frog.png"},
            {.id = 103, .picture = L"frog.png"}, {.id = 104, .picture = L"frog.png"}, {.id = 105, .picture = L"frog.png"},
            {.id = 106, .picture = L"frog.png"}, {.id = 107, .picture = L"frog.png"},
        };
        static const ComponentRow kPairRows[] = {{.objects = kPairs}, {.objects = kPairs, .copy = COPY_TWINS}};
        ASSERT_TRUE(cSceneBuilder(kFolder, &manager).Build(MENU, kPairRows));
        // Seeding just before the picks makes which pairs are drawn depend on the seed alone.
        srand(seed);
        const cSpotDifference copies;
        const int forced[4] = {100, 101, 102, 103};
        // Three upper objects are drawn, with OneOfQuarter choosing one of 100 to 103 as an
        // argument; the test later expects one of those among the three.
        manager.PickRandom(3, 0, cSpotDifference::OneOfQuarter(forced), -1, -1, true);
        ASSERT_TRUE(copies.RetireTwins(manager, 0, 3, cSpotDifference::TWIN_STEP));
        manager.PickRandom(3, cSpotDifference::TWIN_GROUP, -1, -1, -1, false);
        // Twins of the three upper picks are already retired, so the three lower picks come from
        // the other pairs, and their upper objects are retired in turn.
        ASSERT_TRUE(copies.RetireTwins(manager, 3, 6, -cSpotDifference::TWIN_STEP));

        ASSERT_EQ(manager.CountToFind(), 6);
        std::set<int> pairs;
        int above = 0;
        for (int i = 0; i < 6; ++i) {
            const int id = manager.GetToFind(i)->GetId();
            above += id < 200;
            // id modulo the step is the pair number, so 105 and 205 both give 5; a second insert
            // of a pair fails.
            EXPECT_TRUE(pairs.insert(id % cSpotDifference::TWIN_STEP).second) << "pair " << id % 100 << " twice";
            const int twin = id < 200 ? id + 100 : id - 100;
            EXPECT_FALSE(Component(MENU, twin)->IsVisible()) << twin;
            EXPECT_TRUE(Component(MENU, id)->IsVisible()) << id;
        }
        EXPECT_EQ(above, 3);
        bool forcedAbove = false;
        for (int i = 0; i < 3; ++i) forcedAbove |= manager.GetToFind(i)->GetId() <= 103;
        EXPECT_TRUE(forcedAbove);
        // Six picked objects and six retired twins, all still in the active list.
        EXPECT_EQ(manager.CountActive(), 12);
    }
}

TEST_F(SpotDifferenceTest, BonusSpotGoesToEitherCopyByTheDraw) {
    const cSpotDifference copies;
    const D3DXVECTOR2 offset = copies.GetCopyOffset();
    struct Case {
        bool rowInLowerCopy;
        D3DXVECTOR2 at;
    };
    const Case cases[] = {{true, {0.0404f, -0.1732f}}, {false, {0.0866f, 0.1174f}}};
    int id = 235;
    for (const Case& c : cases) {
        bool movedSeen = false;
        bool stayedSeen = false;
        // Seeds far apart: the generator's first values after nearby seeds lie close together.
        for (unsigned seed = 997; seed <= 12 * 997; seed += 997) {
            SCOPED_TRACE(seed);
            srand(seed);
            // The draw is repeated after the same seed, then reseeded so PlaceBonusSpot takes that
            // same value: 700 gives a move, 499 a stay.
            const bool moves = rand() % 1000 > 499;
            srand(seed);
            iGUIComponent* spot = AddSpot(++id, c.at);
            const GUIRect before = spot->GetHitRect();
            EXPECT_EQ(copies.PlaceBonusSpot(spot, c.rowInLowerCopy), moves);
            // A spot that moves goes to the other copy: up by the offset when its row is in the
            // lower copy, down when in the upper.
            const D3DXVECTOR2 by = !moves ? D3DXVECTOR2(0.0f, 0.0f) : c.rowInLowerCopy ? -offset : offset;
            ExpectNear(spot->GetPosition(), c.at + by, "spot");
            EXPECT_FLOAT_EQ(spot->GetHitRect().top, before.top + by.y);
            EXPECT_FLOAT_EQ(spot->GetHitRect().bottom, before.bottom + by.y);
            (moves ? movedSeen : stayedSeen) = true;
        }
        EXPECT_TRUE(movedSeen && stayedSeen) << "both copies among the seeds";
    }
    // A null spot, with the second argument left to its default, is not placed, returns false and
    // is reported once.
    EXPECT_FALSE(copies.PlaceBonusSpot(nullptr));
    EXPECT_EQ(Errors("cSpotDifference", 117), 1);
}

TEST_F(SpotDifferenceTest, DrawsFollowTheirCuts) {
    // OneOfQuarter uses rand() % 10000 with cuts at 2500, 5000 and 7500: r = 4999 gives 100, r =
    // 7500 gives 118.
    const int table[4] = {109, 100, 110, 118};
    std::set<int> quarters;
    for (unsigned seed = 997; seed <= 40 * 997; seed += 997) {
        srand(seed);
        const int r = rand() % 10000;
        const int expected = r < 2500 ? 109 : r < 5000 ? 100 : r < 7500 ? 110 : 118;
        srand(seed);
        EXPECT_EQ(cSpotDifference::OneOfQuarter(table), expected) << seed;
        quarters.insert(expected);

        srand(seed);
        // PairDraw uses the same cut as the bonus spot: rand() % 1000 of 500 takes 208, 499 takes
        // 224.
        const bool first = rand() % 1000 > 499;
        srand(seed);
        EXPECT_EQ(cSpotDifference::PairDraw(208, 224), first ? 208 : 224) << seed;

        // OneOf(n) gives a value in [0, n); for zero or a negative n it gives 0.
        const int n = cSpotDifference::OneOf(10);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 10);
    }
    // Forty seeds 997 apart reach all four quarters.
    EXPECT_EQ(quarters.size(), 4u);
    EXPECT_EQ(cSpotDifference::OneOf(0), 0);
    EXPECT_EQ(cSpotDifference::OneOf(-3), 0);
}

}  // namespace
