#pragma once
// A spot-the-difference scene solved by looking: the scene shows one picture twice, the lower copy
// half a screen under the upper one, and a player clicks what one copy shows where the other shows
// nothing alike. The pictures compared are the scene's own, drawn as they are (not stretched, like
// particles or a cloud strip), read by their labels (support/ShownPictures.h); nothing comes from the
// scene's tables or its record.
//
// Use: class MyTest : public playthrough::SpotsByLooking<MyChapterPlayThrough> {};
//      ASSERT_TRUE(SolveTheSpotsByLooking(menu, EV_STAGE_COMPLETE));
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"
#include "support/TestSupport.h"

namespace playthrough {

template <class Base>
class SpotsByLooking : public Base {
protected:
    // The copies lie this many pixels apart, one under the other.
    static constexpr int kCopyShift = 300;
    static constexpr int kSceneryWidth = 400;
    // Places a pixel or few apart are one place.
    static constexpr int kSlack = 6;

    // A label of the scene's pictures and where its middle is drawn, in screen pixels.
    struct SpotLabel {
        std::string text;
        int x = 0;
        int y = 0;
    };

    // The labels of the scene menu's pictures drawn at least half opaque and at their own size.
    static std::vector<SpotLabel> SceneLabels(int menuId) {
        std::set<const iGUIComponent*> scene;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
        for (int i = 0; menu && i < menu->GetComponentCount(); ++i) scene.insert(menu->GetComponentAt(i));
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::vector<SpotLabel> labels;
        for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame)) {
            if (!scene.count(frame.Owner(p.entry)) || (frame.Entry(p.entry).colour >> 24) < 0x80) continue;
            const int width = static_cast<int>((p.u1 - p.u0) * static_cast<float>(p.texWidth) + 0.5f);
            const int height = static_cast<int>((p.v1 - p.v0) * static_cast<float>(p.texHeight) + 0.5f);
            if (std::abs(p.screen.width - width) > 2 || std::abs(p.screen.height - height) > 2) continue;
            // As wide as the scene: its background or the seam between the copies, no difference.
            if (p.screen.width > kSceneryWidth) continue;
            for (const twtest::TextLabel& label : p.text.labels) {
                const twtest::PixelBox at = p.OnScreen(label.box);
                labels.push_back({label.text, at.CentreX(), at.CentreY()});
            }
        }
        return labels;
    }

    // The labels one copy shows with none alike at the same place of the other.
    static std::vector<SpotLabel> Differences(const std::vector<SpotLabel>& labels) {
        std::vector<SpotLabel> differences;
        for (const SpotLabel& label : labels) {
            const int twinY = label.y < kCopyShift ? label.y + kCopyShift : label.y - kCopyShift;
            const bool twin = std::any_of(labels.begin(), labels.end(), [&](const SpotLabel& other) {
                return other.text == label.text && std::abs(other.x - label.x) <= kSlack &&
                       std::abs(other.y - twinY) <= kSlack;
            });
            if (!twin) differences.push_back(label);
        }
        return differences;
    }
    static std::string Describe(const std::vector<SpotLabel>& labels) {
        std::string text;
        for (const SpotLabel& l : labels) text += " " + l.text + "@" + std::to_string(l.x) + "," + std::to_string(l.y);
        return text;
    }

    // Each difference clicked where its label is drawn, a found one's flight awaited; the copies
    // compared again until the end event comes.
    ::testing::AssertionResult SolveTheSpotsByLooking(int menuId, int endEvent) {
        const int from = static_cast<int>(twtest::g_recorded.size());
        std::vector<SpotLabel> differences;
        for (int round = 0; round < 4 && twtest::RecordedIndexOf(endEvent, from) < 0; ++round) {
            if (auto r = this->Ready(); !r) return r;
            // The pointer off the scene, so that nothing of it hides a copy.
            this->PointAt(60, 300);
            if (auto r = this->Frames(20); !r) return r;
            differences = Differences(SceneLabels(menuId));
            for (const SpotLabel& difference : differences) {
                if (twtest::RecordedIndexOf(endEvent, from) >= 0) break;
                if (auto r = this->Ready(); !r) return r;
                if (auto r = this->ClickAt(difference.x, difference.y); !r) return r;
                if (auto r = this->Frames(120); !r) return r;
            }
        }
        if (this->AwaitEvent(endEvent, from, 600)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the puzzle did not end; the copies last differed at" << Describe(differences);
    }
};

}  // namespace playthrough
