/*
 * Wraps one DirectSound8 interface and builds the WAV players' sounds. Create reads a WAV file or
 * WAV bytes with a cRiffWaveReader and builds a buffer description with the data size trimmed to
 * whole frames. It creates the first buffer, then the extra ones: duplicates of the first, or,
 * with the effects flag, separate buffers. The buffers, their size and the reader go to a new
 * cMultiSoundBuffer. Initialise must come before any Create, which fails while there is no
 * interface.
 */
#include "engine/sound/cDirectSoundDevice.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/sound/cMultiSoundBuffer.h"
#include "engine/sound/cRiffWaveReader.h"

cDirectSoundDevice::cDirectSoundDevice() : m_directSound(nullptr) {}

cDirectSoundDevice::~cDirectSoundDevice() { Release(); }

bool cDirectSoundDevice::Initialise(HWND window, DWORD level) {
    // Releasing first means a second Initialise does not leak the old interface.
    Release();
    // The cooperative level is set only when creation succeeded, and its result is ignored.
    if (SUCCEEDED(DirectSoundCreate8(nullptr, &m_directSound, nullptr)) && m_directSound)
        m_directSound->SetCooperativeLevel(window, level);
    return true;
}

void cDirectSoundDevice::Release() {
    // The pointer is nulled after release, so the destructor's call after an explicit Release does
    // nothing.
    if (m_directSound) m_directSound->Release();
    m_directSound = nullptr;
}

HRESULT cDirectSoundDevice::CreateSound(cMultiSoundBuffer** sound, const wchar_t* path, DWORD flags,
                                        const GUID& algorithm, DWORD bufferCount) {
    return Create(sound, path, nullptr, 0, flags, algorithm, bufferCount);
}

HRESULT cDirectSoundDevice::CreateSoundFromMemory(cMultiSoundBuffer** sound, const uint8_t* data, size_t size,
                                                  DWORD flags, const GUID& algorithm, DWORD bufferCount) {
    return Create(sound, nullptr, data, size, flags, algorithm, bufferCount);
}

HRESULT cDirectSoundDevice::Create(cMultiSoundBuffer** sound, const wchar_t* path, const uint8_t* data, size_t size,
                                   DWORD flags, const GUID& algorithm, DWORD bufferCount) {
    // Clearing the out pointer first leaves it null on every failure path.
    if (!sound) return E_INVALIDARG;
    *sound = nullptr;
    if (!m_directSound || bufferCount < 1) return E_FAIL;
    auto reader = std::make_unique<cRiffWaveReader>();
    // When data is given, the path is ignored.
    bool opened = data ? reader->OpenMemory(data, size) : reader->Open(path);
    // Empty data and data larger than DirectSound's maximum buffer size are refused.
    if (!opened || reader->GetDataSize() == 0 || reader->GetDataSize() > DSBSIZE_MAX) return E_FAIL;

    // Copies the format together with its cbSize extra bytes, and a reader without a format gives
    // an empty copy, which is refused.
    std::vector<uint8_t> format(reader->GetFormat() ? sizeof(WAVEFORMATEX) + reader->GetFormat()->cbSize : 0);
    if (format.empty()) return E_FAIL;
    std::memcpy(format.data(), reader->GetFormat(), format.size());
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    // The buffer holds whole frames only, and the reader fills it to its end: a part frame at the
    // end of the data is left out, or no fill would fit the buffer.
    const DWORD frameBytes = reader->GetFormat()->nBlockAlign;
    desc.dwBufferBytes = (DWORD)reader->GetDataSize();
    // For 1001 data bytes and 4-byte frames, 1001 % 4 = 1, so the buffer holds 1000 bytes.
    if (frameBytes > 0) desc.dwBufferBytes -= desc.dwBufferBytes % frameBytes;
    desc.lpwfxFormat = reinterpret_cast<WAVEFORMATEX*>(format.data());
    desc.guid3DAlgorithm = algorithm;

    std::vector<IDirectSoundBuffer*> buffers;
    IDirectSoundBuffer* first = nullptr;
    HRESULT result = m_directSound->CreateSoundBuffer(&desc, &first, nullptr);
    // A success that returns no buffer still counts as a failure.
    if (FAILED(result) || !first) return FAILED(result) ? result : E_FAIL;
    buffers.push_back(first);
    for (DWORD i = 1; i < bufferCount; ++i) {
        IDirectSoundBuffer* more = nullptr;
        HRESULT hr = (flags & DSBCAPS_CTRLFX) ? m_directSound->CreateSoundBuffer(&desc, &more, nullptr)
                                              : m_directSound->DuplicateSoundBuffer(first, &more);
        if (FAILED(hr) || !more) {
            // Every buffer made so far, including the first, is released, and the reader is freed
            // with its unique_ptr.
            for (IDirectSoundBuffer* b : buffers) b->Release();
            return FAILED(hr) ? hr : E_FAIL;
        }
        buffers.push_back(more);
    }
    // The reader's ownership moves into the new sound.
    auto* made = new cMultiSoundBuffer(buffers, desc.dwBufferBytes, std::move(reader), flags);
    // Buffers made anew (effects) do not share the first one's data: they are filled too.
    if (flags & DSBCAPS_CTRLFX)
        for (size_t i = 1; i < buffers.size(); ++i) made->FillBuffer(buffers[i], false);
    *sound = made;
    // Success codes from the extra buffers are not passed back.
    return result;
}
