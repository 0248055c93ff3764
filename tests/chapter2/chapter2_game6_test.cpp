// The excavation site: the fifteen gems of phase one and the eyes that show where gem 23 lay, the task
// panel's requests, the list of phase two with the egg and its drawn companions, the sparkle over the
// buried egg, the digs in both orders and without the spear, the gauntlet dug out, re-entry from the
// record, the way out by the chapter's progress, the eyes on the right closing and coming back, and
// what Unload takes along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/graphics/cTexture.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Game6.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"
#include "platform/crt.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using G6 = cChapter2Game6;

// The fifteen gem ids of phase one. The entry test expects exactly this set to be listed, sorted.
// Finding 23 shows the eyes. 25 is the one gem whose hit width does not follow the 1.22 scale.
constexpr int kGems[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
// Written under the key ch1game5task0 in SetUp and expected verbatim as the first phase's only
// task text.
const wchar_t kTaskText[] = L"Find the fifteen gems";

// The base is built with the chapter, this scene's menu and game index, and the event a found
// object posts. Each test then enters `site` through the helpers below.
class Chapter2Game6Test : public cChapterObjectSceneTest {
protected:
    Chapter2Game6Test()
        : cChapterObjectSceneTest(CHAPTER2_INDEX, MENU_CHAPTER2_GAME6, CHAPTER2_GAME6_INDEX, EV_OBJECT_CLICKED) {}

    // The harness comes up first, so the texts and items below go into a fresh setup. The spear is
    // the digging tool. The rope only stands in for a wrong item held at the cursor.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch1game5task0", kTaskText}},
                                            .dialogs = {{L"stage15dialog0", L"Something lies buried here"}},
                                            .itemNames = {{L"degg", L"Egg"}, {L"gauntlet", L"Gauntlet"}}}));
        spear.Init(ITEM_CHAPTER2_SPEAR, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter2/game6/spearu.png", L"spearhead", 5,
                   -1, D3DXVECTOR2(0.1f, 0.1f));
        rope.Init(ITEM_CHAPTER2_ROPE, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter2/game1/ropeu.png", L"rope", 0, -1,
                  D3DXVECTOR2(0.1f, 0.1f));
    }
    // Both held-item pointers point at members of this fixture, so they are cleared before the
    // scene leaves and the harness is torn down.
    void TearDown() override {
        if (profile) profile->heldItem = nullptr;
        g_itemAtCursor = nullptr;
        cSceneHarness::Leave();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterSite() { return Enter(site, CART_CHAPTER2_GAME6); }
    // Base helpers that go through Manager(), such as FindObject, IdsToFind and CountToFind, see
    // this scene's hidden objects.
    cHiddenObjectManager& Manager() override { return site.GetManager(); }

    // Phase two, entered from a record whose first phase is over.
    ::testing::AssertionResult EnterPhaseTwo(int word = G6::FLAG_PHASE_TWO) {
        // The scene reads the word when it is entered, so it must be set first. FLAG_PHASE_TWO
        // alone means no hole dug and no egg placed yet.
        Rec().sprogress = word;
        return EnterSite();
    }
    // The spot's click; whether the hint was blocked right after it (the HUD lifts the block on its
    // next update).
    bool Dig(int spot) {
        // Left and right map to their own events. Every other spot, in practice GAUNTLET_SPOT,
        // maps to the gauntlet dig.
        const int event = spot == G6::SPOT_LEFT    ? EV_EXCAVATION_DIG_LEFT
                          : spot == G6::SPOT_RIGHT ? EV_EXCAVATION_DIG_RIGHT
                                                   : EV_EXCAVATION_DIG_GAUNTLET;
        g_eventQueue.PostEvent(event, Part(spot), -1);
        // Read before any frame runs, because the HUD lifts the block on its next update. The two
        // frames after it let the dig's effects settle.
        const bool hintBlocked = gui->IsMenuShown(MENU_BLOCK_HINT);
        Frames(2);
        return hintBlocked;
    }
    // The item hangs at the cursor as the HUD's inventory bar leaves it.
    void Hold(cInventoryObject* item) {
        // Set in both places, so the scene finds the item whichever one it reads.
        profile->heldItem = item;
        g_itemAtCursor = item;
    }
    ::testing::AssertionResult At(int id, D3DXVECTOR2 at) const {
        const D3DXVECTOR2 p = Part(id)->GetPosition();
        if (std::abs(p.x - at.x) < 1e-4f && std::abs(p.y - at.y) < 1e-4f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << id << " stands at (" << p.x << ", " << p.y << ")";
    }

    // The scene under test. Each test enters and leaves it through the fixture.
    G6 site;
    // Set up as ITEM_CHAPTER2_SPEAR; holding it is what makes a dig count.
    cInventoryObject spear;
    // Set up as ITEM_CHAPTER2_ROPE; digs made while holding it must change nothing.
    cInventoryObject rope;
};

// ---------------------------------------------------------------------------------------------
// Phase one

TEST_F(Chapter2Game6Test, AFirstVisitAnnouncesTheSiteAndDrawsTheFifteenGems) {
    // A first visit: an empty record and no completed game.
    ASSERT_TRUE(EnterSite());
    // Only the relative order of these events is checked. Stage 5 is started, the level is shown,
    // and then the task text and counter follow.
    ExpectInOrder({{EV_INVENTORY_OVERLAY_NEXT, ANY, -1},
                   {EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER2_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, 5},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_TEXT},
                   {EV_TASK_COUNTER}});
    // All fifteen gems are selected, and nothing else.
    EXPECT_EQ(IdsToFind(), Sorted(kGems));

    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    // The counter text is the number of gems still to find: fifteen at the start.
    EXPECT_EQ(std::wstring(counters[0].request.text), L"15");
    EXPECT_FLOAT_EQ(counters[0].request.counterPosition.y, -0.1722f);

    // Nothing dug; the spear lies there but waits for phase two; the eyes of gem 23 are not there yet.
    for (int id : {G6::HOLE_LEFT, G6::HOLE_RIGHT, G6::EGG, G6::GAUNTLET_HOLE, G6::EYES_GEM}) EXPECT_FALSE(Shown(id)) << id;
    // The spear is visible but cannot be clicked until the second phase enables it.
    EXPECT_TRUE(Shown(G6::SPEAR));
    EXPECT_FALSE(Enabled(G6::SPEAR));
    EXPECT_FALSE(Enabled(G6::DIALOG_SPOT));
    EXPECT_FALSE(Running(G6::EGG_SPARKLE));

    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // Two tracks are set and the other four slots hold -1.
    EXPECT_EQ(music->tracks, (std::vector<int>{300105, 300104, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_CHAPTER2_AMBIENCE8);
    // No error is logged under this source name and number.
    EXPECT_EQ(Errors("cChapter2Game6", 653), 0) << "the egg is registered";
}

// A completed game gets no selection, but while the phase-two flag is clear the text and counter
// still go out, with the counter at 0.
TEST_F(Chapter2Game6Test, TheTaskTextComesWhileTheFirstPhaseRunsEvenWithNothingToFind) {
    // A completed record whose first phase never ended: no selection, the first task all the same.
    profile->SetGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME6_INDEX);
    ASSERT_TRUE(EnterSite());
    EXPECT_EQ(Manager().CountToFind(), 0);
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    const std::vector<RecordedTaskRequest> counters = TaskRequests(EV_TASK_COUNTER);
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(std::wstring(counters[0].request.text), L"0");

    // In the second phase the list stands instead.
    Leave();
    // Requests recorded before this mark come from the first visit. Only the ones after it must be
    // neither text nor counter.
    const size_t mark = g_recorded.size();
    ASSERT_TRUE(EnterPhaseTwo());
    for (const RecordedTaskRequest& r : TaskRequests())
        EXPECT_TRUE(r.event < mark || (r.id != EV_TASK_TEXT && r.id != EV_TASK_COUNTER)) << r.id;
}

// Each phase answers only its own panel value. Foreign values, including the stray 12 and -1, post
// none of the four task events.
TEST_F(Chapter2Game6Test, OnlyTheTextCounterAndListValuesReachTheTaskPanel) {
    for (int word : {0, G6::FLAG_PHASE_TWO}) {
        SCOPED_TRACE(word ? "phase two" : "phase one");
        // Rewritten before each entry; the previous iteration has left the scene.
        Rec().sprogress = word;
        ASSERT_TRUE(EnterSite());
        for (int value : {TASK_PANEL_FIRST, TASK_PANEL_SECOND_TEXT, TASK_PANEL_SECOND_TEXT_HIDE, TASK_PANEL_THIRD_TEXT,
                          12, -1}) {
            const int mark = static_cast<int>(g_recorded.size());
            site.OnEvent(EV_TASK_PANEL_BUILD, nullptr, value);
            for (size_t i = static_cast<size_t>(mark); i < g_recorded.size(); ++i) {
                const int id = g_recorded[i].id;
                EXPECT_TRUE(id != EV_TASK_TEXT && id != EV_TASK_COUNTER && id != EV_TASK_LIST_REFRESH &&
                            id != EV_TASK_LIST_CHECK)
                    << "value " << value << " posted " << id;
            }
        }
        // The scene's own values still ask.
        const int mark = static_cast<int>(g_recorded.size());
        // Phase one answers TASK_PANEL_TEXT_COUNTER and phase two answers TASK_PANEL_LIST. Any new
        // record counts as an answer.
        site.OnEvent(EV_TASK_PANEL_BUILD, nullptr, word ? TASK_PANEL_LIST : TASK_PANEL_TEXT_COUNTER);
        EXPECT_GT(static_cast<int>(g_recorded.size()), mark);
        // Leaves so the next word can enter afresh.
        Leave();
    }
}

// The sparkle emitter exists only once the egg is placed, so phase two is entered.
TEST_F(Chapter2Game6Test, TheSparkleOverTheBuriedEggTakesItsPointsAtRandom) {
    ASSERT_TRUE(EnterPhaseTwo());
    auto* sparkle = dynamic_cast<cShapeEmitter*>(Part(G6::EGG_SPARKLE));
    ASSERT_NE(sparkle, nullptr);
    // Forty points in a row; taken in the file's order, the first five would be its first five.
    std::wstring text = L"s\n";
    // Point i lies at x = i, so a particle's x shows which point it came from.
    for (int i = 0; i < 40; ++i) text += std::to_wstring(i) + L";0;\n";
    text += L"<end>\n";
    const std::string path = (FreshShortFolder() / "points").string();
    ASSERT_TRUE(twtools::WriteUnitTextFile(path, text));
    // The start and end markers passed here match the "s" and "<end>" lines written above.
    ASSERT_TRUE(sparkle->LoadShape(platform::Utf8ToWide(path).c_str(), L"s", L"<end>"));
    cShapeEmitter::ForgetLastShapeFile();
    ASSERT_EQ(sparkle->GetPointCount(), 40);
    // With a zero offset, a particle's x equals its point's x, which is what the order check below
    // compares.
    sparkle->SetOffset(D3DXVECTOR2(0.0f, 0.0f));
    sparkle->ClearParticles();
    // One burst of five particles, so exactly five points are picked.
    sparkle->SetBurst(0.0f, 5);
    sparkle->Emit();
    ASSERT_EQ(sparkle->GetParticleCount(), 5);
    int inFileOrder = 0;
    for (int i = 0; i < 5; ++i)
        if (sparkle->GetParticle(i).position.x == static_cast<float>(i)) ++inFileOrder;
    // All five matching their index would mean the points were taken in file order. A random pick
    // of five from forty almost never does that.
    EXPECT_LT(inFileOrder, 5);
    sparkle->ClearParticles();
}

// Every gem's hit rect is checked against its drawn size.
TEST_F(Chapter2Game6Test, GemsAreEasierToHitThanTheirBoxesExceptTheOneWithItsOwnRectangle) {
    ASSERT_TRUE(EnterSite());
    for (int id : kGems) {
        iGUIComponent* gem = Part(id);
        ASSERT_NE(gem, nullptr) << id;
        const GUIRect hit = gem->GetHitRect();
        const D3DXVECTOR2 size = gem->GetSize();
        const float width = hit.right - hit.left;
        // Gem 25 has a fixed rect from 0.4792 to 0.5235, so its width is 0.0443. Every other gem
        // is 1.22 times its drawn width.
        if (id == 25) EXPECT_NEAR(width, 0.5235f - 0.4792f, 1e-4f);
        else EXPECT_NEAR(width, size.x * 1.22f, 1e-4f) << id;
    }
}

TEST_F(Chapter2Game6Test, GemTwentyThreeShowsTheEyesAtOnceWhileOtherGemsRemain) {
    ASSERT_TRUE(EnterSite());
    // Found while the fourteen other gems remain.
    ASSERT_TRUE(FindObject(Manager().Find(23)));
    EXPECT_TRUE(Shown(G6::EYES_GEM));
    EXPECT_EQ(Manager().CountToFind(), 14);
    // One gem found does not end phase one.
    EXPECT_EQ(Rec().sprogress & G6::FLAG_PHASE_TWO, 0);
}

TEST_F(Chapter2Game6Test, TheLastGemOpensPhaseTwoWithTheEggAndOneOfEachDrawnPair) {
    ASSERT_TRUE(EnterSite());
    // All fifteen gems; the last one switches the phase.
    ASSERT_TRUE(FindMany(15));
    EXPECT_NE(Rec().sprogress & G6::FLAG_PHASE_TWO, 0);
    EXPECT_TRUE(Shown(G6::EYES_GEM));
    EXPECT_TRUE(Enabled(G6::EYES_GEM)) << "hidden in the first phase, never disabled";
    for (int id : kGems) EXPECT_FALSE(Shown(id)) << id;

    // Phase two lists ten objects.
    const std::vector<int> listed = IdsToFind();
    EXPECT_EQ(listed.size(), 10u);
    EXPECT_TRUE(Has(listed, G6::EGG));
    // Each drawn pair contributes one member, so either id may appear.
    EXPECT_TRUE(Has(listed, 202) || Has(listed, 226)) << "the crescent moon or the heart";
    EXPECT_TRUE(Has(listed, 201) || Has(listed, 218)) << "the thunderbolt or the acorn";
    for (int id : listed) EXPECT_LT(id, 1000) << "no gem";
    // The egg lies buried, so its sparkle runs. The spear and the dialog spot are now enabled.
    EXPECT_TRUE(Running(G6::EGG_SPARKLE));
    EXPECT_TRUE(Enabled(G6::SPEAR));
    EXPECT_TRUE(Enabled(G6::DIALOG_SPOT));
    // The switch asks the panel to rebuild the list.
    EXPECT_FALSE(TaskRequests(EV_TASK_LIST_REFRESH).empty());
}

// ---------------------------------------------------------------------------------------------
// Digging

struct DigCase {
    // Used as the parameter's printed name and test suffix.
    const char* name;
    // The spot dug first: SPOT_LEFT or SPOT_RIGHT.
    int first;
    int second;
    // The egg lies in the hole dug second, so left-then-right ends with FLAG_EGG_RIGHT.
    int flag;            // after both digs
    int holeOfTheEgg;
    // The egg's expected position once its hole opens.
    D3DXVECTOR2 eggAt;
    // The texture path expected on the egg.
    const wchar_t* eggPicture;
    // The expected hit rect as left, top, right, bottom. Top lies above bottom, so top is the
    // larger y.
    GUIRect eggHit;
};
void PrintTo(const DigCase& c, std::ostream* os) { *os << c.name; }

// One case per dig order. Each one names the hole dug second and the egg picture, position and hit
// rect that go with it.
const DigCase kDigs[] = {
    {"LeftThenRight", G6::SPOT_LEFT, G6::SPOT_RIGHT, G6::FLAG_EGG_RIGHT, G6::HOLE_RIGHT, {0.2502f, -0.4696f},
     L"data/chapter2/game6/egg2c.png", {0.3041f, -0.4946f, 0.4041f, -0.5446f}},
    {"RightThenLeft", G6::SPOT_RIGHT, G6::SPOT_LEFT, G6::FLAG_EGG_LEFT, G6::HOLE_LEFT, {-0.1212f, -0.3811f},
     L"data/chapter2/game6/egg1c.png", {-0.0693f, -0.4041f, 0.0327f, -0.4619f}},
};

// Runs the dig test once for each entry in kDigs.
class Chapter2Game6DigTest : public Chapter2Game6Test, public ::testing::WithParamInterface<DigCase> {};

TEST_P(Chapter2Game6DigTest, TheFirstDigKeepsTheSpearTheSecondOpensTheEggsHoleAndUsesItUp) {
    // The case in use, set by the instantiation below.
    const DigCase& c = GetParam();
    // The egg's two looks, told apart by their paths.
    ASSERT_NO_FATAL_FAILURE(LoadSolidPictures({{L"data/chapter2/game6/egg1c.png", 64, 32, 0xFFE0D0B0},
                                               {L"data/chapter2/game6/egg2c.png", 64, 32, 0xFFD0C0A0}}));
    // Phase two with nothing dug, so both spots are open.
    ASSERT_TRUE(EnterPhaseTwo());
    Hold(&spear);

    // A returning item queued for the click's frame stays away: the spear stays at the cursor.
    g_eventQueue.PostEvent(EV_ITEM_RETURNED, nullptr, -1, 0.2f);
    // The first dig opens its own hole only.
    Dig(c.first);
    // The dig removes the queued return, so the spear stays at the cursor for the second dig.
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(EV_ITEM_RETURNED));
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    // The flag the first spot alone leaves in the record.
    const int firstFlag = c.first == G6::SPOT_LEFT ? G6::FLAG_LEFT_DUG : G6::FLAG_RIGHT_DUG;
    EXPECT_EQ(Rec().sprogress, G6::FLAG_PHASE_TWO | firstFlag);
    EXPECT_TRUE(Shown(c.first == G6::SPOT_LEFT ? G6::HOLE_LEFT : G6::HOLE_RIGHT));
    EXPECT_TRUE(Enabled(c.first == G6::SPOT_LEFT ? G6::HOLE_LEFT : G6::HOLE_RIGHT)) << "a hole is only hidden";
    EXPECT_FALSE(Shown(c.first == G6::SPOT_LEFT ? G6::HOLE_RIGHT : G6::HOLE_LEFT));
    // A dug spot cannot be dug again.
    EXPECT_FALSE(Enabled(c.first));
    EXPECT_FALSE(Shown(G6::EGG));
    // One sound per successful dig.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 1);

    // The second dig blocks the hint while the egg appears.
    EXPECT_TRUE(Dig(c.second));
    // The per-spot dig flag gives way to the flag naming the egg's hole.
    EXPECT_EQ(Rec().sprogress, G6::FLAG_PHASE_TWO | c.flag);
    // The spear is used up only by the second dig.
    EXPECT_EQ(Count(EV_ITEM_USED), 1);
    EXPECT_TRUE(Shown(G6::HOLE_LEFT));
    EXPECT_TRUE(Shown(G6::HOLE_RIGHT));
    EXPECT_FALSE(Enabled(G6::SPOT_LEFT));
    EXPECT_FALSE(Enabled(G6::SPOT_RIGHT));
    EXPECT_TRUE(Shown(G6::EGG));
    EXPECT_TRUE(Enabled(G6::EGG));
    EXPECT_TRUE(At(G6::EGG, c.eggAt));
    auto* egg = dynamic_cast<cImage*>(Part(G6::EGG));
    ASSERT_NE(egg, nullptr);
    ASSERT_NE(egg->GetTexture(), nullptr);
    // The two pictures differ only in their paths, and the comparison ignores case.
    EXPECT_STRCASEEQ(platform::WideToUtf8(egg->GetTexture()->GetPath()).c_str(), platform::WideToUtf8(c.eggPicture).c_str());
    const GUIRect hit = Part(G6::EGG)->GetHitRect();
    EXPECT_NEAR(hit.left, c.eggHit.left, 1e-4f);
    EXPECT_NEAR(hit.top, c.eggHit.top, 1e-4f);
    EXPECT_NEAR(hit.right, c.eggHit.right, 1e-4f);
    EXPECT_NEAR(hit.bottom, c.eggHit.bottom, 1e-4f);
    // Once the egg is uncovered its sparkle stops, and the dialog spot is disabled.
    EXPECT_FALSE(Running(G6::EGG_SPARKLE));
    EXPECT_FALSE(Enabled(G6::DIALOG_SPOT));
}

