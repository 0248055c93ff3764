/*
 * Runs the HUD's three end screens: stage completed, time out and the final level's set-sail
 * screen. Each opening handler dims the screen, shows its menu, pauses the clock and posts the
 * screen's first build-up step after a delay. The steps in kBuildUp then chain through the event
 * queue: each pops and swings pieces, forwards its value to the next step and, on the last step,
 * may enable the menu. Button handlers disable the menu, close it with an animation whose finish
 * event hides it, and fade out the end music or fade in the fader.
 */
#include "game/hud/cHudEndScreens.h"

#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/menuAnimations.h"
#include "game/hud/HudIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cUICartridge.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

// This fader alpha is used when a stage screen opens over a fader that is already shown; otherwise
// cHudProtocol::DimScreen does the dimming.
constexpr float kDimAlpha = 0.85f;
constexpr float kDimSeconds = 0.5f;
constexpr float kSignDelay = 0.6f;     // from the dim to the first pieces
constexpr float kStepDelay = 0.5f;     // between the build-up steps
constexpr float kPopFadeSeconds = 0.2f;
constexpr float kSwingAngle = 0.02f;
constexpr float kSwingSeconds = 10000.0f;  // sways for as long as the screen stays
const D3DXVECTOR2 kSwingPivot(0.1386f, 0.2983f);
constexpr float kLeaveFadeSeconds = 0.5f;
constexpr float kBoatMusicFade = 0.75f;
constexpr float kLeaveMusicFade = 2.0f;
constexpr int kCloseEasing = 2;
// Closing the stage screen shrinks only the pieces tagged 0 (or negative): the continue button,
// tagged 1, stays.
constexpr int kCloseTag = 0;

// These are the pieces popped by each build-up step. The button lists are also swung, so the
// time-out and set-sail screens sway the sign and END_BUTTON as well.
constexpr int kStageSignPieces[] = {END_GAMES_DONE_TEXT, END_GAMES_TEXT, END_TOUCAN, END_ROPE_TOP};
constexpr int kStageButtonPieces[] = {END_CONTINUE, END_ROPE_LEFT, END_ROPE_RIGHT};
constexpr int kSignPieces[] = {END_TOUCAN, END_ROPE_TOP};
constexpr int kButtonPieces[] = {END_CONTINUE, END_SIGN, END_ROPE_LEFT, END_ROPE_RIGHT, END_BUTTON};

using cStep = cHudEndScreens::cBuildUpStep;
// The build-up of the three screens. The stage screen chooses its buttons after the second step and
// takes clicks half a second later; the time-out screen takes clicks from the start (its opening
// enables it).
const cStep kBuildUp[] = {
    {MENU_STAGE_COMPLETE, EV_STAGE_SIGN_IN, kStageSignPieces, {}, EV_STAGE_BUTTONS_IN, kStepDelay,
     cStep::EXTRA_GAME_COUNTS, false},
    {MENU_STAGE_COMPLETE, EV_STAGE_BUTTONS_IN, kStageButtonPieces, kStageButtonPieces, EV_STAGE_CLICKABLE,
     kStepDelay, cStep::EXTRA_STAGE_LAYOUT, false},
    {MENU_STAGE_COMPLETE, EV_STAGE_CLICKABLE, {}, {}, -1, 0.0f, cStep::EXTRA_NONE, true},
    {MENU_TIME_OUT, EV_TIME_OUT_SIGN_IN, kSignPieces, {}, EV_TIME_OUT_BUTTONS_IN, kStepDelay, cStep::EXTRA_NONE,
     false},
    {MENU_TIME_OUT, EV_TIME_OUT_BUTTONS_IN, kButtonPieces, kButtonPieces, -1, 0.0f, cStep::EXTRA_NONE, false},
    {MENU_SET_SAIL, EV_SET_SAIL_SIGN_IN, kSignPieces, {}, EV_SET_SAIL_BUTTONS_IN, kStepDelay, cStep::EXTRA_NONE,
     false},
    {MENU_SET_SAIL, EV_SET_SAIL_BUTTONS_IN, kButtonPieces, kButtonPieces, -1, 0.0f, cStep::EXTRA_NONE, true},
};

cGUIManager* Gui() { return cGUIManager::Instance(); }

cPlayerProfile* Profile() { return g_playerProfileDB.GetCurrentProfile(); }

// Fades component 0 of MENU_FADER over kDimSeconds (0.5 s), with finishEvent as its finish event.
void FadeFader(float from, float to, int finishEvent) {
    cHudProtocol::Fade(cHudProtocol::Component(MENU_FADER, 0), from, to, kDimSeconds, finishEvent);
}

