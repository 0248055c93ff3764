/*
 * Turns a scene's task-panel variants into HUD requests. Configure stores the box layout, task
 * key, object manager and counting flags; Build and the direct posting methods then fill a reset
 * cTaskRequest and post it as a task text, counter or list event. Texts come from the tasks table
 * by key plus number, and counters are formatted from the given count.
 */
#include "game/play/cTaskPanel.h"

#include <cwchar>

#include "engine/core/cStringTable.h"
#include "engine/framework/cEventQueue.h"
#include "game/hud/HudIds.h"
#include "game/hud/cTaskRequest.h"

float g_taskFadeTime = 0.75f;

namespace {

constexpr float kCounterFadeTime = 0.2f;  // the cross-fade of a changed number
constexpr float kListFadeTime = 0.1f;
constexpr float kListRowDelayStep = 0.2f;
constexpr float kCounterX = -0.731f;
const D3DXVECTOR2 kCounterOffset(0.0f, -0.04f);

D3DXVECTOR2 ToVector(const menutables::Point& p) { return D3DXVECTOR2(p.x, p.y); }

void Post(int event, cTaskRequest& request) { g_eventQueue.PostEvent(event, &request, -1); }

}  // namespace

void cTaskPanel::Configure(const TaskBox& box, const wchar_t* taskKey, cHiddenObjectManager* manager, bool counts,
                           bool counterEndsAtZero) {
    m_box = box;
    m_key[0] = L'\0';
    if (taskKey) {
        // Keys longer than 31 characters are cut to fit. A null key leaves the key empty, so every
        // TaskText call returns an empty string.
        std::wcsncpy(m_key, taskKey, std::size(m_key) - 1);
        m_key[std::size(m_key) - 1] = L'\0';
    }
    m_manager = manager;
    m_counts = counts;
    m_counterEndsAtZero = counterEndsAtZero;
}

const wchar_t* cTaskPanel::TaskText(int number) const {
    if (!m_key[0]) return L"";
    wchar_t key[48];
    // The number is appended in decimal: key "ch0game1task" with 2 looks up "ch0game1task2".
    std::swprintf(key, std::size(key), L"%ls%i", m_key, number);
    const wchar_t* text = g_tasksText.Find(key);
    return text ? text : L"";
}

void cTaskPanel::FillText(cTaskRequest& request, int number, bool show, bool second) const {
    request.show = show;
    // A fade-out keeps the text already shown, so no text is set when show is false.
    request.keepText = !show;
    request.fadeTime = g_taskFadeTime;
    request.textSize = ToVector(second ? m_box.secondTextSize : m_box.textSize);
    request.textPosition = ToVector(second ? m_box.secondTextPosition : m_box.textPosition);
    request.textFont = FONT_TASK;
    if (show) request.SetText(TaskText(number));
}

void cTaskPanel::PlaceCounter(cTaskRequest& request) const {
    request.counterOffset = kCounterOffset;
    request.counterPosition = D3DXVECTOR2(kCounterX, m_box.counterY);
    // The partner counter is placed on the same spot as the counter.
    request.partnerCounterPosition = request.counterPosition;
}

void cTaskPanel::PostCounter(cTaskRequest& request, int count, float fadeTime, bool crossFade) const {
    PlaceCounter(request);
    request.show = true;
    request.crossFade = crossFade;
    request.fadeTime = fadeTime;
    wchar_t number[16];
    // A count of 7 is posted as the text "7".
    std::swprintf(number, std::size(number), L"%i", count);
    request.SetText(number);
    Post(EV_TASK_COUNTER, request);
}

void cTaskPanel::PostCounterOnly(int count, bool crossFade) const {
    cTaskRequest request;
    request.Reset();
    // A cross-fade takes kCounterFadeTime (0.2 s); a plain fade takes g_taskFadeTime.
    PostCounter(request, count, crossFade ? kCounterFadeTime : g_taskFadeTime, crossFade);
}

void cTaskPanel::PostTaskText(int number) const {
    cTaskRequest request;
    request.Reset();
    FillText(request, number, true, false);
    Post(EV_TASK_TEXT, request);
}

bool cTaskPanel::IsCounterOrList(int value) {
    return value == TASK_PANEL_TEXT_COUNTER || value == TASK_PANEL_COUNTER || value == TASK_PANEL_LIST ||
           value == TASK_PANEL_LIST_CHECK || value == TASK_PANEL_LIST_HIDE;
}

void cTaskPanel::PostList(int event, bool show, float fadeTime, bool staggered) const {
    cTaskRequest request;
    request.Reset();
    request.show = show;
    request.fadeTime = fadeTime;
    if (staggered) {
        // Staggered lists delay the rows in 0.2 s steps from a base of 0.
        request.rowDelayStep = kListRowDelayStep;
        request.rowDelayBase = 0.0f;
    }
    request.objectManager = m_manager;
    Post(event, request);
}

bool cTaskPanel::Build(int value, int count) {
    cTaskRequest request;
    request.Reset();
    switch (value) {
    case TASK_PANEL_FIRST:
    case TASK_PANEL_TEXT_COUNTER:
        // TASK_PANEL_FIRST falls through to here. Only TEXT_COUNTER is refused when the scene does
        // not count.
        if (value == TASK_PANEL_TEXT_COUNTER && !m_counts) return false;
        FillText(request, 0, true, false);
        Post(EV_TASK_TEXT, request);
        // The counter goes on the same record: the text's box and font stay in it.
        if (m_counts) PostCounter(request, count, g_taskFadeTime, false);
        return true;
    case TASK_PANEL_COUNTER:
        if (!m_counts) return false;
        // With count 3 the counter cross-fades to "3". With count 0, it shows 0 only when
        // counterEndsAtZero is set.
        if (count > 0 || m_counterEndsAtZero) {
            PostCounter(request, count, kCounterFadeTime, true);
            return true;
        }
        // The phase is over: both lines fade out with the texts they show.
        FillText(request, 0, false, false);
        if (m_box.counterPlaceOnFadeOut) PlaceCounter(request);
        request.objectManager = m_manager;
        // One fading-out record is posted to both the counter and the text events, so both lines
        // share its fade time.
        Post(EV_TASK_COUNTER, request);
        Post(EV_TASK_TEXT, request);
        return true;
    case TASK_PANEL_LIST:
    case TASK_PANEL_LIST_CHECK:
    case TASK_PANEL_LIST_HIDE:
        if (!m_manager) return false;
        if (value == TASK_PANEL_LIST) PostList(EV_TASK_LIST_REFRESH, true, kListFadeTime, true);
        else if (value == TASK_PANEL_LIST_CHECK) PostList(EV_TASK_LIST_CHECK, false, 0.0f, false);
        else PostList(EV_TASK_LIST_REFRESH, false, g_taskFadeTime, false);
        return true;
    case TASK_PANEL_SECOND_TEXT:
    case TASK_PANEL_SECOND_TEXT_HIDE:
    case TASK_PANEL_THIRD_TEXT:
        // The third text uses task number 2 and both second-text variants use number 1; the hide
        // variant fades the second box out.
        FillText(request, value == TASK_PANEL_THIRD_TEXT ? 2 : 1, value != TASK_PANEL_SECOND_TEXT_HIDE, true);
        Post(EV_TASK_TEXT, request);
        return true;
    default:
        return false;
    }
}
