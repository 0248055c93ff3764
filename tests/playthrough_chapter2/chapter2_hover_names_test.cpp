// A spot's hover name (a place, an exit's stage) as a player meets it on the sample
// set: the pointer comes onto the spot and stays on it, resting or moving a few pixels as a hand
// does; the name fades in and the frame draws it on top.
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"
#include "playthrough_chapter2/Chapter2PlayThrough.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"

using namespace chapter2play;

namespace {

// The HUD overlay's tooltips: a background and the name written on it.
struct Tooltip {
    int back;
    int text;
};
constexpr Tooltip kLocationName{OVERLAY_LOCATION_BACK, OVERLAY_LOCATION_TEXT};  // a spot's name
constexpr Tooltip kExitName{OVERLAY_EXIT_BACK, OVERLAY_EXIT_TEXT};              // the stage an exit leads to

struct HoverCase {
    const char* name;
    int game;       // the chapter's game whose record is set, not completed
    int progress;   // that record's sprogress
    int menu;       // the scene's menu
    int spot;       // the spot with a hover name
    int nudge;      // pixels the pointer moves within the spot on each following frame (0: it rests)
    Tooltip tooltip;
    const char* shown;  // the name the tooltip shows (null: any not empty)
};

constexpr HoverCase kCases[] = {
    {"CaveGateResting", CHAPTER2_GAME4_INDEX, Trap::FLAG_PHASE_TWO, kCave, Trap::GATE_SPOT, 0, kLocationName, "Gate"},
    {"CaveGateNudged", CHAPTER2_GAME4_INDEX, Trap::FLAG_PHASE_TWO, kCave, Trap::GATE_SPOT, 3, kLocationName, "Gate"},
    {"BeachRodResting", CHAPTER2_GAME1_INDEX, Beach::FLAG_OBJECTS, kBeach, Beach::ROD_SPOT, 0, kLocationName, "Rope hook worm"},
    {"BeachRodNudged", CHAPTER2_GAME1_INDEX, Beach::FLAG_OBJECTS, kBeach, Beach::ROD_SPOT, 2, kLocationName, "Rope hook worm"},
    {"HubExitNudged", CHAPTER2_GAME4_INDEX, Trap::FLAG_PHASE_TWO, kDoorHub, DoorHub::TRAP_EXIT, 3, kExitName, nullptr},
};

class Chapter2HoverNames : public Chapter2PlayThrough, public ::testing::WithParamInterface<HoverCase> {
protected:
    // The player at the beach, with the rest of the chapter done but the case's game as its record says.
    ::testing::AssertionResult EnterTheScene(const HoverCase& c) {
        std::vector<int> completed;
        for (int game : {CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX, CHAPTER2_GAME5_INDEX})
            if (game != c.game) completed.push_back(game);
        WritePlayer(completed, true);
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "the player's records";
        EditPlayer([&](cPlayerProfile* bob) { bob->GetGameProgress(CHAPTER2_INDEX, c.game).sprogress = c.progress; });
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "the case's record";
        if (auto r = ReturningPlayerAtTheBeach(); !r) return r;
        // The door hub lies on the way from the beach to the cave.
        const Step way[] = {
            {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
            {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub},
            {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_ISS, .menu = kDoorHub, .component = DoorHub::TRAP_EXIT,
             .item = kCave},
        };
        const size_t steps = c.menu == kCave ? 3 : c.menu == kDoorHub ? 2 : 0;
        if (auto r = Play(std::span<const Step>(way, steps)); !r) return r;
        if (auto r = Settle(100); !r) return r;
        return Ready();
    }
};

TEST_P(Chapter2HoverNames, ItsTooltipFadesInAndShowsOnTopWhileThePointerStaysOnTheSpot) {
    const HoverCase& c = GetParam();
    ASSERT_TRUE(EnterTheScene(c)) << LastEvents();
    POINT at;
    ASSERT_TRUE(PixelOf(c.menu, c.spot, &at));
    iGUIComponent* back = Find(MENU_HUD_OVERLAY, c.tooltip.back);
    iGUIComponent* text = Find(MENU_HUD_OVERLAY, c.tooltip.text);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(text, nullptr);

    PointAt(at.x, at.y);
    ASSERT_TRUE(Frames(1));
    // A hand that does not keep still: the pointer goes to and fro within the spot, a frame at each place.
    for (int frame = 0; frame < 40; ++frame) {
        if (c.nudge != 0) PointAt(at.x + (frame % 2 == 0 ? c.nudge : 0), at.y);
        ASSERT_TRUE(Frames(1));
    }

    ASSERT_TRUE(back->IsVisible());
    EXPECT_FLOAT_EQ(back->GetFinalAlpha(), 1.0f) << "the name's background after 40 frames on the spot";
    EXPECT_FLOAT_EQ(text->GetFinalAlpha(), 1.0f) << "the name after 40 frames on the spot";
    const wchar_t* name = iGUIComponent::AsText(text)->GetText();
    const std::string shown = name ? platform::WideToUtf8(name) : std::string();
    if (c.shown) EXPECT_EQ(shown, c.shown);
    else EXPECT_NE(shown, "");

    // What the player sees there: the name's box is the picture on top at its middle.
    twtest::cDrawnFrame frame = FrameShownNow();
    const twtest::cDrawnFrame::Top top = frame.At(back->GetCenter());
    EXPECT_TRUE(top.owner == back || top.owner == text)
        << "on top at the name's box: " << (top.owner ? std::to_string(top.owner->GetId()) : std::string("nothing"));
    // The pointer, turned to an eye there, reads no word beside the name.
    for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame)) {
        const std::string path = twtest::Lower(p.texture ? platform::WideToUtf8(p.texture->GetPath()) : "");
        if (path.find("data/common/eye") == std::string::npos) continue;
        for (const twtest::TextLabel& label : p.text.labels) ADD_FAILURE() << "the eye reads " << label.text;
    }
}

void PrintTo(const HoverCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Spots, Chapter2HoverNames, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HoverCase>& info) { return std::string(info.param.name); });

}  // namespace
