#include "support/TextBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cFont.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "platform/crt.h"
#include "support/ClickAreas.h"
#include "support/PictureText.h"

namespace twtest {

namespace {
// The pixel edges (left, top, right, bottom) of a component's box under the projection, as the font
// computes them from a world rectangle.
void ComponentPixels(iGUIComponent& component, const D3DXMATRIX& p, long out[4]) {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    const float w = static_cast<float>(graphics->GetRenderSize().Width);
    const float h = static_cast<float>(graphics->GetRenderSize().Height);
    const D3DXVECTOR2 at = component.GetPosition() + component.GetOffset();
    const D3DXVECTOR2 size = component.GetSize();
    out[0] = static_cast<long>(w * (at.x * p._11 + 1.0f) / 2.0f);
    out[1] = static_cast<long>(h / 2.0f - h * p._22 * at.y / 2.0f);
    out[2] = static_cast<long>(w * ((at.x + size.x) * p._11 + 1.0f) / 2.0f);
    out[3] = static_cast<long>(h / 2.0f - h * p._22 * (at.y - size.y) / 2.0f);
}
}  // namespace

bool MeasureShownText(cText& text, long box[4], long measured[4]) {
    cFont* font = text.GetFont();
    const wchar_t* string = text.GetText();
    if (!font || !string || !*string || !cDirect3D9Graphics::InstanceIfExists()) return false;
    ComponentPixels(text, font->GetProjection(), box);
    const RECT r = text.Measure();
    measured[0] = r.left;
    measured[1] = r.top;
    measured[2] = r.right;
    measured[3] = r.bottom;
    return true;
}

long LineHeight(cText& text) {
    cFont* font = text.GetFont();
    if (!font) return 0;
    const D3DXVECTOR2 at = text.GetPosition() + text.GetOffset();
    const RECT r = font->DrawText(L"Ag", at.x, at.y, text.GetSize().x, text.GetSize().y,
                                  DT_SINGLELINE | DT_CALCRECT, 0, false);
    return r.bottom - r.top;
}

namespace {
// The HUD panel's pictures: its texts stand on them, so none may run past the panel's right edge.
constexpr int kPanelPictures[] = {910, 911, 912, 913};

// The HUD panel's task text: in a puzzle it is written into the box under the heading "Tasks".
constexpr int kTaskText = 100;

// How far down from its first line the HUD panel's picture that line is written on (the last drawn
// of the panel's pictures whose opaque part holds the line's middle) runs on unbroken under the
// text's middle: the pixel row where it ends, or the text's own bottom when it holds the text
// whole; false when no panel picture lies under the first line.
bool PanelPictureEnd(cGUIMenu& menu, const long measured[4], long line, long* end) {
    cDrawnFrame frame;
    frame.Capture();
    const float x = 0.5f * static_cast<float>(measured[0] + measured[2]);
    const float first = static_cast<float>(measured[1] + line / 2);
    const iGUIComponent* written = nullptr;
    for (int c = 0; c < menu.GetComponentCount(); ++c) {
        const iGUIComponent* picture = menu.GetComponentAt(c);
        if (picture && std::find(std::begin(kPanelPictures), std::end(kPanelPictures), picture->GetId()) !=
                           std::end(kPanelPictures) &&
            frame.AtOwn(PixelToWorld(x, first), picture).owner == picture)
            written = picture;
    }
    if (!written) return false;
    *end = measured[3];
    for (long y = measured[1] + line / 2; y < measured[3]; ++y)
        if (frame.AtOwn(PixelToWorld(x, static_cast<float>(y) + 0.5f), written).owner != written) {
            *end = y;
            break;
        }
    return true;
}

}  // namespace

bool HudPanelRightEdge(cGUIMenu& menu, long* right) {
    bool found = false;
    for (int id : kPanelPictures) {
        iGUIComponent* picture = menu.GetComponent(id);
        if (!picture || !picture->IsVisible() || !(picture->GetFinalAlpha() > 0.01f)) continue;
        long r[4];
        ComponentPixels(*picture, cDirect3D9Graphics::Instance()->GetProjection(), r);
        *right = found ? std::max(*right, r[2]) : r[2];
        found = true;
    }
    return found;
}

struct cTextBoxWatch::Shown {
    cGUIMenu* menu = nullptr;
    int menuIndex = 0;  // in the shown order, bottom first
    int drawIndex = 0;  // in the menu's draw order
    cText* text = nullptr;
    std::string utf8;
    const Measured* measured = nullptr;
    bool fresh = false;          // measured in this look
    bool lookUnder = false;      // the pictures over it are looked at in this look
    int still = 0;               // looks in a row at this place
    std::string id;              // its place and content
};

std::string TextsOnThePicture(int menuId, int pictureId, long gap) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    iGUIComponent* picture = menu ? menu->GetComponent(pictureId) : nullptr;
    if (!picture || !picture->IsVisible()) return "no picture\n";
    cDrawnFrame frame;
    frame.Capture();
    std::string found;
    for (int c = 0; c < menu->GetComponentCount(); ++c) {
        cText* text = dynamic_cast<cText*>(menu->GetComponentAt(c));
        long box[4], fills[4];
        if (!text || !text->IsVisible() || !MeasureShownText(*text, box, fills)) continue;
        bool on = false;
        for (long y = fills[1] - gap; y < fills[3] + gap && !on; y += 2)
            for (long x = fills[0] - gap; x < fills[2] + gap && !on; x += 2)
                on = frame.AtOwn(PixelToWorld(static_cast<float>(x), static_cast<float>(y)), picture).owner == picture;
        if (on) found += platform::WideToUtf8(text->GetText()) + "\n";
    }
    return found;
}

