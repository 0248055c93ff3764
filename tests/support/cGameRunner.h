#pragma once
// The whole program, headless, as a test fixture: the program's own start-up and message loop, one
// pass at a time on the settable clock, with a per-user folder and a working folder of the test's
// own, and input given as the window messages a player's mouse and keyboard make.
//
// Folders: <the process's test home>/runner/<suite>_<test>/ holds work/ (the working folder: put the
// game data in work/data/ before Start) and home/ (the per-user data folder, where the program's own
// folder with the log and "settings.ini" is made). On a failed test the last frame is saved as
// failure.png there, and the run prints its path.
//
// Use:   class MyTest : public twtest::cGameRunner {};
//        TEST_F(MyTest, ...) { WriteStartupData(WorkFolder()); ASSERT_TRUE(Start());
//                              ASSERT_TRUE(Click(MENU_X, 3)); ASSERT_TRUE(WaitForEvent(EV_Y, 300)); }
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ios>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/screenCoords.h"
#include "platform/win32.h"
#include "support/PictureText.h"
#include "support/TestSupport.h"
#include "tools/lib/SamplePicture.h"

class iGUIComponent;

namespace twtest {

class cGameRunner : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& TestFolder() const { return m_dir; }
    const std::filesystem::path& WorkFolder() const { return m_work; }
    const std::filesystem::path& HomeFolder() const { return m_home; }
    // Copies a prepared data folder (its contents) into work/data/.
    ::testing::AssertionResult CopyData(const std::filesystem::path& source);
    // The program's per-user folder, and a file in it.
    std::filesystem::path UserFolder() const;
    std::filesystem::path UserFile(const std::string& name) const { return UserFolder() / name; }

    // The program's start-up up to its message loop, then the random seed set to the seed. Every
    // event from the first on is recorded (TestSupport.h's recorder). After CloseWindow it starts
    // the program again, as a player does: the process as at start, the folders and their files as
    // the last run left them.
    ::testing::AssertionResult Start(unsigned seed = 1);
    bool IsRunning() const { return m_started && !m_loopEnded; }

    // Passes of the loop at 0.01 s steps until the framework has drawn n more frames.
    ::testing::AssertionResult Frames(int n);
    // Frames until an event with the id arrives (one recorded at or after the index from, else one
    // arriving from now on), at most maxFrames.
    ::testing::AssertionResult WaitForEvent(int id, int maxFrames, int from = -1);
    // Frames until the condition holds (it is tried first as things are), at most maxFrames.
    ::testing::AssertionResult WaitUntil(const std::function<bool()>& condition, int maxFrames,
                                         const std::string& what);

    // The component of the menu, or null.
    iGUIComponent* Find(int menuId, int componentId) const;
    bool IsMenuShown(int menuId) const;
    // The client pixel where a player points at the component: the centre of its hit rectangle
    // (its box when it has none); fails when the menu is not shown or the component is missing,
    // hidden, or not hit at that pixel.
    ::testing::AssertionResult PixelOf(int menuId, int componentId, POINT* pixel) const;

    // Input as the window gets it. The pointer moves there and rests a frame; a press and its
    // release are a frame apart, then two frames run.
    ::testing::AssertionResult Click(int menuId, int componentId);
    ::testing::AssertionResult RightClick(int menuId, int componentId);
    // The pointer rests on the component for two frames.
    ::testing::AssertionResult Hover(int menuId, int componentId);
    // The left button held on the component for the frames, then released.
    ::testing::AssertionResult Hold(int menuId, int componentId, int frames);
    ::testing::AssertionResult ClickAt(int x, int y);
    ::testing::AssertionResult RightClickAt(int x, int y);
    // A quick tap: the pointer rests there a frame, then the press and its release both reach the
    // window before the next frame.
    ::testing::AssertionResult TapAt(int x, int y);
    void PointAt(int x, int y);
    // Key down and up (the loop turns Enter, Escape, Tab and Backspace into characters as well).
    ::testing::AssertionResult Key(int virtualKey);
    // One character message a frame.
    ::testing::AssertionResult Type(const std::wstring& text);

    // The close box: WM_CLOSE, the loop runs to its end, then the program's shut-down. The exit code
    // is ExitCode().
    ::testing::AssertionResult CloseWindow(int maxPasses = 100);
    int ExitCode() const { return m_exitCode; }

