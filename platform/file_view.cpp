#include "platform/file_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/crt.h"

namespace platform {

FileView::~FileView() { Close(); }

bool FileView::Open(const wchar_t* path, uint64_t offset, size_t length) {
    Close();
    if (!path || length == 0) return false;
    // As _wfopen: regular files only, so a pipe or device under the name cannot block the open.
    const int fd = open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Pages past the end of the file cannot be read: the part must lie inside it.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || offset > (uint64_t)st.st_size ||
        length > (uint64_t)st.st_size - offset) {
        close(fd);
        return false;
    }
    const uint64_t page = (uint64_t)sysconf(_SC_PAGESIZE);
    const uint64_t start = offset - offset % page;
    const size_t lead = (size_t)(offset - start);
    void* mapping = mmap(nullptr, lead + length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, (off_t)start);
    close(fd);
    if (mapping == MAP_FAILED) return false;
    m_mapping = mapping;
    m_mappingSize = lead + length;
    m_data = static_cast<const uint8_t*>(mapping) + lead;
    m_size = length;
    return true;
}

void FileView::Close() {
    if (m_mapping) munmap(m_mapping, m_mappingSize);
    m_mapping = nullptr;
    m_mappingSize = 0;
    m_data = nullptr;
    m_size = 0;
}

}  // namespace platform
