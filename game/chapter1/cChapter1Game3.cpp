/*
 * Runs chapter 1's hold level as a hidden-object scene. Its first phase counts seven mouse traps;
 * its second lists ten objects, one of them taken from a chest close-up. Most of the file is data:
 * picture, sound, object, emitter and component tables feed kDesc, which the cHiddenObjectScene
 * frame loads, and OnSceneEvent routes the chest, dog, lantern, fuse and match events to small
 * handlers. The record's sprogress word carries the state. Activate resets unknown words to 0,
 * SetUpFromState rebuilds props, chest and selection from the word, and OnPhaseOneDone and
 * ChestClicked each add their mark at most once. Each frame the lantern light flickers over the
 * glow pictures and the smoke trails are laid.
 */
#include "game/chapter1/cChapter1Game3.h"

#include <cmath>

#include "platform/crt.h"

#include "engine/core/cLogger.h"
#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/hud/HudIds.h"
#include "game/frontend/ShipyardIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/play/sceneRows.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

using namespace menutables;
using namespace scenerows;

namespace {

using G3 = cChapter1Game3;

// Every Sparkle, Enable, HideAndDisable, SetAlpha and Part call below goes through this handle on
// the scene's menu.
constexpr cSceneMenu kScene{MENU_CHAPTER1_GAME3};

// The module name that LogError and LogErrorWithEvents report under.
const char kModule[] = "cChapter1Game3";
const wchar_t kFolder[] = L"data/chapter1/game3/";
const wchar_t kFx1[] = L"data/mainmenu/fx1.png";
const wchar_t kEmitterShapes[] = L"data/misc/emitters0";
// Handed to the frame in kDesc as foundHintLine.
constexpr int kLineFoundHintMissing = 1674;

// In the order Load reads them (the dog's second mention is the list's to ignore).
constexpr PictureRow kPictures[] = {
    {L"keys0c.png"},         {L"keys0u.png"},          {L"match.png"},           {L"matchu.png"},
    {L"explosion0.png"},     {L"smoke128.png"},        {L"smoke64.png"},         {L"spark.png"},
    {L"back0.png"},          {L"back1.png"},           {L"back2.png"},           {L"shine0.png"},
    {L"shine.png"},          {L"smallchest0.png"},     {L"smallchest1.png"},     {L"lantern_layer0.png"},
    {L"hint.png"},           {L"dog0.png"},            {L"dynamite0.png"},       {L"dynamite_wick0.png"},
    {L"dog0.png"},           {L"explosion.png"},       {L"eyes.png"},            {L"wig0c.png"},
    {L"wig0u.png"},          {L"scythe0c.png"},        {L"scythe0u.png"},        {L"axe0c.png"},
    {L"axe0u.png"},          {L"scissors0c.png"},      {L"scissors0u.png"},      {L"ball0c.png"},
    {L"ball0u.png"},         {L"flask0c.png"},         {L"flask0u.png"},         {L"ball1c.png"},
    {L"ball1u.png"},         {L"boot1.png"},           {L"boot0c.png"},          {L"boot0u.png"},
    {L"flute0c.png"},        {L"flute0u.png"},         {L"smallhammer0c.png"},   {L"smallhammer0u.png"},
    {L"cross0.png"},         {L"glove0.png"},          {L"dryfish0.png"},        {L"pistol0.png"},
    {L"razor0.png"},         {L"glove1.png"},          {L"maul0.png"},           {L"nail0.png"},
    {L"nail1.png"},          {L"dagger0.png"},         {L"chessfigure0.png"},    {L"chessfigure1c.png"},
    {L"chessfigure1u.png"},  {L"commodorehat0c.png"},  {L"commodorehat0u.png"},  {L"dustpan0c.png"},
    {L"dustpan0u.png"},      {L"cannonball0.png"},     {L"mousetrap2.png"},      {L"mousetrap2u.png"},
    {L"mousetrap1.png"},     {L"mousetrap4.png"},      {L"mousetrap4u.png"},     {L"mousetrap7.png"},
    {L"mousetrap7u.png"},    {L"mousetrap5.png"},      {L"mousetrap6.png"},      {L"mousetrap3c.png"},
    {L"mousetrap3u.png"},    {L"woodengoblet0c.png"},  {L"woodengoblet0u.png"},  {L"rustysabre0c.png"},
    {L"rustysabre0u.png"},   {L"flambeau0c.png"},      {L"flambeau0u.png"},      {L"broom0c.png"},
    {L"broom0u.png"},        {L"chest3.png"},          {L"spyglass0c.png"},      {L"spyglass0u.png"},
    {L"perfume0c.png"},      {L"perfume0u.png"},       {L"postmark0c.png"},      {L"postmark0u.png"},
    {L"seal0.png"},
};

// Loaded with the level. The drips, barks, unlock and fire sounds used below all come from this
// list.
constexpr int kSounds[] = {SOUND_HOLD_DRIP,  SOUND_HOLD_DRIP_OTHER, SOUND_HOLD_MATCH,      SOUND_HOLD_FUSE,
                           SOUND_HOLD_EXPLOSION, SOUND_HOLD_BARK, SOUND_HOLD_BARK_OTHER, SOUND_HOLD_UNLOCK,
                           SOUND_HOLD_FIRE};

// ---- hidden objects ----

constexpr int GROUP_TRAPS = GROUP_COUNTED;
// The chest objects' group, which PhaseTwo draws exactly one from. kDesc relies on
// completesOnAnyGroup so that this group also ends the list.
constexpr int GROUP_CHEST = 3;
// SCYTHE and AXE are object ids, and PhaseTwo keeps them from both being on the same list.
constexpr int SCYTHE = 15;
constexpr int AXE = 16;
// The layer for listed scene objects, kept apart from the traps' layer, which PhaseTwo hides.
constexpr int L_OBJECTS = 1003;
constexpr int L_TRAPS = G3::LAYER_TRAPS;

// A listed scene object with a name for the list, on L_OBJECTS. The group is left at the row's
// default.
constexpr ObjectRow Listed(int id, const wchar_t* picture, const wchar_t* found, const wchar_t* name, Point at) {
    return ObjectRow{.id = id, .layer = L_OBJECTS, .picture = picture, .found = found, .name = name, .at = at};
}
// A mouse trap: counted, unnamed.
constexpr ObjectRow Trap(int id, const wchar_t* picture, const wchar_t* found, Point at) {
    // Being in GROUP_TRAPS ties each trap to phase one's count. Being on LAYER_TRAPS lets PhaseTwo
    // hide every trap in one call.
    return ObjectRow{.id = id, .group = GROUP_TRAPS, .layer = L_TRAPS, .picture = picture, .found = found, .at = at};
}
// In the chest: the name stands out in the list.
constexpr ObjectRow InChest(int id, const wchar_t* picture, const wchar_t* found, const wchar_t* name, Point at) {
    // Layer 1 here is a layer of the close-up menu that kChestRows places these rows in, not of
    // the scene menu.
    return ObjectRow{.id = id, .group = GROUP_CHEST, .layer = 1, .picture = picture, .found = found, .name = name,
                     .at = at, .highlight = true};
}

// The four objects inside the chest. Their ids match kChestObjectReports, so BuildScene can check
// each one.
constexpr ObjectRow kChestObjects[] = {
    WithHint(InChest(665, L"spyglass0c.png", L"spyglass0u.png", L"spyglass", {-0.1232f, 0.0943f}), {0.2646f, 0.0395f}),
    WithHit(InChest(666, L"perfume0c.png", L"perfume0u.png", L"blue perfume", {-0.0539f, 0.0885f}),
            {-0.05f, 0.0866f, 0.052f, 0.0423f}),
    InChest(667, L"postmark0c.png", L"postmark0u.png", L"postmark", {0.0269f, -0.0674f}),
    InChest(668, L"seal0.png", nullptr, L"stateseal", {0.1001f, -0.025f}),
};

// The scene's own list objects. Rows passed through Piece carry the same name as the id given
// (glove, boot, chessfigure, nail, ball), so the list shows a single name for both parts.
constexpr ObjectRow kSceneObjects[] = {
    Listed(13, L"wig0c.png", L"wig0u.png", L"bust", {-0.485f, 0.3483f}),
    WithHint(Listed(14, L"cross0.png", nullptr, L"cross", {-0.408f, 0.1905f}), {-0.3762f, 0.1164f}),
    WithHit(Listed(SCYTHE, L"scythe0c.png", L"scythe0u.png", L"scythe", {-0.052f, 0.154f}),
            {-0.0327f, 0.1251f, 0.0654f, 0.0693f}),
    Listed(AXE, L"axe0c.png", L"axe0u.png", L"axe", {0.0058f, 0.1905f}),
    WithHint(WithHit(Listed(17, L"ball0c.png", L"ball0u.png", L"ball", {-0.204f, -0.2155f}),
                     {-0.179f, -0.2425f, -0.1289f, -0.3118f}),
             {-0.1472f, -0.279f}),
    Listed(19, L"flask0c.png", L"flask0u.png", L"flask", {0.2348f, -0.1809f}),
    Listed(20, L"glove0.png", nullptr, L"glove", {-0.4946f, -0.2829f}),
    Piece(Listed(21, L"glove1.png", nullptr, L"glove", {0.3175f, -0.0289f}), 20),
    WithHit(Listed(22, L"scissors0c.png", L"scissors0u.png", L"scissors", {0.4022f, -0.2675f}),
            {0.433f, -0.2637f, 0.4773f, -0.3618f}),
    Listed(23, L"boot0c.png", L"boot0u.png", L"boot", {-0.2059f, -0.3233f}),
    WithHit(Piece(Listed(24, L"boot1.png", nullptr, L"boot", {-0.5177f, -0.3657f}), 23),
            {-0.5004f, -0.3964f, -0.4523f, -0.5639f}),
    WithHit(Listed(25, L"smallhammer0c.png", L"smallhammer0u.png", L"small hammer", {-0.2483f, -0.3406f}),
            {-0.1848f, -0.356f, -0.1424f, -0.4003f}),
    WithHint(Listed(26, L"maul0.png", nullptr, L"maul", {-0.3791f, -0.3368f}), {-0.3243f, -0.4956f}),
    WithHit(Listed(27, L"cannonball0.png", nullptr, L"cannonball", {-0.4619f, -0.4773f}),
            {-0.4465f, -0.4946f, -0.3734f, -0.5677f}),
    WithHint(Trap(28, L"mousetrap2.png", L"mousetrap2u.png", {0.3233f, -0.2714f}), {0.3993f, -0.3127f}),
    Trap(29, L"mousetrap3c.png", L"mousetrap3u.png", {-0.1828f, -0.46f}),
    Trap(30, L"mousetrap1.png", nullptr, {0.0f, -0.0712f}),
    Trap(31, L"mousetrap4.png", L"mousetrap4u.png", {0.1424f, 0.2521f}),
    Trap(32, L"mousetrap5.png", nullptr, {0.1184f, -0.3743f}),
    Trap(33, L"mousetrap7.png", L"mousetrap7u.png", {0.6582f, -0.4811f}),
    Listed(34, L"razor0.png", nullptr, L"razor", {0.1771f, 0.3753f}),
    WithHit(Listed(35, L"flute0c.png", L"flute0u.png", L"flute", {0.2021f, 0.4022f}),
            {0.2117f, 0.3657f, 0.331f, 0.3272f}),
    Listed(36, L"dagger0.png", nullptr, L"dagger", {-0.0135f, 0.0462f}),
    Listed(37, L"woodengoblet0c.png", L"woodengoblet0u.png", L"woodengoblet", {0.1174f, -0.0577f}),
    WithHit(Listed(38, L"rustysabre0c.png", L"rustysabre0u.png", L"rustysabre", {-0.0289f, -0.1771f}),
            {-0.0308f, -0.2001f, 0.1212f, -0.2771f}),
    WithHit(Listed(39, L"chessfigure0.png", nullptr, L"chessfigure", {0.3964f, 0.0654f}),
            {0.4022f, 0.0693f, 0.433f, 0.0154f}),
    Piece(Listed(40, L"chessfigure1c.png", L"chessfigure1u.png", L"chessfigure", {-0.2944f, 0.2752f}), 39),
    WithHit(Listed(41, L"commodorehat0c.png", L"commodorehat0u.png", L"commodorehat", {0.4542f, 0.5119f}),
            {0.4696f, 0.4503f, 0.6755f, 0.3118f}),
    Listed(42, L"dustpan0c.png", L"dustpan0u.png", L"dustpan", {0.2001f, -0.3753f}),
    Listed(43, L"nail0.png", nullptr, L"nail", {-0.2983f, -0.4407f}),
    Piece(Listed(44, L"nail1.png", nullptr, L"nail", {0.4657f, 0.5158f}), 43),
    WithHint(WithHit(Listed(45, L"flambeau0c.png", L"flambeau0u.png", L"flambeau", {0.6178f, -0.2098f}),
                     {0.612f, -0.212f, 0.668f, -0.35f}),
             {0.6572f, -0.2762f}),
    WithHit(Piece(Listed(18, L"ball1c.png", L"ball1u.png", L"ball", {0.4984f, -0.3156f}), 17),
            {0.5389f, -0.3618f, 0.7005f, -0.458f}),
    WithHint(WithHit(Listed(46, L"broom0c.png", L"broom0u.png", L"broom", {0.4561f, -0.229f}),
                     {0.4811f, -0.2348f, 0.5639f, -0.51f}),
             {0.5417f, -0.3031f}),
    WithHint(Listed(47, L"dryfish0.png", nullptr, L"dryfish", {-0.1174f, -0.1482f}), {-0.0414f, -0.1742f}),
    Listed(48, L"pistol0.png", nullptr, L"pistol", {-0.4349f, 0.2348f}),
};

// The lines that report a chest object the manager did not take (its name colour is then skipped).
struct ObjectReport {
    // The object id looked up in the manager.
    int id;
    // The log line reported when that id is missing.
    int line;
};
// One entry per object in kChestObjects, in the same order.
constexpr ObjectReport kChestObjectReports[] = {{665, 177}, {666, 194}, {667, 208}, {668, 224}};

// Beside the closed chest.
constexpr ObjectRow kLastTrap[] = {
    WithHit(Trap(150, L"mousetrap6.png", nullptr, {0.2223f, -0.0414f}), {0.2281f, -0.0414f, 0.3358f, -0.1511f}),
};

// ---- emitters (colours red, blue, green) ----

const EmitterSpec kChestSparkle{kFx1,           {0.0f, 0.0f},     {0.0f, 0.0f},    {1.7f, 2.4f}, {0.03f, 0.04f},
                                {0.01f, 0.015f}, {-0.001f, 0.01f}, {0.001f, 0.02f}, {0.4f, 0.3f}, 0.0f,
                                6,               0,                {0.0f, 1.0f},    {0.0f, 0.0f}, {1.0f, 1.0f},
                                256,             false};
// Built like kChestSparkle but with a shorter range in its fourth field and 8 instead of 6 in its
// eleventh. It is shown only while the open chest still holds objects to find.
const EmitterSpec kOpenChestSparkle{kFx1,           {0.0f, 0.0f},      {0.0f, 0.0f},     {0.7f, 1.4f}, {0.03f, 0.04f},
                                    {0.01f, 0.015f}, {-0.001f, 0.002f}, {0.001f, 0.005f}, {0.4f, 0.3f}, 0.0f,
                                    8,               0,                 {0.0f, 1.0f},     {0.0f, 0.0f}, {1.0f, 1.0f},
                                    256,             false};
// The sparkle on the fuse. EnableProps switches it on together with the chest sparkle.
const EmitterSpec kFuseSparkle{kFx1,           {0.0f, 0.0f},      {0.0f, 0.0f},     {0.7f, 1.4f}, {0.03f, 0.04f},
                               {0.01f, 0.015f}, {-0.001f, 0.005f}, {0.001f, 0.015f}, {0.4f, 0.3f}, 0.0f,
                               12,              0,                 {0.0f, 1.0f},     {0.0f, 0.0f}, {1.0f, 1.0f},
                               256,             false};
// Placed by kRows on layer 0. SetUpFromState switches it on at every set-up.
const EmitterSpec kFlame{L"data/ui/flare.png", {0.0f, 0.0f},     {0.0f, 0.0f},   {0.85f, 1.5f}, {0.075f, 0.08f},
                         {0.01f, 0.03f},       {-0.001f, 0.07f}, {0.001f, 0.1f}, {0.3f, 0.3f},  0.0f,
                         20,                   0,                {1.0f, 1.0f},   {0.0f, 0.0f},  {0.0f, 0.5f},
                         256,                  false};
// Unlike the shape emitters above, this preset and the three after it are paired with rows that
// give no shape file.
const EmitterSpec kSparks{L"spark.png",     {0.01f, 0.01f},   {-0.73f, 0.555f}, {0.3f, 0.4f}, {0.03f, 0.03f},
                          {0.02f, 0.02f},   {-0.06f, 0.006f}, {0.06f, 0.06f},   {0.3f, 0.3f}, 0.0f,
                          15,               0,                {1.0f, 1.0f},     {1.0f, 1.0f}, {1.0f, 1.0f},
                          256,              false};
// The flash at the blast, in the row with id BLAST_FLASH.
const EmitterSpec kBlastFlash{L"explosion0.png", {0.05f, 0.05f}, {0.0f, 0.0f}, {0.1f, 0.2f},   {0.2f, 0.3f},
                              {1.0f, 1.1f},      {-0.8f, -0.8f}, {0.8f, 0.8f}, {0.05f, 0.95f}, 0.3f,
                              0,                 5,              {1.0f, 1.0f}, {0.0f, 1.0f},   {1.0f, 1.0f},
                              16,                false};
// Its sizes are set per puff from the trail's ranges; these are trail 1's.
const EmitterSpec kTrailSmoke{L"smoke64.png",    {0.02f, 0.02f},     {0.0f, 0.0f},     {1.5f, 4.0f},  {0.05f, 0.075f},
                              {0.075f, 0.1f},    {-0.005f, -0.005f}, {0.005f, 0.005f}, {0.15f, 0.4f}, 0.0f,
                              0,                 1,                  {1.0f, 1.0f},     {0.8f, 1.0f},  {1.0f, 1.0f},
                              256,               true};
// Layer 1000 with the flash, where kTrailSmoke's row adds an alpha of 0.8 of its own.
const EmitterSpec kBlastSmoke{L"smoke128.png", {0.35f, 0.35f},  {0.0f, 0.0f},   {2.5f, 4.0f},  {0.1f, 0.3f},
                              {0.3f, 0.4f},    {-0.01f, -0.01f}, {0.01f, 0.01f}, {0.05f, 0.4f}, 0.3f,
                              0,               60,               {1.0f, 1.0f},   {0.8f, 1.0f},  {1.0f, 1.0f},
                              64,              true};

// The four shape emitters read their emission shapes from sections of the shared emitters0 file.
// Each row uses a different section.
const EmitterRow kChestSparkleRow{.preset = &kChestSparkle, .shapeFile = kEmitterShapes, .shapeSection = L"emitter1"};
const EmitterRow kOpenChestSparkleRow{.preset = &kOpenChestSparkle, .shapeFile = kEmitterShapes,
                                      .shapeSection = L"emitter2"};
const EmitterRow kFuseSparkleRow{.preset = &kFuseSparkle, .shapeFile = kEmitterShapes, .shapeSection = L"emitter3"};
const EmitterRow kFlameRow{.preset = &kFlame, .shapeFile = kEmitterShapes, .shapeSection = L"emitter0"};
// Particle emitters without a shape section: only the preset is given.
const EmitterRow kSparksRow{.preset = &kSparks};
const EmitterRow kBlastFlashRow{.preset = &kBlastFlash};
const EmitterRow kTrailSmokeRow{.preset = &kTrailSmoke};
const EmitterRow kBlastSmokeRow{.preset = &kBlastSmoke};

// ---- the close-up ----

const ComponentRow kChestRows[] = {
    {.objects = kChestObjects},
};

// The single close-up, the chest. ChestOpening tags the open chest with this menu id so that
// clicking it opens the close-up.
const CloseUpDesc kCloseUps[] = {
    {.menu = MENU_CHAPTER1_GAME3_CLOSEUP,
     .viewPoint = {0.458f, 0.0019f},
     .picture = L"chest3.png",
     .pictureAt = {-0.383f, 0.2271f},
     .backAt = {0.052f, -0.204f},
     .rows = kChestRows},
};

// ---- the scene menu ----

// Takes the held item: the lantern and the fuse.
constexpr ComponentSpec ItemTarget(ComponentSpec row) { return Disabled(Tagged(row, TAG_ITEM_TARGET)); }
// A lantern glow picture on layer 1000, drawn with the glow render states at the given rotation.
// Flicker sets its alpha every frame.
constexpr ComponentRow Glow(int id, const wchar_t* picture, Point at, float rotation) {
    return ComponentRow{.base = Turned(Picture(id, 1000, picture, at, {2.0f, 2.0f}), rotation), .states = kRenderGlow};
}

// Both chest pictures share this hit rect, so the clickable area stays in place when the closed
// chest is swapped for the open one.
constexpr Rect kChestHit{0.4369f, 0.0443f, 0.5177f, -0.0404f};
// The dog's hotspot and the scene hotspot start from the same place and size. Their hit rects then
// differ.
constexpr Point kDogAt{-0.231f, -0.094f};
constexpr Point kDogSize{0.1f, 0.133f};
constexpr Point kChestSparkleOffset{0.0f, -0.005f};

// The chest starts visible and clickable. As an item target it can take the held keys, which
// ChestClicked checks.
constexpr ComponentSpec ChestClosed() {
    ComponentSpec row = Hit(Picture(G3::CHEST_CLOSED, 1000, L"data/chapter1/GAME3/smallchest0.png", {0.408f, 0.0731f}),
                             kChestHit);
    row.click = EV_HOLD_CHEST_CLICK;
    row.hover = EV_LOCATION_HOVER;
    row.tag = TAG_ITEM_TARGET;
    row.setTag = true;
    return row;
}
// Starts hidden and disabled, sized by the closed chest's picture. Only ChestOpening shows and
// enables it.
constexpr ComponentSpec ChestOpen() {
    ComponentSpec row = Hidden(Hit(Picture(G3::CHEST_OPEN, 1000, L"data/chapter1/GAME3/smallchest1.png",
                                            {0.408f, 0.0731f}),
                                    kChestHit));
    row.sizePicture = L"data/chapter1/GAME3/smallchest0.png";
    row.disabled = true;
    return row;
}
constexpr ComponentSpec Fuse() {
    ComponentSpec row = Picture(G3::FUSE, 1001, L"dynamite_wick0.png", {-0.361f, -0.193f});
    row.saved = true;
    return row;
}
// The keys start hidden and disabled. SetUpFromState hides them for good when the chest is open or
// the profile already holds them.
constexpr ComponentSpec Keys() {
    ComponentSpec row = Item(Hidden(Picture(G3::KEYS, 100, L"keys0c.png", {-0.4369f, -0.1251f})));
    row.disabled = true;
    return row;
}
// Its hit rect spans the whole scene. Each hover on it lowers m_hoverFrames, which DogHover reads
// to decide when the dog may bark again.
constexpr ComponentSpec SceneHotspot() {
    ComponentSpec row = Hit(Hotspot(G3::SCENE_HOTSPOT, 1000, kDogAt, kDogSize, 0, EV_HOLD_SCENE_HOVER),
                             {-0.5225f, 0.5783f, 0.7669f, -0.5745f});
    return row;
}

// On layer -2: the HUD files the find under game 2.
constexpr ComponentSpec BonusSpot() {
    // Clicking it posts EV_BONUS_HINT_FOUND.
    ComponentSpec row = Picture(G3::BONUS_SPOT, -CHAPTER1_GAME3_INDEX, L"hint.png", {-0.3753f, -0.3195f});
    row.click = EV_BONUS_HINT_FOUND;
    return row;
}

// The scene's component rows. The ids given to SetAlpha, Sparkle and Part below all come from
// here.
const ComponentRow kRows[] = {
    Background(0, L"data/chapter1/GAME3/back0.png", 0),
    Background(1, L"back1.png", 1),
    Background(2, L"back2.png", 2),
    {.base = Picture(G3::DOG, 1001, L"dog0.png", {-0.2348f, -0.0962f})},
    {.base = Picture(G3::DYNAMITE, 1001, L"dynamite0.png", {-0.4561f, -0.179f})},
    {.base = Fuse()},
    {.base = Hidden(Picture(G3::BLAST_MARK, 1002, L"explosion.png", {-0.6101f, 0.1347f}))},
    {.base = Hidden(Picture(G3::EYES, 1002, L"eyes.png", {-0.4301f, -0.0991f}))},
    {.base = Keys()},
    {.objects = kSceneObjects},
    {.base = Item(Hit(Picture(G3::MATCH, 100, L"match.png", {0.6505f, 0.2367f}),
                      {0.6505f, 0.2367f, 0.6967f, 0.1963f}))},
    {.base = ChestClosed()},
    {.objects = kLastTrap},
    {.base = ChestOpen()},
    Emitter(G3::CHEST_SPARKLE, KIND_SHAPE, 1000, &kChestSparkleRow, kChestSparkleOffset),
    Emitter(G3::OPEN_CHEST_SPARKLE, KIND_SHAPE, 1000, &kOpenChestSparkleRow, kChestSparkleOffset),
    {.base = SceneHotspot()},
    {.base = Hotspot(G3::DOG_HOTSPOT, 1000, kDogAt, kDogSize, EV_HOLD_DOG_CLICK, EV_HOLD_DOG_HOVER)},
    Emitter(G3::FUSE_SPARKLE, KIND_SHAPE, 1000, &kFuseSparkleRow),
    {.base = BonusSpot()},
    Emitter(G3::FLAME, KIND_SHAPE, 0, &kFlameRow, {0.41f, 0.255f}),
    {.base = Picture(G3::LANTERN, 1000, L"data/chapter1/GAME3/lantern_layer0.png", {0.281f, 0.5235f})},
    {.base = ItemTarget(Hotspot(G3::LANTERN_HOTSPOT, 1000, {0.3445f, 0.4003f}, {0.1f, 0.155f}, EV_HOLD_LANTERN_CLICK,
                                EV_ITEM_TARGET_HOVER))},
    {.base = ItemTarget(Hit(Hotspot(G3::FUSE_HOTSPOT, 1000, {-0.4388f, -0.1848f}, {0.14f, 0.2f}, EV_HOLD_FUSE_CLICK,
                                    EV_ITEM_TARGET_HOVER),
                            {-0.4088f, -0.1848f, -0.3f, -0.33f}))},
    {.base = Hit(Hotspot(G3::DYNAMITE_HOTSPOT, 1000, {-0.4388f, -0.1848f}, {0.12f, 0.15f}, EV_HOLD_DYNAMITE_CLICK,
                         EV_LOCATION_HOVER),
                 {-0.4388f, -0.1848f, -0.3272f, -0.2733f})},
    Emitter(G3::SPARKS, KIND_PARTICLES, 0, &kSparksRow),
    Glow(G3::GLOW_FIRST, L"data/chapter1/GAME3/shine0.png", {0.4523f, 0.4542f}, 0.3f),
    Glow(G3::GLOW_FIRST + 1, L"data/chapter1/GAME3/shine0.png", {0.4503f, 0.3964f}, 0.2f),
    Glow(G3::GLOW_FIRST + 2, L"data/chapter1/GAME3/shine0.png", {0.4465f, 0.3464f}, 0.1f),
    Glow(G3::GLOW_FIRST + 3, L"data/chapter1/GAME3/shine0.png", {0.4446f, 0.2944f}, 0.0f),
    Glow(G3::SHINE, L"data/chapter1/GAME3/shine.png", {0.3214f, 0.4369f}, 0.0f),
    Emitter(G3::BLAST_FLASH, KIND_PARTICLES, 1000, &kBlastFlashRow),
    {.base = {.id = G3::TRAIL_SMOKE, .kind = KIND_PARTICLES, .layer = 1000, .alpha = 0.8f}, .emitter = &kTrailSmokeRow},
    Emitter(G3::BLAST_SMOKE, KIND_PARTICLES, 1000, &kBlastSmokeRow),
};

// The fire, the selection and the props come back from the word before the found bonus spots hide.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE, ANNOUNCE_BACK,       ANNOUNCE_CLEAR,
                                   ANNOUNCE_STAGE, ANNOUNCE_SHOW,  ANNOUNCE_SET_UP, ANNOUNCE_FOUND_HINTS};

