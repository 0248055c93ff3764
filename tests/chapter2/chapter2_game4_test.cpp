// The cave with the spear trap: the eleven idols of phase one and the trap that idol 20 springs (input
// blocked and the clock stopped for 6.45 s, whether idols remain or not), the list of phase two with
// the skunk and its drawn companion, the stone on the floor button, the button held without it, the
// skulls in either socket, the gate reopening, re-entry from the record, items already taken, the
// idol standing on another, the dialog spots, the way out by the chapter's progress, completion, and
// what Unload takes along.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/cDataRequestLog.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Game4.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"

namespace {

using namespace twtest;
using G4 = cChapter2Game4;

// The parent ids of the phase-one list, with idol 20 first. The first-visit test compares them
// sorted, so their order here does not matter, and the phase-two tests check that none of them is
// listed again.
constexpr int kIdols[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 2200};
// SetUp writes this under the key ch1game3task0, and the first-visit test expects it as the task
// text, so the scene must read its task from that key.
const wchar_t kTaskText[] = L"Find the eleven idols";
// The chain test shows the trap alone leaves the word at 2 and the last idol brings it to 3, so
// this is the word a finished phase one leaves behind.
constexpr int kPhaseTwo = G4::FLAG_PHASE_TWO | G4::FLAG_TRAP_SPRUNG;  // as the first phase leaves it

// Only the y coordinate differs between open and shut, so At() tells the gate's two states apart
// by height alone.
const D3DXVECTOR2 kGateOpen{0.5083f, 0.61f};
const D3DXVECTOR2 kGateShut{0.5083f, 0.3445f};
const D3DXVECTOR2 kPlateUp{0.1751f, 0.0808f};
// The plate sinks by 0.0165 when the trap springs and is back at kPlateUp once the gate reopens.
const D3DXVECTOR2 kPlateSunk{0.1751f, 0.0808f - 0.0165f};
// Up and down differ by 0.4 in y for both the spear and its skull, so the skull keeps the same
// offset from the spear in both places.
const D3DXVECTOR2 kSpearUp{-0.43f, -0.0731f};
const D3DXVECTOR2 kSpearDown{-0.43f, -0.4731f};
const D3DXVECTOR2 kSpearSkullUp{-0.48f, -0.1751f};
const D3DXVECTOR2 kSpearSkullDown{-0.48f, -0.5751f};

// Passes the chapter, the scene's menu, the game index and the click event that counts as a find
// to the shared scene harness.
class Chapter2Game4Test : public cChapterObjectSceneTest {
protected:
    Chapter2Game4Test()
        : cChapterObjectSceneTest(CHAPTER2_INDEX, MENU_CHAPTER2_GAME4, CHAPTER2_GAME4_INDEX, EV_OBJECT_CLICKED) {}

