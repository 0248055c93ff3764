// The D3DX font over SDL2_ttf: GDI-style layout (alignment, word break, line feeds, clipping,
// calculate-only) with each rendered line kept as a texture, drawn through a D3DX sprite.
#include <SDL_ttf.h>
#include <algorithm>
#include <cwchar>
#include <string>
#include <unordered_map>
#include "platform/crt.h"
#include "platform/d3d_internal_sprite.h"
#include "platform/sdl_bridge.h"

namespace platform::d3d {

namespace {

// Cache sizes: enough for every text of a screen, small enough to stay a few megabytes.
constexpr size_t kMaxLayouts = 512;
// Upper bound for lineTextures_, checked by Trim before each new line texture is rendered; entries
// are keyed by the exact UTF-8 text of a line.
constexpr size_t kMaxLines = 512;
// Bound on the magnitude of the requested height in Create and on the point size the fitting loop
// may climb to.
constexpr int kMaxHeight = 2000;

// Keeps one SDL_ttf font at a fixed point size and two caches: layouts keyed by text, break flags
// and width, and white line textures keyed by line text, both stamped from the one clock_ counter
// so Trim can drop the least recently used half.
class Font final : public ID3DXFont {
public:
    D3DLAYER_REFCOUNT
    static HRESULT Create(Device* device, INT height, UINT weight, BOOL italic, LPCWSTR face, ID3DXFont** out);

    // The caller gets its own reference, as COM getters hand out.
    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (!device) return D3DERR_INVALIDCALL;
        *device = device_.Get();
        device_->AddRef();
        return D3D_OK;
    }
    HRESULT GetDescW(D3DXFONT_DESCW* desc) override {
        if (!desc) return D3DERR_INVALIDCALL;
        *desc = desc_;
        return D3D_OK;
    }
    INT DrawTextW(ID3DXSprite* sprite, LPCWSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR colour) override;
    // Both are no-ops: line textures live in D3DPOOL_MANAGED and layouts hold only strings and
    // widths.
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    // One laid-out line in UTF-8 and its pixel width from Measure, which alignment uses for the
    // left edge.
    struct Line {
        std::string utf8;
        int width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        uint64_t lastUse = 0;
    };
    // A line rendered in white; width and height are the rendered surface's, and the draw colour
    // is applied later by the sprite's modulate stage.
    struct LineTexture {
        Ref<IDirect3DBaseTexture9> texture;
        int width = 0, height = 0;
        uint64_t lastUse = 0;
    };

