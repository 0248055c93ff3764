/*
 * Runs a two-phase hidden-object cave with a trap. In the first phase the player finds eleven
 * counted idols; taking IDOL_TRAP starts a timed chain of self-posted events (warning overlay,
 * sinking plate, shutting gate), handled in OnSceneEvent while input is blocked and the clock
 * paused. The second phase picks ten list objects with the skunk and one drawn companion, and
 * enables the trap parts: the floor button lifts the spear and its skull while held, a stone on it
 * keeps the spear up, and a skull in each of the two sockets starts the reopening chain. Each step
 * sets a bit of Record().sprogress, and SetUpFromState rebuilds the cave from that word without
 * animation or sound.
 */
#include "game/chapter2/cChapter2Game4.h"

#include "engine/core/cLogger.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G4 = cChapter2Game4;

const wchar_t kFolder[] = L"data/chapter2/game4/";
// The item icons: SetUpFromState checks the profile's inventory for them to keep taken items
// hidden, and UseStone and UseSkull match them against the item at the cursor.
const wchar_t kStoneIcon[] = L"data/chapter2/game4/rock0.png";
const wchar_t kFirstSkullIcon[] = L"data/chapter2/game4/skull0.png";
const wchar_t kSecondSkullIcon[] = L"data/chapter2/game4/skull1u.png";
const char kModule[] = "cChapter2Game4";
// Passed with kModule to LogErrorWithEvents, and through the desc's foundHintLine, so each report
// can be told apart in the log.
constexpr int kLineNoSkunk = 181;
constexpr int kLineFoundHintMissing = 1939;

// The idol pictures are loaded only while FLAG_PHASE_TWO is clear in the record, so a cave reached
// in the second phase never loads them.
constexpr int kIdolBits = G4::FLAG_PHASE_TWO;
constexpr PictureRow Idol(const wchar_t* path) { return {path, 21, LOAD_WHILE_BITS_CLEAR, kIdolBits}; }

// The scene's own pictures; the idols' only while the first phase runs (later they stay hidden on
// the placeholder).
constexpr PictureRow kPictures[] = {
    {L"back0.png", 23},   {L"back1.png", 23},    {L"back2.png", 23},     {L"gate.png"},
    {L"gateoverlay.png"}, {L"spear0.png"},       {L"skull0.png"},        {L"skeleton.png"},
    {L"button0.png"},     {L"button0overlay.png"}, {L"button1idle.png"}, {L"button1click.png"},
    {L"rock0.png"},       {L"pskull0.png"},      {L"pskull1.png"},       {L"skull1c.png"},
    // The second skull's inventory icon: the HUD shows the item by it.
    {L"skull1u.png"},
    {L"liana0.png"},      {L"liana1.png"},       {L"liana2.png"},        {L"walloverlay.png"},
    {L"hint.png"},        {L"smoke64.png"},      {L"overlay0.png"},      {L"attention.png"},
    {L"skunk.png"},       {L"staff.png"},        {L"staffu.png"},        {L"fox.png"},
    {L"spear.png"},       {L"mammoth0.png"},     {L"knife0c.png"},       {L"knife0u.png"},
    {L"snake0c.png"},     {L"snake0u.png"},      {L"snake1c.png"},       {L"snake1u.png"},
    {L"armprint.png"},    {L"shacklesc.png"},    {L"shacklesu.png"},     {L"rat.png"},
    {L"opossumc.png"},    {L"opossumu.png"},     {L"spider.png"},        {L"horse.png"},
    {L"femalesign.png"},  {L"scorpion.png"},     {L"braceletc.png"},     {L"braceletu.png"},
    {L"eyec.png"},        {L"eyeu.png"},         {L"eye1c.png"},         {L"eye1u.png"},
    {L"bird.png"},        {L"potion0c.png"},     {L"potion0u.png"},      {L"potion1c.png"},
    {L"potion1u.png"},    {L"sickle.png"},       {L"necklacec.png"},     {L"necklaceu.png"},
    Idol(L"idol0.png"),   Idol(L"idol1.png"),    Idol(L"idol3.png"),     Idol(L"idol7.png"),
    Idol(L"idol2c.png"),  Idol(L"idol2u.png"),   Idol(L"idol4c.png"),    Idol(L"idol4u.png"),
    Idol(L"idol5c.png"),  Idol(L"idol5u.png"),   Idol(L"idol6c.png"),    Idol(L"idol6u.png"),
    Idol(L"idol8c.png"),  Idol(L"idol8u.png"),   Idol(L"idol9c.png"),    Idol(L"idol9u.png"),
    Idol(L"idol10c.png"), Idol(L"idol10u.png"),
};

// The sounds the desc loads with the scene; every RestartSfx call in this file plays one of them.
constexpr int kSounds[] = {SOUND_TRAP_PLATE,         SOUND_TRAP_GATE,  SOUND_TRAP_SPEAR,       SOUND_TRAP_WARNING,
                           SOUND_TRAP_WARNING_AGAIN, SOUND_TRAP_STONE, SOUND_TRAP_SKULL_FIRST, SOUND_TRAP_SKULL_SECOND};

// ---- hidden objects ----

constexpr int kObjectLayer = 1005;

// A row of the second phase's list: every one on kObjectLayer, with its name for the list and its
// hit rectangle added by WithHit.
constexpr ObjectRow Listed(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at,
                           Rect hit) {
    return WithHit(ObjectRow{.id = id, .layer = kObjectLayer, .picture = picture, .found = found, .name = name, .at = at},
                   hit);
}
// Idol rows go in the counted group and on LAYER_IDOLS, which lets SetUpPhase2 hide all eleven
// with one call by layer.
constexpr ObjectRow IdolRow(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    return ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = G4::LAYER_IDOLS, .picture = picture, .found = found,
                     .at = at};
}

// The skunk waits in the gateway without a click until the gate is open again.
constexpr ObjectRow Skunk() {
    ObjectRow row = Highlighted(Listed(G4::SKUNK, L"skunk", L"skunk.png", nullptr, {0.6255f, 0.2194f},
                                       {0.6274f, 0.1694f, 0.7313f, 0.0231f}));
    // With click -1 the skunk ignores clicks; SetUpPhase2 and CheckSockets give it
    // EV_OBJECT_CLICKED once the gate-reopened bit is set.
    row.click = -1;
    return row;
}

constexpr ObjectRow kSkunk[] = {Skunk()};
constexpr ObjectRow kStaff[] = {WithHint(Listed(215, L"staff", L"staff.png", L"staffu.png", {-0.5081f, 0.3137f},
                                                {-0.4869f, 0.1694f, -0.408f, -0.1597f}),
                                         {-0.4417f, 0.0859f})};
