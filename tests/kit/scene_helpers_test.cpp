// The small steps every chapter's scenes share: scene pixels to world points, the dialog tip with
// its input lock, the held item and its icon, the hints left, the fader's fade from its current
// alpha, the endless sway.
#include <algorithm>
#include <cmath>
#include <string>
#include <ostream>
#include <vector>

#include "engine/core/cStringTable.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cImage.h"
#include "game/hud/cTipInfo.h"
#include "game/play/cInventoryObject.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cPlayerProfile.h"
#include "kit/KitCoreTest.h"

namespace kittest {
namespace {

class SceneHelpersTest : public KitCoreTest {};

// ---- ScenePixelToWorld ----

struct PixelCase {
    const char* name;
    int x, y;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

// Includes a negative y to show that points above the scene convert by the same rule.
const PixelCase kPixelCases[] = {
    {"Origin", 0, 0},
    {"PictureCentreOfTheGuessingGame", 379, 331},
    {"LowerRight", 660, 600},
    {"AboveTheTop", 10, -20},
};

class ScenePixels : public SceneHelpersTest, public ::testing::WithParamInterface<PixelCase> {};

// A scene pixel (x, y) is the back-buffer pixel (x + 140, y). Converting back yields the
// back-buffer pixel less half a pixel on each axis, so (0, 0) becomes about (139.5, -0.5).
TEST_P(ScenePixels, StandHundredFortyPixelsRightOfTheBackBuffersEdge) {
    const PixelCase& c = GetParam();
    const D3DXVECTOR2 world = ScenePixelToWorld(c.x, c.y);
    const D3DXVECTOR2 buffer = PixelToWorld(static_cast<float>(c.x + 140), static_cast<float>(c.y));
    EXPECT_NEAR(world.x, buffer.x, 1e-5f);
    EXPECT_NEAR(world.y, buffer.y, 1e-5f);
    // Back to pixels: the conversion keeps Direct3D's half pixel.
    const D3DXVECTOR2 pixel = WorldToPixel(world.x, world.y);
    EXPECT_NEAR(pixel.x, c.x + 140 - 0.5f, 0.01f);
    EXPECT_NEAR(pixel.y, c.y - 0.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Pixels, ScenePixels, ::testing::ValuesIn(kPixelCases), twtest::CaseName());

// ---- ShowDialogTip ----

struct TipCopy {
    int height;
    std::wstring text;
    int ornamentLayout;
    bool atCursor;
};

std::vector<TipCopy> g_tips;

// Ignores other events and a null payload; a null text is kept as an empty string.
void CopyTips(int id, void* data, int) {
    if (id != EV_SHOW_TIP || !data) return;
    const auto* tip = static_cast<const cTipInfo*>(data);
    g_tips.push_back({tip->height, tip->text ? tip->text : L"", tip->ornamentLayout, tip->atCursor});
}

class DialogTipTest : public SceneHelpersTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SceneHelpersTest::SetUp());
        // Add takes the text first and the key second.
        g_dialogsText.Add(L"The goat will not be milked.", L"stage20dialog0");
        g_tips.clear();
        g_eventQueue.AddListener(&CopyTips);
    }
    void TearDown() override {
        g_tips.clear();
        SceneHelpersTest::TearDown();
    }
};

TEST_F(DialogTipTest, LockedTipBlocksInputUntilItsCloseArrives) {
    // The key is given in capitals and still finds the lowercase entry. A lock of 1.0 blocks input
    // until EV_STORY_DIALOG_CLOSED arrives with param 0, after 95 frames but within 105; the tip
    // is posted before the close.
    EXPECT_TRUE(ShowDialogTip(Kit(), L"STAGE20DIALOG0", 1.0f));

    ASSERT_EQ(g_tips.size(), 1u);
    EXPECT_EQ(g_tips[0].height, 125);
    EXPECT_EQ(g_tips[0].text, L"The goat will not be milked.");
    EXPECT_EQ(g_tips[0].ornamentLayout, 2);
    EXPECT_FALSE(g_tips[0].atCursor);
    EXPECT_FALSE(ProbeTakesClick());

    Frames(95);
    EXPECT_EQ(Count(EV_STORY_DIALOG_CLOSED), 0);
    EXPECT_FALSE(ProbeTakesClick());
    Frames(10);
    ASSERT_EQ(Count(EV_STORY_DIALOG_CLOSED), 1);
    EXPECT_EQ(twtest::g_recorded[twtest::RecordedIndexOf(EV_STORY_DIALOG_CLOSED)].param, 0);
    EXPECT_LT(twtest::RecordedIndexOf(EV_SHOW_TIP), twtest::RecordedIndexOf(EV_STORY_DIALOG_CLOSED));
    EXPECT_TRUE(ProbeTakesClick());
}

TEST_F(DialogTipTest, TipWithoutLockLeavesInputAndPostsNoClose) {
    // Without a lock argument, input stays free and no close is ever posted, even after 200
    // frames.
    EXPECT_TRUE(ShowDialogTip(Kit(), L"stage20dialog0"));
    EXPECT_EQ(g_tips.size(), 1u);
    EXPECT_TRUE(ProbeTakesClick());
    Frames(200);
    EXPECT_EQ(Count(EV_STORY_DIALOG_CLOSED), 0);
}

TEST_F(DialogTipTest, ATipOfItsOwnHeightKeepsEverythingElse) {
    // The fourth argument replaces only the default height of 125; the text, layout and position
    // are the same as in the locked case, and lock 0 leaves input free.
    EXPECT_TRUE(ShowDialogTip(Kit(), L"stage20dialog0", 0.0f, 145));
    ASSERT_EQ(g_tips.size(), 1u);
    EXPECT_EQ(g_tips[0].height, 145);
    EXPECT_EQ(g_tips[0].text, L"The goat will not be milked.");
    EXPECT_EQ(g_tips[0].ornamentLayout, 2);
    EXPECT_FALSE(g_tips[0].atCursor);
    EXPECT_TRUE(ProbeTakesClick());
}

TEST_F(DialogTipTest, KeyWithoutTextShowsNothingAndLocksNothing) {
    // An unknown key or a null key returns false before anything is posted or owned, so no tip is
    // recorded, input stays free and the kit owns no ids.
    EXPECT_FALSE(ShowDialogTip(Kit(), L"stage29dialog0", 1.0f));
    EXPECT_FALSE(ShowDialogTip(Kit(), nullptr, 1.0f));
    EXPECT_EQ(Count(EV_SHOW_TIP), 0);
    EXPECT_TRUE(ProbeTakesClick());
    EXPECT_TRUE(Kit().GetOwnIds().empty());
}

TEST_F(DialogTipTest, SceneLeftDuringTheLockGivesInputBackAndNoCloseArrives) {
    // Unregistering during the lock gives input back at once and drops the pending close.
    ASSERT_TRUE(ShowDialogTip(Kit(), L"stage20dialog0", 1.0f));
    scene->Unregister();
    EXPECT_TRUE(ProbeTakesClick());
    Frames(200);
    EXPECT_EQ(Count(EV_STORY_DIALOG_CLOSED), 0);
}

// ---- IsHolding ----

struct HoldCase {
    const char* name;
    const wchar_t* held;  // null: nothing at the cursor
    const wchar_t* asked;
    bool holding;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

// The comparison ignores case but needs the whole path to match, so a longer path fails; a null on
// either side never matches.
const HoldCase kHoldCases[] = {
    {"SamePath", L"data/chapter1/game3/keys0u.png", L"data/chapter1/game3/keys0u.png", true},
    {"PathInOtherCase", L"data/chapter1/game3/keys0u.png", L"data/chapter1/GAME3/Keys0U.png", true},
    {"OtherItem", L"data/chapter1/game4/key0u.png", L"data/chapter1/game3/keys0u.png", false},
    {"LongerPath", L"data/chapter1/game3/keys0u.png.png", L"data/chapter1/game3/keys0u.png", false},
    {"NothingHeld", nullptr, L"data/chapter1/game3/keys0u.png", false},
    {"NoPathAsked", L"data/chapter1/game3/keys0u.png", nullptr, false},
};

class Holding : public SceneHelpersTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Holding, ComparesTheIconPathWithoutCase) {
    const HoldCase& c = GetParam();
    cInventoryObject item;
    if (c.held) {
        item.Init(1003, D3DXVECTOR2(0.1f, 0.1f), 0, c.held, L"key", 3, cInventoryObject::TARGET_ANY,
                  D3DXVECTOR2(0.0f, 0.0f));
        // The global points at a local item, so it is reset to null before the item goes out of
        // scope; EXPECT_EQ is non-fatal, so the reset runs even when it fails.
        g_itemAtCursor = &item;
    }
    EXPECT_EQ(IsHolding(c.asked), c.holding);
    g_itemAtCursor = nullptr;
}

// The same rule for the profile's held item; without a player nothing is held.
TEST_P(Holding, TheProfilesHeldItemComparesTheSameWay) {
    const HoldCase& c = GetParam();
    cInventoryObject item;
    if (c.held)
        item.Init(1003, D3DXVECTOR2(0.1f, 0.1f), 0, c.held, L"key", 3, cInventoryObject::TARGET_ANY,
                  D3DXVECTOR2(0.0f, 0.0f));
    // Without a profile, no path counts as held.
    EXPECT_FALSE(ProfileHolds(c.asked)) << "no player";
    CreateProfile();
    if (c.held) profile->heldItem = &item;
    EXPECT_EQ(ProfileHolds(c.asked), c.holding);
    // The profile's item and the cursor's item are separate: setting one leaves IsHolding false.
    EXPECT_FALSE(IsHolding(c.asked)) << "nothing hangs at the cursor";
    profile->heldItem = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Items, Holding, ::testing::ValuesIn(kHoldCases), twtest::CaseName());

TEST_F(SceneHelpersTest, AnyHeldItemCountsAsHeldByTheProfile) {
    EXPECT_FALSE(ProfileHoldsAnItem()) << "no player";
    CreateProfile();
    EXPECT_FALSE(ProfileHoldsAnItem());
    cInventoryObject item;
    item.Init(1003, D3DXVECTOR2(0.1f, 0.1f), 0, L"data/chapter1/game3/keys0u.png", L"key", 3,
              cInventoryObject::TARGET_ANY, D3DXVECTOR2(0.0f, 0.0f));
    g_itemAtCursor = &item;
    // An item at the cursor does not count; only profile->heldItem does.
    EXPECT_FALSE(ProfileHoldsAnItem()) << "only the profile's held item counts";
    g_itemAtCursor = nullptr;
    profile->heldItem = &item;
    EXPECT_TRUE(ProfileHoldsAnItem());
    profile->heldItem = nullptr;
}

// ---- HintsLeft ----

TEST_F(SceneHelpersTest, HintsLeftAreTheCurrentChaptersOnly) {
    // Only the current chapter's count is read, and it must be positive: 0 and -1 give false even
    // while chapter 3 has 5.
    EXPECT_FALSE(HintsLeft()) << "no player";
    CreateProfile();
    profile->currentChapter = 2;
    profile->chapters[2].hints = 0;
    profile->chapters[3].hints = 5;
    EXPECT_FALSE(HintsLeft());
    profile->chapters[2].hints = 1;
    EXPECT_TRUE(HintsLeft());
    profile->chapters[2].hints = -1;
    EXPECT_FALSE(HintsLeft());
}

// ---- FadeFader ----

class FaderTest : public SceneHelpersTest {
protected:
    static constexpr int kFinish = 909360;

