// The GUI's share of a frame: a menu of 300 animated components (fade, move along a route, texture
// scroll, rotation about a pivot, all running at once) and four emitters of 200 particles, through
// the GUI manager's update and its render pass into the draw queue. The device's drawing is left
// out: the queue is cleared instead of drawn. Prints microseconds per frame (target below 1000, a
// tenth of the frame budget at 100 frames per second).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Point2.h"
#include "engine/core/cLogger.h"
#include "engine/core/cRoute.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "platform/win32.h"
#include "platform/wintime.h"

namespace {

constexpr int kMenu = 1;
constexpr int kComponents = 300;
constexpr int kEmitters = 4;
constexpr int kParticles = 200;
constexpr int kWarmUpFrames = 300;
constexpr int kFrames = 3000;
constexpr double kFrameSeconds = 0.01;

LRESULT BenchWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A device gives the draw queue its vertex buffer once; without one the queue would be rebuilt
// every frame, which is not what the game sees.
bool InitDevice() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &BenchWindowProc;
    wc.lpszClassName = L"GuiBenchWindow";
    RegisterClassExW(&wc);
    HWND window = CreateWindowExW(0, L"GuiBenchWindow", L"gui bench", WS_CAPTION | WS_SYSMENU, 0, 0, 800, 600, nullptr,
                                  nullptr, nullptr, nullptr);
    if (!window) return false;
    cDirect3D9Graphics::Instance()->Init(window, false);
    return cDirect3D9Graphics::Instance()->GetDevice() != nullptr;
}

void BuildScene(cGUIManager* gui, cRoute* route) {
    gui->AddMenu(kMenu);
    gui->ShowMenu(kMenu, false, false);
    for (int i = 0; i < kComponents; ++i) {
        cImage* image = gui->AddImage(kMenu);
        const float x = -0.7f + 0.07f * static_cast<float>(i % 20);
        const float y = 0.5f - 0.07f * static_cast<float>(i / 20);
        image->Init(1, i, &g_nullTexture, {x, y}, {0.06f, 0.06f});
        image->SetRenderStates(1, 5, 6, 4, 2, 0);
        cGUIAnimator* a = image->GetAnimator();
        a->FadeAlpha(1.0f, 0.2f, 1.0e6f, -1, 0, 0.0f);
        a->MoveAlongRoute(route, 1.0e6f, -1, 0, true, 0.0f);
        a->ScrollUV({0.1f, 0.05f}, 1.0e6f, -1);
        a->RotateAroundFromTo({x, y}, 0.0f, 1.0f, 1.0e6f, -1, 2);
    }
    for (int i = 0; i < kEmitters; ++i) {
        cParticleEmitter* e = iGUIComponent::AsParticleEmitter(gui->AddComponent(kMenu, cParticleEmitter::Create));
        const D3DXVECTOR2 one(1.0f, 1.0f);
        // 200 a second living 1 s: about 200 alive.
        e->Setup(2, 1000 + i, {0.3f, 0.2f}, {-0.4f + 0.25f * static_cast<float>(i), 0.0f}, &g_nullTexture,
                 {1.0f, 1.0f}, {0.02f, 0.03f}, {0.0f, 0.01f}, {-0.1f, -0.1f}, {0.1f, 0.1f}, {0.2f, 0.3f}, 0.0f,
                 kParticles, 0, 0, {0.8f, 1.0f}, {0.5f, 1.0f}, {0.2f, 0.6f}, kParticles);
        e->Start();
    }
}

}  // namespace

int main() {
    platform::SetManualClock(true);
    g_logger.SetPath(L"bench-gui-log.txt");
    const bool device = InitDevice();
    cGUIManager* gui = cGUIManager::Instance();
    cSpriteRenderEngine* engine = gui->GetSpriteRenderEngine();

    cRoute route;
    const Point2 points[] = {{-0.5f, 0.0f}, {-0.2f, 0.3f}, {0.2f, -0.3f}, {0.5f, 0.2f}, {0.6f, 0.0f}};
    for (const Point2& p : points) route.AddControlPoint(p);
    route.Rebuild();
    BuildScene(gui, &route);

    std::vector<double> update, render;
    update.reserve(kFrames);
    render.reserve(kFrames);
    int entries = 0;
    for (int frame = 0; frame < kWarmUpFrames + kFrames; ++frame) {
        platform::AdvanceClock(kFrameSeconds);
        const auto t0 = std::chrono::steady_clock::now();
        g_particleClock.Update();
        gui->Update();
        const auto t1 = std::chrono::steady_clock::now();
        gui->RenderMenus();
        entries = engine->GetCount();
        engine->Clear();
        const auto t2 = std::chrono::steady_clock::now();
        if (frame < kWarmUpFrames) continue;
        update.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        render.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }

    auto mean = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v) sum += x;
        return sum / static_cast<double>(v.size());
    };
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> total(update.size());
    for (size_t i = 0; i < total.size(); ++i) total[i] = update[i] + render[i];

    std::printf("GUI frame: %d animated components, %d emitters (%d draw entries per frame)%s\n", kComponents,
                kEmitters, entries, device ? "" : " [no device]");
    std::printf("  update          mean %8.1f us   median %8.1f us\n", mean(update), median(update));
    std::printf("  render pass     mean %8.1f us   median %8.1f us\n", mean(render), median(render));
    std::printf("  update + render mean %8.1f us   median %8.1f us   (target < 1000 us)\n", mean(total),
                median(total));
    return 0;
}
