// The task panel's requests as the HUD receives them: one row per variant and box, with the fields of
// every posted request copied at its delivery (the requests live on the panel's stack).
#include <string>
#include <ostream>
#include <vector>

#include "engine/core/cStringTable.h"
#include "engine/framework/cEventQueue.h"
#include "game/hud/HudIds.h"
#include "game/hud/cTaskRequest.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/play/cTaskPanel.h"
#include "support/TestSupport.h"
#include "support/cScreenTest.h"

namespace kittest {
namespace {

// Plain expected pair, compared against the request's D3DXVECTOR2 fields component by component in
// ExpectNear.
struct V2 {
    float x, y;
};

// One posted request; fields not named keep the values of a reset request.
struct Posted {
    // Left without a default, so every expected request must name its event id.
    int event;
    bool show = false;
    const wchar_t* text = L"";
    bool crossFade = false;
    float fadeTime = 0.0f;
    bool keepText = false;
    bool manager = false;
    V2 counterOffset{0.0f, 0.0f};
    float rowDelayStep = 0.0f;
    // The last four defaults describe the reset record; the same textSize pair is what every
    // request's partnerTextSize is checked against.
    V2 textSize{0.2f, 0.35f};
    V2 textPosition{-0.731f, 0.071f};
    int font = -1;
    // One expected value serves both counterPosition and partnerCounterPosition, which are checked
    // to be equal.
    V2 counterPosition{-0.731f, -0.14f};
};

// The text is taken into a std::wstring and the request is copied by value while the listener
// runs, so the checks later read only this copy.
struct Copy {
    int event;
    std::wstring text;
    cTaskRequest request;
};

// Filled by CopyTaskRequests and emptied in both SetUp and TearDown, so each test sees only its
// own deliveries.
std::vector<Copy> g_copies;

// Queue listener that keeps only the four task-panel event ids, so other events cannot shift the
// indexes the tests compare; for those ids data is read as a cTaskRequest.
void CopyTaskRequests(int id, void* data, int) {
    if (id != EV_TASK_TEXT && id != EV_TASK_COUNTER && id != EV_TASK_LIST_REFRESH && id != EV_TASK_LIST_CHECK)
        return;
    const auto* request = static_cast<const cTaskRequest*>(data);
    g_copies.push_back(Copy{id, request->text, *request});
}

// A level of chapters 3-6, a chapter-1 level (the counter fades out from the reset place), a hub and a
// puzzle.
constexpr TaskBox kLevelBox{.textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f},
                            .secondTextSize = {0.26f, 0.75f}, .counterY = -0.205f};
// With counterPlaceOnFadeOut false, the hiding requests of its zero-count case carry no counter
// offset or place, so they keep the reset {0, 0} and {-0.731, -0.14}.
constexpr TaskBox kChapter1Box{.textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f},
                               .secondTextSize = {0.26f, 0.75f}, .counterY = -0.1684f,
                               .counterPlaceOnFadeOut = false};
// The chapter-5 hub: its second text stands higher than its first.
constexpr TaskBox kHubBox{.textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.105f}, .counterY = -0.23f};
// No counterY or second text box is set; every case using it runs with counting off.
constexpr TaskBox kPuzzleBox{.textSize = {0.27f, 0.7f}, .textPosition = {-0.765f, 0.3f}};

// Offset expected on every counter request that is placed from a box's counterY.
constexpr V2 kOffset{0.0f, -0.04f};
// x is the reset counter x and y is kLevelBox.counterY; the hub's place, {-0.731, -0.23}, follows
// the same rule from kHubBox.counterY.
constexpr V2 kLevelCounter{-0.731f, -0.205f};

// box, counts, endsAtZero and withManager go to Configure, with withManager choosing &manager or
// nullptr; value and count go to Build.
struct PanelCase {
    const char* name;
    TaskBox box;
    bool counts;
    bool endsAtZero;
    bool withManager;
    int value;
    int count;
    std::vector<Posted> posts;  // empty: Build refuses and posts nothing
};

// Lets gtest print a parameter as its name alone in failure messages.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

