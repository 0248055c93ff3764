#pragma once
// What the main menu's Load reads, as data: the archives it adds, the sounds and pictures it loads
// (each with the archive made current around it and the loading screen's progress steps between),
// the routes and the help pages. cMainMenuLoader walks each table with one loop.
#include <span>

#include "engine/core/Point2.h"
#include "engine/graphics/cTexture.h"
#include "game/hud/cTipInfo.h"

namespace mainmenuload {

// One step of a load that takes its files from archives.
struct LoadStep {
    enum Kind {
        ARCHIVE,       // path current (whole: its data read at once); loaders read only from it
        RELEASE,       // no archive current, the current one's data freed
        PROGRESS,      // EV_LOADING_PROGRESS with the step: the loading screen presents a frame
        SOUND,         // sound id from the current archive
        PICTURE,       // into the menu pictures
        FLAG_PICTURE,  // into the flag pictures (released when a chapter starts)
    };
    Kind kind;
    const wchar_t* path = nullptr;
    bool whole = false;
    int progress = 0;
    int soundId = 0;
    bool stream = false;
    bool failIfIdExists = false;
    int format = 0;
};

// The main menu's own archive, and the profile flag in it: Play releases the flag, and the
// first-player dialog loads it again when it opens after a chapter.
constexpr const wchar_t* MAIN_MENU_ARCHIVE = L"data/pak/mainmenu.pak";
constexpr const wchar_t* FLAG_PICTURE_FILE = L"data/mainmenu/profileflag.png";
constexpr int FLAG_PICTURE_FORMAT = cTexture::FORMAT_A8R8G8B8;

// The archives in the order they are added (those of the start-up are in already).
std::span<const wchar_t* const> Archives();
// The preloaded sounds, progress steps 1-5.
std::span<const LoadStep> SoundSteps();
// Every picture of the front end, the HUD, the tips and the shipyard, progress steps 6-16.
std::span<const LoadStep> PictureSteps();

struct RouteRow {
    int id;
    const wchar_t* path;  // read from the disk: no archive is current then
    int group;
};
std::span<const RouteRow> Routes();

// The help pages in the order their page buttons run through them; each row's previous page is
// the row before it, its next page the row after it.
struct HelpPageRow {
    int entry;  // in g_tipInfos
    int height;
    int x, y;
    const wchar_t* picture1;  // in the menu pictures; null: none
    TipPixelOffset picture1Offset;
    const wchar_t* picture2;
    TipPixelOffset picture2Offset;
    const wchar_t* textKey;   // dialogs table
    const wchar_t* titleKey;  // ui table
    Point2 textSize;
};
std::span<const HelpPageRow> HelpPages();
// What every help page has beside its row (the rest keeps the cTipInfo defaults).
constexpr int HELP_PAGE_ORNAMENT = 2;
constexpr int HELP_PAGE_SOUND = 501;

}  // namespace mainmenuload
