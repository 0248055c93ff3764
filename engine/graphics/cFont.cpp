#include "engine/graphics/cFont.h"

#include <cmath>
#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/core/cWalkSafeList.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cD3DXSprite.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/resourceManager.h"

namespace {
cD3DXSprite* g_sharedSprite = nullptr;

// Pixel (0, 0) at the top-left corner, with Direct3D's half-pixel shift, over the 800x600 back buffer:
// in the pillarbox mode text is squeezed into the viewport exactly like the sprites.
D3DXMATRIX BuildTextProjection() {
    D3DXMATRIX m;
    D3DXMatrixOrthoLH(&m, 800.0f, 600.0f, 0.0f, 1.0f);
    m._22 = -m._22;
    m._41 = -1.00125f;
    m._42 = 1.001667f;
    return m;
}

D3DXMATRIX Translation(float x, float y) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, 0.0f);
    return m;
}

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

float Snap(float value, bool snap) { return snap ? std::trunc(value) : value; }
}  // namespace

const D3DXMATRIX& cFont::GetTextProjection() {
    static const D3DXMATRIX projection = BuildTextProjection();
    return projection;
}

cD3DXSprite* cFont::GetSharedSprite() { return g_sharedSprite; }

void cFont::ForgetSharedSprite(const cD3DXSprite* sprite) {
    if (g_sharedSprite == sprite) g_sharedSprite = nullptr;
}

cFont::cFont() : m_projection(Identity()), m_workMatrix(Identity()) {
    g_fontList.PushBack(this);
    // The first font makes the sprite that every font draws through (again after a rebuilt manager).
    if (!g_sharedSprite) g_sharedSprite = resourceManager::Instance()->CreateD3DXSprite();
    GetTextProjection();
}

cFont::~cFont() {
    Release();
    // Ids name fonts: every entry under this id leaves the list (a second font made under the same id
    // goes with it; it stays alive, owned by the resource manager, but is no longer found).
    const int id = m_id;
    g_fontList.RemoveIf([this, id](cFont* font) { return font == this || font->m_id == id; });
}

void cFont::OnLostDevice() {
    if (m_font) m_font->OnLostDevice();
}

void cFont::Release() {
    if (m_font) {
        m_font->Release();
        m_font = nullptr;
    }
}

void cFont::OnResetDevice() {
    if (m_font) m_font->OnResetDevice();
    // The back buffer may have a new width, which sets the pixel height.
    Create(m_id, m_size, m_face, m_italic);
}

void cFont::Create(int id, int size, const wchar_t* face, bool italic) {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    if (!graphics->IsInitialized()) {
        LogError("cFont", 99);
        return;
    }
    m_id = id;
    Release();
    m_italic = italic;
    m_size = size;
    // Through a copy: the face may be our own.
    wchar_t copy[FACE_SIZE] = {};
    if (face) wcsncpy(copy, face, FACE_SIZE - 1);
    wmemcpy(m_face, copy, FACE_SIZE);

    IDirect3DDevice9* device = graphics->GetDevice();
    const INT height =
        static_cast<INT>(static_cast<float>(graphics->GetRenderSize().Width) * 0.00125f * static_cast<float>(size));
    if (FAILED(D3DXCreateFontW(device, height, 0, FW_NORMAL, 1, italic ? TRUE : FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_face, &m_font)) ||
        !m_font) {
        m_font = nullptr;
        LogError("cFont", 123);
    }

    D3DMATRIX projection{};
    if (!device || FAILED(device->GetTransform(D3DTS_PROJECTION, &projection)))
        LogError("cFont", 129);
    else
        m_projection = projection;
}

void cFont::SetTransform(const D3DXMATRIX* transform, bool usePivot, const D3DXVECTOR2& pivot) {
    m_transform = transform;
    m_usePivot = usePivot;
    m_pivot = pivot;
}

void cFont::SetPostTransform(const D3DXMATRIX* postTransform) { m_postTransform = postTransform; }

void cFont::SetFilter(int filter) { m_filter = filter; }

