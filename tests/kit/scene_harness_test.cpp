// The scene fixture itself, on a small scene of its own: the enter half up to EV_LEVEL_ENTERED, real
// input through the window's messages, the payload copies and the ordered trace, the text tables,
// and entering again and leaving.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/cStringTable.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIManager.h"
#include "game/hud/HudIds.h"
#include "game/hud/cTaskRequest.h"
#include "game/hud/cTipInfo.h"
#include "game/play/SceneIds.h"
#include "game/play/cMenuBuilder.h"
#include "platform/win32.h"
#include "support/CartridgeRouting.h"
#include "support/ScenePayloads.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

// Heard and Count match on the id alone, so these ids must not be shared with any event the engine
// or harness posts, or the counts below would grow.
constexpr int CART_PROBE_SCENE = 909310;
constexpr int MENU_PROBE_SCENE = 909311;
constexpr int EV_PROBE_CLICK = 909312;
constexpr int EV_PROBE_HOLD = 909313;
// Component id inside MENU_PROBE_SCENE that Click, RightClick and Hold address.
constexpr int PROBE_SPOT = 4;

// One hotspot: a click on it posts EV_PROBE_CLICK and holding it posts EV_PROBE_HOLD, which the
// input test counts.
constexpr menutables::ComponentSpec kProbeMenu[] = {
    {.id = PROBE_SPOT, .kind = menutables::KIND_HOTSPOT, .click = EV_PROBE_CLICK, .hold = EV_PROBE_HOLD,
     .place = menutables::PLACE_CENTRED, .at = {0.1f, 0.1f}, .sizeMode = menutables::SIZE_GIVEN,
     .size = {0.2f, 0.2f}},
};

// Builds a menu with one spot, shows it while active; answers the fade-in as the scenes do, with its
// first task text on the stack, a tip with a dialog text when the spot is clicked.
class cProbeScene : public iCartridge {
public:
    // The menu is added and built on each Load and deleted on each Unload, so entering twice
    // rebuilds it; loads lets the re-enter test see two Loads.
    void Load() override {
        ++loads;
        cGUIManager::Instance()->AddMenu(MENU_PROBE_SCENE);
        cMenuBuilder::BuildTable(MENU_PROBE_SCENE, kProbeMenu);
    }
    // The menu must be shown for Click to reach the spot: once it is hidden, Click returns false.
    void Activate() override { cGUIManager::Instance()->ShowMenu(MENU_PROBE_SCENE, false, false); }
    void Deactivate() override {}
    void Update() override {}
    // ROUTING_PROBE_EVENT is dropped before recording, so it never appears in heard or in the
    // Heard counts.
    void OnEvent(int id, void*, int value) override {
        if (id == ROUTING_PROBE_EVENT) return;
        heard.push_back({id, value});
        // The cTaskRequest lives on this stack frame and dies when OnEvent returns, so the test
        // can read it only through the copy taken at delivery; the SetUp text has a '^' that the
        // test expects back as a newline.
        if (id == EV_LEVEL_ENTERED) {
            g_eventQueue.PostEvent(EV_LEVEL_SHOWN, nullptr, -1);
            cTaskRequest request;
            request.SetText(g_tasksText.Find(L"probe0"));
            request.fadeTime = 0.75f;
            g_eventQueue.PostEvent(EV_TASK_TEXT, &request, -1);
        } else if (id == EV_PROBE_CLICK) {
            // The buffer is zero-filled and wcsncpy copies at most 63 characters, so the last
            // element stays zero and the text ends even if the entry is longer; a missing key
            // leaves it empty.
            wchar_t text[64] = L"";
            if (const wchar_t* found = g_dialogsText.Find(L"probeTip")) wcsncpy(text, found, 63);
            cTipInfo tip;
            tip.text = text;
            tip.atCursor = false;
            g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
            // The poster's buffer is reused at once: only a copy taken at delivery keeps the text.
            text[0] = L'#';
        }
    }
    // Counting unloads lets the tests see that a second Leave unloads nothing; deleting the menu
    // here is why GetMenu returns null after Leave.
    void Unload() override {
        ++unloads;
        cGUIManager::Instance()->DeleteMenu(MENU_PROBE_SCENE);
    }

    // Counts the entries whose id and value both match, adding each comparison's bool as 0 or 1.
    int Heard(int id, int value) const {
        int n = 0;
        for (const auto& h : heard) n += h.id == id && h.value == value;
        return n;
    }

    struct Heard_ {
        int id;
        int value;
    };
    // Never cleared, so it holds every Enter of the test in order of arrival: two Enters give two
    // EV_LEVEL_ENTERED.
    std::vector<Heard_> heard;
    int loads = 0;
    int unloads = 0;
};

