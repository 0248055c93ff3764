// The pop-in opening and the shrinking close of a dialog: pivot, sizes, fade, finish event, which
// components a tag selects, what running effects survive, and menus with nothing to animate.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/GuiTest.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cImage.h"
#include "game/frontend/menuAnimations.h"

using namespace guitest;

namespace {

constexpr int kMenu = 880001;
// Never created by any test, so the open and close calls on this id find no menu; the
// nothing-to-animate test expects a log line for it.
constexpr int kNoMenu = 880002;
// Passed as the finish event of every animation; tests count it among the recorded events to tell
// when the animation has ended.
constexpr int kFinish = 880010;
// Tolerance for every size, centre and alpha comparison below.
constexpr float kEps = 1e-4f;

using Operation = void (*)(int, int, int, int);

// Where a component stood and how big it was before an animation, so later checks compare against
// those values.
struct Placed {
    D3DXVECTOR2 centre;
    D3DXVECTOR2 size;
};

// Each test starts with the menu kMenu fetched in SetUp and fills it through Add or Dialog.
class MenuAnimation : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        menu = Menu(kMenu);
        ASSERT_NE(menu, nullptr);
    }

    // Adds a tagged image to the current menu; the default size is 0.2 by 0.1.
    iGUIComponent* Add(int tag, D3DXVECTOR2 position, D3DXVECTOR2 size = {0.2f, 0.1f}) {
        auto* image = new cImage();
        image->Init(1, menu->GetComponentCount() + 1, nullptr, position, size);
        image->SetTag(tag);
        menu->AddComponent(image);
        return image;
    }

    // Three components apart from each other, the first carrying the given tag.
    std::vector<iGUIComponent*> Dialog(const std::vector<int>& tags) {
        std::vector<iGUIComponent*> all;
        // Component i is centred at (-0.5 + 0.3i, 0.2 - 0.15i) and is 0.2 + 0.05i wide; for
        // example, i = 2 gives centre (0.1, -0.1) and width 0.3.
        for (size_t i = 0; i < tags.size(); ++i)
            all.push_back(Add(tags[i], {-0.5f + 0.3f * static_cast<float>(i), 0.2f - 0.15f * static_cast<float>(i)},
                              {0.2f + 0.05f * static_cast<float>(i), 0.1f}));
        return all;
    }

    // Copies the centre and size of each component, in order, before an animation changes them.
    static std::vector<Placed> Snapshot(const std::vector<iGUIComponent*>& components) {
        std::vector<Placed> out;
        for (iGUIComponent* c : components) out.push_back({c->GetCenter(), c->GetSize()});
        return out;
    }

    // Frames of 0.01 s until the finish event arrives; the seconds it took, or -1.
    double SecondsUntilFinish(int limitFrames = 200) {
        // Counting starts at frame 1, so a finish seen in the first frame returns 0.01; the
        // default limit of 200 frames gives up after 2 s.
        for (int frame = 1; frame <= limitFrames; ++frame) {
            Frame(0.01);
            if (Count(kFinish) > 0) return frame * 0.01;
        }
        return -1.0;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(0.01);
    }

    // The component stands at `factor` of its old size, its centre pulled towards `pivot` by that factor.
    static void ExpectScaledAbout(const iGUIComponent* c, const Placed& old, D3DXVECTOR2 pivot, float factor) {
        auto* component = const_cast<iGUIComponent*>(c);
        EXPECT_NEAR(component->GetSize().x, old.size.x * factor, kEps);
        EXPECT_NEAR(component->GetSize().y, old.size.y * factor, kEps);
        // Worked example with pivot (-0.5, 0.2), old centre (-0.2, 0.05) and factor 0.1: x = -0.5
        // + 0.3 * 0.1 = -0.47 and y = 0.2 - 0.15 * 0.1 = 0.185.
        EXPECT_NEAR(component->GetCenter().x, pivot.x + (old.centre.x - pivot.x) * factor, kEps);
        EXPECT_NEAR(component->GetCenter().y, pivot.y + (old.centre.y - pivot.y) * factor, kEps);
    }

    // Also checks alpha, which defaults to fully opaque, so a component left out of an animation
    // must also be unfaded.
    static void ExpectUnchanged(iGUIComponent* c, const Placed& old, float alpha = 1.0f) {
        EXPECT_NEAR(c->GetSize().x, old.size.x, kEps);
        EXPECT_NEAR(c->GetSize().y, old.size.y, kEps);
        EXPECT_NEAR(c->GetCenter().x, old.centre.x, kEps);
        EXPECT_NEAR(c->GetCenter().y, old.centre.y, kEps);
        EXPECT_NEAR(c->GetAlpha(), alpha, kEps);
    }

    // Reassigned whenever a test deletes and rebuilds kMenu, because the old pointer belongs to
    // the deleted menu.
    cGUIMenu* menu = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Close

