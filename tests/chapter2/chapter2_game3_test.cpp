// The four-disk puzzle on the scene harness: the start position on entry (whatever the record holds),
// the solved test, the tilt, the home spin, the step count, the shake and the slide as tables; pegs
// carried by real clicks into sockets and out of them, one step per eighth turn with its sound and one
// settle at the end; every way a carried peg goes home; the upside-down arrangement's dialog; the
// solution reached by moves with its door sequence to the completion (bit 0 of the record set); the
// skip; clicks and events that name nothing; and the scene leaving nothing behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/easing.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Game3.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/cMenuBuilder.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "platform/win32.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using Disks = cChapter2Game3;

constexpr int MENU = MENU_CHAPTER2_GAME3;
constexpr int C = CHAPTER2_INDEX;
constexpr int G = CHAPTER2_GAME3_INDEX;
const char kModule[] = "cChapter2Game3";
constexpr float kPi = 3.14159265f;
constexpr float kEighth = kPi / 4.0f;
constexpr float kAngleTolerance = 0.001f;

// A full-screen spot under the scene: whether a click at a point gets through the input bounds.
constexpr int MENU_PROBE = 909560;
constexpr int EV_PROBE = 909561;
constexpr menutables::ComponentSpec kProbe[] = {
    {.id = 0, .kind = menutables::KIND_HOTSPOT, .click = EV_PROBE, .place = menutables::PLACE_SCREEN_ORIGIN,
     .sizeMode = menutables::SIZE_SCREEN},
};

const wchar_t kTaskText[] = L"Turn the disks";
const wchar_t kDialogText[] = L"Every disk stands upside down";

// Where the component is drawn: its centre turned with it (about its pivot when it has one).
D3DXVECTOR2 DrawnCentre(iGUIComponent* component) {
    D3DXVECTOR2 centre = component->GetCenter();
    if (component->IsRotated()) component->RotatePoint(&centre.x, &centre.y, false);
    return centre;
}

// The eighth turns of the start position: disks at -pi, 3 pi/4, pi/2 and -pi/2.
constexpr int kStartEighths[Disks::DISKS] = {-4, 3, 2, -2};

class Chapter2Game3Test : public cChapterSceneTest {
protected:
    Chapter2Game3Test() : cChapterSceneTest(C, MENU, G) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch1game2task0", kTaskText}},
                                            .dialogs = {{L"stage13dialog0", kDialogText}}}));
        profile->skipTutorial = true;
        StartTrace();
    }
    void TearDown() override {
        g_onEvent = nullptr;
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterDisks() {
        cSceneHarness::Leave();
        scene = std::make_unique<Disks>();
        return Enter(*scene, CART_CHAPTER2_GAME3);
    }

    // Every delivery from now on recorded and stamped with the test's clock, for the timings.
    void StartTrace() {
        ClearRecordedEvents();
        timeline.clear();
        g_onEvent = [this](int id, void*, int) { timeline.push_back({id, m_seconds}); };
    }
    struct Stamp {
        int id;
        double at;
    };
    // The time of the n-th delivery of the id (from 0), or -1.
    double TimeOf(int id, int n = 0) const {
        for (const Stamp& s : timeline)
            if (s.id == id && n-- == 0) return s.at;
        return -1.0;
    }
    int Stamped(int id) const {
        int n = 0;
        for (const Stamp& s : timeline) n += s.id == id;
        return n;
    }

    float Angle(int k) const { return scene->GetDisk(k).angle; }
    bool HudPanelEnabled() const {
        const cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        return panel && panel->IsEnabled();
    }
    bool SceneMenuEnabled() const {
        const cGUIMenu* menu = gui->GetMenu(MENU);
        return menu && menu->IsEnabled();
    }
    int Sounds(cSoundEngine::eCall kind, int id) const { return spy->Count(kind, id); }

    template <class F>
    ::testing::AssertionResult FramesUntil(F&& done, int maxFrames, const char* what) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        if (done()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " within " << maxFrames << " frames";
    }

    // A real click on a peg lying at home; it grows in the hand for 0.1 s.
    ::testing::AssertionResult Carry(int pegId) {
        if (::testing::AssertionResult r = Click(MENU, pegId); !r) return r;
        Frames(15);
        if (!scene->GetHeldPeg() || scene->GetHeldPeg()->id != pegId)
            return ::testing::AssertionFailure() << "peg " << pegId << " not in the hand";
        return ::testing::AssertionSuccess();
    }
    // A real click where socket k is drawn.
    void ClickSocket(int k) { LeftClickAt(DrawnCentre(Part(Disks::SOCKET_FIRST + k))); }
    int Settles() const { return Sounds(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_SETTLE); }
    // Frames until a disk has settled after its turn (the settle's sound, then its wiggle ended).
    ::testing::AssertionResult UntilSettled(int settlesBefore) {
        ::testing::AssertionResult r =
            FramesUntil([&] { return Settles() > settlesBefore; }, 900, "the disk's settle");
        Frames(50);
        return r;
    }
    // The peg carried into the empty socket k; its disk turns by the peg's value and settles.
    ::testing::AssertionResult Put(int pegId, int k) {
        const int settles = Settles();
        if (::testing::AssertionResult r = Carry(pegId); !r) return r;
        ClickSocket(k);
        if (scene->PegInSocket(k) < 0 && !scene->GetHeldPeg())
            return ::testing::AssertionFailure() << "socket " << k << " did not take peg " << pegId;
        return UntilSettled(settles);
    }
    // The peg of socket k taken out: it flies home and its disk turns back.
    ::testing::AssertionResult TakeOut(int k) {
        const int settles = Settles();
        ClickSocket(k);
        if (::testing::AssertionResult r = UntilSettled(settles); !r) return r;
        return FramesUntil([&] { return scene->GetHeldPeg() == nullptr; }, 200, "the peg home");
    }

    // A click at the world point reaches the full-screen spot under the scene.
    bool ClickReaches(const D3DXVECTOR2& world) {
        const int before = Count(EV_PROBE);
        LeftClickAt(world);
        return Count(EV_PROBE) > before;
    }
    void AddProbe() {
        gui->AddMenu(MENU_PROBE);
        cMenuBuilder::BuildTable(MENU_PROBE, kProbe);
        // On top, passing every click on to the scene below it.
        gui->ShowMenu(MENU_PROBE, false, true);
    }

    std::unique_ptr<Disks> scene;
    std::vector<Stamp> timeline;
};

