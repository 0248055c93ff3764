// Chapter 4's puzzles and item steps solved as a new player solves them on the sample data set: every
// answer comes from what the screen shows (the labels, writings and marks of the pictures drawn, the
// texts the game writes) or, for the flute, from what the game plays (the tones of the mix), and
// every move is a click where that is drawn. Each puzzle is solved over several draws or starts, and
// once its solution is changed under the same pictures and sounds the solver by looking fails: the
// pictures, not the game's tables, carry the answer.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/gui/cText.h"
#include "playthrough_chapter4/ByEar.h"
#include "playthrough_chapter4/Chapter4PlayThrough.h"

using namespace chapter4play;

namespace {

using twtest::PixelBox;

// The scenes' part of the frame: right of the HUD's panel.
constexpr PixelBox kSceneArea{128, 0, 672, 600};

// The second hub, from the jungle; then the way to one of its three levels.
constexpr Step ToTheSecondHub() {
    return {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_GAME1, .menu = kJungle, .component = Jungle::ISS_EXIT,
            .item = kSecondHub};
}
const Step kToTheFlute[] = {
    ToTheSecondHub(),
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER4_ISS, .menu = kSecondHub, .component = SecondHub::FLUTE_EXIT,
     .item = kFlute, .shot = "flute"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER4_GAME6},
};

class Chapter4ByLooking : public Chapter4PlayThrough {
protected:
    ::testing::AssertionResult ClickAtBox(const PixelBox& box) { return ClickAt(box.CentreX(), box.CentreY()); }
    // The stage-completed screen after a puzzle's last move (recorded from `from` on).
    ::testing::AssertionResult TheStageEnds(int from, int frames = 900) {
        if (AwaitEvent(EV_STAGE_COMPLETE, from, frames)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the puzzle did not end";
    }

    // Every text the shown menus write at full strength, as the game's fonts draw it, its lines and
    // runs of spaces made single spaces.
    static std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        for (int m = 0; gui && m < gui->GetShownCount(); ++m) {
            cGUIMenu* menu = gui->GetShownAt(m);
            for (int i = 0; menu && i < menu->GetComponentCount(); ++i) {
                cText* text = iGUIComponent::AsText(menu->GetComponentAt(i));
                if (!text || !text->IsVisible() || text->GetAlpha() < 0.5f || !text->GetText()) continue;
                std::string line;
                for (char c : platform::WideToUtf8(text->GetText())) {
                    const bool space = c == ' ' || c == '\n' || c == '\t';
                    if (space && (line.empty() || line.back() == ' ')) continue;
                    line += space ? ' ' : c;
                }
                texts.push_back(line);
            }
        }
        return texts;
    }

    // ---- the flute, played by ear ----

    // The flute as the screen shows it: its holes, the row of marks along it left of its mouthpiece
    // ("flute1"), from the left; and the marks above it, where a click may let a melody sound.
    struct FluteLook {
        std::vector<PixelBox> holes;
        std::vector<PixelBox> above;
    };
    ::testing::AssertionResult SeeTheFlute(FluteLook* look) {
        const twtest::PictureText seen = ReadScreen(kSceneArea);
        const twtest::TextLabel* mouthpiece = seen.Find("flute1");
        if (!mouthpiece) return ::testing::AssertionFailure() << "no flute in sight:\n" << seen.Describe();
        const int top = mouthpiece->box.y - 24, bottom = mouthpiece->box.Bottom() + 24;
        look->holes.clear();
        look->above.clear();
        for (const twtest::PictureMark& mark : seen.marks)
            if (mark.box.y < bottom && mark.box.Bottom() > top && mark.box.Right() <= mouthpiece->box.x)
                look->holes.push_back(mark.box);
        std::sort(look->holes.begin(), look->holes.end(), [](const PixelBox& a, const PixelBox& b) { return a.x < b.x; });
        if (look->holes.empty()) return ::testing::AssertionFailure() << "no holes along the flute:\n" << seen.Describe();
        const int row = look->holes.front().y;
        for (const twtest::PictureMark& mark : seen.marks)
            if (mark.box.Bottom() <= row) look->above.push_back(mark.box);
        // The largest first: a small mark inside a larger one is tried after it.
        std::sort(look->above.begin(), look->above.end(),
                  [](const PixelBox& a, const PixelBox& b) { return a.width * a.height > b.width * b.height; });
        return ::testing::AssertionSuccess();
    }

