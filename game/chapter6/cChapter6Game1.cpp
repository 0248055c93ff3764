/*
 * The last scene of chapter 6: a spot-the-difference level with two copies of one picture, made
 * entirely from the tables below and handed to the hidden-object base through
 * cSpotDifference::LevelDesc. BuildBeforeScene makes the set-sail menu, and BuildScene prepares
 * the skulls and the bonus spot. PickFirstSelection draws the differences of the upper copy, then
 * those of the lower copy, and adds the two skulls. Two flags drive the ending. An arrival that
 * finds the game completed and the selection empty sets m_finished, EV_SET_SAIL then sets
 * m_sailing and starts the fade, and the fade's finish posts EV_GAME_FINISHED. UnloadScene stops a
 * fade still pending and clears both flags.
 */
#include "game/chapter6/cChapter6Game1.h"

#include <array>
#include <iterator>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter6/Chapter6Ids.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/CursorIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/cSpotDifference.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "platform/crt.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G1 = cChapter6Game1;

// Relative picture names in every table resolve against this folder; the set-sail builder is given
// it too.
const wchar_t kFolder[] = L"data/chapter6/game1/";
// The module name logged with the numbered report lines below, by RetireTwins and through the
// scene's description.
const char kModule[] = "cChapter6Game1";
// The reports of this scene keep their numbers, so a log reads the same on every build.
constexpr int kLineLowerTwinMissing = 402;
// Shared by both RetireTwins calls; only the missing-twin lines differ between the upper and the
// lower pass.
constexpr int kLineNegativeTwin = 415;
constexpr int kLineUpperTwinMissing = 421;
// Passed to the description as its found-hint line.
constexpr int kLineFoundHintMissing = 470;

// The only sound of the scene: OnFound plays it at the last find, and SetSail fades it out over
// half a second.
constexpr int kSounds[] = {SOUND_CHAPTER6_GAME_WIN};

// In the order Load reads them; every one with transparency.
constexpr PictureRow kPictures[] = {
    {L"clouds.png"},     {L"back0.png"},      {L"back1.png"},      {L"back2.png"},      {L"border.png"},
    {L"chesttop.png"},   {L"star0.png"},      {L"skull0c.png"},    {L"skull0u.png"},    {L"gull0c.png"},
    {L"gull0u.png"},     {L"chestc.png"},     {L"chestu.png"},     {L"star1c.png"},     {L"star1u.png"},
    {L"keysc.png"},      {L"keysu.png"},      {L"earringc.png"},   {L"earringu.png"},   {L"sunc.png"},
    {L"sunu.png"},       {L"legc.png"},       {L"legu.png"},       {L"shark0c.png"},    {L"shark0u.png"},
    {L"shark1c.png"},    {L"shark1u.png"},    {L"daggerc.png"},    {L"daggeru.png"},    {L"pythonc.png"},
    {L"pythonu.png"},    {L"hutc.png"},       {L"hutu.png"},       {L"mapc.png"},       {L"mapu.png"},
    {L"braceletc.png"},  {L"braceletu.png"},  {L"bracelet1c.png"}, {L"bracelet1u.png"}, {L"skull1c.png"},
    {L"skull1u.png"},    {L"rock0c.png"},     {L"rock0u.png"},     {L"oarc.png"},       {L"oaru.png"},
    {L"spear0c.png"},    {L"spear0u.png"},    {L"spear1c.png"},    {L"spear1u.png"},    {L"palm0c.png"},
    {L"palm0u.png"},     {L"palm1c.png"},     {L"palm1u.png"},     {L"bottlec.png"},    {L"bottleu.png"},
    {L"crownc.png"},     {L"crownu.png"},     {L"gull1.png"},      {L"eye.png"},        {L"coconuts.png"},
    {L"cannibal.png"},   {L"hair.png"},       {L"spider.png"},     {L"spiderc.png"},    {L"setsail0.png"},
    {L"setsail1.png"},   {L"setsail2.png"},   {L"yohoho.png"},     {L"hint.png"},
};
// Holds the table at 69 names, so adding or removing a picture also means changing this count.
static_assert(std::size(kPictures) == 69);

// ---- the set-sail screen: everything but its anchor starts transparent, the HUD brings it in ----