// ---------------------------------------------------------------------------------------------
// The rules as functions

TEST(Chapter2Game3Rules, TheSolvedTestComparesTheAnglesAsStored) {
    const struct {
        const char* name;
        std::array<float, 4> angles;
        Disks::eVerdict verdict;
    } cases[] = {
        {"all at 0", {0.0f, 0.0f, 0.0f, 0.0f}, Disks::SOLVED},
        {"all a whole turn up", {2 * kPi, 2 * kPi, 2 * kPi, 2 * kPi}, Disks::SOLVED},
        {"within the tolerance", {0.0f, 0.09f, -0.09f, 0.05f}, Disks::SOLVED},
        {"one just outside", {0.0f, 0.0f, 0.0f, 0.11f}, Disks::NOT_SOLVED},
        {"the same look a whole turn apart", {0.0f, 0.0f, 2 * kPi, 0.0f}, Disks::NOT_SOLVED},
        {"the start position", {-kPi, 3 * kEighth, 2 * kEighth, -2 * kEighth}, Disks::NOT_SOLVED},
        {"upside down, -pi against pi", {-kPi, kPi, kPi, kPi}, Disks::UPSIDE_DOWN},
        {"upside down within the tolerance", {-kPi + 0.05f, kPi, -kPi, kPi - 0.05f}, Disks::UPSIDE_DOWN},
        {"upside down at 3 pi", {3 * kPi, kPi, kPi, kPi}, Disks::NOT_SOLVED},
        {"three upside down, one not", {-kPi, kPi, kPi, kPi / 2}, Disks::NOT_SOLVED},
    };
    for (const auto& c : cases) EXPECT_EQ(Disks::Judge(c.angles), c.verdict) << c.name;
}

TEST(Chapter2Game3Rules, ACarriedPegTiltsTowardANearSocketAndSpinsUprightOnItsWayHome) {
    const struct {
        float angle;
        float distance;
        float tilt;
    } tilts[] = {
        {3 * kEighth, 0.0f, 3 * kEighth},
        {3 * kEighth, 0.012f, 3 * kEighth},              // full within 0.012
        {3 * kEighth, 0.03f, 3 * kEighth * 0.625f},      // (1 - 0.5) x 1.25
        {3 * kEighth, 0.06f, 0.0f},                      // the edge of the reach
        {3 * kEighth, 0.07f, 0.0f},
        {-kPi, 0.0f, -kPi},
        {9 * kEighth, 0.0f, kEighth},                    // whole turns taken off toward zero
        {-9 * kEighth, 0.0f, -kEighth},
    };
    for (const auto& t : tilts)
        EXPECT_NEAR(Disks::TiltFor(t.angle, t.distance), t.tilt, 0.0005f) << t.angle << " at " << t.distance;

    const struct {
        float rotation;
        float target;
    } spins[] = {{0.0f, 2 * kPi}, {1.0f, 2 * kPi}, {kPi, 0.0f}, {5.0f, 0.0f},
                 {-0.5f, -2 * kPi}, {-kPi, -2 * kPi}, {-4.0f, 0.0f}};
    for (const auto& s : spins) EXPECT_FLOAT_EQ(Disks::HomeSpinTarget(s.rotation), s.target) << s.rotation;
}

