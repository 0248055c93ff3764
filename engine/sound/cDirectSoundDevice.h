#pragma once
// The DirectSound device of the WAV players, and the factory of their sounds.
#include <cstddef>
#include <cstdint>

#include "platform/dsound.h"

class cMultiSoundBuffer;

class cDirectSoundDevice {
public:
    cDirectSoundDevice();
    ~cDirectSoundDevice();
    cDirectSoundDevice(const cDirectSoundDevice&) = delete;
    cDirectSoundDevice& operator=(const cDirectSoundDevice&) = delete;

    // Drops any old interface, creates one on the default device and sets the cooperative level.
    // Reports success in every case: without sound the players simply cannot load anything.
    bool Initialise(HWND window, DWORD level);
    void Release();
    IDirectSound8* GetInterface() const { return m_directSound; }

    // A sound from a WAV file or from WAV bytes (read during the call). The first buffer's result
    // is passed back (DS_NO_VIRTUALIZATION counts as success); `sound` is null on failure.
    HRESULT CreateSound(cMultiSoundBuffer** sound, const wchar_t* path, DWORD flags, const GUID& algorithm,
                        DWORD bufferCount);
    HRESULT CreateSoundFromMemory(cMultiSoundBuffer** sound, const uint8_t* data, size_t size, DWORD flags,
                                  const GUID& algorithm, DWORD bufferCount);

private:
    HRESULT Create(cMultiSoundBuffer** sound, const wchar_t* path, const uint8_t* data, size_t size, DWORD flags,
                   const GUID& algorithm, DWORD bufferCount);

    IDirectSound8* m_directSound;
};
