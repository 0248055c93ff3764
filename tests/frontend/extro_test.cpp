// The ending: the slide schedule on its clock, the captions from "credits.txt", Escape in each phase,
// the closing scene running once, the drifting clouds, the focus pause with the system cursor, what
// Unload takes back, and one frame of the closing scene saved as PNG.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cPAKFileManager.h"
#include "engine/framework/startupFonts.h"
#include "engine/gui/cText.h"
#include "engine/sound/cMusicProfile.h"
#include "frontend/ScreenTest.h"
#include "game/frontend/ExtroIds.h"
#include "game/frontend/cExtroCartridge.h"
#include "game/play/CursorIds.h"
#include "game/profiles/ProfileIds.h"
#include "platform/win32.h"
#include "support/GameDataFixtures.h"
#include "tools/lib/UnitTextWriter.h"

using namespace screentest;

namespace {

// Every event the ending posts to itself after a delay or for the next update.
const int kOwnDelayedEvents[] = {EV_EXTRO_STEP_SHOW,   EV_EXTRO_STEP_HIDE,     EV_EXTRO_SLIDES_CLOSE,
                                 EV_EXTRO_SCENE_START, EV_EXTRO_END,           EV_EXTRO_BLINK_OPEN,
                                 EV_EXTRO_BLINK_CLOSE, EV_EXTRO_BLINK_CLOSED,  EV_EXTRO_SCENE_UNCOVER,
                                 EV_EXTRO_CLOSING_PICTURE};

class Extro : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The game reads "data/..." from its working folder; the reset goes back to the old one.
        std::filesystem::current_path(m_dir);
        WriteCaptions(L"titre100=The voyage^is over\ntitre101=Captain\ntitre1100=Sails\n");
        BeforeRegister();
        extro = std::make_unique<cExtroCartridge>();
        extro->Register(CART_EXTRO);
    }
    void TearDown() override {
        if (extro) extro->Unregister();
        extro.reset();
        ScreenTest::TearDown();
    }
    virtual void BeforeRegister() {}

    void WriteCaptions(const std::wstring& lines) {
        ASSERT_TRUE(twtest::WritePak(m_dir / "data/pak/text.pak", {{"credits.txt", twtools::UnitTextBytes(lines)}}));
        g_pakFileManager.AddPAK(L"data/pak/text.pak");
    }

    // Activated as the main menu does it, one update after it registered the ending.
    void Start() {
        g_cartridgeManager.ActivateCartridge(CART_EXTRO);
        Frame();
    }

    // Straight to the end of the slide show, as the last step's fade-out leaves it.
    void EndSlides() { g_eventQueue.PostEvent(EV_EXTRO_STEP_SHOW, nullptr, extro->GetStepCount()); }

    const wchar_t* TextOf(int id) {
        cText* text = iGUIComponent::AsText(Component(MENU_EXTRO_SLIDES, id));
        return text ? text->GetText() : L"(no component)";
    }

    std::unique_ptr<cExtroCartridge> extro;
};

