// Whether a JPG or PNG file still has its end. The picture decoder fills a file cut short with grey
// or black and calls it a success, so a damaged file would be drawn without a word about it.
#include <cstring>

#include "platform/d3dx9.h"

namespace {
// A JPG's segments are walked from its start to its end marker; inside a scan's coded data a 0xFF
// byte is followed by 0x00 or a restart marker, anything else is the next marker.
bool JpgHasItsEnd(const uint8_t* b, size_t n) {
    size_t pos = 2;  // past the start marker
    bool inScan = false;
    while (pos + 1 < n) {
        if (b[pos] != 0xFF) {
            if (!inScan) return true;  // no segment where one must be: damaged otherwise, not cut
            const void* next = std::memchr(b + pos, 0xFF, n - pos);
            if (!next) return false;
            pos = (size_t)(static_cast<const uint8_t*>(next) - b);
            continue;
        }
        const uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD9) return true;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;  // a coded 0xFF, or a marker without a length
            continue;
        }
        if (pos + 3 >= n) return false;
        const size_t length = ((size_t)b[pos + 2] << 8) | b[pos + 3];
        if (length < 2) return true;
        pos += 2 + length;
        inScan = marker == 0xDA;
    }
    return false;
}

// A PNG's chunks are walked from its signature to its end chunk.
bool PngHasItsEnd(const uint8_t* b, size_t n) {
    size_t pos = 8;
    while (n - pos >= 12) {
        const size_t length = ((size_t)b[pos] << 24) | ((size_t)b[pos + 1] << 16) | ((size_t)b[pos + 2] << 8) | b[pos + 3];
        if (std::memcmp(b + pos + 4, "IEND", 4) == 0) return true;
        if (length > n - pos - 12) return false;
        pos += 12 + length;
    }
    return false;
}
}  // namespace

const char* platform::PictureDamage(const uint8_t* bytes, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes) return "";
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return JpgHasItsEnd(bytes, size) ? "" : "cut short, the JPG lacks its end marker";
    if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0)
        return PngHasItsEnd(bytes, size) ? "" : "cut short, the PNG lacks its end chunk";
    return "";
}
