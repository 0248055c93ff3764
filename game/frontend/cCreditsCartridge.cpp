/*
 * Shows the credits screen. Load reads the background, eight pictures and the music from the
 * credits archive and builds MENU_CREDITS. Activate fades the fader out over it and starts the
 * roll and the music. The roll moves two texts, starts a chain of pictures in which each picture's
 * zoom finish posts the next picture's event, and posts a delayed end event. A click or Escape
 * after the opening fade brings that end forward. Close fades to black, then the menu hides and,
 * one update later, hands back to the main menu; Unload cancels the screen's own delayed events.
 */
#include "game/frontend/cCreditsCartridge.h"

#include <cwchar>

#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/cStringTable.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/CreditsIds.h"
#include "game/frontend/showScreenParts.h"
#include "game/hud/HudIds.h"

namespace {
// Every file Load reads comes from this archive, selected only inside Load's inner block.
const wchar_t* const kArchive = L"data/pak/credits.pak";
const wchar_t* const kBackground = L"data/credits/bg.jpg";
constexpr int kBackgroundWidthPixels = 1024;
constexpr int kBackgroundHeightPixels = 600;

// Placement of one picture: its centre in world units, and its size as the shown texture size
// times sizeFactor.
struct PictureSpec {
    const wchar_t* path;
    D3DXVECTOR2 centre;
    float sizeFactor;  // of the texture size
};
// Pictures 4 and 5 are drawn at 1.5 times their texture size and the rest at texture size; all
// start hidden, and ShowPicture fades them in one after another.
const PictureSpec kPictures[CREDITS_PICTURE_COUNT] = {
    {L"data/credits/0.png", {0.35f, 0.1f}, 1.0f},  {L"data/credits/1.png", {-0.4f, 0.0f}, 1.0f},
    {L"data/credits/2.png", {0.0f, 0.25f}, 1.0f},  {L"data/credits/3.png", {0.35f, -0.15f}, 1.0f},
    {L"data/credits/4.png", {-0.25f, 0.1f}, 1.5f}, {L"data/credits/5.png", {0.35f, 0.05f}, 1.5f},
    {L"data/credits/6.png", {-0.45f, 0.0f}, 1.0f}, {L"data/credits/7.png", {0.0f, 0.0f}, 1.0f},
};

// One rolling text: its component id, its string key, and whether it gets the cream colour.
struct RollingTextSpec {
    int id;
    const wchar_t* key;  // in g_uiText
    bool cream;          // else the default white
};
const RollingTextSpec kRollingTexts[] = {{CREDITS_TEXT_CREAM, L"credits1", true},
                                         {CREDITS_TEXT_WHITE, L"credits2", false}};

constexpr int kRollFont = 103051;
constexpr int kRollFormat = 17;
// Init receives kRollFormat, and BuildMenu then replaces it with this one.
constexpr int kRollFormatShown = 273;  // centred, word break, no clipping
const D3DXVECTOR2 kRollSize(1.5f, 3.5f);
constexpr int kRollStartPixelX = 10;
// StartRoll converts this pixel point to world units and places both texts there before moving
// them by ROLL_SPEED over ROLL_SECONDS.
constexpr int kRollStartPixelY = 600;
const int kCream[3] = {255, 243, 211};
constexpr float kShadowAlpha = 0.45f;
const D3DXVECTOR2 kShadowOffset(0.002f, 0.002f);
constexpr DWORD kShadowColour = 0xFF000000;

constexpr int kVersionFont = 103050;
constexpr int kVersionFormat = 16;  // word break, left aligned
const D3DXVECTOR2 kVersionAt(0.56f, -0.5264f);
const D3DXVECTOR2 kVersionSize(0.5f, 0.05f);
const int kVersionColour[3] = {72, 56, 34};

constexpr int kMusicSceneTracks = 6;
constexpr int kFaderComponent = 0;

// Gives null when the component is not found, so each caller tests the result.
cGUIAnimator* AnimatorOf(int id) {
    iGUIComponent* c = ShowComponent(MENU_CREDITS, id);
    return c ? c->GetAnimator() : nullptr;
}
}  // namespace