constexpr Frame kToucanFrames[] = {{L"data/UI/toucan0.png", 4}, {L"data/UI/toucan1.png", 1}};

// The set-sail menu. The button posts EV_SET_SAIL on a click and on escape alike, and the skip
// button is built disabled. Names with a path load as given; the others come from kFolder.
const ComponentRow kSetSail[] = {
    {.base = {.id = G1::SAIL_ANCHOR, .kind = KIND_HOTSPOT, .place = PLACE_CENTRED, .at = {0.1366f, 0.0154f},
              .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}}},
    {.base = {.id = G1::SAIL_BUTTON, .kind = KIND_BUTTON, .pictures = {L"setsail0.png", L"setsail1.png", L"setsail2.png"},
              .click = EV_SET_SAIL, .escape = EV_SET_SAIL, .alpha = 0.0f, .at = {-0.1097f, 0.075f}, .sizeMode = SIZE_S,
              .sizePicture = L"data/ui/continuebig0.png", .hitMode = HIT_FIXED,
              .hit = {-0.0616f, 0.0539f, 0.3098f, -0.0192f}}},
    {.base = {.id = G1::SAIL_SKIP, .kind = KIND_BUTTON,
              .pictures = {L"data/ui/skip0.png", L"data/ui/skip1.png", L"data/ui/skip2.png"}, .disabled = true,
              .alpha = 0.0f, .at = {-0.0962f, -0.0077f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
              .hit = {-0.0539f, -0.0385f, 0.306f, -0.1193f}}},
    {.base = {.id = G1::SAIL_ROPE_LEFT, .pictures = {L"data/UI/rope0.png"}, .alpha = 0.0f, .at = {-0.0192f, 0.0943f},
              .sizeMode = SIZE_S}},
    {.base = {.id = G1::SAIL_ROPE_RIGHT, .pictures = {L"data/UI/rope0.png"}, .alpha = 0.0f, .flipHorizontal = true,
              .at = {0.2637f, 0.1f}, .sizeMode = SIZE_S}},
    {.base = {.id = G1::SAIL_SIGN, .pictures = {L"yohoho.png"}, .alpha = 0.0f, .filter = true,
              .at = {-0.1155f, 0.1771f}, .sizeMode = SIZE_S}},
    {.base = {.id = G1::SAIL_TOUCAN, .kind = KIND_FRAMES, .pictures = {L"data/UI/toucan0.png"}, .alpha = 0.0f,
              .filter = true, .at = {0.1434f, 0.2646f}, .sizeMode = SIZE_S, .frames = kToucanFrames,
              .duration = 1.0f, .looping = true}},
    {.base = {.id = G1::SAIL_SCRABBLE, .pictures = {L"data/UI/scrabble.png"}, .alpha = 0.0f,
              .at = {-0.1058f, -0.0135f}, .sizeMode = SIZE_S}},
};

// ---- the objects of the upper copy (and the lower skull), in the order they are made ----

// An unnamed object (the panel only counts) on layer 1 at its top-left, its clicks in its rectangle.
constexpr ObjectRow Thing(int id, const wchar_t* picture, const wchar_t* found, Point at, Rect hit) {
    // Every object sits on layer 1. A null found picture leaves the object with one picture.
    return WithHit(ObjectRow{.id = id, .layer = 1, .picture = picture, .found = found, .at = at}, hit);
}

