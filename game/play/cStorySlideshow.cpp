/*
 * Plays a story slideshow described by a StoryDesc. Load sets the hold time, loads the music and
 * pictures, fills the timed sequence from the step table and builds a GUI menu whose components
 * mostly start transparent. Begin shows the menu and rewinds the sequence, and each Update
 * advances it and feeds any step event back through OnEvent, where RunActions applies that event's
 * fades, zooms and rotations to components by id. End and Skip push the index to the count so
 * IsRunning turns false, and Release and Unload take the story down.
 */
#include "game/play/cStorySlideshow.h"

#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/play/cMenuBuilder.h"
#include "game/play/cSceneMenu.h"

float g_storyFadeTime = 2.0f;
float g_storyHoldTime = 6.0f;
float g_storyFadeStep = 0.04f;
D3DXVECTOR2 g_storyCaptionSize(1.2f, 0.4f);

namespace {

using namespace menutables;

constexpr int kPictureFormat = cTexture::FORMAT_R5G6B5;
constexpr int kBarHeightPixels = 150;
constexpr float kBarWidth = 1.8f;
constexpr int kCaptionFormat = 17;  // centred, word break
constexpr Point kTitleAt{-0.6f, 0.052f};
constexpr Point kCaptionAt{-0.6f, -0.3657f};
constexpr float kZoomStep = 0.01f;

// The frame every slideshow shares around its pictures and captions.
constexpr ComponentSpec kRopeTop{.id = STORY_ROPE_TOP, .layer = 101, .pictures = {L"data/ui/introrope.png"},
                                 .alpha = 0.0f, .filter = true, .at = {-0.775f, 0.3175f}, .sizeMode = SIZE_S};
constexpr ComponentSpec kRopeBottom{.id = STORY_ROPE_BOTTOM, .layer = 101, .pictures = {L"data/ui/introrope.png"},
                                    .alpha = 0.0f, .filter = true, .flipVertical = true, .at = {-0.775f, -0.254f},
                                    .sizeMode = SIZE_S};
constexpr ComponentSpec kCover{.id = STORY_COVER, .colour = COLOUR_BLACK, .alpha = 0.0f,
                               .place = PLACE_SCREEN_ORIGIN, .sizeMode = SIZE_SCREEN};

}  // namespace

void cStorySlideshow::Load() {
    // Set before Fill, because hold steps are multiplied by this value: a holdTime of 8 makes a
    // hold step of amount 1.5 last 12 s.
    g_storyHoldTime = m_desc.holdTime;
    if (m_desc.music >= 0) {
        // The score archive is selected only for this scope, so only the music load reads from it.
        cScopedPAKSelection score(L"data/pak/score.pak");
        cSoundEngine::Instance()->LoadSound(m_desc.music, false, true);
        // Unloaded once at Release whatever the load gave: a failed load was logged by the engine.
        m_musicLoaded = true;
    }
    // With an archive named, the pictures load while it is selected; without one, the same loads
    // run with no selection made here.
    if (m_desc.archive) {
        cScopedPAKSelection archive(m_desc.archive, true);
        for (const wchar_t* path : m_desc.pictures) m_pictures.Load(path, kPictureFormat);
    } else {
        for (const wchar_t* path : m_desc.pictures) m_pictures.Load(path, kPictureFormat);
    }
    Fill();
    BuildMenu();
    m_loaded = true;
    m_begun = false;
}

