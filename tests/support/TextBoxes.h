#pragma once
// Every text the GUI shows, measured with its own font against its own box: the rectangle its font
// lays it out in (DT_CALCRECT, the word wrap and alignment of its format) must stay inside the box the
// text component is given, the screen, and for the HUD panel's texts the panel they are written on.
// A word the wrap cannot break, a line too many for the box's height (a box lower than one line holds
// that one line), or text past the screen's or the panel's edge is an overflow.
//
// Use: cTextBoxWatch watch; ... watch.Look("deck"); (or each frame) ...
//      EXPECT_EQ(watch.Report(), "");
#include <map>
#include <set>
#include <string>
#include <vector>

class cText;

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
};

// The pixel box of a shown text and the rectangle its font fills in it; false when it cannot be
// measured (no font, no text).
bool MeasureShownText(cText& text, long box[4], long measured[4]);
// The height of one line of the text's font.
long LineHeight(cText& text);

class cTextBoxWatch {
public:
    // Pixels a measured rectangle may pass its box by (rounding of the world-to-pixel edges).
    static constexpr long kSlack = 2;
    // Looks in a row a text keeps its text, place and size before it is measured.
    static constexpr int kStillFrames = 3;

    // Measures every text now shown: menus shown and visible, components visible and not faded out.
    // A text is measured again only when its text, place or size changed.
    void Look(const std::string& where);
    const std::vector<TextOverflow>& Overflows() const { return m_overflows; }
    // One line per overflow ("" when none): where, menu/component, the text, box and measure.
    std::string Report() const;
    // Overflows per name given to Look.
    std::map<std::string, int> CountsByWhere() const;

private:
    std::set<std::string> m_seen;                 // measured
    std::map<std::string, int> m_still;           // looks in a row at the same place
    std::set<std::string> m_lastLook;
    std::set<std::string> m_reported;
    std::vector<TextOverflow> m_overflows;
};

}  // namespace twtest
