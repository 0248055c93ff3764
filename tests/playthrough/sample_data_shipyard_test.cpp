// Play-throughs of the shipyard on the generated sample data set: a returning player whose levels
// wait to be built builds them, completes a chapter's boat and follows the next-chapter card, sees
// the finished ship at the roadstead, and completes the last boat into the ship-ready scene; every
// part of the finished boat and of the roadstead that a player sees reads by its name or is scenery.
#include <cmath>

#include "engine/core/screenCoords.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/frontend/shipyardTables.h"
#include "playthrough/SampleDataPlayTest.h"
#include "support/ClickAreas.h"

using namespace sampleplay;

namespace {

class SampleDataShipyardTest : public SampleDataPlayTest {
protected:
    void SetUp() override {
        SampleDataPlayTest::SetUp();
        // Every chapter the book or the next-chapter card may start (the fixture restores the table).
        for (ChapterEntry& entry : ChapterTable()) entry.create = &StartedChapter::Create;
    }

    // The returning player in `chapter`: every earlier chapter complete and its boat built, the
    // chapter's first `completed` levels won and its first `built` stages built.
    void WritePlayerInChapter(int chapter, int completed, int built) {
        ASSERT_NO_FATAL_FAILURE(WriteReturningPlayer(false));
        const std::wstring folder = platform::Utf8ToWide(UserFolder().string()) + L"/";
        cPlayerProfileDB db;
        db.SetFolder(folder.c_str());
        db.LoadAll();
        cPlayerProfile* bob = db.FindProfile(L"Bob");
        ASSERT_NE(bob, nullptr);
        for (int c = 0; c < chapter; ++c) {
            for (int g = 0; g < bob->GetGameCount(c); ++g) bob->SetGameCompleted(c, g);
            bob->SetBoatProgress(c, bob->GetEarnedBoatProgress(c));
        }
        for (int g = 0; g < completed; ++g) bob->SetGameCompleted(chapter, g);
        bob->SetBoatProgress(chapter, bob->GetEarnedBoatProgress(chapter) - completed + built);
        bob->currentChapter = chapter;
        bob->chapterProgress = chapter + 1;
        ASSERT_TRUE(bob->Save(folder.c_str()));
    }

    // From the book's play, as the level's end screen sends the player to the shipyard; `wonLevel`
    // (when not -1) is the level of the current chapter the player has just won there.
    ::testing::AssertionResult OpenTheShipyard(int menuId, int wonLevel = -1) {
        if (auto r = ReachTheMainMenu(); !r) return r;
        if (auto r = Frames(200); !r) return r;
        if (auto r = Click(MENU_CHAPTER_BOOK, BOOK_PLAY); !r) return r << LastEvents();
        if (auto r = WaitUntil([] { return StartedChapter::activations == 1; }, 300, "chapter started"); !r) return r;
        if (wonLevel >= 0) {
            cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
            if (!profile) return ::testing::AssertionFailure() << "no current player";
            profile->SetGameCompleted(profile->currentChapter, wonLevel);
        }
        g_eventQueue.PostEvent(EV_ENTER_SHIPYARD, nullptr, -1);
        if (auto r = WaitForDialog(menuId, 600); !r) return r;
        return Frames(200);
    }

    // The stage's pictures as the shipyard shows them.
    ::testing::AssertionResult StageShown(int stage, bool shown) const {
        for (const shipyard::StagePicture& picture : shipyard::Stages()[static_cast<size_t>(stage)].pictures) {
            if (picture.id < 0) continue;
            iGUIComponent* c = Find(MENU_SHIPYARD, picture.id);
            if (!c) return ::testing::AssertionFailure() << "stage " << stage << " has no component " << picture.id;
            if (c->IsVisible() != shown)
                return ::testing::AssertionFailure()
                       << "stage " << stage << " picture " << picture.id << (shown ? " hidden" : " shown");
        }
        return ::testing::AssertionSuccess();
    }

