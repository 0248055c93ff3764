// The game runner on the real program: start-up, input through window messages, waiting with a
// frame limit, the saved frame, and the close box's end with its log and settings.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/iCartridge.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/cLoadingCartridge.h"
#include "game/frontend/cSplashCartridge.h"
#include "game/profiles/ProfileIds.h"
#include "platform/d3d_internal_testing.h"
#include "support/GameDataFixtures.h"
#include "support/cGameRunner.h"
#include "support/cSoundSpy.h"
#include "tools/lib/oggwriter.h"

namespace fs = std::filesystem;
using namespace twtest;

namespace {

class RunnerTest : public cGameRunner {
protected:
    void SetUp() override {
        cGameRunner::SetUp();
        ASSERT_TRUE(WriteStartupData(WorkFolder()));
    }

    bool IsCartridgeActive(int id) {
        iCartridge* cartridge = g_cartridgeManager.FindCartridge(id);
        return cartridge && cartridge->IsActive();
    }

    uint32_t Pixel(int x, int y) {
        return platform::d3dtest::ReadBackBufferPixel(cDirect3D9Graphics::Instance()->GetDevice(), x, y);
    }
};

TEST_F(RunnerTest, ClickSkipsTheSplashToTheLoadingScreenAndTheCloseBoxEndsTheRunWithASave) {
    cSoundSpy sound;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(IsMenuShown(MENU_SPLASH));
    // Clicks count from 1.4 s on; the logo would stand until 2.8 s by itself.
    ASSERT_TRUE(Frames(145));
    EXPECT_EQ(RecordedCount(EV_SPLASH_LOGO_FADE_OUT), 0);
    ASSERT_TRUE(Click(MENU_SPLASH, cSplashCartridge::COMPONENT_HOTSPOT));
    EXPECT_EQ(RecordedCountWithParam(EV_SPLASH_LOGO_FADE_OUT, 1), 1);

    // Fade-out and the moment of black: 1.7 s, well before the 4.5 s of the whole splash.
    ASSERT_TRUE(WaitForEvent(EV_SHOW_LOADING, 180, 0));
    EXPECT_FALSE(IsMenuShown(MENU_SPLASH));
    EXPECT_TRUE(IsMenuShown(MENU_LOADING));
    EXPECT_TRUE(IsCartridgeActive(CART_LOADING));
    EXPECT_NE(Find(MENU_LOADING, cLoadingCartridge::COMPONENT_LOGO), nullptr);
    EXPECT_EQ(sound.Count(cSoundEngine::CALL_LOAD, cLoadingCartridge::SOUND_BELL), 1);
    EXPECT_EQ(sound.Count(cSoundEngine::CALL_PLAY_SFX, cLoadingCartridge::SOUND_BELL), 1);

    // Once the black overlay has faded away the grey logo is on the screen.
    ASSERT_TRUE(WaitForEvent(EV_LOAD_MAIN_MENU, 150, 0));
    ASSERT_TRUE(Frames(1));
    const uint32_t centre = Pixel(400, 300);
    EXPECT_NEAR((centre >> 16) & 0xFF, 0x80, 8) << std::hex << centre;
    EXPECT_NEAR(centre & 0xFF, 0x80, 8) << std::hex << centre;
    EXPECT_FALSE(SaveScreen("loading").empty());
    EXPECT_TRUE(fs::exists(TestFolder() / "loading.png"));

    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_FALSE(IsRunning());
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(LogHas("Entering game loop..."));
    EXPECT_EQ(lines.back(), "Exiting game...");
    // The close box's save and the one after the loop.
    EXPECT_EQ(RecordedCount(EV_SAVE_ALL), 2);
    EXPECT_EQ(ReadUnitText(UserFile("settings.ini")), "lastprofile=zq__\n");
}

TEST_F(RunnerTest, ClickBeforeTheSkipDelayLeavesTheSplashRunning) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(100));
    ASSERT_TRUE(Click(MENU_SPLASH, cSplashCartridge::COMPONENT_HOTSPOT));
    EXPECT_EQ(RecordedCount(EV_SPLASH_LOGO_FADE_OUT), 0);
    EXPECT_TRUE(IsMenuShown(MENU_SPLASH));
}

TEST_F(RunnerTest, EnterSkipsTheSplashThroughTheKeyboard) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(145));
    ASSERT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(RecordedCountWithParam(EV_SPLASH_LOGO_FADE_OUT, 1), 1);
}