TEST_F(Extro, TheStepsFollowTheScheduleAndTheClosingSceneComesAfterThem) {
    struct Step {
        std::vector<int> ids;
        float fade, hold;
    };
    const Step picture = {{}, 1.3f, 6.0f}, caption = {{}, 0.5f, 2.0f};
    auto with = [](Step s, std::vector<int> ids) { s.ids = std::move(ids); return s; };
    const std::vector<Step> schedule = {
        with(picture, {0}),          with(picture, {1}),          with(picture, {2}),
        with(picture, {3}),          with(caption, {100, 101}),   with(caption, {102, 103}),
        with(caption, {104, 105}),   with(caption, {106, 107}),   with(caption, {108, 109}),
        with(caption, {110, 111}),   with(caption, {1100, 1110}), with(caption, {112, 113}),
        with(caption, {1120, 1130}), with(caption, {114, 115}),   with(caption, {116, 117}),
        with({{}, 3.0f, 2.0f}, {EXTRO_END_PICTURE}),
    };
    ASSERT_EQ(extro->GetStepCount(), static_cast<int>(schedule.size()));
    Start();
    const double frame = 0.01;
    double expectedStart = cExtroCartridge::FIRST_STEP_DELAY;
    for (size_t i = 0; i < schedule.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& step = schedule[i];
        // Shown when the first component starts to fade in; every component of the step with it.
        while (Alpha(MENU_EXTRO_SLIDES, step.ids[0]) <= 0.0f && m_seconds < 200.0) Frame(frame);
        const double shown = m_seconds;
        EXPECT_NEAR(shown, expectedStart, 0.03 + 0.02 * static_cast<double>(i));
        EXPECT_EQ(extro->GetCurrentStep(), static_cast<int>(i));
        for (int id : step.ids) EXPECT_GT(Alpha(MENU_EXTRO_SLIDES, id), 0.0f) << id;
        // Gone after fade, hold and fade.
        while (Alpha(MENU_EXTRO_SLIDES, step.ids[0]) > 0.0f && m_seconds < 200.0) Frame(frame);
        EXPECT_NEAR(m_seconds - shown, 2.0 * step.fade + step.hold, 0.1);
        expectedStart = m_seconds + cExtroCartridge::STEP_GAP;
    }
    // The music fades out with the end picture; then black, and the closing scene after a second.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    const double scene = RunUntil(EV_SAVE_ALL, 5.0);
    ASSERT_GT(scene, 0.0);
    EXPECT_NEAR(scene - m_seconds, 0.0, 1e-9);
    EXPECT_NEAR(scene, 81.9, 0.5);
    EXPECT_TRUE(extro->IsClosingScene());
    EXPECT_TRUE(gui->IsMenuShown(MENU_EXTRO_SCENE));
    EXPECT_FALSE(gui->IsMenuShown(MENU_EXTRO_SLIDES));
    const double finished = RunUntil(EV_EXTRO_FINISHED, 20.0);
    EXPECT_NEAR(finished - scene, cExtroCartridge::SCENE_SECONDS, 0.03);
}

TEST_F(Extro, CaptionsComeFromCreditsTxtWithCaretLineBreaks) {
    EXPECT_STREQ(TextOf(100), L"The voyage\nis over");
    EXPECT_STREQ(TextOf(101), L"Captain");
    EXPECT_STREQ(TextOf(1100), L"Sails");
    EXPECT_EQ(TextOf(117), nullptr) << "a missing key gives a caption without text";
    // The table is read once; later registrations keep it.
    extro->Unregister();
    WriteCaptions(L"titre100=Other\n");
    extro->Register(CART_EXTRO);
    EXPECT_STREQ(TextOf(100), L"The voyage\nis over");
}

TEST_F(Extro, EscapeDuringAPictureFadesToBlackAndOpensTheClosingSceneEarly) {
    Start();
    RunFor(22.0 - m_seconds);
    ASSERT_EQ(extro->GetCurrentStep(), 2);
    Escape();
    EXPECT_TRUE(extro->HaveSlidesEnded());
    ASSERT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    EXPECT_FLOAT_EQ(sound->FindMusicProfile(MUSIC_PROFILE_EXTRO)->fadeOut, cExtroCartridge::MUSIC_FADE_OUT);
    EXPECT_TRUE(gui->IsMenuShown(MENU_FRONT_FADER));
    Escape();  // ignored until the closing scene
    RunFor(1.0);
    EXPECT_NEAR(Alpha(MENU_FRONT_FADER, 0), 0.5f, 0.05f);
    const double scene = RunUntil(EV_SAVE_ALL, 5.0);
    EXPECT_NEAR(scene - 22.0, 3.0, 0.1);  // the fade's steps are 0.05 s
    RunFor(10.0);
    EXPECT_EQ(Count(EV_SAVE_ALL), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 1);
    EXPECT_EQ(Alpha(MENU_EXTRO_SLIDES, 3), 0.0f) << "no further slide is shown";
    EXPECT_EQ(extro->GetCurrentStep(), 2);
}

