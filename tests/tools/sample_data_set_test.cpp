// The sample data set's manifest and writer: good and bad manifest lines, the written files opened
// with the game's own readers, the same bytes every run, and the checked-in manifest giving the
// program's start its splash pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cFileReader.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/graphics/cTexture.h"
#include "platform/crt.h"
#include "platform/sdl_bridge.h"
#include "platform/sound_ogg.h"
#include "platform/win32.h"
#include "support/HeadlessScreen.h"
#include "support/PictureText.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "support/cGameRunner.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/SampleDataSet.h"

namespace fs = std::filesystem;
using twtools::eSampleKind;
using twtools::ePictureStyle;
using twtools::SampleManifest;

namespace {

const char* const kStarterManifest = TW_FIXTURES "/../../tools/sampledata";

SampleManifest Parse(const std::string& text) {
    SampleManifest m;
    std::string error;
    EXPECT_TRUE(twtools::ParseSampleManifest(text, "m.txt", m, error)) << error;
    return m;
}

// ---------------------------------------------------------------------------------------------
// Parser

TEST(SampleManifest, ReadsEveryKindWithItsParameters) {
    const SampleManifest m = Parse(
        "# sample\n"
        "archive data/pak/a.pak mode=2 key=9\n"
        "picture data/pak/a.pak data/a/sky.jpg 800 600 background jpg  # the sky\n"
        "picture - data/b/lamp.png 40 30 object-found png\n"
        "\n"
        "sound data/pak/b.pak data/b/bell.ogg ambience 2.5\n"
        "text data/pak/text.pak data/Text/itemNames.txt\n"
        "  blue perfume\n"
        "\thint=Look^here = there\n"
        "raw - data/misc/route units a;b;\\n<end>\\n\n"
        "raw data/pak/a.pak data/a/x.txt bytes # kept\n"
        "font - data/pak/fonts.pak\n");
    ASSERT_EQ(m.files.size(), 7u);
    const auto& sky = m.files[0];
    EXPECT_EQ(sky.kind, eSampleKind::Picture);
    EXPECT_EQ(sky.archive, "data/pak/a.pak");
    EXPECT_EQ(sky.path, "data/a/sky.jpg");
    EXPECT_EQ(sky.line, 3);
    EXPECT_EQ(sky.width, 800);
    EXPECT_EQ(sky.height, 600);
    EXPECT_TRUE(sky.jpg);
    EXPECT_EQ(m.files[1].archive, "");
    EXPECT_EQ(m.files[1].style, ePictureStyle::ObjectFound);
    EXPECT_FALSE(m.files[1].jpg);
    EXPECT_EQ(m.files[2].sound, twtools::eSampleSound::Ambience);
    EXPECT_DOUBLE_EQ(m.files[2].seconds, 2.5);
    ASSERT_EQ(m.files[3].keys.size(), 2u);
    EXPECT_EQ(m.files[3].keys[0].key, "blue perfume");
    EXPECT_EQ(m.files[3].keys[0].value, "Blue perfume");
    EXPECT_EQ(m.files[3].keys[1].key, "hint");
    EXPECT_EQ(m.files[3].keys[1].value, "Look^here = there");
    EXPECT_TRUE(m.files[4].units);
    EXPECT_EQ(m.files[4].content, "a;b;\n<end>\n");
    EXPECT_EQ(m.files[5].content, "# kept");
    EXPECT_EQ(m.files[6].kind, eSampleKind::Font);

    // Archives in the order first named; unnamed ones get mode 1, key 167.
    ASSERT_EQ(m.archives.size(), 3u);
    EXPECT_EQ(m.archives[0].path, "data/pak/a.pak");
    EXPECT_EQ(m.archives[0].mode, 2);
    EXPECT_EQ(m.archives[0].key, 9);
    EXPECT_EQ(m.archives[1].path, "data/pak/b.pak");
    EXPECT_EQ(m.archives[1].mode, 1);
    EXPECT_EQ(m.archives[1].key, 167);
    EXPECT_EQ(m.archives[2].path, "data/pak/text.pak");

    // A frame's one opening.
    const SampleManifest wall = Parse("picture - data/c/back1.png 256 512 frame png window=100,117,140,160\n");
    ASSERT_EQ(wall.files.size(), 1u);
    EXPECT_EQ(std::vector<int>(wall.files[0].extras.window, wall.files[0].extras.window + 4),
              (std::vector<int>{100, 117, 140, 160}));
    EXPECT_EQ(m.files[0].extras.window[2], 0);

    // A picture without a label, padded too.
    const SampleManifest bare = Parse("picture - data/m/editbox.png 256 128 object-found png unlabelled pad=0,24,0,34\n");
    ASSERT_EQ(bare.files.size(), 1u);
    EXPECT_TRUE(bare.files[0].extras.unlabelled);
    EXPECT_EQ(bare.files[0].extras.pad[3], 34);
    EXPECT_FALSE(m.files[0].extras.unlabelled);
}

// Fits, marks, holes, shape boxes and what is drawn over a picture name a picture made elsewhere,
// before or after it; fits of one picture from two places give it the larger size and a box over both.
TEST(SampleManifest, FitsMarksAndHolesApplyToThePictureTheyName) {
    const SampleManifest m = Parse(
        "fit data/a/Cup.png 64 32 pad=4,2,20,10\n"
        "shape data/a/cup.png 8 0 24 40  # the bowl\n"
        "mark data/a/bg.png 10 20 30 40 to the deck  # where the exit is\n"
        "picture a.pak data/a/cup.png 40 40 object png\n"
        "picture a.pak data/a/bg.png 200 100 background png\n"
        "fit data/a/cup.png 32 64 pad=2,8,2,30\n"
        "clear data/a/bg.png 1 2 3 4\n"
        "over data/a/bg.png 5 6 7 8  # an egg come up\n"
        "mark data/a/bg.png -5 20 30 40 turn=-12.5 Cannon\n"
        "mark data/a/bg.png 40 -20 30 40 unlabelled  # the cannon's part beside\n"
        "mark data/a/bg.png 40 20 30 40 turn=8 unlabelled\n"
        "picture a.pak data/a/lid.png 50 30 button-normal png pad=1,2,3,4\n"
        "label data/a/CUP.png [N] is set  # the rest of the line\n"
        "shape data/a/CUP.png 0 40 64 24\n");
    ASSERT_EQ(m.files.size(), 3u);
    const auto& cup = m.files[0];
    EXPECT_EQ(cup.width, 64);
    EXPECT_EQ(cup.height, 64);
    EXPECT_TRUE(cup.extras.tight);
    // Left 2, top 2; right edge max(44, 30) = 44 -> 20; bottom edge max(22, 34) = 34 -> 30.
    EXPECT_EQ(std::vector<int>(cup.extras.pad, cup.extras.pad + 4), (std::vector<int>{2, 2, 20, 30}));
    const auto& bg = m.files[1];
    ASSERT_GE(bg.extras.marks.size(), 1u);
    EXPECT_EQ(bg.extras.marks[0].x, 10);
    EXPECT_EQ(bg.extras.marks[0].height, 40);
    EXPECT_EQ(bg.extras.marks[0].label, "to the deck");
    ASSERT_EQ(bg.extras.marks.size(), 4u);
    EXPECT_EQ(bg.extras.marks[1].x, -5);
    EXPECT_DOUBLE_EQ(bg.extras.marks[1].turn, -12.5);
    EXPECT_EQ(bg.extras.marks[1].label, "Cannon");
    EXPECT_EQ(bg.extras.marks[2].y, -20);
    EXPECT_EQ(bg.extras.marks[2].label, "");
    EXPECT_DOUBLE_EQ(bg.extras.marks[3].turn, 8.0);
    EXPECT_EQ(bg.extras.marks[3].label, "");
    ASSERT_EQ(bg.extras.clears.size(), 1u);
    EXPECT_EQ(bg.extras.clears[0].width, 3);
    ASSERT_EQ(bg.extras.overs.size(), 1u);
    EXPECT_EQ(std::vector<int>({bg.extras.overs[0].x, bg.extras.overs[0].y, bg.extras.overs[0].width, bg.extras.overs[0].height}),
              (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(bg.width, 200);
    EXPECT_EQ(std::vector<int>(m.files[2].extras.pad, m.files[2].extras.pad + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(m.files[2].extras.tight);
    EXPECT_EQ(cup.extras.label, "[N] is set");
    EXPECT_EQ(bg.extras.label, "");
    std::vector<std::vector<int>> shape;
    for (const twtools::SampleMark& box : cup.extras.shape) shape.push_back({box.x, box.y, box.width, box.height});
    EXPECT_EQ(shape, (std::vector<std::vector<int>>{{8, 0, 24, 40}, {0, 40, 64, 24}}));
    EXPECT_TRUE(cup.extras.clears.empty() && bg.extras.shape.empty());
}

// Words written on a picture name it too, before or after it, and keep their spaces; "bare" before
// the words writes them on the art itself, a "bare" after the first word is one of the words.
TEST(SampleManifest, WritingsApplyToThePictureTheyName) {
    const SampleManifest m = Parse(
        "write data/a/peg.png 4 40 56 14 +2 turns  # the art's count\n"
        "picture a.pak data/a/peg.png 64 64 object png\n"
        "write data/a/PEG.png 0 0 10 10 UP\n"
        "write data/a/peg.png 4 4 16 14 bare of\n"
        "write data/a/peg.png 4 4 16 14 of bare\n");
    ASSERT_EQ(m.files.size(), 1u);
    const auto& writings = m.files[0].extras.writings;
    ASSERT_EQ(writings.size(), 4u);
    EXPECT_EQ(writings[0].x, 4);
    EXPECT_EQ(writings[0].y, 40);
    EXPECT_EQ(writings[0].width, 56);
    EXPECT_EQ(writings[0].height, 14);
    std::vector<std::pair<std::string, bool>> read;
    for (const twtools::SampleMark& w : writings) read.emplace_back(w.label, w.bare);
    EXPECT_EQ(read, (std::vector<std::pair<std::string, bool>>{{"+2 turns", false}, {"UP", false}, {"of", true}, {"of bare", false}}));
    EXPECT_TRUE(m.files[0].extras.marks.empty());
}

// A mark's label placed in its box: at= before the label, with or without a turn, in either order.
TEST(SampleManifest, AMarksLabelPlaceIsReadBeforeItsLabel) {
    struct Case {
        const char* rest;  // the mark line after its box
        double atX, atY, turn;
        const char* label;
    };
    const Case cases[] = {{"at=0,1 dig here", 0, 1, 0, "dig here"},
                          {"turn=5 at=0.25,0.75 dig", 0.25, 0.75, 5, "dig"},
                          {"at=1,0 turn=-5 unlabelled", 1, 0, -5, ""},
                          {"dig", -1, -1, 0, "dig"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        const SampleManifest m =
            Parse(std::string("picture a.pak data/a/bg.png 200 100 background png\nmark data/a/bg.png 10 20 30 40 ") + c.rest);
        ASSERT_EQ(m.files.size(), 1u);
        ASSERT_EQ(m.files[0].extras.marks.size(), 1u);
        const twtools::SampleMark& mark = m.files[0].extras.marks[0];
        EXPECT_DOUBLE_EQ(mark.atX, c.atX);
        EXPECT_DOUBLE_EQ(mark.atY, c.atY);
        EXPECT_DOUBLE_EQ(mark.turn, c.turn);
        EXPECT_EQ(mark.label, c.label);
    }
}

TEST(SampleManifest, APatchNamesItsPictureAndASourcePicture) {
    const SampleManifest m = Parse(
        "patch data/a/bg.png 10 20 30 40 data/a/Cup.png -2 3 8 9\n"
        "picture a.pak data/a/cup.png 40 40 object png\n"
        "picture a.pak data/a/bg.png 200 100 background png\n");
    ASSERT_EQ(m.files[1].extras.patches.size(), 1u);
    const twtools::SamplePatch& p = m.files[1].extras.patches[0];
    EXPECT_EQ(std::vector<int>({p.x, p.y, p.width, p.height, p.sourceX, p.sourceY, p.sourceWidth, p.sourceHeight}),
              (std::vector<int>{10, 20, 30, 40, -2, 3, 8, 9}));
    EXPECT_EQ(p.source, "data/a/Cup.png");
    EXPECT_EQ(p.alpha, 1.0);
    const SampleManifest faint = Parse(
        "picture a.pak data/a/bg.png 200 100 background png\n"
        "patch data/a/bg.png 10 20 30 40 data/a/bg.png 0 0 8 9 alpha=0.25\n");
    ASSERT_EQ(faint.files[0].extras.patches.size(), 1u);
    EXPECT_EQ(faint.files[0].extras.patches[0].alpha, 0.25);
    SampleManifest out;
    std::string error;
    EXPECT_FALSE(twtools::ParseSampleManifest("picture a.pak data/a/bg.png 20 10 background png\n"
                                              "patch data/a/bg.png 1 2 3 4 data/a/none.png 1 2 3 4\n",
                                              "m.txt", out, error));
    EXPECT_EQ(error, "m.txt:2: no picture \"data/a/none.png\" to patch from");
    EXPECT_FALSE(twtools::ParseSampleManifest("patch data/a/bg.png 1 2 3 data/a/bg.png 1 2 3 4\n", "m.txt", out, error));
    EXPECT_NE(error.find("expected patch"), std::string::npos) << error;
}

TEST(SampleManifest, TextFromKeyCapitalisesTheFirstLetterOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"blue perfume", "Blue perfume"}, {"Key", "Key"}, {"x", "X"}, {"3 coins", "3 coins"}, {"", ""}};
    for (const auto& [key, text] : cases) EXPECT_EQ(twtools::SampleTextFromKey(key), text) << key;
}

TEST(SampleManifest, BadLinesAreRefusedWithFileLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"bitmap - a.png 1 1 object png", "m.txt:1: unknown kind \"bitmap\""},
        {"# c\npicture - a.png 10 10 object", "m.txt:2: expected picture <archive>"},
        {"picture - a.png 0 10 object png", "m.txt:1: picture sides must be 1..8192"},
        {"picture - a.png 10 9000 object png", "m.txt:1: picture sides must be 1..8192"},
        {"picture - a.png 1x 10 object png", "m.txt:1: picture sides"},
        {"picture - a.png 10 10 shiny png", "m.txt:1: unknown picture style \"shiny\""},
        {"picture - a.png 10 10 object gif", "m.txt:1: picture format must be png or jpg"},
        {"picture - a.jpg 10 10 object jpg", "m.txt:1: a jpg keeps no transparency"},
        {"picture - a.jpg 10 10 frame jpg", "m.txt:1: a jpg keeps no transparency"},
        {"picture - a.jpg 10 10 glow jpg", "m.txt:1: a jpg keeps no transparency"},
        {"picture - a.png 10 10 frame png window=1,5,2,6", "m.txt:1: the window must lie inside the picture"},
        {"picture - a.png 10 10 frame png window=1,1,2", "m.txt:1: expected window=<x>,<y>,<w>,<h>"},
        {"picture - a.png 10 10 frame png window=1,1,0,2", "m.txt:1: the window must lie inside the picture"},
        {"picture - a.png 10 10 frame png hole=1,1,2,2", "m.txt:1: expected pad=... or a frame's window"},
        {"sound - a.ogg music 2", "m.txt:1: unknown sound kind \"music\""},
        {"sound - a.ogg effect 0", "m.txt:1: sound seconds"},
        {"sound - a.ogg effect 61", "m.txt:1: sound seconds"},
        {"sound - a.ogg effect", "m.txt:1: expected sound"},
        {"sound - a.ogg effect 1 step=15", "m.txt:1: only an effect takes step=<0-14>, found \"step=15\""},
        {"sound - a.ogg effect 1 note=2", "m.txt:1: only an effect takes step="},
        {"sound - a.ogg score 1 step=2", "m.txt:1: only an effect takes step="},
        {"  key=value", "m.txt:1: an indented key line belongs under a text line"},
        {"font - f.pak\n  key", "m.txt:2: an indented key line belongs under a text line"},
        {"text - t.txt\n  =value", "m.txt:2: a text key must not be empty"},
        {"text - t.txt\n# none\ntext - u.txt\n  a", "m.txt:1: text table t.txt has no key lines"},
        {"text - t.txt\n  a\n  a=b", "m.txt:3: key \"a\" twice in t.txt"},
        {"text - t.txt\n  Done\n  done", "m.txt:3: key \"done\" twice in t.txt"},
        {"text - t.txt\n  a\nraw - x bytes 1\ntext - T.TXT\n  A", "m.txt:5: key \"A\" twice in t.txt"},
        {"raw - a.txt base64 xx", "m.txt:1: raw content must be bytes or units"},
        {"raw - a.txt bytes a\\qb", "m.txt:1: bad escape in raw content"},
        {"raw - a.txt bytes a\\", "m.txt:1: bad escape in raw content"},
        {"archive -", "m.txt:1: archive needs the archive's path"},
        {"archive a.pak mode=256", "m.txt:1: expected mode=0..255 or key=0..255, found \"mode=256\""},
        {"archive a.pak level=3", "m.txt:1: expected mode=0..255 or key=0..255"},
        {"raw - ../up.txt bytes x", "m.txt:1: path \"../up.txt\" must stay inside the output folder"},
        {"raw - /etc/x bytes x", "m.txt:1: path \"/etc/x\" must stay inside the output folder"},
        {"raw /tmp/a.pak x bytes x", "m.txt:1: archive \"/tmp/a.pak\" must stay inside"},
        {"raw a.pak d/abcdefghijklmnopqrstuvwxyz1234.txt bytes x", "m.txt:1: entry name \"abcdefghijklmnopqrstuvwxyz1234.txt\" must be 1..29 bytes"},
        {"raw a.pak d/ bytes x", "m.txt:1: entry name \"\" must be 1..29"},
        // An archive holds files by base name, in any letter case.
        {"raw a.pak d/x.txt bytes 1\nraw a.pak e/X.TXT bytes 2", "m.txt:2: \"e/X.TXT\" is already made at m.txt:1"},
        {"raw - d/x.txt bytes 1\nraw - d/x.txt bytes 2", "m.txt:2: \"d/x.txt\" is already made at m.txt:1"},
        {"archive data/a.pak\nraw - data/a.pak bytes 1", "m.txt:2: \"data/a.pak\" is an archive"},
        {"raw - data/a.pak bytes 1\nraw data/A.pak x.txt bytes 2", "m.txt:2: \"data/A.pak\" is a loose file made at m.txt:1"},
        {"raw - data/a.pak bytes 1\narchive data/a.pak", "m.txt:2: \"data/a.pak\" is a loose file made at m.txt:1"},
        {"fit a.png 10 10", "m.txt:1: no picture \"a.png\" to fit"},
        {"picture - a.jpg 10 10 background jpg\nmark a.jpg 1 1 4 4 x", "m.txt:2: a jpg keeps no transparency"},
        {"picture - a.png 10 10 object png\nfit a.png 10 10 pad=5,0,5", "m.txt:2: expected pad=<left>"},
        {"picture - a.png 10 10 object png\nfit a.png 10 10 pad=5,0,5,0", "m.txt:1: the padding of a.png leaves nothing"},
        {"picture - a.png 10 10 object png pad=0,6,0,4", "m.txt:1: the padding of a.png leaves nothing"},
        {"picture - a.png 10 10 frame png window=2,2,9,2", "m.txt:1: the window must lie inside the picture"},
        {"picture - a.png 10 10 object png window=2,2,4,4", "m.txt:1: expected pad=... or a frame's window"},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 4 4", "m.txt:2: expected mark <path>"},
        {"picture - a.png 10 10 object png\nclear a.png 1 1 0 4", "m.txt:2: a clear's place and size"},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 0 4 x", "m.txt:2: a mark's place and size"},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 4 4 turn=1x to", "m.txt:2: expected turn=<degrees"},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 4 4 turn=30", "m.txt:2: expected mark <path>"},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 4 4 unlabelled to", "m.txt:2: an unlabelled mark takes no label, found \"unlabelled to\""},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 4 4 turn=30 unlabelled x", "m.txt:2: an unlabelled mark takes no label"},
        {"picture - a.png 10 10 object png\nwrite a.png 1 1 4 4", "m.txt:2: expected write <path>"},
        {"picture - a.png 10 10 object png\nwrite a.png 1 1 4 4 bare", "m.txt:2: expected write <path>"},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 4 4 at=0.5 x", "m.txt:2: expected at=<across"},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 4 4 at=0,1.5 x", "m.txt:2: expected at=<across"},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 4 4 at=0,1,1 x", "m.txt:2: expected at=<across"},
        {"picture - a.png 10 10 object png\nmark a.png 1 1 4 4 at=0,1", "m.txt:2: expected mark <path>"},
        {"picture - a.png 10 10 object png\nwrite a.png -1 1 4 4 +2", "m.txt:2: a writing's place"},
        {"write a.png 1 1 4 4 +2", "m.txt:1: no picture \"a.png\" to write"},
        {"picture - a.png 10 10 object png\nshape a.png 1 1 4", "m.txt:2: expected shape <path>"},
        {"picture - a.png 10 10 object png\nshape a.png 1 1 0 4", "m.txt:2: a shape's place and size"},
        {"picture - a.png 10 10 object png\nshape a.png 10 1 4 4", "m.txt:2: the shape box 10,1 4x4 lies outside a.png"},
        {"picture - a.png 10 10 object png\nshape a.png -4 2 4 4", "m.txt:2: the shape box -4,2 4x4 lies outside a.png"},
        {"picture - a.png 20 20 object png\nshape a.png 12 0 4 4\nfit a.png 10 10", "m.txt:2: the shape box 12,0 4x4 lies outside a.png"},
        {"shape a.png 1 1 4 4", "m.txt:1: no picture \"a.png\" to shape"},
        {"picture - a.png 10 10 object png\npatch a.png 1 1 4 4 a.png 0 0 4 4 alpha=0", "m.txt:2: expected alpha=<above 0, at most 1>"},
        {"picture - a.png 10 10 object png\npatch a.png 1 1 4 4 a.png 0 0 4 4 alpha=1.5", "m.txt:2: expected alpha=<above 0, at most 1>"},
        {"picture - a.png 10 10 object png\npatch a.png 1 1 4 4 a.png 0 0 4 4 alpha=", "m.txt:2: expected alpha=<above 0, at most 1>"},
        {"picture - a.png 10 10 object png\npatch a.png 1 1 4 4 a.png 0 0 4 4 half", "m.txt:2: expected alpha=<above 0, at most 1>"},
        {"picture - a.jpg 10 10 background jpg\nshape a.jpg 1 1 4 4", "m.txt:2: a jpg keeps no transparency"},
        {"picture - a.png 10 10 object png\nlabel a.png", "m.txt:2: expected label <path> <text>"},
        {"picture - a.png 10 10 object png\nlabel a.png   # none", "m.txt:2: expected label <path> <text>"},
        {"label a.png A", "m.txt:1: no picture \"a.png\" to label"},
        {"picture - a.png 10 10 object png\nlabel a.png A\nlabel A.PNG B", "m.txt:3: \"A.PNG\" is labelled twice"},
        {"picture a.pak a.png 10 10 object png\npicture b.pak A.png 10 10 object png\nfit a.png 4 4",
         "m.txt:3: \"a.png\" is a picture in two archives"},
    };
    for (const Case& c : cases) {
        SampleManifest m;
        std::string error;
        EXPECT_FALSE(twtools::ParseSampleManifest(c.text, "m.txt", m, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << error;
    }
    // The same base name in two archives, or on the disk and in an archive, is fine.
    EXPECT_EQ(Parse("raw a.pak d/x.txt bytes 1\nraw b.pak d/x.txt bytes 2\nraw - d/x.txt bytes 3").files.size(), 3u);
}

// What a play-through found missing becomes the manifest lines its failure message offers.
TEST(SampleManifest, MissingRequestsBecomeDraftLinesToAdd) {
    EXPECT_EQ(twtools::SuggestSampleManifestLines({}), "");
    const std::vector<twtools::SampleRequest> requests = {
        {"archive", "", "data/pak/room.pak", ""},
        // Asked on the disk while its folder's archive was missing too: it goes into that archive.
        {"picture", "", "data/room/sky.jpg", ""},
        {"picture", "data/pak/ui.pak", "data/ui/lamp.png", ""},
        {"picture", "", "data/other/cup.png", ""},
        {"sound", "", "data/sounds/environments/ambience9.ogg", ""},
        {"sound", "data/pak/score.pak", "data/sounds/score/theme.ogg", ""},
        {"sound", "data/pak/sfx.pak", "data/sounds/sfx/click9.ogg", ""},
        {"text key", "", "hint", "data/Text/ui.txt"},
        {"text key", "", "blue perfume", "data/Text/itemNames.txt"},
        // A missing table's own file comes with its keys, from the archive it was asked in.
        {"file", "data/pak/words.pak", "data/Text/itemNames.txt", ""},
        {"file", "", "data/misc/route09", ""},
    };
    EXPECT_EQ(twtools::SuggestSampleManifestLines(requests),
              "archive data/pak/room.pak\n"
              "picture data/pak/room.pak data/room/sky.jpg 512 512 background jpg\n"
              "picture data/pak/ui.pak data/ui/lamp.png 64 64 object png\n"
              "picture - data/other/cup.png 64 64 object png\n"
              "sound - data/sounds/environments/ambience9.ogg ambience 4\n"
              "sound data/pak/score.pak data/sounds/score/theme.ogg score 6\n"
              "sound data/pak/sfx.pak data/sounds/sfx/click9.ogg effect 0.4\n"
              "raw - data/misc/route09 units <content>\n"
              "text data/pak/words.pak data/Text/itemNames.txt\n"
              "  blue perfume\n"
              "text data/pak/text.pak data/Text/ui.txt\n"
              "  hint\n");
    // The drafts parse once the person has written the raw content.
    SampleManifest m;
    std::string error;
    std::string drafts = twtools::SuggestSampleManifestLines(requests);
    drafts.replace(drafts.find("<content>"), 9, "0;0;\\n");
    EXPECT_TRUE(twtools::ParseSampleManifest(drafts, "drafts.txt", m, error)) << error;
}

TEST(SampleManifest, MissingManifestFileIsAnError) {
    SampleManifest m;
    std::string error;
    EXPECT_FALSE(twtools::LoadSampleManifest("/nonexistent/manifest.txt", m, error));
    EXPECT_EQ(error, "/nonexistent/manifest.txt: cannot read the manifest");
}

// The names of the set's pictures that are no word a player knows the thing by: the trailing
// letter that tells the picture to click from the one found ("key0c", "whitestickc" beside
// "whitestick.png"), whatever the picture reads; and, with numberedToo, a name with a number in it
// that the picture reads as it is (a plain number, "3", is what a picture shows).
std::set<std::string> PictureFileNamesNoPlayerKnows(const SampleManifest& m, bool numberedToo) {
    std::set<std::string> paths, names;
    for (const twtools::SampleFile& f : m.files)
        if (f.kind == eSampleKind::Picture) paths.insert(fs::path(f.path).replace_extension().string());
    for (const twtools::SampleFile& f : m.files) {
        if (f.kind != eSampleKind::Picture) continue;
        const std::string stem = fs::path(f.path).replace_extension().string();
        std::string name = fs::path(f.path).stem().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool readsItsName = !f.extras.unlabelled && f.extras.label.empty();
        const bool numbered = std::any_of(name.begin(), name.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) &&
                              std::any_of(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '_'; });
        const std::string bare = stem.substr(0, stem.size() - 1);
        const bool clickedOne = name.size() > 1 && name.back() == 'c' && (paths.count(bare) || paths.count(bare + "u"));
        if ((numberedToo && numbered && readsItsName) || clickedOne) names.insert(name);
    }
    return names;
}

// A tip names what it asks a player to click as its picture reads on the screen, never by a
// picture's file name; a task line likewise, though a task may name numbered pieces ("star0 to
// star10"), which their pictures read so.
TEST(SampleManifest, NoTipOrTaskLineNamesAThingByItsPicturesFileName) {
    SampleManifest m;
    std::string error;
    ASSERT_TRUE(twtools::LoadSampleManifest(kStarterManifest, m, error)) << error;
    const std::set<std::string> tipNames = PictureFileNamesNoPlayerKnows(m, true);
    const std::set<std::string> taskNames = PictureFileNamesNoPlayerKnows(m, false);
    ASSERT_TRUE(taskNames.count("capbookc")) << "the book's file name, once in a task, is the rule's own case";
    std::string named;
    for (const twtools::SampleFile& f : m.files) {
        if (f.kind != eSampleKind::Text) continue;
        const bool tips = f.path.ends_with("/dialogs.txt");
        if (!tips && !f.path.ends_with("/tasks.txt")) continue;
        const std::set<std::string>& fileNames = tips ? tipNames : taskNames;
        for (const twtools::SampleKey& k : f.keys) {
            std::string word;
            for (const char c : k.value + " ") {
                if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                    word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    continue;
                }
                if (fileNames.count(word)) named += k.key + ": " + word + "\n";
                word.clear();
            }
        }
    }
    EXPECT_EQ(named, "") << "tips and tasks that name a picture by its file's name; name it as its picture reads (a label line)";
}

// ---------------------------------------------------------------------------------------------
// Writer

const char* const kSmallSet =
    "archive data/pak/pics.pak mode=2 key=33\n"
    "picture data/pak/pics.pak data/room/sky.jpg 128 64 background jpg\n"
    "picture data/pak/pics.pak data/room/lamp.png 32 16 object png\n"
    "sound data/pak/pics.pak data/room/bell.ogg effect 0.3\n"
    "sound - data/sound/theme.ogg score 1\n"
    "text data/pak/text.pak data/Text/itemNames.txt\n"
    "  blue perfume\n"
    "  hint=Look^here\n"
    "raw - data/misc/route units a;b;\\n\n"
    "raw data/pak/pics.pak data/room/notes.bin bytes AB\n"
    "font - data/pak/fonts.pak\n";

// Every file under a folder with its bytes, by path relative to it.
std::map<std::string, std::vector<uint8_t>> ReadTree(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(twtools::ReadBytes(e.path().string(), bytes));
        files[fs::relative(e.path(), root).generic_string()] = bytes;
    }
    return files;
}