    // The waves over the sea.
    static std::vector<int> Waves() {
        std::vector<int> ids;
        for (int id = SY_WAVE_FIRST; id < SY_WAVE_FIRST + SY_WAVE_COUNT; ++id) ids.push_back(id);
        return ids;
    }
    // The four tiles of the ground.
    static std::vector<int> Ground() { return {0, 1, 2, 3}; }

    // The boat's stage pieces and the palms on the beach.
    static std::vector<int> ShipyardObjects() {
        std::vector<int> ids{SY_PALM_LEFT, SY_PALM_RIGHT};
        for (const shipyard::StageSpec& stage : shipyard::Stages())
            for (const shipyard::StagePicture& picture : stage.pictures)
                if (picture.id >= 0 && stage.limit == shipyard::NO_LIMIT) ids.push_back(picture.id);
        return ids;
    }

    static int CurrentChapter() {
        const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
        return profile ? profile->currentChapter : -1;
    }
};

TEST_F(SampleDataShipyardTest, TheUpdateButtonBuildsTheStagesThatWait) {
    // Chapter 4 (index 3): stages 18-20 built, the sails (21, 22) wait.
    ASSERT_NO_FATAL_FAILURE(WritePlayerInChapter(3, 5, 3));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenTheShipyard(MENU_SHIPYARD));
    Shot("shipyard-waiting");
    EXPECT_TRUE(StageShown(20, true));
    EXPECT_TRUE(StageShown(21, false));
    EXPECT_TRUE(StageShown(22, false));
    for (int pile : {SY_PILE_1, SY_PILE_2}) {
        iGUIComponent* c = Find(MENU_SHIPYARD, pile);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsVisible()) << pile;
    }

    ASSERT_TRUE(Click(MENU_SHIPYARD, SY_UPDATE)) << LastEvents();
    ASSERT_TRUE(Frames(400));
    Shot("shipyard-built");
    EXPECT_TRUE(StageShown(21, true));
    EXPECT_TRUE(StageShown(22, true));
    EXPECT_TRUE(StageShown(23, false));
    EXPECT_FALSE(IsMenuShown(MENU_NEXT_CHAPTER_CARD));

    ASSERT_TRUE(Click(MENU_SHIPYARD, SY_TRAVEL_BACK)) << LastEvents();
    ASSERT_TRUE(WaitGone(MENU_SHIPYARD, 600)) << LastEvents();
    ASSERT_TRUE(Frames(100));
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