// Ids below 200 belong to the upper copy. The order is the build order, and kRockAfter counts into
// it, so inserting a row before index 20 moves the rock.
constexpr ObjectRow kObjects[] = {
    Thing(100, L"star0.png", nullptr, {-0.2127f, 0.1665f}, {-0.2050f, 0.1607f, -0.1626f, 0.1145f}),
    Thing(101, L"chesttop.png", nullptr, {-0.0741f, 0.1338f}, {-0.0606f, 0.1395f, 0.0279f, 0.0741f}),
    Thing(G1::SKULL_UPPER, L"skull0c.png", L"skull0u.png", {0.6765f, 0.0587f}, {0.6996f, 0.0568f, 0.7669f, 0.0010f}),
    Thing(G1::SKULL_LOWER, L"skull1c.png", L"skull1u.png", {0.6707f, -0.5225f},
          {0.6899f, -0.5244f, 0.7669f, -0.5745f}),
    Thing(103, L"gull0c.png", L"gull0u.png", {-0.0452f, 0.3108f}, {-0.0510f, 0.3070f, 0.0221f, 0.2550f}),
    Thing(104, L"gull1.png", nullptr, {-0.2300f, 0.2165f}, {-0.2338f, 0.2165f, -0.1761f, 0.1626f}),
    WithHint(Thing(105, L"chestc.png", L"chestu.png", {-0.3474f, 0.2646f}, {-0.3243f, 0.2704f, -0.2492f, 0.2261f}),
             {-0.2877f, 0.2511f}),
    Thing(106, L"star1c.png", L"star1u.png", {0.0318f, 0.0548f}, {0.0395f, 0.0491f, 0.0991f, 0.0048f}),
    Thing(108, L"keysc.png", L"keysu.png", {-0.0067f, 0.2069f}, {-0.0048f, 0.2069f, 0.0606f, 0.1453f}),
    Thing(109, L"eye.png", nullptr, {0.5052f, 0.2454f}, {0.5033f, 0.2415f, 0.5648f, 0.1934f}),
    Thing(G1::SUN, L"sunc.png", L"sunu.png", {-0.4321f, 0.0452f}, {-0.4128f, 0.0472f, -0.3358f, 0.0048f}),
    Thing(G1::SPIDER, L"spiderc.png", L"spider.png", {-0.3782f, 0.0529f}, {-0.3589f, 0.0548f, -0.2704f, 0.0010f}),
    Thing(G1::EARRING, L"earringc.png", L"earringu.png", {-0.3397f, 0.1030f}, {-0.3397f, 0.1010f, -0.2858f, 0.0491f}),
    WithHint(Thing(113, L"legc.png", L"legu.png", {0.6649f, 0.1684f}, {0.6803f, 0.1684f, 0.7534f, 0.0568f}),
             {0.7169f, 0.1107f}),
    WithHint(Thing(115, L"shark1c.png", L"shark1u.png", {-0.0279f, 0.3012f}, {0.0491f, 0.2877f, 0.1280f, 0.2415f}),
             {0.0856f, 0.2685f}),
    Thing(116, L"daggerc.png", L"daggeru.png", {0.4917f, 0.1511f}, {0.4898f, 0.1549f, 0.5533f, 0.0279f}),
    Thing(G1::PYTHON, L"pythonc.png", L"pythonu.png", {0.6822f, 0.4859f}, {0.6996f, 0.4397f, 0.7669f, 0.2858f}),
    Thing(G1::COCONUTS, L"coconuts.png", nullptr, {0.6899f, 0.5071f}, {0.6880f, 0.5033f, 0.7534f, 0.4532f}),
    Thing(119, L"hutc.png", L"hutu.png", {-0.1568f, 0.4147f}, {-0.1357f, 0.3955f, -0.0645f, 0.3166f}),
    Thing(120, L"braceletc.png", L"braceletu.png", {0.3301f, 0.1530f}, {0.3301f, 0.1491f, 0.3897f, 0.0972f}),
    // The rock stands here, in both copies.
    Thing(124, L"cannibal.png", nullptr, {0.1838f, 0.4686f}, {0.2665f, 0.4109f, 0.3531f, 0.2877f}),
    Thing(126, L"spear0c.png", L"spear0u.png", {-0.5071f, 0.2184f}, {-0.4994f, 0.1742f, -0.4167f, 0.0241f}),
    Thing(125, L"hair.png", nullptr, {-0.4744f, 0.2377f}, {-0.4263f, 0.2146f, -0.2877f, 0.1338f}),
    Thing(123, L"oarc.png", L"oaru.png", {-0.4474f, 0.2762f}, {-0.4494f, 0.2396f, -0.3936f, 0.1857f}),
    Thing(127, L"spear1c.png", L"spear1u.png", {0.2434f, 0.2742f}, {0.2473f, 0.2665f, 0.3474f, 0.2146f}),
    WithHint(Thing(128, L"palm0c.png", L"palm0u.png", {-0.1722f, 0.5800f}, {-0.1607f, 0.5829f, -0.0645f, 0.4609f}),
             {-0.1145f, 0.5167f}),
    WithHint(Thing(129, L"palm1c.png", L"palm1u.png", {-0.3358f, 0.5824f}, {-0.3243f, 0.544f, -0.2434f, 0.4494f}),
             {-0.2916f, 0.5013f}),
    Thing(130, L"crownc.png", L"crownu.png", {-0.0741f, 0.0645f}, {-0.0587f, 0.0664f, 0.0318f, 0.0106f}),
    Thing(132, L"bottlec.png", L"bottleu.png", {-0.2646f, 0.0914f}, {-0.2531f, 0.0914f, -0.2069f, 0.0106f}),
    Thing(135, L"bracelet1c.png", L"bracelet1u.png", {0.5764f, 0.3570f}, {0.5764f, 0.3551f, 0.6322f, 0.3089f}),
    Thing(136, L"mapc.png", L"mapu.png", {0.0356f, 0.4436f}, {0.0356f, 0.4397f, 0.1549f, 0.3936f}),
};
// With the two skulls excluded, this count gives kTwins = 29.
static_assert(std::size(kObjects) == 31);
// Index 20 is the cannibal, so the rock and its lower copy are built right after the bracelet.
constexpr size_t kRockAfter = 20;  // objects made before the rock
// The two skulls are listed as separate objects, one in each copy, so neither gets a COPY_TWINS
// row.
constexpr bool HasTwin(int id) { return id != G1::SKULL_UPPER && id != G1::SKULL_LOWER; }

