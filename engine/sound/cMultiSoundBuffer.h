#pragma once
// One sound as one or more DirectSound buffers, so that it can overlap itself: Play takes a
// buffer that is free. Volume is read from and written to the first buffer.
#include <memory>
#include <random>
#include <vector>

#include "engine/sound/cRiffWaveReader.h"
#include "platform/dsound.h"

class cMultiSoundBuffer {
public:
    // A lost buffer is restored at most this many times, 10 ms apart, before Play gives up.
    static constexpr int MAX_RESTORE_TRIES = 100;

    // Takes the buffers (each with one reference) and the reader it was made from; fills the first.
    cMultiSoundBuffer(const std::vector<IDirectSoundBuffer*>& buffers, DWORD bufferBytes,
                      std::unique_ptr<cRiffWaveReader> reader, DWORD creationFlags);
    ~cMultiSoundBuffer();
    cMultiSoundBuffer(const cMultiSoundBuffer&) = delete;
    cMultiSoundBuffer& operator=(const cMultiSoundBuffer&) = delete;

    // The first buffer that is not playing; when all play, a random one.
    IDirectSoundBuffer* GetFreeBuffer();
    // Restores a lost buffer; `restored` tells whether it had been lost. False when it stays lost.
    bool RestoreBuffer(IDirectSoundBuffer* buffer, bool* restored);
    // Writes the data into the whole buffer; the rest is the data again (repeat) or silence.
    bool FillBuffer(IDirectSoundBuffer* buffer, bool repeat);

    HRESULT Play(DWORD priority, DWORD flags, LONG attenuation, LONG frequency, LONG pan);
    HRESULT Stop();
    HRESULT Reset();
    HRESULT SetPosition(DWORD bytes);
    bool IsPlaying();
    HRESULT SetVolume(LONG attenuation);
    LONG GetVolume();

    int GetBufferCount() const { return (int)m_buffers.size(); }
    IDirectSoundBuffer* GetBuffer(int index) const;
    DWORD GetBufferBytes() const { return m_bufferBytes; }
    DWORD GetCreationFlags() const { return m_creationFlags; }
    const WAVEFORMATEX* GetFormat() const { return m_reader ? m_reader->GetFormat() : nullptr; }

private:
    std::vector<IDirectSoundBuffer*> m_buffers;
    std::minstd_rand m_pick;
    DWORD m_bufferBytes;
    std::unique_ptr<cRiffWaveReader> m_reader;
    DWORD m_creationFlags;
};
