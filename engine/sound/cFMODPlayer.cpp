/*
 * Loads sounds through the FSOUND library into the bank that all FMOD players share, and plays
 * them on channels that the player picks itself from the g_fmodChannels slot table. A load reads
 * from the current archive when one is open and from disk otherwise. A stream keeps its own copy
 * of the archive bytes, while a sample is decoded at once. A stream that will not open falls back
 * to loading the file as a sample. Play takes a free slot unless the entry already holds one, and
 * FreeChannel gives it back on stop, finish or unload. The voice hooks read and write the entry's
 * channel directly.
 */
#include "engine/sound/cFMODPlayer.h"

#include <array>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cFileReader.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"

namespace {
constexpr const char* MODULE = "cFMODPlayer";

// Builds the starting table with every slot at -1 (free) at compile time, so g_fmodChannels can be
// constinit.
constexpr std::array<int, cFMODPlayer::CHANNEL_COUNT> AllChannelsFree() {
    std::array<int, cFMODPlayer::CHANNEL_COUNT> slots{};
    for (int& slot : slots) slot = -1;
    return slots;
}

// The named file of the current archive: its bytes stay valid until the archive's FreeFileData.
// Reports `missingLine` when the archive has no such file.
const uint8_t* ExtractFromArchive(cPAKFile* pak, const wchar_t* path, uint32_t& size, int missingLine) {
    // The size comes from the manager's extraction and the bytes from the archive, and the request
    // counts as found when either one is there. A missing file is logged here, which is why the
    // callers do not log it again.
    size = g_pakFileManager.ExtractForPath(path);
    const uint8_t* data = pak->GetFileData();
    g_dataRequestLog.Record(eDataRequest::SOUND, path, size != 0 || data);
    if (size == 0 && !data) LogErrorWithEvents(MODULE, missingLine);
    return data;
}

// Right after a load that gave sound: names the file when the library had to pass over some of it.
void NameIfDamaged(const cPAKFile* pak, const wchar_t* path) {
    const char* damage = platform::LastSoundLoadError();
    // A non-empty message from the library names the file together with its archive, or with no
    // archive when it was read from disk.
    if (*damage) LogUnreadableData(L"Sound damaged", pak ? pak->GetPath().c_str() : nullptr, path, damage);
}
}  // namespace

// One table for every instance: two players never pick the same channel, because each looks here
// before taking a slot.
constinit std::array<int, cFMODPlayer::CHANNEL_COUNT> g_fmodChannels = AllChannelsFree();

// Every instance works on the same g_fmodSoundBank.
cFMODPlayer::cFMODPlayer() : cBankedSoundPlayer(&g_fmodSoundBank, MODULE, Lines{970, 900, 1125, 1167}, true) {}

cFMODPlayer::~cFMODPlayer() { UnloadAll(); }

int cFMODPlayer::ToChannelVolume(float factor) {
    // Worked values: 0.5 gives 127.5, truncated to 127; 1.2 gives 306, clamped to 255; -0.1 gives
    // 0.
    float v = factor * 255.0f;
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 255.0f) return 255;
    return (int)v;
}

// First free slot wins. For example, with slots 0 and 1 taken, slot 2 is marked 1 and returned as
// the channel number. When all 32 are taken, it reports and returns -1.
int cFMODPlayer::TakeChannel() {
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        if (g_fmodChannels[i] == -1) {
            g_fmodChannels[i] = 1;
            return i;
        }
    }
    Report(126);
    return -1;
}

void cFMODPlayer::FreeChannel(cSoundEntry& e) {
    // The range check lets an entry that holds no channel (-1) pass through without touching the
    // table.
    if (e.channel >= 0 && e.channel < CHANNEL_COUNT) g_fmodChannels[e.channel] = -1;
    // Forgetting the slot too: a later Play must not reuse a slot another sound may have taken.
    e.channel = -1;
}

// Converts the path to UTF-8 for the library. An empty result fails the load. A result shorter
// than the wide path, such as 8 bytes for 10 characters, is reported but still used.
bool cFMODPlayer::NarrowPath(const wchar_t* path, std::string& narrow, int emptyLine, int shortLine) {
    narrow = platform::WideToUtf8(path);
    if (narrow.empty()) {
        Report(emptyLine);
        return false;
    }
    if (narrow.size() < std::wcslen(path)) Report(shortLine);
    return true;
}

