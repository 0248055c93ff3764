// The game's long-lived globals, all in this one file: C++ orders construction only within a
// translation unit, and several of these use one built before them (a clock joins the timer table,
// the profile cartridge leaves the cartridge registry when it goes). They are built here, top to
// bottom, before the program entry runs, and destroyed bottom to top after it has returned and the
// framework has destroyed its singletons. Most are constant-initialised, so they are usable from the
// constructors of globals elsewhere; their destructors still run in the order of this file.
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
#include "game/hud/cTipInfo.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"

// Goes last: every global cartridge leaves it from its destructor.
constinit cCartridgeManager g_cartridgeManager;

constinit cEventQueue g_eventQueue;
namespace {
// The queue's timer takes its slot in the timer table before the clocks below.
struct QueueTimerRegistration {
    QueueTimerRegistration() { g_eventQueue.PrepareTimer(); }
} s_queueTimerRegistration;
}  // namespace

// Interpolators and timed events that are members of later globals leave these lists when they go.
constinit cWalkSafeList<cInterpolator*> g_interpolators;
constinit cLogger g_logger;
constinit cPAKFileManager g_pakFileManager;
constinit cRouteLibrary g_routeLibrary;

constinit cStringTable g_uiText;
constinit cStringTable g_settingsTable;
constinit cStringTable g_sceneNamesText;
constinit cStringTable g_dialogsText;
constinit cStringTable g_tasksText;
constinit cStringTable g_itemNamesText;
constinit cStringTable g_multipleItemNamesText;
constinit cStringTable g_pauseQuestionsText;

constinit cWalkSafeList<cTimedEvent*> g_timedEvents;

// Each clock joins the timer table in its constructor, in this order.
cTimer g_levelClock;
cTimer g_particleClock;
cTimer g_animationClock;
cTimer g_clickIntervalTimer;
cTimer g_idleTimer;

constinit cTipInfo g_tipInfos[cTipInfo::TABLE_SIZE];

// Not registered until start-up; at exit it leaves the cartridge registry, which is still there.
cProfileCartridge g_profileCartridge;

// The shared sound banks, the music profiles and the players.
cWalkSafeList<cSoundEntry> g_fmodSoundBank;
std::list<cMusicProfile> g_musicProfiles;
cWalkSafeList<cWaveSoundEntry> g_waveSoundBank;
cWalkSafeList<iSoundPlayer*> g_soundPlayers;

// Every font in creation order.
constinit cWalkSafeList<cFont*> g_fontList;
cTexture g_nullTexture;
// Every live texture list in construction order.
constinit cWalkSafeList<cTextureList*> g_textureLists;

cInventoryCatalogue g_inventoryCatalogue;
cPlayerProfileDB g_playerProfileDB;