// The rock is clickable like the objects but is none: its clicks find nothing.
constexpr ComponentSpec kRock = [] {
    // The rock is built as a plain picture with a hit rectangle. Its click event sends it down the
    // object-click path, but since it is not in kObjects no object matches it.
    ComponentSpec row = Hit(Picture(G1::ROCK, 1, L"rock0c.png", {0.1684f, 0.2877f}), {0.1588f, 0.2839f, 0.2261f, 0.2358f});
    row.click = EV_OBJECT_CLICKED;
    return row;
}();

// ---- the scene menu ----

// The cloud strip: its top-left at back-buffer pixel (140, 0), 990 by 128 pixels, its texture wrapping.
constexpr ComponentRow Clouds(int id, eCopy copy) {
    // Layer 1000, shared with the border; kRenderScroll lets kScrolls move the texture.
    ComponentSpec base{.id = id, .layer = 1000, .pictures = {L"clouds.png"}, .place = PLACE_AT_PIXEL,
                       .at = {140.0f, 0.0f}, .sizeMode = SIZE_PIXELS, .size = {990.0f, 128.0f}};
    return ComponentRow{.base = base, .states = kRenderScroll, .copy = copy};
}
// Each strip and tile appears twice: once in the upper copy and once COPY_DRAWN. The tiles take
// ids 1 to 3 and 11 to 13.
constexpr ComponentRow kBackground[] = {
    Clouds(G1::CLOUDS, COPY_UPPER),       Clouds(G1::CLOUDS_LOWER, COPY_DRAWN),
    HalfTile(1, L"back0.png", 0, COPY_UPPER), HalfTile(11, L"back0.png", 0, COPY_DRAWN),
    HalfTile(2, L"back1.png", 1, COPY_UPPER), HalfTile(12, L"back1.png", 1, COPY_DRAWN),
    HalfTile(3, L"back2.png", 2, COPY_UPPER), HalfTile(13, L"back2.png", 2, COPY_DRAWN),
};

// Written in the upper copy; Load moves it down with equal chance.
constexpr ComponentRow kBonusSpot{
    .base = Hit(Picture(G1::BONUS_SPOT, -100, L"hint.png", {0.153f, 0.0337f}), {0.1742f, 0.0433f, 0.3762f, 0.001f})};
constexpr ComponentRow kBorder{.base = Picture(G1::BORDER, 1000, L"border.png", {-0.5061f, 0.0135f})};

// 31 objects minus the two skulls.
constexpr size_t kTwins = std::size(kObjects) - 2;
// 8 background rows + 31 objects + 29 twins + 2 rock rows + bonus spot and border = 70.
constexpr size_t kRowCount = std::size(kBackground) + std::size(kObjects) + kTwins + 2 + 2;