void cTextBoxWatch::Look(const std::string& where) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    if (!gui || !graphics) return;
    const long screenW = static_cast<long>(graphics->GetRenderSize().Width);
    const long screenH = static_cast<long>(graphics->GetRenderSize().Height);
    std::set<std::string> looked;
    std::vector<Shown> shown;
    for (int m = 0; m < gui->GetShownCount(); ++m) {
        cGUIMenu* menu = gui->GetShownAt(m);
        if (!menu || !menu->IsVisible()) continue;
        for (int c = 0; c < menu->GetComponentCount(); ++c) {
            iGUIComponent* component = menu->GetComponentAt(c);
            cText* text = dynamic_cast<cText*>(component);
            if (!text || !text->IsVisible() || !(text->GetFinalAlpha() > 0.01f) || !text->GetFont()) continue;
            const wchar_t* string = text->GetText();
            if (!string || !*string) continue;
            const D3DXVECTOR2 at = text->GetPosition() + text->GetOffset();
            const D3DXVECTOR2 size = text->GetSize();
            char key[160];
            snprintf(key, sizeof key, "%d/%d/%d/%.4f/%.4f/%.4f/%.4f/%d/", menu->GetId(), text->GetId(),
                     text->GetFont()->GetId(), at.x, at.y, size.x, size.y, text->GetFormat());
            const std::string utf8 = platform::WideToUtf8(string);
            // A text is measured once it has stood still for a few frames: one that slides, zooms or
            // fades in on its way is measured where it comes to rest.
            const std::string id = key + utf8;
            int& still = m_still[id];
            still = m_lastLook.count(id) ? still + 1 : 1;
            looked.insert(id);
            if (still < kStillFrames) continue;
            auto [entry, fresh] = m_measured.try_emplace(id);
            Measured& measured = entry->second;
            if (fresh) {
                measured.valid = MeasureShownText(*text, measured.box, measured.measured);
                measured.line = LineHeight(*text);
            }
            if (!measured.valid) continue;
            shown.push_back(Shown{menu, m, c, text, utf8, &measured, fresh, fresh || still == kPictureStillFrames, still, id});
            if (!fresh) continue;
            TextOverflow o;
            std::copy(measured.box, measured.box + 4, o.box);
            std::copy(measured.measured, measured.measured + 4, o.measured);
            // A box lower than one line of its font is the game's way of placing a single line: only
            // a further line overflows it.
            const long roomY = std::max(o.box[3] - o.box[1], LineHeight(*text));
            const long spareY = roomY - (o.box[3] - o.box[1]);
            bool inBox = o.measured[0] >= o.box[0] - kSlack && o.measured[2] <= o.box[2] + kSlack &&
                         o.measured[3] - o.measured[1] <= roomY + kSlack && o.measured[1] >= o.box[1] - spareY - kSlack &&
                         o.measured[3] <= o.box[3] + spareY + kSlack;
            // A box larger than the screen is a scroller (the credits): its text leaves the screen by design.
            const bool scroller = o.box[2] - o.box[0] > screenW || o.box[3] - o.box[1] > screenH;
            // The spare room under a line's glyphs may pass the screen's lower edge.
            const long leading = LineHeight(*text) / 4;
            const bool onScreen = scroller || (o.measured[0] >= -kSlack && o.measured[1] >= -kSlack &&
                                              o.measured[2] <= screenW + kSlack &&
                                              o.measured[3] <= screenH + leading + kSlack);
            // Nor, when written on the HUD panel, past the panel's edge.
            long panelRight = 0;
            if (menu->GetId() == MENU_HUD_PANEL && HudPanelRightEdge(*menu, &panelRight) && o.box[0] < panelRight)
                inBox = inBox && o.measured[2] <= panelRight + kSlack;
            // The task text ends in the panel's picture its first line is written on: lines below its
            // lower edge read as run out of the task's box onto the panel under it, whatever room
            // the level's text box gives.
            long end = 0;
            if (menu->GetId() == MENU_HUD_PANEL && text->GetId() == kTaskText &&
                PanelPictureEnd(*menu, o.measured, measured.line, &end) && o.measured[3] > end + leading + kSlack) {
                inBox = false;
                char beyond[96];
                snprintf(beyond, sizeof beyond, "runs past the lower edge %ld of the panel picture it is written on", end);
                o.beyond = beyond;
            }
            if (inBox && onScreen) continue;
            // Each text once per place in the report.
            if (!m_reported.insert(where + "/" + std::to_string(menu->GetId()) + "/" + std::to_string(text->GetId()) +
                                   "/" + utf8)
                     .second)
                continue;
            o.where = where;
            o.menu = menu->GetId();
            o.component = text->GetId();
            o.font = text->GetFont()->GetId();
            o.format = static_cast<unsigned>(text->GetFormat());
            o.text = utf8;
            m_overflows.push_back(o);
        }
    }
    m_lastLook = std::move(looked);
    CheckCovers(where, shown);
}