    // The fader image starts at alpha 0.3, which a from-value of -1 fades from.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SceneHelpersTest::SetUp());
        gui->AddMenu(MENU_FADER);
        fader = gui->AddImage(MENU_FADER);
        fader->Init(1, 0, nullptr, {-1.0f, 1.0f}, {2.0f, 2.0f});
        fader->SetAlpha(0.3f);
    }
    cImage* fader = nullptr;
};

TEST_F(FaderTest, FadesFromTheCurrentAlphaAndPostsItsFinishOnce) {
    // From alpha 0.3 to 1 over 0.5: 25 frames is half the time, at 0.3 + 0.7 * 0.5 = 0.65. By
    // frame 55 the alpha is 1, the finish has been posted once, and its data is the fader's
    // animator.
    FadeFader(-1.0f, 1.0f, 0.5f, kFinish);
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    Frames(25);
    EXPECT_NEAR(fader->GetAlpha(), 0.65f, 0.03f);
    EXPECT_EQ(Count(kFinish), 0);
    Frames(30);
    EXPECT_FLOAT_EQ(fader->GetAlpha(), 1.0f);
    ASSERT_EQ(Count(kFinish), 1);
    EXPECT_EQ(twtest::g_recorded[twtest::RecordedIndexOf(kFinish)].data, fader->GetExistingAnimator());
}

