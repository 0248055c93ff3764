/*
 * Turns a captured frame's entries into pictures carrying what their textures say and where their
 * texels land on screen, and builds checks on them. ReadShownPictures reads each texture's text
 * once, optionally through a caller's cache, and keeps entries whose texture has a label or a
 * mark. MarksNotWhole and LabelsReadOn then test those pictures against what the frame shows on
 * top at sampled pixels. EntryOnScreen and OnScreen do the world-to-pixel and texel-to-pixel
 * mapping they share.
 */
#include "support/ShownPictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/screenCoords.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "platform/crt.h"
#include "support/ClickAreas.h"

namespace twtest {

PixelBox ShownPicture::OnScreen(const PixelBox& texels) const {
    // A texture of unknown size or an empty UV span maps to an empty box rather than dividing by
    // zero.
    if (texWidth <= 0 || texHeight <= 0 || u1 == u0 || v1 == v0) return {};
    // A texel edge is taken as a fraction of the texture, placed within the drawn UV span, then
    // scaled across the screen box. With 256 texels, u0 0, u1 0.5 and a box at x 100, 200 wide,
    // texel 64 is 0.25 of the texture and half the span, so it lands at x 200.
    auto x = [&](int t) { return screen.x + (float(t) / float(texWidth) - u0) / (u1 - u0) * float(screen.width); };
    auto y = [&](int t) { return screen.y + (float(t) / float(texHeight) - v0) / (v1 - v0) * float(screen.height); };
    // Both ends are rounded before the width is taken, so pictures sharing a texel edge share a
    // pixel edge.
    const int left = int(std::lround(x(texels.x))), top = int(std::lround(y(texels.y)));
    return PixelBox{left, top, int(std::lround(x(texels.Right()))) - left, int(std::lround(y(texels.Bottom()))) - top};
}

::testing::AssertionResult DrawnWhiteAsNotLoaded(const cDrawnFrame& frame, const iGUIComponent* component,
                                                 const std::string& path) {
    if (!component) return ::testing::AssertionFailure() << "no component";
    const std::vector<int> entries = frame.EntriesOf(component);
    if (entries.empty()) return ::testing::AssertionFailure() << "the frame does not draw the component";
    const std::string name = path + " (not loaded)";
    for (int i : entries) {
        const SpriteDrawEntry& entry = frame.Entry(i);
        // The first entry without the shared null texture or the placeholder name ends the check,
        // named by its index.
        if (entry.texture != &g_nullTexture) return ::testing::AssertionFailure() << "entry " << i << " has a texture";
        const std::string drawnAs = entry.forgotten ? platform::WideToUtf8(entry.forgotten) : "(no name)";
        if (drawnAs != name)
            return ::testing::AssertionFailure() << "entry " << i << " draws the placeholder as " << drawnAs;
    }
    return ::testing::AssertionSuccess();
}

PixelBox EntryOnScreen(const SpriteDrawEntry& entry) {
    const D3DXVECTOR2 a = WorldToPixel(entry.left, entry.top), b = WorldToPixel(entry.right, entry.bottom);
    // Min and max keep the box the same whichever way world y runs against pixel y; each edge is
    // rounded on its own.
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    return PixelBox{x0, y0, static_cast<int>(std::lround(std::max(a.x, b.x))) - x0,
                    static_cast<int>(std::lround(std::max(a.y, b.y))) - y0};
}

BoxShown HowShown(const cDrawnFrame& frame, int entry, const PixelBox& box) {
    BoxShown shown;
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x, ++shown.points) {
            const D3DXVECTOR2 at = PixelToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            shown.onTop += frame.At(at).entry == entry;
            shown.clear += frame.ClearAt(entry, at);
        }
    return shown;
}

std::vector<ShownPicture> ReadShownPictures(const cDrawnFrame& frame, TextureTexts* known) {
    TextureTexts once;
    TextureTexts& read = known ? *known : once;
    std::vector<ShownPicture> shown;
    for (int i = 0; i < frame.Count(); ++i) {
        const SpriteDrawEntry& e = frame.Entry(i);
        int w = 0, h = 0;
        // Entries without a texture, or whose size TextureSize cannot give, are left out; the kept
        // entries keep the frame's indices.
        if (!e.texture || !cDrawnFrame::TextureSize(e.texture, &w, &h)) continue;
        auto it = read.find(e.texture);
        // A texture is read the first time it is met, and its text stays in the map even when
        // empty, so it is never read twice.
        if (it == read.end()) it = read.emplace(e.texture, ReadTextureText(e.texture)).first;
        if (it->second.labels.empty() && it->second.marks.empty()) continue;
        ShownPicture picture;
        picture.entry = i;
        picture.texture = e.texture;
        picture.text = it->second;
        picture.screen = EntryOnScreen(e);
        picture.u0 = e.uv1.x;
        picture.v0 = e.uv1.y;
        picture.u1 = e.uv2.x;
        picture.v1 = e.uv2.y;
        picture.texWidth = w;
        picture.texHeight = h;
        shown.push_back(std::move(picture));
    }
    return shown;
}