    // What sounds from the moment on: the mix of a quiet stretch first (the scene's murmur), then of
    // the frames after the click at the place.
    struct Heard {
        std::vector<float> mono;
        size_t quietEnd = 0;
    };
    ::testing::AssertionResult ClickAndListen(const PixelBox& at, int frames, Heard* heard) {
        TakeHeardSound();
        if (auto r = Frames(30); !r) return r;
        std::vector<int16_t> mix = TakeHeardSound();
        heard->quietEnd = mix.size() / 2;
        if (auto r = ClickAtBox(at); !r) return r;
        if (auto r = Frames(frames); !r) return r;
        const std::vector<int16_t> after = TakeHeardSound();
        mix.insert(mix.end(), after.begin(), after.end());
        heard->mono = cEar::Mono(mix);
        return ::testing::AssertionSuccess();
    }

    // Each hole tried once, from the left, and its tone heard: a player finds out how the flute
    // sounds (a hole out of turn is a wrong note, whose tip is closed).
    ::testing::AssertionResult TuneIn(const FluteLook& look, std::vector<double>* tones, double* loudness) {
        tones->clear();
        *loudness = 1.0;
        for (const PixelBox& hole : look.holes) {
            if (auto r = Ready(); !r) return r;
            Heard heard;
            if (auto r = ClickAndListen(hole, 35, &heard); !r) return r;
            double best = 0.0, tone = 0.0;
            for (size_t at = heard.quietEnd; at <= heard.quietEnd + 12 * cEar::kHop; at += 3 * cEar::kHop) {
                const double pitch = cEar::PitchAt(heard.mono, at);
                if (const double l = cEar::Loudness(heard.mono, at, pitch); l > best) best = l, tone = pitch;
            }
            for (double other : *tones)
                if (std::fabs(other - tone) < 20.0)
                    return ::testing::AssertionFailure() << "two holes sound alike (" << other << " and " << tone << " Hz)";
            tones->push_back(tone);
            *loudness = std::min(*loudness, best);
            if (auto r = Settle(250); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }

    // A place above the flute clicked, the last one that worked first, until a melody sounds; then
    // the melody heard to its end, as the holes that sound its notes.
    ::testing::AssertionResult HearAMelody(const FluteLook& look, const std::vector<double>& tones, double loudness,
                                           size_t* place, std::vector<int>* melody) {
        std::vector<size_t> order;
        for (size_t i = 0; i < look.above.size(); ++i) order.push_back((*place + i) % look.above.size());
        for (size_t i : order) {
            if (auto r = Ready(); !r) return r;
            Heard heard;
            if (auto r = ClickAndListen(look.above[i], 40, &heard); !r) return r;
            if (cEar::Tune(heard.mono, heard.quietEnd, tones).empty()) continue;
            *place = i;
            // Until the tones have fallen quiet for a second.
            size_t loudTill = heard.mono.size();
            for (int frames = 0; frames < 1200; frames += 10) {
                if (auto r = Frames(10); !r) return r;
                const std::vector<float> more = cEar::Mono(TakeHeardSound());
                heard.mono.insert(heard.mono.end(), more.begin(), more.end());
                for (size_t at = heard.mono.size() - more.size(); at + cEar::kWindow <= heard.mono.size(); at += cEar::kHop)
                    for (double tone : tones)
                        if (cEar::Loudness(heard.mono, at, tone) >= 0.5 * loudness) loudTill = at + cEar::kWindow;
                if (heard.mono.size() >= loudTill + cEar::kRate) break;
            }
            *melody = cEar::Tune(heard.mono, heard.quietEnd, tones);
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no click above the flute lets a melody sound";
    }

    // The flute played by ear: its holes tuned in, then melody after melody heard and played back on
    // the holes that sound its notes, until the stage ends. `heardOnce` runs after each melody is heard,
    // before it is played back.
    ::testing::AssertionResult PlayTheFluteByEar(const std::function<void()>& heardOnce = nullptr) {
        KeepHeardSound(true);
        const int from = static_cast<int>(twtest::g_recorded.size());
        FluteLook look;
        if (auto r = SeeTheFlute(&look); !r) return r;
        std::vector<double> tones;
        double loudness = 0.0;
        if (auto r = TuneIn(look, &tones, &loudness); !r) return r;
        size_t place = 0;
        std::string played;
        for (int round = 0; round < 10 && twtest::RecordedIndexOf(EV_STAGE_COMPLETE, from) < 0; ++round) {
            std::vector<int> melody;
            if (auto r = HearAMelody(look, tones, loudness, &place, &melody); !r) return r << "; played:" << played;
            if (heardOnce) heardOnce();
            played += " (";
            for (int hole : melody) {
                if (auto r = ClickAtBox(look.holes[static_cast<size_t>(hole)]); !r) return r;
                if (auto r = Frames(35); !r) return r;
                played += std::to_string(hole);
            }
            played += ")";
            // The spot lights and the chime rings out.
            if (auto r = Settle(450); !r) return r;
        }
        return TheStageEnds(from, 100) << " after the melodies heard and played back:" << played;
    }
};

// ---- the flute ----

// A player from the first melody, and one who left after three.
class Chapter4FluteByEar : public Chapter4ByLooking, public ::testing::WithParamInterface<int> {};

TEST_P(Chapter4FluteByEar, TheMelodiesArePlayedBackAsTheyAreHeard) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2, 3, 4}, true));
    EditPlayer([](cPlayerProfile* bob) {
        if (GetParam() > 0) bob->GetGameProgress(CHAPTER4_INDEX, CHAPTER4_GAME6_INDEX).activeItems = {GetParam()};
    });
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheFlute)) << LastEvents();
    ASSERT_TRUE(PlayTheFluteByEar()) << LastEvents();
    ExpectCompleted({0, 1, 2, 3, 4, 5});
    End();
}

