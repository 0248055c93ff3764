#include "program/tesselengine.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "engine/core/cBinaryCipher.h"
#include "engine/core/cException.h"
#include "engine/core/cFileReader.h"
#include "engine/core/cIniFileWriter.h"
#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/frameMouse.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/crt.h"
#include "platform/wintime.h"
#include "program/cFramework.h"

wchar_t g_windowTitle[WINDOW_TEXT_SIZE];
wchar_t g_windowClassName[WINDOW_TEXT_SIZE];
HWND g_gameWindow = nullptr;
std::wstring g_settingsPath;

namespace {
const char* const kModule = "tesselengine";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
HANDLE s_instanceMutex = nullptr;

void ReleaseInstanceMutex() {
    if (!s_instanceMutex) return;
    ReleaseMutex(s_instanceMutex);
    CloseHandle(s_instanceMutex);
    s_instanceMutex = nullptr;
}

// The window reports mouse buttons as they change; each kind is posted once per frame. A typed
// character or a key release whose code equals the id is not the mouse event.
void PostMouseOnce(int id) {
    for (const FrameEvent& e : g_eventQueue.GetFrameEvents())
        if (e.id == id && !IsKeyParam(e.param)) return;
    g_eventQueue.PostEvent(id, nullptr, -1);
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void LogInstanceGuard() {
    const std::string place = platform::NamedMutexLockPath(s_instanceMutex);
    if (place.empty()) g_logger.Log(L"Single instance guard: none could be taken, a second copy would not be stopped.");
    else g_logger.LogString(L"Single instance guard", platform::Utf8ToWide(place).c_str());
}

bool CanWriteIn(const std::wstring& folder) {
    const std::wstring probe = folder + WRITE_PROBE_FILE_NAME;
    FILE* file = _wfopen(probe.c_str(), L"wb");
    if (!file) return false;
    fclose(file);
    DeleteFileW(probe.c_str());
    return true;
}

// Nothing can be saved, and the log cannot be kept in that folder either: say it where it can be read.
void SayUnwritableFolder() {
    const std::wstring line = FormatToWString(
        L"The per-user folder \"%ls\" cannot be written: settings, profiles and this log will not be kept.",
        g_appDataFolder.c_str());
    g_logger.Log(line.c_str());
    std::fprintf(stderr, "%s\n", platform::WideToUtf8(line).c_str());
    std::fflush(stderr);
}

// The shell folder of that kind plus our own folder; false when the shell knows no such folder.
bool UseShellFolder(int kind) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, kind, nullptr, SHGFP_TYPE_CURRENT, path))) return false;
    std::wstring folder = std::wstring(path) + APP_FOLDER_NAME;
    if (!IsFolder(folder) && !CreateDirectoryW(folder.c_str(), nullptr)) {
        LogError(kModule, __LINE__);
        folder = FALLBACK_DATA_FOLDER;
    }
    g_appDataFolder = folder + L"/";
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Window

ATOM RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(ICON_LARGE));
    windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(ICON_SMALL));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = g_windowClassName;
    return RegisterClassExW(&windowClass);
}

