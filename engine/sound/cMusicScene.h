#pragma once
// Background music: up to six tracks played one after another in a loop, with an ambience
// looping underneath, shaped by a music profile. Screens build a scene on the stack and hand it
// to the sound engine, which plays its own copy.
#include "engine/sound/cMusicProfile.h"

class cMusicScene {
public:
    static constexpr int TRACK_COUNT = cMusicProfile::TRACK_COUNT;

    // Track ids (-1 for an empty place), the ambience id (-1 for none) and a profile id. A profile
    // id that names no profile is reported and leaves the scene without one.
    cMusicScene(int track0, int track1, int track2, int track3, int track4, int track5, int ambienceId,
                int profileId);

    // Another profile; an unknown id is reported and changes nothing.
    void SetProfile(int profileId);
    // The id at `current`, or -1 before the first track or without tracks.
    int GetCurrentTrack() const;
    bool HasTracks() const;

    bool stopping;        // its stop fade runs: it starts nothing any more
    bool musicFading;     // the current track fades out
    bool ambienceFading;  // the ambience fades out
    int tracks[TRACK_COUNT];
    int current;          // index of the track playing or last started; -1 before the first
    int ambience;
    int queuedAmbience;   // starts when the running ambience fade-out ends; -1 none
    cMusicProfile* profile;
};
