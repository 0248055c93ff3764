#include "game/chapter5/cChapter5Game3.h"

#include <array>
#include <iterator>

#include "engine/core/easing.h"
#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/play/cSceneMenu.h"
#include "game/play/cSpotDifference.h"
#include "game/play/sceneRows.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G3 = cChapter5Game3;

const wchar_t kFolder[] = L"data/chapter5/game3/";
const char kModule[] = "cChapter5Game3";
// The reports of this scene keep their numbers, so a log reads the same on every build.
constexpr int kLineLowerTwinMissing = 1351;
constexpr int kLineNegativeTwin = 1372;
constexpr int kLineUpperTwinMissing = 1387;
constexpr int kLineFoundHintMissing = 1413;

// In the order Load reads them; the two night skies are opaque.
constexpr PictureRow kPictures[] = {
    {L"bg0.png", 23},    {L"bg1.png", 23},    {L"moonbg.png"},   {L"clouds.png"},   {L"back0.png"},
    {L"back1.png"},      {L"back2.png"},      {L"border.png"},   {L"shovelc.png"},  {L"shovelu.png"},
    {L"fencec.png"},     {L"fenceu.png"},     {L"sword.png"},    {L"ring.png"},     {L"moon.png"},
    {L"comet.png"},      {L"comet2.png"},     {L"leaves.png"},   {L"werewolf.png"}, {L"dog.png"},
    {L"horsec.png"},     {L"horseu.png"},     {L"hand0c.png"},   {L"hand0u.png"},   {L"gstone0.png"},
    {L"web0.png"},       {L"cross0.png"},     {L"skull.png"},    {L"owlc.png"},     {L"owlu.png"},
    {L"medc.png"},       {L"medu.png"},       {L"catc.png"},     {L"catu.png"},     {L"crow0.png"},
    {L"cross1.png"},     {L"hand1.png"},      {L"mapc.png"},     {L"mapu.png"},     {L"dragonc.png"},
    {L"dragonu.png"},    {L"lion.png"},       {L"rope.png"},     {L"ghost.png"},    {L"ghost1.png"},
    {L"heart.png"},      {L"rat.png"},        {L"cross2.png"},   {L"flash.png"},    {L"b00.png"},
    {L"b01.png"},        {L"b02.png"},        {L"b03.png"},      {L"b04.png"},      {L"b10.png"},
    {L"b11.png"},        {L"b12.png"},        {L"b20.png"},      {L"b21.png"},      {L"b22.png"},
    {L"b23.png"},        {L"hint.png"},
};
static_assert(std::size(kPictures) == 62);

// ---- the sky and the background of both copies ----

constexpr float kDegree = 3.14159265f / 180.0f;

// A shooting star: faint and turned, its light added to what lies below; it flies from Activate on.
constexpr ComponentRow Star(int id, float scale, float degrees) {
    return ComponentRow{
        .base = Turned(Alpha0(Unfiltered(Picture(id, 1000, L"comet2.png", {0.0f, 0.0f}, {scale, scale}))),
                       degrees * kDegree),
        .states = kRenderGlow};
}
// A strip of the sky with its top-left at a back-buffer pixel.
constexpr ComponentSpec AtPixel(ComponentSpec row) {
    row.place = PLACE_AT_PIXEL;
    return row;
}
constexpr ComponentRow Sky(int id, const wchar_t* picture, int pixelX, eCopy copy) {
    return ComponentRow{.base = AtPixel(Picture(id, 1000, picture, {static_cast<float>(pixelX), 0.0f})),
                        .copy = copy};
}
constexpr ComponentRow Clouds(int id, eCopy copy) {
    return ComponentRow{
        .base = AtPixel(Unfiltered(Picture(id, 1000, L"clouds.png", {140.0f, 10.0f}, {1.289f, 1.289f}))),
        .states = kRenderScroll,
        .copy = copy};
}
constexpr ComponentRow MoonGlow(int id, eCopy copy) {
    return ComponentRow{.base = Centred(Picture(id, 1000, L"moonbg.png", {-0.1145f, 0.4686f})), .copy = copy};
}

// The three frame animations (a count is that many frames of the picture in a row).
constexpr Frame kFramesA[] = {{L"b00.png", 1}, {L"b01.png", 1}, {L"b02.png", 2}, {L"b03.png", 1}, {L"b04.png", 1},
                              {L"b03.png", 1}, {L"b04.png", 2}, {L"b03.png", 1}, {L"b02.png", 1}, {L"b03.png", 1},
                              {L"b04.png", 1}, {L"b03.png", 1}, {L"b02.png", 1}, {L"b01.png", 3}, {L"b00.png", 1}};