// Everything the frame needs to load and run the level. Phase one ends after the 7 traps (the six
// in kSceneObjects plus kLastTrap). Phase two shows 10 objects, matching PhaseTwo's 4 + 1 + 5
// picks.
constexpr cSceneDesc kDesc{
    .kind = SCENE_LEVEL,
    .chapter = CHAPTER1_INDEX,
    .game = CHAPTER1_GAME3_INDEX,
    .cartridge = CART_CHAPTER1_GAME3,
    .menu = MENU_CHAPTER1_GAME3,
    .folder = kFolder,
    .archive = L"data/pak/game13.pak",
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER1_GAME3_INDEX,
    .panel = 0,
    .hudMode = 0,
    .back = TAG_CHAPTER1_BACK_GAME1,
    .exit = EV_CHAPTER1_TO_GAME1,
    .music = {.tracks = {300100, 300102, -1, -1, -1, -1},
              .ambience = SOUND_CHAPTER1_AMBIENCE_BELOW,
              .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .objectClick = EV_HOLD_OBJECT_CLICK,
    .phases = {{.count = 7, .group = GROUP_TRAPS}, {.count = 10, .group = GROUP_LIST}},
    .phaseBit = G3::MARK_PHASE_ONE,
    // The chest objects (group 3) end the list as well as the scene's own.
    .completesOnAnyGroup = true,
    .findOrder = kFindPostSavePanel,
    .panelAfterFind = PANEL_LIST_IN_TWO,
    .box = {.counterY = -0.1684f, .counterPlaceOnFadeOut = false},
    .taskKey = L"ch0game2task",
    .rows = kRows,
    .closeUps = kCloseUps,
    .logModule = kModule,
    .foundHintLine = kLineFoundHintMissing,
};

// The props of phase two.
constexpr int kProps[] = {G3::DOG_HOTSPOT, G3::DYNAMITE_HOTSPOT, G3::CHEST_CLOSED, G3::CHEST_OPEN, G3::MATCH};

// Ids the scene posts to itself.
constexpr int kOwnIds[] = {EV_HOLD_SHAKE_DONE, EV_HOLD_TRAILS, EV_HOLD_FUSE_TICK, EV_HOLD_CHEST_OPEN};

// The eyes: hidden for 2 s, 0.17 s in, 0.1 s shown, 0.17 s out, 0.1 s gap.
constexpr cBlinkLoop kEyes[] = {
    {MENU_CHAPTER1_GAME3, G3::EYES,
     {EV_HOLD_EYES_FIRST, EV_HOLD_EYES_FIRST + 1, EV_HOLD_EYES_FIRST + 2, EV_HOLD_EYES_FIRST + 3,
      EV_HOLD_EYES_FIRST + 4},
     2.0f, 2.0f, 0.17f, 0.1f, 0.1f, 0.1f},
};

// Water drips on the environment channel: the first 5 s after Activate, then every 6 to 12 s, each
// followed 4 to 6 s later by the second drop.
constexpr SoundChainDesc kDrips{
    .event = EV_HOLD_DRIP,
    .firstWaitMin = 5.0f,
    .firstWaitMax = 5.0f,
    .call = {.sound = SOUND_HOLD_DRIP, .volumeMin = 0.3f, .volumeMax = 0.5f, .waitMin = 6.0f, .waitMax = 12.0f},
    .answerEvent = EV_HOLD_DRIP_ANSWER,
    .answer = {.sound = SOUND_HOLD_DRIP_OTHER, .volumeMin = 0.2f, .volumeMax = 0.4f, .waitMin = 4.0f, .waitMax = 6.0f},
    .environment = true,
};

// Logged by Activate when it resets an unknown word.
constexpr int kLineBadWord = 1650;

// The fire loops quietly under the scene.
constexpr float kFireVolume = 0.3f;
// kFireFadeIn is used by RestartFire; kFireFadeOut is used when the player heads to the shipyard
// or travels back.
constexpr float kFireFadeIn = 0.5f;
constexpr float kFireFadeOut = 0.5f;
// How long the closed chest fades out while the open one fades in, in ChestOpening's animated
// path.
constexpr float kChestFadeSeconds = 1.0f;
// The glow pictures' share of the lantern's light: 5, 6, 7, 8, then the shine 888.
constexpr float kGlowShare[] = {0.3f, 0.5f, 0.6f, 0.8f};

}  // namespace