cCreditsCartridge::cCreditsCartridge() {}

cCreditsCartridge::~cCreditsCartridge() {}

// The buffer is static, so the pointer stays valid after return and each call rewrites the same
// text. %.3i pads to three digits, so 4 becomes "004" and the text reads "(v.1.0.004.RV)".
const wchar_t* cCreditsCartridge::VersionText() {
    static wchar_t text[32] = {};
    std::swprintf(text, sizeof text / sizeof text[0], L"(v.%i.%i.%.3i.RV)", 1, 0, 4);
    return text;
}

// The braces end the archive selection before BuildMenu, which only looks up textures already
// loaded.
void cCreditsCartridge::Load() {
    {
        cScopedPAKSelection archive(kArchive, true);
        m_textures.Load(kBackground, cTexture::FORMAT_R5G6B5);
        for (const PictureSpec& p : kPictures) m_textures.Load(p.path, cTexture::FORMAT_A8R8G8B8);
        if (cSoundEngine* sound = cSoundEngine::Instance()) sound->LoadSound(SOUND_CREDITS_MUSIC, false, true);
    }
    BuildMenu();
}

void cCreditsCartridge::BuildMenu() {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    gui->AddMenu(MENU_CREDITS);

    AddShowPictureCentred(MENU_CREDITS, CREDITS_BACKGROUND, 0, cGivenPictures::FindIn(m_textures, kBackground),
                          D3DXVECTOR2(0.0f, 0.0f), PixelsToWorldSize(kBackgroundWidthPixels, kBackgroundHeightPixels));
    // Pictures start at alpha 0, so none shows until ShowPicture fades it in.
    for (int k = 0; k < CREDITS_PICTURE_COUNT; ++k) {
        cTexture* texture = cGivenPictures::FindIn(m_textures, kPictures[k].path);
        const D3DXVECTOR2 size = cGivenPictures::Shown(texture)->GetSize() * kPictures[k].sizeFactor;
        if (cImage* picture =
                AddShowPictureCentred(MENU_CREDITS, CREDITS_PICTURE_FIRST + k, 0, texture, kPictures[k].centre, size))
            picture->SetAlpha(0.0f);
    }

    for (const RollingTextSpec& row : kRollingTexts) {
        cText* text = gui->AddText(MENU_CREDITS);
        // A text that cannot be added is skipped, and StartRoll skips it in the same way.
        if (!text) continue;
        text->Init(0, row.id, cFont::FindById(kRollFont), kRollFormat, D3DXVECTOR2(0.0f, 0.0f), kRollSize,
                   g_uiText.Find(row.key));
        text->SetFormat(kRollFormatShown);
        if (row.cream) text->SetColor255(kCream[0], kCream[1], kCream[2]);
        text->SetShadow(kShadowAlpha, kShadowOffset, kShadowColour, D3DXVECTOR2(1.0f, 1.0f));
        text->SetPixelSnap(true);
    }

    if (cText* version = gui->AddText(MENU_CREDITS)) {
        version->Init(0, CREDITS_VERSION, cFont::FindById(kVersionFont), kVersionFormat, kVersionAt, kVersionSize,
                      VersionText());
        version->PushAlphaFactor(1.0f);
        version->SetColor255(kVersionColour[0], kVersionColour[1], kVersionColour[2]);
    }

    AddScreenRopes(MENU_CREDITS, CREDITS_ROPE_TOP, CREDITS_ROPE_BOTTOM);
}

