// The D3DX sprite: screen-space textured quads queued between Begin and End, drawn with the device
// states of the moment they are flushed; End puts every device state back as it was at Begin.
#include "platform/d3d_internal_sprite.h"

namespace platform::d3d {

// The transform starts as identity, so quads are placed at their positions untouched.
Sprite::Sprite(Device* device) : device_(device) { D3DXMatrixIdentity(&transform_); }

// Adds a reference for the caller, which must release it.
HRESULT Sprite::GetDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = device_.Get();
    device_->AddRef();
    return D3D_OK;
}

HRESULT Sprite::GetTransform(D3DXMATRIX* transform) {
    if (!transform) return D3DERR_INVALIDCALL;
    *transform = transform_;
    return D3D_OK;
}

// Affects only quads queued afterwards, since each queued item keeps a copy of the transform at
// that moment.
HRESULT Sprite::SetTransform(const D3DXMATRIX* transform) {
    if (!transform) return D3DERR_INVALIDCALL;
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::SpriteSetTransform};
        c.matrix = *transform;
        Record(std::move(c));
    }
    transform_ = *transform;
    return D3D_OK;
}

// The recorded forms wrap the Quiet ones, which the font calls so its own drawing is not recorded
// as sprite calls.
HRESULT Sprite::Begin(DWORD flags) {
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::SpriteBegin};
        c.value = flags;
        c.object = this;
        Record(std::move(c));
    }
    return BeginQuiet(flags);
}

// A second Begin without End fails; the state snapshot is taken before any change here so End
// restores the caller's values.
HRESULT Sprite::BeginQuiet(DWORD flags) {
    Device* d = OwnDevice();
    if (begun_ || !d) return D3DERR_INVALIDCALL;
    if (!(flags & D3DXSPRITE_DONOTSAVESTATE)) saved_ = d->State();
    flags_ = flags;
    begun_ = true;
    items_.clear();
    DeviceState& s = d->State();
    // Viewport pixels map to clip space with a half-pixel shift: for width 640, x 0.5 maps to -1
    // and x 640.5 to +1, and y 0.5 to the top (+1).
    if (!(flags & D3DXSPRITE_OBJECTSPACE)) {
        // Screen space: sprite coordinates are viewport pixels, pixel (0, 0) covering [0, 1) with
        // Direct3D's half-pixel rule folded into the projection.
        D3DXMATRIX identity, projection;
        D3DXMatrixIdentity(&identity);
        float w = (float)s.viewport.Width, h = (float)s.viewport.Height;
        D3DXMatrixOrthoOffCenterLH(&projection, 0.5f, w + 0.5f, h + 0.5f, 0.5f, 0.0f, 1.0f);
        s.world = identity;
        s.view = identity;
        s.projection = projection;
    }
    if (!(flags & D3DXSPRITE_DONOTMODIFY_RENDERSTATE)) {
        // With blending on, the alpha test with reference 0 and GREATER also skips fully
        // transparent texels.
        bool blend = (flags & D3DXSPRITE_ALPHABLEND) != 0;
        s.renderStates[D3DRS_ALPHABLENDENABLE] = blend;
        s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
        s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
        s.renderStates[D3DRS_ALPHATESTENABLE] = blend;
        s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
        s.renderStates[D3DRS_ALPHAREF] = 0;
        s.renderStates[D3DRS_CULLMODE] = D3DCULL_NONE;
        s.renderStates[D3DRS_LIGHTING] = FALSE;
        s.renderStates[D3DRS_ZENABLE] = FALSE;
        s.samplerStates[D3DSAMP_ADDRESSU] = D3DTADDRESS_CLAMP;
        s.samplerStates[D3DSAMP_ADDRESSV] = D3DTADDRESS_CLAMP;
        s.samplerStates[D3DSAMP_MAGFILTER] = D3DTEXF_LINEAR;
        s.samplerStates[D3DSAMP_MINFILTER] = D3DTEXF_LINEAR;
        s.samplerStates[D3DSAMP_MIPFILTER] = D3DTEXF_LINEAR;
        // Texture colour and alpha are multiplied by the vertex colour, so white glyph textures
        // take the drawing colour.
        s.stageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
        s.stageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s.stageStates[D3DTSS_COLORARG2] = D3DTA_DIFFUSE;
        s.stageStates[D3DTSS_ALPHAOP] = D3DTOP_MODULATE;
        s.stageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s.stageStates[D3DTSS_ALPHAARG2] = D3DTA_DIFFUSE;
    }
    // The vertex format is set even under D3DXSPRITE_DONOTMODIFY_RENDERSTATE.
    s.fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    return D3D_OK;
}