bool cFMODPlayer::LoadStream(int id, const wchar_t* path, bool failIfIdExists) {
    if (!path) {
        Report(174);
        return false;
    }
    const eExisting existing = CheckExisting(id, path, failIfIdExists, 194);
    // Any outcome but LOAD ends here: REUSED counts as success and every other outcome as failure.
    if (existing != eExisting::LOAD) return existing == eExisting::REUSED;
    std::string narrow;
    if (!NarrowPath(path, narrow, 230, 240)) return false;

    // The entry is pushed first so that the stream's memory copy can live in it. On failure it is
    // removed again below.
    cSoundEntry* e = m_bank->PushBack(cSoundEntry());
    cPAKFile* pak = g_pakFileManager.GetCurrentPAK();
    if (pak) {
        // The stream reads while it plays, so it gets a copy that lives as long as the entry.
        uint32_t size = 0;
        const uint8_t* data = ExtractFromArchive(pak, path, size, 256);
        // Only bytes together with a non-zero size give a copy. Bytes without a size, or a size
        // without bytes, are reported, and the stream then stays unopened.
        if (data || size) {
            if (!data) Report(68);
            else if (size == 0) Report(74);
            else {
                e->memoryCopy.reset(new uint8_t[size]);
                std::memcpy(e->memoryCopy.get(), data, size);
                e->memorySize = size;
            }
        }
        // The archive buffer is freed on every path, because the stream reads only from the
        // entry's own copy.
        pak->FreeFileData();
        if (e->memoryCopy)
            e->stream = FSOUND_Stream_Open(reinterpret_cast<const char*>(e->memoryCopy.get()), FSOUND_LOADMEMORY, 0,
                                           (int)e->memorySize);
    } else {
        // Without an archive, the library opens the file by its UTF-8 path.
        g_dataRequestLog.RecordFromDisk(eDataRequest::SOUND, path);
        e->stream = FSOUND_Stream_Open(narrow.c_str(), FSOUND_NORMAL, 0, 0);
    }
    // The unadopted entry is found by its address, not its id. The same file is then tried as a
    // sample, and that result becomes this call's result.
    if (!e->stream) {
        m_bank->RemoveFirstIf([e](const cSoundEntry& x) { return &x == e; });
        return LoadSample(id, path, failIfIdExists);
    }
    NameIfDamaged(pak, path);
    e->lengthMs = (uint32_t)FSOUND_Stream_GetLengthMs(e->stream);
    e->lengthBytes = (uint32_t)FSOUND_Stream_GetLength(e->stream);
    // Whole seconds only, by integer division. For example, 616000 bytes over 3500 ms gives 616000
    // / 3 = 205333. A stream under 1000 ms gets 0, so any seek on it lands on byte 0.
    e->bytesPerSecond = e->lengthMs >= 1000 ? e->lengthBytes / (e->lengthMs / 1000) : 0;
    // The entry gets its id and path only after every field is set.
    AdoptEntry(*e, id, path);
    return true;
}

bool cFMODPlayer::LoadSample(int id, const wchar_t* path, bool failIfIdExists) {
    if (!path) {
        Report(327);
        return false;
    }
    const eExisting existing = CheckExisting(id, path, failIfIdExists, 347);
    if (existing != eExisting::LOAD) return existing == eExisting::REUSED;
    std::string narrow;
    if (!NarrowPath(path, narrow, 383, 393)) return false;

    FSOUND_SAMPLE* sample = nullptr;
    // Why bytes that were there gave no sound, to name the file with (a missing file is the data
    // set's gap, reported where it is wanted).
    const char* reason = "";
    cPAKFile* pak = g_pakFileManager.GetCurrentPAK();
    // Three outcomes from the archive: bytes with a size are decoded, bytes without a size are
    // named as empty, and no bytes leave the reason empty.
    if (pak) {
        // Decoded during the call: the archive's buffer can go right after.
        uint32_t size = 0;
        const uint8_t* data = ExtractFromArchive(pak, path, size, 406);
        if (data && size > 0) {
            sample = FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(data), FSOUND_LOADMEMORY, 0, (int)size);
            if (!sample) reason = platform::LastSoundLoadError();
        } else if (data) {
            reason = cPAKFile::EMPTY_FILE_REASON;
        }
        pak->FreeFileData();
    } else {
        g_dataRequestLog.RecordFromDisk(eDataRequest::SOUND, path);
        sample = FSOUND_Sample_Load(FSOUND_FREE, narrow.c_str(), FSOUND_NORMAL, 0, 0);
        // From disk, the library's message is used only when the file exists, so a plain missing
        // file is not named as unreadable.
        if (!sample && FileExists(path)) reason = platform::LastSoundLoadError();
    }
    // Only a non-empty reason names the file; the failure itself is always reported.
    if (!sample) {
        if (*reason) LogUnreadableData(L"Sound unreadable", pak ? pak->GetPath().c_str() : nullptr, path, reason);
        Report(428);
        return false;
    }
    NameIfDamaged(pak, path);
    // The entry is pushed only once a sample exists, so a failed load leaves the bank unchanged.
    cSoundEntry* e = m_bank->PushBack(cSoundEntry());
    e->sample = sample;
    int frequency = 0;
    if (!FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr)) Report(438);
    // A frequency below 1 is stored as 0. Every seek on that sample then goes to frame 0.
    e->defaultFrequency = frequency < 1 ? 0 : frequency;
    AdoptEntry(*e, id, path);
    return true;
}