void cCreditsCartridge::Activate() {
    m_closable = false;
    m_paused = false;
    if (cGUIManager* gui = cGUIManager::Instance()) {
        gui->HideAllMenus();
        gui->ShowMenu(MENU_CREDITS, false, false);
        gui->ShowMenu(MENU_FADER, false, false);
    }
    // The fader goes from opaque to clear. Its finish, EV_CREDITS_OPENED, is the only thing that
    // sets m_closable, so clicks during the opening fade are ignored.
    FadeShowComponent(ShowComponent(MENU_FADER, kFaderComponent), 1.0f, 0.0f, OPENING_FADE_SECONDS, EV_CREDITS_OPENED);
    g_eventQueue.PostEvent(EV_CREDITS_ROLL, nullptr, -1);
    if (cSoundEngine* sound = cSoundEngine::Instance()) {
        // Ties the six tracks passed below to the music scene's track count.
        static_assert(kMusicSceneTracks == cMusicScene::TRACK_COUNT);
        const int t = SOUND_CREDITS_MUSIC;
        sound->PlayMusicScene(cMusicScene(t, t, t, t, t, t, -1, MUSIC_PROFILE_CREDITS));
    }
}

void cCreditsCartridge::Deactivate() {}

void cCreditsCartridge::Update() {}

void cCreditsCartridge::Unload() {
    m_textures.ReleaseAll();
    if (cSoundEngine* sound = cSoundEngine::Instance()) sound->UnloadSound(SOUND_CREDITS_MUSIC);
    if (cGUIManager* gui = cGUIManager::Instance()) gui->DeleteMenu(MENU_CREDITS);
    // Every delayed event of its own, so that none reaches a later registration.
    for (int id : {EV_CREDITS_BREATH, EV_CREDITS_VERSION_FADE, EV_CREDITS_END, EV_CREDITS_HAND_BACK}) {
        // Cancelling stops posts that are still delayed, and consuming drops those already queued.
        g_eventQueue.CancelDelayedEvent(id);
        g_eventQueue.ConsumeEvent(id);
    }
}

void cCreditsCartridge::StartRoll() {
    const D3DXVECTOR2 start = PixelToWorld(static_cast<float>(kRollStartPixelX), static_cast<float>(kRollStartPixelY));
    for (const RollingTextSpec& row : kRollingTexts) {
        iGUIComponent* text = ShowComponent(MENU_CREDITS, row.id);
        if (!text) continue;
        text->SetPosition(start);
        text->GetAnimator()->MoveBy(D3DXVECTOR2(0.0f, ROLL_SPEED), ROLL_SECONDS, 0, 0, false, 0.0f);
        text->GetAnimator()->FadeAlpha(0.0f, 1.0f, ROLL_FADE_IN_SECONDS, 0, 0, 0.0f);
    }
    // Picture 0 starts at once. EV_CREDITS_END arrives after AUTOMATIC_END_SECONDS unless a click
    // or Escape sends it first.
    g_eventQueue.PostEvent(EV_CREDITS_PICTURE_FIRST, nullptr, 0);
    g_eventQueue.PostEvent(EV_CREDITS_END, nullptr, 0, AUTOMATIC_END_SECONDS);
    // Starts the breathing directly. Each ScaleBy names EV_CREDITS_BREATH as its finish, so the
    // background keeps breathing until the menu goes.
    OnEvent(EV_CREDITS_BREATH, nullptr, -1);
}

void cCreditsCartridge::ShowPicture(int index) {
    // Picture k fades out picture k-1 as it fades in; picture 0 has no predecessor.
    if (index > 0) FadeShowComponent(ShowComponent(MENU_CREDITS, index - 1), -1.0f, 0.0f, m_fadeOutTime, 0);
    iGUIComponent* picture = ShowComponent(MENU_CREDITS, CREDITS_PICTURE_FIRST + index);
    if (!picture) return;
    cGUIAnimator* animator = picture->GetAnimator();
    animator->FadeAlpha(0.0f, 1.0f, m_fadeInTime, 0, 0, 0.0f);
    // Picture 3's zoom finishes with the event for picture 4. Picture 7 finishes with
    // EV_CREDITS_LAST_ZOOM_DONE, which nothing answers, so the last picture stays.
    const int finish = index + 1 < CREDITS_PICTURE_COUNT ? EV_CREDITS_PICTURE_FIRST + index + 1
                                                         : EV_CREDITS_LAST_ZOOM_DONE;
    animator->ScaleBetween(D3DXVECTOR2(m_zoomFrom, m_zoomFrom), D3DXVECTOR2(m_zoomTo, m_zoomTo), m_pictureTime, finish,
                           0, 0.0f);
}

