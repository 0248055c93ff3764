/*
 * Runs a chapter from its description. Load brings in the ambience and, on a first play, the
 * story; Activate either begins the story or sends the start event to itself. OnEvent passes
 * events through the story, the start event, the switch table, travel back and then the chapter's
 * own handler. A switch has two halves joined through the queue: a trigger fades MENU_FADER in
 * with a finish event, the finish posts a follow-up for the next update, and only the awaited
 * follow-up runs EnterScene. m_awaitedId and m_startDue guard against stale or doubled events.
 */
#include "game/play/cChapterCartridge.h"

#include "engine/core/cLogger.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapterCartridge";
const int kLineUnknownScene = 36;  // a row names a cartridge id no scene is bound to
const int kLineBindRefused = 112;  // an id bound twice, not above 0, or one scene too many

// Pending task-row fades are pushed this far back while a scene comes in; the HUD restarts them.
constexpr float kTaskRowHoldBack = -1000.0f;

// Fades component 0 of MENU_FADER after showing the menu; no fade without the component.
void FadeFader(float from, float to, int finishEvent) {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    gui->ShowMenu(MENU_FADER, false, false);
    cGUIMenu* fader = gui->GetMenu(MENU_FADER);
    iGUIComponent* c = fader ? fader->GetComponent(0) : nullptr;
    // The finish event comes only from this fade, so without the component the finish event is
    // never posted.
    if (c) c->GetAnimator()->FadeAlpha(from, to, cChapterCartridge::SWITCH_FADE_SECONDS, finishEvent, 0, 0.0f);
}

void UnregisterAll(const IdList& ids, iCartridge* (*find)(int, void*), void* context) {
    for (int id : ids) {
        // A missing id is logged with the event trail and the rest of the list still runs.
        if (iCartridge* scene = find(id, context)) scene->Unregister();
        else LogErrorWithEvents(kModule, kLineUnknownScene);
    }
}

int ClickRateEvent(const SwitchRow& row, int chapter) {
    switch (row.clickRate) {
    case CLICK_RATE_ON: return EV_CLICK_RATE_ON;
    case CLICK_RATE_OFF: return EV_CLICK_RATE_OFF;
    case CLICK_RATE_NONE: return 0;
    // The row's bit of the stored progress word decides: with bit 3, a word of 0b1000 posts
    // EV_CLICK_RATE_OFF and 0b0000 posts EV_CLICK_RATE_ON.
    case CLICK_RATE_RECORD_BIT: {
        cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
        // No profile, or a bit outside 0 to 30, falls back to the on event.
        if (!profile || row.bit < 0 || row.bit > 30) return EV_CLICK_RATE_ON;
        // The profile checks chapter and game; a record out of range reads as a fresh one.
        const int word = profile->GetGameProgress(chapter, row.recordGame).sprogress;
        return (word >> row.bit) & 1 ? EV_CLICK_RATE_OFF : EV_CLICK_RATE_ON;
    }
    }
    // Reached only for a clickRate outside the four cases; 0 posts nothing.
    return 0;
}

// Shared empty description for chapters without a story, so StoryOf can always return a reference.
const StoryDesc kNoStory{};

}  // namespace

