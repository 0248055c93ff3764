// The options dialog of the main menu and what it shares with the HUD's: the volume sliders of both
// dialogs, the full-screen and widescreen boxes, the store of the options in the player's profile;
// the chapter emblem pictures reloaded under their old paths; and the click and key sounds the main
// menu plays for the whole game.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/cPAKFileManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "frontend/MainMenuFlowTest.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/MainMenuIds.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/d3d_internal_testing.h"
#include "program/cFramework.h"
#include "support/GameDataFixtures.h"
#include "support/TestSupport.h"

using namespace mainmenutest;

namespace {

constexpr int kTestMenu = 889300;
constexpr int HUD_SFX_SLIDER = 2;
constexpr int HUD_MUSIC_SLIDER = 3;
constexpr int HUD_AMBIENCE_SLIDER = 9;
constexpr int HUD_WIDESCREEN_BOX = 11;
constexpr int HUD_WIDESCREEN_LABEL = 12;

// The real interface, but with a desktop wider than 4:3, so that full screen offers the pillarbox.
// Full-screen devices are made windowed: the picture is the same.
class WideDesktop : public IDirect3D9 {
public:
    WideDesktop() : m_real(platform::d3dtest::CreateSdlDirect3D9()) {}
    static IDirect3D9* Create(UINT) { return new WideDesktop; }

    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        const ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }
    UINT GetAdapterCount() override { return m_real->GetAdapterCount(); }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* id) override {
        return m_real->GetAdapterIdentifier(adapter, flags, id);
    }
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        return m_real->GetAdapterModeCount(adapter, format);
    }
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override {
        return m_real->EnumAdapterModes(adapter, format, mode, out);
    }
    HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* mode) override {
        *mode = D3DDISPLAYMODE{1920, 1080, 60, D3DFMT_X8R8G8B8};
        return D3D_OK;
    }
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back, BOOL windowed) override {
        return m_real->CheckDeviceType(adapter, type, display, back, windowed);
    }
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, DWORD usage, D3DRESOURCETYPE kind,
                              D3DFORMAT format) override {
        return m_real->CheckDeviceFormat(adapter, type, display, usage, kind, format);
    }
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        return m_real->GetDeviceCaps(adapter, type, caps);
    }
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD flags, D3DPRESENT_PARAMETERS* params,
                         IDirect3DDevice9** device) override {
        D3DPRESENT_PARAMETERS windowed = *params;
        windowed.Windowed = TRUE;
        windowed.FullScreen_RefreshRateInHz = 0;
        windowed.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return m_real->CreateDevice(adapter, type, window, flags, &windowed, device);
    }

private:
    ~WideDesktop() override { m_real->Release(); }
    IDirect3D9* m_real;
    ULONG m_refs = 1;
};

// The framework answers EV_STORE_OPTIONS by copying the running options into the settings block and
// the current profile; the test's posts reach it here as they reach the framework in the game.
void FrameworkStore(int id, void*, int) {
    if (id == EV_STORE_OPTIONS) cFramework::Instance()->StoreSettingsBlock();
}

class MainMenuOptions : public MainMenuFlowTest {
protected:
    void SetUp() override {
        MainMenuFlowTest::SetUp();
        // A player who has chosen the game type: no first-player dialog opens over the tests'.
        ASSERT_NO_FATAL_FAILURE(CreateProfile());
        profile->SetRelaxed();
    }

    // The main menu active; the mouse free at once (the main screen's fade-in would hold it off).
    void Start() {
        Activate();
        gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
        cGUIManager::ClearInputTagFilter();
        g_eventQueue.AddListener(&FrameworkStore);
        spy->Clear();
    }

    void Post(int id, void* data = nullptr, int value = -1) { g_eventQueue.PostEvent(id, data, value); }

    // A press and release of the left button at a world point.
    void ClickAt(const D3DXVECTOR2& at) {
        gui->OnMouseMove(at.x, at.y);
        gui->OnMousePressed(at.x, at.y);
        gui->OnMouseReleased(at.x, at.y);
    }

    cSlider* Slider(int menuId, int id) { return iGUIComponent::AsSlider(Component(menuId, id)); }
    cCheckbox* Box(int menuId, int id) { return iGUIComponent::AsCheckbox(Component(menuId, id)); }

    // Where the thumb stands for the value.
    static D3DXVECTOR2 SliderPoint(cSlider* slider, float value) {
        const D3DXVECTOR2 track = slider->GetTrack()->GetPosition();
        const D3DXVECTOR2 size = slider->GetTrack()->GetSize();
        const float thumb = slider->GetThumb()->GetSize().x;
        return D3DXVECTOR2(track.x + thumb / 2.0f + (size.x - thumb) * value, track.y - size.y / 2.0f);
    }