void cCreditsCartridge::Close() {
    // The fader menu was hidden after the opening fade, so it is shown again before fading from
    // clear to opaque.
    if (cGUIManager* gui = cGUIManager::Instance()) gui->ShowMenu(MENU_FADER, false, false);
    FadeShowComponent(ShowComponent(MENU_FADER, kFaderComponent), 0.0f, 1.0f, CLOSING_FADE_SECONDS, EV_CREDITS_CLOSED);
    if (cSoundEngine* sound = cSoundEngine::Instance()) sound->StopMusicScene();
}

void cCreditsCartridge::OnEvent(int id, void*, int) {
    // Ids 777902 to 777909 map to pictures 0 to 7.
    if (id >= EV_CREDITS_PICTURE_FIRST && id < EV_CREDITS_PICTURE_FIRST + CREDITS_PICTURE_COUNT) {
        ShowPicture(id - EV_CREDITS_PICTURE_FIRST);
        return;
    }
    switch (id) {
        case EV_CREDITS_ROLL:
            StartRoll();
            break;
        case EV_CREDITS_BREATH:
            if (cGUIAnimator* background = AnimatorOf(CREDITS_BACKGROUND))
                background->ScaleBy(D3DXVECTOR2(BREATH_FACTOR, BREATH_FACTOR), BREATH_SECONDS, EV_CREDITS_BREATH,
                                    EASE_TRIANGLE, BREATH_STEP);
            break;
        case EV_CREDITS_OPENED:
            m_closable = true;
            if (cGUIManager* gui = cGUIManager::Instance()) gui->HideMenu(MENU_FADER);
            g_eventQueue.PostEvent(EV_CREDITS_VERSION_FADE, nullptr, 0, VERSION_STAND_SECONDS);
            break;
        case EV_CREDITS_VERSION_FADE:
            FadeShowComponent(ShowComponent(MENU_CREDITS, CREDITS_VERSION), -1.0f, 0.0f, VERSION_FADE_SECONDS, 0);
            break;
        case EV_MOUSE_LEFT_UP:
            // m_closable is cleared before the end runs, so a second click or Escape does nothing.
            // The delayed and queued EV_CREDITS_END are removed first so that Close runs once.
            if (!m_closable) break;
            if (cSoundEngine* sound = cSoundEngine::Instance()) {
                // Stopping first restarts the click sound when it is already playing.
                sound->StopSfx(CLICK_SOUND, 0.0f);
                sound->PlaySfx(CLICK_SOUND, 1.0f, 0.0f, 0.0f, false, false);
            }
            m_closable = false;
            g_eventQueue.CancelDelayedEvent(EV_CREDITS_END);
            g_eventQueue.ConsumeEvent(EV_CREDITS_END);
            OnEvent(EV_CREDITS_END, nullptr, -1);
            break;
        case EV_KEY_ESCAPE:
            OnEvent(EV_MOUSE_LEFT_UP, nullptr, -1);
            break;
        case EV_CREDITS_END:
            Close();
            break;
        case EV_CREDITS_CLOSED:
            if (cGUIManager* gui = cGUIManager::Instance()) gui->HideMenu(MENU_CREDITS);
            // Hands back one update later rather than from inside this handler.
            g_eventQueue.PostEventNextUpdate(EV_CREDITS_HAND_BACK, nullptr, -1);
            break;
        case EV_CREDITS_HAND_BACK:
            g_eventQueue.PostEvent(EV_BACK_TO_MAIN_MENU, nullptr, -1);
            break;
        case EV_PAUSE:
            // m_paused is the flag PauseShow and ResumeShow share; Activate clears it.
            PauseShow(m_paused);
            break;
        case EV_RESUME:
            ResumeShow(m_paused);
            break;
        default:
            break;
    }
}
