/*
 * Parses a RIFF WAVE held in memory into its format header and the offset and size of its sample
 * data, without copying the samples. Walks the chunks within the declared RIFF size, keeps the
 * first "fmt " and the first "data" chunk, skips all others, and writes the caller's layout only
 * when both were found.
 */
#include "platform/sound_wave.h"

#include <cstring>

namespace platform {

namespace {
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }
}  // namespace

bool ParseRiffWave(const uint8_t* bytes, size_t size, WaveLayout* out) {
    if (!bytes || !out || size < 12) return false;
    if (!Tag(bytes, "RIFF") || !Tag(bytes + 8, "WAVE")) return false;
    const uint32_t riffSize = Le32(bytes + 4);
    // The RIFF size counts from byte 8 and must cover "WAVE", so with 100 bytes given it may be 4
    // to 92.
    if (riffSize < 4 || riffSize > size - 8) return false;
    const size_t end = 8 + size_t(riffSize);

    WaveLayout layout;
    bool haveFormat = false, haveData = false;
    size_t pos = 12;
    // Stops once fewer than 8 bytes are left for a chunk header; such trailing bytes are ignored.
    while (end - pos >= 8) {
        const uint8_t* head = bytes + pos;
        const size_t chunk = Le32(head + 4);
        const size_t body = pos + 8;
        if (chunk > end - body) return false;  // a chunk that claims more than there is
        if (Tag(head, "fmt ") && !haveFormat) {
            if (chunk < 16) return false;
            const uint8_t* f = bytes + body;
            layout.format.wFormatTag = Le16(f);
            layout.format.nChannels = Le16(f + 2);
            layout.format.nSamplesPerSec = Le32(f + 4);
            layout.format.nAvgBytesPerSec = Le32(f + 8);
            layout.format.nBlockAlign = Le16(f + 12);
            layout.format.wBitsPerSample = Le16(f + 14);
            layout.format.cbSize = 0;
            // Non-PCM formats carry cbSize at offset 16, followed by that many extra bytes.
            if (layout.format.wFormatTag != WAVE_FORMAT_PCM) {
                if (chunk < 18) return false;
                const uint16_t extra = Le16(f + 16);
                if (extra > chunk - 18) return false;  // the extra bytes must be there in full
                layout.format.cbSize = extra;
                layout.extra.assign(f + 18, f + 18 + extra);
            }
            haveFormat = true;
        } else if (Tag(head, "data") && !haveData) {
            layout.dataOffset = body;
            layout.dataSize = chunk;
            haveData = true;
        }
        // Chunks are padded to even length; a final odd chunk whose pad byte lies past the end is
        // still kept, and the walk ends.
        size_t next = body + chunk + (chunk & 1);
        if (next > end) break;
        pos = next;
    }
    if (!haveFormat || !haveData) return false;
    *out = std::move(layout);
    return true;
}

}  // namespace platform
