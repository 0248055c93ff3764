/*
 * Runs the ship's deck, the chapter's first hidden-object scene and later its hub. Nearly all of
 * it is constant tables (pictures, objects, particle emitters, menu rows, exits, music, phases)
 * gathered into kDesc and handed to cHiddenObjectScene; the methods below only react to events.
 * Phase one counts eight objects; phase two draws a list of ten around a chain of timed steps:
 * pick up the white stick, ram it into the cannon, take the black stick, feed the gull, then find
 * it. Each step posts the next through m_kit, often with a delay, and the record bits in sprogress
 * let a reload rebuild any point of the chain. Once the list is done the captain's book opens its
 * story; after it is read the deck's four exits and the shipyard buttons open.
 */
#include "game/chapter1/cChapter1Game1.h"

#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G1 = cChapter1Game1;

// Given to kDesc as its folder; the picture rows and menu rows below name only bare files.
const wchar_t kFolder[] = L"data/chapter1/game1/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kEmitters7[] = L"data/misc/emitters7";
const wchar_t kWhiteStickIcon[] = L"data/chapter1/game1/whitestick.png";
const wchar_t kBlackStickIcon[] = L"data/chapter1/game1/blackstick.png";
// Given to kDesc with the line number below as its logModule and foundHintLine.
const char kModule[] = "cChapter1Game1";
constexpr int kLineFoundHintMissing = 2412;

// The HUD panel's shipyard buttons: relaxed games show the other one.
constexpr int kShipyardButton = 8;
// SetShipyardButtons enables exactly one of the two buttons, chosen by IsRelaxed, and disables the
// other.
constexpr int kShipyardButtonRelaxed = 88;
// The found book chimes with the shipyard's sound.
constexpr int kBookFoundSound = 513;

// ---- pictures, in the order Load reads them ----

constexpr int BIT_BOOK = G1::BIT_BOOK_READ;
// Always rows load on every entry; the format defaults to 21, while the tutorial pictures pass 23.
// WhileBookUnread rows stop loading once BIT_BOOK_READ is set, so a deck whose book is read never
// builds the book's pictures.
constexpr PictureRow Always(const wchar_t* path, int format = 21) { return {path, format}; }
constexpr PictureRow WhileBookUnread(const wchar_t* path) { return {path, 21, LOAD_WHILE_BITS_CLEAR, BIT_BOOK}; }
// UnlessDone rows are skipped once the deck is completed, so a completed deck loads only the
// Always rows and, while its book is unread, the book pair.
constexpr PictureRow UnlessDone(const wchar_t* path, int format = 21) { return {path, format, LOAD_UNLESS_COMPLETED}; }
// The fourteen phase-one pictures stop loading once the record carries BIT_PHASE_TWO.
constexpr PictureRow InPhaseOne(const wchar_t* path) {
    return {path, 21, LOAD_WHILE_BITS_CLEAR, G1::BIT_PHASE_TWO};
}

// Each menu row below names its picture by the same bare file name, so a picture used by a row but
// missing from this table, or dropped by its load condition, leaves that row without an image.
constexpr PictureRow kPictures[] = {
    Always(L"back0.png"), Always(L"back1.png"), Always(L"back2.png"), Always(L"clouds.png"),
    WhileBookUnread(L"capbookc.png"), WhileBookUnread(L"capbooku.png"),
    Always(L"hint.png"), Always(L"tutorial5.png", 23),
    UnlessDone(L"cormorantc.png"), UnlessDone(L"cormorantu.png"), UnlessDone(L"fprintc.png"),
    UnlessDone(L"fprintu.png"),
    UnlessDone(L"bowlerc.png"), UnlessDone(L"bowleru.png"), UnlessDone(L"heart0c.png"), UnlessDone(L"heart0u.png"),
    UnlessDone(L"heart1.png"), UnlessDone(L"heart2.png"), UnlessDone(L"sockc.png"), UnlessDone(L"socku.png"),
    UnlessDone(L"shoe0c.png"), UnlessDone(L"shoe0u.png"), UnlessDone(L"shoe1c.png"), UnlessDone(L"shoe1u.png"),
    UnlessDone(L"mirrorc.png"), UnlessDone(L"mirroru.png"), UnlessDone(L"hangropec.png"), UnlessDone(L"hangropeu.png"),
    UnlessDone(L"ghookc.png"), UnlessDone(L"ghooku.png"), UnlessDone(L"oarc.png"), UnlessDone(L"oaru.png"),
    UnlessDone(L"shipwheelc.png"), UnlessDone(L"shipwheelu.png"), UnlessDone(L"cpotc.png"), UnlessDone(L"cpotu.png"),
    UnlessDone(L"cardc.png"), UnlessDone(L"cardu.png"), UnlessDone(L"henc.png"), UnlessDone(L"henu.png"),
    UnlessDone(L"tentaclec.png"), UnlessDone(L"tentacleu.png"), UnlessDone(L"warhornc.png"),
    UnlessDone(L"warhornu.png"),
    UnlessDone(L"lampc.png"), UnlessDone(L"lampu.png"), UnlessDone(L"bsc.png"), UnlessDone(L"bsu.png"),
    UnlessDone(L"pelicanc.png"), UnlessDone(L"pelicanu.png"), UnlessDone(L"coinsc.png"), UnlessDone(L"coinsu.png"),
    UnlessDone(L"axec.png"), UnlessDone(L"axeu.png"),
    UnlessDone(L"pn.png"), UnlessDone(L"gull0.png"), UnlessDone(L"gull1.png"), UnlessDone(L"gullshadow.png"),
    UnlessDone(L"gulleye.png"), UnlessDone(L"gullmouth.png"),
    UnlessDone(L"shell.png"), UnlessDone(L"fishs.png"), UnlessDone(L"letter0.png"), UnlessDone(L"letter1.png"),
    UnlessDone(L"pocketwatch.png"), UnlessDone(L"spade.png"), UnlessDone(L"starfish.png"), UnlessDone(L"chimney.png"),
    UnlessDone(L"mouse.png"), UnlessDone(L"hshoe.png"), UnlessDone(L"candle.png"), UnlessDone(L"arrow.png"),
    UnlessDone(L"crab.png"), UnlessDone(L"ispring.png"), UnlessDone(L"smokingtube.png"),
    UnlessDone(L"whitestickc.png"), UnlessDone(L"blackstickc.png"), UnlessDone(L"whitestick.png"),
    UnlessDone(L"blackstick.png"), UnlessDone(L"cannonstick.png"), UnlessDone(L"smoke64.png"),
    UnlessDone(L"overlay0.png"),
    UnlessDone(L"o0.png"), UnlessDone(L"o1.png"), UnlessDone(L"o2.png"), UnlessDone(L"o3.png"), UnlessDone(L"o4.png"),
    UnlessDone(L"o5.png"), UnlessDone(L"o6.png"),
    UnlessDone(L"tutorial00.png", 23), UnlessDone(L"tutorial01.png", 23), UnlessDone(L"tutorial11.png", 23),
    UnlessDone(L"tutorial20.png", 23), UnlessDone(L"tutorial21.png", 23), UnlessDone(L"tutorial3.png", 23),
    InPhaseOne(L"w0c.png"), InPhaseOne(L"w0u.png"), InPhaseOne(L"w1c.png"), InPhaseOne(L"w1u.png"),
    InPhaseOne(L"w2c.png"), InPhaseOne(L"w2u.png"), InPhaseOne(L"w3c.png"), InPhaseOne(L"w3u.png"),
    InPhaseOne(L"w4c.png"), InPhaseOne(L"w4u.png"), InPhaseOne(L"w5c.png"), InPhaseOne(L"w5u.png"),
    InPhaseOne(L"w6c.png"), InPhaseOne(L"w6u.png"),
};

// The three effects this file restarts with RestartSfx: one per rammer stroke, one when the gull
// is fed, one when the stick goes into the cannon.
constexpr int kSounds[] = {SOUND_DECK_STROKE, SOUND_DECK_GULL, SOUND_DECK_STICK};

// ---- hidden objects ----

constexpr ObjectRow Listed(int id, const wchar_t* name, const wchar_t* picture, const wchar_t* found, Point at,
                           Rect hit) {
    // C++20 designated initializers must follow the declaration order of ObjectRow's fields, so
    // the order id, picture, found, name, at, hasHit, hit here cannot be shuffled. Listed rows
    // keep ObjectRow's default group.
    return ObjectRow{.id = id, .picture = picture, .found = found, .name = name, .at = at, .hasHit = true, .hit = hit};
}
// Counted rows go to GROUP_COUNTED on layer 1, the group kDesc.phases[0] counts.
constexpr ObjectRow Counted(int id, const wchar_t* picture, const wchar_t* found, Point at, Rect hit) {
    return ObjectRow{.id = id, .group = GROUP_COUNTED, .layer = 1, .picture = picture, .found = found, .at = at,
                     .hasHit = true, .hit = hit};
}

