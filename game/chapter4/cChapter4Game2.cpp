#include "game/chapter4/cChapter4Game2.h"

#include <iterator>

#include "game/chapter4/Chapter4Ids.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSpotDifference.h"
#include "game/play/sceneRows.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G2 = cChapter4Game2;

const wchar_t kFolder[] = L"data/chapter4/game2/";
const char kModule[] = "cChapter4Game2";
constexpr int kLineFoundHintMissing = 377;
// A drawn object whose twin is not registered is skipped; a twin id below 0 ends the draw.
constexpr TwinReport kTwinReport{.module = kModule, .missingLine = 336, .negativeLine = 330};

// In the order Load reads them; every one with transparency.
constexpr PictureRow kPictures[] = {
    {L"back0.png"},      {L"back1.png"},      {L"back2.png"},     {L"border.png"},     {L"smoke64.png"},
    {L"bracelet0c.png"}, {L"bracelet0u.png"}, {L"crack0.png"},    {L"ravenc.png"},     {L"ravenu.png"},
    {L"coin0.png"},      {L"hand0c.png"},     {L"hand0u.png"},    {L"earring.png"},    {L"amuletc.png"},
    {L"amuletu.png"},    {L"bracelet1c.png"}, {L"bracelet1u.png"}, {L"blood.png"},     {L"web0.png"},
    {L"web1.png"},       {L"key0.png"},       {L"bone0c.png"},    {L"bone0u.png"},     {L"knifec.png"},
    {L"knifeu.png"},     {L"spider.png"},     {L"spearhead.png"}, {L"bug0.png"},       {L"meerkatc.png"},
    {L"meerkatu.png"},   {L"eye.png"},        {L"rock0.png"},     {L"hollow.png"},     {L"branch.png"},
    {L"skull0c.png"},    {L"skull0u.png"},    {L"crack1.png"},    {L"mushroom.png"},   {L"hint.png"},
    {L"eyes.png"},       {L"mosquito.png"},
};
static_assert(std::size(kPictures) == 42);

// ---- the objects of the upper copy; the builder makes their twins in the lower one ----

// Picture sides in world units (32 and 64 pixels): the clicks land a little inside them.
constexpr float kSmall = 0.0616f;
constexpr float kMedium = 0.1232f;
constexpr float kHitInset = 0.01f;
constexpr Point kM{kMedium, kMedium};
constexpr Point kS{kSmall, kSmall};

// An unnamed object (the panel only counts) at its top-left whose clicks land inside its picture's box.
constexpr ObjectRow Thing(int id, const wchar_t* picture, const wchar_t* found, Point at, Point size) {
    return WithHit(ObjectRow{.id = id, .layer = 1, .picture = picture, .found = found, .at = at},
                   Inset(at, size, kHitInset));
}
// The ones whose clicks take the whole picture.
constexpr ObjectRow Whole(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    return ObjectRow{.id = id, .layer = 1, .picture = picture, .found = found, .at = at};
}

// The first web stands centred at its point, its clicks inside its picture's box round it.
constexpr Point kWebCentre{-0.3089f, 0.4744f};
constexpr float kWebHalf = kMedium / 2 - kHitInset;
constexpr ObjectRow kWeb = WithHint(
    WithHit(Centred(ObjectRow{.id = 109, .layer = 1, .picture = L"web0.png", .at = kWebCentre}),
            {kWebCentre.x - kWebHalf, kWebCentre.y + kWebHalf, kWebCentre.x + kWebHalf, kWebCentre.y - kWebHalf}),
    {-0.3031f, 0.5071f});

constexpr ObjectRow kObjects[] = {
    Thing(100, L"bracelet0c.png", L"bracelet0u.png", {-0.47f, 0.28f}, kM),
    Whole(101, L"crack0.png", nullptr, {-0.30f, 0.26f}),
    Thing(102, L"ravenc.png", L"ravenu.png", {-0.16f, 0.55f}, kM),
    Thing(103, L"coin0.png", nullptr, {-0.46f, 0.40f}, kS),
    Thing(104, L"hand0c.png", L"hand0u.png", {0.41f, 0.55f}, kM),
    Thing(105, L"earring.png", nullptr, {-0.46f, 0.55f}, kS),
    Thing(106, L"amuletc.png", L"amuletu.png", {-0.02f, 0.55f}, kM),
    Thing(107, L"bracelet1c.png", L"bracelet1u.png", {0.45f, 0.22f}, kM),
    Whole(108, L"blood.png", nullptr, {-0.14f, 0.24f}),
    kWeb,
    Thing(110, L"web1.png", nullptr, {0.0f, 0.25f}, kM),
    Thing(111, L"key0.png", nullptr, {0.55f, 0.55f}, kS),
    Thing(112, L"bone0c.png", L"bone0u.png", {0.12f, 0.55f}, kM),
    Thing(113, L"knifec.png", L"knifeu.png", {-0.16f, 0.40f}, kM),
    Thing(114, L"spider.png", nullptr, {-0.235f, 0.55f}, kS),
    Whole(115, L"spearhead.png", nullptr, {0.17f, 0.22f}),
    Thing(116, L"bug0.png", nullptr, {-0.01f, 0.40f}, kS),
    WithHint(Thing(117, L"meerkatc.png", L"meerkatu.png", {0.70f, 0.31f}, {kSmall, kMedium}), {0.7429f, 0.2637f}),
    Thing(118, L"eye.png", nullptr, {0.24f, 0.38f}, kS),
    Thing(G2::ROCK, L"rock0.png", nullptr, {0.47f, 0.40f}, kM),
    WithHint(Thing(120, L"hollow.png", nullptr, {-0.24f, 0.44f}, kS), {-0.2213f, 0.4118f}),
    Thing(121, L"branch.png", nullptr, {0.63f, 0.40f}, {kMedium, kSmall}),
    Whole(122, L"skull0c.png", L"skull0u.png", {0.08f, 0.40f}),
    WithHint(Thing(123, L"crack1.png", nullptr, {-0.35f, 0.37f}, {kMedium, kSmall}), {-0.2868f, 0.3387f}),
    Whole(124, L"mushroom.png", nullptr, {0.27f, 0.28f}),
};
static_assert(std::size(kObjects) == G2::PAIRS);

