// The flute melody puzzle on the scene harness: the melodies and their note starts, the skip cost per
// melody, the entry from a saved count (hostile records included), listening to a melody with its
// notes held back behind the flashes, playing melodies back by clicks up to the completion, a wrong
// note and its one-time tip, the three copies of a note, the skip, the exits, and the scene leaving
// nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Game6.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "tools/lib/SampleSound.h"
#include "tools/lib/UnitTextWriter.h"

namespace {

using namespace twtest;
using Flute = cChapter4Game6;

constexpr int MENU = MENU_CHAPTER4_GAME6;
constexpr int C = CHAPTER4_INDEX;
constexpr int G = CHAPTER4_GAME6_INDEX;

// The holes of each melody, in order.
const std::vector<std::vector<int>> kHolesOf = {
    {2, 2}, {0, 3, 6}, {0, 1, 5, 6}, {1, 1, 2, 1, 5, 4}, {1, 0, 2, 1, 3, 2, 6}, {0, 5, 0, 4, 0, 1, 2, 3, 2, 6},
    {1, 4, 6, 5, 4, 6, 4, 5, 4, 3, 4, 1}};

// Turns the generated effect bytes into an Ogg file at the path. The ASSERT inside returns only
// from this helper on failure, so every caller wraps it in ASSERT_NO_FATAL_FAILURE to stop the
// test as well.
void WriteSound(const std::string& path, int id, double seconds) {
    const std::vector<uint8_t> bytes = twtools::MakeEffectOgg(id, seconds);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The flute's notes (one file per hole under three ids, as the game registers them), the magic and
// the chime, written into the test's folder.
void RegisterFluteSounds(cSoundEngine& engine) {
    // The folder has to exist before fopen, or WriteSound fails its assertion.
    std::filesystem::create_directories("data/chapter4/game6");
    for (int h = 0; h < Flute::HOLES; ++h) {
        // The same file backs every copy id of a hole, so each hole is registered NOTE_COPIES
        // times under NoteSound(h, copy).
        const std::string path = "data/chapter4/game6/flute" + std::to_string(h) + ".ogg";
        ASSERT_NO_FATAL_FAILURE(WriteSound(path, 600000 + h, 1.5));
        for (int copy = 0; copy < Flute::NOTE_COPIES; ++copy)
            engine.RegisterSound(platform::Utf8ToWide(path).c_str(), Flute::NoteSound(h, copy));
    }
    // The magic sound is half a second long and the chime three seconds.
    ASSERT_NO_FATAL_FAILURE(WriteSound("data/chapter4/game6/magic.ogg", SOUND_FLUTE_MAGIC, 0.5));
    engine.RegisterSound(L"data/chapter4/game6/magic.ogg", SOUND_FLUTE_MAGIC);
    ASSERT_NO_FATAL_FAILURE(WriteSound("data/chapter4/game6/chime.ogg", SOUND_FLUTE_CHIME, 3.0));
    engine.RegisterSound(L"data/chapter4/game6/chime.ogg", SOUND_FLUTE_CHIME);
}

// ---------------------------------------------------------------------------------------------
// The melodies and the skip cost

TEST(Chapter4Game6Rules, TheSkipCostFallsWithTheMelodiesPlayedAndStopsAtTheSixthWeight) {
    // Costs for 0 through 7 melodies played with a base of 30. Entries six and seven are both 15,
    // so the cost stops falling after the sixth melody.
    const int expected[] = {30, 28, 27, 25, 22, 19, 15, 15};
    for (int n = 0; n <= Flute::MELODIES; ++n) EXPECT_EQ(Flute::SkipCostFor(30, n), expected[n]) << n;
    // At six melodies a base of 60 gives 30, so the weight there is half the base whatever the
    // base is.
    EXPECT_EQ(Flute::SkipCostFor(60, 6), 30);
    // A negative count is treated like none played and costs the full base.
    EXPECT_EQ(Flute::SkipCostFor(30, -4), 30);
}

// Every melody is longer than the one before it (2, 3, 4, 6, 7, 10 and 12 notes). The check
// therefore asks whether a melody begins with the whole of the previous one.
TEST(Chapter4Game6Rules, NoMelodyStartsWithTheOneBeforeIt) {
    // So a hole played right after a melody, before listening to the next, is always a wrong note.
    for (size_t r = 1; r < kHolesOf.size(); ++r) {
        const std::vector<int>& before = kHolesOf[r - 1];
        const std::vector<int>& melody = kHolesOf[r];
        // Here the min always picks the earlier melody's length, so both ranges have the same size
        // and std::equal compares note by note.
        EXPECT_FALSE(std::equal(before.begin(), before.end(), melody.begin(),
                                melody.begin() + static_cast<long>(std::min(before.size(), melody.size()))))
            << r;
    }
}

// ---------------------------------------------------------------------------------------------
// The scene

class Chapter4Game6Test : public cChapterSceneTest {
protected:
    // Binds the harness to chapter 4, the flute's menu and the game's index within the chapter.
    Chapter4Game6Test() : cChapterSceneTest(C, MENU, G) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // Supplies the task, tip and item-name texts under the keys the scene looks up. The test
        // cases below check these strings as they appear.
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch3game5task0", L"Play the melody back."}},
                                            .dialogs = {{L"stage35dialog0", L"Listen first."}},
                                            .itemNames = {{L"playmelody", L"Melody"}}}));
        // The notes must be registered before EnterFlute so the entry can load every copy.
        ASSERT_NO_FATAL_FAILURE(RegisterFluteSounds(*sound));
        // The first spot's sparks, at two points.
        std::filesystem::create_directories("data/misc");
        // Drops the remembered shape file before the file below is written for the first spot's
        // sparks.
        cShapeEmitter::ForgetLastShapeFile();
        // Shape emitter91, with the two spark points 0.30;0.00 and 0.35;0.05.
        ASSERT_TRUE(twtools::WriteUnitTextFile("data/misc/emitters5", L"emitter91\n0.30;0.00;\n0.35;0.05;\n<end>\n"));
        ASSERT_TRUE(EnterFlute());
    }
    void TearDown() override {
        // Stamp's hook captures this fixture, so it is cleared before anything else is torn down.
        g_onEvent = nullptr;
        // The scene leaves while its object still exists; only then is it destroyed.
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    // A frame between the leave and the entry lets the sound engine free the notes it unloaded.
    ::testing::AssertionResult EnterFlute() {
        cSceneHarness::Leave();
        Frames(2);
        // Each entry uses a fresh object, so only the saved record carries state from one visit to
        // the next.
        scene = std::make_unique<Flute>();
        return Enter(*scene, CART_CHAPTER4_GAME6);
    }
    // Listening areas that are currently enabled, in id order. Normally there is one, for the next
    // melody.
    std::vector<int> EnabledAreas() const {
        std::vector<int> areas;
        for (int id = Flute::LISTEN_FIRST; id <= Flute::LISTEN_LAST; ++id)
            if (Enabled(id)) areas.push_back(id);
        return areas;
    }
    // A click on the current listening area, then the melody to its end.
    ::testing::AssertionResult Listen() {
        const std::vector<int> areas = EnabledAreas();
        // Fails, rather than clicking nothing, once every melody has been played.
        if (areas.empty()) return ::testing::AssertionFailure() << "no listening area";
        // Counting from the current end of the record makes the wait ignore the played events of
        // earlier melodies.
        const int from = static_cast<int>(g_recorded.size());
        if (auto r = Click(MENU, areas.front()); !r) return r;
        // 800 is the wait limit for the whole melody to finish.
        return WaitForEvent(EV_FLUTE_MELODY_PLAYED, 800, from);
    }
    // A click on the hole, then its flash.
    void Play(int hole) {
        ASSERT_TRUE(Click(MENU, Flute::HOLE_FIRST + hole)) << hole;
        // The 35 frames let the hole's flash end. A click on a hole that is still flashing is
        // ignored, as the second-click test shows.
        Frames(35);
    }
    void PlayBack(int melody) {
        ASSERT_TRUE(Listen()) << melody;
        // The holes are clicked in the order kHolesOf lists them for this melody. It stops at the
        // first failed click.
        for (int hole : kHolesOf[static_cast<size_t>(melody)]) ASSERT_NO_FATAL_FAILURE(Play(hole));
    }
    std::wstring LastCounter() {
        const auto counters = TaskRequests(EV_TASK_COUNTER);
        // An empty string when no counter has been requested yet.
        return counters.empty() ? L"" : std::wstring(counters.back().request.text);
    }
    // The test's clock at every delivery of the id from now on.
    void Stamp(int id) {
        // Replaces any earlier hook, so only one id is stamped at a time. It records m_seconds at
        // each delivery.
        g_onEvent = [this, id](int delivered, void*, int) {
            if (delivered == id) stamps.push_back(m_seconds);
        };
    }

    std::unique_ptr<Flute> scene;
    std::vector<double> stamps;
};

