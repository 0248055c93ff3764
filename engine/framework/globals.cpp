// The engine's long-lived globals, all in this one file: C++ orders construction only within a
// translation unit, and several of these use one built before them (a clock joins the timer table,
// a cartridge leaves the cartridge registry when it goes). They are built here, top to bottom, before
// every other global of the program, and destroyed bottom to top after all of those: the game's
// globals (game/gameGlobals.cpp) and any cartridge or texture list elsewhere leave these registries
// from their destructors, and the link order would otherwise build those first. Most are
// constant-initialised, so they are usable from the constructors of globals elsewhere.
// Keep new long-lived globals out of here unless their place in this order matters.
#include "engine/core/cInterpolator.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/cRoute.h"
#include "engine/core/cStringTable.h"
#include "engine/core/cTimedEvent.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/sound/cFMODPlayer.h"
#include "engine/sound/cMusicProfile.h"
#include "engine/sound/cWavePlayer.h"
#include "engine/sound/iSoundPlayer.h"

// Ahead of the default priority that every other global of the program has.
#define TW_ENGINE_GLOBAL [[gnu::init_priority(1000)]]

// Goes last: every global cartridge leaves it from its destructor.
TW_ENGINE_GLOBAL constinit cCartridgeManager g_cartridgeManager;

TW_ENGINE_GLOBAL constinit cEventQueue g_eventQueue;
namespace {
// The queue's timer takes its slot in the timer table before the clocks below.
struct QueueTimerRegistration {
    QueueTimerRegistration() { g_eventQueue.PrepareTimer(); }
};
TW_ENGINE_GLOBAL QueueTimerRegistration s_queueTimerRegistration;
}  // namespace

// Interpolators and timed events that are members of later globals leave these lists when they go.
TW_ENGINE_GLOBAL constinit cWalkSafeList<cInterpolator*> g_interpolators;
TW_ENGINE_GLOBAL constinit cLogger g_logger;
TW_ENGINE_GLOBAL constinit cPAKFileManager g_pakFileManager;
TW_ENGINE_GLOBAL constinit cRouteLibrary g_routeLibrary;

TW_ENGINE_GLOBAL constinit cStringTable g_uiText;
TW_ENGINE_GLOBAL constinit cStringTable g_settingsTable;
TW_ENGINE_GLOBAL constinit cStringTable g_sceneNamesText;
TW_ENGINE_GLOBAL constinit cStringTable g_dialogsText;
TW_ENGINE_GLOBAL constinit cStringTable g_tasksText;
TW_ENGINE_GLOBAL constinit cStringTable g_itemNamesText;
TW_ENGINE_GLOBAL constinit cStringTable g_multipleItemNamesText;
TW_ENGINE_GLOBAL constinit cStringTable g_pauseQuestionsText;

TW_ENGINE_GLOBAL constinit cWalkSafeList<cTimedEvent*> g_timedEvents;

// Each clock joins the timer table in its constructor, in this order.
TW_ENGINE_GLOBAL cTimer g_levelClock;
TW_ENGINE_GLOBAL cTimer g_particleClock;
TW_ENGINE_GLOBAL cTimer g_animationClock;
TW_ENGINE_GLOBAL cTimer g_clickIntervalTimer;
TW_ENGINE_GLOBAL cTimer g_idleTimer;

// The shared sound banks, the music profiles and the players.
TW_ENGINE_GLOBAL cWalkSafeList<cSoundEntry> g_fmodSoundBank;
TW_ENGINE_GLOBAL std::list<cMusicProfile> g_musicProfiles;
TW_ENGINE_GLOBAL cWalkSafeList<cWaveSoundEntry> g_waveSoundBank;
TW_ENGINE_GLOBAL cWalkSafeList<iSoundPlayer*> g_soundPlayers;

// Every font in creation order.
TW_ENGINE_GLOBAL constinit cWalkSafeList<cFont*> g_fontList;
TW_ENGINE_GLOBAL cTexture g_nullTexture;
// Every live texture list in construction order.
TW_ENGINE_GLOBAL constinit cWalkSafeList<cTextureList*> g_textureLists;