void EnterScene(const SwitchRow& row, int chapter, iCartridge* (*find)(int cartridgeId, void* context),
                void* context, cStorySlideshow* story) {
    cGUIManager* gui = cGUIManager::Instance();
    // The ops run in the order the row lists them; nothing here reorders, merges or skips them.
    for (eEnterOp op : row.form) {
        switch (op) {
        case ENTER_END_STORY:
            if (story) story->Release();
            break;
        case ENTER_HIDE_FRONT_FADER:
            if (gui) gui->HideMenu(MENU_FRONT_FADER);
            break;
        case ENTER_UNREGISTER_BEFORE: UnregisterAll(row.unregisterBefore, find, context); break;
        case ENTER_DEACTIVATE_UI: g_cartridgeManager.DeactivateCartridge(CART_UI); break;
        case ENTER_HIDE_ALL:
            if (gui) gui->HideAllMenus();
            break;
        case ENTER_UNREGISTER_AFTER: UnregisterAll(row.unregisterAfterHide, find, context); break;
        case ENTER_REGISTER:
            // The scene is handed its own cartridge id as it registers.
            if (iCartridge* scene = find(row.target, context)) scene->Register(row.target);
            else LogErrorWithEvents(kModule, kLineUnknownScene);
            break;
        case ENTER_MARK_UI:
            // Marks the cartridge itself active, apart from ENTER_ACTIVATE_UI, which goes through
            // the manager.
            if (iCartridge* ui = g_cartridgeManager.FindCartridge(CART_UI)) ui->SetActive(true);
            break;
        case ENTER_CLICK_RATE:
            if (const int event = ClickRateEvent(row, chapter)) g_eventQueue.PostEvent(event, nullptr, -1);
            break;
        case ENTER_ACTIVATE_SCENE: g_cartridgeManager.ActivateCartridge(row.target); break;
        case ENTER_ACTIVATE_UI: g_cartridgeManager.ActivateCartridge(CART_UI); break;
        case ENTER_OVERLAY_ON_TOP:
            if (gui) {
                // Hidden and shown again so the overlay comes back above menus shown since it
                // first appeared.
                gui->HideMenu(MENU_HUD_OVERLAY);
                gui->ShowMenu(MENU_HUD_OVERLAY, true, true);
            }
            break;
        // The fader goes from opaque to clear, and its finish posts EV_LEVEL_ENTERED.
        case ENTER_FADE_IN: FadeFader(1.0f, 0.0f, EV_LEVEL_ENTERED); break;
        case ENTER_INTERACTIVE: g_eventQueue.PostEvent(EV_LEVEL_INTERACTIVE, nullptr, -1); break;
        case ENTER_INACTIVE: g_eventQueue.PostEvent(EV_LEVEL_INACTIVE, nullptr, -1); break;
        case ENTER_HOLD_TASK_ROWS: g_eventQueue.SetDelayedEventElapsed(EV_TASK_ROW_FADE_IN, kTaskRowHoldBack); break;
        // Posted for the next update, so the restart lands after this frame's ops.
        case ENTER_RESTART_TASK_ROWS: g_eventQueue.PostEventNextUpdate(EV_TASK_ROW_FADE_RESTART, nullptr, -1); break;
        }
    }
}

// m_story is declared first and so built first; it is given StoryOf(desc), which reads only its
// argument and not the unset m_desc.
cChapterCartridge::cChapterCartridge(const ChapterDesc& desc) : m_story(StoryOf(desc)), m_desc(desc) {}

cChapterCartridge::~cChapterCartridge() = default;

const StoryDesc& cChapterCartridge::StoryOf(const ChapterDesc& desc) { return desc.story ? *desc.story : kNoStory; }

void cChapterCartridge::BindScene(int cartridgeId, iCartridge& scene) {
    // Refused: ids not above 0, an id already bound (the first binding keeps it) and a ninth
    // scene; each is logged and dropped.
    if (cartridgeId <= 0 || FindScene(cartridgeId) || m_sceneCount >= MAX_SCENES) {
        LogError(kModule, kLineBindRefused);
        return;
    }
    m_scenes[m_sceneCount++] = Binding{cartridgeId, &scene};
}

iCartridge* cChapterCartridge::FindScene(int cartridgeId) const {
    for (int i = 0; i < m_sceneCount; ++i)
        if (m_scenes[i].cartridgeId == cartridgeId) return m_scenes[i].scene;
    return nullptr;
}

// Adapter for EnterScene's plain function pointer; the context is always this cartridge.
iCartridge* cChapterCartridge::FindBound(int cartridgeId, void* self) {
    return static_cast<cChapterCartridge*>(self)->FindScene(cartridgeId);
}

bool cChapterCartridge::IsFirstPlay() const {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    // Only a flag of exactly 1 counts as a first play.
    return profile && profile->GetChapterFirstPlay(profile->GetCurrentChapter()) == 1;
}

void cChapterCartridge::Load() {
    g_eventQueue.PostEvent(EV_CHAPTER_EMBLEM, nullptr, m_desc.chapter);
    {
        // The braces limit the pack selection to the ambience loads.
        cScopedPAKSelection environments(L"data/pak/environments.pak");
        for (int id : m_desc.ambience) cSoundEngine::Instance()->LoadSound(id, false, false);
    }
    LoadBeforeStory();
    // Loaded only on a first play, and Activate checks IsLoaded, so the story plays only then.
    if (m_desc.story && IsFirstPlay()) m_story.Load();
    LoadChapter();
}

void cChapterCartridge::Activate() {
    // Activated again while the story runs: the story goes on, its end starts the chapter.
    if (m_story.IsRunning()) return;
    // Set before either branch, so the start event is accepted whether it comes from the direct
    // send below or from the story's end.
    m_startDue = true;
    if (m_story.IsLoaded() && IsFirstPlay()) {
        // Cleared before the story plays: an interrupted story is not shown again.
        cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
        // The flag is written through the returned reference; profile is not null here because
        // IsFirstPlay has just found it.
        profile->GetChapterFirstPlay(profile->GetCurrentChapter()) = 0;
        m_story.Begin(true);
        return;
    }
    // Sent straight to OnEvent, not queued, so the first scene enters during Activate itself.
    OnEvent(m_desc.startEvent, nullptr, -1);
}