    void SetVolumes(float sfx, float score, float env) {
        sound->SetSfxVolume(sfx);
        sound->SetScoreVolume(score);
        sound->SetEnvVolume(env);
    }

    // The product of the component's alpha factors.
    static float Factor(iGUIComponent* c) { return c->GetAlpha() > 0.0f ? c->GetFinalAlpha() / c->GetAlpha() : -1.0f; }
};

// The options dialog built with its slider pictures, so that the thumbs can travel.
class MainMenuOptionsDialog : public MainMenuOptions {
protected:
    void BeforeMainMenuLoads() override {
        // The device also gives the framework's store the display mode.
        ASSERT_NO_FATAL_FAILURE(OpenScreenWithPictures({{L"data/mainmenu/trackbar0.png", 200, 20, 0xFF404040},
                                                        {L"data/mainmenu/slider0.png", 20, 20, 0xFFC0C0C0}}));
    }
};

// The options open with the engine's volumes, a slider moved by the mouse sets its volume, back
// closes the dialog and asks for the options to be stored; the profile written next holds them,
// and the next opening shows them.
TEST_F(MainMenuOptionsDialog, OptionsRoundTripFromTheEngineThroughTheSlidersToTheProfileOnDisk) {
    Start();
    const int opened = Count(EV_OPTIONS_OPENED);
    SetVolumes(0.3f, 0.6f, 0.2f);
    Post(EV_OPTIONS_OPEN);
    ASSERT_TRUE(gui->IsMenuShown(MENU_OPTIONS));
    EXPECT_TRUE(gui->GetMenu(MENU_OPTIONS)->IsEnabled());
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    EXPECT_EQ(Count(EV_OPTIONS_OPENED), opened + 1);
    Frames(60);
    EXPECT_NEAR(Component(MENU_FADER, 0)->GetAlpha(), 0.85f, 1e-4f);
    // The pop-in restored the states that hold the volumes.
    EXPECT_NEAR(Slider(MENU_OPTIONS, OPTIONS_SFX_SLIDER)->GetValue(), 0.3f, 1e-5f);
    EXPECT_NEAR(Slider(MENU_OPTIONS, OPTIONS_MUSIC_SLIDER)->GetValue(), 0.6f, 1e-5f);
    EXPECT_NEAR(Slider(MENU_OPTIONS, OPTIONS_AMBIENCE_SLIDER)->GetValue(), 0.2f, 1e-5f);

    ClickAt(SliderPoint(Slider(MENU_OPTIONS, OPTIONS_SFX_SLIDER), 0.75f));
    EXPECT_NEAR(sound->GetSfxVolume(), 0.75f, 1e-3f);
    ClickAt(SliderPoint(Slider(MENU_OPTIONS, OPTIONS_MUSIC_SLIDER), 0.25f));
    EXPECT_NEAR(sound->GetScoreVolume(), 0.25f, 1e-3f);
    EXPECT_NEAR(sound->GetEnvVolume(), 0.2f, 1e-5f);

    Post(EV_MAIN_OPTIONS_BACK);
    EXPECT_FALSE(gui->GetMenu(MENU_OPTIONS)->IsEnabled());
    EXPECT_EQ(Count(EV_STORE_OPTIONS), 1);
    Frames(60);
    EXPECT_EQ(Count(EV_MAIN_OPTIONS_CLOSED), 1);
    EXPECT_FALSE(gui->IsMenuShown(MENU_OPTIONS));
    EXPECT_NEAR(Component(MENU_FADER, 0)->GetAlpha(), 0.0f, 1e-4f);

    // The profile's save writes the stored options.
    ASSERT_TRUE(g_playerProfileDB.SaveCurrent());
    const std::wstring file = std::wstring(g_playerProfileDB.GetFolder()) + profile->GetFileName();
    cPlayerProfile saved;
    saved.Load(file.c_str());
    EXPECT_NEAR(saved.settings.sfxvol, 0.75f, 1e-3f);
    EXPECT_NEAR(saved.settings.scorevol, 0.25f, 1e-3f);
    EXPECT_NEAR(saved.settings.envvol, 0.2f, 1e-3f);

    Post(EV_OPTIONS_OPEN);
    Frames(60);
    EXPECT_NEAR(Slider(MENU_OPTIONS, OPTIONS_SFX_SLIDER)->GetValue(), sound->GetSfxVolume(), 1e-5f);
    EXPECT_NEAR(Slider(MENU_OPTIONS, OPTIONS_MUSIC_SLIDER)->GetValue(), sound->GetScoreVolume(), 1e-5f);
}

