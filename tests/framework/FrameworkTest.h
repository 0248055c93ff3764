#pragma once
// Shared set-up of the framework tests: a folder per test that is also the working folder (so the
// game's "data/..." paths land in it) and the per-user folder, a small game data set built with the
// project's tools, the window and the framework started as the program entry does, a recorder of
// every delivered event, and frame stepping on the settable clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d_internal_testing.h"
#include "program/cFramework.h"
#include "support/GameDataFixtures.h"
#include "support/TestSupport.h"

namespace fwtest {

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up data under the test folder.
    void BuildData(const twtest::StartupData& set = twtest::StartupData());
    // data/misc/wonk with the sections.
    void WriteRouteFile(const std::vector<twtest::RouteSection>& sections);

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

    std::vector<std::string> LogLines() const;
    bool LogHas(const std::string& line) const;
    int ErrorCount(const std::string& module) const;

    // The back buffer's pixel (ARGB) after the last frame.
    uint32_t Pixel(int x, int y);

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::filesystem::path m_dir;
    std::filesystem::path m_home;
    std::string m_logPath;
};

inline int Red(uint32_t c) { return (c >> 16) & 0xFF; }
inline int Green(uint32_t c) { return (c >> 8) & 0xFF; }
inline int Blue(uint32_t c) { return c & 0xFF; }

}  // namespace fwtest