TEST_F(FaderTest, FadesFromAGivenAlpha) {
    // A given start of 1 overrides the current 0.3: halfway through a 1.0 fade, the alpha is 0.5.
    FadeFader(1.0f, 0.0f, 1.0f, kFinish);
    Frames(50);
    EXPECT_NEAR(fader->GetAlpha(), 0.5f, 0.03f);
}

// ---- StartSway ----

TEST_F(SceneHelpersTest, SwaySwingsBetweenItsAnglesWithAPeriodOfPi) {
    constexpr int kMenu = 909370;
    gui->AddMenu(kMenu);
    cImage* curtain = gui->AddImage(kMenu);
    curtain->Init(0, 13, nullptr, {-0.5f, 0.5f}, {0.1f, 0.4f});
    // The rotation swings between -0.01 and 0.015; 400 frames span more than one period, so both
    // extremes are reached.
    StartSway(kMenu, 13, D3DXVECTOR2(-0.4619f, 0.5658f), 0.015f, -0.01f);

    float low = 1.0f, high = -1.0f;
    for (int i = 0; i < 400; ++i) {
        Frame();
        low = std::min(low, curtain->GetRotation());
        high = std::max(high, curtain->GetRotation());
    }
    EXPECT_NEAR(low, -0.01f, 0.001f);
    EXPECT_NEAR(high, 0.015f, 0.001f);
    // One period (pi seconds) on, the angle is back where it was.
    const float at = curtain->GetRotation();
    // 314 frames are taken as pi seconds, one full period.
    Frames(314);
    EXPECT_NEAR(curtain->GetRotation(), at, 0.001f);
}