// Checks the holes of every melody against kHolesOf, then the start times of the third melody's
// notes, then what happens out of range and at the note cap.
TEST_F(Chapter4Game6Test, TheMelodiesHoldTheirNotesAndStartEachWhenTheOnesBeforeItEnd) {
    for (int r = 0; r < Flute::MELODIES; ++r) {
        const Flute::cMelody& melody = scene->GetMelody(r);
        ASSERT_EQ(melody.GetCount(), static_cast<int>(kHolesOf[static_cast<size_t>(r)].size())) << r;
        for (int i = 0; i < melody.GetCount(); ++i) EXPECT_EQ(melody.GetHole(i), kHolesOf[static_cast<size_t>(r)][static_cast<size_t>(i)]);
    }
    const Flute::cMelody& third = scene->GetMelody(2);
    // The third melody's notes, holes 0, 1, 5 and 6, are due at these seconds from the start of
    // listening.
    const float starts[] = {0.0f, 0.2f, 1.1f, 1.3f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(third.GetNoteStart(i), starts[i], 1e-5f) << i;
    // Beyond the melody: reported, and the last note's start.
    EXPECT_NEAR(third.GetNoteStart(9), 1.3f, 1e-5f);
    // Errors counts the reports under the given name and number. Exactly one comes from the
    // out-of-range read just above.
    EXPECT_EQ(Errors("cchapter4game6", 40), 1);
    // A 26th note is reported and dropped.
    Flute::cMelody full;
    // The holes cycle through 0 to 6. The count must stop at MAX_NOTES, with one report for the
    // note that was refused.
    for (int i = 0; i < 26; ++i) full.AddNote(i % 7, 0.1f);
    EXPECT_EQ(full.GetCount(), Flute::cMelody::MAX_NOTES);
    EXPECT_EQ(Errors("cchapter4game6", 55), 1);
}

TEST_F(Chapter4Game6Test, AFreshEntryAnnouncesThePuzzleAndOffersTheFirstMelody) {
    // The whole entry sequence in order: HUD setup, back button, task panel cleared, stage
    // started, level entered and shown, then the panel built with 0 and then 10.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1}, {EV_HUD_MODE, ANY, 1}, {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER4_BACK_ISS},
                   {EV_TASK_PANEL_CLEAR, ANY, -1}, {EV_STAGE_STARTED, ANY, G}, {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1}, {EV_TASK_PANEL_BUILD, ANY, 0}, {EV_TASK_PANEL_BUILD, ANY, 10}});
    const auto texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::wstring(texts.back().request.text), L"Play the melody back.");
    // The counter shows the melodies still to play, all seven on a fresh entry.
    EXPECT_EQ(LastCounter(), L"7");
    // With nothing played, only area 700, the first melody's, is enabled.
    EXPECT_EQ(EnabledAreas(), std::vector<int>{700});
    // The flute's light is (n + 1) / 7 with n melodies played, here 1/7.
    EXPECT_NEAR(Part(Flute::FLUTE_LIGHT)->GetAlpha(), 1.0f / 7.0f, 1e-4f);
    EXPECT_EQ(profile->skipCost, 30);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER4_AMBIENCE8);
    // No spot pulses and no shine shows before any melody is played.
    for (int i = 0; i < Flute::SPOTS; ++i) {
        EXPECT_FALSE(scene->IsSpotPulsing(i));
        EXPECT_FLOAT_EQ(Part(Flute::SHINE_FIRST + i)->GetAlpha(), 0.0f);
    }
    // The three ids of a note are three copies: each loaded on its own.
    for (int copy = 0; copy < Flute::NOTE_COPIES; ++copy)
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD, Flute::NoteSound(4, copy)), 1) << copy;
}

