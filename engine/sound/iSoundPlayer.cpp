#include "engine/sound/iSoundPlayer.h"

iSoundPlayer::iSoundPlayer() { g_soundPlayers.PushBack(this); }

iSoundPlayer::~iSoundPlayer() { g_soundPlayers.Remove(this); }

float iSoundPlayer::GetMasterVolume() { return 0.5f; }

void iSoundPlayer::UpdateAll(cEventQueue* queue) {
    // A player deleted by a handler of an event that an earlier player posted is skipped.
    g_soundPlayers.ForEach([queue](iSoundPlayer* player) { player->Update(queue); });
}