// Kept apart from kObjectsFromOar so that picture row 283 sits between the two in kRows. Piece
// rows point at the row they complete: 210 and, in the next table, 209 at heart 208; 212 at letter
// 211; 217 at shoe 216.
constexpr ObjectRow kObjectsBeforeOar[] = {
    WithHint(Listed(200, L"cormorant", L"cormorantc.png", L"cormorantu.png", {-0.5148f, -0.0741f},
                    {-0.509f, -0.1164f, -0.3897f, -0.2723f}), {-0.4532f, -0.1973f}),
    Listed(204, L"seashell", L"shell.png", nullptr, {-0.1607f, -0.4975f}, {-0.1434f, -0.5148f, -0.0568f, -0.5745f}),
    WithHint(Listed(205, L"fprint", L"fprintc.png", L"fprintu.png", {-0.5052f, -0.3531f},
                    {-0.4898f, -0.3878f, -0.4205f, -0.534f}), {-0.4455f, -0.4686f}),
    Listed(207, L"bowler", L"bowlerc.png", L"bowleru.png", {0.0722f, 0.4898f}, {0.0779f, 0.5033f, 0.1876f, 0.4186f}),
    Listed(208, L"heart", L"heart0c.png", L"heart0u.png", {0.7015f, 0.2973f}, {0.6957f, 0.2742f, 0.7669f, 0.1799f}),
    Piece(Listed(210, L"heart", L"heart2.png", nullptr, {0.0183f, -0.2492f}, {0.0087f, -0.2396f, 0.0799f, -0.3108f}),
          208),
    Listed(211, L"letter", L"letter0.png", nullptr, {0.2781f, -0.076f}, {0.2819f, -0.0722f, 0.332f, -0.1357f}),
    Piece(Listed(212, L"letter", L"letter1.png", nullptr, {0.0568f, -0.0491f}, {0.0529f, -0.0645f, 0.1203f, -0.1434f}),
          211),
    Listed(213, L"sock", L"sockc.png", L"socku.png", {-0.3647f, 0.4205f}, {-0.3685f, 0.4186f, -0.2973f, 0.3031f}),
    WithHint(Listed(214, L"pocketwatch", L"pocketwatch.png", nullptr, {0.5899f, 0.536f},
                    {0.5745f, 0.4013f, 0.6572f, 0.2993f}), {0.6226f, 0.3454f}),
    Listed(215, L"spade", L"spade.png", nullptr, {-0.0548f, -0.4013f}, {-0.0548f, -0.4013f, 0.001f, -0.459f}),
    Listed(216, L"shoe", L"shoe0c.png", L"shoe0u.png", {-0.2916f, 0.1126f}, {-0.2877f, 0.1107f, -0.1761f, 0.0087f}),
    Piece(Listed(217, L"shoe", L"shoe1c.png", L"shoe1u.png", {0.4417f, -0.1049f},
                 {0.4513f, -0.1164f, 0.5475f, -0.1992f}),
          216),
    WithHint(Listed(218, L"mirror", L"mirrorc.png", L"mirroru.png", {-0.0048f, -0.459f},
                    {0.0914f, -0.4802f, 0.203f, -0.5745f}), {0.1434f, -0.5283f}),
    WithHint(Listed(219, L"hangrope", L"hangropec.png", L"hangropeu.png", {-0.4532f, 0.3551f},
                    {-0.4301f, 0.2954f, -0.3666f, 0.1164f}), {-0.3955f, 0.1819f}),
    Listed(220, L"starfish", L"starfish.png", nullptr, {0.6822f, -0.4956f}, {0.6803f, -0.4917f, 0.7669f, -0.5745f}),
    WithHint(Listed(222, L"ghook", L"ghookc.png", L"ghooku.png", {0.1376f, 0.4167f},
                    {0.1299f, 0.3512f, 0.2685f, 0.2184f}), {0.205f, 0.2685f}),
};

// Holds the second heart piece, 209, so all three heart rows (208, 210, 209) span both tables.
constexpr ObjectRow kObjectsFromOar[] = {
    WithHint(Listed(223, L"oar", L"oarc.png", L"oaru.png", {-0.0337f, -0.1626f}, {0.1434f, -0.1953f, 0.4667f, -0.28f}),
             {0.3782f, -0.2338f}),
    Listed(225, L"shipwheel", L"shipwheelc.png", L"shipwheelu.png", {0.3301f, 0.0876f},
           {0.3474f, 0.0779f, 0.5437f, -0.0221f}),
    Listed(226, L"mouse", L"mouse.png", nullptr, {0.6033f, -0.3512f}, {0.6014f, -0.3705f, 0.7188f, -0.4436f}),
    WithHint(Listed(227, L"smokingtube", L"smokingtube.png", nullptr, {-0.4571f, -0.026f},
                    {-0.4628f, -0.0221f, -0.3281f, -0.0837f}), {-0.4244f, -0.0568f}),
    Listed(228, L"cpot", L"cpotc.png", L"cpotu.png", {-0.1395f, -0.0837f}, {-0.1318f, -0.0779f, -0.0183f, -0.1626f}),
    Listed(229, L"card", L"cardc.png", L"cardu.png", {0.0972f, -0.2762f}, {0.101f, -0.2877f, 0.203f, -0.3551f}),
    Listed(230, L"hshoe", L"hshoe.png", nullptr, {0.586f, -0.4763f}, {0.5841f, -0.4859f, 0.6899f, -0.5745f}),
    WithHint(Listed(231, L"hen", L"henc.png", L"henu.png", {-0.5187f, -0.4417f},
                    {-0.4263f, -0.434f, -0.3339f, -0.5745f}),
             {-0.3801f, -0.4975f}),
    Listed(232, L"candle", L"candle.png", nullptr, {0.7053f, -0.307f}, {0.7073f, -0.3416f, 0.7631f, -0.4936f}),
    Listed(233, L"arrow", L"arrow.png", nullptr, {-0.1395f, -0.1626f}, {-0.1107f, -0.1626f, 0.0702f, -0.23f}),
    WithHint(Listed(235, L"tentacle", L"tentaclec.png", L"tentacleu.png", {0.4147f, -0.409f},
                    {0.4032f, -0.4032f, 0.5283f, -0.5591f}), {0.4474f, -0.4975f}),
    WithHint(Listed(236, L"warhorn", L"warhornc.png", L"warhornu.png", {0.484f, -0.2665f},
                    {0.5264f, -0.2511f, 0.6611f, -0.3147f}), {0.6053f, -0.2973f}),
    Listed(237, L"crab", L"crab.png", nullptr, {0.4879f, -0.2762f}, {0.5225f, -0.307f, 0.6688f, -0.3743f}),
    Listed(238, L"lantern", L"lampc.png", L"lampu.png", {-0.3377f, -0.3166f}, {-0.3281f, -0.3762f, -0.2184f, -0.5167f}),
    Centred(Listed(239, L"bs", L"bsc.png", L"bsu.png", {-0.2569f, 0.3512f}, {-0.3089f, 0.4936f, -0.2184f, 0.2762f})),
    Centred(Listed(221, L"pelican", L"pelicanc.png", L"pelicanu.png", {-0.203f, 0.4936f},
                   {-0.2704f, 0.5783f, -0.1338f, 0.4051f})),
    Listed(224, L"chimney", L"chimney.png", nullptr, {-0.2685f, 0.3166f}, {-0.2762f, 0.3147f, -0.1953f, 0.2011f}),
    Listed(241, L"coins", L"coinsc.png", L"coinsu.png", {-0.0433f, -0.4763f}, {-0.0356f, -0.4936f, 0.0799f, -0.5745f}),
    Piece(Listed(209, L"heart", L"heart1.png", nullptr, {-0.3955f, 0.3147f}, {-0.3936f, 0.3127f, -0.3377f, 0.2569f}),
          208),
    Listed(242, L"ispring", L"ispring.png", nullptr, {0.715f, 0.4551f}, {0.7092f, 0.4147f, 0.7969f, 0.2762f}),
};

// The gull after the black stick: findable only once it has turned.
constexpr ObjectRow kGull[] = {
    ObjectRow{.id = G1::GULL, .picture = L"gull1.png", .name = L"bgull", .at = {-0.4436f, 0.1068f}, .hasHit = true,
              .hit = {-0.3897f, 0.101f, -0.255f, -0.1049f},
              .hint = {.set = true, .point = {-0.2935f, 0.0144f}, .drifting = false, .direct = true},
              .highlight = true, .click = EV_DECK_GULL_CLICK, .hover = EV_ITEM_TARGET_HOVER, .tag = TAG_ITEM_TARGET,
              .disabled = true, .alpha = 0.0f},
};

// The book is its own group on layer 3 and starts disabled; Arrived or CompleteAfterTutorial
// enables it once the list is done, and SetUpFromState enables it on a completed deck whose book
// is still unread.
constexpr ObjectRow kBook[] = {
    ObjectRow{.id = G1::BOOK, .group = G1::GROUP_BOOK, .layer = 3, .picture = L"capbookc.png",
              .found = L"capbooku.png", .at = {-0.2762f, -0.3301f}, .hasHit = true,
              .hit = {-0.2242f, -0.3897f, -0.0933f, -0.5071f}, .click = EV_DECK_BOOK_CLICK, .hover = EV_HOTSPOT_HOVER,
              .disabled = true},
};

