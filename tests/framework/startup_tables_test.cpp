// What the framework's set-up registers: fonts, music profiles, sounds, archives and the first
// screens; and the global records built before the program entry (clocks, tip table).
#include "framework/FrameworkTest.h"

#include <cwchar>

#include "engine/core/cPAKFileManager.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/framework/startupFonts.h"
#include "engine/graphics/cFont.h"
#include "engine/sound/cMusicProfile.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/cTipInfo.h"
#include "game/play/CursorIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cSettingsBlock.h"
#include "platform/sound_device.h"

using namespace fwtest;
using namespace twtest;

class StartupTablesTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The same order, data built first and then StartFramework(true), is used by the two
        // volume tests below, which set up by hand on the plain FrameworkTest fixture so they can
        // change the settings in between.
        BuildData();
        StartFramework(true);
    }
};

TEST_F(StartupTablesTest, EightFontsOfTheGameFaceFromEighteenToFiftyFour) {
    // Pairs of font id and expected point size, listed in id order rather than size order: 105153
    // (19) falls between 103050 (18) and 103051 (20) by size.
    const std::pair<int, int> expected[] = {{103050, 18}, {103051, 20}, {105153, 19}, {105154, 21},
                                            {103052, 22}, {103053, 24}, {103054, 34}, {103055, 54}};
    for (const auto& font : expected) {
        // FindById gives null for an id that was never made, so the ASSERT ends this test before
        // GetSize dereferences it; the streamed id names the font that failed.
        cFont* made = cFont::FindById(font.first);
        ASSERT_NE(made, nullptr) << font.first;
        EXPECT_EQ(made->GetSize(), font.second) << font.first;
        EXPECT_STREQ(made->GetFace(), L"Chantelli Antiqua");
        EXPECT_FALSE(made->IsItalic());
    }
    // Scans the global start-up table itself rather than the made fonts. Smallest starts at 1000
    // so any real size replaces it, and the strict comparisons keep the first entry in table order
    // on a tie, e.g. a second 18 would not displace 103050.
    int largest = 0, smallest = 1000, largestId = 0, smallestId = 0;
    for (const StartupFont& font : g_startupFonts) {
        if (font.size > largest) largest = font.size, largestId = font.id;
        if (font.size < smallest) smallest = font.size, smallestId = font.id;
    }
    EXPECT_EQ(largestId, 103055);
    EXPECT_EQ(smallestId, 103050);
}

TEST_F(StartupTablesTest, TenMusicProfilesWithTheirValues) {
    // One expected profile. firstOffset is only track 0's start offset; fadeIn is the single value
    // every track's fade-in must equal.
    struct Row {
        int id;
        float startDelay, trackGap, fadeOut, ambience, firstOffset, fadeIn, ambienceFadeIn;
    };
    const Row rows[] = {
        {100, 0, 0, 0, 1, 0, 0, 0},          {101, 0, 0, 0.5f, 1, 3, 0.5f, 0.5f},
        {102, 1, 40, 0.5f, 1, 0, 0.5f, 0.5f}, {103, 0, 0, 0.5f, 1, 0, 0.5f, 0.5f},
        {104, 0, 0, 0.5f, 1, 0, 0.5f, 0.5f},  {105, 0, 0, 1.7f, 1, 0, 0.75f, 0},
        {106, 0, 0, 1.7f, 1, 0, 0, 0},        {107, 1.5f, 0, 0.34f, 1, 0, 0.75f, 0},
        {108, 0, 0, 1.5f, 0, 0, 0, 0},        {109, 0, 100, 0.85f, 1, 0, 0, 0},
    };
    cSoundEngine* sound = cSoundEngine::Instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        cMusicProfile* profile = sound->FindMusicProfile(row.id);
        ASSERT_NE(profile, nullptr);
        EXPECT_FLOAT_EQ(profile->startDelay, row.startDelay);
        EXPECT_FLOAT_EQ(profile->trackGap, row.trackGap);
        // fadeOut alone is compared within an absolute 1e-6 rather than by EXPECT_FLOAT_EQ's
        // ulp-based check.
        EXPECT_NEAR(profile->fadeOut, row.fadeOut, 1e-6);
        EXPECT_FLOAT_EQ(profile->ambienceVolume, row.ambience);
        EXPECT_FLOAT_EQ(profile->startOffsets[0], row.firstOffset);
        // Every track after the first must start at offset 0, so a profile with any other nonzero
        // start offset fails here.
        for (int t = 1; t < cMusicProfile::TRACK_COUNT; ++t) EXPECT_FLOAT_EQ(profile->startOffsets[t], 0.0f);
        for (int t = 0; t < cMusicProfile::TRACK_COUNT; ++t) EXPECT_FLOAT_EQ(profile->fadeIns[t], row.fadeIn);
        EXPECT_FLOAT_EQ(profile->ambienceFadeIn, row.ambienceFadeIn);
    }
    // Created in the game's order.
    std::vector<int> order;
    // g_musicProfiles is walked in its storage order, which the comparison below pins; it is not
    // id order, since 105 follows 101 and 102 comes seventh.
    for (const cMusicProfile& profile : g_musicProfiles) order.push_back(profile.id);
    EXPECT_EQ(order, (std::vector<int>{100, 101, 105, 106, 107, 104, 102, 103, 108, 109}));
}

