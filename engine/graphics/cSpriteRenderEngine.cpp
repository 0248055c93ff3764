/*
 * Collects the frame's entry pointers and draws them in Render. Each picture entry becomes six
 * CPU-side vertices, and consecutive entries with equal states form a run. All of the frame's
 * quads are copied into the managed vertex buffer under one lock, and each run gets one
 * DrawPrimitive. Text entries become runs of count 0 and draw in their place between the quad
 * runs. ApplyRunStates sets only the device states that differ from m_cache, so the cache must
 * match the device's real states or a needed state is skipped.
 */
#include "engine/graphics/cSpriteRenderEngine.h"

#include <algorithm>
#include <cstring>

#include "engine/core/cLogger.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cText.h"

namespace {
// Entries added each time Submit fills the array.
constexpr int kGrowth = 64;
cSpriteRenderEngine::TextDrawHook g_textDrawHook = nullptr;

// A point at offset (x, y) along the camera's right and up axes on the plane one depth vector in
// front of origin; a zoom-scaled depth moves that plane nearer or farther.
D3DXVECTOR3 Place(const D3DXVECTOR3& origin, const D3DXVECTOR3& depth, const D3DXVECTOR3& right,
                  const D3DXVECTOR3& up, float x, float y) {
    return origin + depth + right * x + up * y;
}
}  // namespace

void cSpriteRenderEngine::SetTextDrawHook(TextDrawHook hook) { g_textDrawHook = hook; }

cSpriteRenderEngine::cSpriteRenderEngine() { ResetStateCache(); }

cSpriteRenderEngine::~cSpriteRenderEngine() {
    FreeBuffers();
    delete[] m_entries;
    m_entries = nullptr;
}

// The entry array is left alone so that Reserve can copy it into the new one.
void cSpriteRenderEngine::FreeBuffers() {
    delete[] m_cpuVertices;
    m_cpuVertices = nullptr;
    Release();
    delete[] m_runs;
    m_runs = nullptr;
    m_runCount = 0;
}

void cSpriteRenderEngine::Release() {
    if (m_vertexBuffer) {
        m_vertexBuffer->Release();
        m_vertexBuffer = nullptr;
    }
}

// Entry pointers are carried over, but the vertex buffer, CPU vertices and runs are made anew and
// hold nothing, with m_runCount 0 until the next Render.
void cSpriteRenderEngine::Reserve(int n) {
    if (n < 1) {
        LogError("cSpriteRenderEngine", 44);
        return;
    }
    FreeBuffers();

    // The old array is freed and the count kept within the new capacity, so no slot past the end
    // is ever read.
    SpriteDrawEntry** entries = new SpriteDrawEntry*[n]();
    // Growing copies every old pointer; shrinking drops the tail.
    if (m_entries) std::copy(m_entries, m_entries + std::min(m_capacity, n), entries);
    delete[] m_entries;
    m_entries = entries;
    m_count = std::min(m_count, n);

    m_capacity = n;
    IDirect3DDevice9* device = resourceManager::Instance()->GetDevice();
    // A failed buffer still leaves the capacity and CPU arrays; Render then builds runs but draws
    // only text entries.
    if (!device || FAILED(device->CreateVertexBuffer(static_cast<UINT>(n * QUAD_BYTES), 0, FVF, D3DPOOL_MANAGED,
                                                     &m_vertexBuffer, nullptr))) {
        m_vertexBuffer = nullptr;
        LogError("cSpriteRenderEngine", 80);
    }
    // Six vertices per quad: two triangles that repeat two corners.
    m_cpuVertices = new SpriteVertex[static_cast<size_t>(n) * 6];
    m_runs = new Run[n]();
}

void cSpriteRenderEngine::Submit(SpriteDrawEntry* entry) {
    // Before the first Reserve the capacity is 0 and every entry is dropped.
    if (m_count >= m_capacity) return;
    m_entries[m_count++] = entry;
    // Growing when the last slot fills keeps a free slot for the next Submit; e.g. capacity 64
    // reaches count 64 and becomes 128.
    if (m_count == m_capacity) Reserve(m_capacity + kGrowth);
}