class SampleDataSetTest : public twtest::CleanProcessTest {
protected:
    void SetUp() override {
        twtest::CleanProcessTest::SetUp();
        m_dir = twtest::FreshTestFolder("sample_data_set");
    }
    void Write(const std::string& text, const fs::path& out) {
        const SampleManifest m = Parse(text);
        std::string error;
        ASSERT_TRUE(twtools::WriteSampleDataSet(m, out.string(), error)) << error;
    }
    std::wstring W(const fs::path& p) const { return platform::Utf8ToWide(p.string()); }
    fs::path m_dir;
};

TEST_F(SampleDataSetTest, WritesOnlyTheArchivesAndLooseFiles) {
    ASSERT_NO_FATAL_FAILURE(Write(kSmallSet, m_dir));
    std::vector<std::string> names;
    for (const auto& [name, bytes] : ReadTree(m_dir)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"data/misc/route", "data/pak/fonts.pak", "data/pak/pics.pak",
                                               "data/pak/text.pak", "data/sound/theme.ogg"}));
}

TEST_F(SampleDataSetTest, SameManifestGivesTheSameBytes) {
    ASSERT_NO_FATAL_FAILURE(Write(kSmallSet, m_dir / "one"));
    ASSERT_NO_FATAL_FAILURE(Write(kSmallSet, m_dir / "two"));
    const auto one = ReadTree(m_dir / "one");
    EXPECT_FALSE(one.empty());
    EXPECT_TRUE(one == ReadTree(m_dir / "two"));
}

