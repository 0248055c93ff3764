/*
 * Small shared scene steps: animations started through a scene menu component's animator, effect
 * sounds restarted, the fader driven, dialog tips posted, the current profile's held item and
 * hints checked, and scene pixels turned into world points. Component lookups go through
 * AnimatorOf, which logs and returns null, so a missing component only skips its animation.
 * Held-item checks share HasIcon, which compares icon paths without regard to case.
 */
#include "game/play/sceneHelpers.h"

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cTipInfo.h"
#include "game/play/SceneIds.h"
#include "game/play/cInventoryObject.h"
#include "game/play/cSceneKit.h"
#include "game/play/cSceneMenu.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

// Starts false; this file only defines it.
bool g_islandMapOpen = false;

namespace {

// Used as the duration of effects meant to run for as long as a scene is shown.
constexpr float kEndlessSeconds = 10000.0f;
constexpr int kDialogTipOrnament = 2;
// Scene pixels start this far right of the back buffer's left edge (the HUD panel's width).
constexpr int kScenePixelLeft = 140;

// The animator of the menu's component; a missing one is reported.
cGUIAnimator* AnimatorOf(int menuId, int id) {
    iGUIComponent* component = cSceneMenu(menuId).Part(id);
    // A missing component is logged with the pending events and gives null, which every caller
    // checks.
    if (!component) {
        LOG_ERROR_WITH_EVENTS();
        return nullptr;
    }
    return component->GetAnimator();
}

}  // namespace

void StartSway(int menu, int component, const D3DXVECTOR2& pivot, float fromAngle, float toAngle, int easing) {
    // The -1 leaves the rotation without a finish event.
    if (cGUIAnimator* animator = AnimatorOf(menu, component))
        animator->RotateAroundFromTo(pivot, fromAngle, toAngle, kEndlessSeconds, -1, easing);
}

void StartScroll(int menu, int component, const D3DXVECTOR2& rate, float seconds) {
    // The -1 leaves the scroll without a finish event.
    if (cGUIAnimator* animator = AnimatorOf(menu, component)) animator->ScrollUV(rate, seconds, -1);
}

void RestartSfx(int sound, float volume) {
    cSoundEngine* engine = cSoundEngine::InstanceIfExists();
    if (!engine) return;
    // Stopping first with no fade makes the sound start again from its beginning instead of
    // overlapping a copy still playing.
    engine->StopSfx(sound, 0.0f);
    engine->PlaySfx(sound, volume, 0.0f, 0.0f, false, false);
}

void FadeFader(float from, float to, float seconds, int finishEvent) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui) return;
    // The fader menu is shown before its component is faded, so that the fade is visible; with no
    // GUI manager nothing happens.
    gui->ShowMenu(MENU_FADER, false, false);
    cSceneMenu::Fade(cHudProtocol::Component(MENU_FADER, 0), from, to, seconds, finishEvent, 0);
}

bool ShowDialogTip(cSceneKit& kit, const wchar_t* key, float lockSeconds, int height) {
    const wchar_t* text = key ? g_dialogsText.Find(key) : nullptr;
    // A null key, a missing entry or an empty text posts nothing and locks nothing.
    if (!text || !*text) return false;
    // The HUD copies the tip while it handles the post.
    cTipInfo tip;
    tip.height = height;
    tip.text = text;
    tip.ornamentLayout = kDialogTipOrnament;
    tip.atCursor = false;
    g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
    if (lockSeconds > 0.0f) {
        // Input stays blocked until the kit receives its own EV_STORY_DIALOG_CLOSED, posted
        // lockSeconds later.
        kit.BlockInput();
        kit.PostSelf(EV_STORY_DIALOG_CLOSED, nullptr, 0, lockSeconds);
    }
    return true;
}

namespace {
bool HasIcon(const cInventoryObject* item, const wchar_t* iconPath) {
    // A null item, a null path or an item without an icon path gives false.
    const wchar_t* icon = item && iconPath ? item->GetIconPath() : nullptr;
    return icon && _wcsicmp(icon, iconPath) == 0;
}
}  // namespace

bool IsHolding(const wchar_t* iconPath) { return HasIcon(g_itemAtCursor, iconPath); }

bool ProfileHoldsAnItem() {
    const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    return profile && profile->GetHeldItem();
}

bool ProfileHolds(const wchar_t* iconPath) {
    const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    return profile && HasIcon(profile->GetHeldItem(), iconPath);
}

bool HintsLeft() {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    // A count of zero or below counts as none left; no profile also gives false.
    return profile && profile->GetCurrentChapterProgress().hints > 0;
}

D3DXVECTOR2 ScenePixelToWorld(int x, int y) {
    // Example: scene pixel (10, 20) becomes back-buffer pixel (150, 20), turned into
    // PixelsToWorldSize(150, -20) plus the screen origin.
    return PixelsToWorldSize(x + kScenePixelLeft, -y) + GetScreenOriginWorld();
}
