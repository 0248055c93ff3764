// Scene menus from their rows: creation order, what scenes add to a menu record (tiles, render
// states, draw offset, emitters with overrides), hidden objects registered with the manager between
// the decoration, close-ups, the pictures a record asks for, and the reports of what cannot be built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/cPAKFileManager.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/hud/HudIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/play/cSceneBuilder.h"
#include "game/profiles/cGameProgress.h"
#include "support/GameDataFixtures.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"
#include "tools/lib/UnitTextWriter.h"

using namespace menutables;

namespace {

// The four menu ids are test-only numbers. SetUp adds MENU. The close-up and unloaded-picture
// tests add CLOSE_UP and UNLOADED themselves. ReferenceTile adds REFERENCE the first time it needs
// it. Build on a menu that was never added fails, as the report test shows with MENU + 50.
constexpr int MENU = 909401;
constexpr int CLOSE_UP = 909402;
constexpr int REFERENCE = 909403;
constexpr int UNLOADED = 909404;
// The builder joins this folder to bare picture names, so "a.png" becomes "data/kit/a.png". A name
// with a folder of its own, such as "data/other/hint.png", is taken as written. The
// picture-loading test builds its expected paths by the same joining.
const wchar_t kFolder[] = L"data/kit/";

const EmitterSpec kPreset{L"data/kit/fx1.png",  {0.5f, 0.5f},     {0.0f, 0.0f},        {3.0f, 3.0f},
                          {0.02f, 0.03f},       {0.03f, 0.04f},   {0.0f, 0.0f},        {0.0f, 0.0f},
                          {0.5f, 0.5f},         0.0f,             10,                  0,
                          {0.0f, 1.0f},         {0.0f, 0.0f},     {1.0f, 1.0f},        256,
                          false};

// The texture is a bare name, so it resolves to data/kit/smoke64.png. With ownOrigin set, the emit
// position is this origin rather than the preset's. The limit of 128 replaces the preset's 256.
// Without startNow the emitter is still inactive after the build. The 0.01 spawn area becomes a
// hit box reaching 0.005 either side of the origin, so +0.004 hits and +0.006 misses.
const EmitterRow kSmoke{.preset = &kPreset,
                        .texture = L"smoke64.png",
                        .spawnArea = {0.01f, 0.01f},
                        .origin = {0.407f, -0.0548f},
                        .ownOrigin = true,
                        .fades = {0.2f, 0.6f},
                        .rate = 25,
                        .limit = 128};
// The emitter158 section of the shapes file written in SetUp has two points, (0.1, 0.2) and (-0.1,
// 0.1). Leaving inFileOrder unset gives a sequential emitter. startNow makes it active as soon as
// it is built.
const EmitterRow kSparkle{
    .preset = &kPreset, .shapeFile = L"data/misc/shapes", .shapeSection = L"emitter158", .rate = 6, .startNow = true};
// The same points, taken at random.
const EmitterRow kSparkleAtRandom{.preset = &kPreset,
                                  .shapeFile = L"data/misc/shapes",
                                  .shapeSection = L"emitter158",
                                  .inFileOrder = false};

// Object rows are built where their block stands among the decoration rows. Object 200 has a found
// picture, a hit box and a hint point. Object 208 has none of these, so its found texture is its
// normal one and its hint points at its box centre. The picture of object 100 is never written, so
// it stays the placeholder, and with no name it reads "Err".
const ObjectRow kFirstBlock[] = {
    {.id = 200,
     .picture = L"cormorantc.png",
     .found = L"cormorantu.png",
     .name = L"cormorant",
     .at = {-0.5148f, -0.0741f},
     .hasHit = true,
     .hit = {-0.509f, -0.1164f, -0.3897f, -0.2723f},
     .hint = {.set = true, .point = {-0.4532f, -0.1973f}}},
    {.id = 208, .picture = L"heart0c.png", .name = L"heart", .at = {0.7015f, 0.2973f}},
    {.id = 100, .group = 1, .layer = 1, .picture = L"w0c.png", .at = {0.0106f, 0.0818f}},  // never loaded
};
// Object 210 is a part of 208, which the earlier block already registered, so both become
// multi-part. Object 239 is placed by its centre. The gull's highlight flag gives it a non-black
// name colour. Its own click and hover events replace the default object click.
const ObjectRow kSecondBlock[] = {
    {.id = 210, .partOf = 208, .picture = L"heart2.png", .name = L"heart", .at = {0.0183f, -0.2492f}},
    {.id = 239, .picture = L"bsc.png", .at = {-0.2569f, 0.3512f}, .centred = true},
    {.id = 203,
     .picture = L"gull1.png",
     .name = L"bgull",
     .at = {-0.4436f, 0.1068f},
     .highlight = true,
     .click = 500026,
     .hover = 105032,
     .tag = 104147,
     .disabled = true,
     .alpha = 0.0f},
};

// The rows are created in table order: 0, 1, 11, the first block, 283, the second block, the three
// emitters, then 999. SIZE_S multiplies the picture's size by the size factors. TILE_THIRDS and
// TILE_HALVES are checked against PlaceBackgroundTile and PlaceBackgroundTileHalf.
const ComponentRow kRows[] = {
    {.base = {.id = 0, .layer = 1000, .pictures = {L"clouds.png"}, .at = {-0.4946f, 0.58f}, .sizeMode = SIZE_S,
              .size = {0.708f, 1.0625f}},
     .states = kRenderScroll},
    {.base = {.id = 1, .layer = 1000, .pictures = {L"back0.png"}}, .tile = TILE_THIRDS, .tileIndex = 0},
    {.base = {.id = 11, .layer = 1000, .pictures = {L"back0.png"}},
     .tile = TILE_HALVES,
     .tileIndex = 1,
     .offset = {0.0f, -0.25f}},
    {.objects = kFirstBlock},
    {.base = {.id = 283, .pictures = {L"o3.png"}, .filter = true, .at = {0.4455f, -0.203f}}},
    {.objects = kSecondBlock},
    {.base = {.id = 3002, .kind = KIND_PARTICLES, .alpha = 0.3f}, .states = kRenderSmoke, .emitter = &kSmoke},
    {.base = {.id = 3000, .kind = KIND_SHAPE}, .emitter = &kSparkle},
    {.base = {.id = 3001, .kind = KIND_SHAPE}, .emitter = &kSparkleAtRandom},
    {.base = {.id = 999,
              .layer = -100,
              .pictures = {L"data/other/hint.png"},
              .click = EV_BONUS_HINT_FOUND,
              .filter = true,
              .at = {0.2011f, -0.3936f},
              .hitMode = HIT_FIXED,
              .hit = {0.2646f, -0.4051f, 0.3493f, -0.4648f}}},
};

// The single object of the close-up. BuildCloseUp registers it with the manager under the CLOSE_UP
// menu.
const ObjectRow kCloseUpObjects[] = {{.id = 664, .layer = 2, .picture = L"plate.png", .at = {-0.1f, 0.1f}}};
const ComponentRow kCloseUpRows[] = {{.objects = kCloseUpObjects}};
// BuildCloseUp puts three components ahead of these rows: a hidden black screen cover as id 0, the
// barrel picture at pictureAt as id 1, and a back button at backAt as id 2.
const CloseUpDesc kCloseUp{.menu = CLOSE_UP,
                           .viewPoint = {0.3f, -0.2f},
                           .picture = L"barrel.png",
                           .pictureAt = {-0.127f, 0.2098f},
                           .backAt = {0.0693f, -0.1578f},
                           .rows = kCloseUpRows};

// Each test gets an opened screen, solid pictures for the names the rows use, a shapes file, item
// names and an empty MENU. A builder and manager pair is shared by every test in the fixture.
class SceneBuilderTest : public twtest::cScreenTest {
protected:
    SceneBuilderTest() : cScreenTest("kit-builder") {}

