// Pictures whose load failed, given to components by the game's own code rather than by a menu
// table: a tutorial page's picture in the HUD's tip window, the ropes of the front end's shows, a
// hidden object's found picture on its flight to the panel, a dig site's egg in its hole, and the
// pictures screens look up in their own lists: the splash's logo, a picture of the credits and the
// pointer. Each is drawn white as the placeholder it always was, and each draw is counted and the
// picture named once, so that a run's check of white pictures sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cPAKFile.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Game6.h"
#include "game/frontend/CreditsIds.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/cCreditsCartridge.h"
#include "game/frontend/cSplashCartridge.h"
#include "game/frontend/showScreenParts.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/SceneDesc.h"
#include "game/play/cCustomMouseCartridge.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "support/ClickAreas.h"
#include "support/GameDataFixtures.h"
#include "support/ShownPictures.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "tools/lib/PakBuilder.h"

namespace {

using namespace twtest;

constexpr int CART_SHELLS = 909851;
constexpr int MENU_SHELLS = 909852;
constexpr int MENU_ROPES = 909853;
constexpr int SHELL = 10;
constexpr int ROPE_TOP = 1;
constexpr int ROPE_BOTTOM = 2;

// One shell to find, shown by its picture; its found picture lies in the archive without bytes.
constexpr PictureRow kShellPictures[] = {{L"shell.png"}, {L"shellu.png"}};
constexpr ObjectRow kShellObjects[] = {{.id = SHELL,
                                        .group = GROUP_LIST,
                                        .picture = L"shell.png",
                                        .found = L"shellu.png",
                                        .at = {-0.1f, 0.3f},
                                        .centred = true,
                                        .hasHit = true,
                                        .hit = {-0.14f, 0.34f, -0.06f, 0.26f}}};
constexpr ComponentRow kShellRows[] = {{.objects = kShellObjects}};
constexpr cSceneDesc kShells{.kind = SCENE_LEVEL, .chapter = 0, .game = 1, .cartridge = CART_SHELLS,
                             .menu = MENU_SHELLS, .folder = L"data/kit/", .archive = L"data/pak/shells.pak",
                             .pictures = kShellPictures, .stage = 1,
                             .phases = {PhaseDesc{}, PhaseDesc{.count = 1, .group = GROUP_LIST}},
                             .rows = kShellRows, .logModule = "cShellScene"};

class PicturesNotLoadedTest : public cSceneHarness {
protected:
    PicturesNotLoadedTest() { hud = eHud::REAL; }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch0game1task0", L"Find the shell"},
                                                      {L"ch1game5task0", L"Find the gems"}},
                                            .dialogs = {{L"tutorial0", L"Lesson"}}}));
        profile->GetCurrentTimeLeft() = 600.0f;
    }
    void TearDown() override {
        cSceneHarness::Leave();
        scene.reset();
        LetScreenGo();
        if (m_failed) m_failed->ReleaseAll();
        m_failed.reset();
        cSceneHarness::TearDown();
    }

    // The picture loaded as a screen loads it, from an archive that holds it without bytes.
    void LoadFromEmptiedEntry(const wchar_t* path) {
        const std::filesystem::path picture(platform::WideToUtf8(path));
        const std::string archivePath = "data/pak/" + picture.stem().string() + ".pak";
        const std::wstring archiveName = platform::Utf8ToWide(archivePath);
        ASSERT_TRUE(WritePak(m_dir / archivePath, {{picture.filename().string(), {}}}));
        ASSERT_TRUE(g_pakFileManager.AddPAK(archiveName.c_str()));
        if (!m_failed) m_failed = std::make_unique<cTextureList>();
        cScopedPAKSelection archive(archiveName.c_str());
        m_failed->Load(path, cTexture::FORMAT_A8R8G8B8);
        ASSERT_EQ(FindTexture(path), &g_nullTexture);
    }

    // The archive under the test's folder with the files, known to the archive manager as a screen
    // that selects it expects.
    void AddArchive(const char* archive, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
        ASSERT_TRUE(WritePak(m_dir / archive, files));
        ASSERT_TRUE(g_pakFileManager.AddPAK(platform::Utf8ToWide(archive).c_str()));
    }
    // A screen of the framework's or the front end's registered under its id, which loads it, and
    // activated.
    void Open(std::unique_ptr<iCartridge> opened, int id) {
        screen = std::move(opened);
        screen->Register(id);
        g_cartridgeManager.ActivateCartridge(id);
    }
    void LetScreenGo() {
        if (!screen) return;
        screen->Unregister();
        screen.reset();
    }

    std::unique_ptr<iCartridge> scene;
    std::unique_ptr<iCartridge> screen;