namespace {

// Boxes meet when they overlap along one axis and their facing edges lie within a pixel along the
// other: across, 0..10 meets 11..16, and so does a box overlapping by one pixel.
bool Meets(const PixelBox& a, const PixelBox& b) {
    const bool across = a.y < b.Bottom() && b.y < a.Bottom() && (std::abs(a.Right() - b.x) <= 1 || std::abs(b.Right() - a.x) <= 1);
    const bool down = a.x < b.Right() && b.x < a.Right() && (std::abs(a.Bottom() - b.y) <= 1 || std::abs(b.Bottom() - a.y) <= 1);
    return across || down;
}
PixelBox Round(const PixelBox& a, const PixelBox& b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return PixelBox{x, y, std::max(a.Right(), b.Right()) - x, std::max(a.Bottom(), b.Bottom()) - y};
}
std::string Where(const PixelBox& box) {
    return std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.width) + "x" + std::to_string(box.height);
}

// The first word of the mark's label that its lines break in two (a line that ends inside a word,
// not after a space, a hyphen or a full stop); "" when each line ends a word.
std::string WordBrokenAcrossLines(const PictureText& text, const PictureMark& mark) {
    for (const TextLabel& label : text.labels) {
        if (!label.OfMark() || label.box.x != mark.labelBox.x || label.box.y != mark.labelBox.y) continue;
        size_t at = 0;
        // The lines are walked as consecutive pieces of label.text, with at marking where the next
        // line starts; a space there is skipped as a clean break.
        for (size_t i = 0; i + 1 < label.lines.size(); ++i) {
            const std::string& line = label.lines[i].text;
            at += line.size();
            if (at < label.text.size() && label.text[at] == ' ') {
                ++at;
                continue;
            }
            if (!line.empty() && (line.back() == '-' || line.back() == '.')) continue;
            // The broken word runs from just after the last space before the break to the next
            // space after it. "to the harbour" split as "to the har" and "bour" breaks at 10; the
            // space at 6 starts the word at 7 and no later space ends it, giving "harbour".
            const size_t from = label.text.rfind(' ', at == 0 ? 0 : at - 1);
            const size_t start = from == std::string::npos ? 0 : from + 1;
            return label.text.substr(start, label.text.find(' ', at) - start);
        }
    }
    return "";
}

}  // namespace

