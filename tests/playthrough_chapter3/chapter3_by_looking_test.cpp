// Chapter 3's puzzles solved by looking on the sample data set: each from what its scene shows, by
// clicks where that is drawn; and each such solver fails once the puzzle's solution changes under
// the same pictures.
#include <cctype>
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <ostream>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/cTexture.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/chapter3/cChapter3Game2.h"
#include "platform/d3d_internal_testing.h"
#include "playthrough_chapter3/ByLooking.h"
#include "support/TextBoxes.h"
#include "game/hud/HudIds.h"

using namespace chapter3play;

namespace {

const Step kToThePouring[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1},
    {.kind = STEP_TRAVEL, .menu = kGarden, .component = Garden::GAME2_EXIT, .item = kPouring, .shot = "pouring"},
};

const Step kToTheLines[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1},
    {.kind = STEP_TRAVEL, .menu = kGarden, .component = Garden::ISS_EXIT, .item = kSecondHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_ISS, .menu = kSecondHub, .component = SecondHub::LINE_TILE_EXIT,
     .item = kLines, .shot = "lines"},
};
TEST_F(Chapter3ByLooking, ThePouringPuzzleIsSolvedFromWhatTheJugsHoldAndTheirTablets) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToThePouring)) << LastEvents();
    ASSERT_TRUE(SolveThePouringByLooking()) << LastEvents();
    Shot("pouring-solved-by-looking");
    ExpectCompleted({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX});
    End();
}

TEST_F(Chapter3ByLooking, ThePouringByLookingFailsWhenTheBigJugHoldsLessThanItsTabletSays) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToThePouring)) << LastEvents();
    auto* pouring = SceneAs<Pouring>(CART_CHAPTER3_GAME2);
    ASSERT_NE(pouring, nullptr);
    // One unit out of the big jug at once: its tablet still reads 8 and no milk shows the change.
    pouring->ChangeJugContents(0, -1, Pouring::AT_ONCE);
    const ::testing::AssertionResult solved = SolveThePouringByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the tablets read"), std::string::npos) << solved.message();
    End();
}

// The jugs' rims are drawn over the milk as thin strips: scenery, they carry no name (a file's name
// there read as "JUG5OVERLAY0" beside the jug).
TEST_F(Chapter3ByLooking, ThePouringsRimsCarryNoName) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER3_GAME1_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToThePouring)) << LastEvents();
    ASSERT_TRUE(Settle(60));
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::string named;
    for (const twtest::ShownPicture& picture : twtest::ReadShownPictures(frame))
        for (const twtest::TextLabel& label : picture.text.labels) {
            if (twtest::Lower(label.text).find("overlay") != std::string::npos) named += " \"" + label.text + "\"";
        }
    EXPECT_EQ(named, "") << "the rims' names";
    End();
}

// The line tiles of one level of the grid file, the level forced by a record that names it and no
// turned cell, so that its tiles stand as the file sets them.
class Chapter3LinesByLooking : public Chapter3ByLooking, public ::testing::WithParamInterface<int> {
protected:
    void WritePlayerAtLevel(int level) {
        ASSERT_NO_FATAL_FAILURE(WritePlayer(
            {CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX, CHAPTER3_GAME6_INDEX}, true));
        EditPlayer([&](cPlayerProfile* bob) {
            cGameProgress& record = bob->GetGameProgress(CHAPTER3_INDEX, CHAPTER3_GAME4_INDEX);
            record.activeItems = {level, Lines::CELLS - 1};
            record.originalActiveItems = {0, 0};
        });
    }
    // The board of the first level as a player meets it, settled.
    void AtTheFirstBoard() {
        ASSERT_NO_FATAL_FAILURE(WritePlayerAtLevel(0));
        ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
        ASSERT_TRUE(Play(kToTheLines)) << LastEvents();
        ASSERT_TRUE(Settle(60));
    }
};

TEST_P(Chapter3LinesByLooking, TheLineTilesAreSolvedFromTheLinesTheirPicturesShow) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerAtLevel(GetParam()));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToTheLines)) << LastEvents();
    ASSERT_EQ(SceneAs<Lines>(CART_CHAPTER3_GAME4)->GetLevel(), GetParam());
    ASSERT_TRUE(SolveTheLinesByLooking()) << LastEvents();
    Shot("lines-solved-by-looking");
    End();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Chapter3LinesByLooking, ::testing::Range(0, Lines::LEVELS));

// Round the source, where the levels' tiles lie, every word the board shows is one the task line
// uses: the player reads what the source, its arms, the lines and the ends are, and nothing else.
TEST_F(Chapter3LinesByLooking, TheBoardShowsOnlyTheWordsOfItsTask) {
    ASSERT_NO_FATAL_FAILURE(AtTheFirstBoard());
    std::string task;
    for (const ShownText& t : ShownTexts(MENU_HUD_PANEL))
        if (t.text.find("source") != std::string::npos) task = t.text;
    ASSERT_NE(task, "") << "no task line names the source";
    std::replace(task.begin(), task.end(), '\n', ' ');
    PointAt(150, 595);
    ASSERT_TRUE(Frames(2));
    // Columns 3 to 6, rows 3 to 7 of the board.
    const twtest::PictureText seen = ReadScreen({CentreX(33) - kCell / 2, CentreY(33) - kCell / 2, 4 * kCell, 5 * kCell});
    bool source = false;
    for (const twtest::TextLabel& label : seen.labels) {
        EXPECT_NE(task.find(label.text), std::string::npos) << "\"" << label.text << "\" is not a word of: " << task;
        source = source || label.text == "source";
    }
    EXPECT_TRUE(source) << "nothing reads \"source\":\n" << seen.Describe();
    End();
}

// The tiles and the source's arms turn, their pictures with them: none drawn turned carries a name
// (its label or a mark's), which would read on its side or upside down; their bars say what they are.
TEST_F(Chapter3LinesByLooking, NoPictureDrawnTurnedOnTheBoardCarriesAName) {
    ASSERT_NO_FATAL_FAILURE(AtTheFirstBoard());
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::set<std::string> named;
    for (const twtest::ShownPicture& picture : twtest::ReadShownPictures(frame)) {
        const D3DXMATRIX* turn = frame.Entry(picture.entry).rotation;
        if (!turn || (std::fabs(turn->_11 - 1.0f) < 0.01f && std::fabs(turn->_12) < 0.01f)) continue;
        for (const twtest::TextLabel& label : picture.text.labels) named.insert(label.text);
    }
    EXPECT_TRUE(named.empty()) << "names on turned pictures: " << ::testing::PrintToString(named);
    End();
}

