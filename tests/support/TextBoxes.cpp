#include "support/TextBoxes.h"

#include <algorithm>
#include <cstdio>

#include "engine/framework/FrameworkIds.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cFont.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "platform/crt.h"

namespace twtest {

namespace {
// The pixel edges (left, top, right, bottom) of a component's box under the projection, as the font
// computes them from a world rectangle.
void PixelBox(iGUIComponent& component, const D3DXMATRIX& p, long out[4]) {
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
    PixelBox(text, font->GetProjection(), box);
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

// The right edge of the HUD panel's shown pictures; false when none is shown.
bool PanelRightEdge(cGUIMenu& menu, long* right) {
    bool found = false;
    for (int id : kPanelPictures) {
        iGUIComponent* picture = menu.GetComponent(id);
        if (!picture || !picture->IsVisible() || !(picture->GetFinalAlpha() > 0.01f)) continue;
        long r[4];
        PixelBox(*picture, cDirect3D9Graphics::Instance()->GetProjection(), r);
        *right = found ? std::max(*right, r[2]) : r[2];
        found = true;
    }
    return found;
}
}  // namespace

void cTextBoxWatch::Look(const std::string& where) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    if (!gui || !graphics) return;
    const long screenW = static_cast<long>(graphics->GetRenderSize().Width);
    const long screenH = static_cast<long>(graphics->GetRenderSize().Height);
    std::set<std::string> looked;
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
            if (m_seen.count(id)) continue;
            int& still = m_still[id];
            still = m_lastLook.count(id) ? still + 1 : 1;
            looked.insert(id);
            if (still < kStillFrames) continue;
            m_seen.insert(id);
            TextOverflow o;
            if (!MeasureShownText(*text, o.box, o.measured)) continue;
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
            if (menu->GetId() == MENU_HUD_PANEL && PanelRightEdge(*menu, &panelRight) && o.box[0] < panelRight)
                inBox = inBox && o.measured[2] <= panelRight + kSlack;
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
}

std::string cTextBoxWatch::Report() const {
    std::string report;
    for (const TextOverflow& o : m_overflows) {
        char line[256];
        snprintf(line, sizeof line,
                 "%s: menu %d text %d (font %d, format 0x%x): box %ld,%ld..%ld,%ld, text fills %ld,%ld..%ld,%ld: \"",
                 o.where.c_str(), o.menu, o.component, o.font, o.format, o.box[0], o.box[1], o.box[2], o.box[3],
                 o.measured[0], o.measured[1], o.measured[2], o.measured[3]);
        report += line + o.text + "\"\n";
    }
    return report;
}

std::map<std::string, int> cTextBoxWatch::CountsByWhere() const {
    std::map<std::string, int> counts;
    for (const TextOverflow& o : m_overflows) ++counts[o.where];
    return counts;
}

}  // namespace twtest