    // Takes over the TTF_Font opened by Create; the destructor closes it.
    Font(Device* device, TTF_Font* font) : device_(device), font_(font) {}
    // The sprite and textures are released before the font is closed, and TTF_Quit balances the
    // TTF_Init done in Create for this font.
    ~Font() {
        ownSprite_.Reset();
        lineTextures_.clear();
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }
    // Width in pixels at the current size; empty text or a failed measurement gives 0.
    int Measure(const std::string& utf8) {
        int w = 0, h = 0;
        if (utf8.empty() || TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
        return w;
    }
    const Layout& LayOut(const std::wstring& text, DWORD format, int width);
    const LineTexture* TextureFor(const std::string& utf8);
    template <class Map>
    static void Trim(Map& map, size_t limit) {
        if (map.size() <= limit) return;
        // Drop the older half: cheap, and what is on screen now stays.
        std::vector<uint64_t> uses;
        for (auto& [key, value] : map) uses.push_back(value.lastUse);
        // Only the median is needed, so nth_element puts it at index size/2 without a full sort.
        std::nth_element(uses.begin(), uses.begin() + (ptrdiff_t)(uses.size() / 2), uses.end());
        uint64_t cut = uses[uses.size() / 2];
        // erase returns the following iterator, so the loop neither skips nor revisits entries.
        for (auto it = map.begin(); it != map.end();) it = it->second.lastUse < cut ? map.erase(it) : std::next(it);
    }

    Ref<IDirect3DDevice9> device_;
    TTF_Font* font_;
    // TTF_FontHeight at the final point size, at least 1; every line advances by this much and
    // block heights are line count times it.
    int lineHeight_ = 0;
    D3DXFONT_DESCW desc_{};
    Ref<ID3DXSprite> ownSprite_;
    // Shared by both caches, so lastUse values are comparable within each map.
    uint64_t clock_ = 0;
    std::unordered_map<std::wstring, Layout> layouts_;
    std::unordered_map<std::string, LineTexture> lineTextures_;
};

HRESULT Font::Create(Device* device, INT height, UINT weight, BOOL italic, LPCWSTR face, ID3DXFont** out) {
    // Out-of-range heights fail before TTF_Init, so no SDL_ttf reference is taken.
    if (height > kMaxHeight || height < -kMaxHeight) return D3DERR_INVALIDCALL;
    if (TTF_Init() != 0) return E_FAIL;  // SDL_ttf counts: one reference per font, dropped by its destructor
    std::string path = platform::FontFileForFace(face ? face : L"");
    // Opened at an arbitrary size of 12; the real size is set below once fitted.
    TTF_Font* ttf = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), 12);
    // An unknown face or a failed open falls back to the default font file; only if that also
    // fails does Create fail.
    if (!ttf) ttf = TTF_OpenFont(platform::kDefaultFallbackFont, 12);
    if (!ttf) {
        TTF_Quit();
        return E_FAIL;
    }
    // Weights of 600 and more are drawn bold; there is no finer step.
    int style = (weight >= 600 ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    TTF_SetFontStyle(ttf, style);
    TTF_SetFontHinting(ttf, TTF_HINTING_NORMAL);

    // A positive height is the cell height (ascent + descent): fit the point size to it.
    int pt;
    // Finds the largest point size whose cell height does not exceed height: for height 20 with a
    // cell of 23 at size 20, the estimate is 20*20/23 = 17, then it steps down while too tall and
    // up while size+1 still fits.
    if (height > 0) {
        auto cell = [&](int size) {
            TTF_SetFontSize(ttf, size);
            return TTF_FontHeight(ttf);
        };
        int first = cell(height);
        // Scales the guess by the ratio height/cell; the product is formed in long long and a zero
        // cell falls back to height itself.
        pt = std::max(1, first > 0 ? (int)((long long)height * height / first) : height);
        while (pt > 1 && cell(pt) > height) --pt;
        while (pt < kMaxHeight && cell(pt + 1) <= height) ++pt;
    } else {
        // A negative height is taken as the point size directly; zero gives 16.
        pt = height < 0 ? -height : 16;
    }
    TTF_SetFontSize(ttf, pt);

    Font* font = new Font(device, ttf);
    font->lineHeight_ = std::max(1, TTF_FontHeight(ttf));
    font->desc_.Height = height;
    font->desc_.Weight = weight;
    font->desc_.MipLevels = 1;
    font->desc_.Italic = italic;
    font->desc_.CharSet = DEFAULT_CHARSET;
    // desc_ was zero-initialised, so copying at most LF_FACESIZE-1 characters leaves FaceName
    // terminated.
    if (face) std::wcsncpy(font->desc_.FaceName, face, LF_FACESIZE - 1);
    *out = font;
    return D3D_OK;
}

// Returns a reference into layouts_ that stays valid until a later LayOut call trims the map.
const Font::Layout& Font::LayOut(const std::wstring& text, DWORD format, int width) {
    std::wstring key = text;
    // The key is the text, a separator, then only the flag bits that change breaking plus the
    // width, so alignment flags share one layout.
    key.push_back(L'\x1');
    key += std::to_wstring(format & (DT_WORDBREAK | DT_SINGLELINE)) + L"," + std::to_wstring(width);
    auto found = layouts_.find(key);
    if (found != layouts_.end()) {
        found->second.lastUse = ++clock_;
        return found->second;
    }
    // Trimming happens before insertion, so the entry about to be returned cannot be erased.
    Trim(layouts_, kMaxLayouts);

    // Line ends as GDI reads them; a single line turns them into spaces.
    std::wstring t;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        // CR LF and a lone CR both become one line feed.
        if (c == L'\r') {
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            c = L'\n';
        }
        // A tab becomes a single space; there is no tab stop expansion.
        if (c == L'\t') c = L' ';
        if (c == L'\n' && (format & DT_SINGLELINE)) c = L' ';
        t.push_back(c);
    }
    // DT_SINGLELINE wins over DT_WORDBREAK.
    bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    Layout layout;
    auto push = [&](const std::wstring& line) {
        Line l;
        l.utf8 = platform::WideToUtf8(line);
        l.width = Measure(l.utf8);
        layout.lines.push_back(std::move(l));
    };
    // Paragraphs are split at line feeds; a trailing line feed yields a final empty line and empty
    // text yields one empty line.
    size_t start = 0;
    while (true) {
        size_t end = t.find(L'\n', start);
        std::wstring paragraph = t.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!wrap) {
            push(paragraph);
        } else {
            // Greedy breaking at spaces; the space at a break is dropped; a word wider than the
            // rectangle stays whole on its own line.
            std::wstring line;
            // The first word of a paragraph always starts the line, even if it alone is wider than
            // width.
            bool any = false;
            size_t pos = 0;
            while (true) {
                size_t space = paragraph.find(L' ', pos);
                std::wstring word = paragraph.substr(pos, space == std::wstring::npos ? std::wstring::npos : space - pos);
                if (!any) {
                    line = word;
                    any = true;
                } else {
                    std::wstring candidate = line + L" " + word;
                    // With width 100, line "ab" and word "cd", "ab cd" is measured; at 110 pixels
                    // "ab" is pushed and "cd" starts the next line. Runs of spaces give empty
                    // words, which join as extra spaces.
                    if (Measure(platform::WideToUtf8(candidate)) <= width) {
                        line = candidate;
                    } else {
                        push(line);
                        line = word;
                    }
                }
                if (space == std::wstring::npos) break;
                pos = space + 1;
            }
            push(line);
        }
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    layout.lastUse = ++clock_;
    return layouts_.emplace(std::move(key), std::move(layout)).first->second;
}