// The task line stands on the panel's plate it starts on: the picture under each corner of the
// rectangle its letters fill is the one under its first letters, none below the plate's edge.
TEST_F(Chapter3LinesByLooking, TheTaskLineStaysOnItsPlateInThePanel) {
    ASSERT_NO_FATAL_FAILURE(AtTheFirstBoard());
    cGUIMenu* panel = cGUIManager::Instance()->GetMenu(MENU_HUD_PANEL);
    ASSERT_NE(panel, nullptr);
    cText* task = nullptr;
    for (int i = 0; i < panel->GetComponentCount() && !task; ++i)
        if (auto* t = dynamic_cast<cText*>(panel->GetComponentAt(i)); t && t->IsVisible() && t->GetAlpha() > 0.99f &&
                                                                        t->GetText() && std::wcsstr(t->GetText(), L"source"))
            task = t;
    ASSERT_NE(task, nullptr) << "no task line names the source";
    long box[4], measured[4];
    ASSERT_TRUE(twtest::MeasureShownText(*task, box, measured));
    twtest::cDrawnFrame frame;
    frame.Capture();
    auto under = [&](long x, long y) {
        return frame.AtDecor(PixelToWorld(static_cast<float>(x), static_cast<float>(y))).texture;
    };
    const cTexture* plate = under(measured[0] + 2, measured[1] + 2);
    ASSERT_NE(plate, nullptr);
    std::string off;
    for (long x : {measured[0] + 2, measured[2] - 2})
        for (long y : {measured[1] + 2, measured[3] - 2})
            if (under(x, y) != plate) off += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    EXPECT_EQ(off, "") << "corners of the task line off its plate; the task: " << platform::WideToUtf8(task->GetText());
    End();
}

// The straights' pictures drawn with their line a quarter turned: the game joins them as before,
// the screen shows them the other way.
TEST_F(Chapter3LinesByLooking, TheLineTilesByLookingFailWhenTheStraightsShowTheirLineTurned) {
    ASSERT_TRUE(WriteArchiveAgain([](twtools::SampleManifest& manifest) {
        std::string archive;
        for (twtools::SampleFile& file : manifest.files)
            if (file.path.ends_with("/game4/line0u.png") || file.path.ends_with("/game4/line0l.png")) {
                for (twtools::SampleMark& mark : file.extras.marks) {
                    std::swap(mark.x, mark.y);
                    std::swap(mark.width, mark.height);
                }
                archive = file.archive;
            }
        return archive;
    }));
    // Level 4: a straight standing up between the source's right arm and an end.
    ASSERT_NO_FATAL_FAILURE(WritePlayerAtLevel(4));
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToTheLines)) << LastEvents();
    const ::testing::AssertionResult solved = SolveTheLinesByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the puzzle did not end"), std::string::npos) << solved.message();
    End();
}

const Step kToTheSpots[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1},
    {.kind = STEP_TRAVEL, .menu = kGarden, .component = Garden::ISS_EXIT, .item = kSecondHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_ISS, .menu = kSecondHub, .component = SecondHub::SPOT_DIFFERENCE_EXIT,
     .item = kSpots, .shot = "spots"},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME5},
};
constexpr int kAllButTheSpots[] = {CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX, CHAPTER3_GAME3_INDEX,
                                   CHAPTER3_GAME4_INDEX, CHAPTER3_GAME6_INDEX};

// Each seed draws its own twelve differences.
class Chapter3SpotsByLooking : public Chapter3ByLooking, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Chapter3SpotsByLooking, TheDifferencesAreFoundByComparingTheCopies) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({std::begin(kAllButTheSpots), std::end(kAllButTheSpots)}, true));
    ASSERT_TRUE(ReturningPlayerAtTheGarden(GetParam())) << LastEvents();
    ASSERT_TRUE(Play(kToTheSpots)) << LastEvents();
    ASSERT_TRUE(SolveTheDifferencesByLooking()) << LastEvents() << "; " << ToFind();
    ExpectCompleted({0, 1, 2, 3, 4, 5});
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chapter3SpotsByLooking, ::testing::Values(1u, 7u, 2024u));

// A record whose one object to find is the frog, while the twin it keeps hidden is the lower corn's:
// the copies show the corn as the difference.
TEST_F(Chapter3SpotsByLooking, TheDifferencesByLookingAreNotFoundWhenTheRecordHidesAnotherTwin) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({std::begin(kAllButTheSpots), std::end(kAllButTheSpots)}, true));
    EditPlayer([](cPlayerProfile* bob) {
        cGameProgress& record = bob->GetGameProgress(CHAPTER3_INDEX, CHAPTER3_GAME5_INDEX);
        record.originalActiveItems = {100, 209};
        record.activeItems = {100};
    });
    ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
    ASSERT_TRUE(Play(kToTheSpots)) << LastEvents();
    const ::testing::AssertionResult solved = SolveTheDifferencesByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the puzzle did not end"), std::string::npos) << solved.message();
    End();
}

// ---- the item steps ----

// The garden in its list phase, whose selection holds the milk.
void GardenInItsListPhase(cPlayerProfile* bob) {
    bob->GetGameProgress(CHAPTER3_INDEX, CHAPTER3_GAME1_INDEX).sprogress = Garden::FLAG_OBJECTS;
}
const Step kAtTheGarden[] = {{.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1}};