// Each volume slider of either dialog sets its own volume and no other; a slider of another menu
// sets none.
TEST_F(MainMenuOptions, EachSliderOfBothDialogsSetsItsOwnVolume) {
    Start();
    gui->AddMenu(kTestMenu);
    cSlider* stranger = gui->AddSlider(kTestMenu);
    stranger->Init(0, OPTIONS_SFX_SLIDER, &g_nullTexture, &g_nullTexture, D3DXVECTOR2(0.0f, 0.0f),
                   D3DXVECTOR2(0.2f, 0.02f), D3DXVECTOR2(0.02f, 0.02f));
    enum { SFX, SCORE, ENV, NONE };
    struct Case {
        int menu;
        int slider;
        int volume;
    };
    const Case cases[] = {
        {MENU_OPTIONS, OPTIONS_SFX_SLIDER, SFX},         {MENU_OPTIONS, OPTIONS_MUSIC_SLIDER, SCORE},
        {MENU_OPTIONS, OPTIONS_AMBIENCE_SLIDER, ENV},    {MENU_HUD_OPTIONS, HUD_SFX_SLIDER, SFX},
        {MENU_HUD_OPTIONS, HUD_MUSIC_SLIDER, SCORE},     {MENU_HUD_OPTIONS, HUD_AMBIENCE_SLIDER, ENV},
        {kTestMenu, OPTIONS_SFX_SLIDER, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.slider));
        SetVolumes(0.5f, 0.5f, 0.5f);
        cSlider* slider = Slider(c.menu, c.slider);
        ASSERT_NE(slider, nullptr);
        slider->SetValue(0.125f);
        // As the slider's menu posts it on a click or a hold.
        Post(EV_VOLUME_CHANGED, slider, slider->GetTag());
        EXPECT_FLOAT_EQ(sound->GetSfxVolume(), c.volume == SFX ? 0.125f : 0.5f);
        EXPECT_FLOAT_EQ(sound->GetScoreVolume(), c.volume == SCORE ? 0.125f : 0.5f);
        EXPECT_FLOAT_EQ(sound->GetEnvVolume(), c.volume == ENV ? 0.125f : 0.5f);
    }
}

TEST_F(MainMenuOptions, VolumeEventWithoutSliderOrMenuIsLoggedAndChangesNothing) {
    Start();
    SetVolumes(0.5f, 0.5f, 0.5f);
    Post(EV_VOLUME_CHANGED);
    EXPECT_EQ(Errors("cMainMenuCartridge", 4696), 1);
    cSlider loose;  // in no menu
    loose.SetValue(0.1f);
    Post(EV_VOLUME_CHANGED, &loose);
    EXPECT_EQ(Errors("cMainMenuCartridge", 4702), 1);
    EXPECT_FLOAT_EQ(sound->GetSfxVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound->GetScoreVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound->GetEnvVolume(), 0.5f);
}

class MainMenuFullScreenBox : public MainMenuOptions, public ::testing::WithParamInterface<bool> {};

TEST_P(MainMenuFullScreenBox, FollowsTheDevice) {
    const bool fullscreen = GetParam();
    ASSERT_TRUE(m_screen.Open(fullscreen));
    Start();
    cCheckbox* box = Box(MENU_OPTIONS, OPTIONS_FULLSCREEN_BOX);
    ASSERT_NE(box, nullptr);
    box->SetOn(!fullscreen);
    const int opened = Count(EV_OPTIONS_OPENED);
    Post(EV_DISPLAY_MODE_CHANGED);
    EXPECT_EQ(box->IsOn(), fullscreen);
    // The widescreen boxes depend on the mode too.
    EXPECT_EQ(Count(EV_OPTIONS_OPENED), opened + 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, MainMenuFullScreenBox, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "fullScreen" : "windowed"); });

// The widescreen box of both dialogs is offered only in full screen on a wide display.
struct WidescreenCase {
    const char* name;
    bool wideDisplay;
    bool fullscreen;
};
void PrintTo(const WidescreenCase& c, std::ostream* out) { *out << c.name; }

class MainMenuWidescreen : public MainMenuOptions, public ::testing::WithParamInterface<WidescreenCase> {
protected:
    void Open(const WidescreenCase& c) {
        if (c.wideDisplay) platform::d3dtest::SetDirect3DCreateHook(&WideDesktop::Create);
        ASSERT_TRUE(m_screen.Open(c.fullscreen));
        ASSERT_EQ(cDirect3D9Graphics::Instance()->IsWideDisplay(), c.wideDisplay ? 1 : 0);
        Start();
    }

