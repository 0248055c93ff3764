/*
 * Animates one GUI component through independent channels (fade, scale, move, rotation, texture
 * scroll and zoom, unroll, colour flash and typewriter). Each is started by a public call that
 * stores its endpoints and restarts its clock, and Update then advances every running channel in a
 * fixed order. A step turns the channel's progress (elapsed over duration) into an eased value
 * through Ease, whose table picks a curve and an ending rule by row and easing number, and blends
 * the stored endpoints with it. When a channel ends it clears its running flag before writing its
 * last value, and only then hands on its finish event, so handlers that restart or stop channels
 * find consistent state. The Span queries sample an easing curve to predict a running channel's
 * first and last values without touching the target or its clock.
 */
#include "engine/gui/cGUIAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Point2.h"
#include "engine/core/cRoute.h"
#include "engine/core/easing.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"

// ---------------------------------------------------------------------------------------------
// Easing tables

namespace {

constexpr float kPi = 3.14159265358979f;

// The curves map progress t to an eased value. The _ELAPSED curves ignore t and read the seconds
// since the start, so they keep oscillating with real time.
enum eCurve {
    CURVE_NONE,                // v = t, the channel never ends
    CURVE_LINEAR,
    CURVE_POW_1_8,             // three square roots
    CURVE_POW_8,
    CURVE_FLICKER,             // (cos 400t + 1 + sin 600t + 1) / 4
    CURVE_SIN_PI,              // up and back down
    CURVE_ABS_SIN_ELAPSED,
    CURVE_SQRT,
    CURVE_SIN_HALF_PI_CUBE,
    CURVE_SQRT_TRIANGLE,       // sqrt(2t), then sqrt(2 - 2t)
    CURVE_QUAD_IN_OUT,
    CURVE_SIN2_ELAPSED,
    CURVE_SIN_HALF_PI_ROOT8,
    CURVE_SIN_HALF_PI_SQRT,
    CURVE_CUBE,
    CURVE_ROOT4,
    CURVE_CUBIC_IN_OUT,
    CURVE_ONE_MINUS_SIN_HALF_PI_REST,
    CURVE_SQUARE,
    CURVE_POW_16,
    CURVE_POW_4,
};

// Decides when Ease reports a channel as done and what value it reports at that moment.
enum eEnding {
    END_NEVER,
    END_AT_ONE,          // ends when the value reaches 1, which is then exactly 1
    END_AT_ONE_KEPT,     // the same, and the value is kept in 0..1
    END_AT_T,            // ends when t reaches 1, with the curve's value there
};

struct Easing {
    eCurve curve;
    eEnding ending;
};

// Fills the columns a row does not define.
constexpr Easing kNone{CURVE_NONE, END_NEVER};

// Rows follow cGUIAnimator::eEasingRow; columns are the easing numbers 0-7.
constexpr Easing kEasings[cGUIAnimator::ROW_COUNT][8] = {
    // fade
    {{CURVE_LINEAR, END_AT_ONE_KEPT}, {CURVE_POW_1_8, END_AT_ONE_KEPT}, {CURVE_POW_8, END_AT_ONE_KEPT},
     {CURVE_FLICKER, END_AT_T}, {CURVE_SIN_PI, END_AT_T}, {CURVE_ABS_SIN_ELAPSED, END_AT_T},
     {CURVE_SQRT, END_AT_ONE_KEPT}, kNone},
    // rotation about the centre
    {{CURVE_LINEAR, END_AT_ONE_KEPT}, {CURVE_SIN_HALF_PI_CUBE, END_AT_ONE}, {CURVE_SQRT, END_AT_ONE},
     {CURVE_SQRT_TRIANGLE, END_AT_T}, {CURVE_QUAD_IN_OUT, END_AT_T}, kNone, kNone, kNone},
    // rotation about a pivot
    {{CURVE_LINEAR, END_AT_ONE_KEPT}, {CURVE_SIN_HALF_PI_CUBE, END_AT_ONE}, {CURVE_SIN2_ELAPSED, END_NEVER},
     {CURVE_SIN2_ELAPSED, END_NEVER}, kNone, kNone, kNone, kNone},
    // move (straight or towards a live point)
    {{CURVE_LINEAR, END_AT_ONE}, {CURVE_SIN_HALF_PI_ROOT8, END_AT_ONE}, {CURVE_SIN_HALF_PI_SQRT, END_AT_ONE},
     {CURVE_SIN_HALF_PI_SQRT, END_AT_ONE}, {CURVE_CUBE, END_AT_ONE}, {CURVE_ROOT4, END_AT_ONE},
     {CURVE_CUBIC_IN_OUT, END_AT_ONE}, {CURVE_QUAD_IN_OUT, END_AT_ONE}},
    // move along a route
    {{CURVE_LINEAR, END_AT_ONE}, {CURVE_SIN_HALF_PI_ROOT8, END_AT_ONE}, {CURVE_SIN_HALF_PI_SQRT, END_AT_ONE},
     {CURVE_SIN_HALF_PI_SQRT, END_AT_ONE}, {CURVE_CUBE, END_AT_ONE}, {CURVE_ONE_MINUS_SIN_HALF_PI_REST, END_AT_T},
     kNone, kNone},
    // scale about the centre
    {{CURVE_LINEAR, END_AT_ONE}, {CURVE_ROOT4, END_AT_ONE}, {CURVE_SQUARE, END_AT_ONE}, {CURVE_FLICKER, END_AT_T},
     {CURVE_POW_16, END_AT_ONE}, {CURVE_SQRT_TRIANGLE, END_AT_T}, kNone, kNone},
    // scale about a point
    {{CURVE_LINEAR, END_AT_ONE}, {CURVE_ROOT4, END_AT_ONE}, {CURVE_SQUARE, END_AT_ONE}, kNone, kNone, kNone, kNone,
     kNone},
    // texture zoom
    {{CURVE_LINEAR, END_AT_ONE}, {CURVE_ROOT4, END_AT_ONE_KEPT}, {CURVE_POW_4, END_AT_ONE_KEPT}, kNone, kNone,
     kNone, kNone, kNone},
    // unroll and typewriter
    {{CURVE_LINEAR, END_AT_ONE_KEPT}, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
};

float Curve(eCurve curve, float t, float elapsed) {
    switch (curve) {
    case CURVE_NONE:
    case CURVE_LINEAR: return t;
    case CURVE_POW_1_8: return std::sqrt(std::sqrt(std::sqrt(t)));
    case CURVE_POW_8: return std::pow(t, 8.0f);
    case CURVE_FLICKER: return (std::cos(400.0f * t) + 1.0f + std::sin(600.0f * t) + 1.0f) / 4.0f;
    case CURVE_SIN_PI: return std::sin(kPi * t);
    case CURVE_ABS_SIN_ELAPSED: return std::fabs(std::sin(elapsed));
    case CURVE_SQRT: return std::sqrt(t);
    case CURVE_SIN_HALF_PI_CUBE: return std::sin(kPi / 2.0f * t * t * t);
    // The max keeps the root's argument non-negative if an uncapped t goes past 1.
    case CURVE_SQRT_TRIANGLE: return t <= 0.5f ? std::sqrt(2.0f * t) : std::sqrt(std::max(0.0f, 2.0f - 2.0f * t));
    case CURVE_QUAD_IN_OUT: {
        if (t < 0.5f) return 2.0f * t * t;
        const float r = 2.0f - 2.0f * t;
        return 0.5f + 0.5f * (1.0f - r * r);
    }
    case CURVE_SIN2_ELAPSED: {
        const float s = std::sin(elapsed);
        return s * s;
    }
    case CURVE_SIN_HALF_PI_ROOT8: return std::sin(kPi / 2.0f * std::sqrt(std::sqrt(std::sqrt(t))));
    case CURVE_SIN_HALF_PI_SQRT: return std::sin(kPi / 2.0f * std::sqrt(t));
    case CURVE_CUBE: return t * t * t;
    case CURVE_ROOT4: return std::sqrt(std::sqrt(t));
    case CURVE_CUBIC_IN_OUT: {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float r = 2.0f - 2.0f * t;
        return 0.5f + 0.5f * (1.0f - r * r * r);
    }
    case CURVE_ONE_MINUS_SIN_HALF_PI_REST: return 1.0f - std::sin(kPi / 2.0f * (1.0f - t));
    case CURVE_SQUARE: return t * t;
    case CURVE_POW_16: return std::pow(t, 16.0f);
    case CURVE_POW_4: return t * t * t * t;
    }
    // Reached only for a value outside the enum, which then acts as the identity curve.
    return t;
}

}  // namespace

// Turns progress t, which may exceed 1, into an eased value, and reports through ends (when
// non-null) whether the channel should stop. Easings of 100 and up go to EaseValue with t capped
// at 1, and end once elapsed reaches duration. Easings 0–7 use the row's table entry. Any other
// easing, or a row out of range, returns t unchanged and never ends.
float cGUIAnimator::Ease(eEasingRow row, int easing, float t, float elapsed, float duration, bool* ends) {
    bool ended = false;
    float v = t;
    if (easing >= 100) {
        v = std::min(EaseValue(std::min(t, 1.0f), easing, duration), 1.0f);
        ended = elapsed >= duration;
    } else if (row >= 0 && row < ROW_COUNT && easing >= 0 && easing < 8) {
        const Easing& e = kEasings[row][easing];
        const float capped = std::min(t, 1.0f);
        switch (e.ending) {
        // The raw t is passed on, so an END_NEVER curve keeps going past 1.
        case END_NEVER: v = Curve(e.curve, t, elapsed); break;
        case END_AT_ONE:
        case END_AT_ONE_KEPT:
            v = Curve(e.curve, capped, elapsed);
            if (e.ending == END_AT_ONE_KEPT && v < 0.0f) v = 0.0f;
            // Example: END_AT_ONE with CURVE_SQRT at t = 0.64 gives 0.8 and runs on. Once t
            // reaches 1, or the curve reaches 1 first, v is set to exactly 1 and the channel ends.
            if (v >= 1.0f || t >= 1.0f) {
                v = 1.0f;
                ended = true;
            }
            break;
        case END_AT_T:
            v = Curve(e.curve, capped, elapsed);
            // The value stays wherever the curve lands at t = 1. CURVE_SIN_PI ends at sin π ≈ 0,
            // so a fade with it finishes back near its from value.
            ended = t >= 1.0f;
            break;
        }
    }
    if (ends) *ends = ended;
    return v;
}

// ---------------------------------------------------------------------------------------------
// Channels

void cGUIAnimator::Channel::Start(float newDuration, int newFinishEvent, int newEasing, float newStepInterval) {
    // Starting a running channel overwrites its settings and restarts its clock. No finish event
    // is sent for the run it replaces.
    running = true;
    duration = newDuration;
    finishEvent = newFinishEvent;
    easing = newEasing;
    stepInterval = newStepInterval;
    // The first step runs at once.
    accumulator = newStepInterval + 1.0f;
    timer.Reset();
}

// The clock is updated on every call. With a step interval, true comes back only once the frame
// times gathered since the last step reach the interval. At 0.1 s and 60 fps that is about every
// sixth frame. Because the clock keeps running between steps, progress still follows real time.
bool cGUIAnimator::Channel::Advance() {
    timer.Update();
    if (stepInterval > 0.0f) {
        accumulator += timer.GetFrameTime();
        if (accumulator < stepInterval) return false;
        accumulator = 0.0f;
    }
    return true;
}

// A duration of 0 or less reads as complete, so a channel whose easing has an ending finishes on
// its first step.
float cGUIAnimator::Channel::Progress() const { return duration > 0.0f ? timer.GetElapsed() / duration : 1.0f; }

// ---------------------------------------------------------------------------------------------
// Lifecycle

cGUIAnimator::cGUIAnimator() {
    // Skipped once the manager has been destroyed, so animators made or freed during shutdown do
    // not reach it.
    if (!cGUIManager::IsDestroyed())
        if (cGUIManager* manager = cGUIManager::Instance()) manager->RegisterAnimator(this);
}

cGUIAnimator::~cGUIAnimator() {
    if (!cGUIManager::IsDestroyed())
        if (cGUIManager* manager = cGUIManager::InstanceIfExists()) manager->UnregisterAnimator(this);
}

// Drops every channel without writing final values or sending finish events, so the target keeps
// whatever the last step set. Mode flags and live-target pointers are cleared as well, so a later
// start begins from nothing stale.
void cGUIAnimator::StopAll() {
    m_fade.c.running = false;
    m_scale.c.running = false;
    m_scale.aroundCentre = m_scale.aroundPoint = false;
    m_move.c.running = false;
    m_move.straight = m_move.route = false;
    m_move.liveX = m_move.liveY = nullptr;
    m_move.liveTarget = nullptr;
    m_scroll.running = false;
    m_rotate.c.running = false;
    m_rotate.aroundCentre = m_rotate.aroundPivot = false;
    m_zoom.c.running = false;
    m_unroll.c.running = false;
    m_flash.running = false;
    m_type.c.running = false;
}

bool cGUIAnimator::IsRunning() const {
    return m_fade.c.running || m_scale.c.running || m_move.c.running || m_scroll.running || m_rotate.c.running ||
           m_zoom.c.running || m_unroll.c.running || m_flash.running || m_type.c.running;
}

// True when one of the checked running channels carries id as the event it will send on finishing.
bool cGUIAnimator::IsFinishEventPending(int id) const {
    return (m_fade.c.running && m_fade.c.finishEvent == id) || (m_scale.c.running && m_scale.c.finishEvent == id) ||
           (m_move.c.running && m_move.c.finishEvent == id) || (m_scroll.running && m_scroll.finishEvent == id) ||
           (m_rotate.c.running && m_rotate.c.finishEvent == id) || (m_zoom.c.running && m_zoom.c.finishEvent == id) ||
           (m_flash.running && m_flash.finishEvent == id) || (m_type.c.running && m_type.c.finishEvent == id);
}

// The hide id hides the target before the event is posted. Ids below 1 post nothing, so 0 or a
// negative id means no event is sent.
void cGUIAnimator::PostFinishEvent(int id) {
    if (id == EV_GUI_HIDE_WHEN_DONE && m_target) m_target->SetVisible(false);
    if (id >= 1) g_eventQueue.PostEvent(id, this, -1, 0.0f);
}

void cGUIAnimator::Update() {
    if (!m_target) return;
    cGUIWalkGuard guard;
    // Each step may post a finish event whose handlers stop channels or delete the target's menu
    // (which stops every channel), so the flags are read again before every step.
    if (m_rotate.c.running) {
        if (m_rotate.aroundCentre) UpdateRotate();
        else UpdateRotateAround();
    }
    if (m_fade.c.running) UpdateFade();
    if (m_flash.running) UpdateColorFlash();
    // Scale runs before move, and unroll runs last. Where two channels set size or centre in the
    // same frame, the later write is the one that stands.
    if (m_scale.c.running) {
        if (m_scale.aroundCentre) UpdateScale();
        else UpdateScaleAround();
    }
    if (m_move.c.running) {
        if (m_move.straight) UpdateMove();
        else UpdateRoute();
    }
    if (m_scroll.running) UpdateScrollUV();
    if (m_zoom.c.running) UpdateZoomUV();
    if (m_type.c.running) UpdateTypewrite();
    if (m_unroll.c.running) UpdateUnroll();
}

// ---------------------------------------------------------------------------------------------
// Fade

void cGUIAnimator::FadeAlpha(float from, float to, float duration, int finishEvent, int easing, float stepInterval) {
    if (!m_target) return;
    const float current = m_target->GetAlpha();
    // A negative endpoint stands for the alpha the target has now. For example, FadeAlpha(-1, 0,
    // …) fades out from wherever the target is.
    m_fade.from = from < 0.0f ? current : from;
    m_fade.to = to < 0.0f ? current : to;
    m_fade.c.Start(duration, finishEvent, easing, stepInterval);
}

void cGUIAnimator::UpdateFade() {
    if (!m_target || !m_fade.c.running) return;
    cGUIWalkGuard guard;
    Channel& c = m_fade.c;
    if (!c.Advance()) return;
    bool ends = false;
    const float v = Ease(ROW_FADE, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    // The flag clears before the last value and before Finish. A handler that restarts the fade
    // from Finish therefore keeps its new run, because nothing in this call touches the fade after
    // Finish.
    if (ends) c.running = false;
    m_target->SetAlpha((1.0f - v) * m_fade.from + v * m_fade.to);
    if (ends) Finish(c.finishEvent);
}

// ---------------------------------------------------------------------------------------------
// Scale

void cGUIAnimator::ScaleFromTo(const D3DXVECTOR2& fromSize, const D3DXVECTOR2& toSize, float duration,
                               int finishEvent, int easing, float stepInterval) {
    if (!m_target) return;
    m_scale.fromSize = fromSize;
    m_scale.toSize = toSize;
    // Keyframes belong to one run: every scale start clears them, so AddScaleKeyframe calls must
    // come after the start call.
    m_scale.keyframes.clear();
    m_scale.aroundCentre = true;
    m_scale.aroundPoint = false;
    m_scale.c.Start(duration, finishEvent, easing, stepInterval);
}

void cGUIAnimator::ScaleBy(const D3DXVECTOR2& factor, float duration, int finishEvent, int easing, float stepInterval) {
    if (!m_target) return;
    // Factors multiply the current size. A 200×100 target with factor (0.5, 2) runs to 100×200.
    const D3DXVECTOR2 size = m_target->GetSize();
    ScaleFromTo(size, D3DXVECTOR2(size.x * factor.x, size.y * factor.y), duration, finishEvent, easing, stepInterval);
}

void cGUIAnimator::ScaleBetween(const D3DXVECTOR2& fromFactor, const D3DXVECTOR2& toFactor, float duration,
                                int finishEvent, int easing, float stepInterval) {
    if (!m_target) return;
    const D3DXVECTOR2 size = m_target->GetSize();
    ScaleFromTo(D3DXVECTOR2(size.x * fromFactor.x, size.y * fromFactor.y),
                D3DXVECTOR2(size.x * toFactor.x, size.y * toFactor.y), duration, finishEvent, easing, stepInterval);
}

void cGUIAnimator::ScaleAround(const D3DXVECTOR2& point, const D3DXVECTOR2& fromFactor, const D3DXVECTOR2& toFactor,
                               float duration, int finishEvent, int easing, float stepInterval) {
    if (!m_target) return;
    const D3DXVECTOR2 size = m_target->GetSize();
    const D3DXVECTOR2 centre = m_target->GetCenter();
    // The centre is moved along its arm from point. With point (0,0), centre (10,0) and factor 2,
    // the centre ends at (20,0), so point itself keeps its place on screen.
    const D3DXVECTOR2 arm = centre - point;
    m_scale.fromSize = D3DXVECTOR2(size.x * fromFactor.x, size.y * fromFactor.y);
    m_scale.toSize = D3DXVECTOR2(size.x * toFactor.x, size.y * toFactor.y);
    m_scale.fromCentre = D3DXVECTOR2(point.x + arm.x * fromFactor.x, point.y + arm.y * fromFactor.y);
    m_scale.toCentre = D3DXVECTOR2(point.x + arm.x * toFactor.x, point.y + arm.y * toFactor.y);
    m_scale.keyframes.clear();
    m_scale.aroundCentre = false;
    m_scale.aroundPoint = true;
    m_scale.c.Start(duration, finishEvent, easing, stepInterval);
}

void cGUIAnimator::AddScaleKeyframe(float value) { m_scale.keyframes.push_back(value); }

// Remaps the eased value through the keyframes as a piecewise-linear curve. With no keyframes, v
// passes through unchanged.
float cGUIAnimator::ApplyKeyframes(float v) const {
    const std::vector<float>& kf = m_scale.keyframes;
    const int n = static_cast<int>(kf.size());
    if (n == 0) return v;
    // Keyframe j is reached at v = (j + 1) / n; below 1 / n the first segment is extended.
    const float h = v * static_cast<float>(n);
    // Example with 4 keyframes: v = 0.6 gives h = 2.4, k = 2, f = 0.4, and returns 0.6·kf[1] +
    // 0.4·kf[2]. At v = 1, k = 4 and b = a, so the last keyframe comes back as it is.
    int k = h > 0.0f ? static_cast<int>(std::min(h, static_cast<float>(n))) : 0;
    if (k == 0) k = 1;
    const float a = kf[static_cast<size_t>(k - 1)];
    const float b = k < n ? kf[static_cast<size_t>(k)] : a;
    const float f = h - static_cast<float>(k);
    return (1.0f - f) * a + f * b;
}

void cGUIAnimator::UpdateScale() {
    if (!m_target || !m_scale.c.running || !m_scale.aroundCentre) return;
    cGUIWalkGuard guard;
    Channel& c = m_scale.c;
    if (!c.Advance()) return;
    bool ends = false;
    float v = Ease(ROW_SCALE, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    v = ApplyKeyframes(v);
    if (ends) {
        c.running = false;
        m_scale.aroundCentre = false;
    }
    // The centre is read before resizing and set again after, so the target grows about wherever
    // its centre is at that moment.
    const D3DXVECTOR2 centre = m_target->GetCenter();
    const D3DXVECTOR2 size = m_scale.fromSize * (1.0f - v) + m_scale.toSize * v;
    m_target->SetSize(size.x, size.y);
    m_target->SetCenter(centre);
    if (ends) Finish(c.finishEvent);
}

void cGUIAnimator::UpdateScaleAround() {
    if (!m_target || !m_scale.c.running || !m_scale.aroundPoint) return;
    cGUIWalkGuard guard;
    Channel& c = m_scale.c;
    if (!c.Advance()) return;
    bool ends = false;
    float v = Ease(ROW_SCALE_AROUND, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    v = ApplyKeyframes(v);
    if (ends) {
        c.running = false;
        m_scale.aroundPoint = false;
    }
    const D3DXVECTOR2 size = m_scale.fromSize * (1.0f - v) + m_scale.toSize * v;
    // Here the centre is blended between the values fixed in ScaleAround, which keeps the chosen
    // point in place throughout the run.
    const D3DXVECTOR2 centre = m_scale.fromCentre * (1.0f - v) + m_scale.toCentre * v;
    m_target->SetSize(size.x, size.y);
    m_target->SetCenter(centre);
    if (ends) Finish(c.finishEvent);
}

// ---------------------------------------------------------------------------------------------
// Move

void cGUIAnimator::MoveFromTo(const D3DXVECTOR2& from, const D3DXVECTOR2& to, float duration, int finishEvent,
                              int easing, bool byCentre, float stepInterval) {
    if (!m_target) return;
    m_move.from = from;
    m_move.to = to;
    m_move.byCentre = byCentre;
    m_move.straight = true;
    m_move.route = false;
    // A straight move clears any route and live-target state left from an earlier move.
    m_move.path = nullptr;
    m_move.liveX = m_move.liveY = nullptr;
    m_move.liveTarget = nullptr;
    m_move.c.Start(duration, finishEvent, easing, stepInterval);
}

void cGUIAnimator::MoveBy(const D3DXVECTOR2& velocity, float duration, int finishEvent, int easing, bool byCentre,
                          float stepInterval) {
    if (!m_target) return;
    const D3DXVECTOR2 from = byCentre ? m_target->GetCenter() : m_target->GetPosition();
    // Velocity is per second: (50, 0) over 2 s ends 100 units to the right of where the move
    // starts.
    MoveFromTo(from, from + velocity * duration, duration, finishEvent, easing, byCentre, stepInterval);
}

void cGUIAnimator::MoveTowards(const D3DXVECTOR2& from, const D3DXVECTOR2* target, float duration, int finishEvent,
                               int easing, bool byCentre, float stepInterval) {
    if (!m_target) return;
    // With no target point, the move holds at from for the whole duration and still hands on its
    // finish event.
    MoveFromTo(from, target ? *target : from, duration, finishEvent, easing, byCentre, stepInterval);
    if (target) {
        // The vector is read on every step, so the move chases a target that moves. It has to stay
        // alive for the whole move, or be handed to DropLiveTarget first.
        m_move.liveX = &target->x;
        m_move.liveY = &target->y;
        m_move.liveTarget = target;
    }
}

void cGUIAnimator::MoveTowards(const D3DXVECTOR2& from, const Point2* target, float duration, int finishEvent,
                               int easing, bool byCentre, float stepInterval) {
    if (!m_target) return;
    MoveFromTo(from, target ? D3DXVECTOR2(target->x, target->y) : from, duration, finishEvent, easing, byCentre,
               stepInterval);
    if (target) {
        m_move.liveX = &target->x;
        m_move.liveY = &target->y;
        m_move.liveTarget = target;
    }
}

void cGUIAnimator::MoveAlongRoute(const cRoute* route, float duration, int finishEvent, int easing, bool byCentre,
                                  float stepInterval) {
    if (!m_target) return;
    // The route is held by pointer and sampled on each step, so it has to stay alive while the
    // move runs.
    m_move.path = route;
    m_move.byCentre = byCentre;
    m_move.straight = false;
    m_move.route = true;
    m_move.liveX = m_move.liveY = nullptr;
    m_move.liveTarget = nullptr;
    m_move.c.Start(duration, finishEvent, easing, stepInterval);
}

// Remembers the point placed, then sets either the centre or the position, as chosen when the move
// started.
void cGUIAnimator::PlaceMoved(const D3DXVECTOR2& point, bool byCentre) {
    m_move.current = point;
    if (byCentre) m_target->SetCenter(point);
    else m_target->SetPosition(point);
}

void cGUIAnimator::UpdateMove() {
    if (!m_target || !m_move.c.running || !m_move.straight) return;
    cGUIWalkGuard guard;
    Channel& c = m_move.c;
    if (!c.Advance()) return;
    bool ends = false;
    const float v = Ease(ROW_MOVE, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    // The live point is read before the pointers clear, so the final step lands where the point
    // stands at that moment.
    if (m_move.liveX) m_move.to = D3DXVECTOR2(*m_move.liveX, *m_move.liveY);
    if (ends) {
        c.running = false;
        m_move.straight = false;
        m_move.liveX = m_move.liveY = nullptr;
        m_move.liveTarget = nullptr;
    }
    PlaceMoved(m_move.from * (1.0f - v) + m_move.to * v, m_move.byCentre);
    if (ends) Finish(c.finishEvent);
}

void cGUIAnimator::UpdateRoute() {
    if (!m_target || !m_move.c.running || !m_move.route) return;
    cGUIWalkGuard guard;
    Channel& c = m_move.c;
    if (!c.Advance()) return;
    bool ends = false;
    const float v = Ease(ROW_ROUTE, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    if (ends) {
        c.running = false;
        m_move.route = false;
    }
    // With no route the target is placed at the origin.
    Point2 sample{0.0f, 0.0f};
    // Sample takes t >= 0 only.
    if (m_move.path) sample = m_move.path->Sample(std::max(v, 0.0f));
    PlaceMoved(D3DXVECTOR2(sample.x, sample.y), m_move.byCentre);
    if (ends) Finish(c.finishEvent);
}

namespace {

// A run's eased value at its first and its last moment, and whether it comes back on the way: its
// longest climb and its longest fall both pass half its range (a one-way run's overshoot does not).
struct Run {
    float start = 0.0f;
    float end = 0.0f;
    bool comesBack = false;
};
// Samples value at 257 evenly spaced t from 0 to 1. climb is the largest rise above an earlier
// minimum, and fall is the largest drop below an earlier maximum. Example: sin(πt) gives range 1,
// climb 1 and fall about 1, so it comes back. sqrt(t) has fall 0, so it does not.
template <class Value>
Run RunOf(const Value& value) {
    constexpr int kSteps = 256;
    Run run;
    run.start = run.end = value(0.0f);
    float low = run.start, high = run.start, climb = 0.0f, fall = 0.0f;
    for (int i = 1; i <= kSteps; ++i) {
        const float v = value(static_cast<float>(i) / static_cast<float>(kSteps));
        climb = std::max(climb, v - low);
        fall = std::max(fall, high - v);
        low = std::min(low, v);
        high = std::max(high, v);
        run.end = v;
    }
    const float range = high - low;
    // A range under 1e-4 counts as flat, and a flat run never comes back.
    run.comesBack = range > 1e-4f && climb > 0.5f * range && fall > 0.5f * range;
    return run;
}

}  // namespace

bool cGUIAnimator::FadeSpan(float* start, float* end, bool* comesBack) const {
    const Channel& c = m_fade.c;
    if (!c.running) return false;
    // Elapsed is passed as t × duration, so curves driven by elapsed time are sampled as they
    // would play. The target and the clock are left untouched.
    const Run run = RunOf([&](float t) { return Ease(ROW_FADE, c.easing, t, t * c.duration, c.duration, nullptr); });
    *start = (1.0f - run.start) * m_fade.from + run.start * m_fade.to;
    *end = (1.0f - run.end) * m_fade.from + run.end * m_fade.to;
    *comesBack = run.comesBack;
    return true;
}

// Predicts a running scale's first and last size and centre, with keyframes applied. The centres
// come from the endpoints ScaleAround stores, so they are the ones to read when aboutPoint is
// true.
bool cGUIAnimator::ScaleSpan(D3DXVECTOR2 size[2], D3DXVECTOR2 centre[2], bool* aboutPoint, bool* comesBack) const {
    const Channel& c = m_scale.c;
    if (!c.running) return false;
    const eEasingRow row = m_scale.aroundPoint ? ROW_SCALE_AROUND : ROW_SCALE;
    const Run run = RunOf(
        [&](float t) { return ApplyKeyframes(Ease(row, c.easing, t, t * c.duration, c.duration, nullptr)); });
    const float v[2] = {run.start, run.end};
    for (int k = 0; k < 2; ++k) {
        size[k] = m_scale.fromSize * (1.0f - v[k]) + m_scale.toSize * v[k];
        centre[k] = m_scale.fromCentre * (1.0f - v[k]) + m_scale.toCentre * v[k];
    }
    *aboutPoint = m_scale.aroundPoint;
    *comesBack = run.comesBack;
    return true;
}

bool cGUIAnimator::MoveSpan(D3DXVECTOR2* start, D3DXVECTOR2* end, bool* byCentre, bool* comesBack) const {
    const Channel& c = m_move.c;
    // A route move with no route has no span to give.
    if (!c.running || (m_move.route && !m_move.path)) return false;
    const eEasingRow row = m_move.route ? ROW_ROUTE : ROW_MOVE;
    const Run run = RunOf([&](float t) { return Ease(row, c.easing, t, t * c.duration, c.duration, nullptr); });
    const float v[2] = {run.start, run.end};
    D3DXVECTOR2* at[2] = {start, end};
    // A live target is read as it stands now, so the predicted end follows it.
    const D3DXVECTOR2 to = m_move.liveX ? D3DXVECTOR2(*m_move.liveX, *m_move.liveY) : m_move.to;
    for (int k = 0; k < 2; ++k) {
        if (m_move.route) {
            const Point2 p = m_move.path->Sample(std::max(v[k], 0.0f));
            *at[k] = D3DXVECTOR2(p.x, p.y);
        } else {
            *at[k] = m_move.from * (1.0f - v[k]) + to * v[k];
        }
    }
    *byCentre = m_move.byCentre;
    *comesBack = run.comesBack;
    return true;
}

// Takes the address of a point that is about to go away, and ignores null and every point other
// than this move's live target. For that target, its current value is copied into to and the
// pointers are cleared. The move then keeps heading for that spot without reading the point again.
void cGUIAnimator::DropLiveTarget(const void* point) {
    if (!point || m_move.liveTarget != point) return;
    if (m_move.liveX) m_move.to = D3DXVECTOR2(*m_move.liveX, *m_move.liveY);
    m_move.liveX = m_move.liveY = nullptr;
    m_move.liveTarget = nullptr;
}

// Hands the point to the GUI manager when one exists; this animator's own state is not touched
// here.
void cGUIAnimator::ForgetLiveTarget(const void* point) {
    if (cGUIManager* manager = cGUIManager::InstanceIfExists()) manager->ForgetLiveTarget(point);
}

// ---------------------------------------------------------------------------------------------
// Texture scroll and zoom

void cGUIAnimator::ScrollUV(const D3DXVECTOR2& speed, float duration, int finishEvent) {
    if (!m_target) return;
    m_scroll.speed = speed;
    m_scroll.duration = duration;
    m_scroll.finishEvent = finishEvent;
    m_scroll.running = true;
    m_scroll.timer.Reset();
}

void cGUIAnimator::UpdateScrollUV() {
    if (!m_target || !m_scroll.running) return;
    cGUIWalkGuard guard;
    m_scroll.timer.Update();
    // No easing and no step interval here: every update shifts all four corners by speed × frame
    // time.
    const D3DXVECTOR2 delta = m_scroll.speed * m_scroll.timer.GetFrameTime();
    for (int corner = 0; corner < 4; ++corner) m_target->AddCornerUV(corner, delta);
    // The run ends only once elapsed exceeds duration, after that update's shift has been applied.
    if (m_scroll.timer.GetElapsed() > m_scroll.duration) {
        m_scroll.running = false;
        Finish(m_scroll.finishEvent);
    }
}

void cGUIAnimator::ZoomUV(const D3DXVECTOR2& amount, float duration, int finishEvent, int easing, float stepInterval) {
    if (!m_target) return;
    m_zoom.amount = amount;
    // The starting UVs are saved so each step sets corners from them rather than adding onto the
    // last step.
    for (int corner = 0; corner < 4; ++corner) m_zoom.startUV[corner] = m_target->GetCornerUV(corner);
    m_zoom.c.Start(duration, finishEvent, easing, stepInterval);
}

void cGUIAnimator::UpdateZoomUV() {
    if (!m_target || !m_zoom.c.running) return;
    cGUIWalkGuard guard;
    Channel& c = m_zoom.c;
    if (!c.Advance()) return;
    bool ends = false;
    const float v = Ease(ROW_ZOOM, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    if (ends) c.running = false;
    const D3DXVECTOR2 d = m_zoom.amount * v;
    // With ResetUV's layout (corner 0 at (0,1), 1 at (0,0), 2 at (1,1), 3 at (1,0)), these signs
    // move every corner inward. A positive amount therefore shrinks the sampled rectangle, which
    // zooms in.
    m_target->SetCornerUV(0, m_zoom.startUV[0] + D3DXVECTOR2(d.x, -d.y));
    m_target->SetCornerUV(1, m_zoom.startUV[1] + D3DXVECTOR2(d.x, d.y));
    m_target->SetCornerUV(2, m_zoom.startUV[2] + D3DXVECTOR2(-d.x, -d.y));
    m_target->SetCornerUV(3, m_zoom.startUV[3] + D3DXVECTOR2(-d.x, d.y));
    if (ends) Finish(c.finishEvent);
}

void cGUIAnimator::ResetUV() {
    if (!m_target) return;
    // Restores the full-texture layout that ZoomUV's signs are written for.
    m_target->SetCornerUV(0, D3DXVECTOR2(0.0f, 1.0f));
    m_target->SetCornerUV(1, D3DXVECTOR2(0.0f, 0.0f));
    m_target->SetCornerUV(2, D3DXVECTOR2(1.0f, 1.0f));
    m_target->SetCornerUV(3, D3DXVECTOR2(1.0f, 0.0f));
}

void cGUIAnimator::FlipVertical() {
    if (!m_target) return;
    // All four corners are read before any is written. Swapping 0↔1 and 2↔3 exchanges v 1 and v 0
    // under ResetUV's layout.
    const D3DXVECTOR2 c0 = m_target->GetCornerUV(0), c1 = m_target->GetCornerUV(1);
    const D3DXVECTOR2 c2 = m_target->GetCornerUV(2), c3 = m_target->GetCornerUV(3);
    m_target->SetCornerUV(0, c1);
    m_target->SetCornerUV(1, c0);
    m_target->SetCornerUV(2, c3);
    m_target->SetCornerUV(3, c2);
}

void cGUIAnimator::FlipHorizontal() {
    if (!m_target) return;
    // Swapping 0↔2 and 1↔3 exchanges u 0 and u 1 under ResetUV's layout.
    const D3DXVECTOR2 c0 = m_target->GetCornerUV(0), c1 = m_target->GetCornerUV(1);
    const D3DXVECTOR2 c2 = m_target->GetCornerUV(2), c3 = m_target->GetCornerUV(3);
    m_target->SetCornerUV(0, c2);
    m_target->SetCornerUV(2, c0);
    m_target->SetCornerUV(1, c3);
    m_target->SetCornerUV(3, c1);
}

// ---------------------------------------------------------------------------------------------
// Unroll

void cGUIAnimator::Unroll(float from, float to, float duration, int finishEvent, int easing) {
    if (!m_target) return;
    m_unroll.from = from;
    m_unroll.to = to;
    m_unroll.startSize = m_target->GetSize();
    m_unroll.startCentre = m_target->GetCenter();
    // Unroll and rotation take no step interval, so they update on every Update.
    m_unroll.c.Start(duration, finishEvent, easing, 0.0f);
}

void cGUIAnimator::UpdateUnroll() {
    if (!m_target || !m_unroll.c.running) return;
    cGUIWalkGuard guard;
    Channel& c = m_unroll.c;
    c.Advance();
    bool ends = false;
    const float e = Ease(ROW_UNROLL, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    if (ends) c.running = false;
    // v becomes the v coordinate of corners 1 and 3, and the height becomes (1 − v) of the
    // starting height. The bottom edge stays pinned at the one worked out from the starting centre
    // and size. Example: start height 100 and v going 0 → 0.5 shrinks the target to 50.
    const float v = (1.0f - e) * m_unroll.from + e * m_unroll.to;
    D3DXVECTOR2 uv = m_target->GetCornerUV(1);
    m_target->SetCornerUV(1, D3DXVECTOR2(uv.x, v));
    uv = m_target->GetCornerUV(3);
    m_target->SetCornerUV(3, D3DXVECTOR2(uv.x, v));
    m_target->SetSize(m_unroll.startSize.x, (1.0f - v) * m_unroll.startSize.y);
    m_target->SetBottomCenter(
        D3DXVECTOR2(m_unroll.startCentre.x, m_unroll.startCentre.y - m_unroll.startSize.y / 2.0f));
    if (ends) Finish(c.finishEvent);
}

// ---------------------------------------------------------------------------------------------
// Rotation

void cGUIAnimator::RotateFromTo(float fromAngle, float toAngle, float duration, int finishEvent, int easing) {
    if (!m_target) return;
    m_rotate.from = fromAngle;
    m_rotate.to = toAngle;
    m_rotate.aroundCentre = true;
    m_rotate.aroundPivot = false;
    m_rotate.c.Start(duration, finishEvent, easing, 0.0f);
}

void cGUIAnimator::RotateBy(float delta, float duration, int finishEvent, int easing) {
    if (!m_target) return;
    // The run is relative to the current angle: current 0.5 and delta 1 runs from 0.5 to 1.5.
    const float current = m_target->GetRotation();
    RotateFromTo(current, current + delta, duration, finishEvent, easing);
}

void cGUIAnimator::RotateAroundFromTo(const D3DXVECTOR2& pivot, float fromAngle, float toAngle, float duration,
                                      int finishEvent, int easing) {
    if (!m_target) return;
    m_rotate.pivot = pivot;
    m_rotate.from = fromAngle;
    m_rotate.to = toAngle;
    m_rotate.aroundCentre = false;
    m_rotate.aroundPivot = true;
    m_rotate.c.Start(duration, finishEvent, easing, 0.0f);
}

void cGUIAnimator::UpdateRotate() {
    if (!m_target || !m_rotate.c.running || !m_rotate.aroundCentre) return;
    cGUIWalkGuard guard;
    Channel& c = m_rotate.c;
    c.Advance();
    bool ends = false;
    const float v = Ease(ROW_ROTATE, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    if (ends) {
        c.running = false;
        m_rotate.aroundCentre = false;
    }
    m_target->SetRotation((1.0f - v) * m_rotate.from + v * m_rotate.to);
    if (ends) Finish(c.finishEvent);
}

void cGUIAnimator::UpdateRotateAround() {
    if (!m_target || !m_rotate.c.running || !m_rotate.aroundPivot) return;
    cGUIWalkGuard guard;
    Channel& c = m_rotate.c;
    c.Advance();
    bool ends = false;
    const float v = Ease(ROW_ROTATE_AROUND, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    if (ends) {
        c.running = false;
        m_rotate.aroundPivot = false;
    }
    // The pivot is fixed for the run. With easings 2 and 3, v = sin² of elapsed and never ends, so
    // the angle swings between from and to until the channel is stopped.
    m_target->SetRotationAround((1.0f - v) * m_rotate.from + v * m_rotate.to, m_rotate.pivot);
    if (ends) PostFinishEvent(c.finishEvent);
}

// ---------------------------------------------------------------------------------------------
// Colour flash

void cGUIAnimator::ColorFlash(DWORD colourA, DWORD colourB, float halfPeriod, float duration, int finishEvent) {
    if (!m_target) return;
    // A flash already running hands back the colour it started from.
    if (!m_flash.running) m_flash.startColour = m_target->GetColor();
    m_flash.colourA = colourA;
    m_flash.colourB = colourB;
    m_flash.halfPeriod = halfPeriod;
    m_flash.duration = duration;
    m_flash.finishEvent = finishEvent;
    m_flash.running = true;
    m_flash.timer.Reset();
}

void cGUIAnimator::UpdateColorFlash() {
    if (!m_target || !m_flash.running) return;
    cGUIWalkGuard guard;
    m_flash.timer.Update();
    const float elapsed = m_flash.timer.GetElapsed();
    // Ending puts back the colour saved when the flash started, before Finish is called, so the
    // target does not stay on a flash colour.
    const bool ends = m_flash.duration <= 0.0f || elapsed / m_flash.duration >= 1.0f;
    if (ends) {
        m_flash.running = false;
        m_target->SetColor(m_flash.startColour.x, m_flash.startColour.y, m_flash.startColour.z);
        Finish(m_flash.finishEvent);
        return;
    }
    // A half period of 0 would divide by zero: the flash then stays on colour A.
    long k = 0;
    // Example: a half period of 0.25 s at elapsed 0.6 s gives k = 2 and colour A, and at 0.8 s
    // gives k = 3 and colour B. The cap keeps the float-to-long conversion in range.
    if (m_flash.halfPeriod > 0.0f) k = static_cast<long>(std::min(elapsed / m_flash.halfPeriod, 1.0e9f));
    const DWORD colour = (k % 2 == 0) ? m_flash.colourA : m_flash.colourB;
    // Colours are read as 0xRRGGBB: red from bits 16–23, green from 8–15 and blue from 0–7. The
    // top byte is ignored.
    m_target->SetColor255(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                          static_cast<int>(colour & 0xFF));
}

// ---------------------------------------------------------------------------------------------
// Typewriter

void cGUIAnimator::Typewrite(float secondsPerCharacter, int finishEvent, int easing) {
    // Only a cText target is handled. For any other target the call changes nothing.
    cText* text = dynamic_cast<cText*>(m_target);
    if (!text) return;
    // The effect keeps its own copy and writes only through the text's own operations, so a text
    // replaced meanwhile is never written through a stale buffer.
    const wchar_t* current = text->GetText();
    m_type.copy = current ? current : L"";
    m_type.secondsPerCharacter = secondsPerCharacter;
    // The duration is one interval per character, and that interval is also the step interval.
    // With linear easing about one character appears per step: 10 characters at 0.05 s take 0.5 s.
    m_type.c.Start(static_cast<float>(m_type.copy.size()) * secondsPerCharacter, finishEvent, easing,
                   secondsPerCharacter);
    m_type.shown = 0;
    // The text is blanked only when it had any. The serial is read after this SetText, so the
    // animator's own change is not taken for a replacement.
    if (current) text->SetText(L"");
    m_type.textSerial = text->GetTextSerial();
}

void cGUIAnimator::UpdateTypewrite() {
    if (!m_target || !m_type.c.running) return;
    cGUIWalkGuard guard;
    cText* text = dynamic_cast<cText*>(m_target);
    if (!text || text->GetTextSerial() != m_type.textSerial) {
        // The text was replaced by its owner: the reveal has nothing left to do.
        m_type.c.running = false;
        return;
    }
    Channel& c = m_type.c;
    if (!c.Advance()) return;
    bool ends = false;
    const float v = Ease(ROW_UNROLL, c.easing, c.Progress(), c.timer.GetElapsed(), c.duration, &ends);
    if (ends) c.running = false;
    const int length = static_cast<int>(m_type.copy.size());
    // Example: 12 characters at v = 0.5 shows 6. The ending step shows every character whatever
    // value the easing gives.
    int k = ends ? length : static_cast<int>(static_cast<float>(length) * std::max(0.0f, std::min(v, 1.0f)));
    k = std::min(std::max(k, 0), length);
    if (k != m_type.shown) {
        m_type.shown = k;
        // SetText runs only when the count changes. The new serial is recorded so the next check
        // can tell this write from the owner's.
        text->SetText(m_type.copy.substr(0, static_cast<size_t>(k)).c_str());
        m_type.textSerial = text->GetTextSerial();
    }
    if (ends) Finish(c.finishEvent);
}