// These rows come before LIANA_C in kRows, and kObjectsAfterLiana after it.
constexpr ObjectRow kObjectsToLiana[] = {
    Listed(201, L"fox", L"fox.png", nullptr, {-0.0866f, 0.052f}, {-0.0828f, -0.0038f, 0.0058f, -0.1443f}),
    WithHint(Listed(202, L"spear", L"spear.png", nullptr, {-0.154f, 0.3079f}, {-0.154f, 0.2925f, -0.0943f, -0.1501f}),
             {-0.1299f, 0.2011f}),
    WithHint(Listed(203, L"mammoth", L"mammoth0.png", nullptr, {-0.3868f, 0.0616f},
                    {-0.3791f, 0.0404f, -0.2714f, -0.0443f}),
             {-0.3108f, -0.0029f}),
    Listed(204, L"knife", L"knife0c.png", L"knife0u.png", {0.5158f, 0.335f}, {0.5562f, 0.3349f, 0.7082f, 0.306f}),
    WithHint(Listed(205, L"snake", L"snake0c.png", L"snake0u.png", {0.5735f, 0.5754f},
                    {0.6101f, 0.56f, 0.662f, 0.4792f}),
             {0.6495f, 0.5092f}),
};
// Rows wrapped in Piece name another object's id (205, 217, 219) as their parent; OnFound goes by
// GetParentId when it tells which object was found.
constexpr ObjectRow kObjectsAfterLiana[] = {
    WithHint(Piece(Listed(206, L"snake", L"snake1c.png", L"snake1u.png", {-0.3811f, 0.5427f},
                          {-0.2521f, 0.5196f, -0.1809f, 0.331f}),
                   205),
             {-0.2069f, 0.4156f}),
    WithHint(Listed(207, L"armprint", L"armprint.png", nullptr, {-0.4811f, 0.3079f},
                    {-0.4792f, 0.2925f, -0.4118f, 0.1982f}),
             {-0.4417f, 0.2358f}),
    WithHint(Listed(208, L"shackles", L"shacklesc.png", L"shacklesu.png", {-0.3175f, -0.1001f},
                    {-0.2386f, -0.1597f, -0.1116f, -0.2887f}),
             {-0.1742f, -0.2319f}),
    WithHint(Listed(209, L"rat", L"rat.png", nullptr, {0.535f, -0.46f}, {0.6447f, -0.4542f, 0.7332f, -0.5408f}),
             {0.6899f, -0.4859f}),
    WithHint(Listed(210, L"oppossum", L"opossumc.png", L"opossumu.png", {-0.2791f, 0.5774f},
                    {-0.2463f, 0.5774f, -0.1636f, 0.5254f}),
             {-0.1973f, 0.5514f}),
    Listed(211, L"spider", L"spider.png", nullptr, {0.3368f, -0.5196f}, {0.3541f, -0.5158f, 0.4388f, -0.5581f}),
    Listed(2121, L"horse", L"horse.png", nullptr, {-0.0548f, -0.3493f}, {-0.001f, -0.3589f, 0.1415f, -0.4571f}),
    Listed(2122, L"femalesign", L"femalesign.png", nullptr, {0.205f, -0.0683f}, {0.2069f, -0.0895f, 0.2704f, -0.1665f}),
    Listed(213, L"scorpion", L"scorpion.png", nullptr, {-0.3695f, -0.4253f}, {-0.3406f, -0.4619f, -0.2733f, -0.5312f}),
    Listed(216, L"bracelet", L"braceletc.png", L"braceletu.png", {-0.3791f, -0.3964f},
           {-0.3772f, -0.4022f, -0.3233f, -0.4388f}),
    Listed(217, L"eye", L"eyec.png", L"eyeu.png", {-0.3387f, 0.2232f}, {-0.3387f, 0.2252f, -0.3098f, 0.1963f}),
    Piece(Listed(2170, L"eye", L"eye1c.png", L"eye1u.png", {0.634f, 0.4754f}, {0.6659f, 0.4715f, 0.7352f, 0.4484f}),
          217),
    WithHint(Listed(218, L"bird", L"bird.png", nullptr, {0.7005f, 0.4061f}, {0.7217f, 0.3887f, 0.7679f, 0.3272f}),
             {0.7438f, 0.3566f}),
    Listed(219, L"potion", L"potion0c.png", L"potion0u.png", {0.4369f, 0.3676f}, {0.4407f, 0.3483f, 0.4946f, 0.2714f}),
    Piece(Listed(220, L"potion", L"potion1c.png", L"potion1u.png", {0.0847f, -0.0308f},
                 {0.0905f, -0.0308f, 0.1309f, -0.0751f}),
          219),
    Listed(221, L"sickle", L"sickle.png", nullptr, {-0.256f, -0.4927f}, {-0.2617f, -0.5042f, -0.1309f, -0.5697f}),
    WithHint(Listed(222, L"tnecklace", L"necklacec.png", L"necklaceu.png", {-0.1058f, 0.1501f},
                    {-0.0866f, 0.1366f, -0.0096f, 0.0404f}),
             {-0.0337f, 0.0779f}),
};

// Idol 22 stands on idol 2200 and is drawn after it.
constexpr ObjectRow kIdols[] = {
    WithHint(WithHit(IdolRow(G4::IDOL_TRAP, L"idol0.png", nullptr, {0.1963f, 0.2444f}),
                     {0.1886f, 0.2232f, 0.2791f, 0.0789f}),
             {0.2488f, 0.1451f}),
    WithHint(WithHit(IdolRow(21, L"idol1.png", nullptr, {0.1867f, -0.0847f}), {0.1963f, -0.1135f, 0.3021f, -0.3041f}),
             {0.2673f, -0.2099f}),
    WithHint(WithHit(IdolRow(G4::IDOL_BELOW, L"idol10c.png", L"idol10u.png", {0.6659f, 0.0212f}),
                     {0.6986f, -0.025f, 0.7583f, -0.1443f}),
             {0.7188f, -0.051f}),
    WithHint(WithHit(IdolRow(G4::IDOL_ON_TOP, L"idol2c.png", L"idol2u.png", {0.6582f, 0.0423f}),
                     {0.6851f, 0.0192f, 0.77f, -0.1443f}),
             {0.7188f, -0.051f}),
    WithHint(WithHit(IdolRow(23, L"idol3.png", nullptr, {0.3618f, -0.0597f}), {0.4118f, -0.0828f, 0.5446f, -0.152f}),
             {0.4879f, -0.1203f}),
    WithHit(IdolRow(24, L"idol4c.png", L"idol4u.png", {-0.2117f, 0.0115f}), {-0.204f, -0.0308f, -0.1212f, -0.179f}),
    WithHint(WithHit(IdolRow(25, L"idol5c.png", L"idol5u.png", {-0.0289f, 0.1058f}), {0.0f, 0.0404f, 0.077f, -0.1116f}),
             {0.045f, -0.0395f}),
    WithHit(IdolRow(26, L"idol6c.png", L"idol6u.png", {0.2829f, 0.4696f}), {0.3021f, 0.4157f, 0.3753f, 0.3002f}),
    IdolRow(27, L"idol7.png", nullptr, {-0.1116f, 0.3714f}),
    WithHint(WithHit(IdolRow(28, L"idol8c.png", L"idol8u.png", {0.6447f, -0.2791f}),
                     {0.6678f, -0.3041f, 0.7602f, -0.4388f}),
             {0.7053f, -0.3647f}),
    WithHint(WithHit(IdolRow(29, L"idol9c.png", L"idol9u.png", {-0.2386f, -0.2598f}),
                     {-0.2021f, -0.3021f, -0.1174f, -0.458f}),
             {-0.1568f, -0.3762f}),
};
// Once idol 22 is taken, a hint for idol 2200 points past where it stood.
const D3DXVECTOR2 kIdolBelowFreedHint{0.7403f, -0.0837f};

// ---- emitters ----

const EmitterSpec kSocketSparkle{L"data/mainmenu/fx1.png", {0.0f, 0.0f},   {0.0f, 0.0f},     {0.95f, 1.75f},
                                 {0.015f, 0.025f},        {0.02f, 0.03f}, {-0.005f, -0.005f}, {0.005f, 0.005f},
                                 {0.4f, 0.4f},            0.0f,           4,                0,
                                 {0.0f, 1.0f},            {0.0f, 0.0f},   {1.0f, 1.0f},     256,
                                 false};