class Chapter3ItemsByLooking : public Chapter3ByLooking {
public:
    // The jar picked up, used on the goat, put where the close-up says, the goat milked by quick taps
    // on the teat, the jar looked at after each pull until it says it is full; the milk found. Each
    // look of the jar says how often to pull from where it first shows, and that many pulls fill it.
    ::testing::AssertionResult MilkTheGoatByLooking() {
        if (auto r = ClickDrawn("jar"); !r) return r << " (the jar)";
        PixelBox icon;
        if (auto r = AwaitDrawn("jar", &icon, kPanel); !r) return r << " (the jar's icon)";
        if (auto r = TheInventoryNames("jar"); !r) return r;
        if (auto r = TakeDrawn("jar"); !r) return r;
        if (auto r = ClickDrawn("The goat"); !r) return r;
        if (auto r = ClickDrawn("jar here"); !r) return r;
        PixelBox jar;
        std::string says;
        if (auto r = AwaitDrawn("empty", &jar, kSceneArea, true, 200, &says); !r) return r << " (the jar under the goat)";
        // The jar standing there reads as the jar, not as a file's name.
        if (PixelBox named; !LookFor("jar", kSceneArea, false, &named))
            return ::testing::AssertionFailure() << "the jar under the goat does not read \"jar\":\n" << ReadScreen(kSceneArea).Describe();
        struct Said {
            std::string text;
            int after;  // pulls done when it first showed
            int pulls;  // how often it says to pull
        };
        std::vector<Said> said;
        constexpr int kMostPulls = 40;
        int pulled = 0;
        for (; says != "full"; ++pulled) {
            if (said.empty() || says != said.back().text) {
                std::smatch pulls;
                if (!std::regex_search(says, pulls, std::regex("pull ([0-9]+)x")))
                    return ::testing::AssertionFailure() << "the jar says \"" << says << "\", not how often to pull";
                said.push_back({says, pulled, std::stoi(pulls[1])});
            }
            if (pulled == kMostPulls)
                return ::testing::AssertionFailure() << "the jar still says \"" << says << "\" after " << pulled << " pulls";
            PixelBox teat;
            if (auto r = AwaitDrawn("teat", &teat); !r) return r << " (a teat)";
            if (auto r = TapAt(teat.CentreX(), teat.CentreY()); !r) return r;
            if (auto r = Frames(20); !r) return r;
            if (!LookFor("", jar, true, &jar, &says))
                return ::testing::AssertionFailure() << "the jar reads nothing after " << pulled + 1 << " pulls";
        }
        for (const Said& s : said)
            if (s.pulls != pulled - s.after)
                return ::testing::AssertionFailure() << "the jar said \"" << s.text << "\" after " << s.after
                                                     << " pulls, and " << pulled - s.after << " more filled it";
        if (auto r = ClickDrawn("full"); !r) return r;
        return AwaitGone("full");
    }
    // The panel names the item just taken in as its picture reads (case aside), once the name has
    // faded in.
    ::testing::AssertionResult TheInventoryNames(const std::string& name) {
        std::string shown;
        for (int waited = 0; waited <= 200; waited += 20) {
            shown.clear();
            for (const ShownText& t : ShownTexts(MENU_HUD_PANEL)) {
                if (twtest::Lower(t.text) == twtest::Lower(name)) return ::testing::AssertionSuccess();
                shown += " \"" + t.text + "\"";
            }
            if (auto r = Frames(20); !r) return r;
        }
        return ::testing::AssertionFailure() << "the inventory does not name the \"" << name << "\"; the panel shows" << shown;
    }
    // The bare instrument played where its mark says until its tip names what strings it; that
    // picked up and put on the instrument, whose strings then play; the hen steps aside from the
    // egg, which is found.
    ::testing::AssertionResult StringTheInstrumentByLooking() {
        std::string strings;
        if (auto r = AskTheInstrument(&strings); !r) return r;
        if (auto r = ClickDrawn(strings); !r) return r << " (what the tip names)";
        if (auto r = TakeDrawn(strings); !r) return r;
        // The place the strings go is the instrument's mark, round the place it is played.
        if (auto r = ClickDrawn("Instrument"); !r) return r;
        PixelBox shown;
        if (auto r = AwaitDrawn("strings", &shown, kSceneArea, false, 200); !r) return r << " (the hair not strung)";
        if (auto r = ClickDrawn("play"); !r) return r;
        PixelBox hen;
        if (auto r = AwaitDrawn("hen2", &hen, kSceneArea, false, 1200); !r) return r << " (the hen stays on the egg)";
        if (auto r = ClickDrawn("egg"); !r) return r;
        return AwaitGone("egg");
    }
    // Clicks on the bare instrument's "play" mark until a tip says what to string it with: the word
    // the tip gives ("string it with the <word>").
    ::testing::AssertionResult AskTheInstrument(std::string* with) {
        PixelBox play;
        if (auto r = AwaitDrawn("play", &play); !r) return r << " (the instrument)";
        const std::regex stringWith("string it with the ([a-z]+)");
        std::string shown;
        for (int click = 0; click < 4; ++click) {
            if (auto r = ClickAtBox(play); !r) return r;
            if (auto r = Frames(30); !r) return r;
            for (const ShownText& t : ShownTexts(MENU_TIP_WINDOW)) {
                std::smatch word;
                if (std::regex_search(t.text, word, stringWith)) {
                    *with = word[1];
                    CloseTip();
                    return ::testing::AssertionSuccess();
                }
                shown += " \"" + t.text + "\"";
            }
        }
        return ::testing::AssertionFailure() << "no tip says what strings the instrument; shown:" << shown;
    }
    // The key taken from the chest and turned in the clock's key hole; the cuckoo that comes out is
    // found.
    ::testing::AssertionResult LetTheCuckooOutByLooking() {
        if (auto r = ClickDrawn("Chest"); !r) return r;
        if (auto r = ClickDrawn("key"); !r) return r;
        PixelBox icon;
        if (auto r = AwaitDrawn("key", &icon, kPanel); !r) return r << " (the key's flight to the inventory)";
        if (auto r = ClickDrawn("back"); !r) return r << " (the chest's way back)";
        if (auto r = TakeDrawn("key"); !r) return r;
        if (auto r = ClickDrawn("Cuckoo clock"); !r) return r;
        PixelBox hole;
        if (auto r = AwaitDrawn("Key hole", &hole); !r) return r;
        if (auto r = LookBeside(POINT{hole.CentreX(), hole.CentreY()}, hole.width); !r) return r;
        if (auto r = ClickAtBox(hole); !r) return r;
        if (auto r = Frames(30); !r) return r;
        if (auto r = ClickDrawn("cuckoo1"); !r) return r << " (the cuckoo stays in)";
        return AwaitGone("cuckoo1");
    }
    // A player with the games completed, the record changed by `edit`, at the scene the way leads to.
    void Enter(const std::vector<int>& completed, void (*edit)(cPlayerProfile*), std::span<const Step> way) {
        ASSERT_NO_FATAL_FAILURE(WritePlayer(completed, true));
        if (edit) EditPlayer(edit);
        ASSERT_TRUE(ReturningPlayerAtTheGarden()) << LastEvents();
        ASSERT_TRUE(Play(way)) << LastEvents();
    }
    // A target moved off the place its picture shows: the solution changed under the same picture.
    static void MoveOff(int menu, int component, const D3DXVECTOR2& to) {
        cGUIMenu* m = cGUIManager::Instance()->GetMenu(menu);
        if (iGUIComponent* c = m ? m->GetComponent(component) : nullptr) c->SetPosition(to);
    }
};