// The whole level is described by kDesc. The constructor only hands it to the frame.
cChapter1Game3::cChapter1Game3() : cHiddenObjectScene(kDesc) {}

cChapter1Game3::~cChapter1Game3() = default;

const cSceneDesc& cChapter1Game3::Desc() { return kDesc; }

float cChapter1Game3::LightAt(float t) {
    return ((std::cos(20.0f * t) + std::sin(40.0f * t)) * 0.25f + 0.5f) * 0.1f +
           (std::cos(3.0f * t + 2.0f) + 1.0f) * 0.5f * 0.3f + 0.6f;
}

// PhaseOneOpen, PhaseOneDone and ChestOpen accept only fixed words. The open set is 0, 3, 10, 13,
// the done set is 1, 4, 11, 14, and the chest set is 3, 4, 13, 14. Any other word fails both phase
// tests.
bool cChapter1Game3::PhaseOneOpen(int word) { return word == 0 || word == 3 || word == 10 || word == 13; }
bool cChapter1Game3::PhaseOneDone(int word) { return word == 1 || word == 4 || word == 11 || word == 14; }
bool cChapter1Game3::ChestOpen(int word) { return word == 3 || word == 4 || word == 13 || word == 14; }

// The level's state word, read fresh on each call so that marks added earlier are seen at once.
int cChapter1Game3::Word() const { return Record().sprogress; }