void cFMODPlayer::FreeEntry(cSoundEntry& e) {
    // The library stops every channel of a sound before it frees it.
    if (e.stream) FSOUND_Stream_Close(e.stream);
    e.stream = nullptr;
    // The copy is released only after the stream that reads from it has been closed.
    e.memoryCopy.reset();
    e.memorySize = 0;
    if (e.sample) FSOUND_Sample_Free(e.sample);
    e.sample = nullptr;
    FreeChannel(e);
    e.path.clear();
}

bool cFMODPlayer::Play(int id, float volume, int endEvent, bool rewind, bool loop, float startSeconds) {
    cSoundEntry* e = FindPlayable(id);
    if (!e) return false;
    // The sound's volume is scaled by this player's master volume. For example, 0.5 with a master
    // of 0.8 gives 0.4, which becomes 102.
    const int channelVolume = ToChannelVolume(volume * m_masterVolume);
    e->endEvent = endEvent;
    // Records which player started the sound, so SetMasterVolume changes only the sounds this
    // player started.
    e->owner = this;
    // An entry that still holds a channel plays on it again rather than taking a second slot.
    if (e->channel < 0) {
        int slot = TakeChannel();
        if (slot < 0) {
            // No channel: the sound does not play, and the caller hears about it.
            Report(535);
            // With no channel, no end event may be posted for this request.
            e->endEvent = -1;
            return false;
        }
        e->channel = slot;
    }
    // A start the library refuses is only reported: the next update finds the channel idle,
    // frees it and posts the end event.
    if (e->stream) {
        if (FSOUND_Stream_Play(e->channel, e->stream) < 0) Report(550);
    } else if (FSOUND_PlaySound(e->channel, e->sample) < 0) {
        Report(543);
    }
    // startSeconds takes priority over rewind. Both seek only after the start, since the position
    // belongs to the playing channel.
    if (startSeconds > 0.0f) SetEntryPosition(*e, startSeconds);
    else if (rewind) SetEntryPosition(*e, 0.0f);
    if (!FSOUND_SetVolume(e->channel, channelVolume)) Report(569);
    // A stream's loop mode is set on the stream, and a sample's loop mode on its channel.
    const unsigned int mode = loop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF;
    if (e->stream) {
        if (!FSOUND_Stream_SetMode(e->stream, mode)) Report(loop ? 595 : 602);
    } else if (!FSOUND_SetLoopMode(e->channel, mode)) {
        Report(loop ? 578 : 585);
    }
    // Any fade flag left from an earlier play of this entry is cleared.
    e->fading = false;
    return true;
}

void cFMODPlayer::StopEntry(cSoundEntry& e, int streamLine, int sampleLine) {
    // Streams are stopped through their stream handle, and samples through their channel.
    if (e.stream) {
        if (!FSOUND_Stream_Stop(e.stream)) Report(streamLine);
    } else if (!FSOUND_StopSound(e.channel)) {
        Report(sampleLine);
    }
}

void cFMODPlayer::Stop(int id) {
    cSoundEntry* e = Find(id);
    if (!e) return;
    // Only a channel that is still playing is stopped and freed here. An idle channel is left as
    // it is.
    if (e->channel >= 0 && FSOUND_IsPlaying(e->channel)) {
        StopEntry(*e, 639, 632);
        FreeChannel(*e);
    }
    e->paused = false;
    // Clearing the end event keeps this stop from being reported as a natural end.
    e->endEvent = -1;
}

void cFMODPlayer::StopAll() {
    // Walks every entry of the shared bank, whoever started it. Unlike Stop, it also frees a
    // channel that has gone idle, after reporting it.
    m_bank->ForEach([this](cSoundEntry& e) {
        if (e.channel >= 0) {
            if (FSOUND_IsPlaying(e.channel)) StopEntry(e, 673, 666);
            else Report(681);
            FreeChannel(e);
        }
        e.paused = false;
        e.endEvent = -1;
    });
}

