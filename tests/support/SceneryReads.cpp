/*
 * Judges, for each drawn entry of one component, whether a player can make the picture out.
 * Unreadable clips the entry to the area and classes every pixel centre as not its own, covered or
 * on top. An unlabelled picture is then tested as scenery from its texture's texels. A labelled
 * one has its on-top pixels split into touching parts, and each part must hold a whole label.
 * Faults come back one line each, named by the component's id and the clipped corner.
 */
#include "support/SceneryReads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/iGUIComponent.h"
#include "platform/d3d_internal_testing.h"
#include "support/ClickAreas.h"
#include "tools/lib/SamplePicture.h"

namespace twtest {

std::string Unreadable(const cDrawnFrame& frame, const std::vector<ShownPicture>& shown, const PixelBox& area,
                       const iGUIComponent* c, Lies lies) {
    // Side, in back-buffer pixels, of the largest solid on-top square a part must hold before it
    // needs a label of its own.
    constexpr int kLetterRoom = 12;
    std::string found;
    for (int e : frame.EntriesOf(c)) {
        const SpriteDrawEntry& entry = frame.Entry(e);
        const PixelBox onScreen = EntryOnScreen(entry);
        const int x0 = std::max(area.x, onScreen.x), y0 = std::max(area.y, onScreen.y);
        const int x1 = std::min(area.Right(), onScreen.Right()), y1 = std::min(area.Bottom(), onScreen.Bottom());
        const int w = x1 - x0, h = y1 - y0;
        // An entry wholly outside the area, or touching it only along an edge, adds no line.
        if (w <= 0 || h <= 0) continue;
        // Per pixel: 0 clear, 1 its own picture drawn but covered, 2 on top.
        std::vector<int> seen(static_cast<size_t>(w * h), 0);
        int drawn = 0, onTop = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const D3DXVECTOR2 p = PixelToWorld(static_cast<float>(x0 + x) + 0.5f, static_cast<float>(y0 + y) + 0.5f);
                // Only pixels where AtOwn gives this entry for the component are looked at; the
                // rest stay 0.
                if (frame.AtOwn(p, c).entry != e) continue;
                // Under another menu laid over the scene (the HUD's panels and buttons) it is cut off
                // as at the screen's edge.
                const cDrawnFrame::Top over = frame.At(p);
                // A pixel under a picture of the same menu, or under one At gives with no owner,
                // still counts as drawn but covered.
                if (over.entry != e && over.owner && over.owner->GetMenu() != c->GetMenu()) continue;
                ++drawn;
                const bool top = over.entry == e;
                onTop += top ? 1 : 0;
                seen[static_cast<size_t>(y * w + x)] = top ? 2 : 1;
            }
        const std::string name = std::to_string(c->GetId()) + " at " + std::to_string(x0) + "," + std::to_string(y0);
        // The last shown picture for this entry with a label that is not an exit's mark decides;
        // without one the entry is scenery.
        const ShownPicture* picture = nullptr;
        for (const ShownPicture& s : shown)
            // The exits' marks a picture carries are read as marks (MarksNotWhole), not as its name.
            if (s.entry == e && std::any_of(s.text.labels.begin(), s.text.labels.end(),
                                            [](const TextLabel& l) { return !l.OfMark(); }))
                picture = &s;
        if (!picture) {
            // Scenery: whole, an outline of its own, mirrored alike (read from its texels: it may sway).
            if (TakesClicks(c)) found += name + ": takes clicks and reads no name\n";
            // Ground skips both the coverage and the outline tests; behind skips only the coverage
            // test below.
            if (lies == Lies::kGround) continue;
            // Nine tenths of the drawn pixels must be on top: with 200 drawn the bar is 180, so
            // 179 on top adds a line naming 21 covered.
            if (lies == Lies::kOnTop && onTop < drawn * 9 / 10)
                found += name + ": no name and " + std::to_string(drawn - onTop) + " of its " + std::to_string(drawn) +
                         " pixels covered\n";
            twtools::SamplePixels texels;
            if (!entry.texture || !platform::d3dtest::ReadTexturePixels(entry.texture->GetD3DTexture(), texels.argb,
                                                                       texels.width, texels.height)) {
                found += name + ": no texels to read\n";
                continue;
            }
            // A picture added onto what lies under it shows where its colour is bright, whatever its alpha.
            const bool added = entry.destBlend == D3DBLEND_ONE;
            // A texel is solid at alpha 0x80 or more; for an additive entry its brightest colour
            // channel must also reach 0x20.
            auto opaque = [&](int x, int y) {
                const uint32_t t = texels.At(x, y);
                const uint32_t brightest = std::max({(t >> 16) & 0xFFu, (t >> 8) & 0xFFu, t & 0xFFu});
                return (t >> 24) >= 0x80 && (!added || brightest >= 0x20);
            };
            // An exit's mark painted on it is read as a mark (MarksNotWhole), not as its outline.
            auto mark = [&](int x, int y) { return twtools::IsMarkColour(texels.At(x, y)); };
            int filled = 0, unlike = 0, left = texels.width, top = texels.height, right = 0, bottom = 0;
            for (int y = 0; y < texels.height; ++y)
                for (int x = 0; x < texels.width; ++x) {
                    const int mirror = texels.width - 1 - x;
                    // Each texel is compared with its mirror across the vertical middle, marks on
                    // either side left out. A lopsided pair is met from both sides and so counts
                    // twice.
                    if (!mark(x, y) && !mark(mirror, y) && opaque(x, y) != opaque(mirror, y)) ++unlike;
                    if (!opaque(x, y) || mark(x, y)) continue;
                    ++filled;
                    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                }
            // The box round the solid, unmarked texels is held at 1 or more, so the percentage
            // below never divides by zero.
            const int box = std::max(1, (right - left) * (bottom - top));
            // More than four fifths solid reads as a plain box: a 100 by 50 box holds 5000, so
            // 4001 filled texels add a line.
            if (filled > box * 8 / 10)
                found += name + ": no name and " + std::to_string(filled * 100 / box) + "% of its box filled, a plain box\n";
            // More than one unlike texel in fifty filled is too lopsided: with 1000 filled the bar
            // is 20, so 11 lopsided pairs (22 counts) add a line.
            if (unlike > filled / 50)
                found += name + ": no name and " + std::to_string(unlike) + " texels unlike its mirror image\n";
            continue;
        }
        if (const std::string turned = NotUpright(frame, e); !turned.empty())
            found += name + ": drawn " + turned + ", its labels do not read: " + picture->text.Describe();
        // Split what shows into parts that touch; each part with room for a letter and a margin round it
        // needs a label of its own shown whole (a thinner sliver reads as the edge of the pieces round it).
        std::vector<int> part(seen.size(), -1), square(seen.size(), 0);
        // square holds, at each on-top pixel, the side of the largest on-top square ending there
        // at its lower right. On the top row and left column it is 1. Elsewhere it is one more
        // than the least of its left, upper and upper-left neighbours, which are 0 where not on
        // top.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y * w + x);
                if (seen[i] != 2) continue;
                square[i] = 1 + (x > 0 && y > 0 ? std::min({square[i - 1], square[i - static_cast<size_t>(w)],
                                                            square[i - static_cast<size_t>(w) - 1]})
                                                 : 0);
            }
        // Each untagged on-top pixel starts a fill over four neighbours that tags the part with
        // the start's index. The fill also gathers the part's box, relative to x0,y0, and its
        // widest square.
        for (size_t start = 0; start < seen.size(); ++start) {
            if (seen[start] != 2 || part[start] >= 0) continue;
            std::vector<size_t> todo{start};
            part[start] = static_cast<int>(start);
            int left = w, top = h, right = 0, bottom = 0, widest = 0;
            while (!todo.empty()) {
                const size_t i = todo.back();
                todo.pop_back();
                widest = std::max(widest, square[i]);
                const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                    const size_t j = static_cast<size_t>(ny[k] * w + nx[k]);
                    if (seen[j] != 2 || part[j] >= 0) continue;
                    part[j] = static_cast<int>(start);
                    todo.push_back(j);
                }
            }
            // A part whose widest square is 11 pixels or less is a sliver and needs no label.
            if (widest < kLetterRoom) continue;
            bool reads = false;
            for (const TextLabel& label : picture->text.labels) {
                const PixelBox at = picture->OnScreen(label.box);
                // A label is whole when every pixel of its on-screen box, one in from each side,
                // lies in this part. A box of two pixels or less across or down never is.
                bool whole = at.width > 2 && at.height > 2;
                for (int y = at.y + 1; whole && y < at.Bottom() - 1; ++y)
                    for (int x = at.x + 1; whole && x < at.Right() - 1; ++x) {
                        const int lx = x - x0, ly = y - y0;
                        whole = lx >= 0 && ly >= 0 && lx < w && ly < h &&
                                part[static_cast<size_t>(ly * w + lx)] == static_cast<int>(start);
                    }
                reads = reads || whole;
            }
            // The part is given in screen pixels, then in brackets as offset and size from x0,y0.
            if (!reads)
                found += name + ": its part at " + std::to_string(x0 + left) + "-" + std::to_string(x0 + right) + " x " +
                         std::to_string(y0 + top) + "-" + std::to_string(y0 + bottom) + " (texels " + std::to_string(left) + "," +
                         std::to_string(top) + " " + std::to_string(right - left) + "x" + std::to_string(bottom - top) + ")" +
                         " shows none of its labels whole: " + picture->text.Describe();
        }
    }
    return found;
}