// The scene is a member, so it outlives every Enter and Leave a test makes.
class SceneHarnessTest : public cSceneHarness {
protected:
    // The base setup must succeed before the tables are written; probe0 is read at
    // EV_LEVEL_ENTERED and probeTip on the spot's click.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"probe0", L"Find the lamp^and the key"}},
                                            .dialogs = {{L"probeTip", L"A dialog line"}}}));
    }
    cProbeScene scene;
};

// Enter returns once EV_LEVEL_ENTERED has been delivered, so by then the scene is loaded and
// active, the UI cartridge is active and the HUD overlay is shown; the ordered trace allows other
// events between the three listed ones.
TEST_F(SceneHarnessTest, EnterRunsTheEnterHalfUntilTheLevelIsEntered) {
    ASSERT_TRUE(Enter(scene, CART_PROBE_SCENE));
    EXPECT_EQ(scene.loads, 1);
    EXPECT_TRUE(scene.IsActive());
    ASSERT_NE(g_cartridgeManager.FindCartridge(CART_UI), nullptr);
    EXPECT_TRUE(g_cartridgeManager.FindCartridge(CART_UI)->IsActive());
    EXPECT_TRUE(gui->IsMenuShown(MENU_HUD_OVERLAY));
    EXPECT_EQ(scene.Heard(EV_LEVEL_ENTERED, -1), 1);
    ExpectInOrder({{EV_CLICK_RATE_ON}, {EV_LEVEL_INTERACTIVE}, {EV_LEVEL_ENTERED, ANY, -1}});
    EXPECT_EQ(Entered(), &scene);
}

TEST_F(SceneHarnessTest, StackPayloadsAreCopiedAtDeliveryAndForgottenWithTheRecorder) {
    ASSERT_TRUE(Enter(scene, CART_PROBE_SCENE));
    // Each record holds a copy of the request plus event, its index into g_recorded.
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0].request.text, L"Find the lamp\nand the key");
    EXPECT_FLOAT_EQ(texts[0].request.fadeTime, 0.75f);
    EXPECT_EQ(g_recorded[texts[0].event].id, EV_TASK_TEXT);

    // The scene overwrites its text buffer right after posting, so seeing "A dialog line" here
    // proves the tip was copied at delivery.
    ASSERT_TRUE(Click(MENU_PROBE_SCENE, PROBE_SPOT));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, L"A dialog line");
    EXPECT_FALSE(tips[0].info.atCursor);
    EXPECT_EQ(g_recorded[tips[0].event].id, EV_SHOW_TIP);

    // The payload copies go with the recorder: once it is cleared, both lists are empty.
    g_recorded.clear();
    EXPECT_TRUE(TaskRequests().empty());
    EXPECT_TRUE(Tips().empty());
}

TEST_F(SceneHarnessTest, InputArrivesAsTheWindowsMessages) {
    ASSERT_TRUE(Enter(scene, CART_PROBE_SCENE));
    ASSERT_TRUE(Click(MENU_PROBE_SCENE, PROBE_SPOT));
    EXPECT_EQ(scene.Heard(EV_PROBE_CLICK, -1), 1);
    // A left click also reaches the scene as EV_MOUSE_LEFT_UP with value -1.
    EXPECT_EQ(scene.Heard(EV_MOUSE_LEFT_UP, -1), 1);

    // A right click gives EV_MOUSE_RIGHT_UP but not the spot's click event, so the click count
    // stays at 1.
    ASSERT_TRUE(RightClick(MENU_PROBE_SCENE, PROBE_SPOT));
    EXPECT_EQ(scene.Heard(EV_MOUSE_RIGHT_UP, -1), 1);
    EXPECT_EQ(scene.Heard(EV_PROBE_CLICK, -1), 1);

    // The count is taken before the hold so only the hold's own events are measured; the hold's
    // release also counts as a click, raising it to 2.
    const int holdsBefore = Count(EV_PROBE_HOLD);
    ASSERT_TRUE(Hold(MENU_PROBE_SCENE, PROBE_SPOT, 5));
    EXPECT_GE(Count(EV_PROBE_HOLD) - holdsBefore, 5);
    EXPECT_EQ(scene.Heard(EV_PROBE_CLICK, -1), 2);

    Key(VK_ESCAPE);
    EXPECT_EQ(scene.Heard(EV_KEY_ESCAPE, PARAM_KEY_UP), 1);

    // A hidden spot cannot be pointed at.
    gui->HideMenu(MENU_PROBE_SCENE);
    EXPECT_FALSE(Click(MENU_PROBE_SCENE, PROBE_SPOT));
}

