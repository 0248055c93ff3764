#pragma once
// The FSOUND_ calls the sound engine makes, over the game's own mixer.
// Channels are chosen by the caller (0..31, or FSOUND_FREE for the first idle one); a channel
// plays one sample or one stream. A channel stays "playing" while paused and while it loops.
// Stream positions and lengths are in bytes of decoded 16-bit PCM at the file's own rate;
// sample positions are in frames at the sample's default frequency (the file's rate).
#include <cstdint>

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;

#define FSOUND_FREE (-1)

// Mode flags.
#define FSOUND_NORMAL 0x0000u       // default: a file path, no loop
#define FSOUND_LOOP_OFF 0x0001u
#define FSOUND_LOOP_NORMAL 0x0002u
#define FSOUND_LOADMEMORY 0x8000u   // name_or_data points at `length` bytes of the file in memory

void FSOUND_SetHWND(void* window);
signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags);
void FSOUND_Close();

// Streams decode while they play; one whose start gives no sound is not opened. From memory the
// bytes are not copied: they must stay valid until FSOUND_Stream_Close.
FSOUND_STREAM* FSOUND_Stream_Open(const char* nameOrData, unsigned int mode, int offset, int length);
int FSOUND_Stream_GetLength(FSOUND_STREAM* stream);    // bytes
int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream);  // milliseconds
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);  // the channel, or -1
signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream);
signed char FSOUND_Stream_SetMode(FSOUND_STREAM* stream, unsigned int mode);
signed char FSOUND_Stream_SetPosition(FSOUND_STREAM* stream, unsigned int bytes);
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream);

// Samples are decoded whole when loaded; memory data is read during the call only.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* nameOrData, unsigned int mode, int offset, int length);
signed char FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);  // the channel, or -1
signed char FSOUND_StopSound(int channel);
signed char FSOUND_IsPlaying(int channel);
signed char FSOUND_SetPaused(int channel, signed char paused);
signed char FSOUND_SetVolume(int channel, int volume);  // linear 0..255
int FSOUND_GetVolume(int channel);
signed char FSOUND_SetLoopMode(int channel, unsigned int mode);
signed char FSOUND_SetCurrentPosition(int channel, unsigned int frames);

namespace platform {
// Why the bytes of the last FSOUND_Sample_Load or FSOUND_Stream_Open on this thread gave no sound, in
// words (the decoder's fault, or a stream cut short); "" after one refused before reading anything
// (no output, no bytes). After one that succeeded: what is damaged in its bytes (a stretch the
// decoder passes over, an end cut off), "" when nothing is; the sound plays what there is. The layer
// writes no log: the caller says which sound it was.
const char* LastSoundLoadError();

// Test seam: where a channel is, in the units its sound is positioned in (stream bytes, sample
// frames); -1 when the channel holds nothing.
long long SoundChannelPosition(int channel);
}
