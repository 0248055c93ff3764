// The scenery reader's own rules on small frames drawn by the real GUI on the headless screen: a
// picture with a label reads upright and unmirrored or not at all; one without is scenery, whose
// outline must look the same drawn either way round; a mark reads whole unless something is drawn
// over part of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "support/ClickAreas.h"
#include "support/SceneryReads.h"
#include "support/ShownPictures.h"
#include "support/cScreenTest.h"
#include "tools/lib/SamplePicture.h"

namespace {

constexpr int kMenu = 900320;
constexpr int kPicture = 1;

// A picture as the sample set makes it: labelled by its name, or without a label and cut to the
// outline its boxes make.
struct SceneryCase {
    const char* name;
    const char* file;
    bool labelled;
    std::vector<twtools::SampleMark> outline;
    bool mirrored;
    const char* found;  // what the reader reports, "" when the picture reads
};

void PrintTo(const SceneryCase& c, std::ostream* os) { *os << c.name; }

// A crown on a trunk, the same either way round; a bar with a post at its left end, not.
twtools::SampleMark Box(int x, int y, int width, int height) { return {x, y, width, height, "", 0.0}; }
const std::vector<twtools::SampleMark> kPalm = {Box(16, 0, 96, 16), Box(0, 16, 128, 48), Box(56, 64, 16, 64)};
const std::vector<twtools::SampleMark> kGallows = {Box(0, 0, 128, 24), Box(0, 24, 24, 104)};

const SceneryCase kCases[] = {
    {"LabelledUpright", "crate.png", true, {}, false, ""},
    {"LabelledMirrored", "crate.png", true, {}, true, "drawn mirrored"},
    {"SymmetricOutlineUpright", "palm.png", false, kPalm, false, ""},
    {"SymmetricOutlineMirrored", "palm.png", false, kPalm, true, ""},
    {"AsymmetricOutlineMirrored", "gallows.png", false, kGallows, true, "unlike its mirror image"},
};

// A screen with one menu shown, and pictures made as the sample set makes them.
class RulesScreen : public twtest::cScreenTest {
protected:
    explicit RulesScreen(const char* folder) : cScreenTest(folder) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        ASSERT_NE(gui->AddMenu(kMenu), nullptr);
        gui->ShowMenu(kMenu, false, false);
    }

    // The picture made as the sample set makes it, written under the test's folder and loaded.
    cTexture* MakePicture(const std::string& file, int width, int height, twtools::ePictureStyle style,
                          const twtools::PictureExtras& extras) {
        const std::string path = "data/rules/" + file;
        const twtools::SamplePixels pixels = twtools::MakeSamplePicture(path, width, height, style, extras);
        const std::vector<uint8_t> png = twtools::EncodePng(pixels);
        EXPECT_FALSE(png.empty());
        std::filesystem::create_directories(m_dir / "data/rules");
        std::ofstream out(m_dir / path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.close();
        if (!m_pictures) m_pictures = std::make_unique<cTextureList>();
        const std::wstring wide(path.begin(), path.end());
        EXPECT_TRUE(m_pictures->Load(wide.c_str(), cTexture::FORMAT_A8R8G8B8));
        return FindTexture(wide.c_str());
    }
};

class SceneryRulesTest : public RulesScreen, public ::testing::WithParamInterface<SceneryCase> {
protected:
    SceneryRulesTest() : RulesScreen("scenery_rules") {}

    // The case's picture: labelled by its name, or without a label and cut to its outline.
    cTexture* MakePicture(const SceneryCase& c) {
        twtools::PictureExtras extras;
        extras.unlabelled = !c.labelled;
        extras.shape = c.outline;
        return RulesScreen::MakePicture(c.file, 128, 128, twtools::ePictureStyle::Object, extras);
    }
};

TEST_P(SceneryRulesTest, APictureReadsByItsLabelUnmirroredOrAsScenerySymmetricInOutline) {
    const SceneryCase& c = GetParam();
    cTexture* texture = MakePicture(c);
    ASSERT_NE(texture, nullptr);
    cImage* image = gui->AddImage(kMenu);
    image->Init(1, kPicture, texture, {-0.3f, 0.3f}, {0.5f, 0.5f});
    if (c.mirrored) image->GetAnimator()->FlipHorizontal();
    Draw();
    twtest::cDrawnFrame frame;
    frame.Capture();
    const std::vector<twtest::ShownPicture> shown = twtest::ReadShownPictures(frame);
    const std::string found = twtest::Unreadable(frame, shown, twtest::PixelBox{0, 0, 4096, 4096}, image, twtest::Lies::kOnTop);
    SaveFrame("scenery.png");
    if (*c.found == '\0') {
        EXPECT_EQ(found, "");
    } else {
        EXPECT_NE(found.find(c.found), std::string::npos) << found;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, SceneryRulesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SceneryCase>& info) { return std::string(info.param.name); });

class MarkRulesTest : public RulesScreen {
protected:
    MarkRulesTest() : RulesScreen("mark_rules") {}
};

// A mark reads whole with a smaller mark the set draws wholly inside it, off its middle (a spot's
// inside its target's); a mark drawn over part of it, across its edge, cuts it.
TEST_F(MarkRulesTest, AMarkReadsWholeAroundOneInsideItAndCutUnderOneOverItsEdge) {
    struct Case {
        const char* what;
        twtools::SampleMark other;
        bool cut;
    };
    const Case cases[] = {
        {"a mark inside it", {96, 24, 72, 28, "The well", 0.0}, false},
        {"a mark over its edge", {144, 24, 72, 28, "The well", 0.0}, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.what);
        twtools::PictureExtras extras;
        extras.unlabelled = true;
        extras.marks = {{16, 16, 160, 96, "candle here", 0.0}, k.other};
        cTexture* texture = MakePicture("marks" + std::to_string(i) + ".png", 256, 128, twtools::ePictureStyle::Background, extras);
        ASSERT_NE(texture, nullptr);
        cImage* image = gui->AddImage(kMenu);
        image->Init(1, kPicture + static_cast<int>(i), texture, {-0.4f, 0.3f}, {0.8f, 0.4f});
        Draw();
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::string found = twtest::MarksNotWhole(frame, {}, twtest::PixelBox{0, 0, 4096, 4096});
        SaveFrame("marks.png");
        EXPECT_EQ(found.find("\"candle here\" (its mark round") != std::string::npos, k.cut) << found;
        image->SetVisible(false);
    }
}

}  // namespace
