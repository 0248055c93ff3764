/*
 * Builds and runs the loading screen. Load reads the bell sound and the logo from the intro
 * archive, then adds the logo and two bar images to MENU_LOADING, with both bars at alpha 0.
 * Activate hides the cursor, shows the menu and rings the bell, and Deactivate hides the menu and
 * shows the cursor again. Each EV_LOADING_PROGRESS event widens the fill bar and presents a frame
 * at once through the Direct3D device. Unload releases the textures and deletes the menu.
 */
#include "game/frontend/cLoadingCartridge.h"

#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/FrontendIds.h"
#include "game/play/CursorIds.h"

namespace {
const wchar_t* const kArchive = L"data/pak/intro.pak";
const wchar_t* const kLogo = L"data/intro/logo.png";
constexpr int kPointFilter = 1;
constexpr float kBarLeft = -0.7708f;
constexpr float kBarTop = -0.571f;
constexpr float kBarHeight = 0.05f;
constexpr float kStepFraction = 0.0625f;
constexpr D3DCOLOR kBlack = 0xFF000000;

cGUIMenu* LoadingMenu() {
    cGUIManager* gui = cGUIManager::Instance();
    return gui ? gui->GetMenu(MENU_LOADING) : nullptr;
}
}  // namespace

cLoadingCartridge::cLoadingCartridge() {}

cLoadingCartridge::~cLoadingCartridge() {}

void cLoadingCartridge::Load() {
    {
        // The braces end the selection object's life right after the sound and logo loads, before
        // any GUI work starts.
        cScopedPAKSelection archive(kArchive);
        if (cSoundEngine* sound = cSoundEngine::Instance()) sound->LoadSound(SOUND_BELL, false, false);
        m_textures.Load(kLogo, cTexture::FORMAT_R5G6B5);
    }

    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    gui->AddMenu(MENU_LOADING);
    cGivenPictures given;
    cTexture* logo = given.Of(m_textures, kLogo);
    const D3DXVECTOR2 logoSize = GetTextureWorldSize(cGivenPictures::Shown(logo));
    if (cImage* image = gui->AddImage(MENU_LOADING)) {
        image->Init(0, COMPONENT_LOGO, logo, D3DXVECTOR2(0.0f, 0.0f), logoSize);
        given.LetGo(image);
        image->SetCenter(D3DXVECTOR2(0.025f, 0.0f));
        image->SetFilter(kPointFilter);
    }
    // The background and the fill start at the same position and size, with the width of the whole
    // screen; ShowProgress later narrows only the fill.
    const D3DXVECTOR2 barSize(GetScreenWorldSize().x, kBarHeight);
    const D3DXVECTOR2 barPosition(kBarLeft, kBarTop);
    if (cImage* bar = gui->AddImage(MENU_LOADING)) {
        bar->Init(0, COMPONENT_BAR, &g_nullTexture, barPosition, barSize);
        bar->SetColor255(15, 33, 38);
        // The bar stays invisible until the first progress event sets its alpha to 1.
        bar->SetAlpha(0.0f);
    }
    // Added after the background, so it is drawn above it.
    if (cImage* fill = gui->AddImage(MENU_LOADING)) {
        fill->Init(0, COMPONENT_FILL, &g_nullTexture, barPosition, barSize);
        fill->SetColor255(67, 75, 77);
        fill->SetAlpha(0.0f);
    }
}

void cLoadingCartridge::Activate() {
    g_eventQueue.PostEvent(EV_CURSOR_HIDE, nullptr, -1);
    if (cGUIManager* gui = cGUIManager::Instance()) gui->ShowMenu(MENU_LOADING, false, false);
    if (cSoundEngine* sound = cSoundEngine::Instance()) sound->PlaySfx(SOUND_BELL, 1.0f, 0.0f, 0.0f, false, false);
}

void cLoadingCartridge::Deactivate() {
    if (cGUIManager* gui = cGUIManager::Instance()) gui->HideMenu(MENU_LOADING);
    g_eventQueue.PostEvent(EV_CURSOR_SHOW, nullptr, -1);
}

void cLoadingCartridge::Unload() {
    m_textures.ReleaseAll();
    if (cGUIManager* gui = cGUIManager::Instance()) gui->DeleteMenu(MENU_LOADING);
}

void cLoadingCartridge::OnEvent(int id, void*, int param) {
    if (id == EV_LOADING_PROGRESS) ShowProgress(param);
}

void cLoadingCartridge::ShowProgress(int step) {
    cGUIMenu* menu = LoadingMenu();
    iGUIComponent* bar = menu ? menu->GetComponent(COMPONENT_BAR) : nullptr;
    iGUIComponent* fill = menu ? menu->GetComponent(COMPONENT_FILL) : nullptr;
    if (!bar || !fill) return;
    // Steps outside 0..16 would draw the bar beyond its background.
    if (step < 0) step = 0;
    // A step of 8 gives a fill width of 8 × 0.0625 = 0.5 of the background; a step of 16 gives
    // exactly 1.0, the full width.
    if (step > STEP_COUNT) step = STEP_COUNT;
    // The fill width is measured against the background's current size, so resizing the background
    // also rescales the progress.
    const D3DXVECTOR2 size = bar->GetSize();
    fill->SetSize(static_cast<float>(step) * kStepFraction * size.x, size.y);
    fill->SetAlpha(1.0f);
    bar->SetAlpha(1.0f);
    PresentFrameNow();
}

void cLoadingCartridge::PresentFrameNow() {
    // The main menu's load blocks the frame loop, so this screen shows itself.
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    cGUIManager* gui = cGUIManager::Instance();
    IDirect3DDevice9* device = graphics ? graphics->GetDevice() : nullptr;
    if (!device || !gui) return;
    // The target is cleared to black so that nothing from the frame the loop had begun shows
    // behind the menus.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    gui->RenderMenus();
    gui->DrawQueue();
    // The scene the frame loop opened is closed here so that it can be presented; the BeginScene
    // below then gives the loop's own EndScene a scene to close.
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    // The frame the loop had begun goes on and ends as usual.
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
}