// The loose objects on the beach, each put on every point the shipyard may place it: no part of
// what is drawn of it lies past the screen's edge, where the player would see it cut off, and the
// name written on it stands clear of that edge (words run up to the edge over the object's outline
// read as cut off there too).
TEST_F(SampleDataShipyardTest, TheLooseObjectsShowWholeOnEveryPointTheyMayStandOn) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerInChapter(0, 0, 0));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenTheShipyard(MENU_SHIPYARD));
    const twtools::SamplePixels screen = ScreenPixels();
    ASSERT_GT(screen.width, 0);
    const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
    constexpr int kClear = 3;  // pixels between a name and the screen's edge
    twtest::TextureTexts known;
    for (int object = SY_MISC_FIRST; object < SY_MISC_FIRST + SY_MISC_COUNT; ++object) {
        iGUIComponent* c = Find(MENU_SHIPYARD, object);
        ASSERT_NE(c, nullptr) << object;
        const D3DXVECTOR2 was = c->GetPosition();
        for (const menutables::Point& point : shipyard::MiscPositions()) {
            c->SetPosition(D3DXVECTOR2(point.x, point.y));
            ASSERT_TRUE(Frames(2));
            twtest::cDrawnFrame frame;
            frame.Capture();
            std::string cut;
            for (int e : frame.EntriesOf(c)) {
                const SpriteDrawEntry& entry = frame.Entry(e);
                const D3DXVECTOR2 a = WorldToPixel(entry.left, entry.top), b = WorldToPixel(entry.right, entry.bottom);
                for (float y = std::min(a.y, b.y); y <= std::max(a.y, b.y) && cut.empty(); y += 2.0f)
                    for (float x = std::min(a.x, b.x); x <= std::max(a.x, b.x) && cut.empty(); x += 2.0f) {
                        const bool off = x < 0.0f || y < 0.0f || x >= width || y >= height;
                        if (off && frame.AtOwn(PixelToWorld(x, y), c).owner == c)
                            cut = "drawn at pixel " + std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
                    }
            }
            EXPECT_EQ(cut, "") << "object " << object << " at " << point.x << "," << point.y;
            const std::vector<int> entries = frame.EntriesOf(c);
            std::string named, atTheEdge;
            for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame, &known)) {
                if (std::find(entries.begin(), entries.end(), p.entry) == entries.end()) continue;
                for (const twtest::TextLabel& label : p.text.labels) {
                    const twtest::PixelBox at = p.OnScreen(label.box);
                    named += label.text;
                    if (at.x < kClear || at.y < kClear || at.Right() > screen.width - kClear ||
                        at.Bottom() > screen.height - kClear)
                        atTheEdge += "\"" + label.text + "\" ends at pixel " + std::to_string(at.Right()) + " ";
                }
            }
            EXPECT_NE(named, "") << "object " << object << " at " << point.x << "," << point.y << " reads no name";
            EXPECT_EQ(atTheEdge, "") << "object " << object << " at " << point.x << "," << point.y;
        }
        c->SetPosition(was);
    }
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

TEST_F(SampleDataShipyardTest, TheLastStageOfAChapterShowsTheNextChapterCardThatStartsTheNextChapter) {
    // The chapter's last level is won with two stages waiting.
    ASSERT_NO_FATAL_FAILURE(WritePlayerInChapter(0, 5, 4));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenTheShipyard(MENU_SHIPYARD, 5));
    ASSERT_TRUE(Click(MENU_SHIPYARD, SY_UPDATE)) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_NEXT_CHAPTER_CARD, 1000)) << LastEvents();
    ASSERT_TRUE(Frames(60));
    Shot("next-chapter-card");
    EXPECT_TRUE(StageShown(5, true));

    ASSERT_TRUE(Click(MENU_NEXT_CHAPTER_CARD, CARD_BUTTON)) << LastEvents();
    ASSERT_TRUE(WaitUntil([] { return StartedChapter::activations == 2; }, 600, "next chapter started"))
        << LastEvents();
    EXPECT_EQ(CurrentChapter(), 1);
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

TEST_F(SampleDataShipyardTest, InTheLastChapterTheShipyardShowsTheShipAtTheRoadstead) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerInChapter(SHIPYARD_ROADSTEAD_CHAPTER, 0, 0));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenTheShipyard(MENU_ROADSTEAD));
    Shot("roadstead");
    // The ship, the water before it, the stones, piles and loose objects, the palms; the waves and the
    // bay's tiles under them.
    EXPECT_EQ(UnreadableIn(MENU_ROADSTEAD,
                           {RS_SHIP, 1010, 101, 102, 103, 104, 106, RS_PALM_FIRST, RS_PALM_FIRST + 1, RS_PALM_FIRST + 2},
                           Waves(), Ground()),
              "");
    EXPECT_FALSE(IsMenuShown(MENU_SHIPYARD));
    // The sparkle runs round the ship, inside the screen.
    iGUIComponent* ship = Find(MENU_ROADSTEAD, RS_SHIP);
    auto* outline = dynamic_cast<cShapeEmitter*>(Find(MENU_ROADSTEAD, RS_OUTLINE));
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(outline, nullptr);
    EXPECT_GE(outline->GetPointCount(), 8);
    const D3DXVECTOR2 corner = ship->GetPosition();
    const D3DXVECTOR2 size = ship->GetSize();
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    for (int i = 0; i < outline->GetPointCount(); ++i) {
        const D3DXVECTOR2 p = outline->GetPoint(i);
        EXPECT_TRUE(p.x > corner.x && p.x < corner.x + size.x && p.y < corner.y && p.y > corner.y - size.y)
            << "point " << i << " (" << p.x << ", " << p.y << ") off the ship";
        EXPECT_TRUE(std::fabs(p.x) < screen.x / 2.0f && std::fabs(p.y) < screen.y / 2.0f) << "point " << i << " off the screen";
    }

    ASSERT_TRUE(Click(MENU_ROADSTEAD, SY_TRAVEL_BACK)) << LastEvents();
    ASSERT_TRUE(WaitGone(MENU_ROADSTEAD, 600)) << LastEvents();
    ASSERT_TRUE(Frames(100));
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