void cFont::ClearOneDrawSettings() {
    m_filter = D3DTEXF_LINEAR;
    m_transform = nullptr;
    m_postTransform = nullptr;
    m_usePivot = false;
}

RECT cFont::DrawText(const wchar_t* text, float x, float y, float width, float height, DWORD format,
                     D3DCOLOR colour, bool snap) {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    const UINT renderWidth = graphics->GetRenderSize().Width;
    const UINT renderHeight = graphics->GetRenderSize().Height;
    const float w = static_cast<float>(renderWidth);
    const float h = static_cast<float>(renderHeight);
    const float p11 = m_projection._11;
    const float p22 = m_projection._22;

    // 1. The box's pixel edges.
    const float left = w * (x * p11 + 1.0f) / 2.0f;
    const float top = h / 2.0f - h * p22 * y / 2.0f;
    const float right = w * ((x + width) * p11 + 1.0f) / 2.0f;
    const float bottom = h / 2.0f - h * p22 * (y - height) / 2.0f;

    // 2. Nothing to draw with.
    if (!m_font) return RECT{1, 1, 1, 1};

    // 3. Rectangle and sprite transform.
    RECT rect;
    D3DXMATRIX transform = Identity();
    if (!m_transform && !m_postTransform) {
        rect = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                    static_cast<LONG>(bottom)};
    } else {
        // Laid out around the origin, then moved into place by the transform.
        float cx = (left + right) / 2.0f;
        float cy = (top + bottom) / 2.0f;
        rect = RECT{static_cast<LONG>(left - cx), static_cast<LONG>(top - cy), static_cast<LONG>(right - cx),
                    static_cast<LONG>(bottom - cy)};
        if (m_transform && m_usePivot) {
            D3DXVECTOR2 pivot;
            WorldToPixel(m_pivot, &pivot, renderWidth, renderHeight, m_projection);
            float dx = Snap(cx - pivot.x, snap);
            float dy = Snap(cy - pivot.y, snap);
            float px = Snap(pivot.x, snap);
            float py = Snap(pivot.y, snap);
            transform = Translation(dx, dy) * (*m_transform) * Translation(px, py);
        } else if (m_transform) {
            transform = (*m_transform) * Translation(Snap(cx, snap), Snap(cy, snap));
        } else {
            transform = Translation(Snap(cx, snap), Snap(cy, snap));
        }
        if (m_postTransform) transform = (*m_postTransform) * transform;
    }
    m_workMatrix = transform;

    // 4.-8. Through the shared sprite, whose End puts back every state changed since Begin.
    IDirect3DDevice9* device = graphics->GetDevice();
    ID3DXSprite* sprite = g_sharedSprite ? g_sharedSprite->GetSprite() : nullptr;
    if (sprite) {
        sprite->SetTransform(&m_workMatrix);
        sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
    }
    const bool pillarbox = graphics->GetWidescreenMode() == 1;
    if (device && pillarbox) device->SetTransform(D3DTS_PROJECTION, &GetTextProjection());
    const bool ownFilter = m_filter != D3DTEXF_LINEAR;
    if (device && ownFilter) {
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, static_cast<DWORD>(m_filter));
        device->SetSamplerState(0, D3DSAMP_MINFILTER, static_cast<DWORD>(m_filter));
    }
    m_font->DrawTextW(sprite, text ? text : L"", -1, &rect, format, colour);
    if (sprite) {
        sprite->End();
    } else if (device) {
        // Without the shared sprite nobody else restores what we changed.
        if (pillarbox) device->SetTransform(D3DTS_PROJECTION, &graphics->GetProjection());
        if (ownFilter) {
            device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        }
    }

    // 9.-10.
    ClearOneDrawSettings();
    return rect;
}

cFont* cFont::FindById(int id) {
    cFont** found = g_fontList.FindIf([id](cFont* font) { return font->GetId() == id; });
    return found ? *found : nullptr;
}

void cFont::RecreateAll() {
    g_fontList.ForEach([](cFont* font) {
        if (font->m_font) font->Create(font->m_id, font->m_size, font->m_face, font->m_italic);
    });
}