// Entries the record may hold: what the scene resumes at, and whether the entry is reported.
struct RecordCase {
    // Name shown by SCOPED_TRACE.
    const char* name;
    // The saved count as the record stores it.
    std::vector<int> activeItems;
    int resumesAt;
    bool reported;
};
// 99 is above the seven melodies, so the entry is reported and starts over at 0. With -1 followed
// by 2 the entry is reported and resumes at 2.
const RecordCase kRecords[] = {
    {"Empty", {}, 0, false},
    {"ThreePlayed", {3}, 3, false},
    {"AllPlayed", {7}, 7, false},
    {"TooMany", {99}, 0, true},
    {"NegativeThenTwo", {-1, 2}, 2, true},
};

TEST_F(Chapter4Game6Test, EntryResumesAtTheSavedMelodyAndRefusesCountsOutOfRange) {
    // Both tables are indexed by the resumed count. The counter is 7 minus n, and the cost follows
    // the SkipCostFor table.
    const char* expectedCounter[] = {"7", "6", "5", "4", "3", "2", "1", "0"};
    const int expectedCost[] = {30, 28, 27, 25, 22, 19, 15, 15};
    for (const RecordCase& c : kRecords) {
        SCOPED_TRACE(c.name);
        Rec().activeItems = c.activeItems;
        // The reports are counted before the entry, so only this entry's reports are compared.
        const int reports = Errors("cChapter4Game6", 101);
        ASSERT_TRUE(EnterFlute());
        EXPECT_EQ(Errors("cChapter4Game6", 101) - reports, c.reported ? 1 : 0);
        const int n = c.resumesAt;
        EXPECT_EQ(scene->GetCompletedMelodies(), n);
        for (int i = 0; i < Flute::SPOTS; ++i) {
            // Spots before n pulse and run their sparks; the rest stay dark.
            EXPECT_EQ(scene->IsSpotPulsing(i), i < n) << i;
            EXPECT_EQ(Running(Flute::SPARK_FIRST + i), i < n) << i;
        }
        // For example, n = 3 gives 4/7. All seven played would give 8/7, which is capped at 1.
        EXPECT_NEAR(Part(Flute::FLUTE_LIGHT)->GetAlpha(), std::min(1.0f, (n + 1) / 7.0f), 1e-4f);
        std::vector<int> areas;
        for (int id = Flute::LISTEN_FIRST; id <= Flute::LISTEN_LAST; ++id)
            if (Part(id)->GetLayer() == Flute::LISTEN_LAYER_FIRST + n) areas.push_back(id);
        EXPECT_EQ(EnabledAreas(), areas);
        EXPECT_EQ(LastCounter(), platform::Utf8ToWide(expectedCounter[n]));
        EXPECT_EQ(profile->skipCost, expectedCost[n]);
        // With every melody played the flute takes no note.
        for (int h = 0; h < Flute::HOLES; ++h) EXPECT_EQ(Enabled(Flute::HOLE_FIRST + h), n < Flute::MELODIES) << h;
    }
}