// Returns a pointer into lineTextures_; it is used before the next TextureFor call, which could
// trim it away.
const Font::LineTexture* Font::TextureFor(const std::string& utf8) {
    auto found = lineTextures_.find(utf8);
    if (found != lineTextures_.end()) {
        found->second.lastUse = ++clock_;
        return &found->second;
    }
    Trim(lineTextures_, kMaxLines);
    // Rendered white and opaque so the sprite's modulation by the vertex colour gives the
    // requested colour.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // ARGB8888 surface pixels are 32-bit words in the same layout as D3DFMT_A8R8G8B8.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return nullptr;
    IDirect3DTexture9* created = nullptr;
    LineTexture entry;
    if (SUCCEEDED(device_->CreateTexture((UINT)argb->w, (UINT)argb->h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &created,
                                         nullptr))) {
        Texture* t = AsTexture(created);
        // Copied row by row because the surface pitch may exceed width*4 while the texture pixels
        // are packed at width per row.
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                (size_t)y * argb->pitch);
            std::copy(row, row + argb->w, t->Pixels().begin() + (ptrdiff_t)((size_t)y * argb->w));
        }
        t->PixelsChanged();
        entry.texture.Reset(created);
        created->Release();
        entry.width = argb->w;
        entry.height = argb->h;
    }
    SDL_FreeSurface(argb);
    // A failed render is not cached, so the next draw of the same line tries again.
    if (!entry.texture) return nullptr;
    entry.lastUse = ++clock_;
    return &lineTextures_.emplace(utf8, std::move(entry)).first->second;
}