TEST_F(RunnerTest, PreparedDataFolderIsCopiedIntoTheWorkingFolder) {
    fs::remove_all(WorkFolder() / "data");
    ASSERT_TRUE(WriteStartupData(TestFolder() / "prepared"));
    ASSERT_TRUE(CopyData(TestFolder() / "prepared" / "data"));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(LogHas("No game data in \"data/pak/\": running with placeholder pictures and silence."));
    // The white developer logo has faded in.
    ASSERT_TRUE(Frames(100));
    EXPECT_EQ(Pixel(400, 300) & 0xFFFFFF, 0xFFFFFFu);
}

// Typed characters and a click reach a component through the window's messages: an edit box on a
// menu of the test's own, shown above the splash.
TEST_F(RunnerTest, ClickFocusesAnEditboxAndTypedTextReachesIt) {
    constexpr int kMenu = 990001;
    ASSERT_TRUE(Start());
    cGUIManager* gui = cGUIManager::Instance();
    ASSERT_NE(gui->AddMenu(kMenu), nullptr);
    cEditbox* box = gui->AddEditbox(kMenu);
    box->Init(1, 1, nullptr, {-0.5f, 0.1f}, {1.0f, 0.2f}, {0.8f, 0.5f}, nullptr, 0, nullptr);
    gui->ShowMenu(kMenu, false, false);
    ASSERT_TRUE(Frames(1));
    ASSERT_FALSE(box->HasFocus());
    ASSERT_TRUE(Type(L"x"));
    EXPECT_EQ(box->GetText(), nullptr);

    ASSERT_TRUE(Click(kMenu, 1));
    EXPECT_TRUE(box->HasFocus());
    ASSERT_TRUE(Type(L"Ann\b"));
    ASSERT_NE(box->GetText(), nullptr);
    EXPECT_EQ(std::wstring(box->GetText()), L"An");
}

// Particles live through one draw of the frame loop's: the frame the game draws next holds an
// emitter's blue particles, while the fast mode's shot (the state drawn again) shows none of them.
TEST_F(RunnerTest, TheNextFrameShownHoldsAnEmittersParticlesThatTheFastModesShotMisses) {
    constexpr int kMenu = 990002;
    constexpr int kEmitter = 1;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(2));
    cGUIManager* gui = cGUIManager::Instance();
    ASSERT_NE(gui->AddMenu(kMenu), nullptr);
    auto* emitter = dynamic_cast<cParticleEmitter*>(gui->AddComponent(kMenu, cParticleEmitter::Create));
    ASSERT_NE(emitter, nullptr);
    cTexture* white = FindTexture(L"data/intro/devlogo.png");
    ASSERT_NE(white, &g_nullTexture);
    // Still, long-lived blue squares round a point left of and below the splash's logo.
    const D3DXVECTOR2 origin{-0.5f, -0.35f};
    emitter->Setup(2000, kEmitter, {0.1f, 0.1f}, origin, white, {60.0f, 60.0f}, {0.03f, 0.03f}, {0.03f, 0.03f},
                   {0.0f, 0.0f}, {0.0f, 0.0f}, {0.001f, 0.001f}, 0.0f, 200, 0, 0, {0.0f, 0.0f}, {1.0f, 1.0f},
                   {0.0f, 0.0f}, 256);
    emitter->Start();
    gui->ShowMenu(kMenu, false, false);
    DrawOnlySavedFrames();
    ASSERT_TRUE(Frames(10));

    const D3DXVECTOR2 centre = WorldToPixel(origin.x, origin.y);
    auto blueAround = [&](const twtools::SamplePixels& frame) {
        int blue = 0;
        for (int y = int(centre.y) - 40; y <= int(centre.y) + 40; ++y)
            for (int x = int(centre.x) - 40; x <= int(centre.x) + 40; ++x) {
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
                const uint32_t c = frame.At(x, y);
                if ((c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x40 && ((c >> 16) & 0xFF) < 0x40) ++blue;
            }
        return blue;
    };
    EXPECT_EQ(blueAround(ScreenPixels()), 0) << "the fast mode's shot draws the state again, without particles";

    ASSERT_TRUE(NextFrameShown());
    const twtools::SamplePixels shown = ScreenPixels();
    EXPECT_GT(blueAround(shown), 400);
    // The shot and the screen read give that same frame until the next pass.
    EXPECT_EQ(ScreenPixels().argb, shown.argb);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(blueAround(ScreenPixels()), 0);
}