// ---------------------------------------------------------------------------------------------
// Load and Activate

void cChapter1Game3::BuildScene() {
    // Reports each chest object that the object manager did not take in.
    for (const ObjectReport& report : kChestObjectReports)
        if (!m_manager.Find(report.id)) LogErrorWithEvents(kModule, report.line);
    // Registers the ids the scene posts to itself with the kit.
    for (int id : kOwnIds) m_kit.Own(id);
    m_kit.Track(m_fuse);
    // The blink loop and the drip chain are only initialised here. Activate starts the drips.
    m_eyes.Init(m_kit, kEyes);
    m_drips.Init(m_kit, kDrips);
}

// Stops any running fire loop at once before starting it again with a 0.5 s fade-in, so the fire
// is never started a second time on top of itself. Without a sound engine it does nothing.
void cChapter1Game3::RestartFire() {
    cSoundEngine* engine = cSoundEngine::InstanceIfExists();
    if (!engine) return;
    engine->StopEnv(SOUND_HOLD_FIRE, 0.0f);
    engine->PlayEnv(SOUND_HOLD_FIRE, kFireVolume, kFireFadeIn, 0.0f, false, true);
}

void cChapter1Game3::ResetMembers() {
    m_barkCount = 0;
    m_hoverFrames = 0;
    m_barkSkip = 0;
    m_shaking = false;
    m_matchLit = false;
    m_fuseBurning = false;
}

