/*
 * Loads a whole file into a unit array: Load drops the old contents, reads from the archive when a
 * PAK is current and from the disk otherwise, then normalises, deciphers and rewinds; GetChar and
 * Seek walk the result. Both loaders report the request to the data-request log, and any refusal
 * leaves nothing loaded because Load frees again. FileExists answers by trying to open the path.
 */
#include "engine/core/cFileReader.h"

#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "platform/crt.h"

namespace {
// The files hold little-endian units; on a little-endian machine the bytes already are the units.
void UnitsFromBytes(const uint8_t* bytes, uint16_t* units, int count) {
    // The byte loop is discarded on little-endian builds.
    if constexpr (std::endian::native == std::endian::little) {
        std::memmove(units, bytes, (size_t)count * 2);
    } else {
        // Low byte first: bytes 0x41 0x00 give 0x0041.
        for (int i = 0; i < count; ++i) units[i] = (uint16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
}
}

cFileReader::cFileReader() : m_position(0), m_count(0), m_cipherType(CIPHER_NONE) {}

cFileReader::~cFileReader() = default;

void cFileReader::Free() {
    m_units.reset();
    m_position = 0;
    m_count = 0;
}

bool cFileReader::Load(const wchar_t* path, int cipherType, long long maxBytes) {
    Free();
    // The cipher type is kept even when loading fails.
    m_cipherType = cipherType;
    if (!path) {
        LOG_ERROR();
        return false;
    }
    const bool loaded =
        g_pakFileManager.GetCurrentPAK() ? LoadFromArchive(path, maxBytes) : LoadFromDisk(path, maxBytes);
    if (!loaded) {
        Free();
        return false;
    }

    // Checked on the raw units before deciphering; m_units[0] exists because both loaders refuse a
    // count of 0.
    if (m_units[0] == 0xFEFF || m_units[0] == 0xFFFE) m_units[0] = 0x000A;
    m_cipher.Decipher(m_units.get(), m_count, cipherType);
    for (int i = 0; i < m_count; ++i)
        if (m_units[i] == 0x000D) m_units[i] = 0x000A;
    m_position = 0;
    return true;
}

bool cFileReader::LoadFromArchive(const wchar_t* path, long long maxBytes) {
    cPAKFile* archive = g_pakFileManager.GetCurrentPAK();
    uint32_t size = g_pakFileManager.ExtractForPath(path);
    // An extracted size of 0 is logged as not found.
    g_dataRequestLog.Record(eDataRequest::FILE, path, size != 0);
    // A negative maxBytes means no limit; the test comes before allocating, and every exit
    // releases the extracted data.
    if (maxBytes >= 0 && size > maxBytes) {
        LOG_ERROR();
        archive->FreeFileData();
        return false;
    }
    if (size % 2 != 0) LOG_ERROR();  // the odd last byte is dropped
    const uint32_t count = size / 2;
    // A count above INT_MAX could not be held in m_count; for example 5 bytes give 2 units and one
    // report.
    if (count == 0 || count > (uint32_t)INT_MAX) {
        LOG_ERROR();
        archive->FreeFileData();
        return false;
    }
    m_units.reset(new (std::nothrow) uint16_t[count]);
    if (!m_units) {
        LOG_ERROR();
        archive->FreeFileData();
        return false;
    }
    m_count = (int)count;
    // The extracted bytes are copied before FreeFileData releases them.
    UnitsFromBytes(archive->GetFileData(), m_units.get(), m_count);
    archive->FreeFileData();
    return true;
}

bool cFileReader::LoadFromDisk(const wchar_t* path, long long maxBytes) {
    FILE* file = _wfopen(path, L"rb");
    g_dataRequestLog.Record(eDataRequest::FILE, path, file != nullptr);
    if (!file) {
        LOG_ERROR();
        return false;
    }
    long length = -1;
    // ftell at the end gives the byte length; if either seek fails, the file is refused.
    if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
    if (length < 0 || fseek(file, 0, SEEK_SET) != 0) {
        LOG_ERROR();
        fclose(file);
        return false;
    }
    if (maxBytes >= 0 && length > maxBytes) {
        LOG_ERROR();
        fclose(file);
        return false;
    }
    // For example 7 bytes give 3 units.
    const long long count = length / 2;  // a trailing odd byte is ignored
    if (count == 0) {
        fclose(file);  // an empty file is no error worth a report
        return false;
    }
    if (count > INT_MAX) {
        LOG_ERROR();
        fclose(file);
        return false;
    }
    m_units.reset(new (std::nothrow) uint16_t[(size_t)count]);
    if (!m_units) {
        LOG_ERROR();
        fclose(file);
        return false;
    }
    // Read straight into the units and put them in order where they lie.
    const size_t read = fread(m_units.get(), 2, (size_t)count, file);
    fclose(file);
    if ((long long)read < count) LOG_ERROR();  // a short read keeps what came
    // After a short read m_count is what arrived, not what the length promised.
    if (read == 0) return false;
    m_count = (int)read;
    if constexpr (std::endian::native != std::endian::little)
        for (int i = 0; i < m_count; ++i) m_units[i] = (uint16_t)((m_units[i] >> 8) | (m_units[i] << 8));
    return true;
}

bool cFileReader::GetChar(uint16_t& unit) {
    if (!HasMore()) return false;
    unit = m_units[m_position++];
    return true;
}

void cFileReader::Seek(int position) {
    if (!m_units) return;
    if (position < 0) position = 0;
    // Clamped into 0..count; a position equal to count leaves HasMore false.
    if (position > m_count) position = m_count;
    m_position = position;
}

bool FileExists(const wchar_t* path) {
    if (!path) return false;
    // Opening is the whole test; the file is closed at once.
    FILE* file = _wfopen(path, L"rb");
    if (!file) return false;
    fclose(file);
    return true;
}
