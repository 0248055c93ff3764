/*
 * Reads a RIFF WAVE from a file, a program resource or memory into a byte vector the reader owns.
 * It parses that vector with platform::ParseRiffWave into a copy of the format and a pointer to
 * the data chunk inside those bytes. Read then copies forward from m_position. Every Open first
 * calls Close, and calls it again on any failure, so a failed open leaves the reader empty, with
 * GetFormat null and Read returning 0.
 */
#include "engine/sound/cRiffWaveReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/crt.h"
#include "platform/sound_wave.h"

cRiffWaveReader::cRiffWaveReader() : m_data(nullptr), m_dataSize(0), m_position(0), m_fromMemory(false) {}

cRiffWaveReader::~cRiffWaveReader() { Close(); }

void cRiffWaveReader::Close() {
    // Clearing the owned bytes invalidates m_data, which is why m_data is reset together with
    // them.
    m_format.clear();
    m_ownedBytes.clear();
    m_data = nullptr;
    m_dataSize = 0;
    m_position = 0;
    m_fromMemory = false;
}

bool cRiffWaveReader::Parse(const uint8_t* bytes, size_t size) {
    platform::WaveLayout layout;
    if (!platform::ParseRiffWave(bytes, size, &layout)) return false;
    // Sized for the struct plus its extra bytes, so the pointer that GetFormat returns has the
    // cbSize bytes right behind it.
    m_format.resize(sizeof(WAVEFORMATEX) + layout.extra.size());
    std::memcpy(m_format.data(), &layout.format, sizeof(WAVEFORMATEX));
    if (!layout.extra.empty()) std::memcpy(m_format.data() + sizeof(WAVEFORMATEX), layout.extra.data(), layout.extra.size());
    // m_data points into the bytes that were parsed. Each caller passes m_ownedBytes, so it stays
    // valid until the next Close.
    m_data = bytes + layout.dataOffset;
    m_dataSize = layout.dataSize;
    m_position = 0;
    return true;
}

bool cRiffWaveReader::Open(const wchar_t* path) {
    Close();
    if (!path) return false;
    if (FILE* f = _wfopen(path, L"rb")) {
        bool ok = std::fseek(f, 0, SEEK_END) == 0;
        long size = ok ? std::ftell(f) : -1;
        // Refuses an empty file, a file over MAX_FILE_SIZE (256 MiB) and any failed seek. The read
        // below must return every byte.
        ok = ok && size > 0 && (size_t)size <= MAX_FILE_SIZE && std::fseek(f, 0, SEEK_SET) == 0;
        if (ok) {
            m_ownedBytes.resize((size_t)size);
            ok = std::fread(m_ownedBytes.data(), 1, m_ownedBytes.size(), f) == m_ownedBytes.size();
        }
        std::fclose(f);
        if (ok && Parse(m_ownedBytes.data(), m_ownedBytes.size())) return true;
        Close();
        return false;
    }
    // Not a file: a resource of the program by that name.
    HRSRC resource = FindResourceW(nullptr, path, L"WAVE");
    // The second resource type name is tried when the first finds nothing.
    if (!resource) resource = FindResourceW(nullptr, path, L"WAV");
    if (!resource) return false;
    HGLOBAL handle = LoadResource(nullptr, resource);
    const uint8_t* bytes = static_cast<const uint8_t*>(LockResource(handle));
    DWORD size = SizeofResource(nullptr, resource);
    if (!bytes || size == 0) return false;
    // The resource bytes are copied, so parsing never points into resource memory.
    m_ownedBytes.assign(bytes, bytes + size);
    m_fromMemory = true;
    if (Parse(m_ownedBytes.data(), m_ownedBytes.size())) return true;
    Close();
    return false;
}

bool cRiffWaveReader::OpenMemory(const uint8_t* data, size_t size) {
    Close();
    if (!data || size == 0 || size > MAX_FILE_SIZE) return false;
    m_ownedBytes.assign(data, data + size);
    if (!Parse(m_ownedBytes.data(), m_ownedBytes.size())) {
        Close();
        return false;
    }
    // Set only after a successful parse; a file opened from disk leaves it false.
    m_fromMemory = true;
    return true;
}

size_t cRiffWaveReader::Read(uint8_t* out, size_t bytes) {
    if (!m_data || !out) return 0;
    // Clamped to what is left of the data. For example, with 1000 bytes at position 900, asking
    // for 256 returns 100, and any later read returns 0.
    size_t n = std::min(bytes, m_dataSize - m_position);
    std::memcpy(out, m_data + m_position, n);
    m_position += n;
    return n;
}

const WAVEFORMATEX* cRiffWaveReader::GetFormat() const {
    return m_format.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_format.data());
}