void cSpriteRenderEngine::Clear() {
    m_count = 0;
    if (m_entries) std::fill(m_entries, m_entries + m_capacity, nullptr);
}

void cSpriteRenderEngine::SetZoom(int minLayer, int maxLayer, float scale, const D3DXVECTOR2& offset) {
    m_zoomMinLayer = minLayer;
    m_zoomMaxLayer = maxLayer;
    m_zoomScale = scale;
    m_zoomOffset = offset;
}

// A null texture makes the first textured run call SetTexture; the release count is snapshotted so
// later releases are noticed.
void cSpriteRenderEngine::ResetStateCache() {
    m_cache.addressMode = D3DTADDRESS_CLAMP;
    m_cache.srcBlend = D3DBLEND_SRCALPHA;
    m_cache.destBlend = D3DBLEND_INVSRCALPHA;
    m_cache.colourOp = D3DTOP_MODULATE;
    m_cache.colourArg1 = D3DTA_TEXTURE;
    m_cache.colourArg2 = D3DTA_DIFFUSE;
    m_cache.texture = nullptr;
    m_cache.textureReleaseCount = cTexture::GetReleaseCount();
    m_cache.filter = D3DTEXF_LINEAR;
}

const SpriteDrawEntry* cSpriteRenderEngine::GetEntry(int index) const {
    if (!m_entries || index < 0 || index >= m_count) return nullptr;
    return m_entries[index];
}

// Filter is not compared, so every quad of a run is sampled with the first entry's filter.
bool cSpriteRenderEngine::SameStates(const SpriteDrawEntry& a, const SpriteDrawEntry& b) const {
    return a.texture == b.texture && a.addressMode == b.addressMode && a.srcBlend == b.srcBlend &&
           a.destBlend == b.destBlend && a.colourOp == b.colourOp && a.colourArg1 == b.colourArg1 &&
           a.colourArg2 == b.colourArg2;
}

void cSpriteRenderEngine::BuildQuad(const SpriteDrawEntry& e, const D3DXVECTOR3& origin, const D3DXVECTOR3& depth,
                                    const D3DXVECTOR3& right, const D3DXVECTOR3& up, SpriteVertex* out) const {
    // Each corner is origin + depth + right*x + up*y; e.g. left -1, bottom -1 gives origin + depth
    // - right - up.
    D3DXVECTOR3 bottomLeft = Place(origin, depth, right, up, e.left, e.bottom);
    D3DXVECTOR3 topLeft = Place(origin, depth, right, up, e.left, e.top);
    D3DXVECTOR3 bottomRight = Place(origin, depth, right, up, e.right, e.bottom);
    D3DXVECTOR3 topRight = Place(origin, depth, right, up, e.right, e.top);

    // Corners turn about the pivot, or the quad's centre, by applying the matrix to each corner's
    // offset from that point in world space.
    if (e.rotation) {
        float cx = e.pivot ? e.pivot->x : (e.left + e.right) * 0.5f;
        float cy = e.pivot ? e.pivot->y : (e.top + e.bottom) * 0.5f;
        D3DXVECTOR3 centre = Place(origin, depth, right, up, cx, cy);
        for (D3DXVECTOR3* corner : {&bottomLeft, &topLeft, &bottomRight, &topRight}) {
            D3DXVECTOR3 relative = *corner - centre;
            D3DXVECTOR3 turned;
            D3DXVec3TransformCoord(&turned, &relative, e.rotation);
            *corner = turned + centre;
        }
    }

    auto vertex = [&e](const D3DXVECTOR3& p, const D3DXVECTOR2& uv) {
        return SpriteVertex{p.x, p.y, p.z, e.colour, uv.x, uv.y};
    };
    // Triangles (bottom-left, top-left, bottom-right) and (bottom-right, top-left, top-right)
    // share the diagonal, so vertices 3 and 4 repeat 2 and 1.
    out[0] = vertex(bottomLeft, e.uv0);
    out[1] = vertex(topLeft, e.uv1);
    out[2] = vertex(bottomRight, e.uv2);
    out[3] = out[2];
    out[4] = out[1];
    out[5] = vertex(topRight, e.uv3);
}