// The two socket sparkles share one preset and differ only in the emitter shape's section;
// BuildScene leaves them sequential, in the file's point order.
const EmitterRow kSocket1SparkleRow{.preset = &kSocketSparkle,
                                    .shapeFile = L"data/misc/emitters1",
                                    .shapeSection = L"emitter39"};
const EmitterRow kSocket2SparkleRow{.preset = &kSocketSparkle,
                                    .shapeFile = L"data/misc/emitters1",
                                    .shapeSection = L"emitter40"};
// The flares' emitter; BuildScene makes it take its shape's points at random.
const EmitterSpec kFlare{L"data/ui/flare.png", {0.0f, 0.0f},   {0.0f, 0.0f},       {0.6f, 1.0f},
                         {0.05f, 0.06f},       {0.005f, 0.01f}, {-0.001f, 0.05f},  {0.001f, 0.06f},
                         {0.3f, 0.3f},         0.0f,           25,                 0,
                         {1.0f, 1.0f},         {0.0f, 0.0f},   {0.0f, 0.5f},       256,
                         false};
const EmitterRow kFlareRow{.preset = &kFlare, .shapeFile = L"data/misc/emitters1", .shapeSection = L"emitter41"};
// Its picture path is bare, unlike the other presets'; smoke64.png is among the scene's pictures
// under kFolder.
const EmitterSpec kSmoke{L"smoke64.png",   {0.005f, 0.015f},  {0.1453f, 0.464f},  {1.5f, 2.0f},
                         {0.025f, 0.035f}, {0.04f, 0.045f},   {-0.006f, 0.04f},   {0.003f, 0.06f},
                         {0.1f, 0.1f},     0.0f,              10,                 0,
                         {0.85f, 0.85f},   {0.85f, 0.85f},    {0.85f, 0.85f},     256,
                         false};
const EmitterRow kSmokeRow{.preset = &kSmoke};

// ---- components ----

constexpr float kSparkleAlpha = 0.9f;
// The smoke's component alpha; ResetMembers switches it on with the flares.
constexpr float kSmokeAlpha = 0.275f;

// Sockets start disabled; EnableTrapParts and ShowSockets open them only in the second phase, and
// UseSkull closes each once filled.
constexpr ComponentSpec Socket(int id, Point at, int click) {
    return Disabled(Tagged(Hotspot(id, 0, at, {0.07f, 0.07f}, click, EV_LOCATION_HOVER), TAG_ITEM_TARGET));
}
// A glowing eye of a placed skull, centred, red, added onto what lies below.
constexpr ComponentRow Eye(int id, Point centre) {
    // Eyes start fully transparent; EV_TRAP_EYE fades them in after a skull is placed, ShowSockets
    // sets them straight to 1 on a reload, and BuildScene tints them red.
    return ComponentRow{.base = Alpha0(Centred(Unfiltered(Picture(id, 1004, L"data/mainmenu/fx1.png", centre)))),
                        .states = kRenderGlow};
}
// Its third picture, button1click.png, is the pressed look; hovering posts EV_TRAP_BUTTON_HOVER,
// and EnableTrapParts adds the press and click events.
constexpr ComponentSpec FloorButton() {
    return ComponentSpec{.id = G4::FLOOR_BUTTON, .kind = KIND_BUTTON, .layer = 1004,
                         .pictures = {L"button1idle.png", L"button1idle.png", L"button1click.png"},
                         .hover = EV_TRAP_BUTTON_HOVER, .filter = true, .at = {-0.1405f, -0.4715f},
                         .sizeMode = SIZE_S};
}
// Clicking this spot with the stone held posts EV_TRAP_STONE_USE, which UseStone handles; its
// hover switches the floor button on only for an empty hand.
constexpr ComponentSpec StoneSpot() {
    return Tagged(Hotspot(G4::STONE_SPOT, 1004, {-0.1501f, -0.4157f}, {0.12f, 0.1f}, EV_TRAP_STONE_USE,
                          EV_TRAP_STONE_HOVER),
                  TAG_ITEM_TARGET);
}
// Its click event EV_STORY_DIALOG_CLOSED is caught in OnEvent only when the data is this spot, so
// the kit's own dialog closing still passes through.
constexpr ComponentSpec GateSpot() {
    return Disabled(Tagged(Hotspot(G4::GATE_SPOT, 0, {0.5427f, 0.2329f}, {0.19f, 0.2f}, EV_STORY_DIALOG_CLOSED,
                                   EV_LOCATION_HOVER),
                           5));
}
// The desc's bonusSpot, found once per cave; its hit rectangle is smaller than its picture.
constexpr ComponentSpec BonusSpot() {
    return Hit(Picture(G4::BONUS_SPOT, -CHAPTER2_GAME4_INDEX, L"hint.png", {-0.2492f, 0.0856f}),
               {-0.2204f, 0.0837f, -0.1607f, 0.0318f});
}

// The scene menu's rows in order, pictures by id from the kit's menu, hidden objects through their
// object arrays.
const ComponentRow kRows[] = {
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.objects = kSkunk},
    {.base = Picture(G4::GATE, 1003, L"gate.png", {0.5196f, 0.3464f})},
    {.base = Picture(51, 1003, L"gateoverlay.png", {0.2771f, 0.5774f})},
    {.objects = kStaff},
    {.base = Picture(G4::SPEAR, 1004, L"spear0.png", {-0.4099f, -0.0731f})},
    {.base = Disabled(Item(Picture(G4::SPEAR_SKULL, 1004, L"skull0.png", {-0.46f, -0.1751f})))},
    {.base = Disabled(Picture(57, 1004, L"skeleton.png", {-0.5004f, -0.0847f}))},
    {.objects = kObjectsToLiana},
    {.base = Unfiltered(Picture(G4::LIANA_C, 1007, L"liana2.png", {-0.6024f, 0.4638f}))},
    {.objects = kObjectsAfterLiana},
    {.objects = kIdols},
    {.base = Picture(G4::TRIGGER_PLATE, 1001, L"button0.png", {0.1751f, 0.0808f})},
    {.base = Picture(11, 1001, L"button0overlay.png", {0.1809f, 0.0693f})},
    {.base = FloorButton()},
    {.base = Item(Picture(G4::STONE, 1004, L"rock0.png", {0.4773f, -0.4272f}))},
    {.base = Alpha0(Picture(G4::BUTTON_DOWN, 1004, L"button1click.png", {-0.1405f, -0.4715f}))},
    {.base = Alpha0(Picture(G4::STONE_ON_BUTTON, 1004, L"rock0.png", {-0.1347f, -0.4118f}))},
    {.base = StoneSpot()},
    {.base = {.id = G4::SOCKET1_SPARKLE, .kind = KIND_SHAPE, .alpha = kSparkleAlpha}, .emitter = &kSocket1SparkleRow},
    {.base = {.id = G4::SOCKET2_SPARKLE, .kind = KIND_SHAPE, .alpha = kSparkleAlpha}, .emitter = &kSocket2SparkleRow},
    {.base = Socket(G4::SOCKET1, {0.255f, 0.265f}, EV_TRAP_SOCKET1)},
    {.base = Socket(G4::SOCKET2, {0.3349f, 0.2617f}, EV_TRAP_SOCKET2)},
    {.base = Alpha0(Picture(G4::SOCKET1_SKULL, 1004, L"pskull0.png", {0.2637f, 0.254f}))},
    {.base = Alpha0(Picture(G4::SOCKET2_SKULL, 1004, L"pskull1.png", {0.3368f, 0.256f}))},
    {.base = Hit(Item(Picture(G4::SECOND_SKULL, 1004, L"skull1c.png", {0.535f, -0.0751f})),
                 {0.5639f, -0.1001f, 0.6158f, -0.1559f})},
    Eye(71, {0.2906f, 0.229f}),
    Eye(72, {0.3041f, 0.2271f}),
    Eye(73, {0.3599f, 0.2309f}),
    Eye(74, {0.3734f, 0.2309f}),
    {.base = GateSpot()},
    {.base = Unfiltered(Picture(G4::LIANA_A, 1007, L"liana1.png", {0.2232f, 0.5774f}))},
    {.base = Unfiltered(Picture(G4::LIANA_B, 1007, L"liana0.png", {-0.0635f, 0.5774f}))},
    {.base = Picture(303, 1007, L"walloverlay.png", {-0.2675f, 0.458f})},
    {.base = BonusSpot()},
    Emitter(G4::FLARES, KIND_SHAPE, 0, &kFlareRow, {0.002f, -0.006f}),
    {.base = {.id = G4::SMOKE, .kind = KIND_PARTICLES, .layer = 1000, .alpha = kSmokeAlpha},
     .states = kRenderSmoke,
     .emitter = &kSmokeRow},
    {.base = Picture(444, 1000, L"overlay0.png", {0.1145f, 0.459f})},
};

