#pragma once
// A plain SDL renderer beside the Direct3D layer, for programs that measure the layer against SDL
// itself (bench/). Test seam: the game never uses it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::d3dtest {

// A vertex in target pixels (pixel centres at .5), laid out as SDL's own so that a batch reaches SDL
// without conversion.
struct DirectVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// A software renderer on a hidden window of its own, drawing into a target texture of that size
// that is copied to the window, or (toWindow) straight into the window.
class DirectRenderer {
public:
    DirectRenderer(int width, int height, bool toWindow = false);
    ~DirectRenderer();
    DirectRenderer(const DirectRenderer&) = delete;
    DirectRenderer& operator=(const DirectRenderer&) = delete;

    bool IsReady() const;
    // A texture from a PNG or JPG file, alpha-blended; -1 when it cannot be read.
    int LoadTexture(const std::string& path);
    // One line of text rendered white into a texture, with its size; -1 on failure.
    int TextTexture(const std::string& fontFile, int pointSize, const std::string& utf8, int* width, int* height);

    // Makes the target (or the window) current and clears it to opaque black.
    void BeginFrame();
    // One SDL_RenderGeometry call; additive or normal blending, linear or nearest sampling.
    void DrawTriangles(int texture, bool additive, bool linear, const std::vector<DirectVertex>& vertices);
    // Copies a whole texture into a rectangle of the target.
    void Copy(int texture, int x, int y, int width, int height);
    // Copies the target to the window (when there is one) and presents it.
    void EndFrame();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes a picture file and frees it again: the cost of decoding alone. False when unreadable.
bool DecodePictureFile(const std::string& path);

}  // namespace platform::d3dtest
