// The device's life: the interface object, cooperative level and reset after a loss, texture
// locking that survives a reset, and the recording seam.
#include <SDL.h>
#include "d3d_fixture.h"

using namespace d3dfix;

// Queries the interface the way the game does before it makes a device.
TEST(D3dInterface, InterfaceReportsWhatTheGameChecks) {
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    // An X8R8G8B8 display takes an A8R8G8B8 back buffer, while R5G6B5 takes only its own format.
    EXPECT_EQ(d3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, FALSE),
              D3DERR_NOTAVAILABLE);
    D3DCAPS9 caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.PresentationIntervals & D3DPRESENT_INTERVAL_ONE);
    EXPECT_TRUE(caps.AlphaCmpCaps & D3DPCMPCAPS_GREATEREQUAL);
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
    EXPECT_GT(desktop.Width, 0u);
    EXPECT_GT(desktop.RefreshRate, 0u);
    // Every listed mode has the desktop format. Asking for index modes, one past the last, is
    // refused.
    UINT modes = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, desktop.Format);
    for (UINT i = 0; i < modes; ++i) {
        D3DDISPLAYMODE m{};
        ASSERT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, desktop.Format, i, &m), D3D_OK);
        EXPECT_EQ(m.Format, desktop.Format);
    }
    D3DDISPLAYMODE none{};
    EXPECT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, desktop.Format, modes, &none), D3DERR_INVALIDCALL);
    D3DADAPTER_IDENTIFIER9 id{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &id), D3D_OK);
    EXPECT_STREQ(id.Driver, "dummy");
    EXPECT_LT(std::strlen(id.Description), sizeof(id.Description));
    // A window the system layer does not know cannot carry a device.
    D3DPRESENT_PARAMETERS p = DefaultTestParameters();
    // dev starts non-null so the next check shows that the refused CreateDevice wrote nullptr into
    // it.
    IDirect3DDevice9* dev = reinterpret_cast<IDirect3DDevice9*>(1);
    EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &dev),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(dev, nullptr);
    // Zero means this was the last reference.
    EXPECT_EQ(d3d->Release(), 0u);
    // Any SDK version other than D3D_SDK_VERSION gets no interface.
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

namespace {
// A creation hook that ignores the version and never makes an interface.
IDirect3D9* NoInterface(UINT) { return nullptr; }
}

TEST(D3dInterface, CreationHookStandsInForTheInterface) {
    SetDirect3DCreateHook(&NoInterface);
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
    // A null hook puts normal creation back, so the next call and later tests get a real
    // interface.
    SetDirect3DCreateHook(nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    d3d->Release();
}

// D3D_OK, then once DEVICELOST, then DEVICENOTRESET until Reset; Present reports the loss too.
TEST_F(D3dDeviceTest, CooperativeLevelAfterInjectedLoss) {
    // The sequence: OK, then a loss is injected and Present reports it. The first query then
    // answers DEVICELOST, and every later one answers DEVICENOTRESET until Reset succeeds.
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    InjectDeviceLoss(dev);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Drawing while lost quietly does nothing.
    dev->BeginScene();
    // Draws and clears made while the device is lost still return D3D_OK.
    EXPECT_EQ(DrawQuads({Quad{0, 0, 10, 10}}), D3D_OK);
    EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1, 0), D3D_OK);
    dev->EndScene();
    D3DPRESENT_PARAMETERS p = DefaultTestParameters();
    // Reset with the same parameters ends the loss.
    ASSERT_EQ(dev->Reset(&p), D3D_OK);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// SDL's own notices (render targets or the device reset) start the same sequence.