namespace {
// The HUD panel's task lines: the task text and the list's rows.
constexpr int kFirstTaskRow = 110;
constexpr int kTaskRows = 10;
bool IsTaskLine(const cGUIMenu& menu, int id) {
    return menu.GetId() == MENU_HUD_PANEL && (id == kTaskText || (id >= kFirstTaskRow && id < kFirstTaskRow + kTaskRows));
}

// A world rectangle in pixels (left, top, right, bottom), as the measures are.
void ToPixels(const GUIRect& r, long out[4]) {
    const D3DXVECTOR2 a = WorldToPixel(r.left, r.top), b = WorldToPixel(r.right, r.bottom);
    out[0] = std::lround(a.x);
    out[1] = std::lround(a.y);
    out[2] = std::lround(b.x);
    out[3] = std::lround(b.y);
}
// The rectangles share more than the slack along both axes.
bool Overlap(const long a[4], const long b[4], long slack) {
    return std::min(a[2], b[2]) - std::max(a[0], b[0]) > slack && std::min(a[3], b[3]) - std::max(a[1], b[1]) > slack;
}
bool Holds(const GUIRect& r, float x, float y) { return x >= r.left && x <= r.right && y <= r.top && y >= r.bottom; }
}  // namespace

void cTextBoxWatch::CheckCovers(const std::string& where, const std::vector<Shown>& shown) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui) return;
    // The components a click reaches now, in pixels, by menu; each area's looks at rest are counted
    // whether a text stands beside it or not.
    struct Clickable {
        int drawIndex;
        iGUIComponent* component;
        GUIRect area;
        long pixels[4];
    };
    std::map<const cGUIMenu*, std::vector<Clickable>> clickables;
    std::map<const iGUIComponent*, AreaStill> areas;
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    if (!gui->IsMouseInputShut())
        for (int m = 0; m < gui->GetShownCount(); ++m) {
            cGUIMenu* menu = gui->GetShownAt(m);
            if (!menu || !menu->IsVisible() || !menu->IsEnabled() ||
                !(gui->IsMenuActive(menu->GetId()) || gui->IsAlwaysListen(menu->GetId())))
                continue;
            std::vector<Clickable>& list = clickables[menu];
            for (int c = 0; c < menu->GetComponentCount(); ++c) {
                iGUIComponent* component = menu->GetComponentAt(c);
                if (!component || !component->IsVisible() || !component->IsEnabled() || !HasClickEvent(component)) continue;
                Clickable k{c, component, AreaOf(component), {}};
                // An area over most of the screen counts a click wherever it lands: nothing covers it.
                if (k.area.right - k.area.left >= 0.9f * screen.x && k.area.top - k.area.bottom >= 0.9f * screen.y) continue;
                ToPixels(k.area, k.pixels);
                if (AreaAtRest(component, k.pixels, areas)) list.push_back(k);
            }
        }
    m_areas = std::move(areas);
    const float pointerX = g_mousePosition.x, pointerY = g_mousePosition.y;
    cDrawnFrame frame;
    bool captured = false;
    // What each picture under a text says, read once a look.
    std::map<cTexture*, PictureText> labels;
    for (const Shown& s : shown) {
        if (!(s.text->GetFinalAlpha() > kOpaque)) continue;
        const long* r = s.measured->measured;
        // A text centred on a click area, or within half a line of it, is its caption: it lies within
        // the area with half a line above and below, or reaches into it by no more than that; a
        // paragraph whose middle comes near the area but whose lines run over it is none.
        const long reach = kCoverSlack + s.measured->line / 2;
        if (auto k = clickables.find(s.menu); k != clickables.end() && s.still >= kCoverStillFrames)
            for (const Clickable& c : k->second) {
                const long grown[4] = {c.pixels[0] - reach, c.pixels[1] - reach, c.pixels[2] + reach, c.pixels[3] + reach};
                const long middle[4] = {(r[0] + r[2]) / 2, (r[1] + r[3]) / 2, (r[0] + r[2]) / 2 + 1, (r[1] + r[3]) / 2 + 1};
                if (c.drawIndex > s.drawIndex || c.component == s.text || Holds(c.area, pointerX, pointerY) ||
                    (Overlap(middle, grown, 0) &&
                     ((r[1] >= grown[1] && r[3] <= grown[3]) || r[3] <= c.pixels[1] + reach || r[1] >= c.pixels[3] - reach)) ||
                    !Overlap(r, c.pixels, kCoverSlack))
                    continue;
                AddCover(where, s, "covers the click area of", s.menu->GetId(), c.component->GetId(), c.pixels);
            }
        if (s.menu->GetId() == MENU_HUD_PANEL && !IsTaskLine(*s.menu, s.text->GetId()) && s.still >= kCoverStillFrames)
            for (const Shown& line : shown)
                if (line.menu == s.menu && IsTaskLine(*line.menu, line.text->GetId()) && line.still >= kCoverStillFrames &&
                    line.text->GetFinalAlpha() > kOpaque && Overlap(r, line.measured->measured, kSlack))
                    AddCover(where, s, "covers the task line", line.menu->GetId(), line.text->GetId(),
                             line.measured->measured);
        // The labels under it are looked at once it has stood a while, when a dialog popping in or
        // out has come to rest round it.
        const bool lookAtLabels = s.still >= kPictureStillFrames && !m_labelsLooked.count(s.id);
        if (!s.lookUnder && !lookAtLabels) continue;
        if (!captured) {
            frame.Capture();
            captured = true;
        }
        // A picture of the text's own menu drawn over its middle, at rest (not on its way in), looked
        // at where the text comes to rest and again a while later.
        for (int i = 1; i < 4 && s.lookUnder; ++i)
            for (int j = 1; j < 4; ++j) {
                const float px = static_cast<float>(r[0]) + static_cast<float>((r[2] - r[0]) * i) / 4.0f;
                const float py = static_cast<float>(r[1]) + static_cast<float>((r[3] - r[1]) * j) / 4.0f;
                const cDrawnFrame::Top top = frame.At(PixelToWorld(px, py));
                if (!top.owner || top.owner == s.text) continue;
                const cGUIAnimator* moving = top.owner->GetExistingAnimator();
                if (moving && moving->IsRunning()) continue;
                for (int c = s.drawIndex + 1; c < s.menu->GetComponentCount(); ++c)
                    if (s.menu->GetComponentAt(c) == top.owner) {
                        long box[4];
                        const SpriteDrawEntry& e = frame.Entry(top.entry);
                        ToPixels(GUIRect{e.left, e.top, e.right, e.bottom}, box);
                        AddCover(where, s, "lies under the picture of", s.menu->GetId(), top.owner->GetId(), box);
                    }
            }
        // The sample label of the picture the text is written on, under its letters: two writings
        // over each other read as neither (a picture the game writes on carries no label there). A
        // picture drawn over the text is the rule above's.
        if (!lookAtLabels) continue;
        m_labelsLooked.insert(s.id);
        int written = -1;
        for (int i = 0; i < frame.Count() && written < 0; ++i)
            if (frame.Owner(i) == s.text && frame.Entry(i).text) written = i;
        if (written < 0) continue;
        for (long py = r[1] + kLabelStep / 2; py < r[3]; py += kLabelStep)
            for (long px = r[0] + kLabelStep / 2; px < r[2]; px += kLabelStep) {
                const D3DXVECTOR2 world = PixelToWorld(static_cast<float>(px), static_cast<float>(py));
                const cDrawnFrame::Top under = frame.At(world);
                D3DXVECTOR2 texel;
                if (!under.owner || !under.texture || under.entry > written ||
                    !frame.ToTexel(under.entry, world, &texel))
                    continue;
                auto [read, fresh] = labels.try_emplace(under.texture);
                if (fresh) read->second = ReadTextureText(under.texture);
                for (const TextLabel& label : read->second.labels)
                    if (!label.OfMark() && texel.x >= label.box.x && texel.x < label.box.Right() &&
                        texel.y >= label.box.y && texel.y < label.box.Bottom()) {
                        long box[4];
                        const SpriteDrawEntry& e = frame.Entry(under.entry);
                        ToPixels(GUIRect{e.left, e.top, e.right, e.bottom}, box);
                        const cGUIMenu* owner = under.owner->GetMenu();
                        AddCover(where, s, ("lies over the label \"" + label.text + "\" of").c_str(),
                                 owner ? owner->GetId() : 0, under.owner->GetId(), box);
                    }
            }
    }
}