HRESULT Sprite::Draw(IDirect3DTexture9* texture, const RECT* srcRect, const D3DXVECTOR3* center,
                     const D3DXVECTOR3* position, D3DCOLOR colour) {
    if (Recorder()) {
        d3dtest::RecordedCall c{d3dtest::CallKind::SpriteDraw};
        c.object = texture;
        c.value = colour;
        c.matrix = transform_;
        if (srcRect) c.rect = *srcRect;
        Record(std::move(c));
    }
    return Queue(AsTexture(texture), srcRect, center, position, colour);
}

// Needs an open Begin and a texture; a missing source rectangle means the whole texture, and the
// current transform is copied into the item.
HRESULT Sprite::Queue(Texture* texture, const RECT* srcRect, const D3DXVECTOR3* center, const D3DXVECTOR3* position,
                      D3DCOLOR colour) {
    if (!begun_ || !texture) return D3DERR_INVALIDCALL;
    Item item;
    item.texture.Reset(texture);
    item.source = srcRect ? *srcRect : RECT{0, 0, (LONG)texture->Width(), (LONG)texture->Height()};
    item.center = center ? *center : D3DXVECTOR3(0, 0, 0);
    item.position = position ? *position : D3DXVECTOR3(0, 0, 0);
    item.colour = colour;
    item.transform = transform_;
    items_.push_back(std::move(item));
    return D3D_OK;
}

// On a lost device the queued items are dropped and success is returned.
HRESULT Sprite::Flush() {
    Device* d = OwnDevice();
    if (!begun_ || !d) return D3DERR_INVALIDCALL;
    if (d->IsLost()) {
        items_.clear();
        return D3D_OK;
    }
    DeviceState& s = d->State();
    size_t i = 0;
    while (i < items_.size()) {
        // Consecutive quads of one texture go in one draw.
        IDirect3DBaseTexture9* texture = items_[i].texture.Get();
        vertices_.clear();
        // Only neighbouring items are batched: textures queued as A, B, A give three draws.
        for (; i < items_.size() && items_[i].texture.Get() == texture; ++i) {
            const Item& it = items_[i];
            auto* t = static_cast<Texture*>(texture);
            float tw = (float)t->Width(), th = (float)t->Height();
            float w = (float)(it.source.right - it.source.left), h = (float)(it.source.bottom - it.source.top);
            // Pixel edges become texture coordinates: source.left 10 on a 100-wide texture gives
            // u0 0.1.
            float u0 = (float)it.source.left / tw, u1 = (float)it.source.right / tw;
            float v0 = (float)it.source.top / th, v1 = (float)it.source.bottom / th;
            auto corner = [&](float x, float y, float u, float v) {
                // Local corner minus center plus position, then through the item's transform; z is
                // position.z - center.z.
                D3DXVECTOR3 p(x - it.center.x + it.position.x, y - it.center.y + it.position.y,
                              it.position.z - it.center.z);
                D3DXVECTOR3 q;
                D3DXVec3TransformCoord(&q, &p, &it.transform);
                // rhw is 1 in every vertex.
                return SourceVertex{q.x, q.y, q.z, 1.0f, it.colour, u, v};
            };
            SourceVertex tl = corner(0, 0, u0, v0), tr = corner(w, 0, u1, v0);
            SourceVertex bl = corner(0, h, u0, v1), br = corner(w, h, u1, v1);
            // The engine's own order (diagonal top-left to bottom-right): renderers copy such quads exactly.
            for (const SourceVertex& v : {bl, tl, br, br, tl, tr}) vertices_.push_back(v);
        }
        // The texture goes into the device state, which End restores unless
        // D3DXSPRITE_DONOTSAVESTATE was given.
        s.texture.Reset(texture);
        d->DrawTriangles(vertices_.data(), vertices_.size(), false);
    }
    items_.clear();
    return D3D_OK;
}

HRESULT Sprite::End() {
    if (Recorder()) Record({d3dtest::CallKind::SpriteEnd});
    return EndQuiet();
}

// Draws what is still queued, then restores the whole state saved at Begin.
HRESULT Sprite::EndQuiet() {
    Device* d = OwnDevice();
    if (!begun_ || !d) return D3DERR_INVALIDCALL;
    Flush();
    begun_ = false;
    if (!(flags_ & D3DXSPRITE_DONOTSAVESTATE)) {
        // Everything changed since Begin goes back, also what the caller set in between.
        d->State() = saved_;
        // Clears the snapshot's texture and stream once they are copied back, so it keeps no
        // reference to them until the next Begin.
        saved_.texture.Reset();
        saved_.stream.Reset();
    }
    return D3D_OK;
}

}  // namespace platform::d3d

// *sprite is cleared first, so every failure leaves null.
HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (!sprite) return D3DERR_INVALIDCALL;
    *sprite = nullptr;
    platform::d3d::Device* d = platform::d3d::AsDevice(device);
    if (!d) return D3DERR_INVALIDCALL;
    *sprite = new platform::d3d::Sprite(d);
    return D3D_OK;
}
