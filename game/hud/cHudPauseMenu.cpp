/*
 * Handles the pause menu, the options dialog opened from it and the help tip, each reached through
 * events in the HUD's dispatch table. Pausing dims the screen, pops the menu in, pauses the level
 * clock and shows the chapter's next question; continuing clears the dim and closes the menu with
 * an animation whose end event hides it. Moving to options or help first closes the pause menu,
 * and the close animation's finish event then opens the next screen, so the two never animate at
 * once. The only HUD state kept here is the index of the last question asked.
 */
#include "game/hud/cHudPauseMenu.h"

#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/menuAnimations.h"
#include "game/hud/HudIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "game/hud/cTipInfo.h"
#include "game/hud/cUICartridge.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

constexpr const char* kModule = "cUICartridge";
constexpr int LINE_NO_QUESTION = 7629;

constexpr int PAUSE_ORNAMENT = 6;
constexpr int PAUSE_QUESTION = 8;

// The options sliders and the sound-engine volume each one shows.
struct VolumeSlider {
    int id;
    // A pointer to a cSoundEngine getter, called on the live engine to read the volume that slider
    // shows.
    float (cSoundEngine::*volume)();
};
constexpr VolumeSlider kVolumeSliders[] = {
    {HUD_OPTIONS_SFX_SLIDER, &cSoundEngine::GetSfxVolume},
    {HUD_OPTIONS_MUSIC_SLIDER, &cSoundEngine::GetScoreVolume},
    {HUD_OPTIONS_AMBIENCE_SLIDER, &cSoundEngine::GetEnvVolume},
};

constexpr float kFaderSeconds = 0.5f;
// Easing of the closing shrink.
constexpr int kCloseEasing = 2;
constexpr int kPopInEasing = 1;

// Null when no GUI manager exists; every caller checks it.
cGUIManager* Gui() { return cGUIManager::InstanceIfExists(); }

// The key is "q" followed by the chapter and index, e.g. chapter 2, index 3 gives "q23"; a missing
// key returns null, which AskQuestion uses to detect the end of the chapter's list.
const wchar_t* Question(int chapter, int index) {
    wchar_t key[32];
    std::swprintf(key, 32, L"q%i%i", chapter, index);
    return g_pauseQuestionsText.Find(key);
}

}  // namespace

cHudPauseMenu::cHudPauseMenu(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

void cHudPauseMenu::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_PAUSE_BUTTON, [this](void*, int) { OnPause(); });
    table.Add(EV_PAUSE_CONTINUE, [this](void*, int) { OnContinue(); });
    // Posted when the close animation of continue finishes; the menu is only hidden then.
    table.Add(EV_PAUSE_CLOSED, [](void*, int) { cHudProtocol::HideMenu(MENU_PAUSE); });
    table.Add(EV_PAUSE_SAVE_EXIT, [this](void*, int) { OnSaveAndExit(); });
    // The menu is disabled first so no further button takes a click during the close animation,
    // whose end posts EV_PAUSE_TO_OPTIONS.
    table.Add(EV_PAUSE_OPTIONS, [](void*, int) {
        cHudProtocol::SetMenuEnabled(MENU_PAUSE, false);
        CloseMenuAnimated(MENU_PAUSE, kCloseEasing, EV_PAUSE_TO_OPTIONS, -1);
    });
    table.Add(EV_PAUSE_TO_OPTIONS, [this](void*, int) { OnOptionsOpen(); });
    table.Add(EV_OPTIONS_BACK, [this](void*, int) { OnOptionsBack(); });
    table.Add(EV_OPTIONS_CLOSED, [](void*, int) { cHudProtocol::HideMenu(MENU_HUD_OPTIONS); });
    table.Add(EV_DISPLAY_MODE_CHANGED, [this](void*, int) { OnDisplayModeChanged(); });
    table.Add(EV_PAUSE_HELP, [this](void*, int) { OnHelp(); });
    // Runs once the pause menu's close animation ends, so the menu is hidden before the tip opens.
    table.Add(EV_PAUSE_TO_HELP, [](void*, int) {
        g_eventQueue.PostEvent(EV_PAUSE_CLOSED, nullptr, -1);
        // The clock stays paused until the tip window closes.
        g_eventQueue.PostEvent(EV_SHOW_TIP, &g_tipInfos[0], -1);
    });
}

void cHudPauseMenu::OnPause() {
    // The pause button must not drop an item the player is carrying.
    if (g_itemAtCursor) return;
    // The fader is shown and dimmed before the pause menu appears over it.
    cHudProtocol::DimScreen();
    if (cGUIManager* gui = Gui()) {
        cHudProtocol::SetMenuEnabled(MENU_PAUSE, true);
        gui->ShowMenu(MENU_PAUSE, false, false);
    }
    // Restarting puts the ornament animation back at its first frame on each pause.
    if (cFrameAnimation* ornament = iGUIComponent::AsFrameAnimation(cHudProtocol::Component(MENU_PAUSE, PAUSE_ORNAMENT)))
        ornament->Restart();
    cUICartridge::PopInMenu(MENU_PAUSE, kPopInEasing, -1, -1, true);
    // The clock pause is posted, so it takes effect on a later dispatch.
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    AskQuestion();
}