// The warning: one picture over the whole screen, from its top-left corner.
constexpr float kWarningScale = 12.7f;
// The warning picture scaled by kWarningScale on both axes and placed from the screen's origin, so
// it covers the whole screen over the HUD; it starts transparent and ShowWarning fades it in.
constexpr ComponentSpec Warning() {
    ComponentSpec row = Alpha0(Unfiltered(Picture(G4::WARNING, 1004, L"attention.png", {0.0f, 0.0f},
                                                  {kWarningScale, kWarningScale})));
    row.place = PLACE_SCREEN_ORIGIN;
    return row;
}
const ComponentRow kWarningRows[] = {{.base = Warning()}};

// The HUD posts and the menu, then the scene's whole state, then the found bonus spot.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE,   ANNOUNCE_BACK,       ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,  ANNOUNCE_SET_UP, ANNOUNCE_FOUND_HINTS};

// Phase one counts 11 counted-group finds, phase two 10 list finds; phaseBit marks the switch in
// the record, and exitRule chooses the exit event by the games it names being done.
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER2_INDEX,
    .game = CHAPTER2_GAME4_INDEX,
    .cartridge = CART_CHAPTER2_GAME4,
    .menu = MENU_CHAPTER2_GAME4,
    .folder = kFolder,
    .archive = L"data/pak/game24.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = 3,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER2_BACK_ISS,
    .exitRule = {.whenDone = EV_CHAPTER2_TO_GAME1,
                 .otherwise = EV_CHAPTER2_TO_ISS,
                 .games = Ids(CHAPTER2_GAME4_INDEX, CHAPTER2_GAME6_INDEX)},
    .music = {.tracks = {300103, 300101, 300100, 300102, -1, -1}, .ambience = SOUND_CHAPTER2_AMBIENCE7, .profile = 102},
    .announce = kAnnounce,
    .phases = {{.count = 11, .group = GROUP_COUNTED}, {.count = 10, .group = GROUP_LIST}},
    .phaseBit = G4::FLAG_PHASE_TWO,
    .findOrder = kFindPostSavePanel,
    .panelAfterFind = PANEL_BY_GROUP,
    .enableHudPanelOnBoat = true,
    .enableHudPanelOnLeave = true,
    .leaveDisablesFirst = true,
    .bonusSpot = G4::BONUS_SPOT,
    .box = {.counterY = -0.2069f, .counterPlaceOnFadeOut = false},
    .taskKey = L"ch1game3task",
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// ---- moving parts ----

struct Places {
    // The two places of a moving part: up is where the held button or the stone lifts it to, down
    // where it rests.
    D3DXVECTOR2 up, down;
};
// Spear and its skull move by the same offset, 0.4 down from up, so the skull rides with the
// spear.
const Places kSpearPlaces{{-0.43f, -0.0731f}, {-0.43f, -0.4731f}};
const Places kSpearSkullPlaces{{-0.48f, -0.1751f}, {-0.48f, -0.5751f}};
constexpr float kSpearSeconds = 0.3f;
const D3DXVECTOR2 kGateOpen{0.5083f, 0.61f};
const D3DXVECTOR2 kGateShut{0.5083f, 0.3445f};
constexpr float kGateSeconds = 3.2f;
const D3DXVECTOR2 kPlatePlace{0.1751f, 0.0808f};
// kPlateSpeed times kPlateSeconds is 0.011 x 1.5 = 0.0165, the same as kPlateDrop, the offset
// TRIGGER_SUNK sets the plate to directly on a reload.
constexpr float kPlateDrop = 0.0165f;
constexpr float kPlateSpeed = 0.011f;
constexpr float kPlateSeconds = 1.5f;
// Passed as the easing of every spear and gate move.
constexpr int kEaseSmooth = 103;
constexpr float kStepInterval = 0.03f;

// The trap and the reopening, in seconds.
constexpr float kTrapWarnAfter = 0.25f;
// Trap timeline from SpringTrap: warning at 0.25 s, plate sinks 2.0 s later (2.25 s), gate starts
// 1.0 s after that (3.25 s), and the release comes 3.2 s later (6.45 s), once the gate's 3.2 s
// move ends.
constexpr float kTrapPlateAfter = 2.0f;
constexpr float kTrapGateAfter = 1.0f;
constexpr float kTrapGateShutAfter = 3.2f;
constexpr float kWarningFadeSeconds = 0.6f;
// Reopening from CheckSockets: plate rises at 1.0 s, gate starts 1.2 s later (2.2 s), and the
// warning begins its 0.6 s fade 3.0 s after that (5.2 s).
constexpr float kReopenPlateAfter = 1.0f;
constexpr float kReopenGateAfter = 1.2f;
constexpr float kReopenFadeAfter = 3.0f;
constexpr float kStoneSettleSeconds = 0.5f;
constexpr float kSkullFadeSeconds = 1.0f;
constexpr float kEyesAfter = 1.0f;
constexpr float kEyeFadeSeconds = 0.5f;

// The phase-two draw: the skunk, then one of arm print, scorpion and knife.
constexpr int kDraws = 1000;
// CompanionDraw gives 0-999: 0-300 draws the arm print (301 values), 301-599 the scorpion (299),
// 600-999 the knife (400).
constexpr int kArmPrintUpTo = 300;
constexpr int kScorpionUpTo = 599;

// One liana's sway for StartSway: the component, the point it swings about, and the two ends of
// its swing.
struct LianaSway {
    int component;
    D3DXVECTOR2 pivot;
    float from, to;
};
const LianaSway kLianas[] = {
    {G4::LIANA_A, {0.4407f, 0.7774f}, -0.0075f, 0.0075f},
    {G4::LIANA_B, {0.2679f, 0.9374f}, 0.8f, 0.79f},
    {G4::LIANA_C, {-0.2679f, 0.9374f}, 0.44f, 0.45f},
};

// What one socket shows and is recorded as.
struct SocketRow {
    // Component ids and record bits of one socket; eye is the first of two consecutive eye ids,
    // which UseSkull and ShowSockets use as eye and eye + 1.
    int hotspot, skull, sparkle, eye, filled, secondSkull;
};
// Socket 1 owns EYE_FIRST and EYE_FIRST + 1, socket 2 the next two, so the four eyes split two per
// socket.
const SocketRow kSockets[2] = {
    {G4::SOCKET1, G4::SOCKET1_SKULL, G4::SOCKET1_SPARKLE, G4::EYE_FIRST, G4::FLAG_SOCKET1_FILLED,
     G4::FLAG_SOCKET1_SECOND_SKULL},
    {G4::SOCKET2, G4::SOCKET2_SKULL, G4::SOCKET2_SPARKLE, G4::EYE_FIRST + 2, G4::FLAG_SOCKET2_FILLED,
     G4::FLAG_SOCKET2_SECOND_SKULL},
};

