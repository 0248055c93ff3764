/*
 * Records everything a scene creates through it and removes it all in Unload. Each recording
 * method marks the kit used and stores the id or pointer once through AddOnce, so a repeated
 * registration is harmless. Update and OnEvent pass through the tracked effects by index. Unload
 * works in a fixed order: effects and timed events, own ids, queued events tied to menu
 * components, menus, sounds, pictures, then zoom, input and HUD panel.
 */
#include "game/play/cSceneKit.h"

#include <algorithm>

#include "engine/core/cTimedEvent.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/SceneIds.h"

namespace {

template <class T>
void AddOnce(std::vector<T>& list, T value) {
    // A linear search, which keeps the first registration's order and ignores repeats.
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// The whole screen takes mouse input again.
void GiveInputBack() {
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
}

}  // namespace

cGUIMenu* cSceneKit::AddMenu(int id) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // Without a GUI manager, or when AddMenu fails, nothing is recorded.
    if (!gui) return nullptr;
    cGUIMenu* menu = gui->AddMenu(id);
    if (menu) OwnMenu(id);
    return menu;
}

void cSceneKit::OwnMenu(int id) {
    m_used = true;
    AddOnce(m_menus, id);
}

bool cSceneKit::LoadSound(int id, bool stream, bool failIfLoaded) {
    m_used = true;
    // Recorded before the engine is asked, so even a failed load leaves the id for UnloadSound;
    // false when no sound engine exists.
    AddOnce(m_sounds, id);
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    return sound && sound->LoadSound(id, failIfLoaded, stream);
}

void cSceneKit::OwnPictures(cTextureList& list) {
    m_used = true;
    // The kit's own list is released by Unload in any case, so it is not recorded a second time.
    if (&list != &m_pictures) AddOnce(m_extraPictures, &list);
}

void cSceneKit::Own(int id) {
    // Ids of zero or below are ignored and do not mark the kit used.
    if (id <= 0) return;
    m_used = true;
    AddOnce(m_ownIds, id);
}

void cSceneKit::PostSelf(int id, void* data, int value, float delay) {
    Own(id);
    g_eventQueue.PostEvent(id, data, value, delay);
}

void cSceneKit::PostLater(int id, void* data, int value) {
    Own(id);
    g_eventQueue.PostEventNextUpdate(id, data, value);
}

void cSceneKit::Track(cTimedEvent& event) {
    m_used = true;
    AddOnce(m_timedEvents, &event);
}

void cSceneKit::Track(iSceneEffect& effect) {
    m_used = true;
    AddOnce(m_effects, &effect);
}

void cSceneKit::Update() {
    // By index: an effect may track another while it runs.
    for (size_t i = 0; i < m_effects.size(); ++i) m_effects[i]->Update();
}

bool cSceneKit::OnEvent(int id, void* data, int value) {
    // The first effect that returns true ends the search; no later effect and no kit handling sees
    // the event.
    for (size_t i = 0; i < m_effects.size(); ++i)
        if (m_effects[i]->OnEvent(id, data, value)) return true;
    if (id == EV_STORY_DIALOG_CLOSED) {
        // A doubled or stale close finds the input already given back and leaves the bounds alone.
        if (m_inputBlocked) UnblockInput();
        return true;
    }
    return false;
}

void cSceneKit::BlockInput() {
    m_used = true;
    m_inputBlocked = true;
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->SetInputBounds(-1.0f, -1.0f, -1.0f, -1.0f);
}

void cSceneKit::UnblockInput() {
    m_inputBlocked = false;
    GiveInputBack();
}

void cSceneKit::DisableHudPanel() {
    m_used = true;
    m_hudPanelDisabled = true;
    cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, false);
}

void cSceneKit::EnableHudPanel() {
    m_hudPanelDisabled = false;
    cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, true);
}

void cSceneKit::Unload() {
    // Taken before the records are emptied; a filled m_pictures counts as use because Pictures()
    // hands the list out without recording anything.
    const bool used = m_used || m_pictures.GetCount() > 0;

    // Swapped out first: an effect's Stop may call back into the kit.
    std::vector<iSceneEffect*> effects;
    effects.swap(m_effects);
    for (iSceneEffect* effect : effects) effect->Stop();
    for (cTimedEvent* event : m_timedEvents) event->Stop();
    m_timedEvents.clear();

    for (int id : m_ownIds) {
        g_eventQueue.CancelDelayedEvent(id);
        while (g_eventQueue.HasEvent(id)) g_eventQueue.ConsumeEvent(id);
    }
    m_ownIds.clear();

    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (gui) {
        for (int id : m_menus) {
            cGUIMenu* menu = gui->GetMenu(id);
            if (!menu) continue;
            // Events carrying a component or its animator as data are cancelled while the menus
            // still exist, before any menu is deleted below.
            for (int i = 0; i < menu->GetComponentCount(); ++i) {
                iGUIComponent* component = menu->GetComponentAt(i);
                if (!component) continue;
                g_eventQueue.CancelDelayedEventsWithData(component);
                g_eventQueue.CancelDelayedEventsWithData(component->GetExistingAnimator());
            }
        }
        for (int id : m_menus) gui->DeleteMenu(id);
    }
    m_menus.clear();

    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists())
        for (int id : m_sounds) sound->UnloadSound(id);
    m_sounds.clear();

    m_pictures.ReleaseAll();
    for (cTextureList* list : m_extraPictures) list->ReleaseAll();
    m_extraPictures.clear();

    // The zoom is reset only for a kit that was used, so a scene that was never loaded leaves the
    // zoom alone.
    if (used && gui) {
        if (cSpriteRenderEngine* render = gui->GetSpriteRenderEngine())
            render->SetZoom(cSpriteRenderEngine::ZOOM_OFF_LAYER, cSpriteRenderEngine::ZOOM_OFF_LAYER, 1.0f,
                            D3DXVECTOR2(0.0f, 0.0f));
    }
    if (m_inputBlocked) UnblockInput();
    if (m_hudPanelDisabled) EnableHudPanel();
    m_lastClicked = nullptr;
    m_used = false;
}