    // Each step is asserted, so a harness or text failure stops the test before the scene is built
    // on a half-made setup.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch1game3task0", kTaskText}},
                                            .dialogs = {{L"stage14dialog0", L"Two hollows in the wall"},
                                                        {L"stage14dialog1", L"The gate will not move"}},
                                            .itemNames = {{L"skunk", L"Skunk"}, {L"knife", L"Knife"}}}));
        // The stone and both skulls are the items this cave hands out. The rope, from another
        // scene's folder, serves only as the wrong item in the negative tests.
        const D3DXVECTOR2 size(0.1f, 0.1f);
        stone.Init(ITEM_CHAPTER2_STONE, size, 1, L"data/chapter2/game4/rock0.png", L"stone", 3, -1, size);
        firstSkull.Init(ITEM_CHAPTER2_SKULL_FIRST, size, 1, L"data/chapter2/game4/skull0.png", L"skull", 3, -1, size);
        secondSkull.Init(ITEM_CHAPTER2_SKULL_SECOND, size, 1, L"data/chapter2/game4/SKULL1U.PNG", L"skull", 3, -1,
                         size);
        rope.Init(ITEM_CHAPTER2_ROPE, size, 1, L"data/chapter2/game1/ropeu.png", L"rope", 0, -1, size);
    }
    // The held item and the cursor item point at fixture members, so both are cleared before the
    // scene is left and the fixture is destroyed.
    void TearDown() override {
        if (profile) profile->heldItem = nullptr;
        g_itemAtCursor = nullptr;
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    // The harness finds and counts objects through this manager, so its find helpers act on this
    // cave.
    cHiddenObjectManager& Manager() override { return cave.GetManager(); }
    ::testing::AssertionResult EnterCave(int word = 0) {
        Rec().sprogress = word;
        return Enter(cave, CART_CHAPTER2_GAME4);
    }
    // The item hangs at the cursor as the HUD's inventory bar leaves it.
    void Carry(cInventoryObject* item) {
        profile->heldItem = item;
        g_itemAtCursor = item;
    }
    // The item stays held after the call. The chain test therefore drops it with Carry(nullptr)
    // before the final finds.
    void Use(int event, cInventoryObject* item) {
        Carry(item);
        g_eventQueue.PostEvent(event, nullptr, -1);
        // Two frames let the posted event be handled before the test checks the result.
        Frames(2);
    }
    ::testing::AssertionResult At(int id, D3DXVECTOR2 at) const {
        if (!Part(id)) return ::testing::AssertionFailure() << id << " is missing";
        const D3DXVECTOR2 p = Part(id)->GetPosition();
        if (std::abs(p.x - at.x) < 1e-4f && std::abs(p.y - at.y) < 1e-4f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << id << " stands at (" << p.x << ", " << p.y << ")";
    }
    // Returns -1 for a missing part, so a near-check against 0 or 1 fails instead of dereferencing
    // null.
    float Alpha(int id) const { return Part(id) ? Part(id)->GetAlpha() : -1.0f; }
    // Counts only sound-effect plays of this one sound. Scene music is logged under another call
    // kind.
    int Plays(int sound) const { return spy->Count(cSoundEngine::CALL_PLAY_SFX, sound); }
    bool WarningShown() const { return gui->IsMenuShown(MENU_TRAP_WARNING); }
    int ClickEventOf(int id) const { return Part(id)->GetEventId(iGUIComponent::EVENT_CLICK); }
    // Frames until `seconds` have passed since `start` (in frames of 0.01 s).
    void RunTo(int& frames, float seconds) {
        while (frames * 0.01f < seconds - 1e-4f) {
            Frame();
            ++frames;
        }
    }

    // The scene under test is a fixture member, so each test starts with a fresh cave.
    G4 cave;
    cInventoryObject stone;
    cInventoryObject firstSkull;
    cInventoryObject secondSkull;
    cInventoryObject rope;
};

// ---------------------------------------------------------------------------------------------
// Phase one and the trap

TEST_F(Chapter2Game4Test, AFirstVisitAnnouncesTheCaveAndListsAllElevenIdols) {
    // The order covers the HUD setup, the back button, the stage start, the level showing, and
    // only then the task text and counter.
    ASSERT_TRUE(EnterCave());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER2_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, 3},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    EXPECT_EQ(IdsToFind(), Sorted(kIdols));
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter starts at 11, one for each entry of kIdols.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"11");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.2069f);

    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // The scene music is checked as an exact track list padded with -1, followed by its ambience.
    EXPECT_EQ(music->tracks, (std::vector<int>{300103, 300101, 300100, 300102, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_CHAPTER2_AMBIENCE7);

    // The gate stands open; everything of the trap waits for phase two.
    EXPECT_TRUE(At(G4::GATE, kGateOpen));
    EXPECT_TRUE(At(G4::TRIGGER_PLATE, kPlateUp));
    EXPECT_TRUE(At(G4::SPEAR, kSpearDown));
    // Every trap part stays disabled in phase one, including the gate spot that later shows its
    // dialog.
    for (int id : {G4::STONE, G4::SECOND_SKULL, G4::FLOOR_BUTTON, G4::STONE_SPOT, G4::SOCKET1, G4::SOCKET2,
                   G4::SPEAR_SKULL, G4::GATE_SPOT})
        EXPECT_FALSE(Enabled(id)) << id;
    // -1 means no event: in phase one the floor button posts nothing on press.
    EXPECT_EQ(Part(G4::FLOOR_BUTTON)->GetEventId(iGUIComponent::EVENT_PRESS), -1);
    EXPECT_EQ(ClickEventOf(G4::SKUNK), -1) << "the skunk takes no click before the gate reopens";
    EXPECT_TRUE(Running(G4::FLARES));
    EXPECT_TRUE(Running(G4::SMOKE));
    EXPECT_FALSE(Running(G4::SOCKET1_SPARKLE));
    EXPECT_FALSE(Running(G4::SOCKET2_SPARKLE));
    for (int id : {G4::LIANA_A, G4::LIANA_B, G4::LIANA_C}) EXPECT_TRUE(Part(id)->GetAnimator()->IsRunning()) << id;
    EXPECT_FALSE(WarningShown());
    // Zero errors are expected from the scene under this code during entry.
    EXPECT_EQ(Errors("cChapter2Game4", 181), 0) << "the skunk is registered";
}

TEST_F(Chapter2Game4Test, TheSkunkStandsOutInTheList) {
    // Entered in phase two, where the skunk is listed. The knife is only the object its name
    // colour is compared against.
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    cHiddenObject* skunk = Manager().Find(G4::SKUNK);
    ASSERT_NE(skunk, nullptr);
    cHiddenObject* knife = Manager().Find(G4::KNIFE);
    ASSERT_NE(knife, nullptr);
    EXPECT_FALSE(knife->GetNameColor() == skunk->GetNameColor());
}

// The trap's time line from the click on idol 20: input blocked and the clock stopped until 6.45 s,
// the warning from 0.25 s to its fade-out after 6.45 s.
struct Checkpoint {
    // Seconds since the trigger: the click for the trap, or the second skull for the reopening.
    float at;
    // Also stands for the clock: the test expects the clock-resume event to be recorded exactly
    // when input is no longer blocked.
    bool blocked;
    bool warning;
    int sound;  // played at least once by then (0: none checked)
};
// The checkpoints bracket each change: 0.20 s and 0.30 s around the warning at 0.25 s, 6.40 s and
// 6.50 s around the release at 6.45 s. At 7.20 s the warning has faded. Sounds are counted
// cumulatively, so a sound passes at any checkpoint after it has played.
const Checkpoint kTrapTimeLine[] = {
    {0.20f, true, false, 0},
    {0.30f, true, true, SOUND_TRAP_WARNING},
    {2.30f, true, true, SOUND_TRAP_PLATE},
    {3.30f, true, true, SOUND_TRAP_GATE},
    {6.40f, true, true, 0},
    {6.50f, false, true, 0},
    {7.20f, false, false, 0},
};

TEST_F(Chapter2Game4Test, IdolTwentySpringsTheTrapWithInputBlockedAndTheClockStoppedForItsTime) {
    ASSERT_TRUE(EnterCave());
    // A zoom left over by another effect is switched off when input comes back.
    gui->GetSpriteRenderEngine()->SetZoom(0, 10, 1.2f, D3DXVECTOR2(0.01f, 0.0f));
    const int pausesBefore = Count(EV_CLOCK_PAUSE);
    const int resumesBefore = Count(EV_CLOCK_RESUME);
    // Events recorded from this index on belong to the trap. The order and resume checks search
    // only from here.
    const int mark = static_cast<int>(g_recorded.size());
    // The scene handles the click as soon as it is posted: the word is checked at once, without
    // running a frame.
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Part(G4::IDOL_TRAP), -1);
    EXPECT_EQ(Rec().sprogress, G4::FLAG_TRAP_SPRUNG) << "sprung while idols remain";
    // The trap comes between the find and the counter.
    EXPECT_TRUE(RecordedInOrder({{EV_OBJECT_FOUND}, {EV_CLOCK_PAUSE}, {EV_TASK_COUNTER}}, mark));
    // The warning sound comes with the warning at 0.25 s, not on the click itself.
    EXPECT_EQ(Plays(SOUND_TRAP_WARNING), 0);
    int frames = 0;
    for (const Checkpoint& c : kTrapTimeLine) {
        RunTo(frames, c.at);
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        EXPECT_EQ(cave.Kit().IsInputBlocked(), c.blocked);
        // Input comes back exactly when the clock resumes: the resume event must not appear while
        // input is blocked, and must appear once it is unblocked.
        EXPECT_EQ(RecordedIndexOf(EV_CLOCK_RESUME, mark) >= 0, !c.blocked);
        EXPECT_EQ(WarningShown(), c.warning);
        if (c.sound) {
            EXPECT_GE(Plays(c.sound), 1) << c.sound;
        }
    }
    EXPECT_TRUE(gui->GetSpriteRenderEngine()->IsZoomOff());
    // The trap pauses and resumes the clock exactly once, measured against the counts taken before
    // the click.
    EXPECT_EQ(Count(EV_CLOCK_PAUSE) - pausesBefore, 1);
    EXPECT_EQ(Count(EV_CLOCK_RESUME) - resumesBefore, 1);
    EXPECT_TRUE(At(G4::GATE, kGateShut));
    EXPECT_TRUE(At(G4::TRIGGER_PLATE, kPlateSunk));
    // Still phase one: ten idols to go.
    EXPECT_EQ(Manager().CountToFind(), 10);
    EXPECT_EQ(Rec().sprogress, G4::FLAG_TRAP_SPRUNG);
}