// The branch's point is given for its lower twin; the upper one points at it moved up.
constexpr int kBranch = 121;
constexpr Point kBranchTwinHint{0.6919f, -0.2069f};

// ---- emitters ----

// Two smokes rise in each copy, a white one on the left and a grey one on the right; the mosquitoes
// dance round the points of their shape.
const EmitterSpec kWhiteSmoke{L"smoke64.png", {0.015f, 0.015f}, {-0.3329f, 0.2271f}, {3.5f, 4.0f}, {0.015f, 0.025f},
                              {0.03f, 0.05f}, {-0.006f, 0.03f}, {0.003f, 0.07f},      {0.1f, 0.1f}, 0.0f,
                              14,             0,                {1.0f, 1.0f},         {1.0f, 1.0f}, {1.0f, 1.0f},
                              256,            true};
const EmitterSpec kGreySmoke{L"smoke64.png", {0.015f, 0.015f}, {0.4407f, 0.3464f}, {3.0f, 3.5f}, {0.015f, 0.025f},
                             {0.03f, 0.05f}, {0.003f, 0.03f},  {0.006f, 0.07f},    {0.1f, 0.1f}, 0.0f,
                             11,             0,                {0.8f, 0.9f},       {0.8f, 0.9f}, {0.8f, 0.9f},
                             256,            true};
const EmitterSpec kMosquito{L"mosquito.png", {0.0f, 0.0f},       {0.0f, 0.0f},     {1.5f, 2.5f}, {0.005f, 0.007f},
                            {0.009f, 0.01f}, {-0.016f, -0.016f}, {0.016f, 0.016f}, {0.2f, 0.2f}, 0.0f,
                            4,               0,                  {1.0f, 1.0f},     {1.0f, 1.0f}, {1.0f, 1.0f},
                            256,             true};

const EmitterRow kWhiteSmokeRow{.preset = &kWhiteSmoke};
// The lower copy's white smoke has an origin of its own, not the upper one moved down.
const EmitterRow kWhiteSmokeLowerRow{.preset = &kWhiteSmoke, .origin = {-0.3329f, -0.3483f}, .ownOrigin = true};
const EmitterRow kGreySmokeRow{.preset = &kGreySmoke};
const EmitterRow kMosquitoRow{
    .preset = &kMosquito, .shapeFile = L"data/misc/emitters3", .shapeSection = L"emitter68"};

// The smoke is drawn faint and unfiltered; the mosquitoes filtered.
constexpr float kSmokeAlpha = 0.4f;
ComponentRow Smoke(int id, const EmitterRow* emitter, eCopy copy) {
    ComponentRow row = Emitter(id, KIND_PARTICLES, 1000, emitter);
    row.base.alpha = kSmokeAlpha;
    row.copy = copy;
    return row;
}
ComponentRow Mosquitoes(int id, eCopy copy) {
    ComponentRow row = Emitter(id, KIND_SHAPE, 1000, &kMosquitoRow);
    row.base.filter = true;
    row.copy = copy;
    return row;
}

// ---- the scene menu ----