// Each pause asks the chapter's next question; after the last one present it starts again at the
// first.
void cHudPauseMenu::AskQuestion() {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    const int chapter = profile ? profile->GetCurrentChapter() : 0;
    // With a saved index of 2, question 3 is tried; if it is missing the list starts over at 0,
    // and a saved index below -1 also falls back to 0.
    int index = m_state.pauseQuestionIndex + 1;
    if (index < 0 || !Question(chapter, index)) index = 0;
    const wchar_t* question = Question(chapter, index);
    // When even question 0 is missing, the error is logged and the saved index and the shown text
    // stay as they were.
    if (!question) {
        LogErrorWithEvents(kModule, LINE_NO_QUESTION);
        return;
    }
    // The index is stored only once a question was found.
    m_state.pauseQuestionIndex = index;
    if (cText* text = iGUIComponent::AsText(cHudProtocol::Component(MENU_PAUSE, PAUSE_QUESTION)))
        text->SetText(question);
}

void cHudPauseMenu::OnContinue() {
    // The dim clears to 0 and then posts EV_DIM_CLEARED, whose handler hides the fader and resumes
    // the clock.
    cHudProtocol::ClearDim();
    cHudProtocol::SetMenuEnabled(MENU_PAUSE, false);
    CloseMenuAnimated(MENU_PAUSE, kCloseEasing, EV_PAUSE_CLOSED, -1);
}

void cHudPauseMenu::OnSaveAndExit() {
    // The button says save: the profile and the settings are written now, not at the next scene's end
    // or the quit, which a closed process never reaches.
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopMusicScene();
    cHudProtocol::SetMenuEnabled(MENU_PAUSE, false);
    // Runs the continue handler at once, which starts the clearing fade and the close animation of
    // the pause menu.
    m_hud.OnEvent(EV_PAUSE_CONTINUE, nullptr, -1);
    // This fade replaces the clearing one that continue started, so the level never shows again.
    if (cGUIManager* gui = Gui()) gui->BringMenuToFront(MENU_FADER);
    cHudProtocol::Fade(cHudProtocol::Component(MENU_FADER, 0), -1.0f, 1.0f, kFaderSeconds, EV_BACK_TO_MAIN_MENU);
    // The clock is paused again after continue's path.
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
}

void cHudPauseMenu::OnOptionsOpen() {
    cGUIManager* gui = Gui();
    if (!gui) return;
    // The pause menu has already finished its close animation when this runs.
    gui->HideMenu(MENU_PAUSE);
    gui->ShowMenu(MENU_HUD_OPTIONS, false, false);
    cHudProtocol::SetMenuEnabled(MENU_HUD_OPTIONS, true);
    // The volumes may have changed in the main menu since the dialog was last open; the saved state
    // is what the pop-in restores.
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    for (const VolumeSlider& row : kVolumeSliders) {
        cSlider* slider = iGUIComponent::AsSlider(cHudProtocol::Component(MENU_HUD_OPTIONS, row.id));
        if (!slider) continue;
        // Restoring first returns the slider to its saved state; with no sound engine it keeps
        // that restored value.
        slider->RestoreState();
        if (sound) slider->SetValue((sound->*row.volume)());
        slider->SaveState();
    }
    cUICartridge::PopInMenu(MENU_HUD_OPTIONS, kPopInEasing, -1, -1, true);
    cHudProtocol::PlaySound(SOUND_HELP_PAGE);
    g_eventQueue.PostEvent(EV_OPTIONS_OPENED, nullptr, -1);
}

void cHudPauseMenu::OnOptionsBack() {
    // Clearing the dim posts EV_DIM_CLEARED, which hides the fader and resumes the clock.
    cHudProtocol::ClearDim();
    CloseMenuAnimated(MENU_HUD_OPTIONS, kCloseEasing, EV_OPTIONS_CLOSED, -1);
    cHudProtocol::SetMenuEnabled(MENU_HUD_OPTIONS, false);
    // Options are stored as soon as the dialog starts closing, not when its close animation ends.
    g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
}

void cHudPauseMenu::OnHelp() {
    // The fader fades from its current state to clear and is hidden by EV_FADER_FADED; the clock
    // is not resumed here, as the help keeps it paused.
    cHudProtocol::Fade(cHudProtocol::Component(MENU_FADER, 0), -1.0f, 0.0f, kFaderSeconds, EV_FADER_FADED);
    cHudProtocol::SetMenuEnabled(MENU_PAUSE, false);
    CloseMenuAnimated(MENU_PAUSE, kCloseEasing, EV_PAUSE_TO_HELP, -1);
    cHudProtocol::PlaySound(SOUND_TIP_BUTTON);
}

// Keeps the fullscreen box in step with the device; if either the graphics or the box is missing,
// the box is left as it is.
void cHudPauseMenu::OnDisplayModeChanged() {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    cCheckbox* box = iGUIComponent::AsCheckbox(cHudProtocol::Component(MENU_HUD_OPTIONS, HUD_OPTIONS_FULLSCREEN_BOX));
    if (graphics && box) box->SetOn(graphics->IsFullscreen());
}
