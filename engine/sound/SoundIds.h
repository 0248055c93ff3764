#pragma once
// Event ids owned by the sound engine. Only the sound engine posts and handles them; the players
// post the "ended" and "faded out" ones with the sound id as the event's value.

constexpr int EV_SOUND_NEXT_TRACK = 200000;          // start the current scene's next track
constexpr int EV_SOUND_TRACK_ENDED = 200001;         // a scene track played to its end
constexpr int EV_SOUND_SCENE_STOPPED = 200002;       // a scene's stop fade is over (data: the scene)
constexpr int EV_SOUND_SFX_ENDED = 200003;           // a sound of the sfx channel ended
constexpr int EV_SOUND_SFX_FADED_OUT = 200004;       // a stop fade of the sfx channel ended
constexpr int EV_SOUND_AMBIENCE_FADED_OUT = 200005;  // a scene's ambience fade-out is over (data: the scene)
constexpr int EV_SOUND_MUSIC_FADED_OUT = 200006;     // a scene's track fade-out is over (data: the scene)
constexpr int EV_SOUND_ENV_FADED_OUT = 200007;
constexpr int EV_SOUND_ENV_ENDED = 200008;
constexpr int EV_SOUND_SCORE_FADED_OUT = 200009;
constexpr int EV_SOUND_SCORE_ENDED = 200010;