void cSpriteRenderEngine::ApplyRunStates(IDirect3DDevice9* device, const SpriteDrawEntry& e) {
    if (e.srcBlend != m_cache.srcBlend) {
        device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(e.srcBlend));
        m_cache.srcBlend = e.srcBlend;
    }
    if (e.destBlend != m_cache.destBlend) {
        device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(e.destBlend));
        m_cache.destBlend = e.destBlend;
    }
    if (e.colourArg1 != m_cache.colourArg1) {
        device->SetTextureStageState(0, D3DTSS_COLORARG1, static_cast<DWORD>(e.colourArg1));
        m_cache.colourArg1 = e.colourArg1;
    }
    if (e.colourArg2 != m_cache.colourArg2) {
        device->SetTextureStageState(0, D3DTSS_COLORARG2, static_cast<DWORD>(e.colourArg2));
        m_cache.colourArg2 = e.colourArg2;
    }

    IDirect3DTexture9* texture = e.texture ? e.texture->GetD3DTexture() : nullptr;
    if (!texture) {
        // No picture: the quad shows its diffuse colour. A texture that names a picture, or one
        // whose picture could not be loaded, should have one: the picture is named once a run, as
        // the device's own white draws are.
        const wchar_t* picture = e.texture ? e.texture->GetPath() : nullptr;
        // After a failed load the path is freed unless it was kept, so the failed name is the
        // fallback.
        if (!picture && e.texture) picture = e.texture->GetFailedName();
        if (picture) {
            ++s_picturesDrawnPlain;
            g_logger.LogStringOnce(L"Picture drawn white", picture);
        }
        // Returns before filter, address mode and texture, so the bound texture and
        // m_cache.texture stay as they were; colourOp is cached as disabled, so the next textured
        // run sets its op again.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
        m_cache.colourOp = D3DTOP_DISABLE;
        return;
    }
    if (e.filter != m_cache.filter) {
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, static_cast<DWORD>(e.filter));
        device->SetSamplerState(0, D3DSAMP_MINFILTER, static_cast<DWORD>(e.filter));
        m_cache.filter = e.filter;
    }
    if (e.addressMode != m_cache.addressMode) {
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, static_cast<DWORD>(e.addressMode));
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, static_cast<DWORD>(e.addressMode));
        m_cache.addressMode = e.addressMode;
    }
    if (e.colourOp != m_cache.colourOp) {
        device->SetTextureStageState(0, D3DTSS_COLOROP, static_cast<DWORD>(e.colourOp));
        m_cache.colourOp = e.colourOp;
    }
    // A cTexture pointer alone could name a new texture at a freed one's address, or a texture whose
    // picture was reloaded: any release since the cache was filled forces the texture to be set again.
    bool cached = e.texture == m_cache.texture && m_cache.textureReleaseCount == cTexture::GetReleaseCount();
    if (!cached) {
        // On failure the cache holds no texture, so the next textured run tries SetTexture again.
        if (FAILED(device->SetTexture(0, texture))) {
            LogError("cSpriteRenderEngine", 426);
            m_cache.texture = nullptr;
        } else {
            m_cache.texture = e.texture;
            m_cache.textureReleaseCount = cTexture::GetReleaseCount();
        }
    }
}

void cSpriteRenderEngine::DrawText(cText* text) {
    // The hook replaces cText::Draw entirely and also receives null text.
    if (g_textDrawHook)
        g_textDrawHook(text);
    else if (text)
        text->Draw();
}

