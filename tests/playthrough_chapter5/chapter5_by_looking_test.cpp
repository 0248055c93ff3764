// Chapter 5's puzzles solved by looking, as a new player solves them on the sample data set: every
// answer comes from what the frame shows (the labels and marks of the pictures drawn, read from their
// textures where the frame draws them), and every move is a click at a place found there. Each solver
// also runs on a set whose solution was changed under the same pictures, where it must fail: the
// pictures, not the tables, told it the answer.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "playthrough_chapter5/Chapter5PlayThrough.h"
#include "platform/crt.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"
#include "tools/lib/SampleDataSet.h"

namespace {

using namespace chapter5play;
using twtest::PixelBox;
using twtest::ShownPicture;

// The pictures the shown menus draw now and what each says.
std::vector<ShownPicture> Look() {
    twtest::cDrawnFrame frame;
    frame.Capture();
    return twtest::ReadShownPictures(frame);
}

// Where the frame shows the picture whose own label reads so; nothing when none does.
std::optional<PixelBox> Shows(const std::vector<ShownPicture>& shown, const std::string& label) {
    for (const ShownPicture& picture : shown)
        if (const twtest::TextLabel* found = picture.text.Find(label); found && !found->OfMark())
            return picture.screen;
    return std::nullopt;
}

class Chapter5ByLooking : public Chapter5PlayThrough {
protected:
    ::testing::AssertionResult ClickAt(const PixelBox& box) { return cGameRunner::ClickAt(box.CentreX(), box.CentreY()); }
    using Chapter5PlayThrough::ClickAt;