TEST_F(SceneHelpersTest, ASlowSineSwayTakesTwoPiOver266SecondsAPeriod) {
    constexpr int kMenu = 909372;
    gui->AddMenu(kMenu);
    cImage* rope = gui->AddImage(kMenu);
    rope->Init(0, 14, nullptr, {0.1f, 0.0f}, {0.05f, 0.3f});
    // Over a period of 2π / 2.66 ≈ 2.36 s, half a period is about 118 frames. Because the bounds
    // ±0.02 are symmetric about 0, the angle half a period on is the negative of the current one.
    StartSway(kMenu, 14, D3DXVECTOR2(0.1713f, -0.0808f), -0.02f, 0.02f, EASE_SINE_SLOW);

    float low = 1.0f, high = -1.0f;
    for (int i = 0; i < 300; ++i) {
        Frame();
        low = std::min(low, rope->GetRotation());
        high = std::max(high, rope->GetRotation());
    }
    EXPECT_NEAR(low, -0.02f, 0.001f);
    EXPECT_NEAR(high, 0.02f, 0.001f);
    // Half a period on, the angle mirrors about the middle; a whole period on, it is back.
    const float at = rope->GetRotation();
    Frames(118);
    EXPECT_NEAR(rope->GetRotation(), -at, 0.002f);
    Frames(118);
    EXPECT_NEAR(rope->GetRotation(), at, 0.002f);
}

TEST_F(SceneHelpersTest, SwayAndScrollOfAMissingComponentAreReported) {
    // Menu 909371 was never added, so both calls log an error.
    StartSway(909371, 1, D3DXVECTOR2(0.0f, 0.0f), 0.0f, 0.1f);
    StartScroll(909371, 1, D3DXVECTOR2(0.1f, 0.0f));
    int reports = 0;
    for (const std::string& line : LogLines())
        reports += line.rfind("--->Error in file: ", 0) == 0 && line.find("sceneHelpers.cpp") != std::string::npos;
    EXPECT_EQ(reports, 2);
}

// ---- RestartSfx ----

TEST_F(SceneHelpersTest, RestartSfxStopsAPlayingSoundAndPlaysItAgain) {
    constexpr int kPuff = 909380;
    ASSERT_NO_FATAL_FAILURE(RegisterSound(kPuff));
    ASSERT_TRUE(sound->LoadSound(kPuff, false, false));
    sound->PlaySfx(kPuff, 1.0f, 0.0f, 0.0f, false, false);
    ASSERT_TRUE(sound->IsSfxPlaying(kPuff));
    // The calls are cleared so that only RestartSfx's calls are seen: exactly one stop and then
    // one play at the given volume.
    spy->Clear();

    RestartSfx(kPuff, 0.5f);

    const auto& calls = spy->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, cSoundEngine::CALL_STOP_SFX);
    EXPECT_EQ(calls[0].id, kPuff);
    EXPECT_EQ(calls[1].kind, cSoundEngine::CALL_PLAY_SFX);
    EXPECT_EQ(calls[1].id, kPuff);
    EXPECT_FLOAT_EQ(calls[1].volume, 0.5f);
    EXPECT_TRUE(sound->IsSfxPlaying(kPuff));
    sound->UnloadSound(kPuff);
}

}  // namespace
}  // namespace kittest