constexpr Frame kFramesB[] = {{L"b10.png", 1}, {L"b11.png", 1}, {L"b10.png", 1}, {L"b11.png", 5},
                              {L"b12.png", 1}, {L"b11.png", 3}, {L"b12.png", 1}, {L"b11.png", 1}};
constexpr Frame kFramesC[] = {{L"b20.png", 1}, {L"b21.png", 1}, {L"b20.png", 1}, {L"b21.png", 3},
                              {L"b22.png", 1}, {L"b23.png", 3}, {L"b22.png", 1}, {L"b21.png", 1}};
constexpr float kFramesSeconds = 4.0f;

constexpr ComponentRow Frames(int id, std::span<const Frame> frames, Point centre, eCopy copy) {
    return ComponentRow{.base = {.id = id,
                                 .kind = KIND_FRAMES,
                                 .layer = 0,
                                 .pictures = {frames.front().picture},
                                 .filter = true,
                                 .place = PLACE_CENTRED,
                                 .at = centre,
                                 .sizeMode = SIZE_S,
                                 .frames = frames,
                                 .duration = kFramesSeconds,
                                 .looping = true},
                        .copy = copy};
}
constexpr Point kFramesACentre{-0.1607f, 0.407f};
constexpr Point kFramesBCentre{0.5206f, 0.4455f};
constexpr Point kFramesCCentre{0.1087f, -0.205f};

// Everything drawn before the objects, in the order it is made. The bg1 strips and the moon glows
// share their ids.
constexpr ComponentRow kBackground[] = {
    Sky(333, L"bg0.png", 140, COPY_UPPER),
    Sky(334, L"bg0.png", 140, COPY_DRAWN),
    Star(G3::STAR_UPPER[0], 1.0f, 12.0f),
    Star(G3::STAR_UPPER[1], 0.75f, 15.0f),
    Star(G3::STAR_UPPER[2], 0.75f, 18.0f),
    Star(G3::STAR_UPPER[3], 0.75f, 21.0f),
    Sky(335, L"bg1.png", 652, COPY_UPPER),
    Sky(336, L"bg1.png", 652, COPY_DRAWN),
    Star(G3::STAR_LOWER[0], 1.0f, 12.0f),
    Star(G3::STAR_LOWER[1], 0.75f, 15.0f),
    Star(G3::STAR_LOWER[2], 0.75f, 18.0f),
    Star(G3::STAR_LOWER[3], 0.75f, 21.0f),
    MoonGlow(335, COPY_UPPER),
    MoonGlow(336, COPY_MOVED),
    Clouds(G3::CLOUDS, COPY_UPPER),
    Clouds(G3::CLOUDS_LOWER, COPY_DRAWN),
    HalfTile(1, L"back0.png", 0, COPY_UPPER),
    HalfTile(11, L"back0.png", 0, COPY_DRAWN),
    HalfTile(2, L"back1.png", 1, COPY_UPPER),
    HalfTile(12, L"back1.png", 1, COPY_DRAWN),
    HalfTile(3, L"back2.png", 2, COPY_UPPER),
    HalfTile(13, L"back2.png", 2, COPY_DRAWN),
    {.base = Picture(G3::BORDER, 1000, L"border.png", {-0.5061f, 0.0135f})},
    Frames(G3::FRAMES_A, kFramesA, kFramesACentre, COPY_UPPER),
    Frames(G3::FRAMES_B, kFramesB, kFramesBCentre, COPY_UPPER),
    Frames(G3::FRAMES_C, kFramesC, kFramesCCentre, COPY_UPPER),
    Frames(G3::FRAMES_A_TWIN, kFramesA, kFramesACentre, COPY_MOVED),
    Frames(G3::FRAMES_B_TWIN, kFramesB, kFramesBCentre, COPY_MOVED),
    // Moved up into the upper copy by BuildScene.
    Frames(G3::FRAMES_C_TWIN, kFramesC, kFramesCCentre, COPY_UPPER),
};

// ---- the objects of the upper copy; each is followed by its twin in the lower one ----

