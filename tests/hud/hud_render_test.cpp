// One frame of the HUD as a level shows it, drawn on the headless device and kept as a PNG in the
// test's folder, so that a person can look at the panel.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/startupFonts.h"
#include "engine/graphics/cFont.h"
#include "hud/HudTest.h"
#include "support/GameDataFixtures.h"

using namespace hudtest;

namespace {

// The panel's large pictures as plain colours of about their size; the rest draw as placeholders.
const std::vector<twtest::SolidPicture> kPictures = {
    {L"data/UI/mainpanel0.png", 190, 430, 0xFF6B4A2B},
    {L"data/UI/mainpanel2.png", 190, 420, 0xFF7A5634},
    {L"data/UI/gamenamebg.png", 330, 40, 0xFF3C5A78},
};

class HudRender : public HudTest {
protected:
    void BeforeHud() override {
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        CreateStartupFonts();
        ASSERT_NO_FATAL_FAILURE(LoadSolidPictures(kPictures));
        g_uiText.Add(L"Inventory", L"inventory");
        g_uiText.Add(L"Tasks", L"tasks");
        g_uiText.Add(L"Shipyard", L"Shipyard");
        g_uiText.Add(L"Hint", L"hint");
        g_uiText.Add(L"Empty", L"empty");
        g_sceneNamesText.Add(L"The lower deck", L"gamestage01");
    }
};

TEST_F(HudRender, OneFrameOfThePanelIsDrawnAndSavedAsPng) {
    profile->SetSurvivor();
    profile->GetCurrentTimeLeft() = 1234.0f;
    twtest::EnsureCartridgeRouting();
    ActivateHudAndLevel();
    level->PostSetUp(0, 0, 3, 1);
    Frames(5);
    ASSERT_TRUE(gui->IsMenuShown(MENU_HUD_PANEL));
    Draw();

    const std::string path = (m_dir / "hud_panel.png").string();
    ASSERT_TRUE(m_screen.SaveFrame(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    // The panel's picture is drawn where the menus put it; the play area stays black.
    iGUIComponent* panel = Component(MENU_HUD_PANEL, 910);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(Pixel(panel->GetCenter()), 0u);
    EXPECT_EQ(Pixel(D3DXVECTOR2(0.2f, -0.1f)), 0u);
}

// The fonts need the screen too, so the item names' fitting is checked here.
TEST_F(HudRender, InventoryNamesOfTenCharactersOrFewerTakeTheLargerFont) {
    struct Case {
        const wchar_t* name;
        int font;
    };
    const Case cases[] = {{L"Compass", 103051}, {L"Lighthouse", 103051}, {L"Ship's bell", 103050}};
    cText* first = iGUIComponent::AsText(Ensure(MENU_HUD_PANEL, 15, true));
    cText* second = iGUIComponent::AsText(Ensure(MENU_HUD_PANEL, 1915, true));
    ASSERT_NE(cFont::FindById(103050), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name).size());
        first->SetText(c.name);
        second->SetText(c.name);
        second->SetFont(nullptr);
        cUICartridge::FitInventoryNameFonts(true, false);
        EXPECT_EQ(first->GetFont(), cFont::FindById(c.font));
        EXPECT_EQ(second->GetFont(), nullptr) << "not asked for";
        cUICartridge::FitInventoryNameFonts(false, true);
        EXPECT_EQ(second->GetFont(), cFont::FindById(c.font));
    }
    // Without a text the font stays.
    second->SetText(nullptr);
    second->SetFont(nullptr);
    cUICartridge::FitInventoryNameFonts(true, true);
    EXPECT_EQ(second->GetFont(), nullptr);
}

}  // namespace