// The background, each object followed by its twin (the rock among them), the bonus spot, the border.
constexpr std::array<ComponentRow, kRowCount> kRows = [] {
    std::array<ComponentRow, kRowCount> rows{};
    size_t n = 0;
    for (const ComponentRow& row : kBackground) rows[n++] = row;
    // The loop writes exactly kObjects, kTwins and the two rock rows, matching kRowCount.
    for (size_t i = 0; i < std::size(kObjects); ++i) {
        // The rock goes in before object kRockAfter, in both copies, keeping the objects' order
        // unchanged around it.
        if (i == kRockAfter) {
            rows[n++] = ComponentRow{.base = kRock};
            ComponentSpec lower = kRock;
            // The lower rock takes the same TWIN_STEP offset the objects' twins use, with its
            // position moved into the lower copy.
            lower.id += cSpotDifference::TWIN_STEP;
            rows[n++] = ComponentRow{.base = lower, .copy = COPY_MOVED};
        }
        // A one-object span, so each row builds just this object and its twin comes directly after
        // it.
        const std::span<const ObjectRow> one(&kObjects[i], 1);
        rows[n++] = ComponentRow{.objects = one};
        if (HasTwin(kObjects[i].id)) rows[n++] = ComponentRow{.objects = one, .copy = COPY_TWINS};
    }
    // Bonus spot and border come last, after every object row.
    rows[n++] = kBonusSpot;
    rows[n++] = kBorder;
    return rows;
}();

// The clouds of both copies, first moved on by a quarter turn and more (the shift adds up over visits,
// the texture wraps), drift slowly to the left.
constexpr ScrollRow kScrolls[] = {{G1::CLOUDS, {-0.003f, 0.0f}, {-0.28f, 0.0f}},
                                  {G1::CLOUDS_LOWER, {-0.003f, 0.0f}, {-0.28f, 0.0f}}};

// LevelDesc completes this description with the spot-the-difference settings. The constructor and
// Desc both use the result.
const cSceneDesc kDesc = cSpotDifference::LevelDesc(cSceneDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER6_INDEX,
    .game = CHAPTER6_GAME1_INDEX,
    .cartridge = CART_CHAPTER6_GAME1,
    .menu = MENU_CHAPTER6_GAME1,
    .folder = kFolder,
    .archive = L"data/pak/game61.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER6_GAME1_INDEX,
    .panel = 1,
    // No way back and no exit: the set-sail screen ends the game.
    .music = {.tracks = {300104, 300105, -1, -1, -1, -1}, .ambience = SOUND_AMBIENCE_2},
    .scrolls = kScrolls,
    .announce = kAnnounceChapters56,
    .completion = kCompleteFinalLevel,
    .bonusSpot = G1::BONUS_SPOT,
    .box = {.textSize = {0.26f, 0.65f}, .textPosition = {-0.761f, 0.3f}, .counterY = -0.193f},
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
});

}  // namespace

cChapter6Game1::cChapter6Game1() : cHiddenObjectScene(kDesc) {}

cChapter6Game1::~cChapter6Game1() = default;

const cSceneDesc& cChapter6Game1::Desc() { return kDesc; }

// Calling Load twice unloads first, so the scene is never built on top of itself.
void cChapter6Game1::Load() {
    if (m_loaded) Unload();
    m_loaded = true;
    cHiddenObjectScene::Load();
}

void cChapter6Game1::Unload() {
    m_loaded = false;
    cHiddenObjectScene::Unload();
}

// If the menu cannot be added, nothing is built. Otherwise the builder is given kFolder, so
// yohoho.png and the setsail pictures resolve from the level's folder.
void cChapter6Game1::BuildBeforeScene() {
    cGUIMenu* screen = m_kit.AddMenu(MENU_SET_SAIL);
    if (!screen) return;
    const cSceneBuilder builder(kFolder, nullptr);
    builder.Build(MENU_SET_SAIL, kSetSail);
    // Every showing starts from this state.
    screen->SaveAllStates();
}