TEST(Chapter2Game3Rules, ATurnOfValueVRunsAbsVSteps) {
    for (int value : {1, 4, -3, -2, 0}) {
        Disks::DiskTurn turn{value, value, 0};
        int steps = 0;
        // Each step ends with one count; the last one says none are left.
        if (value != 0)
            while (++steps < 10 && turn.CountStep()) {
            }
        EXPECT_EQ(steps, std::abs(value)) << value;
        EXPECT_EQ(turn.stepsLeft, 0);
        EXPECT_FALSE(turn.CountStep()) << "a turn with no step left counts nothing";
    }
}

TEST(Chapter2Game3Rules, TheShakeFadesOutAndTheDoorRisesToItsHeight) {
    srand(7);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        // The random amplitude shrinks with the eased envelope a.
        const float a = EaseValue(t, 102, 1.0f) * (std::sin(2 * kPi * t) + 1.0f) / 2.0f;
        for (int draw = 0; draw < 20; ++draw) {
            const ShakeStep step = Disks::ShakeAt(t);
            EXPECT_LE(step.scale, 1.0f + 1e-6f);
            EXPECT_GE(step.scale, 1.0f - 0.01f * (1.0f - a) - 1e-6f);
            EXPECT_LE(std::fabs(step.offset.x), 0.0025f * (1.0f - a) + 1e-6f);
            EXPECT_LE(std::fabs(step.offset.y), 0.0025f * (1.0f - a) + 1e-6f);
        }
    }
    const struct {
        float progress;
        float y;
    } slides[] = {{0.0f, 0.0f}, {0.5f, 0.55f}, {1.0f, 1.1f}, {1.03f, 1.1f}};
    for (const auto& s : slides) EXPECT_NEAR(Disks::SlideAt(s.progress), s.y, 0.0005f) << s.progress;
}

// ---------------------------------------------------------------------------------------------
// Entry

TEST_F(Chapter2Game3Test, EntryAnnouncesThePuzzleAndSetsTheStartPosition) {
    ASSERT_TRUE(EnterDisks());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1},
                   {EV_HUD_MODE, ANY, 1},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER2_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, G},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT}});
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), L"Turn the disks");
    ASSERT_NE(spy->Last(cSoundEngine::CALL_PLAY_SCENE), nullptr);
    EXPECT_EQ(spy->Last(cSoundEngine::CALL_PLAY_SCENE)->ambience, SOUND_CHAPTER2_AMBIENCE6);
    Frames(5);

    for (int k = 0; k < Disks::DISKS; ++k) {
        SCOPED_TRACE(k);
        const float angle = static_cast<float>(kStartEighths[k]) * kEighth;
        EXPECT_NEAR(Angle(k), angle, kAngleTolerance);
        // The disk's picture and its socket's three parts stand at the disk's angle.
        EXPECT_NEAR(Part(Disks::DISK_FIRST + k)->GetRotation(), angle, kAngleTolerance);
        for (int first : {Disks::SOCKET_FIRST, Disks::SOCKET_PICTURE_FIRST, Disks::SOCKET_PEG_FIRST})
            EXPECT_NEAR(Part(first + k)->GetRotation(), angle, kAngleTolerance) << first + k;
        EXPECT_EQ(scene->PegInSocket(k), k == 3 ? 101 : -1);
    }
    // Peg 101 sits in the innermost socket, on the pivot; the others lie at home.
    EXPECT_NEAR(DrawnCentre(Part(403)).x, Disks::PIVOT_X, 0.001f);
    EXPECT_NEAR(DrawnCentre(Part(403)).y, Disks::PIVOT_Y, 0.001f);
    for (const Disks::PegRow& row : Disks::kPegs) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(Shown(row.id), row.id != 101);
        EXPECT_NEAR(Part(row.id)->GetPosition().x, row.topLeft.x, 0.0001f);
        EXPECT_NEAR(Part(row.id)->GetPosition().y, row.topLeft.y, 0.0001f);
    }
    EXPECT_EQ(scene->GetHeldPeg(), nullptr);
    EXPECT_FALSE(Shown(Disks::CARRIED));
    EXPECT_TRUE(SceneMenuEnabled());

    // The HUD's tick refreshes the skip button of game 2; the sparkle comes every 1.2 s.
    StartTrace();
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    Frames(130);
    EXPECT_GE(RecordedCountWithParam(EV_SKIP_BUTTON_REFRESH, G), 1);
    EXPECT_EQ(Count(EV_FOURDISK_SPARKLE), 1);
    EXPECT_EQ(Errors(kModule, 347) + Errors(kModule, 589) + Errors(kModule, 815), 0);
}