void cChapter1Game3::Activate() {
    // The fire starts before the word is checked, so it plays even after a reset.
    RestartFire();
    // A word that is no sum of the marks would leave nothing to find; it is read as a fresh start.
    if (cGameProgress& record = Record();
        !PhaseOneOpen(record.sprogress) && !PhaseOneDone(record.sprogress)) {
        LogError(kModule, kLineBadWord);
        // The check runs before the frame's Activate, so everything that follows reads a valid
        // word. A word of 7, for example, fails both phase tests and becomes 0.
        record.sprogress = 0;
    }
    cHiddenObjectScene::Activate();
    m_drips.Start();
    // The drips wait 5 s after starting. The chest sparkle is brought up to date once setup has
    // run.
    UpdateChestSparkle();
}

void cChapter1Game3::SetUpFromState() {
    // The flame sparkle and the flicker clock restart at every set-up, so LightAt starts again
    // from t = 0.
    kScene.Sparkle(FLAME, true);
    m_flickerClock.Reset();

    // Worked case, word 13: phase one is open, so the props are disabled, the chest-open event
    // replays with value 0 (no fade), the keys are hidden and the saved trap selection is resumed
    // or a new one picked.
    const int word = Word();
    if (PhaseOneOpen(word)) DisableProps();
    if (PhaseOneDone(word)) EnableProps();
    if (Exploded(word)) {
        // Value 0 asks the handlers to put the end state in place at once rather than animate it.
        OnEvent(EV_HOLD_AFTERMATH, nullptr, 0);
        kScene.HideAndDisable(MATCH);
    }
    if (ChestOpen(word)) {
        OnEvent(EV_HOLD_CHEST_OPEN, nullptr, 0);
        kScene.HideAndDisable(KEYS);
    }
    if (PhaseOneOpen(word)) {
        // A saved selection wins. A new one is picked only when none can be resumed.
        if (!ResumeSelection()) PickFirstSelection();
    } else {
        // Once phase one is done, the phase-two setup runs with value -1.
        OnEvent(EV_HOLD_PHASE_TWO, nullptr, -1);
    }
    if (cPlayerProfile* profile = CurrentProfile()) {
        // Items that are already in the inventory must not appear a second time in the scene.
        if (profile->HasInventoryItemWithIcon(MATCH_ICON)) kScene.HideAndDisable(MATCH);
        if (profile->HasInventoryItemWithIcon(KEYS_ICON)) kScene.HideAndDisable(KEYS);
    }
}

