#pragma once
// The one event bus of the game. An event is an id, an untyped data pointer and an int param (-1 when
// the poster has nothing to say). Immediate posts are delivered inside the call and nest; delayed
// posts wait in a list that Update advances once per frame (from the GUI manager's update).
// The queue never dereferences or frees data pointers: they belong to the posters.
//
// g_eventQueue is constant-initialised: the log dumps its frame list and other globals post or
// register with it from their constructors and destructors, whatever the order of the translation
// units. Its timer joins the timer table during start-up. The GUI manager takes g_eventQueue into
// its update when it is built; a queue that goes leaves the GUI manager's update.
#include <cstddef>
#include <vector>

#include "engine/core/cTimer.h"
#include "engine/core/cWalkSafeList.h"

// One immediate event of the current frame.
struct FrameEvent {
    int id;
    void* data;
    int param;
};

// One waiting event. Inactive means cancelled or delivered; the next Update removes it.
struct DelayedEvent {
    bool active;
    int id;
    void* data;
    int param;
    float delay;
    float elapsed;
};

typedef void (*EventListener)(int id, void* data, int param);

class cEventQueue {
public:
    // Delays below this are immediate.
    static constexpr float MIN_DELAY = 0.00001f;
    // Immediate posts nested deeper than this are dropped (reported): a handler that keeps
    // re-posting inside its own delivery would otherwise recurse until the stack runs out.
    static constexpr int MAX_NESTING = 256;

    constexpr cEventQueue() : m_timer(cTimer::Deferred{}) {}
    ~cEventQueue();
    cEventQueue(const cEventQueue&) = delete;
    cEventQueue& operator=(const cEventQueue&) = delete;

    // id <= 0: nothing. delay >= MIN_DELAY: queued. Otherwise recorded in the frame list and
    // delivered to every listener before returning.
    void PostEvent(int id, void* data, int param, float delay = 0.0f);
    // As PostEvent, but an immediate post whose id is already in the frame list is dropped.
    void PostEventUnique(int id, void* data, int param, float delay = 0.0f);
    // Queued with delay 0: the next Update delivers it.
    void PostEventNextUpdate(int id, void* data, int param);

    // Advances the delayed events by the queue timer's step and delivers those that fall due.
    // Once per frame; never from inside a handler (such a call is reported and ignored).
    void Update();

    bool HasEvent(int id) const;
    void ConsumeEvent(int id);
    void CancelDelayedEvent(int id);
    // Cancels every waiting event that carries this data pointer; owners of objects passed as
    // event data call it before they go, so no handler receives a freed pointer.
    void CancelDelayedEventsWithData(const void* data);
    bool IsDelayedEventPending(int id) const;
    void SetDelayedEventElapsed(int id, float elapsed);

    void AddListener(EventListener listener);
    void ClearFrameEvents();
    // The queue as the program starts it: no waiting or frame events, no listeners, the timer just
    // stepped. For a restart of the engine in the same process; never from inside a delivery.
    void Clear();
    // Writes the frame list to the log.
    void DumpLastFrame() const;

    // The queue's own timer (registered in the timer table).
    cTimer& GetTimer();
    // Copies of the lists, in posting order.
    std::vector<FrameEvent> GetFrameEvents() const;
    std::vector<DelayedEvent> GetDelayedEvents() const;
    size_t GetFrameEventCount() const { return m_frameEvents.Size(); }
    size_t GetDelayedEventCount() const { return m_delayedEvents.Size(); }

    // Registers the timer on first need; start-up calls it for the global queue.
    void PrepareTimer();

private:
    void Deliver(int id, void* data, int param);
    void Queue(int id, void* data, int param, float delay);

    cWalkSafeList<DelayedEvent> m_delayedEvents;
    cWalkSafeList<FrameEvent> m_frameEvents;
    cWalkSafeList<EventListener> m_listeners;
    cTimer m_timer;
    int m_nesting = 0;
    bool m_updating = false;
    bool m_timerReady = false;
};

extern cEventQueue g_eventQueue;
