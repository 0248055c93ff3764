// Play-throughs of the shipyard on the generated sample data set: a returning player whose levels
// wait to be built builds them, completes a chapter's boat and follows the next-chapter card, sees
// the finished ship at the roadstead, and completes the last boat into the ship-ready scene; every
// part of the finished boat and of the roadstead that a player sees reads by its name or is scenery.
#include <cmath>

#include "engine/core/screenCoords.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/frontend/shipyardTables.h"
#include "platform/d3d_internal_testing.h"
#include "playthrough/SampleDataPlayTest.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"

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

    // Where a picture stands among the others: a thing on the scene, the sea's ripples that drift
    // behind the things in the water, or the ground everything stands on.
    enum class Lies { kOnTop, kBehind, kGround };

    // What of the component's pictures a player cannot make out on the frame as presented now, one
    // line each; "" when every part reads. A picture with labels is drawn upright and unmirrored, or
    // its names read turned or backwards. It shows in parts where later ones cover some of it: each
    // part with room for a letter must show one of the picture's labels whole, or a player sees a
    // shape that names nothing. A picture with no label is scenery: it takes no click, shows whole,
    // and its outline is a shape of its own (a tree, a stone) rather than a plain box, the same
    // either way round, as the game draws it mirrored too; a ripple behind may be covered, and the
    // ground is covered by all that stands on it and fills its box.
    static std::string Unreadable(const twtest::cDrawnFrame& frame, const std::vector<twtest::ShownPicture>& shown,
                                  const twtools::SamplePixels& screen, const iGUIComponent* c, Lies lies) {
        constexpr int kLetterRoom = 12;
        std::string found;
        for (int e : frame.EntriesOf(c)) {
            const SpriteDrawEntry& entry = frame.Entry(e);
            const D3DXVECTOR2 a = WorldToPixel(entry.left, entry.top), b = WorldToPixel(entry.right, entry.bottom);
            const int x0 = std::max(0, static_cast<int>(std::lround(std::min(a.x, b.x))));
            const int y0 = std::max(0, static_cast<int>(std::lround(std::min(a.y, b.y))));
            const int x1 = std::min(screen.width, static_cast<int>(std::lround(std::max(a.x, b.x))));
            const int y1 = std::min(screen.height, static_cast<int>(std::lround(std::max(a.y, b.y))));
            const int w = x1 - x0, h = y1 - y0;
            if (w <= 0 || h <= 0) continue;
            // Per pixel: 0 clear, 1 its own picture drawn but covered, 2 on top.
            std::vector<int> seen(static_cast<size_t>(w * h), 0);
            int drawn = 0, onTop = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const D3DXVECTOR2 p = PixelToWorld(static_cast<float>(x0 + x) + 0.5f, static_cast<float>(y0 + y) + 0.5f);
                    if (frame.AtOwn(p, c).entry != e) continue;
                    ++drawn;
                    const bool top = frame.At(p).entry == e;
                    onTop += top ? 1 : 0;
                    seen[static_cast<size_t>(y * w + x)] = top ? 2 : 1;
                }
            const std::string name = std::to_string(c->GetId()) + " at " + std::to_string(x0) + "," + std::to_string(y0);
            const twtest::ShownPicture* picture = nullptr;
            for (const twtest::ShownPicture& s : shown)
                if (s.entry == e) picture = &s;
            if (!picture) {
                // Scenery: whole, an outline of its own, mirrored alike (read from its texels: it may sway).
                if (twtest::TakesClicks(c)) found += name + ": takes clicks and reads no name\n";
                if (lies == Lies::kGround) continue;
                if (lies == Lies::kOnTop && onTop < drawn * 9 / 10)
                    found += name + ": no name and " + std::to_string(drawn - onTop) + " of its " + std::to_string(drawn) +
                             " pixels covered\n";
                twtools::SamplePixels texels;
                if (!entry.texture || !platform::d3dtest::ReadTexturePixels(entry.texture->GetD3DTexture(), texels.argb,
                                                                           texels.width, texels.height)) {
                    found += name + ": no texels to read\n";
                    continue;
                }
                auto opaque = [&](int x, int y) { return (texels.At(x, y) >> 24) >= 0x80; };
                int filled = 0, unlike = 0, left = texels.width, top = texels.height, right = 0, bottom = 0;
                for (int y = 0; y < texels.height; ++y)
                    for (int x = 0; x < texels.width; ++x) {
                        if (opaque(x, y) != opaque(texels.width - 1 - x, y)) ++unlike;
                        if (!opaque(x, y)) continue;
                        ++filled;
                        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                    }
                const int box = std::max(1, (right - left) * (bottom - top));
                if (filled > box * 8 / 10)
                    found += name + ": no name and " + std::to_string(filled * 100 / box) + "% of its box filled, a plain box\n";
                if (unlike > filled / 50)
                    found += name + ": no name and " + std::to_string(unlike) + " texels unlike its mirror image\n";
                continue;
            }
            if (const std::string turned = NotUpright(frame, e); !turned.empty())
                found += name + ": drawn " + turned + ", its labels do not read: " + picture->text.Describe();
            // Split what shows into parts that touch; each part with room for a letter and a margin round it
            // needs a label of its own shown whole (a thinner sliver reads as the edge of the pieces round it).
            std::vector<int> part(seen.size(), -1), square(seen.size(), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = static_cast<size_t>(y * w + x);
                    if (seen[i] != 2) continue;
                    square[i] = 1 + (x > 0 && y > 0 ? std::min({square[i - 1], square[i - static_cast<size_t>(w)],
                                                                square[i - static_cast<size_t>(w) - 1]})
                                                     : 0);
                }
            for (size_t start = 0; start < seen.size(); ++start) {
                if (seen[start] != 2 || part[start] >= 0) continue;
                std::vector<size_t> todo{start};
                part[start] = static_cast<int>(start);
                int left = w, top = h, right = 0, bottom = 0, widest = 0;
                while (!todo.empty()) {
                    const size_t i = todo.back();
                    todo.pop_back();
                    widest = std::max(widest, square[i]);
                    const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
                    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                    const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                    for (int k = 0; k < 4; ++k) {
                        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                        const size_t j = static_cast<size_t>(ny[k] * w + nx[k]);
                        if (seen[j] != 2 || part[j] >= 0) continue;
                        part[j] = static_cast<int>(start);
                        todo.push_back(j);
                    }
                }
                if (widest < kLetterRoom) continue;
                bool reads = false;
                for (const twtest::TextLabel& label : picture->text.labels) {
                    const twtest::PixelBox at = picture->OnScreen(label.box);
                    bool whole = at.width > 2 && at.height > 2;
                    for (int y = at.y + 1; whole && y < at.Bottom() - 1; ++y)
                        for (int x = at.x + 1; whole && x < at.Right() - 1; ++x) {
                            const int lx = x - x0, ly = y - y0;
                            whole = lx >= 0 && ly >= 0 && lx < w && ly < h &&
                                    part[static_cast<size_t>(ly * w + lx)] == static_cast<int>(start);
                        }
                    reads = reads || whole;
                }
                if (!reads)
                    found += name + ": its part at " + std::to_string(x0 + left) + "-" + std::to_string(x0 + right) + " x " +
                             std::to_string(y0 + top) + "-" + std::to_string(y0 + bottom) + " (texels " + std::to_string(left) + "," +
                             std::to_string(top) + " " + std::to_string(right - left) + "x" + std::to_string(bottom - top) + ")" +
                             " shows none of its labels whole: " + picture->text.Describe();
            }
        }
        return found;
    }

    // How the entry's texture lies on the screen, "" when upright and unmirrored: a texel step to the
    // right shows to the right, a step down below.
    static std::string NotUpright(const twtest::cDrawnFrame& frame, int e) {
        const SpriteDrawEntry& entry = frame.Entry(e);
        const D3DXVECTOR2 middle((entry.left + entry.right) * 0.5f, (entry.top + entry.bottom) * 0.5f);
        const D3DXVECTOR2 step = PixelsToWorldSize(4, 4);
        D3DXVECTOR2 at, right, below;
        if (!frame.ToTexel(e, middle, &at) || !frame.ToTexel(e, middle + D3DXVECTOR2(step.x, 0.0f), &right) ||
            !frame.ToTexel(e, middle - D3DXVECTOR2(0.0f, step.y), &below))
            return "";
        const D3DXVECTOR2 across = right - at, down = below - at;
        // Whether a turn mirrors it: the texture's axes swap their order.
        if (across.x * down.y - across.y * down.x < 0.0f) return "mirrored";
        const float degrees = std::atan2(across.y, across.x) * 180.0f / 3.14159265f;
        if (std::fabs(degrees) > 5.0f) return "turned " + std::to_string(std::lround(degrees)) + " degrees";
        return "";
    }

    // The same for each of the menu's components given, on the frame as presented now: `behind` the
    // ripples drifting behind the things, `ground` the tiles the scene stands on.
    std::string UnreadableIn(int menuId, const std::vector<int>& ids, const std::vector<int>& behind = {},
                             const std::vector<int>& ground = {}) {
        PresentNow();
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::vector<twtest::ShownPicture> shown = twtest::ReadShownPictures(frame);
        const twtools::SamplePixels screen = ScreenPixels();
        std::string found;
        for (const auto& [list, lies] : {std::pair{&ids, Lies::kOnTop}, std::pair{&behind, Lies::kBehind},
                                         std::pair{&ground, Lies::kGround}})
            for (int id : *list) {
                const iGUIComponent* c = Find(menuId, id);
                if (!c) {
                    found += std::to_string(id) + ": missing\n";
                    continue;
                }
                found += Unreadable(frame, shown, screen, c, lies);
            }
        return found;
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
// what is drawn of it lies past the screen's edge, where the player would see it cut off.
TEST_F(SampleDataShipyardTest, TheLooseObjectsShowWholeOnEveryPointTheyMayStandOn) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerInChapter(0, 0, 0));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenTheShipyard(MENU_SHIPYARD));
    const twtools::SamplePixels screen = ScreenPixels();
    ASSERT_GT(screen.width, 0);
    const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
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
            PresentNow();
            twtest::cDrawnFrame frame;
            frame.Capture();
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
