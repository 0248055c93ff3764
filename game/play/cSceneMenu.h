#pragma once
// A scene's own menu, named by its id, and the small steps a scene takes on the menu's components.
// Every step does nothing when the GUI, the menu or the component is missing (a scene unloaded, a
// picture left out of a data set), so a scene reads as what it does. The static forms take a
// component already at hand; null does nothing there too.

class cGUIMenu;
class cParticleEmitter;
class cPlayerProfile;
class iGUIComponent;

class cSceneMenu {
public:
    constexpr explicit cSceneMenu(int menuId) : m_menuId(menuId) {}

    int Id() const { return m_menuId; }
    // The menu; null without a GUI or while the menu is not built.
    cGUIMenu* Get() const;
    // The component id of the menu; null when missing.
    iGUIComponent* Part(int id) const;
    // The component id when it is a particle emitter (plain, shape or path); null otherwise.
    cParticleEmitter* Emitter(int id) const;

    void Enable(int id, bool enabled) const;
    void Show(int id, bool shown) const;
    void HideAndDisable(int id) const;
    // Shows and enables the component, or hides and disables it.
    void SetShownAndEnabled(int id, bool on) const;
    void SetAlpha(int id, float alpha) const;
    // Fades the alpha through the component's animator; a negative from or to is the alpha it has
    // when the fade starts.
    void Fade(int id, float from, float to, float seconds, int finishEvent = -1, int easing = 0,
              float stepInterval = 0.0f) const;
    // Shows the component at alpha 0 and fades it to 1.
    void FadeIn(int id, float seconds, int finishEvent = -1) const;
    // Starts or stops the emitter.
    void Sparkle(int id, bool on) const;
    // Hides and disables every component of the layer.
    void HideAndDisableLayer(int layer) const;

    static cParticleEmitter* Emitter(iGUIComponent* component);
    static void Enable(iGUIComponent* component, bool enabled);
    static void Show(iGUIComponent* component, bool shown);
    static void HideAndDisable(iGUIComponent* component);
    static void SetShownAndEnabled(iGUIComponent* component, bool on);
    static void SetAlpha(iGUIComponent* component, float alpha);
    static void Fade(iGUIComponent* component, float from, float to, float seconds, int finishEvent = -1,
                     int easing = 0, float stepInterval = 0.0f);
    // Fades from the alpha the component has when the fade starts.
    static void FadeTo(iGUIComponent* component, float to, float seconds, int finishEvent = -1);
    static void FadeIn(iGUIComponent* component, float seconds, int finishEvent = -1);
    static void Sparkle(iGUIComponent* component, bool on);

private:
    int m_menuId;
};

// The player whose game runs; null before one is chosen.
cPlayerProfile* CurrentProfile();