TEST_F(StartupTablesTest, OneHundredNinetyTwoSoundsSomeSharingAFile) {
    cSoundEngine* sound = cSoundEngine::Instance();
    // 192 counts registrations, not distinct files: ids 519 and 523 share one path, and 600003,
    // 700003 and 800003 all resolve to the same file.
    EXPECT_EQ(sound->GetRegisteredCount(), 192);
    EXPECT_STREQ(sound->GetRegisteredPath(519), L"data/sounds/sfx/item_found.ogg");
    EXPECT_STREQ(sound->GetRegisteredPath(523), L"data/sounds/sfx/item_found.ogg");
    EXPECT_STREQ(sound->GetRegisteredPath(600003), L"data/chapter4/game6/flute3.ogg");
    // EXPECT_STREQ compares the text, so these hold whether or not the ids share one string
    // buffer.
    EXPECT_STREQ(sound->GetRegisteredPath(700003), sound->GetRegisteredPath(600003));
    EXPECT_STREQ(sound->GetRegisteredPath(800003), sound->GetRegisteredPath(600003));
    EXPECT_STREQ(sound->GetRegisteredPath(10), L"data/intro/bell.ogg");
    EXPECT_STREQ(sound->GetRegisteredPath(7000), L"data/reede/shipready.ogg");
}

TEST_F(StartupTablesTest, ArchivesTextsAndFirstScreens) {
    EXPECT_TRUE(g_pakFileManager.HasPAK(L"data/pak/text.pak"));
    EXPECT_TRUE(g_pakFileManager.HasPAK(L"data/pak/common.pak"));
    EXPECT_TRUE(g_pakFileManager.HasPAK(L"data/pak/intro.pak"));
    // All three archives are registered, yet none is current once the start has finished.
    EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), nullptr);
    // "^" became a line break in every table.
    for (cStringTable* table : {&g_uiText, &g_sceneNamesText, &g_dialogsText, &g_tasksText, &g_itemNamesText,
                                &g_multipleItemNamesText, &g_pauseQuestionsText}) {
        // Every listed table must hold the key "hint"; the ASSERT keeps wcschr from running on
        // null.
        const wchar_t* hint = table->Find(L"hint");
        ASSERT_NE(hint, nullptr);
        EXPECT_NE(std::wcschr(hint, L'\n'), nullptr);
    }
    // After the start the cursor and splash cartridges are active, the loading cartridge is
    // registered but idle, and the main menu is not registered at all.
    iCartridge* cursor = g_cartridgeManager.FindCartridge(CART_CUSTOM_MOUSE);
    iCartridge* loading = g_cartridgeManager.FindCartridge(CART_LOADING);
    iCartridge* splash = g_cartridgeManager.FindCartridge(CART_SPLASH);
    // One ASSERT covers all three pointers, so the IsActive calls below never run on null.
    ASSERT_TRUE(cursor && loading && splash);
    EXPECT_TRUE(cursor->IsActive());
    EXPECT_FALSE(loading->IsActive());
    EXPECT_TRUE(splash->IsActive());
    EXPECT_EQ(g_cartridgeManager.FindCartridge(CART_MAIN_MENU), nullptr);
    EXPECT_FALSE(Framework()->IsPauseOnDeactivate());
}