// Seven counted rows here plus 101 in kLastObjects make the eight that kDesc.phases[0].count asks
// for.
constexpr ObjectRow kPhaseOne[] = {
    WithHint(Counted(100, L"w0c.png", L"w0u.png", {0.0106f, 0.0818f}, {0.0433f, 0.0933f, 0.1164f, -0.0318f}),
             {0.0818f, 0.0298f}),
    Counted(102, L"w2c.png", L"w2u.png", {0.3666f, 0.1973f}, {0.3589f, 0.1068f, 0.4936f, -0.2069f}),
    WithHint(Counted(103, L"w3c.png", L"w3u.png", {-0.28f, -0.1472f}, {-0.0491f, -0.1934f, 0.4744f, -0.3377f}),
             {0.3743f, -0.2646f}),
    WithHint(Counted(104, L"w4c.png", L"w4u.png", {0.6437f, -0.0472f}, {0.663f, -0.0818f, 0.7669f, -0.1857f}),
             {0.7073f, -0.1241f}),
    WithHint(Counted(105, L"w5c.png", L"w5u.png", {-0.0029f, -0.1415f}, {-0.0029f, -0.1607f, 0.1145f, -0.2204f}),
             {0.051f, -0.1838f}),
    WithHint(Counted(106, L"w6c.png", L"w6u.png", {0.2646f, 0.1126f}, {0.2569f, 0.1184f, 0.3377f, -0.0087f}),
             {0.2973f, 0.0433f}),
    Counted(107, L"axec.png", L"axeu.png", {-0.1703f, 0.5264f}, {-0.1376f, 0.5225f, 0.0337f, 0.4128f}),
};

// Drawn after the overlay pictures o0 to o6. Row 101 belongs to phase one despite sitting here.
constexpr ObjectRow kLastObjects[] = {
    Listed(240, L"pn", L"pn.png", nullptr, {-0.3724f, -0.1722f}, {-0.3589f, -0.1819f, -0.2723f, -0.28f}),
    WithHint(Counted(101, L"w1c.png", L"w1u.png", {-0.5244f, -0.2107f}, {-0.4282f, -0.2011f, -0.307f, -0.3801f}),
             {-0.3647f, -0.2839f}),
    Listed(206, L"fishs", L"fishs.png", nullptr, {-0.4879f, -0.2742f}, {-0.4994f, -0.2916f, -0.3608f, -0.3762f}),
};

// ---- emitters ----

const EmitterSpec kSmoke{L"data/chapter1/game1/smoke64.png", {0.01f, 0.01f}, {0.407f, -0.0548f}, {1.0f, 1.4f},
                         {0.01f, 0.03f},
                         {0.04f, 0.09f},   {-0.13f, 0.01f},  {-0.001f, 0.015f},  {0.2f, 0.6f}, 0.25f,
                         25,               20,               {1.0f, 1.0f},       {1.0f, 1.0f}, {1.0f, 1.0f},
                         128,              false};
// The cannon smoke: StrokeBack emits one puff per return stroke, RammerOut turns it on, and
// BlackStickShown fades it out before EV_DECK_SMOKE_STOP turns it off.
const EmitterRow kSmokeRow{.preset = &kSmoke};

// Sparkles over the cannon while the stick is not yet in it: Refresh turns it on, StartRammer off.
const EmitterSpec kCannonSparkle{kFx1,          {0.0f, 0.0f},      {0.0f, 0.0f},      {2.25f, 2.85f}, {0.02f, 0.03f},
                                 {0.02f, 0.025f}, {-0.001f, 0.01f}, {0.001f, 0.015f}, {0.4f, 0.3f},   0.0f,
                                 6,              0,                 {0.0f, 1.0f},      {0.0f, 0.0f},   {1.0f, 1.0f},
                                 64,             false};
// Its shape comes from the section emitter158 of the emitters7 file.
const EmitterRow kCannonSparkleRow{.preset = &kCannonSparkle, .shapeFile = kEmitters7, .shapeSection = L"emitter158"};

// One spec shared by the four exit sparkles; each EmitterRow below only overrides spawn area and
// origin, or shape section, fades and rate.
const EmitterSpec kExitSparkle{kFx1,           {0.12f, 0.13f},     {0.1665f, 0.1145f}, {1.0f, 2.0f},  {0.02f, 0.03f},
                               {0.03f, 0.04f}, {-0.002f, 0.0025f}, {0.002f, 0.006f},   {0.5f, 0.5f}, 0.0f,
                               10,             0,                  {0.0f, 1.0f},       {0.0f, 0.0f},  {1.0f, 1.0f},
                               256,            false};
// The galley's sparkle uses the shared spec unchanged.
const EmitterRow kGalleySparkle{.preset = &kExitSparkle};
// ownOrigin makes this row's origin, not the spec's, the point it spawns around.
const EmitterRow kCabinDoorSparkle{.preset = &kExitSparkle, .spawnArea = {0.15f, 0.115f},
                                   .origin = {0.4917f, 0.0972f}, .ownOrigin = true};
// The cabin hub and hold sparkles take their shapes from two more sections of the same emitters7
// file.
const EmitterRow kCabinHubSparkle{.preset = &kExitSparkle, .shapeFile = kEmitters7, .shapeSection = L"emitter156",
                                  .fades = {0.4f, 0.4f}, .rate = 9};
const EmitterRow kHoldSparkle{.preset = &kExitSparkle, .shapeFile = kEmitters7, .shapeSection = L"emitter157",
                              .fades = {0.5f, 0.5f}, .rate = 10};

// ---- the scene menu ----

// The deck's exits lie over everything and wait disabled until the hub mode opens them.
constexpr ComponentSpec DeckExit(int id, int click, int stage, Rect hit) {
    // All four exits share this layer, position and size and differ only in id, click event, stage
    // and hit rectangle; they start disabled and only m_exits.Refresh, reached through OpenExits,
    // opens them.
    ComponentSpec row = Disabled(Exit(id, click, stage, hit));
    row.layer = 1000;
    row.at = {-0.4272f, 0.2752f};
    row.size = {0.16f, 0.2f};
    return row;
}

// Both sticks, their flash and glow copies and the black stick all draw at this one point, so the
// black stick appears where the white one lay.
constexpr Point kWhiteStickAt{0.0664f, 0.2358f};
// Both stick hotspots share this position, size and turn; only one is enabled at a time.
constexpr Point kStickHotspotAt{0.0914f, 0.2338f};
constexpr Point kStickHotspotSize{0.075f, 0.33f};
constexpr float kStickHotspotTurn = 0.25f;

// The cannon hotspot starts disabled; Refresh enables it while the stick is not in the cannon, and
// StartRammer disables it again.
constexpr ComponentSpec kCannon =
    Tagged(Turned(Disabled(Hotspot(G1::CANNON, 0, {0.3801f, -0.0414f}, {0.225f, 0.065f}, EV_DECK_CANNON_CLICK,
                                   EV_DECK_CANNON_HOVER)),
                  -0.2f),
           TAG_ITEM_TARGET);

// Its id is kDesc.bonusSpot; HubMode's choice between tutorial pages 4 and 5 turns on whether any
// bonus spot of this game has been found.
constexpr ComponentSpec kBonusSpot{.id = G1::BONUS_SPOT, .layer = BONUS_SPOT_LAYER_GAME0,
                                   .pictures = {L"data/CHAPTER1/game1/hint.png"}, .click = EV_BONUS_HINT_FOUND,
                                   .filter = true, .at = {0.2011f, -0.3936f}, .sizeMode = SIZE_S, .hitMode = HIT_FIXED,
                                   .hit = {0.2646f, -0.4051f, 0.3493f, -0.4648f}};