// Builds the expected fade-in for the level box: 0.75 fade, the first text's size and place, and
// FONT_TASK. Only the sign of count matters here. For example, LevelText(EV_TASK_COUNTER, L"7", 7)
// adds offset {0, -0.04} and counter place {-0.731, -0.205}, while the default -1 leaves the
// counter fields reset.
Posted LevelText(int event, const wchar_t* text, int count = -1) {
    Posted p{.event = event, .show = true, .text = text, .fadeTime = 0.75f, .textSize = {0.26f, 0.45f},
             .textPosition = {-0.761f, 0.09f}, .font = FONT_TASK};
    if (count >= 0) {
        p.counterOffset = kOffset;
        p.counterPosition = kLevelCounter;
    }
    return p;
}

const std::vector<PanelCase>& Cases() {
    // Each case lists its requests in the order they must arrive. A counter of 0 without
    // endsAtZero posts two hiding requests, counter first and text second, both with show false
    // and keepText true; with endsAtZero it cross-fades to "0" instead. An empty posts list means
    // Build must return false, as for the values 12 and -1 and for counting variants on a panel
    // that does not count.
    static const std::vector<PanelCase> cases = {
        {"PuzzleFirstText", kPuzzleBox, false, false, false, TASK_PANEL_FIRST, 0,
         {{.event = EV_TASK_TEXT, .show = true, .text = L"Open the lock", .fadeTime = 0.75f,
           .textSize = {0.27f, 0.7f}, .textPosition = {-0.765f, 0.3f}, .font = FONT_TASK}}},
        {"LevelFirstTextAndCounter", kLevelBox, true, false, true, TASK_PANEL_FIRST, 7,
         {LevelText(EV_TASK_TEXT, L"Open the lock"), LevelText(EV_TASK_COUNTER, L"7", 7)}},
        {"TextAndCounter", kLevelBox, true, false, true, TASK_PANEL_TEXT_COUNTER, 3,
         {LevelText(EV_TASK_TEXT, L"Open the lock"), LevelText(EV_TASK_COUNTER, L"3", 3)}},
        {"TextAndCounterOfASceneThatDoesNotCount", kPuzzleBox, false, false, false, TASK_PANEL_TEXT_COUNTER, 3, {}},
        {"CounterWithObjectsLeft", kLevelBox, true, false, true, TASK_PANEL_COUNTER, 4,
         {{.event = EV_TASK_COUNTER, .show = true, .text = L"4", .crossFade = true, .fadeTime = 0.2f,
           .counterOffset = kOffset, .counterPosition = kLevelCounter}}},
        {"CounterWithNothingLeftFadesBothLines", kLevelBox, true, false, true, TASK_PANEL_COUNTER, 0,
         {{.event = EV_TASK_COUNTER, .fadeTime = 0.75f, .keepText = true, .manager = true,
           .counterOffset = kOffset, .textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f},
           .font = FONT_TASK, .counterPosition = kLevelCounter},
          {.event = EV_TASK_TEXT, .fadeTime = 0.75f, .keepText = true, .manager = true, .counterOffset = kOffset,
           .textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f}, .font = FONT_TASK,
           .counterPosition = kLevelCounter}}},
        {"CounterWithNothingLeftFromTheResetPlace", kChapter1Box, true, false, true, TASK_PANEL_COUNTER, 0,
         {{.event = EV_TASK_COUNTER, .fadeTime = 0.75f, .keepText = true, .manager = true,
           .textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f}, .font = FONT_TASK},
          {.event = EV_TASK_TEXT, .fadeTime = 0.75f, .keepText = true, .manager = true,
           .textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.09f}, .font = FONT_TASK}}},
        {"CounterEndsAtZero", kLevelBox, true, true, true, TASK_PANEL_COUNTER, 0,
         {{.event = EV_TASK_COUNTER, .show = true, .text = L"0", .crossFade = true, .fadeTime = 0.2f,
           .counterOffset = kOffset, .counterPosition = kLevelCounter}}},
        {"CounterOfASceneThatDoesNotCount", kPuzzleBox, false, false, false, TASK_PANEL_COUNTER, 2, {}},
        {"List", kLevelBox, true, false, true, TASK_PANEL_LIST, 10,
         {{.event = EV_TASK_LIST_REFRESH, .show = true, .fadeTime = 0.1f, .manager = true, .rowDelayStep = 0.2f}}},
        {"ListCheck", kLevelBox, true, false, true, TASK_PANEL_LIST_CHECK, 9,
         {{.event = EV_TASK_LIST_CHECK, .manager = true}}},
        {"ListHide", kLevelBox, true, false, true, TASK_PANEL_LIST_HIDE, 0,
         {{.event = EV_TASK_LIST_REFRESH, .fadeTime = 0.75f, .manager = true}}},
        {"ListWithoutAManager", kPuzzleBox, false, false, false, TASK_PANEL_LIST, 0, {}},
        {"SecondText", kLevelBox, true, false, true, TASK_PANEL_SECOND_TEXT, 0,
         {{.event = EV_TASK_TEXT, .show = true, .text = L"Read the book", .fadeTime = 0.75f,
           .textSize = {0.26f, 0.75f}, .textPosition = {-0.761f, 0.09f}, .font = FONT_TASK}}},
        {"SecondTextFadesOut", kLevelBox, true, false, true, TASK_PANEL_SECOND_TEXT_HIDE, 0,
         {{.event = EV_TASK_TEXT, .fadeTime = 0.75f, .keepText = true, .textSize = {0.26f, 0.75f},
           .textPosition = {-0.761f, 0.09f}, .font = FONT_TASK}}},
        {"ThirdTextInTheSecondTextsBox", kLevelBox, true, false, true, TASK_PANEL_THIRD_TEXT, 0,
         {{.event = EV_TASK_TEXT, .show = true, .text = L"Sail away", .fadeTime = 0.75f,
           .textSize = {0.26f, 0.75f}, .textPosition = {-0.761f, 0.09f}, .font = FONT_TASK}}},
        {"HubsFirstAndSecondTextsInTheirOwnBoxes", kHubBox, true, false, true, TASK_PANEL_FIRST, 15,
         {{.event = EV_TASK_TEXT, .show = true, .text = L"Open the lock", .fadeTime = 0.75f,
           .textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.105f}, .font = FONT_TASK},
          {.event = EV_TASK_COUNTER, .show = true, .text = L"15", .fadeTime = 0.75f, .counterOffset = kOffset,
           .textSize = {0.26f, 0.45f}, .textPosition = {-0.761f, 0.105f}, .font = FONT_TASK,
           .counterPosition = {-0.731f, -0.23f}}}},
        {"HubsSecondText", kHubBox, true, false, true, TASK_PANEL_SECOND_TEXT, 0,
         {{.event = EV_TASK_TEXT, .show = true, .text = L"Read the book", .fadeTime = 0.75f,
           .textSize = {0.26f, 0.75f}, .textPosition = {-0.761f, 0.09f}, .font = FONT_TASK}}},
        {"UnknownVariant", kLevelBox, true, false, true, 12, 3, {}},
        {"NegativeVariant", kLevelBox, true, false, true, -1, 3, {}},
    };
    // The function-local static outlives every caller, so the returned reference stays valid for
    // the instantiation.
    return cases;
}