TEST_F(MenuAnimation, CloseGathersEveryComponentAboutTheFirstCentreAndFadesIt) {
    const std::vector<iGUIComponent*> dialog = Dialog({-1, 4, 9});
    const std::vector<Placed> old = Snapshot(dialog);
    const D3DXVECTOR2 pivot = old[0].centre;

    // A tag of -1 selects every component, as the first row of kTagCases shows.
    CloseMenuAnimated(kMenu, 2, kFinish, -1);

    // Nothing moves before the next animator update.
    for (size_t i = 0; i < dialog.size(); ++i) ExpectUnchanged(dialog[i], old[i]);
    EXPECT_EQ(Ids(), std::vector<int>{EV_CLICK_RATE_RESET});

    // The scale steps every 0.04 s from the first update (0.01, 0.05, ..., 0.29, 0.33): at 100
    // frames a second the first step at or after 0.3 s is the one at 0.33 s.
    EXPECT_NEAR(SecondsUntilFinish(), 0.33, 1e-9);
    for (size_t i = 0; i < dialog.size(); ++i) {
        SCOPED_TRACE(i);
        // At the end of the close every component is at a tenth of its size about the first
        // component's centre and fully transparent.
        ExpectScaledAbout(dialog[i], old[i], pivot, 0.1f);
        EXPECT_FLOAT_EQ(dialog[i]->GetAlpha(), 0.0f);
    }
    // Thirty more frames show the finish event is posted only once; its data is the first
    // component's animator.
    Frames(30);
    const std::vector<RecordedEvent> expected = {{EV_CLICK_RATE_RESET, nullptr, -1},
                                                 {kFinish, dialog[0]->GetAnimator(), -1}};
    EXPECT_EQ(g_recorded, expected);
}

TEST_F(MenuAnimation, CloseSwellsBeforeItShrinks) {
    const std::vector<iGUIComponent*> dialog = Dialog({-1, -1});
    const float width = dialog[1]->GetSize().x;
    CloseMenuAnimated(kMenu, 2, kFinish, -1);
    float widest = 0.0f;
    // The bound on widest only ends the loop if sizes run away; normally it ends on the finish
    // event.
    while (Count(kFinish) == 0 && widest < 10.0f) {
        Frame(0.01);
        widest = std::max(widest, dialog[1]->GetSize().x);
    }
    // The peak of 1/0.9 falls between two steps of 0.04 s, so the sampled swell stays a little below it.
    EXPECT_GT(widest, width * 1.05f);
    EXPECT_LT(widest, width / 0.9f + kEps);
}

struct TagCase {
    int tag;
    // Per component after the first (tagged 7, -1, 3): whether it is animated.
    bool animated[3];
};

// Tag 7 animates the components tagged 7 and -1 but not the one tagged 3; tag 0 matches none of
// them, so only the untagged one moves.
const TagCase kTagCases[] = {
    {-1, {true, true, true}},
    {7, {true, true, false}},
    {3, {false, true, true}},
    {0, {false, true, false}},
};

TEST_F(MenuAnimation, CloseTagSelectsTheMatchingAndUntaggedComponents) {
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(c.tag);
        // The menu is rebuilt for each case so every case starts with four fresh, unanimated
        // components.
        gui->DeleteMenu(kMenu);
        menu = Menu(kMenu);
        // The first component closes whatever its tag.
        const std::vector<iGUIComponent*> dialog = Dialog({5, 7, -1, 3});
        const std::vector<Placed> old = Snapshot(dialog);
        CloseMenuAnimated(kMenu, 2, kFinish, c.tag);
        // Forty frames (0.4 s) run past the 0.33 s at which a close finishes.
        Frames(40);
        ExpectScaledAbout(dialog[0], old[0], old[0].centre, 0.1f);
        EXPECT_FLOAT_EQ(dialog[0]->GetAlpha(), 0.0f);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            if (c.animated[i]) {
                ExpectScaledAbout(dialog[i + 1], old[i + 1], old[0].centre, 0.1f);
                EXPECT_FLOAT_EQ(dialog[i + 1]->GetAlpha(), 0.0f);
            } else {
                ExpectUnchanged(dialog[i + 1], old[i + 1]);
            }
        }
    }
}

