/*
 * Collects units in a growable buffer and, on each Flush, enciphers them and appends their
 * little-endian bytes to a file or to a caller's vector. Open either appends in place or writes a
 * temporary file; Close flushes, closes and renames the temporary over the target, deleting it
 * instead when any write failed. m_failed gathers failures from every Flush and from the final
 * close, so Close reports them once. Flush is refused until Open or OpenMemory succeeds, though
 * PutChar buffers regardless.
 */
#include "engine/core/cFileWriter.h"

#include <bit>
#include <cstring>
#include <new>

#include "engine/core/cFileReader.h"
#include "engine/core/cLogger.h"
#include "platform/crt.h"

namespace {
// Where a file of this game path is (or would be created): the folders resolved as _wfopen does.
std::string ResolveForCreate(const std::wstring& path) {
    // A new file has only its folder resolved, with the name appended unchanged.
    if (FileExists(path.c_str())) return platform::ResolvePath(path.c_str());
    std::string p = platform::WideToUtf8(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    size_t slash = p.rfind('/');
    // A bare name is returned as given.
    if (slash == std::string::npos) return p;
    return platform::ResolvePath(p.substr(0, slash)) + p.substr(slash);
}
}

cFileWriter::cFileWriter()
    : m_file(nullptr),
      m_memory(nullptr),
      m_buffer(new (std::nothrow) uint16_t[INITIAL_CAPACITY]),
      m_capacity(m_buffer ? INITIAL_CAPACITY : 0),
      m_count(0),
      m_cipherType(CIPHER_NONE),
      m_failed(false) {}

cFileWriter::~cFileWriter() { Close(); }

bool cFileWriter::Open(const wchar_t* path, bool append, int cipherType) {
    // An empty path or an open writer is refused before any state changes.
    if (!path || !*path || IsOpen()) return false;
    m_cipherType = cipherType;
    m_failed = false;
    m_count = 0;
    if (append) {
        // Clearing both paths makes Close skip the rename.
        m_path.clear();
        m_tempPath.clear();
        m_file = _wfopen(path, L"ab");
    } else {
        m_path = path;
        m_tempPath = m_path + L".tmp";
        // A leftover temporary file goes first, and the new one is created only where nothing
        // exists ("x"): a link planted under that name is removed or refused, never followed.
        _wremove(m_tempPath.c_str());
        m_file = _wfopen(m_tempPath.c_str(), L"wbx");
    }
    if (!m_file) {
        LOG_ERROR();
        m_path.clear();
        m_tempPath.clear();
        return false;
    }
    return true;
}

bool cFileWriter::OpenMemory(std::vector<uint8_t>* bytes, int cipherType) {
    if (!bytes || IsOpen()) return false;
    m_cipherType = cipherType;
    m_failed = false;
    m_count = 0;
    m_memory = bytes;
    return true;
}

bool cFileWriter::Close() {
    if (!IsOpen()) return false;
    // Units that were put but not flushed still belong to the file.
    if (m_count > 0) Flush();
    if (m_memory) {
        m_memory = nullptr;
        // Memory output has nothing to close or rename; the vector keeps what was flushed.
        const bool ok = !m_failed;
        m_failed = false;
        return ok;
    }
    // Errors from the final flush and close count as write failures.
    if (fflush(m_file) != 0) m_failed = true;
    if (fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;

    bool ok = !m_failed;
    if (!m_tempPath.empty()) {
        // Both names are resolved the way _wfopen resolved them, so rename acts on the files
        // actually written.
        const std::string temp = ResolveForCreate(m_tempPath);
        // The rename is skipped once anything failed, leaving the previous file as it was.
        if (ok && std::rename(temp.c_str(), ResolveForCreate(m_path).c_str()) != 0) ok = false;
        if (!ok) {
            LOG_ERROR();
            // After a failure or a refused rename the temporary file is deleted.
            std::remove(temp.c_str());
        }
    }
    m_path.clear();
    m_tempPath.clear();
    m_failed = false;
    return ok;
}

bool cFileWriter::Grow(int capacity) {
    // The buffer never shrinks below the buffered count, and a request of 0 still allocates one
    // unit.
    if (capacity < m_count) capacity = m_count;
    uint16_t* grown = new (std::nothrow) uint16_t[capacity > 0 ? capacity : 1];
    if (!grown) {
        LOG_ERROR();
        return false;
    }
    if (m_count > 0) std::memcpy(grown, m_buffer.get(), (size_t)m_count * sizeof(uint16_t));
    m_buffer.reset(grown);
    m_capacity = capacity;
    return true;
}

// Little-endian in the file whatever the machine.
void cFileWriter::PutLittleEndian(uint8_t* out) const {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, m_buffer.get(), (size_t)m_count * 2);
        return;
    }
    for (int i = 0; i < m_count; ++i) {
        out[2 * i] = (uint8_t)(m_buffer[i] & 0xFF);
        out[2 * i + 1] = (uint8_t)(m_buffer[i] >> 8);
    }
}

bool cFileWriter::PutChar(uint16_t unit) {
    // For example the 257th unit after 256 grows the buffer to 320.
    if (m_count >= m_capacity && !Grow(m_capacity + GROWTH)) return false;
    m_buffer[m_count++] = unit;
    return true;
}

bool cFileWriter::Flush() {
    if (!IsOpen()) return false;
    // The cipher is stateless, so enciphering flush by flush gives the same bytes as one large
    // write.
    m_cipher.Encipher(m_buffer.get(), m_count, m_cipherType);
    const size_t size = (size_t)m_count * 2;
    bool ok = true;
    if (m_memory) {
        const size_t start = m_memory->size();
        // The vector grows by 2 bytes per unit and only the new tail is filled.
        m_memory->resize(start + size);
        PutLittleEndian(m_memory->data() + start);
    } else {
        // The extra byte keeps the allocation nonzero when nothing is buffered.
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size + 1]);
        ok = bytes != nullptr;
        if (ok) {
            PutLittleEndian(bytes.get());
            // An empty flush writes nothing and still succeeds.
            ok = size == 0 || fwrite(bytes.get(), 1, size, m_file) == size;
            // Hand the line to the system now, so a failure shows here rather than at Close.
            if (ok && fflush(m_file) != 0) ok = false;
        }
    }
    // The buffer is emptied even after a failure, so failed units are not written again.
    m_count = 0;
    if (!ok) {
        LOG_ERROR();
        m_failed = true;
    }
    return ok;
}