    void SetUp() override {
        // Each step is wrapped so that a failed setup stops SetUp before the later steps, which
        // need the screen, run.
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        // Every picture the rows name is written here except w0c.png, so object 100 stays the
        // placeholder. The sizes differ so that size checks can tell one picture from another.
        ASSERT_NO_FATAL_FAILURE(LoadSolidPictures({
            {L"data/kit/clouds.png", 64, 32, 0xFF8080FF},      {L"data/kit/back0.png", 64, 64, 0xFF204020},
            {L"data/kit/cormorantc.png", 32, 16, 0xFF000000},  {L"data/kit/cormorantu.png", 32, 16, 0xFF101010},
            {L"data/kit/heart0c.png", 16, 16, 0xFFFF0000},     {L"data/kit/heart2.png", 8, 8, 0xFFFF0000},
            {L"data/kit/bsc.png", 40, 20, 0xFF00FF00},         {L"data/kit/gull1.png", 24, 24, 0xFFFFFFFF},
            {L"data/kit/o3.png", 16, 8, 0xFF404040},           {L"data/kit/smoke64.png", 8, 8, 0xFF808080},
            {L"data/kit/fx1.png", 8, 8, 0xFFFFFFFF},           {L"data/other/hint.png", 16, 16, 0xFFFFFF00},
            {L"data/kit/barrel.png", 32, 32, 0xFF603000},      {L"data/kit/plate.png", 8, 8, 0xFFEEEEEE},
        }));
        // The shapes file has two sections. Only emitter158 is used, and its two points give the
        // shape emitters a point count of 2.
        std::filesystem::create_directories(m_dir / "data/misc");
        ASSERT_TRUE(twtools::WriteUnitTextFile((m_dir / "data/misc/shapes").string(),
                                               L"emitter157\n0.5;0.5;\n<end>\nemitter158\n0.1;0.2;\n-0.1;0.1;\n<end>\n"));
        // Each entry maps a row's name key to the name the objects report: "cormorant" becomes
        // "Cormorant".
        g_itemNamesText.Add(L"Cormorant", L"cormorant");
        g_itemNamesText.Add(L"Heart", L"heart");
        g_itemNamesText.Add(L"Gull", L"bgull");
        // MENU exists before any test builds into it. Build and BuildRow need the target menu to
        // exist already.
        gui->AddMenu(MENU);
    }