// Disabled here, the skulls stay out of PickRandom's choices. PickFirstSelection activates them
// directly, and SetUpFromState enables those still to find. The level also takes
// EV_CHAPTER6_GAME1_SAILED as its own.
void cChapter6Game1::BuildScene() {
    // The skulls are always to find and never among the random picks.
    for (int id : {SKULL_UPPER, SKULL_LOWER})
        if (cHiddenObject* skull = m_manager.Find(id)) skull->SetEnabled(false);
    cSpotDifference().PlaceBonusSpot(cSceneMenu(MENU_CHAPTER6_GAME1).Part(BONUS_SPOT), false);
    m_kit.Own(EV_CHAPTER6_GAME1_SAILED);
}

// Both flags start false, so SetSail is ignored until an arrival finds the game completed.
void cChapter6Game1::ResetMembers() {
    m_finished = false;
    m_sailing = false;
}

// BuildScene disabled both skulls; only those still to find become clickable again.
void cChapter6Game1::SetUpFromState() {
    for (int id : {SKULL_UPPER, SKULL_LOWER})
        if (m_manager.IsToFind(id))
            if (cHiddenObject* skull = m_manager.Find(id)) skull->SetEnabled(true);
}

bool cChapter6Game1::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    case EV_OBJECT_ARRIVED:
        Arrive(static_cast<cGUIAnimator*>(data));
        // The completion empties the selection of a completed game: from now on the screen may sail.
        if (IsCompleted() && m_manager.GetActiveList().empty()) m_finished = true;
        return true;
    case EV_SET_SAIL: SetSail(); return true;
    case EV_CHAPTER6_GAME1_SAILED: Sailed(); return true;
    // The panel knows the first text with the counter (posted through the queue) and the counter.
    case EV_TASK_PANEL_BUILD: return value != TASK_PANEL_FIRST && value != TASK_PANEL_COUNTER;
    // A single phase with no boat, no exit and no island map: these find nothing to do.
    case EV_LEVEL_REFRESH:
    case EV_UPDATE_BOAT:
    case EV_LEAVE_LEVEL:
    case EV_ISLAND_MAP_CLOSED: return true;
    default: return false;
    }
}

// First the draw is narrowed by disabling pairs (upper id and upper id + TWIN_STEP). Then each
// copy gets its own draw, with the other copy's twins retired between the draws. The skulls are
// added at the end.
void cChapter6Game1::PickFirstSelection() {
    const cSpotDifference copies;
    const int step = cSpotDifference::TWIN_STEP;
    auto takeOut = [&](int id) {
        if (cHiddenObject* object = m_manager.Find(id)) object->SetEnabled(false);
    };
    auto setPair = [&](int upper, bool enabled) {
        for (int id : {upper, upper + step})
            if (cHiddenObject* object = m_manager.Find(id)) object->SetEnabled(enabled);
    };
    // The selection is cleared before anything else, so each call starts a new draw.
    m_manager.ClearSelection();
    // For each pair, a 50 percent choice picks one member; both of its copies are taken out of the
    // draw.
    for (const auto& pair : PAIRS) setPair(rand() % 1000 < 500 ? pair[0] : pair[1], false);
    // The spider goes with about 55.8 percent chance: 0.33 from the first roll plus 0.67 × 0.34
    // from the second. Otherwise the sun and the earring go together.
    if (rand() % 1000 < 330 || rand() % 1000 >= 660) {
        setPair(SPIDER, false);
    } else {
        setPair(SUN, false);
        setPair(EARRING, false);
    }
    // Both are indexes 0 to 3. The forced object goes into the draw. Of the palms, the chosen one
    // stays and the other three are taken out (the id alone, not a pair).
    const int forced = FORCED[rand() % 4];
    const int palm = PALMS[rand() % 4];
    for (int id : PALMS)
        if (id != palm) takeOut(id);
    // The forced choice overrides the exclusions above. A forced python brings the python back and
    // removes the coconuts; a forced earring swaps the spider for the sun and the earring. Any
    // other forced id changes no pairs.
    if (forced == PYTHON) {
        setPair(PYTHON, true);
        setPair(COCONUTS, false);
    } else if (forced == EARRING) {
        setPair(SPIDER, false);
        setPair(SUN, true);
        setPair(EARRING, true);
    }
    // Palm ids below 200 are upper-copy ids. So palm 128 is forced into the upper draw, while an
    // id of 200 or more waits for the lower one.
    const bool upperPalm = palm < 200;
    m_manager.PickRandom(DIFFERENCES_PER_COPY, GROUP_LIST, forced, upperPalm ? palm : -1, -1, true);
    // Retires the twins of the upper picks at indexes 0 to DIFFERENCES_PER_COPY, so the lower draw
    // cannot pick the same difference. It returns false, and logs the given lines, when a twin is
    // missing or negative.
    bool drawn = copies.RetireTwins(m_manager, 0, DIFFERENCES_PER_COPY, step,
                                    {kModule, kLineLowerTwinMissing, kLineNegativeTwin});
    if (drawn) {
        // The twins retired above are out of this draw.
        m_manager.PickRandom(DIFFERENCES_PER_COPY, cSpotDifference::TWIN_GROUP, upperPalm ? -1 : palm, -1, -1, false);
        // The same check for the lower picks, stepping back by -step to their upper twins.
        drawn = copies.RetireTwins(m_manager, DIFFERENCES_PER_COPY, 2 * DIFFERENCES_PER_COPY, -step,
                                   {kModule, kLineUpperTwinMissing, kLineNegativeTwin});
    }
    // A failed draw ends the activation here, and the skulls are not added.
    if (!drawn) {
        EndActivate();
        return;
    }
    // After a full draw, both skulls are always enabled and added to the list, on top of the
    // random differences.
    for (int id : {SKULL_UPPER, SKULL_LOWER}) {
        if (cHiddenObject* skull = m_manager.Find(id)) skull->SetEnabled(true);
        m_manager.Activate(GROUP_LIST, id);
    }
}