INT Font::DrawTextW(ID3DXSprite* sprite, LPCWSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR colour) {
    // The rectangle as passed, kept for recording because DT_CALCRECT overwrites *rect.
    RECT given = rect ? *rect : RECT{};
    INT result = 0;
    // Captures result by reference, so the value recorded is the one set just before record is
    // called.
    auto record = [&]() {
        if (!Recorder()) return;
        d3dtest::RecordedCall c{d3dtest::CallKind::FontDrawText};
        if (text) c.text.assign(text, count < 0 ? std::wcslen(text) : ::wcsnlen(text, (size_t)count));
        c.rect = given;
        c.resultRect = rect ? *rect : RECT{};
        c.value = colour;
        c.a = format;
        c.b = (DWORD)result;
        c.object = sprite;
        Record(std::move(c));
    };
    // Without text or rectangle nothing is laid out or drawn and 0 is returned.
    if (!text || !rect) {
        record();
        return 0;
    }
    // A negative count takes the whole terminated string; otherwise at most count characters,
    // stopping early at a terminator.
    std::wstring content(text, count < 0 ? std::wcslen(text) : ::wcsnlen(text, (size_t)count));
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    const Layout& layout = LayOut(content, format, width);
    const int blockHeight = (int)layout.lines.size() * lineHeight_;
    int top = rect->top;
    // With height 100 and three lines of 18 (block 54) the top is rect.top + 23; a block taller
    // than the rectangle starts above it.
    if (format & DT_VCENTER) top = rect->top + (height - blockHeight) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - blockHeight;
    auto lineLeft = [&](const Line& line) {
        // Integer division rounds the centring offset toward zero.
        if (format & DT_CENTER) return rect->left + (width - line.width) / 2;
        if (format & DT_RIGHT) return rect->right - line.width;
        return (int)rect->left;
    };
    // The return value is the block height, 0 for empty text, also when DT_CALCRECT is set.
    result = content.empty() ? 0 : blockHeight;

    // Computes the union of the aligned line extents instead of drawing; right starts at the
    // leftmost line, so all-empty lines give zero width.
    if (format & DT_CALCRECT) {
        // The rectangle the text occupies where it would be drawn.
        int left = rect->left, right = rect->left;
        bool first = true;
        for (const Line& line : layout.lines) {
            int l = lineLeft(line);
            left = first ? l : std::min(left, l);
            right = first ? l + line.width : std::max(right, l + line.width);
            first = false;
        }
        // Empty text gives a zero-height rectangle at the original top, whatever the vertical
        // alignment.
        if (content.empty()) top = rect->top;
        *rect = RECT{left, top, right, top + (content.empty() ? 0 : blockHeight)};
        record();
        return result;
    }
    record();
    if (content.empty()) return 0;

    // Only this layer's Sprite can take queued quads; a foreign sprite draws nothing, and a null
    // one uses a sprite this font creates on first need.
    Sprite* s = dynamic_cast<Sprite*>(sprite);
    if (!s) {
        if (sprite) return 0;  // not one of ours
        if (!ownSprite_) {
            ID3DXSprite* made = nullptr;
            if (FAILED(D3DXCreateSprite(device_.Get(), &made))) return 0;
            ownSprite_.Reset(made);
            made->Release();
        }
        s = static_cast<Sprite*>(ownSprite_.Get());
    }
    // If the caller already began the sprite, the quads join its batch and appear at its End;
    // otherwise this call begins and ends it itself.
    bool ownBegin = !s->IsBegun();
    if (ownBegin && FAILED(s->BeginQuiet(D3DXSPRITE_ALPHABLEND))) return 0;
    int y = top;
    for (const Line& line : layout.lines) {
        int x = lineLeft(line);
        // Empty lines draw nothing but still advance y by one line height.
        const LineTexture* lt = line.utf8.empty() ? nullptr : TextureFor(line.utf8);
        if (lt) {
            RECT dest{x, y, x + lt->width, y + lt->height};
            // Clips the quad to the rectangle and shifts the source by the same amount: a line at
            // x 10 with rect.left 20 gets source.left 10.
            if (!(format & DT_NOCLIP)) {
                dest.left = std::max(dest.left, rect->left);
                dest.top = std::max(dest.top, rect->top);
                dest.right = std::min(dest.right, rect->right);
                dest.bottom = std::min(dest.bottom, rect->bottom);
            }
            if (dest.left < dest.right && dest.top < dest.bottom) {
                RECT source{dest.left - x, dest.top - y, dest.right - x, dest.bottom - y};
                D3DXVECTOR3 position((float)dest.left, (float)dest.top, 0.0f);
                // Queue rather than Draw, so no separate sprite call is recorded for the font's
                // quads.
                s->Queue(static_cast<Texture*>(lt->texture.Get()), &source, nullptr, &position, colour);
            }
        }
        y += lineHeight_;
    }
    if (ownBegin) s->EndQuiet();
    return result;
}

}  // namespace

}  // namespace platform::d3d

// Width, mip levels, character set, precision, quality and pitch arguments are ignored; only
// height, weight, italic and face matter.
HRESULT D3DXCreateFontW(IDirect3DDevice9* device, INT height, UINT, UINT weight, UINT, BOOL italic, DWORD, DWORD, DWORD,
                        DWORD, LPCWSTR faceName, ID3DXFont** font) {
    if (!font) return D3DERR_INVALIDCALL;
    *font = nullptr;
    platform::d3d::Device* d = platform::d3d::AsDevice(device);
    if (!d) return D3DERR_INVALIDCALL;
    return platform::d3d::Font::Create(d, height, weight, italic, faceName, font);
}
