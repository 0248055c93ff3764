#pragma once
// The one owner of the Direct3D 9 interface and device of the game window: device creation for full
// screen (800x600) or a window, back-buffer format and refresh choice, the wide-display test and the
// centred 4:3 pillarbox viewport, the fixed states, projection and camera, the full-screen toggle and
// the recovery after a loss. Every world/pixel conversion reads the render size and projection here.
#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "platform/win32.h"

#include "engine/core/cSingleton.h"
#include "engine/graphics/cCamera.h"

// The game window, for the subsystems that need it (the sound engine).
extern HWND g_mainWindow;

class cDirect3D9Graphics : public cSingleton<cDirect3D9Graphics> {
    friend class cSingleton<cDirect3D9Graphics>;

public:
    static constexpr UINT BACK_BUFFER_WIDTH = 800;
    static constexpr UINT BACK_BUFFER_HEIGHT = 600;
    // Projection of the fixed camera: vertical field of view 60 degrees, 4:3, near 0.5, far 2.
    static constexpr float FIELD_OF_VIEW = 1.0471976f;
    static constexpr float ASPECT = 1.3333334f;
    static constexpr float NEAR_PLANE = 0.5f;
    static constexpr float FAR_PLANE = 2.0f;

    // Creates interface and device; every failure throws cException (E001-E008). Returns true.
    bool Init(HWND window, bool fullscreen);
    // Switches between full screen and windowed on the same device; false when the reset fails.
    bool ToggleFullscreen();
    // Recovers a device that can be reset after a loss; the reset's result code.
    HRESULT ResetDevice();
    void SetWindowStyle(bool windowed);
    // Chooses the active viewport; returns the requested mode after clamping.
    int SetWidescreenMode(int mode);
    // The fixed render, sampler and texture-stage states, the projection and the camera view.
    void ApplyRenderStates();
    void LogAdapterInfo();

    IDirect3DDevice9* GetDevice() const { return m_device; }
    IDirect3D9* GetDirect3D() const { return m_direct3d; }
    bool IsInitialized() const { return m_initialized; }
    bool IsFullscreen() const { return m_fullscreen; }
    int IsWideDisplay() const { return m_wideDisplay; }
    int GetWidescreenMode() const { return m_widescreenMode; }
    const D3DVIEWPORT9& GetViewport() const { return m_activeViewport; }
    const D3DVIEWPORT9& GetFullViewport() const { return m_fullViewport; }
    const D3DVIEWPORT9& GetPillarboxViewport() const { return m_pillarboxViewport; }
    const D3DDISPLAYMODE& GetRenderSize() const { return m_renderSize; }
    const D3DXMATRIX& GetProjection() const { return m_projection; }
    const D3DXMATRIX& GetViewMatrix() const { return m_camera.GetViewMatrix(); }
    const cCamera& GetCamera() const { return m_camera; }
    const D3DPRESENT_PARAMETERS& GetPresentParams() const { return m_presentParams; }
    const D3DPRESENT_PARAMETERS& GetSavedPresentParams() const { return m_savedPresentParams; }
    const D3DCAPS9& GetCaps() const { return m_caps; }
    HWND GetWindow() const { return m_window; }
    const RECT& GetWindowRect() const { return m_windowRect; }
    // The client rectangle in screen coordinates; callers use its left and top to turn cursor
    // positions into client positions.
    const RECT& GetClientOrigin() const { return m_windowInfo.rcClient; }
    const WINDOWINFO& GetWindowInfo() const { return m_windowInfo; }
    // Re-reads the window and client rectangles (the window moved, the mode changed).
    void RefreshWindowInfo();

    // The wide-display test as a pure function: 1 with the pillarbox viewport for a desktop clearly
    // wider than 4:3, else 0 with the full viewport.
    static int ComputePillarbox(UINT desktopWidth, UINT desktopHeight, D3DVIEWPORT9* pillarbox);
    // The full-screen refresh rate: the larger of 60 and the best of the 800x600 rates, 0 when that
    // is above the desktop's rate. modeCount 0 (no mode listed at all) gives 60.
    static UINT ChooseRefreshRate(const UINT* rates800x600, int rateCount, int modeCount,
                                  UINT desktopRefresh);
    // The projection that ApplyRenderStates sets.
    static D3DXMATRIX BuildProjection();

private:
    cDirect3D9Graphics();
    ~cDirect3D9Graphics();

    void SetProjection();
    void BuildPresentParams(bool fullscreen);
    // The mode's part of the parameters and the render size: full screen takes the saved back
    // buffer and rate, a window's back buffer follows its client area.
    void SetPresentMode(bool fullscreen);
    UINT FindRefreshRate(D3DFORMAT format, UINT desktopRefresh);

    cCamera m_camera;
    IDirect3DDevice9* m_device = nullptr;
    IDirect3D9* m_direct3d = nullptr;
    HWND m_window = nullptr;
    D3DCAPS9 m_caps{};
    D3DDISPLAYMODE m_renderSize{};
    D3DPRESENT_PARAMETERS m_presentParams{};
    D3DPRESENT_PARAMETERS m_savedPresentParams{};
    bool m_fullscreen = false;
    bool m_initialized = false;
    RECT m_windowRect{};
    RECT m_clientRect{};
    WINDOWINFO m_windowInfo{};
    D3DXMATRIX m_projection;
    D3DVIEWPORT9 m_activeViewport{};
    D3DVIEWPORT9 m_pillarboxViewport{};
    int m_widescreenMode = 0;
    int m_wideDisplay = 0;
    D3DVIEWPORT9 m_fullViewport{};
};