void cChapterCartridge::Update() { m_story.Update(); }

void cChapterCartridge::OnEvent(int id, void* data, int value) {
    // The story sees every event first and keeps the ones it consumes.
    if (m_story.OnEvent(id, data, value)) return;
    if (id == m_desc.startEvent && id > 0) {
        // Accepted when due from Activate or awaited as a follow-up; both are cleared below, so a
        // second copy does nothing.
        if (!m_startDue && m_awaitedId != id) return;
        m_startDue = false;
        m_awaitedId = 0;
        Enter(m_desc.start);
        return;
    }
    // Table rows are tried before travel back and chapter events, so a row wins over a chapter's
    // own handling of the same id.
    if (OnSwitchEvent(id, value)) return;
    if (id == EV_TRAVEL_BACK) {
        for (const TravelRow& row : m_desc.travel) {
            // Rows are tried in order: a value of -1 goes to the first row that lists -1 or is
            // marked orNonPositive.
            if (value == row.value || (row.orNonPositive && value <= 0)) {
                LeaveScene(row.finish, true);
                return;
            }
        }
        // A value no row knows switches nowhere: no fader, and the clock keeps running.
        return;
    }
    OnChapterEvent(id, data, value);
}

bool cChapterCartridge::OnSwitchEvent(int id, int value) {
    // Ids not above 0 are never table events.
    if (id <= 0) return false;
    for (const SwitchRow& row : m_desc.switches) {
        if (row.trigger == id) {
            // A trigger only starts the leave half; entering waits for the fade's finish and its
            // follow-up.
            LeaveScene(row.fadeFinish, false);
            return true;
        }
    }
    // A finish event may stand in several rows (a hotspot's fade and a level's exit): the first decides.
    for (const SwitchRow& row : m_desc.switches) {
        if (row.fadeFinish != id) continue;
        // When the follow-up reuses the finish id, the value tells the two copies apart. For
        // example, with finish 900 and followUpValue 1, a finish carrying 0 posts 900 with value
        // 1, and that copy ends up here and enters.
        if (row.followUp == row.fadeFinish && value == row.followUpValue) {
            // The copy this cartridge posted for the next update: now the switch runs.
            if (m_awaitedId == id && m_awaitedValue == value) {
                m_awaitedId = 0;
                Enter(row);
            }
            return true;
        }
        // Only a follow-up that reuses the finish id needs its own value; other follow-ups carry
        // -1.
        PostFollowUp(row.followUp, row.followUp == row.fadeFinish ? row.followUpValue : -1);
        return true;
    }
    for (const SwitchRow& row : m_desc.switches) {
        if (row.followUp != id) continue;
        // Matched on the id alone; m_awaitedValue is only checked for follow-ups that reuse the
        // finish id.
        if (m_awaitedId == id) {
            m_awaitedId = 0;
            Enter(row);
        }
        return true;
    }
    return false;
}

void cChapterCartridge::PostFollowUp(int id, int value) {
    // Ids not above 0 post nothing and leave the awaited state as it was.
    if (id <= 0) return;
    m_awaitedId = id;
    m_awaitedValue = value;
    // Deferred by one update, so the enter half runs apart from the handling of the finish event.
    g_eventQueue.PostEventNextUpdate(id, nullptr, value);
}

void cChapterCartridge::LeaveScene(int finishEvent, bool travelBack) {
    // The clock pauses on both kinds of leave; only a switch also sends EV_SCENE_CHANGE.
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    if (!travelBack) g_eventQueue.PostEvent(EV_SCENE_CHANGE, nullptr, -1);
    FadeFader(0.0f, 1.0f, finishEvent);
}

void cChapterCartridge::Enter(const SwitchRow& row) {
    EnterScene(row, m_desc.chapter, &cChapterCartridge::FindBound, this, &m_story);
}

void cChapterCartridge::Unload() {
    if (m_awaitedId > 0) g_eventQueue.CancelDelayedEvent(m_awaitedId);
    m_awaitedId = 0;
    m_startDue = false;
    m_story.Unload();
    cSoundEngine* sound = cSoundEngine::Instance();
    for (int id = SOUND_AMBIENCE_FIRST; id <= SOUND_AMBIENCE_LAST; ++id) sound->UnloadSound(id);
    // A negative music id means the story has no music of its own.
    if (m_desc.story && m_desc.story->music >= 0) sound->UnloadSound(m_desc.story->music);
    for (int id : m_desc.unloadSounds) sound->UnloadSound(id);
    UnloadChapter();
    for (int id : m_desc.scenes) {
        // An id in the description with no bound scene is only logged, and the others are still
        // unregistered.
        if (iCartridge* scene = FindScene(id)) scene->Unregister();
        else LogError(kModule, kLineUnknownScene);
    }
}