TEST_F(Chapter4Game6Test, ListeningPlaysTheMelodyWithEachNoteAfterTheFlashBeforeIt) {
    // The saved count of two makes 702, the third melody's area, the one to click.
    Rec().activeItems = {2};
    ASSERT_TRUE(EnterFlute());
    Stamp(EV_FLUTE_FLASH_DONE);
    // Clearing the spy first leaves only this melody's sounds in it.
    spy->Clear();
    const double start = m_seconds;
    const size_t from = g_recorded.size();
    // Clicking starts the melody. The menus must turn off at once, before any frame runs.
    ASSERT_TRUE(Click(MENU, 702));
    // The menus are off and the pointer fades while the melody plays.
    EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_FALSE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    ASSERT_TRUE(RecordedInOrder({{EV_CURSOR_FADE_OUT, ANY, 0}}, from));
    ASSERT_TRUE(WaitForEvent(EV_FLUTE_MELODY_PLAYED, 400, static_cast<int>(from)));
    // Notes due at 0, 0.2, 1.1 and 1.3 s: the second and the fourth wait for the flash before them.
    const std::vector<int> played = spy->Ids(cSoundEngine::CALL_PLAY_SFX);
    // These are the first copies of holes 0, 1, 5 and 6, in the melody's order.
    EXPECT_EQ(played, (std::vector<int>{600000, 600001, 600005, 600006}));
    ASSERT_EQ(stamps.size(), 4u);
    // Each flash lasts 0.3 s. The note due at 0.2 waits until 0.3 and ends at 0.6; the note at 1.1
    // ends at 1.4; the note due at 1.3 waits until 1.4 and ends at 1.7.
    const double flashEnds[] = {0.3, 0.6, 1.4, 1.7};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(stamps[i] - start, flashEnds[i], 0.06) << i;
    EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    // The clock is paused for the melody and resumed after it. The pointer then fades back in with
    // 100.
    ExpectInOrder({{EV_CLOCK_PAUSE}, {EV_FLUTE_MELODY_PLAYED}, {EV_CLOCK_RESUME}, {EV_CURSOR_FADE_IN, ANY, 100}});
    // Listening does not count toward playing the melody back.
    EXPECT_TRUE(scene->GetPlayedNotes().empty());
}

// Plays back the first melody, {2, 2}, and then follows its effects through the rest of the visit
// and into the next entry.
TEST_F(Chapter4Game6Test, AMelodyPlayedBackLightsItsSpotAndSavesTheCount) {
    ASSERT_NO_FATAL_FAILURE(PlayBack(0));
    EXPECT_EQ(scene->GetCompletedMelodies(), 1);
    // The record stores the new count right away.
    EXPECT_EQ(Rec().activeItems, std::vector<int>{1});
    EXPECT_EQ(profile->skipCost, 28);
    EXPECT_EQ(EnabledAreas(), std::vector<int>{701});
    EXPECT_EQ(LastCounter(), L"6");
    // The counter moves from 7 to 6 with a cross-fade.
    EXPECT_TRUE(TaskRequests(EV_TASK_COUNTER).back().request.crossFade);
    EXPECT_EQ(spy->Last(cSoundEngine::CALL_PLAY_SFX)->id, SOUND_FLUTE_MAGIC);
    EXPECT_TRUE(Running(Flute::LIGHT_UP_FIRST));
    EXPECT_TRUE(Running(Flute::SPARK_FIRST));
    // The spot's sparks draw each particle twice.
    Frames(30);
    const auto* sparks = dynamic_cast<const iParticleEmitter*>(Part(Flute::SPARK_FIRST));
    ASSERT_GT(sparks->GetParticleCount(), 0);
    // Every live particle is queued twice for drawing.
    EXPECT_EQ(sparks->GetQueuedCount(), 2 * sparks->GetParticleCount());
    // Lighting spot 0 comes before the panel is built with 11.
    ExpectInOrder({{EV_FLUTE_LIGHT_SPOT, ANY, 0}, {EV_TASK_PANEL_BUILD, ANY, 11}});
    // Two seconds later the shine is up, the spot pulses, the light-up stops and the chime sounds.
    ASSERT_TRUE(WaitForEvent(EV_FLUTE_CHIME, 250));
    Frames(5);
    EXPECT_TRUE(scene->IsSpotPulsing(0));
    EXPECT_FALSE(Running(Flute::LIGHT_UP_FIRST));
    EXPECT_EQ(spy->Last(cSoundEngine::CALL_PLAY_SFX)->id, SOUND_FLUTE_CHIME);
    // Within the visit the flute's light rises by a seventh from the melody's own level.
    EXPECT_NEAR(Part(Flute::FLUTE_LIGHT)->GetAlpha(), 1.0f / 7.0f, 1e-3f);
    // One melody does not complete the stage.
    EXPECT_FALSE(Rec().completed);
    // The next visit resumes at the second melody with the first spot lit, a seventh brighter.
    ASSERT_TRUE(EnterFlute());
    EXPECT_EQ(scene->GetCompletedMelodies(), 1);
    EXPECT_TRUE(scene->IsSpotPulsing(0));
    // On re-entry the light is (1 + 1) / 7.
    EXPECT_NEAR(Part(Flute::FLUTE_LIGHT)->GetAlpha(), 2.0f / 7.0f, 1e-3f);
}

