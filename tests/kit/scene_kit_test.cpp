// What a scene leaves behind is gone after its Unload: each row leaves one kind of thing through the
// kit, checks that it is there, unregisters the scene and checks at once and after 60 s of frames
// that nothing of it is left or arrives. A second Unload, and one never preceded by a Load, touch
// nothing that belongs to others.
#include <filesystem>
#include <memory>
#include <ostream>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/cTimedEvent.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTextureList.h"
#include "engine/sound/cSoundEngine.h"
#include "kit/KitCoreTest.h"

namespace kittest {
namespace {

constexpr int kSceneMenu = 500100;  // a level-local menu id: the next scene may use it too
constexpr int kOwnDelayed = 500001;
constexpr int kOwnFinish = 500002;
constexpr int kOwnNextUpdate = 500003;
constexpr int kTimedTick = 500004;
constexpr int kTimedFinal = 500005;
constexpr int kComponentPost = 909320;  // someone else's id, carrying a component of the scene
constexpr int kSound = 909330;
const wchar_t* const kPicture = L"data/kit/left.png";

// An effect that counts what reaches it; it never puts back what it changed, so the kit's own
// resets are what the rows see.
struct CountingEffect : iSceneEffect {
    void Update() override { ++updates; }
    bool OnEvent(int id, void*, int) override {
        seen.push_back(id);
        return id == takes;
    }
    void Stop() override { ++stops; }
    int updates = 0;
    int stops = 0;
    int takes = -1;
    std::vector<int> seen;
};

// A look at the kit's effects from outside changes none of them.
static_assert(std::is_same_v<std::ranges::range_reference_t<decltype(std::declval<const cSceneKit&>().Effects())>,
                             const iSceneEffect* const&>);

class SceneKitTest : public KitCoreTest {
public:
    // The rows below are free functions: they reach the fixture through these.
    using KitCoreTest::IsWaiting;
    using KitCoreTest::Kit;
    using KitCoreTest::ProbeTakesClick;
    using KitCoreTest::RegisterSound;
    using KitCoreTest::scene;
    using twtest::cScreenTest::Frame;
    using twtest::cScreenTest::Frames;
    using twtest::cScreenTest::gui;

    void TearDown() override {
        if (scene) scene->Unregister();
        timed.reset();
        KitCoreTest::TearDown();
    }

    cSpriteRenderEngine* Render() { return gui->GetSpriteRenderEngine(); }
    bool HudPanelEnabled() { return gui->GetMenu(MENU_HUD_PANEL)->IsEnabled(); }
    int Recorded(int id) { return Count(id); }
    int SoundCalls(cSoundEngine::eCall kind, int id) { return spy->Count(kind, id); }

    void AddSceneMenu() {
        if (gui->GetMenu(kSceneMenu)) return;
        cGUIMenu* menu = Kit().AddMenu(kSceneMenu);
        ASSERT_NE(menu, nullptr);
        cHotspot* spot = gui->AddHotspot(kSceneMenu);
        spot->Init(1, 7, {-0.5f, 0.5f}, {0.1f, 0.1f});
        gui->ShowMenu(kSceneMenu, false, false);
    }

    void WritePicture() {
        ASSERT_TRUE(twtest::WriteSolidPng(m_dir / std::filesystem::path(kPicture), 32, 32, 0xff336699));
    }

    // Everything the rows leave, through the kit.
    void LeaveEverything();

