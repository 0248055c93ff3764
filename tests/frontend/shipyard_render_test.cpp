// Frames of the shipyard at two boat stages, drawn on the headless device and kept as PNGs in the
// test's folder so that a person can look at the boat.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "frontend/ShipyardTest.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/startupFonts.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "platform/d3d_internal_testing.h"
#include "support/GameDataFixtures.h"
#include "support/HeadlessScreen.h"

using namespace shipyardtest;

namespace {

class ShipyardRender : public ShipyardTest {
protected:
    void BeforeRegister() override {
        ASSERT_TRUE(m_screen.Open());
        CreateStartupFonts();
        std::filesystem::current_path(m_dir);
        m_textures = std::make_unique<cTextureList>();
        // The sea in four shades, the boat's parts in colours by stage, the buttons and palms.
        const uint32_t sea[4] = {0xFF2B5F8A, 0xFF2F6A95, 0xFF34729E, 0xFF3A7BA8};
        for (int k = 0; k < 4; ++k)
            Picture(L"data/shipyard/back" + std::to_wstring(k) + L".png", 64, 64, sea[k], cTexture::FORMAT_R5G6B5);
        for (const shipyard::StageSpec& stage : shipyard::Stages()) {
            for (const shipyard::StagePicture& p : stage.pictures) {
                if (p.id < 0) continue;
                const uint32_t shade = static_cast<uint32_t>((p.id - 3000) * 2);
                Picture(p.path, 90, 60, 0xFF000000u | ((0x90u + shade) << 16) | ((0x60u + shade / 2) << 8) | 0x30u);
            }
        }
        Picture(L"data/shipyard/wave0.png", 60, 8, 0xFFE0F0FF);
        Picture(L"data/shipyard/palm0.png", 80, 160, 0xFF2E7D32);
        Picture(L"data/shipyard/palm1.png", 80, 160, 0xFF388E3C);
        Picture(L"data/mainmenu/travelback0.png", 90, 40, 0xFF8D6E63);
        Picture(L"data/Shipyard/update0.png", 90, 40, 0xFFFFB300);
        Picture(L"data/UI/gamenamebg.png", 330, 40, 0xFF3C5A78);
        g_uiText.Add(L"Shipyard", L"Shipyard");
    }

    void Picture(const std::wstring& path, int width, int height, uint32_t argb,
                 int format = cTexture::FORMAT_A8R8G8B8) {
        const std::filesystem::path file = m_dir / std::filesystem::path(path);
        std::filesystem::create_directories(file.parent_path());
        const std::vector<uint8_t> png = twtest::SolidPng(width, height, argb);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), (std::streamsize)png.size());
        ASSERT_TRUE(m_textures->Load(path.c_str(), format));
    }

    void TearDown() override {
        if (m_textures) m_textures->ReleaseAll();
        m_textures.reset();
        m_screen.Close();
        ShipyardTest::TearDown();
    }

    void Draw() {
        IDirect3DDevice9* device = m_screen.GetDevice();
        device->BeginScene();
        device->SetViewport(&cDirect3D9Graphics::Instance()->GetFullViewport());
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        gui->RenderMenus();
        gui->DrawQueue();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    std::string Save(const char* name) {
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(platform::d3dtest::SaveBackBufferPng(m_screen.GetDevice(), path));
        std::printf("[  SCREEN  ] %s\n", path.c_str());
        return path;
    }

    uint32_t Pixel(const D3DXVECTOR2& world) {
        const D3DXVECTOR2 p = WorldToPixel(world.x, world.y);
        return platform::d3dtest::ReadBackBufferPixel(m_screen.GetDevice(), (int)p.x, (int)p.y) & 0x00FFFFFFu;
    }

    twtest::cHeadlessScreen m_screen;
    std::unique_ptr<cTextureList> m_textures;
};

TEST_F(ShipyardRender, TheBoatAtTwoStagesIsDrawnAndSavedAsPng) {
    // Stage 1's scaffolding (3003) stands at B = 2 and has given way at B = 20.
    const D3DXVECTOR2 scaffold = Part(3003)->GetCenter();
    const D3DXVECTOR2 stern = Part(3000)->GetCenter();

    SetBoat(0, 2, 2);
    Enter();
    Run(0.6);  // the fader has gone
    Draw();
    EXPECT_GT(std::filesystem::file_size(Save("shipyard_b02.png")), 0u);
    const uint32_t early = Pixel(scaffold);
    EXPECT_NE(Pixel(stern), 0u);
    g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);

    SetBoat(3, 2, 2);
    Enter();
    Run(0.6);
    Draw();
    EXPECT_GT(std::filesystem::file_size(Save("shipyard_b20.png")), 0u);
    EXPECT_NE(Pixel(scaffold), early);
    EXPECT_NE(Pixel(stern), 0u);
}

}  // namespace