TEST_F(Chapter4Game6Test, ASecondClickOnAFlashingHoleIsIgnored) {
    ASSERT_TRUE(Listen());
    // The second click lands while hole 2 is still flashing and is dropped; the first is the only
    // one recorded.
    ASSERT_TRUE(Click(MENU, Flute::HOLE_FIRST + 2));
    ASSERT_TRUE(Click(MENU, Flute::HOLE_FIRST + 2));
    EXPECT_EQ(scene->GetPlayedNotes(), std::vector<int>{2});
    Frames(35);
    // After the flash, hole 2 again completes melody 0, which is {2, 2}.
    ASSERT_TRUE(Click(MENU, Flute::HOLE_FIRST + 2));
    EXPECT_EQ(scene->GetCompletedMelodies(), 1);
}

// Wrong notes: the first ever in the profile, one after the tip, and a hole played right after a
// finished melody (the first note of the next one).
struct WrongCase {
    const char* name;
    // Whether bit 0 of the record's sprogress is set before the entry.
    bool tipShownBefore;
    // Whether the wrong note comes right after a finished melody, before the next one is listened
    // to.
    bool afterAMelody;
};
const WrongCase kWrongs[] = {
    {"FirstEver", false, false},
    {"TipAlreadyShown", true, false},
    {"RightAfterAMelody", true, true},
};

TEST_F(Chapter4Game6Test, AWrongNoteTintsAndFadesTheFluteAndExplainsOnlyOnce) {
    for (const WrongCase& c : kWrongs) {
        SCOPED_TRACE(c.name);
        // Bit 0 of sprogress is the tip-shown flag, as the check at the end of the case confirms.
        Rec().sprogress = c.tipShownBefore ? 1 : 0;
        // Clearing the saved count makes every case start at melody 0.
        Rec().activeItems.clear();
        ASSERT_TRUE(EnterFlute());
        // After hole 2, the first note of {2, 2}, hole 3 is wrong.
        int wrongHole = 3;
        if (c.afterAMelody) {
            ASSERT_NO_FATAL_FAILURE(PlayBack(0));
            // The 250 frames let the first melody's light-up and chime pass before the wrong note.
            Frames(250);
            // The next melody's first hole, played without listening. The earlier rules test
            // guarantees it differs from what the finished melody expects.
            wrongHole = kHolesOf[1][0];
        } else {
            ASSERT_TRUE(Listen());
            ASSERT_NO_FATAL_FAILURE(Play(2));
        }
        // The level before the wrong note, to check it comes back the same.
        const float light = Part(Flute::FLUTE_LIGHT)->GetAlpha();
        const size_t tips = Tips().size();
        ASSERT_TRUE(Click(MENU, Flute::HOLE_FIRST + wrongHole));
        // A wrong note throws away the notes played so far, and the flute stops taking clicks.
        EXPECT_TRUE(scene->GetPlayedNotes().empty());
        EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());
        for (int id : {Flute::FLUTE_LIGHT, Flute::FLUTE_LEFT, Flute::FLUTE_RIGHT})
            EXPECT_EQ(Part(id)->GetColorARGB() & 0x00FFFFFFu, 0x00C80000u) << id;
        Frames(100);
        // After 100 frames the tinted flute has faded nearly out.
        EXPECT_NEAR(Part(Flute::FLUTE_LEFT)->GetAlpha(), 0.0f, 0.06f);
        // EV_FLUTE_BACK brings the flute back white, at full alpha and with its light where it
        // was.
        ASSERT_TRUE(WaitForEvent(EV_FLUTE_BACK, 150));
        for (int id : {Flute::FLUTE_LIGHT, Flute::FLUTE_LEFT, Flute::FLUTE_RIGHT})
            EXPECT_EQ(Part(id)->GetColorARGB() & 0x00FFFFFFu, 0x00FFFFFFu) << id;
        EXPECT_NEAR(Part(Flute::FLUTE_LEFT)->GetAlpha(), 1.0f, 1e-4f);
        EXPECT_NEAR(Part(Flute::FLUTE_LIGHT)->GetAlpha(), light, 1e-3f);
        EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
        // The tip appears only when the flag was clear. Either way the flag ends up set.
        EXPECT_EQ(Tips().size() - tips, c.tipShownBefore ? 0u : 1u);
        if (!c.tipShownBefore) {
            EXPECT_EQ(Tips().back().text, L"Listen first.");
            EXPECT_EQ(Tips().back().info.ornamentLayout, 2);
            EXPECT_EQ(Tips().back().info.height, 125);
        }
        EXPECT_TRUE(scene->IsTipShown());
        EXPECT_EQ(Rec().sprogress & 1, 1);
        // A wrong note never takes back a finished melody.
        EXPECT_EQ(scene->GetCompletedMelodies(), c.afterAMelody ? 1 : 0);
    }
}