// The ids the scene posts to itself, besides the trap parts' finish events.
constexpr int kOwnIds[] = {EV_TRAP_WARN,         EV_TRAP_PLATE_SINKS, EV_TRAP_GATE_SHUTS,   EV_TRAP_GATE_SHUT,
                           EV_TRAP_RELEASE,      EV_TRAP_WARNING_GONE, EV_TRAP_SPEAR_RISEN, EV_TRAP_BUTTON_RELEASE,
                           EV_TRAP_SPEAR_STAYS,  EV_TRAP_REOPEN_PLATE, EV_TRAP_REOPEN_GATE, EV_TRAP_REOPEN_FADE,
                           EV_TRAP_REOPEN_DONE,  EV_TRAP_EYE};

// Lookups into the scene menu and the warning menu, used by id throughout the file.
constexpr cSceneMenu kScene{MENU_CHAPTER2_GAME4};
constexpr cSceneMenu kWarning{MENU_TRAP_WARNING};
// False for a null component as well as for one whose animator is idle.
bool Animating(iGUIComponent* c) { return c && c->GetAnimator()->IsRunning(); }
// The hand is empty when no item is at the cursor.
bool HoldsNothing() { return g_itemAtCursor == nullptr; }

}  // namespace

// m_warningAlpha is the top alpha the warning fades in to and out from.
cChapter2Game4::cChapter2Game4() : cHiddenObjectScene(kDesc), m_warningAlpha(0.99f) {}

cChapter2Game4::~cChapter2Game4() = default;

const cSceneDesc& cChapter2Game4::Desc() { return kDesc; }

// Example: a draw of 450 passes the 300 test and stops at the 599 test, giving SCORPION.
int cChapter2Game4::DrawnCompanion(int draw) {
    if (draw <= kArmPrintUpTo) return ARM_PRINT;
    if (draw <= kScorpionUpTo) return SCORPION;
    return KNIFE;
}

// A number in 0-999 for DrawnCompanion, drawn anew each time phase two picks its list.
int cChapter2Game4::CompanionDraw() const { return rand() % kDraws; }

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter2Game4::BuildScene() {
    // Registers each of the scene's own event ids with the kit before any chain posts them.
    for (int id : kOwnIds) m_kit.Own(id);
    // Without its object the skunk's name keeps the list's colour.
    if (!m_manager.Find(SKUNK)) LogErrorWithEvents(kModule, kLineNoSkunk);
    // Tweaks that need the built menu: flare order and the eyes' red tint.
    if (cGUIMenu* menu = kScene.Get()) {
        // The flares take their shape's points at random; the socket sparkles in the file's order.
        if (auto* flares = dynamic_cast<cShapeEmitter*>(menu->GetComponent(FLARES))) flares->SetSequential(false);
        for (int eye = EYE_FIRST; eye < EYE_FIRST + 4; ++eye)
            if (iGUIComponent* c = menu->GetComponent(eye)) c->SetColor255(255, 0, 0);
    }
    // The warning menu is built from its rows only when AddMenu returns true.
    if (m_kit.AddMenu(MENU_TRAP_WARNING)) cSceneBuilder(kFolder, nullptr).Build(MENU_TRAP_WARNING, kWarningRows);
}

// Back to defaults: flares and smoke on, no button held, no arrival recorded.
void cChapter2Game4::ResetMembers() {
    kScene.Sparkle(FLARES, true);
    kScene.Sparkle(SMOKE, true);
    m_buttonHeld = false;
    m_arrivingId = 0;
}

void cChapter2Game4::SetUpFromState() {
    // The record's word; every branch below reads its bits, and the handlers later in the file add
    // to it as the player acts.
    const int word = Record().sprogress;
    // The trap parts wait for the second phase.
    if (word & FLAG_PHASE_TWO) EnableTrapParts();
    else DisableTrapParts();
    // Neutral defaults first; SetButtonState does nothing before phase two, so a first-phase cave
    // keeps the button as loaded.
    MoveSpear(SPEAR_DOWN);
    SetButtonState(BUTTON_FREE);

    // Items already taken are not shown again.
    if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile()) {
        // Each check matches an inventory item's icon, so an item taken once stays hidden on every
        // later visit.
        if (profile->HasInventoryItemWithIcon(kStoneIcon)) kScene.HideAndDisable(STONE);
        if (profile->HasInventoryItemWithIcon(kFirstSkullIcon)) kScene.HideAndDisable(SPEAR_SKULL);
        if (profile->HasInventoryItemWithIcon(kSecondSkullIcon)) kScene.HideAndDisable(SECOND_SKULL);
    }

    // A completed cave is not rebuilt from its word: nothing in it is played any more.
    if (!IsCompleted()) {
        // Phase set-up loads or picks the objects to find before the trap parts are placed.
        if (word & FLAG_PHASE_TWO) SetUpPhase2();
        else SetUpPhase1();
        // The gate, the stone and the sockets as the record left them, without animation or sound.
        if ((word & FLAG_TRAP_SPRUNG) && !(word & FLAG_GATE_REOPENED)) {
            MoveTrigger(TRIGGER_SUNK);
            MoveGate(GATE_SHUT);
        } else {
            MoveGate(GATE_OPEN);
        }
        // A stone left on the button keeps the spear up and the stone gone from the floor.
        if (word & FLAG_STONE_ON_BUTTON) {
            SetButtonState(BUTTON_STONE);
            MoveSpear(SPEAR_UP);
            kScene.HideAndDisable(STONE);
        } else {
            SetButtonState(BUTTON_FREE);
            MoveSpear(SPEAR_DOWN);
        }
        ShowSockets();
    }

    // Runs for completed caves too, so the lianas always move.
    for (const LianaSway& liana : kLianas)
        StartSway(MENU_CHAPTER2_GAME4, liana.component, liana.pivot, liana.from, liana.to);
}

// Shows the sockets by the record: final look once reopened, nothing before the trap, and per
// socket filled or waiting otherwise.
void cChapter2Game4::ShowSockets() {
    const int word = Record().sprogress;
    // After the reopening both skulls sit in the sockets, all four eyes glow, both loose skulls
    // are gone and nothing of the trap takes clicks.
    if (word & FLAG_GATE_REOPENED) {
        kScene.SetAlpha(SOCKET1_SKULL, 1.0f);
        kScene.SetAlpha(SOCKET2_SKULL, 1.0f);
        kScene.HideAndDisable(SPEAR_SKULL);
        kScene.HideAndDisable(SECOND_SKULL);
        for (int id : {STONE_SPOT, SOCKET1, SOCKET2}) kScene.Enable(id, false);
        for (int eye = EYE_FIRST; eye < EYE_FIRST + 4; ++eye) kScene.SetAlpha(eye, 1.0f);
        return;
    }
    if (!(word & FLAG_TRAP_SPRUNG)) return;
    for (const SocketRow& socket : kSockets) {
        if (word & socket.filled) {
            kScene.Enable(socket.hotspot, false);
            kScene.SetAlpha(socket.skull, 1.0f);
            // The skull that went in is gone from where it lay.
            kScene.HideAndDisable((word & socket.secondSkull) ? SECOND_SKULL : SPEAR_SKULL);
            kScene.SetAlpha(socket.eye, 1.0f);
            kScene.SetAlpha(socket.eye + 1, 1.0f);
        } else if (word & FLAG_PHASE_TWO) {
            kScene.Sparkle(socket.sparkle, true);
            kScene.Enable(socket.hotspot, true);
        }
    }
}

