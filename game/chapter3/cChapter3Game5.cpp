#include "game/chapter3/cChapter3Game5.h"

#include <iterator>

#include "game/chapter3/Chapter3Ids.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSpotDifference.h"
#include "game/play/sceneRows.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G5 = cChapter3Game5;

const wchar_t kFolder[] = L"data/chapter3/game5/";
const char kModule[] = "cChapter3Game5";
constexpr int kLineFoundHintMissing = 412;
// A drawn object whose twin is not registered is skipped; a twin id below 0 ends the draw.
constexpr TwinReport kTwinReport{.module = kModule, .missingLine = 371, .negativeLine = 365};

// In the order Load reads them; only the clouds are opaque.
constexpr PictureRow kPictures[] = {
    {L"back0.png"},       {L"back1.png"},   {L"back2.png"},       {L"clouds.png", 23}, {L"border.png"},
    {L"frog.png"},        {L"patch.png"},   {L"horseshoe.png"},   {L"epaulet.png"},    {L"medal.png"},
    {L"mouse.png"},       {L"pear.png"},    {L"chillic.png"},     {L"chilliu.png"},    {L"crowc.png"},
    {L"crowu.png"},       {L"corn0.png"},   {L"snail.png"},       {L"leaf.png"},       {L"nail.png"},
    {L"goatc.png"},       {L"goatu.png"},   {L"wheelc.png"},      {L"wheelu.png"},     {L"rooster.png"},
    {L"caterpillar.png"}, {L"melonc.png"},  {L"melonu.png"},      {L"dodoc.png"},      {L"dodou.png"},
    {L"corn1c.png"},      {L"corn1u.png"},  {L"corn2c.png"},      {L"corn2u.png"},     {L"ropec.png"},
    {L"ropeu.png"},       {L"palm.png"},    {L"palmu.png"},       {L"hint.png"},       {L"eye.png"},
};

// ---- the objects of the upper copy; the builder makes their twins in the lower one ----

// Picture sides in world units (32, 64 and 128 pixels): the clicks land a little inside them.
constexpr float kSmall = 0.0616f;
constexpr float kMedium = 0.1232f;
constexpr float kLarge = 0.2463f;
constexpr float kHitInset = 0.01f;

// An unnamed object (the panel only counts) at its top-left, clicked inside its picture's box.
constexpr ObjectRow Thing(int id, const wchar_t* picture, const wchar_t* found, Point at, Point size) {
    return WithHit(ObjectRow{.id = id, .layer = 1, .picture = picture, .found = found, .at = at},
                   Inset(at, size, kHitInset));
}
// The two whose clicks take the whole picture.
constexpr ObjectRow Whole(int id, const wchar_t* picture, Point at) {
    return ObjectRow{.id = id, .layer = 1, .picture = picture, .at = at};
}

constexpr Point kM{kMedium, kMedium};
constexpr Point kS{kSmall, kSmall};

// The palm is added before the background, behind which its twin stands in the lower copy.
constexpr ObjectRow kPalm[] = {Thing(118, L"palm.png", L"palmu.png", {0.47f, 0.49f}, {kMedium, kLarge})};

constexpr ObjectRow kObjects[] = {
    Thing(100, L"frog.png", nullptr, {-0.46f, 0.39f}, kM),
    Thing(101, L"patch.png", nullptr, {-0.16f, 0.55f}, kM),
    Thing(102, L"horseshoe.png", nullptr, {0.48f, 0.14f}, kM),
    Thing(103, L"epaulet.png", nullptr, {-0.33f, 0.39f}, kM),
    Thing(104, L"medal.png", nullptr, {0.38f, 0.53f}, kS),
    Whole(105, L"mouse.png", {-0.06f, 0.36f}),
    Whole(106, L"pear.png", {-0.46f, 0.22f}),
    Thing(107, L"chillic.png", L"chilliu.png", {-0.31f, 0.22f}, kM),
    Thing(108, L"crowc.png", L"crowu.png", {-0.46f, 0.55f}, kM),
    Thing(109, L"corn0.png", nullptr, {-0.16f, 0.22f}, kM),
    Thing(110, L"melonc.png", L"melonu.png", {-0.03f, 0.25f}, kM),
    Thing(111, L"snail.png", nullptr, {0.40f, 0.17f}, kS),
    Thing(112, L"ropec.png", L"ropeu.png", {-0.31f, 0.55f}, kM),
    Thing(113, L"leaf.png", nullptr, {-0.01f, 0.52f}, kS),
    Thing(114, L"nail.png", nullptr, {0.48f, 0.225f}, kS),
    Thing(115, L"caterpillar.png", nullptr, {0.25f, 0.09f}, {kMedium, kSmall}),
    Thing(116, L"goatc.png", L"goatu.png", {0.15f, 0.42f}, {kLarge, kMedium}),
    WithHint(Thing(117, L"dodoc.png", L"dodou.png", {0.60f, 0.30f}, kM), {0.6158f, 0.2444f}),
    Thing(119, L"corn1c.png", L"corn1u.png", {0.24f, 0.25f}, kM),
    WithHint(Thing(120, L"corn2c.png", L"corn2u.png", {0.10f, 0.19f}, kM), {0.1174f, 0.1309f}),
    Thing(195, L"wheelc.png", L"wheelu.png", {0.62f, 0.44f}, kM),
    Thing(196, L"rooster.png", nullptr, {-0.20f, 0.39f}, kM),
};
static_assert(std::size(kPalm) + std::size(kObjects) == G5::PAIRS);

