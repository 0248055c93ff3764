/*
 * Handles the options dialog and the sound and display settings shared by the main options dialog
 * and the HUD's. It also plays button and key sounds and reloads the chapter emblem pictures. Two
 * constant tables drive most of the work. Each volume row names a menu, a slider id and the
 * sound-engine getter and setter. Each widescreen row names a check box and its label. Opening
 * copies the volumes into the sliders, shows the dialog and posts EV_OPTIONS_OPENED, whose handler
 * sets the widescreen rows. Closing and toggling widescreen both post EV_STORE_OPTIONS.
 */
#include "game/frontend/cMainMenuOptions.h"

#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/framework/cEventDispatchTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/cMainMenuCartridge.h"
#include "game/frontend/mainMenuSteps.h"
#include "game/frontend/menuAnimations.h"
#include "game/frontend/menuSounds.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"

namespace {

// Used with the two line constants to identify the errors that OnVolumeChanged reports.
constexpr const char* kModule = "cMainMenuCartridge";
constexpr int LINE_VOLUME_NO_SLIDER = 4696;
constexpr int LINE_VOLUME_NO_MENU = 4702;

// This archive is made current only around the emblem reloads in ReloadEmblem.
constexpr const wchar_t* kEmblemArchive = L"data/pak/common.pak";
// Chapter index in place of the %i.
constexpr const wchar_t* kEmblemPictures[cMainMenuOptions::EMBLEM_PICTURE_COUNT] = {
    L"data/common/cf%i.png", L"data/common/ce%i_0.png", L"data/common/ce%i_1.png", L"data/common/ce%i_2.png"};

// Every volume slider of the two options dialogs and the sound-engine volume it shows and sets.
struct VolumeSlider {
    int menu;
    int id;
    // Member pointers, called on the running engine as (sound->*get)() and (sound->*set)(value).
    float (cSoundEngine::*get)();
    void (cSoundEngine::*set)(float);
};
// The HUD rows share getters and setters with the main rows, so both dialogs show and set the same
// three volumes.
constexpr VolumeSlider kVolumeSliders[] = {
    {MENU_OPTIONS, OPTIONS_SFX_SLIDER, &cSoundEngine::GetSfxVolume, &cSoundEngine::SetSfxVolume},
    {MENU_OPTIONS, OPTIONS_MUSIC_SLIDER, &cSoundEngine::GetScoreVolume, &cSoundEngine::SetScoreVolume},
    {MENU_OPTIONS, OPTIONS_AMBIENCE_SLIDER, &cSoundEngine::GetEnvVolume, &cSoundEngine::SetEnvVolume},
    {MENU_HUD_OPTIONS, HUD_OPTIONS_SFX_SLIDER, &cSoundEngine::GetSfxVolume, &cSoundEngine::SetSfxVolume},
    {MENU_HUD_OPTIONS, HUD_OPTIONS_MUSIC_SLIDER, &cSoundEngine::GetScoreVolume, &cSoundEngine::SetScoreVolume},
    {MENU_HUD_OPTIONS, HUD_OPTIONS_AMBIENCE_SLIDER, &cSoundEngine::GetEnvVolume, &cSoundEngine::SetEnvVolume},
};

// The widescreen check box of each options dialog and the label beside it.
struct WidescreenBox {
    int menu;
    int box;
    int label;
};
constexpr WidescreenBox kWidescreenBoxes[] = {
    {MENU_OPTIONS, OPTIONS_WIDESCREEN_BOX, OPTIONS_WIDESCREEN_LABEL},
    {MENU_HUD_OPTIONS, HUD_OPTIONS_WIDESCREEN_BOX, HUD_OPTIONS_WIDESCREEN_LABEL},
};

constexpr int kOptionsPopEasing = 1;
// The alpha factor given to a greyed widescreen box and its label.
constexpr float kUnavailableFactor = 0.5f;

// The graphics object once its device exists, else null.
cDirect3D9Graphics* Graphics() {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    // Also null before the device is initialized, so callers then show full screen as off and
    // widescreen as unavailable.
    return graphics && graphics->IsInitialized() ? graphics : nullptr;
}

}  // namespace

cMainMenuOptions::cMainMenuOptions(cMainMenuCartridge& menu) : m_state(menu.State()) {}

void cMainMenuOptions::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_OPTIONS_OPEN, [this](void*, int) { OpenOptions(); });
    table.Add(EV_MAIN_OPTIONS_BACK, [this](void*, int) { CloseOptions(); });
    table.Add(EV_MAIN_OPTIONS_CLOSED, [](void*, int) {
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->HideMenu(MENU_OPTIONS);
    });
    table.Add(EV_VOLUME_CHANGED, [this](void* data, int) { OnVolumeChanged(data); });
    table.Add(EV_DISPLAY_MODE_CHANGED, [this](void*, int) { ShowFullscreen(); });
    table.Add(EV_TOGGLE_WIDESCREEN, [this](void*, int) { ToggleWidescreen(); });
    table.Add(EV_OPTIONS_OPENED, [this](void*, int) { ShowWidescreen(); });
    table.Add(EV_CHAPTER_EMBLEM, [this](void*, int value) { ReloadEmblem(value); });
    // The components post themselves as the data.
    table.Add(EV_GUI_BUTTON_CLICK,
              [](void* data, int value) { PlayButtonSound(static_cast<const cButton*>(data), value); });
    table.Add(EV_GUI_EDITBOX_KEY, [this](void* data, int value) {
        // The counter lives in the shared menu state, so it carries over from one key event to the
        // next.
        PlayKeySound(static_cast<const cEditbox*>(data), value, m_state.keyCounter);
    });
}