    // Before Start: the set's text archive made again with the keys of the table at `path` edited.
    ::testing::AssertionResult EditTexts(const std::string& path,
                                         const std::function<void(std::vector<twtools::SampleKey>&)>& edit) {
        twtools::SampleManifest manifest;
        std::string error;
        if (!twtools::LoadSampleManifest(sampleplay::kManifest, manifest, error))
            return ::testing::AssertionFailure() << error;
        std::string archive;
        for (twtools::SampleFile& file : manifest.files)
            if (file.kind == twtools::eSampleKind::Text && file.path == path) {
                edit(file.keys);
                archive = file.archive;
            }
        if (archive.empty()) return ::testing::AssertionFailure() << "no table " << path << " in the set";
        // The archive that holds the table, made again whole.
        twtools::SampleManifest texts;
        for (const twtools::SampleArchive& a : manifest.archives)
            if (a.path == archive) texts.archives.push_back(a);
        for (const twtools::SampleFile& file : manifest.files)
            if (file.archive == archive) texts.files.push_back(file);
        if (!twtools::WriteSampleDataSet(texts, WorkFolder().string(), error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }

    // A player at the hub with the games before `game` done, the random draws from `seed` on.
    ::testing::AssertionResult PlayerBefore(int game, unsigned seed) {
        std::vector<int> done;
        for (int g = 0; g < game; ++g) done.push_back(g);
        WritePlayer(done, true);
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "no player written";
        if (auto r = ReturningPlayerAtTheHub(); !r) return r;
        srand(seed);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult TravelTo(std::initializer_list<Step> ways) {
        std::vector<Step> steps(ways);
        return Play(steps);
    }

    // ---- the picture-guessing game ----

    // Each picture uncovered by clicks in the middle of the round window, its name read off what the
    // strokes bring out and typed, sent with Enter; until the map is named and its island map closed.
    // `typed`: the names as they were typed.
    ::testing::AssertionResult NamePicturesByLooking(std::vector<std::string>* typed) {
        for (int picture = 0; picture < Pictures::GAME_PICTURES; ++picture) {
            if (auto r = Await([&] { return Offered(kPictures, Pictures::ANSWER_BOX); }, 1500, "the answer box"); !r) return r;
            if (auto r = Ready(); !r) return r;
            std::string name;
            if (auto r = UncoverAndRead(&name); !r) return r << " (picture " << picture << ")";
            typed->push_back(name);
            if (auto r = Type(platform::Utf8ToWide(name)); !r) return r;
            const int from = static_cast<int>(twtest::g_recorded.size());
            if (auto r = Key(VK_RETURN); !r) return r;
            if (!AwaitEvent(EV_GUESS_ACCEPTED, from, 100))
                return ::testing::AssertionFailure() << "the picture that reads \"" << name << "\" was refused";
            cChapter5Cartridge* chapter = Chapter5();
            if (auto r = Await([&] { return chapter->IsMapRunning() || Offered(kPictures, Pictures::ANSWER_BOX); }, 1500,
                               "the next picture or the island map");
                !r)
                return r;
            if (chapter->IsMapRunning()) return CloseTheMap();
        }
        return ::testing::AssertionFailure() << "fifteen named and no island map";
    }
    // Strokes in the round window (its backdrop's middle, then a little beside it) until a picture in
    // the window shows a label; that label.
    ::testing::AssertionResult UncoverAndRead(std::string* name) {
        std::set<const cTexture*> before;
        std::vector<ShownPicture> shown = Look();
        for (const ShownPicture& p : shown) before.insert(p.texture);
        // The round backdrop; the window onto it is its middle half, inside the frame.
        const std::optional<PixelBox> backdrop = Shows(shown, "ballbg");
        if (!backdrop) return ::testing::AssertionFailure() << "no round window in sight";
        const std::optional<PixelBox> window =
            PixelBox{backdrop->x + backdrop->width / 4, backdrop->y + backdrop->height / 4, backdrop->width / 2,
                     backdrop->height / 2};
        const int offsets[][2] = {{0, 0}, {40, 0}, {0, 40}};
        for (const auto& offset : offsets) {
            if (auto r = cGameRunner::ClickAt(window->CentreX() + offset[0], window->CentreY() + offset[1]); !r) return r;
            // A stroke fills in over a second; the pointer may wander after it.
            if (auto r = Frames(130); !r) return r;
            if (auto r = Ready(); !r) return r;
            for (const ShownPicture& p : Look()) {
                // What came out in the window: a picture drawn there that had nothing to read before.
                if (before.count(p.texture) || !window->Contains(PixelBox{p.screen.CentreX(), p.screen.CentreY(), 0, 0}))
                    continue;
                for (const twtest::TextLabel& label : p.text.labels)
                    if (!label.OfMark()) *name = label.text;
            }
            if (!name->empty()) {
                if (m_shotFirst) Shot("picture-uncovered");
                m_shotFirst = false;
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "three strokes and nothing to read in the window";
    }
    bool m_shotFirst = true;
};

const Step kToThePictures[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_GAME1, .menu = kHub, .component = Hub::ISS_EXIT, .item = kInterlude},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER5_ISS, .menu = kInterlude, .component = Interlude::PICTURES_EXIT,
     .item = kPictures},
};

class Chapter5PicturesByLooking : public Chapter5ByLooking, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Chapter5PicturesByLooking, EachPictureIsNamedByWhatItsStrokesBringOut) {
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME5_INDEX, GetParam())) << LastEvents();
    ASSERT_TRUE(Play(kToThePictures)) << LastEvents() << "; " << MenuStack();
    std::vector<std::string> typed;
    ASSERT_TRUE(NamePicturesByLooking(&typed)) << LastEvents() << "; " << MenuStack();
    EXPECT_EQ(typed.size(), static_cast<size_t>(Pictures::GAME_PICTURES));
    EXPECT_EQ(typed.back(), "map") << "the island map comes last";
    EXPECT_EQ(std::set<std::string>(typed.begin(), typed.end()).size(), typed.size()) << "fifteen pictures, each once";
    ASSERT_TRUE(AwaitEvent(EV_STAGE_COMPLETE, 0, 1500));
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chapter5PicturesByLooking, ::testing::Values(1u, 2u, 3u));

// The names of each picture moved to the next picture of the catalogue: the pictures still show
// their own names, which the game now refuses.
TEST_F(Chapter5ByLooking, PicturesWhoseNamesWereSwappedRefuseWhatTheyShow) {
    ASSERT_TRUE(EditTexts("data/text/c4s5names.txt", [](std::vector<twtools::SampleKey>& keys) {
        const std::vector<std::string> stems = {"map", "potion", "ace", "feather", "cabbage", "egg", "shell", "totem",
                                                "tentacles", "mushroom", "lion", "hare", "leaf", "sunflower", "cup",
                                                "hay", "raven", "squirrel", "watermelon", "ring", "hyena", "onion",
                                                "rooster", "crystal", "gravestone", "wheel", "mummy", "mouse", "coin",
                                                "cauldron"};
        for (twtools::SampleKey& key : keys)
            for (size_t i = 0; i < stems.size(); ++i)
                if (key.key.size() > stems[i].size() && key.key.starts_with(stems[i]) &&
                    key.key.find_first_not_of("0123456789", stems[i].size()) == std::string::npos)
                    key.value = stems[(i + 1) % stems.size()];
    }));
    ASSERT_TRUE(PlayerBefore(CHAPTER5_GAME5_INDEX, 1)) << LastEvents();
    ASSERT_TRUE(Play(kToThePictures)) << LastEvents() << "; " << MenuStack();
    std::vector<std::string> typed;
    const ::testing::AssertionResult named = NamePicturesByLooking(&typed);
    EXPECT_FALSE(named);
    EXPECT_NE(std::string(named.message()).find("was refused"), std::string::npos) << named.message();
    EXPECT_EQ(typed.size(), 1u) << "the first picture read and refused";
    End();
}

}  // namespace