// The scene keeps nothing of its own: whatever the record says, it starts from the same position
// and leaves the record as it was.
TEST_F(Chapter2Game3Test, EveryVisitStartsFromTheStartPositionWhateverTheRecordHolds) {
    const struct {
        const char* name;
        std::function<void(cGameProgress&)> prepare;
        bool movesFirst;
    } cases[] = {
        {"a fresh record", [](cGameProgress&) {}, false},
        {"after a move on the last visit", [](cGameProgress&) {}, true},
        {"completed, every bit set, lists of garbage",
         [](cGameProgress& r) {
             r.completed = true;
             r.sprogress = -1;
             r.activeItems = {103, 200, -5, 1 << 30};
             r.activeDuplicateItems = {3};
             r.originalActiveItems = {-1, -1};
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        c.prepare(Rec());
        const cGameProgress before = Rec();
        if (c.movesFirst) {
            ASSERT_TRUE(EnterDisks());
            ASSERT_TRUE(Put(104, 0));
            ASSERT_EQ(scene->PegInSocket(0), 104);
        }
        ASSERT_TRUE(EnterDisks());
        Frames(5);
        for (int k = 0; k < Disks::DISKS; ++k) {
            EXPECT_NEAR(Angle(k), static_cast<float>(kStartEighths[k]) * kEighth, kAngleTolerance) << k;
            EXPECT_EQ(scene->PegInSocket(k), k == 3 ? 101 : -1) << k;
        }
        EXPECT_EQ(Rec().activeItems, before.activeItems);
        EXPECT_EQ(Rec().sprogress, before.sprogress);
        EXPECT_EQ(Rec().completed, before.completed);
    }
}

// ---------------------------------------------------------------------------------------------
// Turning by moves

TEST_F(Chapter2Game3Test, APegInAnEmptySocketTurnsItsDiskAStepPerEighthAndTakenOutTurnsItBack) {
    const struct {
        int peg;
        int socket;
        int steps;
    } cases[] = {{104, 0, 1}, {103, 0, 4}, {102, 1, 3}, {100, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peg);
        ASSERT_TRUE(EnterDisks());
        Frames(5);
        const float start = Angle(c.socket);
        const int value = Disks::kPegs[static_cast<size_t>(c.peg - 100)].value;
        const int stepEvent = Disks::kStepEvents[static_cast<size_t>(c.socket)];
        spy->Clear();
        StartTrace();

        ASSERT_TRUE(Carry(c.peg));
        EXPECT_FALSE(HudPanelEnabled());
        EXPECT_TRUE(Shown(Disks::CARRIED));
        EXPECT_FALSE(Shown(c.peg));
        ClickSocket(c.socket);
        ASSERT_TRUE(UntilSettled(0));
        EXPECT_EQ(scene->PegInSocket(c.socket), c.peg);
        EXPECT_NEAR(Angle(c.socket), start + static_cast<float>(value) * kEighth, kAngleTolerance);
        EXPECT_NEAR(Part(Disks::DISK_FIRST + c.socket)->GetRotation(), Angle(c.socket), 0.03f);
        EXPECT_EQ(Sounds(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_STEP), c.steps);
        EXPECT_EQ(Sounds(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_SETTLE), 1);
        // The first step 0.25 s after the peg went in; steps of 0.825 s with 0.1 s between them.
        ASSERT_EQ(Stamped(stepEvent), c.steps);
        ASSERT_EQ(Stamped(EV_FOURDISK_STEP_DONE), c.steps);
        const double in = TimeOf(EV_FOURDISK_PEG_IN);
        EXPECT_NEAR(TimeOf(stepEvent) - in, 0.25, 0.03);
        for (int s = 0; s < c.steps; ++s) {
            EXPECT_NEAR(TimeOf(EV_FOURDISK_STEP_DONE, s) - TimeOf(stepEvent, s), 0.825, 0.03) << s;
            if (s > 0) {
                EXPECT_NEAR(TimeOf(stepEvent, s) - TimeOf(EV_FOURDISK_STEP_DONE, s - 1), 0.1, 0.03) << s;
            }
        }
        EXPECT_TRUE(HudPanelEnabled());
        EXPECT_TRUE(SceneMenuEnabled());
        EXPECT_EQ(scene->GetHeldPeg(), nullptr);

        spy->Clear();
        ASSERT_TRUE(TakeOut(c.socket));
        EXPECT_EQ(scene->PegInSocket(c.socket), -1);
        EXPECT_NEAR(Angle(c.socket), start, kAngleTolerance);
        EXPECT_EQ(Sounds(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_STEP), c.steps);
        // The peg lies at home again, upright, and takes clicks.
        EXPECT_TRUE(Shown(c.peg));
        EXPECT_TRUE(Enabled(c.peg));
        const Disks::PegRow& row = Disks::kPegs[static_cast<size_t>(c.peg - 100)];
        EXPECT_NEAR(Part(c.peg)->GetPosition().x, row.topLeft.x, 0.001f);
        EXPECT_NEAR(Part(c.peg)->GetPosition().y, row.topLeft.y, 0.001f);
        EXPECT_FALSE(Shown(Disks::CARRIED));
        EXPECT_TRUE(HudPanelEnabled());
        EXPECT_TRUE(SceneMenuEnabled());
    }
}

TEST_F(Chapter2Game3Test, ACarriedPegGoesHomeEveryWayButIntoAnEmptySocket) {
    enum eWay { RELEASE_ELSEWHERE, RIGHT_BUTTON, ESCAPE, OVER_THE_HUD_PANEL, FILLED_SOCKET };
    const struct {
        const char* name;
        eWay way;
    } cases[] = {{"a click beside the door", RELEASE_ELSEWHERE},
                 {"the right button", RIGHT_BUTTON},
                 {"Escape", ESCAPE},
                 {"the pointer over the HUD panel", OVER_THE_HUD_PANEL},
                 {"a click on a filled socket", FILLED_SOCKET}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterDisks());
        Frames(5);
        ASSERT_TRUE(Carry(100));
        const int fadeIns = Count(EV_CURSOR_FADE_IN);
        switch (c.way) {
            case RELEASE_ELSEWHERE: LeftClickAt(D3DXVECTOR2(0.62f, -0.1f)); break;
            case RIGHT_BUTTON: Button(WM_RBUTTONDOWN, WM_RBUTTONUP); break;
            case ESCAPE: Key(VK_ESCAPE); break;
            case OVER_THE_HUD_PANEL: PointAtWorld(D3DXVECTOR2(-0.55f, 0.0f)); break;
            case FILLED_SOCKET: ClickSocket(3); break;
        }
        EXPECT_GT(Count(EV_CURSOR_FADE_IN), fadeIns);
        ASSERT_TRUE(FramesUntil([&] { return scene->GetHeldPeg() == nullptr; }, 300, "the peg home"));
        EXPECT_TRUE(Shown(100));
        EXPECT_TRUE(Enabled(100));
        EXPECT_FALSE(Shown(Disks::CARRIED));
        EXPECT_TRUE(HudPanelEnabled());
        // No disk turned, and the filled socket keeps its peg.
        EXPECT_EQ(Count(EV_FOURDISK_PEG_IN), 0);
        for (int k = 0; k < Disks::DISKS; ++k)
            EXPECT_NEAR(Angle(k), static_cast<float>(kStartEighths[k]) * kEighth, kAngleTolerance);
        EXPECT_EQ(scene->PegInSocket(3), 101);
        StartTrace();
    }
}

TEST_F(Chapter2Game3Test, TheCarriedPegTiltsTowardTheNearestEmptySocket) {
    ASSERT_TRUE(EnterDisks());
    Frames(5);
    ASSERT_TRUE(Carry(100));
    const D3DXVECTOR2 socket = DrawnCentre(Part(Disks::SOCKET_FIRST + 1));  // disk 1 at 3 pi / 4
    enum eTilt { FULL, PART, NONE };
    const struct {
        D3DXVECTOR2 offset;
        eTilt tilt;
    } cases[] = {{{0.0f, 0.0f}, FULL}, {{0.0f, 0.004f}, FULL}, {{0.03f, 0.0f}, PART}, {{0.0f, -0.045f}, PART},
                 {{0.2f, 0.1f}, NONE}, {{0.07f, 0.0f}, NONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset.x + c.offset.y);
        PointAtWorld(socket + c.offset);
        // The pointer lands on a whole pixel: the tilt follows the distance it really has.
        const D3DXVECTOR2 at(g_mousePosition.x, g_mousePosition.y);
        const float d = Part(Disks::SOCKET_FIRST + 1)->DistanceToCenter(at);
        const float rotation = Part(Disks::CARRIED)->GetRotation();
        EXPECT_NEAR(rotation, Disks::TiltFor(Angle(1), d), 0.0005f);
        switch (c.tilt) {
            case FULL: EXPECT_NEAR(rotation, 3 * kEighth, 0.0005f); break;
            case PART:
                EXPECT_GT(rotation, 0.3f);
                EXPECT_LT(rotation, 3 * kEighth - 0.3f);
                break;
            case NONE: EXPECT_FLOAT_EQ(rotation, 0.0f); break;
        }
        EXPECT_NEAR(DrawnCentre(Part(Disks::CARRIED)).x, at.x, 0.001f);
    }
}

// ---------------------------------------------------------------------------------------------
// Arrangements reached by moves

TEST_F(Chapter2Game3Test, TheUpsideDownArrangementShowsTheDialogAndStaysUnsolved) {
    ASSERT_TRUE(EnterDisks());
    Frames(5);
    ASSERT_TRUE(Put(104, 1));
    ASSERT_TRUE(Put(100, 2));
    ASSERT_TRUE(TakeOut(3));
    ASSERT_EQ(Count(EV_FOURDISK_HALF_TURN_TIP), 0);
    StartTrace();
    ASSERT_TRUE(Carry(103));
    ClickSocket(3);
    // Peg 103 turns disk 3 four steps; the dialog comes 1.5 s after the last, the menu off till then.
    ASSERT_TRUE(FramesUntil([&] { return Count(EV_FOURDISK_STEP_DONE) == 4; }, 900, "four steps"));
    Frame();
    EXPECT_FALSE(SceneMenuEnabled());
    EXPECT_GE(Count(EV_CLOCK_PAUSE), 1);
    ASSERT_TRUE(WaitForEvent(EV_SHOW_TIP, 200));
    EXPECT_NEAR(TimeOf(EV_SHOW_TIP) - TimeOf(EV_FOURDISK_STEP_DONE, 3), 1.5, 0.03);
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, kDialogText);
    EXPECT_EQ(tips[0].info.height, 125);
    EXPECT_EQ(tips[0].info.ornamentLayout, 2);
    EXPECT_FALSE(tips[0].info.atCursor);

    EXPECT_NEAR(Angle(0), -kPi, kAngleTolerance);
    for (int k = 1; k < Disks::DISKS; ++k) EXPECT_NEAR(Angle(k), kPi, kAngleTolerance) << k;
    EXPECT_FALSE(profile->IsGameCompleted(C, G));
    EXPECT_FALSE(scene->IsSolving());
    g_eventQueue.PostEvent(EV_TIP_CLOSED, nullptr, -1);
    Frames(200);
    EXPECT_TRUE(SceneMenuEnabled());
    EXPECT_EQ(Count(EV_FOURDISK_SHAKE), 0);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
}

