#pragma once
// The frame's draw queue. GUI components fill SpriteDrawEntry records and submit them; Render turns
// every picture entry into a quad in front of the camera, writes the frame's quads into one vertex
// buffer and draws them in submission order, one draw call per run of entries with equal states.
// A text entry breaks the run and draws itself at its place.
#include "platform/d3d9.h"
#include "platform/d3dx9.h"

#include "engine/graphics/iDeviceResource.h"

class cTexture;
class cText;

// The state fields hold Direct3D's numbers (address 1 wrap / 3 clamp, blend 2 one / 5 source alpha /
// 6 inverse source alpha, colour op 1 disable / 3 select arg 2 / 4 modulate, argument 0 diffuse /
// 2 texture, filter 1 point / 2 linear), as game code and data pass them.
struct SpriteDrawEntry {
    int layer = -1;                  // only selects entries for the zoom
    cText* text = nullptr;           // set: a text entry, every other field is ignored
    cTexture* texture = nullptr;     // g_nullTexture or an empty texture draws the plain colour
    float left = 0.0f;               // edges in world units
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    D3DXVECTOR2 uv0{0.0f, 1.0f};     // bottom-left
    D3DXVECTOR2 uv1{0.0f, 0.0f};     // top-left
    D3DXVECTOR2 uv2{1.0f, 1.0f};     // bottom-right
    D3DXVECTOR2 uv3{1.0f, 0.0f};     // top-right
    D3DCOLOR colour = 0xFFFFFFFF;    // ARGB of all four corners
    int addressMode = D3DTADDRESS_CLAMP;
    int srcBlend = D3DBLEND_SRCALPHA;
    int destBlend = D3DBLEND_INVSRCALPHA;
    int colourOp = D3DTOP_MODULATE;
    int colourArg1 = D3DTA_TEXTURE;
    int colourArg2 = D3DTA_DIFFUSE;
    const D3DXMATRIX* rotation = nullptr;  // owned by the component
    const D3DXVECTOR2* pivot = nullptr;    // rotation centre; the quad's centre when null
    int filter = D3DTEXF_LINEAR;
    // Set when the placeholder stands in for a picture: one this entry showed that was released, or
    // one that could not be loaded. The picture's name, kept for the process. A plain draw on purpose
    // leaves it null.
    const wchar_t* forgotten = nullptr;
};

// One vertex of the flexible format XYZ | DIFFUSE | TEX1.
struct SpriteVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 24, "the vertex buffer stride is 24 bytes");

class cSpriteRenderEngine : public iDeviceResource {
public:
    static constexpr DWORD FVF = 0x142;
    static constexpr int QUAD_BYTES = 6 * static_cast<int>(sizeof(SpriteVertex));
    static constexpr int ZOOM_OFF_LAYER = -100;

    struct Run {
        const SpriteDrawEntry* entry;
        int count;  // 0 marks a text entry
    };

    cSpriteRenderEngine();
    ~cSpriteRenderEngine() override;
    cSpriteRenderEngine(const cSpriteRenderEngine&) = delete;
    cSpriteRenderEngine& operator=(const cSpriteRenderEngine&) = delete;

    // The vertex buffer lives in the managed pool: nothing to do on loss or reset.
    void OnLostDevice() override {}
    void Release() override;
    void OnResetDevice() override {}

    // Room for n entries; re-creates the vertex buffer. n below 1 changes nothing.
    void Reserve(int n);
    bool HasVertexBuffer() const { return m_vertexBuffer != nullptr; }
    // Stores the entry for this frame; the capacity grows by 64 when it fills.
    void Submit(SpriteDrawEntry* entry);
    // Draws the frame's entries with the camera's eye and view matrix.
    void Render(const D3DXVECTOR3& eye, const D3DXMATRIX& view);
    // Forgets the frame's entries.
    void Clear();
    // Entries with minLayer <= layer <= maxLayer are drawn at distance scale, seen from the eye moved
    // by offset; (-100, -100, 1, (0, 0)) switches it off.
    void SetZoom(int minLayer, int maxLayer, float scale, const D3DXVECTOR2& offset);
    bool IsZoomOff() const {
        return m_zoomMinLayer == ZOOM_OFF_LAYER && m_zoomMaxLayer == ZOOM_OFF_LAYER && m_zoomScale == 1.0f &&
               m_zoomOffset.x == 0.0f && m_zoomOffset.y == 0.0f;
    }
    // Back to the states that cDirect3D9Graphics::ApplyRenderStates sets.
    void ResetStateCache();

    int GetCapacity() const { return m_capacity; }
    int GetCount() const { return m_count; }
    const SpriteDrawEntry* GetEntry(int index) const;
    // The runs of the last Render, in drawing order.
    int GetRunCount() const { return m_runCount; }
    const Run* GetRuns() const { return m_runs; }

    // Runs drawn with a named picture whose texture is gone (its load failed, or it was released and
    // not restored), and entries drawn with the placeholder that stands in for a released picture or
    // one that could not be loaded: they show their plain colour. Counted over the process, for the
    // tests' watch.
    static unsigned GetPicturesDrawnPlainCount() { return s_picturesDrawnPlain; }

    // Test seam: draws text entries through this instead of cText::Draw.
    using TextDrawHook = void (*)(cText* text);
    static void SetTextDrawHook(TextDrawHook hook);

private:
    struct StateCache {
        int addressMode;
        int srcBlend;
        int destBlend;
        int colourOp;
        int colourArg1;
        int colourArg2;
        const cTexture* texture;
        unsigned textureReleaseCount;
        int filter;
    };

    void FreeBuffers();
    bool SameStates(const SpriteDrawEntry& a, const SpriteDrawEntry& b) const;
    void BuildQuad(const SpriteDrawEntry& entry, const D3DXVECTOR3& origin, const D3DXVECTOR3& depth,
                   const D3DXVECTOR3& right, const D3DXVECTOR3& up, SpriteVertex* out) const;
    void ApplyRunStates(IDirect3DDevice9* device, const SpriteDrawEntry& first);
    void DrawText(cText* text);

    static inline unsigned s_picturesDrawnPlain = 0;

    int m_zoomMinLayer = ZOOM_OFF_LAYER;
    int m_zoomMaxLayer = ZOOM_OFF_LAYER;
    float m_zoomScale = 1.0f;
    D3DXVECTOR2 m_zoomOffset{0.0f, 0.0f};
    SpriteDrawEntry** m_entries = nullptr;
    Run* m_runs = nullptr;
    int m_runCount = 0;
    int m_capacity = 0;
    int m_count = 0;
    IDirect3DVertexBuffer9* m_vertexBuffer = nullptr;
    SpriteVertex* m_cpuVertices = nullptr;
    StateCache m_cache{};
};