// Parameterised over PanelCase on a "kit" screen fixture; the non-parameterised tests below reuse
// the same setup.
class TaskPanelTest : public twtest::cScreenTest, public ::testing::WithParamInterface<PanelCase> {
protected:
    TaskPanelTest() : cScreenTest("kit") {}

    // ASSERT_NO_FATAL_FAILURE skips the rest of setup if the base fixture fails. The three entries
    // are keyed by the prefix given to Configure plus a task number (0, 1 and 2), which is how
    // TaskText finds them.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        g_tasksText.Add(L"Open the lock", L"ch9game4task0");
        g_tasksText.Add(L"Read the book", L"ch9game4task1");
        g_tasksText.Add(L"Sail away", L"ch9game4task2");
        g_copies.clear();
        g_eventQueue.AddListener(&CopyTaskRequests);
    }

    // Copies are cleared before the base teardown runs.
    void TearDown() override {
        g_copies.clear();
        cScreenTest::TearDown();
    }

    // Its address is the only non-null objectManager any request is expected to carry.
    cHiddenObjectManager manager;
};

// Uses an absolute tolerance of 1e-6 per component; the field name is streamed so a failure shows
// which vector differed.
void ExpectNear(V2 expected, const D3DXVECTOR2& actual, const char* field) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << field;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << field;
}