// The dodo's twin points somewhere of its own, not at its upper point moved down.
constexpr int kDodoTwin = 217;
constexpr Point kDodoTwinHint{0.6139f, -0.3272f};

// ---- the scene menu ----

constexpr ComponentRow Clouds(int id, eCopy copy) {
    return ComponentRow{.base = Unfiltered(Picture(id, 1000, L"clouds.png", {-0.4946f, 0.58f}, {0.907f, 0.907f})),
                        .states = kRenderScroll,
                        .copy = copy};
}
constexpr ComponentRow kRows[] = {
    Clouds(G5::CLOUDS, COPY_UPPER),
    Clouds(G5::CLOUDS_LOWER, COPY_DRAWN),
    {.objects = kPalm},
    {.objects = kPalm, .copy = COPY_TWINS},
    HalfTile(1, L"back0.png", 0, COPY_UPPER),
    HalfTile(11, L"back0.png", 0, COPY_DRAWN),
    HalfTile(2, L"back1.png", 1, COPY_UPPER),
    HalfTile(12, L"back1.png", 1, COPY_DRAWN),
    HalfTile(3, L"back2.png", 2, COPY_UPPER),
    HalfTile(13, L"back2.png", 2, COPY_DRAWN),
    {.base = Picture(G5::BORDER, 1000, L"border.png", {-0.5061f, 0.0135f})},
    {.objects = kObjects},
    {.objects = kObjects, .copy = COPY_TWINS},
    // Written in the lower copy; Load moves it up with equal chance.
    {.base = Hit(Picture(G5::BONUS_SPOT, -CHAPTER3_GAME5_INDEX, L"hint.png", {0.0404f, -0.1732f}),
                 {0.052f, -0.1771f, 0.0924f, -0.2252f})},
    {.base = Picture(G5::EYE, 1000, L"eye.png", {0.2511f, 0.4879f})},
    {.base = Picture(G5::EYE_LOWER, 1000, L"eye.png", {0.2511f, 0.4879f}), .copy = COPY_MOVED},
};

// The clouds of both copies drift to the left.
constexpr ScrollRow kScrolls[] = {{G5::CLOUDS, {-0.004f, 0.0f}}, {G5::CLOUDS_LOWER, {-0.004f, 0.0f}}};

// Both eyes blink together: hidden 3 to 4 s, 0.17 s in, shown 0.1 s, 0.17 s out, 0.1 s gap.
constexpr cBlinkLoop kEyes[] = {
    {.menu = MENU_CHAPTER3_GAME5,
     .component = G5::EYE,
     .events = {EV_CHAPTER3_GAME5_EYES_FIRST, EV_CHAPTER3_GAME5_EYES_FIRST + 1, EV_CHAPTER3_GAME5_EYES_FIRST + 2,
                EV_CHAPTER3_GAME5_EYES_FIRST + 3, EV_CHAPTER3_GAME5_EYES_FIRST + 4},
     .waitMin = 3.0f,
     .waitMax = 4.0f,
     .fade = 0.17f,
     .fadeStep = 0.1f,
     .hold = 0.1f,
     .gap = 0.1f,
     .twin = G5::EYE_LOWER},
};

const cSceneDesc kDesc = cSpotDifference::LevelDesc(cSceneDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER3_INDEX,
    .game = CHAPTER3_GAME5_INDEX,
    .cartridge = CART_CHAPTER3_GAME5,
    .menu = MENU_CHAPTER3_GAME5,
    .folder = kFolder,
    .archive = L"data/pak/game35.pak",
    .pictures = kPictures,
    .stage = CHAPTER3_GAME5_INDEX,
    .panel = 1,
    .back = TAG_CHAPTER3_BACK_ISS,
    // Back to the hub once the line-tile puzzle is solved too; else to the second hub.
    .exitRule = {.whenDone = EV_CHAPTER3_TO_HUB,
                 .otherwise = EV_CHAPTER3_TO_ISS,
                 .games = Ids(CHAPTER3_GAME4_INDEX, CHAPTER3_GAME5_INDEX)},
    .music = {.tracks = {300106, -1, -1, -1, -1, -1}, .ambience = SOUND_CHAPTER3_AMBIENCE12},
    .scrolls = kScrolls,
    .announce = kAnnounceSpotDifference,
    .completion = kCompleteModel34,
    .bonusSpot = G5::BONUS_SPOT,
    .box = {.textPosition = {-0.761f, 0.3f}, .counterY = -0.0825f},
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
});

const SpotDifferenceDraw kDraw{.perCopy = G5::DIFFERENCES_PER_COPY,
                               .forced = {G5::FORCED[0], G5::FORCED[1], G5::FORCED[2], G5::FORCED[3]},
                               .twinReport = kTwinReport,
                               .eyes = kEyes};

}  // namespace

cChapter3Game5::cChapter3Game5() : cSpotDifferenceLevel(kDesc, kDraw) {}

cChapter3Game5::~cChapter3Game5() = default;

const cSceneDesc& cChapter3Game5::Desc() { return kDesc; }

void cChapter3Game5::BuildScene() {
    if (cHiddenObject* twin = m_manager.Find(kDodoTwin))
        twin->SetHintTarget(D3DXVECTOR2(kDodoTwinHint.x, kDodoTwinHint.y), D3DXVECTOR2(0.0f, 0.0f), false, false);
    cSpotDifferenceLevel::BuildScene();
}