    // Box and label of both dialogs as the display allows, with the box on for the mode.
    void ExpectBoxes(bool offered, bool on) {
        const struct {
            int menu, box, label;
        } rows[] = {{MENU_OPTIONS, OPTIONS_WIDESCREEN_BOX, OPTIONS_WIDESCREEN_LABEL},
                    {MENU_HUD_OPTIONS, HUD_WIDESCREEN_BOX, HUD_WIDESCREEN_LABEL}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.menu);
            cCheckbox* box = Box(row.menu, row.box);
            iGUIComponent* label = Component(row.menu, row.label);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(box->IsEnabled(), offered);
            EXPECT_EQ(box->IsOn(), on);
            EXPECT_FLOAT_EQ(Factor(box), offered ? 1.0f : 0.5f);
            EXPECT_FLOAT_EQ(Factor(label), offered ? 1.0f : 0.5f);
        }
    }

    void OpenAndCloseOptions() {
        Post(EV_OPTIONS_OPEN);
        Frames(60);
        Post(EV_MAIN_OPTIONS_BACK);
        Frames(60);
    }
};

TEST_P(MainMenuWidescreen, BoxIsOfferedOnlyForAWideFullScreenDisplay) {
    const WidescreenCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c));
    const bool offered = c.wideDisplay && c.fullscreen;
    Post(EV_OPTIONS_OPEN);
    ExpectBoxes(offered, offered);
    Frames(60);
    Post(EV_MAIN_OPTIONS_BACK);
    Frames(60);
    // Every opening leaves the same look, not a fainter one.
    Post(EV_OPTIONS_OPEN);
    Post(EV_OPTIONS_OPENED);
    ExpectBoxes(offered, offered);
}

