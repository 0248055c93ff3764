/*
 * Reaches one GUI menu by its id and runs small steps on its components. Nothing is cached: each
 * id-taking call asks the GUI manager for the menu, and the menu for the component, every time, so
 * a menu rebuilt or unloaded between calls is seen at once. Those calls resolve the component
 * through Part and pass it to the static form of the same name. The static forms hold every null
 * check, so a missing GUI, menu or component ends a step without effect.
 */
#include "game/play/cSceneMenu.h"

#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/profiles/cPlayerProfileDB.h"

cGUIMenu* cSceneMenu::Get() const {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // The menu is looked up only when a GUI manager exists; otherwise the result is null.
    return gui ? gui->GetMenu(m_menuId) : nullptr;
}

iGUIComponent* cSceneMenu::Part(int id) const {
    cGUIMenu* menu = Get();
    return menu ? menu->GetComponent(id) : nullptr;
}

cParticleEmitter* cSceneMenu::Emitter(int id) const { return Emitter(Part(id)); }

void cSceneMenu::Enable(int id, bool enabled) const { Enable(Part(id), enabled); }

void cSceneMenu::Show(int id, bool shown) const { Show(Part(id), shown); }

void cSceneMenu::HideAndDisable(int id) const { HideAndDisable(Part(id)); }

void cSceneMenu::SetShownAndEnabled(int id, bool on) const { SetShownAndEnabled(Part(id), on); }

void cSceneMenu::SetAlpha(int id, float alpha) const { SetAlpha(Part(id), alpha); }

void cSceneMenu::Fade(int id, float from, float to, float seconds, int finishEvent, int easing,
                      float stepInterval) const {
    Fade(Part(id), from, to, seconds, finishEvent, easing, stepInterval);
}

void cSceneMenu::FadeIn(int id, float seconds, int finishEvent) const { FadeIn(Part(id), seconds, finishEvent); }

void cSceneMenu::Sparkle(int id, bool on) const { Sparkle(Part(id), on); }

void cSceneMenu::HideAndDisableLayer(int layer) const {
    cGUIMenu* menu = Get();
    if (!menu) return;
    menu->SetLayerVisible(layer, false);
    menu->SetLayerEnabled(layer, false);
}

// dynamic_cast turns a null pointer into null, and a component of another kind too, so this form
// needs no check of its own.
cParticleEmitter* cSceneMenu::Emitter(iGUIComponent* component) { return dynamic_cast<cParticleEmitter*>(component); }

void cSceneMenu::Enable(iGUIComponent* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

void cSceneMenu::Show(iGUIComponent* component, bool shown) {
    if (component) component->SetVisible(shown);
}

void cSceneMenu::HideAndDisable(iGUIComponent* component) { SetShownAndEnabled(component, false); }

void cSceneMenu::SetShownAndEnabled(iGUIComponent* component, bool on) {
    if (!component) return;
    component->SetVisible(on);
    component->SetEnabled(on);
}

void cSceneMenu::SetAlpha(iGUIComponent* component, float alpha) {
    if (component) component->SetAlpha(alpha);
}

void cSceneMenu::Fade(iGUIComponent* component, float from, float to, float seconds, int finishEvent, int easing,
                      float stepInterval) {
    if (component) component->GetAnimator()->FadeAlpha(from, to, seconds, finishEvent, easing, stepInterval);
}

void cSceneMenu::FadeTo(iGUIComponent* component, float to, float seconds, int finishEvent) {
    // A start of -1 makes the fade begin from whatever alpha the component has at that moment;
    // easing and step interval take their defaults.
    Fade(component, -1.0f, to, seconds, finishEvent);
}

void cSceneMenu::FadeIn(iGUIComponent* component, float seconds, int finishEvent) {
    if (!component) return;
    // The component is made visible first, since a hidden one would fade unseen, and it is set to
    // alpha 0 so it starts from nothing rather than from its old alpha.
    component->SetVisible(true);
    component->SetAlpha(0.0f);
    Fade(component, 0.0f, 1.0f, seconds, finishEvent);
}

void cSceneMenu::Sparkle(iGUIComponent* component, bool on) {
    // A missing component, or one that is not an emitter, leaves nothing to start or stop.
    cParticleEmitter* emitter = Emitter(component);
    if (!emitter) return;
    if (on) emitter->Start();
    else emitter->Stop();
}

cPlayerProfile* CurrentProfile() { return g_playerProfileDB.GetCurrentProfile(); }
