/*
 * Runs scene tests frame by frame the way the framework's main loop does. Posted Win32 messages
 * are pumped through the game's window procedure, then the clocks, mouse, active cartridges, GUI
 * and sound advance in a fixed order. Input helpers post mouse and key messages at a remembered
 * pointer position and run frames between press and release. Enter resolves the scene through a
 * lookup callback, checks its registration and waits for EV_LEVEL_ENTERED. m_entered and
 * m_enteredId track that scene so Leave and TearDown can unregister it only while the registry
 * still maps the id to it.
 */
#include "support/cSceneHarness.h"

#include <cmath>
#include <filesystem>

#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/framework/framework.h"
#include "engine/framework/iCartridge.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "engine/sound/iSoundPlayer.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/play/CursorIds.h"
#include "game/play/cChapterCartridge.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "platform/sound_device.h"
#include "platform/wintime.h"
#include "program/tesselengine.h"
#include "support/CartridgeRouting.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"
#include "support/cHudStandIn.h"

namespace twtest {
namespace {

// The step WaitForEvent and the input helpers use for each frame; it equals Frame's default
// argument.
constexpr double kFrameSeconds = 0.01;

// What the framework's routing does with keys besides handing Escape and Enter to the cartridges
// (RouteToCartridges does that): characters and key releases go to the GUI; every other event
// reaches the sound engine.
void InputListener(int id, void* data, int param) {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (param == PARAM_CHAR) {
        if (gui) gui->OnChar(id);
        return;
    }
    if (param == PARAM_KEY_UP) {
        if (gui) gui->OnKey(id);
        return;
    }
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->OnEvent(id, data, param);
}

// Drains the thread's queue, so messages posted by the input helpers reach WindowProc before the
// rest of the frame sees them.
void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

struct EnterContext {
    iCartridge* scene;
    int cartId;
};

// The lookup EnterScene is given: it resolves only the entered scene's id and answers null for
// every other id.
iCartridge* FindEntered(int cartridgeId, void* context) {
    const EnterContext* enter = static_cast<const EnterContext*>(context);
    return cartridgeId == enter->cartId ? enter->scene : nullptr;
}

}  // namespace

void cSceneHarness::SetUp() {
    // The base SetUp resets the process first; every registration after it would be lost if it
    // came earlier.
    ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
    // The payload copies must be taken before the HUD answers inside the delivery.
    AddScenePayloadListener();
    EnsureCartridgeRouting();
    g_eventQueue.AddListener(&InputListener);
    ASSERT_TRUE(m_screen.Open(false, CLIENT_WIDTH, CLIENT_HEIGHT, &WindowProc));
    std::filesystem::current_path(m_dir);
    ASSERT_NO_FATAL_FAILURE(CreateProfile());
    AddInputBlockers();
    // Seeded before the HUD is built or any scene runs, so random choices repeat for a given seed.
    srand(seed);
    if (hud == eHud::REAL) hudCartridge = std::make_unique<cUICartridge>();
    else hudCartridge = std::make_unique<cHudStandIn>();
    // The HUD is registered last, after the blockers and profile it may read are in place. The
    // choice comes from `hud`, which a derived constructor sets before SetUp.
    hudCartridge->Register(CART_UI);
}

void cSceneHarness::TearDown() {
    // The scene leaves first, so its Unload runs while the HUD is still registered; the HUD is
    // unregistered before it is destroyed.
    Leave();
    if (hudCartridge) hudCartridge->Unregister();
    hudCartridge.reset();
    ClearScenePayloads();
    cScreenTest::TearDown();
}

void cSceneHarness::Frame(double seconds) {
    PumpMessages();
    platform::AdvanceClock(seconds);
    m_seconds += seconds;
    g_particleClock.Update();
    g_levelClock.Update();
    g_animationClock.Update();
    // The mouse is dispatched before the cartridges update, so a click posted this frame is seen
    // in the same frame.
    if (gui) DispatchMouse(*gui, gui->GetMenu(MENU_CURSOR));
    g_cartridgeManager.UpdateActive();
    if (gui) {
        gui->Update();
        if (cGUIMenu* cursor = gui->GetMenu(MENU_CURSOR)) cursor->Update();
    }
    if (sound) sound->StartPendingScene();
    iSoundPlayer::UpdateAll(&g_eventQueue);
    // The sample count is the frame's share of the output rate, rounded to the nearest whole
    // sample.
    platform::PumpSound(static_cast<int>(platform::snd::kOutputRate * seconds + 0.5));
    EndMouseFrame();
}

void cSceneHarness::Frames(int n, double seconds) {
    for (int i = 0; i < n; ++i) Frame(seconds);
}

::testing::AssertionResult cSceneHarness::WaitForEvent(int id, int maxFrames, int from) {
    // With from at -1 the search starts after everything recorded so far; an earlier index also
    // accepts events already recorded.
    const int start = from >= 0 ? from : static_cast<int>(g_recorded.size());
    for (int frame = 0;; ++frame) {
        // Checked before each frame, so an event already recorded succeeds with no frame run;
        // maxFrames 3 runs at most three frames and checks four times.
        if (RecordedIndexOf(id, start) >= 0) return ::testing::AssertionSuccess();
        if (frame == maxFrames) break;
        Frame(kFrameSeconds);
    }
    return ::testing::AssertionFailure() << "event " << id << " did not come within " << maxFrames
                                         << " frames; last recorded: " << LastRecorded();
}

void cSceneHarness::WriteTexts(const SceneTexts& texts) {
    const std::filesystem::path folder = m_dir / "data" / "Text";
    std::filesystem::create_directories(folder);
    const struct {
        cStringTable* table;
        const char* file;
        const std::vector<twtools::KeyValue>* lines;
    } tables[] = {
        {&g_tasksText, "tasks.txt", &texts.tasks},
        {&g_dialogsText, "dialogs.txt", &texts.dialogs},
        {&g_itemNamesText, "itemNames.txt", &texts.itemNames},
    };
    for (const auto& t : tables) {
        // Each table is cleared even when its list is empty, so texts from an earlier test never
        // remain; an empty list writes no file.
        t.table->Clear();
        if (t.lines->empty()) continue;
        const std::filesystem::path path = folder / t.file;
        ASSERT_TRUE(twtools::WriteKeyValueFile(path.string(), *t.lines)) << path;
        // As the framework loads them: '^' breaks the line.
        ASSERT_TRUE(t.table->LoadWithBreaks(platform::Utf8ToWide(path.string()).c_str(), L'^')) << path;
    }
}

::testing::AssertionResult cSceneHarness::Enter(iCartridge& scene, int cartId, std::span<const eEnterOp> form,
                                                int maxFrames) {
    SwitchRow row;
    row.target = cartId;
    row.form = form;
    return Enter(scene, row, maxFrames);
}

::testing::AssertionResult cSceneHarness::Enter(iCartridge& scene, const SwitchRow& row, int maxFrames) {
    // As a switch's unregister-before list would: the scene shown so far goes first.
    Leave();
    m_entered = &scene;
    m_enteredId = row.target;
    // Taken before EnterScene, so an EV_LEVEL_ENTERED posted during the enter itself still counts.
    const int from = static_cast<int>(g_recorded.size());
    EnterContext context{&scene, row.target};
    // Without a profile the chapter passed is 0.
    EnterScene(row, profile ? profile->GetCurrentChapter() : 0, &FindEntered, &context, nullptr);
    if (g_cartridgeManager.FindCartridge(row.target) != &scene)
        return ::testing::AssertionFailure() << "the scene is not registered under " << row.target
                                             << " after the enter half";
    return WaitForEvent(EV_LEVEL_ENTERED, maxFrames, from);
}

iCartridge* cSceneHarness::Entered() const {
    // Compared by address only: a scene the test let go has left the registry already.
    if (!m_entered || g_cartridgeManager.FindCartridge(m_enteredId) != m_entered) return nullptr;
    return m_entered;
}

void cSceneHarness::Leave() {
    if (iCartridge* scene = Entered()) scene->Unregister();
    m_entered = nullptr;
    // Cleared even when the scene had already left, so a later Leave does nothing.
    m_enteredId = 0;
}

// Assumes `profile` is set, as CreateProfile in SetUp does.
cGameProgress& cSceneHarness::Record(int c, int g) { return profile->GetGameProgress(c, g); }

// ---------------------------------------------------------------------------------------------
// Input

void cSceneHarness::PointAt(int x, int y) {
    // Remembered because Button and Press post their messages at the last pointed pixel.
    m_pointer = POINT{x, y};
    PlacePointer(x, y);
    PostMessageW(m_screen.GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void cSceneHarness::PointAtWorld(const D3DXVECTOR2& world) {
    const D3DXVECTOR2 pixel = WorldToPixel(world.x, world.y);
    PointAt(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
    // The first frame lets the move message reach the window; the cursor's world position is then
    // copied into g_mousePosition, and a second frame lets the scene see it.
    Frame(kFrameSeconds);
    const D3DXVECTOR2 cursor = GetCursorWorldPosition();
    g_mousePosition = Point2{cursor.x, cursor.y};
    Frame(kFrameSeconds);
}

void cSceneHarness::Button(UINT down, UINT up) {
    const LPARAM at = MAKELPARAM(m_pointer.x, m_pointer.y);
    // Any down message other than WM_LBUTTONDOWN is sent with the right-button flag.
    PostMessageW(m_screen.GetWindow(), down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, at);
    Frame(kFrameSeconds);
    PostMessageW(m_screen.GetWindow(), up, 0, at);
    Frames(2);
}

::testing::AssertionResult cSceneHarness::PointAtComponent(int menuId, int componentId) {
    POINT pixel;
    // A failure from ComponentPixel is returned unchanged, with its message; no pointer move
    // happens.
    if (::testing::AssertionResult found = ComponentPixel(menuId, componentId, &pixel); !found) return found;
    PointAt(pixel.x, pixel.y);
    Frame(kFrameSeconds);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cSceneHarness::Press(UINT down, UINT up, int heldFrames) {
    const LPARAM at = MAKELPARAM(m_pointer.x, m_pointer.y);
    PostMessageW(m_screen.GetWindow(), down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, at);
    Frames(heldFrames);
    PostMessageW(m_screen.GetWindow(), up, 0, at);
    Frames(2);
    // Always succeeds; the result type only lets it chain with PointAtComponent.
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cSceneHarness::Click(int menuId, int componentId) {
    if (::testing::AssertionResult pointed = PointAtComponent(menuId, componentId); !pointed) return pointed;
    return Press(WM_LBUTTONDOWN, WM_LBUTTONUP, 1);
}

::testing::AssertionResult cSceneHarness::RightClick(int menuId, int componentId) {
    if (::testing::AssertionResult pointed = PointAtComponent(menuId, componentId); !pointed) return pointed;
    return Press(WM_RBUTTONDOWN, WM_RBUTTONUP, 1);
}

::testing::AssertionResult cSceneHarness::Hover(int menuId, int componentId) {
    if (::testing::AssertionResult pointed = PointAtComponent(menuId, componentId); !pointed) return pointed;
    // With the rest inside PointAtComponent, the pointer stays two frames in all.
    Frame(kFrameSeconds);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cSceneHarness::Hold(int menuId, int componentId, int frames) {
    if (::testing::AssertionResult pointed = PointAtComponent(menuId, componentId); !pointed) return pointed;
    return Press(WM_LBUTTONDOWN, WM_LBUTTONUP, frames);
}

void cSceneHarness::Key(int virtualKey) {
    // An lParam of 1 is a repeat count of one with no other key flags.
    PostMessageW(m_screen.GetWindow(), WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    Frame(kFrameSeconds);
    PostMessageW(m_screen.GetWindow(), WM_KEYUP, static_cast<WPARAM>(virtualKey), 1);
    Frames(2);
}

}  // namespace twtest