std::wstring cMainMenuOptions::EmblemPicturePath(int picture, int chapter) {
    // Outside the picture table the path is empty.
    if (picture < 0 || picture >= EMBLEM_PICTURE_COUNT) return std::wstring();
    wchar_t path[64];
    // For example, picture 1 with chapter 3 gives data/common/ce3_0.png.
    std::swprintf(path, 64, kEmblemPictures[picture], chapter);
    return path;
}

void cMainMenuOptions::OpenOptions() {
    mainmenu::DimIn();
    // The volumes may have changed in the HUD's dialog since this one was last open; the pop-in
    // restores the saved states, so the values go into them.
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    for (const VolumeSlider& row : kVolumeSliders) {
        // Only the main dialog's rows are handled here, and the HUD rows are skipped.
        if (row.menu != MENU_OPTIONS) continue;
        cSlider* slider = iGUIComponent::AsSlider(mainmenu::Part(row.menu, row.id));
        if (!slider) continue;
        // Restored first, so that the state saved next differs from the old one only in the value.
        slider->RestoreState();
        if (sound) slider->SetValue((sound->*row.get)());
        slider->SaveState();
    }
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (cGUIMenu* menu = gui ? gui->GetMenu(MENU_OPTIONS) : nullptr) {
        menu->SetEnabled(true);
        gui->ShowMenu(MENU_OPTIONS, false, false);
    }
    OpenMenuAnimated(MENU_OPTIONS, kOptionsPopEasing, -1, -1);
    // Queued, so ShowWidescreen sets the widescreen rows after this open has run.
    g_eventQueue.PostEvent(EV_OPTIONS_OPENED, nullptr, -1);
}

void cMainMenuOptions::CloseOptions() {
    mainmenu::DimOut();
    mainmenu::CloseDialogThen(MENU_OPTIONS, EV_MAIN_OPTIONS_CLOSED);
    // Storing is queued on every close, whether or not anything changed.
    g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
}

void cMainMenuOptions::OnVolumeChanged(void* data) {
    if (!data) {
        LogErrorWithEvents(kModule, LINE_VOLUME_NO_SLIDER);
        return;
    }
    // Posted by a menu with the component itself as the data.
    iGUIComponent* component = static_cast<iGUIComponent*>(data);
    cGUIMenu* menu = component->GetMenu();
    if (!menu) {
        LogErrorWithEvents(kModule, LINE_VOLUME_NO_MENU);
        return;
    }
    cSlider* slider = iGUIComponent::AsSlider(component);
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    if (!slider || !sound) return;
    // Matched on both menu and id. A slider that matches no row changes no volume.
    for (const VolumeSlider& row : kVolumeSliders)
        if (row.menu == menu->GetId() && row.id == slider->GetId()) (sound->*row.set)(slider->GetValue());
}

void cMainMenuOptions::ShowFullscreen() {
    const cDirect3D9Graphics* graphics = Graphics();
    if (cCheckbox* box = iGUIComponent::AsCheckbox(mainmenu::Part(MENU_OPTIONS, OPTIONS_FULLSCREEN_BOX)))
        box->SetOn(graphics && graphics->IsFullscreen());
    // Posting this reruns ShowWidescreen, since widescreen availability depends on full screen.
    g_eventQueue.PostEvent(EV_OPTIONS_OPENED, nullptr, -1);
}

void cMainMenuOptions::ToggleWidescreen() {
    if (cDirect3D9Graphics* graphics = Graphics())
        graphics->SetWidescreenMode(graphics->GetWidescreenMode() == 1 ? 0 : 1);
    g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
}

void cMainMenuOptions::ShowWidescreen() {
    const cDirect3D9Graphics* graphics = Graphics();
    // The pillarbox exists only in full screen on a display wider than 4:3.
    const bool available = graphics && graphics->IsWideDisplay() == 1 && graphics->IsFullscreen();
    for (const WidescreenBox& row : kWidescreenBoxes) {
        iGUIComponent* box = mainmenu::Part(row.menu, row.box);
        iGUIComponent* label = mainmenu::Part(row.menu, row.label);
        cCheckbox* check = iGUIComponent::AsCheckbox(box);
        // Both rows are set alike, whether or not their dialog is open.
        if (available) {
            mainmenu::Enable(box);
            if (label) label->ClearAlphaFactors();
            if (check) check->SetOn(graphics->GetWidescreenMode() == 1);
        } else {
            // One factor, however often the dialog opens.
            mainmenu::Grey(box, kUnavailableFactor);
            if (label) {
                label->ClearAlphaFactors();
                label->PushAlphaFactor(kUnavailableFactor);
            }
            // The box shows as off whenever widescreen cannot be used, whatever mode is stored.
            if (check) check->SetOn(false);
        }
    }
}

void cMainMenuOptions::ReloadEmblem(int chapter) {
    // Only chapters 0 to CHAPTER_COUNT-1 are handled. Any other value leaves the pictures as they
    // are.
    if (chapter < 0 || chapter >= CHAPTER_COUNT) return;
    g_pakFileManager.SelectPAK(kEmblemArchive, false);
    for (int picture = 0; picture < EMBLEM_PICTURE_COUNT; ++picture)
        m_state.menuPictures.Reload(EmblemPicturePath(picture, 0).c_str(), EmblemPicturePath(picture, chapter).c_str(),
                                    cTexture::FORMAT_A8R8G8B8);
    // Clears the current archive after the reloads, in the same way as a RELEASE row in the load.
    g_pakFileManager.SelectPAK(nullptr);
}
