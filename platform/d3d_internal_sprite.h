#pragma once
// Inside of the D3DX sprite, shared with the D3DX font that draws its glyphs through it.
#include "platform/d3d_internal.h"

namespace platform::d3d {

class Sprite final : public ID3DXSprite {
public:
    D3DLAYER_REFCOUNT
    explicit Sprite(Device* device);

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetTransform(D3DXMATRIX* transform) override;
    HRESULT SetTransform(const D3DXMATRIX* transform) override;
    HRESULT Begin(DWORD flags) override;
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* srcRect, const D3DXVECTOR3* center,
                 const D3DXVECTOR3* position, D3DCOLOR colour) override;
    HRESULT Flush() override;
    HRESULT End() override;
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

    // The same as Begin, End and Draw without recording (the font's own use).
    HRESULT BeginQuiet(DWORD flags);
    HRESULT EndQuiet();
    HRESULT Queue(Texture* texture, const RECT* srcRect, const D3DXVECTOR3* center, const D3DXVECTOR3* position,
                  D3DCOLOR colour);
    bool IsBegun() const { return begun_; }
    Device* OwnDevice() const { return device_.Get() ? AsDevice(device_.Get()) : nullptr; }

private:
    ~Sprite() = default;
    struct Item {
        Ref<IDirect3DBaseTexture9> texture;
        RECT source;
        D3DXVECTOR3 center, position;
        D3DCOLOR colour;
        D3DXMATRIX transform;
    };
    Ref<IDirect3DDevice9> device_;
    D3DXMATRIX transform_;
    bool begun_ = false;
    DWORD flags_ = 0;
    DeviceState saved_;
    std::vector<Item> items_;
    std::vector<SourceVertex> vertices_;
};

}  // namespace platform::d3d
