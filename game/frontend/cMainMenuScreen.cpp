/*
 * Keeps the main menu screen alive while it is shown. Activate shows the menus, fades in from
 * black, starts the clouds, the sun, the blink loops and the name label, and handles a return from
 * the ending. Update runs each frame: it fades the name label, releases drags lost off the left
 * edge, drives the profiles name check, sways the figure with its companions and wraps clouds that
 * passed the right edge. The registered handlers keep the animations going: wrap events restart a
 * cloud's drift, and the sun's turn reposts its own event. State is shared with the cartridge
 * through m_state.
 */
#include "game/frontend/cMainMenuScreen.h"

#include <cmath>

#include "engine/core/Point2.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "game/play/cBlinkLoop.h"
#include "game/frontend/cExtroCartridge.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/mainMenuSteps.h"
#include "game/frontend/mainMenuTables.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/CursorIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

using mainmenu::Part;

constexpr int FADER_SHEET = 0;
constexpr float FRONT_FADE_SECONDS = 0.5f;
// Opening the book when the menu comes up: at once, and with the new player's dialog one second
// later while the mouse waits for it.
constexpr float BOOK_FADE_SECONDS = 0.0f;
constexpr int BOOK_MODE_ON_ACTIVATE = -100;
constexpr DWORD CLEAR_BLACK = 0xFF000000;

// The name label's tag says whether something hovers it: the label-show event marks it hovered,
// each update lowers the mark one step, and a label left unmarked fades out.
constexpr int LABEL_UNMARKED = 0;
constexpr int LABEL_HOVERED = 1;
constexpr int LABEL_FADING = 2;
// A label at or below this alpha counts as hidden, so a show fades it in and retypes its text.
constexpr float LABEL_HIDDEN_ALPHA = 0.02f;
constexpr float LABEL_FADE_OUT_SECONDS = 0.25f;
constexpr float LABEL_FADE_IN_SECONDS = 0.5f;
constexpr float LABEL_SECONDS_PER_CHARACTER = 0.03f;

// The figure sways about its own centre; what stands on it turns about that centre too.
constexpr int SWAY_COMPANIONS[] = {MAIN_FIGURE_RIGHT,   MAIN_EYES,      MAIN_EYES_2,
                                   MAIN_OPTIONS_BUTTON, MAIN_CREDITS_BUTTON, MAIN_QUIT_BUTTON,
                                   MAIN_PLAYERS_BUTTON, MAIN_NAME_LABEL, MAIN_FIGURE_SPOT};
// The figure's vertical offset is its angle divided by this. For example, an angle of 0.06 gives
// an offset of (0, 0.02).
constexpr float SWAY_LIFT_DIVISOR = 3.0f;

struct CloudRow {
    int id;
    int wrapEvent;
};
// Each cloud's wrap event is registered in RegisterHandlers and fired from Update once the cloud
// passes the right edge.
constexpr CloudRow CLOUDS[] = {{MAIN_CLOUD_1, EV_MENU_CLOUD1_WRAP},
                               {MAIN_CLOUD_2, EV_MENU_CLOUD2_WRAP},
                               {MAIN_CLOUD_3, EV_MENU_CLOUD3_WRAP}};
// Far longer than the drift the menu's build starts; a cloud past the right edge comes back anyway.
constexpr float CLOUD_DRIFT_SECONDS = 300.0f;

constexpr float SUN_TURN_RADIANS = 157.08f;
// RotateBy reposts EV_MENU_SUN_TURN when each turn ends, so the sun keeps turning for as long as
// the menu runs.
constexpr float SUN_TURN_SECONDS = 1000.0f;

// The figure's open eyes blink at random; the closed ones, half hidden in the picture, in a
// steady beat of their own.
constexpr int CLOSED_STEP = EV_CLOSED_EYES_BLINK_STEP;
// The five event ids of each loop are registered to the loop's Step in RegisterHandlers.
constexpr cBlinkLoop EYES_BLINK = {MENU_MAIN,
                                   MAIN_EYES,
                                   {EV_EYES_BLINK_FIRST, EV_EYES_BLINK_FIRST + 1, EV_EYES_BLINK_FIRST + 2,
                                    EV_EYES_BLINK_FIRST + 3, EV_EYES_BLINK_FIRST + 4},
                                   1.8f,
                                   2.5f,
                                   0.13f,
                                   0.06f,
                                   0.075f,
                                   0.1f};