std::string MarksNotWhole(const cDrawnFrame& frame, const std::vector<std::string>& exits, const PixelBox& area,
                          int edge) {
    std::vector<ShownPicture> shown = ReadShownPictures(frame);
    // Pictures on their way in or out do not count.
    std::erase_if(shown, [&](const ShownPicture& p) { return (frame.Entry(p.entry).colour >> 24) < 0xF0; });
    std::map<std::string, int> times;
    std::string faults;
    auto fault = [&](const std::string& label, const std::string& what) { faults += "\"" + label + "\" " + what + "\n"; };
    for (const ShownPicture& picture : shown)
        for (const PictureMark& mark : picture.text.marks) {
            // A mark cut by another may keep a piece of its label: every label is looked at.
            if (mark.label.empty()) continue;
            // Only exit labels, those starting "to ", are counted, case as written; the counts
            // feed the checks after the loop.
            if (mark.label.starts_with("to ")) ++times[mark.label];
            const PixelBox label = picture.OnScreen(mark.labelBox);
            bool hidden = false;
            // Every second pixel of the label box is sampled; one sample with another entry on top
            // is enough to call it hidden.
            for (int y = label.y; y < label.Bottom() && !hidden; y += 2)
                for (int x = label.x; x < label.Right() && !hidden; x += 2)
                    hidden = frame.At(PixelToWorld(float(x), float(y))).entry != picture.entry;
            if (hidden) fault(mark.label, "at " + Where(label) + " is under another picture");
            if (const std::string broken = WordBrokenAcrossLines(picture.text, mark); !broken.empty())
                fault(mark.label, "breaks \"" + broken + "\" across two lines");
            if (label.x < area.x + edge || label.Right() > area.Right() - edge || label.y < area.y + edge ||
                label.Bottom() > area.Bottom() - edge)
                fault(mark.label, "at " + Where(label) + " is at the edge of the screen");
            // The mark and its parts on the pictures beside it (unlabelled, meeting it at a seam), and
            // the smaller marks the set draws inside it (a spot's inside its target's): they show in
            // it, they do not cut it.
            std::vector<std::pair<int, PixelBox>> parts = {{picture.entry, mark.box}};
            for (const PictureMark& in : picture.text.marks)
                if (&in != &mark && mark.box.Contains(in.box)) parts.emplace_back(picture.entry, in.box);
            PixelBox whole = picture.OnScreen(mark.box);
            // Each unlabelled mark taken in grows whole, so a later mark meeting only that growth
            // is taken too. One meeting only a mark found later in draw order is not.
            for (const ShownPicture& other : shown)
                for (const PictureMark& m : other.text.marks)
                    if (other.entry != picture.entry && m.label.empty() && Meets(whole, other.OnScreen(m.box))) {
                        parts.emplace_back(other.entry, m.box);
                        whole = Round(whole, other.OnScreen(m.box));
                    }
            // A pixel is the mark's own when MarkAt finds a mark of one of the parts' entries
            // there, whose texel box matches that part's box within 1.5 texels on every edge.
            auto own = [&](int x, int y) {
                int entry = -1;
                TexelBox t{};
                if (!frame.MarkAt(PixelToWorld(float(x), float(y)), &entry, &t)) return false;
                for (const auto& [e, box] : parts)
                    if (e == entry && std::abs(t.left - float(box.x)) <= 1.5f && std::abs(t.top - float(box.y)) <= 1.5f &&
                        std::abs(t.right - float(box.Right())) <= 1.5f && std::abs(t.bottom - float(box.Bottom())) <= 1.5f)
                        return true;
                return false;
            };
            // Its own mirror: a point of it, mirrored about the middle, is a point of it.
            int points = 0, unmatched = 0;
            // Points are sampled every second pixel, one in from the edges of whole, and mirrored
            // through its middle. A match anywhere in the 5 by 5 pixels round the mirror point is
            // enough.
            for (int y = whole.y + 1; y < whole.Bottom() - 1; y += 2)
                for (int x = whole.x + 1; x < whole.Right() - 1; x += 2) {
                    const int mx = whole.x + whole.Right() - 1 - x, my = whole.y + whole.Bottom() - 1 - y;
                    if (!own(x, y)) continue;
                    ++points;
                    // Its middle is known to a pixel or two, its edges are drawn to the pixel.
                    bool near = false;
                    for (int oy = -2; oy <= 2 && !near; ++oy)
                        for (int ox = -2; ox <= 2 && !near; ++ox) near = own(mx + ox, my + oy);
                    if (!near) ++unmatched;
                }
            // No point at all, or more than one in 25 without a mirror, counts as cut: 200 points
            // allow 8 unmatched, and 9 add a line.
            if (points == 0 || unmatched * 25 > points)
                fault(mark.label, "(its mark round " + Where(whole) + " shows cut: " + std::to_string(unmatched) + " of " +
                                      std::to_string(points) + " points of it have no mirror in it)");
        }
    // The small font writes every letter alike: an exit reads in either case.
    std::set<std::string> read;
    // Exits are looked up lowered, but the written-twice check below still keeps labels differing
    // in case apart.
    for (const auto& [label, n] : times) read.insert(Lower(label));
    for (const std::string& exit : exits)
        if (!read.contains(Lower(exit))) fault(exit, "is not read");
    for (const auto& [label, n] : times)
        if (n > 1) fault(label, "is written " + std::to_string(n) + " times");
    return faults;
}

std::string LabelsReadOn(const cDrawnFrame& frame, const std::vector<int>& menus) {
    std::string read;
    for (const ShownPicture& picture : ReadShownPictures(frame)) {
        const iGUIComponent* owner = frame.Owner(picture.entry);
        const cGUIMenu* menu = owner ? owner->GetMenu() : nullptr;
        // Pictures of components with no menu, or a menu not in the list, are skipped.
        if (!menu || std::find(menus.begin(), menus.end(), menu->GetId()) == menus.end()) continue;
        auto onTop = [&](float x, float y) { return frame.At(PixelToWorld(x, y)).entry == picture.entry; };
        for (const TextLabel& label : picture.text.labels) {
            const PixelBox at = picture.OnScreen(label.box);
            // A label is read only when this picture is on top at three points of its middle row:
            // 1.5 pixels in from each end and at its centre.
            const float middle = float(at.y) + float(at.height) / 2.0f;
            if (!onTop(float(at.x) + 1.5f, middle) || !onTop(float(at.CentreX()) + 0.5f, middle) ||
                !onTop(float(at.Right()) - 1.5f, middle))
                continue;
            read += std::to_string(menu->GetId()) + "/" + std::to_string(owner->GetId()) + " " + label.text + "\n";
        }
    }
    return read;
}

}  // namespace twtest