void cSpriteRenderEngine::Render(const D3DXVECTOR3& eye, const D3DXMATRIX& view) {
    if (m_count == 0 || !m_entries) return;

    // The camera's axes are the view matrix's columns.
    const D3DXVECTOR3 right(view._11, view._21, view._31);
    const D3DXVECTOR3 up(view._12, view._22, view._32);
    const D3DXVECTOR3 forward(view._13, view._23, view._33);

    int quads = 0;
    m_runCount = 0;
    // True while the last run is text or no run exists, so the next picture entry must open a run.
    bool newRun = true;
    for (int i = 0; i < m_count; ++i) {
        const SpriteDrawEntry* e = m_entries[i];
        if (!e) continue;
        if (e->text) {
            // Count 0 adds no quad, so the vertex offset still points past the previous picture.
            m_runs[m_runCount++] = Run{e, 0};
            newRun = true;
            continue;
        }
        D3DXVECTOR3 origin = eye;
        D3DXVECTOR3 depth = forward;
        // With zoom off (range -100 to -100, scale 1, offset 0) a selected entry lands where it
        // would anyway.
        if (e->layer >= m_zoomMinLayer && e->layer <= m_zoomMaxLayer) {
            depth = forward * m_zoomScale;
            origin = eye + right * m_zoomOffset.x + up * m_zoomOffset.y;
        }
        // The placeholder shares every state with a plain draw on purpose, so a forgotten picture
        // is told by its entry, not by its run.
        // A box blended by its own alpha at 0 shows nothing, so it is not a white picture. An
        // additive one (source factor one) still adds its colour, so it counts.
        const bool unseen = (e->colour >> 24) == 0 && e->srcBlend == D3DBLEND_SRCALPHA;
        // E.g. colour 0x00FFFFFF under the default source-alpha blend is unseen and not counted;
        // with a source blend of one it counts.
        if (e->forgotten && !unseen && (!e->texture || !e->texture->GetD3DTexture())) {
            ++s_picturesDrawnPlain;
            g_logger.LogStringOnce(L"Picture drawn white", e->forgotten);
        }
        // Vertices go at quads*6 in submission order, so each run is a contiguous range of the
        // buffer.
        BuildQuad(*e, origin, depth, right, up, m_cpuVertices + quads * 6);
        ++quads;
        // Compared with the run's first entry, whose states ApplyRunStates uses.
        if (!newRun && SameStates(*m_runs[m_runCount - 1].entry, *e)) {
            ++m_runs[m_runCount - 1].count;
        } else {
            m_runs[m_runCount++] = Run{e, 1};
            newRun = false;
        }
    }

    IDirect3DDevice9* device = resourceManager::Instance()->GetDevice();
    // Quads are drawn only from a buffer that took this frame's vertices; without one the text
    // entries still draw.
    bool quadsReady = false;
    if (quads > 0 && device && m_vertexBuffer) {
        void* data = nullptr;
        const UINT bytes = static_cast<UINT>(quads * QUAD_BYTES);
        // Only this frame's quads are locked; e.g. 10 quads are 10 * 144 = 1440 bytes.
        if (FAILED(m_vertexBuffer->Lock(0, bytes, &data, 0)) || !data) {
            LogError("cSpriteRenderEngine", 345);
        } else {
            memcpy(data, m_cpuVertices, bytes);
            m_vertexBuffer->Unlock();
            device->SetStreamSource(0, m_vertexBuffer, 0, sizeof(SpriteVertex));
            device->SetFVF(FVF);
            quadsReady = true;
        }
    }

    int quadsDrawn = 0;
    for (int r = 0; r < m_runCount; ++r) {
        const Run& run = m_runs[r];
        if (run.count == 0) {
            // Text draws through its own path and may bind another texture, so the next textured
            // run sets its texture again.
            m_cache.texture = nullptr;
            DrawText(run.entry->text);
            continue;
        }
        if (quadsReady) {
            ApplyRunStates(device, *run.entry);
            // The start vertex is 6 per quad already drawn and the count is 2 triangles per quad;
            // e.g. after 3 quads a 2-quad run starts at vertex 18 and draws 4 triangles.
            if (FAILED(device->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(6 * quadsDrawn),
                                             static_cast<UINT>(2 * run.count))))
                LogError("cSpriteRenderEngine", 433);
        }
        quadsDrawn += run.count;
    }
}