const Step kToTheBarn[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::GAME3_EXIT, .item = kBarn},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME3},
};
const Step kToTheCuckoo[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::GAME6_EXIT, .item = kCuckoo},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME6},
};
void CuckooInItsListPhase(cPlayerProfile* bob) {
    bob->GetGameProgress(CHAPTER3_INDEX, CHAPTER3_GAME6_INDEX).sprogress = Cuckoo::FLAG_MAIN_PHASE;
}

// A scene's item steps: how the player comes there, the steps done by looking, the object they end
// with, and the target that takes the item (moved off its picture, the steps fail where it says).
struct ItemSteps {
    const char* name;
    std::vector<int> completed;
    void (*edit)(cPlayerProfile*);
    std::span<const Step> way;
    ::testing::AssertionResult (Chapter3ItemsByLooking::*steps)();
    int scene;
    int object;
    int targetMenu;
    int target;
    const char* failsAt;
    // Where the target is moved off to, well away from its picture.
    D3DXVECTOR2 offAt{0.55f, -0.45f};
    // A spot inside the target that shares its mark (0: none): once the target lies elsewhere, the
    // mark over the spot is no longer one thing's, and the check finds it covered.
    int sharer = 0;
};
const ItemSteps kItemSteps[] = {
    {"Garden", {}, GardenInItsListPhase, kAtTheGarden, &Chapter3ItemsByLooking::MilkTheGoatByLooking,
     CART_CHAPTER3_GAME1, Garden::MILK, kGoat, Garden::JAR_TARGET, "the jar under the goat"},
    {"Barn", {CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX}, nullptr, kToTheBarn,
     &Chapter3ItemsByLooking::StringTheInstrumentByLooking, CART_CHAPTER3_GAME3, Barn::EGG, kBarn, Barn::HAIR_TARGET,
     "the hair not strung", {-0.3f, -0.45f}},
    {"CuckooClock", {CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX}, CuckooInItsListPhase, kToTheCuckoo,
     &Chapter3ItemsByLooking::LetTheCuckooOutByLooking, CART_CHAPTER3_GAME6, Cuckoo::CUCKOO, kClock,
     Cuckoo::KEYHOLE_TARGET, "the cuckoo stays in"},
};

void PrintTo(const ItemSteps& steps, std::ostream* out) { *out << steps.name; }

class Chapter3ItemStepsByLooking : public Chapter3ItemsByLooking, public ::testing::WithParamInterface<ItemSteps> {};

TEST_P(Chapter3ItemStepsByLooking, AreDoneByWhatTheScreenShowsUpToTheObjectTheyFree) {
    const ItemSteps& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Enter(c.completed, c.edit, c.way));
    ASSERT_TRUE((this->*c.steps)()) << LastEvents();
    auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(c.scene));
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->GetManager().IsToFind(c.object));
    End();
}

TEST_P(Chapter3ItemStepsByLooking, FailByLookingWhenTheItemsTargetLiesOffItsPicture) {
    const ItemSteps& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Enter(c.completed, c.edit, c.way));
    MoveOff(c.targetMenu, c.target, c.offAt);
    // The check over the frame must find the target off its picture as well.
    for (int id : {c.target, c.sharer})
        if (id) MovedOffItsPicture(c.targetMenu, id);
    const ::testing::AssertionResult done = (this->*c.steps)();
    EXPECT_FALSE(done);
    EXPECT_NE(std::string(done.message()).find(c.failsAt), std::string::npos) << done.message();
    End();
}

INSTANTIATE_TEST_SUITE_P(Scenes, Chapter3ItemStepsByLooking, ::testing::ValuesIn(kItemSteps),
                         [](const ::testing::TestParamInfo<ItemSteps>& info) { return std::string(info.param.name); });

// ---- the garden's ways out ----

// The marks of the garden's ways out show from the start; a sparkle over one says that it leads on
// now. Until the garden is done no sparkle falls on a way's mark (the flies keep off them), and once
// it is done each way still to go sparkles.
struct GardenWays {
    const char* name;
    std::vector<int> completed;
    void (*edit)(cPlayerProfile*);
    bool open;
};
const GardenWays kGardenWays[] = {
    {"Vegetables", {}, nullptr, false},
    {"List", {}, GardenInItsListPhase, false},
    {"Done", {CHAPTER3_GAME1_INDEX}, nullptr, true},
};

void PrintTo(const GardenWays& ways, std::ostream* out) { *out << ways.name; }

class Chapter3GardenWays : public Chapter3ItemsByLooking, public ::testing::WithParamInterface<GardenWays> {};

TEST_P(Chapter3GardenWays, ASparkleFallsOnAWaysMarkOnlyWhileTheWayIsOpen) {
    const GardenWays& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Enter(c.completed, c.edit, kAtTheGarden));
    const int ways[] = {Garden::GAME2_EXIT, Garden::GAME3_EXIT, Garden::ISS_EXIT, Garden::GAME6_EXIT};
    std::set<int> sparkling;
    std::map<int, int> drawnBy;  // particles alive, frame by frame, by their emitter's id
    // Long enough for every sparkle, the flies' too, to have come round its points.
    for (int frame = 0; frame < 400; ++frame) {
        ASSERT_TRUE(Frames(1));
        cGUIMenu* garden = cGUIManager::Instance()->GetMenu(kGarden);
        ASSERT_NE(garden, nullptr);
        for (int e = 0; e < garden->GetComponentCount(); ++e) {
            const auto* emitter = dynamic_cast<const iParticleEmitter*>(garden->GetComponentAt(e));
            if (!emitter || !emitter->IsVisible()) continue;
            for (int p = 0; p < emitter->GetParticleCount(); ++p) {
                const Particle& particle = emitter->GetParticle(p);
                if (particle.age >= particle.life) continue;
                ++drawnBy[emitter->GetId()];
                for (int way : ways)
                    if (iGUIComponent* exit = garden->GetComponent(way)) {
                        const GUIRect r = twtest::AreaOf(exit);
                        const D3DXVECTOR2& at = particle.drawn;
                        if (at.x >= r.left && at.x <= r.right && at.y <= r.top && at.y >= r.bottom) sparkling.insert(way);
                    }
            }
        }
    }
    Shot(std::string("garden-ways-") + c.name);
    std::string drawnList;
    for (const auto& [id, n] : drawnBy) drawnList += " " + std::to_string(id) + ":" + std::to_string(n);
    EXPECT_EQ(sparkling.size(), c.open ? std::size(ways) : 0u) << "particles alive over the frames, by emitter:" << drawnList;
    End();
}