// An unnamed object (the panel only counts) at its top-left, clicked inside its rectangle; its twin's
// group is the next one.
constexpr ObjectRow Thing(int id, const wchar_t* picture, const wchar_t* found, Point at, Rect hit, int group = 0) {
    return WithHit(ObjectRow{.id = id, .group = group, .layer = 1, .picture = picture, .found = found, .at = at,
                             .twinGroup = group + 1},
                   hit);
}

constexpr ObjectRow kObjects[] = {
    WithHint(Thing(100, L"shovelc.png", L"shovelu.png", {0.3262f, 0.1491f}, {0.3551f, 0.1107f, 0.4417f, 0.0029f}),
             {0.3974f, 0.0548f}),
    WithHint(Thing(101, L"fencec.png", L"fenceu.png", {-0.5571f, 0.4013f}, {-0.5052f, 0.407f, -0.4397f, 0.3281f}),
             {-0.4705f, 0.3705f}),
    Thing(103, L"sword.png", nullptr, {0.5937f, 0.1068f}, {0.6495f, 0.0799f, 0.7669f, 0.0087f}),
    Thing(104, L"moon.png", nullptr, {-0.1126f, 0.4686f}, {-0.1222f, 0.4802f, -0.0799f, 0.4321f}),
    WithHint(Thing(105, L"comet.png", nullptr, {0.5264f, 0.5764f}, {0.5302f, 0.5783f, 0.6168f, 0.5437f}),
             {0.5494f, 0.5571f}),
    Thing(106, L"leaves.png", nullptr, {0.1607f, 0.5591f}, {0.1703f, 0.5687f, 0.2704f, 0.4936f}),
    Thing(107, L"werewolf.png", nullptr, {0.1491f, 0.3897f}, {0.1434f, 0.3878f, 0.2184f, 0.2781f}, G3::CREATURES),
    Thing(108, L"dog.png", nullptr, {-0.1607f, 0.3628f}, {-0.1607f, 0.3647f, -0.0991f, 0.3127f}, G3::CREATURES),
    Thing(109, L"horsec.png", L"horseu.png", {-0.0702f, 0.4167f}, {-0.0568f, 0.3955f, 0.0395f, 0.3301f},
          G3::CREATURES),
    Thing(110, L"hand0c.png", L"hand0u.png", {-0.1511f, 0.1434f}, {-0.1491f, 0.1376f, -0.0972f, 0.0587f}),
    Thing(111, L"gstone0.png", nullptr, {0.6922f, 0.3243f}, {0.6903f, 0.3281f, 0.7557f, 0.2281f}),
    WithHint(Thing(112, L"web0.png", nullptr, {0.5533f, 0.2588f}, {0.5552f, 0.2511f, 0.6053f, 0.1761f}),
             {0.5879f, 0.2223f}),
    Thing(113, L"cross0.png", nullptr, {-0.1973f, 0.357f}, {-0.2011f, 0.3531f, -0.1665f, 0.3089f},
          G3::LOWER_CROSSES - 1),
    Thing(114, L"skull.png", nullptr, {-0.3551f, 0.2184f}, {-0.3281f, 0.1973f, -0.2608f, 0.1318f}),
    WithHint(Thing(115, L"owlc.png", L"owlu.png", {-0.409f, 0.407f}, {-0.4128f, 0.409f, -0.3551f, 0.3185f}),
             {-0.382f, 0.3685f}),
    Thing(116, L"medc.png", L"medu.png", {-0.3204f, 0.4956f}, {-0.3224f, 0.4667f, -0.2588f, 0.3974f}),
    Thing(117, L"crow0.png", nullptr, {0.6091f, 0.407f}, {0.6168f, 0.3936f, 0.6707f, 0.3185f}),
    Thing(118, L"cross1.png", nullptr, {0.0606f, 0.3589f}, {0.051f, 0.3551f, 0.0953f, 0.3089f},
          G3::LOWER_CROSSES - 1),
    WithHint(Thing(119, L"catc.png", L"catu.png", {-0.3339f, 0.2877f}, {-0.2415f, 0.2165f, -0.1588f, 0.1241f}),
             {-0.1934f, 0.1703f}),
    Thing(120, L"hand1.png", nullptr, {0.2531f, 0.511f}, {0.2531f, 0.4936f, 0.3127f, 0.4167f}),
    Thing(G3::MAP_PIECE, L"mapc.png", L"mapu.png", {-0.4417f, 0.0606f}, {-0.4244f, 0.0606f, -0.3358f, 0.001f}),
    Thing(122, L"lion.png", nullptr, {0.6899f, 0.2415f}, {0.7111f, 0.2184f, 0.7669f, 0.1491f}),
    WithHint(Thing(123, L"dragonc.png", L"dragonu.png", {-0.0106f, 0.3358f}, {0.0029f, 0.3185f, 0.0991f, 0.2569f}),
             {0.0452f, 0.2954f}),
    Thing(124, L"rope.png", nullptr, {0.0625f, 0.5437f}, {0.0587f, 0.5456f, 0.0953f, 0.4224f}),
    Thing(125, L"ghost.png", nullptr, {0.4648f, 0.3512f}, {0.484f, 0.3589f, 0.5668f, 0.2511f}),
    Thing(126, L"ghost1.png", nullptr, {0.6899f, 0.4821f}, {0.6861f, 0.4436f, 0.7534f, 0.3243f}),
    Thing(127, L"heart.png", nullptr, {0.5494f, 0.4167f}, {0.5533f, 0.4147f, 0.5956f, 0.3666f}),
    WithHint(Thing(128, L"rat.png", nullptr, {-0.128f, 0.1626f}, {-0.0953f, 0.1472f, -0.0241f, 0.0933f}),
             {-0.0664f, 0.1241f}),
    Thing(129, L"cross2.png", nullptr, {0.4802f, 0.4513f}, {0.4763f, 0.4609f, 0.5167f, 0.3916f}),
    Thing(131, L"flash.png", nullptr, {-0.4802f, 0.2896f}, {-0.4705f, 0.2762f, -0.4263f, 0.1953f}),
};
static_assert(std::size(kObjects) == G3::OBJECTS_PER_COPY);