// The start clamps each stored volume into [0, 1]: 1.4 becomes 1.0, -0.2 becomes 0.0, and 0.5 is
// left alone; the clamped values are what the sound engine then reports.
TEST_F(FrameworkTest, VolumesAreClampedAtSetUpAndGivenToTheSoundEngine) {
    BuildData();
    g_settingsBlock.scorevol = 1.4f;
    g_settingsBlock.envvol = -0.2f;
    g_settingsBlock.sfxvol = 0.5f;
    StartFramework(true);
    EXPECT_FLOAT_EQ(g_settingsBlock.scorevol, 1.0f);
    EXPECT_FLOAT_EQ(g_settingsBlock.envvol, 0.0f);
    EXPECT_FLOAT_EQ(g_settingsBlock.sfxvol, 0.5f);
    cSoundEngine* sound = cSoundEngine::Instance();
    // The ASSERT stops the test when the engine is in any other mode, so the volume getters are
    // only read from a playing engine.
    ASSERT_EQ(sound->GetMode(), cSoundEngine::MODE_FMOD);  // the headless audio device plays
    EXPECT_FLOAT_EQ(sound->GetScoreVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetEnvVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sound->GetSfxVolume(), 0.5f);
}

// Without a sound device the engine knows no volumes; storing the options keeps the player's own.
TEST_F(FrameworkTest, SilentGameKeepsThePlayersVolumesWhenTheOptionsAreStored) {
    BuildData();
    platform::SetSoundOutput(platform::SoundOutput::None);
    g_settingsBlock.scorevol = 0.3f;
    g_settingsBlock.envvol = 0.4f;
    g_settingsBlock.sfxvol = 0.6f;
    StartFramework(true);
    ASSERT_EQ(cSoundEngine::Instance()->GetMode(), cSoundEngine::MODE_NONE);
    // No frame runs between the post and the checks, so the store must be handled within
    // PostEvent; the volumes are already inside [0, 1], so clamping cannot hide a change.
    g_eventQueue.PostEvent(EV_STORE_OPTIONS, nullptr, -1);
    EXPECT_FLOAT_EQ(g_settingsBlock.scorevol, 0.3f);
    EXPECT_FLOAT_EQ(g_settingsBlock.envvol, 0.4f);
    EXPECT_FLOAT_EQ(g_settingsBlock.sfxvol, 0.6f);
}

// ---------------------------------------------------------------------------------------------
// Globals built before the program entry.

TEST(GlobalObjects, TipTableHoldsTenDefaultDescriptions) {
    // A plain TEST with no fixture, so these are the values the entries hold from static
    // construction; every entry must match the same defaults.
    for (const cTipInfo& tip : g_tipInfos) {
        EXPECT_EQ(tip.height, 150);
        EXPECT_EQ(tip.text, nullptr);
        EXPECT_EQ(tip.x, 470);
        EXPECT_EQ(tip.y, 300);
        EXPECT_FLOAT_EQ(tip.backdropAlpha, 0.85f);
        EXPECT_EQ(tip.ornamentLayout, 0);
        EXPECT_TRUE(tip.atCursor);
        EXPECT_FLOAT_EQ(tip.picture1Scale, 1.0f);
        EXPECT_EQ(tip.closeEvent, -1);
        EXPECT_EQ(tip.backdropOnClose, -1);
        EXPECT_FALSE(tip.pageButtons);
        EXPECT_EQ(tip.previousPage, nullptr);
        EXPECT_EQ(tip.nextPage, nullptr);
        EXPECT_EQ(tip.soundId, 521);
        EXPECT_FLOAT_EQ(tip.soundVolume, 1.0f);
        EXPECT_FLOAT_EQ(tip.textSize.x, 0.5f);
        EXPECT_FLOAT_EQ(tip.textSize.y, 0.6f);
        EXPECT_EQ(tip.checkboxEvent, -1);
        EXPECT_TRUE(tip.checkboxOn);
    }
}

TEST(GlobalObjects, ClocksAreRegisteredTimersAndTheFlagsStartClear) {
    // Each clock has a non-negative index, and the timer table's slot at that index points back at
    // the same object.
    for (cTimer* clock : {&g_levelClock, &g_particleClock, &g_animationClock, &g_clickIntervalTimer, &g_idleTimer}) {
        ASSERT_GE(clock->GetIndex(), 0);
        EXPECT_EQ(g_timerTable.slots[clock->GetIndex()], clock);
    }
    // In their construction order.
    EXPECT_LT(g_levelClock.GetIndex(), g_particleClock.GetIndex());
    EXPECT_LT(g_particleClock.GetIndex(), g_animationClock.GetIndex());
    // The click and idle timers are ordered only against each other, not against the three clocks
    // above.
    EXPECT_LT(g_clickIntervalTimer.GetIndex(), g_idleTimer.GetIndex());
    EXPECT_FALSE(g_appPaused);
    // The level clock starts paused while the application pause flag starts clear.
    EXPECT_TRUE(g_levelClockPaused);
    EXPECT_EQ(g_mouseSkipFrames, 0);
    EXPECT_FLOAT_EQ(g_quickFadeTime, 0.1f);
}