INSTANTIATE_TEST_SUITE_P(Phases, Chapter3GardenWays, ::testing::ValuesIn(kGardenWays),
                         [](const ::testing::TestParamInfo<GardenWays>& info) { return std::string(info.param.name); });

// ---- the barn ----

// The barn as a player first meets it: each of its marks (where a click acts) reads once, the spot
// where the instrument is played among them, and nothing else reads as a mark; its wall shows no
// hole onto nothing (a black stretch larger than an object).
TEST_F(Chapter3ItemsByLooking, TheBarnShowsEachMarkOnceAndNoHoleInItsWall) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX}, nullptr, kToTheBarn));
    ASSERT_TRUE(Settle(60));
    Shot("barn");
    PointAt(150, 595);
    ASSERT_TRUE(Frames(2));
    const twtest::PictureText seen = ReadScreen({kSceneArea.x, kSceneArea.y, 800 - kSceneArea.x, 600});
    std::multiset<std::string> marks;
    for (const twtest::PictureMark& mark : seen.marks)
        if (!mark.label.empty()) marks.insert(mark.label);
    EXPECT_EQ(marks, (std::multiset<std::string>{"Barrel", "Chest", "Instrument", "play"})) << seen.Describe();
    const twtools::SamplePixels shown = ScreenPixels();
    ASSERT_EQ(shown.width, 800);
    constexpr int kBlock = 48;
    std::string black;
    for (int y = 0; y + kBlock <= shown.height; y += kBlock / 2)
        for (int x = kSceneArea.x; x + kBlock <= shown.width; x += kBlock / 2) {
            bool all = true;
            for (int dy = 0; dy < kBlock && all; dy += 4)
                for (int dx = 0; dx < kBlock && all; dx += 4) all = (shown.At(x + dx, y + dy) & 0xFFFFFF) == 0;
            if (all) black += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    EXPECT_EQ(black, "") << "black from these points on, " << kBlock << " pixels each way";
    End();
}

// ---- the goat's teats ----

// A milk jet of the goat's close-up shows now.
bool AJetShows() {
    cGUIMenu* goat = cGUIManager::Instance()->GetMenu(kGoat);
    for (int jet : {Garden::JET_A, Garden::JET_B})
        if (iGUIComponent* c = goat ? goat->GetComponent(jet) : nullptr; c && c->IsVisible() && c->GetFinalAlpha() > 0.2f)
            return true;
    return false;
}

// Each pull on a teat shows at once by its milk jet, a quick tap (whose press and release reach the
// game within one frame, as a release alone) as well as a press held a moment.
TEST_F(Chapter3ItemsByLooking, EveryPullOnATeatFlashesItsMilkJetATapAsWell) {
    ASSERT_NO_FATAL_FAILURE(Enter({}, GardenInItsListPhase, kAtTheGarden));
    ASSERT_TRUE(ClickDrawn("The goat"));
    for (bool tap : {false, true, true, false}) {
        PixelBox teat;
        ASSERT_TRUE(AwaitDrawn("teat", &teat));
        ASSERT_FALSE(AJetShows());
        ASSERT_TRUE(tap ? TapAt(teat.CentreX(), teat.CentreY()) : ClickAt(teat.CentreX(), teat.CentreY()));
        bool flashed = AJetShows();
        for (int frame = 0; frame < 15 && !flashed; ++frame) {
            ASSERT_TRUE(Frames(1));
            flashed = AJetShows();
        }
        EXPECT_TRUE(flashed) << "no milk jet after a " << (tap ? "tap" : "click");
        ASSERT_TRUE(Frames(60));
    }
    End();
}

// A pull held past its jet shows one jet, at the press: the release, which comes in a frame of its
// own, flashes none (only a tap's release stands for its press).
TEST_F(Chapter3ItemsByLooking, APullHeldLongerThanItsJetShowsOneJetNoneAtTheRelease) {
    ASSERT_NO_FATAL_FAILURE(Enter({}, GardenInItsListPhase, kAtTheGarden));
    ASSERT_TRUE(ClickDrawn("The goat"));
    PixelBox teat;
    ASSERT_TRUE(AwaitDrawn("teat", &teat));
    ASSERT_TRUE(Frames(60));
    ASSERT_FALSE(AJetShows());
    PointAt(teat.CentreX(), teat.CentreY());
    ASSERT_TRUE(Frames(1));
    int jets = 0, jetsAfterRelease = 0;
    bool released = false, showing = false;
    WatchEachPass([&] {
        const bool now = AJetShows();
        if (now && !showing) ++(released ? jetsAfterRelease : jets);
        showing = now;
    });
    const LPARAM at = MAKELPARAM(teat.CentreX(), teat.CentreY());
    PostMessageW(g_gameWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ASSERT_TRUE(Frames(50));  // the jet lasts 0.3 s, 30 frames
    released = true;
    PostMessageW(g_gameWindow, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(Frames(50));
    WatchEachPass(nullptr);
    EXPECT_EQ(jets, 1) << "jets while the teat was held";
    EXPECT_EQ(jetsAfterRelease, 0) << "jets after the release";
    End();
}

// ---- the barn's barrel ----

// The barrel's spot lies at the screen's right edge: its mark reads whole there, and a click on it
// opens the barrel's close-up.
TEST_F(Chapter3ItemsByLooking, TheBarrelsMarkAtTheScreensEdgeReadsWholeAndOpensItsCloseUp) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX}, nullptr, kToTheBarn));
    ASSERT_TRUE(Settle(60));
    // A word cut short ("Barre") or broken over two lines ("Barre" over "l") does not read whole.
    const twtest::PictureText seen = ReadScreen(kSceneArea);
    int whole = 0, broken = 0;
    for (const twtest::TextLabel& label : seen.labels)
        if (label.OfMark() && label.text.starts_with("Barre"))
            ++(label.text == "Barrel" && label.lines.size() == 1 ? whole : broken);
    EXPECT_GT(whole, 0) << seen.Describe();
    EXPECT_EQ(broken, 0) << seen.Describe();
    ASSERT_TRUE(ClickDrawn("Barrel")) << LastEvents();
    EXPECT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER3_GAME3_BARREL); }, 300, "the barrel's close-up"));
    End();
}