    // Saves the last drawn frame as <test folder>/<name>.png and prints the path; "" when no frame.
    std::string SaveScreen(const std::string& name);
    // The sample pictures' labels and marks the last drawn frame shows in the area (back-buffer
    // pixels; the whole frame when it has no width), read from its pixels; nothing when no frame.
    PictureText ReadScreen(const PixelBox& area = {});
    // The last drawn frame's pixels (0xAARRGGBB rows of its width); none when no frame.
    twtools::SamplePixels ScreenPixels();
    // From now on the frames change no pixel (the loop, the draws and the hit tests run as always):
    // a long script spends its time on the game instead of the software rasterizer. SaveScreen then
    // draws the frame as it stands before it saves it.
    void DrawOnlySavedFrames();
    // From now on each pass keeps the mix it plays, as a player hears it (interleaved 16-bit stereo
    // at the mixer's rate); TakeHeardSound hands over what was kept and starts afresh.
    void KeepHeardSound(bool keep) { m_keepHeard = keep; }
    std::vector<int16_t> TakeHeardSound() { return std::exchange(m_heard, {}); }
    // Called after every pass of the loop from now on (null: none), to look at each frame's state.
    void WatchEachPass(std::function<void()> watch) { m_watch = std::move(watch); }
    // Called before every click, press and hold the test gives from now on (null: none), with the
    // state the player looks at when clicking.
    void WatchEachClick(std::function<void()> watch) { m_clickWatch = std::move(watch); }
    // Draws and presents the state as it stands, as the frame loop would, without updating anything;
    // also while the frames change no pixel. The back buffer then holds what a player sees now.
    void PresentNow();
    // One more frame of the loop (Frames(1)) drawn with its pixels, also while the frames change no
    // pixel. Until the next pass, SaveScreen, ReadScreen and ScreenPixels read the back buffer as it
    // stands instead of drawing the state again: the frame as the game drew it, with what lives only
    // through one draw (an emitter's particles), or the state PresentNow drew after it.
    ::testing::AssertionResult NextFrameShown();
    // A frame presented with a picture drawn plain white (the layer could not have its texture, or the
    // engine's texture of a named picture is gone) fails the test, naming the pictures; a test that
    // provokes one on purpose allows them meanwhile.
    void AllowWhitePictures(bool allow) { m_whiteAllowed = allow; }
    // Pictures the test's data leaves out on purpose (their paths as loaded): while every picture the
    // log names drawn white is one of them that could not be loaded ("<path> (not loaded)"), a frame
    // fails nothing; any other white picture fails the test as ever.
    void AllowPicturesNotLoaded(const std::vector<std::string>& paths) {
        m_notLoadedAllowed = std::set<std::string>(paths.begin(), paths.end());
    }

    std::vector<std::string> LogLines() const { return ReadLogLines(UserFile("WENDLOW-log.txt")); }
    bool LogHas(const std::string& line) const;
    // Error reports of exactly this module.
    int ErrorCount(const std::string& module) const;
    // The last recorded event ids, for failure messages.
    static std::string LastEvents(size_t count = 12);

private:
    // What SetUp sets in the process for a run: the per-user folder, the working folder, the
    // stepped clock and the pumped sound.
    void PrepareProcess();
    // Draws the current state once, as the frame loop does, without updating anything.
    void DrawFrameNow(IDirect3DDevice9* device);
    // The device with the last frame in its back buffer (drawn now when frames draw no pixels); null
    // when there is none.
    IDirect3DDevice9* ShownFrame();

    // One pass of the loop; nothing once the quit message has come.
    void Pass();
    // Fails the test once for frames presented with white pictures since the last look (unless allowed).
    void LookForWhitePictures();
    // Every picture the log names drawn white so far is one allowed as not loaded (and one is named).
    bool OnlyAllowedPicturesDrawnWhite();
    ::testing::AssertionResult Press(UINT down, UINT up, int heldFrames);
    ::testing::AssertionResult PressAt(int x, int y, UINT down, UINT up, int heldFrames = 1);
    ::testing::AssertionResult PointAtComponent(int menuId, int componentId);

    std::filesystem::path m_dir;
    std::filesystem::path m_work;
    std::filesystem::path m_home;
    bool m_started = false;
    bool m_loopEnded = false;
    bool m_shutDown = false;
    bool m_drawOnlySaved = false;
    bool m_frameShown = false;  // the last pass drew a frame with pixels for NextFrameShown
    bool m_whiteAllowed = false;
    bool m_whiteReported = false;
    int m_whiteFramesSeen = 0;
    unsigned m_plainPicturesSeen = 0;  // the engine's count of pictures drawn without their texture
    std::set<std::string> m_notLoadedAllowed;
    std::streamoff m_logReadAllowed = 0;  // how much of the log was read and named only allowed pictures
    bool m_allowedWhiteNamed = false;
    int m_exitCode = 0;
    POINT m_pointer{0, 0};
    std::function<void()> m_watch;
    std::function<void()> m_clickWatch;
    bool m_keepHeard = false;
    std::vector<int16_t> m_heard;
};

}  // namespace twtest