INSTANTIATE_TEST_SUITE_P(FromMelody, Chapter4FluteByEar, ::testing::Values(0, 3));

// The melody the flute judges by is moved a hole to the right once it has been heard: played back as
// it sounded, it is wrong every time.
TEST_F(Chapter4ByLooking, TheFluteByEarFailsWhenItJudgesAnotherMelodyThanItPlays) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({0, 1, 2, 3, 4}, true));
    ASSERT_TRUE(ReturningPlayerAtTheJungle()) << LastEvents();
    ASSERT_TRUE(Play(kToTheFlute)) << LastEvents();
    auto moveTheMelody = [this] {
        auto* flute = SceneAs<Flute>(CART_CHAPTER4_GAME6);
        ASSERT_NE(flute, nullptr);
        const int m = flute->GetCompletedMelodies();
        // The test's seam: the scene's own melody, changed under the same sounds.
        auto& melody = const_cast<Flute::cMelody&>(flute->GetMelody(m));
        std::vector<std::pair<int, float>> notes;
        for (int i = 0; i < melody.GetCount(); ++i) {
            const float next = i + 1 < melody.GetCount() ? melody.GetNoteStart(i + 1) : melody.GetNoteStart(i) + 0.5f;
            notes.push_back({(melody.GetHole(i) + 1) % Flute::HOLES, next - melody.GetNoteStart(i)});
        }
        melody.Clear();
        for (const auto& [hole, seconds] : notes) melody.AddNote(hole, seconds);
    };
    const ::testing::AssertionResult played = PlayTheFluteByEar(moveTheMelody);
    EXPECT_FALSE(played);
    EXPECT_NE(std::string(played.message()).find("the puzzle did not end"), std::string::npos) << played.message();
    ExpectCompleted({0, 1, 2, 3, 4});
    End();
}

}  // namespace
