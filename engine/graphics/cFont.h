#pragma once
// A font by integer id. Its pixel height follows the back-buffer width (a size means pixels on an
// 800-pixel-wide screen); it places text from a rectangle in world units and draws through the shared
// D3DX sprite. A transform, a second matrix and a filter may be set for the next draw only.
#include <list>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"

#include "engine/core/cWalkSafeList.h"
#include "engine/graphics/iDeviceResource.h"

class cD3DXSprite;

class cFont : public iDeviceResource {
public:
    static constexpr int FACE_SIZE = 128;

    // An empty font, appended to the font list; the first one also makes the shared sprite.
    cFont();
    // Releases the D3DX font and takes every font with this id out of the list.
    ~cFont() override;
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    void OnLostDevice() override;
    void Release() override;
    void OnResetDevice() override;

    // (Re)creates the D3DX font: height = render width x 0.00125 x size, truncated.
    void Create(int id, int size, const wchar_t* face, bool italic);

    // Draws text into the box whose top-left corner is (x, y) in world units; returns the pixel
    // rectangle (the computed one with DT_CALCRECT, which draws nothing). Without a D3DX font nothing
    // is drawn and (1, 1, 1, 1) comes back.
    RECT DrawText(const wchar_t* text, float x, float y, float width, float height, DWORD format,
                  D3DCOLOR colour, bool snap);

    // For the next draw only.
    void SetTransform(const D3DXMATRIX* transform, bool usePivot, const D3DXVECTOR2& pivot);
    void SetPostTransform(const D3DXMATRIX* postTransform);
    void SetFilter(int filter);

    int GetId() const { return m_id; }
    int GetSize() const { return m_size; }
    const wchar_t* GetFace() const { return m_face; }
    bool IsItalic() const { return m_italic; }
    ID3DXFont* GetD3DXFont() const { return m_font; }
    const D3DXMATRIX& GetProjection() const { return m_projection; }

    // The first font of the list with the id, or null.
    static cFont* FindById(int id);
    // Create again, with its own stored values, every font that has a D3DX font.
    static void RecreateAll();
    // The shared sprite (null before the first font).
    static cD3DXSprite* GetSharedSprite();
    // Called by a dying sprite: when it is the shared one, the next font makes a new one.
    static void ForgetSharedSprite(const cD3DXSprite* sprite);
    // The fixed 800x600 top-left-origin projection used for text in the pillarbox mode.
    static const D3DXMATRIX& GetTextProjection();

private:
    void ClearOneDrawSettings();

    ID3DXFont* m_font = nullptr;
    D3DXMATRIX m_projection;
    int m_size = 0;
    wchar_t m_face[FACE_SIZE] = {};
    bool m_italic = false;
    int m_id = 0;
    const D3DXMATRIX* m_transform = nullptr;
    const D3DXMATRIX* m_postTransform = nullptr;
    D3DXMATRIX m_workMatrix;
    D3DXVECTOR2 m_pivot{0.0f, 0.0f};
    bool m_usePivot = false;
    int m_filter = 2;
};

// Every font in creation order (fonts join and leave it themselves).
extern cWalkSafeList<cFont*> g_fontList;