void cChapter1Game3::UnloadScene() {
    // Stops the smoke trails and clears the match, fuse and shake flags, so a later load starts
    // with none running.
    for (cInterpolator& trail : m_trails) trail.Stop();
    m_fuseBurning = false;
    m_shaking = false;
    m_matchLit = false;
}

// ---------------------------------------------------------------------------------------------
// Phases

void cChapter1Game3::OnPhaseOneDone() {
    // The mark is added only while phase one is still open, so a second call cannot add it twice.
    if (PhaseOneOpen(Word())) Record().sprogress += MARK_PHASE_ONE;
    EnableProps();
    OnEvent(EV_HOLD_PHASE_TWO, nullptr, 1);
}

// The first panel is wanted only while the word says phase one is open.
bool cChapter1Game3::WantsFirstPanel() const { return PhaseOneOpen(Word()); }

// While phase one is open the hint may point at any object; after it, the hint mode is
// EV_HINT_FOR_ENTRY.
int cChapter1Game3::HintMode() const { return PhaseOneOpen(Word()) ? EV_HINT_ANY : EV_HINT_FOR_ENTRY; }

void cChapter1Game3::PhaseTwo() {
    // The traps' layer is hidden and disabled as a whole once phase two begins.
    kScene.HideAndDisableLayer(LAYER_TRAPS);
    if (!ResumeSelection()) {
        // Four of the scene, one of the chest, five more of the scene; never the scythe with the axe.
        m_manager.PickRandom(4, GROUP_LIST, -1, -1, -1, true);
        m_manager.PickRandom(1, GROUP_CHEST, -1, -1, -1, false);
        m_manager.PickRandom(5, GROUP_LIST, -1, -1, -1, false);
        // While both tools are on the list, one of them is dropped with even odds (rand() % 1000
        // below 500 picks the scythe) and one more list object is drawn. This repeats until they
        // are no longer both listed.
        while (m_manager.IsToFind(SCYTHE) && m_manager.IsToFind(AXE)) {
            m_manager.Remove(rand() % 1000 < 500 ? SCYTHE : AXE);
            m_manager.PickRandom(1, GROUP_LIST, -1, -1, -1, false);
        }
    }
    // The new list may or may not include a chest object, which decides whether the open chest
    // sparkles.
    UpdateChestSparkle();
    OnEvent(EV_TASK_PANEL_BUILD, nullptr, TASK_PANEL_LIST);
}

