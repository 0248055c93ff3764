/*
 * Handles the ending, the dialog after it, the credits and quitting as handlers in the main menu's
 * dispatch table. The ending runs as a chain. The book's ending event stops the music and fades
 * the fader menu in. When that fade is done, EV_GAME_FINISHED is posted for the next update. It
 * hides all menus, registers the ending cartridge once, and activates it one update later. The
 * credits follow the same fade, register and activate path. m_state.backFromEnding is set on
 * finishing and cleared when the after-ending dialog opens.
 */
#include "game/frontend/cMainMenuEnding.h"

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/ShipyardIds.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/mainMenuSteps.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/CursorIds.h"

namespace {

constexpr float kEndingFadeSeconds = 0.5f;
constexpr float kCreditsFadeSeconds = 0.65f;

cGUIManager* Gui() { return cGUIManager::Instance(); }

void StopMusic() {
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopMusicScene();
}

iGUIComponent* Fader() { return mainmenu::Part(MENU_FADER, 0); }

// Registers the cartridge under the id unless it already is (its Load must not run twice).
void RegisterOnce(iCartridge& cartridge, int id) {
    if (!g_cartridgeManager.IsRegistered(&cartridge)) cartridge.Register(id);
}

}  // namespace

cMainMenuEnding::cMainMenuEnding(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuEnding::RegisterHandlers(cEventDispatchTable& table) {
    // ---- the ending ----
    table.Add(EV_BOOK_ENDING, [this](void*, int) {
        StopMusic();
        // This is a direct call into the menu's own OnEvent, so the fade starts in this same
        // dispatch rather than an update later.
        m_menu.OnEvent(EV_ENDING_START, nullptr, -1);
    });
    table.Add(EV_ENDING_START, [](void*, int) {
        if (cGUIManager* gui = Gui()) {
            gui->ShowMenu(MENU_FADER, false, false);
            // Puts the fader's parts back to their saved states before the fade runs on them.
            if (cGUIMenu* fader = gui->GetMenu(MENU_FADER)) fader->RestoreAllStates();
        }
        // Fades from 0.0 to 1.0 over 0.5 s, and EV_ENDING_FADE_DONE is sent when the fade ends.
        cHudProtocol::Fade(Fader(), 0.0f, 1.0f, kEndingFadeSeconds, EV_ENDING_FADE_DONE);
        g_eventQueue.PostEvent(EV_CURSOR_FADE_OUT, nullptr, 0);
    });
    table.Add(EV_ENDING_FADE_DONE,
              [](void*, int) { g_eventQueue.PostEventNextUpdate(EV_GAME_FINISHED, nullptr, -1); });
    table.Add(EV_GAME_FINISHED, [this](void*, int value) { OnGameFinished(value); });
    table.Add(EV_EXTRO_ACTIVATE, [](void*, int) { g_cartridgeManager.ActivateCartridge(CART_EXTRO); });

    // ---- the dialog after the ending ----
    table.Add(EV_AFTER_ENDING_OPEN, [this](void*, int) { OnAfterEndingOpen(); });
    table.Add(EV_AFTER_ENDING_BACK, [](void*, int) {
        mainmenu::DimOut();
        mainmenu::CloseDialogThen(MENU_AFTER_ENDING, EV_AFTER_ENDING_CLOSED);
    });
    table.Add(EV_AFTER_ENDING_CLOSED, [this](void*, int) { OnAfterEndingClosed(); });

    // ---- the credits ----
    table.Add(EV_CREDITS_OPEN, [](void*, int) {
        if (cGUIManager* gui = Gui()) gui->ShowMenu(MENU_FADER, false, false);
        // Unlike the ending, the credits do not restore the fader's states before fading.
        StopMusic();
        cHudProtocol::Fade(Fader(), 0.0f, 1.0f, kCreditsFadeSeconds, EV_CREDITS_FADE_DONE);
    });
    table.Add(EV_CREDITS_FADE_DONE, [this](void*, int) { OnCreditsFadeDone(); });

    // ---- quitting ----
    table.Add(EV_QUIT_ASK, [](void*, int) {
        mainmenu::DimIn();
        mainmenu::OpenDialog(MENU_QUIT_CONFIRM);
    });
    // Yes reaches EV_QUIT through two direct, synchronous sends, and only the last step goes
    // through the queue.
    table.Add(EV_QUIT_YES, [this](void*, int) { m_menu.OnEvent(EV_QUIT_CONFIRMED, nullptr, -1); });
    table.Add(EV_QUIT_CONFIRMED, [this](void*, int) { m_menu.OnEvent(EV_QUIT_NOW, nullptr, -1); });
    table.Add(EV_QUIT_NOW, [](void*, int) { g_eventQueue.PostEvent(EV_QUIT, nullptr, -1); });
    table.Add(EV_QUIT_NO, [](void*, int) {
        mainmenu::DimOut();
        mainmenu::CloseDialogThen(MENU_QUIT_CONFIRM, EV_QUIT_CLOSED);
    });
    table.Add(EV_QUIT_CLOSED, [](void*, int) {
        if (cGUIManager* gui = Gui()) gui->HideMenu(MENU_QUIT_CONFIRM);
    });
}

void cMainMenuEnding::OnGameFinished(int value) {
    // A positive value marks the final level. The fade-done road posts -1, so e.g. value 1 deletes
    // the chapters and -1 does not.
    if (value > 0) {
        // The final level: the chapter is over and its cartridges go.
        g_cartridgeManager.DeactivateCartridge(CART_UI);
        // The deletion is queued for the next update rather than done inside this handler.
        g_eventQueue.PostEventNextUpdate(EV_DELETE_CHAPTERS, nullptr, -1);
        // This road never goes back through the chapter's start, so the cartridges saved there
        // would otherwise be restored on the next return to the menu.
        g_cartridgeManager.DiscardState(CHAPTER_SAVED_CARTRIDGES);
    }
    m_state.backFromEnding = true;
    // Every menu is hidden, the fader included, before the ending cartridge takes the screen.
    if (cGUIManager* gui = Gui()) gui->HideAllMenus();
    RegisterOnce(m_menu.Ending(), CART_EXTRO);
    // Activation waits one more update, after the registration just above.
    g_eventQueue.PostEventNextUpdate(EV_EXTRO_ACTIVATE, nullptr, -1);
}

void cMainMenuEnding::OnAfterEndingOpen() {
    mainmenu::WholeScreenInput();
    if (cImage* picture = iGUIComponent::AsImage(mainmenu::Part(MENU_AFTER_ENDING, AFTER_ENDING_PICTURE))) {
        picture->RestoreState();
        // The picture is found by file name in the after-ending set. Give puts it on the image,
        // and its size becomes the image size. Saving afterwards keeps that size through later
        // restores.
        cTexture* texture = cGivenPictures::FindIn(m_state.afterEndingPictures, mainmenus::AFTER_ENDING_PICTURE_FILE);
        const D3DXVECTOR2 size = cGivenPictures::Give(picture, texture)->GetSize();
        picture->SetSize(size.x, size.y);
        picture->SaveState();
    }
    // Resets the fader after the ending's 0-to-1 fade so that it no longer covers the dialog.
    if (iGUIComponent* fader = Fader()) fader->SetAlpha(0.0f);
    mainmenu::DimIn();
    mainmenu::OpenDialog(MENU_AFTER_ENDING);
    // Cleared only here, so the flag set by OnGameFinished stays on through the whole ending until
    // this dialog opens.
    m_state.backFromEnding = false;
}

void cMainMenuEnding::OnAfterEndingClosed() {
    if (cGUIManager* gui = Gui()) gui->HideMenu(MENU_AFTER_ENDING);
    // The hidden dialog and its saved copy keep the placeholder in place of the released picture.
    m_state.afterEndingPictures.ReleaseAll();
}

void cMainMenuEnding::OnCreditsFadeDone() {
    // Activates at once, unlike the ending, which waits an update after registering.
    RegisterOnce(m_menu.Credits(), CART_CREDITS);
    g_cartridgeManager.ActivateCartridge(CART_CREDITS);
}