// The rows in draw order, from the scrolling clouds on top through the backgrounds and objects to
// the four exits with their emitters; moving a row changes what it covers.
const ComponentRow kRows[] = {
    {.base = {.id = G1::CLOUDS, .layer = 1000, .pictures = {L"clouds.png"}, .at = {-0.4946f, 0.58f},
              .sizeMode = SIZE_S, .size = {0.708f, 1.0625f}},
     .states = kRenderScroll},
    Background(1, L"back0.png", 0),
    Background(2, L"back1.png", 1),
    Background(3, L"back2.png", 2),
    {.base = Picture(285, 0, L"o5.png", {0.5379f, -0.0972f})},
    {.objects = kObjectsBeforeOar},
    {.base = Picture(283, 0, L"o3.png", {0.4455f, -0.203f})},
    {.objects = kObjectsFromOar},
    {.base = Picture(G1::GULL_SHADOW, 0, L"gullshadow.png", {-0.4378f, -0.0625f})},
    {.base = Picture(G1::GULL_BEFORE, 0, L"gull0.png", {-0.4436f, 0.1068f})},
    {.objects = kGull},
    {.base = [] {
         // The eye starts hidden; StartMusic shows it and starts its blink loop only when the deck
         // is not completed.
         ComponentSpec row = Picture(G1::GULL_EYE, 0, L"gulleye.png", {-0.2935f, 0.0991f});
         row.hidden = true;
         return row;
     }()},
    {.base = Alpha0(Picture(G1::GULL_BEAK, 0, L"gullmouth.png", {-0.2896f, 0.0953f}))},
    {.base = Picture(G1::WHITE_STICK, 0, L"whitestickc.png", kWhiteStickAt)},
    {.base = Alpha0(Picture(G1::WHITE_FLASH, 0, L"whitestickc.png", kWhiteStickAt))},
    {.base = Alpha0(Picture(G1::WHITE_GLOW, 0, L"whitestickc.png", kWhiteStickAt)), .states = kRenderGlow},
    {.base = Turned(Disabled(Hotspot(G1::WHITE_HOTSPOT, 0, kStickHotspotAt, kStickHotspotSize, EV_DECK_WHITE_CLICK,
                                      EV_DECK_WHITE_HOVER)),
                     kStickHotspotTurn)},
    {.base = Alpha0(Unfiltered(Picture(G1::RAMMER, 0, L"cannonstick.png", {0.1395f, 0.0106f})))},
    {.base = Alpha0(Picture(G1::BLACK_STICK, 0, L"blackstickc.png", kWhiteStickAt))},
    {.base = Alpha0(Picture(G1::BLACK_FLASH, 0, L"blackstickc.png", kWhiteStickAt))},
    {.base = Alpha0(Picture(G1::BLACK_GLOW, 0, L"blackstickc.png", kWhiteStickAt)), .states = kRenderGlow},
    {.base = Turned(Disabled(Hotspot(G1::BLACK_HOTSPOT, 0, kStickHotspotAt, kStickHotspotSize, EV_DECK_BLACK_CLICK,
                                      EV_DECK_BLACK_HOVER)),
                     kStickHotspotTurn)},
    {.base = {.id = G1::SMOKE, .kind = KIND_PARTICLES, .alpha = 0.3f}, .states = kRenderSmoke, .emitter = &kSmokeRow},
    {.base = Picture(340, 0, L"overlay0.png", {0.3878f, -0.0087f})},
    {.base = {.id = G1::CANNON_SPARKLE, .kind = KIND_SHAPE}, .offset = {0.0f, -0.01f}, .emitter = &kCannonSparkleRow},
    {.base = kCannon},
    {.objects = kBook},
    {.objects = kPhaseOne},
    {.base = Picture(280, 0, L"o0.png", {0.638f, 0.484f})},
    {.base = Picture(281, 0, L"o1.png", {0.4186f, -0.1126f})},
    {.base = Unfiltered(Picture(282, 0, L"o2.png", {-0.3108f, -0.2358f}))},
    {.base = Picture(284, 0, L"o4.png", {0.5033f, 0.5648f})},
    {.base = Picture(287, 0, L"o6.png", {0.2242f, 0.5475f})},
    {.objects = kLastObjects},
    {.base = kBonusSpot},
    {.base = {.id = 6000, .kind = KIND_PARTICLES, .layer = 1000}, .emitter = &kGalleySparkle},
    {.base = DeckExit(G1::EXIT_GALLEY, EV_CHAPTER1_GO_GAME2, 1, {0.0625f, 0.307f, 0.2646f, -0.1126f})},
    {.base = {.id = 7000, .kind = KIND_PARTICLES, .layer = 1000}, .emitter = &kCabinDoorSparkle},
    {.base = DeckExit(G1::EXIT_CABIN_DOOR, EV_CHAPTER1_GO_GAME4, 3, {0.3416f, 0.307f, 0.6091f, -0.1068f})},
    {.base = {.id = 8000, .kind = KIND_SHAPE, .layer = 1000}, .emitter = &kCabinHubSparkle},
    {.base = DeckExit(G1::EXIT_CABIN_HUB, EV_CHAPTER1_GO_ISS, CHAPTER1_ISS_STAGE, {0.7053f, 0.3012f, 0.8669f, 0.101f})},
    {.base = {.id = 9000, .kind = KIND_SHAPE, .layer = 1000}, .emitter = &kHoldSparkle},
    {.base = DeckExit(G1::EXIT_HOLD, EV_CHAPTER1_GO_GAME3, 2, {0.357f, -0.3782f, 0.7669f, -0.5745f})},
};

// A scene's exit stays closed once every game behind it is completed.
constexpr ExitRow kExits[] = {
    {.hotspot = G1::EXIT_GALLEY, .emitters = Ids(6000), .openWhileAnyUnfinished = Ids(CHAPTER1_GAME2_INDEX)},
    {.hotspot = G1::EXIT_HOLD, .emitters = Ids(9000), .openWhileAnyUnfinished = Ids(CHAPTER1_GAME3_INDEX)},
    {.hotspot = G1::EXIT_CABIN_DOOR, .emitters = Ids(7000), .openWhileAnyUnfinished = Ids(CHAPTER1_GAME4_INDEX)},
    {.hotspot = G1::EXIT_CABIN_HUB, .emitters = Ids(8000),
     .openWhileAnyUnfinished = Ids(CHAPTER1_GAME5_INDEX, CHAPTER1_GAME6_INDEX)},
};

// Scrolls the clouds row sideways for as long as the scene runs.
constexpr ScrollRow kScrolls[] = {{G1::CLOUDS, {-0.0055f, 0.0f}, {0.5f, 0.0f}}};

// The music step decides between hub and play; the selection, the found bonus spots, the book, the
// exits and the sticks follow; the clouds start last.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MODE,      ANNOUNCE_BACK,        ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,      ANNOUNCE_MUSIC,       ANNOUNCE_SELECTION,
                                   ANNOUNCE_FOUND_HINTS, ANNOUNCE_SET_UP, ANNOUNCE_SCROLL};