TEST_F(D3dDeviceTest, SdlResetEventsMarkTheDeviceLost) {
    // Each event type is pushed and must give the same DEVICELOST, then DEVICENOTRESET, answers as
    // an injected loss. Reset then clears it.
    for (Uint32 type : {(Uint32)SDL_RENDER_TARGETS_RESET, (Uint32)SDL_RENDER_DEVICE_RESET}) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
        EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
        EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
        D3DPRESENT_PARAMETERS p = DefaultTestParameters();
        ASSERT_EQ(dev->Reset(&p), D3D_OK);
        EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
        // Empties the event queue so nothing from this round reaches the next one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// Reset puts every state back to Windows' defaults (the game applies its own again afterwards)
// and keeps the back-buffer size it was given; zero sizes in a window take the window's size.
TEST_F(D3dDeviceTest, ResetRestoresDefaultStates) {
    // Non-default states are set first, so the checks below show that Reset replaced them.
    GameStates();
    D3DVIEWPORT9 small{10, 10, 100, 100, 0, 1};
    dev->SetViewport(&small);
    D3DPRESENT_PARAMETERS p = DefaultTestParameters();
    // Zero sizes, which Reset fills in from the 800x600 window and writes back into p.
    p.BackBufferWidth = p.BackBufferHeight = 0;
    ASSERT_EQ(dev->Reset(&p), D3D_OK);
    EXPECT_EQ(p.BackBufferWidth, 800u);
    EXPECT_EQ(p.BackBufferHeight, 600u);
    DWORD value = 0;
    dev->GetRenderState(D3DRS_LIGHTING, &value);
    // These are Windows' defaults: lighting on, counter-clockwise culling, wrap addressing,
    // current as colour argument 2, an identity projection and a viewport over the whole target.
    EXPECT_EQ(value, (DWORD)TRUE);
    dev->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, (DWORD)D3DCULL_CCW);
    dev->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
    EXPECT_EQ(value, (DWORD)D3DTADDRESS_WRAP);
    dev->GetTextureStageState(0, D3DTSS_COLORARG2, &value);
    EXPECT_EQ(value, (DWORD)D3DTA_CURRENT);
    D3DMATRIX m{};
    dev->GetTransform(D3DTS_PROJECTION, &m);
    EXPECT_EQ(m._11, 1.0f);
    D3DVIEWPORT9 vp{};
    dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 800u);
    EXPECT_EQ(vp.X, 0u);
}

// A picture's alpha edited through LockRect (the way two puzzles edit theirs) is drawn, and the
// edit is still there after the device was lost and reset.
TEST_F(D3dDeviceTest, LockedEditSurvivesLossAndReset) {
    // Four opaque red texels.
    IDirect3DTexture9* t = MakeTexture(2, 2, {0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000});
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    // Two texels of four bytes each.
    EXPECT_EQ(lr.Pitch, 8);
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
    // In A8R8G8B8's memory order (blue, green, red, alpha), byte 3 is the first texel's alpha.
    // Byte Pitch + 4 is the bottom-right texel's blue, which makes that texel 0xffff000f.
    static_cast<uint8_t*>(lr.pBits)[3] = 0;                          // top-left texel transparent
    static_cast<uint8_t*>(lr.pBits)[lr.Pitch + 4] = 0x0f;            // bottom-right texel: blue byte
    ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    EXPECT_EQ(t->UnlockRect(0), D3DERR_INVALIDCALL);

    // Point filtering keeps each texel on its own pixel. Under the game's source-alpha blend, the
    // transparent top-left texel lets the green clear show through.
    auto drawAndCheck = [&](const char* when) {
        GameStates();
        dev->SetTexture(0, t);
        dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        dev->BeginScene();
        ClearTo(0xff00ff00);
        DrawQuads({Quad{20, 20, 22, 22}});
        dev->EndScene();
        EXPECT_EQ(Px(20, 20), 0xff00ff00u) << when;
        EXPECT_EQ(Px(21, 20), 0xffff0000u) << when;
        EXPECT_EQ(Px(21, 21), 0xffff000fu) << when;
    };
    drawAndCheck("before");
    // The count taken before the loss lets the next check see that Reset rebuilt textures.
    int rebuiltBefore = TexturesRebuiltCount(dev);
    InjectDeviceLoss(dev);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS p = DefaultTestParameters();
    ASSERT_EQ(dev->Reset(&p), D3D_OK);
    EXPECT_GT(TexturesRebuiltCount(dev), rebuiltBefore);
    drawAndCheck("after");
    // A read-only lock after the reset still finds the edited alpha.
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint8_t*>(lr.pBits)[3], 0);
    t->UnlockRect(0);
    dev->SetTexture(0, nullptr);
    t->Release();
}