constexpr cBlinkLoop CLOSED_EYES_BLINK = {MENU_MAIN,
                                          MAIN_EYES_2,
                                          {EV_CLOSED_EYES_BLINK_FIRST, EV_CLOSED_EYES_BLINK_FIRST + CLOSED_STEP,
                                           EV_CLOSED_EYES_BLINK_FIRST + 2 * CLOSED_STEP,
                                           EV_CLOSED_EYES_BLINK_FIRST + 3 * CLOSED_STEP,
                                           EV_CLOSED_EYES_BLINK_FIRST + 4 * CLOSED_STEP},
                                          2.0f,
                                          2.0f,
                                          0.17f,
                                          0.1f,
                                          0.1f,
                                          0.1f};
// Registration, StopBlinks and the handlers all walk this list, so both loops are always handled
// together.
const cBlinkLoop* const BLINKS[] = {&EYES_BLINK, &CLOSED_EYES_BLINK};
constexpr float CLOSED_EYES_START_DELAY = 1.0f;

constexpr float AFTER_ENDING_DELAY = 1.0f;
// This archive is selected only while the after-ending pictures load.
const wchar_t* const AFTER_ENDING_PAK = L"data/pak/bwart.pak";

cGUIManager* Gui() { return cGUIManager::Instance(); }

bool Shown(int menuId) {
    cGUIManager* gui = Gui();
    return gui && gui->IsMenuShown(menuId);
}

void SaveMenuStates(int menuId) {
    cGUIManager* gui = Gui();
    if (cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr) menu->SaveAllStates();
}

void Hide(int menuId) {
    if (cGUIManager* gui = Gui()) gui->HideMenu(menuId);
}

bool Animating(iGUIComponent* component) {
    // A null animator counts as not animating. The component itself must not be null.
    cGUIAnimator* animator = component->GetExistingAnimator();
    return animator && animator->IsRunning();
}

// The cloud's speed as the menu's table gives it.
D3DXVECTOR2 CloudVelocity(int id) {
    for (const mainmenus::Component& row : mainmenus::MainComponents())
        if (row.entry.id == id) return D3DXVECTOR2(row.drift.x, row.drift.y);
    return D3DXVECTOR2(0.0f, 0.0f);
}

void DriftCloud(int id) {
    if (iGUIComponent* cloud = Part(MENU_MAIN, id))
        cloud->GetAnimator()->MoveBy(CloudVelocity(id), CLOUD_DRIFT_SECONDS, -1, 0, false, 0.0f);
}

}  // namespace

cMainMenuScreen::cMainMenuScreen(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuScreen::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_MENU_CLOUDS_RESTART, [](void*, int) { RestartClouds(); });
    // Each lambda captures its own cloud id by value.
    for (const CloudRow& row : CLOUDS) table.Add(row.wrapEvent, [id = row.id](void*, int) { WrapCloud(id); });
    table.Add(EV_MENU_SUN_TURN, [](void*, int) { TurnSun(); });
    for (const cBlinkLoop* loop : BLINKS)
        for (int id : loop->events) table.Add(id, [loop, id](void*, int) { loop->Step(id); });
    // The input filter set in Activate is lifted only when the fade-in ends, so until then only
    // components tagged TAG_MENU_FADING_IN take input.
    table.Add(EV_MENU_FADE_IN_DONE, [](void*, int) {
        Hide(MENU_FRONT_FADER);
        cGUIManager::ClearInputTagFilter();
    });
    table.Add(EV_MENU_DIM_CLEARED, [](void*, int) { Hide(MENU_FADER); });
    table.Add(EV_NAME_LABEL_SHOW, [](void*, int) { ShowNameLabel(); });
}