TEST_F(Extro, TheClosingSceneEndsOnceAtEscapeOrAfterTwelveSeconds) {
    struct Case {
        const char* name;
        double escapeAt;  // seconds into the scene; below 0: no Escape
        double finishAt;
    };
    const Case cases[] = {{"Escape", 2.0, 2.0}, {"no input", -1.0, 12.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start();
        EndSlides();
        const double scene = RunUntil(EV_SAVE_ALL, 2.0);
        ASSERT_GT(scene, 0.0);
        if (c.escapeAt >= 0.0) {
            RunFor(c.escapeAt);
            Escape();
            Escape();
        }
        const double finished = RunUntil(EV_EXTRO_FINISHED, 15.0);
        EXPECT_NEAR(finished - scene, c.finishAt, 0.03);
        RunFor(15.0, 0.05);
        Escape();
        Frame();
        EXPECT_EQ(Count(EV_EXTRO_FINISHED), 1);
        EXPECT_TRUE(extro->IsFinished());
    }
}

// Escape in the black second between the last slide and the closing scene finds the slides not ended;
// the scene must still open once.
TEST_F(Extro, EscapeInTheBlackSecondBeforeTheSceneDoesNotOpenItAgain) {
    Start();
    EndSlides();
    RunFor(0.5);
    Escape();
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_STOP_SCENE), 0);
    RunFor(5.0);
    EXPECT_EQ(Count(EV_SAVE_ALL), 1);
    EXPECT_EQ(Count(EV_EXTRO_SCENE_START), 1);
    EXPECT_TRUE(extro->IsClosingScene());
    EXPECT_FALSE(gui->IsMenuShown(MENU_FRONT_FADER));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SCENE), 2) << "the slides' music, then the scene's";
}

TEST_F(Extro, AFocusPauseFreezesACaptionAndShowsTheSystemCursor) {
    const int cursor = platform::GetCursorDisplayCount();
    Start();
    // Half-way into the first caption's fade-in.
    while (Alpha(MENU_EXTRO_SLIDES, 100) <= 0.2f && m_seconds < 60.0) Frame();
    const float alpha = Alpha(MENU_EXTRO_SLIDES, 100);
    ASSERT_LT(alpha, 1.0f);
    const int hides = Count(EV_EXTRO_STEP_HIDE);
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_TRUE(extro->IsPaused());
    EXPECT_EQ(platform::GetCursorDisplayCount(), cursor + 1);
    EXPECT_EQ(Count(EV_RESTORE_FRAME_TIMER), 1);
    g_eventQueue.PostEvent(EV_PAUSE, nullptr, -1);
    EXPECT_EQ(platform::GetCursorDisplayCount(), cursor + 1) << "a second pause changes nothing";
    RunFor(10.0);
    EXPECT_EQ(Alpha(MENU_EXTRO_SLIDES, 100), alpha);
    EXPECT_EQ(Count(EV_EXTRO_STEP_HIDE), hides) << "the hold does not end";
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_FALSE(extro->IsPaused());
    EXPECT_EQ(platform::GetCursorDisplayCount(), cursor);
    g_eventQueue.PostEvent(EV_RESUME, nullptr, -1);
    EXPECT_EQ(platform::GetCursorDisplayCount(), cursor);
    // The caption goes on: fully shown, held, hidden.
    RunFor(1.0);
    EXPECT_NEAR(Alpha(MENU_EXTRO_SLIDES, 100), 1.0f, 1e-4f);
    EXPECT_GT(RunUntil(EV_EXTRO_STEP_HIDDEN, 3.0), 0.0);
}