void cStorySlideshow::Fill() {
    const int listed = static_cast<int>(m_desc.steps.size());
    // A positive stepCount overrides the table's length. With stepCount 10 and 7 rows, steps 7 to
    // 9 get defaults; with stepCount 4, only rows 0 to 3 are copied. Reset clamps the count to
    // MAX_STEPS.
    const int count = m_desc.stepCount > 0 ? m_desc.stepCount : listed;
    m_sequence.Reset(count);
    for (int i = 0; i < m_sequence.GetCount(); ++i) {
        cTimedStep* step = m_sequence.GetStep(i);
        if (i >= listed) {
            // Steps beyond the table keep the defaults: they are never reached, the end step ends.
            *step = cTimedStep{};
            continue;
        }
        const StoryStep& row = m_desc.steps[i];
        step->event = row.event;
        step->skippable = row.skippable;
        // Fade and hold amounts scale the shared times: amount 1.5 as STEP_FADE with
        // g_storyFadeTime 2.0 gives 3 s. STEP_SECONDS takes the amount as is, and any other kind
        // leaves the step's duration untouched.
        switch (row.time) {
        case STEP_FADE: step->duration = row.amount * g_storyFadeTime; break;
        case STEP_HOLD: step->duration = row.amount * g_storyHoldTime; break;
        case STEP_SECONDS: step->duration = row.amount; break;
        }
        step->elapsed = 0.0f;
    }
}

void cStorySlideshow::BuildMenu() {
    cGUIManager* gui = cGUIManager::Instance();
    // Without the GUI manager, or when the menu cannot be added, no component is built.
    if (!gui || !gui->AddMenu(m_desc.menu)) return;
    const int menu = m_desc.menu;

    // Picture i takes component id i, so actions address pictures by their index in the desc's
    // list.
    for (size_t i = 0; i < m_desc.pictures.size(); ++i) {
        ComponentSpec picture{.id = static_cast<int>(i), .pictures = {m_desc.pictures[i]}, .alpha = 0.0f,
                              .place = PLACE_CENTRED, .sizeMode = SIZE_S};
        cMenuBuilder::BuildComponent(menu, picture, picture.id);
    }

    // The letterbox bars: as wide as the story, 150 pixels high, on the screen's top and bottom edges.
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    const float barHeight = PixelsToWorldSize(0, kBarHeightPixels).y;
    // origin.y is the top edge, and subtracting the screen height gives the bottom edge. Adding
    // one bar height places the bottom bar's top so that its lower edge meets the bottom edge.
    const float bottomTop = origin.y - GetScreenWorldSize().y + barHeight;
    for (const auto& [id, top] : {std::pair{STORY_BAR_TOP, origin.y}, std::pair{STORY_BAR_BOTTOM, bottomTop}}) {
        ComponentSpec bar{.id = id, .layer = 100, .colour = COLOUR_BLACK, .at = {origin.x, top},
                          .sizeMode = SIZE_GIVEN, .size = {kBarWidth, barHeight}};
        cMenuBuilder::BuildComponent(menu, bar, id);
    }

    cMenuBuilder::BuildComponent(menu, kRopeTop, kRopeTop.id);
    cMenuBuilder::BuildComponent(menu, kRopeBottom, kRopeBottom.id);

    // Captions in the title font sit at kTitleAt and all others at kCaptionAt, all in the shared
    // caption box; the text is looked up by key in the dialogs table.
    for (const CaptionRow& row : m_desc.captions) {
        const bool title = row.font == FONT_STORY_TITLE;
        ComponentSpec caption{.id = row.id, .kind = KIND_TEXT, .textSource = TEXT_FIXED,
                              .text = g_dialogsText.Find(row.key), .font = row.font, .format = kCaptionFormat,
                              .alpha = 0.0f, .at = title ? kTitleAt : kCaptionAt, .sizeMode = SIZE_GIVEN,
                              .size = {g_storyCaptionSize.x, g_storyCaptionSize.y}};
        cMenuBuilder::BuildComponent(menu, caption, row.id);
    }

    // The cover starts transparent, and End fades it to black with the finish event.
    cMenuBuilder::BuildComponent(menu, kCover, kCover.id);
    const ComponentSpec skip{.id = STORY_SKIP_BUTTON, .kind = KIND_BUTTON, .layer = 101,
                             .pictures = {L"data/ui/skipstory0.png", L"data/ui/skipstory1.png",
                                          L"data/ui/skipstory2.png"},
                             .click = m_desc.skipEvent, .alpha = 0.0f, .filter = true, .at = {0.5562f, -0.5138f}};
    cMenuBuilder::BuildComponent(menu, skip, skip.id);
}

