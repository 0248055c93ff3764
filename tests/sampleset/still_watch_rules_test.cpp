// The bare-click step's own rule on small frames of the real GUI: an act that moves, scales, turns,
// tints or fades a still picture or changes a still text, even for a moment, or starts a sound,
// changes what a player meets; one that leaves them be does not, while a picture drifts, a texture
// scrolls and a sound starts over by themselves all along.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/cFont.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/sound/cSoundEngine.h"
#include "sampleset/RulePictures.h"
#include "support/StillWatch.h"
#include "support/cScreenTest.h"

namespace {

constexpr int kMenu = 900330;
using rulepictures::kGreen;
using rulepictures::kRed;
constexpr int kStill = 1;
constexpr int kDrifting = 2;
constexpr int kScrolling = 3;
constexpr int kCaption = 4;
constexpr int kBell = 7;     // the sound an act may start
constexpr int kBirds = 8;    // the sound that starts over by itself

struct ActCase {
    const char* name;
    std::function<void(iGUIComponent* still, cText* caption)> act;
    bool changes;
};

class StillWatchRulesTest : public twtest::cScreenTest {
protected:
    StillWatchRulesTest() : cScreenTest("still_watch_rules") {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenScreenWithPictures({rulepictures::kRedPicture, rulepictures::kGreenPicture}));
        ASSERT_NE(gui->AddMenu(kMenu), nullptr);
        gui->ShowMenu(kMenu, false, false);
        m_still = AddPicture(kStill, kRed, {-0.4f, 0.2f});
        cImage* drifting = AddPicture(kDrifting, kGreen, {0.0f, 0.2f});
        drifting->GetAnimator()->MoveBy({0.01f, 0.0f}, 100.0f, -1, 0, false, 0.0f);
        cImage* scrolling = AddPicture(kScrolling, kGreen, {0.3f, 0.2f});
        scrolling->GetAnimator()->ScrollUV({0.5f, 0.0f}, 100.0f, -1);
        cFont* font = resourceManager::Instance()->CreateFont();
        font->Create(7, 24, L"Chantelli Antiqua", false);
        m_caption = gui->AddText(kMenu);
        m_caption->Init(5, kCaption, font, DT_CENTER | DT_VCENTER | DT_SINGLELINE, {-0.4f, -0.2f}, {0.3f, 0.1f}, L"Go");
    }

    cImage* AddPicture(int id, const wchar_t* picture, const D3DXVECTOR2& topLeft) {
        cImage* image = gui->AddImage(kMenu);
        image->Init(1, id, FindTexture(picture), topLeft, {0.2f, 0.2f});
        return image;
    }

    // Frames go by, each drawn as the game draws it; the birds start again every third pass, as an
    // ambience that comes round.
    ::testing::AssertionResult Watch(const ActCase& c) {
        int passes = 0;
        return twtest::ActChangesNothingStill(
            [&] {
                for (int i = 0; i < 10; ++i) {
                    Frame();
                    Draw();
                }
                if (++passes % 3 == 0) sound->PlaySfx(kBirds, 1.0f, 0.0f, 0.0f, false, false);
                return ::testing::AssertionSuccess();
            },
            [&] {
                c.act(m_still, m_caption);
                Frames(2);
                return ::testing::AssertionSuccess();
            },
            *spy);
    }

    iGUIComponent* m_still = nullptr;
    cText* m_caption = nullptr;
};

TEST_F(StillWatchRulesTest, AnActThatTouchesAStillPictureOrTextOrStartsASoundChangesWhatIsMet) {
    const std::vector<ActCase> cases = {
        {"nothing", [](iGUIComponent*, cText*) {}, false},
        {"the birds start as they would anyway", [this](iGUIComponent*, cText*) { sound->PlaySfx(kBirds, 1.0f, 0.0f, 0.0f, false, false); }, false},
        {"moved", [](iGUIComponent* p, cText*) { p->SetPosition(p->GetPosition() + D3DXVECTOR2(0.05f, 0.0f)); }, true},
        {"scaled", [](iGUIComponent* p, cText*) { p->SetSize(0.25f, 0.25f); }, true},
        {"turned", [](iGUIComponent* p, cText*) { p->SetRotation(0.3f); }, true},
        {"tinted", [](iGUIComponent* p, cText*) { p->SetColor(1.0f, 0.5f, 0.5f); }, true},
        {"faded", [](iGUIComponent* p, cText*) { p->SetAlpha(0.6f); }, true},
        {"the text moved", [](iGUIComponent*, cText* t) { t->SetPosition(t->GetPosition() + D3DXVECTOR2(0.0f, 0.05f)); }, true},
        {"the text tinted", [](iGUIComponent*, cText* t) { t->SetColor(0.2f, 0.2f, 1.0f); }, true},
        {"nudged and slid back before the last look",
         [](iGUIComponent* p, cText*) {
             const D3DXVECTOR2 home = p->GetPosition();
             p->GetAnimator()->MoveFromTo(home + D3DXVECTOR2(0.05f, 0.0f), home, 0.15f, -1, 0, false, 0.0f);
         },
         true},
        {"a bell rung", [this](iGUIComponent*, cText*) { sound->PlaySfx(kBell, 1.0f, 0.0f, 0.0f, false, false); }, true},
    };
    for (const ActCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each act on a fresh state: the picture and text as set up, the spy's calls kept.
        m_still->GetAnimator()->StopAll();
        m_still->SetPosition({-0.4f, 0.2f});
        m_still->SetSize(0.2f, 0.2f);
        m_still->SetRotation(0.0f);
        m_still->SetColor(1.0f, 1.0f, 1.0f);
        m_still->SetAlpha(1.0f);
        m_caption->SetPosition({-0.4f, -0.2f});
        m_caption->SetColor(1.0f, 1.0f, 1.0f);
        Frames(2);
        const ::testing::AssertionResult r = Watch(c);
        EXPECT_EQ(static_cast<bool>(r), !c.changes) << r.message();
    }
}

}  // namespace