    void TearDown() override {
        // The manager's registrations point at components of MENU, so they are cleared before the
        // base teardown runs.
        manager.Clear();
        cScreenTest::TearDown();
    }

    // The scene's rows built into MENU.
    void BuildScene() { ASSERT_TRUE(builder.Build(MENU, kRows)); }

    std::vector<int> IdsInDrawOrder(int menuId) const {
        std::vector<int> ids;
        cGUIMenu* menu = gui->GetMenu(menuId);
        // The menu check in the loop condition makes a missing menu give an empty list instead of
        // a null dereference.
        for (int i = 0; menu && i < menu->GetComponentCount(); ++i) ids.push_back(menu->GetComponentAt(i)->GetId());
        return ids;
    }

    // dynamic_cast gives null for a component that is not an image, such as a button or an
    // emitter. An ASSERT_NE on the result therefore checks both that the component is there and
    // what kind it is.
    cImage* Image(int menuId, int id) const { return dynamic_cast<cImage*>(Component(menuId, id)); }

    // A plain image placed by the tile function, to compare a tile row with.
    iGUIComponent* ReferenceTile(void (*place)(iGUIComponent*, int), int tile) {
        // The REFERENCE menu is made on first use. Each call adds another image to it, so two
        // calls in one test give two separate references.
        if (!gui->GetMenu(REFERENCE)) gui->AddMenu(REFERENCE);
        cImage* image = gui->AddImage(REFERENCE);
        image->Init(1000, tile, FindTexture(L"data/kit/back0.png"), {0.0f, 0.0f}, {0.1f, 0.1f});
        place(image, tile);
        return image;
    }

    // The builder registers object rows with this manager and resolves bare picture names against
    // kFolder.
    cHiddenObjectManager manager;
    cSceneBuilder builder{kFolder, &manager};
};

void ExpectNear(const D3DXVECTOR2& actual, float x, float y, const char* what) {
    // Both axes are checked to 1e-5, and "what" names the failing check.
    EXPECT_NEAR(actual.x, x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, y, 1e-5f) << what;
}

TEST_F(SceneBuilderTest, RowsAreCreatedInTableOrderWithObjectBlocksAtTheirPlace) {
    BuildScene();
    // The object blocks expand in place, while the hint spot 999 stays last even though it is on
    // layer -100. Draw order therefore follows the table, not the layer.
    EXPECT_EQ(IdsInDrawOrder(MENU), (std::vector<int>{0, 1, 11, 200, 208, 100, 283, 210, 239, 203, 3002, 3000, 3001, 999}));
}

TEST_F(SceneBuilderTest, RowsTakeTheirTileRenderStatesAndDrawOffset) {
    BuildScene();
    cImage* clouds = Image(MENU, 0);
    ASSERT_NE(clouds, nullptr);
    const SpriteDrawEntry& entry = clouds->GetDrawEntry();
    EXPECT_EQ(entry.addressMode, kRenderScroll.address);
    EXPECT_EQ(entry.srcBlend, kRenderScroll.sourceBlend);
    EXPECT_EQ(entry.destBlend, kRenderScroll.destBlend);
    const D3DXVECTOR2 texture = FindTexture(L"data/kit/clouds.png")->GetSize();
    // The clouds picture is 64 by 32. Its component size is that picture's world size times 0.708
    // and 1.0625.
    ExpectNear(clouds->GetSize(), texture.x * 0.708f, texture.y * 1.0625f, "texture size times the factors");
    ExpectNear(clouds->GetPosition(), -0.4946f, 0.58f, "clouds");

    iGUIComponent* thirds = ReferenceTile(PlaceBackgroundTile, 0);
    iGUIComponent* halves = ReferenceTile(PlaceBackgroundTileHalf, 1);
    // Tile rows must end up where the tile functions would place a plain image with the same tile
    // index.
    ExpectNear(Component(MENU, 1)->GetPosition(), thirds->GetPosition().x, thirds->GetPosition().y, "tile 0");
    ExpectNear(Component(MENU, 1)->GetSize(), thirds->GetSize().x, thirds->GetSize().y, "tile 0");
    ExpectNear(Component(MENU, 11)->GetPosition(), halves->GetPosition().x, halves->GetPosition().y, "half tile 1");
    ExpectNear(Component(MENU, 11)->GetOffset(), 0.0f, -0.25f, "draw offset");
    // A row without an offset keeps a zero draw offset.
    ExpectNear(Component(MENU, 1)->GetOffset(), 0.0f, 0.0f, "no draw offset");

    cImage* piece = Image(MENU, 283);
    ASSERT_NE(piece, nullptr);
    // The row's filter flag gives point filtering.
    EXPECT_EQ(piece->GetDrawEntry().filter, D3DTEXF_POINT);
    EXPECT_EQ(piece->GetTexture(), FindTexture(L"data/kit/o3.png"));
    // A path with a folder of its own is taken as written.
    cImage* spot = Image(MENU, 999);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetTexture(), FindTexture(L"data/other/hint.png"));
    // The hint picture must really be loaded and not the placeholder, which shows the builder did
    // not put kFolder in front of its path.
    EXPECT_NE(spot->GetTexture(), &g_nullTexture);
    EXPECT_EQ(spot->GetEventId(iGUIComponent::EVENT_CLICK), EV_BONUS_HINT_FOUND);
    EXPECT_EQ(spot->GetLayer(), -100);
}

