// Frames of the shipyard at two boat stages, drawn on the headless device and kept as PNGs in the
// test's folder so that a person can look at the boat.
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/ShipyardTest.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/startupFonts.h"
#include "engine/graphics/cTexture.h"
#include "support/GameDataFixtures.h"

using namespace shipyardtest;

namespace {

class ShipyardRender : public ShipyardTest {
protected:
    void BeforeRegister() override {
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        CreateStartupFonts();
        // The sea in four shades, the boat's parts in colours by stage, the buttons and palms.
        const uint32_t sea[4] = {0xFF2B5F8A, 0xFF2F6A95, 0xFF34729E, 0xFF3A7BA8};
        for (int k = 0; k < 4; ++k)
            LoadSolidPicture(L"data/shipyard/back" + std::to_wstring(k) + L".png", 64, 64, sea[k],
                             cTexture::FORMAT_R5G6B5);
        for (const shipyard::StageSpec& stage : shipyard::Stages()) {
            for (const shipyard::StagePicture& p : stage.pictures) {
                if (p.id < 0) continue;
                const uint32_t shade = static_cast<uint32_t>((p.id - 3000) * 2);
                const uint32_t argb = 0xFF000000u | ((0x90u + shade) << 16) | ((0x60u + shade / 2) << 8) | 0x30u;
                LoadSolidPicture(p.path, 90, 60, argb);
            }
        }
        LoadSolidPicture(L"data/shipyard/wave0.png", 60, 8, 0xFFE0F0FF);
        LoadSolidPicture(L"data/shipyard/palm0.png", 80, 160, 0xFF2E7D32);
        LoadSolidPicture(L"data/shipyard/palm1.png", 80, 160, 0xFF388E3C);
        LoadSolidPicture(L"data/mainmenu/travelback0.png", 90, 40, 0xFF8D6E63);
        LoadSolidPicture(L"data/Shipyard/update0.png", 90, 40, 0xFFFFB300);
        LoadSolidPicture(L"data/UI/gamenamebg.png", 330, 40, 0xFF3C5A78);
        g_uiText.Add(L"Shipyard", L"Shipyard");
    }
};

TEST_F(ShipyardRender, TheBoatAtTwoStagesIsDrawnAndSavedAsPng) {
    // Stage 1's scaffolding (3003) stands at B = 2 and has given way at B = 20.
    const D3DXVECTOR2 scaffold = Part(3003)->GetCenter();
    const D3DXVECTOR2 stern = Part(3000)->GetCenter();

    SetBoat(0, 2, 2);
    Enter();
    Run(0.6);  // the fader has gone
    Draw();
    EXPECT_GT(std::filesystem::file_size(SaveFrame("shipyard_b02.png")), 0u);
    const uint32_t early = Pixel(scaffold);
    EXPECT_NE(Pixel(stern), 0u);
    g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);

    SetBoat(3, 2, 2);
    Enter();
    Run(0.6);
    Draw();
    EXPECT_GT(std::filesystem::file_size(SaveFrame("shipyard_b20.png")), 0u);
    EXPECT_NE(Pixel(scaffold), early);
    EXPECT_NE(Pixel(stern), 0u);
}

}  // namespace