// Each instance is named after its case, for example Orders/Chapter2Game6DigTest.LeftThenRight/0.
INSTANTIATE_TEST_SUITE_P(Orders, Chapter2Game6DigTest, ::testing::ValuesIn(kDigs),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the spear no dig counts, and once the egg is found even a held spear digs nothing.
TEST_F(Chapter2Game6Test, DigsWithoutTheSpearOrAfterTheEggWasFoundDoNothing) {
    ASSERT_TRUE(EnterPhaseTwo());
    Dig(G6::SPOT_LEFT);  // empty-handed
    Hold(&rope);
    Dig(G6::SPOT_RIGHT);  // another item
    // Still holding the rope, so the gauntlet spot is tried with the wrong item too.
    Dig(G6::GAUNTLET_SPOT);
    EXPECT_EQ(Rec().sprogress, G6::FLAG_PHASE_TWO);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
    EXPECT_FALSE(Shown(G6::HOLE_LEFT));

    Leave();
    // The egg is already found, so a spear dig changes nothing.
    ASSERT_TRUE(EnterPhaseTwo(G6::FLAG_PHASE_TWO | G6::FLAG_EGG_FOUND));
    Hold(&spear);
    Dig(G6::SPOT_RIGHT);
    EXPECT_EQ(Rec().sprogress, G6::FLAG_PHASE_TWO | G6::FLAG_EGG_FOUND);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
}

// The gauntlet spot works with the spear but keeps it, and the dig is saved in the record.
TEST_F(Chapter2Game6Test, TheGauntletIsDugOutOnceWithoutUsingTheSpearUp) {
    ASSERT_TRUE(EnterPhaseTwo());
    Hold(&spear);
    // The gauntlet's buried position, before the dig moves it.
    EXPECT_TRUE(At(G6::GAUNTLET, {-0.4946f, -0.4754f}));
    EXPECT_TRUE(Dig(G6::GAUNTLET_SPOT));
    EXPECT_NE(Rec().sprogress & G6::FLAG_GAUNTLET_DUG, 0);
    EXPECT_TRUE(Shown(G6::GAUNTLET_HOLE));
    EXPECT_FALSE(Enabled(G6::GAUNTLET_SPOT));
    // The dig moves the gauntlet up and to the right of its buried spot.
    EXPECT_TRUE(At(G6::GAUNTLET, {-0.4792f, -0.4561f}));
    EXPECT_FALSE(Enabled(G6::GAUNTLET)) << "it is enabled when it has faded in";
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    // Gives the fade time to finish; the copy's alpha reaches 0 by then.
    Frames(120);
    EXPECT_TRUE(Enabled(G6::GAUNTLET));
    EXPECT_NEAR(Part(G6::GAUNTLET_COPY)->GetAlpha(), 0.0f, 1e-3f);

    // A second dig on the same spot plays no further sound.
    Dig(G6::GAUNTLET_SPOT);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 1) << "a second gauntlet dig is ignored";

    // Entered again, it lies dug out at once.
    Leave();
    // Entered again without touching the record, so the dig flag alone restores the dug state.
    ASSERT_TRUE(EnterSite());
    EXPECT_TRUE(Shown(G6::GAUNTLET_HOLE));
    EXPECT_FALSE(Enabled(G6::GAUNTLET_SPOT));
    EXPECT_TRUE(At(G6::GAUNTLET, {-0.4792f, -0.4561f}));
}

