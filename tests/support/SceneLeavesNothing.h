#pragma once
// What every "the scene leaves nothing behind" test checks, whatever scene classes it runs over: a
// never-loaded scene unregistered, the housekeeping any scene may leave to its kit (an own delayed
// post, input blocked, the HUD panel off, a zoom), the leave as a switch does it, and what 60 s of
// frames after it must show. A record with hostile entries for the re-entry checks.
//
// Use:   class MyScenesLeaveNothing : public twtest::cSceneLeaveTest {};
//        AddBoundsProbe(); const int menus = gui->GetMenuCount(); Enter(...); ...;
//        LeaveKitUndone(scene.Kit()); LeaveAsASwitchDoes(); ExpectNothingLeft(menus, myMenus, mySounds);
// or, for a suite over cases (each a struct with a `name`) on both HUDs:
//        class MySceneLeavesNothing : public twtest::cSceneLeaveSuite<MyCase, cMyScene> {...};
//        TW_LEAVE_SUITE(Prefix, MySceneLeavesNothing, ::testing::ValuesIn(kMyCases));
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "game/play/SceneIds.h"
#include "support/cSceneHarness.h"

class cGameProgress;
class cGUIAnimator;
class cHiddenObject;
class cHiddenObjectManager;
class cSceneKit;
class iCartridge;

namespace twtest {

// A full-screen spot under everything, clicked to learn whether the input bounds are whole again.
constexpr int MENU_BOUNDS_PROBE = 909460;
constexpr int EV_BOUNDS_PROBE = 909461;
// An id a scene posts to itself, far enough ahead to be waiting when it leaves.
constexpr int EV_OWN_PROBE = SCENE_LOCAL_ID_FIRST + 77;
// What may still arrive after a scene left: the HUD's tick, the ends of its own fades that hide its
// panels' texts and of a used item's shrink (never from an animator of the scene's components), the
// last step of its bonus-hint effect, and the cursor faded in again.
extern const int kAfterLeaveEvents[5];

class cSceneLeaveTest : public cSceneHarness {
protected:
    // Unregistered twice without a Load: no menu, no event, no error line, and the HUD's zoom is not
    // its to reset.
    void ExpectUnregisterHarmless(iCartridge& scene);
    // The bounds probe's menu, built before the scene enters (so it counts among the menus before).
    void AddBoundsProbe();
    // What any scene may leave its kit to undo.
    void LeaveKitUndone(cSceneKit& kit);
    // The scene leaves as in a switch: unregistered, then the HUD deactivated. The animators of the
    // components of its menus are noted first.
    void LeaveAsASwitchDoes(std::span<const int> menus = {});
    // 60 s of frames after the leave: only kAfterLeaveEvents arrive (none from a noted animator), at
    // least the HUD's tick each second, none of the scene's menus stays, the menu count is as before
    // it entered, the zoom is off, the HUD panel on, each sound unloaded and a click reaches the
    // whole screen again.
    void ExpectNothingLeft(int menusBefore, std::span<const int> menus, std::span<const int> sounds);
    // Every fade-out of the cursor recorded so far was followed by a fade-in.
    ::testing::AssertionResult CursorFadedIn() const;
    // Entries out of every range, doubled and mismatched in length; only the sign bit in the words.
    static void MakeHostile(cGameProgress& record);

    // The whole leave after the scene has entered and started what runs: its kit's housekeeping left
    // undone, the switch's leave, then ExpectNothingLeft and the cursor faded in again.
    void ExpectItLeavesNothing(cSceneKit& kit, int menusBefore, std::span<const int> menus,
                               std::span<const int> sounds);

    // A find started and still on its way to the panel: the first object asked for, or the next one
    // that `skip` lets through; its id, -1 when none is left.
    int StartFind(cHiddenObjectManager& manager, const std::function<bool(const cHiddenObject&)>& skip = {});
    // Every object asked for found, each flight to its end.
    void FindAll(cHiddenObjectManager& manager);
    // What a hostile record must not break: each object asked for once, each with its component.
    void ExpectEachObjectOnceWithItsComponent(cHiddenObjectManager& manager);

private:
    std::vector<const cGUIAnimator*> m_sceneAnimators;
};

// A leave suite: a scene made fresh for each test, cases (structs with a `name`) on both HUDs.
template <class Case, class Scene>
class cSceneLeaveSuite : public cSceneLeaveTest, public ::testing::WithParamInterface<std::tuple<Case, eHud>> {
public:
    using ParamType = std::tuple<Case, eHud>;
    static std::string Name(const ::testing::TestParamInfo<ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + HudName(std::get<1>(info.param));
    }

protected:
    cSceneLeaveSuite() { hud = std::get<1>(this->GetParam()); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneLeaveTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(BeforeScene());
        // After the harness's reset: the scene's timers join the fresh list.
        scene = std::make_unique<Scene>();
    }
    void TearDown() override {
        Leave();
        scene.reset();
        cSceneLeaveTest::TearDown();
    }
    // Texts and records the suite writes before the scene is made.
    virtual void BeforeScene() {}

    const Case& Param() const { return std::get<0>(this->GetParam()); }

    std::unique_ptr<Scene> scene;
};

}  // namespace twtest

// Runs a leave suite over its cases on both HUDs.
#define TW_LEAVE_SUITE(prefix, suite, cases)                                                               \
    INSTANTIATE_TEST_SUITE_P(prefix, suite,                                                                \
                             ::testing::Combine(cases, ::testing::Values(twtest::eHud::STAND_IN,           \
                                                                         twtest::eHud::REAL)),             \
                             suite::Name)