// The ring stands between the fence and the sword, in both copies, but is not registered.
constexpr ComponentSpec kRing =
    Hit(Picture(G3::RING, 1, L"ring.png", {0.0433f, 0.1684f}), {0.0452f, 0.1722f, 0.0741f, 0.1338f});
constexpr ComponentSpec Clickable(ComponentSpec row, int id) {
    row.id = id;
    row.click = EV_OBJECT_CLICKED;
    return row;
}
constexpr ComponentRow kRingRows[] = {
    {.base = Clickable(kRing, G3::RING)},
    {.base = Clickable(kRing, G3::RING + cSpotDifference::TWIN_STEP), .copy = COPY_MOVED},
};
constexpr size_t kRingAfter = 2;  // objects made before the ring

// Written in the upper copy; Load moves it down with equal chance.
constexpr ComponentRow kBonusSpot{
    .base = Hit(Picture(G3::BONUS_SPOT, -CHAPTER5_GAME3_INDEX, L"hint.png", {0.5668f, 0.2877f}),
                {0.5899f, 0.2858f, 0.6591f, 0.2415f})};

constexpr size_t kRowCount = std::size(kBackground) + 2 * std::size(kObjects) + std::size(kRingRows) + 1;

// The menu's rows: the background, each object followed by its twin (the ring among them), the spot.
constexpr std::array<ComponentRow, kRowCount> kRows = [] {
    std::array<ComponentRow, kRowCount> rows{};
    size_t n = 0;
    for (const ComponentRow& row : kBackground) rows[n++] = row;
    for (size_t i = 0; i < std::size(kObjects); ++i) {
        if (i == kRingAfter)
            for (const ComponentRow& row : kRingRows) rows[n++] = row;
        const std::span<const ObjectRow> one(&kObjects[i], 1);
        rows[n++] = ComponentRow{.objects = one};
        rows[n++] = ComponentRow{.objects = one, .copy = COPY_TWINS};
    }
    rows[n++] = kBonusSpot;
    return rows;
}();

// The clouds of both copies drift to the left.
constexpr ScrollRow kScrolls[] = {{G3::CLOUDS, {-0.02f, 0.0f}}, {G3::CLOUDS_LOWER, {-0.02f, 0.0f}}};

// ---- the shooting stars ----

struct StarRow {
    float peak;          // alpha at half the flight
    Point velocity;      // per second
    float waitMin, waitMax;  // before the next flight
};
constexpr StarRow kStars[G3::STAR_PAIRS] = {
    {0.45f, {-0.7f, -0.15f}, 4.0f, 8.0f},
    {0.35f, {-0.7f, -0.18f}, 4.0f, 8.0f},
    {0.28f, {-0.7f, -0.21f}, 3.0f, 7.0f},
    {0.28f, {-0.7f, -0.24f}, 3.0f, 7.0f},
};
constexpr float kStarSeconds = 1.1f;
constexpr float kStarMoveStep = 0.04f;
constexpr Point kStarStartX{0.0f, 1.1f};
constexpr Point kStarStartY{0.55f, 0.65f};