struct RotationCase {
    int tag;
    bool othersKeepRotating;
};

// Only with tag -1 does the close stop the rotations on the components after the first; with tag 0
// or 7 they keep turning while they shrink and fade.
TEST_F(MenuAnimation, CloseStopsRunningEffectsOnlyForEveryComponentButTheFirstWithNegativeTag) {
    const RotationCase cases[] = {{-1, false}, {0, true}, {7, true}};
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.tag);
        gui->DeleteMenu(kMenu);
        menu = Menu(kMenu);
        const std::vector<iGUIComponent*> dialog = Dialog({-1, -1, -1});
        // Each component gets a rotation that is two frames under way before the close starts.
        for (iGUIComponent* component : dialog) component->GetAnimator()->RotateFromTo(0.0f, 1.0f, 100.0f, -1, 0);
        Frames(2);
        CloseMenuAnimated(kMenu, 2, kFinish, c.tag);
        // The baseline is sampled one frame after the close, so any stop the close makes is
        // already in effect.
        Frame(0.01);
        std::vector<float> before;
        for (iGUIComponent* component : dialog) before.push_back(component->GetRotation());
        Frames(40);
        // The first component always keeps what it runs on other channels.
        EXPECT_GT(dialog[0]->GetRotation(), before[0]);
        for (size_t i = 1; i < dialog.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.othersKeepRotating) EXPECT_GT(dialog[i]->GetRotation(), before[i]);
            else EXPECT_FLOAT_EQ(dialog[i]->GetRotation(), before[i]);
            // Every one of them closes all the same.
            EXPECT_FLOAT_EQ(dialog[i]->GetAlpha(), 0.0f);
        }
    }
}

TEST_F(MenuAnimation, CloseOfASingleComponentCarriesTheFinishEvent) {
    iGUIComponent* only = Add(-1, {0.1f, 0.1f});
    const Placed old{only->GetCenter(), only->GetSize()};
    CloseMenuAnimated(kMenu, 2, kFinish, -1);
    EXPECT_GT(SecondsUntilFinish(), 0.0);
    ExpectScaledAbout(only, old, old.centre, 0.1f);
    EXPECT_FLOAT_EQ(only->GetAlpha(), 0.0f);
    // With only one component, that component's animator is the data of the finish event.
    EXPECT_EQ(g_recorded.back(), (RecordedEvent{kFinish, only->GetAnimator(), -1}));
}

// ---------------------------------------------------------------------------------------------
// Both: nothing to animate

struct NothingCase {
    const char* name;
    Operation operation;
    int menuId;
    bool logged;
};

TEST_F(MenuAnimation, EmptyOrMissingMenuOnlyResetsTheClickRate) {
    const NothingCase cases[] = {
        {"close empty", CloseMenuAnimated, kMenu, false},
        {"open empty", OpenMenuAnimated, kMenu, false},
        {"close missing", CloseMenuAnimated, kNoMenu, true},
        {"open missing", OpenMenuAnimated, kNoMenu, true},
    };
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the recorded events and notes the current log length, so only its own
        // event and log lines are checked.
        twtest::ClearRecordedEvents();
        const size_t logLines = LogLines().size();
        c.operation(c.menuId, 2, kFinish, -1);
        Frames(60);
        EXPECT_EQ(g_recorded, (std::vector<RecordedEvent>{{EV_CLICK_RATE_RESET, nullptr, -1}}));
        const std::vector<std::string> lines = LogLines();
        // Only the log lines added by this case are searched for a mention of menuAnimations.
        const bool reported = std::any_of(lines.begin() + static_cast<long>(logLines), lines.end(),
                                          [](const std::string& l) { return l.find("menuAnimations") != std::string::npos; });
        EXPECT_EQ(reported, c.logged);
    }
}

// ---------------------------------------------------------------------------------------------
// Open