TEST_P(TaskPanelTest, PostsTheVariantsRequests) {
    const PanelCase& c = GetParam();
    cTaskPanel panel;
    panel.Configure(c.box, L"ch9game4task", c.withManager ? &manager : nullptr, c.counts, c.endsAtZero);

    // Build's result must match whether any request is expected; for example, UnknownVariant
    // (value 12) must return false and post nothing.
    EXPECT_EQ(panel.Build(c.value, c.count), !c.posts.empty());

    // Stops the test on a count mismatch so the loop never indexes past g_copies.
    ASSERT_EQ(g_copies.size(), c.posts.size());
    for (size_t i = 0; i < c.posts.size(); ++i) {
        // Adds the request index to every failure inside the loop.
        SCOPED_TRACE(i);
        const Posted& want = c.posts[i];
        const Copy& got = g_copies[i];
        const cTaskRequest& r = got.request;
        EXPECT_EQ(got.event, want.event);
        EXPECT_EQ(r.show, want.show);
        EXPECT_EQ(got.text, std::wstring(want.text));
        EXPECT_EQ(r.crossFade, want.crossFade);
        EXPECT_FLOAT_EQ(r.fadeTime, want.fadeTime);
        EXPECT_EQ(r.keepText, want.keepText);
        // Only requests flagged manager point at the fixture's manager; all others must hold
        // nullptr.
        EXPECT_EQ(r.objectManager, want.manager ? &manager : nullptr);
        // alpha is 1 and rowDelayBase is 0 in every case; rowDelayStep is nonzero (0.2) only for
        // the List refresh.
        EXPECT_FLOAT_EQ(r.alpha, 1.0f);
        ExpectNear(want.counterOffset, r.counterOffset, "counterOffset");
        EXPECT_FLOAT_EQ(r.rowDelayStep, want.rowDelayStep);
        EXPECT_FLOAT_EQ(r.rowDelayBase, 0.0f);
        ExpectNear(want.textSize, r.textSize, "textSize");
        ExpectNear(want.textPosition, r.textPosition, "textPosition");
        EXPECT_EQ(r.textFont, want.font);
        ExpectNear(want.counterPosition, r.counterPosition, "counterPosition");
        // The partner counter place must equal the counter place in every request.
        ExpectNear(want.counterPosition, r.partnerCounterPosition, "partnerCounterPosition");
        // The fading copy of the text is never used by the kit's requests.
        ExpectNear({0.2f, 0.35f}, r.partnerTextSize, "partnerTextSize");
        // Like partnerTextSize, the partner font must keep its reset value of -1.
        EXPECT_EQ(r.partnerTextFont, -1);
    }
}

// Each PanelCase from Cases() becomes one instance of PostsTheVariantsRequests.
INSTANTIATE_TEST_SUITE_P(Variants, TaskPanelTest, ::testing::ValuesIn(Cases()), twtest::CaseName());

// Reuses TaskPanelTest's string table entries and listener for tests that need no parameter.
class TaskPanelTexts : public TaskPanelTest {};

// With the prefix, task number 1 finds "ch9game4task1" and number 7 finds nothing. With a null
// prefix every lookup is empty, yet Build still succeeds and posts one request with empty text.
TEST_F(TaskPanelTexts, MissingKeysAndEntriesGiveEmptyTexts) {
    cTaskPanel panel;
    panel.Configure(kLevelBox, L"ch9game4task", nullptr, false, false);
    EXPECT_STREQ(panel.TaskText(1), L"Read the book");
    EXPECT_STREQ(panel.TaskText(7), L"");

    // Reconfiguring the same panel replaces the prefix; counting stays off, so TASK_PANEL_FIRST
    // posts only the text.
    panel.Configure(kLevelBox, nullptr, nullptr, false, false);
    EXPECT_STREQ(panel.TaskText(0), L"");
    EXPECT_TRUE(panel.Build(TASK_PANEL_FIRST, 0));
    ASSERT_EQ(g_copies.size(), 1u);
    EXPECT_EQ(g_copies[0].text, L"");
}