TEST_F(SampleDataSetTest, FilesOpenWithTheGamesReaders) {
    twtest::cHeadlessScreen screen;
    ASSERT_TRUE(screen.Open());
    ASSERT_NO_FATAL_FAILURE(Write(kSmallSet, m_dir));
    const std::wstring pics = W(m_dir / "data/pak/pics.pak");
    ASSERT_TRUE(g_pakFileManager.AddPAK(pics.c_str()));  // mode 2, key 33
    ASSERT_TRUE(g_pakFileManager.SelectPAK(pics.c_str()));

    // Pictures at their size (the game's textures round sides up to powers of two, so these are),
    // looked up by the path the game asks for.
    const struct {
        const wchar_t* path;
        float width;
        float height;
    } pictures[] = {{L"data/room/sky.jpg", 128, 64}, {L"data/room/lamp.png", 32, 16}};
    for (const auto& p : pictures) {
        cTexture texture;
        texture.Load(p.path, cTexture::FORMAT_A8R8G8B8, false);
        ASSERT_NE(texture.GetD3DTexture(), nullptr) << platform::WideToUtf8(p.path);
        const D3DXVECTOR2 size = texture.GetPixelSize();
        EXPECT_EQ(size.x, p.width);
        EXPECT_EQ(size.y, p.height);
    }

    // The effect decodes to about its length; raw bytes stay as given.
    ASSERT_GT(g_pakFileManager.ExtractForPath(L"data/room/bell.ogg"), 0u);
    platform::snd::EncodedSource source;
    source.data = g_pakFileManager.GetCurrentPAK()->GetFileData();
    source.size = g_pakFileManager.GetCurrentPAK()->GetFileSize();
    platform::snd::PcmData pcm;
    int rate = 0;
    ASSERT_TRUE(platform::snd::DecodeOggWhole(source, &pcm, &rate));
    EXPECT_NEAR(double(pcm.bytes.size()) / 2.0 / pcm.channels / pcm.rate, 0.3, 0.05);
    ASSERT_EQ(g_pakFileManager.ExtractForPath(L"data/room/notes.bin"), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_pakFileManager.GetCurrentPAK()->GetFileData()), 2), "AB");
    g_pakFileManager.GetCurrentPAK()->FreeFileData();

    // The loose score decodes from the disk.
    platform::snd::EncodedSource loose;
    loose.path = (m_dir / "data/sound/theme.ogg").string();
    ASSERT_TRUE(platform::snd::DecodeOggWhole(loose, &pcm, &rate));

    // The text table, its keys with given and generated values.
    const std::wstring text = W(m_dir / "data/pak/text.pak");
    ASSERT_TRUE(g_pakFileManager.AddPAK(text.c_str()));
    ASSERT_TRUE(g_pakFileManager.SelectPAK(text.c_str()));
    cStringTable table;
    ASSERT_TRUE(table.LoadWithBreaks(L"data/Text/itemNames.txt", L'^'));
    ASSERT_NE(table.Find(L"blue perfume"), nullptr);
    EXPECT_STREQ(table.Find(L"blue perfume"), L"Blue perfume");
    ASSERT_NE(table.Find(L"hint"), nullptr);
    EXPECT_STREQ(table.Find(L"hint"), L"Look\nhere");
    g_pakFileManager.SelectPAK(nullptr);

    // The loose 16-bit file, through the game's file reader.
    cFileReader reader;
    ASSERT_TRUE(reader.Load(W(m_dir / "data/misc/route").c_str(), CIPHER_NONE));
    std::string units;
    for (uint16_t u = 0; reader.GetChar(u);) units += char(u);
    EXPECT_EQ(units, "a;b;\n");
    screen.Close();
}

