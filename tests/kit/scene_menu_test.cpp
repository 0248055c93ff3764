// The steps a scene takes on its own menu: each reaches the component of that menu only, turns the
// flags it names, fades through the component's animator, and does nothing (and reports nothing) when
// the menu, the component or the emitter is missing.
#include <string>

#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "game/play/cSceneMenu.h"
#include "kit/KitCoreTest.h"

namespace kittest {
namespace {

constexpr int kMenu = 909390;
constexpr int kOtherMenu = 909391;
constexpr int kMissingMenu = 909392;
constexpr int kPicture = 11;
constexpr int kSpark = 12;
constexpr int kLayerPicture = 13;
constexpr int kMissing = 99;
constexpr int kFinish = 909393;
constexpr int kLayer = 7;

class SceneMenuTest : public KitCoreTest {
protected:
    // Both menus get a picture with the same id, so a lookup through the wrong menu would be seen.
    // Only kMenu gets the layer-7 picture and the emitter, whose second Setup argument is the id
    // later looked up as kSpark.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KitCoreTest::SetUp());
        ASSERT_NE(Kit().AddMenu(kMenu), nullptr);
        ASSERT_NE(Kit().AddMenu(kOtherMenu), nullptr);
        picture = AddPicture(kMenu, kPicture, 1);
        twin = AddPicture(kOtherMenu, kPicture, 1);
        layered = AddPicture(kMenu, kLayerPicture, kLayer);
        spark = static_cast<cParticleEmitter*>(gui->AddComponent(kMenu, cParticleEmitter::Create));
        spark->Setup(0, kSpark, {0.1f, 0.1f}, {0.0f, 0.0f}, &g_nullTexture, {1.0f, 1.0f}, {0.02f, 0.04f},
                     {0.06f, 0.1f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.4f}, 0.0f, 10, 0, 0, {1.0f, 1.0f},
                     {1.0f, 1.0f}, {1.0f, 1.0f}, 64);
    }

    // Creates the image through gui on the given menu and initialises it with no texture, so only
    // its ids, layer and flags matter to these tests.
    cImage* AddPicture(int menu, int id, int layer) {
        cImage* image = gui->AddImage(menu);
        image->Init(layer, id, nullptr, {0.0f, 0.0f}, {0.1f, 0.1f});
        return image;
    }

    // Counts log lines that begin with the error prefix; rfind at position 0 is a prefix test.
    // Tests compare the count before and after, so reports left by set-up do not count.
    int ErrorReports() const {
        int reports = 0;
        for (const std::string& line : LogLines()) reports += line.rfind("--->Error in file: ", 0) == 0;
        return reports;
    }