int StarStart(int pair) { return EV_CHAPTER5_GAME3_STAR_FIRST + 2 * pair; }

// ---- the frame ----

// The mode before the panel, the music after the menu is shown, the name plate, the clouds; the stars
// start before the selection.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_MODE,  ANNOUNCE_PANEL, ANNOUNCE_BACK,       ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,  ANNOUNCE_MUSIC,      ANNOUNCE_NAME_PLATE,
                                   ANNOUNCE_SCROLL, ANNOUNCE_SET_UP, ANNOUNCE_SELECTION, ANNOUNCE_FOUND_HINTS};

// Marked completed at the last arrival; once the island map is closed the selection is emptied and
// saved before the posts, and the second cursor stops before the save.
constexpr eCompleteStep kCompletion[] = {COMPLETE_MARK,     COMPLETE_MAP_GATE, COMPLETE_CLEAR_SAVE,
                                         COMPLETE_INACTIVE, COMPLETE_PROGRESS, COMPLETE_STAGE,
                                         COMPLETE_AUX_FREEZE, COMPLETE_SAVE_ALL};

const cSceneDesc kDesc = cSpotDifference::LevelDesc(cSceneDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER5_INDEX,
    .game = CHAPTER5_GAME3_INDEX,
    .cartridge = CART_CHAPTER5_GAME3,
    .menu = MENU_CHAPTER5_GAME3,
    .folder = kFolder,
    .archive = L"data/pak/game53.pak",
    .pictures = kPictures,
    .stage = CHAPTER5_GAME3_INDEX,
    .panel = 1,
    .back = TAG_CHAPTER5_BACK_ISS,
    // Back to the hub once the three levels of the interlude hub are done; else to that hub.
    .exitRule = {.whenDone = EV_CHAPTER5_TO_HUB,
                 .otherwise = EV_CHAPTER5_TO_ISS,
                 .games = Ids(CHAPTER5_GAME3_INDEX, CHAPTER5_GAME4_INDEX, CHAPTER5_GAME5_INDEX)},
    .music = {.tracks = {300105, 300104, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER5_NIGHT_AMBIENCE},
    .scrolls = kScrolls,
    .announce = kAnnounce,
    .findOrder = kFindMapFirst,
    .completion = kCompletion,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G3::BONUS_SPOT,
    .mapPieces = Ids(G3::MAP_PIECE, G3::MAP_PIECE + cSpotDifference::TWIN_STEP),
    .mapLocation = CHAPTER5_GAME3_INDEX,
    .box = {.textSize = {0.26f, 0.65f}, .textPosition = {-0.761f, 0.3f}, .counterY = -0.193f},
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
});

constexpr cSceneMenu kScene{MENU_CHAPTER5_GAME3};

}  // namespace

cChapter5Game3::cChapter5Game3() : cHiddenObjectScene(kDesc) {}

cChapter5Game3::~cChapter5Game3() = default;

const cSceneDesc& cChapter5Game3::Desc() { return kDesc; }

void cChapter5Game3::BuildScene() {
    const cSpotDifference copies;
    cGUIMenu* menu = kScene.Get();
    // The third animation stands in the lower copy; its twin lies that far above it.
    copies.MoveToOtherCopy(menu ? menu->GetComponent(FRAMES_C_TWIN) : nullptr, false);
    copies.PlaceBonusSpot(menu ? menu->GetComponent(BONUS_SPOT) : nullptr, false);
    for (int id = EV_CHAPTER5_GAME3_STAR_FIRST; id <= EV_CHAPTER5_GAME3_STAR_LAST; ++id) m_kit.Own(id);
}

void cChapter5Game3::ResetMembers() {
    for (bool& flying : m_starFlying) flying = false;
}

void cChapter5Game3::SetUpFromState() {
    for (int pair = 0; pair < STAR_PAIRS; ++pair) {
        if (STAR_FIRST_DELAY[pair] < 0.0f) continue;
        // A cycle already waiting is started anew, not doubled.
        g_eventQueue.CancelDelayedEvent(StarStart(pair));
        m_kit.PostSelf(StarStart(pair), nullptr, 0, STAR_FIRST_DELAY[pair]);
    }
}