// A frame presented with a picture drawn plain white fails the run and names the picture; a test that
// provokes one on purpose allows it, and its run goes on clean. Both on the splash's logo, orphaned as a
// texture whose device has gone.
TEST_F(RunnerTest, AFramePresentedWithAWhitePictureFailsTheRunOnceNamingThePicture) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(60));
    cTexture* logo = FindTexture(L"data/intro/devlogo.png");
    ASSERT_NE(logo, &g_nullTexture);
    platform::d3dtest::OrphanTexture(logo->GetD3DTexture());
    EXPECT_NONFATAL_FAILURE((void)Frames(2), "Picture drawn white=data/intro/devlogo.png");
    // Once a run: later frames with it add no failure of their own.
    ASSERT_TRUE(Frames(5));
}

// The engine's own plain draw: a picture loaded again from a file that is gone loses its texture and
// keeps its name, and the quad shows its plain colour.
TEST_F(RunnerTest, APictureLeftWithoutItsTextureFailsTheRunNamingIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(60));
    cTexture* logo = FindTexture(L"data/intro/devlogo.png");
    ASSERT_NE(logo, &g_nullTexture);
    logo->Load(L"data/intro/gone.png", logo->GetFormat(), true);
    ASSERT_EQ(logo->GetD3DTexture(), nullptr);
    EXPECT_NONFATAL_FAILURE((void)Frames(2), "Picture drawn white=data/intro/devlogo.png");
    ASSERT_TRUE(Frames(5));
}

TEST_F(RunnerTest, AWhitePictureProvokedOnPurposeIsAllowed) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(60));
    AllowWhitePictures(true);
    platform::d3dtest::OrphanTexture(FindTexture(L"data/intro/devlogo.png")->GetD3DTexture());
    ASSERT_TRUE(Frames(5));
    EXPECT_TRUE(LogHas("Picture drawn white=data/intro/devlogo.png"));
}

// Pictures a test's data leaves out on purpose are allowed by their paths: drawn white as pictures
// that could not be loaded they fail no frame, while any other white picture still fails the run.
TEST_F(RunnerTest, PicturesAllowedAsNotLoadedFailNothingAndAnyOtherWhitePictureStillFails) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(60));
    AllowPicturesNotLoaded({"data/intro/left-out.png"});
    cTextureList leftOut;
    auto showNotLoaded = [&](const wchar_t* path, int id) {
        leftOut.Load(path, cTexture::FORMAT_A8R8G8B8);
        cImage* image = cGUIManager::Instance()->AddImage(MENU_SPLASH);
        image->Init(5000, id, nullptr, D3DXVECTOR2(-0.2f, 0.2f), D3DXVECTOR2(0.1f, 0.1f));
        EXPECT_EQ(cGivenPictures::Give(image, path), &g_nullTexture);
    };
    showNotLoaded(L"data/intro/left-out.png", 90001);
    ASSERT_TRUE(Frames(5));
    EXPECT_TRUE(LogHas("Picture drawn white=data/intro/left-out.png (not loaded)"));

    showNotLoaded(L"data/intro/also-left-out.png", 90002);
    EXPECT_NONFATAL_FAILURE((void)Frames(2), "Picture drawn white=data/intro/also-left-out.png (not loaded)");
    leftOut.ReleaseAll();
}

// The splash's logo in an archive entry without bytes, as a copy cut short leaves it: drawn white in
// its place, the placeholder is named as the picture not loaded and fails the run.
TEST_F(RunnerTest, ASplashLogoThatCouldNotBeLoadedFailsTheRunNamingIt) {
    ASSERT_TRUE(WritePak(WorkFolder() / "data/pak/intro.pak",
                         {{"devlogo.png", {}},
                          {"logo.png", SolidPng(128, 64, 0xFF808080)},
                          {"bell.ogg", tools::MakeSineOgg(1, 22050, 0.3, 880.0)}}));
    ASSERT_TRUE(Start());
    EXPECT_NONFATAL_FAILURE((void)Frames(60), "Picture drawn white=data/intro/devlogo.png (not loaded)");
}

// What the runner says when the game does not do what the test waits for.
TEST_F(RunnerTest, FailuresNameWhatWasMissing) {
    EXPECT_FALSE(Frames(1));
    ASSERT_TRUE(Start());
    struct Case {
        ::testing::AssertionResult result;
        std::string says;
    };
    const Case cases[] = {
        {WaitForEvent(INT_MAX, 5), "event 2147483647 did not come within 5 frames (0.05 s)"},
        {WaitUntil([] { return false; }, 3, "the moon"), "the moon did not come within 3 frames"},
        {Click(MENU_LOADING, cLoadingCartridge::COMPONENT_LOGO), "menu 104221 is not shown"},
        {Click(MENU_SPLASH, 99), "no component 99 of menu 100000"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result) << c.says;
        EXPECT_NE(std::string(c.result.message()).find(c.says), std::string::npos) << c.result.message();
    }
}