// Only cText pieces take the number; any other piece, and null, is left as it is. Sixteen wide
// characters hold any int: at most eleven characters plus the terminator.
void SetNumberText(iGUIComponent* piece, int number) {
    cText* text = dynamic_cast<cText*>(piece);
    if (!text) return;
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%i", number);
    text->SetText(buffer);
}

void Show(iGUIComponent* piece, bool on) {
    if (!piece) return;
    piece->SetVisible(on);
    piece->SetEnabled(on);
}

}  // namespace

cHudEndScreens::cHudEndScreens(cUICartridge& hud) : m_state(hud.State()) {}

void cHudEndScreens::RegisterHandlers(cEventDispatchTable& table) {
    // Each lambda holds a reference to its kBuildUp entry. The table has static storage, so the
    // reference stays valid, and RunStep needs no instance.
    for (const cBuildUpStep& step : kBuildUp) table.Add(step.eventId, [&step](void*, int v) { RunStep(step, v); });
    table.Add(EV_STAGE_COMPLETE, [this](void*, int v) { OnStageComplete(v); });
    table.Add(EV_UPDATE_BOAT, [this](void*, int) { OnUpdateBoat(); });
    table.Add(EV_STAGE_CONTINUE, [this](void* d, int v) { OnContinue(d, v); });
    table.Add(EV_STAGE_CLOSED, [](void*, int) { Gui()->HideMenu(MENU_STAGE_COMPLETE); });
    table.Add(EV_TIME_OUT, [this](void*, int v) { OnTimeOut(v); });
    table.Add(EV_TIME_OUT_CONTINUE, [this](void*, int) { OnTimeOutContinue(); });
    table.Add(EV_TIME_OUT_CLOSED, [](void*, int) { Gui()->HideMenu(MENU_TIME_OUT); });
    table.Add(EV_FINAL_LEVEL_COMPLETE, [this](void*, int v) { OnFinalLevelComplete(v); });
    table.Add(EV_SET_SAIL, [this](void*, int) { OnSetSail(); });
    table.Add(EV_SET_SAIL_CLOSED, [](void*, int) { Gui()->HideMenu(MENU_SET_SAIL); });
    table.Add(EV_OPEN_SHIPYARD, [this](void*, int v) { OnOpenShipyard(v); });
}

iGUIComponent* cHudEndScreens::Piece(int menuId, int id) { return cHudProtocol::Component(menuId, id); }

// A piece appears with a pulse from PulseItem and a 0.2 s alpha fade from 0 to 1. Null pieces are
// skipped.
void cHudEndScreens::Pop(iGUIComponent* piece) {
    if (!piece) return;
    cUICartridge::PulseItem(piece, -1);
    cHudProtocol::Fade(piece, 0.0f, 1.0f, kPopFadeSeconds);
}

// Sways between -0.02 and 0.02 about kSwingPivot, with sine easing and no finish event.
void cHudEndScreens::Swing(iGUIComponent* piece) {
    if (!piece) return;
    piece->GetAnimator()->RotateAroundFromTo(kSwingPivot, -kSwingAngle, kSwingAngle, kSwingSeconds, -1,
                                             EASE_SINE_SLOW);
}

// Order matters here. The game counts are written before the pieces pop, and the next step is
// posted with the same value before the stage layout is chosen. For example, EV_STAGE_SIGN_IN with
// value 3 posts EV_STAGE_BUTTONS_IN with 3 after 0.5 s. That step lays out the screen for game 3
// and posts EV_STAGE_CLICKABLE, which enables the menu 0.5 s later. A nextEventId of -1 ends the
// chain.
void cHudEndScreens::RunStep(const cBuildUpStep& step, int value) {
    if (step.extra == cBuildUpStep::EXTRA_GAME_COUNTS) ShowGameCounts();
    for (int id : step.pops) Pop(Piece(step.menuId, id));
    for (int id : step.swings) Swing(Piece(step.menuId, id));
    if (step.nextEventId > 0) g_eventQueue.PostEvent(step.nextEventId, nullptr, value, step.nextDelay);
    if (step.extra == cBuildUpStep::EXTRA_STAGE_LAYOUT) ChooseStageLayout(value);
    if (step.enablesMenu) cHudProtocol::SetMenuEnabled(step.menuId, true);
}

// Without a current profile, both texts keep what they showed before. Otherwise they show the
// completed and total games of the current chapter.
void cHudEndScreens::ShowGameCounts() {
    cPlayerProfile* profile = Profile();
    if (!profile) return;
    const int chapter = profile->GetCurrentChapter();
    SetNumberText(Piece(MENU_STAGE_COMPLETE, END_GAMES_DONE_TEXT), profile->CountCompletedGames(chapter));
    SetNumberText(Piece(MENU_STAGE_COMPLETE, END_GAMES_TEXT), profile->GetGameCount(chapter));
}

