#pragma once
// A read-only view of part of a file, mapped into memory with its pages read in at once: what reads
// a large part of a file once can take it straight from the file cache, without a copy of its own.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class FileView {
public:
    FileView() = default;
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // Maps `length` bytes from `offset` of the file (a game path, resolved as _wfopen resolves it).
    // False, with nothing mapped, for anything but a regular file, a file shorter than the part, an
    // empty part, or a mapping the system refuses.
    bool Open(const wchar_t* path, uint64_t offset, size_t length);
    void Close();

    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    void* m_mapping = nullptr;
    size_t m_mappingSize = 0;
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace platform