// ---------------------------------------------------------------------------------------------
// Props and the chest

void cChapter1Game3::EnableProps() {
    // Enabling the props also turns on the chest and fuse sparkles. DisableProps leaves the
    // sparkles as they are.
    for (int id : {CHEST_SPARKLE, FUSE_SPARKLE}) kScene.Sparkle(id, true);
    for (int id : kProps) kScene.Enable(id, true);
}

void cChapter1Game3::DisableProps() {
    for (int id : kProps) kScene.Enable(id, false);
}

void cChapter1Game3::UpdateChestSparkle() {
    iGUIComponent* chest = kScene.Part(CHEST_OPEN);
    // Does nothing until the open chest is shown; before that CHEST_SPARKLE marks the chest
    // instead.
    if (!chest || !chest->IsVisible()) return;
    // The open chest sparkles and takes clicks only while the close-up still holds an object on
    // the list. Once the last chest object is found, both are turned off.
    const bool inChest = HasToFindInMenu(MENU_CHAPTER1_GAME3_CLOSEUP);
    kScene.Sparkle(OPEN_CHEST_SPARKLE, inChest);
    chest->SetEnabled(inChest);
}

void cChapter1Game3::ChestClicked() {
    cPlayerProfile* profile = CurrentProfile();
    // Clicking with nothing held shows the locked-chest tip. Holding anything other than the keys
    // does nothing.
    if (!profile || !profile->GetHeldItem()) {
        OnEvent(EV_HOLD_CHEST_LOCKED, nullptr, -1);
        return;
    }
    if (!ProfileHolds(KEYS_ICON)) return;
    // Opening is posted for later with value 1, which makes ChestOpening fade the pictures.
    m_kit.PostLater(EV_HOLD_CHEST_OPEN, nullptr, 1);
    // The chest mark is added only if the word does not yet have it.
    if (!ChestOpen(Word())) Record().sprogress += MARK_CHEST;
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    RestartSfx(SOUND_HOLD_UNLOCK);
}