// Idol 20 is found last here, so the trap fires with no other idol left and must hand over to
// phase two once it ends.
TEST_F(Chapter2Game4Test, IdolTwentyTakenLastStillSpringsTheTrapAndPhaseTwoStartsBehindTheShutGate) {
    ASSERT_TRUE(EnterCave());
    // Finds every idol but idol 20. When idol 20 heads the list, the second entry is taken. The
    // guard of 20 rounds stops a list that never shrinks.
    for (int guard = 0; guard < 20 && Manager().CountToFind() > 1; ++guard) {
        cHiddenObject* next = Manager().GetToFind(0);
        if (next->GetParentId() == G4::IDOL_TRAP) next = Manager().GetToFind(1);
        ASSERT_TRUE(FindObject(next));
    }
    ASSERT_EQ(Manager().GetToFind(0)->GetParentId(), G4::IDOL_TRAP);
    // Finding the other idols leaves the word untouched; only the trap writes to it.
    EXPECT_EQ(Rec().sprogress, 0);
    const int mark = static_cast<int>(g_recorded.size());
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Part(G4::IDOL_TRAP), -1);
    EXPECT_TRUE(cave.Kit().IsInputBlocked());
    // Up to 800 frames, that is 8 s, covers the 6.45 s trap. The extra 100 frames give phase two
    // time to arrive.
    ASSERT_TRUE(WaitForEvent(EV_CLOCK_RESUME, 800, mark));
    Frames(100);
    EXPECT_EQ(Rec().sprogress, G4::FLAG_PHASE_TWO | G4::FLAG_TRAP_SPRUNG) << "flag 2 comes with the arrival";
    EXPECT_TRUE(At(G4::GATE, kGateShut));
    EXPECT_FALSE(cave.Kit().IsInputBlocked());
    // Phase two: the list, the trap parts and the socket sparkles; the idols gone.
    const std::vector<int> listed = IdsToFind();
    // Ten entries: the skunk, its drawn companion and eight more, as the draw test below explains.
    EXPECT_EQ(listed.size(), 10u);
    EXPECT_TRUE(Has(listed, G4::SKUNK));
    for (int id : kIdols) EXPECT_FALSE(Shown(id)) << id;
    for (int id : {G4::STONE, G4::SECOND_SKULL, G4::FLOOR_BUTTON, G4::STONE_SPOT, G4::SOCKET1, G4::SOCKET2,
                   G4::GATE_SPOT})
        EXPECT_TRUE(Enabled(id)) << id;
    // In phase two the button posts a press event when pressed and a release event when clicked,
    // so holding and letting go arrive as two separate events.
    EXPECT_EQ(Part(G4::FLOOR_BUTTON)->GetEventId(iGUIComponent::EVENT_PRESS), EV_TRAP_BUTTON_PRESS);
    EXPECT_EQ(ClickEventOf(G4::FLOOR_BUTTON), EV_TRAP_BUTTON_RELEASE);
    EXPECT_TRUE(Running(G4::SOCKET1_SPARKLE));
    EXPECT_TRUE(Running(G4::SOCKET2_SPARKLE));
    // The phase change rebuilds the task list, which must be followed by at least one list
    // refresh.
    EXPECT_FALSE(TaskRequests(EV_TASK_LIST_REFRESH).empty());
}

