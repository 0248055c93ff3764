#pragma once
// Shared set-up of the file, archive, table and log tests: a fresh folder per test and the log
// redirected into it, so each test can read exactly the lines it caused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "platform/crt.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/UnitTextWriter.h"

class CoreFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        twtest::ResetProcessState();
        m_dir = twtest::FreshTestFolder("core_files");
        m_logPath = twtest::RedirectLog(m_dir / "WENDLOW-log.txt");
    }

    void TearDown() override { twtest::ResetProcessState(); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::wstring WPath(const std::string& name) const { return platform::Utf8ToWide(Path(name)); }

    std::string ReadLog() const { return twtest::ReadWholeFile(m_logPath); }
    // The log's lines without their CR LF ends, as they stand at the end of a run (TestSupport.h).
    std::vector<std::string> LogLines() const { return twtest::ReadLogLines(m_logPath); }
    // How many error reports name this source module.
    int ErrorsFrom(const std::string& module) const { return twtest::CountErrorReports(LogLines(), module); }

    std::filesystem::path m_dir;
    std::string m_logPath;
};
