/*
 * Builds a music scene from six track ids, an ambience id and a profile id. The profile id is
 * resolved to a pointer once, at construction or in SetProfile. An unknown id is reported, and the
 * sound engine's ProfileOf then substitutes its defaults. Track lookups check the current index
 * against the track list.
 */
#include "engine/sound/cMusicScene.h"

#include "engine/core/cLogger.h"

cMusicScene::cMusicScene(int track0, int track1, int track2, int track3, int track4, int track5, int ambienceId,
                         int profileId)
    : stopping(false),
      musicFading(false),
      ambienceFading(false),
      tracks{track0, track1, track2, track3, track4, track5},
      current(-1),
      ambience(ambienceId),
      queuedAmbience(-1),
      profile(FindMusicProfile(profileId)) {
    // The scene is still built, with a null profile.
    if (!profile) LogErrorWithEvents("cSoundEngine", 100);
}

void cMusicScene::SetProfile(int profileId) {
    cMusicProfile* found = FindMusicProfile(profileId);
    if (!found) {
        LogErrorWithEvents("cSoundEngine", 109);
        return;
    }
    // On an unknown id the previous profile stays in place.
    profile = found;
}

bool cMusicScene::HasTracks() const {
    for (int track : tracks)
        if (track != -1) return true;
    return false;
}

int cMusicScene::GetCurrentTrack() const {
    // Returns -1 when there are no tracks, before the first track (current -1) or out of range.
    // Otherwise, for example, current 2 returns tracks[2].
    if (!HasTracks() || current < 0 || current >= TRACK_COUNT) return -1;
    return tracks[current];
}
