#pragma once
// Every text the GUI shows, measured with its own font against its own box: the rectangle its font
// lays it out in (DT_CALCRECT, the word wrap and alignment of its format) must stay inside the box the
// text component is given, the screen, and for the HUD panel's texts the panel they are written on.
// A word the wrap cannot break, a line too many for the box's height (a box lower than one line holds
// that one line), or text past the screen's or the panel's edge is an overflow; so is the HUD's task
// text run past the lower edge of the panel picture its first line is written on (a puzzle's box
// under "Tasks").
//
// A text that has come to rest at full alpha must also leave free what the player reads and clicks
// beside it: it covers no click area of another component of its menu that takes a click now (drawn
// under it, while the menu hears the mouse; a text centred on an area, or within half a line of it,
// is its caption when it lies within the area and those half lines or reaches no further into it, and the area under the pointer is the one the pointer's own tooltips name), no
// other text of the HUD panel
// covers a task line, no picture of the text's own menu is drawn over it, and no sample label of the
// picture it is written on lies under its letters. What a menu drawn over
// another hides of it is the click-area check's concern; tooltips hang from the pointer, move off
// with it and let its clicks through.
//
// Use: cTextBoxWatch watch; ... watch.Look("deck"); (or each frame) ...
//      EXPECT_EQ(watch.Report(), "");
#include <map>
#include <set>
#include <string>
#include <vector>

class cGUIMenu;
class cText;
class iGUIComponent;

namespace twtest {

struct TextOverflow {
    std::string where;  // the caller's name for the moment (a scene, a menu flow)
    int menu = 0;
    int component = 0;
    int font = 0;
    unsigned format = 0;
    std::string text;
    long box[4]{};       // left, top, right, bottom in pixels
    long measured[4]{};  // the rectangle the font fills
    std::string beyond;  // what else than its box it runs past ("" for the box, the screen, the panel's edge)
};

// A text at rest over what it must leave free, or under a picture of its menu.
struct TextCover {
    std::string where;
    int menu = 0;
    int component = 0;
    std::string text;
    std::string what;  // "covers the click area of", "covers the task line", "lies under the picture of", "lies over the label \"<label>\" of"
    int otherMenu = 0;
    int other = 0;
    long measured[4]{};  // the rectangle the text fills
    long otherBox[4]{};  // the other's area, task line or picture box, in pixels
};

// The pixel box of a shown text and the rectangle its font fills in it; false when it cannot be
// measured (no font, no text).
bool MeasureShownText(cText& text, long box[4], long measured[4]);
// The height of one line of the text's font.
long LineHeight(cText& text);

// The right edge, in pixels, of the HUD panel's shown pictures (the menu is the panel's); false when
// none is shown.
bool HudPanelRightEdge(cGUIMenu& menu, long* right);

// The texts of the menu that the opaque part of one of its pictures (the chapter's emblem in a
// dialog's corner, the plate under a dialog's title, a tutorial page's picture) reaches into, or
// comes within `gap` pixels of, one a line; whichever is drawn on top, the two are read together.
std::string TextsOnThePicture(int menuId, int pictureId, long gap = 0);

class cTextBoxWatch {
public:
    // Pixels a measured rectangle may pass its box by (rounding of the world-to-pixel edges).
    static constexpr long kSlack = 2;
    // Looks in a row a text keeps its text, place and size before it is measured.
    static constexpr int kStillFrames = 3;

    // Measures every text now shown: menus shown and visible, components visible and not faded out.
    // A text is measured again only when its text, place or size changed.
    void Look(const std::string& where);
    // Alpha from which a text counts as read where it rests.
    static constexpr float kOpaque = 0.9f;
    // Pixels a text may reach into a click area: the measured rectangle holds the glyphs' spacing on
    // each side.
    static constexpr long kCoverSlack = 4;
    // Looks in a row a text stays before the pictures over it are looked at a second time: a dialog's
    // pictures may still be popping in when its texts stand.
    static constexpr int kPictureStillFrames = 30;
    // Looks in a row a text and a click area keep their places before the one counts as over the
    // other: a dialog pops in by steps that hold a few frames each.
    static constexpr int kCoverStillFrames = 10;
    // Pixels between the points of a text's rectangle looked at for a picture's label under it (a
    // label's letters are seven pixels high at the least).
    static constexpr long kLabelStep = 3;
    const std::vector<TextOverflow>& Overflows() const { return m_overflows; }
    const std::vector<TextCover>& Covers() const { return m_covers; }
    // One line per overflow and per cover ("" when none): where, menu/component, the text, box and
    // measure, or what it covers.
    std::string Report() const;
    // Overflows and covers per name given to Look.
    std::map<std::string, int> CountsByWhere() const;

private:
    struct Measured {
        long box[4]{};
        long measured[4]{};
        long line = 0;  // the height of a line of its font
        bool valid = false;
    };
    struct Shown;
    void CheckCovers(const std::string& where, const std::vector<Shown>& shown);
    void AddCover(const std::string& where, const Shown& text, const char* what, int otherMenu, int other,
                  const long otherBox[4]);

    std::map<std::string, Measured> m_measured;   // by the text's place and content
    // Each click area's place and the looks in a row it kept it: only one at rest is covered.
    struct AreaStill {
        long pixels[4]{};
        int looks = 0;
    };
    std::map<const iGUIComponent*, AreaStill> m_areas;
    // The click area has kept its place for a few looks.
    bool AreaAtRest(const iGUIComponent* component, const long pixels[4], std::map<const iGUIComponent*, AreaStill>& next);
    std::map<std::string, int> m_still;           // looks in a row at the same place
    std::set<std::string> m_lastLook;
    std::set<std::string> m_reported;
    std::set<std::string> m_labelsLooked;  // texts whose letters were looked under for a label
    std::vector<TextOverflow> m_overflows;
    std::vector<TextCover> m_covers;
};

}  // namespace twtest