void cChapter5Game3::LaunchStar(int pair) {
    cGUIMenu* menu = kScene.Get();
    iGUIComponent* upper = menu ? menu->GetComponent(STAR_UPPER[pair]) : nullptr;
    iGUIComponent* lower = menu ? menu->GetComponent(STAR_LOWER[pair]) : nullptr;
    if (!upper || !lower) return;
    // A doubled start leaves one flight and one waiting start.
    g_eventQueue.CancelDelayedEvent(StarStart(pair));
    m_starFlying[pair] = true;
    const StarRow& star = kStars[pair];
    const float x = RandomFloat(kStarStartX.x, kStarStartX.y);
    const float y = RandomFloat(kStarStartY.x, kStarStartY.y);
    const D3DXVECTOR2 at(x, y);
    upper->SetPosition(at);
    lower->SetPosition(at + cSpotDifference().GetCopyOffset());
    const D3DXVECTOR2 velocity(star.velocity.x, star.velocity.y);
    for (iGUIComponent* c : {upper, lower}) {
        c->SetAlpha(0.0f);
        // Up to the peak at half the flight and back to nothing; only the upper star ends the flight.
        c->GetAnimator()->FadeAlpha(0.0f, star.peak, kStarSeconds, c == upper ? StarStart(pair) + 1 : -1,
                                    EASE_TRIANGLE, 0.0f);
        c->GetAnimator()->MoveBy(velocity, kStarSeconds, -1, 0, false, kStarMoveStep);
    }
}

void cChapter5Game3::LandStar(int pair) {
    // An end without a flight (stale or doubled) starts no second cycle.
    if (!m_starFlying[pair]) return;
    m_starFlying[pair] = false;
    if (cGUIMenu* menu = kScene.Get()) {
        for (int id : {STAR_UPPER[pair], STAR_LOWER[pair]})
            if (iGUIComponent* c = menu->GetComponent(id)) c->SetAlpha(0.0f);
    }
    const StarRow& star = kStars[pair];
    m_kit.PostSelf(StarStart(pair), nullptr, 0, RandomFloat(star.waitMin, star.waitMax));
}

bool cChapter5Game3::OnSceneEvent(int id, void*, int value) {
    if (id >= EV_CHAPTER5_GAME3_STAR_FIRST && id <= EV_CHAPTER5_GAME3_STAR_LAST) {
        const int pair = (id - EV_CHAPTER5_GAME3_STAR_FIRST) / 2;
        if (pair < STAR_PAIRS) {
            if ((id - EV_CHAPTER5_GAME3_STAR_FIRST) % 2 == 0) LaunchStar(pair);
            else LandStar(pair);
        }
        return true;
    }
    // The panel knows the first text with the counter (posted through the queue) and the counter.
    if (id == EV_TASK_PANEL_BUILD) return value != TASK_PANEL_FIRST && value != TASK_PANEL_COUNTER;
    // A single phase: there is no second set to draw.
    return id == EV_LEVEL_REFRESH;
}

void cChapter5Game3::PickFirstSelection() {
    const cSpotDifference copies;
    const int step = cSpotDifference::TWIN_STEP;
    m_manager.ClearSelection();
    m_manager.PickRandom(1, CREATURES, -1, -1, -1, true);
    const int forced = FORCED[cSpotDifference::OneOf(static_cast<int>(std::size(FORCED)))];
    m_manager.PickRandom(DIFFERENCES_PER_COPY - 1, GROUP_LIST, MAP_PIECE, forced, -1, false);
    bool drawn = copies.RetireTwins(m_manager, 0, DIFFERENCES_PER_COPY, step,
                                    {kModule, kLineLowerTwinMissing, kLineNegativeTwin});
    if (drawn) {
        // The twins retired above are out of these draws.
        m_manager.PickRandom(1, LOWER_CROSSES, -1, -1, -1, false);
        m_manager.PickRandom(DIFFERENCES_PER_COPY - 1, cSpotDifference::TWIN_GROUP, -1, -1, -1, false);
        drawn = copies.RetireTwins(m_manager, DIFFERENCES_PER_COPY, 2 * DIFFERENCES_PER_COPY, -step,
                                   {kModule, kLineUpperTwinMissing, kLineNegativeTwin});
    }
    if (!drawn) EndActivate();
}