// ---------------------------------------------------------------------------------------------
// The egg and re-entry

TEST_F(Chapter2Game6Test, TheEggFoundWhileOthersRemainIsRememberedAndReducedToItsFlagOnReEntry) {
    // The egg lies in the right hole and is not yet found.
    ASSERT_TRUE(EnterPhaseTwo(G6::FLAG_PHASE_TWO | G6::FLAG_EGG_RIGHT));
    ASSERT_TRUE(Shown(G6::EGG));
    ASSERT_TRUE(FindObject(Manager().Find(G6::EGG)));
    // Finding the egg adds FLAG_EGG_FOUND and keeps the rest of the word.
    EXPECT_EQ(Rec().sprogress, G6::FLAG_PHASE_TWO | G6::FLAG_EGG_RIGHT | G6::FLAG_EGG_FOUND);

    Leave();
    ASSERT_TRUE(EnterSite());
    // On re-entry the word is trimmed to the phase and found flags, because both holes and the
    // egg's side no longer matter.
    EXPECT_EQ(Rec().sprogress, G6::FLAG_PHASE_TWO | G6::FLAG_EGG_FOUND);
    EXPECT_TRUE(Shown(G6::HOLE_LEFT));
    EXPECT_TRUE(Shown(G6::HOLE_RIGHT));
    EXPECT_FALSE(Shown(G6::EGG));
    EXPECT_FALSE(Shown(G6::SPEAR));
    EXPECT_FALSE(Enabled(G6::SPOT_LEFT));
    EXPECT_FALSE(Running(G6::EGG_SPARKLE));
    // The ten listed objects minus the egg.
    EXPECT_EQ(Manager().CountToFind(), 9);
}