TEST_P(MainMenuWidescreen, ToggleFlipsTheModeAndStoresIt) {
    const WidescreenCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c));
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    const bool offered = c.wideDisplay && c.fullscreen;
    // Full screen on a wide display starts in the pillarbox.
    ASSERT_EQ(graphics->GetWidescreenMode(), offered ? 1 : 0);
    Post(EV_OPTIONS_OPEN);
    Frames(60);
    const int stored = Count(EV_STORE_OPTIONS);

    // The player clicks the box of the main menu's dialog.
    cCheckbox* box = Box(MENU_OPTIONS, OPTIONS_WIDESCREEN_BOX);
    ClickAt(box->GetCenter());
    EXPECT_EQ(Count(EV_STORE_OPTIONS), stored + (offered ? 1 : 0));
    EXPECT_EQ(graphics->GetWidescreenMode(), 0);
    // The HUD's box posts the same event.
    Post(EV_TOGGLE_WIDESCREEN);
    EXPECT_EQ(Count(EV_STORE_OPTIONS), stored + (offered ? 2 : 1));
    EXPECT_EQ(graphics->GetWidescreenMode(), offered ? 1 : 0);
    if (offered) {
        Post(EV_TOGGLE_WIDESCREEN);
        EXPECT_EQ(graphics->GetWidescreenMode(), 0);
        // Only a wide full-screen display keeps the choice.
        EXPECT_EQ(g_settingsBlock.widescreen, 0);
        EXPECT_EQ(profile->settings.widescreen, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, MainMenuWidescreen,
                         ::testing::Values(WidescreenCase{"narrowWindow", false, false},
                                           WidescreenCase{"narrowFullScreen", false, true},
                                           WidescreenCase{"wideWindow", true, false},
                                           WidescreenCase{"wideFullScreen", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each chapter's Load asks for its emblem: the four pictures that the main menu loaded from
// "data/pak/common.pak" get the chapter's pictures under their old paths.
class MainMenuEmblem : public MainMenuOptions, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    static constexpr int kPictures = 4;
    // The paths the menu pictures keep; in the archive each chapter's picture has its index for the 0.
    static inline const wchar_t* const kOldPaths[kPictures] = {L"data/common/cf0.png", L"data/common/ce0_0.png",
                                                               L"data/common/ce0_1.png", L"data/common/ce0_2.png"};
    static std::string FileName(int picture, int chapter) {
        const std::string c = std::to_string(chapter);
        return picture == 0 ? "cf" + c + ".png" : "ce" + c + "_" + std::to_string(picture - 1) + ".png";
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainMenuOptions::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        // Chapter c's picture p is (8 << c) x (4 << p) pixels.
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        for (int chapter = 0; chapter < CHAPTER_COUNT; ++chapter)
            for (int picture = 0; picture < kPictures; ++picture)
                files.emplace_back(FileName(picture, chapter),
                                   twtest::SolidPng(8 << chapter, 4 << picture, 0xFF808080));
        ASSERT_TRUE(twtest::WritePak(m_dir / "data/pak/common.pak", files));
        g_pakFileManager.AddPAK(L"data/pak/common.pak");
        // As the main menu's Load loads them.
        cTextureList& pictures = menu->State().menuPictures;
        g_pakFileManager.SelectPAK(L"data/pak/common.pak");
        for (const wchar_t* path : kOldPaths) pictures.Load(path, cTexture::FORMAT_A8R8G8B8);
        g_pakFileManager.SelectPAK(nullptr);
        Start();
    }

    void TearDown() override {
        if (menu) menu->State().menuPictures.ReleaseAll();
        MainMenuOptions::TearDown();
    }

    // The chapter whose pictures the four textures hold now, -1 when they do not agree.
    int ShownChapter() {
        int shown = -2;
        for (int picture = 0; picture < kPictures; ++picture) {
            cTexture* texture = FindTexture(kOldPaths[picture]);
            // A failed load leaves the size of the picture it held before.
            if (!texture->GetD3DTexture()) return -1;
            const D3DXVECTOR2 size = texture->GetPixelSize();
            int chapter = -1;
            for (int c = 0; c < CHAPTER_COUNT; ++c)
                if (size == D3DXVECTOR2(static_cast<float>(8 << c), static_cast<float>(4 << picture))) chapter = c;
            if (shown == -2) shown = chapter;
            else if (shown != chapter) return -1;
        }
        return shown;
    }
};

TEST_P(MainMenuEmblem, ChapterValueReloadsThePicturesUnderTheirOldPaths) {
    const auto [value, expected] = GetParam();
    ASSERT_EQ(ShownChapter(), 0);
    Post(EV_CHAPTER_EMBLEM, nullptr, 3);
    ASSERT_EQ(ShownChapter(), 3);
    cTexture* flag = FindTexture(kOldPaths[0]);
    const int count = menu->State().menuPictures.GetCount();

    Post(EV_CHAPTER_EMBLEM, nullptr, value);
    EXPECT_EQ(ShownChapter(), expected);
    // The same textures under the same paths: whatever shows them shows the new pictures.
    EXPECT_EQ(FindTexture(kOldPaths[0]), flag);
    EXPECT_EQ(menu->State().menuPictures.GetCount(), count);
    EXPECT_EQ(FindTexture(L"data/common/cf2.png"), &g_nullTexture);
    EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), nullptr);
}

// (value, the chapter shown afterwards, starting from chapter 3's pictures)
INSTANTIATE_TEST_SUITE_P(Values, MainMenuEmblem,
                         ::testing::Values(std::make_pair(0, 0), std::make_pair(2, 2), std::make_pair(5, 5),
                                           std::make_pair(6, 3), std::make_pair(7, 3), std::make_pair(-1, 3)),
                         [](const auto& info) {
                             const int v = info.param.first;
                             return (v < 0 ? "minus" + std::to_string(-v) : std::to_string(v));
                         });

// The main menu plays the click of every button and the tap of every key typed into an edit box,
// whichever menu they are in.
TEST_F(MainMenuOptions, ButtonClicksAndKeyTapsAreHeard) {
    ASSERT_NO_FATAL_FAILURE(OpenScreenWithPictures({{L"data/mainmenu/options0.png", 8, 8, 0xFF000000}}));
    Start();
    gui->AddMenu(kTestMenu);
    cButton* button = gui->AddButton(kTestMenu);
    button->Setup(0, 1, FindTexture(L"data/mainmenu/options0.png"), &g_nullTexture, &g_nullTexture,
                  D3DXVECTOR2(-0.1f, 0.1f), D3DXVECTOR2(0.2f, 0.2f));
    gui->ShowMenu(kTestMenu, false, false);
    ClickAt(button->GetCenter());
    EXPECT_EQ(Count(EV_GUI_BUTTON_CLICK), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_BUTTON_OPEN), 1);
    gui->HideMenu(kTestMenu);

    gui->ShowMenu(MENU_NEW_PLAYER, false, false);
    gui->GetMenu(MENU_NEW_PLAYER)->SetEnabled(true);
    cEditbox* editbox = iGUIComponent::AsEditbox(Component(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX));
    ASSERT_NE(editbox, nullptr);
    editbox->SetFocus(true);
    spy->Clear();
    for (wchar_t key : std::wstring(L"Anna")) gui->OnChar(key);
    EXPECT_EQ(Count(EV_GUI_EDITBOX_KEY), 4);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_PLAY_SFX), (std::vector<int>{503, 504, 502, 503}));
}

}  // namespace