void cMainMenuScreen::Activate() {
    g_eventQueue.PostEvent(EV_SET_PAUSE_ON_DEACTIVATE, nullptr, 1);
    OpenSoundGate();
    if (iGUIComponent* label = Part(MENU_MAIN, MAIN_NAME_LABEL)) label->SetAlpha(0.0f);
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, 0);
    SetMenuMusic();
    DWORD clear = CLEAR_BLACK;
    g_eventQueue.PostEvent(EV_SET_CLEAR_COLOR, &clear, -1);

    cGUIManager* gui = Gui();
    if (!gui) return;
    gui->ShowMenu(MENU_MAIN, false, false);
    // The book shows at once, with no fade, and its state and the front fader's are saved for
    // later restores.
    m_menu.ShowChapterBook(BOOK_FADE_SECONDS, BOOK_MODE_ON_ACTIVATE);
    SaveMenuStates(MENU_CHAPTER_BOOK);
    gui->ShowMenu(MENU_FRONT_FADER, false, false);
    SaveMenuStates(MENU_FRONT_FADER);
    // The main menu's states and layout are saved only when no game-type dialog is open.
    if (!gui->IsMenuShown(MENU_GAME_TYPE)) {
        m_state.gameTypeDialog = false;
        SaveMenuStates(MENU_MAIN);
        gui->SaveLayout(MAIN_MENU_SAVED_LAYOUT);
    } else {
        // The mouse waits for the dialog, which gives it the screen again.
        mainmenu::NoInput();
        m_state.gameTypeDialog = true;
    }
    // The front fader goes from opaque to clear over 0.5 s.
    cHudProtocol::Fade(Part(MENU_FRONT_FADER, FADER_SHEET), 1.0f, 0.0f, FRONT_FADE_SECONDS, EV_MENU_FADE_IN_DONE);

    // These dispatch at once, so the clouds, the sun and the display mode are set before the first
    // update.
    m_menu.OnEvent(EV_MENU_CLOUDS_RESTART, nullptr, -1);
    m_menu.OnEvent(EV_MENU_SUN_TURN, nullptr, -1);
    m_menu.OnEvent(EV_DISPLAY_MODE_CHANGED, nullptr, -1);

    cGUIManager::SetInputTagFilter(TAG_MENU_FADING_IN);
    UpdateNameLabel();
    RestartBlinks();

    // The pictures and the delayed EV_AFTER_ENDING_OPEN happen only on the first activation after
    // the ending, because the flag is cleared below in every case.
    if (m_state.backFromEnding) {
        {
            cScopedPAKSelection archive(AFTER_ENDING_PAK);
            m_state.afterEndingPictures.Load(mainmenus::AFTER_ENDING_PICTURE_FILE, cTexture::FORMAT_A8R8G8B8);
        }
        g_eventQueue.PostEvent(EV_AFTER_ENDING_OPEN, nullptr, -1, AFTER_ENDING_DELAY);
        mainmenu::NoInput();
    }
    m_state.backFromEnding = false;
}

// The main menu leaves only at the very end, if ever; nothing of it needs taking down.
void cMainMenuScreen::Deactivate() { OpenSoundGate(); }

void cMainMenuScreen::Update() {
    UpdateNameLabelFade();
    ReleaseDragOffLeft();
    cEditbox* box = iGUIComponent::AsEditbox(Part(MENU_PROFILES, PROFILES_NAME_BOX));
    // This runs even when the main menu is hidden, so the profiles name check keeps running while
    // that dialog is open over it.
    if (box && box->HasFocus()) m_menu.OnEvent(EV_PROFILES_NAME_CHECK, nullptr, -1);
    if (!Shown(MENU_MAIN)) return;
    Sway();
    const float rightEdge = GetScreenOriginWorld().x + GetScreenWorldSize().x;
    for (const CloudRow& row : CLOUDS) {
        iGUIComponent* cloud = Part(MENU_MAIN, row.id);
        // A cloud whose x is past the screen's right edge in world space is wrapped.
        if (cloud && rightEdge < cloud->GetPosition().x) m_menu.OnEvent(row.wrapEvent, nullptr, -1);
    }
}

void cMainMenuScreen::UpdateNameLabel() {
    cText* label = iGUIComponent::AsText(Part(MENU_MAIN, MAIN_NAME_LABEL));
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (label && profile) label->SetText(profile->GetName());
}

void cMainMenuScreen::SetMenuMusic() {
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists())
        sound->PlayMusicScene(cMusicScene(SOUND_MENU_MUSIC, SOUND_MENU_AMBIENCE, SOUND_MENU_AMBIENCE, -1, -1, -1, -1,
                                          MUSIC_PROFILE_MAIN_MENU));
}

// Both loops: one that is left running beside a restarted one would make the eyes blink twice as
// often with every return to the menu.
void cMainMenuScreen::StopBlinks() {
    for (const cBlinkLoop* loop : BLINKS) loop->Stop();
}

void cMainMenuScreen::RestartBlinks() {
    StopBlinks();
    EYES_BLINK.Start();
    CLOSED_EYES_BLINK.Start(CLOSED_EYES_START_DELAY);
}

void cMainMenuScreen::OpenSoundGate() {
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->SetSoundGate(false);
}

