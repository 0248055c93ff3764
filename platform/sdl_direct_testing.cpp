// A plain SDL software renderer for measuring the Direct3D layer against SDL itself.
#include "platform/sdl_direct_testing.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <map>
#include <utility>

namespace platform::d3dtest {

// These asserts let DrawTriangles hand a DirectVertex array to SDL_RenderGeometry through a plain
// pointer cast. If a field of DirectVertex is added or reordered, the build stops here instead of
// passing garbled vertices.
static_assert(sizeof(DirectVertex) == sizeof(SDL_Vertex), "DirectVertex mirrors SDL_Vertex");
static_assert(offsetof(DirectVertex, r) == offsetof(SDL_Vertex, color), "DirectVertex mirrors SDL_Vertex");
static_assert(offsetof(DirectVertex, u) == offsetof(SDL_Vertex, tex_coord), "DirectVertex mirrors SDL_Vertex");

// Texture handles given to callers are indices into textures. Entries are never removed before
// destruction, so a handle stays valid for the renderer's life. fonts caches one open font per
// file and point size. ttf records that TTF_Init succeeded, so the destructor calls TTF_Quit just
// once.
struct DirectRenderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::vector<SDL_Texture*> textures;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    bool ttf = false;
    bool toWindow = false;

    // A handle from a failed load (-1), or any index out of range, gives null, which callers treat
    // as no texture.
    SDL_Texture* At(int index) const {
        return index >= 0 && (size_t)index < textures.size() ? textures[(size_t)index] : nullptr;
    }
    int Keep(SDL_Texture* texture) {
        if (!texture) return -1;
        textures.push_back(texture);
        return (int)textures.size() - 1;
    }
};

// Each failed step returns early and leaves the later members null. IsReady then stays false, and
// every other method does nothing or returns -1. Drawing into a target texture needs
// SDL_RENDERER_TARGETTEXTURE.
DirectRenderer::DirectRenderer(int width, int height, bool toWindow) : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    impl_->window = SDL_CreateWindow("direct", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (!impl_->window) return;
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!impl_->renderer) return;
    impl_->toWindow = toWindow;
    if (!toWindow)
        impl_->target =
            SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
}

// Textures and fonts are released before TTF_Quit and before the renderer that made them; the
// window goes last.
DirectRenderer::~DirectRenderer() {
    for (SDL_Texture* t : impl_->textures) SDL_DestroyTexture(t);
    for (auto& [key, font] : impl_->fonts) TTF_CloseFont(font);
    if (impl_->ttf) TTF_Quit();
    if (impl_->target) SDL_DestroyTexture(impl_->target);
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
}

// In window mode no target texture exists, so the renderer alone decides whether drawing can go
// ahead.
bool DirectRenderer::IsReady() const { return impl_->toWindow ? impl_->renderer != nullptr : impl_->target != nullptr; }

int DirectRenderer::LoadTexture(const std::string& path) {
    if (!IsReady()) return -1;
    SDL_Texture* texture = IMG_LoadTexture(impl_->renderer, path.c_str());
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return impl_->Keep(texture);
}

int DirectRenderer::TextTexture(const std::string& fontFile, int pointSize, const std::string& utf8, int* width,
                                int* height) {
    if (!IsReady()) return -1;
    if (!impl_->ttf) {
        if (TTF_Init() != 0) return -1;
        impl_->ttf = true;
    }
    // When opening fails, operator[] leaves a null entry behind, so a later call with the same
    // file and size tries to open it again.
    TTF_Font*& font = impl_->fonts[{fontFile, pointSize}];
    if (!font) font = TTF_OpenFont(fontFile.c_str(), pointSize);
    if (!font) return -1;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return -1;
    // The size is written before the texture is made, so it is set even when texture creation
    // fails and -1 is returned.
    if (width) *width = surface->w;
    if (height) *height = surface->h;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(impl_->renderer, surface);
    SDL_FreeSurface(surface);
    return impl_->Keep(texture);
}

void DirectRenderer::BeginFrame() {
    if (!IsReady()) return;
    // In window mode target is null, and a null render target selects the window itself.
    SDL_SetRenderTarget(impl_->renderer, impl_->target);
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer);
}

void DirectRenderer::DrawTriangles(int texture, bool additive, bool linear, const std::vector<DirectVertex>& vertices) {
    // A bad texture handle gives null here, and the triangles are then drawn with their vertex
    // colours alone.
    SDL_Texture* t = impl_->At(texture);
    if (!IsReady() || vertices.empty()) return;
    if (t) {
        // The blend and scale modes stay set on the texture after this call, and Copy uses them
        // too.
        SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    SDL_RenderGeometry(impl_->renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       (int)vertices.size(), nullptr, 0);
}

void DirectRenderer::Copy(int texture, int x, int y, int width, int height) {
    SDL_Texture* t = impl_->At(texture);
    if (!IsReady() || !t) return;
    SDL_Rect rect{x, y, width, height};
    SDL_RenderCopy(impl_->renderer, t, nullptr, &rect);
}

void DirectRenderer::EndFrame() {
    if (!IsReady()) return;
    // In target mode the target texture is stretched over the whole window before presenting.
    if (impl_->target) {
        SDL_SetRenderTarget(impl_->renderer, nullptr);
        SDL_RenderCopy(impl_->renderer, impl_->target, nullptr, nullptr);
    }
    SDL_RenderPresent(impl_->renderer);
}

bool DecodePictureFile(const std::string& path) {
    // The surface is freed at once, so only the decoding work is measured.
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) return false;
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace platform::d3dtest
