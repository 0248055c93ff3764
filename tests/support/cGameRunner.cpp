/*
 * Runs the whole program headless as a gtest fixture. SetUp gives each test empty work and home
 * folders and prepares the process. Start adds the event recorder and runs the program's start-up.
 * Each Pass pumps one step of sound, runs one message-loop pass, checks for pictures drawn white,
 * then calls the pass watch. Input helpers post window messages and step on through Frames, which
 * calls Pass. CloseWindow runs passes until the loop ends and shuts the program down; a later
 * Start runs it again on the folders it left. Screen reads go through ShownFrame, which draws the
 * state again when frames draw no pixels.
 */
#include "support/cGameRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "platform/crt.h"
#include "platform/d3d_internal_testing.h"
#include "platform/sound_device.h"
#include "platform/sound_ogg.h"
#include "platform/wintime.h"
#include "program/cFramework.h"
#include "program/tesselengine.h"
#include "support/ProcessReset.h"
#include "support/QuickPng.h"
#include "support/SteppedFrames.h"
#include "support/WindowInput.h"

namespace fs = std::filesystem;

namespace twtest {
namespace {
// The mix that plays during one frame step.
const int kSoundFramesPerStep = static_cast<int>(platform::snd::kOutputRate * kFrameSeconds + 0.5);
}  // namespace

// The process is reset before the folders are made, and remove_all runs first, so a rerun of the
// same test starts with empty work and home folders.
void cGameRunner::SetUp() {
    ResetProcessState();
    m_dir = TestHome() / "runner" / CurrentTestName();
    fs::remove_all(m_dir);
    m_work = m_dir / "work";
    m_home = m_dir / "home";
    fs::create_directories(m_work);
    fs::create_directories(m_home);
    PrepareProcess();
}

void cGameRunner::PrepareProcess() {
    // The per-user data folder is pointed at home/, so the program's own folder is made where
    // UserFolder looks.
    setenv("XDG_DATA_HOME", m_home.string().c_str(), 1);
    // Relative paths such as data/ now resolve inside work/, where CopyData puts the game data.
    fs::current_path(m_work);
    platform::SetManualClock(true);
    // Sound advances with the stepped clock, not with a device of its own.
    platform::SetSoundOutput(platform::SoundOutput::Pumped);
    // The scripts start the game again and again on the same data: each picture and sound is
    // decoded once a process.
    platform::d3dtest::KeepDecodedPictures(true);
    platform::snd::KeepDecodedSounds(true);
}

void cGameRunner::TearDown() {
    // A failure's screenshot is taken while the game still runs, before ShutdownGame below.
    if (HasFailure() && m_started && !m_shutDown) SaveScreen("failure");
    m_watch = nullptr;
    m_clickWatch = nullptr;
    // Only a game that started and was not already shut down by CloseWindow is shut down here.
    if (m_started && !m_shutDown) ShutdownGame();
    m_shutDown = true;
    m_keepHeard = false;
    m_heard.clear();
    // SkipPixels is a platform switch rather than a fixture member, so it is turned back off for
    // whatever runs next.
    platform::d3dtest::SkipPixels(false);
    m_drawOnlySaved = false;
    m_frameShown = false;
    ResetProcessState();
}

fs::path cGameRunner::UserFolder() const {
    // The program's folder name starts with its separator.
    return m_home / platform::WideToUtf8(APP_FOLDER_NAME + 1);
}

::testing::AssertionResult cGameRunner::CopyData(const fs::path& source) {
    // The error_code overload makes a failed copy an assertion failure carrying the message
    // instead of an exception.
    std::error_code error;
    // Recursive copying puts the source's contents into work/data; overwrite_existing lets a test
    // lay several sources over each other.
    fs::copy(source, m_work / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) return ::testing::AssertionFailure() << "cannot copy " << source << ": " << error.message();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cGameRunner::Start(unsigned seed) {
    // After CloseWindow (m_shutDown) a second Start is allowed and restarts the program.
    if (m_started && !m_shutDown) return ::testing::AssertionFailure() << "the game is running already";
    // Taking the engine's current count as the baseline means plain pictures drawn in an earlier
    // run are not counted as fresh by LookForWhitePictures.
    m_plainPicturesSeen = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    m_whiteFramesSeen = 0;
    // The log is read again from its start for the allowed-picture check.
    m_logReadAllowed = 0;
    m_allowedWhiteNamed = false;
    if (m_shutDown) {
        // The next run of the program: a process as at start, the folders as the last run left them;
        // what this test's runs ask of the data folder is one record.
        ResetProcessState(true);
        PrepareProcess();
        // Draw-only mode carries over into the next run, since the process reset and
        // PrepareProcess run again.
        if (m_drawOnlySaved) platform::d3dtest::SkipPixels(true);
        m_started = m_loopEnded = m_shutDown = false;
        m_exitCode = 0;
        m_pointer = POINT{0, 0};
    }
    // The recorder is added before StartGame, so events from start-up on are recorded.
    g_eventQueue.AddListener(&RecordingListener);
    int exitCode = 0;
    m_started = StartGame(platform::GetModuleInstance(), SW_SHOWNORMAL, &exitCode);
    if (!m_started) {
        m_exitCode = exitCode;
        return ::testing::AssertionFailure() << "the start-up failed with exit code " << exitCode;
    }
    // The seed is set after start-up, so whatever start-up draws from rand does not shift the
    // sequence the test relies on.
    srand(seed);
    return ::testing::AssertionSuccess();
}

void cGameRunner::Pass() {
    // Before Start or after the quit message, a pass does nothing.
    if (!m_started || m_loopEnded) return;
    m_frameShown = false;
    if (m_keepHeard) {
        const size_t at = m_heard.size();
        // Samples are interleaved, so the buffer grows by channels times frames; at 44100 Hz and
        // 0.01 s steps that would be 441 frames, 882 samples for stereo. PumpSound writes into the
        // new tail.
        m_heard.resize(at + static_cast<size_t>(platform::snd::kOutputChannels * kSoundFramesPerStep));
        platform::PumpSound(kSoundFramesPerStep, m_heard.data() + at);
    } else {
        // Without keeping, the mix is still pumped, so sound keeps pace with the stepped clock.
        platform::PumpSound(kSoundFramesPerStep);
    }
    // A false return marks the loop's end and leaves its exit code in m_exitCode.
    if (!RunMessageLoopPass(&m_exitCode)) m_loopEnded = true;
    if (!m_loopEnded) LookForWhitePictures();
    if (m_watch && !m_loopEnded) m_watch();
}

void cGameRunner::LookForWhitePictures() {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    IDirect3DDevice9* device = graphics && graphics->IsInitialized() ? graphics->GetDevice() : nullptr;
    if (!device) return;
    const int frames = platform::d3dtest::FramesPresentedWithWhite(device);
    // Fresh frames are those presented with white since the last look: a device count of 5 after 3
    // seen gives 2.
    int fresh = frames - m_whiteFramesSeen;
    m_whiteFramesSeen = frames;
    const unsigned plain = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    // A change in the engine's count of plain pictures counts as one fresh frame even when the
    // device saw no white frame.
    if (plain != m_plainPicturesSeen) ++fresh;
    m_plainPicturesSeen = plain;
    // m_whiteReported is never cleared in this code, so only the first offending frame in a test
    // is reported.
    if (fresh <= 0 || m_whiteAllowed || m_whiteReported || OnlyAllowedPicturesDrawnWhite()) return;
    m_whiteReported = true;
    std::string pictures;
    for (const std::string& line : LogLines())
        if (line.starts_with("Picture drawn white=")) pictures += "\n  " + line;
    ADD_FAILURE() << "a frame was presented with pictures drawn plain white (their textures could not be had):"
                  << pictures << "\nlast events: " << LastEvents();
}

bool cGameRunner::OnlyAllowedPicturesDrawnWhite() {
    // With no pictures allowed as not loaded, any white picture fails.
    if (m_notLoadedAllowed.empty()) return false;
    // Each picture is named once a run, and what was read before named only allowed ones: only the
    // lines written since are read, and without ending the log's run as LogLines does.
    std::ifstream log(UserFile("WENDLOW-log.txt"), std::ios::binary);
    if (!log) return false;
    log.seekg(0, std::ios::end);
    const std::streamoff size = log.tellg();
    // A log shorter than what was read is a new run's log, so reading restarts at its start.
    if (size < m_logReadAllowed) m_logReadAllowed = 0;
    std::string fresh(static_cast<size_t>(size - m_logReadAllowed), '\0');
    log.seekg(m_logReadAllowed);
    log.read(fresh.data(), static_cast<std::streamsize>(fresh.size()));
    const size_t whole = fresh.rfind("\r\n");
    // Only whole lines up to the last CRLF are kept; a line still being written is read whole next
    // time, and with no CRLF nothing is consumed.
    fresh.resize(whole == std::string::npos ? 0 : whole + 2);
    const std::string white = "Picture drawn white=";
    const std::string notLoaded = " (not loaded)";
    for (const std::string& line : SplitCrLfLines(fresh)) {
        if (!line.starts_with(white)) continue;
        const std::string name = line.substr(white.size());
        // Any white line that does not name an allowed "<path> (not loaded)" returns false without
        // advancing the read position, so those lines are read again next time.
        if (!name.ends_with(notLoaded) || !m_notLoadedAllowed.count(name.substr(0, name.size() - notLoaded.size())))
            return false;
        m_allowedWhiteNamed = true;
    }
    // The position advances only over lines that named allowed pictures or no white picture.
    m_logReadAllowed += static_cast<std::streamoff>(fresh.size());
    // The result stays false until some allowed picture has been named, so white counted before
    // the log names anything still fails.
    return m_allowedWhiteNamed;
}

::testing::AssertionResult cGameRunner::Frames(int n) {
    if (!IsRunning()) return ::testing::AssertionFailure() << "the game is not running";
    ::testing::AssertionResult result = StepFrames(n, [this] { Pass(); });
    // The last recorded events are appended so a failure shows where the game was.
    if (!result) result << "; last events: " << LastEvents();
    return result;
}

::testing::AssertionResult cGameRunner::WaitForEvent(int id, int maxFrames, int from) {
    // With a negative from, only events recorded from now on count; otherwise the search starts at
    // that index.
    const int start = from < 0 ? static_cast<int>(g_recorded.size()) : from;
    return WaitUntil([&] { return RecordedIndexOf(id, start) >= 0; }, maxFrames,
                     "event " + std::to_string(id));
}

::testing::AssertionResult cGameRunner::WaitUntil(const std::function<bool()>& condition, int maxFrames,
                                                  const std::string& what) {
    for (int frame = 0;; ++frame) {
        // The condition is tried before each step: maxFrames 0 only checks, and maxFrames 300
        // steps at most 300 frames over 301 tries.
        if (condition()) return ::testing::AssertionSuccess();
        if (frame == maxFrames) break;
        if (::testing::AssertionResult stepped = Frames(1); !stepped)
            return stepped << " while waiting for " << what;
    }
    char seconds[32];
    // The limit is also given in seconds; 300 frames at 0.01 s prints "3.00".
    snprintf(seconds, sizeof seconds, "%.2f", maxFrames * kFrameSeconds);
    return ::testing::AssertionFailure() << what << " did not come within " << maxFrames << " frames (" << seconds
                                         << " s); last events: " << LastEvents();
}

iGUIComponent* cGameRunner::Find(int menuId, int componentId) const {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // Null when there is no GUI manager, no such menu or no such component.
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    return menu ? menu->GetComponent(componentId) : nullptr;
}

bool cGameRunner::IsMenuShown(int menuId) const {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    return gui && gui->IsMenuShown(menuId);
}

::testing::AssertionResult cGameRunner::PixelOf(int menuId, int componentId, POINT* pixel) const {
    return ComponentPixel(menuId, componentId, pixel);
}

void cGameRunner::PointAt(int x, int y) {
    // The pointer is remembered so that Press posts the button messages at the same pixel.
    m_pointer = POINT{x, y};
    PlacePointer(x, y);
    if (g_gameWindow) PostMessageW(g_gameWindow, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

::testing::AssertionResult cGameRunner::PointAtComponent(int menuId, int componentId) {
    POINT pixel;
    if (::testing::AssertionResult found = PixelOf(menuId, componentId, &pixel); !found) return found;
    PointAt(pixel.x, pixel.y);
    return Frames(1);
}

::testing::AssertionResult cGameRunner::Press(UINT down, UINT up, int heldFrames) {
    // The click watch runs before the button goes down, so it sees the state the player clicks on.
    if (m_clickWatch) m_clickWatch();
    const LPARAM at = MAKELPARAM(m_pointer.x, m_pointer.y);
    // Left-down carries MK_LBUTTON; any other down message is given MK_RBUTTON.
    PostMessageW(g_gameWindow, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, at);
    // heldFrames pass between press and release; TapAt gives 0, so both messages reach the window
    // before the next frame.
    if (::testing::AssertionResult pressed = Frames(heldFrames); !pressed) return pressed;
    PostMessageW(g_gameWindow, up, 0, at);
    return Frames(2);
}

::testing::AssertionResult cGameRunner::Click(int menuId, int componentId) {
    if (::testing::AssertionResult pointed = PointAtComponent(menuId, componentId); !pointed) return pointed;
    return Press(WM_LBUTTONDOWN, WM_LBUTTONUP, 1);
}

::testing::AssertionResult cGameRunner::RightClick(int menuId, int componentId) {
    if (::testing::AssertionResult pointed = PointAtComponent(menuId, componentId); !pointed) return pointed;
    return Press(WM_RBUTTONDOWN, WM_RBUTTONUP, 1);
}

::testing::AssertionResult cGameRunner::Hover(int menuId, int componentId) {
    if (::testing::AssertionResult pointed = PointAtComponent(menuId, componentId); !pointed) return pointed;
    // PointAtComponent has already run one frame, so the pointer rests two frames in all.
    return Frames(1);
}

::testing::AssertionResult cGameRunner::Hold(int menuId, int componentId, int frames) {
    if (::testing::AssertionResult pointed = PointAtComponent(menuId, componentId); !pointed) return pointed;
    return Press(WM_LBUTTONDOWN, WM_LBUTTONUP, frames);
}

::testing::AssertionResult cGameRunner::PressAt(int x, int y, UINT down, UINT up, int heldFrames) {
    if (!IsRunning()) return ::testing::AssertionFailure() << "the game is not running";
    PointAt(x, y);
    // The pointer rests one frame before the press, as with a component click.
    if (::testing::AssertionResult rested = Frames(1); !rested) return rested;
    return Press(down, up, heldFrames);
}

::testing::AssertionResult cGameRunner::ClickAt(int x, int y) { return PressAt(x, y, WM_LBUTTONDOWN, WM_LBUTTONUP); }

::testing::AssertionResult cGameRunner::RightClickAt(int x, int y) { return PressAt(x, y, WM_RBUTTONDOWN, WM_RBUTTONUP); }

::testing::AssertionResult cGameRunner::TapAt(int x, int y) { return PressAt(x, y, WM_LBUTTONDOWN, WM_LBUTTONUP, 0); }

::testing::AssertionResult cGameRunner::Key(int virtualKey) {
    if (!IsRunning()) return ::testing::AssertionFailure() << "the game is not running";
    // An lParam of 1 is a repeat count of one.
    PostMessageW(g_gameWindow, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    if (::testing::AssertionResult down = Frames(1); !down) return down;
    PostMessageW(g_gameWindow, WM_KEYUP, static_cast<WPARAM>(virtualKey), 1);
    return Frames(2);
}

::testing::AssertionResult cGameRunner::Type(const std::wstring& text) {
    if (!IsRunning()) return ::testing::AssertionFailure() << "the game is not running";
    for (wchar_t c : text) {
        PostMessageW(g_gameWindow, WM_CHAR, static_cast<WPARAM>(c), 1);
        if (::testing::AssertionResult typed = Frames(1); !typed) return typed;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cGameRunner::CloseWindow(int maxPasses) {
    if (!IsRunning()) return ::testing::AssertionFailure() << "the game is not running";
    PostMessageW(g_gameWindow, WM_CLOSE, 0, 0);
    // Loop passes are counted here, each on one clock step, rather than drawn frames as in Frames.
    for (int pass = 0; pass < maxPasses && !m_loopEnded; ++pass) StepClock(kFrameSeconds, [this] { Pass(); });
    if (!m_loopEnded)
        return ::testing::AssertionFailure() << "the loop still ran " << maxPasses << " passes after WM_CLOSE";
    ShutdownGame();
    m_shutDown = true;
    return ::testing::AssertionSuccess();
}

void cGameRunner::DrawOnlySavedFrames() {
    // The flag lets Start, PresentNow and NextFrameShown restore draw-only mode after they change
    // the switch.
    m_drawOnlySaved = true;
    platform::d3dtest::SkipPixels(true);
}

void cGameRunner::DrawFrameNow(IDirect3DDevice9* device) {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    cFramework* framework = cFramework::Instance();
    device->BeginScene();
    // The clear covers the full viewport; in widescreen mode 1 rendering then uses the game's own
    // viewport.
    device->SetViewport(&graphics->GetFullViewport());
    device->Clear(0, nullptr, D3DCLEAR_TARGET, framework->GetClearColor(), 1.0f, 0);
    if (graphics->GetWidescreenMode() == 1) device->SetViewport(&graphics->GetViewport());
    framework->Render();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

void cGameRunner::PresentNow() {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    IDirect3DDevice9* device = graphics && graphics->IsInitialized() ? graphics->GetDevice() : nullptr;
    if (!device) return;
    // Pixels are drawn for this one frame only, then the switch goes back to the draw-only
    // setting.
    platform::d3dtest::SkipPixels(false);
    DrawFrameNow(device);
    platform::d3dtest::SkipPixels(m_drawOnlySaved);
}

::testing::AssertionResult cGameRunner::NextFrameShown() {
    platform::d3dtest::SkipPixels(false);
    ::testing::AssertionResult drawn = Frames(1);
    platform::d3dtest::SkipPixels(m_drawOnlySaved);
    // A drawn frame marks the back buffer as current, so ShownFrame reads it as it stands until
    // the next Pass clears the mark.
    m_frameShown = static_cast<bool>(drawn);
    return drawn;
}

IDirect3DDevice9* cGameRunner::ShownFrame() {
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
    IDirect3DDevice9* device = graphics && graphics->IsInitialized() ? graphics->GetDevice() : nullptr;
    // The state is drawn again only in draw-only mode with no frame shown since the last pass;
    // otherwise the back buffer already holds the last frame.
    if (device && m_drawOnlySaved && !m_frameShown) PresentNow();
    return device;
}

PictureText cGameRunner::ReadScreen(const PixelBox& area) {
    IDirect3DDevice9* device = ShownFrame();
    return device ? ReadFrameText(device, area) : PictureText{};
}

twtools::SamplePixels cGameRunner::ScreenPixels() {
    twtools::SamplePixels pixels;
    IDirect3DDevice9* device = ShownFrame();
    // A failed read gives empty pixels rather than a partly filled sample.
    if (device && !platform::d3dtest::ReadBackBuffer(device, pixels.argb, pixels.width, pixels.height)) pixels = {};
    return pixels;
}

std::string cGameRunner::SaveScreen(const std::string& name) {
    IDirect3DDevice9* device = ShownFrame();
    if (!device) return "";
    // The picture goes into the test's own folder, next to work/ and home/.
    const std::string path = (m_dir / (name + ".png")).string();
    if (!SaveBackBufferQuickly(device, path)) {
        printf("[  SCREEN  ] could not save %s\n", path.c_str());
        return "";
    }
    printf("[  SCREEN  ] %s\n", path.c_str());
    fflush(stdout);
    return path;
}

bool cGameRunner::LogHas(const std::string& line) const { return HasLine(LogLines(), line); }

int cGameRunner::ErrorCount(const std::string& module) const { return CountModuleErrorReports(LogLines(), module); }

std::string cGameRunner::LastEvents(size_t count) {
    std::string text;
    // Only the last count events are listed: with 20 recorded and count 12, indices 8 to 19.
    const size_t first = g_recorded.size() > count ? g_recorded.size() - count : 0;
    for (size_t i = first; i < g_recorded.size(); ++i) {
        if (!text.empty()) text += " ";
        text += std::to_string(g_recorded[i].id);
        // A param of -1 is left out, so the text reads like "305/2 306"; with nothing recorded it
        // is "none".
        if (g_recorded[i].param != -1) text += "/" + std::to_string(g_recorded[i].param);
    }
    return text.empty() ? "none" : text;
}

}  // namespace twtest
