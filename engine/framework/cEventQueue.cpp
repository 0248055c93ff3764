/*
 * Waiting events sit in m_delayedEvents until Update advances them. Immediate events are appended
 * to m_frameEvents and passed to every listener. The frame list is read by HasEvent, ConsumeEvent,
 * ScanMouseFrame and the log dump, and nothing here empties it per frame: only ClearFrameEvents or
 * Clear do. A nesting counter bounds recursive delivery, and m_updating stops Update from
 * re-entering itself.
 */
#include "engine/framework/cEventQueue.h"

#include "engine/core/cLogger.h"
#include "engine/gui/cGUIManager.h"

cEventQueue::~cEventQueue() {
    // The GUI manager's update must not reach a queue that is gone. Asking only for an existing
    // manager: a queue destroyed at exit must not build a new one.
    if (!cGUIManager::IsDestroyed())
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->UnregisterEventQueue(this);
    m_delayedEvents.Clear();
    m_frameEvents.Clear();
    m_listeners.Clear();
}

void cEventQueue::PrepareTimer() {
    // Runs once: registration and reset happen at the first of start-up, GetTimer or Update.
    if (m_timerReady) return;
    m_timerReady = true;
    m_timer.EnsureRegistered();
    m_timer.Reset();
}

cTimer& cEventQueue::GetTimer() {
    PrepareTimer();
    return m_timer;
}

void cEventQueue::Queue(int id, void* data, int param, float delay) {
    m_delayedEvents.PushBack(DelayedEvent{true, id, data, param, delay, 0.0f});
}

void cEventQueue::Deliver(int id, void* data, int param) {
    // A dropped post is not recorded in the frame list either.
    if (m_nesting >= MAX_NESTING) {
        LogError(__FILE__, __LINE__);
        return;
    }
    // Recorded before the listeners run, so during its own delivery HasEvent sees the event, and a
    // PostEventUnique of the same id is dropped.
    m_frameEvents.PushBack(FrameEvent{id, data, param});
    ++m_nesting;
    // Listeners added during the delivery are called for this event too.
    m_listeners.ForEach([&](EventListener listener) { listener(id, data, param); });
    --m_nesting;
}

void cEventQueue::PostEvent(int id, void* data, int param, float delay) {
    // Zero and negative ids are ignored by every post form.
    if (id <= 0) return;
    if (delay >= MIN_DELAY) {
        Queue(id, data, param, delay);
        return;
    }
    Deliver(id, data, param);
}

void cEventQueue::PostEventUnique(int id, void* data, int param, float delay) {
    if (id <= 0) return;
    if (delay >= MIN_DELAY) {
        Queue(id, data, param, delay);
        return;
    }
    // Only the frame list is checked; a waiting delayed event with the same id does not block the
    // post, and after ClearFrameEvents the id can be posted again.
    if (HasEvent(id)) return;
    Deliver(id, data, param);
}

void cEventQueue::PostEventNextUpdate(int id, void* data, int param) {
    if (id <= 0) return;
    // With delay 0, the next Update always finds elapsed >= delay, even when the step is 0.
    Queue(id, data, param, 0.0f);
}

void cEventQueue::Update() {
    // Removing entries under an outer Update's snapshot would leave it holding freed records.
    if (m_updating) {
        LogError(__FILE__, __LINE__);
        return;
    }
    PrepareTimer();
    // The timer steps on every call, even when nothing waits.
    m_timer.Update();
    float step = m_timer.GetFrameTime();
    if (m_delayedEvents.Empty()) return;

    m_updating = true;
    // Entries posted while the snapshot is walked first receive time at the next Update. Handlers
    // only change flags and times; entries leave the list after the walk, so the pointers hold.
    std::vector<DelayedEvent*> snapshot;
    snapshot.reserve(m_delayedEvents.Size());
    m_delayedEvents.ForEach([&](DelayedEvent& entry) { snapshot.push_back(&entry); });

    for (DelayedEvent* entry : snapshot) {
        if (!entry->active) continue;
        // For example, delay 0.5 with steps of 0.2 is delivered on the third Update (0.2, 0.4,
        // 0.6).
        entry->elapsed += step;
        if (entry->elapsed >= entry->delay) {
            // Delivered as an immediate post, so it enters the frame list and reaches the
            // listeners. A handler that cancels a later entry of the snapshot clears its flag, so
            // that entry is skipped.
            PostEvent(entry->id, entry->data, entry->param, 0.0f);
            entry->active = false;
        }
    }
    m_updating = false;
    // Removes delivered and cancelled entries alike.
    m_delayedEvents.RemoveIf([](const DelayedEvent& entry) { return !entry.active; });
}

bool cEventQueue::HasEvent(int id) const {
    return m_frameEvents.FindIf([id](const FrameEvent& event) { return event.id == id; }) != nullptr;
}

void cEventQueue::ConsumeEvent(int id) {
    // Only the first record with the id goes; later posts of that id remain.
    m_frameEvents.RemoveFirstIf([id](const FrameEvent& event) { return event.id == id; });
}

void cEventQueue::CancelDelayedEvent(int id) {
    m_delayedEvents.ForEach([id](DelayedEvent& entry) {
        // Cancelling only clears the flag; the entry stays in the list until the next Update.
        if (entry.id == id) entry.active = false;
    });
}

void cEventQueue::CancelDelayedEventsWithData(const void* data) {
    if (!data) return;
    m_delayedEvents.ForEach([data](DelayedEvent& entry) {
        if (entry.data == data) entry.active = false;
    });
}

bool cEventQueue::IsDelayedEventPending(int id) const {
    // Counts cancelled and delivered entries as well, until Update removes them.
    return m_delayedEvents.FindIf([id](const DelayedEvent& entry) { return entry.id == id; }) != nullptr;
}

void cEventQueue::SetDelayedEventElapsed(int id, float elapsed) {
    m_delayedEvents.ForEach([id, elapsed](DelayedEvent& entry) {
        // Setting elapsed to the entry's delay makes it due at the next Update, whatever the step.
        if (entry.id == id) entry.elapsed = elapsed;
    });
}

void cEventQueue::AddListener(EventListener listener) {
    // Listeners compare as function pointers, so one added twice is still called once per event.
    if (!listener || m_listeners.Contains(listener)) return;
    m_listeners.PushBack(listener);
}

void cEventQueue::ClearFrameEvents() { m_frameEvents.Clear(); }

void cEventQueue::Clear() {
    m_delayedEvents.Clear();
    m_frameEvents.Clear();
    m_listeners.Clear();
    m_nesting = 0;
    m_updating = false;
    // GetTimer registers the timer first if it was never prepared.
    GetTimer().Reset();
}

std::vector<FrameEvent> cEventQueue::GetFrameEvents() const {
    std::vector<FrameEvent> events;
    m_frameEvents.ForEachConst([&](const FrameEvent& event) { events.push_back(event); });
    return events;
}

std::vector<DelayedEvent> cEventQueue::GetDelayedEvents() const {
    std::vector<DelayedEvent> entries;
    m_delayedEvents.ForEachConst([&](const DelayedEvent& entry) { entries.push_back(entry); });
    return entries;
}

void cEventQueue::DumpLastFrame() const {
    g_logger.Log(L"Last frame event log:");
    m_frameEvents.ForEachConst([](const FrameEvent& event) {
        g_logger.LogInt(L"Event id:", event.id);
        g_logger.LogInt(L"Event extra desc:", event.param);
        // Data is logged only as null or not null.
        g_logger.LogString(L"Event extra data:", event.data ? L"Not NULL" : L"NULL");
    });
    g_logger.Log(L"End event log");
}