// IDOL_ON_TOP covers IDOL_BELOW. Once the upper idol is found, the lower one's hint point moves
// from x 0.7188 to (0.7403, -0.0837).
TEST_F(Chapter2Game4Test, TheIdolBelowIdolTwentyTwoPointsPastItOnceTheUpperOneIsTaken) {
    ASSERT_TRUE(EnterCave());
    cHiddenObject* below = Manager().Find(G4::IDOL_BELOW);
    ASSERT_NE(below, nullptr);
    EXPECT_NEAR(below->GetHintTarget().point.x, 0.7188f, 1e-4f);
    ASSERT_TRUE(FindObject(Manager().Find(G4::IDOL_ON_TOP)));
    EXPECT_NEAR(below->GetHintTarget().point.x, 0.7403f, 1e-4f);
    EXPECT_NEAR(below->GetHintTarget().point.y, -0.0837f, 1e-4f);
    // And so on re-entry.
    Leave();
    // Entered without resetting the record, so the found upper idol is still gone and the moved
    // hint point must come back on re-entry.
    ASSERT_TRUE(Enter(cave, CART_CHAPTER2_GAME4));
    below = Manager().Find(G4::IDOL_BELOW);
    ASSERT_NE(below, nullptr);
    EXPECT_FALSE(Shown(G4::IDOL_ON_TOP));
    EXPECT_NEAR(below->GetHintTarget().point.x, 0.7403f, 1e-4f);
    EXPECT_NEAR(below->GetHintTarget().point.y, -0.0837f, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Phase two's list

// The draws at the edges of each companion's range, and the companion each forces.
struct CompanionCase {
    int draw, companion;
};
// Ranges: 0-300 give the arm print, 301-599 the scorpion and 600-999 the knife. Each boundary
// value is tested from both sides.
const CompanionCase kCompanions[] = {{0, G4::ARM_PRINT},  {300, G4::ARM_PRINT}, {301, G4::SCORPION},
                                     {599, G4::SCORPION}, {600, G4::KNIFE},     {999, G4::KNIFE}};

// DrawnCompanion is called without a scene, so the mapping from draw to companion is checked on
// its own.
TEST_F(Chapter2Game4Test, TheDrawPicksTheSkunksCompanionByItsRange) {
    for (const CompanionCase& c : kCompanions) EXPECT_EQ(G4::DrawnCompanion(c.draw), c.companion) << c.draw;
}

// The cave with its companion draw given.
class cCaveWithDraw : public G4 {
public:
    explicit cCaveWithDraw(int draw) : m_draw(draw) {}

protected:
    int CompanionDraw() const override { return m_draw; }

private:
    int m_draw;
};

// The companion is one of the listed objects of the draw; the other eight come from rand(), so each
// draw runs under several seeds and must list its companion under every one.
TEST_F(Chapter2Game4Test, EachDrawListsTheSkunkAndTheCompanionItsValueForces) {
    for (const CompanionCase& c : kCompanions) {
        for (unsigned seed : {1u, 7u, 42u, 1234u}) {
            SCOPED_TRACE(testing::Message() << "draw " << c.draw << ", seed " << seed);
            // The whole record is reset each round, so no object found or flag set in an earlier
            // round carries into the next.
            Rec() = cGameProgress();
            Rec().sprogress = kPhaseTwo;
            srand(seed);
            cCaveWithDraw fed(c.draw);
            ASSERT_TRUE(Enter(fed, CART_CHAPTER2_GAME4));
            std::vector<int> listed;
            // Counts distinct parent ids, so several hidden objects with one parent count once
            // toward the ten.
            for (cHiddenObject* o : fed.GetManager().GetToFindList())
                if (!Has(listed, o->GetParentId())) listed.push_back(o->GetParentId());
            EXPECT_EQ(listed.size(), 10u);
            EXPECT_TRUE(Has(listed, G4::SKUNK));
            EXPECT_TRUE(Has(listed, c.companion));
            for (int id : kIdols) EXPECT_FALSE(Has(listed, id)) << id;
            // `fed` is destroyed at the end of each round, so the scene must be left before that
            // happens.
            Leave();
        }
    }
}

// The HUD shows a held or selected item by its icon, found among the loaded pictures; an icon the
// scene does not load leaves the item's slot empty, and the item cannot be taken from it.
TEST_F(Chapter2Game4Test, TheCaveLoadsTheInventoryPictureOfEveryItemItGives) {
    // The request log is on only during entry. It is switched off and cleared before the
    // assertion, so a failed entry does not leave it recording for later tests.
    g_dataRequestLog.Clear();
    g_dataRequestLog.Enable();
    const bool entered = static_cast<bool>(EnterCave(kPhaseTwo));
    std::vector<std::wstring> pictures;
    for (const sDataRequest& request : g_dataRequestLog.GetRecords())
        if (request.kind == eDataRequest::PICTURE) pictures.push_back(request.path);
    g_dataRequestLog.Disable();
    g_dataRequestLog.Clear();
    ASSERT_TRUE(entered);
    for (const cInventoryObject* item : {&stone, &firstSkull, &secondSkull}) {
        bool asked = false;
        // The compare ignores case, so the second skull's upper-case icon path matches however the
        // scene spells it.
        for (const std::wstring& path : pictures) asked = asked || _wcsicmp(path.c_str(), item->GetIconPath()) == 0;
        EXPECT_TRUE(asked) << "item " << item->GetId();
    }
}

// ---------------------------------------------------------------------------------------------
// The stone and the floor button

TEST_F(Chapter2Game4Test, TheStoneOnTheButtonRaisesTheSpearForGoodAndFreesTheSkull) {
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    const int mark = static_cast<int>(g_recorded.size());
    // The stone is accepted through the stone-use event while it is held. The result is checked
    // after the two frames Use runs.
    Use(EV_TRAP_STONE_USE, &stone);
    EXPECT_EQ(Rec().sprogress, kPhaseTwo | G4::FLAG_STONE_ON_BUTTON);
    EXPECT_EQ(Plays(SOUND_TRAP_STONE), 1);
    // The stone is used up through the quiet item-used event. The skulls use the ordinary one, as
    // the socket tests show.
    EXPECT_GE(RecordedIndexOf(EV_ITEM_USED_QUIET, mark), 0);
    // After two frames the button already shows pressed with the stone on it, and it is disabled
    // so it cannot be pressed by hand.
    EXPECT_NEAR(Alpha(G4::FLOOR_BUTTON), 0.0f, 1e-4f);
    EXPECT_NEAR(Alpha(G4::BUTTON_DOWN), 1.0f, 1e-4f);
    EXPECT_NEAR(Alpha(G4::STONE_ON_BUTTON), 1.0f, 1e-4f);
    EXPECT_FALSE(Enabled(G4::FLOOR_BUTTON));
    EXPECT_FALSE(Enabled(G4::STONE_SPOT));
    EXPECT_TRUE(Enabled(G4::SPEAR_SKULL));
    EXPECT_TRUE(At(G4::SPEAR, kSpearDown)) << "the spear waits half a second";
    // 90 frames, 0.9 s, cover the half-second wait and the rise. The spear sound plays once and
    // the skull ends up raised with the spear.
    Frames(90);
    EXPECT_EQ(Plays(SOUND_TRAP_SPEAR), 1);
    EXPECT_TRUE(At(G4::SPEAR, kSpearUp));
    EXPECT_TRUE(At(G4::SPEAR_SKULL, kSpearSkullUp));
    // The stone holds the spear up without the button counting as held, so no release can lower
    // it.
    EXPECT_FALSE(cave.IsButtonHeld());
    Frames(100);
    EXPECT_TRUE(At(G4::SPEAR, kSpearUp)) << "nothing lowers it again";
}

TEST_F(Chapter2Game4Test, OnlyTheStoneFitsTheButton) {
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    // Tries nothing held, the rope, and the first skull, a cave item that is not the stone. None
    // of them may change the word, use an item or play any sound.
    for (cInventoryObject* item : {static_cast<cInventoryObject*>(nullptr), &rope, &firstSkull}) {
        Use(EV_TRAP_STONE_USE, item);
        Frames(60);
    }
    EXPECT_EQ(Rec().sprogress, kPhaseTwo);
    EXPECT_EQ(Count(EV_ITEM_USED_QUIET), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
    EXPECT_TRUE(At(G4::SPEAR, kSpearDown));
    EXPECT_FALSE(Enabled(G4::SPEAR_SKULL));
}

TEST_F(Chapter2Game4Test, TheButtonHeldByTheMouseLiftsTheSpearOnlyWhileItIsHeld) {
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    // Pressed and released through the window: up while held, down again after.
    PointAtWorld(Part(G4::FLOOR_BUTTON)->GetCenter());
    // Holds the button through the window for 50 frames over its centre, so press, rise and
    // release all come from the real input path.
    ASSERT_TRUE(Hold(MENU_CHAPTER2_GAME4, G4::FLOOR_BUTTON, 50));
    EXPECT_GE(Count(EV_TRAP_BUTTON_PRESS), 1);
    EXPECT_GE(Count(EV_TRAP_SPEAR_RISEN), 1);
    EXPECT_GE(Count(EV_TRAP_BUTTON_RELEASE), 1);
    // 50 frames after letting go are enough for the spear and its skull to be back down.
    Frames(50);
    EXPECT_TRUE(At(G4::SPEAR, kSpearDown));
    EXPECT_TRUE(At(G4::SPEAR_SKULL, kSpearSkullDown));
    EXPECT_FALSE(cave.IsButtonHeld());
    // One spear sound for the rise. The descent plays none of its own.
    EXPECT_EQ(Plays(SOUND_TRAP_SPEAR), 1);
    // Holding the button raises the skull, but it can be taken only once the stone keeps the spear
    // up.
    EXPECT_FALSE(Enabled(G4::SPEAR_SKULL)) << "without the stone the skull cannot be taken";
}

TEST_F(Chapter2Game4Test, ThePointerLeavingThePressedButtonLowersTheSpear) {
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    PointAtWorld(Part(G4::FLOOR_BUTTON)->GetCenter());
    // Pressed with the pointer on the button. Moving the pointer away afterwards must release the
    // button in the scene's own update.
    g_eventQueue.PostEvent(EV_TRAP_BUTTON_PRESS, Part(G4::FLOOR_BUTTON), -1);
    Frames(50);
    EXPECT_TRUE(cave.IsButtonHeld());
    EXPECT_TRUE(At(G4::SPEAR, kSpearUp));
    PointAtWorld(D3DXVECTOR2(0.3f, 0.3f));
    Frames(50);
    EXPECT_FALSE(cave.IsButtonHeld());
    EXPECT_TRUE(At(G4::SPEAR, kSpearDown));
}

TEST_F(Chapter2Game4Test, AReleaseDuringTheRiseLowersAtItsEndAndAPressDuringTheDescentIsIgnored) {
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    PointAtWorld(D3DXVECTOR2(0.3f, 0.3f));  // away: the scene's own Update may release too
    // Posted with no sender: the scene handles a press and release however they arrive.
    g_eventQueue.PostEvent(EV_TRAP_BUTTON_PRESS, nullptr, -1);
    g_eventQueue.PostEvent(EV_TRAP_BUTTON_RELEASE, nullptr, -1);
    // The release clears the held state at once, even though the spear is still rising.
    EXPECT_FALSE(cave.IsButtonHeld());
    // After 10 frames the rise is still running; after 40 it has ended and the descent has begun,
    // because the early release is carried out at the rise's end.
    Frames(10);
    EXPECT_FALSE(At(G4::SPEAR, kSpearDown)) << "the rise goes on";
    Frames(30);  // the rise ended; the descent runs
    EXPECT_FALSE(At(G4::SPEAR, kSpearUp));
    // A press while the spear is moving is dropped, not queued: after the descent the spear stays
    // down and no second spear sound plays.
    g_eventQueue.PostEvent(EV_TRAP_BUTTON_PRESS, nullptr, -1);
    EXPECT_FALSE(cave.IsButtonHeld()) << "dropped while the spear moves";
    Frames(60);
    EXPECT_TRUE(At(G4::SPEAR, kSpearDown));
    EXPECT_EQ(Plays(SOUND_TRAP_SPEAR), 1);
}

TEST_F(Chapter2Game4Test, HoveringTheButtonsSpotTurnsTheButtonOffWhileAnItemIsHeld) {
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    // The cases run in order, so the held-stone case starts from the state the empty-handed case
    // left behind.
    const struct {
        cInventoryObject* held;
        bool buttonOn;
        bool hotspotHover;
    } cases[] = {{nullptr, true, true}, {&stone, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held ? "an item held" : "nothing held");
        Carry(c.held);
        const int mark = static_cast<int>(g_recorded.size());
        // Both hovers are posted with the value 7 and their component as sender. The stone-spot
        // hover must always forward an item-target hover.
        g_eventQueue.PostEvent(EV_TRAP_STONE_HOVER, Part(G4::STONE_SPOT), 7);
        // Hovering the stone spot disables the button only while an item is held, so the drop
        // target is not covered by the button.
        EXPECT_EQ(Enabled(G4::FLOOR_BUTTON), c.buttonOn);
        EXPECT_GE(RecordedIndexOf(EV_ITEM_TARGET_HOVER, mark), 0);
        g_eventQueue.PostEvent(EV_TRAP_BUTTON_HOVER, Part(G4::FLOOR_BUTTON), 7);
        // The button's hotspot hover is posted only when nothing is held.
        EXPECT_EQ(RecordedIndexOf(EV_HOTSPOT_HOVER, mark) >= 0, c.hotspotHover);
    }
}

// ---------------------------------------------------------------------------------------------
// The skulls and the gate

struct SkullCase {
    const char* name;
    // The event that receives the held skull for this socket.
    int socketEvent;
    // True for the skull from the spear, false for SECOND_SKULL.
    bool firstSkull;
    // The flags the use adds to kPhaseTwo. The second skull also marks which socket holds it.
    int flags;  // added to the word
    int skullPicture;
    int sparkle;
    int otherSparkle;
    int hotspot;
    // The first of the socket's two eye components. The test checks it and eye + 1.
    int eye;
    int sound;
};
// Lets gtest print a case by its name in failure messages.
void PrintTo(const SkullCase& c, std::ostream* os) { *os << c.name; }
// Each skull is tried in each socket: socket 1 lights eyes 71-72 and socket 2 lights 73-74, and
// the two skulls play different sounds.
const SkullCase kSkulls[] = {
    {"FirstSkullInSocket1", EV_TRAP_SOCKET1, true, G4::FLAG_SOCKET1_FILLED, G4::SOCKET1_SKULL, G4::SOCKET1_SPARKLE,
     G4::SOCKET2_SPARKLE, G4::SOCKET1, 71, SOUND_TRAP_SKULL_FIRST},
    {"SecondSkullInSocket1", EV_TRAP_SOCKET1, false, G4::FLAG_SOCKET1_FILLED | G4::FLAG_SOCKET1_SECOND_SKULL,
     G4::SOCKET1_SKULL, G4::SOCKET1_SPARKLE, G4::SOCKET2_SPARKLE, G4::SOCKET1, 71, SOUND_TRAP_SKULL_SECOND},
    {"FirstSkullInSocket2", EV_TRAP_SOCKET2, true, G4::FLAG_SOCKET2_FILLED, G4::SOCKET2_SKULL, G4::SOCKET2_SPARKLE,
     G4::SOCKET1_SPARKLE, G4::SOCKET2, 73, SOUND_TRAP_SKULL_FIRST},
    {"SecondSkullInSocket2", EV_TRAP_SOCKET2, false, G4::FLAG_SOCKET2_FILLED | G4::FLAG_SOCKET2_SECOND_SKULL,
     G4::SOCKET2_SKULL, G4::SOCKET2_SPARKLE, G4::SOCKET1_SPARKLE, G4::SOCKET2, 73, SOUND_TRAP_SKULL_SECOND},
};

// Runs the same test once for each of the four skull cases.
class Chapter2Game4SkullTest : public Chapter2Game4Test, public ::testing::WithParamInterface<SkullCase> {};

TEST_P(Chapter2Game4SkullTest, EitherSkullFitsEitherSocketAndItsEyesLightUp) {
    const SkullCase& c = GetParam();
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    const int mark = static_cast<int>(g_recorded.size());
    // Only one socket is filled, so the gate stays shut and the effects of a single socket can be
    // checked alone.
    Use(c.socketEvent, c.firstSkull ? &firstSkull : &secondSkull);
    EXPECT_EQ(Rec().sprogress, kPhaseTwo | c.flags);
    EXPECT_EQ(Plays(c.sound), 1);
    EXPECT_GE(RecordedIndexOf(EV_ITEM_USED, mark), 0);
    // Only the filled socket's sparkle stops; the other socket keeps inviting a skull.
    EXPECT_FALSE(Running(c.sparkle));
    EXPECT_TRUE(Running(c.otherSparkle));
    EXPECT_FALSE(Enabled(c.hotspot));
    // The eye starts invisible and has faded in after 150 frames. Re-entry shows it fully lit at
    // once.
    EXPECT_NEAR(Alpha(c.eye), 0.0f, 1e-4f);
    Frames(150);
    EXPECT_NEAR(Alpha(c.skullPicture), 1.0f, 1e-3f);
    EXPECT_NEAR(Alpha(c.eye), 1.0f, 1e-3f);
    EXPECT_NEAR(Alpha(c.eye + 1), 1.0f, 1e-3f);
    EXPECT_FALSE(WarningShown()) << "one socket does not open the gate";
    EXPECT_EQ(ClickEventOf(G4::SKUNK), -1);

    // Entered again, the socket shows its skull and the skull that went in is gone from its place.
    Leave();
    ASSERT_TRUE(Enter(cave, CART_CHAPTER2_GAME4));
    EXPECT_NEAR(Alpha(c.skullPicture), 1.0f, 1e-4f);
    EXPECT_NEAR(Alpha(c.eye), 1.0f, 1e-4f);
    EXPECT_NEAR(Alpha(c.eye + 1), 1.0f, 1e-4f);
    EXPECT_FALSE(Enabled(c.hotspot));
    EXPECT_FALSE(Running(c.sparkle));
    EXPECT_TRUE(Running(c.otherSparkle));
    // The skull that went in is gone from where it started, while the other skull is still there.
    EXPECT_EQ(Shown(G4::SPEAR_SKULL), !c.firstSkull);
    EXPECT_EQ(Shown(G4::SECOND_SKULL), c.firstSkull);
}

INSTANTIATE_TEST_SUITE_P(Sockets, Chapter2Game4SkullTest, ::testing::ValuesIn(kSkulls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chapter2Game4Test, ASocketWithoutAnItemShowsTheDialogAndAnotherItemDoesNothing) {
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    // With nothing held, socket 1 shows its dialog, with a height of 125.
    Use(EV_TRAP_SOCKET1, nullptr);
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, L"Two hollows in the wall");
    EXPECT_EQ(tips[0].info.height, 125);
    // The rope and the stone in either socket change nothing: no new tip, no flag, no item use and
    // no sound.
    Use(EV_TRAP_SOCKET2, &rope);
    Use(EV_TRAP_SOCKET1, &stone);
    EXPECT_EQ(Tips().size(), 1u);
    EXPECT_EQ(Rec().sprogress, kPhaseTwo);
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
}

TEST_F(Chapter2Game4Test, TheShutGatesSpotShowsItsOwnDialog) {
    ASSERT_TRUE(EnterCave(kPhaseTwo));
    ASSERT_TRUE(Enabled(G4::GATE_SPOT));
    // Clicked through the window, so the shut gate's spot must be enabled and able to take the
    // click.
    ASSERT_TRUE(Click(MENU_CHAPTER2_GAME4, G4::GATE_SPOT));
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, L"The gate will not move");
}

// The reopening's time line from the second skull: blocked until 5.8 s, the gate moving from 2.2 s.
const Checkpoint kReopenTimeLine[] = {
    {0.05f, true, true, SOUND_TRAP_WARNING_AGAIN},
    {1.10f, true, true, SOUND_TRAP_PLATE},
    {2.30f, true, true, SOUND_TRAP_GATE},
    {5.70f, true, true, 0},
    {5.90f, false, false, 0},
};

TEST_F(Chapter2Game4Test, TheSecondSkullReopensTheGateAndFreesTheSkunk) {
    // Socket 1 is already filled, so the second skull in socket 2 completes the pair.
    ASSERT_TRUE(EnterCave(kPhaseTwo | G4::FLAG_STONE_ON_BUTTON | G4::FLAG_SOCKET1_FILLED));
    ASSERT_TRUE(At(G4::GATE, kGateShut));
    ASSERT_TRUE(At(G4::TRIGGER_PLATE, kPlateSunk));
    const int mark = static_cast<int>(g_recorded.size());
    Carry(&secondSkull);
    // Posted with no sender; the held skull alone decides the outcome.
    g_eventQueue.PostEvent(EV_TRAP_SOCKET2, nullptr, -1);
    // All of the reopening's flags are written at once, before any frame of the reopening runs.
    EXPECT_EQ(Rec().sprogress, kPhaseTwo | G4::FLAG_STONE_ON_BUTTON | G4::FLAG_SOCKET1_FILLED |
                                   G4::FLAG_SOCKET2_FILLED | G4::FLAG_SOCKET2_SECOND_SKULL | G4::FLAG_GATE_REOPENED);
    // The skunk becomes clickable straight away. The gate spot is turned off, because the gate is
    // about to open.
    EXPECT_EQ(ClickEventOf(G4::SKUNK), EV_OBJECT_CLICKED);
    EXPECT_FALSE(Enabled(G4::GATE_SPOT));
    EXPECT_GE(RecordedIndexOf(EV_CLOCK_PAUSE, mark), 0);
    int frames = 0;
    for (const Checkpoint& c : kReopenTimeLine) {
        RunTo(frames, c.at);
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        EXPECT_EQ(cave.Kit().IsInputBlocked(), c.blocked);
        EXPECT_EQ(RecordedIndexOf(EV_CLOCK_RESUME, mark) >= 0, !c.blocked);
        EXPECT_EQ(WarningShown(), c.warning);
        if (c.sound) {
            EXPECT_GE(Plays(c.sound), 1) << c.sound;
        }
    }
    // After the time line the gate is back where phase one had it, and the plate is back up.
    EXPECT_TRUE(At(G4::GATE, kGateOpen));
    EXPECT_TRUE(At(G4::TRIGGER_PLATE, kPlateUp));
    // The skunk is found like any other object now.
    ASSERT_TRUE(FindObject(Manager().Find(G4::SKUNK)));
    EXPECT_FALSE(Shown(G4::SKUNK));
}

TEST_F(Chapter2Game4Test, TheStateWordFollowsTheWholeChainFromTheFirstIdolToCompletion) {
    ASSERT_TRUE(EnterCave());
    // Waits at most 1000 frames for input to come back, then 80 more so that any animation still
    // running has ended.
    auto waitForInput = [&] {
        for (int i = 0; i < 1000 && cave.Kit().IsInputBlocked(); ++i) Frame();
        Frames(80);
    };
    // Idol 20 first, while ten idols remain.
    ASSERT_TRUE(FindObject(Manager().Find(G4::IDOL_TRAP)));
    // The trap taken first sets 2 alone, as with idols remaining.
    EXPECT_EQ(Rec().sprogress, 2);
    waitForInput();
    // The remaining idols bring the word to 3.
    ASSERT_TRUE(FindAll());
    EXPECT_EQ(Rec().sprogress, 3) << "the last idol opens phase two";
    // Each step adds its bits: the stone 4, the first skull in socket 2 32, and the second skull
    // in socket 1 16, 64 and 8 together.
    Use(EV_TRAP_STONE_USE, &stone);
    EXPECT_EQ(Rec().sprogress, 3 | 4);
    Use(EV_TRAP_SOCKET2, &firstSkull);
    EXPECT_EQ(Rec().sprogress, 3 | 4 | 32);
    Use(EV_TRAP_SOCKET1, &secondSkull);
    EXPECT_EQ(Rec().sprogress, 3 | 4 | 32 | 16 | 64 | 8);
    // Drops the second skull from the cursor so the final finds are plain clicks.
    Carry(nullptr);
    waitForInput();
    ASSERT_TRUE(FindAll());
    // Finding the rest of the phase-two list completes the game.
    EXPECT_TRUE(profile->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME4_INDEX));
    EXPECT_EQ(Rec().sprogress, 3 | 4 | 32 | 16 | 64 | 8) << "completion clears no flag";
}

// ---------------------------------------------------------------------------------------------
// Re-entry

struct ReEntryCase {
    // Shown in failure messages and used to name the test instance.
    const char* name;
    int word;
    D3DXVECTOR2 gate, plate, spear;
    bool stoneShown;
    bool buttonOn;
    bool sparkles;
    bool gateSpotOn;
    bool skunkClickable;
    float eyes;
};
void PrintTo(const ReEntryCase& c, std::ostream* os) { *os << c.name; }
// One word for each stage of the chain. Each case gives where the gate, plate and spear must stand
// on entry, and what must be shown, enabled or running.
const ReEntryCase kReEntries[] = {
    {"PhaseOne", 0, kGateOpen, kPlateUp, kSpearDown, true, false, false, false, false, 0.0f},
    {"TrapSprung", G4::FLAG_TRAP_SPRUNG, kGateShut, kPlateSunk, kSpearDown, true, false, false, false, false, 0.0f},
    {"PhaseTwo", kPhaseTwo, kGateShut, kPlateSunk, kSpearDown, true, true, true, true, false, 0.0f},
    {"StoneOnTheButton", kPhaseTwo | G4::FLAG_STONE_ON_BUTTON, kGateShut, kPlateSunk, kSpearUp, false, false, true,
     true, false, 0.0f},
    {"GateReopened",
     kPhaseTwo | G4::FLAG_STONE_ON_BUTTON | G4::FLAG_SOCKET1_FILLED | G4::FLAG_SOCKET2_FILLED |
         G4::FLAG_SOCKET1_SECOND_SKULL | G4::FLAG_GATE_REOPENED,
     kGateOpen, kPlateUp, kSpearUp, false, false, false, false, true, 1.0f},
};

class Chapter2Game4ReEntryTest : public Chapter2Game4Test, public ::testing::WithParamInterface<ReEntryCase> {};

// Checked after only 10 frames, with no sound played and input free, so the state has to be placed
// directly from the word, not played out.
TEST_P(Chapter2Game4ReEntryTest, TheRecordRebuildsTheCaveWithoutAnimationOrSound) {
    const ReEntryCase& c = GetParam();
    ASSERT_TRUE(EnterCave(c.word));
    Frames(10);
    EXPECT_TRUE(At(G4::GATE, c.gate));
    EXPECT_TRUE(At(G4::TRIGGER_PLATE, c.plate));
    EXPECT_TRUE(At(G4::SPEAR, c.spear));
    EXPECT_EQ(Shown(G4::STONE), c.stoneShown);
    EXPECT_EQ(Enabled(G4::FLOOR_BUTTON), c.buttonOn);
    EXPECT_EQ(Running(G4::SOCKET1_SPARKLE), c.sparkles);
    EXPECT_EQ(Running(G4::SOCKET2_SPARKLE), c.sparkles);
    // The socket hotspot is enabled exactly when the sparkles run, that is, while the sockets wait
    // for skulls.
    EXPECT_EQ(Enabled(G4::SOCKET1), c.sparkles);
    EXPECT_EQ(Enabled(G4::GATE_SPOT), c.gateSpotOn);
    EXPECT_EQ(ClickEventOf(G4::SKUNK), c.skunkClickable ? EV_OBJECT_CLICKED : -1);
    // All four eye components share the expected alpha: 0 before the reopening and 1 after it.
    for (int eye = 71; eye <= 74; ++eye) EXPECT_NEAR(Alpha(eye), c.eyes, 1e-4f) << eye;
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
    EXPECT_FALSE(WarningShown());
    EXPECT_FALSE(cave.Kit().IsInputBlocked());
    if (c.word & G4::FLAG_STONE_ON_BUTTON) {
        EXPECT_NEAR(Alpha(G4::BUTTON_DOWN), 1.0f, 1e-4f);
        EXPECT_NEAR(Alpha(G4::STONE_ON_BUTTON), 1.0f, 1e-4f);
    }
    if (c.word & G4::FLAG_GATE_REOPENED) {
        EXPECT_FALSE(Shown(G4::SPEAR_SKULL));
        EXPECT_FALSE(Shown(G4::SECOND_SKULL));
        EXPECT_NEAR(Alpha(G4::SOCKET1_SKULL), 1.0f, 1e-4f);
        EXPECT_NEAR(Alpha(G4::SOCKET2_SKULL), 1.0f, 1e-4f);
        EXPECT_FALSE(Enabled(G4::STONE_SPOT));
    }
}

INSTANTIATE_TEST_SUITE_P(States, Chapter2Game4ReEntryTest, ::testing::ValuesIn(kReEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// The stone keeps the spear up, but a skull already taken from it stays gone and cannot be taken again.
TEST_F(Chapter2Game4Test, TheSkullTakenFromTheRaisedSpearIsNotOfferedAgain) {
    // The chapter is set before the skull goes into the inventory. The scene then finds it held
    // and does not offer it.
    profile->currentChapter = CHAPTER2_INDEX;
    profile->AddInventoryItem(&firstSkull, true);
    ASSERT_TRUE(EnterCave(kPhaseTwo | G4::FLAG_STONE_ON_BUTTON));
    Frames(2);
    EXPECT_TRUE(At(G4::SPEAR, kSpearUp));
    EXPECT_FALSE(Shown(G4::SPEAR_SKULL));
    EXPECT_FALSE(Enabled(G4::SPEAR_SKULL));
    Leave();
    // Removed, so the next entry sees the skull as not yet taken.
    profile->RemoveInventoryItem(firstSkull.GetId());

    // Not taken yet, it is there to take.
    ASSERT_TRUE(EnterCave(kPhaseTwo | G4::FLAG_STONE_ON_BUTTON));
    EXPECT_TRUE(Shown(G4::SPEAR_SKULL));
    EXPECT_TRUE(Enabled(G4::SPEAR_SKULL));
}

// A completed cave keeps the places its menu was built with: the word is not played back.
TEST_F(Chapter2Game4Test, ACompletedSceneIsNotRebuiltFromItsWord) {
    // The gate's place in the built menu, distinct from both kGateOpen and kGateShut. Seeing it
    // shows that the word was not applied.
    const D3DXVECTOR2 gateAsBuilt{0.5196f, 0.3464f};
    const struct {
        const char* name;
        int word;
    } cases[] = {
        {"trap sprung", kPhaseTwo},
        {"gate reopened", kPhaseTwo | G4::FLAG_STONE_ON_BUTTON | G4::FLAG_SOCKET1_FILLED | G4::FLAG_SOCKET2_FILLED |
                              G4::FLAG_GATE_REOPENED},
    };
    // Marked completed once; both entries then run on a completed game.
    profile->SetGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME4_INDEX);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterCave(c.word));
        Frames(10);
        EXPECT_TRUE(At(G4::GATE, gateAsBuilt));
        EXPECT_TRUE(At(G4::TRIGGER_PLATE, kPlateUp));
        EXPECT_TRUE(At(G4::SPEAR, kSpearDown));
        // Sockets, eyes and sparkles stay as built, whatever the word says.
        EXPECT_NEAR(Alpha(G4::SOCKET1_SKULL), 0.0f, 1e-4f);
        EXPECT_NEAR(Alpha(G4::SOCKET2_SKULL), 0.0f, 1e-4f);
        for (int eye = 71; eye <= 74; ++eye) EXPECT_NEAR(Alpha(eye), 0.0f, 1e-4f) << eye;
        EXPECT_FALSE(Running(G4::SOCKET1_SPARKLE));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
        Leave();
    }
}

