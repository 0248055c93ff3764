#pragma once
// A component's timed effects: nine independent channels (rotation, fade, colour flash, scale, move,
// texture scroll, texture zoom, typewriter, unroll) that change the target a little every frame and
// post a finish event when they end. The component makes its animator on first use; the animator
// registers with the GUI manager, whose update runs it once per frame.
//
// Every channel has its own timer; t = elapsed / duration (1 when the duration is 0 or less) goes
// through the channel's easing table; the value applied is (1 - v) x from + v x to. When a channel
// ends it applies its last value, then posts its finish event (ids of 1 or more) with the animator
// as data and -1 as value; EV_GUI_HIDE_WHEN_DONE hides the target first.
#include <string>
#include <vector>

#include "platform/d3dx9.h"

#include "engine/core/cTimer.h"

class iGUIComponent;
class cRoute;
struct Point2;

class cGUIAnimator {
public:
    cGUIAnimator();
    virtual ~cGUIAnimator();
    cGUIAnimator(const cGUIAnimator&) = delete;
    cGUIAnimator& operator=(const cGUIAnimator&) = delete;

    // One frame of every running channel, in the order rotation, fade, colour flash, scale, move,
    // texture scroll, texture zoom, typewriter, unroll. Nothing without a target.
    virtual void Update();

    void SetTarget(iGUIComponent* target) { m_target = target; }
    iGUIComponent* GetTarget() const { return m_target; }
    // While inactive the GUI manager does not run Update.
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    // Clears every channel; nothing is posted and the target keeps its current values.
    void StopAll();
    bool IsRunning() const;
    // The scale or the fade channel runs (a menu popping in or out, a fade).
    bool IsScaling() const { return m_scale.c.running; }
    bool IsFading() const { return m_fade.c.running; }
    // The move or the unroll channel runs: the target changes its place or its extent.
    bool IsMoving() const { return m_move.c.running; }
    bool IsUnrolling() const { return m_unroll.c.running; }
    // Where a running channel's run starts and ends, read for a look at the frame: the value at its
    // first and its last moment, and whether its curve comes back on the way (a pulse, a bob, a
    // flicker) rather than going one way. False when the channel does not run.
    // The alpha.
    bool FadeSpan(float* start, float* end, bool* comesBack) const;
    // The size, and the centre when the scale is about a point (about the centre it stays).
    bool ScaleSpan(D3DXVECTOR2 size[2], D3DXVECTOR2 centre[2], bool* aboutPoint, bool* comesBack) const;
    // The point (a live target as it stands now, a route's ends) and whether it is the target's
    // centre or its corner.
    bool MoveSpan(D3DXVECTOR2* start, D3DXVECTOR2* end, bool* byCentre, bool* comesBack) const;
    // A running fade raises the alpha (its first step may still have left it where it started).
    bool IsFadingIn() const { return m_fade.c.running && m_fade.to > m_fade.from; }
    // A running channel (other than the unroll) will finish with this id.
    bool IsFinishEventPending(int id) const;
    // The ending rule: hide for EV_GUI_HIDE_WHEN_DONE, then post ids of 1 or more.
    void PostFinishEvent(int id);

    // Effects. Each does nothing without a target and restarts its channel. Easing numbers as in
    // the channel tables; step interval: the channel only advances once that much frame time has
    // gathered since its last step (0 = every frame; the first step comes at once).
    void FadeAlpha(float from, float to, float duration, int finishEvent, int easing, float stepInterval);
    void ScaleFromTo(const D3DXVECTOR2& fromSize, const D3DXVECTOR2& toSize, float duration, int finishEvent,
                     int easing, float stepInterval);
    void ScaleBy(const D3DXVECTOR2& factor, float duration, int finishEvent, int easing, float stepInterval);
    void ScaleBetween(const D3DXVECTOR2& fromFactor, const D3DXVECTOR2& toFactor, float duration, int finishEvent,
                      int easing, float stepInterval);
    void ScaleAround(const D3DXVECTOR2& point, const D3DXVECTOR2& fromFactor, const D3DXVECTOR2& toFactor,
                     float duration, int finishEvent, int easing, float stepInterval);
    void AddScaleKeyframe(float value);
    void MoveFromTo(const D3DXVECTOR2& from, const D3DXVECTOR2& to, float duration, int finishEvent, int easing,
                    bool byCentre, float stepInterval);
    void MoveBy(const D3DXVECTOR2& velocity, float duration, int finishEvent, int easing, bool byCentre,
                float stepInterval);
    // The end point is read again through the pointer at every step. The pointer is dropped when
    // the move ends, is replaced or stopped, and by ForgetLiveTarget.
    void MoveTowards(const D3DXVECTOR2& from, const D3DXVECTOR2* target, float duration, int finishEvent, int easing,
                     bool byCentre, float stepInterval);
    void MoveTowards(const D3DXVECTOR2& from, const Point2* target, float duration, int finishEvent, int easing,
                     bool byCentre, float stepInterval);
    // The route is not owned (the game's routes live in the route library for the whole run).
    void MoveAlongRoute(const cRoute* route, float duration, int finishEvent, int easing, bool byCentre,
                        float stepInterval);
    void ScrollUV(const D3DXVECTOR2& speed, float duration, int finishEvent);
    void ZoomUV(const D3DXVECTOR2& amount, float duration, int finishEvent, int easing, float stepInterval);
    void Unroll(float from, float to, float duration, int finishEvent, int easing);
    void RotateFromTo(float fromAngle, float toAngle, float duration, int finishEvent, int easing);
    void RotateBy(float delta, float duration, int finishEvent, int easing);
    void RotateAroundFromTo(const D3DXVECTOR2& pivot, float fromAngle, float toAngle, float duration, int finishEvent,
                            int easing);
    void SetRotationPivot(const D3DXVECTOR2& pivot) { m_rotate.pivot = pivot; }
    // Colours packed 0x00RRGGBB.
    void ColorFlash(DWORD colourA, DWORD colourB, float halfPeriod, float duration, int finishEvent);
    // The target must be a text: it is blanked and revealed again character by character. A text
    // the game replaces meanwhile stops the effect (nothing is posted).
    void Typewrite(float secondsPerCharacter, int finishEvent, int easing);
    void ResetUV();
    void FlipVertical();
    void FlipHorizontal();

