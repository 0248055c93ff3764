// The WAV readers on arbitrary files. Input: a flags byte (buffer count, control flags, looping),
// then the file's bytes. The layout parser must accept only what lies inside the bytes; the reader
// must hand out exactly the data chunk, the same from memory and from a file; and a sound made from
// the bytes by the WAV players' device holds that data in every buffer and plays without a fault.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/sound/cDirectSoundDevice.h"
#include "engine/sound/cMultiSoundBuffer.h"
#include "engine/sound/cRiffWaveReader.h"
#include "fuzz/fuzzSupport.h"
#include "platform/sound_device.h"
#include "platform/sound_wave.h"

namespace {
constexpr size_t kPrefix = 1;
constexpr int kPumpFrames = 512;

fuzz::cMemoryFile* g_file;
cDirectSoundDevice* g_device;

// Every byte the reader hands out, read in pieces of an odd size.
std::vector<uint8_t> ReadAll(cRiffWaveReader& reader) {
    std::vector<uint8_t> out;
    uint8_t piece[333];
    while (size_t n = reader.Read(piece, sizeof(piece))) out.insert(out.end(), piece, piece + n);
    return out;
}

// The first bytes of a buffer: the data as far as it goes.
void CheckBuffer(IDirectSoundBuffer* buffer, DWORD bufferBytes, const std::vector<uint8_t>& data) {
    FUZZ_CHECK(buffer != nullptr);
    void* memory = nullptr;
    DWORD bytes = 0;
    FUZZ_CHECK(SUCCEEDED(buffer->Lock(0, bufferBytes, &memory, &bytes, nullptr, nullptr, 0)) && memory);
    const size_t compared = std::min<size_t>(bytes, data.size());
    FUZZ_CHECK(std::memcmp(memory, data.data(), compared) == 0);
    buffer->Unlock(memory, bytes, nullptr, 0);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    g_file = new fuzz::cMemoryFile("input.wav");
    // The mix advances only when pumped: no sound device is needed.
    platform::SetSoundOutput(platform::SoundOutput::Pumped);
    g_device = new cDirectSoundDevice();
    g_device->Initialise(nullptr, DSSCL_PRIORITY);
    FUZZ_CHECK(g_device->GetInterface() != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kPrefix) return 0;
    const uint8_t flags = data[0];
    const uint8_t* bytes = data + kPrefix;
    const size_t count = size - kPrefix;

    platform::WaveLayout layout;
    const bool parsed = platform::ParseRiffWave(bytes, count, &layout);
    if (parsed) {
        FUZZ_CHECK(layout.dataOffset <= count && layout.dataSize <= count - layout.dataOffset);
        FUZZ_CHECK(layout.extra.size() == layout.format.cbSize);
    }

    cRiffWaveReader fromMemory;
    FUZZ_CHECK(fromMemory.OpenMemory(bytes, count) == parsed);
    g_file->Set(bytes, count);
    cRiffWaveReader fromFile;
    FUZZ_CHECK(fromFile.Open(g_file->WidePath()) == parsed);
    if (!parsed) {
        FUZZ_CHECK(fromMemory.GetFormat() == nullptr && fromFile.GetFormat() == nullptr);
        return 0;
    }
    const std::vector<uint8_t> expected(bytes + layout.dataOffset, bytes + layout.dataOffset + layout.dataSize);
    for (cRiffWaveReader* reader : {&fromMemory, &fromFile}) {
        FUZZ_CHECK(reader->GetDataSize() == layout.dataSize);
        const WAVEFORMATEX* format = reader->GetFormat();
        FUZZ_CHECK(format && std::memcmp(format, &layout.format, sizeof(WAVEFORMATEX)) == 0);
        FUZZ_CHECK(std::equal(layout.extra.begin(), layout.extra.end(), reinterpret_cast<const uint8_t*>(format + 1)));
        FUZZ_CHECK(ReadAll(*reader) == expected);
        reader->Rewind();
        FUZZ_CHECK(ReadAll(*reader) == expected);
    }

    const DWORD bufferCount = 1 + flags % 3;
    DWORD creation = DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
    if (flags & 0x04) creation |= DSBCAPS_CTRLFREQUENCY;
    if (flags & 0x08) creation |= DSBCAPS_CTRLPAN;
    if (flags & 0x10) creation |= DSBCAPS_CTRLFX;
    cMultiSoundBuffer* sound = nullptr;
    const HRESULT made = g_device->CreateSoundFromMemory(&sound, bytes, count, creation, DS3DALG_DEFAULT, bufferCount);
    FUZZ_CHECK(SUCCEEDED(made) == (sound != nullptr));
    if (!sound) return 0;
    FUZZ_CHECK(sound->GetBufferCount() == (int)bufferCount);
    FUZZ_CHECK(sound->GetBufferBytes() <= layout.dataSize);
    for (int i = 0; i < sound->GetBufferCount(); ++i) CheckBuffer(sound->GetBuffer(i), sound->GetBufferBytes(), expected);
    sound->Play(0, (flags & 0x20) ? DSBPLAY_LOOPING : 0, 0, 11025 + 1000 * (flags >> 6), (flags & 0x40) ? -1000 : 500);
    platform::PumpSound(kPumpFrames);
    sound->Stop();
    delete sound;
    return 0;
}