TEST_F(SceneBuilderTest, EmitterRowsTakeThePresetWithTheirOverrides) {
    BuildScene();
    auto* smoke = dynamic_cast<cParticleEmitter*>(Component(MENU, 3002));
    ASSERT_NE(smoke, nullptr);
    // Because ownOrigin is set, the emit position is the row's origin.
    ExpectNear(smoke->GetEmitPosition(), 0.407f, -0.0548f, "own origin");
    // The emitter keeps a fade fraction a hair above the given one, so that none is zero.
    EXPECT_NEAR(smoke->GetFadeFractions().x, 0.2f, 1e-3f);
    EXPECT_NEAR(smoke->GetFadeFractions().y, 0.6f, 1e-3f);
    EXPECT_EQ(smoke->GetMaxParticles(), 128);
    EXPECT_EQ(smoke->PickTexture(), FindTexture(L"data/kit/smoke64.png"));
    EXPECT_FLOAT_EQ(smoke->GetAlpha(), 0.3f);
    // The spawn area (0.01 x 0.01) around the origin is the emitter's hit area.
    EXPECT_TRUE(smoke->HitTest(0.407f + 0.004f, -0.0548f));
    EXPECT_FALSE(smoke->HitTest(0.407f + 0.006f, -0.0548f));
    // Without startNow the smoke emitter waits inactive.
    EXPECT_FALSE(smoke->IsActive());

    auto* sparkle = dynamic_cast<cShapeEmitter*>(Component(MENU, 3000));
    ASSERT_NE(sparkle, nullptr);
    // The sparkle row gives no texture, so it draws with the preset's fx1.png.
    EXPECT_EQ(sparkle->PickTexture(), FindTexture(L"data/kit/fx1.png"));
    ASSERT_EQ(sparkle->GetPointCount(), 2);
    ExpectNear(sparkle->GetPoint(1), -0.1f, 0.1f, "the section's second point");
    // inFileOrder left unset walks the points in file order. Setting it to false picks them at
    // random.
    EXPECT_TRUE(sparkle->IsSequential());
    auto* atRandom = dynamic_cast<cShapeEmitter*>(Component(MENU, 3001));
    ASSERT_NE(atRandom, nullptr);
    EXPECT_EQ(atRandom->GetPointCount(), 2);
    EXPECT_FALSE(atRandom->IsSequential());
    EXPECT_EQ(sparkle->GetMaxParticles(), 256);
    EXPECT_TRUE(sparkle->IsActive());
    // Its own rate (6 a second) in place of the preset's 10; particles live 3 s.
    gui->ShowMenu(MENU, false, false);
    // Ten frames of 0.1 s make one second. At 6 a second that is about 6 particles, and none die
    // within their 3 s life. The preset's rate of 10 would give about 10.
    Frames(10, 0.1);
    EXPECT_GE(sparkle->GetParticleCount(), 5);
    EXPECT_LE(sparkle->GetParticleCount(), 7);
}

