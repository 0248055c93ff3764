/*
 * Helpers for the front end's full-screen shows. They add images to a GUI menu through
 * cGUIManager, place the intro rope along the screen's top and bottom edges, look up and fade
 * components, and pause or resume sound and every timer. Positions are in world units with y
 * growing upwards, so a picture's top-left corner lies above its centre. PauseShow and ResumeShow
 * share the caller's flag, which makes a repeated pause or resume do nothing.
 */
#include "game/frontend/showScreenParts.h"

#include "engine/core/cTimer.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/sound/cSoundEngine.h"

namespace {
const wchar_t* const kRope = L"data/ui/introrope.png";
constexpr int kRopeLayer = 101;
constexpr int kPointFilter = 1;
constexpr float kRopeOverhang = 0.025f;
}  // namespace

cImage* AddShowPicture(int menuId, int id, int layer, cTexture* texture, const D3DXVECTOR2& topLeft,
                       const D3DXVECTOR2& size) {
    cGUIManager* gui = cGUIManager::Instance();
    cImage* image = gui ? gui->AddImage(menuId) : nullptr;
    if (image) {
        cGivenPictures given;
        image->Init(layer, id, given.Of(texture), topLeft, size);
        given.LetGo(image);
    }
    return image;
}

cImage* AddShowPictureCentred(int menuId, int id, int layer, cTexture* texture, const D3DXVECTOR2& centre,
                              const D3DXVECTOR2& size) {
    // The top-left corner is half the size left of the centre and half above it, because y grows
    // upwards. For example, centre (0, 0) with size (0.4, 0.2) gives (-0.2, 0.1).
    return AddShowPicture(menuId, id, layer, texture, D3DXVECTOR2(centre.x - size.x / 2.0f, centre.y + size.y / 2.0f),
                          size);
}

void AddScreenRopes(int menuId, int topId, int bottomId) {
    cTexture* rope = cGivenPictures::Find(kRope);
    const D3DXVECTOR2 size = cGivenPictures::Shown(rope)->GetSize();
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    if (cImage* top = AddShowPicture(menuId, topId, kRopeLayer, rope, D3DXVECTOR2(origin.x, origin.y + kRopeOverhang),
                                     size))
        top->SetFilter(kPointFilter);
    // The bottom rope's top-left corner sits one rope height above the screen's bottom edge, less
    // the overhang, so its lower edge hangs 0.025 below it. For example, origin.y 1, screen height
    // 2 and rope height 0.1 give -0.925, with the lower edge at -1.025.
    const D3DXVECTOR2 bottomAt(origin.x, origin.y - screen.y + size.y - kRopeOverhang);
    if (cImage* bottom = AddShowPicture(menuId, bottomId, kRopeLayer, rope, bottomAt, size)) {
        bottom->GetAnimator()->FlipVertical();
        bottom->SetFilter(kPointFilter);
    }
}

iGUIComponent* ShowComponent(int menuId, int id) {
    cGUIManager* gui = cGUIManager::Instance();
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    return menu ? menu->GetComponent(id) : nullptr;
}

void FadeShowComponent(iGUIComponent* component, float from, float to, float seconds, int finishEvent, int easing,
                       float stepInterval) {
    if (component) component->GetAnimator()->FadeAlpha(from, to, seconds, finishEvent, easing, stepInterval);
}

bool PauseShow(bool& paused) {
    if (paused) return false;
    if (cSoundEngine* sound = cSoundEngine::Instance()) sound->SetPaused(true);
    paused = true;
    SetAllTimersSpeed(0.0f);
    // Only pausing posts EV_RESTORE_FRAME_TIMER. Resuming sets the timer speeds back to 1 and
    // posts nothing.
    g_eventQueue.PostEvent(EV_RESTORE_FRAME_TIMER, nullptr, -1);
    return true;
}

bool ResumeShow(bool& paused) {
    if (!paused) return false;
    if (cSoundEngine* sound = cSoundEngine::Instance()) sound->SetPaused(false);
    paused = false;
    SetAllTimersSpeed(1.0f);
    return true;
}
