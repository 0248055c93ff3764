#pragma once
// Shared set-up of the graphics tests: a folder and a log per test, a window of the system layer,
// the graphics object initialised on it (windowed unless asked otherwise), small PNG pictures made
// in memory, and a Direct3D interface that can pretend another desktop or fail at one step.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/resourceManager.h"
#include "platform/d3d_internal_testing.h"
#include "platform/win32.h"

namespace gfxtest {

// A PNG file of width x height ARGB pixels (row by row from the top).
std::vector<uint8_t> MakePng(int width, int height, const std::vector<uint32_t>& argb);
std::vector<uint8_t> MakeSolidPng(int width, int height, uint32_t argb);

// The log's lines that name a picture that could not be made a texture.
std::vector<std::string> UnreadablePictureLines(const std::vector<std::string>& log);
// How many of those lines name the picture (the text up to its reason's bracket, e.g.
// "Picture unreadable=a.pak: data/a.png ("); each such line must give a reason in words.
int LinesNaming(const std::vector<std::string>& named, const std::string& start);

// What the fake interface changes about the real one.
struct FakeSettings {
    bool failCreate = false;          // Direct3DCreate9 gives null
    int checkTypeSucceedsOnly = -1;   // >= 0: only that CheckDeviceType call (0-based) succeeds
    bool failCaps = false;
    bool noIntervalOne = false;
    bool failDisplayMode = false;
    int createDeviceFailures = 0;     // the first n CreateDevice calls fail
    bool overrideDesktop = false;
    D3DDISPLAYMODE desktop{};
    bool overrideModes = false;
    std::vector<D3DDISPLAYMODE> modes;  // listed for every format
    bool failIdentifier = false;
};
// Settings for the next Direct3DCreate9 (through the layer's creation hook); Reset puts the real one
// back. Calls made to the fake are counted.
void UseFakeDirect3D(const FakeSettings& settings);
// The fake with nothing changed but the desktop: width x height at 60 Hz, 32-bit.
void UseFakeDesktop(UINT width, UINT height);
void UseRealDirect3D();
int FakeCreateDeviceCalls();

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window and initialises the graphics object. Client size as given.
    void InitGraphics(bool fullscreen = false, int clientWidth = 800, int clientHeight = 600);
    HWND CreateTestWindow(int clientWidth = 800, int clientHeight = 600);
    // An archive "pictures.pak" in the test's folder holding the named files, added to the manager
    // and made current.
    void SelectArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

    cDirect3D9Graphics* Graphics() { return cDirect3D9Graphics::Instance(); }
    IDirect3DDevice9* Device() { return cDirect3D9Graphics::Instance()->GetDevice(); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::wstring WPath(const std::string& name) const;
    bool WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;

    std::vector<std::string> LogLines() const;
    // How many "--->Error in file: module, on line:line" reports the log holds.
    int Errors(const std::string& module, int line) const;
    int AllErrors() const;

    // Draws nothing but a clear, so the back buffer holds a known colour.
    void BeginFrame(D3DCOLOR clear = 0xFF000000);
    void EndFrame();
    uint32_t Pixel(int x, int y);

    std::filesystem::path m_dir;
    std::string m_logPath;
    HWND m_window = nullptr;
};

// The recorded calls of one kind, in order.
inline std::vector<platform::d3dtest::RecordedCall> OnlyCalls(const std::vector<platform::d3dtest::RecordedCall>& calls,
                                                              platform::d3dtest::CallKind kind) {
    std::vector<platform::d3dtest::RecordedCall> out;
    for (const platform::d3dtest::RecordedCall& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

// Channels of an ARGB pixel.
inline int Red(uint32_t c) { return (c >> 16) & 0xFF; }
inline int Green(uint32_t c) { return (c >> 8) & 0xFF; }
inline int Blue(uint32_t c) { return c & 0xFF; }
inline int Alpha(uint32_t c) { return (c >> 24) & 0xFF; }

}  // namespace gfxtest
