/*
 * Holds the game's start-up sound data in two constant tables and copies them into the sound
 * engine. DefineMusicProfiles walks the profile rows in table order, looks each profile up by its
 * id and writes its timing and volume fields, spreading the row's offset and fade-in over the
 * profile's track slots. RegisterGameSounds walks the sound rows and registers each one under its
 * id with a path built from its folder and name. Compile-time checks tie both table sizes to the
 * counts the header publishes. Neither function keeps any state between calls.
 */
#include "engine/sound/soundRegistrations.h"

#include <iterator>
#include <string>

#include "engine/sound/cSoundEngine.h"
#include "platform/crt.h"

namespace {

// One row per music profile. DefineMusicProfiles copies each field into the profile it looks up by
// id, and spreads the two per-track fields over every track slot.
struct sProfileRecord {
    // The profile id handed to GetMusicProfile; ids 100 through 109 each appear exactly once in
    // the table.
    int id;
    // Nonzero only for profiles 107 (1.5) and 102 (1.0).
    float startDelay;
    // Nonzero only for profiles 102 (40) and 109 (100).
    float trackGap;
    // Zero only for profile 100; the story profiles 105, 106 and 107 take the constants below, and
    // the rest use 0.5, 1.5 or 0.85.
    float fadeOut;
    // 1.0 in every row except profile 108, which has 0.
    float ambienceVolume;
    // Lands in startOffsets[0]; only profile 101 sets it, to 3.0.
    float firstTrackOffset;  // the other tracks start at 0
    // Written to every fadeIns slot of the profile.
    float trackFadeIn;       // the same for all six tracks
    // Copied to a single profile field rather than per track; 0.5 for profiles 101, 102, 103 and
    // 104, and zero in every other row.
    float ambienceFadeIn;
};

// The story fades: 0.85 x the story effect factor (2.0), and that x the story fast factor (0.2).
constexpr float STORY_FADE_OUT = 0.85f * 2.0f;
// Worked out: 0.85 x 2.0 = 1.7 for STORY_FADE_OUT (profiles 105 and 106), and 1.7 x 0.2 = 0.34 for
// STORY_FAST_FADE_OUT (profile 107). Both are folded at compile time.
constexpr float STORY_FAST_FADE_OUT = 0.85f * 2.0f * 0.2f;

// In creation order.
const sProfileRecord PROFILES[] = {
    {100, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    {101, 0.0f, 0.0f, 0.5f, 1.0f, 3.0f, 0.5f, 0.5f},
    {105, 0.0f, 0.0f, STORY_FADE_OUT, 1.0f, 0.0f, 0.75f, 0.0f},
    {106, 0.0f, 0.0f, STORY_FADE_OUT, 1.0f, 0.0f, 0.0f, 0.0f},
    {107, 1.5f, 0.0f, STORY_FAST_FADE_OUT, 1.0f, 0.0f, 0.75f, 0.0f},
    {104, 0.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 0.5f},
    {102, 1.0f, 40.0f, 0.5f, 1.0f, 0.0f, 0.5f, 0.5f},
    {103, 0.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 0.5f},
    {108, 0.0f, 0.0f, 1.5f, 0.0f, 0.0f, 0.0f, 0.0f},
    {109, 0.0f, 100.0f, 0.85f, 1.0f, 0.0f, 0.0f, 0.0f},
};

// One row per registered sound. RegisterGameSounds builds the file path as folder/name.ogg and
// registers it under id.
struct sSoundRecord {
    // Joined to the name with a single slash. No row ends in one, so no path gets a doubled
    // separator.
    const wchar_t* folder;
    int id;
    // The file stem without its extension; RegisterGameSounds appends ".ogg" to it.
    const wchar_t* name;
};

// In registration order. A name may appear under several ids (separate copies of one file).
const sSoundRecord SOUNDS[] = {
    {L"data/sounds/environments", 300000, L"ambience1"},
    {L"data/sounds/environments", 300001, L"ambience2"},
    {L"data/sounds/environments", 300002, L"ambience3"},
    {L"data/sounds/environments", 300003, L"ambience4"},
    {L"data/sounds/environments", 300004, L"ambience5"},
    {L"data/sounds/environments", 300005, L"ambience6"},
    {L"data/sounds/environments", 300006, L"ambience7"},
    {L"data/sounds/environments", 300007, L"ambience8"},
    {L"data/sounds/environments", 300008, L"ambience9"},
    {L"data/sounds/environments", 300009, L"ambience10"},
    {L"data/sounds/environments", 300010, L"ambience11"},
    {L"data/sounds/environments", 300011, L"ambience12"},
    {L"data/sounds/environments", 300012, L"ambience13"},
    {L"data/sounds/environments", 300013, L"ambience14"},
    {L"data/sounds/environments", 300014, L"ambience15"},
    {L"data/sounds/environments", 300015, L"ambience16"},
    {L"data/sounds/environments", 300016, L"ambience17"},
    {L"data/sounds/score", 300100, L"gameplay1"},
    {L"data/sounds/score", 300101, L"gameplay2"},
    {L"data/sounds/score", 300102, L"gameplay3"},
    {L"data/sounds/score", 300103, L"gameplay4"},
    {L"data/sounds/score", 300104, L"gameplay5"},
    {L"data/sounds/score", 300105, L"gameplay6"},
    {L"data/sounds/score", 300106, L"gameplay7"},
    {L"data/sounds/score", 300113, L"secretending"},
    {L"data/sounds/score", 300110, L"mainmenu"},
    {L"data/sounds/score", 300111, L"intro"},
    {L"data/sounds/score", 300161, L"intro2"},
    {L"data/sounds/score", 300112, L"extro"},
    {L"data/credits", 300109, L"credits"},
    {L"data/intro", 10, L"bell"},
    {L"data/sounds/sfx", 500, L"click0"},
    {L"data/sounds/sfx", 501, L"menuopen0"},
    {L"data/sounds/sfx", 502, L"key0"},
    {L"data/sounds/sfx", 503, L"key1"},
    {L"data/sounds/sfx", 504, L"key2"},
    {L"data/sounds/sfx", 505, L"pageturn"},
    {L"data/sounds/sfx", 506, L"invpick"},
    {L"data/sounds/sfx", 507, L"invreturn"},
    {L"data/sounds/sfx", 508, L"hintshow"},
    {L"data/sounds/sfx", 509, L"hintfind"},
    {L"data/sounds/sfx", 510, L"minisceneopen0"},
    {L"data/sounds/sfx", 511, L"cheat"},
    {L"data/sounds/sfx", 512, L"invscroll"},
    {L"data/sounds/sfx", 513, L"shipyardclick"},
    {L"data/sounds/sfx", 514, L"updateship"},
    {L"data/sounds/sfx", 515, L"timeoutwarning"},
    {L"data/sounds/sfx", 516, L"gameover"},
    {L"data/sounds/sfx", 517, L"travel"},
    {L"data/sounds/sfx", 518, L"travel2"},
    {L"data/sounds/sfx", 519, L"item_found"},
    {L"data/sounds/sfx", 520, L"ch_completed"},
    {L"data/sounds/sfx", 521, L"menuopen1"},
    {L"data/sounds/sfx", 522, L"bark"},
    {L"data/sounds/sfx", 523, L"item_found"},
    {L"data/chapter1/game4", 11000, L"lockopen"},
    {L"data/chapter1/game4", 11001, L"dooropen"},
    {L"data/chapter1/game4", 110010, L"unlock"},
    {L"data/chapter1/game4", 300148, L"rodent0"},
    {L"data/chapter1/game4", 300149, L"rodent1"},
    {L"data/chapter1/game3", 11002, L"matchlight"},
    {L"data/chapter1/game3", 11003, L"fuse"},
    {L"data/chapter1/game3", 11004, L"explosion"},
    {L"data/chapter1/game3", 110040, L"dog"},
    {L"data/chapter1/game3", 110041, L"dog1"},
    {L"data/chapter1/game3", 110042, L"unlock"},
    {L"data/chapter1/game3", 110043, L"fire"},
    {L"data/chapter1/game3", 300146, L"drop0"},
    {L"data/chapter1/game3", 300147, L"drop1"},
    {L"data/chapter1/game5", 11005, L"put"},
    {L"data/chapter1/game5", 110050, L"put1"},
    {L"data/chapter1/game5", 11006, L"dooropen"},
    {L"data/chapter1/game2", 11007, L"dooropen"},
    {L"data/chapter1/game6", 11008, L"fit"},
    {L"data/chapter1/game6", 11010, L"pic_completed"},
    {L"data/chapter1/game1", 11009, L"cannonclean"},
    {L"data/chapter1/game1", 110090, L"gull"},
    {L"data/chapter1/game1", 110092, L"sticktocannon"},
    {L"data/chapter2/game2", 2000, L"oppossum"},
    {L"data/chapter2/game2", 20000, L"hide"},
    {L"data/chapter2/game2", 20001, L"hide1"},
    {L"data/chapter2/game2", 20002, L"coconut"},
    {L"data/chapter2/game3", 2001, L"diskrotation"},
    {L"data/chapter2/game3", 2002, L"diskstop"},
    {L"data/chapter2/game3", 2003, L"quake"},
    {L"data/chapter2/game3", 2004, L"dooropen"},
    {L"data/chapter2/ift", 2005, L"dooropen"},
    {L"data/chapter2/game4", 2006, L"triggermove"},
    {L"data/chapter2/game4", 2007, L"doormove"},
    {L"data/chapter2/game4", 2008, L"spearmove"},
    {L"data/chapter2/game4", 20080, L"attention"},
    {L"data/chapter2/game4", 200801, L"attention2"},
    {L"data/chapter2/game4", 20081, L"stoneput"},
    {L"data/chapter2/game4", 20082, L"skullput0"},
    {L"data/chapter2/game4", 20083, L"skullput1"},
    {L"data/chapter2/game6", 2009, L"excavation"},
    {L"data/chapter2/game5", 300114, L"bird0"},
    {L"data/chapter2/game5", 300115, L"bird1"},
    {L"data/chapter2/game5", 300116, L"bird2"},
    {L"data/chapter2/game5", 300117, L"bird3"},
    {L"data/chapter2/game5", 300118, L"bird4"},
    {L"data/chapter2/game5", 300119, L"bird5"},
    {L"data/chapter2/game5", 300120, L"bird6"},
    {L"data/chapter2/game5", 300121, L"bird7"},
    {L"data/chapter2/game5", 300122, L"bird8"},
    {L"data/chapter2/game5", 300123, L"bird9"},
    {L"data/chapter2/game1", 2010, L"rod0"},
    {L"data/chapter2/game1", 2011, L"rod1"},
    {L"data/chapter2/game1", 2012, L"rod2"},
    {L"data/chapter3/game1", 3000, L"milking"},
    {L"data/chapter3/game1", 30000, L"goat"},
    {L"data/chapter3/game1", 30001, L"goat1"},
    {L"data/chapter3/game1", 30002, L"jarput"},
    {L"data/chapter3/game2", 3001, L"pourmilk"},
    {L"data/chapter3/game2", 30010, L"cat"},
    {L"data/chapter3/game2", 30011, L"cat1"},
    {L"data/chapter3/game4", 3002, L"turn"},
    {L"data/chapter3/game3", 3003, L"ee_carnival"},
    {L"data/chapter3/game3", 3004, L"drop0"},
    {L"data/chapter3/game3", 3005, L"drop1"},
    {L"data/chapter3/game3", 300134, L"string0"},
    {L"data/chapter3/game3", 300135, L"string1"},
    {L"data/chapter3/game3", 300136, L"string2"},
    {L"data/chapter3/game3", 300137, L"chord0"},
    {L"data/chapter3/game3", 300138, L"chord1"},
    {L"data/chapter3/game3", 300139, L"chord2"},
    {L"data/chapter3/game3", 300140, L"chicken0"},
    {L"data/chapter3/game3", 300141, L"chicken1"},
    {L"data/chapter3/game3", 3010, L"strings"},
    {L"data/chapter3/iss", 3006, L"gull0"},
    {L"data/chapter3/iss", 3007, L"gull1"},
    {L"data/chapter3/iss", 3008, L"gull2"},
    {L"data/chapter3/game6", 300142, L"cuckooclock0"},
    {L"data/chapter3/game6", 300143, L"clockwind0"},
    {L"data/chapter3/game6", 300144, L"clocktick0"},
    {L"data/chapter3/game6", 3009, L"putkey"},
    {L"data/chapter4/game1", 4000, L"skeleton"},
    {L"data/chapter4/game3", 4001, L"stonemove"},
    {L"data/chapter4/game3", 40010, L"mosaicdone"},
    {L"data/chapter4/game4", 4002, L"chainup"},
    {L"data/chapter4/game4", 4003, L"chaindown"},
    {L"data/chapter4/game4", 40030, L"monkey"},
    {L"data/chapter4/game4", 40031, L"cut"},
    {L"data/chapter4/game5", 4004, L"remove"},
    {L"data/chapter4/game5", 4005, L"restore"},
    {L"data/chapter4/game5", 4006, L"quake"},
    {L"data/chapter4/game5", 40060, L"fire"},
    {L"data/chapter4/iss", 4007, L"click"},
    {L"data/chapter4/iss", 40070, L"bang"},
    {L"data/chapter4/game6", 4008, L"magic"},
    {L"data/chapter4/game6", 40080, L"chime"},
    {L"data/chapter4/game6", 600000, L"flute0"},
    {L"data/chapter4/game6", 600001, L"flute1"},
    {L"data/chapter4/game6", 600002, L"flute2"},
    {L"data/chapter4/game6", 600003, L"flute3"},
    {L"data/chapter4/game6", 600004, L"flute4"},
    {L"data/chapter4/game6", 600005, L"flute5"},
    {L"data/chapter4/game6", 600006, L"flute6"},
    {L"data/chapter4/game6", 700000, L"flute0"},
    {L"data/chapter4/game6", 700001, L"flute1"},
    {L"data/chapter4/game6", 700002, L"flute2"},
    {L"data/chapter4/game6", 700003, L"flute3"},
    {L"data/chapter4/game6", 700004, L"flute4"},
    {L"data/chapter4/game6", 700005, L"flute5"},
    {L"data/chapter4/game6", 700006, L"flute6"},
    {L"data/chapter4/game6", 800000, L"flute0"},
    {L"data/chapter4/game6", 800001, L"flute1"},
    {L"data/chapter4/game6", 800002, L"flute2"},
    {L"data/chapter4/game6", 800003, L"flute3"},
    {L"data/chapter4/game6", 800004, L"flute4"},
    {L"data/chapter4/game6", 800005, L"flute5"},
    {L"data/chapter4/game6", 800006, L"flute6"},
    {L"data/chapter5/game1", 5000, L"rope"},
    {L"data/chapter5/game1", 50000, L"candle"},
    {L"data/chapter5/map", 5001, L"mapfound"},
    {L"data/chapter5/map", 50010, L"click"},
    {L"data/chapter5/game2", 5002, L"bees"},
    {L"data/chapter5/game2", 50020, L"crow0"},
    {L"data/chapter5/game2", 50021, L"crow1"},
    {L"data/chapter5/game2", 50022, L"watermelon"},
    {L"data/chapter5/game2", 50023, L"nail"},
    {L"data/chapter5/game6", 5003, L"right"},
    {L"data/chapter5/game6", 5004, L"wrong"},
    {L"data/chapter5/game4", 5005, L"shade"},
    {L"data/chapter5/game4", 50050, L"shadecomplete"},
    {L"data/chapter5/game5", 5006, L"usehint"},
    {L"data/chapter5/game5", 50060, L"usehint2"},
    {L"data/chapter5/game5", 50061, L"click"},
    {L"data/chapter5/game5", 5007, L"guess"},
    {L"data/chapter5/iss", 5008, L"click"},
    {L"data/chapter6/game1", 6000, L"gamewin"},
    {L"data/reede", 7000, L"shipready"},
};

// Adding or removing a row without changing the header's count stops the build, so the published
// counts always match these tables.
static_assert(std::size(PROFILES) == MUSIC_PROFILE_COUNT);
static_assert(std::size(SOUNDS) == GAME_SOUND_COUNT);

}  // namespace

// Walks PROFILES in array order and overwrites each listed field of the looked-up profile. Nothing
// is read from the profile first, so a repeated call writes the same values again.
void DefineMusicProfiles(cSoundEngine& engine) {
    for (const sProfileRecord& r : PROFILES) {
        // The profile itself rather than the last one: a second call must not fill the wrong one.
        cMusicProfile* p = engine.GetMusicProfile(r.id);
        // The four scalar fields copy straight across. For example, row 107 gives startDelay 1.5,
        // trackGap 0, fadeOut 0.34 (STORY_FAST_FADE_OUT) and ambienceVolume 1.
        p->startDelay = r.startDelay;
        p->trackGap = r.trackGap;
        p->fadeOut = r.fadeOut;
        p->ambienceVolume = r.ambienceVolume;
        // Every track slot is written, so no offset or fade-in from an earlier definition of the
        // profile survives.
        for (int i = 0; i < cMusicProfile::TRACK_COUNT; ++i) {
            // Only slot 0 takes the row's offset. For example, row 101 (offset 3.0, fade-in 0.5)
            // yields startOffsets 3.0, 0, 0, ... and a fade-in of 0.5 in every slot.
            p->startOffsets[i] = i == 0 ? r.firstTrackOffset : 0.0f;
            p->fadeIns[i] = r.trackFadeIn;
        }
        // A single value, set once after the track loop rather than per track.
        p->ambienceFadeIn = r.ambienceFadeIn;
    }
}

// Makes one RegisterSound call per row, in table order rather than id order (300113 comes before
// 300110). Rows that repeat a file under different ids each make their own call with the same
// path; for example, 519 and 523 both register data/sounds/sfx/item_found.ogg.
void RegisterGameSounds(cSoundEngine& engine) {
    // For example, {L"data/intro", 10, L"bell"} becomes L"data/intro/bell.ogg" under id 10. The
    // formatted string is a temporary, so its c_str pointer stays valid only until RegisterSound
    // returns.
    for (const sSoundRecord& r : SOUNDS)
        engine.RegisterSound(FormatToWString(L"%ls/%ls.ogg", r.folder, r.name).c_str(), r.id);
}
