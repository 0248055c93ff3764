// The extra hint each scene hides, as the sample set draws it: it says what it gives, so that a player
// tells it from the panel's hint button, whose word it would otherwise share or which it would read as
// its file's name.
#include <gtest/gtest.h>

#include <string>

#include "sampleset/SampleScenes.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"

using namespace sampleset;

namespace {

class ChapterBonusSpotTest : public ChapterScenes {};

TEST_P(ChapterBonusSpotTest, EveryScenesExtraHintReadsSo) {
    ASSERT_TRUE(StartTheChapter());
    std::string seen;
    ASSERT_TRUE(VisitEveryScene([&](iCartridge& scene, const cSceneDesc& desc) {
        if (desc.bonusSpot == 0) return;
        PresentNow();
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::string labels;
        for (const twtest::ShownPicture& picture : twtest::ReadShownPictures(frame)) {
            const iGUIComponent* owner = frame.Owner(picture.entry);
            if (!owner || owner->GetId() != desc.bonusSpot || !owner->GetMenu() || owner->GetMenu()->GetId() != desc.menu)
                continue;
            for (const twtest::TextLabel& label : picture.text.labels) labels += "[" + label.text + "]";
        }
        // A spot found before, or not out yet, is not drawn: nothing to read there.
        if (labels.empty()) return;
        seen += ClassName(&scene) + " ";
        EXPECT_EQ(labels, "[extra hint]") << ClassName(&scene);
    }));
    std::printf("extra hints read: %s\n", seen.c_str());
}

INSTANTIATE_TEST_SUITE_P(SampleSet, ChapterBonusSpotTest, ::testing::Range(0, 6), ChapterName);

}  // namespace