// Formats without alpha lock and draw opaque; R5G6B5 locks as 16-bit texels.
TEST_F(D3dDeviceTest, LockLayoutFollowsTheFormat) {
    // A 4x2 R5G6B5 texture: a pitch of 8 is four texels of two bytes.
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(4, 2, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    D3DSURFACE_DESC desc{};
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(lr.Pitch, 8);
    // 0xf800 sets all five red bits. Read back, red widens to 255 and alpha is full, giving
    // 0xffff0000.
    static_cast<uint16_t*>(lr.pBits)[0] = 0xf800;  // pure red
    t->UnlockRect(0);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadTexturePixels(t, pixels, w, h));
    EXPECT_EQ(pixels[0], 0xffff0000u);
    // Texels that were not written also read back opaque, because the format has no alpha.
    EXPECT_EQ(A(pixels[1]), 255);
    t->Release();

    // The zero top byte of 0x00123456 is ignored: X8R8G8B8 reads back with alpha 0xff.
    IDirect3DTexture9* x = MakeTexture(1, 1, {0x00123456}, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(ReadTexturePixels(x, pixels, w, h));
    EXPECT_EQ(pixels[0], 0xff123456u);
    x->Release();

    // A zero width and a request for more than one level are both refused.
    EXPECT_EQ(dev->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->CreateTexture(4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3DERR_INVALIDCALL);
}

// A texture outliving its device keeps its pixels and its answers.
TEST(D3dInterface, TextureOutlivesDevice) {
    // The device is released while the texture is still set on it. The texture goes on answering
    // with its own description, but GetDevice refuses.
    D3DPRESENT_PARAMETERS p = DefaultTestParameters();
    IDirect3DDevice9* dev = nullptr;
    ASSERT_EQ(CreateTestDevice(&p, &dev), D3D_OK);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    dev->SetTexture(0, t);
    // No references are left, even though the texture is still bound and alive.
    EXPECT_EQ(dev->Release(), 0u);
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(t->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    IDirect3DDevice9* none = nullptr;
    EXPECT_EQ(t->GetDevice(&none), D3DERR_INVALIDCALL);
    EXPECT_EQ(t->Release(), 0u);
}

// The recording holds the caller's calls and vertices, in order.
TEST_F(D3dDeviceTest, RecordingKeepsCallsAndVertices) {
    // Only calls made between StartRecording and StopRecording are kept.
    StartRecording();
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    dev->BeginScene();
    Quad q{0, 0, 10, 10};
    q.colour = 0x80112233;
    DrawQuads({q});
    dev->EndScene();
    std::vector<RecordedCall> calls = StopRecording();
    EXPECT_FALSE(IsRecording());
    std::vector<CallKind> kinds;
    for (const RecordedCall& c : calls) kinds.push_back(c.kind);
    // Creating, locking and unlocking the vertex buffer in DrawVertices do not appear in the list.
    std::vector<CallKind> expected{CallKind::SetRenderState, CallKind::SetSamplerState, CallKind::BeginScene,
                                   CallKind::SetStreamSource, CallKind::SetFVF, CallKind::DrawPrimitive,
                                   CallKind::EndScene};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(calls[0].a, (DWORD)D3DRS_SRCBLEND);
    EXPECT_EQ(calls[0].value, (DWORD)D3DBLEND_SRCALPHA);
    EXPECT_EQ(calls[1].b, (DWORD)D3DSAMP_MAGFILTER);
    const RecordedCall& draw = calls[5];
    EXPECT_EQ(draw.b, 2u);
    // The six vertices are kept with the draw in the order DrawQuads wrote them: the first is the
    // bottom-left corner (v = 1) and the last is the top-right (u = 1).
    ASSERT_EQ(draw.vertices.size(), 6u);
    EXPECT_EQ(draw.vertices[0].colour, 0x80112233u);
    EXPECT_EQ(draw.vertices[0].v, 1.0f);
    EXPECT_EQ(draw.vertices[5].u, 1.0f);
    // A second stop, with no recording running, returns nothing.
    EXPECT_TRUE(StopRecording().empty());
}