void cStorySlideshow::Begin(bool playMusic) {
    if (!m_loaded) return;
    if (cGUIManager* gui = cGUIManager::Instance()) gui->ShowMenu(m_desc.menu, false, false);
    // Rewinding with the same count zeroes the elapsed times, clears a pending skip and sets the
    // speed factor back to 1. Durations that a previous skip shortened stay shortened.
    m_sequence.Reset(m_sequence.GetCount());
    m_begun = true;
    if (playMusic && m_desc.music >= 0)
        cSoundEngine::Instance()->PlayMusicScene(
            cMusicScene(m_desc.music, -1, -1, -1, -1, -1, -1, m_desc.musicProfile));
}

void cStorySlideshow::Update() {
    if (!IsRunning()) return;
    // Advance returns -1 after the last step and 0 mid-step. Only positive ids are step events,
    // and they go through OnEvent so the m_begun check applies.
    const int event = m_sequence.Advance();
    if (event > 0) OnEvent(event, nullptr, -1);
}

bool cStorySlideshow::OnEvent(int id, void* data, int value) {
    (void)data;
    if (id == EV_MOUSE_LEFT_UP && !IsKeyParam(value)) {
        if (!IsRunning()) return false;
        m_sequence.Skip();
        return true;
    }
    // Escape is handled as a left release with value -1, so it hurries the same skippable step.
    if (id == EV_KEY_ESCAPE && value != PARAM_CHAR) {
        if (!IsRunning()) return false;
        return OnEvent(EV_MOUSE_LEFT_UP, nullptr, -1);
    }
    if (id == m_desc.skipEvent) {
        // A second press, or one after the end step, finds the story over: one end, one finish event.
        if (!IsRunning()) return false;
        Skip();
        return true;
    }
    if (id == EV_PAUSE || id == EV_RESUME) {
        // A pause while already paused, or a resume while not paused, is refused, so Pause never
        // runs twice in a row with the same value.
        if (!IsRunning() || m_sequence.IsPaused() == (id == EV_PAUSE)) return false;
        Pause(id == EV_PAUSE);
        return true;
    }
    // Step events count from Begin to the owner's start; a stale one after Release finds nothing.
    if (m_begun && IsStepEvent(id)) {
        // Every action listed under the id runs, in table order.
        RunActions(id);
        return true;
    }
    return false;
}

bool cStorySlideshow::IsStepEvent(int event) const {
    if (event <= 0) return false;
    for (const StoryStep& step : m_desc.steps)
        if (step.event == event) return true;
    return false;
}

// Gives the first STORY_END action's event, or 0 when the desc has none; with 0, Skip sends
// nothing.
int cStorySlideshow::EndEvent() const {
    for (const StoryAction& action : m_desc.actions)
        if (action.op == STORY_END) return action.event;
    return 0;
}

// After a skip the speed factor is g_storyFastFactor, so every effect length scales with it.
float cStorySlideshow::EffectSeconds() const { return m_sequence.GetSpeedFactor() * g_storyEffectFactor; }

void cStorySlideshow::RunActions(int event) {
    cGUIMenu* menu = cSceneMenu(m_desc.menu).Get();
    const float d = EffectSeconds();
    for (const StoryAction& action : m_desc.actions) {
        if (action.event != event) continue;
        // STORY_END does not stop the loop: actions listed after it under the same event still
        // run.
        if (action.op == STORY_END) {
            End();
            continue;
        }
        iGUIComponent* c = menu ? menu->GetComponent(action.component) : nullptr;
        if (!c) continue;
        cGUIAnimator* animator = c->GetAnimator();
        switch (action.op) {
        case STORY_IN: animator->FadeAlpha(0.0f, 1.0f, d, 0, 0, g_storyFadeStep); break;
        case STORY_OUT: animator->FadeAlpha(c->GetAlpha(), 0.0f, d, 0, 0, g_storyFadeStep); break;
        // STORY_HALF fades out from the current alpha in half the effect time.
        case STORY_HALF: animator->FadeAlpha(c->GetAlpha(), 0.0f, d / 2.0f, 0, 0, g_storyFadeStep); break;
        case STORY_SET: c->SetAlpha(action.a); break;
        case STORY_FADE:
            // A negative c selects the shared fade step; otherwise c is the step interval.
            animator->FadeAlpha(action.a, action.b, d, 0, 0, action.c < 0.0f ? g_storyFadeStep : action.c);
            break;
        case STORY_ZOOM:
            // Zoom and rotate take their length from c rather than d, so the speed factor does not
            // change them.
            animator->ScaleBetween(D3DXVECTOR2(action.a, action.a), D3DXVECTOR2(action.b, action.b), action.c, 0, 0,
                                   kZoomStep);
            break;
        case STORY_ROTATE: animator->RotateFromTo(action.a, action.b, action.c, 0, 0); break;
        case STORY_END: break;
        }
    }
}