TEST_F(Chapter2Game3Test, TheSolutionByMovesOpensTheDoorAndCompletesTheLevel) {
    ASSERT_TRUE(EnterDisks());
    AddProbe();
    Frames(5);
    Rec().sprogress = 4;
    ASSERT_TRUE(Put(103, 0));
    ASSERT_TRUE(Put(102, 1));
    ASSERT_TRUE(TakeOut(3));
    EXPECT_FALSE(profile->IsGameCompleted(C, G));
    StartTrace();
    spy->Clear();
    ASSERT_TRUE(Carry(101));
    ClickSocket(2);
    // Peg 101 turns disk 2 two steps; the solved test follows the last.
    ASSERT_TRUE(FramesUntil([&] { return scene->IsSolving(); }, 900, "the solved test"));
    ASSERT_EQ(Stamped(EV_FOURDISK_STEP_DONE), 2);
    const double solved = TimeOf(EV_FOURDISK_STEP_DONE, 1);
    for (int k = 0; k < Disks::DISKS; ++k) EXPECT_NEAR(Angle(k), 0.0f, kAngleTolerance) << k;
    // Marked completed at the solved test; the clock paused and everything saved.
    EXPECT_TRUE(scene->IsSolving());
    EXPECT_TRUE(profile->IsGameCompleted(C, G));
    EXPECT_GE(Count(EV_CLOCK_PAUSE), 1);
    EXPECT_EQ(Count(EV_SAVE_ALL), 1);
    EXPECT_EQ(Rec().sprogress, 4);
    for (int id = 100; id <= 104; ++id) EXPECT_FALSE(Enabled(id)) << id;
    for (int k = 0; k < Disks::DISKS; ++k) EXPECT_FALSE(Enabled(Disks::SOCKET_FIRST + k)) << k;

    // Only the band of the door takes clicks now.
    Frames(20);
    EXPECT_FALSE(ClickReaches(D3DXVECTOR2(-0.45f, 0.3f)));
    EXPECT_TRUE(ClickReaches(D3DXVECTOR2(0.1f, 0.45f)));
    EXPECT_FALSE(ClickReaches(D3DXVECTOR2(0.65f, 0.3f)));

    ASSERT_TRUE(WaitForEvent(EV_FOURDISK_SHAKE, 200));
    Frames(50);
    EXPECT_FALSE(gui->GetSpriteRenderEngine()->IsZoomOff());
    ASSERT_TRUE(WaitForEvent(EV_FOURDISK_SHAKE_DONE, 400));
    Frames(2);
    EXPECT_TRUE(gui->GetSpriteRenderEngine()->IsZoomOff());
    for (int id : {5, 6, 7, 8}) EXPECT_TRUE(Shown(id)) << id;
    ASSERT_TRUE(WaitForEvent(EV_FOURDISK_SLIDE_DONE, 400));
    Frames(2);
    // The door (backgrounds, sockets, disks, pegs) stands 1.1 higher; trees and plants stay.
    for (int id : {1, 10, 13, 200, 250, 100}) EXPECT_NEAR(Part(id)->GetOffset().y, 1.1f, 0.0005f) << id;
    for (int id : {20000, 10000, 5}) EXPECT_FLOAT_EQ(Part(id)->GetOffset().y, 0.0f) << id;
    EXPECT_FALSE(Shown(Disks::DOORWAY));
    ASSERT_TRUE(WaitForEvent(EV_STAGE_COMPLETE, 200));

    // The solved sequence's timings, from the solved test.
    const struct {
        int id;
        double at;
    } times[] = {{EV_FOURDISK_SETTLE_DISK3, 0.7},  {EV_FOURDISK_SETTLE_DISK0, 0.75}, {EV_FOURDISK_SETTLE_DISK1, 0.8},
                 {EV_FOURDISK_SETTLE_DISK2, 0.85}, {EV_FOURDISK_SHAKE, 1.5},         {EV_FOURDISK_SHAKE_DONE, 4.0},
                 {EV_FOURDISK_DOORWAY_FADE, 4.75}, {EV_FOURDISK_SLIDE_DONE, 6.5},    {EV_FOURDISK_COMPLETE, 7.5}};
    // Each timer's final event comes a frame after its end, so later steps may lag a few frames.
    for (const auto& t : times) EXPECT_NEAR(TimeOf(t.id) - solved, t.at, 0.08) << t.id;
    ExpectInOrder({{EV_FOURDISK_COMPLETE},
                   {EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, G},
                   {EV_SAVE_ALL}});
    EXPECT_EQ(Sounds(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_SETTLE), 5);
    EXPECT_EQ(Sounds(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_QUAKE), 1);
    EXPECT_EQ(Sounds(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_DOOR), 1);
    // Bit 0 asks the door hub to open its door; the other bits stay.
    EXPECT_EQ(Rec().sprogress, 5);
    EXPECT_TRUE(ClickReaches(D3DXVECTOR2(-0.45f, 0.3f)));
    Frames(300);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
}

