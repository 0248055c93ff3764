/*
 * Holds one wave sound as several DirectSound buffers so that copies of it can overlap. The object
 * owns both the buffers and the wave reader they were made from. Only the first buffer is filled
 * at construction. Play picks a non-playing buffer, or a random one if all are busy. It restores
 * that buffer if the device lost it, refills it from the reader, applies the volume, frequency and
 * pan controls the buffers were created with, and starts it. Stop and SetPosition act on every
 * buffer, while the volume calls use the first.
 */
#include "engine/sound/cMultiSoundBuffer.h"

#include <cstring>

#include "platform/crt.h"
#include "platform/wintime.h"

cMultiSoundBuffer::cMultiSoundBuffer(const std::vector<IDirectSoundBuffer*>& buffers, DWORD bufferBytes,
                                     std::unique_ptr<cRiffWaveReader> reader, DWORD creationFlags)
    : m_buffers(buffers), m_bufferBytes(bufferBytes), m_reader(std::move(reader)), m_creationFlags(creationFlags) {
    // Only the first buffer is filled here. The others get data from FillBuffer when Play restores
    // them.
    if (!m_buffers.empty()) FillBuffer(m_buffers[0], false);
}

cMultiSoundBuffer::~cMultiSoundBuffer() {
    // Drops the one reference per buffer that the constructor took over.
    for (IDirectSoundBuffer* b : m_buffers)
        if (b) b->Release();
}

IDirectSoundBuffer* cMultiSoundBuffer::GetBuffer(int index) const {
    return index >= 0 && index < (int)m_buffers.size() ? m_buffers[(size_t)index] : nullptr;
}

IDirectSoundBuffer* cMultiSoundBuffer::GetFreeBuffer() {
    if (m_buffers.empty()) return nullptr;
    for (IDirectSoundBuffer* b : m_buffers) {
        DWORD status = 0;
        // A buffer whose status cannot be read is passed over.
        if (b && SUCCEEDED(b->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING)) return b;
    }
    // Its own draw: the game's rand() would then depend on when the sound thread finished a buffer.
    return m_buffers[(size_t)m_pick() % m_buffers.size()];
}

bool cMultiSoundBuffer::RestoreBuffer(IDirectSoundBuffer* buffer, bool* restored) {
    // restored stays false unless a restore actually happened. A status that cannot be read counts
    // as failure, and a buffer that is not lost counts as success.
    if (restored) *restored = false;
    if (!buffer) return false;
    DWORD status = 0;
    if (FAILED(buffer->GetStatus(&status))) return false;
    if (!(status & DSBSTATUS_BUFFERLOST)) return true;
    // A buffer that never comes back must not hold the game in this loop for ever.
    for (int tries = 0; tries < MAX_RESTORE_TRIES; ++tries) {
        // Any result other than DSERR_BUFFERLOST counts as restored. With 100 tries 10 ms apart,
        // the loop gives up after about a second.
        if (buffer->Restore() != DSERR_BUFFERLOST) {
            if (restored) *restored = true;
            return true;
        }
        Sleep(10);
    }
    return false;
}

bool cMultiSoundBuffer::FillBuffer(IDirectSoundBuffer* buffer, bool repeat) {
    if (!buffer || !m_reader || !RestoreBuffer(buffer, nullptr)) return false;
    void* memory = nullptr;
    DWORD size = 0;
    // Locks the whole buffer from offset 0. Below, the size the lock returns is used rather than
    // m_bufferBytes.
    if (FAILED(buffer->Lock(0, m_bufferBytes, &memory, &size, nullptr, nullptr, 0)) || !memory) return false;
    uint8_t* out = static_cast<uint8_t*>(memory);
    // Each fill starts from the beginning of the wave data, whatever earlier reads left.
    m_reader->Rewind();
    size_t filled = m_reader->Read(out, size);
    // Repeating needs data to repeat; an empty sound is padded with silence instead.
    while (repeat && filled < size && m_reader->GetDataSize() > 0) {
        m_reader->Rewind();
        filled += m_reader->Read(out + filled, size - filled);
    }
    if (filled < size) {
        const WAVEFORMATEX* format = m_reader->GetFormat();
        // Silence is 0x80 for unsigned 8-bit samples and 0 for signed wider ones, so the padding
        // stays at the midpoint with no click.
        std::memset(out + filled, format && format->wBitsPerSample == 8 ? 0x80 : 0, size - filled);
    }
    buffer->Unlock(memory, size, nullptr, 0);
    return true;
}

HRESULT cMultiSoundBuffer::Play(DWORD priority, DWORD flags, LONG attenuation, LONG frequency, LONG pan) {
    IDirectSoundBuffer* buffer = GetFreeBuffer();
    if (!buffer) return E_FAIL;
    bool restored = false;
    // A restored buffer has lost its contents, so it is refilled before playing.
    if (!RestoreBuffer(buffer, &restored)) return DSERR_BUFFERLOST;
    if (restored) FillBuffer(buffer, false);
    if (m_creationFlags & DSBCAPS_CTRLVOLUME) buffer->SetVolume(attenuation);
    // A frequency of -1 keeps the buffer's current frequency. Each control is applied only if the
    // buffers were created with it.
    if (frequency != -1 && (m_creationFlags & DSBCAPS_CTRLFREQUENCY)) buffer->SetFrequency((DWORD)frequency);
    if (m_creationFlags & DSBCAPS_CTRLPAN) buffer->SetPan(pan);
    return buffer->Play(0, priority, flags);
}

HRESULT cMultiSoundBuffer::Stop() {
    HRESULT result = DS_OK;
    // Every buffer is tried even after a failure, and one failure makes the whole result E_FAIL.
    for (IDirectSoundBuffer* b : m_buffers)
        if (b && FAILED(b->Stop())) result = E_FAIL;
    return result;
}

HRESULT cMultiSoundBuffer::Reset() { return SetPosition(0); }

HRESULT cMultiSoundBuffer::SetPosition(DWORD bytes) {
    HRESULT result = DS_OK;
    for (IDirectSoundBuffer* b : m_buffers)
        if (b && FAILED(b->SetCurrentPosition(bytes))) result = E_FAIL;
    return result;
}

bool cMultiSoundBuffer::IsPlaying() {
    for (IDirectSoundBuffer* b : m_buffers) {
        DWORD status = 0;
        if (b && SUCCEEDED(b->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) return true;
    }
    return false;
}

HRESULT cMultiSoundBuffer::SetVolume(LONG attenuation) {
    return m_buffers.empty() || !m_buffers[0] ? E_FAIL : m_buffers[0]->SetVolume(attenuation);
}

LONG cMultiSoundBuffer::GetVolume() {
    // DSBVOLUME_MIN is returned when there is no first buffer.
    LONG volume = DSBVOLUME_MIN;
    if (!m_buffers.empty() && m_buffers[0]) m_buffers[0]->GetVolume(&volume);
    return volume;
}