void cStorySlideshow::End() {
    // Moving the index to the count makes IsRunning false at once, so later clicks, Escape, pause
    // and skip events are refused.
    m_sequence.SetIndex(m_sequence.GetCount());
    cSoundEngine* sound = cSoundEngine::Instance();
    // The music switches to the skipped profile before stopping only when the current step follows
    // a skipped one.
    if (m_sequence.IsFast()) sound->SetSceneProfile(MUSIC_PROFILE_STORY_SKIPPED);
    sound->StopMusicScene();
    const float d = EffectSeconds();
    cGUIMenu* menu = cSceneMenu(m_desc.menu).Get();
    if (!menu) return;
    if (iGUIComponent* cover = menu->GetComponent(STORY_COVER))
        cover->GetAnimator()->FadeAlpha(cover->GetAlpha(), 1.0f, d, m_desc.finishEvent, 0, g_storyFadeStep);
    if (iGUIComponent* skip = menu->GetComponent(STORY_SKIP_BUTTON))
        skip->GetAnimator()->FadeAlpha(skip->GetAlpha(), 0.0f, d, 0, 0, g_storyFadeStep);
}

void cStorySlideshow::Skip() {
    cSoundEngine::Instance()->SetSceneProfile(MUSIC_PROFILE_STORY_SKIPPED);
    // The index goes to the count first, so the sequence's Skip takes its finished branch and only
    // sets the fast factor.
    m_sequence.SetIndex(m_sequence.GetCount());
    // With the sequence finished, Skip only sets the fast factor: the end runs with the short fades.
    m_sequence.Skip();
    const int end = EndEvent();
    // The end id goes through OnEvent, so its actions run only when some step carries that id.
    if (end > 0) OnEvent(end, nullptr, -1);
}

void cStorySlideshow::Pause(bool paused) {
    cSoundEngine::Instance()->SetPaused(paused);
    m_sequence.SetPaused(paused);
    // Every other timer is stopped by speed, while the sequence's own clock is paused directly.
    SetAllTimersSpeed(paused ? 0.0f : 1.0f);
    if (paused) g_eventQueue.PostEvent(EV_RESTORE_FRAME_TIMER, nullptr, -1);
}

void cStorySlideshow::Release() {
    if (cGUIManager* gui = cGUIManager::Instance()) gui->HideMenu(m_desc.menu);
    m_pictures.ReleaseAll();
    if (m_musicLoaded) cSoundEngine::Instance()->UnloadSound(m_desc.music);
    m_musicLoaded = false;
    // A story taken down during the focus pause gives the sounds and the timers back first.
    if (IsRunning() && m_sequence.IsPaused()) Pause(false);
    // Whatever was left of the story is over: a late click or skip finds nothing.
    m_sequence.SetIndex(m_sequence.GetCount());
    // Clears the clock pause even when the story was not running.
    m_sequence.SetPaused(false);
    m_begun = false;
}

void cStorySlideshow::Unload() {
    // A second Unload, or one with no Load before it, does nothing.
    if (!m_loaded) return;
    Release();
    if (cGUIManager* gui = cGUIManager::Instance()) gui->DeleteMenu(m_desc.menu);
    m_loaded = false;
}