TEST_F(Chapter2Game6Test, AHeldSpearIsNotInTheSceneAgain) {
    // The chapter is set before the item is added, so the spear goes into this chapter's
    // inventory.
    profile->currentChapter = CHAPTER2_INDEX;
    // The spear is already held.
    profile->AddInventoryItem(&spear, true);
    ASSERT_TRUE(EnterPhaseTwo());
    EXPECT_FALSE(Shown(G6::SPEAR));
    EXPECT_FALSE(Enabled(G6::SPEAR));
    // Removed so later tests start without the spear.
    profile->RemoveInventoryItem(ITEM_CHAPTER2_SPEAR);
}

// Leaving a solved scene goes to GAME1 only when GAME4 is also complete. Otherwise it goes to ISS.
TEST_F(Chapter2Game6Test, TheSceneSolvedLeavesForTheBeachOnlyWhenTheTrapSceneIsDoneToo) {
    for (bool trapDone : {false, true}) {
        SCOPED_TRACE(trapDone ? "trap scene done" : "trap scene open");
        profile->SetGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME6_INDEX);
        if (trapDone) profile->SetGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME4_INDEX);
        // Entered after the completion flags are set, so the exit sees them.
        ASSERT_TRUE(EnterPhaseTwo());
        EXPECT_EQ(Manager().CountToFind(), 0) << "a completed scene gets no selection";
        const int mark = static_cast<int>(g_recorded.size());
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        // Only events recorded after the mark count, within a bound of 200.
        ASSERT_TRUE(WaitForEvent(trapDone ? EV_CHAPTER2_TO_GAME1 : EV_CHAPTER2_TO_ISS, 200, mark));
        Leave();
    }
}