// An effect given its step sounds that note of the scale: five steps up is an octave, twice the
// crossings of the tone's zero line; without a step the note follows the name.
TEST_F(SampleDataSetTest, AnEffectsStepChoosesItsNote) {
    const SampleManifest m = Parse("sound - low.ogg effect 0.4 step=0\n"
                                   "sound - high.ogg effect 0.4 step=5\n"
                                   "sound - named.ogg effect 0.4\n");
    ASSERT_EQ(m.files.size(), 3u);
    EXPECT_EQ(m.files[0].step, 0);
    EXPECT_EQ(m.files[2].step, -1);
    std::string error;
    ASSERT_TRUE(twtools::WriteSampleDataSet(m, m_dir.string(), error)) << error;
    auto crossings = [&](const char* name) {
        platform::snd::EncodedSource source;
        source.path = (m_dir / name).string();
        platform::snd::PcmData pcm;
        int rate = 0;
        EXPECT_TRUE(platform::snd::DecodeOggWhole(source, &pcm, &rate)) << name;
        const auto* samples = reinterpret_cast<const int16_t*>(pcm.bytes.data());
        int n = 0;
        for (size_t i = 1; i < pcm.bytes.size() / 2; ++i) n += (samples[i - 1] < 0) != (samples[i] < 0);
        return n;
    };
    const int low = crossings("low.ogg");
    EXPECT_GT(low, 0);
    EXPECT_NEAR(crossings("high.ogg"), 2 * low, low / 10);
}

