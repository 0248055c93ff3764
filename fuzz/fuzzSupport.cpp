/*
 * Backs the fuzz targets' shared helpers with Linux calls: an anonymous memory file reached
 * through its /proc/self/fd path, a temporary folder that is made on first use and removed at
 * exit, and checks that print a message and abort. Any failing system call also aborts, with
 * perror's message.
 */
#include "fuzz/fuzzSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/cLogger.h"
#include "platform/crt.h"

namespace fuzz {
namespace {
std::string g_scratch;

void RemoveScratch() {
    std::error_code ignored;
    if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ignored);
}

[[noreturn]] void SystemFailure(const char* what) {
    std::perror(what);
    std::abort();
}
}  // namespace

void Prepare() { g_logger.SetPath(L"/dev/null"); }

cMemoryFile::cMemoryFile(const char* name) : m_fd(memfd_create(name, MFD_CLOEXEC)) {
    if (m_fd < 0) SystemFailure("memfd_create");
    // Opening this path opens the memory file afresh, with its own position, like a file on disk.
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
    m_widePath = platform::Utf8ToWide(m_path);
}

cMemoryFile::~cMemoryFile() { close(m_fd); }

// Truncates first so that a shorter input keeps no bytes of the previous one. pwrite at explicit
// offsets loops until every byte is written and leaves the descriptor's own position untouched.
void cMemoryFile::Set(const uint8_t* data, size_t size) {
    if (ftruncate(m_fd, 0) != 0) SystemFailure("ftruncate");
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = pwrite(m_fd, data + done, size - done, (off_t)done);
        if (wrote <= 0) SystemFailure("pwrite");
        done += (size_t)wrote;
    }
}

// Later calls return the cached folder, so mkdtemp and the atexit cleanup run only once.
std::string ScratchFolder() {
    if (!g_scratch.empty()) return g_scratch;
    const char* tmp = std::getenv("TMPDIR");
    std::error_code ignored;
    std::string base = std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : (tmp && *tmp ? tmp : "/tmp");
    std::string pattern = base + "/twfuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) SystemFailure("mkdtemp");
    g_scratch = pattern;
    std::atexit(RemoveScratch);
    return g_scratch;
}

void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace fuzz