// RestoreAllStates runs after the menu is shown and before any build-up step pops its pieces.
void cHudEndScreens::ShowDimmed(int menuId) {
    cHudProtocol::DimScreen();
    Gui()->ShowMenu(menuId, false, false);
    if (cGUIMenu* menu = Gui()->GetMenu(menuId)) menu->RestoreAllStates();
}

void cHudEndScreens::PlayEndMusic() {
    cSoundEngine* sound = cSoundEngine::Instance();
    sound->FadeOutSceneMusic();
    sound->StopScore(SOUND_END_SCREEN, 0.0f);
    sound->PlayScore(SOUND_END_SCREEN, 1.0f, 0.0f, 0.0f, false, false);
}

// When a time-out screen is already up, the stage screen is not opened over it.
void cHudEndScreens::OnStageComplete(int game) {
    cGUIManager* gui = Gui();
    if (gui->IsMenuShown(MENU_TIME_OUT)) return;
    cGUIMenu* menu = gui->GetMenu(MENU_STAGE_COMPLETE);
    if (!menu) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    // A screen already faded (a puzzle's own fade) goes straight on, and with value -1: the
    // first-stage layout is never chosen then.
    const bool faded = gui->IsMenuShown(MENU_FADER);
    if (faded) FadeFader(-1.0f, kDimAlpha, -1);
    else cHudProtocol::DimScreen();
    // Shown and restored before the first step runs, which it does at once when already faded.
    menu->SetEnabled(false);
    gui->ShowMenu(MENU_STAGE_COMPLETE, false, false);
    menu->RestoreAllStates();
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    // The big continue button stays disabled until ChooseStageLayout picks the first-stage layout.
    if (iGUIComponent* big = menu->GetComponent(END_CONTINUE_BIG)) big->SetEnabled(false);
    PlayEndMusic();
    if (faded) g_eventQueue.PostEvent(EV_STAGE_SIGN_IN, nullptr, -1);
    else g_eventQueue.PostEvent(EV_STAGE_SIGN_IN, nullptr, game, kSignDelay);
}

// A null profile counts as chapter 0. Game 0 in chapter 0 shows only the big continue button and
// the sign. A chapter with no unfinished games keeps the sign but disables the continue button,
// which leaves the boat button; for example, chapter 2 with nothing left. Any other stage sets the
// sign's alpha to 0. Both of the later layouts hide the big button and then pop and swing
// END_BUTTON.
void cHudEndScreens::ChooseStageLayout(int game) {
    cPlayerProfile* profile = Profile();
    const int chapter = profile ? profile->GetCurrentChapter() : 0;
    iGUIComponent* button = Piece(MENU_STAGE_COMPLETE, END_BUTTON);
    iGUIComponent* next = Piece(MENU_STAGE_COMPLETE, END_CONTINUE);
    iGUIComponent* big = Piece(MENU_STAGE_COMPLETE, END_CONTINUE_BIG);
    iGUIComponent* sign = Piece(MENU_STAGE_COMPLETE, END_SIGN);
    if (game == 0 && chapter == 0) {
        // The very first stage: only the big continue button, no boat to update yet.
        Show(big, true);
        Show(button, false);
        if (next) next->SetEnabled(false);
        Pop(big);
        Pop(sign);
        Swing(big);
        Swing(sign);
        return;
    }
    if (profile && profile->CountUnfinishedGames(chapter) == 0) {
        // The chapter is complete: only the boat update is offered.
        if (next) next->SetEnabled(false);
        Pop(sign);
        Swing(sign);
    } else if (sign) {
        sign->SetAlpha(0.0f);
    }
    Show(big, false);
    if (big) big->SetAlpha(0.0f);
    Pop(button);
    Swing(button);
}

// Music scenes are saved and stopped unless this is chapter 0 with at most one completed game;
// with no profile they are saved and stopped too. The end score fades out over 0.75 s.
void cHudEndScreens::OnUpdateBoat() {
    cSoundEngine* sound = cSoundEngine::Instance();
    cPlayerProfile* profile = Profile();
    const bool firstGames = profile && profile->GetCurrentChapter() == 0 &&
                            profile->CountCompletedGames(profile->GetCurrentChapter()) <= 1;
    if (!firstGames) {
        sound->SaveActiveScenes();
        sound->StopMusicScene();
    }
    if (sound->IsScorePlaying(SOUND_END_SCREEN)) sound->StopScore(SOUND_END_SCREEN, kBoatMusicFade);
    // The fader comes to the front and the menu is disabled before the close, so the screen takes
    // no second click while it shrinks. EV_STAGE_CLOSED then hides it.
    Gui()->BringMenuToFront(MENU_FADER);
    cHudProtocol::SetMenuEnabled(MENU_STAGE_COMPLETE, false);
    CloseMenuAnimated(MENU_STAGE_COMPLETE, kCloseEasing, EV_STAGE_CLOSED, kCloseTag);
}