    // The scene is const, so every step called on it below must be a const member; it is bound to
    // kMenu only.
    const cSceneMenu scene{kMenu};
    cImage* picture = nullptr;
    cImage* twin = nullptr;  // the same id in another menu
    cImage* layered = nullptr;
    cParticleEmitter* spark = nullptr;
};

TEST_F(SceneMenuTest, FindsTheComponentOfItsOwnMenuOnly) {
    EXPECT_EQ(scene.Get(), gui->GetMenu(kMenu));
    EXPECT_EQ(scene.Part(kPicture), picture);
    // A temporary scene on the other menu finds that menu's picture with the same id, showing the
    // lookup goes through the scene's own menu.
    EXPECT_EQ(cSceneMenu(kOtherMenu).Part(kPicture), twin);
    EXPECT_EQ(scene.Emitter(kSpark), spark);
    EXPECT_EQ(scene.Emitter(kPicture), nullptr) << "a picture is no emitter";
    EXPECT_EQ(scene.Part(kMissing), nullptr);
    EXPECT_EQ(cSceneMenu(kMissingMenu).Get(), nullptr);
    EXPECT_EQ(cSceneMenu(kMissingMenu).Part(kPicture), nullptr);
}

TEST_F(SceneMenuTest, HidesAndDisablesShowsAndEnablesOneComponent) {
    scene.HideAndDisable(kPicture);
    EXPECT_FALSE(picture->IsVisible());
    EXPECT_FALSE(picture->IsEnabled());
    EXPECT_TRUE(twin->IsVisible() && twin->IsEnabled()) << "the other menu's component keeps its state";

    scene.SetShownAndEnabled(kPicture, true);
    EXPECT_TRUE(picture->IsVisible());
    EXPECT_TRUE(picture->IsEnabled());

    // Enable turns only the enabled flag, and Show only the visible flag: each leaves the other as
    // it was.
    scene.Enable(kPicture, false);
    EXPECT_TRUE(picture->IsVisible());
    EXPECT_FALSE(picture->IsEnabled());
    scene.Show(kPicture, false);
    EXPECT_FALSE(picture->IsVisible());
    EXPECT_FALSE(picture->IsEnabled());
    scene.Show(kPicture, true);
    scene.Enable(kPicture, true);
    EXPECT_TRUE(picture->IsVisible() && picture->IsEnabled());

    // Alpha is set on kMenu's picture alone; the twin in the other menu keeps its full 1.0.
    scene.SetAlpha(kPicture, 0.25f);
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(twin->GetAlpha(), 1.0f);
}

TEST_F(SceneMenuTest, HidesAndDisablesAWholeLayer) {
    // Only the component on layer 7 is hidden and disabled; the picture on layer 1 of the same
    // menu is untouched.
    scene.HideAndDisableLayer(kLayer);
    EXPECT_FALSE(layered->IsVisible());
    EXPECT_FALSE(layered->IsEnabled());
    EXPECT_TRUE(picture->IsVisible() && picture->IsEnabled()) << "another layer";
}

TEST_F(SceneMenuTest, SparkleStartsAndStopsTheEmitter) {
    // The emitter is stopped first so that the later active state can only come from Sparkle.
    spark->Stop();
    scene.Sparkle(kSpark, true);
    EXPECT_TRUE(spark->IsActive());
    scene.Sparkle(kSpark, false);
    EXPECT_FALSE(spark->IsActive());
}

TEST_F(SceneMenuTest, FadeInShowsTheComponentClearAndFadesItToFullWithItsFinish) {
    picture->SetVisible(false);
    scene.FadeIn(kPicture, 0.5f, kFinish);
    EXPECT_TRUE(picture->IsVisible());
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 0.0f);
    // Frames of 0.01 s fit these expectations: 25 frames are 0.25 s, half of the 0.5 s fade, so
    // alpha is near 0.5 and the finish event has not come yet.
    Frames(25);
    EXPECT_NEAR(picture->GetAlpha(), 0.5f, 0.03f);
    EXPECT_EQ(Count(kFinish), 0);
    Frames(30);
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 1.0f);
    EXPECT_EQ(Count(kFinish), 1);
}

TEST_F(SceneMenuTest, FadeToStartsFromTheAlphaTheComponentHas) {
    picture->SetAlpha(0.8f);
    // FadeTo starts from the alpha the picture has, 0.8: after 50 frames, half of 1 s, it stands
    // near 0.4.
    cSceneMenu::FadeTo(picture, 0.0f, 1.0f);
    Frames(50);
    EXPECT_NEAR(picture->GetAlpha(), 0.4f, 0.03f);
    // Fade is given its start of 1.0, so the 0.4 left above is overridden; 25 frames are a quarter
    // of 1 s, giving 0.75.
    scene.Fade(kPicture, 1.0f, 0.0f, 1.0f, kFinish);
    Frames(25);
    EXPECT_NEAR(picture->GetAlpha(), 0.75f, 0.03f);
}

TEST_F(SceneMenuTest, StepsOnAMissingMenuComponentOrEmitterDoNothingAndReportNothing) {
    const int before = ErrorReports();
    // The steps run once on a menu that was never added and once on the real menu with an id no
    // component has.
    for (const cSceneMenu& menu : {cSceneMenu(kMissingMenu), scene}) {
        menu.Enable(kMissing, false);
        menu.Show(kMissing, false);
        menu.HideAndDisable(kMissing);
        menu.SetShownAndEnabled(kMissing, true);
        menu.SetAlpha(kMissing, 0.0f);
        menu.Fade(kMissing, 0.0f, 1.0f, 0.1f, kFinish);
        menu.FadeIn(kMissing, 0.1f, kFinish);
        menu.Sparkle(kMissing, true);
    }
    cSceneMenu(kMissingMenu).HideAndDisableLayer(kLayer);
    // kPicture names an image, not an emitter, so Sparkle finds nothing to start.
    scene.Sparkle(kPicture, true);
    cSceneMenu::HideAndDisable(nullptr);
    cSceneMenu::FadeTo(nullptr, 0.0f, 0.1f, kFinish);
    Frames(20);
    // No fade ran, so the finish event passed to them never comes, and no error line was logged.
    EXPECT_EQ(Count(kFinish), 0);
    EXPECT_EQ(ErrorReports(), before);
    EXPECT_TRUE(picture->IsVisible() && picture->IsEnabled());
    EXPECT_TRUE(layered->IsVisible() && layered->IsEnabled());
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 1.0f);
}

}  // namespace
}  // namespace kittest
