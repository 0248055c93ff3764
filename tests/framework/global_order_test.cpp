// The globals built before the program entry: the order in which they take their places, and that
// none of them holds anything before the entry and the framework's start-up fill them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/cInterpolator.h"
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
#include "game/play/cInventoryCatalogue.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "game/profiles/cProfileCartridge.h"

TEST(GlobalOrder, QueueTimerThenTheClocksTakeConsecutiveSlots) {
    // The queue is built before the clocks, and nothing joins the timer table between them.
    const int queue = g_eventQueue.GetTimer().GetIndex();
    ASSERT_GE(queue, 0);
    const cTimer* clocks[] = {&g_levelClock, &g_particleClock, &g_animationClock, &g_clickIntervalTimer,
                              &g_idleTimer};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(clocks[i]->GetIndex(), queue + 1 + i) << "clock " << i;
        EXPECT_EQ(g_timerTable.slots[queue + 1 + i], clocks[i]) << "clock " << i;
    }
}

namespace {
// The globals as the program built them, taken before the first test runs (the tests in this
// program run the entry and leave the process to the reset, in any order).
struct GlobalsAtStart {
    size_t cartridges, frameEvents, delayedEvents, routes;
    int paks, profileCartridgeId, profiles;
    const void* currentPak;
    const void* nullTexture;
    const void* nullTexturePath;
    const void* currentProfile;
    bool interpolatorsEmpty, timedEventsEmpty, fmodBankEmpty, musicProfilesEmpty, waveBankEmpty, playersEmpty,
        fontsEmpty, textureListsEmpty, catalogueEmpty;
    std::vector<bool> tablesEmpty;
};

GlobalsAtStart TakeGlobals() {
    GlobalsAtStart g;
    g.cartridges = g_cartridgeManager.GetCount();
    g.frameEvents = g_eventQueue.GetFrameEventCount();
    g.delayedEvents = g_eventQueue.GetDelayedEventCount();
    g.interpolatorsEmpty = g_interpolators.Empty();
    g.paks = g_pakFileManager.GetCount();
    g.currentPak = g_pakFileManager.GetCurrentPAK();
    g.routes = g_routeLibrary.GetCount();
    for (const cStringTable* table : {&g_uiText, &g_settingsTable, &g_sceneNamesText, &g_dialogsText, &g_tasksText,
                                      &g_itemNamesText, &g_multipleItemNamesText, &g_pauseQuestionsText})
        g.tablesEmpty.push_back(table->IsEmpty());
    g.timedEventsEmpty = g_timedEvents.Empty();
    g.profileCartridgeId = g_profileCartridge.GetId();
    g.fmodBankEmpty = g_fmodSoundBank.Empty();
    g.musicProfilesEmpty = g_musicProfiles.empty();
    g.waveBankEmpty = g_waveSoundBank.Empty();
    g.playersEmpty = g_soundPlayers.Empty();
    g.fontsEmpty = g_fontList.Empty();
    g.nullTexture = g_nullTexture.GetD3DTexture();
    g.nullTexturePath = g_nullTexture.GetPath();
    g.textureListsEmpty = g_textureLists.Empty();
    g.catalogueEmpty = g_inventoryCatalogue.IsEmpty();
    g.profiles = g_playerProfileDB.GetProfileCount();
    g.currentProfile = g_playerProfileDB.GetCurrentProfile();
    return g;
}

GlobalsAtStart s_atStart;

class TakeGlobalsFirst : public ::testing::Environment {
public:
    void SetUp() override { s_atStart = TakeGlobals(); }
};
[[maybe_unused]] ::testing::Environment* const s_takeGlobals =
    ::testing::AddGlobalTestEnvironment(new TakeGlobalsFirst);
}  // namespace

TEST(GlobalOrder, EveryGlobalIsEmptyBeforeTheEntryRuns) {
    const GlobalsAtStart& g = s_atStart;
    EXPECT_EQ(g.cartridges, 0u);
    EXPECT_EQ(g.frameEvents, 0u);
    EXPECT_EQ(g.delayedEvents, 0u);
    EXPECT_TRUE(g.interpolatorsEmpty);
    EXPECT_EQ(g.paks, 0);
    EXPECT_EQ(g.currentPak, nullptr);
    EXPECT_EQ(g.routes, 0u);
    EXPECT_EQ(g.tablesEmpty, std::vector<bool>(8, true));
    EXPECT_TRUE(g.timedEventsEmpty);
    // Built, but not registered until start-up.
    EXPECT_EQ(g.profileCartridgeId, -1);
    EXPECT_TRUE(g.fmodBankEmpty);
    EXPECT_TRUE(g.musicProfilesEmpty);
    EXPECT_TRUE(g.waveBankEmpty);
    EXPECT_TRUE(g.playersEmpty);
    EXPECT_TRUE(g.fontsEmpty);
    EXPECT_EQ(g.nullTexture, nullptr);
    EXPECT_EQ(g.nullTexturePath, nullptr);
    EXPECT_TRUE(g.textureListsEmpty);
    EXPECT_TRUE(g.catalogueEmpty);
    EXPECT_EQ(g.profiles, 0);
    EXPECT_EQ(g.currentProfile, nullptr);
}