const ComponentRow kRows[] = {
    HalfTile(1, L"back0.png", 0, COPY_UPPER),
    HalfTile(2, L"back1.png", 1, COPY_UPPER),
    HalfTile(3, L"back2.png", 2, COPY_UPPER),
    HalfTile(11, L"back0.png", 0, COPY_DRAWN),
    HalfTile(12, L"back1.png", 1, COPY_DRAWN),
    HalfTile(13, L"back2.png", 2, COPY_DRAWN),
    {.base = Picture(G2::BORDER, 1000, L"border.png", {-0.5061f, 0.0135f})},
    {.objects = kObjects},
    {.objects = kObjects, .copy = COPY_TWINS},
    Smoke(G2::SMOKE_LOWER, &kWhiteSmokeLowerRow, COPY_UPPER),
    Smoke(G2::SMOKE, &kWhiteSmokeRow, COPY_UPPER),
    Smoke(G2::GREY_SMOKE, &kGreySmokeRow, COPY_UPPER),
    Smoke(G2::GREY_SMOKE_LOWER, &kGreySmokeRow, COPY_MOVED),
    // Written in the upper copy; Load moves it down with equal chance.
    {.base = Hit(Picture(G2::BONUS_SPOT, -CHAPTER4_GAME2_INDEX, L"hint.png", {0.0866f, 0.1174f}),
                 {0.0847f, 0.1097f, 0.1482f, 0.0693f})},
    {.base = Picture(G2::EYES, 1000, L"eyes.png", {0.2694f, 0.4754f})},
    {.base = Picture(G2::EYES_LOWER, 1000, L"eyes.png", {0.2694f, 0.4754f}), .copy = COPY_MOVED},
    Mosquitoes(G2::MOSQUITOES, COPY_UPPER),
    Mosquitoes(G2::MOSQUITOES_LOWER, COPY_DRAWN),
};

// Both eyes blink together: hidden 2 s, 0.17 s in, shown 0.1 s, 0.17 s out, 0.1 s gap.
constexpr cBlinkLoop kEyes[] = {
    {.menu = MENU_CHAPTER4_GAME2,
     .component = G2::EYES,
     .events = {EV_CHAPTER4_GAME2_EYES_FIRST, EV_CHAPTER4_GAME2_EYES_FIRST + 1, EV_CHAPTER4_GAME2_EYES_FIRST + 2,
                EV_CHAPTER4_GAME2_EYES_FIRST + 3, EV_CHAPTER4_GAME2_EYES_FIRST + 4},
     .waitMin = 2.0f,
     .waitMax = 2.0f,
     .fade = 0.17f,
     .fadeStep = 0.1f,
     .hold = 0.1f,
     .gap = 0.1f,
     .twin = G2::EYES_LOWER},
};

// The spot-the-difference order with the smoke and the mosquitoes started after the name plate.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_MUSIC, ANNOUNCE_MODE,     ANNOUNCE_PANEL,       ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE,    ANNOUNCE_SHOW,        ANNOUNCE_NAME_PLATE,
                                   ANNOUNCE_EMITTERS, ANNOUNCE_SELECTION, ANNOUNCE_FOUND_HINTS, ANNOUNCE_SET_UP};

const cSceneDesc kDesc = cSpotDifference::LevelDesc(cSceneDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER4_INDEX,
    .game = CHAPTER4_GAME2_INDEX,
    .cartridge = CART_CHAPTER4_GAME2,
    .menu = MENU_CHAPTER4_GAME2,
    .folder = kFolder,
    .archive = L"data/pak/game42.pak",
    .pictures = kPictures,
    .stage = CHAPTER4_GAME2_INDEX,
    .panel = 1,
    .back = TAG_CHAPTER4_BACK_HUB,
    .exit = EV_CHAPTER4_TO_HUB,
    .music = {.tracks = {300105, 300104, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER4_AMBIENCE11},
    .emitters = Ids(G2::SMOKE_LOWER, G2::SMOKE, G2::GREY_SMOKE, G2::GREY_SMOKE_LOWER, G2::MOSQUITOES,
                    G2::MOSQUITOES_LOWER),
    .announce = kAnnounce,
    .completion = kCompleteModel34,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G2::BONUS_SPOT,
    .box = {.textSize = {0.26f, 0.65f}, .textPosition = {-0.761f, 0.3f}, .counterY = -0.16f},
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
});

// The bonus spot is written in the upper copy.
const SpotDifferenceDraw kDraw{.perCopy = G2::DIFFERENCES_PER_COPY,
                               .forced = {G2::FORCED[0], G2::FORCED[1], G2::FORCED[2], G2::FORCED[3]},
                               .alsoForced = G2::ROCK,
                               .twinReport = kTwinReport,
                               .eyes = kEyes,
                               .bonusSpotInLowerCopy = false};

}  // namespace

cChapter4Game2::cChapter4Game2() : cSpotDifferenceLevel(kDesc, kDraw) {}

cChapter4Game2::~cChapter4Game2() = default;

const cSceneDesc& cChapter4Game2::Desc() { return kDesc; }

void cChapter4Game2::BuildScene() {
    const cSpotDifference copies;
    const D3DXVECTOR2 lower(kBranchTwinHint.x, kBranchTwinHint.y);
    const D3DXVECTOR2 none(0.0f, 0.0f);
    if (cHiddenObject* twin = m_manager.Find(kBranch + cSpotDifference::TWIN_STEP))
        twin->SetHintTarget(lower, none, false, false);
    if (cHiddenObject* branch = m_manager.Find(kBranch))
        branch->SetHintTarget(lower - copies.GetCopyOffset(), none, false, false);
    cSpotDifferenceLevel::BuildScene();
}