// A puzzle whose task text depends on its state (a variant, the game type) asks for the text of a
// number: alone, in the first text's box and font, on a fresh record.
TEST_F(TaskPanelTexts, TheTextOfANumberStandsAloneInTheFirstBox) {
    cTaskPanel panel;
    panel.Configure(kPuzzleBox, L"ch9game4task", nullptr, false, false);
    // Number 2 resolves to "Sail away"; number 7 has no entry and still posts a request with empty
    // text.
    panel.PostTaskText(2);
    panel.PostTaskText(7);
    ASSERT_EQ(g_copies.size(), 2u);
    EXPECT_EQ(g_copies[0].text, L"Sail away");
    EXPECT_EQ(g_copies[1].text, L"") << "a number without an entry";
    for (const Copy& copy : g_copies) {
        const cTaskRequest& r = copy.request;
        EXPECT_EQ(copy.event, EV_TASK_TEXT);
        EXPECT_TRUE(r.show);
        EXPECT_FALSE(r.keepText);
        EXPECT_FLOAT_EQ(r.fadeTime, 0.75f);
        ExpectNear({0.27f, 0.7f}, r.textSize, "textSize");
        ExpectNear({-0.765f, 0.3f}, r.textPosition, "textPosition");
        EXPECT_EQ(r.textFont, FONT_TASK);
        // Counter offset and place stay at their reset values, since this request carries no
        // counter.
        ExpectNear({0.0f, 0.0f}, r.counterOffset, "counterOffset");
        ExpectNear({-0.731f, -0.14f}, r.counterPosition, "counterPosition");
    }
}

// IsCounterOrList is static and is checked without a panel; the out-of-range values 12 and -1
// count as neither.
TEST_F(TaskPanelTexts, OnlyTheTextWithItsCounterTheCounterAndTheListsAreCounterOrList) {
    for (int value : {TASK_PANEL_TEXT_COUNTER, TASK_PANEL_COUNTER, TASK_PANEL_LIST, TASK_PANEL_LIST_CHECK,
                      TASK_PANEL_LIST_HIDE})
        EXPECT_TRUE(cTaskPanel::IsCounterOrList(value)) << value;
    for (int value : {TASK_PANEL_FIRST, TASK_PANEL_SECOND_TEXT, TASK_PANEL_SECOND_TEXT_HIDE, TASK_PANEL_THIRD_TEXT,
                      12, -1})
        EXPECT_FALSE(cTaskPanel::IsCounterOrList(value)) << value;
}

// A puzzle that counts rounds of its own asks for the counter alone: faded in, or cross-faded from
// the number before, on a fresh record (no text box or font of a task text in it), whether or not the
// panel counts objects.
TEST_F(TaskPanelTexts, TheCounterAloneFadesInOrCrossFadesOnAFreshRecord) {
    // counterY -0.235 gives an expected counter place of {-0.731, -0.235} on both requests.
    constexpr TaskBox box{.textSize = {0.27f, 0.7f}, .textPosition = {-0.765f, 0.3f}, .counterY = -0.235f};
    cTaskPanel panel;
    panel.Configure(box, L"ch9game4task", nullptr, false, false);
    // Counting is off in Configure, yet the counter is still posted. The second argument chooses
    // the fade: false gives a 0.75 fade-in, and true gives a 0.2 cross-fade.
    panel.PostCounterOnly(15, false);
    panel.PostCounterOnly(0, true);
    const Posted want[] = {
        {.event = EV_TASK_COUNTER, .show = true, .text = L"15", .fadeTime = 0.75f, .counterOffset = kOffset,
         .counterPosition = {-0.731f, -0.235f}},
        {.event = EV_TASK_COUNTER, .show = true, .text = L"0", .crossFade = true, .fadeTime = 0.2f,
         .counterOffset = kOffset, .counterPosition = {-0.731f, -0.235f}},
    };
    ASSERT_EQ(g_copies.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const cTaskRequest& r = g_copies[i].request;
        EXPECT_EQ(g_copies[i].event, want[i].event);
        EXPECT_EQ(g_copies[i].text, std::wstring(want[i].text));
        EXPECT_EQ(r.show, want[i].show);
        EXPECT_EQ(r.crossFade, want[i].crossFade);
        EXPECT_FLOAT_EQ(r.fadeTime, want[i].fadeTime);
        ExpectNear(want[i].counterOffset, r.counterOffset, "counterOffset");
        ExpectNear(want[i].counterPosition, r.counterPosition, "counterPosition");
        ExpectNear(want[i].counterPosition, r.partnerCounterPosition, "partnerCounterPosition");
        // The expected requests leave textSize and font unset, so the reset {0.2, 0.35} and -1
        // must come through.
        ExpectNear(want[i].textSize, r.textSize, "textSize");
        EXPECT_EQ(r.textFont, want[i].font);
    }
}

}  // namespace
}  // namespace kittest