TEST_F(Extro, CloudsThatLeaveOnTheRightComeBackFromTheLeftAtTheirHeight) {
    Start();
    EndSlides();
    ASSERT_GT(RunUntil(EV_SAVE_ALL, 2.0), 0.0);
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    const float right = origin.x + GetScreenWorldSize().x;
    struct Case {
        int id;
        float speed;
        float y;  // where it comes back
        bool keepsHeight;
    };
    const Case cases[] = {{EXTRO_CLOUD_A, 0.02f, origin.y, false},
                          {EXTRO_CLOUD_B, 0.012f, -0.3f, true},
                          {EXTRO_CLOUD_C, 0.015f, -0.35f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        iGUIComponent* cloud = Component(MENU_EXTRO_SCENE, c.id);
        ASSERT_NE(cloud, nullptr);
        cloud->SetPosition(D3DXVECTOR2(right + 0.01f, c.keepsHeight ? c.y : -0.2f));
        Frame();
        EXPECT_NEAR(cloud->GetPosition().x, origin.x - cloud->GetSize().x, 0.01f * c.speed + 1e-4f);
        EXPECT_NEAR(cloud->GetPosition().y, c.y, 1e-4f);
        const float x = cloud->GetPosition().x;
        RunFor(1.0);
        EXPECT_NEAR(cloud->GetPosition().x - x, c.speed, 1e-3f);
    }
}

TEST_F(Extro, UnloadTakesBackEveryDelayedEventOfItsOwn) {
    struct Case {
        const char* name;
        bool endSlides;
        double run;
    };
    const Case cases[] = {{"during the slides", false, 5.0},
                          {"in the black second", true, 0.5},
                          {"in the closing scene", true, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start();
        if (c.endSlides) EndSlides();
        RunFor(c.run);
        bool anyPending = false;
        for (int id : kOwnDelayedEvents) anyPending |= g_eventQueue.IsDelayedEventPending(id);
        ASSERT_TRUE(anyPending);
        extro->Unregister();
        EXPECT_EQ(gui->GetMenu(MENU_EXTRO_SLIDES), nullptr);
        EXPECT_EQ(gui->GetMenu(MENU_EXTRO_SCENE), nullptr);
        EXPECT_EQ(twtest::RecordedCountWithParam(EV_CURSOR_FADE_IN, 100), 1);
        const size_t before = twtest::g_recorded.size();
        extro.reset();
        RunFor(20.0, 0.05);
        for (size_t i = before; i < twtest::g_recorded.size(); ++i)
            for (int id : kOwnDelayedEvents) EXPECT_NE(twtest::g_recorded[i].id, id);
    }
}

// ---- one frame of the closing scene, drawn and saved ----

// The main menu's pictures the scene borrows, and the ending's own, as plain colours of
// power-of-two sizes (the size of a texture's top level places a picture).
const std::vector<twtest::SolidPicture> kBorrowed = {
    {L"data/mainmenu/sky.png", 256, 256, 0xFF6FA8DC},
    {L"data/mainmenu/clouds0.png", 256, 64, 0xC0FFFFFF},
    {L"data/mainmenu/clouds1.png", 256, 64, 0xA0FFFFFF},
    {L"data/mainmenu/clouds2.png", 128, 32, 0x90FFFFFF},
    {L"data/mainmenu/sunshine.png", 32, 32, 0x30FFF2C0},
    {L"data/ui/introrope.png", 1024, 16, 0xFF8B5A2B},
};
const twtest::SolidPicture kOwn[] = {
    {L"data/extro/sebg0.png", 512, 256, 0xFF3D6B35},
    {L"data/extro/sebg1.png", 512, 256, 0xFF4C7A3F},
    {L"data/extro/dogeyes.png", 32, 16, 0xFF202020},
    {L"data/extro/tbc.png", 256, 64, 0xFFF4E1B0},
};

class ExtroRender : public Extro {
protected:
    void BeforeFaders() override { ASSERT_NO_FATAL_FAILURE(OpenScreen()); }
    void BeforeRegister() override {
        CreateStartupFonts();
        ASSERT_NO_FATAL_FAILURE(LoadSolidPictures(kBorrowed));
        for (const twtest::SolidPicture& p : kOwn)
            ASSERT_TRUE(twtest::WriteSolidPng(m_dir / std::filesystem::path(p.path), p.width, p.height, p.argb));
    }
};

TEST_F(ExtroRender, OneFrameOfTheClosingSceneIsDrawnAndSavedAsPng) {
    Start();
    EndSlides();
    ASSERT_GT(RunUntil(EV_SAVE_ALL, 2.0), 0.0);
    RunFor(3.0);
    ASSERT_TRUE(gui->IsMenuShown(MENU_EXTRO_SCENE));
    ASSERT_FALSE(gui->IsMenuShown(MENU_FRONT_FADER));
    Draw();
    const std::string path = (m_dir / "extro_closing_scene.png").string();
    ASSERT_TRUE(m_screen.SaveFrame(path));
    // The foreground and the closing picture are drawn where the scene puts them.
    EXPECT_NE(Pixel(Component(MENU_EXTRO_SCENE, EXTRO_FOREGROUND_LEFT)->GetCenter()), 0u);
    EXPECT_NE(Pixel(Component(MENU_EXTRO_SCENE, EXTRO_CLOSING_PICTURE)->GetCenter()), 0u);
}

}  // namespace
