/*
 * Builds small game data files for tests with the project's own tools: solid PNGs, a sine-tone
 * OGG, text tables in 16-bit units, pak archives of (name, bytes) entries, and a route file of
 * named point lists. WriteStartupData puts these under "<root>/data/pak" and "<root>/data/misc",
 * one file per StartupData flag that is set. CopySampleDataSet copies a set the build already made
 * instead, after checking that its stamp is newer than every manifest. Each writer makes its
 * parent folder first and returns false on failure.
 */
#include "support/GameDataFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "platform/crt.h"
#include "support/TestHome.h"
#include "support/TestSupport.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/SamplePicture.h"
#include "tools/lib/UnitTextWriter.h"
#include "tools/lib/oggwriter.h"

namespace fs = std::filesystem;

namespace twtest {

std::vector<uint8_t> SolidPng(int width, int height, uint32_t argb) {
    // One pixel of argb per cell, width * height of them; the size_t cast comes before the
    // multiply so a large size does not overflow int (256x128 gives 32768 pixels).
    return twtools::EncodePng(std::vector<uint32_t>((size_t)width * height, argb), width, height);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> TextTableFiles() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const char* file : {"ui.txt", "sceneNames.txt", "dialogs.txt", "tasks.txt", "itemNames.txt",
                             "multipleItemNames.txt", "pauseQuestions.txt"})
        files.push_back({file, twtools::UnitTextBytes(L"hint=Hint^for " + platform::Utf8ToWide(file) + L"\n")});
    return files;
}

bool WriteSolidPng(const fs::path& file, int width, int height, uint32_t argb) {
    const std::vector<uint8_t> png = SolidPng(width, height, argb);
    // An empty encoding means the picture could not be made, so no folder or file is created.
    if (png.empty()) return false;
    std::error_code ignored;
    // The error is ignored here because a missing folder makes the stream below fail to open, and
    // that shows in the result.
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The stream's state after the write is false when opening or writing failed.
    return static_cast<bool>(out);
}

bool WritePak(const fs::path& path, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    twtools::PakBuilder pak;
    for (const auto& file : files) pak.Add(file.first, file.second);
    return pak.WriteTo(path.string());
}

bool WriteRouteFile(const fs::path& path, const std::vector<RouteSection>& sections) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::wstring text;
    for (const RouteSection& section : sections) {
        text += platform::Utf8ToWide(section.name) + L"\n";
        // Four decimals per coordinate, so the point {0.02f, 0.01f} becomes "0.0200;0.0100;".
        for (const auto& p : section.points) text += FormatToWString(L"%.4f;%.4f;\n", p.first, p.second);
        text += L"<end>\n";
    }
    // Written as 16-bit unit text, the form ReadUnitText reads back.
    return twtools::WriteUnitTextFile(path.string(), text);
}

bool WriteStartupData(const fs::path& root, const StartupData& set) {
    const fs::path pak = root / "data/pak";
    bool ok = true;
    // The &= chain attempts every requested file even after one fails, and ok ends false if any of
    // them failed.
    if (set.text) ok &= WritePak(pak / "text.pak", TextTableFiles());
    if (set.intro)
        ok &= WritePak(pak / "intro.pak", {{"devlogo.png", SolidPng(256, 128, 0xFFFFFFFF)},
                                           {"logo.png", SolidPng(128, 64, 0xFF808080)},
                                           {"bell.ogg", tools::MakeSineOgg(1, 22050, 0.3, 880.0)}});
    if (set.common)
        ok &= WritePak(pak / "common.pak", {{"cursor_idle.png", SolidPng(32, 32, 0xFFFF0000)},
                                            {"hand0.png", SolidPng(32, 32, 0xFF00FF00)},
                                            {"hand2.png", SolidPng(32, 32, 0xFF00FF00)},
                                            {"eye0.png", SolidPng(32, 16, 0xFF0000FF)},
                                            {"eye1.png", SolidPng(32, 16, 0xFF0000FF)},
                                            {"eye2.png", SolidPng(32, 16, 0xFF0000FF)}});
    if (set.routes) {
        // Small wobbles of a few pixels around the start.
        std::vector<RouteSection> sections;
        // Eleven sections, all with the same six points.
        for (const char* name : {"wonk0", "wonk1", "wonk2", "wonk3", "wonk4", "wonk5", "wonk6", "wonk7", "wonk8",
                                 "wonk9", "wonk16"})
            sections.push_back({name, {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.02f, 0.01f}, {0.04f, -0.01f}, {0.05f, 0.0f},
                                       {0.05f, 0.0f}}});
        ok &= WriteRouteFile(root / "data/misc/wonk", sections);
    }
    // The failure is recorded in the running test as well as returned to the caller.
    EXPECT_TRUE(ok) << "start-up data under " << root;
    return ok;
}

std::string ReadUnitText(const fs::path& path) {
    const std::string bytes = ReadWholeFile(path);
    std::string text;
    // Keeps the first byte of each two-byte unit and drops the second; an odd trailing byte is
    // ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += bytes[i];
    return text;
}

bool CopySampleDataSet(const fs::path& folder, size_t& files, uintmax_t& bytes, std::string& error) {
    const fs::path made = BuildFolder() / "sample-data";
    std::error_code failed;
    // The "made" stamp's time marks when the build produced the set; if the stamp is missing, the
    // set is reported absent.
    const auto madeAt = fs::last_write_time(made / "made", failed);
    if (failed) {
        error = "no sample data set in " + made.string() + ": build the sample_data target";
        return false;
    }
    // The build makes it again when a manifest changes; a test program run without building first
    // would play on the old one.
    for (const auto& e : fs::directory_iterator(TW_SOURCE_DIR "/tools/sampledata", failed))
        if (e.path().extension() == ".txt" && e.last_write_time() > madeAt) {
            error = e.path().string() + " is newer than the sample data set in " + made.string() + ": build again";
            return false;
        }
    // The counts are static, computed on the first call that gets this far and reused for the rest
    // of the process; they cover only regular files under "data".
    static size_t madeFiles = 0;
    static uintmax_t madeBytes = 0;
    if (madeFiles == 0)
        for (const auto& e : fs::recursive_directory_iterator(made / "data"))
            if (e.is_regular_file()) {
                ++madeFiles;
                madeBytes += e.file_size();
            }
    fs::create_directories(folder, failed);
    // The copy runs only if the folder could be created, and it overwrites files already in the
    // folder.
    if (!failed) fs::copy(made, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, failed);
    if (failed) {
        error = "cannot copy the sample data set into " + folder.string() + ": " + failed.message();
        return false;
    }
    // The outputs are set only on success; on every false return they keep their old values.
    files = madeFiles;
    bytes = madeBytes;
    return true;
}

}  // namespace twtest