TEST_F(Chapter2Game4Test, ItemsAlreadyTakenAreNotInTheSceneAgain) {
    const struct {
        cInventoryObject* item;
        int component;
    } cases[] = {{&stone, G4::STONE}, {&firstSkull, G4::SPEAR_SKULL}, {&secondSkull, G4::SECOND_SKULL}};
    profile->currentChapter = CHAPTER2_INDEX;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        profile->AddInventoryItem(c.item, true);
        ASSERT_TRUE(EnterCave(kPhaseTwo));
        EXPECT_FALSE(Shown(c.component));
        EXPECT_FALSE(Enabled(c.component));
        Leave();
        profile->RemoveInventoryItem(c.item->GetId());
    }
}

// ---------------------------------------------------------------------------------------------
// Hints, completion and leaving

TEST_F(Chapter2Game4Test, TheSceneSolvedLeavesForTheBeachOnlyWhenTheExcavationIsDoneToo) {
    // The same completed cave is left twice. Only the excavation's completion changes where
    // leaving goes.
    for (bool excavationDone : {false, true}) {
        SCOPED_TRACE(excavationDone ? "excavation done" : "excavation open");
        profile->SetGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME4_INDEX);
        if (excavationDone) profile->SetGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME6_INDEX);
        ASSERT_TRUE(EnterCave(kPhaseTwo | G4::FLAG_GATE_REOPENED));
        EXPECT_EQ(Manager().CountToFind(), 0) << "a completed scene gets no selection";
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        // Up to 200 frames for the leave to choose its destination: game 1 once the excavation is
        // done, otherwise the ISS.
        ASSERT_TRUE(WaitForEvent(excavationDone ? EV_CHAPTER2_TO_GAME1 : EV_CHAPTER2_TO_ISS, 200, mark));
        Leave();
    }
}