TEST_F(SampleDataSetTest, FontFileRegistersItsFace) {
    ASSERT_NO_FATAL_FAILURE(Write(kSmallSet, m_dir));
    const std::wstring font = W(m_dir / "data/PAK/fonts.pak");  // the game's spelling; the folder is "pak"
    ASSERT_GT(AddFontResourceW(font.c_str()), 0);
    const std::string file = platform::FontFileForFace(L"DejaVu Sans");
    RemoveFontResourceW(font.c_str());
    EXPECT_EQ(fs::path(file).filename(), "fonts.pak");
}

TEST_F(SampleDataSetTest, UnwritableFolderIsAnError) {
    ASSERT_TRUE(twtools::WriteBytes((m_dir / "data").string(), {1}));  // a file where a folder must go
    const SampleManifest m = Parse("raw - data/x.txt bytes 1\n");
    std::string error;
    EXPECT_FALSE(twtools::WriteSampleDataSet(m, m_dir.string(), error));
    EXPECT_EQ(error, "cannot write " + (m_dir / "data/x.txt").string());
}

// A mark's label that would be drawn cut by the picture's edge or under a patch is refused, naming
// the picture and the mark, rather than made unreadable without notice.
TEST_F(SampleDataSetTest, AMarkWhoseLabelHasNoClearPlaceIsAnError) {
    const std::string pictures = "picture - a.png 64 64 background png\npicture - b.png 64 64 background png\n";
    const std::string under = "patch a.png 0 0 64 64 b.png 0 0 64 64\n";
    for (const std::string& lines : {"mark a.png 4 4 40 20 door\n" + under, "mark a.png 4 4 40 20 turn=10 door\n" + under,
                                     std::string("mark a.png -20 20 60 24 turn=5 door\n")}) {
        const SampleManifest m = Parse(pictures + lines);
        std::string error;
        EXPECT_FALSE(twtools::WriteSampleDataSet(m, m_dir.string(), error)) << lines;
        EXPECT_EQ(error, "the label of mark \"door\" has no place wholly in a.png and off its patches and the marks over it") << lines;
    }
}