// ---- the chest in the cuckoo clock's room ----

const Step kToTheChest[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::GAME6_EXIT, .item = kCuckoo},
    {.kind = STEP_TRAVEL, .menu = kCuckoo, .component = Cuckoo::CHEST_SPOT, .item = MENU_CHAPTER3_GAME6_CHEST},
};
// The close-up's picture, under what lies in it, and the objects listed in the chest.
constexpr int kCloseUpPanel = 1;
constexpr int kChestObjectFirst = 400;
constexpr int kChestObjectLast = 402;

// The open chest's objects lie on its picture: each corner of every object drawn there has the
// chest's own picture under it, none hangs over its edge onto the room.
TEST_F(Chapter3ItemsByLooking, TheChestsObjectsLieWithinItsPicture) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX}, CuckooInItsListPhase, kToTheChest));
    ASSERT_TRUE(Settle(60));
    cGUIMenu* chest = cGUIManager::Instance()->GetMenu(MENU_CHAPTER3_GAME6_CHEST);
    ASSERT_NE(chest, nullptr);
    const iGUIComponent* panel = chest->GetComponent(kCloseUpPanel);
    ASSERT_NE(panel, nullptr);
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::string over;
    int objects = 0;
    for (int i = 0; i < chest->GetComponentCount(); ++i) {
        iGUIComponent* c = chest->GetComponentAt(i);
        const bool lying = (c->GetId() >= kChestObjectFirst && c->GetId() <= kChestObjectLast) || c->GetId() == Cuckoo::KEY;
        if (!lying || !c->IsVisible()) continue;
        const D3DXVECTOR2 middle = c->GetCenter(), size = c->GetSize();
        const D3DXVECTOR2 corner = WorldToPixel(middle.x - size.x / 2, middle.y - size.y / 2);
        const D3DXVECTOR2 far = WorldToPixel(middle.x + size.x / 2, middle.y + size.y / 2);
        ++objects;
        for (float x : {std::min(corner.x, far.x) + 2, std::max(corner.x, far.x) - 2})
            for (float y : {std::min(corner.y, far.y) + 2, std::max(corner.y, far.y) - 2})
                if (frame.AtOwn(PixelToWorld(x, y), panel).owner != panel)
                    over += std::to_string(c->GetId()) + " at " + std::to_string(int(x)) + "," + std::to_string(int(y)) + "\n";
    }
    Shot("chest");
    EXPECT_EQ(objects, 4);
    EXPECT_EQ(over, "") << "objects over the chest picture's edge";
    End();
}

// ---- the scene's dialog ----

// The tip window's parts: its text, its title, the chapter's emblem with its blinking eyes, and the
// plate under the title.
constexpr int kTipText = 104;
constexpr int kTipTitle = 105;
constexpr int kTipEmblem = 106;
constexpr int kTipEmblemEyes = 107;
constexpr int kTipPlate = 333;

std::string TextOf(int menu, int id) {
    cGUIMenu* m = cGUIManager::Instance()->GetMenu(menu);
    cText* text = m ? dynamic_cast<cText*>(m->GetComponent(id)) : nullptr;
    return text && text->GetText() ? platform::WideToUtf8(text->GetText()) : "";
}

// A player who milks the goat with no jar under it gets the garden's dialog (the chapter's emblem
// with it): its text stands in its box, under nothing of its window, clear of the emblem, and of the
// plate that carries the title alone.
TEST_F(Chapter3ItemsByLooking, TheGardensDialogShowsItsTextClearOfTheEmblemAndTheTitlesPlate) {
    ASSERT_NO_FATAL_FAILURE(Enter({}, GardenInItsListPhase, kAtTheGarden));
    ASSERT_TRUE(ClickDrawn("The goat"));
    for (int pull = 0; pull < 5 && !IsMenuShown(MENU_TIP_WINDOW); ++pull) {
        ASSERT_TRUE(ClickDrawn("teat")) << "pull " << pull;
        ASSERT_TRUE(Frames(30));
    }
    ASSERT_TRUE(WaitForDialog(MENU_TIP_WINDOW, 300)) << LastEvents();
    // The pointer off the window: the area under it is left to the pointer's tooltips.
    PointAt(790, 590);
    twtest::cTextBoxWatch watch;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(Frames(1));
        watch.Look("garden dialog");
    }
    Shot("garden-dialog");
    EXPECT_EQ(watch.Report(), "");
    const std::string text = TextOf(MENU_TIP_WINDOW, kTipText);
    ASSERT_NE(text.find("jar"), std::string::npos) << text;
    EXPECT_EQ(twtest::TextsOnThePicture(MENU_TIP_WINDOW, kTipEmblem), "");
    EXPECT_EQ(twtest::TextsOnThePicture(MENU_TIP_WINDOW, kTipEmblemEyes), "");
    EXPECT_EQ(twtest::TextsOnThePicture(MENU_TIP_WINDOW, kTipPlate), TextOf(MENU_TIP_WINDOW, kTipTitle) + "\n");
    End();
}

// ---- the hubs' exit marks ----

const Step kToTheBay[] = {
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_GAME1},
    {.kind = STEP_TRAVEL, .menu = kGarden, .component = Garden::ISS_EXIT, .item = kSecondHub},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER3_ISS},
};
const HubMarks kHubMarks[] = {
    {"Garden", kAtTheGarden, {"to Chapter 3, scene 2", "to Chapter 3, scene 3", "to Chapter 3, scene 6", "to Chapter 3, bay"},
     &Garden::Desc},
    {"Bay", kToTheBay, {"to Chapter 3, scene 4", "to Chapter 3, scene 5"}, &SecondHub::Desc},
};

class Chapter3HubMarks : public Chapter3ItemsByLooking, public ::testing::WithParamInterface<HubMarks> {};

