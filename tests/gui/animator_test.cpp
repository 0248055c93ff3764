// The component animator: every channel against its easing table, finish events, hide-when-done,
// step intervals, keyframes, the typewriter, colour flash, unroll, texture effects, live targets.
#include <cmath>
#include <functional>

#include "GuiTest.h"
#include "engine/core/Point2.h"
#include "engine/core/cRoute.h"
#include "engine/core/easing.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"

using namespace guitest;

namespace {

constexpr float kPi = 3.14159265358979f;
using Row = cGUIAnimator::eEasingRow;

// Fixture for the animator tests: a 0.2 by 0.2 image at the origin, with a as its animator. Most
// tests drive it through Frame, and some call its Update methods directly to apply a channel
// without moving the clock.
class Animator : public GuiTest {
protected:
    // The base set-up runs first, so the process reset, the stopped clock and the recording
    // listener are in place before the image is initialised.
    void SetUp() override {
        GuiTest::SetUp();
        // Later checks rely on these numbers. For example, MoveByCentreAndMoveBy starts from a
        // centre x of 0.1, which is half of the 0.2 width from position 0.
        image.Init(1, 1, nullptr, {0.0f, 0.0f}, {0.2f, 0.2f});
        a = image.GetAnimator();
    }
    // Runs frames of dt until the finish event id arrives (or the limit); returns the frames run.
    int FramesUntil(int id, double dt, int limit) {
        // Frames are counted from 1, so a return of 1 means the event came in the very first
        // frame. Count reads every recording since the last clear, so an event recorded before the
        // call also makes it return 1 at once.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame(dt);
            if (Count(id) > 0) return frame;
        }
        // The limit ran out without the event.
        return -1;
    }
    cImage image;
    cGUIAnimator* a = nullptr;
};

// One call of the static Ease: a row of the table, an easing number, the progress t, the elapsed
// seconds, the value expected and whether the call should report the end.
struct EaseCase {
    Row row;
    int easing;
    float t;
    // Only some cells read the elapsed seconds instead of t: fade 5, pivot rotation 2 and 3, and
    // the shared curves from 100 up.
    float elapsed;
    float expected;
    bool ends;
};

TEST_F(Animator, EasingTable) {
    // Fade easing 5 gives the sine of the elapsed time whatever t is. Both cases with elapsed 0.3
    // therefore expect sin(0.3), and only the one at t 1 ends.
    const float s = std::sin(0.3f);
    // Worked case, fade 3: (cos 400t + 1 + sin 600t + 1) / 4. At t 0.25 that is (cos 100 + 1 + sin
    // 150 + 1) / 4, not ended. At t 1.5 it is the same with 400 and 600, and ended. Fade 2 at t
    // 0.5 is 0.5^8 = 0.00390625.
    const EaseCase cases[] = {
        // fade
        {Row::ROW_FADE, 0, 0.5f, 0.5f, 0.5f, false},
        {Row::ROW_FADE, 0, 1.2f, 1.2f, 1.0f, true},
        {Row::ROW_FADE, 1, 0.5f, 0.5f, std::pow(0.5f, 0.125f), false},
        {Row::ROW_FADE, 2, 0.5f, 0.5f, std::pow(0.5f, 8.0f), false},
        {Row::ROW_FADE, 2, 1.0f, 1.0f, 1.0f, true},
        {Row::ROW_FADE, 3, 0.25f, 0.25f, (std::cos(100.0f) + 1 + std::sin(150.0f) + 1) / 4, false},
        {Row::ROW_FADE, 3, 1.5f, 1.5f, (std::cos(400.0f) + 1 + std::sin(600.0f) + 1) / 4, true},
        {Row::ROW_FADE, 4, 0.5f, 0.5f, 1.0f, false},
        {Row::ROW_FADE, 4, 1.0f, 1.0f, std::sin(kPi), true},
        {Row::ROW_FADE, 5, 0.5f, 0.3f, s, false},
        {Row::ROW_FADE, 5, 1.0f, 0.3f, s, true},
        {Row::ROW_FADE, 6, 0.25f, 0.25f, 0.5f, false},
        {Row::ROW_FADE, 7, 2.0f, 2.0f, 2.0f, false},  // an empty cell: t, never ends
        // rotation about the centre
        {Row::ROW_ROTATE, 1, 0.5f, 0, std::sin(kPi / 2 * 0.125f), false},
        {Row::ROW_ROTATE, 2, 0.25f, 0, 0.5f, false},
        {Row::ROW_ROTATE, 3, 0.25f, 0, std::sqrt(0.5f), false},
        {Row::ROW_ROTATE, 3, 0.75f, 0, std::sqrt(0.5f), false},
        {Row::ROW_ROTATE, 3, 1.0f, 0, 0.0f, true},
        {Row::ROW_ROTATE, 4, 0.25f, 0, 0.125f, false},
        {Row::ROW_ROTATE, 4, 0.75f, 0, 0.875f, false},
        {Row::ROW_ROTATE, 5, 3.0f, 0, 3.0f, false},
        // rotation about a pivot
        {Row::ROW_ROTATE_AROUND, 2, 5.0f, 1.0f, std::sin(1.0f) * std::sin(1.0f), false},
        {Row::ROW_ROTATE_AROUND, 3, 50.0f, 2.0f, std::sin(2.0f) * std::sin(2.0f), false},
        {Row::ROW_ROTATE_AROUND, 4, 1.5f, 0, 1.5f, false},
        // move
        {Row::ROW_MOVE, 0, 1.3f, 0, 1.0f, true},
        {Row::ROW_MOVE, 1, 0.5f, 0, std::sin(kPi / 2 * std::pow(0.5f, 0.125f)), false},
        {Row::ROW_MOVE, 2, 0.25f, 0, std::sin(kPi / 4), false},
        {Row::ROW_MOVE, 3, 0.25f, 0, std::sin(kPi / 4), false},
        {Row::ROW_MOVE, 4, 0.5f, 0, 0.125f, false},
        {Row::ROW_MOVE, 5, 0.0625f, 0, 0.5f, false},
        {Row::ROW_MOVE, 6, 0.25f, 0, 0.0625f, false},
        {Row::ROW_MOVE, 6, 0.75f, 0, 0.9375f, false},
        {Row::ROW_MOVE, 7, 0.25f, 0, 0.125f, false},
        // route
        {Row::ROW_ROUTE, 5, 0.5f, 0, 1.0f - std::sin(kPi / 4), false},
        {Row::ROW_ROUTE, 5, 1.0f, 0, 1.0f, true},
        {Row::ROW_ROUTE, 6, 1.5f, 0, 1.5f, false},
        // scale
        {Row::ROW_SCALE, 1, 0.0625f, 0, 0.5f, false},
        {Row::ROW_SCALE, 2, 0.5f, 0, 0.25f, false},
        {Row::ROW_SCALE, 4, 0.5f, 0, std::pow(0.5f, 16.0f), false},
        {Row::ROW_SCALE, 5, 1.0f, 0, 0.0f, true},
        {Row::ROW_SCALE_AROUND, 3, 2.0f, 0, 2.0f, false},
        // texture zoom
        {Row::ROW_ZOOM, 2, 0.5f, 0, 0.0625f, false},
        {Row::ROW_ZOOM, 1, 1.0f, 0, 1.0f, true},
        // unroll and typewriter
        {Row::ROW_UNROLL, 0, 0.4f, 0, 0.4f, false},
        {Row::ROW_UNROLL, 1, 0.4f, 0, 0.4f, false},
        // the shared curves from 100 up end when the elapsed time reaches the duration
        {Row::ROW_FADE, EASE_TRIANGLE, 0.25f, 0.5f, 0.5f, false},
        {Row::ROW_UNROLL, EASE_QUAD_IN_OUT_B, 0.5f, 1.0f, 0.5f, false},
        {Row::ROW_MOVE, EASE_TRIANGLE, 1.0f, 2.0f, 0.0f, true},
    };
    for (const EaseCase& c : cases) {
        // The flag is seeded with the opposite of the expected answer, so a call that never writes
        // it fails the check rather than passing by chance.
        bool ends = !c.ends;
        // Curves from 100 up get a 2-second duration so that elapsed, not t, decides the end.
        // Triangle at elapsed 0.5 runs on, and at elapsed 2.0 it ends with value 0.
        const float duration = c.easing >= 100 ? 2.0f : 1.0f;
        const float v = cGUIAnimator::Ease(c.row, c.easing, c.t, c.elapsed, duration, &ends);
        EXPECT_NEAR(v, c.expected, 1e-5) << "row " << c.row << " easing " << c.easing << " t " << c.t;
        EXPECT_EQ(ends, c.ends) << "row " << c.row << " easing " << c.easing << " t " << c.t;
    }
}