// ---------------------------------------------------------------------------------------------
// The checked-in manifests

// Every file of the whole set, made from the checked-in manifests, opens with the game's own
// reader from where the game looks for it, from archives of both scramble modes: pictures as
// textures of their listed size, sounds as OGG, text tables with every listed key, raw files
// through the file reader.
TEST_F(SampleDataSetTest, EveryFileOfTheCheckedInSetOpensWithTheGamesReaders) {
    twtest::cHeadlessScreen screen;
    ASSERT_TRUE(screen.Open());
    SampleManifest m;
    std::string error;
    ASSERT_TRUE(twtools::LoadSampleManifest(kStarterManifest, m, error)) << error;
    ASSERT_TRUE(twtools::WriteSampleDataSet(m, m_dir.string(), error)) << error;
    // The game reads archives of both scramble modes (1 subtracts the key, any other adds it).
    std::set<bool> subtracting;
    for (const twtools::SampleArchive& a : m.archives) subtracting.insert(a.mode == 1);
    EXPECT_EQ(subtracting.size(), 2u) << "the set's archives use one scramble mode only";
    for (const twtools::SampleArchive& a : m.archives) ASSERT_TRUE(g_pakFileManager.AddPAK(W(m_dir / a.path).c_str())) << a.path;

    for (const twtools::SampleFile& f : m.files) {
        SCOPED_TRACE(f.source + ":" + std::to_string(f.line) + " " + f.path);
        const std::wstring path = platform::Utf8ToWide(f.path);
        // Loose files are read from the working folder, as the game reads them.
        const std::wstring where = f.archive.empty() ? W(m_dir / f.path) : path;
        ASSERT_TRUE(g_pakFileManager.SelectPAK(f.archive.empty() ? nullptr : W(m_dir / f.archive).c_str()));
        switch (f.kind) {
            case eSampleKind::Picture: {
                cTexture texture;
                texture.Load(where.c_str(), cTexture::FORMAT_A8R8G8B8, false);
                ASSERT_NE(texture.GetD3DTexture(), nullptr);
                // Sides are powers of two, or the engine would stretch the picture.
                const D3DXVECTOR2 size = texture.GetPixelSize();
                EXPECT_EQ(size.x, float(f.width));
                EXPECT_EQ(size.y, float(f.height));
                break;
            }
            case eSampleKind::Sound: {
                platform::snd::EncodedSource source;
                if (f.archive.empty()) {
                    source.path = (m_dir / f.path).string();
                } else {
                    ASSERT_GT(g_pakFileManager.ExtractForPath(path.c_str()), 0u);
                    source.data = g_pakFileManager.GetCurrentPAK()->GetFileData();
                    source.size = g_pakFileManager.GetCurrentPAK()->GetFileSize();
                }
                platform::snd::PcmData pcm;
                int rate = 0;
                EXPECT_TRUE(platform::snd::DecodeOggWhole(source, &pcm, &rate));
                if (!f.archive.empty()) g_pakFileManager.GetCurrentPAK()->FreeFileData();
                break;
            }
            case eSampleKind::Text: {
                cStringTable table;
                ASSERT_TRUE(table.LoadWithBreaks(where.c_str(), L'^'));
                for (const twtools::SampleKey& k : f.keys)
                    EXPECT_NE(table.Find(platform::Utf8ToWide(k.key.c_str()).c_str()), nullptr) << k.key;
                break;
            }
            case eSampleKind::Raw: {
                cFileReader reader;
                EXPECT_TRUE(reader.Load(where.c_str(), CIPHER_NONE));
                break;
            }
            case eSampleKind::Font: break;  // registered by the program's start, below
        }
    }
    g_pakFileManager.SelectPAK(nullptr);
    screen.Close();
}

