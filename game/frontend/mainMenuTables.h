#pragma once
// The main menu's screens and dialogs as data: one record per component, on the shared menu record
// (kind, pictures, text, font, events, state, placement, hit rectangle), plus what only
// the front end has: its own text shadows and colours, the player-name edit boxes, the additive
// sunshine, mirrored slider tracks, the drifting clouds and the askew page of the book.
// cMainMenuMenus walks these tables with one builder. Places that depend on the screen (its
// origin, pixel sizes, picture sizes) are worked out when a table is asked for, so the tables are
// asked for after the pictures are loaded and the device exists.
#include <vector>

#include "game/play/menuTables.h"

namespace mainmenus {

using menutables::ComponentSpec;
using menutables::Point;

// The widest name, in pixels, that the player-name edit boxes take.
constexpr int NAME_WIDTH_LIMIT_PIXELS = 155;

// The picture of the dialog after the ending, loaded from its archive only while the dialog shows.
constexpr const wchar_t* AFTER_ENDING_PICTURE_FILE = L"data/bwart/tarranddidoro.png";

struct Component {
    ComponentSpec entry;
    const menutables::ShadowSpec* shadow = nullptr;  // set: this shadow rather than entry.shadow
    const menutables::Colour255* colour = nullptr;   // set: this colour rather than entry.colour
    int enter = 0;  // event bound to the Enter key
    // A player-name edit box: entry gives its id, background picture, font, format, typing colour
    // and top-left corner.
    bool nameBox = false;
    bool additive = false;   // added onto what lies below, colour and all
    bool flipTrack = false;  // a slider whose track is mirrored both ways
    Point drift{0.0f, 0.0f};  // world units per second, for CLOUD_DRIFT_SECONDS after the build
    float tilt = 0.0f;        // turned by this angle about tiltPivot
    Point tiltPivot{0.0f, 0.0f};
};

constexpr float CLOUD_DRIFT_SECONDS = 30.0f;

// Every dialog starts with the same frame: the sheet cut to the dialog's height, the rust title
// plate, the two iron bars and the title text.
struct DialogFrame {
    int heightPixels;
    bool plate;  // false: no title plate
    Point plateAt;
    float plateAlpha;
    Point barTop;
    Point barBottom;
    int titleId;
    const wchar_t* titleKey;
    Point titleAt;
    Point titleSize;
    bool sheetWraps;  // the sheet's addressing wraps, blended by its alpha
};

struct Dialog {
    int menu;
    DialogFrame frame;
    std::vector<Component> components;  // after the frame, in creation order
};

// The frame's components: the sheet first (the builder cuts it to the dialog's height), then the
// plate, the bars and the title.
std::vector<Component> DialogFrameComponents(const DialogFrame& frame);
std::vector<Component> PauseOverlayComponents();
std::vector<Component> MainComponents();
std::vector<Component> ChapterBookComponents();
// The eight dialogs, in the order the main menu builds them (the book comes between the new-player
// and the quit dialogs).
std::vector<Dialog> Dialogs();

}  // namespace mainmenus
