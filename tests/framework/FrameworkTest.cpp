#include "framework/FrameworkTest.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/tesselengine.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "game/profiles/cProfileCartridge.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/crt.h"
#include "platform/win32.h"
#include "platform/wintime.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/UnitTextWriter.h"
#include "tools/lib/oggwriter.h"

namespace fs = std::filesystem;

namespace fwtest {

std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
}

std::function<void(int, void*, int)>& OnEventHook() {
    static std::function<void(int, void*, int)> hook;
    return hook;
}

void ClearEvents() { Events().clear(); }

void RecordingListener(int id, void* data, int param) {
    Events().push_back(Event{id, data, param});
    if (OnEventHook()) OnEventHook()(id, data, param);
}

std::vector<uint8_t> SolidPng(int width, int height, uint32_t argb) {
    const std::string path = (fs::temp_directory_path() / ("tw_fw_" + std::to_string(getpid()) + ".png")).string();
    std::vector<uint32_t> pixels((size_t)width * height, argb);
    std::vector<uint8_t> bytes;
    if (platform::d3dtest::SavePixelsImage(path, pixels, width, height, false)) twtools::ReadBytes(path, bytes);
    fs::remove(path);
    return bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ReadUnitText(const std::string& path) {
    const std::string bytes = ReadFile(path);
    std::string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += bytes[i];
    return text;
}

// ---------------------------------------------------------------------------------------------

void FrameworkTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    m_dir = fs::path(TW_TEST_HOME) / "framework" / name;
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_home = m_dir / "home";
    fs::create_directories(m_home);
    // The per-user folder (and the instance lock in it) belongs to this test alone.
    setenv("XDG_DATA_HOME", m_home.string().c_str(), 1);
    m_previousDir = fs::current_path();
    fs::current_path(m_dir);

    m_logPath = (m_dir / "WENDLOW-log.txt").string();
    g_logger.SetPath(platform::Utf8ToWide(m_logPath).c_str());
    g_appDataFolder = platform::Utf8ToWide(m_dir.string()) + L"/";
    g_settingsPath = g_appDataFolder + L"settings.ini";
    platform::SetManualClock(true);
    ClearEvents();
    OnEventHook() = nullptr;
}

void FrameworkTest::TearDown() {
    OnEventHook() = nullptr;
    cFramework::DestroyInstance();
    if (g_gameWindow) DestroyWindow(g_gameWindow);
    g_gameWindow = nullptr;
    platform::ResetWindowsForTest();
    fs::current_path(m_previousDir);
}

void FrameworkTest::BuildData(const DataSet& set) {
    fs::create_directories(m_dir / "data/pak");
    if (set.text) {
        twtools::PakBuilder pak;
        const char* files[] = {"ui.txt", "sceneNames.txt", "dialogs.txt", "tasks.txt", "itemNames.txt",
                               "multipleItemNames.txt", "pauseQuestions.txt"};
        for (const char* file : files) {
            std::wstring text = L"hint=Hint^for " + platform::Utf8ToWide(file) + L"\n";
            std::vector<uint8_t> bytes = twtools::UnitTextBytes(text);
            pak.Add(file, bytes);
        }
        ASSERT_TRUE(pak.WriteTo(Path("data/pak/text.pak")));
    }
    if (set.intro) {
        twtools::PakBuilder pak;
        pak.Add("devlogo.png", SolidPng(256, 128, 0xFFFFFFFF));
        pak.Add("logo.png", SolidPng(128, 64, 0xFF808080));
        pak.Add("bell.ogg", tools::MakeSineOgg(1, 22050, 0.3, 880.0));
        ASSERT_TRUE(pak.WriteTo(Path("data/pak/intro.pak")));
    }
    if (set.common) {
        twtools::PakBuilder pak;
        pak.Add("cursor_idle.png", SolidPng(32, 32, 0xFFFF0000));
        pak.Add("hand0.png", SolidPng(32, 32, 0xFF00FF00));
        pak.Add("hand2.png", SolidPng(32, 32, 0xFF00FF00));
        pak.Add("eye0.png", SolidPng(32, 16, 0xFF0000FF));
        pak.Add("eye1.png", SolidPng(32, 16, 0xFF0000FF));
        pak.Add("eye2.png", SolidPng(32, 16, 0xFF0000FF));
        ASSERT_TRUE(pak.WriteTo(Path("data/pak/common.pak")));
    }
    if (set.routes) {
        // Small wobbles of a few pixels around the start.
        std::vector<std::pair<std::string, std::vector<std::pair<float, float>>>> sections;
        for (const char* s : {"wonk0", "wonk1", "wonk2", "wonk3", "wonk4", "wonk5", "wonk6", "wonk7", "wonk8",
                              "wonk9", "wonk16"})
            sections.push_back({s, {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.02f, 0.01f}, {0.04f, -0.01f}, {0.05f, 0.0f},
                                    {0.05f, 0.0f}}});
        WriteRouteFile(sections);
    }
}