TEST_F(Chapter2Game3Test, ASkipCompletesAtOnceWithoutTheDoorSequence) {
    ASSERT_TRUE(EnterDisks());
    Frames(5);
    Rec().sprogress = 10;
    // Skipped with a peg in the hand: the HUD panel comes back.
    ASSERT_TRUE(Carry(104));
    ASSERT_FALSE(HudPanelEnabled());
    StartTrace();
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    ExpectInOrder({{EV_PUZZLE_SKIPPED},
                   {EV_LEVEL_INACTIVE},
                   {EV_PROGRESS_NOTICE},
                   {EV_STAGE_COMPLETE, ANY, G},
                   {EV_SAVE_ALL}});
    EXPECT_TRUE(HudPanelEnabled());
    EXPECT_TRUE(profile->IsGameCompleted(C, G));
    EXPECT_EQ(Rec().sprogress, 11);
    // A doubled skip finds the level completing.
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    Frames(800);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    EXPECT_EQ(Count(EV_FOURDISK_SHAKE), 0);
    EXPECT_TRUE(gui->GetSpriteRenderEngine()->IsZoomOff());
}

// ---------------------------------------------------------------------------------------------
// Faults

TEST_F(Chapter2Game3Test, ClicksAndEventsThatNameNothingDoNothing) {
    ASSERT_TRUE(EnterDisks());
    Frames(5);
    // A peg click whose component is no peg, and a socket whose peg names no record: reported.
    g_eventQueue.PostEvent(EV_FOURDISK_PEG_CLICK, Part(Disks::SPARKLE), -1);
    EXPECT_EQ(Errors(kModule, 815), 1);
    EXPECT_EQ(scene->GetHeldPeg(), nullptr);
    Part(403)->SetTag(999);
    ClickSocket(3);
    EXPECT_EQ(Errors(kModule, 589), 1);
    EXPECT_TRUE(Shown(403));
    EXPECT_EQ(scene->GetHeldPeg(), nullptr);
    Part(403)->SetTag(101);

    // Stale or doubled events of the scene's own: none turns a disk, places or frees a peg.
    const std::vector<std::pair<int, void*>> stale = {
        {EV_FOURDISK_STEP_DISK0, nullptr},
        {EV_FOURDISK_STEP_DISK3, nullptr},
        {EV_FOURDISK_STEP_DONE, nullptr},
        {EV_FOURDISK_TURN_FORWARD, Part(Disks::SOCKET_FIRST)},
        {EV_FOURDISK_TURN_BACK, Part(Disks::SOCKET_FIRST + 3)},
        {EV_FOURDISK_PEG_IN, nullptr},
        {EV_FOURDISK_PEG_HOME, nullptr},
        {EV_FOURDISK_PEG_OUT, nullptr},
        {EV_FOURDISK_SHAKE, nullptr},
        {EV_FOURDISK_SHAKE_DONE, nullptr},
        {EV_FOURDISK_SLIDE_DONE, nullptr},
        {EV_FOURDISK_SOCKET_CLICK, Part(Disks::SPARKLE)},
    };
    spy->Clear();
    for (const auto& [id, data] : stale) g_eventQueue.PostEvent(id, data, -1);
    Frames(300);
    for (int k = 0; k < Disks::DISKS; ++k)
        EXPECT_NEAR(Angle(k), static_cast<float>(kStartEighths[k]) * kEighth, kAngleTolerance) << k;
    EXPECT_EQ(scene->PegInSocket(3), 101);
    for (int id : {100, 102, 103, 104}) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_EQ(Sounds(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_STEP), 0);
    EXPECT_FALSE(Shown(Disks::DOORWAY));
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    EXPECT_FALSE(scene->IsSolving());
    EXPECT_TRUE(SceneMenuEnabled());
    EXPECT_EQ(Errors(kModule, 815), 1);
    EXPECT_EQ(Errors(kModule, 589), 1);
}

