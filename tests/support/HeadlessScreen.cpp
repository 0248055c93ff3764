#include "support/HeadlessScreen.h"

#include <cstdio>
#include <cwchar>

#include "engine/core/screenCoords.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cGUIManager.h"
#include "platform/d3d_internal_testing.h"
#include "support/QuickPng.h"

namespace twtest {

HWND CreateHeadlessWindow(int width, int height, WNDPROC procedure) {
    if (!procedure) procedure = &DefWindowProcW;
    // One class per procedure. Registered every time: the process reset forgets the classes, and a
    // second registration of a live class fails harmlessly.
    wchar_t className[64];
    swprintf(className, 64, L"HeadlessWindow%p", reinterpret_cast<void*>(procedure));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = procedure;
    wc.hInstance = platform::GetModuleInstance();
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
    return CreateWindowExW(0, className, L"headless", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 40, 30, width, height,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

bool cHeadlessScreen::Open(bool fullscreen, int width, int height, WNDPROC procedure) {
    if (m_window) return false;
    m_window = CreateHeadlessWindow(width, height, procedure);
    if (!m_window) return false;
    return cDirect3D9Graphics::Instance()->Init(m_window, fullscreen) && GetDevice() != nullptr;
}

void cHeadlessScreen::Close() {
    // The game's order: the resources let go of the device (they stay, as after a lost device: the
    // GUI's render engine is one of them), then the graphics object releases it, then the window.
    if (resourceManager::HasInstance()) resourceManager::Instance()->ReleaseAll();
    cDirect3D9Graphics::DestroyInstance();
    if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
    m_window = nullptr;
}

IDirect3DDevice9* cHeadlessScreen::GetDevice() const {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::HasInstance() ? cDirect3D9Graphics::Instance() : nullptr;
    return graphics ? graphics->GetDevice() : nullptr;
}

void cHeadlessScreen::DrawGui() {
    IDirect3DDevice9* device = GetDevice();
    if (!device) return;
    cGUIManager* gui = cGUIManager::Instance();
    device->BeginScene();
    device->SetViewport(&cDirect3D9Graphics::Instance()->GetFullViewport());
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    gui->RenderMenus();
    gui->DrawQueue();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

bool cHeadlessScreen::SaveFrame(const std::string& path) const {
    if (!SaveBackBufferQuickly(GetDevice(), path)) return false;
    std::printf("[  SCREEN  ] %s\n", path.c_str());
    return true;
}

uint32_t cHeadlessScreen::Pixel(int x, int y) const {
    return platform::d3dtest::ReadBackBufferPixel(GetDevice(), x, y) & 0x00FFFFFFu;
}

uint32_t cHeadlessScreen::PixelAt(const D3DXVECTOR2& world) const {
    const D3DXVECTOR2 p = WorldToPixel(world.x, world.y);
    return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace twtest