bool cTextBoxWatch::AreaAtRest(const iGUIComponent* component, const long pixels[4],
                              std::map<const iGUIComponent*, AreaStill>& next) {
    AreaStill& now = next[component];
    std::copy(pixels, pixels + 4, now.pixels);
    auto last = m_areas.find(component);
    now.looks = last != m_areas.end() && std::equal(pixels, pixels + 4, last->second.pixels) ? last->second.looks + 1 : 1;
    return now.looks >= kCoverStillFrames;
}

void cTextBoxWatch::AddCover(const std::string& where, const Shown& s, const char* what, int otherMenu, int other,
                             const long otherBox[4]) {
    if (!m_reported.insert(where + "/" + std::to_string(s.menu->GetId()) + "/" + std::to_string(s.text->GetId()) + "/" +
                           s.utf8 + "/" + what + std::to_string(otherMenu) + "/" + std::to_string(other))
             .second)
        return;
    TextCover c{where, s.menu->GetId(), s.text->GetId(), s.utf8, what, otherMenu, other, {}, {}};
    std::copy(s.measured->measured, s.measured->measured + 4, c.measured);
    std::copy(otherBox, otherBox + 4, c.otherBox);
    m_covers.push_back(c);
}

std::string cTextBoxWatch::Report() const {
    std::string report;
    for (const TextOverflow& o : m_overflows) {
        char line[256];
        snprintf(line, sizeof line,
                 "%s: menu %d text %d (font %d, format 0x%x): box %ld,%ld..%ld,%ld, text fills %ld,%ld..%ld,%ld: \"",
                 o.where.c_str(), o.menu, o.component, o.font, o.format, o.box[0], o.box[1], o.box[2], o.box[3],
                 o.measured[0], o.measured[1], o.measured[2], o.measured[3]);
        report += line + o.text + "\"" + (o.beyond.empty() ? "" : " " + o.beyond) + "\n";
    }
    for (const TextCover& c : m_covers) {
        char boxes[128];
        snprintf(boxes, sizeof boxes, " (text fills %ld,%ld..%ld,%ld, it %ld,%ld..%ld,%ld)", c.measured[0], c.measured[1],
                 c.measured[2], c.measured[3], c.otherBox[0], c.otherBox[1], c.otherBox[2], c.otherBox[3]);
        report += c.where + ": menu " + std::to_string(c.menu) + " text " + std::to_string(c.component) + " \"" + c.text +
                  "\" " + c.what + " " + std::to_string(c.otherMenu) + "/" + std::to_string(c.other) + boxes + "\n";
    }
    return report;
}

std::map<std::string, int> cTextBoxWatch::CountsByWhere() const {
    std::map<std::string, int> counts;
    for (const TextOverflow& o : m_overflows) ++counts[o.where];
    for (const TextCover& c : m_covers) ++counts[c.where];
    return counts;
}

}  // namespace twtest