// ---------------------------------------------------------------------------------------------
// The scene leaves nothing behind

enum class eChain { CARRYING, TURNING, SHAKING };

struct LeaveCase {
    const char* name;
    eChain chain;
};
const LeaveCase kLeaveCases[] = {
    {"Carrying", eChain::CARRYING}, {"Turning", eChain::TURNING}, {"Shaking", eChain::SHAKING}};

class Chapter2Game3LeavesNothing : public cSceneLeaveSuite<LeaveCase, Disks> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch1game2task0", kTaskText}},
                                            .dialogs = {{L"stage13dialog0", kDialogText}}}));
        profile->skipTutorial = true;
    }
    void ClickSocket(int k) {
        PointAtWorld(DrawnCentre(Component(MENU, Disks::SOCKET_FIRST + k)));
        Button(WM_LBUTTONDOWN, WM_LBUTTONUP);
    }
    void PutPeg(int pegId, int k) {
        ASSERT_TRUE(Click(MENU, pegId));
        Frames(15);
        ClickSocket(k);
    }
    // Frames until the turn running now has settled (its settle sound, then its wiggle).
    void WaitForSettle(int settlesBefore) {
        for (int i = 0; i < 900 && spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_SETTLE) <= settlesBefore; ++i)
            Frame();
        ASSERT_GT(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_FOURDISK_SETTLE), settlesBefore);
        Frames(50);
    }
    void StartChain() {
        switch (Param().chain) {
            case eChain::CARRYING:
                ASSERT_TRUE(Click(MENU, 100));
                Frames(20);
                ASSERT_NE(scene->GetHeldPeg(), nullptr);
                ASSERT_GT(Count(EV_FOURDISK_TRAIL), 1);
                break;
            case eChain::TURNING:
                ASSERT_NO_FATAL_FAILURE(PutPeg(103, 0));
                ASSERT_TRUE(WaitForEvent(EV_FOURDISK_STEP_DISK0, 100));
                break;
            case eChain::SHAKING:
                spy->Clear();
                ASSERT_NO_FATAL_FAILURE(PutPeg(103, 0));
                ASSERT_NO_FATAL_FAILURE(WaitForSettle(0));
                ASSERT_NO_FATAL_FAILURE(PutPeg(102, 1));
                ASSERT_NO_FATAL_FAILURE(WaitForSettle(1));
                ClickSocket(3);
                ASSERT_NO_FATAL_FAILURE(WaitForSettle(2));
                ASSERT_EQ(scene->GetHeldPeg(), nullptr);
                ASSERT_NO_FATAL_FAILURE(PutPeg(101, 2));
                ASSERT_TRUE(WaitForEvent(EV_FOURDISK_SHAKE_TICK, 1200));
                ASSERT_FALSE(gui->GetSpriteRenderEngine()->IsZoomOff());
                break;
        }
    }
};