void cHudEndScreens::OnContinue(void* button, int tag) {
    Gui()->BringMenuToFront(MENU_FADER);
    cHudProtocol::SetMenuEnabled(MENU_STAGE_COMPLETE, false);
    // g_leaveFadeTime is set to 0.5 s before EV_LEAVE_LEVEL is posted with the clicked button and
    // its tag.
    g_leaveFadeTime = kLeaveFadeSeconds;
    g_eventQueue.PostEvent(EV_LEAVE_LEVEL, button, tag);
    CloseMenuAnimated(MENU_STAGE_COMPLETE, kCloseEasing, EV_STAGE_CLOSED, kCloseTag);
    cSoundEngine* sound = cSoundEngine::Instance();
    cPlayerProfile* profile = Profile();
    // The music scene stops only once the chapter has more than one completed game. The end score
    // fades out over 2 s.
    if (profile && profile->CountCompletedGames(profile->GetCurrentChapter()) > 1) sound->StopMusicScene();
    if (sound->IsScorePlaying(SOUND_END_SCREEN)) sound->StopScore(SOUND_END_SCREEN, kLeaveMusicFade);
}

void cHudEndScreens::OnTimeOut(int value) {
    cGUIManager* gui = Gui();
    gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
    // A held item goes back to the bar.
    g_eventQueue.PostEvent(EV_MOUSE_RIGHT_UP, nullptr, -1);
    // Takes clicks from the start: the continue button is all there is to do.
    cHudProtocol::SetMenuEnabled(MENU_TIME_OUT, true);
    ShowDimmed(MENU_TIME_OUT);
    // The sign pieces pop 0.6 s after the dim, and the step carries the handler's value on to the
    // next step.
    g_eventQueue.PostEvent(EV_TIME_OUT_SIGN_IN, nullptr, value, kSignDelay);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    g_eventQueue.PostEvent(EV_HINT_EFFECTS_OFF, nullptr, -1);
    PlayEndMusic();
}

void cHudEndScreens::OnTimeOutContinue() {
    // Closed with tag -1 rather than kCloseTag. The fader then goes to full alpha over 0.5 s and
    // posts EV_BACK_TO_MAIN_MENU when done.
    CloseMenuAnimated(MENU_TIME_OUT, kCloseEasing, EV_TIME_OUT_CLOSED, -1);
    cHudProtocol::SetMenuEnabled(MENU_TIME_OUT, false);
    Gui()->BringMenuToFront(MENU_FADER);
    FadeFader(-1.0f, 1.0f, EV_BACK_TO_MAIN_MENU);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    cSoundEngine::Instance()->StopMusicScene();
}

void cHudEndScreens::OnFinalLevelComplete(int value) {
    // The final level builds this screen; without it there is nothing to show.
    if (!Gui()->GetMenu(MENU_SET_SAIL)) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    Gui()->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
    // Disabled here; the last build-up step of MENU_SET_SAIL enables it once the buttons are in.
    cHudProtocol::SetMenuEnabled(MENU_SET_SAIL, false);
    ShowDimmed(MENU_SET_SAIL);
    g_eventQueue.PostEvent(EV_SET_SAIL_SIGN_IN, nullptr, value, kSignDelay);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    g_eventQueue.PostEvent(EV_HINT_EFFECTS_OFF, nullptr, -1);
}

void cHudEndScreens::OnSetSail() {
    // Only closes the menu and pauses the clock; EV_SET_SAIL_CLOSED hides the menu when the close
    // ends.
    CloseMenuAnimated(MENU_SET_SAIL, kCloseEasing, EV_SET_SAIL_CLOSED, -1);
    cHudProtocol::SetMenuEnabled(MENU_SET_SAIL, false);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
}

void cHudEndScreens::OnOpenShipyard(int value) {
    // SHIPYARD_DIRECT (100) skips the fade and the music handling, and enters the shipyard at
    // once.
    if (value == SHIPYARD_DIRECT) {
        g_eventQueue.PostEvent(EV_ENTER_SHIPYARD, nullptr, -1);
        g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
        g_eventQueue.PostEvent(EV_SHIPYARD_FROM_GAME, nullptr, -1);
        return;
    }
    // Otherwise the music scenes are saved and stopped, and the fader is shown and faded from 0 to
    // 1 over 0.5 s; EV_SHIPYARD_FADE_DONE follows.
    cSoundEngine* sound = cSoundEngine::Instance();
    sound->SaveActiveScenes();
    sound->StopMusicScene();
    Gui()->ShowMenu(MENU_FADER, false, false);
    FadeFader(0.0f, 1.0f, EV_SHIPYARD_FADE_DONE);
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    cHudProtocol::PlaySound(SOUND_SHIPYARD);
}
