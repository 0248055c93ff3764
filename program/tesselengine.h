#pragma once
// The program entry and the window: the single-instance guard, the per-user folder, the log and
// "settings.ini", the profiles, the main window and its procedure, the framework and the message
// loop that ticks it whenever no message waits.
#include <string>

#include "platform/win32.h"

constexpr int WINDOW_TEXT_SIZE = 100;
constexpr int STRING_WINDOW_TITLE = 103;
constexpr int STRING_WINDOW_CLASS = 109;
constexpr int ICON_LARGE = 107;
constexpr int ICON_SMALL = 108;
constexpr int CLIENT_WIDTH = 800;
constexpr int CLIENT_HEIGHT = 600;
constexpr const wchar_t* INSTANCE_MUTEX_NAME = L"Tarrel_Wendlow_MUTEX";
constexpr const wchar_t* APP_FOLDER_NAME = L"/TarrelWendlowRV";
constexpr const wchar_t* FALLBACK_DATA_FOLDER = L"data/core";
constexpr const wchar_t* LOG_FILE_NAME = L"WENDLOW-log.txt";
constexpr const wchar_t* SETTINGS_FILE_NAME = L"settings.ini";
// Made and deleted at start to learn whether the per-user folder can be written.
constexpr const wchar_t* WRITE_PROBE_FILE_NAME = L"write-check.tmp";
// Exit codes besides the quit message's own 0.
constexpr int EXIT_ALREADY_RUNNING = 1;
constexpr int EXIT_NO_WINDOW = 1;
constexpr int EXIT_FATAL_ERROR = 1;

extern wchar_t g_windowTitle[WINDOW_TEXT_SIZE];
extern wchar_t g_windowClassName[WINDOW_TEXT_SIZE];
extern HWND g_gameWindow;
extern std::wstring g_settingsPath;

ATOM RegisterWindowClass(HINSTANCE instance);
// Creates and shows the window at the stored place (negative coordinates become 0); false when the
// window cannot be made.
bool CreateMainWindow(HINSTANCE instance, int showCommand);
// Fills g_appDataFolder: the user's (else the common) application-data folder plus
// "/TarrelWendlowRV/", created when missing; "data/core/" when none can be had.
void GetAppDataFolder();
// Writes g_settingsPath holding the single line "Dummy=0".
bool CreateDefaultSettings();
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The three stretches of WinMain, apart so that tests and the benchmark can drive the loop themselves.
// Start-up up to the message loop; on failure returns false with the exit code in *exitCode.
bool StartGame(HINSTANCE instance, int showCommand, int* exitCode);
// The message loop; returns the quit message's code.
int RunMessageLoop();
// One pass of it: every waiting message, then one idle step (a tick, or the window's end once the
// quit was asked for). False once the quit message came, with its code in *exitCode.
bool RunMessageLoopPass(int* exitCode);
// The final save, the framework's end and the release of the instance guard.
void ShutdownGame();