TEST_F(Chapter4Game6Test, AFourthQuickRepetitionRestartsTheThirdCopy) {
    spy->Clear();
    // The note is played directly, four times, with no frames in between.
    for (int i = 0; i < 4; ++i) scene->PlayNote(0, false);
    // The copies are used in turn. The fourth play restarts the third copy, 800000, which is
    // stopped first.
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_PLAY_SFX), (std::vector<int>{600000, 700000, 800000, 800000}));
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_STOP_SFX), std::vector<int>{800000});
    // All three copies end up sounding together.
    for (int copy = 0; copy < Flute::NOTE_COPIES; ++copy) EXPECT_TRUE(sound->IsSfxPlaying(Flute::NoteSound(0, copy)));
}

TEST_F(Chapter4Game6Test, SevenMelodiesPlayedBackCompleteTheStageFourSecondsLater) {
    for (int r = 0; r < Flute::MELODIES; ++r) {
        SCOPED_TRACE(r);
        // PlayBack listens first, so every melody is heard before it is played.
        ASSERT_NO_FATAL_FAILURE(PlayBack(r));
        ASSERT_EQ(scene->GetCompletedMelodies(), r + 1);
    }
    // The record is completed as soon as the last note is right, while the finish is still
    // pending.
    EXPECT_TRUE(Rec().completed);
    EXPECT_FALSE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_FALSE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    EXPECT_EQ(LastCounter(), L"0");
    Stamp(EV_STAGE_COMPLETE);
    // Play's 35 frames after the last click are taken as 0.35 s.
    const double last = m_seconds - 0.35;  // the last click, before its flash
    const int completes = Count(EV_STAGE_COMPLETE);
    ASSERT_TRUE(WaitForEvent(EV_STAGE_COMPLETE, 600));
    ASSERT_EQ(stamps.size(), 1u);
    // The stage completes four seconds after the last click, within 0.1 s.
    EXPECT_NEAR(stamps[0] - last, 4.0, 0.1);
    // The finish itself posts EV_PUZZLE_SKIPPED, after the finale and finish events and before the
    // level goes inactive.
    ExpectInOrder({{EV_SAVE_ALL}, {EV_FLUTE_FINALE}, {EV_FLUTE_FINISH}, {EV_PUZZLE_SKIPPED}, {EV_LEVEL_INACTIVE, ANY, -1},
                   {EV_PROGRESS_NOTICE, ANY, -1}, {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL, ANY, -1}});
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    for (int i = 0; i < Flute::SPOTS; ++i) EXPECT_TRUE(scene->IsSpotPulsing(i)) << i;
    // The chime of the last melody fades out with the finish.
    const cSoundSpy::sRecord* stop = spy->Last(cSoundEngine::CALL_STOP_SFX);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->id, SOUND_FLUTE_CHIME);
    EXPECT_FLOAT_EQ(stop->seconds, 0.5f);
    // A doubled skip finishes nothing again.
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, 0);
    Frames(50);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), completes + 1);
}

TEST_F(Chapter4Game6Test, TheSkipCompletesAtOnceWithoutLightingTheSpots) {
    ASSERT_NO_FATAL_FAILURE(PlayBack(0));
    const int chimes = Count(EV_FLUTE_CHIME);
    // Skipping after one melody, while that melody's chime is still pending.
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, 0);
    // The skip completes within two frames, without the four-second wait.
    Frames(2);
    EXPECT_TRUE(Rec().completed);
    ExpectInOrder({{EV_PUZZLE_SKIPPED}, {EV_LEVEL_INACTIVE, ANY, -1}, {EV_PROGRESS_NOTICE, ANY, -1},
                   {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL, ANY, -1}});
    Frames(400);
    // The pending chime was cancelled with the finish.
    EXPECT_EQ(Count(EV_FLUTE_CHIME), chimes);
    // Only the spot lit by the played melody was lit; the skip lights none.
    EXPECT_EQ(Count(EV_FLUTE_LIGHT_SPOT), 1);
    for (int i = 1; i < Flute::SPOTS; ++i) EXPECT_FALSE(scene->IsSpotPulsing(i)) << i;
    EXPECT_EQ(scene->GetCompletedMelodies(), 1);
}