    std::unique_ptr<cTimedEvent> timed;
    CountingEffect effect;
};

struct LeftCase {
    const char* name;
    void (*leave)(SceneKitTest& t);
    bool (*left)(SceneKitTest& t);
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

const LeftCase kLeftCases[] = {
    {"Menu", [](SceneKitTest& t) { t.AddSceneMenu(); },
     [](SceneKitTest& t) { return t.gui->GetMenu(kSceneMenu) != nullptr; }},
    {"Sound",
     [](SceneKitTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.RegisterSound(kSound));
         EXPECT_TRUE(t.Kit().LoadSound(kSound));
     },
     [](SceneKitTest& t) {
         return t.SoundCalls(cSoundEngine::CALL_LOAD, kSound) > t.SoundCalls(cSoundEngine::CALL_UNLOAD, kSound);
     }},
    {"Texture",
     [](SceneKitTest& t) {
         t.WritePicture();
         EXPECT_TRUE(t.Kit().Pictures().Load(kPicture, 21));
     },
     [](SceneKitTest&) { return FindTexture(kPicture) != &g_nullTexture; }},
    {"OwnDelayedId", [](SceneKitTest& t) { t.Kit().PostSelf(kOwnDelayed, nullptr, 3, 2.0f); },
     [](SceneKitTest& t) { return SceneKitTest::IsWaiting(kOwnDelayed) || t.Recorded(kOwnDelayed) > 0; }},
    {"OwnNextUpdateId", [](SceneKitTest& t) { t.Kit().PostLater(kOwnNextUpdate, nullptr, 0); },
     [](SceneKitTest& t) { return SceneKitTest::IsWaiting(kOwnNextUpdate) || t.Recorded(kOwnNextUpdate) > 0; }},
    {"FinishIdOfThisFrame",
     [](SceneKitTest& t) {
         t.Kit().Own(kOwnFinish);
         g_eventQueue.PostEvent(kOwnFinish, nullptr, -1);
         g_eventQueue.PostEvent(kOwnFinish, nullptr, -1);
     },
     [](SceneKitTest&) { return g_eventQueue.HasEvent(kOwnFinish); }},
    {"DelayedPostCarryingAComponent",
     [](SceneKitTest& t) {
         t.AddSceneMenu();
         g_eventQueue.PostEvent(kComponentPost, t.gui->GetMenu(kSceneMenu)->GetComponent(7), -1, 1.0f);
     },
     [](SceneKitTest& t) { return SceneKitTest::IsWaiting(kComponentPost) || t.Recorded(kComponentPost) > 0; }},
    {"TimedEvent",
     [](SceneKitTest& t) {
         t.timed = std::make_unique<cTimedEvent>();
         t.timed->Start(5.0f, 0.005f, kTimedTick, nullptr, 0, kTimedFinal);
         t.Kit().Own(kTimedTick);
         t.Kit().Track(*t.timed);
         t.Frame();
     },
     [](SceneKitTest& t) { return t.Recorded(kTimedTick) + t.Recorded(kTimedFinal) > 0; }},
    {"Effect",
     [](SceneKitTest& t) {
         t.Kit().Track(t.effect);
         t.Frame();
     },
     // Still tracked: not stopped, or still updated by the scene's frames.
     [](SceneKitTest& t) {
         const int before = t.effect.updates;
         t.Frame();
         return t.effect.stops == 0 || t.effect.updates > before;
     }},
    {"BlockedInput", [](SceneKitTest& t) { t.Kit().BlockInput(); },
     [](SceneKitTest& t) { return !t.ProbeTakesClick(); }},
    {"DisabledHudPanel", [](SceneKitTest& t) { t.Kit().DisableHudPanel(); },
     [](SceneKitTest& t) { return !t.HudPanelEnabled(); }},
    {"Zoom",
     [](SceneKitTest& t) {
         t.AddSceneMenu();
         t.Render()->SetZoom(-5, 5, 1.2f, D3DXVECTOR2(0.05f, 0.0f));
     },
     [](SceneKitTest& t) { return !t.Render()->IsZoomOff(); }},
};

class SceneKitLeavesNothing : public SceneKitTest, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(SceneKitLeavesNothing, AfterUnloadAndSixtySecondsOfFrames) {
    const LeftCase& c = GetParam();
    c.leave(*this);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(c.left(*this)) << "the row left nothing to take away";