bool CreateMainWindow(HINSTANCE instance, int showCommand) {
    if (g_settingsBlock.wndPosX < 0) g_settingsBlock.wndPosX = 0;
    if (g_settingsBlock.wndPosY < 0) g_settingsBlock.wndPosY = 0;
    RECT outer{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    AdjustWindowRect(&outer, kWindowStyle, FALSE);
    g_gameWindow = CreateWindowExW(0, g_windowClassName, g_windowTitle, kWindowStyle, g_settingsBlock.wndPosX,
                                   g_settingsBlock.wndPosY, outer.right - outer.left, outer.bottom - outer.top,
                                   nullptr, nullptr, instance, nullptr);
    if (!g_gameWindow) return false;
    // A place saved on a display that is gone would keep the window out of sight for good.
    if (!MonitorFromWindow(g_gameWindow, MONITOR_DEFAULTTONULL)) {
        const cSettingsBlock defaults;
        g_settingsBlock.wndPosX = defaults.wndPosX;
        g_settingsBlock.wndPosY = defaults.wndPosY;
        SetWindowPos(g_gameWindow, nullptr, defaults.wndPosX, defaults.wndPosY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        g_logger.Log(L"The saved window place is off every display: the window opens at the default place.");
    }
    ShowWindow(g_gameWindow, showCommand);
    UpdateWindow(g_gameWindow);
    return true;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages can come before the framework exists (creation) and after it is gone.
    cFramework* framework = cFramework::InstanceIfExists();
    switch (message) {
        case WM_LBUTTONDOWN:
            if (!g_leftButtonDown) PostMouseOnce(EV_MOUSE_LEFT_DOWN);
            g_leftButtonDown = true;
            PostMouseOnce(EV_MOUSE_LEFT_HELD);
            return 0;
        case WM_LBUTTONUP:
            g_leftButtonDown = false;
            PostMouseOnce(EV_MOUSE_LEFT_UP);
            return 0;
        case WM_RBUTTONDOWN:
            PostMouseOnce(EV_MOUSE_RIGHT_DOWN);
            return 0;
        case WM_RBUTTONUP:
            PostMouseOnce(EV_MOUSE_RIGHT_UP);
            return 0;
        case WM_MOUSEWHEEL:
            PostMouseOnce(EV_MOUSE_WHEEL);
            return 0;
        case WM_KEYUP:
            g_eventQueue.PostEvent(static_cast<int>(wParam), nullptr, PARAM_KEY_UP);
            return 0;
        case WM_CHAR:
            g_eventQueue.PostEvent(static_cast<int>(wParam), nullptr, PARAM_CHAR);
            return 0;
        case WM_SYSKEYDOWN:
            // Only Alt+Enter and Alt+F4 act; no other system key gets the default handling.
            if (lParam & (LPARAM(1) << KF_ALTDOWN_BIT)) {
                if (wParam == VK_RETURN) {
                    if (framework) framework->RequestDeviceReset();
                } else if (wParam == VK_F4) {
                    DestroyWindow(window);
                }
            }
            return 0;
        case WM_ACTIVATEAPP:
            if (framework) framework->SetWindowActive(wParam != 0);
            g_eventQueue.PostEvent(wParam ? EV_WINDOW_ACTIVATED : EV_WINDOW_DEACTIVATED, nullptr, -1);
            return 0;
        case WM_DISPLAYCHANGE: {
            cDirect3D9Graphics* graphics = cDirect3D9Graphics::InstanceIfExists();
            if (framework && graphics && graphics->IsInitialized() && !graphics->IsFullscreen()) {
                // The program's own toggle is not an outside change.
                if (!framework->IsOwnReset()) framework->RequestSkipFrame();
                framework->SetOwnReset(false);
            }
            return 0;
        }
        case WM_MOVE:
            if (framework) framework->RefreshWindowInfo();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_CLOSE:
            g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------
// Folders and settings

void GetAppDataFolder() {
    if (UseShellFolder(CSIDL_APPDATA)) return;
    if (UseShellFolder(CSIDL_COMMON_APPDATA)) return;
    LogError(kModule, __LINE__);
    g_appDataFolder = std::wstring(FALLBACK_DATA_FOLDER) + L"/";
}

bool CreateDefaultSettings() {
    cIniFileWriter writer;
    if (!writer.Open(g_settingsPath.c_str(), false, CIPHER_NONE)) return false;
    writer.WriteInt(L"Dummy", 0);
    return writer.Close();
}

// ---------------------------------------------------------------------------------------------
// Program entry

bool StartGame(HINSTANCE instance, int showCommand, int* exitCode) {
    *exitCode = 0;
    // 1. One instance only.
    s_instanceMutex = CreateMutexW(nullptr, TRUE, INSTANCE_MUTEX_NAME);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxW(nullptr, L"Tarrel Wendlow is already running!", L"Error", MB_ICONINFORMATION);
        if (s_instanceMutex) CloseHandle(s_instanceMutex);
        s_instanceMutex = nullptr;
        *exitCode = EXIT_ALREADY_RUNNING;
        return false;
    }

    // 2-3. Random seed, window texts and class.
    srand(static_cast<unsigned>(time(nullptr)));
    LoadStringW(instance, STRING_WINDOW_TITLE, g_windowTitle, WINDOW_TEXT_SIZE);
    LoadStringW(instance, STRING_WINDOW_CLASS, g_windowClassName, WINDOW_TEXT_SIZE);
    RegisterWindowClass(instance);

    // 4-5. The per-user folder and a fresh log in it.
    GetAppDataFolder();
    const std::wstring logPath = g_appDataFolder + LOG_FILE_NAME;
    g_logger.SetPath(logPath.c_str());
    DeleteFileW(logPath.c_str());
    if (!IsFolder(L"data/pak"))
        g_logger.Log(L"No game data in \"data/pak/\": running with placeholder pictures and silence.");
    LogInstanceGuard();
    if (!CanWriteIn(g_appDataFolder)) SayUnwritableFolder();

    // 6-8. "settings.ini", created when missing.
    g_logger.Log(L"Generating settings filename...");
    g_settingsPath = g_appDataFolder + SETTINGS_FILE_NAME;
    if (!FileExists(g_settingsPath.c_str())) {
        g_logger.Log(L"Settings file not found, creating file...");
        if (!CreateDefaultSettings()) LogError(kModule, __LINE__);
    }
    g_logger.Log(L"Loading settings...");
    g_settingsTable.Load(g_settingsPath.c_str(), cFileReader::USER_FILE_MAX_BYTES);

    // 9-10. Every profile; the current one's options become the running ones.
    g_logger.Log(L"Loading profiles...");
    g_profileCartridge.Register(CART_PROFILE);
    g_cartridgeManager.ActivateCartridge(CART_PROFILE);
    if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile()) g_settingsBlock = profile->settings;

    // 11. The window. Without one there is no game: say so in the exit code.
    if (!CreateMainWindow(instance, showCommand)) {
        LogError(kModule, __LINE__);
        ReleaseInstanceMutex();
        *exitCode = EXIT_NO_WINDOW;
        return false;
    }

    // 12. The framework and the device.
    g_logger.Log(L"Initializing Direct3D9...");
    try {
        cFramework::Instance()->Init(g_gameWindow, g_settingsBlock.windowed);
        cDirect3D9Graphics::Instance()->LogAdapterInfo();
    } catch (const cException& exception) {
        cFramework::DestroyInstance();
        MessageBoxW(g_gameWindow, exception.GetMessageText(), L"Fatal error", MB_OK);
        ReleaseInstanceMutex();
        *exitCode = EXIT_FATAL_ERROR;
        return false;
    }

    // 13. A widescreen choice never made becomes 1 on a wide display; it is applied later.
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    if (graphics->IsWideDisplay() == 1) {
        const int mode = g_settingsBlock.widescreen;
        if (mode < 0) g_settingsBlock.widescreen = 1;
        else if (mode == 0 || mode == 1) graphics->SetWidescreenMode(mode);
    }

    g_logger.Log(L"Entering game loop...");
    return true;
}

bool RunMessageLoopPass(int* exitCode) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        *exitCode = static_cast<int>(message.wParam);
        if (message.message == WM_QUIT) return false;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    cFramework* framework = cFramework::Instance();
    if (!framework) return false;
    // Repeated on every idle pass until the quit message arrives.
    if (framework->IsQuitRequested()) {
        DestroyWindow(g_gameWindow);
    } else {
        framework->Tick();
        // Rest until input comes or the next frame is due: where Present does not wait for the
        // display, the loop would otherwise take a whole core polling. Whole milliseconds rounded
        // down: the frame timer starts again at each frame, so waking late would slow every frame.
        // What stays below a millisecond is slept too (input waits no longer than that), never under
        // the stepped clock, whose time does not pass by itself.
        const float left = framework->SecondsToNextFrame();
        const DWORD rest = static_cast<DWORD>(left * 1000.0f);
        if (rest > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, rest, QS_ALLINPUT);
        } else if (left > 0.0f && !platform::IsManualClock()) {
            std::this_thread::sleep_for(std::chrono::duration<float>(left));
        }
    }
    return true;
}

int RunMessageLoop() {
    int exitCode = 0;
    while (RunMessageLoopPass(&exitCode)) {
    }
    return exitCode;
}

void ShutdownGame() {
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
    cFramework::DestroyInstance();
    // The run's counts of repeated reports, then the last line as it has always been.
    g_logger.EndRun();
    g_logger.Log(L"Exiting game...");
    ReleaseInstanceMutex();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    int exitCode = 0;
    if (!StartGame(instance, showCommand, &exitCode)) return exitCode;
    exitCode = RunMessageLoop();
    ShutdownGame();
    return exitCode;
}
