// The auxiliary cursor's side state from the pointer's x and the menus above the scene, its freeze at
// completion and its hide at Unload, read from the posted cursor events.
#include <ostream>
#include <vector>

#include "engine/framework/framework.h"
#include "game/play/cAuxCursorSide.h"
#include "kit/KitCoreTest.h"

namespace kittest {
namespace {

// The scene menu is shown in SetUp; the cover menu is only added there and is shown by Cover when
// a case asks for it.
constexpr int kSceneMenu = 909340;
constexpr int kCoverMenu = 909341;
// Pointer x positions: 0.2 lies over the scene and -0.6 over the panel; the case at -0.485 expects
// a show, so that x still counts as scene.
constexpr float kOverScene = 0.2f;
constexpr float kOverPanel = -0.6f;

// Nothing above the scene, a plain menu above it, or one shown with pass-through set (ShowMenu's
// third argument).
enum eCover { NO_COVER, COVER, PASS_THROUGH_COVER };

using State = cAuxCursorSide::eState;

// An id and value pair with equality and PrintTo, so gtest can compare vectors of posts and print
// them on failure.
struct Post {
    int id;
    int value;
    bool operator==(const Post& o) const { return id == o.id && value == o.value; }
};

void PrintTo(const Post& p, std::ostream* os) { *os << "{" << p.id << ", " << p.value << "}"; }

// Both cursor posts are expected with the value 10.
const Post kShow{EV_CURSOR_AUX_SHOW, 10};
const Post kHide{EV_CURSOR_AUX_HIDE, 10};

class AuxCursorTest : public KitCoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KitCoreTest::SetUp());
        gui->AddMenu(kSceneMenu);
        gui->ShowMenu(kSceneMenu, false, false);
        gui->AddMenu(kCoverMenu);
    }

    // The cover is shown after the scene menu, and its pass-through flag is set only for
    // PASS_THROUGH_COVER.
    void Cover(eCover cover) {
        if (cover != NO_COVER) gui->ShowMenu(kCoverMenu, false, cover == PASS_THROUGH_COVER);
    }

    // The side brought to the state through its own steps; nothing recorded.
    void Bring(State state) {
        // Reset starts every state from HIDDEN; SHOWN comes from one Update over the scene, and
        // FROZEN freezes that shown state.
        side.Reset();
        if (state != State::HIDDEN) {
            g_mousePosition.x = kOverScene;
            side.Update(kSceneMenu);
            if (state == State::FROZEN) side.Freeze();
        }
        ASSERT_EQ(side.GetState(), state);
        twtest::ClearRecordedEvents();
    }

    // Keeps only the two cursor event ids, in posting order, with each event's param as the value.
    std::vector<Post> CursorPosts() const {
        std::vector<Post> posts;
        for (const twtest::RecordedEvent& e : twtest::g_recorded)
            if (e.id == EV_CURSOR_AUX_SHOW || e.id == EV_CURSOR_AUX_HIDE) posts.push_back({e.id, e.param});
        return posts;
    }

    cAuxCursorSide side;
};

// The starting state, the pointer x, the cover, the posts expected from one Update, and the state
// after it.
struct UpdateCase {
    const char* name;
    State from;
    float x;
    eCover cover;
    std::vector<Post> posts;
    State to;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

// A function-local static, so the case list is built once, on first use when the suite is
// instantiated.
const std::vector<UpdateCase>& UpdateCases() {
    static const std::vector<UpdateCase> cases = {
        {"HiddenOverTheSceneShows", State::HIDDEN, kOverScene, NO_COVER, {kShow}, State::SHOWN},
        {"ShownOverTheSceneStaysQuiet", State::SHOWN, kOverScene, NO_COVER, {}, State::SHOWN},
        {"TheEdgeOfThePanelIsScene", State::HIDDEN, -0.485f, NO_COVER, {kShow}, State::SHOWN},
        {"ShownOverThePanelHides", State::SHOWN, kOverPanel, NO_COVER, {kHide}, State::HIDDEN},
        {"HiddenOverThePanelStaysQuiet", State::HIDDEN, kOverPanel, NO_COVER, {}, State::HIDDEN},
        {"ShownUnderAnotherMenuHides", State::SHOWN, kOverScene, COVER, {kHide}, State::HIDDEN},
        {"HiddenUnderAnotherMenuStaysQuiet", State::HIDDEN, kOverScene, COVER, {}, State::HIDDEN},
        {"UnderAPassThroughMenuShows", State::HIDDEN, kOverScene, PASS_THROUGH_COVER, {kShow}, State::SHOWN},
        {"FrozenOverTheSceneDoesNothing", State::FROZEN, kOverScene, NO_COVER, {}, State::FROZEN},
        {"FrozenOverThePanelDoesNothing", State::FROZEN, kOverPanel, NO_COVER, {}, State::FROZEN},
    };
    return cases;
}

class AuxCursorUpdate : public AuxCursorTest, public ::testing::WithParamInterface<UpdateCase> {};

// The second Update must leave the posts exactly as they were, so a state that does not change
// posts nothing.
TEST_P(AuxCursorUpdate, PostsOnEachChange) {
    const UpdateCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Bring(c.from));
    Cover(c.cover);
    g_mousePosition.x = c.x;
    side.Update(kSceneMenu);
    EXPECT_EQ(CursorPosts(), c.posts);
    EXPECT_EQ(side.GetState(), c.to);
    // A second frame in the same place changes nothing.
    side.Update(kSceneMenu);
    EXPECT_EQ(CursorPosts(), c.posts);
}

INSTANTIATE_TEST_SUITE_P(Frames, AuxCursorUpdate, ::testing::ValuesIn(UpdateCases()), twtest::CaseName());

// From SHOWN, Freeze posts one hide; the later updates over the panel and the scene add nothing.
TEST_F(AuxCursorTest, FreezeFromShownHidesAndStopsFollowing) {
    ASSERT_NO_FATAL_FAILURE(Bring(State::SHOWN));
    side.Freeze();
    EXPECT_EQ(side.GetState(), State::FROZEN);
    g_mousePosition.x = kOverPanel;
    side.Update(kSceneMenu);
    g_mousePosition.x = kOverScene;
    side.Update(kSceneMenu);
    EXPECT_EQ(CursorPosts(), std::vector<Post>{kHide});
}

// From HIDDEN, Freeze changes neither state nor posts, and the next Update over the scene shows as
// usual.
TEST_F(AuxCursorTest, FreezeFromHiddenStaysHiddenAndFollowsOn) {
    ASSERT_NO_FATAL_FAILURE(Bring(State::HIDDEN));
    side.Freeze();
    EXPECT_EQ(side.GetState(), State::HIDDEN);
    EXPECT_TRUE(CursorPosts().empty());
    g_mousePosition.x = kOverScene;
    side.Update(kSceneMenu);
    EXPECT_EQ(CursorPosts(), std::vector<Post>{kShow});
    EXPECT_EQ(side.GetState(), State::SHOWN);
}

// Bring clears the recording on every pass, so each pass checks exactly one hide, even when the
// side is already hidden.
TEST_F(AuxCursorTest, HidePostsOnceInEveryState) {
    for (State state : {State::HIDDEN, State::SHOWN, State::FROZEN}) {
        SCOPED_TRACE(static_cast<int>(state));
        ASSERT_NO_FATAL_FAILURE(Bring(state));
        side.Hide();
        EXPECT_EQ(CursorPosts(), std::vector<Post>{kHide});
    }
}

}  // namespace
}  // namespace kittest