// The whole scene as data, read by cHiddenObjectScene. Phase one finds 8 rows of GROUP_COUNTED,
// phase two a list of 10 from GROUP_LIST; phaseBit marks the switch in the record and gates the
// InPhaseOne pictures. Music tracks play in play mode, while a completed deck gets only the
// ambience from StartMusic.
constexpr cSceneDesc kDesc{
    .kind = SCENE_FIRST_HUB,
    .chapter = CHAPTER1_INDEX,
    .game = CHAPTER1_GAME1_INDEX,
    .cartridge = CART_CHAPTER1_GAME1,
    .menu = MENU_CHAPTER1_GAME1,
    .folder = kFolder,
    .archive = L"data/pak/game11.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = 0,
    .panel = 0,
    .hudMode = 0,
    .back = 0,
    .stays = true,
    .music = {.tracks = {300103, 300100, -1, -1, -1, -1},
              .ambience = SOUND_CHAPTER1_AMBIENCE_DECK,
              .profile = MUSIC_PROFILE_LEVEL},
    .scrolls = kScrolls,
    .announce = kAnnounce,
    .phases = {{.count = 8, .group = GROUP_COUNTED}, {.count = 10, .group = GROUP_LIST}},
    .phaseBit = G1::BIT_PHASE_TWO,
    .secondPhaseOnEntry = true,
    .findOrder = kFindPanelFirst,
    .panelAfterFind = PANEL_BY_GROUP,
    .completion = kCompleteChapters12,
    .bonusSpot = G1::BONUS_SPOT,
    .box = {.counterY = -0.21f, .counterPlaceOnFadeOut = false},
    .taskKey = L"ch0game0task",
    .hubHideLayers = Ids(0, 1),
    .hubFadeLayers = Ids(0, 1, 2),
    .rows = kRows,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// ---- the gull's eye ----

constexpr cBlinkLoop kEye[] = {
    {.menu = MENU_CHAPTER1_GAME1,
     .component = G1::GULL_EYE,
     .events = {EV_DECK_EYE_FIRST, EV_DECK_EYE_FIRST + 10, EV_DECK_EYE_FIRST + 20, EV_DECK_EYE_FIRST + 30,
                EV_DECK_EYE_FIRST + 40},
     .waitMin = 0.75f,
     .waitMax = 1.5f,
     .fade = 0.17f,
     .fadeStep = 0.065f,
     .hold = 0.3f,
     .gap = 0.1f},
};

// ---- the book ----

constexpr const wchar_t* kBookPictures[] = {L"data/CHAPTER1/game1/intro0.jpg"};
// The caption ids 200, 201, 202 and 2020 are the ones kBookActions brings in and out.
constexpr CaptionRow kBookCaptions[] = {
    {200, L"bookintro0", FONT_STORY_TITLE}, {201, L"bookintro1"}, {202, L"bookintro2"}, {2020, L"bookintro3"}};
// Each step names the event that ends it; kBookActions fires on the same ids. For example, at 5002
// the cover is set and faded, picture 0 is shown and zoomed, and caption 201 appears; 5003 takes
// 201 out again.
constexpr StoryStep kBookSteps[] = {
    {EV_DECK_BOOK_STEP_TITLE, STEP_SECONDS, 0.0f}, {5001, STEP_FADE, 1.0f, true}, {5002, STEP_FADE},
    {5003, STEP_HOLD, 1.0f, true},                 {5004, STEP_FADE},             {50040, STEP_HOLD, 1.0f, true},
    {50041, STEP_FADE},                            {EV_CHAPTER1_STORY_END, STEP_HOLD, 1.0f, true}};
constexpr StoryAction kBookActions[] = {
    {EV_DECK_BOOK_STEP_TITLE, STORY_IN, 200}, {EV_DECK_BOOK_STEP_TITLE, STORY_IN, STORY_SKIP_BUTTON},
    {5001, STORY_OUT, 200},
    {5002, STORY_SET, STORY_COVER, 1.0f}, {5002, STORY_FADE, STORY_COVER, 1.0f, 0.0f, -1.0f},
    {5002, STORY_SET, 0, 1.0f}, {5002, STORY_SET, STORY_ROPE_TOP, 1.0f}, {5002, STORY_SET, STORY_ROPE_BOTTOM, 1.0f},
    {5002, STORY_SET, 201, 1.0f}, {5002, STORY_ZOOM, 0, 1.0f, 0.78f, 24.0f},
    {5003, STORY_OUT, 201}, {5004, STORY_IN, 202}, {50040, STORY_OUT, 202}, {50041, STORY_IN, 2020},
    {EV_CHAPTER1_STORY_END, STORY_END}};
// The book's story menu; when it ends it posts EV_DECK_BOOK_CLOSED, which BookClosed handles.
constexpr StoryDesc kBookStory{.menu = MENU_CHAPTER1_BOOK,
                               .archive = L"data/pak/game11.pak",
                               .pictures = kBookPictures,
                               .captions = kBookCaptions,
                               .skipEvent = EV_DECK_BOOK_SKIP,
                               .music = SOUND_DECK_BOOK_MUSIC,
                               .musicProfile = MUSIC_PROFILE_BOOK,
                               .holdTime = 6.1f,
                               .steps = kBookSteps,
                               .actions = kBookActions,
                               .finishEvent = EV_DECK_BOOK_CLOSED};

// ---- timings ----

constexpr float kRammerFadeIn = 0.35f;
// The rammer's three points: m_strokeB = A + this reach, m_strokeC = A + kWithdrawReach. The
// withdraw reach is -4 times the stroke reach, and the per-stroke growth is one tenth of it: after
// three returns B lies at A + (0.078, -0.0156).
const D3DXVECTOR2 kStrokeReach{0.06f, -0.012f};
const D3DXVECTOR2 kWithdrawReach{-0.24f, 0.048f};
const D3DXVECTOR2 kStrokeGrowth{0.006f, -0.0012f};
// Turn angle and time of the rammer as it is pulled out, applied by RammerTurn together with its
// fade-out.
constexpr float kRammerTurn = 2.2f;
constexpr float kRammerTurnSeconds = 0.7f;
constexpr float kRammerFadeOut = 0.65f;
// Delay between the rammer's turn and the start of the black stick's fade-in.
constexpr float kBlackStickAfter = 0.3f;
constexpr float kBlackStickFadeIn = 0.65f;
// Used twice: as the smoke's fade time and as the delay before its sparkle is switched off, so it
// stops just as it reaches alpha 0.
constexpr float kSmokeFadeOut = 2.75f;
constexpr float kFlashSeconds = 0.25f;
constexpr float kGlowSeconds = 0.5f;
constexpr float kGullTurnSeconds = 1.0f;
constexpr float kBeakFade = 0.1f;
// The beak: fade in, hold, fade out, wait, in, hold, out.
constexpr float kBeakWaits[] = {0.35f, 0.25f, 0.55f};
// Delay between the book's click and the screen's fade to its story.
constexpr float kBookFoundWait = 1.5f;
constexpr float kBookFadeSeconds = 0.5f;
// Delays from an event to its tutorial page, each posted by PostTutorialPage.
constexpr float kPageAfterPhaseOne = 2.0f;
constexpr float kPageOnEntry = 1.5f;
constexpr float kPageAfterPickUp = 2.0f;
constexpr float kPageAfterCannon = 1.0f;
constexpr float kPageAfterGull = 2.0f;
constexpr float kPageInHubMode = 1.25f;
// The drawn extra of the phase-2 list, beside the gull and the heart or the letter.
constexpr int kListExtras[] = {205, 224, 204, 232, 220, 230, 233, 239, 214, 207};
// Owned by the kit in BuildScene and watched by OnLeftButtonUp for pending pages.
constexpr int kTutorialPages[] = {EV_TUTORIAL_PAGE_0, EV_TUTORIAL_PAGE_1, EV_TUTORIAL_PAGE_2,
                                  EV_TUTORIAL_PAGE_3, EV_TUTORIAL_PAGE_4, EV_TUTORIAL_PAGE_5};

// A handle to the deck's menu by id; every component in this file is reached through it.
constexpr cSceneMenu kScene{MENU_CHAPTER1_GAME1};

}  // namespace

// The base scene takes kDesc; the book plays kBookStory; the exits use kExits for chapter 1.
cChapter1Game1::cChapter1Game1() : cHiddenObjectScene(kDesc), m_book(kBookStory), m_exits(CHAPTER1_INDEX, kExits) {}

cChapter1Game1::~cChapter1Game1() = default;

const cSceneDesc& cChapter1Game1::Desc() { return kDesc; }
// Static access so the chapter cartridge can read the deck's tables without an instance.
std::span<const ExitRow> cChapter1Game1::Exits() { return kExits; }

// Without a profile the result is TUT_OFF, so every tutorial check below fails.
int cChapter1Game1::TutorialBits() const {
    cPlayerProfile* profile = CurrentProfile();
    return profile ? profile->tutbits : TUT_OFF;
}

// True only when neither TUT_OFF nor the page's own bit is set: with bits holding TUT_PAGE_1
// alone, page 2 is allowed and page 1 is not.
bool cChapter1Game1::TutorialsAllow(int pageBit) const { return (TutorialBits() & (TUT_OFF | pageBit)) == 0; }

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter1Game1::BuildScene() {
    // Every id the deck posts to itself or names as a finish goes with it.
    for (int id : {EV_DECK_BOOK_CLICK, EV_DECK_BOOK_FADE, EV_DECK_BOOK_SHOW, EV_DECK_BOOK_CLOSED, EV_DECK_STROKE,
                   EV_DECK_STROKE_BACK, EV_DECK_RAMMER_OUT, EV_DECK_RAMMER_TURN, EV_DECK_BLACK_IN, EV_DECK_BLACK_SHOWN,
                   EV_DECK_GULL_TURNED, EV_DECK_RAMMER_IN, EV_DECK_SMOKE_STOP, EV_DECK_GULL_FOUND})
        m_kit.Own(id);
    // The beak's whole range of step ids, since Beak posts each next step to itself.
    for (int id = EV_DECK_BEAK_FIRST; id <= EV_DECK_BEAK_LAST; ++id) m_kit.Own(id);
    for (int page : kTutorialPages) m_kit.Own(page);
    // Binds the gull's blink loop to the kit; StartMusic starts it and StopEye stops it.
    m_eye.Init(m_kit, kEye);
    // The book is built only until it has been read.
    if ((Progress() & BIT_BOOK_READ) == 0) m_book.Load();
}

// Called before each run so a new visit starts with no list done and no tutorial page held.
void cChapter1Game1::ResetMembers() {
    m_listDone = false;
    // -1 means no tutorial page is holding completion back; GullFound sets 1.
    m_tutorialHold = -1;
}

// A completed deck switches straight to its hub layers and plays only the deck ambience. Otherwise
// the eye blinks, the base scene starts its music, and the ambience is queued as the deferred
// scene to follow.
void cChapter1Game1::StartMusic() {
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    if (IsCompleted()) {
        OnEvent(EV_HUB_LAYERS, nullptr, 0);
        if (sound)
            sound->PlayMusicScene(
                cMusicScene(-1, -1, -1, -1, -1, -1, SOUND_CHAPTER1_AMBIENCE_DECK, MUSIC_PROFILE_LEVEL));
        return;
    }
    kScene.Show(GULL_EYE, true);
    m_eye.Start();
    cHiddenObjectScene::StartMusic();
    if (sound)
        sound->SetDeferredScene(cMusicScene(-1, -1, -1, -1, -1, -1, SOUND_CHAPTER1_AMBIENCE_DECK, MUSIC_PROFILE_LEVEL));
}

// Otherwise the base scene draws the first selection.
void cChapter1Game1::PickFirstSelection() {
    // A completed deck (even one whose record lost its phase bit) draws nothing.
    if (IsCompleted()) return;
    cHiddenObjectScene::PickFirstSelection();
}