// A hub's exit marks, read in the pictures the frame draws, stand on the screen as a player meets
// them: each labelled once, the label whole and clear of the screen's edges, the mark whole, none
// drawn over another.
TEST_P(Chapter3HubMarks, EachExitsMarkReadsWholeOnTheScreenAndNoneLiesOverAnother) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX}, nullptr, GetParam().way));
    EXPECT_EQ(ExitMarksNotWhole(GetParam(), kSceneArea), "");
    End();
}
// Its things read by their names, upright, in every part that shows; the rest is scenery of an
// outline of its own, and the ground under it all names nothing that would lie half covered.
TEST_P(Chapter3HubMarks, ItsThingsReadByTheirNamesAndItsSceneryAsScenery) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX}, nullptr, GetParam().way));
    EXPECT_EQ(SceneryNotReadable(GetParam(), kSceneArea), "");
    End();
}

INSTANTIATE_TEST_SUITE_P(Hubs, Chapter3HubMarks, ::testing::ValuesIn(kHubMarks),
                         [](const ::testing::TestParamInfo<HubMarks>& info) { return std::string(info.param.name); });

// The bay's exits run under its foreground overlays: each exit reads as one mark, its part on the
// overlay joined to its part on the tiles with no edge between, and the overlays, scenery, carry no
// name half hidden by the marks.
TEST_F(Chapter3ItemsByLooking, TheBaysExitsReadAsOneMarkEachAndItsOverlaysAsNoName) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX}, nullptr, kToTheBay));
    ASSERT_TRUE(Settle(60));
    PointAt(60, 300);
    ASSERT_TRUE(Frames(2));
    Shot("bay");
    const twtest::PictureText seen = ReadScreen({kSceneArea.x, kSceneArea.y, 800 - kSceneArea.x, 600});
    std::multiset<std::string> marks;
    for (const twtest::PictureMark& mark : seen.marks) marks.insert(mark.label);
    EXPECT_EQ(marks, (std::multiset<std::string>{"to Chapter 3, scene 4", "to Chapter 3, scene 5"})) << seen.Describe();
    for (const twtest::TextLabel& label : seen.labels) {
        EXPECT_EQ(twtest::Lower(label.text).find("overlay"), std::string::npos) << label.text;
    }
    End();
}

// ---- the cuckoo clock's close-up ----

const Step kToTheClock[] = {
    kToTheCuckoo[0],
    {.kind = STEP_TRAVEL, .menu = kCuckoo, .component = Cuckoo::CLOCK_SPOT, .item = kClock},
};

// The clock's close-up shows its picture whole: nothing of it reaches the screen's right edge.
TEST_F(Chapter3ItemsByLooking, TheClocksCloseUpLiesWithinTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX}, CuckooInItsListPhase, kToTheClock));
    ASSERT_TRUE(Settle(60));
    Shot("clock");
    cGUIMenu* clock = cGUIManager::Instance()->GetMenu(kClock);
    ASSERT_NE(clock, nullptr);
    iGUIComponent* panel = clock->GetComponent(kCloseUpPanel);
    ASSERT_NE(panel, nullptr);
    twtest::cDrawnFrame frame;
    frame.Capture();
    const D3DXVECTOR2 middle = WorldToPixel(panel->GetCenter().x, panel->GetCenter().y);
    ASSERT_EQ(frame.AtOwn(PixelToWorld(middle.x, middle.y), panel).owner, panel) << "the clock's picture is not drawn";
    const D3DXVECTOR2 size = panel->GetSize();
    const D3DXVECTOR2 top = WorldToPixel(panel->GetCenter().x, panel->GetCenter().y + size.y / 2);
    const D3DXVECTOR2 bottom = WorldToPixel(panel->GetCenter().x, panel->GetCenter().y - size.y / 2);
    std::string atTheEdge;
    for (int y = static_cast<int>(top.y); y < static_cast<int>(bottom.y); y += 4)
        if (frame.AtOwn(PixelToWorld(799.0f, static_cast<float>(y)), panel).owner == panel) atTheEdge += " " + std::to_string(y);
    EXPECT_EQ(atTheEdge, "") << "rows where the clock's picture runs off the screen's right edge";
    End();
}

// The clock's hands are thin bars that turn: too small for a name that reads, and one that turns
// with them would read on its side, they carry none (no pixel of a label's ink, black or white).
TEST_F(Chapter3ItemsByLooking, TheClocksHandsCarryNoName) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX}, CuckooInItsListPhase, kToTheClock));
    ASSERT_TRUE(Settle(60));
    cGUIMenu* clock = cGUIManager::Instance()->GetMenu(kClock);
    ASSERT_NE(clock, nullptr);
    for (int hand : {Cuckoo::HAND_LONG, Cuckoo::HAND_SHORT}) {
        cImage* image = iGUIComponent::AsImage(clock->GetComponent(hand));
        ASSERT_TRUE(image && image->GetTexture() && image->GetTexture()->GetD3DTexture()) << hand;
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(platform::d3dtest::ReadTexturePixels(image->GetTexture()->GetD3DTexture(), pixels, width, height));
        const auto ink = std::count_if(pixels.begin(), pixels.end(),
                                       [](uint32_t p) { return p == 0xFF000000u || p == 0xFFFFFFFFu; });
        EXPECT_EQ(ink, 0) << "hand " << hand << " (" << width << " x " << height << ")";
    }
    End();
}

// ---- the chessboard ----