    twtest::ClearRecordedEvents();
    scene->Unregister();
    EXPECT_FALSE(c.left(*this)) << "left right after Unload";
    Frames(600, 0.1);
    EXPECT_FALSE(c.left(*this)) << "left after 60 s of frames";
    EXPECT_TRUE(Kit().GetMenus().empty());
    EXPECT_TRUE(Kit().GetSounds().empty());
    EXPECT_TRUE(Kit().GetOwnIds().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, SceneKitLeavesNothing, ::testing::ValuesIn(kLeftCases), twtest::CaseName());

void SceneKitTest::LeaveEverything() {
    for (const LeftCase& c : kLeftCases) c.leave(*this);
}

// What another scene (or the HUD) holds after this one went: the same local ids, a menu of the same
// id, its own input block, a disabled HUD panel, a zoom.
struct OthersState {
    static void Make(SceneKitTest& t) {
        t.gui->AddMenu(kSceneMenu);
        g_eventQueue.PostEvent(kOwnDelayed, nullptr, 9, 0.5f);
        g_eventQueue.PostEvent(kOwnFinish, nullptr, 9);
        t.gui->SetInputBounds(-1.0f, -1.0f, -1.0f, -1.0f);
        t.gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(false);
        t.Render()->SetZoom(-5, 5, 1.2f, D3DXVECTOR2(0.05f, 0.0f));
    }
    static void ExpectKept(SceneKitTest& t) {
        EXPECT_NE(t.gui->GetMenu(kSceneMenu), nullptr);
        EXPECT_TRUE(g_eventQueue.HasEvent(kOwnFinish));
        EXPECT_FALSE(t.ProbeTakesClick());
        EXPECT_FALSE(t.HudPanelEnabled());
        EXPECT_FALSE(t.Render()->IsZoomOff());
        t.Frames(100, 0.01);
        EXPECT_EQ(t.Recorded(kOwnDelayed), 1);
    }
};

TEST_F(SceneKitTest, SecondUnloadTouchesNothingOfTheNextScene) {
    LeaveEverything();
    ASSERT_FALSE(HasFailure());
    scene->Unregister();
    twtest::ClearRecordedEvents();
    OthersState::Make(*this);

    scene->Unregister();

    OthersState::ExpectKept(*this);
    EXPECT_EQ(effect.stops, 1);
}

TEST_F(SceneKitTest, UnloadOfASceneNeverLoadedTouchesNothing) {
    OthersState::Make(*this);
    KitScene never;
    never.Unregister();
    OthersState::ExpectKept(*this);
}

TEST_F(SceneKitTest, EffectsSeeEventsAndFramesFirstAndTheDialogCloseGivesInputBack) {
    effect.takes = 500010;
    Kit().Track(effect);
    ASSERT_EQ(std::as_const(Kit()).Effects().size(), 1u);
    EXPECT_EQ(std::as_const(Kit()).Effects().front(), &effect);
    Frames(3);
    EXPECT_EQ(effect.updates, 3);

    g_eventQueue.PostEvent(500010, nullptr, -1);
    g_eventQueue.PostEvent(500011, nullptr, -1);
    EXPECT_EQ(effect.seen, (std::vector<int>{500010, 500011}));
    EXPECT_EQ(scene->taken, std::vector<int>{500010});

    // The close gives back only what the kit blocked, once.
    Kit().BlockInput();
    EXPECT_FALSE(ProbeTakesClick());
    g_eventQueue.PostEvent(EV_STORY_DIALOG_CLOSED, nullptr, 0);
    EXPECT_TRUE(ProbeTakesClick());
    EXPECT_FALSE(Kit().IsInputBlocked());
    gui->SetInputBounds(-1.0f, -1.0f, -1.0f, -1.0f);  // someone else's block
    g_eventQueue.PostEvent(EV_STORY_DIALOG_CLOSED, nullptr, 0);
    EXPECT_FALSE(ProbeTakesClick());
    gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
}

TEST_F(SceneKitTest, UnloadCancelsAnOwnIdPostedBeforeItWasOwnedToo) {
    // A chain's id posted straight through the queue and owned afterwards is still the scene's.
    g_eventQueue.PostEvent(kOwnDelayed, nullptr, 1, 0.5f);
    Kit().Own(kOwnDelayed);
    scene->Unregister();
    Frames(100);
    EXPECT_EQ(Count(kOwnDelayed), 0);
}

TEST_F(SceneKitTest, IdsOfOneFileLoadedAsCopiesSoundAtOnceAndAllUnload) {
    // Three ids of one note, as a flute's holes have them: each its own copy, so all three can sound.
    constexpr int kCopies[] = {kSound, kSound + 1, kSound + 2};
    ASSERT_NO_FATAL_FAILURE(RegisterSound(kCopies[0]));
    const std::wstring path = sound->GetRegisteredPath(kCopies[0]);
    for (int id : kCopies) sound->RegisterSound(path.c_str(), id);
    for (int id : kCopies) EXPECT_TRUE(Kit().LoadSound(id, false, true)) << id;
    for (int id : kCopies) sound->PlaySfx(id, 1.0f, 0.0f, 0.0f, false, false);
    for (int id : kCopies) EXPECT_TRUE(sound->IsSfxPlaying(id)) << id;
    scene->Unregister();
    for (int id : kCopies) EXPECT_EQ(SoundCalls(cSoundEngine::CALL_UNLOAD, id), 1) << id;
}

}  // namespace
}  // namespace kittest
