/*
 * Describes the main menu's load as constant tables that a loader walks in order. Small constexpr
 * helpers build each LoadStep with designated initializers, so any field a step does not name
 * keeps the struct's default. The sound and picture lists mix archive switches, file loads,
 * releases and progress markers. Each file is read from the archive made current before it. The
 * progress markers rise by one across both lists, 1 to 5 and then 6 to 16. The archive, route and
 * help-page tables are plain rows, and the functions at the end expose every array as a read-only
 * span.
 */
#include "game/frontend/mainMenuLoadTables.h"

#include "engine/graphics/cTexture.h"
#include "game/frontend/MainMenuIds.h"

namespace mainmenuload {
namespace {
// Named values for the bool parameters of Archive and Sound, so a table row reads WHOLE or STREAM
// instead of a bare true.
constexpr bool WHOLE = true;
constexpr bool NOT_WHOLE = false;
constexpr bool STREAM = true;
constexpr bool SAMPLE = false;
// R5G6B5 stores 16 bits per pixel and has no alpha channel. It goes only to the pictures listed
// with kOpaque: the sky, the chapter images, the shipyard backgrounds and a few others. Every
// other Picture keeps the A8R8G8B8 default and its alpha.
constexpr int kOpaque = cTexture::FORMAT_R5G6B5;

// Sets only kind, path and whole; progress, soundId, stream and format stay 0 or false.
constexpr LoadStep Archive(const wchar_t* path, bool whole) {
    return {.kind = LoadStep::ARCHIVE, .path = path, .whole = whole};
}
// Carries its kind alone; no path is needed because it acts on whichever archive is current.
constexpr LoadStep Release() { return {.kind = LoadStep::RELEASE}; }
// The number is passed on as given, so the tables themselves keep the markers rising: 1 to 5 in
// SoundSteps, 6 to 16 in PictureSteps.
constexpr LoadStep Progress(int step) { return {.kind = LoadStep::PROGRESS, .progress = step}; }
// failIfIdExists defaults to false; in these tables only sound 523, the last sample from sfx.pak,
// passes true.
constexpr LoadStep Sound(int id, bool stream, bool failIfIdExists = false) {
    return {.kind = LoadStep::SOUND, .soundId = id, .stream = stream, .failIfIdExists = failIfIdExists};
}
// Without a format a picture is loaded as A8R8G8B8 and keeps its alpha; passing kOpaque selects
// the 16-bit format instead.
constexpr LoadStep Picture(const wchar_t* path, int format = cTexture::FORMAT_A8R8G8B8) {
    return {.kind = LoadStep::PICTURE, .path = path, .format = format};
}
// Path and format come from the header constants, not literals, so this load and any later reload
// of the flag name the same file and format. The separate kind keeps the flag out of the menu
// pictures.
constexpr LoadStep FlagPicture() {
    return {.kind = LoadStep::FLAG_PICTURE, .path = FLAG_PICTURE_FILE, .format = FLAG_PICTURE_FORMAT};
}

// Archives in the order they are added, 53 in all: ten shared ones, then game11 to game17 followed
// by intro1, and so on through game57 and intro5, then map, game61 and intro6. MAIN_MENU_ARCHIVE
// is named through its constant so it matches the first picture step. common.pak, which a picture
// step makes current, does not appear here.
const wchar_t* const kArchives[] = {
    L"data/pak/ui.pak", MAIN_MENU_ARCHIVE, L"data/pak/shipyard.pak", L"data/pak/score.pak",
    L"data/pak/environments.pak", L"data/pak/sfx.pak", L"data/pak/extro.pak", L"data/pak/credits.pak",
    L"data/pak/reede.pak", L"data/pak/bwart.pak", L"data/pak/game11.pak", L"data/pak/game12.pak",
    L"data/pak/game13.pak", L"data/pak/game14.pak", L"data/pak/game15.pak", L"data/pak/game16.pak",
    L"data/pak/game17.pak", L"data/pak/intro1.pak", L"data/pak/game21.pak", L"data/pak/game22.pak",
    L"data/pak/game23.pak", L"data/pak/game24.pak", L"data/pak/game25.pak", L"data/pak/game26.pak",
    L"data/pak/game27.pak", L"data/pak/intro2.pak", L"data/pak/game31.pak", L"data/pak/game32.pak",
    L"data/pak/game33.pak", L"data/pak/game34.pak", L"data/pak/game35.pak", L"data/pak/game36.pak",
    L"data/pak/game37.pak", L"data/pak/intro3.pak", L"data/pak/game41.pak", L"data/pak/game42.pak",
    L"data/pak/game43.pak", L"data/pak/game44.pak", L"data/pak/game45.pak", L"data/pak/game46.pak",
    L"data/pak/game47.pak", L"data/pak/intro4.pak", L"data/pak/game51.pak", L"data/pak/game52.pak",
    L"data/pak/game53.pak", L"data/pak/game54.pak", L"data/pak/game55.pak", L"data/pak/game56.pak",
    L"data/pak/game57.pak", L"data/pak/intro5.pak", L"data/pak/map.pak", L"data/pak/game61.pak",
    L"data/pak/intro6.pak",
};

const LoadStep kSoundSteps[] = {
    Archive(L"data/pak/score.pak", NOT_WHOLE),
    Sound(SOUND_MENU_MUSIC, STREAM), Sound(300100, STREAM),
    Progress(1),
    Sound(300101, STREAM), Sound(300102, STREAM),
    Progress(2),
    Sound(300103, STREAM), Sound(300104, STREAM),
    Progress(3),
    Sound(300105, STREAM), Sound(300106, STREAM),
    Release(),
    Progress(4),
    Archive(L"data/pak/environments.pak", NOT_WHOLE),
    Sound(300000, SAMPLE), Sound(300001, SAMPLE), Sound(300002, SAMPLE),
    Archive(L"data/pak/sfx.pak", NOT_WHOLE),
    Sound(500, SAMPLE), Sound(501, SAMPLE), Sound(502, SAMPLE), Sound(503, SAMPLE), Sound(504, SAMPLE),
    Sound(505, SAMPLE), Sound(506, SAMPLE), Sound(507, SAMPLE), Sound(508, SAMPLE), Sound(509, SAMPLE),
    Sound(510, SAMPLE), Sound(511, SAMPLE), Sound(512, SAMPLE), Sound(513, SAMPLE), Sound(514, SAMPLE),
    Sound(515, SAMPLE), Sound(516, SAMPLE), Sound(517, SAMPLE), Sound(518, SAMPLE), Sound(519, SAMPLE),
    Sound(520, SAMPLE), Sound(521, SAMPLE), Sound(522, SAMPLE),
    Sound(523, SAMPLE, true),
    Release(),
    Progress(5),
};

// Each archive is released after its group; step 9 follows the release of the first.
const LoadStep kPictureSteps[] = {
    Archive(MAIN_MENU_ARCHIVE, WHOLE),
    Picture(L"data/mainmenu/sky.png", kOpaque), Picture(L"data/mainmenu/clouds0.png"),
    Picture(L"data/mainmenu/clouds1.png"), Picture(L"data/mainmenu/clouds2.png"),
    Picture(L"data/mainmenu/sunshine.png"), Picture(L"data/mainmenu/book0.png"),
    Picture(L"data/mainmenu/book1.png"), Picture(L"data/mainmenu/book_defect0.png"),
    Picture(L"data/mainmenu/book_defect1.png"), Picture(L"data/mainmenu/book_defect2.png"),
    Picture(L"data/mainmenu/book_defect3.png"),
    Progress(6),
    Picture(L"data/mainmenu/pagepart2.png"), Picture(L"data/mainmenu/wendlow0.png"),
    Picture(L"data/mainmenu/wendlow1.png"), Picture(L"data/mainmenu/eyes.png"),
    Picture(L"data/mainmenu/eyes2.png"), Picture(L"data/mainmenu/c1img.png", kOpaque),
    Picture(L"data/mainmenu/c2img.png", kOpaque), Picture(L"data/mainmenu/c3img.png", kOpaque),
    Picture(L"data/mainmenu/c4img.png", kOpaque), Picture(L"data/mainmenu/c5img.png", kOpaque),
    Picture(L"data/mainmenu/c6img.png", kOpaque),
    Progress(7),
    Picture(L"data/mainmenu/trackbar0.png"), Picture(L"data/mainmenu/slider0.png"),
    Picture(L"data/mainmenu/options0.png"), Picture(L"data/mainmenu/options1.png"),
    Picture(L"data/mainmenu/options2.png"), Picture(L"data/mainmenu/credits0.png"),
    Picture(L"data/mainmenu/credits1.png"), Picture(L"data/mainmenu/credits2.png"),
    Picture(L"data/mainmenu/quit0.png"), Picture(L"data/mainmenu/quit1.png"),
    Picture(L"data/mainmenu/quit2.png"), Picture(L"data/mainmenu/player0.png"),
    Picture(L"data/mainmenu/player1.png"), Picture(L"data/mainmenu/player2.png"),
    Picture(L"data/mainmenu/create0.png"), Picture(L"data/mainmenu/create1.png"),
    Picture(L"data/mainmenu/create2.png"), Picture(L"data/mainmenu/play0.png"),
    Picture(L"data/mainmenu/play1.png"), Picture(L"data/mainmenu/play2.png"),
    Picture(L"data/mainmenu/ending0.png"), Picture(L"data/mainmenu/ending1.png"),
    Picture(L"data/mainmenu/ending2.png"), Picture(L"data/mainmenu/delete0.png"),
    Picture(L"data/mainmenu/delete1.png"), Picture(L"data/mainmenu/delete2.png"),
    Picture(L"data/mainmenu/relaxed0.png"), Picture(L"data/mainmenu/relaxed1.png"),
    Picture(L"data/mainmenu/relaxed2.png"), Picture(L"data/mainmenu/survivor0.png"),
    Picture(L"data/mainmenu/survivor1.png"), Picture(L"data/mainmenu/survivor2.png"),
    Picture(L"data/mainmenu/back0.png"), Picture(L"data/mainmenu/back1.png"),
    Picture(L"data/mainmenu/back2.png"),
    Progress(8),
    Picture(L"data/mainmenu/no0.png"), Picture(L"data/mainmenu/no1.png"), Picture(L"data/mainmenu/no2.png"),
    Picture(L"data/mainmenu/yes0.png"), Picture(L"data/mainmenu/yes1.png"),
    Picture(L"data/mainmenu/yes2.png"), Picture(L"data/mainmenu/scroll_back0.png"),
    Picture(L"data/mainmenu/scroll_back1.png"), Picture(L"data/mainmenu/scroll_back2.png"),
    Picture(L"data/mainmenu/scroll_next0.png"), Picture(L"data/mainmenu/scroll_next1.png"),
    Picture(L"data/mainmenu/scroll_next2.png"), Picture(L"data/mainmenu/startover0.png"),
    Picture(L"data/mainmenu/startover1.png"), Picture(L"data/mainmenu/startover2.png"),
    Picture(L"data/mainmenu/editbox.png"), FlagPicture(),
    Picture(L"data/mainmenu/cc.png"), Picture(L"data/mainmenu/cu.png"),
    Picture(L"data/mainmenu/travelback0.png"), Picture(L"data/mainmenu/travelback1.png"),
    Picture(L"data/mainmenu/travelback2.png"), Picture(L"data/mainmenu/dust.png"),
    Picture(L"data/mainmenu/fx2.png", kOpaque), Picture(L"data/mainmenu/fx3.png", kOpaque),
    Picture(L"data/mainmenu/fx1.png"),
    Release(),
    Progress(9),
    Archive(L"data/pak/ui.pak", WHOLE),
    Picture(L"data/ui/flare.png"), Picture(L"data/ui/rust.png"), Picture(L"data/ui/fx.png"),
    Picture(L"data/ui/crossout0.png"), Picture(L"data/ui/hintselection_overlay0.png"),
    Picture(L"data/ui/hintselection_overlay1.png"), Picture(L"data/ui/hintselection_overlay2.png"),
    Picture(L"data/ui/hintfound.png"), Picture(L"data/ui/defect2.png"), Picture(L"data/ui/mainpanel0.png"),
    Picture(L"data/ui/mainpanel1.png"), Picture(L"data/ui/mainpanel2.png"),
    Picture(L"data/ui/mainpanel3.png"), Picture(L"data/ui/chest0.png"), Picture(L"data/ui/chest1.png"),
    Picture(L"data/ui/chest2.png"), Picture(L"data/ui/chest3.png"), Picture(L"data/ui/ropes.png"),
    Picture(L"data/ui/gethintna.png"), Picture(L"data/ui/gethint0.png"), Picture(L"data/ui/gethint1.png"),
    Picture(L"data/ui/gethint2.png"), Picture(L"data/ui/uiskip0.png"), Picture(L"data/ui/uiskip1.png"),
    Picture(L"data/ui/uiskip2.png"), Picture(L"data/ui/uiskipna0.png"), Picture(L"data/ui/hotspot_hint.png"),
    Picture(L"data/ui/hotspot_hint0.png"), Picture(L"data/ui/hotspot_hint1.png"),
    Picture(L"data/ui/hotspot_hint2.png"), Picture(L"data/ui/toucan0.png"), Picture(L"data/ui/toucan1.png"),
    Progress(10),
    Picture(L"data/ui/pause0.png"), Picture(L"data/ui/pause1.png"), Picture(L"data/ui/pause2.png"),
    Picture(L"data/ui/sheet0.png"), Picture(L"data/ui/ironbar.png"), Picture(L"data/ui/continuebig0.png"),
    Picture(L"data/ui/continuebig1.png"), Picture(L"data/ui/continuebig2.png"),
    Picture(L"data/ui/pausemenu_saveexit0.png"), Picture(L"data/ui/pausemenu_saveexit1.png"),
    Picture(L"data/ui/pausemenu_saveexit2.png"), Picture(L"data/ui/pausemenu_continue0.png"),
    Picture(L"data/ui/pausemenu_continue1.png"), Picture(L"data/ui/pausemenu_continue2.png"),
    Progress(11),
    Picture(L"data/ui/updateboat0.png"), Picture(L"data/ui/updateboat1.png"),
    Picture(L"data/ui/updateboat2.png"), Picture(L"data/ui/rope0.png"), Picture(L"data/ui/rope1.png"),
    Picture(L"data/ui/rope2.png"), Picture(L"data/ui/scrabble.png"), Picture(L"data/ui/skip0.png"),
    Picture(L"data/ui/skip1.png"), Picture(L"data/ui/skip2.png"), Picture(L"data/ui/shipyard0.png"),
    Picture(L"data/ui/shipyard1.png"), Picture(L"data/ui/shipyard00.png"), Picture(L"data/ui/shipyard01.png"),
    Picture(L"data/ui/pausemenu_options0.png"), Picture(L"data/ui/pausemenu_options1.png"),
    Picture(L"data/ui/pausemenu_options2.png"),
    Progress(12),
    Picture(L"data/ui/hintwindow.png"), Picture(L"data/ui/searchinside.png"),
    Picture(L"data/ui/invitemsoverlay.png"), Picture(L"data/ui/gamenamebg.png"),
    Picture(L"data/ui/phishing_bg.png"), Picture(L"data/ui/arrow1.png"),
    Picture(L"data/ui/skipstory0.png", kOpaque), Picture(L"data/ui/skipstory1.png", kOpaque),
    Picture(L"data/ui/skipstory2.png", kOpaque), Picture(L"data/ui/introrope.png"),
    Picture(L"data/ui/help0.png"), Picture(L"data/ui/help1.png"), Picture(L"data/ui/help2.png"),
    Picture(L"data/ui/tip00.png"), Picture(L"data/ui/tip01.png"), Picture(L"data/ui/tip10.png"),
    Picture(L"data/ui/tip11.png"), Picture(L"data/ui/tip20.png"), Picture(L"data/ui/tip21.png"),
    Picture(L"data/ui/tip30.png"), Picture(L"data/ui/tip31.png"), Picture(L"data/ui/tip40.png"),
    Picture(L"data/ui/tip50.png", kOpaque),
    Release(),
    Archive(L"data/pak/common.pak", NOT_WHOLE),
    Picture(L"data/common/cf0.png"), Picture(L"data/common/ce0_0.png"), Picture(L"data/common/ce0_1.png"),
    Picture(L"data/common/ce0_2.png"),
    Release(),
    Archive(L"data/pak/shipyard.pak", WHOLE),
    Picture(L"data/shipyard/back0.png", kOpaque), Picture(L"data/shipyard/back1.png", kOpaque),
    Picture(L"data/shipyard/back2.png", kOpaque), Picture(L"data/shipyard/back3.png", kOpaque),
    Picture(L"data/shipyard/dognc.png"), Picture(L"data/shipyard/ropesnc.png"),
    Picture(L"data/shipyard/nextnc0.png"), Picture(L"data/shipyard/nextnc1.png"),
    Picture(L"data/shipyard/nextnc2.png"), Picture(L"data/shipyard/dogeyesnc.png"),
    Progress(13),
    Progress(14),
    Picture(L"data/shipyard/update0.png"), Picture(L"data/shipyard/update1.png"),
    Picture(L"data/shipyard/update2.png"), Picture(L"data/shipyard/updateMaterials0.png"),
    Picture(L"data/shipyard/updateMaterials1.png"), Picture(L"data/shipyard/misc0.png"),
    Picture(L"data/shipyard/misc1.png"), Picture(L"data/shipyard/misc2.png"),
    Picture(L"data/shipyard/misc3.png"), Picture(L"data/shipyard/palm0.png"),
    Picture(L"data/shipyard/palm1.png"),
    Progress(15),
    Picture(L"data/shipyard/level0.png"), Picture(L"data/shipyard/level0a.png"),
    Picture(L"data/shipyard/level1.png"), Picture(L"data/shipyard/level1a.png"),
    Picture(L"data/shipyard/level1b.png"), Picture(L"data/shipyard/level2.png"),
    Picture(L"data/shipyard/level3.png"), Picture(L"data/shipyard/level4.png"),
    Picture(L"data/shipyard/level5.png"), Picture(L"data/shipyard/level6.png"),
    Picture(L"data/shipyard/level7.png"), Picture(L"data/shipyard/level8.png"),
    Progress(16),
    Picture(L"data/shipyard/level8a.png"), Picture(L"data/shipyard/level8b.png"),
    Picture(L"data/shipyard/level9.png"), Picture(L"data/shipyard/level10.png"),
    Picture(L"data/shipyard/level11.png"), Picture(L"data/shipyard/level12.png"),
    Picture(L"data/shipyard/level13.png"), Picture(L"data/shipyard/level14.png"),
    Picture(L"data/shipyard/level15.png"), Picture(L"data/shipyard/level16.png"),
    Picture(L"data/shipyard/level17.png"), Picture(L"data/shipyard/level18.png"),
    Picture(L"data/shipyard/level19.png"), Picture(L"data/shipyard/level20.png"),
    Picture(L"data/shipyard/level21.png"), Picture(L"data/shipyard/level22.png"),
    Picture(L"data/shipyard/level22a.png"), Picture(L"data/shipyard/level22b.png"),
    Picture(L"data/shipyard/level23.png"), Picture(L"data/shipyard/level23a.png"),
    Picture(L"data/shipyard/level23b.png"), Picture(L"data/shipyard/level23c.png"),
    Picture(L"data/shipyard/level24.png"), Picture(L"data/shipyard/level25.png"),
    Picture(L"data/shipyard/level25a.png"), Picture(L"data/shipyard/level25b.png"),
    Picture(L"data/shipyard/level26.png"), Picture(L"data/shipyard/level26a.png"),
    Picture(L"data/shipyard/level27.png"), Picture(L"data/shipyard/level27a.png"),
    Picture(L"data/shipyard/level27b.png"), Picture(L"data/shipyard/level28.png"),
    Picture(L"data/shipyard/level29.png"), Picture(L"data/shipyard/wave0.png"),
    Release(),
};

// Ids 0 to 9 alternate between route01 and route02, and the group rises every two ids: 0 and 1 are
// in group 0, 2 and 3 in group 1, up to 8 and 9 in group 4. Id 100 uses route03 in group 100. The
// same path serves several ids. These paths are read from disk with no archive current, which
// holds after either step list, since each ends its archive work with Release.
const RouteRow kRoutes[] = {
    {0, L"data/misc/route01", 0}, {1, L"data/misc/route02", 0}, {2, L"data/misc/route01", 1},
    {3, L"data/misc/route02", 1}, {4, L"data/misc/route01", 2}, {5, L"data/misc/route02", 2},
    {6, L"data/misc/route01", 3}, {7, L"data/misc/route02", 3}, {8, L"data/misc/route01", 4},
    {9, L"data/misc/route02", 4}, {100, L"data/misc/route03", 100},
};

const HelpPageRow kHelpPages[] = {
    {0, 420, 480, 315, L"data/ui/tip00.png", {0, 200}, L"data/ui/tip01.png", {-2, 70}, L"help0", L"tip0", {0.5f, 0.6f}},
    {5, 396, 480, 312, L"data/ui/tip50.png", {0, 134}, nullptr, {0, 0}, L"help5", L"tip5", {0.5f, 0.6f}},
    {1, 440, 480, 320, L"data/ui/tip10.png", {0, 198}, L"data/ui/tip11.png", {0, 60}, L"help1", L"tip1", {0.52f, 0.6f}},
    {2, 464, 480, 325, L"data/ui/tip20.png", {0, 222}, L"data/ui/tip21.png", {0, 60}, L"help2", L"tip2", {0.52f, 0.6f}},
    {3, 463, 480, 330, L"data/ui/tip30.png", {0, 240}, L"data/ui/tip31.png", {0, 60}, L"help3", L"tip3", {0.5f, 0.6f}},
    {4, 305, 480, 300, L"data/ui/tip40.png", {0, 84}, nullptr, {0, 0}, L"help4", L"tip4", {0.5f, 0.6f}},
};
}  // namespace

// The span covers the static array, so its size follows the table: 53 archives.
std::span<const wchar_t* const> Archives() { return kArchives; }
// 45 steps, 35 of which load a sound.
std::span<const LoadStep> SoundSteps() { return kSoundSteps; }
// Four archives become current in turn. mainmenu.pak covers steps 6 to 8 and is released before
// step 9. ui.pak covers steps 10 to 12. common.pak supplies four pictures with no step of its own.
// shipyard.pak covers steps 13 to 16. Steps 13 and 14 sit back to back, so the loading screen gets
// two progress events with no load between them.
std::span<const LoadStep> PictureSteps() { return kPictureSteps; }
// Eleven rows; route01 and route02 each serve five ids.
std::span<const RouteRow> Routes() { return kRoutes; }
// Six pages, which the page buttons walk in row order.
std::span<const HelpPageRow> HelpPages() { return kHelpPages; }

}  // namespace mainmenuload