TEST_F(Chapter2Game4Test, TheLastListedObjectCompletesTheSceneWithItsStage) {
    ASSERT_TRUE(EnterCave(kPhaseTwo | G4::FLAG_GATE_REOPENED));
    ASSERT_TRUE(FindAll());
    EXPECT_TRUE(profile->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME4_INDEX));
    // Completion marks the level inactive, posts the progress notice, completes stage 3 and saves,
    // in that order.
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 3}, {EV_SAVE_ALL}});
}

TEST_F(Chapter2Game4Test, OnlyTheTextCounterAndListValuesReachTheTaskPanel) {
    ASSERT_TRUE(EnterCave());
    // Sends every other panel value, plus -1, straight to OnEvent. None of them may post task
    // text, a counter or a list refresh.
    for (int value : {TASK_PANEL_FIRST, TASK_PANEL_SECOND_TEXT, TASK_PANEL_SECOND_TEXT_HIDE, TASK_PANEL_THIRD_TEXT,
                      -1}) {
        const int mark = static_cast<int>(g_recorded.size());
        cave.OnEvent(EV_TASK_PANEL_BUILD, nullptr, value);
        for (size_t i = static_cast<size_t>(mark); i < g_recorded.size(); ++i) {
            const int id = g_recorded[i].id;
            EXPECT_TRUE(id != EV_TASK_TEXT && id != EV_TASK_COUNTER && id != EV_TASK_LIST_REFRESH)
                << "value " << value << " posted " << id;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving

class Chapter2Game4LeaveTest : public cSceneLeaveTest {};

// Unregistering a scene that was never entered must leave nothing broken.
TEST_F(Chapter2Game4LeaveTest, UnregisteringANewSceneIsHarmless) {
    G4 cave;
    ExpectUnregisterHarmless(cave);
}

TEST_F(Chapter2Game4LeaveTest, LeftInTheMiddleOfTheTrapNothingOfItArrivesOrStays) {
    G4 cave;
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(cave, CART_CHAPTER2_GAME4));
    // The trap is on its way: input blocked, the warning shown, the gate moving.
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Component(MENU_CHAPTER2_GAME4, G4::IDOL_TRAP), -1);
    // 350 frames, 3.5 s, falls within the 6.45 s trap, so the scene is left with input blocked and
    // the gate still moving.
    Frames(350);
    ASSERT_TRUE(cave.Kit().IsInputBlocked());
    LeaveKitUndone(cave.Kit());
    // The scene's own menu and the warning menu must both be gone after leaving.
    const int sceneMenus[] = {MENU_CHAPTER2_GAME4, MENU_TRAP_WARNING};
    // Every sound the trap, the stone and the skulls can play must be stopped or released after
    // leaving.
    const int sounds[] = {SOUND_TRAP_PLATE,         SOUND_TRAP_GATE,  SOUND_TRAP_SPEAR,       SOUND_TRAP_WARNING,
                          SOUND_TRAP_WARNING_AGAIN, SOUND_TRAP_STONE, SOUND_TRAP_SKULL_FIRST, SOUND_TRAP_SKULL_SECOND};
    LeaveAsASwitchDoes(sceneMenus);
    ExpectNothingLeft(menus, sceneMenus, sounds);
}

TEST_F(Chapter2Game4LeaveTest, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    G4 cave;
    // The game's record is made hostile before entry, so building the scene from it must neither
    // crash nor reach outside its objects.
    MakeHostile(Record(CHAPTER2_INDEX, CHAPTER2_GAME4_INDEX));
    ASSERT_TRUE(Enter(cave, CART_CHAPTER2_GAME4));
    Frames(20);
    Leave();
    // After leaving, neither menu can still be found in the GUI.
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER2_GAME4), nullptr);
    EXPECT_EQ(gui->GetMenu(MENU_TRAP_WARNING), nullptr);
}

}  // namespace
