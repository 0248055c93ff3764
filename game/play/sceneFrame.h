#pragma once
// The steps of the scene frame that the scenes without hidden objects (puzzles, second hubs) take
// the same way, each from the scene's table: the announcement to the HUD, the music, the exit chosen
// by the profile, the way to the shipyard and the leave fade.
#include "game/play/SceneDesc.h"

class cGameProgress;
class cGUIMenu;
class cSceneBuilder;
class cSceneKit;

// The desc's sounds and pictures into the kit, read from its archive where it names one; `completed`
// leaves out the pictures only an unfinished scene shows.
void LoadSceneData(const cSceneDesc& desc, cSceneKit& kit, const cSceneBuilder& builder, bool completed);
// The desc's scene menu, recorded with the kit: input only right of the HUD panel unless
// `wholeScreen`, and where `lastAddedFirst` the component drawn on top takes a click first. Null,
// reported under the module and line, when the menu cannot be added.
cGUIMenu* AddSceneMenu(cSceneKit& kit, const cSceneDesc& desc, bool wholeScreen, bool lastAddedFirst,
                       const char* module, int line);
// One announcement step that only talks to the HUD or the scene menu (panel, mode, back, clear,
// stage, show, name plate, scroll, emitters). The panel step posts `panel`. False for the steps a
// scene class runs itself (music, selection, found hints, set-up), which it leaves undone.
bool AnnounceToHud(eAnnounce step, const cSceneDesc& desc, int panel);
// The desc's music scene.
void PlaySceneMusic(const MusicDesc& music);
// The desc's exit, or by its exit rule: `whenDone` once every listed game of the chapter is completed.
int ExitByRule(const cSceneDesc& desc);
// EV_UPDATE_BOAT: the HUD panel enabled where the desc asks, fader to black with EV_ENTER_SHIPYARD,
// then EV_CLOCK_PAUSE.
void GoToShipyard(const cSceneDesc& desc);
// EV_LEAVE_LEVEL: the HUD panel enabled where the desc asks, the fader to black with the exit (a scene
// that stays fades it to clear with EV_LEVEL_FADE_DONE), and MENU_STAGE_COMPLETE disabled (before the
// fade where the desc asks).
void LeaveScene(const cSceneDesc& desc, int exitEvent);
// One completion step that every scene takes the same way (mark, inactive, progress, stage, save all,
// final level). False for the steps a scene class runs itself (hub, selection, aux cursor, map gate).
bool RunCommonCompletionStep(eCompleteStep step, const cSceneDesc& desc);
// The record of (chapter, game) of the current profile; without a player a blank record that
// nothing keeps.
cGameProgress& SceneRecord(const cSceneDesc& desc);
bool IsSceneCompleted(const cSceneDesc& desc);