    // Per-frame steps, also called by game code right after a start.
    void UpdateFade();
    void UpdateScale();
    void UpdateScaleAround();
    void UpdateMove();
    void UpdateRoute();
    void UpdateScrollUV();
    void UpdateRotate();
    void UpdateRotateAround();
    void UpdateZoomUV();
    void UpdateUnroll();
    void UpdateColorFlash();
    void UpdateTypewrite();

    // Every animator that follows this point stops reading it and keeps its last value as the end.
    static void ForgetLiveTarget(const void* point);
    void DropLiveTarget(const void* point);

    // The easing tables, for tests: v for t (elapsed seconds beside it), and whether the channel ends.
    enum eEasingRow {
        ROW_FADE,
        ROW_ROTATE,
        ROW_ROTATE_AROUND,
        ROW_MOVE,
        ROW_ROUTE,
        ROW_SCALE,
        ROW_SCALE_AROUND,
        ROW_ZOOM,
        ROW_UNROLL,
        ROW_COUNT
    };
    static float Ease(eEasingRow row, int easing, float t, float elapsed, float duration, bool* ends);

private:
    // What every eased channel shares.
    struct Channel {
        bool running = false;
        cTimer timer;
        float accumulator = 0.0f;
        float stepInterval = 0.0f;
        float duration = 0.0f;
        int finishEvent = -1;
        int easing = 0;

        void Start(float newDuration, int newFinishEvent, int newEasing, float newStepInterval);
        // Advances the timer; false while the step interval has not gathered yet.
        bool Advance();
        float Progress() const;
    };

    // Applies the keyframes of the scale channel to v.
    float ApplyKeyframes(float v) const;
    // The ending rule of a channel whose running flag is already cleared.
    void Finish(int finishEvent) { PostFinishEvent(finishEvent); }
    void PlaceMoved(const D3DXVECTOR2& point, bool byCentre);

    bool m_active = true;
    iGUIComponent* m_target = nullptr;

    struct {
        Channel c;
        float from = 0.0f;
        float to = 0.0f;
    } m_fade;

    struct {
        Channel c;
        bool aroundCentre = false;
        bool aroundPoint = false;
        D3DXVECTOR2 fromSize{0.0f, 0.0f};
        D3DXVECTOR2 toSize{0.0f, 0.0f};
        D3DXVECTOR2 fromCentre{0.0f, 0.0f};
        D3DXVECTOR2 toCentre{0.0f, 0.0f};
        std::vector<float> keyframes;
    } m_scale;

    struct {
        Channel c;
        bool straight = false;
        bool route = false;
        D3DXVECTOR2 from{0.0f, 0.0f};
        D3DXVECTOR2 to{0.0f, 0.0f};
        bool byCentre = false;
        D3DXVECTOR2 current{0.0f, 0.0f};
        const cRoute* path = nullptr;
        const float* liveX = nullptr;
        const float* liveY = nullptr;
        const void* liveTarget = nullptr;
    } m_move;

    struct {
        bool running = false;
        cTimer timer;
        D3DXVECTOR2 speed{0.0f, 0.0f};
        float duration = 0.0f;
        int finishEvent = -1;
    } m_scroll;

    struct {
        Channel c;
        bool aroundCentre = false;
        bool aroundPivot = false;
        float from = 0.0f;
        float to = 0.0f;
        D3DXVECTOR2 pivot{0.0f, 0.0f};
    } m_rotate;

    struct {
        Channel c;
        D3DXVECTOR2 amount{0.0f, 0.0f};
        D3DXVECTOR2 startUV[4];
    } m_zoom;

    struct {
        Channel c;
        float from = 0.0f;
        float to = 0.0f;
        D3DXVECTOR2 startSize{0.0f, 0.0f};
        D3DXVECTOR2 startCentre{0.0f, 0.0f};
    } m_unroll;

    struct {
        bool running = false;
        cTimer timer;
        DWORD colourA = 0;
        DWORD colourB = 0;
        float halfPeriod = 0.0f;
        float duration = 0.0f;
        int finishEvent = -1;
        D3DXVECTOR3 startColour;
    } m_flash;

    struct {
        Channel c;
        float secondsPerCharacter = 0.0f;
        std::wstring copy;
        // The text's change count after our last write: another writer stops the effect.
        unsigned textSerial = 0;
        int shown = -1;
    } m_type;
};
