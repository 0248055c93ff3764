// The globals built before the program entry: the order in which they take their places, and that
// none of them holds anything before the entry and the framework's start-up fill them.
#include <gtest/gtest.h>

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

TEST(GlobalOrder, EveryGlobalIsEmptyBeforeTheEntryRuns) {
    EXPECT_EQ(g_cartridgeManager.GetCount(), 0u);
    EXPECT_EQ(g_eventQueue.GetFrameEventCount(), 0u);
    EXPECT_EQ(g_eventQueue.GetDelayedEventCount(), 0u);
    EXPECT_TRUE(g_interpolators.Empty());
    EXPECT_EQ(g_pakFileManager.GetCount(), 0);
    EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), nullptr);
    EXPECT_EQ(g_routeLibrary.GetCount(), 0u);
    for (const cStringTable* table : {&g_uiText, &g_settingsTable, &g_sceneNamesText, &g_dialogsText, &g_tasksText,
                                      &g_itemNamesText, &g_multipleItemNamesText, &g_pauseQuestionsText})
        EXPECT_TRUE(table->IsEmpty());
    EXPECT_TRUE(g_timedEvents.Empty());
    // Built, but not registered until start-up.
    EXPECT_EQ(g_profileCartridge.GetId(), -1);
    EXPECT_TRUE(g_fmodSoundBank.Empty());
    EXPECT_TRUE(g_musicProfiles.empty());
    EXPECT_TRUE(g_waveSoundBank.Empty());
    EXPECT_TRUE(g_soundPlayers.Empty());
    EXPECT_TRUE(g_fontList.Empty());
    EXPECT_EQ(g_nullTexture.GetD3DTexture(), nullptr);
    EXPECT_EQ(g_nullTexture.GetPath(), nullptr);
    EXPECT_TRUE(g_textureLists.Empty());
    EXPECT_TRUE(g_inventoryCatalogue.IsEmpty());
    EXPECT_EQ(g_playerProfileDB.GetProfileCount(), 0);
    EXPECT_EQ(g_playerProfileDB.GetCurrentProfile(), nullptr);
}