TEST_F(SampleDataShipyardTest, TheLastBoatsLastStageOpensTheShipReadySceneAndThenTheNextChapterCard) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerInChapter(SHIPYARD_LAST_BOAT_CHAPTER, 5, 4));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenTheShipyard(MENU_SHIPYARD, 5));
    ASSERT_TRUE(Click(MENU_SHIPYARD, SY_UPDATE)) << LastEvents();
    // The whole boat stands for a moment before the screen fades to the roadstead.
    ASSERT_TRUE(Frames(250));
    Shot("shipyard-complete");
    // The boat, the palms, the waves and the beach's tiles under them.
    EXPECT_EQ(UnreadableIn(MENU_SHIPYARD, ShipyardObjects(), Waves(), Ground()), "");
    // Scaffolding and rough planks that later stages replace stay away.
    for (int stage = 0; stage < static_cast<int>(shipyard::Stages().size()); ++stage)
        EXPECT_TRUE(StageShown(stage, shipyard::Stages()[static_cast<size_t>(stage)].limit == shipyard::NO_LIMIT));
    ASSERT_TRUE(WaitForDialog(MENU_SHIP_READY, 1500)) << LastEvents();
    ASSERT_TRUE(Frames(60));
    Shot("ship-ready");
    EXPECT_TRUE(IsMenuShown(MENU_ROADSTEAD));

    ASSERT_TRUE(Click(MENU_SHIP_READY, SHIP_READY_BACK)) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_NEXT_CHAPTER_CARD, 600)) << LastEvents();
    ASSERT_TRUE(Frames(60));
    Shot("ship-ready-card");
    EXPECT_FALSE(IsMenuShown(MENU_SHIP_READY));
    {
        // The sparkle the game draws over the card's button leaves its word readable: looked at
        // now and then as the sparks drift, it reads whole at nearly every look.
        const std::string button = std::to_string(MENU_NEXT_CHAPTER_CARD) + "/" + std::to_string(CARD_BUTTON) + " Next chapter\n";
        constexpr int kLooks = 20;
        int read = 0;
        for (int look = 0; look < kLooks; ++look) {
            ASSERT_TRUE(Frames(3));
            twtest::cDrawnFrame frame = FrameShownNow();
            read += twtest::LabelsReadOn(frame, {MENU_NEXT_CHAPTER_CARD}).find(button) != std::string::npos;
        }
        EXPECT_GE(read, kLooks * 3 / 4) << "the card's button read whole at " << read << " of " << kLooks << " looks";
    }

    ASSERT_TRUE(Click(MENU_NEXT_CHAPTER_CARD, CARD_BUTTON)) << LastEvents();
    ASSERT_TRUE(WaitUntil([] { return StartedChapter::activations == 2; }, 600, "last chapter started"))
        << LastEvents();
    EXPECT_EQ(CurrentChapter(), SHIPYARD_ROADSTEAD_CHAPTER);
    ASSERT_TRUE(CloseWindow());
    ExpectACompleteSetAndACleanLog();
}

}  // namespace
