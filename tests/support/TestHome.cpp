#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace twtest {
namespace {

// The folder goes once the last test has run; a forked child that ends the program early (a death
// test) leaves it to its parent.
class TestHomeCleanup : public ::testing::EmptyTestEventListener {
public:
    TestHomeCleanup(fs::path dir, pid_t owner) : m_dir(std::move(dir)), m_owner(owner) {}

    void OnTestProgramEnd(const ::testing::UnitTest& run) override {
        if (getpid() != m_owner) return;
        if (run.Failed()) {
            printf("[  KEPT    ] %s holds the failed tests' folders (logs, failure.png)\n", m_dir.c_str());
            fflush(stdout);
            return;
        }
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

private:
    fs::path m_dir;
    pid_t m_owner;
};

// The running test program's own path.
const fs::path& ProgramPath() {
    static const fs::path path = [] {
        std::error_code error;
        fs::path exe = fs::read_symlink("/proc/self/exe", error);
        if (error || exe.empty()) {
            fprintf(stderr, "cannot find the test program's own path: %s\n", error.message().c_str());
            std::abort();
        }
        return exe;
    }();
    return path;
}

fs::path MakeTestHome() {
    const char* override = std::getenv("TW_TEST_HOME");
    const fs::path base = override && *override ? fs::path(override) : BuildFolder() / "test-home";
    std::error_code error;
    const fs::path dir = fs::absolute(base / (ProgramPath().filename().string() + "-" + std::to_string(getpid())));
    // A folder left by an earlier process that had the same id.
    fs::remove_all(dir, error);
    fs::create_directories(dir, error);
    if (error) {
        fprintf(stderr, "cannot make the test folder %s: %s\n", dir.c_str(), error.message().c_str());
        std::abort();
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestHomeCleanup(dir, getpid()));
    return dir;
}

}  // namespace

const fs::path& BuildFolder() {
    static const fs::path folder = ProgramPath().parent_path();
    return folder;
}

const fs::path& TestHome() {
    static const fs::path home = MakeTestHome();
    return home;
}

}  // namespace twtest
