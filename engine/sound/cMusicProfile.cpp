/*
 * Builds music profiles with zero delays, offsets and fades and full ambience volume, and finds
 * them by id in the global profile list.
 */
#include "engine/sound/cMusicProfile.h"

cMusicProfile::cMusicProfile(int profileId)
    : id(profileId), startDelay(0.0f), trackGap(0.0f), fadeOut(0.0f), ambienceVolume(1.0f), ambienceFadeIn(0.0f) {
    for (int i = 0; i < TRACK_COUNT; ++i) startOffsets[i] = fadeIns[i] = 0.0f;
}

float cMusicProfile::ClampedAmbienceVolume() {
    // The clamped value is written back, so later reads of ambienceVolume see it too.
    if (ambienceVolume < 0.0f) ambienceVolume = 0.0f;
    if (ambienceVolume > 1.0f) ambienceVolume = 1.0f;
    return ambienceVolume;
}

cMusicProfile* FindMusicProfile(int id) {
    // The first profile with the id wins. The pointer stays valid because the list never moves its
    // elements.
    for (cMusicProfile& profile : g_musicProfiles)
        if (profile.id == id) return &profile;
    return nullptr;
}