private:
    std::unique_ptr<cTextureList> m_failed;
};

struct NotLoadedCase {
    const char* name;
    const char* picture;
    std::function<void()> give;  // puts the picture before the player the way the game does
    int menu = 0;                // with the id: the component that shows it, where it is known
    int id = 0;
};

// Each call site gives its component the placeholder, which draws white; every draw is counted and
// the picture is named once a run as one that could not be loaded.
TEST_F(PicturesNotLoadedTest, APictureGivenByTheGamesOwnCodeIsCountedAndNamedWhenDrawnWhite) {
    const NotLoadedCase cases[] = {
        {"a tutorial page in the HUD's tip window", "data/chapter1/game1/tutorial00.png",
         [&] {
             ASSERT_NO_FATAL_FAILURE(LoadFromEmptiedEntry(L"data/chapter1/game1/tutorial00.png"));
             g_cartridgeManager.ActivateCartridge(CART_UI);
             g_eventQueue.PostEvent(EV_TUTORIAL_PAGE_0, nullptr, 0);
             Frames(40);
             ASSERT_TRUE(gui->IsMenuShown(MENU_TIP_WINDOW));
         }},
        {"the ropes of the front end's shows", "data/ui/introrope.png",
         [&] {
             ASSERT_NO_FATAL_FAILURE(LoadFromEmptiedEntry(L"data/ui/introrope.png"));
             gui->AddMenu(MENU_ROPES);
             AddScreenRopes(MENU_ROPES, ROPE_TOP, ROPE_BOTTOM);
             gui->ShowMenu(MENU_ROPES, false, false);
             const D3DXVECTOR2 placeholder = g_nullTexture.GetSize();
             for (int id : {ROPE_TOP, ROPE_BOTTOM}) {
                 auto* rope = dynamic_cast<cImage*>(Component(MENU_ROPES, id));
                 ASSERT_NE(rope, nullptr);
                 EXPECT_EQ(rope->GetTexture(), &g_nullTexture);
                 EXPECT_NEAR(rope->GetSize().x, placeholder.x, 1e-6f);
                 EXPECT_NEAR(rope->GetSize().y, placeholder.y, 1e-6f);
             }
         }},
        {"a hidden object's found picture on its flight", "data/kit/shellu.png",
         [&] {
             ASSERT_TRUE(WritePak(m_dir / "data/pak/shells.pak",
                                  {{"shell.png", SolidPng(32, 32, 0xFF3060C0)}, {"shellu.png", {}}}));
             ASSERT_TRUE(g_pakFileManager.AddPAK(kShells.archive));
             scene = std::make_unique<cHiddenObjectScene>(kShells);
             ASSERT_TRUE(Enter(*scene, CART_SHELLS));
             ASSERT_TRUE(Click(MENU_SHELLS, SHELL));
             ASSERT_EQ(Count(EV_OBJECT_FOUND), 1);
             ASSERT_FALSE(Component(MENU_SHELLS, SHELL)->IsVisible());
         }},
        {"the dig site's egg in the left hole", "data/chapter2/game6/egg1c.png",
         [&] {
             // The site's archive stops inside its directory, as a copy cut short leaves it.
             twtools::PakBuilder pak;
             ASSERT_TRUE(pak.Add("egg1c.png", SolidPng(32, 16, 0xFFE0D0B0)));
             ASSERT_TRUE(pak.Add("egg2c.png", SolidPng(32, 16, 0xFFD0C0A0)));
             std::vector<uint8_t> bytes = pak.Build();
             bytes.resize(cPAKFile::HEADER_SIZE + cPAKFile::ENTRY_SIZE + 10);
             std::filesystem::create_directories(m_dir / "data/pak");
             ASSERT_TRUE(twtools::WriteBytes((m_dir / "data/pak/game26.pak").string(), bytes));
             ASSERT_FALSE(g_pakFileManager.AddPAK(L"data/pak/game26.pak"));
             Record(CHAPTER2_INDEX, CHAPTER2_GAME6_INDEX).sprogress =
                 cChapter2Game6::FLAG_PHASE_TWO | cChapter2Game6::FLAG_EGG_LEFT;
             scene = std::make_unique<cChapter2Game6>();
             ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_GAME6));
             auto* egg = dynamic_cast<cImage*>(Component(MENU_CHAPTER2_GAME6, cChapter2Game6::EGG));
             ASSERT_NE(egg, nullptr);
             ASSERT_TRUE(egg->IsVisible());
             EXPECT_EQ(egg->GetTexture(), &g_nullTexture);
         }},
        {"the splash's logo", "data/intro/devlogo.png",
         [&] {
             ASSERT_NO_FATAL_FAILURE(AddArchive("data/pak/intro.pak", {{"devlogo.png", {}}}));
             Open(std::make_unique<cSplashCartridge>(), CART_SPLASH);
             // Fading in.
             Frames(20);
         },
         MENU_SPLASH, cSplashCartridge::COMPONENT_LOGO},
        {"the first picture of the credits", "data/credits/0.png",
         [&] {
             ASSERT_NO_FATAL_FAILURE(AddArchive("data/pak/credits.pak", {{"bg.jpg", SolidPng(64, 32, 0xFF203040)},
                                                                         {"0.png", {}},
                                                                         {"1.png", SolidPng(32, 32, 0xFF806040)}}));
             Open(std::make_unique<cCreditsCartridge>(), CART_CREDITS);
             // Fading in after the roll has started.
             Frames(30);
         },
         MENU_CREDITS, CREDITS_PICTURE_FIRST},
        {"the pointer", "data/common/cursor_idle.png",
         [&] {
             ASSERT_NO_FATAL_FAILURE(AddArchive("data/pak/common.pak", {{"cursor_idle.png", {}},
                                                                        {"hand0.png", SolidPng(32, 32, 0xFF00FF00)},
                                                                        {"hand2.png", SolidPng(32, 32, 0xFF00FF00)},
                                                                        {"eye0.png", SolidPng(32, 16, 0xFF0000FF)},
                                                                        {"eye1.png", SolidPng(32, 16, 0xFF0000FF)},
                                                                        {"eye2.png", SolidPng(32, 16, 0xFF0000FF)}}));
             Open(std::make_unique<cCustomMouseCartridge>(), CART_CUSTOM_MOUSE);
             // The framework draws the pointer's menu over the others; here the stack does.
             gui->ShowMenu(MENU_CURSOR, false, false);
             Frames(2);
         },
         MENU_CURSOR, cCustomMouseCartridge::COMPONENT_IDLE},
    };
    for (const NotLoadedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.give());
        const unsigned before = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
        Draw();
        Draw();
        EXPECT_GE(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), before + 2);
        const std::vector<std::string> log = LogLines();
        const std::string line = std::string("Picture drawn white=") + c.picture + " (not loaded)";
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
        if (c.menu) {
            cDrawnFrame frame;
            frame.Capture();
            EXPECT_TRUE(DrawnWhiteAsNotLoaded(frame, Component(c.menu, c.id), c.picture));
        }
        cSceneHarness::Leave();
        scene.reset();
        LetScreenGo();
    }
}

}  // namespace