// The egg is kept for last, and that last find solves the scene.
TEST_F(Chapter2Game6Test, TheLastObjectCompletesTheSceneWithItsStage) {
    ASSERT_TRUE(EnterPhaseTwo(G6::FLAG_PHASE_TWO | G6::FLAG_EGG_LEFT));
    // Everything else first, the egg last.
    for (int guard = 0; guard < 20 && Manager().CountToFind() > 1; ++guard) {
        cHiddenObject* next = Manager().GetToFind(0);
        if (next->GetParentId() == G6::EGG) next = Manager().GetToFind(1);
        ASSERT_TRUE(FindObject(next));
    }
    // Only the egg is left.
    ASSERT_EQ(Manager().GetToFind(0)->GetParentId(), G6::EGG);
    ASSERT_TRUE(FindObject(Manager().GetToFind(0)));
    EXPECT_TRUE(profile->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME6_INDEX));
    // The level goes inactive, a progress notice follows, then stage 5 completes, then everything
    // is saved.
    ExpectInOrder({{EV_LEVEL_INACTIVE}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, 5}, {EV_SAVE_ALL}});
    EXPECT_EQ(Rec().sprogress & G6::FLAG_EGG_FOUND, 0) << "the last object solves the scene instead";
}

// ---------------------------------------------------------------------------------------------
// The eyes on the right