// Loads the first phase's objects; a record with nothing left to find gets eleven counted idols
// picked afresh.
void cChapter2Game4::SetUpPhase1() {
    m_manager.LoadState(Record());
    if (m_manager.CountToFind() == 0) {
        m_manager.PickRandom(11, GROUP_COUNTED, -1, -1, -1, true);
        return;
    }
    HideFound();
    // With idol 22 already found, the hint for idol 2200 points at the freed spot, as OnFound sets
    // when it is taken live.
    if (!m_manager.IsToFind(IDOL_ON_TOP))
        if (cHiddenObject* below = m_manager.Find(IDOL_BELOW)) below->SetHintTarget(kIdolBelowFreedHint, D3DXVECTOR2(0.0f, 0.0f), false, false);
}

// Loads the second phase: the gate spot or the skunk by the reopening, idols hidden, the list
// loaded or picked, then the task panel rebuilt as a list.
void cChapter2Game4::SetUpPhase2() {
    // After the reopening the skunk takes clicks; before it the gate spot answers with a dialog
    // tip.
    if (Record().sprogress & FLAG_GATE_REOPENED) {
        if (iGUIComponent* skunk = kScene.Part(SKUNK)) skunk->SetClickEvent(EV_OBJECT_CLICKED);
    } else {
        kScene.Enable(GATE_SPOT, true);
    }
    kScene.HideAndDisableLayer(LAYER_IDOLS);
    m_manager.LoadState(Record());
    if (m_manager.CountToFind() == 0) {
        // A fresh list of ten with the skunk and the drawn companion named in the pick.
        m_manager.PickRandom(10, GROUP_LIST, SKUNK, DrawnCompanion(CompanionDraw()), -1, true);
    } else {
        HideFound();
    }
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

// Switches on every trap part and gives the floor button its press and release events.
void cChapter2Game4::EnableTrapParts() {
    for (int id : {STONE, SECOND_SKULL, FLOOR_BUTTON, STONE_SPOT, SOCKET1, SOCKET2}) kScene.Enable(id, true);
    if (iGUIComponent* button = kScene.Part(FLOOR_BUTTON)) {
        button->SetPressEvent(EV_TRAP_BUTTON_PRESS);
        button->SetClickEvent(EV_TRAP_BUTTON_RELEASE);
    }
}

// The reverse of EnableTrapParts: -1 clears the button's events so it posts nothing.
void cChapter2Game4::DisableTrapParts() {
    for (int id : {STONE, SECOND_SKULL, FLOOR_BUTTON, STONE_SPOT, SOCKET1, SOCKET2}) kScene.Enable(id, false);
    if (iGUIComponent* button = kScene.Part(FLOOR_BUTTON)) {
        button->SetPressEvent(-1);
        button->SetClickEvent(-1);
    }
}

// ---------------------------------------------------------------------------------------------
// Events

void cChapter2Game4::OnEvent(int id, void* data, int value) {
    // The gate spot's click; the kit's own closing of a locked dialog goes on to the kit.
    if (id == EV_STORY_DIALOG_CLOSED && data && data == kScene.Part(GATE_SPOT)) {
        // Tells the player the gate is shut; the event goes no further.
        ShowDialogTip(m_kit, L"stage14dialog1");
        return;
    }
    cHiddenObjectScene::OnEvent(id, data, value);
}

// Returns true for events handled here; default and EV_OBJECT_ARRIVED return false.
bool cChapter2Game4::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    case EV_TASK_PANEL_BUILD:
        // True for panel kinds other than counter or list.
        return !cTaskPanel::IsCounterOrList(value);
    case EV_OBJECT_ARRIVED: {
        // Keeps the layer of the flying copy as the arriving object's id, for OnPhaseOneDone's
        // last-idol check; returns false so the kit still handles the arrival.
        auto* flight = static_cast<cGUIAnimator*>(data);
        iGUIComponent* copy = flight ? flight->GetTarget() : nullptr;
        m_arrivingId = copy ? copy->GetLayer() : 0;
        return false;
    }
    // Shown by UseSkull when a socket is clicked with an empty hand.
    case EV_STORY_DIALOG_OPEN: ShowDialogTip(m_kit, L"stage14dialog0"); return true;
    // The hover cue only shows for an empty hand, so an item held over the button doesn't light
    // it.
    case EV_TRAP_BUTTON_HOVER:
        if (HoldsNothing()) g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, data, value);
        return true;
    case EV_TRAP_STONE_HOVER:
        // The floor button under the stone spot is switched off while an item is held.
        kScene.Enable(FLOOR_BUTTON, HoldsNothing());
        g_eventQueue.PostEvent(EV_ITEM_TARGET_HOVER, data, value);
        return true;
    case EV_TRAP_BUTTON_PRESS:
        // A press while the spear is already held up is ignored.
        if (!m_buttonHeld) MoveSpear(SPEAR_RAISE_HELD);
        return true;
    case EV_TRAP_SPEAR_RISEN:
        // The button was let go during the rise: the spear drops back once it is up; still held,
        // it stays.
        if (!m_buttonHeld) MoveSpear(SPEAR_LOWER);
        return true;
    case EV_TRAP_BUTTON_RELEASE:
        // A tap whose press and release fall within one frame reaches the scene as the button's click
        // alone: it was pressed all the same, so the spear lifts and comes down as for a quick click.
        if (data && !m_buttonHeld && ScanMouseFrame().down) MoveSpear(SPEAR_RAISE_HELD);
        // The usual release of a held button, also reached from UpdateScene with null data when
        // the pointer slides off.
        if (m_buttonHeld) {
            m_buttonHeld = false;
            MoveSpear(SPEAR_LOWER);
        }
        return true;
    case EV_TRAP_STONE_USE: UseStone(); return true;
    // Posted by UseStone after the stone settles; without the held flag nothing lowers the spear
    // again.
    case EV_TRAP_SPEAR_STAYS: MoveSpear(SPEAR_RAISE); return true;
    case EV_TRAP_SOCKET1: UseSkull(0); return true;
    case EV_TRAP_SOCKET2: UseSkull(1); return true;
    case EV_TRAP_EYE:
        // value is an eye's offset from SECOND_SKULL as UseSkull posts it; values outside 1-4 are
        // ignored.
        if (value >= 1 && value <= 4) kScene.Fade(SECOND_SKULL + value, 0.0f, 1.0f, kEyeFadeSeconds);
        return true;

    // The trap springs.
    case EV_TRAP_WARN:
        // First link of the trap chain; each case posts the next with its delay from the timeline
        // constants.
        RestartSfx(SOUND_TRAP_WARNING);
        ShowWarning();
        m_kit.PostSelf(EV_TRAP_PLATE_SINKS, nullptr, -1, kTrapPlateAfter);
        return true;
    case EV_TRAP_PLATE_SINKS:
        MoveTrigger(TRIGGER_SINK);
        m_kit.PostSelf(EV_TRAP_GATE_SHUTS, nullptr, -1, kTrapGateAfter);
        return true;
    case EV_TRAP_GATE_SHUTS:
        MoveGate(GATE_SHUTTING);
        m_kit.PostSelf(EV_TRAP_GATE_SHUT, nullptr, -1, kTrapGateShutAfter);
        return true;
    // Posted at once, with no delay.
    case EV_TRAP_GATE_SHUT: m_kit.PostSelf(EV_TRAP_RELEASE, nullptr, -1); return true;
    case EV_TRAP_RELEASE:
        // The warning fades out and its end posts EV_TRAP_WARNING_GONE, which hides the warning
        // menu.
        FadeWarningOut(EV_TRAP_WARNING_GONE);
        m_kit.UnblockInput();
        if (cGUIManager* gui = cGUIManager::InstanceIfExists())
            if (cSpriteRenderEngine* sprites = gui->GetSpriteRenderEngine())
                sprites->SetZoom(-100, -100, 1.0f, D3DXVECTOR2(0.0f, 0.0f));
        // No screen can hold the clock here: the idol's flight keeps the HUD's panel off until the
        // warning covers it, and the warning is still on top now.
        g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
        return true;
    case EV_TRAP_WARNING_GONE:
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->HideMenu(MENU_TRAP_WARNING);
        return true;

    // The gate reopens.
    case EV_TRAP_REOPEN_PLATE:
        // First link of the reopening: plate up, then the gate after kReopenGateAfter.
        MoveTrigger(TRIGGER_RISE);
        m_kit.PostSelf(EV_TRAP_REOPEN_GATE, nullptr, -1, kReopenGateAfter);
        return true;
    case EV_TRAP_REOPEN_GATE:
        MoveGate(GATE_OPENING);
        m_kit.PostSelf(EV_TRAP_REOPEN_FADE, nullptr, -1, kReopenFadeAfter);
        return true;
    // The fade's end posts EV_TRAP_REOPEN_DONE.
    case EV_TRAP_REOPEN_FADE: FadeWarningOut(EV_TRAP_REOPEN_DONE); return true;
    case EV_TRAP_REOPEN_DONE:
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->HideMenu(MENU_TRAP_WARNING);
        m_kit.UnblockInput();
        // The warning has covered the HUD's panel since the sockets were filled: no screen can hold
        // the clock here.
        g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
        return true;
    default: return false;
    }
}