void cFMODPlayer::Pause(int id) {
    cSoundEntry* e = Find(id);
    if (!e || e->channel < 0 || e->paused) return;
    // A channel that is no longer playing is not paused, and the entry is marked unpaused.
    if (!FSOUND_IsPlaying(e->channel)) {
        e->paused = false;
        return;
    }
    e->paused = true;
    if (!FSOUND_SetPaused(e->channel, 1)) Report(713);
    // Holding the fade timer keeps a running fade from moving on while the sound is silent.
    e->fadeTimer.SetPaused(true);
}

void cFMODPlayer::Resume(int id) {
    cSoundEntry* e = Find(id);
    if (!e || e->channel < 0 || !e->paused) return;
    ResumeEntry(*e, 747, 752);
}

void cFMODPlayer::ResumeEntry(cSoundEntry& e, int pauseLine, int volumeLine) {
    // The volume is read before unpausing and written back after it, so the channel comes back at
    // the volume it had.
    const int volume = FSOUND_GetVolume(e.channel);
    if (!FSOUND_SetPaused(e.channel, 0)) Report(pauseLine);
    if (!FSOUND_SetVolume(e.channel, volume)) Report(volumeLine);
    e.paused = false;
    e.fadeTimer.SetPaused(false);
}

void cFMODPlayer::PauseAll() {
    // Every sound of the bank, whichever player started it. Fades go on.
    m_bank->ForEach([this](cSoundEntry& e) {
        if (e.channel < 0) return;
        if (FSOUND_IsPlaying(e.channel)) {
            e.paused = true;
            if (!FSOUND_SetPaused(e.channel, 1)) Report(776);
        } else {
            e.paused = false;
        }
    });
}

void cFMODPlayer::ResumeAll() {
    m_bank->ForEach([this](cSoundEntry& e) {
        // Only paused entries are resumed. A paused entry without a channel is reported and
        // skipped.
        if (!e.paused) return;
        if (e.channel < 0) {
            Report(816);
            return;
        }
        ResumeEntry(e, 803, 808);  // a fade held by Pause(id) runs on too
    });
}

void cFMODPlayer::Rewind(int id) {
    cSoundEntry* e = Find(id);
    if (!e) return;
    if (e->channel < 0) {
        Report(833);
        return;
    }
    SetEntryPosition(*e, 0.0f);
}

void cFMODPlayer::SetVolume(int id, float volume) {
    cSoundEntry* e = Find(id);
    if (!e) {
        Report(915);
        return;
    }
    // An entry that holds no channel takes no volume and is not reported.
    if (e->channel < 0) return;
    if (!FSOUND_SetVolume(e->channel, ToChannelVolume(volume * m_masterVolume))) Report(928);
}

void cFMODPlayer::SetMasterVolume(float volume) {
    m_masterVolume = volume;
    // As the game has always done: the sounds this player started take the master volume alone.
    const int channelVolume = ToChannelVolume(volume);
    m_bank->ForEach([this, channelVolume](cSoundEntry& e) {
        // Only playing channels of sounds this player started are changed.
        if (e.owner == this && e.channel >= 0 && FSOUND_IsPlaying(e.channel)) FSOUND_SetVolume(e.channel, channelVolume);
    });
}

void cFMODPlayer::SetEntryPosition(cSoundEntry& e, float seconds) {
    if (e.channel < 0) return;
    // Negative and NaN positions become the start.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    if (e.stream) {
        // Seconds become bytes through the stream's whole-second rate. Samples use frames at their
        // default frequency instead: 2.5 s at 44100 Hz gives frame 110250.
        unsigned int bytes = (unsigned int)((double)e.bytesPerSecond * seconds);
        if (!FSOUND_Stream_SetPosition(e.stream, bytes)) Report(1013);
    } else {
        unsigned int frames = (unsigned int)((double)e.defaultFrequency * seconds);
        if (!FSOUND_SetCurrentPosition(e.channel, frames)) Report(1002);
    }
}

void cFMODPlayer::SetPosition(int id, float seconds) {
    cSoundEntry* e = Find(id);
    if (!e) {
        Report(983);
        return;
    }
    SetEntryPosition(*e, seconds);
}

bool cFMODPlayer::IsVoicePlaying(const cSoundEntry& e) { return FSOUND_IsPlaying(e.channel) != 0; }

// Maps the channel's 0..255 back to a factor; 127 reads as about 0.498.
float cFMODPlayer::ReadVolume(const cSoundEntry& e) { return (float)FSOUND_GetVolume(e.channel) / 255.0f; }

bool cFMODPlayer::WriteVolume(cSoundEntry& e, float volume) {
    // The factor is written as given, without the master volume.
    return FSOUND_SetVolume(e.channel, ToChannelVolume(volume)) != 0;
}
