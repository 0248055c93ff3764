// DirectSound buffers as mixer voices. A buffer and its duplicates share one PCM block; each has
// its own voice, volume, pan, frequency and position. Writes through Lock go to a staging copy
// and reach the shared block at Unlock, under the mixer lock, so the audio thread never reads
// half-written memory.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound.h"
#include "platform/sound_device.h"

using platform::snd::GlobalMixer;

const GUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace {

using Guard = std::lock_guard<std::mutex>;

// One block shared through shared_ptr by a buffer and all its duplicates; it lives until the last
// of them is released.
struct SharedData {
    platform::snd::PcmData pcm;
    WAVEFORMATEX format{};
    DWORD flags = 0;
};

// Converts attenuation in hundredths of a decibel to a linear gain: -2000 gives 10^-1 = 0.1, and
// -600 gives about 0.5. Zero and above play at full gain.
float GainFromAttenuation(LONG hundredthsDb) {
    if (hundredthsDb <= DSBVOLUME_MIN) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    return std::pow(10.0f, float(hundredthsDb) / 2000.0f);
}

// Each buffer owns one voice. The voice is registered with the mixer in the constructor and
// removed in the destructor, both under the mixer lock. The buffer's reference count starts at 1,
// and the buffer deletes itself at the last Release.
class SoundBuffer final : public IDirectSoundBuffer {
public:
    explicit SoundBuffer(std::shared_ptr<SharedData> data) : data_(std::move(data)) {
        frequency_ = data_->format.nSamplesPerSec;
        voice_.pcm = &data_->pcm;
        voice_.owner = this;
        voice_.SetRate((int)frequency_);
        Guard guard(GlobalMixer().Lock());
        GlobalMixer().AddVoice(&voice_);
    }

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetStatus(DWORD* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        Guard guard(GlobalMixer().Lock());
        *status = 0;
        if (lost_) *status |= DSBSTATUS_BUFFERLOST;
        if (voice_.active) *status |= DSBSTATUS_PLAYING | (voice_.loop ? DSBSTATUS_LOOPING : 0);
        return DS_OK;
    }

    // For example, with size 4000, offset 3000 and 2000 bytes, the first part is 1000 bytes at
    // offset 3000 and the second part is 1000 bytes at the start. Only one Lock may be open at a
    // time.
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                 DWORD flags) override {
        const DWORD size = (DWORD)data_->pcm.bytes.size();
        if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
        if (locked_) return DSERR_INVALIDCALL;
        if (lost_) return DSERR_BUFFERLOST;
        if (flags & DSBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = size;
        }
        if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
        {
            Guard guard(GlobalMixer().Lock());
            // The snapshot is taken under the mixer lock, so it never catches a half-finished
            // Unlock of a duplicate that shares the block.
            staging_ = data_->pcm.bytes;
        }
        DWORD first = std::min(bytes, size - offset);
        *part1 = staging_.data() + offset;
        *bytes1 = first;
        if (part2) *part2 = bytes > first ? staging_.data() : nullptr;
        if (bytes2) *bytes2 = bytes - first;
        locked_ = true;
        return DS_OK;
    }

    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override {
        if (!locked_) return DSERR_INVALIDCALL;
        locked_ = false;
        uint8_t* begin = staging_.data();
        uint8_t* end = begin + staging_.size();
        Guard guard(GlobalMixer().Lock());
        auto copyBack = [&](void* part, DWORD n) {
            uint8_t* p = static_cast<uint8_t*>(part);
            // Only ranges inside staging_ are copied back, clipped at its end, to the same offsets
            // in the shared block; pointers from anywhere else are ignored.
            if (!p || n == 0 || p < begin || p >= end) return;
            n = std::min<DWORD>(n, DWORD(end - p));
            std::copy(p, p + n, data_->pcm.bytes.begin() + (p - begin));
        };
        copyBack(part1, bytes1);
        copyBack(part2, bytes2);
        return DS_OK;
    }

    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        if (lost_) return DSERR_BUFFERLOST;
        Guard guard(GlobalMixer().Lock());
        // A buffer stopped part-way resumes where it was, while one that played to its end starts
        // again from the first frame.
        if (!voice_.active && (voice_.position >> 32) >= data_->pcm.Frames()) voice_.position = 0;
        voice_.loop = (flags & DSBPLAY_LOOPING) != 0;
        voice_.paused = false;
        voice_.active = true;
        return DS_OK;
    }

    HRESULT Stop() override {
        Guard guard(GlobalMixer().Lock());
        voice_.active = false;  // the position is kept
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD bytes) override {
        const DWORD align = data_->format.nBlockAlign;
        if (bytes >= data_->pcm.bytes.size()) return DSERR_INVALIDPARAM;
        Guard guard(GlobalMixer().Lock());
        // The voice keeps its frame number in the upper 32 bits of position. For 16-bit stereo
        // (block align 4), byte 1002 becomes frame 250.
        voice_.position = uint64_t(bytes / align) << 32;
        return DS_OK;
    }

    HRESULT Restore() override {
        if (!lost_) return DS_OK;
        // A negative count never runs out, so the buffer stays lost. A positive count fails that
        // many calls: after MarkLost(2), the third Restore succeeds.
        if (restoreFailures_ != 0) {
            if (restoreFailures_ > 0) --restoreFailures_;
            return DSERR_BUFFERLOST;
        }
        Guard guard(GlobalMixer().Lock());
        lost_ = false;
        // A restored buffer holds silence, which is 0x80 for unsigned 8-bit samples and 0 for
        // 16-bit samples.
        std::fill(data_->pcm.bytes.begin(), data_->pcm.bytes.end(), data_->pcm.bits == 8 ? 0x80 : 0);
        return DS_OK;
    }

    HRESULT SetVolume(LONG attenuation) override {
        if (!(data_->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (attenuation < DSBVOLUME_MIN || attenuation > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        volume_ = attenuation;
        ApplyGains();
        return DS_OK;
    }

    HRESULT GetVolume(LONG* attenuation) override {
        if (!attenuation) return DSERR_INVALIDPARAM;
        if (!(data_->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        *attenuation = volume_;
        return DS_OK;
    }

    HRESULT SetFrequency(DWORD frequency) override {
        if (!(data_->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        // DSBFREQUENCY_ORIGINAL stands for the format's own rate, which is then checked against
        // the same range as any other value.
        if (frequency == DSBFREQUENCY_ORIGINAL) frequency = data_->format.nSamplesPerSec;
        if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
        frequency_ = frequency;
        Guard guard(GlobalMixer().Lock());
        voice_.SetRate((int)frequency);
        return DS_OK;
    }

    HRESULT SetPan(LONG pan) override {
        if (!(data_->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        pan_ = pan;
        ApplyGains();
        return DS_OK;
    }

    // The copy shares the PCM block but has its own voice, starting from the source's volume, pan
    // and frequency. Its constructor used the format's rate, so the rate is set again here. The
    // caller holds the copy's single reference.
    SoundBuffer* Duplicate() {
        SoundBuffer* copy = new SoundBuffer(data_);
        copy->volume_ = volume_;
        copy->pan_ = pan_;
        copy->frequency_ = frequency_;
        copy->ApplyGains();
        Guard guard(GlobalMixer().Lock());
        copy->voice_.SetRate((int)frequency_);
        return copy;
    }

    const SharedData& Data() const { return *data_; }
    // Reached through SetSoundBufferLost. The voice stops, and Lock and Play refuse until Restore
    // succeeds.
    void MarkLost(int failedRestores) {
        lost_ = true;
        restoreFailures_ = failedRestores;
        Stop();
    }
    DWORD Position() {
        Guard guard(GlobalMixer().Lock());
        // The position is clamped to the buffer's end and then turned from frames into bytes:
        // frame 250 with block align 4 is byte 1000.
        uint64_t frame = std::min<uint64_t>(voice_.position >> 32, data_->pcm.Frames());
        return DWORD(frame * data_->format.nBlockAlign);
    }

private:
    ~SoundBuffer() override {
        Guard guard(GlobalMixer().Lock());
        GlobalMixer().RemoveVoice(&voice_);
    }

    void ApplyGains() {
        // Pan attenuates the far side only, as DirectSound does.
        float volume = GainFromAttenuation(volume_);
        // For example, pan 1000 leaves the right side at full gain and gives the left side
        // 10^-0.5, about 0.32; the volume gain multiplies both sides.
        float left = pan_ > 0 ? GainFromAttenuation(-pan_) : 1.0f;
        float right = pan_ < 0 ? GainFromAttenuation(pan_) : 1.0f;
        Guard guard(GlobalMixer().Lock());
        voice_.gainLeft = volume * left;
        voice_.gainRight = volume * right;
    }

    std::shared_ptr<SharedData> data_;
    platform::snd::Voice voice_;
    ULONG refs_ = 1;
    LONG volume_ = 0;
    LONG pan_ = 0;
    DWORD frequency_ = 0;
    // Lock hands out pointers into this copy, and locked_ marks that one is open.
    std::vector<uint8_t> staging_;
    bool locked_ = false;
    bool lost_ = false;
    int restoreFailures_ = 0;
};

// Accepts only 8- or 16-bit PCM in one or two channels. The block align must match: 4 for 16-bit
// stereo, 1 for 8-bit mono.
bool ValidFormat(const WAVEFORMATEX* f) {
    if (!f || f->wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f->nChannels < 1 || f->nChannels > 2) return false;
    if (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) return false;
    if (f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8) return false;
    return f->nSamplesPerSec >= DSBFREQUENCY_MIN && f->nSamplesPerSec <= DSBFREQUENCY_MAX;
}

class DirectSound final : public IDirectSound8 {
public:
    ULONG AddRef() override { return ++refs_; }
    // The last Release balances the OpenOutput made in DirectSoundCreate8.
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) {
            platform::snd::CloseOutput();
            delete this;
        }
        return left;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        return level == DSSCL_NORMAL || level == DSSCL_PRIORITY ? DS_OK : DSERR_INVALIDPARAM;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, LPDIRECTSOUNDBUFFER* buffer, void* outer) override {
        if (!buffer) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (!desc || outer || desc->dwSize < sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDCALL;
        if (!ValidFormat(desc->lpwfxFormat)) return DSERR_BADFORMAT;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
        auto data = std::make_shared<SharedData>();
        data->format = *desc->lpwfxFormat;
        data->flags = desc->dwFlags;
        data->pcm.channels = data->format.nChannels;
        data->pcm.bits = data->format.wBitsPerSample;
        data->pcm.rate = (int)data->format.nSamplesPerSec;
        // Whole frames only; a new buffer holds silence.
        size_t bytes = desc->dwBufferBytes - desc->dwBufferBytes % data->format.nBlockAlign;
        data->pcm.bytes.assign(bytes, data->pcm.bits == 8 ? 0x80 : 0);
        *buffer = new SoundBuffer(std::move(data));
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) override {
        if (!duplicate) return DSERR_INVALIDPARAM;
        *duplicate = nullptr;
        // Only buffers made by this layer can be duplicated; any other pointer is refused.
        SoundBuffer* source = dynamic_cast<SoundBuffer*>(original);
        if (!source) return DSERR_INVALIDPARAM;
        if (source->Data().flags & DSBCAPS_CTRLFX) return DSERR_INVALIDCALL;  // effect buffers are made anew
        *duplicate = source->Duplicate();
        return DS_OK;
    }

private:
    ~DirectSound() override = default;
    ULONG refs_ = 1;
};

}  // namespace

HRESULT DirectSoundCreate8(LPCGUID, LPDIRECTSOUND8* directSound, void* outer) {
    if (!directSound) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (outer) return DSERR_INVALIDPARAM;
    // With SoundOutput::None, or when the SDL device cannot be opened, creation reports that there
    // is no driver.
    if (!platform::snd::OpenOutput()) return DSERR_NODRIVER;
    *directSound = new DirectSound();
    return DS_OK;
}

// Resource lookups find nothing: FindResourceW, LoadResource and LockResource give null, and
// SizeofResource gives zero.
HRSRC FindResourceW(HMODULE, LPCWSTR, LPCWSTR) { return nullptr; }
HGLOBAL LoadResource(HMODULE, HRSRC) { return nullptr; }
LPVOID LockResource(HGLOBAL) { return nullptr; }
DWORD SizeofResource(HMODULE, HRSRC) { return 0; }

namespace platform {
// Buffers not made here are ignored. failedRestores is how many Restore calls fail before one
// succeeds; a negative value makes every call fail.
void SetSoundBufferLost(IDirectSoundBuffer* buffer, int failedRestores) {
    if (SoundBuffer* b = dynamic_cast<SoundBuffer*>(buffer)) b->MarkLost(failedRestores);
}
// The play position in bytes, or 0 for a buffer not made by this layer.
DWORD SoundBufferPosition(IDirectSoundBuffer* buffer) {
    SoundBuffer* b = dynamic_cast<SoundBuffer*>(buffer);
    return b ? b->Position() : 0;
}
}  // namespace platform