// Polls only while the button is held; released hand or pointer outside the button both end the
// hold.
void cChapter2Game4::UpdateScene() {
    if (!m_buttonHeld) return;
    iGUIComponent* button = kScene.Part(FLOOR_BUTTON);
    // The pointer has left the pressed button: as good as letting it go.
    if (!button || !button->HitTest(g_mousePosition.x, g_mousePosition.y))
        OnEvent(EV_TRAP_BUTTON_RELEASE, nullptr, -1);
}

void cChapter2Game4::OnFound(cHiddenObject* object, eFoundAt at) {
    // Acts only after the find is saved and only for counted idols.
    if (at != AFTER_SAVE || !object || object->GetGroup() != GROUP_COUNTED) return;
    const int id = object->GetParentId();
    // IDOL_TRAP springs the trap; IDOL_ON_TOP frees the hint of the idol below it.
    if (id == IDOL_TRAP) {
        SpringTrap();
    } else if (id == IDOL_ON_TOP) {
        if (cHiddenObject* below = m_manager.Find(IDOL_BELOW)) below->SetHintTarget(kIdolBelowFreedHint, D3DXVECTOR2(0.0f, 0.0f), false, false);
    }
}

// Switches the record to phase two and opens the trap parts and socket sparkles at once, without a
// reload.
void cChapter2Game4::OnPhaseOneDone() {
    int& word = Record().sprogress;
    // Taken as the last idol, idol 20 sprang the trap with nothing left to find.
    if (m_arrivingId == IDOL_TRAP) word |= FLAG_TRAP_SPRUNG;
    word |= FLAG_PHASE_TWO;
    SetUpPhase2();
    EnableTrapParts();
    kScene.Sparkle(SOCKET1_SPARKLE, true);
    kScene.Sparkle(SOCKET2_SPARKLE, true);
}

int cChapter2Game4::HintMode() const {
    // Phase two hints for an entry of the list; phase one takes any object.
    return (Record().sprogress & FLAG_PHASE_TWO) ? EV_HINT_FOR_ENTRY : EV_HINT_ANY;
}

// The first panel is wanted only while the phase-two bit is clear.
bool cChapter2Game4::WantsFirstPanel() const { return (Record().sprogress & FLAG_PHASE_TWO) == 0; }

// ---------------------------------------------------------------------------------------------
// The trap and its undoing

void cChapter2Game4::SpringTrap() {
    // Recorded here only while objects remain; as the last idol, OnPhaseOneDone records it from
    // m_arrivingId.
    if (m_manager.CountToFind() > 0) Record().sprogress |= FLAG_TRAP_SPRUNG;
    // Pauses the clock and blocks input until EV_TRAP_RELEASE undoes both.
    m_kit.PostSelf(EV_TRAP_WARN, nullptr, -1, kTrapWarnAfter);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    m_kit.BlockInput();
}

// Shows the warning menu and fades it from 0 to m_warningAlpha over 0.6 s, with no finish event.
void cChapter2Game4::ShowWarning() {
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(MENU_TRAP_WARNING, false, false);
    if (iGUIComponent* warning = kWarning.Part(G4::WARNING))
        warning->GetAnimator()->FadeAlpha(0.0f, m_warningAlpha, kWarningFadeSeconds, -1, 0, 0.0f);
}

// Owns the finish event before the fade so the kit passes it to this scene; the fade runs from
// m_warningAlpha back to 0.
void cChapter2Game4::FadeWarningOut(int finishEvent) {
    m_kit.Own(finishEvent);
    if (iGUIComponent* warning = kWarning.Part(G4::WARNING))
        warning->GetAnimator()->FadeAlpha(m_warningAlpha, 0.0f, kWarningFadeSeconds, finishEvent, 0, 0.0f);
}

void cChapter2Game4::UseStone() {
    // Any other item, or an empty hand, does nothing here.
    if (!IsHolding(kStoneIcon)) return;
    RestartSfx(SOUND_TRAP_STONE);
    g_eventQueue.PostEvent(EV_ITEM_USED_QUIET, nullptr, -1);
    // The spear rises only kStoneSettleSeconds later, after the stone has settled.
    m_kit.PostSelf(EV_TRAP_SPEAR_STAYS, nullptr, -1, kStoneSettleSeconds);
    // BUTTON_STONE_NOW swaps the button pictures by zero-length fades; a reload uses BUTTON_STONE
    // instead.
    SetButtonState(BUTTON_STONE_NOW);
    Record().sprogress |= FLAG_STONE_ON_BUTTON;
}

void cChapter2Game4::UseSkull(int index) {
    const SocketRow& socket = kSockets[index];
    // An empty hand gets the dialog tip instead of a skull.
    if (HoldsNothing()) {
        OnEvent(EV_STORY_DIALOG_OPEN, nullptr, -1);
        return;
    }
    const bool first = IsHolding(kFirstSkullIcon);
    // Only the two skull items count; any other item is ignored.
    if (!first && !IsHolding(kSecondSkullIcon)) return;
    int& word = Record().sprogress;
    // A doubled click on a filled socket finds its hotspot already off.
    if (word & socket.filled) return;
    RestartSfx(first ? SOUND_TRAP_SKULL_FIRST : SOUND_TRAP_SKULL_SECOND);
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    word |= socket.filled;
    kScene.Fade(socket.skull, 0.0f, 1.0f, kSkullFadeSeconds);
    kScene.Sparkle(socket.sparkle, false);
    kScene.Enable(socket.hotspot, false);
    // Records which skull went in, so ShowSockets hides the right loose skull on a reload.
    if (first) word &= ~socket.secondSkull;
    else word |= socket.secondSkull;
    // Checked right after this socket's bit is set, so the second filling starts the reopening.
    CheckSockets();
    // The eye's offset from SECOND_SKULL, which the EV_TRAP_EYE handler adds back; both eyes fade
    // in kEyesAfter later.
    const int eye = socket.eye - SECOND_SKULL;
    m_kit.PostSelf(EV_TRAP_EYE, nullptr, eye, kEyesAfter);
    m_kit.PostSelf(EV_TRAP_EYE, nullptr, eye + 1, kEyesAfter);
}