TEST_F(Chapter2Game6Test, ClickedEyesCloseAndComeBackOneByOneAndAClickMeanwhileStartsAgain) {
    ASSERT_TRUE(EnterSite());
    g_eventQueue.PostEvent(EV_EXCAVATION_EYES_CLOSE, Part(G6::EYES_RIGHT_SPOT), -1);
    Frames(60);
    // All are faded out, and their return is queued as a delayed event.
    for (int id : G6::EYES_RIGHT) EXPECT_NEAR(Part(id)->GetAlpha(), 0.0f, 1e-3f) << id;
    EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(EV_EXCAVATION_EYES_BACK));

    // 2 s after the click the first comes back, the others 0.25 s apart.
    Frames(180);
    // By now the first eye is back and the last is still dark.
    EXPECT_GT(Part(335)->GetAlpha(), 0.9f);
    EXPECT_LT(Part(339)->GetAlpha(), 0.1f);
    // A click during the return fades every eye out again and starts its own return.
    g_eventQueue.PostEvent(EV_EXCAVATION_EYES_CLOSE, Part(G6::EYES_RIGHT_SPOT), -1);
    Frames(100);
    for (int id : G6::EYES_RIGHT) EXPECT_NEAR(Part(id)->GetAlpha(), 0.0f, 1e-3f) << id;
    // Enough time for the whole restarted return to finish.
    Frames(300);
    for (int id : G6::EYES_RIGHT) {
        EXPECT_NEAR(Part(id)->GetAlpha(), 1.0f, 1e-3f) << id;
        auto* frames = dynamic_cast<cFrameAnimation*>(Part(id));
        ASSERT_NE(frames, nullptr);
        // A frame list that stopped looping stands past its end; these run round again.
        EXPECT_LT(frames->GetClock().GetElapsed(), 4.0f) << id;
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving

class Chapter2Game6LeaveTest : public cSceneLeaveTest {};

// Unregistering a scene that was never entered must not fail.
TEST_F(Chapter2Game6LeaveTest, UnregisteringANewSceneIsHarmless) {
    G6 site;
    ExpectUnregisterHarmless(site);
}

// Leaves while timed work is still queued. Nothing from the scene may arrive or stay behind after
// it.
TEST_F(Chapter2Game6LeaveTest, AfterItLeavesNothingOfItArrivesOrStays) {
    G6 site;
    AddBoundsProbe();
    // The menu count before entry, compared with the count after leaving.
    const int menus = gui->GetMenuCount();
    // Phase two, so the gauntlet spot and egg parts exist.
    Record(CHAPTER2_INDEX, CHAPTER2_GAME6_INDEX).sprogress = G6::FLAG_PHASE_TWO;
    ASSERT_TRUE(Enter(site, CART_CHAPTER2_GAME6));
    // The eyes' return and the gauntlet's fade are on their way.
    g_eventQueue.PostEvent(EV_EXCAVATION_EYES_CLOSE, nullptr, -1);
    // Three frames so the delayed events are pending when the scene leaves.
    Frames(3);
    LeaveKitUndone(site.Kit());
    const int sceneMenus[] = {MENU_CHAPTER2_GAME6};
    // The dig sound must not be left playing or queued.
    const int sounds[] = {SOUND_EXCAVATION_DIG};
    LeaveAsASwitchDoes(sceneMenus);
    ExpectNothingLeft(menus, sceneMenus, sounds);
}

// A hostile record must not crash entry, twenty frames of running or the exit. The scene's menu
// must be gone afterwards.
TEST_F(Chapter2Game6LeaveTest, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    G6 site;
    MakeHostile(Record(CHAPTER2_INDEX, CHAPTER2_GAME6_INDEX));
    ASSERT_TRUE(Enter(site, CART_CHAPTER2_GAME6));
    Frames(20);
    Leave();
    EXPECT_EQ(gui->GetMenu(MENU_CHAPTER2_GAME6), nullptr);
}

}  // namespace