// This program again in a child process on one test, with the test home's base set to homes/: its
// exit code and what it printed.
struct ChildRun {
    int exitCode = -1;
    std::string printed;
    fs::path home;  // the child's own test home
};

ChildRun RunThisProgram(const fs::path& homes, const std::string& test) {
    ChildRun run;
    const std::string out = (homes.parent_path() / (test + ".txt")).string();
    fs::create_directories(homes);
    const std::string filter = "--gtest_filter=RunnerTest." + test;
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(out.c_str(), "w", stdout)) _exit(100);
        setenv("TW_TEST_HOME", homes.c_str(), 1);
        execl("/proc/self/exe", "runner-child", "--gtest_also_run_disabled_tests", filter.c_str(), (char*)nullptr);
        _exit(101);
    }
    if (pid < 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return run;
    run.exitCode = WEXITSTATUS(status);
    run.printed = ReadWholeFile(out);
    run.home = homes / ("test_runner-" + std::to_string(pid));
    return run;
}

// A failed test leaves its last frame behind in the process's own test home, under the base that
// TW_TEST_HOME names, and the run says where: the runner's own fixture, run in a child process on a
// test that fails on purpose.
TEST_F(RunnerTest, FailedTestSavesTheLastFrameAndPrintsItsPath) {
    const ChildRun run = RunThisProgram(TestFolder() / "homes", "DISABLED_FailsOnPurpose");
    EXPECT_EQ(run.exitCode, 1);
    const fs::path saved = run.home / "runner" / "RunnerTest_DISABLED_FailsOnPurpose" / "failure.png";
    EXPECT_NE(run.printed.find("[  SCREEN  ] " + saved.string()), std::string::npos) << run.printed;
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_NE(run.printed.find("[  KEPT    ] " + run.home.string() + " "), std::string::npos) << run.printed;
}

// What a test's runs ask of the data folder is one record: a text missed in the first run is still
// listed after the program starts again, and the second run is recorded too; the next test starts
// with nothing recorded.
TEST_F(RunnerTest, ALaterRunOfTheProgramKeepsRecordingWhatTheRunsAskOfTheData) {
    g_dataRequestLog.Enable();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(2));
    g_uiText.Find(L"no such key, first run");
    ASSERT_TRUE(CloseWindow());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(2));
    EXPECT_TRUE(g_dataRequestLog.IsEnabled());
    g_uiText.Find(L"no such key, second run");
    std::vector<std::wstring> missed;
    for (const sDataRequest& r : g_dataRequestLog.GetMissing())
        if (r.kind == eDataRequest::TEXT_KEY && r.path.starts_with(L"no such key")) missed.push_back(r.path);
    EXPECT_EQ(missed, (std::vector<std::wstring>{L"no such key, first run", L"no such key, second run"}));
    ASSERT_TRUE(CloseWindow());
    TearDown();
    EXPECT_FALSE(g_dataRequestLog.IsEnabled());
    EXPECT_TRUE(g_dataRequestLog.GetMissing().empty());
    SetUp();
}

// A run whose tests pass worked in its own test home and takes it away with it.
TEST_F(RunnerTest, PassedRunRemovesItsTestHome) {
    const ChildRun run = RunThisProgram(TestFolder() / "homes", "DISABLED_PassesOnPurpose");
    EXPECT_EQ(run.exitCode, 0) << run.printed;
    const fs::path used = run.home / "runner" / "RunnerTest_DISABLED_PassesOnPurpose";
    EXPECT_NE(run.printed.find("[  FOLDER  ] " + used.string() + "\n"), std::string::npos) << run.printed;
    EXPECT_FALSE(fs::exists(run.home));
    EXPECT_TRUE(fs::is_empty(TestFolder() / "homes"));
    EXPECT_EQ(run.printed.find("[  KEPT    ]"), std::string::npos) << run.printed;
}

TEST_F(RunnerTest, DISABLED_PassesOnPurpose) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(2));
    ASSERT_TRUE(fs::exists(UserFile("WENDLOW-log.txt")));
    printf("[  FOLDER  ] %s\n", TestFolder().c_str());
}

TEST_F(RunnerTest, DISABLED_FailsOnPurpose) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(2));
    ADD_FAILURE() << "on purpose";
}

}  // namespace
