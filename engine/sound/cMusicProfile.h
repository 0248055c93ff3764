#pragma once
// How a music scene plays: the silence before its first track and between tracks, the fade-out
// when it is stopped, the ambience volume, and per track a start offset and a fade-in (seconds).
// Profiles live in g_musicProfiles for the whole run; scenes point at them.
#include <list>

class cMusicProfile {
public:
    static constexpr int TRACK_COUNT = 6;

    explicit cMusicProfile(int id);

    // The ambience volume clamped to 0..1, in the profile itself.
    float ClampedAmbienceVolume();

    int id;
    float startDelay;
    float trackGap;
    float fadeOut;
    float ambienceVolume;
    float startOffsets[TRACK_COUNT];
    float fadeIns[TRACK_COUNT];
    float ambienceFadeIn;
};

// In creation order; a std::list so that scenes can keep pointers to its profiles.
extern std::list<cMusicProfile> g_musicProfiles;

// The profile with the id, or null.
cMusicProfile* FindMusicProfile(int id);