// The scene's game is 5. Games 3 and 4 are set by each case.
struct ExitCase {
    const char* name;
    std::vector<int> completed;
    int exit;
};
// Leaving goes to the hub only when games 3, 4 and 5 are all completed; otherwise it goes to the
// ISS.
const ExitCase kExits[] = {
    {"NoneDone", {}, EV_CHAPTER4_TO_ISS},
    {"OnlyThisOne", {5}, EV_CHAPTER4_TO_ISS},
    {"AllThree", {3, 4, 5}, EV_CHAPTER4_TO_HUB},
};

TEST_F(Chapter4Game6Test, LeavingGoesToTheHubOnlyOnceTheThreeGamesAreDoneAndRestoresTheSkipCost) {
    for (const ExitCase& c : kExits) {
        SCOPED_TRACE(c.name);
        // Four melodies saved gives a cost of 22, as in the skip-cost table.
        Rec().activeItems = {4};
        ASSERT_TRUE(EnterFlute());
        EXPECT_EQ(profile->skipCost, 22);
        // Every case starts from all three games incomplete and then marks its own.
        for (int g : {3, 4, 5}) Record(C, g).completed = false;
        for (int g : c.completed) Record(C, g).completed = true;
        const int hub = Count(EV_CHAPTER4_TO_HUB);
        const int iss = Count(EV_CHAPTER4_TO_ISS);
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        // The 150 frames give the fader time to show and the exit event time to be posted.
        Frames(150);
        EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
        EXPECT_EQ(Count(EV_CHAPTER4_TO_HUB) - hub, c.exit == EV_CHAPTER4_TO_HUB ? 1 : 0);
        EXPECT_EQ(Count(EV_CHAPTER4_TO_ISS) - iss, c.exit == EV_CHAPTER4_TO_ISS ? 1 : 0);
        cSceneHarness::Leave();
        // Leaving returns the cost to the base of 30.
        EXPECT_EQ(profile->skipCost, 30);
    }
}

TEST_F(Chapter4Game6Test, HoveringAListeningAreaNamesItAndSparkles) {
    const int hovers = Count(EV_HOTSPOT_HOVER);
    ASSERT_TRUE(Hover(MENU, 700));
    EXPECT_GT(Count(EV_HOTSPOT_HOVER), hovers);
    // The hover names area 700 with ITEM_PLAY_MELODY.
    ExpectInOrder({{EV_HOTSPOT_HOVER, Part(700), ITEM_PLAY_MELODY}});
    // The sparkle is moved to the pointer and emits there.
    const auto* sparkle = dynamic_cast<const cParticleEmitter*>(Part(Flute::CURSOR_SPARKLE));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_NEAR(sparkle->GetEmitPosition().x, g_mousePosition.x, 1e-4f);
    EXPECT_NEAR(sparkle->GetEmitPosition().y, g_mousePosition.y, 1e-4f);
    // Either particles are already alive, or a positive rate carry is building toward the first
    // one.
    EXPECT_TRUE(sparkle->GetParticleCount() > 0 || sparkle->GetRateCarry() > 0.0f);
}

TEST_F(Chapter4Game6Test, StaleOrForeignEventsChangeNothing) {
    int foreign = 0;
    // A pointer that is not the scene's own marks each of these events as not the scene's.
    g_eventQueue.PostEvent(EV_FLUTE_FADED_OUT, &foreign, -1);
    g_eventQueue.PostEvent(EV_FLUTE_BACK, &foreign, -1);
    g_eventQueue.PostEvent(EV_FLUTE_FLASH_DONE, &foreign, -1);
    // Note 40 is far past any melody's notes.
    g_eventQueue.PostEvent(EV_FLUTE_NOTE_DUE, nullptr, 40);
    Frames(5);
    // None of these events starts a fade, a tip or a menu change.
    EXPECT_EQ(Count(EV_FLUTE_FADE_BACK), 0);
    EXPECT_TRUE(Tips().empty());
    EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
    // A spot beyond the seventh is reported and lit nowhere.
    g_eventQueue.PostEvent(EV_FLUTE_LIGHT_SPOT, nullptr, 9);
    // Spot 9 is past the seven spots and is reported under 1023.
    EXPECT_EQ(Errors("cChapter4Game6", 1023), 1);
}

// ---------------------------------------------------------------------------------------------
// Leaving

