#pragma once
// Shared pieces of the platform tests: a recording window and a scratch folder.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl_bridge.h"
#include "platform/win32.h"
#include "support/ProcessReset.h"

namespace win32test {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

// Records every message and leaves the rest to the default procedure; WM_DESTROY quits with 0.
inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Received{hwnd, message, wParam, lParam});
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

inline HWND OpenWindow(DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, int x = 40, int y = 30) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = platform::GetModuleInstance();
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(107));
    wc.hIconSm = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(108));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = L"TestClass";
    RegisterClassExW(&wc);  // a second registration in one test fails harmlessly
    RECT r{0, 0, 800, 600};
    AdjustWindowRect(&r, style, FALSE);
    return CreateWindowExW(0, L"TestClass", L"Test", style, x, y, r.right - r.left, r.bottom - r.top, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

// Pumps as the game's loop does; returns the WM_QUIT code, or -1 when no quit came.
inline int Pump(int rounds = 1) {
    MSG msg;
    for (int i = 0; i < rounds; ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return (int)msg.wParam;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return -1;
}

// Messages of interest only: paints and pointer moves come along with most input.
inline std::vector<Received> Interesting() {
    std::vector<Received> out;
    for (const Received& r : Log())
        if (r.message != WM_PAINT && r.message != WM_MOUSEMOVE && r.message != WM_CREATE) out.push_back(r);
    return out;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        Log().clear();
    }
    void TearDown() override {
        twtest::ResetProcessState();
        Log().clear();
    }
};

// A fresh folder removed at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "tw-platform-XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back(0);
        path_ = mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }
    void Touch(const std::string& rel, const std::string& content = "x") const {
        std::filesystem::create_directories(std::filesystem::path(path_ + "/" + rel).parent_path());
        FILE* f = fopen((path_ + "/" + rel).c_str(), "wb");
        if (f) {
            fwrite(content.data(), 1, content.size(), f);
            fclose(f);
        }
    }

private:
    std::string path_;
};
}