// Each channel reads its own row of the easing table: an easing number whose curve differs between
// the rows shows the channel's value part way, then the channel ends on its row's last value and
// posts its finish event once.
TEST_F(Animator, EveryChannelFollowsItsOwnEasingRow) {
    // A route through (0,0), (1,0), (2,0) and (3,0), rebuilt before any sampling.
    cRoute route;
    for (int i = 0; i < 4; ++i) route.AddControlPoint(Point2{static_cast<float>(i), 0.0f});
    route.Rebuild();
    // The expected mid value samples the route at route easing 5's value for t 0.5 (1 -
    // sin(pi/4)). The case therefore holds however Sample spaces its points.
    const float routeMid = route.Sample(1.0f - std::sin(kPi / 4.0f)).x;
    const float routeEnd = route.Sample(1.0f).x;
    // One channel: how to start it with a finish event, how to read its value back, the length of
    // the single frame that lands part way, and the values expected there and at the end.
    struct ChannelCase {
        const char* name;
        std::function<void(cGUIAnimator*, int)> start;
        std::function<float(cImage&)> read;
        double at;
        float mid;
        float end;
    };
    // Scale 5 goes there and back, so it ends on 0, its from size, and reads sin(pi * 0.25) =
    // sqrt(0.5) at 0.25 s. Unroll 0 on a height of 1 leaves 1 - 0.4 = 0.6 at 0.4 s and 0 at the
    // end.
    const ChannelCase cases[] = {
        {"fade 2: t^8", [](cGUIAnimator* x, int ev) { x->FadeAlpha(0.0f, 1.0f, 1.0f, ev, 2, 0.0f); },
         [](cImage& c) { return c.GetAlpha(); }, 0.5, std::pow(0.5f, 8.0f), 1.0f},
        {"rotation 2: sqrt", [](cGUIAnimator* x, int ev) { x->RotateFromTo(0.0f, 1.0f, 1.0f, ev, 2); },
         [](cImage& c) { return c.GetRotation(); }, 0.25, 0.5f, 1.0f},
        {"pivot rotation 1: sin of t cubed",
         [](cGUIAnimator* x, int ev) { x->RotateAroundFromTo({0.0f, 0.0f}, 0.0f, 1.0f, 1.0f, ev, 1); },
         [](cImage& c) { return c.GetRotation(); }, 0.5, std::sin(kPi / 2.0f * 0.125f), 1.0f},
        {"move 5: fourth root",
         [](cGUIAnimator* x, int ev) { x->MoveFromTo({0.0f, 0.0f}, {1.0f, 0.0f}, 1.0f, ev, 5, false, 0.0f); },
         [](cImage& c) { return c.GetPosition().x; }, 0.0625, 0.5f, 1.0f},
        {"route 5: 1 - sin of the rest",
         [&route](cGUIAnimator* x, int ev) { x->MoveAlongRoute(&route, 1.0f, ev, 5, false, 0.0f); },
         [](cImage& c) { return c.GetPosition().x; }, 0.5, routeMid, routeEnd},
        {"scale 5: there and back",
         [](cGUIAnimator* x, int ev) { x->ScaleFromTo({0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f, ev, 5, 0.0f); },
         [](cImage& c) { return c.GetSize().x; }, 0.25, std::sqrt(0.5f), 0.0f},
        {"scale about a point 1: fourth root",
         [](cGUIAnimator* x, int ev) { x->ScaleAround({0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f, ev, 1, 0.0f); },
         [](cImage& c) { return c.GetSize().x; }, 0.0625, 0.5f, 1.0f},
        {"texture zoom 2: t^4", [](cGUIAnimator* x, int ev) { x->ZoomUV({0.2f, 0.2f}, 1.0f, ev, 2, 0.0f); },
         [](cImage& c) { return c.GetCornerUV(1).x; }, 0.5, 0.2f * 0.0625f, 0.2f},
        {"unroll 0: t", [](cGUIAnimator* x, int ev) { x->Unroll(0.0f, 1.0f, 1.0f, ev, 0); },
         [](cImage& c) { return c.GetSize().y; }, 0.4, 0.6f, 0.0f},
    };
    // Pre-incremented below, so the cases use ids 401 to 409 and none shares another's finish
    // event.
    int finishEvent = 400;
    for (const ChannelCase& cc : cases) {
        cImage target;
        // A size of 1 makes each read value equal to the eased fraction itself.
        target.Init(1, 1, nullptr, {0.0f, 0.0f}, {1.0f, 1.0f});
        cc.start(target.GetAnimator(), ++finishEvent);
        // Clearing after the start drops the previous case's recordings, so the counts below see
        // only this case.
        g_recorded.clear();
        // One frame of exactly at seconds puts the 1-second run at that point of its curve.
        Frame(cc.at);
        EXPECT_NEAR(cc.read(target), cc.mid, 1e-4) << cc.name;
        EXPECT_EQ(Count(finishEvent), 0) << cc.name;
        // At most 20 frames of 0.1 s, twice the duration, stopping as soon as the finish arrives.
        for (int i = 0; i < 20 && Count(finishEvent) == 0; ++i) Frame(0.1);
        EXPECT_EQ(Count(finishEvent), 1) << cc.name;
        EXPECT_NEAR(cc.read(target), cc.end, 1e-4) << cc.name;
        EXPECT_FALSE(target.GetAnimator()->IsRunning()) << cc.name;
        // One more frame proves the finish is posted once and not on every later frame.
        Frame(0.1);
        EXPECT_EQ(Count(finishEvent), 1) << cc.name;
    }
}

TEST_F(Animator, FadeFromCurrentAlphaPostsOnceWhenTimeIsUp) {
    image.SetAlpha(0.8f);
    // A from alpha of -1 starts at the current 0.8. At 0.25 of 0.5 s the linear fade is halfway,
    // 0.8 to 0.4.
    a->FadeAlpha(-1.0f, 0.0f, 0.5f, 300, 0, 0.0f);
    Frame(0.25);
    EXPECT_NEAR(image.GetAlpha(), 0.4f, 1e-4);
    EXPECT_EQ(Count(300), 0);
    Frame(0.25);
    EXPECT_FLOAT_EQ(image.GetAlpha(), 0.0f);
    EXPECT_EQ(Count(300), 1);
    // The finish is the first recording, tagged with the animator a.
    EXPECT_EQ(g_recorded[0], (RecordedEvent{300, a, -1}));
    Frame(0.25);
    EXPECT_EQ(Count(300), 1);
    EXPECT_FALSE(a->IsRunning());
}

// Each start has a zero duration. One frame of 0.01 s must apply the end value, post the id once
// and stop the animator.
TEST_F(Animator, ZeroDurationAppliesTheEndValueAndEndsAtOnce) {
    cRoute route;
    for (int i = 0; i < 4; ++i) route.AddControlPoint(Point2{static_cast<float>(i), 0.0f});
    route.Rebuild();
    struct Start {
        int id;
        std::function<void(cGUIAnimator*)> start;
    };
    // Each id doubles as the finish event, so the switch below can pick the check for that start.
    const Start starts[] = {
        {1, [](cGUIAnimator* x) { x->FadeAlpha(1.0f, 0.25f, 0.0f, 1, 0, 0.0f); }},
        {2, [](cGUIAnimator* x) { x->ScaleFromTo({0.2f, 0.2f}, {0.4f, 0.4f}, 0.0f, 2, 0, 0.0f); }},
        {3, [](cGUIAnimator* x) { x->MoveFromTo({0, 0}, {0.5f, 0.5f}, 0.0f, 3, 0, false, 0.0f); }},
        {4, [](cGUIAnimator* x) { x->RotateFromTo(0.0f, 1.0f, 0.0f, 4, 0); }},
        {5, [](cGUIAnimator* x) { x->ZoomUV({0.25f, 0.25f}, 0.0f, 5, 0, 0.0f); }},
        {6, [](cGUIAnimator* x) { x->Unroll(0.0f, 0.5f, 0.0f, 6, 0); }},
        {7, [&route](cGUIAnimator* x) { x->MoveAlongRoute(&route, 0.0f, 7, 0, false, 0.0f); }},
        {8, [](cGUIAnimator* x) { x->ColorFlash(0xFF0000, 0x00FF00, 0.1f, 0.0f, 8); }},
        {9, [](cGUIAnimator* x) { x->RotateAroundFromTo({0, 0}, 0.0f, 1.0f, 0.0f, 9, 0); }},
        {10, [](cGUIAnimator* x) { x->ScaleAround({0, 0}, {1, 1}, {2, 2}, 0.0f, 10, 0, 0.0f); }},
    };
    for (const Start& s : starts) {
        cImage target;
        target.Init(1, 1, nullptr, {0.0f, 0.0f}, {0.2f, 0.2f});
        // A known colour gives the zero-length flash (id 8) a colour to come back to: red 0.5.
        target.SetColor(0.5f, 0.5f, 0.5f);
        s.start(target.GetAnimator());
        g_recorded.clear();
        Frame(0.01);
        EXPECT_EQ(Count(s.id), 1) << s.id;
        EXPECT_FALSE(target.GetAnimator()->IsRunning()) << s.id;
        // Worked ends: unroll 0 to 0.5 on a height of 0.2 leaves 0.2 * (1 - 0.5) = 0.1.
        // ScaleAround takes factors, so 2 times 0.2 is 0.4, while ScaleFromTo takes the sizes
        // themselves.
        switch (s.id) {
        case 1: EXPECT_FLOAT_EQ(target.GetAlpha(), 0.25f); break;
        case 2: EXPECT_EQ(target.GetSize(), D3DXVECTOR2(0.4f, 0.4f)); break;
        case 3: EXPECT_EQ(target.GetPosition(), D3DXVECTOR2(0.5f, 0.5f)); break;
        case 4: EXPECT_FLOAT_EQ(target.GetRotation(), 1.0f); break;
        case 5: EXPECT_EQ(target.GetCornerUV(1), D3DXVECTOR2(0.25f, 0.25f)); break;
        case 6: EXPECT_FLOAT_EQ(target.GetSize().y, 0.1f); break;
        case 7: EXPECT_NEAR(target.GetPosition().x, 2.0f, 1e-5); break;
        case 8: EXPECT_FLOAT_EQ(target.GetColor().x, 0.5f); break;
        case 9: EXPECT_FLOAT_EQ(target.GetRotation(), 1.0f); break;
        case 10: EXPECT_NEAR(target.GetSize().x, 0.4f, 1e-6); break;
        }
    }
}

TEST_F(Animator, HideWhenDoneHidesAndStillPosts) {
    // With EV_GUI_HIDE_WHEN_DONE as the finish event, the image is hidden and the event is still
    // recorded.
    a->FadeAlpha(1.0f, 0.0f, 0.1f, EV_GUI_HIDE_WHEN_DONE, 0, 0.0f);
    Frame(0.2);
    EXPECT_FALSE(image.IsVisible());
    EXPECT_EQ(Count(EV_GUI_HIDE_WHEN_DONE), 1);
}

TEST_F(Animator, FinishEventsOfZeroOrLessPostNothing) {
    // Finish ids of 0 and -1 post nothing, though the zero durations still end both channels in
    // the first frame.
    a->FadeAlpha(1.0f, 0.0f, 0.0f, 0, 0, 0.0f);
    a->MoveFromTo({0, 0}, {1, 1}, 0.0f, -1, 0, false, 0.0f);
    Frame(0.01);
    EXPECT_TRUE(g_recorded.empty());
    EXPECT_FALSE(a->IsRunning());
}

TEST_F(Animator, ReplacedEffectNeverPostsItsFinishEvent) {
    a->FadeAlpha(1.0f, 0.0f, 0.2f, 301, 0, 0.0f);
    Frame(0.1);
    // Starting a second fade replaces the first part way through, so 301 is never posted.
    a->FadeAlpha(0.0f, 1.0f, 0.2f, 302, 0, 0.0f);
    FramesUntil(302, 0.05, 10);
    EXPECT_EQ(Count(301), 0);
    EXPECT_EQ(Count(302), 1);
}

TEST_F(Animator, StepIntervalAdvancesInSteps) {
    // Binary fractions, so the gathered frame times meet the interval exactly.
    a->FadeAlpha(0.0f, 1.0f, 1.0f, -1, 0, 0.0625f);
    // Calling the update directly applies the first step before any frame, at alpha 0.
    a->UpdateFade();  // the first step comes at once
    EXPECT_FLOAT_EQ(image.GetAlpha(), 0.0f);
    std::vector<float> seen;
    // Four frames of 1/64 s make one step of 0.0625. So seen[3] (elapsed 4/64) is the first to
    // show 0.0625, and seen[7] (8/64) shows 0.125.
    for (int i = 0; i < 8; ++i) {
        Frame(1.0 / 64.0);
        seen.push_back(image.GetAlpha());
    }
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(seen[static_cast<size_t>(i)], 0.0f) << i;
    EXPECT_FLOAT_EQ(seen[3], 0.0625f);
    for (int i = 4; i < 7; ++i) EXPECT_FLOAT_EQ(seen[static_cast<size_t>(i)], 0.0625f) << i;
    EXPECT_FLOAT_EQ(seen[7], 0.125f);
}

TEST_F(Animator, KeyframedScaleOvershootsAndEndsOnTheTarget) {
    image.SetSize(0.1f, 0.1f);
    // Factors 0.1 to 1 of the current 0.1 width give sizes 0.01 to 0.1 over 0.3 s.
    a->ScaleAround({0.0f, 0.0f}, {0.1f, 0.1f}, {1.0f, 1.0f}, 0.3f, 303, 0, 0.0f);
    // Twelve keyframes, 0.1 to 1.1 and then 1.0, each a fraction of the way from the from size to
    // the to size. The 1.1 is the overshoot.
    for (int k = 1; k <= 11; ++k) a->AddScaleKeyframe(0.1f * static_cast<float>(k));
    a->AddScaleKeyframe(1.0f);
    a->UpdateScaleAround();
    // Below 1/12 the first segment is extended back to 0: the from size.
    EXPECT_NEAR(image.GetSize().x, 0.01f, 1e-6);
    float largest = 0.0f;
    // Up to 40 frames of 0.01 s, past the 0.3 s duration. The 2e-3 tolerance below allows for
    // frames that miss the peak keyframe's exact time.
    for (int i = 0; i < 40 && Count(303) == 0; ++i) {
        Frame(0.01);
        largest = std::max(largest, image.GetSize().x);
    }
    EXPECT_EQ(Count(303), 1);
    // 1.1 of the way from 0.01 to 0.1.
    EXPECT_NEAR(largest, 0.01f + 1.1f * 0.09f, 2e-3);
    EXPECT_FLOAT_EQ(image.GetSize().x, 0.1f);
}

TEST_F(Animator, ScaleKeepsTheCentreAndScaleAroundMovesIt) {
    image.SetPosition({0.0f, 0.0f});
    image.SetSize(0.2f, 0.2f);
    // With position (0,0) and size 0.2 the centre is (0.1, -0.1), y going down. Doubling with a
    // zero duration keeps that centre and makes the size 0.4.
    a->ScaleBy({2.0f, 2.0f}, 0.0f, -1, 0, 0.0f);
    a->UpdateScale();
    EXPECT_EQ(image.GetSize(), D3DXVECTOR2(0.4f, 0.4f));
    EXPECT_NEAR(image.GetCenter().x, 0.1f, 1e-6);
    EXPECT_NEAR(image.GetCenter().y, -0.1f, 1e-6);
    // About the origin, factor 2 of the current 0.4 gives 0.8. The centre's distance from the
    // pivot doubles, to (0.2, -0.2).
    a->ScaleAround({0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, 0.0f, -1, 0, 0.0f);
    a->UpdateScaleAround();
    EXPECT_NEAR(image.GetCenter().x, 0.2f, 1e-6);
    EXPECT_NEAR(image.GetCenter().y, -0.2f, 1e-6);
    EXPECT_NEAR(image.GetSize().x, 0.8f, 1e-6);
}

// What a look at the frame reads of a running channel: the value its run starts and ends at, and
// whether its curve comes back on the way (a pulse, a flicker, a bob) or goes one way (an overshoot
// that settles on the end is one way). The end read is where the run does end.
TEST_F(Animator, SpansGiveTheRunsEndsAndWhetherItComesBack) {
    // One run to look at: its start, the values its span should report, and the finish event used
    // where the run is played out.
    struct Case {
        const char* what;
        std::function<void(cGUIAnimator*)> start;
        float from, to;  // the fade's alpha, the scale's width or the move's x
        bool comesBack;
        int finish = -1;  // the run's finish event, where it is run to its end
    };
    // The flickering fade starts at (cos 0 + 1 + sin 0 + 1) / 4 = 0.75 of the way from 0 to 1. The
    // up-and-down and triangle fades end where they began.
    const Case fades[] = {
        {"a linear fade", [](cGUIAnimator* x) { x->FadeAlpha(0.2f, 0.8f, 1.0f, -1, 0, 0.0f); }, 0.2f, 0.8f, false},
        {"an up-and-down fade", [](cGUIAnimator* x) { x->FadeAlpha(1.0f, 0.0f, 1.0f, -1, 4, 0.0f); }, 1.0f, 1.0f, true},
        {"a triangle fade", [](cGUIAnimator* x) { x->FadeAlpha(0.0f, 1.0f, 1.0f, -1, EASE_TRIANGLE, 0.0f); }, 0.0f, 0.0f, true},
        {"a flickering fade", [](cGUIAnimator* x) { x->FadeAlpha(0.0f, 1.0f, 1.0f, -1, 3, 0.0f); }, 0.75f, (std::cos(400.0f) + 1 + std::sin(600.0f) + 1) / 4, true},
    };
    for (const Case& k : fades) {
        SCOPED_TRACE(k.what);
        k.start(a);
        float from = 0.0f, to = 0.0f;
        bool back = false;
        // ASSERT stops the case when nothing is reported, so the checks below never read unset
        // outputs.
        ASSERT_TRUE(a->FadeSpan(&from, &to, &back));
        EXPECT_NEAR(from, k.from, 1e-4);
        EXPECT_NEAR(to, k.to, 1e-4);
        EXPECT_EQ(back, k.comesBack);
        // Stopping clears the channel before the next case starts its fade.
        a->StopAll();
    }
    // The pop passes 1.1 but settles on its end, so it does not count as coming back. The pulse
    // (easing 5) ends on its from width.
    const Case scales[] = {
        {"a pop that overshoots", [](cGUIAnimator* x) {
             x->ScaleFromTo({0.1f, 0.1f}, {0.3f, 0.3f}, 1.0f, 306, 0, 0.0f);
             for (float f : {0.5f, 1.0f, 1.1f, 1.0f}) x->AddScaleKeyframe(f);
         }, 0.1f, 0.3f, false, 306},
        {"a pulse", [](cGUIAnimator* x) { x->ScaleFromTo({0.1f, 0.1f}, {0.3f, 0.3f}, 1.0f, 307, 5, 0.0f); }, 0.1f, 0.1f, true, 307},
    };
    for (const Case& k : scales) {
        SCOPED_TRACE(k.what);
        k.start(a);
        D3DXVECTOR2 size[2], centre[2];
        bool aboutPoint = true, back = false;
        ASSERT_TRUE(a->ScaleSpan(size, centre, &aboutPoint, &back));
        EXPECT_FALSE(aboutPoint);
        EXPECT_NEAR(size[0].x, k.from, 1e-4);
        EXPECT_NEAR(size[1].x, k.to, 1e-4);
        EXPECT_EQ(back, k.comesBack);
        // The run is played to its finish and the width compared with the span's end. No stop is
        // needed because the run has ended.
        EXPECT_GT(FramesUntil(k.finish, 0.05, 40), 0);
        EXPECT_NEAR(image.GetSize().x, k.to, 1e-4);
    }
    // The live point is moved to 2 after the move starts, so the span must report where the point
    // is now, not where it was at the start.
    D3DXVECTOR2 live(1.0f, 0.0f);
    const Case moves[] = {
        {"a flight", [](cGUIAnimator* x) { x->MoveFromTo({0.0f, 0.0f}, {1.0f, 0.0f}, 1.0f, -1, EASE_QUAD_IN_OUT_B, true, 0.0f); }, 0.0f, 1.0f, false},
        {"a bob", [](cGUIAnimator* x) { x->MoveFromTo({-1.0f, 0.0f}, {1.0f, 0.0f}, 10000.0f, -1, EASE_SINE_FAST, true, 0.0f); }, 0.0f, std::sin(50000.0f), true},
        {"towards a live point", [&](cGUIAnimator* x) {
             x->MoveTowards({0.0f, 0.0f}, &live, 1.0f, -1, 0, true, 0.0f);
             live = D3DXVECTOR2(2.0f, 0.0f);
         }, 0.0f, 2.0f, false},
    };
    for (const Case& k : moves) {
        SCOPED_TRACE(k.what);
        k.start(a);
        D3DXVECTOR2 from, to;
        bool byCentre = false, back = false;
        ASSERT_TRUE(a->MoveSpan(&from, &to, &byCentre, &back));
        EXPECT_TRUE(byCentre);
        EXPECT_NEAR(from.x, k.from, 1e-4);
        // Looser than the from check: 2e-3.
        EXPECT_NEAR(to.x, k.to, 2e-3);
        EXPECT_EQ(back, k.comesBack);
        a->StopAll();
    }
    // Nothing runs: nothing is read.
    float alpha = 0.0f;
    bool back = false;
    // With nothing running, every span returns false.
    EXPECT_FALSE(a->FadeSpan(&alpha, &alpha, &back));
    D3DXVECTOR2 two[2], point;
    EXPECT_FALSE(a->ScaleSpan(two, two, &back, &back));
    EXPECT_FALSE(a->MoveSpan(&point, &point, &back, &back));
}

TEST_F(Animator, MoveByCentreAndMoveBy) {
    // Moving by the centre starts from a centre x of 0.1. Half of the 1 shift at 0.25 of 0.5 s
    // gives 0.35, and the end is 0.6.
    a->MoveBy({1.0f, 0.0f}, 0.5f, 304, 0, true, 0.0f);
    Frame(0.25);
    EXPECT_NEAR(image.GetCenter().x, 0.1f + 0.25f, 1e-5);
    Frame(0.25);
    EXPECT_NEAR(image.GetCenter().x, 0.6f, 1e-5);
    EXPECT_EQ(Count(304), 1);
}

TEST_F(Animator, MoveTowardsFollowsTheLivePointUntilItIsForgotten) {
    D3DXVECTOR2 target(1.0f, 0.0f);
    a->MoveTowards({0.0f, 0.0f}, &target, 1.0f, -1, 0, false, 0.0f);
    // Halfway through 1 s towards x 1 gives 0.5.
    Frame(0.5);
    EXPECT_NEAR(image.GetPosition().x, 0.5f, 1e-5);
    target = D3DXVECTOR2(2.0f, 0.0f);
    // The point moved to 2, and 0.75 of the way from 0 gives 1.5. The position is worked out each
    // frame from the current point.
    Frame(0.25);
    EXPECT_NEAR(image.GetPosition().x, 1.5f, 1e-5);
    // After forgetting, the last value read (2) is kept and the later write of 100 has no effect.
    cGUIAnimator::ForgetLiveTarget(&target);
    target = D3DXVECTOR2(100.0f, 0.0f);  // no longer read
    Frame(0.25);
    EXPECT_NEAR(image.GetPosition().x, 2.0f, 1e-5);
    // The cursor's position is a Point2.
    Point2 cursor{0.0f, 1.0f};
    // The overload taking a Point2, applied at once by the zero duration and the direct update.
    a->MoveTowards({0.0f, 0.0f}, &cursor, 0.0f, -1, 0, false, 0.0f);
    a->UpdateMove();
    EXPECT_EQ(image.GetPosition(), D3DXVECTOR2(0.0f, 1.0f));
}

TEST_F(Animator, RouteMovesAlongTheSampledPath) {
    cRoute route;
    for (int i = 0; i < 4; ++i) route.AddControlPoint(Point2{static_cast<float>(i), 0.0f});
    route.Rebuild();
    // Moved by the centre: x 1.5 halfway and 2.0 at the end.
    a->MoveAlongRoute(&route, 1.0f, 305, 0, true, 0.0f);
    Frame(0.5);
    EXPECT_NEAR(image.GetCenter().x, 1.5f, 1e-5);
    Frame(0.5);
    EXPECT_NEAR(image.GetCenter().x, 2.0f, 1e-5);
    EXPECT_EQ(Count(305), 1);
    // Starting a straight move stops the route.
    a->MoveAlongRoute(&route, 1.0f, 306, 0, true, 0.0f);
    // The straight move replaces the route, so 306 is never posted even after 2 s.
    a->MoveFromTo({0, 0}, {0, 0}, 1.0f, -1, 0, false, 0.0f);
    Frame(2.0);
    EXPECT_EQ(Count(306), 0);
}

TEST_F(Animator, PivotRotationWithEasing2SwingsUntilStopped) {
    // Pivot easing 2 is sin(elapsed) squared, which never ends. Over 4 s it swings from 0 past 1
    // (near 1.57 s) and back, so both bounds below are reached.
    a->RotateAroundFromTo({0.0f, 0.0f}, 0.0f, 1.0f, 0.5f, 307, 2);
    a->UpdateRotateAround();
    float low = 10.0f, high = -10.0f;
    for (int i = 0; i < 400; ++i) {
        Frame(0.01);
        low = std::min(low, image.GetRotation());
        high = std::max(high, image.GetRotation());
    }
    EXPECT_EQ(Count(307), 0);
    EXPECT_TRUE(a->IsRunning());
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    a->StopAll();
    EXPECT_FALSE(a->IsRunning());
}

TEST_F(Animator, RotateByStartsFromTheCurrentAngle) {
    image.SetRotation(0.5f);
    // The rotation is added to the current 0.5, giving 0.75.
    a->RotateBy(0.25f, 0.0f, -1, 0);
    a->UpdateRotate();
    EXPECT_FLOAT_EQ(image.GetRotation(), 0.75f);
}

TEST_F(Animator, ColourFlashAlternatesThenRestores) {
    image.SetColor(0.2f, 0.4f, 0.6f);
    // Red then blue, switching every 0.2 s for 1 s. At 0.1 s it shows red, at 0.3 s blue, at 0.5 s
    // red, and the finish brings back 0.2, 0.4, 0.6. The top byte of each ARGB is full alpha.
    a->ColorFlash(0xFF0000, 0x0000FF, 0.2f, 1.0f, 308);
    Frame(0.1);
    EXPECT_EQ(image.GetColorARGB(), 0xFFFF0000u);
    Frame(0.2);
    EXPECT_EQ(image.GetColorARGB(), 0xFF0000FFu);
    Frame(0.2);
    EXPECT_EQ(image.GetColorARGB(), 0xFFFF0000u);
    FramesUntil(308, 0.2, 10);
    EXPECT_EQ(Count(308), 1);
    EXPECT_FLOAT_EQ(image.GetColor().x, 0.2f);
    EXPECT_FLOAT_EQ(image.GetColor().y, 0.4f);
    EXPECT_FLOAT_EQ(image.GetColor().z, 0.6f);
    // A half period of 0 stays on the first colour instead of dividing by zero.
    a->ColorFlash(0x00FF00, 0x0000FF, 0.0f, 1.0f, -1);
    Frame(0.3);
    EXPECT_EQ(image.GetColorARGB(), 0xFF00FF00u);
}

TEST_F(Animator, UnrollCropsFromTheTopKeepingTheBottomEdge) {
    image.SetPosition({0.0f, 0.0f});
    image.SetSize(0.2f, 0.4f);
    // The height left is the start height times (1 - value). At 0.5 s the value is 0.25, leaving
    // 0.4 * 0.75 = 0.3 with the bottom edge kept at -0.4. The top UVs move to 0.25.
    a->Unroll(0.0f, 0.5f, 1.0f, 309, 0);
    Frame(0.5);
    EXPECT_NEAR(image.GetSize().y, 0.3f, 1e-5);
    EXPECT_NEAR(image.GetPosition().y - image.GetSize().y, -0.4f, 1e-5);
    EXPECT_NEAR(image.GetCornerUV(1).y, 0.25f, 1e-5);
    EXPECT_NEAR(image.GetCornerUV(3).y, 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(image.GetCornerUV(3).x, 1.0f);
    Frame(0.5);
    EXPECT_NEAR(image.GetSize().y, 0.2f, 1e-5);
    EXPECT_NEAR(image.GetPosition().y, -0.2f, 1e-5);
    EXPECT_EQ(Count(309), 1);
}

TEST_F(Animator, TextureScrollZoomAndFlips) {
    // A speed of (1, 0.5) for 0.25 s. After 0.1 s corner 1 is at x 0.1 and corner 0 at y 1.05.
    a->ScrollUV({1.0f, 0.5f}, 0.25f, 310);
    Frame(0.1);
    EXPECT_NEAR(image.GetCornerUV(1).x, 0.1f, 1e-5);
    EXPECT_NEAR(image.GetCornerUV(0).y, 1.05f, 1e-5);
    Frame(0.1);
    Frame(0.1);  // elapsed 0.3 > 0.25: the last shift, then the end
    EXPECT_EQ(Count(310), 1);
    EXPECT_NEAR(image.GetCornerUV(1).x, 0.3f, 1e-5);
    a->ResetUV();
    EXPECT_EQ(image.GetCornerUV(0), D3DXVECTOR2(0, 1));
    // Zooming by (0.2, 0.1) brings the corners in by half of that at 0.5 s: 0.1 and 0.05 at one
    // corner, 0.9 and 0.95 at the opposite one.
    a->ZoomUV({0.2f, 0.1f}, 1.0f, -1, 0, 0.0f);
    Frame(0.5);
    EXPECT_NEAR(image.GetCornerUV(1).x, 0.1f, 1e-5);
    EXPECT_NEAR(image.GetCornerUV(1).y, 0.05f, 1e-5);
    EXPECT_NEAR(image.GetCornerUV(2).x, 0.9f, 1e-5);
    EXPECT_NEAR(image.GetCornerUV(2).y, 0.95f, 1e-5);
    a->StopAll();
    a->ResetUV();
    a->FlipHorizontal();
    EXPECT_EQ(image.GetCornerUV(0), D3DXVECTOR2(1, 1));
    EXPECT_EQ(image.GetCornerUV(1), D3DXVECTOR2(1, 0));
    // Two horizontal flips cancel, so only the vertical flip shows.
    a->FlipHorizontal();
    a->FlipVertical();
    EXPECT_EQ(image.GetCornerUV(0), D3DXVECTOR2(0, 0));
    EXPECT_EQ(image.GetCornerUV(3), D3DXVECTOR2(1, 1));
}

TEST_F(Animator, StopAllLeavesTheStateAndPostsNothing) {
    a->FadeAlpha(1.0f, 0.0f, 1.0f, 311, 0, 0.0f);
    a->MoveFromTo({0, 0}, {1, 0}, 1.0f, 312, 0, false, 0.0f);
    Frame(0.5);
    // Stopped halfway: the values stay where they are and neither finish is posted.
    a->StopAll();
    const float alpha = image.GetAlpha();
    const D3DXVECTOR2 position = image.GetPosition();
    Frame(1.0);
    EXPECT_TRUE(g_recorded.empty());
    EXPECT_FLOAT_EQ(image.GetAlpha(), alpha);
    EXPECT_EQ(image.GetPosition(), position);
}

TEST_F(Animator, InactiveAnimatorIsNotRunByTheManager) {
    a->FadeAlpha(1.0f, 0.0f, 0.1f, 313, 0, 0.0f);
    // An inactive animator is skipped by the manager. Once active again, its overdue fade finishes
    // in the next frame.
    a->SetActive(false);
    Frame(0.2);
    EXPECT_EQ(Count(313), 0);
    a->SetActive(true);
    Frame(0.01);
    EXPECT_EQ(Count(313), 1);
}

TEST_F(Animator, EffectsWithoutTargetDoNothing) {
    // An animator on no component: none of its effects start and nothing is recorded.
    cGUIAnimator loose;
    loose.FadeAlpha(1.0f, 0.0f, 0.0f, 314, 0, 0.0f);
    loose.Typewrite(0.1f, 315, 0);
    loose.ResetUV();
    Frame(0.01);
    EXPECT_FALSE(loose.IsRunning());
    EXPECT_TRUE(g_recorded.empty());
}

TEST_F(Animator, TypewriterRevealsCharacterByCharacter) {
    cText text;
    text.Init(1, 1, nullptr, 0, {0, 0}, {0.5f, 0.1f}, L"abcd");
    cGUIAnimator* t = text.GetAnimator();
    // Starting the reveal empties the text, and the first update still shows nothing.
    t->Typewrite(0.1f, 316, 0);
    EXPECT_STREQ(text.GetText(), L"");
    t->UpdateTypewrite();
    EXPECT_STREQ(text.GetText(), L"");
    Frame(0.1);
    EXPECT_STREQ(text.GetText(), L"a");
    Frame(0.05);  // below the seconds per character: no step
    EXPECT_STREQ(text.GetText(), L"a");
    // The two frames of 0.05 s add up to the 0.1 s per character, so the second character shows.
    Frame(0.05);
    EXPECT_STREQ(text.GetText(), L"ab");
    FramesUntil(316, 0.1, 10);
    EXPECT_STREQ(text.GetText(), L"abcd");
    EXPECT_EQ(Count(316), 1);
}

TEST_F(Animator, TypewriterStopsWhenTheTextIsReplaced) {
    cText text;
    text.Init(1, 1, nullptr, 0, {0, 0}, {0.5f, 0.1f}, L"a long line of text");
    cGUIAnimator* t = text.GetAnimator();
    t->Typewrite(0.05f, 317, 0);
    Frame(0.1);
    // The owner replaces the text (the old buffer is gone): the reveal must not write into it.
    text.SetText(L"x");
    for (int i = 0; i < 40; ++i) Frame(0.05);
    EXPECT_STREQ(text.GetText(), L"x");
    EXPECT_FALSE(t->IsRunning());
    EXPECT_EQ(Count(317), 0);
    // An empty text ends at the first step.
    text.SetText(nullptr);
    t->Typewrite(0.05f, 318, 0);
    Frame(0.01);
    EXPECT_EQ(Count(318), 1);
}

}  // namespace