// The pointer's picture, drawn over everything with its top-left corner at the pointer's point, is an
// arrow with its tip there: it reads as no word, and nothing of it lies beyond the arrow's side of
// the line from the tip down to the right, so it leaves what it points at in sight (a labelled box
// there hid the label of the button under the pointer).
TEST(SampleCheckedInSet, ThePointerIsAnArrowFromItsTipWithoutAWord) {
    SampleManifest m;
    std::string error;
    ASSERT_TRUE(twtools::LoadSampleManifest(kStarterManifest, m, error)) << error;
    const auto file = std::find_if(m.files.begin(), m.files.end(),
                                   [](const twtools::SampleFile& f) { return f.path == "data/common/cursor_idle.png"; });
    ASSERT_NE(file, m.files.end());
    const twtools::SamplePixels pointer =
        twtools::MakeSamplePicture(file->path, file->width, file->height, file->style, file->extras);
    ASSERT_GT(pointer.width, 0);
    const twtest::PictureText says = twtest::ReadPictureText(pointer);
    EXPECT_TRUE(says.labels.empty() && says.marks.empty()) << says.Describe();
    auto opaque = [&](int x, int y) { return (pointer.At(x, y) >> 24) >= 0x80; };
    EXPECT_TRUE(opaque(0, 0)) << "no tip at the pointer's point";
    // The arrow's side: at most a few pixels right of the diagonal from the tip.
    constexpr int kBeyond = 4;
    std::string beyond;
    for (int y = 0; y < pointer.height; ++y)
        for (int x = y + kBeyond + 1; x < pointer.width; ++x)
            if (opaque(x, y)) {
                beyond += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                break;
            }
    EXPECT_EQ(beyond, "") << "rows with opaque pixels right of the arrow";
}

// A picture of the checked-in set and every text it reads, from the top down.
struct PictureReads {
    const char* path;
    std::vector<std::string> reads;
};

// Each picture, made from the checked-in manifests, reads exactly its texts.
void ExpectPicturesRead(const std::vector<PictureReads>& pictures) {
    SampleManifest m;
    std::string error;
    ASSERT_TRUE(twtools::LoadSampleManifest(kStarterManifest, m, error)) << error;
    for (const PictureReads& picture : pictures) {
        SCOPED_TRACE(picture.path);
        const auto file = std::find_if(m.files.begin(), m.files.end(), [&](const twtools::SampleFile& f) { return f.path == picture.path; });
        ASSERT_NE(file, m.files.end());
        const twtools::SamplePixels p = twtools::MakeSamplePicture(file->path, file->width, file->height, file->style, file->extras);
        const twtest::PictureText says = twtest::ReadPictureText(p);
        EXPECT_EQ(says.Texts(), picture.reads) << says.Describe();
    }
}

// A close-up's background shows its label large across the close-up, read as its title: it names
// what was opened in plain words, or says nothing where the water over it would cut it.
TEST(SampleCheckedInSet, CloseUpsAreTitledInPlainWords) {
    ExpectPicturesRead({
        {"data/chapter1/game2/barrel.png", {}},
        {"data/chapter1/game2/barrel0water.png", {"Water"}},
        {"data/chapter1/game4/sack_wheat.png", {"Sack"}},
        {"data/chapter1/game4/chest0_bg.png", {"Chest"}},
        {"data/chapter1/game4/chest1_bg.png", {"Chest"}},
        {"data/chapter1/game4/chest2_bg.png", {"Chest"}},
        {"data/chapter1/game4/opened_door.png", {"Door"}},
        {"data/chapter1/game5/openeddoor.png", {"Door"}},
    });
}

// A button reads as what a click on it does, in each of its looks, not as its picture's file name.
TEST(SampleCheckedInSet, ButtonsReadAsWhatTheyDo) {
    ExpectPicturesRead({
        {"data/mainmenu/play0.png", {"Play"}},           {"data/mainmenu/options1.png", {"Options"}},
        {"data/mainmenu/quit2.png", {"Quit"}},           {"data/mainmenu/startover0.png", {"Start over"}},
        {"data/mainmenu/yes0.png", {"Yes"}},             {"data/mainmenu/no1.png", {"No"}},
        {"data/mainmenu/relaxed0.png", {"Relaxed"}},     {"data/mainmenu/survivor2.png", {"Survivor"}},
        {"data/ui/skipstory0.png", {"Skip"}},            {"data/ui/hintfound.png", {"extra hint"}},
    });
}

// Small pieces whose file names are not their list names (a button's parts, a wheat ear) read their
// list names whole, in the small font if need be, not their file names cut into lines.
TEST(SampleCheckedInSet, SmallPiecesReadTheirListNames) {
    ExpectPicturesRead({
        {"data/chapter5/game4/sbutton0.png", {"button"}},
        {"data/chapter5/game4/sbutton2c.png", {"button"}},
        {"data/chapter5/game2/we.png", {"wheat ear"}},
        {"data/chapter5/game2/lp.png", {"lollipop"}},
    });
}