void cMainMenuScreen::RestartClouds() {
    for (const CloudRow& row : CLOUDS) {
        iGUIComponent* cloud = Part(MENU_MAIN, row.id);
        if (!cloud) continue;
        cloud->RestoreState();
        DriftCloud(row.id);
    }
}

void cMainMenuScreen::WrapCloud(int id) {
    iGUIComponent* cloud = Part(MENU_MAIN, id);
    if (!cloud) return;
    // The cloud moves to one width left of the screen's left edge, keeping its y. For example, an
    // origin at x 0 and a width of 200 give x -200, just out of sight. The drift then restarts.
    cloud->SetPosition(D3DXVECTOR2(GetScreenOriginWorld().x - cloud->GetSize().x, cloud->GetPosition().y));
    DriftCloud(id);
}

void cMainMenuScreen::TurnSun() {
    if (iGUIComponent* sun = Part(MENU_MAIN, MAIN_SUNSHINE))
        sun->GetAnimator()->RotateBy(SUN_TURN_RADIANS, SUN_TURN_SECONDS, EV_MENU_SUN_TURN, 0);
}

// Nothing in the menus posts the label-show event; it is kept for a hover that wants the name.
void cMainMenuScreen::ShowNameLabel() {
    iGUIComponent* label = Part(MENU_MAIN, MAIN_NAME_LABEL);
    if (!label) return;
    const bool animating = Animating(label);
    // A hidden label that is not animating fades in and types its text again. A label caught
    // fading out fades back in without retyping.
    if (!animating && label->GetAlpha() <= LABEL_HIDDEN_ALPHA) {
        cHudProtocol::Fade(label, -1.0f, 1.0f, LABEL_FADE_IN_SECONDS);
        label->GetAnimator()->Typewrite(LABEL_SECONDS_PER_CHARACTER, -1, 0);
    } else if (animating && label->GetTag() == LABEL_FADING) {
        cHudProtocol::Fade(label, -1.0f, 1.0f, LABEL_FADE_IN_SECONDS);
    }
    label->SetTag(LABEL_HOVERED);
}

void cMainMenuScreen::UpdateNameLabelFade() {
    iGUIComponent* label = Part(MENU_MAIN, MAIN_NAME_LABEL);
    if (!label) return;
    const int tag = label->GetTag();
    // A hovered label is lowered to unmarked and returns. For example, a show sets the tag to 1,
    // the next update sets it to 0, and the update after that sets it to 2 and starts the
    // fade-out.
    if (tag != LABEL_UNMARKED && tag != LABEL_FADING) {
        label->SetTag(LABEL_UNMARKED);
        return;
    }
    label->SetTag(LABEL_FADING);
    // The fade-out starts only once, when nothing is animating and the label is still visible.
    if (!Animating(label) && label->GetAlpha() > LABEL_HIDDEN_ALPHA)
        cHudProtocol::Fade(label, -1.0f, 0.0f, LABEL_FADE_OUT_SECONDS);
}

// A drag that leaves the screen on the left would otherwise never see its button come up.
void cMainMenuScreen::ReleaseDragOffLeft() {
    if (!g_leftButtonDown || g_mousePosition.x >= GetScreenOriginWorld().x) return;
    g_leftButtonDown = false;
    // Posted as unique, so repeated frames off the edge do not queue extra button-ups.
    g_eventQueue.PostEventUnique(EV_MOUSE_LEFT_UP, nullptr, -1);
}

void cMainMenuScreen::Sway() {
    iGUIComponent* figure = Part(MENU_MAIN, MAIN_FIGURE_LEFT);
    if (!figure) return;
    m_state.swayClock.Update();
    // The angle comes from the elapsed time of a clock kept in m_state, so the sway continues
    // smoothly across activations.
    const float a = cExtroCartridge::RockingAngle(m_state.swayClock.GetElapsed());
    const D3DXVECTOR2 lift(0.0f, a / SWAY_LIFT_DIVISOR);
    figure->SetRotation(a);
    figure->SetOffset(lift);
    const D3DXVECTOR2 pivot = figure->GetCenter();
    // Each companion turns about the figure's centre and takes the same lift, so everything
    // standing on the figure moves with it.
    for (int id : SWAY_COMPANIONS) {
        if (iGUIComponent* c = Part(MENU_MAIN, id)) {
            c->SetRotationAround(a, pivot);
            c->SetOffset(lift);
        }
    }
}
