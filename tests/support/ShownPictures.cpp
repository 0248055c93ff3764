#include "support/ShownPictures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/screenCoords.h"
#include "support/ClickAreas.h"

namespace twtest {

PixelBox ShownPicture::OnScreen(const PixelBox& texels) const {
    if (texWidth <= 0 || texHeight <= 0 || u1 == u0 || v1 == v0) return {};
    auto x = [&](int t) { return screen.x + (float(t) / float(texWidth) - u0) / (u1 - u0) * float(screen.width); };
    auto y = [&](int t) { return screen.y + (float(t) / float(texHeight) - v0) / (v1 - v0) * float(screen.height); };
    const int left = int(std::lround(x(texels.x))), top = int(std::lround(y(texels.y)));
    return PixelBox{left, top, int(std::lround(x(texels.Right()))) - left, int(std::lround(y(texels.Bottom()))) - top};
}

std::vector<ShownPicture> ReadShownPictures(const cDrawnFrame& frame, TextureTexts* known) {
    TextureTexts once;
    TextureTexts& read = known ? *known : once;
    std::vector<ShownPicture> shown;
    for (int i = 0; i < frame.Count(); ++i) {
        const SpriteDrawEntry& e = frame.Entry(i);
        int w = 0, h = 0;
        if (!e.texture || !cDrawnFrame::TextureSize(e.texture, &w, &h)) continue;
        auto it = read.find(e.texture);
        if (it == read.end()) it = read.emplace(e.texture, ReadTextureText(e.texture)).first;
        if (it->second.labels.empty() && it->second.marks.empty()) continue;
        const D3DXVECTOR2 a = WorldToPixel(e.left, e.top), b = WorldToPixel(e.right, e.bottom);
        const int x0 = int(std::lround(std::min(a.x, b.x))), y0 = int(std::lround(std::min(a.y, b.y)));
        const int x1 = int(std::lround(std::max(a.x, b.x))), y1 = int(std::lround(std::max(a.y, b.y)));
        ShownPicture picture;
        picture.entry = i;
        picture.texture = e.texture;
        picture.text = it->second;
        picture.screen = PixelBox{x0, y0, x1 - x0, y1 - y0};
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

}  // namespace twtest