// Maps the entry's middle and the points four pixels right of and below it into the texture with
// ToTexel, and reads the orientation from the two texel steps. A failed mapping gives "".
std::string NotUpright(const cDrawnFrame& frame, int e) {
    const SpriteDrawEntry& entry = frame.Entry(e);
    const D3DXVECTOR2 middle((entry.left + entry.right) * 0.5f, (entry.top + entry.bottom) * 0.5f);
    const D3DXVECTOR2 step = PixelsToWorldSize(4, 4);
    D3DXVECTOR2 at, right, below;
    if (!frame.ToTexel(e, middle, &at) || !frame.ToTexel(e, middle + D3DXVECTOR2(step.x, 0.0f), &right) ||
        !frame.ToTexel(e, middle - D3DXVECTOR2(0.0f, step.y), &below))
        return "";
    const D3DXVECTOR2 across = right - at, down = below - at;
    // Whether a turn mirrors it: the texture's axes swap their order.
    if (across.x * down.y - across.y * down.x < 0.0f) return "mirrored";
    const float degrees = std::atan2(across.y, across.x) * 180.0f / 3.14159265f;
    // Within 5 degrees counts as upright; a half turn reads as "turned 180 degrees" or -180.
    if (std::fabs(degrees) > 5.0f) return "turned " + std::to_string(std::lround(degrees)) + " degrees";
    return "";
}

}  // namespace twtest