// A read book leaves the book disabled and transparent and opens the shipyard buttons; an unread
// one keeps the buttons shut and lets a completed deck offer its book. A stick already in the
// inventory removes its picture and hotspot from the deck.
void cChapter1Game1::SetUpFromState() {
    const int progress = Progress();
    if (progress & BIT_BOOK_READ) {
        kScene.Enable(BOOK, false);
        kScene.SetAlpha(BOOK, 0.0f);
        SetShipyardButtons(true);
    } else {
        SetShipyardButtons(false);
        if (IsCompleted()) kScene.Enable(BOOK, true);
    }
    OpenExits();
    if (cPlayerProfile* profile = CurrentProfile()) {
        if (profile->HasInventoryItemWithIcon(kWhiteStickIcon)) {
            kScene.HideAndDisable(WHITE_STICK);
            kScene.HideAndDisable(WHITE_HOTSPOT);
        }
        if (profile->HasInventoryItemWithIcon(kBlackStickIcon)) {
            kScene.HideAndDisable(BLACK_STICK);
            kScene.HideAndDisable(BLACK_HOTSPOT);
        }
    }
}

// With enabled false both buttons are disabled, whatever the profile.
void cChapter1Game1::SetShipyardButtons(bool enabled) {
    const cSceneMenu panel(MENU_HUD_PANEL);
    cPlayerProfile* profile = CurrentProfile();
    const bool relaxed = profile && profile->IsRelaxed();
    panel.Enable(kShipyardButtonRelaxed, enabled && relaxed);
    panel.Enable(kShipyardButton, enabled && !relaxed);
}

// The exits open only on a completed deck whose book is read; before that they stay as kRows left
// them, disabled.
void cChapter1Game1::OpenExits() {
    if (!IsCompleted() || (Progress() & BIT_BOOK_READ) == 0) return;
    m_exits.Refresh(MENU_CHAPTER1_GAME1);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter1Game1::OnSceneEvent(int id, void* data, int value) {
    // The book takes events first while it can use them; anything it consumes never reaches the
    // deck.
    if (m_book.OnEvent(id, data, value)) return true;
    // Every id in the beak range goes to Beak, which posts the next one.
    if (id >= EV_DECK_BEAK_FIRST && id <= EV_DECK_BEAK_LAST) {
        Beak(id);
        return true;
    }
    switch (id) {
    case EV_LEVEL_REFRESH: Refresh(value); return true;
    case EV_OBJECT_ARRIVED: Arrived(data); return true;
    // If the list was finished while the gull's page held completion back, closing that page
    // completes the deck; the hold is cleared either way.
    case EV_TUTORIAL_CLOSED:
        if (m_listDone && m_tutorialHold >= 0) CompleteAfterTutorial();
        m_tutorialHold = -1;
        return true;
    case EV_LEVEL_ENTERED: LevelEntered(); return true;
    case EV_LEVEL_FADE_CLEARED: HubMode(); return true;
    // Swallowed so the boat is not updated from the deck.
    case EV_UPDATE_BOAT: return true;  // the deck's way to the shipyard is its book
    // Returns false so the click still reaches other handlers after the pending pages are checked.
    case EV_MOUSE_LEFT_UP: OnLeftButtonUp(); return false;

    // The stick-and-cannon task and the gull.
    case EV_DECK_WHITE_HOVER:
        // Forwards the hover with the stick picture, not the hotspot, as the hovered component.
        g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, kScene.Part(WHITE_STICK), WHITE_STICK);
        return true;
    case EV_DECK_WHITE_CLICK:
        // After the pick-up, tutorial page 1 comes 2 s later, with the clock paused and input
        // blocked until it closes.
        PickUpStick(WHITE_STICK, WHITE_HOTSPOT, WHITE_FLASH, WHITE_GLOW);
        if (TutorialsAllow(TUT_PAGE_1)) {
            TutorialHoldStep();
            PostTutorialPage(EV_TUTORIAL_PAGE_1, kPageAfterPickUp);
        }
        return true;
    case EV_DECK_CANNON_HOVER:
        g_eventQueue.PostEvent(EV_LOCATION_HOVER, kScene.Part(CANNON), CANNON);
        return true;
    case EV_DECK_CANNON_CLICK: CannonClicked(); return true;
    case EV_DECK_BLACK_HOVER:
        g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, kScene.Part(BLACK_STICK), BLACK_STICK);
        return true;
    case EV_DECK_BLACK_CLICK: PickUpStick(BLACK_STICK, BLACK_HOTSPOT, BLACK_FLASH, BLACK_GLOW); return true;
    // The rammer has faded in; the first stroke starts with -1 as value.
    case EV_DECK_RAMMER_IN: m_kit.PostSelf(EV_DECK_STROKE, nullptr, -1); return true;
    case EV_DECK_STROKE: Stroke(); return true;
    case EV_DECK_STROKE_BACK: StrokeBack(); return true;
    case EV_DECK_RAMMER_OUT: RammerOut(); return true;
    case EV_DECK_RAMMER_TURN: RammerTurn(); return true;
    // Fades the black stick in over 0.65 s and then calls BlackStickShown.
    case EV_DECK_BLACK_IN: kScene.Fade(BLACK_STICK, 0.0f, 1.0f, kBlackStickFadeIn, EV_DECK_BLACK_SHOWN); return true;
    case EV_DECK_BLACK_SHOWN: BlackStickShown(); return true;
    case EV_DECK_SMOKE_STOP:
        kScene.Sparkle(SMOKE, false);
        return true;
    case EV_DECK_GULL_CLICK: GullClicked(); return true;
    // The gull has faded in after feeding: input returns and the gull before its turn disappears.
    case EV_DECK_GULL_TURNED:
        m_kit.UnblockInput();
        kScene.SetAlpha(GULL_BEFORE, 0.0f);
        return true;
    case EV_DECK_GULL_FOUND: GullFound(); return true;
    // The two tutorial-done events make the matching stick glow if it is still on the deck.
    case EV_TUTORIAL_DONE_A: Glow(WHITE_STICK, WHITE_GLOW); return true;
    case EV_TUTORIAL_DONE_B: Glow(BLACK_STICK, BLACK_GLOW); return true;

    // The book.
    case EV_DECK_BOOK_CLICK: BookClicked(); return true;
    case EV_DECK_BOOK_FADE: BookFade(); return true;
    case EV_DECK_BOOK_SHOW: BookShow(); return true;
    case EV_DECK_BOOK_CLOSED: BookClosed(); return true;
    default: return false;
    }
}

// Only the book's story needs a per-frame update here.
void cChapter1Game1::UpdateScene() { m_book.Update(); }

void cChapter1Game1::UnloadScene() { m_book.Unload(); }

// In phase two hints go to the entry list; in phase one to any object.
int cChapter1Game1::HintMode() const { return InSecondPhase() ? EV_HINT_FOR_ENTRY : EV_HINT_ANY; }

// If the tip window is already up, the clock and input are left alone, so the page follows without
// a second pause or block.
void cChapter1Game1::TutorialHoldStep() {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (gui && gui->IsMenuShown(MENU_TIP_WINDOW)) return;
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    m_kit.BlockInput();
}

void cChapter1Game1::PostTutorialPage(int page, float delay) { m_kit.PostSelf(page, nullptr, 0, delay); }

// Nothing to do while the book plays or tutorials are off.
void cChapter1Game1::OnLeftButtonUp() {
    if (m_book.IsRunning() || (TutorialBits() & TUT_OFF)) return;
    // A click while a page is on its way must not count towards the fast-click warning.
    for (int page : kTutorialPages) {
        // A page can be delayed or already queued; each case posts its own reset, so one page may
        // cause two.
        if (g_eventQueue.IsDelayedEventPending(page)) g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
        if (g_eventQueue.HasEvent(page)) g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    }
}

// ---------------------------------------------------------------------------------------------
// Phase 2, finding and completion