// Acts only after the panel has counted the find and nothing is left to find. Stopping the score
// first makes the win sound start from the beginning.
void cChapter6Game1::OnFound(cHiddenObject*, eFoundAt at) {
    if (at != AFTER_PANEL || m_manager.CountToFind() > 0) return;
    cSoundEngine* sound = cSoundEngine::Instance();
    sound->StopScore(SOUND_CHAPTER6_GAME_WIN, 0.0f);
    sound->PlayScore(SOUND_CHAPTER6_GAME_WIN, 1.0f, 0.0f, 0.0f, false, false);
    sound->FadeOutSceneMusic();
}

// The sailed finish is only stopped if sailing had begun and its finish is still pending, so it
// cannot arrive after the scene is gone. Both flags are then cleared for the next visit.
void cChapter6Game1::UnloadScene() {
    iGUIComponent* fader = m_sailing ? cHudProtocol::Component(MENU_FADER, 0) : nullptr;
    if (fader && fader->GetAnimator()->IsFinishEventPending(EV_CHAPTER6_GAME1_SAILED)) fader->GetAnimator()->StopAll();
    m_sailing = false;
    m_finished = false;
}

void cChapter6Game1::SetSail() {
    // Once per visit, and only from the screen the completion opened.
    if (!m_finished || m_sailing) return;
    m_sailing = true;
    cSoundEngine* sound = cSoundEngine::Instance();
    sound->StopMusicScene();
    sound->StopScore(SOUND_CHAPTER6_GAME_WIN, 0.5f);
    // The cursor fades out along with the screen.
    g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, 0);
    // Hidden and shown again: the fader goes on top of every shown menu.
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->HideMenu(MENU_FADER);
    // The fade takes SAIL_FADE_SECONDS, and its finish posts EV_CHAPTER6_GAME1_SAILED, which
    // OnSceneEvent sends to Sailed.
    FadeFader(-1.0f, 1.0f, SAIL_FADE_SECONDS, EV_CHAPTER6_GAME1_SAILED);
}

void cChapter6Game1::Sailed() {
    // A stale or doubled finish hands nothing over.
    if (!m_sailing || !m_finished) return;
    // Clearing m_finished first means a second finish, while m_sailing is still true, returns
    // above.
    m_finished = false;
    // Posted for the next update with value 1; this is the level's only hand-over to the ending.
    g_eventQueue.PostEventNextUpdate(EV_GAME_FINISHED, nullptr, 1);
}
