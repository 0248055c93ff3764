#pragma once
// Game data made for a test, with the project's own tools: solid pictures, short tones, archives of
// them, the text tables and the route file, written under a folder of the test's choosing (the
// working folder the game reads "data/..." from).
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace twtest {

// ARGB pixels of a solid picture, as a PNG file's bytes (empty when it could not be made).
std::vector<uint8_t> SolidPng(int width, int height, uint32_t argb);
// Writes such a picture as a PNG file, making its folder; false when it could not be written.
bool WriteSolidPng(const std::filesystem::path& file, int width, int height, uint32_t argb);

// A solid picture as a test lays it out: its path under the game's working folder, size and colour.
struct SolidPicture {
    const wchar_t* path;
    int width;
    int height;
    uint32_t argb;
};

// The seven text tables the framework loads, each with the one line "hint=Hint^for <file>".
std::vector<std::pair<std::string, std::vector<uint8_t>>> TextTableFiles();

// Writes an archive of the (name, bytes) entries, making its folder.
bool WritePak(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

// A route section: its name and its points.
struct RouteSection {
    std::string name;
    std::vector<std::pair<float, float>> points;
};
// The route file with the sections in the "x;y;" form, each closed by "<end>".
bool WriteRouteFile(const std::filesystem::path& path, const std::vector<RouteSection>& sections);

// What the start-up reads: which of its files a data folder holds.
struct StartupData {
    bool text = true;     // data/pak/text.pak with the seven tables
    bool intro = true;    // data/pak/intro.pak: devlogo.png (white 256x128), logo.png (grey 128x64), bell.ogg
    bool common = true;   // data/pak/common.pak: the cursor pictures
    bool routes = true;   // data/misc/wonk: small wobbles for the cursor's routes
};
// Writes the start-up data under root ("<root>/data/..."); false (with a test failure) when a file
// could not be written.
bool WriteStartupData(const std::filesystem::path& root, const StartupData& set = StartupData());

// The generated sample data set as the build made it (its sample-data folder, beside the test programs),
// copied into `folder`, so that every test has its own to change; its file count and bytes. False,
// with the reason, when the build has not made it or a manifest is newer than it (build again).
bool CopySampleDataSet(const std::filesystem::path& folder, size_t& files, uintmax_t& bytes, std::string& error);

// A file of 16-bit units read back as text (ASCII only).
std::string ReadUnitText(const std::filesystem::path& path);

}  // namespace twtest