void cChapter1Game1::Refresh(int value) {
    // A completed deck keeps its objects hidden; its hub mode comes with the fade.
    if (IsCompleted()) return;
    // Reloads found and to-find objects from the saved record before anything is hidden or drawn.
    m_manager.LoadState(Record());
    // With value 1 and page 0 not yet seen, page 0 follows 2 s later.
    if (value == 1 && (TutorialBits() & (TUT_OFF | TUT_PAGE_0)) == 0) {
        TutorialHoldStep();
        PostTutorialPage(EV_TUTORIAL_PAGE_0, kPageAfterPhaseOne);
    }
    // A saved list is kept; only an empty one is drawn anew.
    if (m_manager.CountToFind() > 0) {
        HideFound();
    } else {
        // A coin toss by rand() % 10000 < 5000: either the letter is disabled and the heart
        // forced, or the heart disabled and the letter forced, so only one of the two can appear.
        int forced = HEART;
        if (rand() % 10000 < 5000) {
            if (cHiddenObject* letter = m_manager.Find(LETTER)) letter->SetEnabled(false);
        } else {
            if (cHiddenObject* heart = m_manager.Find(HEART)) heart->SetEnabled(false);
            forced = LETTER;
        }
        // The list then gets the gull, the forced piece, one of the ten extras and random rows up
        // to phases[1].count, ten.
        const int extra = kListExtras[rand() % 10];
        m_manager.PickRandom(kDesc.phases[1].count, GROUP_LIST, GULL, forced, extra, true);
    }

    const int progress = Progress();
    // The chain is rebuilt from the record bits: the stick in the cannon removes the white stick;
    // an unfed gull brings back the black stick and an enabled but still transparent gull; a fed
    // gull still to find shows it; a found gull clears its shadow, the gull before its turn and
    // the eye.
    if (progress & BIT_STICK_IN_CANNON) {
        kScene.HideAndDisable(WHITE_STICK);
        kScene.HideAndDisable(WHITE_HOTSPOT);
        const bool gullToFind = m_manager.IsToFind(GULL);
        if ((progress & BIT_GULL_FED) == 0) {
            kScene.SetAlpha(BLACK_STICK, 1.0f);
            kScene.Enable(BLACK_HOTSPOT, true);
            kScene.Enable(GULL, true);
        } else if (gullToFind) {
            kScene.Enable(GULL, true);
            kScene.SetAlpha(GULL, 1.0f);
        } else {
            kScene.HideAndDisable(GULL_BEFORE);
            kScene.HideAndDisable(GULL_SHADOW);
            StopEye();
            kScene.SetAlpha(GULL_EYE, 0.0f);
        }
    } else {
        // The stick is not yet in the cannon: the cannon sparkles and both the white stick and the
        // cannon take clicks.
        kScene.Sparkle(CANNON_SPARKLE, true);
        kScene.Enable(WHITE_HOTSPOT, true);
        kScene.Enable(CANNON, true);
    }

    HideFound();
    if (cGUIMenu* menu = kScene.Get()) {
        // The phase-one layer stops taking clicks; value 0 also hides it, while otherwise it stays
        // visible.
        menu->SetLayerEnabled(LAYER_PHASE_ONE, false);
        if (value == 0) menu->SetLayerVisible(LAYER_PHASE_ONE, false);
    }
    // Rebuilds the task panel as the list for phase two.
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

// Acts only once the task panel has ticked the find. The group comes from the last found object
// when there is one; a find outside both counted groups, the book, chimes with the shipyard sound,
// and the gull starts its tutorial page.
void cChapter1Game1::OnFound(cHiddenObject* object, eFoundAt at) {
    // After the list is ticked and before the find goes to the HUD.
    if (at != AFTER_PANEL || !object) return;
    const cHiddenObject* last = m_manager.GetLastFound();
    const int group = last ? last->GetGroup() : object->GetGroup();
    if (group != GROUP_COUNTED && group != GROUP_LIST)
        g_eventQueue.PostEvent(EV_NEXT_FOUND_SOUND, nullptr, kBookFoundSound);
    else if (object->GetId() == GULL) OnEvent(EV_DECK_GULL_FOUND, nullptr, -1);
}

// Without a held page the arrival goes through Arrive; if that completes the deck the list is
// marked done and the book opens.
void cChapter1Game1::Arrived(void* data) {
    auto* flight = static_cast<cGUIAnimator*>(data);
    const bool wasCompleted = IsCompleted();
    if (m_tutorialHold < 0) {
        Arrive(flight);
        if (!wasCompleted && IsCompleted()) {
            m_listDone = true;
            kScene.Enable(BOOK, true);
        }
        return;
    }
    // The page about the gull is pending: the last listed arrival only marks the list done.
    const cHiddenObject* object = ArrivingObject(flight);
    if (object && object->GetGroup() == GROUP_LIST && m_manager.CountToFind() == 0 &&
        CountHiddenTaskRows() > 3 && !m_listDone) {
        m_listDone = true;
        kScene.Enable(BOOK, true);
    }
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, flight ? flight->GetTarget() : nullptr, -1);
}

// Runs once the gull's page is closed after the list was finished; a completed deck is left alone.
void cChapter1Game1::CompleteAfterTutorial() {
    if (IsCompleted()) return;
    // After the gull's page the clock pauses once more, right after the progress notice.
    if (cPlayerProfile* profile = CurrentProfile()) profile->SetGameCompleted(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX);
    // In this order: the level goes inactive, the progress notice is shown, the clock pauses
    // again, then the completion runs with 3 and the book opens.
    g_eventQueue.PostEvent(EV_LEVEL_INACTIVE, nullptr, -1);
    g_eventQueue.PostEvent(EV_PROGRESS_NOTICE, nullptr, -1);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    RunCompletion(3);
    kScene.Enable(BOOK, true);
}

// A completed deck goes straight to its hub mode as if the fade had cleared; phase one only builds
// its counter panel.
void cChapter1Game1::LevelEntered() {
    g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
    if (IsCompleted()) {
        OnEvent(EV_LEVEL_FADE_CLEARED, nullptr, -1);
        return;
    }
    if (!InSecondPhase()) {
        OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_TEXT_COUNTER);
        return;
    }
    // In phase two one page at most is chosen: page 1 while the white stick is held, else page 0
    // if unseen, else page 3 once the gull is fed and found, else page 2 while the black stick is
    // not yet taken. A held white stick with page 1 seen ends the choice with no page.
    const int bits = TutorialBits();
    if (bits & TUT_OFF) return;
    cPlayerProfile* profile = CurrentProfile();
    int page = -1;
    if (profile && profile->HasInventoryItemWithIcon(kWhiteStickIcon)) {
        if (!(bits & TUT_PAGE_1)) page = EV_TUTORIAL_PAGE_1;
    } else if (!(bits & TUT_PAGE_0)) {
        page = EV_TUTORIAL_PAGE_0;
    } else if (Progress() & BIT_GULL_FED) {
        if (!m_manager.IsToFind(GULL) && !(bits & TUT_PAGE_3)) page = EV_TUTORIAL_PAGE_3;
    } else if (!(profile && profile->HasInventoryItemWithIcon(kBlackStickIcon)) && !(bits & TUT_PAGE_2)) {
        page = EV_TUTORIAL_PAGE_2;
    }
    if (page < 0) return;
    TutorialHoldStep();
    PostTutorialPage(page, kPageOnEntry);
}

// Before the book is read hub mode only shows the second text.
void cChapter1Game1::HubMode() {
    if ((Progress() & BIT_BOOK_READ) == 0) {
        OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_SECOND_TEXT);
        return;
    }
    // With the book read everything is saved, the exits open, the third text and the shipyard
    // buttons appear.
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
    OpenExits();
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_THIRD_TEXT);
    SetShipyardButtons(true);
    // Pages 4 and 5 share one bit, so only one of them is ever shown; a found bonus spot picks
    // page 5.
    if (TutorialBits() & (TUT_OFF | TUT_PAGE_45)) return;
    TutorialHoldStep();
    cPlayerProfile* profile = CurrentProfile();
    const bool bonusFound = profile && profile->GetFoundHintCount(CHAPTER1_INDEX, CHAPTER1_GAME1_INDEX) > 0;
    PostTutorialPage(bonusFound ? EV_TUTORIAL_PAGE_5 : EV_TUTORIAL_PAGE_4, kPageInHubMode);
}

// ---------------------------------------------------------------------------------------------
// The stick-and-cannon task and the gull

void cChapter1Game1::PickUpStick(int stick, int hotspot, int flash, int glow) {
    g_eventQueue.PostEvent(EV_PICK_UP_ITEM, kScene.Part(stick), stick);
    kScene.Enable(hotspot, false);
    kScene.SetAlpha(flash, 1.0f);
    kScene.Fade(flash, 1.0f, 0.0f, kFlashSeconds, 0);
    if (iGUIComponent* c = kScene.Part(glow)) c->PushAlphaFactor(0.0f);
}

// A stick already picked up is hidden, so only a stick still on the deck glows, over 0.5 s with
// EASE_TRIANGLE.
void cChapter1Game1::Glow(int stick, int glow) {
    iGUIComponent* c = kScene.Part(stick);
    if (c && c->IsVisible()) kScene.Fade(glow, 0.0f, 1.0f, kGlowSeconds, 0, EASE_TRIANGLE);
}

// With nothing held the player gets a dialog tip; a held item that is not the white stick does
// nothing.
void cChapter1Game1::CannonClicked() {
    cPlayerProfile* profile = CurrentProfile();
    if (!profile || !profile->GetHeldItem()) {
        ShowDialogTip(m_kit, L"stage00dialog0");
        return;
    }
    if (!ProfileHolds(kWhiteStickIcon)) return;
    RestartSfx(SOUND_DECK_STICK);
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    StartRammer();
}