// Only with both socket bits set: closes the gate spot, frees the skunk, records the reopening and
// starts its chain under the warning.
void cChapter2Game4::CheckSockets() {
    int& word = Record().sprogress;
    if ((word & (FLAG_SOCKET1_FILLED | FLAG_SOCKET2_FILLED)) != (FLAG_SOCKET1_FILLED | FLAG_SOCKET2_FILLED)) return;
    kScene.Enable(GATE_SPOT, false);
    if (iGUIComponent* skunk = kScene.Part(SKUNK)) skunk->SetClickEvent(EV_OBJECT_CLICKED);
    word |= FLAG_GATE_REOPENED;
    ShowWarning();
    m_kit.BlockInput();
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    m_kit.PostSelf(EV_TRAP_REOPEN_PLATE, nullptr, -1, kReopenPlateAfter);
    RestartSfx(SOUND_TRAP_WARNING_AGAIN);
}

// ---------------------------------------------------------------------------------------------
// Moving parts

void cChapter2Game4::MoveTrigger(int mode) {
    iGUIComponent* plate = kScene.Part(TRIGGER_PLATE);
    if (!plate) return;
    // Modes up to TRIGGER_SINK sink the plate by a timed move; TRIGGER_SUNK places it at once;
    // TRIGGER_RISE moves it back up.
    if (mode <= TRIGGER_SINK) {
        RestartSfx(SOUND_TRAP_PLATE);
        plate->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, -kPlateSpeed), kPlateSeconds, -1, 0, false, 0.0f);
    } else if (mode == TRIGGER_SUNK) {
        const D3DXVECTOR2 sunk(kPlatePlace.x, kPlatePlace.y - kPlateDrop);
        // A move of zero seconds from the sunk place to itself puts the plate there on a reload.
        plate->GetAnimator()->MoveFromTo(sunk, sunk, 0.0f, -1, 0, false, 0.0f);
    } else if (mode == TRIGGER_RISE) {
        RestartSfx(SOUND_TRAP_PLATE);
        plate->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, kPlateSpeed), kPlateSeconds, -1, 0, false, 0.0f);
    }
}

void cChapter2Game4::MoveSpear(int mode) {
    iGUIComponent* spear = kScene.Part(SPEAR);
    iGUIComponent* skull = kScene.Part(SPEAR_SKULL);
    // A new move while either part animates is dropped, so presses during a move are lost.
    if (!spear || !skull || Animating(spear) || Animating(skull)) return;
    switch (mode) {
    case SPEAR_UP:
        spear->SetPosition(kSpearPlaces.up);
        skull->SetPosition(kSpearSkullPlaces.up);
        break;
    case SPEAR_LOWER:
        spear->GetAnimator()->MoveFromTo(kSpearPlaces.up, kSpearPlaces.down, kSpearSeconds, -1, kEaseSmooth, false,
                                         kStepInterval);
        skull->GetAnimator()->MoveFromTo(kSpearSkullPlaces.up, kSpearSkullPlaces.down, kSpearSeconds, -1, kEaseSmooth,
                                         false, kStepInterval);
        break;
    case SPEAR_RAISE_HELD:
    case SPEAR_RAISE: {
        RestartSfx(SOUND_TRAP_SPEAR);
        // The finish event rides on the skull, which the menu advances after the spear: when it comes,
        // neither moves any longer and a lowering is not dropped.
        const int finish = mode == SPEAR_RAISE_HELD ? EV_TRAP_SPEAR_RISEN : -1;
        // Only a held raise marks the button held; a raise from the stone leaves it clear so no
        // release lowers it.
        if (mode == SPEAR_RAISE_HELD) m_buttonHeld = true;
        spear->GetAnimator()->MoveFromTo(kSpearPlaces.down, kSpearPlaces.up, kSpearSeconds, -1, kEaseSmooth, false,
                                         kStepInterval);
        skull->GetAnimator()->MoveFromTo(kSpearSkullPlaces.down, kSpearSkullPlaces.up, kSpearSeconds, finish,
                                         kEaseSmooth, false, kStepInterval);
        break;
    }
    default:
        // Any other mode puts spear and skull straight at the down places.
        spear->SetPosition(kSpearPlaces.down);
        skull->SetPosition(kSpearSkullPlaces.down);
        break;
    }
}

void cChapter2Game4::MoveGate(int mode) {
    iGUIComponent* gate = kScene.Part(GATE);
    if (!gate) return;
    switch (mode) {
    case GATE_SHUT: gate->SetPosition(kGateShut); break;
    case GATE_SHUTTING:
        RestartSfx(SOUND_TRAP_GATE);
        gate->GetAnimator()->MoveFromTo(kGateOpen, kGateShut, kGateSeconds, -1, kEaseSmooth, false, kStepInterval);
        break;
    case GATE_OPENING:
        RestartSfx(SOUND_TRAP_GATE);
        gate->GetAnimator()->MoveFromTo(kGateShut, kGateOpen, kGateSeconds, -1, kEaseSmooth, false, kStepInterval);
        break;
    // Any other mode, GATE_OPEN included, places the gate open at once.
    default: gate->SetPosition(kGateOpen); break;
    }
}

void cChapter2Game4::SetButtonState(int mode) {
    // Before phase two the button keeps its loaded look and state.
    if (!(Record().sprogress & FLAG_PHASE_TWO)) return;
    // Modes up to BUTTON_FREE show the free button; its spear is down, so its skull is not
    // clickable.
    if (mode <= BUTTON_FREE) {
        kScene.SetAlpha(FLOOR_BUTTON, 1.0f);
        kScene.Enable(FLOOR_BUTTON, true);
        kScene.SetAlpha(BUTTON_DOWN, 0.0f);
        kScene.SetAlpha(STONE_ON_BUTTON, 0.0f);
        kScene.Enable(STONE_SPOT, true);
        kScene.Enable(SPEAR_SKULL, false);
        return;
    }
    kScene.Enable(FLOOR_BUTTON, false);
    kScene.Enable(STONE_SPOT, false);
    // A hidden skull has been taken already: it must not be picked up a second time.
    if (iGUIComponent* skull = kScene.Part(SPEAR_SKULL)) skull->SetEnabled(skull->IsVisible());
    // BUTTON_STONE sets alphas directly on a reload; any other mode (the stone just placed) uses
    // the zero-length fades below.
    if (mode == BUTTON_STONE) {
        kScene.SetAlpha(FLOOR_BUTTON, 0.0f);
        kScene.SetAlpha(BUTTON_DOWN, 1.0f);
        kScene.SetAlpha(STONE_ON_BUTTON, 1.0f);
    } else {
        // Fades of no length also end any fade still running on them.
        kScene.Fade(FLOOR_BUTTON, 1.0f, 0.0f, 0.0f);
        kScene.Fade(BUTTON_DOWN, 0.0f, 1.0f, 0.0f);
        kScene.Fade(STONE_ON_BUTTON, 0.0f, 1.0f, 0.0f);
    }
}