TEST_F(MenuAnimation, OpenPopsEveryComponentFromATenthAboutTheFirstCentre) {
    const std::vector<iGUIComponent*> dialog = Dialog({-1, 4, 9});
    const std::vector<Placed> old = Snapshot(dialog);
    const D3DXVECTOR2 pivot = old[0].centre;

    OpenMenuAnimated(kMenu, 1, kFinish, -1);

    // The first step is applied at once.
    for (size_t i = 0; i < dialog.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectScaledAbout(dialog[i], old[i], pivot, 0.1f);
    }
    EXPECT_EQ(Ids(), std::vector<int>{EV_CLICK_RATE_RESET});

    float widest = 0.0f;
    double seconds = -1.0;
    // The width of dialog[2], which is 0.3 wide, is tracked until the finish frame, so the
    // expected overshoot peak is about 0.33.
    for (int frame = 1; frame <= 100 && seconds < 0.0; ++frame) {
        Frame(0.01);
        widest = std::max(widest, dialog[2]->GetSize().x);
        if (Count(kFinish) > 0) seconds = frame * 0.01;
    }
    // The finish lands within one 0.04 s step after 0.3 s.
    EXPECT_GE(seconds, 0.3 - 1e-9);
    EXPECT_LT(seconds, 0.3 + 0.04 + 1e-9);
    // A pop that overshoots by a tenth and settles on the full size.
    EXPECT_NEAR(widest, old[2].size.x * 1.1f, 0.02f);
    for (size_t i = 0; i < dialog.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectUnchanged(dialog[i], old[i]);
    }
    Frames(30);
    const std::vector<RecordedEvent> expected = {{EV_CLICK_RATE_RESET, nullptr, -1},
                                                 {kFinish, dialog[0]->GetAnimator(), -1}};
    EXPECT_EQ(g_recorded, expected);
}

TEST_F(MenuAnimation, OpenRestoresTheSavedStatesFirst) {
    const std::vector<iGUIComponent*> dialog = Dialog({-1, -1});
    // The states are saved before the close shrinks and fades the components, so the open can
    // return them to this size, place and alpha.
    for (iGUIComponent* component : dialog) component->SaveState();
    const std::vector<Placed> old = Snapshot(dialog);
    // As a close leaves them: faded out and shrunk.
    CloseMenuAnimated(kMenu, 2, -1, -1);
    Frames(40);
    ASSERT_FLOAT_EQ(dialog[1]->GetAlpha(), 0.0f);

    OpenMenuAnimated(kMenu, 1, kFinish, -1);
    EXPECT_GT(SecondsUntilFinish(), 0.0);
    for (size_t i = 0; i < dialog.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectUnchanged(dialog[i], old[i]);
    }
}

TEST_F(MenuAnimation, OpenTagSelectsTheMatchingAndUntaggedComponents) {
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(c.tag);
        gui->DeleteMenu(kMenu);
        menu = Menu(kMenu);
        const std::vector<iGUIComponent*> dialog = Dialog({5, 7, -1, 3});
        const std::vector<Placed> old = Snapshot(dialog);
        OpenMenuAnimated(kMenu, 1, kFinish, c.tag);
        // Opening applies its first step immediately, so the scaling is checked without running a
        // frame.
        ExpectScaledAbout(dialog[0], old[0], old[0].centre, 0.1f);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            if (c.animated[i]) ExpectScaledAbout(dialog[i + 1], old[i + 1], old[0].centre, 0.1f);
            else ExpectUnchanged(dialog[i + 1], old[i + 1]);
        }
    }
}

TEST_F(MenuAnimation, OpenStopsRunningEffectsOfTheComponentsItAnimates) {
    // The first component (tagged 5) is always animated, the second matches tag 7, and the third
    // (tagged 3) is not selected.
    const std::vector<iGUIComponent*> dialog = Dialog({5, 7, 3});
    for (iGUIComponent* component : dialog) component->GetAnimator()->RotateFromTo(0.0f, 1.0f, 100.0f, -1, 0);
    Frames(2);
    OpenMenuAnimated(kMenu, 1, kFinish, 7);
    Frame(0.01);
    std::vector<float> before;
    for (iGUIComponent* component : dialog) before.push_back(component->GetRotation());
    Frames(10);
    EXPECT_FLOAT_EQ(dialog[0]->GetRotation(), before[0]);
    EXPECT_FLOAT_EQ(dialog[1]->GetRotation(), before[1]);
    // Not selected by the tag: left running.
    EXPECT_GT(dialog[2]->GetRotation(), before[2]);
}

}  // namespace