enum class eChain { LISTENING, WRONG_NOTE, FINISHING };
// A chain in progress at the moment the scene leaves.
struct LeaveCase {
    const char* name;
    eChain chain;
};
// Gives each parameter a readable name in test output.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
const LeaveCase kLeaveCases[] = {
    {"Listening", eChain::LISTENING}, {"WrongNote", eChain::WRONG_NOTE}, {"Finishing", eChain::FINISHING}};

class Chapter4Game6LeavesNothing : public cSceneLeaveTest,
                                   public ::testing::WithParamInterface<std::tuple<LeaveCase, eHud>> {
protected:
    // The HUD kind is set in the constructor so it is in place before the base SetUp runs.
    Chapter4Game6LeavesNothing() { hud = std::get<1>(GetParam()); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneLeaveTest::SetUp());
        // Created but not entered; each test decides whether to enter it.
        scene = std::make_unique<Flute>();
    }
    void TearDown() override {
        Leave();
        scene.reset();
        cSceneLeaveTest::TearDown();
    }
    void StartChain() {
        switch (std::get<0>(GetParam()).chain) {
        case eChain::LISTENING:
            // Listening to the first melody, left 10 frames into the playing.
            ASSERT_TRUE(Click(MENU, 700));
            Frames(10);
            break;
        case eChain::WRONG_NOTE:
            // Hole 5 without listening is wrong for melody 0, {2, 2}, so the tint and fade are
            // running.
            ASSERT_TRUE(Click(MENU, Flute::HOLE_FIRST + 5));
            Frames(10);
            break;
        case eChain::FINISHING:
            // The last melody's area.
            ASSERT_TRUE(Click(MENU, Flute::LISTEN_LAST));
            ASSERT_TRUE(WaitForEvent(EV_FLUTE_MELODY_PLAYED, 800));
            for (int hole : kHolesOf[6]) {
                ASSERT_TRUE(Click(MENU, Flute::HOLE_FIRST + hole));
                Frames(35);
            }
            // The completion is saved while the four-second finish is still pending.
            ASSERT_TRUE(Record(C, G).completed);
            break;
        }
    }
    std::unique_ptr<Flute> scene;
};

// A scene that was never entered must unregister without effect.
TEST_P(Chapter4Game6LeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter4Game6LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    // Six melodies saved makes the seventh, the last, the next one to play.
    if (std::get<0>(GetParam()).chain == eChain::FINISHING) Record(C, G).activeItems = {6};
    // The menu count before entry, to check that the scene leaves no menus behind.
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER4_GAME6));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(scene->Kit()));
    const int menusOfScene[] = {MENU};
    LeaveAsASwitchDoes(menusOfScene);
    // Every note copy is added to the described sounds, so the check covers each of them.
    std::vector<int> sounds(scene->GetDesc().sounds.begin(), scene->GetDesc().sounds.end());
    for (int h = 0; h < Flute::HOLES; ++h)
        for (int copy = 0; copy < Flute::NOTE_COPIES; ++copy) sounds.push_back(Flute::NoteSound(h, copy));
    ExpectNothingLeft(menus, menusOfScene, sounds);
    EXPECT_TRUE(CursorFadedIn());
    // The skip cost is back at the profile's base.
    EXPECT_EQ(profile->skipCost, profile->GetSkipCostBase());
}

TEST_P(Chapter4Game6LeavesNothing, EnteredAgainItResumesFromTheRecordAndAHostileRecordChangesNothing) {
    if (std::get<0>(GetParam()).chain == eChain::FINISHING) Record(C, G).activeItems = {6};
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER4_GAME6));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    // The record is made hostile while a chain is still running, so the leave and the next entry
    // both meet it.
    MakeHostile(Record(C, G));
    Leave();
    // Two frames between the leave and the entry, as in EnterFlute, so the unloaded notes are
    // freed.
    Frames(2);
    scene = std::make_unique<Flute>();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER4_GAME6));
    Frames(5);
    const int n = scene->GetCompletedMelodies();
    // Whatever the record holds, the resumed count stays within 0 to 7.
    EXPECT_GE(n, 0);
    EXPECT_LE(n, Flute::MELODIES);
    // The new visit starts with no notes played and with its menus shown and enabled.
    EXPECT_TRUE(scene->GetPlayedNotes().empty());
    EXPECT_TRUE(gui->IsMenuShown(MENU));
    EXPECT_TRUE(gui->GetMenu(MENU)->IsEnabled());
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Scenes, Chapter4Game6LeavesNothing,
                         ::testing::Combine(::testing::ValuesIn(kLeaveCases),
                                            ::testing::Values(eHud::STAND_IN, eHud::REAL)),
                         [](const ::testing::TestParamInfo<std::tuple<LeaveCase, eHud>>& info) {
                             return std::string(std::get<0>(info.param).name) + HudName(std::get<1>(info.param));
                         });

}  // namespace
