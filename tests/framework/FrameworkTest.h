#pragma once
// Shared set-up of the framework tests: a folder per test that is also the working folder (so the
// game's "data/..." paths land in it) and the per-user folder, a small game data set built with the
// project's tools, the window and the framework started as the program entry does, a recorder of
// every delivered event, and frame stepping on the settable clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/cFramework.h"
#include "platform/d3d_internal_testing.h"

namespace fwtest {

struct Event {
    int id;
    void* data;
    int param;
};

// Every event delivered since the last Clear, and a hook run inside each delivery.
std::vector<Event>& Events();
std::function<void(int, void*, int)>& OnEventHook();
void ClearEvents();
void RecordingListener(int id, void* data, int param);

// What the data folder holds.
struct DataSet {
    bool text = true;     // data/pak/text.pak with the seven tables
    bool intro = true;    // data/pak/intro.pak: devlogo.png, logo.png, bell.ogg
    bool common = true;   // data/pak/common.pak: the cursor pictures
    bool routes = true;   // data/misc/wonk
};

// ARGB pixels of a solid picture, written as a PNG file's bytes.
std::vector<uint8_t> SolidPng(int width, int height, uint32_t argb);

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game data under the test folder.
    void BuildData(const DataSet& set = DataSet());
    // The route file with the sections given as (name, points) in the "x;y;" form.
    void WriteRouteFile(const std::vector<std::pair<std::string, std::vector<std::pair<float, float>>>>& sections);

    // Window and framework as the program entry makes them (class, window, Init), windowed.
    // The event recorder is listening from before the framework's set-up.
    void StartFramework(bool windowed = true);
    cFramework* Framework() { return cFramework::Instance(); }
    IDirect3DDevice9* Device();

    // One tick after the clock moved by the seconds.
    void Tick(double seconds);
    // Ticks at 0.01 s until the framework has drawn n more frames.
    void Frames(int n);
    // Window messages as the system delivers them (dispatch to the window procedure).
    void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The pointer at a client pixel.
    void PointAt(int x, int y);

    int Count(int id) const;
    int CountWithParam(int id, int param) const;
    std::vector<int> Ids() const;
    // Index of the first event with the id after index from, or -1.
    int IndexOf(int id, int from = 0) const;

    std::vector<std::string> LogLines() const;
    bool LogHas(const std::string& line) const;
    int ErrorCount(const std::string& module) const;

    // The back buffer's pixel (ARGB) after the last frame.
    uint32_t Pixel(int x, int y);

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::filesystem::path m_dir;
    std::filesystem::path m_home;
    std::filesystem::path m_previousDir;
    std::string m_logPath;
};

inline int Red(uint32_t c) { return (c >> 16) & 0xFF; }
inline int Green(uint32_t c) { return (c >> 8) & 0xFF; }
inline int Blue(uint32_t c) { return c & 0xFF; }

// Bytes of a file ("" when missing).
std::string ReadFile(const std::string& path);
// A file of 16-bit units as text (ASCII only).
std::string ReadUnitText(const std::string& path);

}  // namespace fwtest