// What a player clicks says what it does, and what a list names reads by the list's word: a tip's
// close button, the way back from a level or the shipyard, the trap cave's floor button and hand
// print; the shipyard's material piles and the next chapter's dog and ropes, which take no click,
// read as what they show. A peg of the four-disk door reads its turns and the mark where a click
// takes it back, and no file name round those (its ends read as stray letters beside the turns).
TEST(SampleCheckedInSet, WhatAPlayerClicksOrFindsReadsAsItIsCalled) {
    ExpectPicturesRead({
        {"data/mainmenu/back0.png", {"Close"}},
        {"data/mainmenu/back1.png", {"Close"}},
        {"data/mainmenu/back2.png", {"Close"}},
        {"data/mainmenu/travelback0.png", {"back"}},
        {"data/shipyard/updateMaterials0.png", {"materials"}},
        {"data/shipyard/updateMaterials1.png", {"materials"}},
        {"data/shipyard/dognc.png", {"dog"}},
        {"data/shipyard/ropesnc.png", {"ropes"}},
        {"data/chapter2/game4/button1idle.png", {"click", "floor button"}},
        {"data/chapter2/game4/button1click.png", {"floor button"}},
        {"data/chapter2/game4/armprint.png", {"hand print"}},
        {"data/chapter2/game3/trigger2.png", {"click", "-3"}},
    });
}

// The pegs of the four-disk door: the turns written across each leave no ends of a name showing on
// either side of them (the reader takes such ends for no word; a player reads "t -3 2"). Each
// picture is the one made without a name.
TEST(SampleCheckedInSet, APegShowsNoEndsOfANameBesideItsTurns) {
    SampleManifest m;
    std::string error;
    ASSERT_TRUE(twtools::LoadSampleManifest(kStarterManifest, m, error)) << error;
    int pegs = 0;
    for (const twtools::SampleFile& f : m.files) {
        if (!f.path.starts_with("data/chapter2/game3/trigger")) continue;
        SCOPED_TRACE(f.path);
        ++pegs;
        twtools::PictureExtras nameless = f.extras;
        nameless.unlabelled = true;
        EXPECT_TRUE(twtools::MakeSamplePicture(f.path, f.width, f.height, f.style, f.extras).argb ==
                    twtools::MakeSamplePicture(f.path, f.width, f.height, f.style, nameless).argb);
    }
    EXPECT_EQ(pegs, 5);
}

// A count line of one names a piece only where the count line of two names pieces ("2 eye pieces",
// "1 eye piece"): two whole things, one found, leave one thing, not a piece of one ("2 daisies" went
// on as "1 daisy piece").
TEST(SampleCheckedInSet, ACountOfOneNamesAPieceOnlyWhereTheCountOfTwoNamesPieces) {
    SampleManifest m;
    std::string error;
    ASSERT_TRUE(twtools::LoadSampleManifest(kStarterManifest, m, error)) << error;
    const auto endsWithOneOf = [](const std::string& line, std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* word) { return line.ends_with(word); });
    };
    std::string unlike;
    int pairs = 0;
    for (const twtools::SampleFile& f : m.files) {
        if (f.kind != eSampleKind::Text || !f.path.ends_with("/multipleItemNames.txt")) continue;
        std::map<std::string, std::string> two, one;
        for (const twtools::SampleKey& k : f.keys) {
            if (k.key.starts_with("2 ")) two[k.key.substr(2)] = k.value;
            if (k.key.starts_with("1 ")) one[k.key.substr(2)] = k.value;
        }
        for (const auto& [thing, line] : one) {
            const auto other = two.find(thing);
            if (other == two.end()) continue;
            ++pairs;
            if (endsWithOneOf(line, {" piece", " part"}) != endsWithOneOf(other->second, {" pieces", " parts"})) unlike += f.path + ": \"" + other->second + "\", \"" + line + "\"\n";
        }
    }
    EXPECT_GT(pairs, 0);
    EXPECT_EQ(unlike, "") << "count lines of one and two that name different things";
}

// An exit's mark says where the exit leads as the scene names texts call that place ("to " and the
// name): a place renamed there is renamed on its marks too (a stale long name squeezed the deck's
// narrow cabin exit into a strip of broken words).
TEST(SampleCheckedInSet, EveryExitMarkNamesAPlaceAsTheSceneNamesCallIt) {
    SampleManifest m;
    std::string error;
    ASSERT_TRUE(twtools::LoadSampleManifest(kStarterManifest, m, error)) << error;
    std::set<std::string> places;
    for (const twtools::SampleFile& f : m.files)
        if (f.kind == twtools::eSampleKind::Text && f.path.ends_with("sceneNames.txt"))
            for (const twtools::SampleKey& k : f.keys)
                if (k.key.starts_with("gamestage")) places.insert(k.value);
    ASSERT_FALSE(places.empty());
    std::string unknown;
    int exits = 0;
    for (const twtools::SampleFile& f : m.files)
        for (const twtools::SampleMark& mark : f.extras.marks)
            if (mark.label.starts_with("to ")) {
                ++exits;
                if (!places.count(mark.label.substr(3))) unknown += f.path + ": \"" + mark.label + "\"\n";
            }
    EXPECT_GT(exits, 0);
    EXPECT_EQ(unknown, "") << "exit marks naming no place of the scene names";
}

// ---------------------------------------------------------------------------------------------
// The program's start

class StarterManifestTest : public twtest::cGameRunner {};

TEST_F(StarterManifestTest, ProgramStartFindsItsSplashAndLoadingPictures) {
    SampleManifest m;
    std::string error;
    ASSERT_TRUE(twtools::LoadSampleManifest(kStarterManifest, m, error)) << error;
    ASSERT_TRUE(twtools::WriteSampleDataSet(m, WorkFolder().string(), error)) << error;
    g_dataRequestLog.Enable();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForEvent(EV_SHOW_LOADING, 600, 0));
    ASSERT_TRUE(Frames(5));

    const std::vector<sDataRequest>& records = g_dataRequestLog.GetRecords();
    for (const wchar_t* path : {L"data/intro/devlogo.png", L"data/intro/logo.png"}) {
        EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const sDataRequest& r) {
            return r.kind == eDataRequest::PICTURE && r.path == path && r.found;
        })) << platform::WideToUtf8(path);
    }
    // Nothing from the data folder is missing up to the loading screen (the per-user files are not
    // the set's, and text keys come with the screens that use them).
    for (const sDataRequest& r : g_dataRequestLog.GetMissing())
        EXPECT_FALSE(r.kind != eDataRequest::TEXT_KEY && r.path.starts_with(L"data/"))
            << platform::WideToUtf8(r.path) << " missing in \"" << platform::WideToUtf8(r.archive) << "\"";
}

}  // namespace