TEST_P(Chapter2Game3LeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter2Game3LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_GAME3));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(scene->Kit()));
    const int menusOfScene[] = {MENU};
    LeaveAsASwitchDoes(menusOfScene);
    ExpectNothingLeft(menus, menusOfScene, scene->GetDesc().sounds);
    EXPECT_TRUE(CursorFadedIn());
}

TEST_P(Chapter2Game3LeavesNothing, EnteredAgainItStartsOverAndAHostileRecordChangesNothing) {
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_GAME3));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    MakeHostile(Record(C, G));
    const cGameProgress before = Record(C, G);
    Leave();
    scene = std::make_unique<Disks>();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_GAME3));
    Frames(5);
    for (int k = 0; k < Disks::DISKS; ++k) {
        EXPECT_NEAR(scene->GetDisk(k).angle, static_cast<float>(kStartEighths[k]) * kEighth, kAngleTolerance) << k;
        EXPECT_EQ(scene->PegInSocket(k), k == 3 ? 101 : -1) << k;
    }
    EXPECT_EQ(scene->GetHeldPeg(), nullptr);
    EXPECT_EQ(Record(C, G).activeItems, before.activeItems);
    EXPECT_EQ(Record(C, G).sprogress, before.sprogress);
    EXPECT_TRUE(gui->IsMenuShown(MENU));
}

TW_LEAVE_SUITE(Scenes, Chapter2Game3LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace
