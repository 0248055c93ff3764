#pragma once
// The start-up tables of the whole game: the ten music profiles and the 192 sounds, registered
// once by the framework after the sound engine is initialised.
class cSoundEngine;

// Creates profiles 100-109 (in the order the game always has) and fills them.
void DefineMusicProfiles(cSoundEngine& engine);
// Registers every sound of the game under its sound id ("folder/name.ogg").
void RegisterGameSounds(cSoundEngine& engine);

constexpr int MUSIC_PROFILE_COUNT = 10;
constexpr int GAME_SOUND_COUNT = 192;