// Input stays blocked through the whole rammer chain until BlackStickShown.
void cChapter1Game1::StartRammer() {
    m_kit.BlockInput();
    iGUIComponent* rammer = kScene.Part(RAMMER);
    if (rammer) {
        rammer->GetAnimator()->FadeAlpha(0.0f, 1.0f, kRammerFadeIn, EV_DECK_RAMMER_IN, 0, 0.0f);
        // Point A is the rammer's centre; if the rammer is missing A keeps its last value and the
        // chain still runs.
        m_strokeA = rammer->GetCenter();
    }
    m_strokeB = m_strokeA + kStrokeReach;
    m_strokeC = m_strokeA + kWithdrawReach;
    // The withdrawal lasts four stroke times, matching its four-times-longer reach.
    m_strokesLeft = STROKES;
    m_withdrawTime = 4.0f * m_strokeTime;
    // Set at once, so a reload during the animation already finds the stick in the cannon and
    // skips the cannon step.
    Record().sprogress |= BIT_STICK_IN_CANNON;
    kScene.Sparkle(CANNON_SPARKLE, false);
    kScene.Enable(CANNON, false);
}

// Each call takes one stroke: with STROKES of 3, counts 2 and 1 move the rammer forward and 0
// starts the withdrawal, so there are STROKES - 1 forward strokes.
void cChapter1Game1::Stroke() {
    --m_strokesLeft;
    if (m_strokesLeft > 0) {
        RestartSfx(SOUND_DECK_STROKE);
        if (iGUIComponent* rammer = kScene.Part(RAMMER))
            rammer->GetAnimator()->MoveFromTo(m_strokeA, m_strokeB, m_strokeTime, EV_DECK_STROKE_BACK,
                                              EASE_CUBIC_IN_OUT, true, 0.0f);
        return;
    }
    // Below zero nothing happens, so extra stroke events cannot start a second withdrawal.
    if (m_strokesLeft == 0) m_kit.PostSelf(EV_DECK_RAMMER_OUT, nullptr, -1);
}

// Each return puffs smoke, brings the rammer back to A, and then lengthens the next stroke by
// kStrokeGrowth.
void cChapter1Game1::StrokeBack() {
    if (cParticleEmitter* smoke = kScene.Emitter(SMOKE)) smoke->Emit();
    if (iGUIComponent* rammer = kScene.Part(RAMMER))
        rammer->GetAnimator()->MoveFromTo(m_strokeB, m_strokeA, m_strokeTime, EV_DECK_STROKE, EASE_CUBIC_IN_OUT, true,
                                          0.0f);
    m_strokeB += kStrokeGrowth;
}

// The withdrawal runs to point C without a finish event; the turn is posted for its halfway point.
void cChapter1Game1::RammerOut() {
    kScene.Sparkle(SMOKE, true);
    if (iGUIComponent* rammer = kScene.Part(RAMMER))
        rammer->GetAnimator()->MoveFromTo(m_strokeA, m_strokeC, m_withdrawTime, 0, EASE_CUBIC_IN_OUT, true, 0.0f);
    m_kit.PostSelf(EV_DECK_RAMMER_TURN, nullptr, -1, m_withdrawTime / 2.0f);
}

// The rammer turns and fades out together; the black stick starts fading in 0.3 s later.
void cChapter1Game1::RammerTurn() {
    if (iGUIComponent* rammer = kScene.Part(RAMMER)) {
        rammer->GetAnimator()->RotateBy(kRammerTurn, kRammerTurnSeconds, 0, EASE_CUBIC_IN_OUT);
        rammer->GetAnimator()->FadeAlpha(1.0f, 0.0f, kRammerFadeOut, 0, EASE_CUBIC_IN_OUT, 0.0f);
    }
    m_kit.PostSelf(EV_DECK_BLACK_IN, nullptr, -1, kBlackStickAfter);
}

// The black stick and the gull now take clicks; the gull is still transparent until fed.
void cChapter1Game1::BlackStickShown() {
    m_kit.UnblockInput();
    kScene.Enable(BLACK_HOTSPOT, true);
    kScene.Enable(GULL, true);
    m_kit.PostSelf(EV_DECK_SMOKE_STOP, nullptr, -1, kSmokeFadeOut);
    // The smoke fades to 0 over 2.75 s while the posted stop waits as long.
    kScene.Fade(SMOKE, -1.0f, 0.0f, kSmokeFadeOut, 0);
    // Page 2 follows 1 s later unless it was seen or tutorials are off.
    if (TutorialsAllow(TUT_PAGE_2)) {
        TutorialHoldStep();
        PostTutorialPage(EV_TUTORIAL_PAGE_2, kPageAfterCannon);
    }
}

// The first click only feeds the gull, and only with the black stick in hand: the beak chain
// starts, the fed bit is set, and the gull fades in over 1 s with input blocked until
// EV_DECK_GULL_TURNED.
void cChapter1Game1::GullClicked() {
    if ((Progress() & BIT_GULL_FED) == 0) {
        if (!ProfileHolds(kBlackStickIcon)) return;
        RestartSfx(SOUND_DECK_GULL);
        OnEvent(EV_DECK_BEAK_FIRST, nullptr, -1);
        g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
        Record().sprogress |= BIT_GULL_FED;
        m_kit.BlockInput();
        kScene.Fade(GULL, 0.0f, 1.0f, kGullTurnSeconds, EV_DECK_GULL_TURNED);
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->ShowMenu(MENU_BLOCK_HINT, false, false);
        return;
    }
    // Once fed, a click finds the gull: it is reported with its tag, and the shadow, the gull
    // before its turn and the eye go away.
    iGUIComponent* gull = kScene.Part(GULL);
    if (!gull) return;
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, gull, gull->GetTag());
    kScene.HideAndDisable(GULL_SHADOW);
    kScene.HideAndDisable(GULL_BEFORE);
    StopEye();
    kScene.Show(GULL_EYE, false);
}

// Also stops any blink still running on the eye, so it cannot finish a fade after the loop ended.
void cChapter1Game1::StopEye() {
    m_eye.Stop();
    if (iGUIComponent* eye = kScene.Part(GULL_EYE))
        if (cGUIAnimator* animator = eye->GetExistingAnimator()) animator->StopAll();
}

// Holds completion back until this page closes; see Arrived and EV_TUTORIAL_CLOSED.
void cChapter1Game1::GullFound() {
    if (!TutorialsAllow(TUT_PAGE_3)) return;
    m_tutorialHold = 1;
    TutorialHoldStep();
    PostTutorialPage(EV_TUTORIAL_PAGE_3, kPageAfterGull);
}

// Even steps start a fade: steps 0 and 4 fade in, 2 and 6 fade out, each finishing by posting the
// next id. The last even step, whose next id would lie past EV_DECK_BEAK_LAST, fades with no
// finish and ends the chain; odd steps wait from kBeakWaits and post the next id.
void cChapter1Game1::Beak(int id) {
    // In, hold, out, wait, in, hold, out: odd steps fade, even steps wait.
    const int step = id - EV_DECK_BEAK_FIRST;
    if (step % 2 == 0) {
        const bool in = step % 4 == 0;
        const int finish = step + 1 < EV_DECK_BEAK_LAST - EV_DECK_BEAK_FIRST + 1 ? id + 1 : 0;
        kScene.Fade(GULL_BEAK, in ? 0.0f : 1.0f, in ? 1.0f : 0.0f, kBeakFade, finish);
        return;
    }
    m_kit.PostSelf(id + 1, nullptr, -1, kBeakWaits[step / 2]);
}

// ---------------------------------------------------------------------------------------------
// The book

void cChapter1Game1::BookClicked() {
    m_manager.ClearSelection();
    m_manager.Activate(GROUP_BOOK, BOOK);
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, kScene.Part(BOOK), -1);
    m_kit.BlockInput();
    m_kit.PostSelf(EV_DECK_BOOK_FADE, nullptr, 0, kBookFoundWait);
    if (cPlayerProfile* profile = CurrentProfile()) profile->SetBoatProgress(CHAPTER1_INDEX, 0);
}

// Hides the panel text, pauses the clock, fades to the story in 0.5 s and swaps the scene's music,
// saved first, for the book's own.
void cChapter1Game1::BookFade() {
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_SECOND_TEXT_HIDE);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    FadeFader(0.0f, 1.0f, kBookFadeSeconds, EV_DECK_BOOK_SHOW);
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) {
        sound->SaveActiveScenes();
        sound->StopMusicScene();
        sound->PlayMusicScene(cMusicScene(SOUND_DECK_BOOK_MUSIC, -1, -1, -1, -1, -1, -1, MUSIC_PROFILE_BOOK));
    }
}

// The layout is saved before every menu is hidden, so BookClosed can bring it back.
void cChapter1Game1::BookShow() {
    m_kit.UnblockInput();
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui) return;
    gui->SaveLayout(DECK_BOOK_LAYOUT);
    gui->HideAllMenus();
    // Its music already plays.
    m_book.Begin(false);
}

// Brings back the saved deck layout and sends the player straight to the shipyard.
void cChapter1Game1::BookClosed() {
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->RestoreLayout(DECK_BOOK_LAYOUT, true);
    g_eventQueue.PostEvent(EV_OPEN_SHIPYARD, nullptr, SHIPYARD_DIRECT);
}