void cChapter1Game3::ChestOpening(int value) {
    // The sparkles swap first, even when a part is missing.
    kScene.Sparkle(CHEST_SPARKLE, false);
    kScene.Sparkle(OPEN_CHEST_SPARKLE, true);
    iGUIComponent* closed = kScene.Part(CHEST_CLOSED);
    iGUIComponent* open = kScene.Part(CHEST_OPEN);
    if (!closed || !open) return;
    closed->SetEnabled(false);
    open->SetEnabled(true);
    // Value 0 comes from SetUpFromState restoring an opened chest, so the swap is instant. Any
    // other value cross-fades the two pictures over kChestFadeSeconds.
    if (value == 0) {
        closed->SetVisible(false);
        open->SetVisible(true);
    } else {
        closed->GetAnimator()->FadeAlpha(1.0f, 0.0f, kChestFadeSeconds, 0, 0, 0.0f);
        open->GetAnimator()->FadeAlpha(0.0f, 1.0f, kChestFadeSeconds, 0, 0, 0.0f);
        open->SetVisible(true);
        // Applies the fade's first alpha right away, so the open chest does not show at full
        // strength before the fade begins.
        open->GetAnimator()->UpdateFade();
    }
    // From now on a click on the open chest opens the chest close-up, the menu named by its tag.
    open->SetClickEvent(EV_CLOSEUP_OPEN);
    open->SetHoverEvent(EV_LOCATION_HOVER);
    open->SetTag(MENU_CHAPTER1_GAME3_CLOSEUP);
}

// ---------------------------------------------------------------------------------------------
// The dog

void cChapter1Game3::DogHover() {
    iGUIComponent* hotspot = kScene.Part(DOG_HOTSPOT);
    // The dog hotspot covers the scene hotspot, so it passes the general location hover on itself,
    // with its tag.
    if (hotspot) g_eventQueue.PostEvent(EV_LOCATION_HOVER, hotspot, hotspot->GetTag());
    cSoundEngine* engine = cSoundEngine::InstanceIfExists();
    // m_hoverFrames is set to 2 on every dog hover, and each scene hover lowers it. Only after it
    // drops below 0 (three scene hovers: 2, 1, 0, -1) may a new dog hover bark, and only while
    // neither bark is playing.
    if (m_hoverFrames < 0 && engine && !engine->IsSfxPlaying(SOUND_HOLD_BARK) &&
        !engine->IsSfxPlaying(SOUND_HOLD_BARK_OTHER)) {
        // m_barkSkip lets every second chance through. From 0 it falls to -1 and the dog barks; it
        // is then set to 1, so the next chance only takes it to 0.
        if (--m_barkSkip < 0) {
            ++m_barkCount;
            // The barks alternate: count 1 is odd and plays BARK_OTHER, count 2 plays BARK.
            engine->PlaySfx(m_barkCount % 2 ? SOUND_HOLD_BARK_OTHER : SOUND_HOLD_BARK, 1.0f, 0.0f, 0.0f, false, false);
            m_barkSkip = 1;
        }
    }
    m_hoverFrames = 2;
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter1Game3::OnSceneEvent(int id, void* data, int value) {
    switch (id) {
    case EV_HOLD_OBJECT_CLICK:
        // Finding an object may empty the close-up, so the chest sparkle is checked again right
        // after.
        Find(static_cast<iGUIComponent*>(data), value);
        UpdateChestSparkle();
        return true;
    case EV_HOLD_PHASE_TWO: PhaseTwo(); return true;
    case EV_OPEN_SHIPYARD:
    case EV_TRAVEL_BACK:
        // Leaving the scene for the shipyard or travelling back fades the fire out over
        // kFireFadeOut.
        if (cSoundEngine* engine = cSoundEngine::InstanceIfExists()) engine->StopEnv(SOUND_HOLD_FIRE, kFireFadeOut);
        return true;
    // Coming back from the shipyard restarts the fire with its fade-in.
    case EV_LEAVE_SHIPYARD: RestartFire(); return true;
    case EV_ITEM_HELD: MatchHeld(); return true;
    case EV_ITEM_RETURNED: MatchReturned(); return true;
    case EV_HOLD_SHAKE_DONE:
        // The flag is cleared and the shake stopped together, so nothing else still sees a shake
        // running.
        m_shaking = false;
        m_shake.Stop();
        return true;
    case EV_HOLD_TRAILS: StartTrails(); return true;
    case EV_HOLD_LANTERN_CLICK: LanternClicked(); return true;
    case EV_HOLD_FUSE_CLICK: FuseClicked(); return true;
    case EV_HOLD_FUSE_TICK: FuseTick(); return true;
    case EV_HOLD_AFTERMATH: Aftermath(value); return true;
    case EV_HOLD_CHEST_CLICK: ChestClicked(); return true;
    case EV_HOLD_CHEST_OPEN: ChestOpening(value); return true;
    // The dog, the dynamite and the locked chest each open their own dialog tip.
    case EV_HOLD_DOG_CLICK: ShowDialogTip(m_kit, L"stage02dialog1"); return true;
    case EV_HOLD_DYNAMITE_CLICK: ShowDialogTip(m_kit, L"stage02dialog2"); return true;
    case EV_HOLD_CHEST_LOCKED: ShowDialogTip(m_kit, L"stage02dialog0"); return true;
    // Counts down the frames of m_hoverFrames that DogHover reads.
    case EV_HOLD_SCENE_HOVER: --m_hoverFrames; return true;
    case EV_HOLD_DOG_HOVER: DogHover(); return true;
    case EV_TASK_PANEL_BUILD:
        // The hold has no second text: 30 and the rest do nothing.
        return !cTaskPanel::IsCounterOrList(value);
    // Returning false leaves any other event to the frame.
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Every frame

void cChapter1Game3::Flicker() {
    // The clock was reset in SetUpFromState, so the elapsed time runs from set-up.
    m_flickerClock.Update();
    m_light = LightAt(m_flickerClock.GetElapsed());
    // Each glow takes its share of the light. At the light of about 0.763 for t = 0, the four
    // glows get about 0.229, 0.381, 0.458 and 0.610, and the shine the full 0.763.
    for (int i = 0; i < 4; ++i) kScene.SetAlpha(GLOW_FIRST + i, kGlowShare[i] * m_light);
    kScene.SetAlpha(SHINE, m_light);
}

void cChapter1Game3::UpdateScene() {
    // The lantern flicker first, then the smoke trails, once per frame.
    Flicker();
    LayTrails();
}