void FrameworkTest::WriteRouteFile(
    const std::vector<std::pair<std::string, std::vector<std::pair<float, float>>>>& sections) {
    fs::create_directories(m_dir / "data/misc");
    std::wstring text;
    for (const auto& section : sections) {
        text += platform::Utf8ToWide(section.first) + L"\n";
        for (const auto& p : section.second)
            text += FormatToWString(L"%.4f;%.4f;\n", p.first, p.second);
        text += L"<end>\n";
    }
    ASSERT_TRUE(twtools::WriteUnitTextFile(Path("data/misc/wonk"), text));
}

void FrameworkTest::StartFramework(bool windowed) {
    g_eventQueue.AddListener(&RecordingListener);
    LoadStringW(platform::GetModuleInstance(), STRING_WINDOW_TITLE, g_windowTitle, WINDOW_TEXT_SIZE);
    LoadStringW(platform::GetModuleInstance(), STRING_WINDOW_CLASS, g_windowClassName, WINDOW_TEXT_SIZE);
    RegisterWindowClass(platform::GetModuleInstance());
    g_settingsBlock.windowed = windowed;
    g_settingsBlock.wndPosX = 10;
    g_settingsBlock.wndPosY = 20;
    ASSERT_TRUE(CreateMainWindow(platform::GetModuleInstance(), SW_SHOWNORMAL));
    cFramework::Instance()->Init(g_gameWindow, windowed);
}

IDirect3DDevice9* FrameworkTest::Device() { return cDirect3D9Graphics::Instance()->GetDevice(); }

void FrameworkTest::Tick(double seconds) {
    platform::AdvanceClock(seconds);
    Framework()->Tick();
}

void FrameworkTest::Frames(int n) {
    const unsigned target = Framework()->GetFrameCount() + (unsigned)n;
    for (int guard = 0; guard < n * 10 + 10 && Framework()->GetFrameCount() < target; ++guard) Tick(0.01);
    ASSERT_EQ(Framework()->GetFrameCount(), target);
}

void FrameworkTest::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    SendMessageW(g_gameWindow, message, wParam, lParam);
}

void FrameworkTest::PointAt(int x, int y) {
    const RECT& origin = cDirect3D9Graphics::Instance()->GetClientOrigin();
    platform::SetCursorPosForTest(origin.left + x, origin.top + y);
}

int FrameworkTest::Count(int id) const {
    int n = 0;
    for (const Event& e : Events()) n += e.id == id;
    return n;
}

int FrameworkTest::CountWithParam(int id, int param) const {
    int n = 0;
    for (const Event& e : Events()) n += e.id == id && e.param == param;
    return n;
}

std::vector<int> FrameworkTest::Ids() const {
    std::vector<int> ids;
    for (const Event& e : Events()) ids.push_back(e.id);
    return ids;
}

int FrameworkTest::IndexOf(int id, int from) const {
    for (size_t i = (size_t)from; i < Events().size(); ++i)
        if (Events()[i].id == id) return (int)i;
    return -1;
}

std::vector<std::string> FrameworkTest::LogLines() const {
    const std::string log = ReadFile(m_logPath);
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < log.size()) {
        size_t end = log.find("\r\n", pos);
        if (end == std::string::npos) end = log.size();
        lines.push_back(log.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

bool FrameworkTest::LogHas(const std::string& line) const {
    for (const std::string& l : LogLines())
        if (l == line) return true;
    return false;
}

int FrameworkTest::ErrorCount(const std::string& module) const {
    const std::string prefix = "--->Error in file: " + module + ", on line:";
    int n = 0;
    for (const std::string& l : LogLines()) n += l.rfind(prefix, 0) == 0;
    return n;
}

uint32_t FrameworkTest::Pixel(int x, int y) { return platform::d3dtest::ReadBackBufferPixel(Device(), x, y); }

}  // namespace fwtest