// A glow drawn brighter draws each particle more than once: the row's preset says how often, for a
// plain emitter and a shape emitter alike.
TEST_F(SceneBuilderTest, EmitterRowsDrawEachParticleAsOftenAsTheirPresetSays) {
    // extraDraws adds to the one normal draw: 0 gives 1 draw, 1 gives 2 and 2 gives 3.
    EmitterSpec twice = kPreset;
    twice.extraDraws = 1;
    EmitterSpec thrice = kPreset;
    thrice.extraDraws = 2;
    const EmitterRow plain{.preset = &kPreset, .startNow = true};
    const EmitterRow plainTwice{.preset = &twice, .startNow = true};
    const EmitterRow shapeThrice{
        .preset = &thrice, .shapeFile = L"data/misc/shapes", .shapeSection = L"emitter158", .startNow = true};
    const struct {
        const char* name;
        ComponentRow row;
        int draws;
    } cases[] = {
        {"particles, no extra draw", {.base = {.id = 4000, .kind = KIND_PARTICLES}, .emitter = &plain}, 1},
        {"particles, one extra draw", {.base = {.id = 4001, .kind = KIND_PARTICLES}, .emitter = &plainTwice}, 2},
        {"shape, two extra draws", {.base = {.id = 4002, .kind = KIND_SHAPE}, .emitter = &shapeThrice}, 3},
    };
    // BuildRow builds a single row into an existing menu and gives null when the row cannot be
    // built.
    for (const auto& c : cases) ASSERT_NE(builder.BuildRow(MENU, c.row), nullptr) << c.name;
    gui->ShowMenu(MENU, false, false);
    Frames(10, 0.1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* emitter = dynamic_cast<const iParticleEmitter*>(Component(MENU, c.row.base.id));
        ASSERT_NE(emitter, nullptr);
        ASSERT_GT(emitter->GetParticleCount(), 0);
        // Each live particle is queued once per draw, so 3 draws with 6 particles would queue 18.
        EXPECT_EQ(emitter->GetQueuedCount(), c.draws * emitter->GetParticleCount());
    }
}