// The events are posted directly, so no scene is needed; entries left out of a pattern match
// anything, and nullptr matches only null data, which is why {909321, nullptr} fails against this.
TEST_F(SceneHarnessTest, ExpectInOrderNamesTheFirstEventOutOfOrder) {
    g_eventQueue.PostEvent(909320, nullptr, 1);
    g_eventQueue.PostEvent(909321, this, 2);
    g_eventQueue.PostEvent(909322, nullptr, 3);
    EXPECT_TRUE(RecordedInOrder({{909320}, {909321, this, 2}, {909322, ANY, ANY}}));
    EXPECT_TRUE(RecordedInOrder({{909320, nullptr}, {909322}}));
    // 909321 is found first, and 909320 comes only before it, so list entry 1 fails; the message
    // lists the recorded events as id(value), e.g. 909322(3).
    const ::testing::AssertionResult backwards = RecordedInOrder({{909321}, {909320}});
    ASSERT_FALSE(backwards);
    EXPECT_NE(std::string(backwards.message()).find("event 1 of the list, {909320, ANY, ANY}"), std::string::npos)
        << backwards.message();
    EXPECT_NE(std::string(backwards.message()).find("909322(3)"), std::string::npos) << backwards.message();
    EXPECT_FALSE(RecordedInOrder({{909321, nullptr}}));
    EXPECT_FALSE(RecordedInOrder({{909321, ANY, 3}}));
    // A trace kept in a table, searched from an index on.
    const std::vector<ExpectedEvent> trace = {{909321}, {909322, ANY, 3}};
    size_t last = 0;
    // The search starts at index 1 and is inclusive; last receives the index of the event that
    // matched the final entry, here 909322.
    EXPECT_TRUE(RecordedInOrder(trace, 1, &last));
    EXPECT_EQ(g_recorded[last].id, 909322);
    // From last on, only 909322 and later remain, so 909321 is not found.
    EXPECT_FALSE(RecordedInOrder(trace, last));
}

// The failure points at the test's own line, for the list and for a trace kept in a table.
TEST_F(SceneHarnessTest, ExpectInOrderFailsAtTheCallersLine) {
    g_eventQueue.PostEvent(909320, nullptr, 1);
    g_eventQueue.PostEvent(909321, nullptr, 2);
    const std::vector<ExpectedEvent> trace = {{909321}, {909320}};
    ::testing::TestPartResultArray failures;
    int listLine = 0;
    int traceLine = 0;
    {
        ::testing::ScopedFakeTestPartResultReporter capture(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // __LINE__ + 1 is the line of the call below, which the failure must report.
        listLine = __LINE__ + 1;
        ExpectInOrder({{909321}, {909320}});
        traceLine = __LINE__ + 1;
        ExpectInOrder(trace);
        // This list is in order and adds no failure, so exactly two are expected.
        ExpectInOrder({{909320}, {909321}});
    }
    ASSERT_EQ(failures.size(), 2);
    const int lines[] = {listLine, traceLine};
    for (int i = 0; i < 2; ++i) {
        const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
        EXPECT_TRUE(failure.nonfatally_failed());
        ASSERT_NE(failure.file_name(), nullptr);
        // Only the path's ending is compared, since the prefix depends on where the tree is built.
        EXPECT_TRUE(std::string(failure.file_name()).ends_with("tests/kit/scene_harness_test.cpp")) << failure.file_name();
        EXPECT_EQ(failure.line_number(), lines[i]);
        EXPECT_NE(std::string(failure.message()).find("{909320, ANY, ANY}"), std::string::npos) << failure.message();
    }
}

// Entering again first unloads the entered scene, giving loads 2 and unloads 1; the second Leave
// finds nothing entered and leaves unloads at 2.
TEST_F(SceneHarnessTest, EnteringAgainUnloadsFirstAndLeaveUnloadsOnce) {
    ASSERT_TRUE(Enter(scene, CART_PROBE_SCENE));
    ASSERT_TRUE(Enter(scene, CART_PROBE_SCENE));
    EXPECT_EQ(scene.loads, 2);
    EXPECT_EQ(scene.unloads, 1);
    EXPECT_EQ(scene.Heard(EV_LEVEL_ENTERED, -1), 2);
    Leave();
    EXPECT_EQ(scene.unloads, 2);
    EXPECT_EQ(gui->GetMenu(MENU_PROBE_SCENE), nullptr);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_PROBE_SCENE), nullptr);
    Leave();
    EXPECT_EQ(scene.unloads, 2);
    EXPECT_EQ(Entered(), nullptr);
}

}  // namespace
