// The scenery reader's own rules on small frames drawn by the real GUI on the headless screen: a
// picture with a label reads upright and unmirrored or not at all; one without is scenery, whose
// outline must look the same drawn either way round.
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

class SceneryRulesTest : public twtest::cScreenTest, public ::testing::WithParamInterface<SceneryCase> {
protected:
    SceneryRulesTest() : cScreenTest("scenery_rules") {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        ASSERT_NE(gui->AddMenu(kMenu), nullptr);
        gui->ShowMenu(kMenu, false, false);
    }

    // The case's picture made as the sample set makes it, written under the test's folder and loaded.
    cTexture* MakePicture(const SceneryCase& c) {
        twtools::PictureExtras extras;
        extras.unlabelled = !c.labelled;
        extras.shape = c.outline;
        const std::string path = std::string("data/rules/") + c.file;
        const twtools::SamplePixels pixels = twtools::MakeSamplePicture(path, 128, 128, twtools::ePictureStyle::Object, extras);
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

}  // namespace
