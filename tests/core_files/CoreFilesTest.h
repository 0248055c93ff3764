#pragma once
// Shared set-up of the file, archive, table and log tests: a fresh folder per test and the log
// redirected into it, so each test can read exactly the lines it caused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "platform/crt.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/UnitTextWriter.h"

class CoreFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_dir = std::filesystem::path(TW_TEST_HOME) / "core_files" / name;
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_logPath = (m_dir / "WENDLOW-log.txt").string();
        g_logger.SetPath(platform::Utf8ToWide(m_logPath).c_str());
    }

    void TearDown() override { g_pakFileManager.SelectPAK(nullptr); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::wstring WPath(const std::string& name) const { return platform::Utf8ToWide(Path(name)); }

    std::string ReadLog() const {
        std::vector<uint8_t> bytes;
        twtools::ReadBytes(m_logPath, bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    // The log's lines without their CR LF ends.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::string log = ReadLog();
        size_t pos = 0;
        while (pos < log.size()) {
            size_t end = log.find("\r\n", pos);
            if (end == std::string::npos) {
                lines.push_back(log.substr(pos));
                break;
            }
            lines.push_back(log.substr(pos, end - pos));
            pos = end + 2;
        }
        return lines;
    }
    // How many error reports name this source module.
    int ErrorsFrom(const std::string& module) const {
        int count = 0;
        for (const std::string& line : LogLines())
            if (line.rfind("--->Error in file: ", 0) == 0 && line.find(module) != std::string::npos) ++count;
        return count;
    }

    std::filesystem::path m_dir;
    std::string m_logPath;
};