TEST_F(SceneBuilderTest, ObjectRowsRegisterWithTheManager) {
    BuildScene();
    // Only object rows register, which makes six here: 200, 208 and 100 from the first block, and
    // 210, 239 and 203 from the second. Decoration and emitter rows do not register.
    EXPECT_EQ(manager.CountRegistered(), 6);

    cHiddenObject* cormorant = manager.Find(200);
    ASSERT_NE(cormorant, nullptr);
    EXPECT_STREQ(cormorant->GetName(), L"Cormorant");
    // A row that leaves the group unset gives GROUP_LIST. Object 100's group of 1 gives
    // GROUP_COUNTED.
    EXPECT_EQ(cormorant->GetGroup(), GROUP_LIST);
    EXPECT_EQ(cormorant->GetFoundTexture(), FindTexture(L"data/kit/cormorantu.png"));
    EXPECT_EQ(cormorant->GetNormalTexture(), FindTexture(L"data/kit/cormorantc.png"));
    ExpectNear(cormorant->GetHintTarget().point, -0.4532f, -0.1973f, "hint point");
    iGUIComponent* c = cormorant->GetComponent();
    EXPECT_EQ(c, Component(MENU, 200));
    // When an object is not centred, its position is its top-left corner. Its size is its
    // picture's size.
    ExpectNear(c->GetPosition(), -0.5148f, -0.0741f, "top-left");
    const D3DXVECTOR2 size = FindTexture(L"data/kit/cormorantc.png")->GetSize();
    ExpectNear(c->GetSize(), size.x, size.y, "the picture's size");
    ASSERT_TRUE(c->HasHitRect());
    // The first and last hit values of the row become the left and bottom edges of the hit
    // rectangle.
    EXPECT_FLOAT_EQ(c->GetHitRect().left, -0.509f);
    EXPECT_FLOAT_EQ(c->GetHitRect().bottom, -0.2723f);
    // An object row without a click event gets EV_OBJECT_CLICKED, and object rows draw with point
    // filtering even without the filter flag.
    EXPECT_EQ(c->GetEventId(iGUIComponent::EVENT_CLICK), EV_OBJECT_CLICKED);
    EXPECT_EQ(dynamic_cast<cImage*>(c)->GetDrawEntry().filter, D3DTEXF_POINT);

    // Without a found picture the object keeps its own; without a hint point it points at its box.
    cHiddenObject* heart = manager.Find(208);
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->GetFoundTexture(), heart->GetNormalTexture());
    const D3DXVECTOR2 centre = heart->GetComponent()->GetCenter();
    ExpectNear(heart->GetHintTarget().point, centre.x, centre.y, "box centre");

    cHiddenObject* piece = manager.Find(210);
    ASSERT_NE(piece, nullptr);
    // Naming a main object marks both the part and its main object as multi-part. The part keeps
    // the default group.
    EXPECT_TRUE(piece->IsMultiPart());
    EXPECT_EQ(piece->GetParentId(), 208);
    EXPECT_EQ(piece->GetGroup(), GROUP_LIST);
    EXPECT_TRUE(heart->IsMultiPart());

    cHiddenObject* counted = manager.Find(100);
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->GetGroup(), GROUP_COUNTED);
    EXPECT_EQ(counted->GetComponent()->GetLayer(), 1);
    // Object 100's row has no name, and such an object reports "Err".
    EXPECT_STREQ(counted->GetName(), L"Err");

    ExpectNear(manager.Find(239)->GetComponent()->GetCenter(), -0.2569f, 0.3512f, "placed by its centre");

    cHiddenObject* gull = manager.Find(203);
    ASSERT_NE(gull, nullptr);
    iGUIComponent* g = gull->GetComponent();
    EXPECT_EQ(g->GetEventId(iGUIComponent::EVENT_CLICK), 500026);
    EXPECT_EQ(g->GetEventId(iGUIComponent::EVENT_HOVER), 105032);
    EXPECT_EQ(g->GetTag(), 104147);
    EXPECT_FALSE(g->IsEnabled());
    EXPECT_FLOAT_EQ(g->GetAlpha(), 0.0f);
    // Only the highlighted gull gets a non-black name colour. The cormorant has no highlight and
    // keeps black.
    EXPECT_NE(gull->GetNameColor(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cormorant->GetNameColor(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

TEST_F(SceneBuilderTest, AMissingPictureStaysThePlaceholder) {
    BuildScene();
    cImage* unloaded = Image(MENU, 100);
    ASSERT_NE(unloaded, nullptr);
    // A picture that was never written leaves the placeholder texture. The image still shows, and
    // no error report is written.
    EXPECT_EQ(unloaded->GetTexture(), &g_nullTexture);
    EXPECT_TRUE(unloaded->IsVisible());
    EXPECT_EQ(twtest::CountErrorReports(LogLines()), 0);
}

// Pictures of the scene's archive that could not be loaded (an entry without bytes, one whose bytes
// are no picture) leave their components the placeholder of the placeholder's size, drawn white as
// before; each draw is counted and the picture named once a run, a button by the look it shows. A
// picture the scene never asked for stays a plain placeholder.
TEST_F(SceneBuilderTest, APictureThatCouldNotBeLoadedIsCountedAndNamedWhenDrawn) {
    // The archive holds an entry with no bytes, one whose bytes are text, and one real 8 by 8
    // picture.
    ASSERT_TRUE(twtest::WritePak(m_dir / "data/pak/kit.pak",
                                 {{"empty.png", {}},
                                  {"noise.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
                                  {"good.png", twtest::SolidPng(8, 8, 0xFFFF0000)}}));
    ASSERT_TRUE(g_pakFileManager.AddPAK(L"data/pak/kit.pak"));
    const PictureRow pictures[] = {{L"empty.png"}, {L"noise.png"}, {L"good.png"}};
    cTextureList list;
    {
        // The archive is selected only while this scope lasts, so LoadPictures reads these names
        // from it.
        cScopedPAKSelection archive(L"data/pak/kit.pak");
        builder.LoadPictures(list, pictures, cGameProgress(), false);
    }
    // Row 4 names a picture that LoadPictures was never given. Button 3 shows noise.png as its
    // normal look, although its other looks loaded.
    const ComponentRow rows[] = {
        {.base = {.id = 1, .pictures = {L"empty.png"}, .at = {-0.6f, 0.4f}}},
        {.base = {.id = 2, .pictures = {L"noise.png"}, .at = {-0.3f, 0.4f}}},
        {.base = {.id = 3, .kind = KIND_BUTTON, .pictures = {L"noise.png", L"good.png", L"good.png"}, .at = {0.0f, 0.4f}}},
        {.base = {.id = 4, .pictures = {L"never.png"}, .at = {0.3f, 0.4f}}},
    };
    gui->AddMenu(UNLOADED);
    ASSERT_TRUE(builder.Build(UNLOADED, rows));
    gui->ShowMenu(UNLOADED, false, false);
    // All four components, the button included, take the placeholder's size.
    const D3DXVECTOR2 placeholder = GetTextureWorldSize(&g_nullTexture);
    for (int id : {1, 2, 3, 4}) {
        SCOPED_TRACE(id);
        iGUIComponent* c = Component(UNLOADED, id);
        ASSERT_NE(c, nullptr);
        ExpectNear(c->GetSize(), placeholder.x, placeholder.y, "the placeholder's size");
    }
    EXPECT_EQ(Image(UNLOADED, 1)->GetTexture(), &g_nullTexture);
    EXPECT_EQ(Image(UNLOADED, 2)->GetTexture(), &g_nullTexture);

    const unsigned before = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    Draw();
    Draw();
    EXPECT_EQ(dynamic_cast<cButton*>(Component(UNLOADED, 3))->GetDrawEntry().texture, &g_nullTexture);
    // Components 1, 2 and 3 are each counted on both draws, which gives 2 times 3. Component 4's
    // picture was never asked for, so it is not counted.
    EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), before + 2 * 3);
    // Every component draws white at its centre, whether its picture failed to load or was never
    // asked for.
    for (int id : {1, 2, 3, 4}) EXPECT_EQ(Pixel(Component(UNLOADED, id)->GetCenter()), 0xFFFFFFu) << id;
    const std::vector<std::string> log = LogLines();
    std::vector<std::string> named;
    std::copy_if(log.begin(), log.end(), std::back_inserter(named),
                 [](const std::string& line) { return line.rfind("Picture drawn white=", 0) == 0; });
    // Each failed picture is named once, although it is drawn twice and noise.png is used by two
    // components. Neither never.png nor the good picture is named.
    EXPECT_EQ(named, (std::vector<std::string>{"Picture drawn white=data/kit/empty.png (not loaded)",
                                               "Picture drawn white=data/kit/noise.png (not loaded)"}));
    // The list holds the textures LoadPictures loaded, so they are released here.
    list.ReleaseAll();
}

TEST_F(SceneBuilderTest, CloseUpHasItsScreenPictureAndBackButtonBeforeItsRows) {
    gui->AddMenu(CLOSE_UP);
    ASSERT_TRUE(builder.BuildCloseUp(kCloseUp));
    // The three built-in components come before the close-up's own rows.
    EXPECT_EQ(IdsInDrawOrder(CLOSE_UP), (std::vector<int>{0, 1, 2, 664}));
    EXPECT_FALSE(gui->GetMenu(CLOSE_UP)->IsForwardInputOrder());

    cImage* screen = Image(CLOSE_UP, 0);
    ASSERT_NE(screen, nullptr);
    // The screen cover spans the whole screen. It is hidden, black and has no picture.
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_EQ(screen->GetTexture(), &g_nullTexture);
    EXPECT_EQ(screen->GetColor(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    const D3DXVECTOR2 extent = GetScreenWorldSize();
    ExpectNear(screen->GetPosition(), origin.x, origin.y, "screen origin");
    ExpectNear(screen->GetSize(), extent.x, extent.y, "screen size");

    cImage* picture = Image(CLOSE_UP, 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetTexture(), FindTexture(L"data/kit/barrel.png"));
    ExpectNear(picture->GetPosition(), -0.127f, 0.2098f, "picture");

    iGUIComponent* back = Component(CLOSE_UP, 2);
    ASSERT_NE(dynamic_cast<cButton*>(back), nullptr);
    EXPECT_EQ(back->GetEventId(iGUIComponent::EVENT_CLICK), EV_CLOSEUP_CLOSE);
    ExpectNear(back->GetPosition(), 0.0693f, -0.1578f, "back button");
    const D3DXVECTOR2 backSize = GetTextureWorldSize(FindTexture(L"data/mainmenu/travelback0.png"));
    // The back button is sized one texel per screen pixel of its picture.
    ExpectNear(back->GetSize(), backSize.x, backSize.y, "one texel per pixel");

    ASSERT_NE(manager.Find(664), nullptr);
    // The close-up's object records the close-up's menu, not the scene menu.
    EXPECT_EQ(manager.Find(664)->GetMenu(), CLOSE_UP);
}

TEST_F(SceneBuilderTest, PicturePathsLieInTheSceneFolderUnlessTheyNameOne) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* picture;
        const wchar_t* path;
    };
    // The cases show the path rules. A missing trailing slash is added. A picture that names a
    // folder keeps its path. A null or empty folder leaves the name bare. A null picture gives an
    // empty path.
    const Case cases[] = {
        {L"data/kit/", L"a.png", L"data/kit/a.png"},
        {L"data/kit", L"a.png", L"data/kit/a.png"},
        {L"data/kit/", L"data/CHAPTER1/game1/hint.png", L"data/CHAPTER1/game1/hint.png"},
        {nullptr, L"a.png", L"a.png"},
        {L"", L"a.png", L"a.png"},
        {L"data/kit/", nullptr, L""},
    };
    for (const Case& c : cases) {
        // Building a path needs no manager, so a null one is enough here.
        const cSceneBuilder b(c.folder, nullptr);
        EXPECT_EQ(b.PicturePath(c.picture), c.path) << (c.picture ? "picture" : "null picture");
    }
}

TEST_F(SceneBuilderTest, PicturesLoadByTheRecordAndTheCompletedFlag) {
    // The mode decides when a row loads. LOAD_UNLESS_COMPLETED skips the row when completed is
    // true. LOAD_WHILE_BITS_CLEAR needs all its bits clear in sprogress. LOAD_WHILE_BITS_SET needs
    // all its bits set. A row without a mode always loads.
    const PictureRow rows[] = {
        {L"always.png"},
        {L"opaque.png", 23},
        {L"objects.png", 21, LOAD_UNLESS_COMPLETED},
        {L"phase.png", 21, LOAD_WHILE_BITS_CLEAR, 1},
        {L"book.png", 21, LOAD_WHILE_BITS_CLEAR, 2 | 4},
        {L"after.png", 21, LOAD_WHILE_BITS_SET, 1 | 2},
    };
    for (const PictureRow& row : rows)
        ASSERT_TRUE(twtest::WriteSolidPng(m_dir / "data/kit" / std::filesystem::path(row.path), 4, 4, 0xFF000000));

    struct Case {
        int sprogress;
        bool completed;
        std::vector<const wchar_t*> loaded;
    };
    // For example, sprogress 2 clears phase's bit 1, so phase loads. It sets one of book's bits,
    // so book is skipped. It lacks bit 1 of after's 1|2, so after is skipped. Only sprogress 3 has
    // both of after's bits set.
    const Case cases[] = {
        {0, false, {L"always.png", L"opaque.png", L"objects.png", L"phase.png", L"book.png"}},
        {0, true, {L"always.png", L"opaque.png", L"phase.png", L"book.png"}},
        {1, false, {L"always.png", L"opaque.png", L"objects.png", L"book.png"}},
        {4, false, {L"always.png", L"opaque.png", L"objects.png", L"phase.png"}},
        {2, false, {L"always.png", L"opaque.png", L"objects.png", L"phase.png"}},
        {3, true, {L"always.png", L"opaque.png", L"after.png"}},
    };
    for (const Case& c : cases) {
        // Each case starts with a fresh list, so the count shows that no extra picture was loaded.
        cTextureList list;
        cGameProgress record;
        record.sprogress = c.sprogress;
        builder.LoadPictures(list, rows, record, c.completed);
        EXPECT_EQ(list.GetCount(), static_cast<int>(c.loaded.size())) << "sprogress " << c.sprogress;
        // Find gives the placeholder for a path the list did not load.
        for (const wchar_t* picture : c.loaded)
            EXPECT_NE(list.Find((std::wstring(kFolder) + picture).c_str()), &g_nullTexture)
                << "sprogress " << c.sprogress << " completed " << c.completed;
        list.ReleaseAll();
    }
}

TEST_F(SceneBuilderTest, RowsThatCannotBeBuiltAreReportedByModuleAndLine) {
    struct Case {
        const char* what;
        void (*act)(cHiddenObjectManager& manager);
        int line;
    };
    // No object 77 is ever registered, so this part has no main object to attach to.
    static const ObjectRow kOrphanPart[] = {{.id = 7, .partOf = 77, .picture = L"heart2.png"}};
    static const EmitterRow kNoPreset{.preset = nullptr};
    const Case cases[] = {
        {"a menu that does not exist",
         [](cHiddenObjectManager& m) { EXPECT_FALSE(cSceneBuilder(kFolder, &m).Build(MENU + 50, kRows)); }, 61},
        {"an object row without a manager",
         [](cHiddenObjectManager&) { EXPECT_EQ(cSceneBuilder(kFolder, nullptr).BuildObject(MENU, kFirstBlock[0]), nullptr); },
         171},
        {"a part whose main object is unknown",
         [](cHiddenObjectManager& m) { EXPECT_EQ(cSceneBuilder(kFolder, &m).BuildObject(MENU, kOrphanPart[0]), nullptr); },
         199},
        {"an emitter row without a preset",
         [](cHiddenObjectManager& m) {
             const ComponentRow row{.base = {.id = 5, .kind = KIND_PARTICLES}, .emitter = &kNoPreset};
             EXPECT_EQ(cSceneBuilder(kFolder, &m).BuildRow(MENU, row), nullptr);
         },
         112},
        {"twins without objects",
         [](cHiddenObjectManager& m) {
             const ComponentRow row{.base = {.id = 6}, .copy = COPY_TWINS};
             EXPECT_EQ(cSceneBuilder(kFolder, &m).BuildRow(MENU, row), nullptr);
         },
         226},
    };
    for (const Case& c : cases) {
        // Each failing case must add exactly one report from cSceneBuilder at the position the
        // case names.
        const int before = Errors("cSceneBuilder", c.line);
        c.act(manager);
        EXPECT_EQ(Errors("cSceneBuilder", c.line), before + 1) << c.what;
    }
    // None of the failed builds left anything registered. The builder made without a manager never
    // touches this one.
    EXPECT_EQ(manager.CountRegistered(), 0);
}

}  // namespace
