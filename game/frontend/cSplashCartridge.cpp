/*
 * Shows a logo over a black screen and then posts EV_SPLASH_DONE. Load reads the picture and
 * builds a splash menu holding the hidden logo and a full-screen hotspot, plus a separate black
 * fader menu. Activate starts the sequence by posting EV_SPLASH_LOGO_START. OnEvent then steps
 * through a fade-in, a timed stand, a fade-out and a black pause. Enter, Escape or a left click
 * jumps to the fade-out, but only once the skip timer has reached m_skipDelay.
 */
#include "game/frontend/cSplashCartridge.h"

#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "game/frontend/FrontendIds.h"
#include "game/play/CursorIds.h"

namespace {
const wchar_t* const kArchive = L"data/pak/intro.pak";
const wchar_t* const kLogo = L"data/intro/devlogo.png";
constexpr int kPointFilter = 1;
// The frame is cleared to this from the splash on; the post carries its address.
D3DCOLOR s_black = 0xFF000000;
}  // namespace

cSplashCartridge::cSplashCartridge() {}

cSplashCartridge::~cSplashCartridge() {}

void cSplashCartridge::Load() {
    {
        // The archive is selected only for this block.
        cScopedPAKSelection archive(kArchive);
        m_textures.Load(kLogo, cTexture::FORMAT_R5G6B5);
    }

    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    const D3DXVECTOR2 screenOrigin = GetScreenOriginWorld();
    const D3DXVECTOR2 screenSize = GetScreenWorldSize();

    // The menu pointer is kept so that OnEvent can find the logo; Unload clears it.
    m_logoMenu = gui->AddMenu(MENU_SPLASH);
    cGivenPictures given;
    cTexture* logo = given.Of(m_textures, kLogo);
    const D3DXVECTOR2 logoSize = cGivenPictures::Shown(logo)->GetSize();
    if (cImage* image = gui->AddImage(MENU_SPLASH)) {
        // For a logo w by h the corner goes at (-w/2, h/2), half its size off the origin on each
        // axis.
        image->Init(0, COMPONENT_LOGO, logo, D3DXVECTOR2(-logoSize.x / 2.0f, logoSize.y / 2.0f), logoSize);
        given.LetGo(image);
        // Hidden until EV_SPLASH_LOGO_START fades it in.
        image->SetVisible(false);
        image->SetFilter(kPointFilter);
    }
    // Covers the screen so that nothing below takes clicks while the logo shows.
    if (cHotspot* cover = gui->AddHotspot(MENU_SPLASH)) cover->Init(0, COMPONENT_HOTSPOT, screenOrigin, screenSize);

    g_eventQueue.PostEvent(EV_SET_CLEAR_COLOR, &s_black, -1);

    gui->AddMenu(MENU_FRONT_FADER);
    if (cImage* sheet = gui->AddImage(MENU_FRONT_FADER)) {
        // A screen-sized black sheet in a menu of its own.
        sheet->Init(0, COMPONENT_FADER, &g_nullTexture, screenOrigin, screenSize);
        sheet->SetColor(0.0f, 0.0f, 0.0f);
    }
}

void cSplashCartridge::Activate() {
    m_phase = 0;
    if (cGUIManager* gui = cGUIManager::Instance()) gui->ShowMenu(MENU_SPLASH, false, false);
    // Already active: the logo starts inside this call.
    g_eventQueue.PostEvent(EV_SPLASH_LOGO_START, nullptr, -1);
    g_eventQueue.PostEvent(EV_CURSOR_ALPHA, nullptr, 0);
    // The skip delay counts from activation.
    m_skipTimer.Reset();
}

void cSplashCartridge::Deactivate() {
    if (cGUIManager* gui = cGUIManager::Instance()) gui->HideMenu(MENU_SPLASH);
}

void cSplashCartridge::Update() {
    // The timer stops advancing once it reaches the delay.
    if (m_skipTimer.GetElapsed() < m_skipDelay) m_skipTimer.Update();
}

void cSplashCartridge::Unload() {
    if (cGUIManager* gui = cGUIManager::Instance()) gui->DeleteMenu(MENU_SPLASH);
    m_logoMenu = nullptr;
    m_textures.ReleaseAll();
}

void cSplashCartridge::Skip() {
    // Input that comes before the delay is ignored.
    if (m_skipTimer.GetElapsed() >= m_skipDelay) g_eventQueue.PostEvent(EV_SPLASH_LOGO_FADE_OUT, nullptr, 1);
}

void cSplashCartridge::OnEvent(int id, void*, int) {
    iGUIComponent* logo = m_logoMenu ? m_logoMenu->GetComponent(COMPONENT_LOGO) : nullptr;
    switch (id) {
        case EV_SPLASH_LOGO_START:
            g_eventQueue.ConsumeEvent(EV_SPLASH_LOGO_START);
            m_phase = 1;
            if (logo) {
                logo->SetVisible(true);
                logo->SetAlpha(0.0f);
                logo->GetAnimator()->FadeAlpha(0.0f, 1.0f, FADE_SECONDS, EV_SPLASH_LOGO_SHOWN, 0, FADE_STEP);
            } else {
                // Without the logo the sequence still has to reach its end.
                g_eventQueue.PostEvent(EV_SPLASH_LOGO_SHOWN, nullptr, -1, FADE_SECONDS);
            }
            break;
        case EV_SPLASH_LOGO_SHOWN:
            m_phase = 1;
            // Without input the logo stands for STAND_SECONDS before it fades out.
            g_eventQueue.PostEvent(EV_SPLASH_LOGO_FADE_OUT, nullptr, -1, STAND_SECONDS);
            break;
        case EV_SPLASH_LOGO_FADE_OUT:
            // The pending timed fade-out is cancelled, so a skip and the timer do not both start
            // one.
            g_eventQueue.CancelDelayedEvent(EV_SPLASH_LOGO_FADE_OUT);
            m_phase = -1;
            if (logo) logo->GetAnimator()->FadeAlpha(-1.0f, 0.0f, FADE_SECONDS, EV_SPLASH_LOGO_GONE, 0, FADE_STEP);
            else g_eventQueue.PostEvent(EV_SPLASH_LOGO_GONE, nullptr, -1, FADE_SECONDS);
            break;
        case EV_SPLASH_LOGO_GONE:
            m_phase = -1;
            // The screen stays black for BLACK_SECONDS before the splash reports that it is done.
            g_eventQueue.PostEvent(EV_SPLASH_DONE, nullptr, 0, BLACK_SECONDS);
            break;
        case EV_KEY_ENTER:
        case EV_KEY_ESCAPE:
        case EV_MOUSE_LEFT_UP:
            Skip();
            break;
        default:
            break;
    }
}