class Chapter3ChessByLooking : public Chapter3ItemsByLooking {
protected:
    // The task line in the panel, its lines joined by spaces.
    static std::string TheTask() {
        for (const ShownText& t : ShownTexts(MENU_HUD_PANEL))
            if (t.text.find("chess") != std::string::npos) {
                std::string task = t.text;
                std::replace(task.begin(), task.end(), '\n', ' ');
                return task;
            }
        return "";
    }
    // The pieces the task names: "chessA to chessB" for each name between, once more for a name it
    // says two pieces bear ("chessN twice").
    static std::multiset<std::string> TheTasksPieces() {
        const std::string task = TheTask();
        std::multiset<std::string> names;
        std::smatch m;
        if (std::regex_search(task, m, std::regex("chess([0-9]) to chess([0-9])")))
            for (int n = std::stoi(m[1]); n <= std::stoi(m[2]); ++n) names.insert("chess" + std::to_string(n));
        const std::regex twice("(chess[0-9]) twice");
        for (auto it = std::sregex_iterator(task.begin(), task.end(), twice); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1]);
        return names;
    }
    // The names of the pieces found by the last FindTheChessPiecesByLooking.
    std::multiset<std::string> m_found;
    // Every chess piece the room shows clicked, as the task line names them, until the list of the
    // room's objects takes the task's place.
    ::testing::AssertionResult FindTheChessPiecesByLooking() {
        const int from = static_cast<int>(twtest::g_recorded.size());
        PixelBox piece;
        m_found.clear();
        std::string name;
        for (int found = 0; AwaitDrawn("chess", &piece, kSceneArea, true, 100, &name); ++found) {
            if (found == 15) return ::testing::AssertionFailure() << "a chess piece stays";
            m_found.insert(name);
            if (auto r = ClickAtBox(piece); !r) return r;
            if (auto r = Frames(120); !r) return r;
        }
        if (AwaitEvent(EV_TASK_LIST_REFRESH, from, 600)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the chess pieces' task did not end";
    }
};

TEST_F(Chapter3ChessByLooking, TheChessPiecesAreFoundByTheirNamesOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX}, nullptr, kToTheCuckoo));
    ASSERT_TRUE(Settle(60));
    const std::multiset<std::string> named = TheTasksPieces();
    ASSERT_TRUE(FindTheChessPiecesByLooking()) << LastEvents() << "; " << ToFind();
    EXPECT_EQ(Progress(CHAPTER3_GAME6_INDEX) & Cuckoo::FLAG_MAIN_PHASE, Cuckoo::FLAG_MAIN_PHASE);
    // The pieces found bear the names the task line gives, as many as it counts.
    EXPECT_EQ(named.size(), 10u) << TheTask();
    EXPECT_EQ(m_found, named) << TheTask();
    End();
}

// A record that keeps one piece to find while its picture is gone, as a found bonus spot's is.
TEST_F(Chapter3ChessByLooking, TheChessPiecesByLookingLeaveThePhaseOpenWhenOneToFindIsNotShown) {
    ASSERT_NO_FATAL_FAILURE(Enter({CHAPTER3_GAME1_INDEX, CHAPTER3_GAME2_INDEX},
                                  [](cPlayerProfile* bob) {
                                      bob->GetGameProgress(CHAPTER3_INDEX, CHAPTER3_GAME6_INDEX).foundHints = {309};
                                  },
                                  kToTheCuckoo));
    const ::testing::AssertionResult found = FindTheChessPiecesByLooking();
    EXPECT_FALSE(found);
    EXPECT_NE(std::string(found.message()).find("did not end"), std::string::npos) << found.message();
    End();
}

}  // namespace

namespace {

// The chapter's scenes and close-ups that list objects, each as the player stands in it when its
// list shows.
const Step kToTheBarnsChest[] = {
    kToTheBarn[0],
    {.kind = STEP_TRAVEL, .menu = kBarn, .component = Barn::CHEST_ENTRY, .item = MENU_CHAPTER3_GAME3_CHEST},
};
const Step kToTheBarnsBarrel[] = {
    kToTheBarn[0],
    {.kind = STEP_TRAVEL, .menu = kBarn, .component = Barn::BARREL_ENTRY, .item = MENU_CHAPTER3_GAME3_BARREL},
};
const Step kToTheCuckoosChest[] = {
    kToTheCuckoo[0],
    {.kind = STEP_TRAVEL, .menu = kCuckoo, .component = Cuckoo::CHEST_SPOT, .item = MENU_CHAPTER3_GAME6_CHEST},
};
// The goat's close-up lists the milk once the goat is milked.
const Step kToTheMilkedGoat[] = {
    {.kind = STEP_PICK_UP, .scene = CART_CHAPTER3_GAME1, .menu = kGarden, .component = Garden::JAR},
    {.kind = STEP_USE, .menu = kGarden, .component = Garden::GOAT_TARGET, .item = ITEM_CHAPTER3_JAR},
    {.kind = STEP_CLICK, .menu = kGoat, .component = Garden::JAR_TARGET},
    {.kind = STEP_SOLVE, .menu = kGoat},
};
const ListedScene kListScenes[] = {
    {"Garden", CHAPTER3_GAME1_INDEX, Garden::FLAG_OBJECTS, {}, kGarden, CART_CHAPTER3_GAME1, {}},
    {"Goat", CHAPTER3_GAME1_INDEX, Garden::FLAG_OBJECTS, kToTheMilkedGoat, kGoat, CART_CHAPTER3_GAME1, {}},
    {"Barn", CHAPTER3_GAME3_INDEX, 0, kToTheBarn, kBarn, CART_CHAPTER3_GAME3, {}},
    {"BarnsChest", CHAPTER3_GAME3_INDEX, 0, kToTheBarnsChest, MENU_CHAPTER3_GAME3_CHEST, CART_CHAPTER3_GAME3, {}},
    {"BarnsBarrel", CHAPTER3_GAME3_INDEX, 0, kToTheBarnsBarrel, MENU_CHAPTER3_GAME3_BARREL, CART_CHAPTER3_GAME3, {}},
    {"Cuckoo", CHAPTER3_GAME6_INDEX, Cuckoo::FLAG_MAIN_PHASE, kToTheCuckoo, kCuckoo, CART_CHAPTER3_GAME6, {}},
    {"CuckoosChest", CHAPTER3_GAME6_INDEX, Cuckoo::FLAG_MAIN_PHASE, kToTheCuckoosChest, MENU_CHAPTER3_GAME6_CHEST,
     CART_CHAPTER3_GAME6, {}},
};

class EachListScene : public ListSceneChecks<Chapter3PlayThrough> {
    ::testing::AssertionResult AtTheHub() override { return ReturningPlayerAtTheGarden(); }
};

TEST_P(EachListScene, EveryObjectDrawnReadsAsItsListLine) { EachObjectReadsAsItsListLineAndNoOther(); }
// Every object the scene's list draws from, listed, stands on the panel inside its edge.
TEST_P(EachListScene, EveryObjectItDrawsFromListedStaysOnThePanel) { EachObjectOfThePoolStaysOnThePanel(); }
INSTANTIATE_TEST_SUITE_P(Chapter3, EachListScene, ::testing::ValuesIn(kListScenes), ListedSceneName);

}  // namespace
