// The bird-song pairs on the scene harness, with a short real sound for every song: the songs and
// the pairs as tables; the entry (announcement, birds, notes hidden, sways); a resting picture that
// could not be loaded; birds clicked for real: a pair's notes, its two flights 0.25 s apart and its
// record, a mismatch fading, a third bird during a mismatch, a bird clicked again or its partner
// clicked while the song still sounds (the fade and the frame-by-frame retry), the beak cut short
// when the song's time is used up, a click lost while every note group is busy, Escape and the right
// button; every pair found by clicks to the single completion (without EV_LEVEL_INACTIVE) on both
// HUDs; the skip; the restore of paired birds from the record, hostile entries included; events that
// name nothing; and the scene leaving nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/chapter2/cChapter2Game5.h"
#include "game/hud/HudIds.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "platform/win32.h"
#include "support/ChapterSceneTest.h"
#include "support/ClickAreas.h"
#include "support/GameDataFixtures.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/ShownPictures.h"
#include "support/TestSupport.h"
#include "support/cSceneHarness.h"
#include "support/cSoundSpy.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/SampleSound.h"

namespace {

using namespace twtest;
using Birds = cChapter2Game5;

constexpr int MENU = MENU_CHAPTER2_GAME5;
constexpr int C = CHAPTER2_INDEX;
constexpr int G = CHAPTER2_GAME5_INDEX;
const char kModule[] = "cChapter2Game5";
const char kModuleNotes[] = "cchapter2game5";
const wchar_t kTaskText[] = L"Find the birds that sing alike";
// Every song sounds this long: longer than the shorter songs' beaks, so a bird clicked again right
// after its beak has closed finds its song still sounding.
constexpr double kSongSeconds = 0.5;

constexpr int NoteId(int group, int n) { return 100 * (group + 2) + n; }
int Sound(int song) { return SOUND_BIRDSONG_FIRST + song; }

// The ten pairs: the song and its two birds.
struct PairRow {
    int song;
    int a, b;
};
constexpr PairRow kPairs[] = {{0, 101, 114}, {1, 105, 110}, {2, 113, 115}, {3, 103, 104}, {4, 100, 119},
                              {5, 102, 109}, {6, 108, 112}, {7, 116, 118}, {8, 111, 117}, {9, 106, 107}};

// Writes the ten songs into the test's folder and registers them as the game does at start-up.
void RegisterSongs(cSoundEngine& engine) {
    std::filesystem::create_directories("data/chapter2/game5");
    for (int k = 0; k < Birds::SONGS; ++k) {
        const std::string path = "data/chapter2/game5/bird" + std::to_string(k) + ".ogg";
        const std::vector<uint8_t> bytes = twtools::MakeEffectOgg(Sound(k), kSongSeconds);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        engine.RegisterSound(platform::Utf8ToWide(path).c_str(), Sound(k));
    }
}

// Each bird's resting picture (grey) and singing picture (white).
void WriteBirdPictures() {
    for (int i = 0; i < Birds::BIRDS; ++i) {
        const std::string stem = "data/chapter2/game5/bird" + std::to_string(i);
        ASSERT_TRUE(WriteSolidPng(stem + "c.png", 64, 64, 0xff808080u));
        ASSERT_TRUE(WriteSolidPng(stem + "u.png", 64, 64, 0xffffffffu));
    }
}

class Chapter2Game5Test : public cChapterSceneTest {
protected:
    Chapter2Game5Test() : cChapterSceneTest(C, MENU, G) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch1game4task0", kTaskText}}}));
        ASSERT_NO_FATAL_FAILURE(RegisterSongs(*sound));
        ASSERT_NO_FATAL_FAILURE(WriteBirdPictures());
        profile->skipTutorial = true;
        StartTrace();
    }
    void TearDown() override {
        g_onEvent = nullptr;
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterBirds() {
        cSceneHarness::Leave();
        scene = std::make_unique<Birds>();
        return Enter(*scene, CART_CHAPTER2_GAME5);
    }

    // Every delivery from now on recorded and stamped with the test's clock.
    void StartTrace() {
        ClearRecordedEvents();
        timeline.clear();
        g_onEvent = [this](int id, void* data, int value) { timeline.push_back({id, data, value, m_seconds}); };
    }
    struct Stamp {
        int id;
        void* data;
        int value;
        double at;
    };
    std::vector<Stamp> Stamps(int id) const {
        std::vector<Stamp> found;
        for (const Stamp& s : timeline)
            if (s.id == id) found.push_back(s);
        return found;
    }

    template <class F>
    ::testing::AssertionResult FramesUntil(F&& done, int maxFrames, const char* what) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        if (done()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " within " << maxFrames << " frames";
    }
    // The bird's beak has closed for good: it takes clicks again.
    ::testing::AssertionResult UntilQuiet(int bird) {
        return FramesUntil([&] { return Enabled(bird); }, 400, "the bird's song over");
    }
    ::testing::AssertionResult UntilSilent(int song) {
        return FramesUntil([&] { return !sound->IsSfxPlaying(Sound(song)); }, 400, "the song's sound over");
    }
    // A real click on the bird; it starts singing at once or after its sound's fade.
    ::testing::AssertionResult Sing(int bird) {
        const int plays = spy->Count(cSoundEngine::CALL_PLAY_SFX);
        if (::testing::AssertionResult r = Click(MENU, bird); !r) return r;
        return FramesUntil([&] { return spy->Count(cSoundEngine::CALL_PLAY_SFX) > plays; }, 100, "the song");
    }
    // The two birds of a pair clicked once each, the first one's sound over first; both flights
    // arrive.
    ::testing::AssertionResult Pair(const PairRow& pair) {
        const int done = Count(EV_OBJECT_FOUND_DONE);
        if (::testing::AssertionResult r = Sing(pair.a); !r) return r;
        if (::testing::AssertionResult r = UntilQuiet(pair.a); !r) return r;
        if (::testing::AssertionResult r = UntilSilent(pair.song); !r) return r;
        if (::testing::AssertionResult r = Sing(pair.b); !r) return r;
        return FramesUntil([&] { return Count(EV_OBJECT_FOUND_DONE) >= done + 2; }, 1500, "both flights");
    }

    // The note slots of the group that are shown.
    std::set<int> ShownNotes(int group) const {
        std::set<int> shown;
        for (int n = 0; n < Birds::NOTES; ++n)
            if (Shown(NoteId(group, n))) shown.insert(n);
        return shown;
    }
    int GroupOf(int bird) const {
        const Birds::BirdRecord* record = scene->FindBird(bird);
        if (!record || !record->group) return -1;
        for (int g = 0; g < Birds::GROUPS; ++g)
            if (&scene->GetGroup(g) == record->group) return g;
        return -1;
    }
    int SelectedId(const Birds::BirdRecord* record) const {
        return record && record->component ? record->component->GetId() : -1;
    }
    bool HudPanelEnabled() const {
        const cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
        return panel && panel->IsEnabled();
    }
    int VisibleBirds() const {
        int n = 0;
        for (int id = Birds::FIRST_BIRD; id < Birds::FIRST_BIRD + Birds::BIRDS; ++id) n += Shown(id);
        return n;
    }

    std::unique_ptr<Birds> scene;
    std::vector<Stamp> timeline;
};

// ---------------------------------------------------------------------------------------------
// The songs and the birds as the scene defines them

TEST_F(Chapter2Game5Test, EverySongHasItsStepsTotalSoundAndNotes) {
    ASSERT_TRUE(EnterBirds());
    const struct {
        int steps;
        float total;
        int map[3];
        float firstOpen, firstClosed, lastOpen, lastClosed;
    } songs[Birds::SONGS] = {
        {11, 1.141f, {0, 1, 3}, 0.1f, 0.1f, 0.04f, 0.001f}, {5, 0.621f, {2, 1, 0}, 0.1f, 0.1f, 0.06f, 0.001f},
        {3, 0.851f, {4, 3, 2}, 0.2f, 0.15f, 0.2f, 0.001f},  {3, 1.651f, {1, 0, 3}, 0.3f, 0.5f, 0.2f, 0.001f},
        {1, 0.301f, {3, 4, 2}, 0.3f, 0.001f, 0.3f, 0.001f}, {6, 0.681f, {0, 2, 1}, 0.06f, 0.06f, 0.08f, 0.001f},
        {7, 1.561f, {2, 4, 1}, 0.12f, 0.12f, 0.12f, 0.001f}, {2, 1.571f, {4, 0, 3}, 0.3f, 0.6f, 0.67f, 0.001f},
        {1, 0.401f, {1, 3, 4}, 0.4f, 0.001f, 0.4f, 0.001f}, {2, 1.151f, {3, 2, 0}, 0.3f, 0.55f, 0.3f, 0.001f},
    };
    for (int k = 0; k < Birds::SONGS; ++k) {
        SCOPED_TRACE(k);
        const Birds::SongRecord& song = scene->GetSong(k);
        EXPECT_EQ(song.sound, Sound(k));
        EXPECT_EQ(song.stepCount, songs[k].steps);
        EXPECT_NEAR(song.total, songs[k].total, 0.0005f);
        EXPECT_FLOAT_EQ(song.steps[0].open, songs[k].firstOpen);
        EXPECT_FLOAT_EQ(song.steps[0].closed, songs[k].firstClosed);
        EXPECT_FLOAT_EQ(song.steps[static_cast<size_t>(song.stepCount - 1)].open, songs[k].lastOpen);
        EXPECT_FLOAT_EQ(song.steps[static_cast<size_t>(song.stepCount - 1)].closed, songs[k].lastClosed);
        for (int j = 0; j < Birds::MAP_SIZE; ++j)
            EXPECT_EQ(song.noteMap[static_cast<size_t>(j)], j < 3 ? songs[k].map[j] : -1) << j;
    }
    // The empty record keeps its reset state.
    const Birds::SongRecord& empty = scene->GetSong(10);
    EXPECT_EQ(empty.sound, -1);
    EXPECT_EQ(empty.stepCount, 0);
    EXPECT_EQ(empty.MapCount(), 4);
}

TEST_F(Chapter2Game5Test, EachSongBelongsToExactlyTwoBirdsWhoseNotesStandInARow) {
    ASSERT_TRUE(EnterBirds());
    std::set<int> seen;
    for (const PairRow& pair : kPairs) {
        SCOPED_TRACE(pair.song);
        for (int id : {pair.a, pair.b}) {
            const Birds::BirdRecord* bird = scene->FindBird(id);
            ASSERT_NE(bird, nullptr) << id;
            EXPECT_EQ(bird->song, &scene->GetSong(pair.song)) << id;
            EXPECT_TRUE(seen.insert(id).second) << id;
        }
    }
    EXPECT_EQ(seen.size(), 20u);

    // Each note stands 0.6 x the width of 32 pixels right of the one before; the few corrected
    // birds keep the table's offsets.
    const float w = Birds::NoteSpacing();
    EXPECT_GT(w, 0.0f);
    const struct {
        int bird;
        float x[3], y[3];
    } points[] = {
        {100, {0.3249f, 0.3249f + w, 0.3249f + 2 * w}, {-0.2579f, -0.2656f, -0.2617f}},
        {113, {0.0369f, 0.0369f + w, 0.0419f + 2 * w}, {-0.1363f, -0.1594f, -0.1579f}},
        {119, {0.08f, 0.08f + w, 0.087f + 2 * w}, {0.4265f, 0.4165f, 0.4265f}},
        {110, {-0.4857f, -0.4857f + w, -0.4857f + 2 * w}, {0.4388f, 0.4561f, 0.4715f}},
    };
    for (const auto& p : points) {
        const Birds::BirdRecord* bird = scene->FindBird(p.bird);
        ASSERT_NE(bird, nullptr);
        EXPECT_EQ(bird->noteCount, 3) << p.bird;
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(bird->points[static_cast<size_t>(j)].x, p.x[j], 0.0001f) << p.bird << " note " << j;
            EXPECT_NEAR(bird->points[static_cast<size_t>(j)].y, p.y[j], 0.0001f) << p.bird << " note " << j;
        }
    }
}

TEST_F(Chapter2Game5Test, NotePointsAndNoteGroupsRefuseWhatDoesNotFit) {
    ASSERT_TRUE(EnterBirds());
    // An eleventh note point is reported and not added.
    Birds::BirdRecord bird;
    for (int j = 0; j < 11; ++j) bird.AddNote(D3DXVECTOR2(0.1f, -0.1f * static_cast<float>(j)), 0.05f);
    EXPECT_EQ(bird.noteCount, 10);
    EXPECT_NEAR(bird.points[9].x, 0.1f + 9 * 0.05f, 0.0001f);
    EXPECT_NEAR(bird.points[9].y, -0.9f, 0.0001f);
    EXPECT_EQ(Errors(kModule, 28), 1);

    // The group's note placing: too few or too many points, an empty group, a map longer or shorter
    // than the points.
    const D3DXVECTOR2 at[4] = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}};
    const struct {
        const char* name;
        bool withNotes;
        int count;
        std::array<int, Birds::MAP_SIZE> map;
        int line;  // 0: no report
        std::set<int> shown;
    } cases[] = {
        {"three notes", true, 3, {3, 4, 2, -1, -1, -1, -1, -1, -1, -1}, 0, {2, 3, 4}},
        {"no points", true, 0, {3, 4, 2, -1, -1, -1, -1, -1, -1, -1}, 56, {}},
        {"ten points", true, 10, {3, 4, 2, -1, -1, -1, -1, -1, -1, -1}, 61, {}},
        {"an empty group", false, 3, {3, 4, 2, -1, -1, -1, -1, -1, -1, -1}, 79, {}},
        {"a map of two", true, 3, {0, 1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, {0, 1}},
        {"a map of four", true, 3, {0, 1, 2, 3, -1, -1, -1, -1, -1, -1}, 106, {0, 1, 2}},
        {"a map naming an empty slot", true, 2, {0, 7, -1, -1, -1, -1, -1, -1, -1, -1}, 155, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Birds::NoteGroup group;
        group.Clear();
        if (c.withNotes)
            for (int n = 0; n < Birds::NOTES; ++n) group.Add(Part(NoteId(3, n)));
        const int before = c.line ? Errors(kModuleNotes, c.line) : 0;
        group.PlaceNotes(c.count, at, c.map);
        if (c.line) { EXPECT_EQ(Errors(kModuleNotes, c.line), before + 1); }
        EXPECT_EQ(ShownNotes(3), c.shown);
        for (size_t j = 0; j < 4 && j < c.shown.size(); ++j) {
            const int slot = c.map[j];
            EXPECT_NEAR(Part(NoteId(3, slot))->GetPosition().x, at[j].x, 0.0001f);
            EXPECT_NEAR(Part(NoteId(3, slot))->GetPosition().y, at[j].y, 0.0001f);
        }
        for (int n = 0; n < Birds::NOTES; ++n) Part(NoteId(3, n))->SetVisible(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Entry

TEST_F(Chapter2Game5Test, EntryAnnouncesThePuzzleShowsTwentyBirdsAndSwaysThePlants) {
    ASSERT_TRUE(EnterBirds());
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 1},
                   {EV_HUD_MODE, ANY, 1},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER2_BACK_GAME1},
                   {EV_TASK_PANEL_CLEAR},
                   {EV_STAGE_STARTED, ANY, G},
                   {EV_CLICK_RATE_OFF},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN},
                   {EV_TASK_TEXT}});
    const std::vector<RecordedTaskRequest> texts = TaskRequests(EV_TASK_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0].request.text), kTaskText);
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->ambience, SOUND_CHAPTER2_AMBIENCE5);
    EXPECT_EQ(music->tracks, std::vector<int>(6, -1));
    for (int k = 0; k < Birds::SONGS; ++k) EXPECT_GE(spy->Count(cSoundEngine::CALL_LOAD, Sound(k)), 1) << k;

    EXPECT_EQ(VisibleBirds(), 20);
    for (int id = Birds::FIRST_BIRD; id < Birds::FIRST_BIRD + Birds::BIRDS; ++id) EXPECT_TRUE(Enabled(id)) << id;
    for (int g = 0; g < Birds::GROUPS; ++g) {
        EXPECT_TRUE(scene->GetGroup(g).free) << g;
        EXPECT_TRUE(ShownNotes(g).empty()) << g;
        EXPECT_FLOAT_EQ(Part(NoteId(g, 0))->GetAlpha(), 0.0f);
    }
    EXPECT_EQ(scene->GetFirst(), nullptr);
    EXPECT_EQ(scene->GetSecond(), nullptr);
    EXPECT_TRUE(RepeatedIds(MENU).empty());

    // The plants sway; the overlay and plant 10007 stand still.
    const float before = Part(10006)->GetRotation();
    Frames(50);
    EXPECT_NE(Part(10006)->GetRotation(), before);
    EXPECT_FALSE(Part(10007)->IsRotated());
    EXPECT_FALSE(Part(1000)->IsRotated());

    // The HUD's tick refreshes the skip button of game 4.
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    EXPECT_GE(RecordedCountWithParam(EV_SKIP_BUTTON_REFRESH, G), 1);
    EXPECT_EQ(Errors(kModule, 46) + Errors(kModule, 52) + Errors(kModule, 1476), 0);
}

TEST_F(Chapter2Game5Test, AMissingSingingPictureIsReportedAndTheBirdSingsAllTheSame) {
    std::filesystem::remove("data/chapter2/game5/bird5u.png");
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    EXPECT_EQ(Errors(kModule, 52), 1);
    EXPECT_EQ(scene->FindBird(105)->singing, nullptr);
    ASSERT_TRUE(Sing(105));
    ASSERT_TRUE(UntilQuiet(105));
    EXPECT_EQ(dynamic_cast<const cImage*>(Part(105))->GetTexture(), scene->FindBird(105)->resting);
}

// A resting picture cut short, as a copy that stopped early leaves it: the bird is drawn white as the
// placeholder named for that picture before its song and again once its beak has closed.
TEST_F(Chapter2Game5Test, ARestingPictureThatCouldNotBeLoadedIsNamedAgainOnceTheBeakCloses) {
    const std::string picture = "data/chapter2/game5/bird5c.png";
    std::vector<uint8_t> cut = SolidPng(64, 64, 0xff808080u);
    cut.resize(40);
    ASSERT_TRUE(twtools::WriteBytes(picture, cut));
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    auto drawnWhite = [&] {
        Draw();
        cDrawnFrame frame;
        frame.Capture();
        return DrawnWhiteAsNotLoaded(frame, Part(105), picture);
    };
    EXPECT_TRUE(drawnWhite());
    ASSERT_TRUE(Sing(105));
    ASSERT_TRUE(UntilQuiet(105));
    EXPECT_TRUE(drawnWhite());
}

// ---------------------------------------------------------------------------------------------
// Playing

TEST_F(Chapter2Game5Test, APairShowsTheSameNotesThenFliesToTheHudAQuarterSecondApartAndStaysAway) {
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    StartTrace();
    ASSERT_TRUE(Sing(100));
    EXPECT_FALSE(Enabled(100));  // no clicks while it sings
    EXPECT_EQ(SelectedId(scene->GetFirst()), 100);
    const int groupA = GroupOf(100);
    ASSERT_GE(groupA, 0);
    // Song 4 shows note pictures 3, 4 and 2 at the bird's three points.
    EXPECT_EQ(ShownNotes(groupA), (std::set<int>{2, 3, 4}));
    const Birds::BirdRecord* a = scene->FindBird(100);
    const int mapA[3] = {3, 4, 2};
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(Part(NoteId(groupA, mapA[j]))->GetPosition().x, a->points[static_cast<size_t>(j)].x, 0.0001f);
    // The beak opens at once: the singing picture while it is open, the resting one after.
    EXPECT_TRUE(WaitForEvent(EV_BIRDSONG_BEAK_OPEN, 10, 0));
    const auto* image = dynamic_cast<const cImage*>(Part(100));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(a->singing, nullptr);
    EXPECT_EQ(image->GetTexture(), a->singing);
    EXPECT_NE(a->resting, a->singing);
    ASSERT_TRUE(UntilQuiet(100));
    EXPECT_EQ(image->GetTexture(), a->resting);
    ASSERT_TRUE(UntilSilent(4));
    // The notes came in by slot, 0.1 s apart, and bob.
    const std::vector<Stamp> ins = Stamps(EV_BIRDSONG_NOTE_IN);
    ASSERT_EQ(ins.size(), 3u);
    EXPECT_NEAR(ins[1].at - ins[0].at, 0.1, 0.015);
    EXPECT_NEAR(ins[2].at - ins[1].at, 0.1, 0.015);
    // Each fades in over 0.3 s.
    Frames(40);
    for (int n : {2, 3, 4}) EXPECT_NEAR(Part(NoteId(groupA, n))->GetAlpha(), 1.0f, 0.001f) << n;

    ASSERT_TRUE(Sing(119));
    const int groupB = GroupOf(119);
    ASSERT_GE(groupB, 0);
    EXPECT_NE(groupB, groupA);
    EXPECT_EQ(ShownNotes(groupB), (std::set<int>{2, 3, 4}));
    EXPECT_FALSE(HudPanelEnabled());
    const Birds::BirdRecord* b = scene->FindBird(119);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(Part(NoteId(groupB, mapA[j]))->GetPosition().x, b->points[static_cast<size_t>(j)].x, 0.0001f);
    // Other clicks are lost while the found pair sings: the bird stays clickable, nothing plays.
    const int plays = spy->Count(cSoundEngine::CALL_PLAY_SFX);
    ASSERT_TRUE(Click(MENU, 101));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), plays);
    EXPECT_TRUE(Enabled(101));

    ASSERT_TRUE(FramesUntil([&] { return Count(EV_OBJECT_FOUND_DONE) >= 2; }, 400, "both flights"));
    const std::vector<Stamp> founds = Stamps(EV_OBJECT_FOUND);
    ASSERT_EQ(founds.size(), 2u);
    EXPECT_EQ(founds[0].data, Part(100));
    EXPECT_EQ(founds[1].data, Part(119));
    EXPECT_NEAR(founds[1].at - founds[0].at, 0.25, 0.015);
    ASSERT_EQ(Stamps(EV_BIRDSONG_PAIR).size(), 1u);
    EXPECT_GE(founds[0].at, Stamps(EV_BIRDSONG_PAIR)[0].at);
    Frames(100);
    EXPECT_FALSE(Shown(100));
    EXPECT_FALSE(Shown(119));
    EXPECT_EQ(Rec().activeItems, (std::vector<int>{100, 119}));
    EXPECT_EQ(scene->GetFlightsPending(), 0);
    EXPECT_EQ(scene->GetFirst(), nullptr);
    EXPECT_TRUE(HudPanelEnabled());
    // Both groups faded out and are free again.
    EXPECT_TRUE(scene->GetGroup(groupA).free);
    EXPECT_TRUE(scene->GetGroup(groupB).free);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);

    // The next visit shows eighteen birds.
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    EXPECT_EQ(VisibleBirds(), 18);
    EXPECT_FALSE(Shown(100));
    EXPECT_FALSE(Enabled(119));
    EXPECT_FALSE(scene->FindBird(100)->present);
    EXPECT_TRUE(scene->FindBird(101)->present);
}

TEST_F(Chapter2Game5Test, AShownNoteBobsUpAndDownAboutItsPointAndStaysInItsColumn) {
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    ASSERT_TRUE(Sing(100));
    const int group = GroupOf(100);
    ASSERT_GE(group, 0);
    const Birds::BirdRecord* bird = scene->FindBird(100);
    // Song 4 puts note picture 3 at the bird's first point, 4 at the second, 2 at the third.
    const struct {
        int note;
        int point;
    } cases[] = {{3, 0}, {4, 1}, {2, 2}};
    float low[3] = {1.0f, 1.0f, 1.0f};
    float high[3] = {-1.0f, -1.0f, -1.0f};
    // Longer than one period of the bob (about 2.4 s).
    for (int frame = 0; frame < 200; ++frame) {
        Frame();
        for (int c = 0; c < 3; ++c) {
            const iGUIComponent* note = Part(NoteId(group, cases[c].note));
            ASSERT_NE(note, nullptr);
            const D3DXVECTOR2 at = note->GetPosition();
            const D3DXVECTOR2 point = bird->points[static_cast<size_t>(cases[c].point)];
            EXPECT_NEAR(at.x, point.x, 0.0001f) << cases[c].note;
            low[c] = std::min(low[c], at.y - point.y);
            high[c] = std::max(high[c], at.y - point.y);
        }
    }
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(cases[c].note);
        EXPECT_GE(low[c], -0.0071f);
        EXPECT_LE(high[c], 0.0071f);
        // It really moves, over most of its range.
        EXPECT_GT(high[c] - low[c], 0.01f);
    }
}

TEST_F(Chapter2Game5Test, AMismatchShowsBothNotesForASecondAndAHalfThenFadesThemSlotBySlot) {
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    StartTrace();
    ASSERT_TRUE(Sing(100));
    ASSERT_TRUE(Sing(101));
    EXPECT_EQ(SelectedId(scene->GetFirst()), 100);
    EXPECT_EQ(SelectedId(scene->GetSecond()), 101);
    const int groupA = GroupOf(100);
    const int groupB = GroupOf(101);
    // Song 0 shows note pictures 0, 1 and 3.
    EXPECT_EQ(ShownNotes(groupB), (std::set<int>{0, 1, 3}));
    EXPECT_TRUE(HudPanelEnabled());

    ASSERT_TRUE(WaitForEvent(EV_BIRDSONG_MISMATCH_OVER, 200));
    const double over = Stamps(EV_BIRDSONG_MISMATCH_OVER)[0].at;
    const double clicked = Stamps(EV_BIRDSONG_BIRD_CLICK).back().at;
    EXPECT_NEAR(over - clicked, 1.4, 0.03);
    EXPECT_EQ(scene->GetFirst(), nullptr);
    EXPECT_EQ(scene->GetSecond(), nullptr);
    Frames(100);
    // Each group's notes went out by slot, 0.1 s apart from the end of the mismatch.
    std::vector<double> outA, outB;
    for (const Stamp& s : Stamps(EV_BIRDSONG_NOTE_OUT)) (s.value == groupA ? outA : outB).push_back(s.at - over);
    ASSERT_EQ(outA.size(), 3u);
    ASSERT_EQ(outB.size(), 3u);
    EXPECT_NEAR(outA[0], 0.2, 0.015);  // slots 2, 3, 4
    EXPECT_NEAR(outA[2], 0.4, 0.015);
    EXPECT_NEAR(outB[0], 0.0, 0.015);  // slots 0, 1, 3
    EXPECT_NEAR(outB[2], 0.3, 0.015);
    EXPECT_TRUE(ShownNotes(groupA).empty());
    EXPECT_TRUE(ShownNotes(groupB).empty());
    EXPECT_TRUE(scene->GetGroup(groupA).free);
    EXPECT_TRUE(scene->GetGroup(groupB).free);
    EXPECT_TRUE(Shown(100));
    EXPECT_TRUE(Shown(101));
    EXPECT_TRUE(Rec().activeItems.empty());
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 0);
}

TEST_F(Chapter2Game5Test, AThirdBirdDuringAMismatchFadesTheOldNotesAtOnceAndStartsANewSelection) {
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    ASSERT_TRUE(Sing(100));
    ASSERT_TRUE(Sing(101));
    const int groupA = GroupOf(100);
    const int groupB = GroupOf(101);
    StartTrace();
    ASSERT_TRUE(Sing(102));
    EXPECT_EQ(SelectedId(scene->GetFirst()), 102);
    EXPECT_EQ(scene->GetSecond(), nullptr);
    const int groupC = GroupOf(102);
    EXPECT_NE(groupC, groupA);
    EXPECT_NE(groupC, groupB);
    EXPECT_EQ(ShownNotes(groupC), (std::set<int>{0, 1, 2}));  // song 5
    // The old notes' first ones went out at once, and the mismatch's end never comes.
    ASSERT_GE(Stamps(EV_BIRDSONG_NOTE_OUT).size(), 1u);
    Frames(200);
    EXPECT_EQ(Stamps(EV_BIRDSONG_MISMATCH_OVER).size(), 0u);
    EXPECT_TRUE(ShownNotes(groupA).empty());
    EXPECT_TRUE(ShownNotes(groupB).empty());
    EXPECT_EQ(ShownNotes(groupC), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(SelectedId(scene->GetFirst()), 102);
}

TEST_F(Chapter2Game5Test, ASongStillSoundingFadesOutAndPlaysAgainOnceItHasReallyStopped) {
    const struct {
        const char* name;
        int first, second;  // the second click: the same bird, or its partner
        int song;
    } cases[] = {{"the same bird again", 100, 100, 4}, {"the partner", 100, 119, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterBirds());
        Frames(5);
        ASSERT_TRUE(Sing(c.first));
        // The beak is done (0.301 s) while the sound (0.5 s) still plays.
        ASSERT_TRUE(UntilQuiet(c.first));
        ASSERT_TRUE(sound->IsSfxPlaying(Sound(c.song)));
        StartTrace();
        spy->Clear();
        ASSERT_TRUE(Click(MENU, c.second));
        const cSoundSpy::sRecord* stop = spy->Last(cSoundEngine::CALL_STOP_SFX);
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->id, Sound(c.song));
        EXPECT_FLOAT_EQ(stop->seconds, 0.1f);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
        EXPECT_FALSE(Enabled(c.second));
        ASSERT_TRUE(FramesUntil([&] { return spy->Count(cSoundEngine::CALL_PLAY_SFX) > 0; }, 100, "the replay"));
        // Played once the fade had ended, so it really sounds again (a play asked for while the old
        // one still fades is ignored by the engine).
        Frames(5);
        EXPECT_TRUE(sound->IsSfxPlaying(Sound(c.song)));
        // The retry came 0.1 s after the click and asked again each frame until the sound ended.
        const std::vector<Stamp> clicks = Stamps(EV_BIRDSONG_BIRD_CLICK);
        ASSERT_GE(clicks.size(), 2u);
        EXPECT_EQ(clicks[1].value, Birds::RETRY);
        EXPECT_NEAR(clicks[1].at - clicks[0].at, 0.1, 0.015);
        for (size_t i = 2; i < clicks.size(); ++i) {
            EXPECT_EQ(clicks[i].value, Birds::RETRY);
            EXPECT_NEAR(clicks[i].at - clicks[i - 1].at, 0.01, 0.001);
        }
        EXPECT_EQ(spy->Last(cSoundEngine::CALL_PLAY_SFX)->id, Sound(c.song));
        EXPECT_EQ(SelectedId(scene->GetFirst()), c.first);
        EXPECT_EQ(SelectedId(scene->GetSecond()), c.first == c.second ? -1 : c.second);
        // The same bird keeps its notes: none went out.
        if (c.first == c.second) { EXPECT_EQ(Stamps(EV_BIRDSONG_NOTE_OUT).size(), 0u); }
        EXPECT_EQ(Errors(kModule, 972), 0);
    }
    // The partner case ends as a pair.
    ASSERT_TRUE(FramesUntil([&] { return Count(EV_OBJECT_FOUND_DONE) >= 2; }, 500, "the pair's flights"));
    EXPECT_EQ(Rec().activeItems, (std::vector<int>{100, 119}));
}

TEST_F(Chapter2Game5Test, ABeakThatFindsTheSongsTimeUsedUpJumpsToItsLastStep) {
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    StartTrace();
    ASSERT_TRUE(Sing(103));  // song 3: three steps, 1.651 s
    Frames(5);
    // A stalled frame: the first close finds more time used than the song lasts.
    Frame(2.0);
    ASSERT_TRUE(UntilQuiet(103));
    std::vector<int> opens, closes;
    for (const Stamp& s : Stamps(EV_BIRDSONG_BEAK_OPEN)) opens.push_back(s.value);
    for (const Stamp& s : Stamps(EV_BIRDSONG_BEAK_CLOSE)) closes.push_back(s.value);
    EXPECT_EQ(opens, (std::vector<int>{0}));
    EXPECT_EQ(closes, (std::vector<int>{0, -1}));

    // Without a stall the beak runs every step.
    ASSERT_TRUE(UntilSilent(3));
    StartTrace();
    ASSERT_TRUE(Sing(103));
    ASSERT_TRUE(UntilQuiet(103));
    opens.clear();
    closes.clear();
    for (const Stamp& s : Stamps(EV_BIRDSONG_BEAK_OPEN)) opens.push_back(s.value);
    for (const Stamp& s : Stamps(EV_BIRDSONG_BEAK_CLOSE)) closes.push_back(s.value);
    EXPECT_EQ(opens, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(closes, (std::vector<int>{0, 1, 2, -1}));
    const std::vector<Stamp> ends = Stamps(EV_BIRDSONG_BEAK_CLOSE);
    EXPECT_NEAR(ends.back().at - Stamps(EV_BIRDSONG_BEAK_OPEN)[0].at, 1.651, 0.05);
}

TEST_F(Chapter2Game5Test, AClickWhileEveryNoteGroupIsBusyIsLostAndTheBirdStaysClickable) {
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    // Two mismatches in quick succession: the first pair's notes are still fading when the second
    // pair shows, so all four groups are busy.
    for (int id : {100, 101, 102, 103}) ASSERT_TRUE(Sing(id));
    for (int g = 0; g < Birds::GROUPS; ++g) ASSERT_FALSE(scene->GetGroup(g).free) << g;
    spy->Clear();
    ASSERT_TRUE(Click(MENU, 105));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX), 0);
    EXPECT_TRUE(Enabled(105));
    EXPECT_EQ(SelectedId(scene->GetFirst()), 102);
    EXPECT_EQ(SelectedId(scene->GetSecond()), 103);
    // Once the old notes are gone it sings.
    Frames(100);
    ASSERT_TRUE(Sing(105));
    EXPECT_EQ(SelectedId(scene->GetFirst()), 105);
}

TEST_F(Chapter2Game5Test, EscapeAndTheRightButtonLetOneSelectedBirdGoButNotTwo) {
    enum eInput { ESCAPE, RIGHT_BUTTON };
    const struct {
        const char* name;
        eInput input;
        std::vector<int> birds;
        bool cleared;
    } cases[] = {
        {"Escape, one bird", ESCAPE, {100}, true},
        {"right button, one bird", RIGHT_BUTTON, {100}, true},
        {"Escape, a mismatch", ESCAPE, {100, 101}, false},
        {"right button, a mismatch", RIGHT_BUTTON, {100, 101}, false},
        {"Escape, nothing selected", ESCAPE, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterBirds());
        Frames(5);
        for (int id : c.birds) ASSERT_TRUE(Sing(id));
        const Birds::BirdRecord* first = scene->GetFirst();
        const Birds::BirdRecord* second = scene->GetSecond();
        StartTrace();
        if (c.input == ESCAPE) Key(VK_ESCAPE);
        else ASSERT_TRUE(RightClick(MENU, 1000));
        EXPECT_GE(Count(c.input == ESCAPE ? EV_KEY_ESCAPE : EV_MOUSE_RIGHT_UP), 1);
        Frames(80);
        if (c.cleared) {
            EXPECT_EQ(scene->GetFirst(), nullptr);
            EXPECT_GE(Stamps(EV_BIRDSONG_NOTE_OUT).size(), 1u);
            EXPECT_TRUE(ShownNotes(0).empty());
            EXPECT_TRUE(scene->GetGroup(0).free);
        } else {
            EXPECT_EQ(scene->GetFirst(), first);
            EXPECT_EQ(scene->GetSecond(), second);
            EXPECT_EQ(Stamps(EV_BIRDSONG_NOTE_OUT).size(), 0u);
        }
        // A mismatch still runs its course.
        if (c.birds.size() == 2) { EXPECT_TRUE(WaitForEvent(EV_BIRDSONG_MISMATCH_OVER, 200, 0)); }
    }
}

// ---------------------------------------------------------------------------------------------
// Completion

class Chapter2Game5SolveTest : public Chapter2Game5Test, public ::testing::WithParamInterface<eHud> {
protected:
    Chapter2Game5SolveTest() { hud = GetParam(); }
};

TEST_P(Chapter2Game5SolveTest, EveryPairFoundByClicksCompletesTheLevelOnceOnTheLastArrival) {
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    std::vector<int> expected;
    for (size_t p = 0; p < std::size(kPairs); ++p) {
        SCOPED_TRACE(kPairs[p].song);
        ASSERT_TRUE(Pair(kPairs[p]));
        expected.push_back(kPairs[p].a);
        expected.push_back(kPairs[p].b);
        if (p + 1 < std::size(kPairs)) { EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0); }
    }
    Frames(200);
    EXPECT_EQ(VisibleBirds(), 0);
    EXPECT_EQ(Rec().activeItems, expected);
    EXPECT_TRUE(profile->IsGameCompleted(C, G));
    ExpectInOrder({{EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL}});
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    EXPECT_EQ(Count(EV_LEVEL_INACTIVE), 0);
    // The completion followed the last arrival.
    const std::vector<Stamp> arrivals = Stamps(EV_OBJECT_ARRIVED);
    ASSERT_EQ(arrivals.size(), 20u);
    EXPECT_GE(Stamps(EV_STAGE_COMPLETE)[0].at, arrivals.back().at);
    // A doubled completion or skip finds the level completing.
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    g_eventQueue.PostEvent(EV_OBJECT_ARRIVED, nullptr, -1);
    Frames(50);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    EXPECT_EQ(Errors(kModule, 1359) + Errors(kModule, 1178) + Errors(kModule, 790), 0);
}

INSTANTIATE_TEST_SUITE_P(Huds, Chapter2Game5SolveTest, ::testing::Values(eHud::STAND_IN, eHud::REAL),
                         [](const ::testing::TestParamInfo<eHud>& info) { return std::string(HudName(info.param)); });

TEST_F(Chapter2Game5Test, ASkipCompletesWithoutRemovingABird) {
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    // Skipped during a match, with the HUD panel off.
    ASSERT_TRUE(Sing(100));
    ASSERT_TRUE(UntilSilent(4));
    ASSERT_TRUE(Sing(119));
    ASSERT_FALSE(HudPanelEnabled());
    StartTrace();
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    ExpectInOrder({{EV_PUZZLE_SKIPPED}, {EV_PROGRESS_NOTICE}, {EV_STAGE_COMPLETE, ANY, G}, {EV_SAVE_ALL}});
    EXPECT_EQ(Count(EV_LEVEL_INACTIVE), 0);
    EXPECT_TRUE(profile->IsGameCompleted(C, G));
    EXPECT_TRUE(HudPanelEnabled());
    g_eventQueue.PostEvent(EV_PUZZLE_SKIPPED, nullptr, -1);
    Frames(300);
    EXPECT_EQ(Count(EV_STAGE_COMPLETE), 1);
    // The pair singing when it came still flies; no other bird leaves.
    EXPECT_EQ(VisibleBirds(), 18);
}

// ---------------------------------------------------------------------------------------------
// The record

TEST_F(Chapter2Game5Test, PairedBirdsComeBackHiddenAndEntriesThatNameNoBirdAreSkipped) {
    const struct {
        const char* name;
        std::vector<int> record;
        int visible;
        int reports;  // at line 1476
    } cases[] = {
        {"nothing paired", {}, 20, 0},
        {"three pairs", {100, 119, 105, 110, 103, 104}, 14, 0},
        {"hostile entries", {999999, -3, 101, 7, INT_MIN, 114, 120, 99}, 18, 6},
        {"a doubled id", {102, 102, 109}, 18, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rec().activeItems = c.record;
        const int before = Errors(kModule, 1476);
        ASSERT_TRUE(EnterBirds());
        Frames(5);
        EXPECT_EQ(VisibleBirds(), c.visible);
        for (int id : c.record)
            if (id >= 100 && id < 120) {
                EXPECT_FALSE(Shown(id)) << id;
                EXPECT_FALSE(Enabled(id)) << id;
            }
        EXPECT_EQ(Errors(kModule, 1476) - before, c.reports);
        // The list stays as it was, and the selection starts empty.
        EXPECT_EQ(Rec().activeItems, c.record);
        EXPECT_EQ(scene->GetFirst(), nullptr);
        EXPECT_EQ(Count(EV_STAGE_COMPLETE), 0);
    }
}

TEST_F(Chapter2Game5Test, AVisitWithEveryBirdPairedButTheLevelNotCompletedCompletesIt) {
    const struct {
        const char* name;
        bool completed;
        int completions;
    } cases[] = {{"not completed", false, 1}, {"completed", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> all;
        for (int id = 100; id < 120; ++id) all.push_back(id);
        Rec().activeItems = all;
        if (c.completed) profile->SetGameCompleted(C, G);
        StartTrace();
        ASSERT_TRUE(EnterBirds());
        Frames(20);
        EXPECT_EQ(VisibleBirds(), 0);
        EXPECT_EQ(RecordedCountWithParam(EV_STAGE_COMPLETE, G), c.completions);
        EXPECT_TRUE(profile->IsGameCompleted(C, G));
    }
}

// ---------------------------------------------------------------------------------------------
// Faults

TEST_F(Chapter2Game5Test, EventsThatNameNothingDoNothing) {
    ASSERT_TRUE(EnterBirds());
    Frames(5);
    Birds::BirdRecord stranger;
    const struct {
        const char* name;
        int id;
        void* data;
        int value;
        int line;  // 0: no report
    } cases[] = {
        {"a click on no bird", EV_BIRDSONG_BIRD_CLICK, Part(10000), -1, 1244},
        {"a click without data", EV_BIRDSONG_BIRD_CLICK, nullptr, -1, 1244},
        {"a retry value of its own", EV_BIRDSONG_BIRD_CLICK, Part(105), 7, 972},
        {"a pair with nothing selected", EV_BIRDSONG_PAIR, nullptr, -1, 1359},
        {"a mismatch's end with nothing selected", EV_BIRDSONG_MISMATCH_OVER, nullptr, -1, 1178},
        {"a beak of a stranger", EV_BIRDSONG_BEAK_OPEN, &stranger, 0, 0},
        {"a beak closing of a stranger", EV_BIRDSONG_BEAK_CLOSE, &stranger, -1, 0},
        {"a note that is a bird", EV_BIRDSONG_NOTE_IN, Part(101), 0, 0},
        {"a note going that is a plant", EV_BIRDSONG_NOTE_OUT, Part(10001), 0, 0},
        {"a note gone without an animator", EV_BIRDSONG_NOTE_GONE, nullptr, -1, 0},
        {"a flight of a plant", EV_OBJECT_CLICKED, Part(10002), -1, 0},
        {"an arrival without a flight", EV_OBJECT_ARRIVED, nullptr, -1, 0},
        {"a cancel with nothing selected", EV_BIRDSONG_CANCEL, nullptr, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.line ? Errors(kModule, c.line) : 0;
        StartTrace();
        g_eventQueue.PostEvent(c.id, c.data, c.value);
        Frames(20);
        if (c.line) { EXPECT_EQ(Errors(kModule, c.line), before + 1); }
        EXPECT_EQ(Count(EV_OBJECT_FOUND) + Count(EV_OBJECT_FOUND_DONE) + Count(EV_STAGE_COMPLETE), 0);
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, Sound(3)), 0);
        EXPECT_EQ(VisibleBirds(), 20);
        EXPECT_EQ(scene->GetFirst(), nullptr);
        EXPECT_EQ(scene->GetFlightsPending(), 0);
    }
    // A paired bird's flight asked for twice flies once.
    ASSERT_TRUE(Sing(100));
    ASSERT_TRUE(UntilSilent(4));
    ASSERT_TRUE(Sing(119));
    ASSERT_TRUE(WaitForEvent(EV_BIRDSONG_PAIR, 200, 0));
    g_eventQueue.PostEvent(EV_OBJECT_CLICKED, Part(100), -1);
    ASSERT_TRUE(FramesUntil([&] { return Count(EV_OBJECT_FOUND_DONE) >= 2; }, 400, "both flights"));
    Frames(100);
    EXPECT_EQ(Count(EV_OBJECT_FOUND), 2);
    EXPECT_EQ(Rec().activeItems, (std::vector<int>{100, 119}));
}

// ---------------------------------------------------------------------------------------------
// The scene leaves nothing behind

enum class eChain { SINGING, RETRYING, FADING, FLYING };

struct LeaveCase {
    const char* name;
    eChain chain;
};
const LeaveCase kLeaveCases[] = {
    {"Singing", eChain::SINGING}, {"Retrying", eChain::RETRYING}, {"Fading", eChain::FADING}, {"Flying", eChain::FLYING}};

class Chapter2Game5LeavesNothing : public cSceneLeaveSuite<LeaveCase, Birds> {
protected:
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.tasks = {{L"ch1game4task0", kTaskText}}}));
        ASSERT_NO_FATAL_FAILURE(RegisterSongs(*sound));
        ASSERT_NO_FATAL_FAILURE(WriteBirdPictures());
        profile->skipTutorial = true;
    }
    void ClickBird(int id) {
        ASSERT_TRUE(Click(MENU, id));
        Frames(2);
    }
    void StartChain() {
        switch (Param().chain) {
            case eChain::SINGING:
                ASSERT_NO_FATAL_FAILURE(ClickBird(103));
                ASSERT_TRUE(g_eventQueue.IsDelayedEventPending(EV_BIRDSONG_BEAK_CLOSE));
                break;
            case eChain::RETRYING:
                ASSERT_NO_FATAL_FAILURE(ClickBird(100));
                Frames(40);
                ASSERT_NO_FATAL_FAILURE(ClickBird(119));
                Frames(12);
                ASSERT_GE(Count(EV_BIRDSONG_BIRD_CLICK), 3);
                break;
            case eChain::FADING:
                ASSERT_NO_FATAL_FAILURE(ClickBird(100));
                ASSERT_NO_FATAL_FAILURE(ClickBird(101));
                ASSERT_TRUE(WaitForEvent(EV_BIRDSONG_MISMATCH_OVER, 200));
                Frames(5);
                ASSERT_TRUE(g_eventQueue.IsDelayedEventPending(EV_BIRDSONG_NOTE_OUT));
                break;
            case eChain::FLYING:
                // Left between the two flights: the second bird's click is still queued.
                ASSERT_NO_FATAL_FAILURE(ClickBird(100));
                Frames(60);
                ASSERT_NO_FATAL_FAILURE(ClickBird(119));
                ASSERT_TRUE(WaitForEvent(EV_BIRDSONG_PAIR, 300));
                Frames(5);
                ASSERT_TRUE(g_eventQueue.IsDelayedEventPending(EV_OBJECT_CLICKED));
                break;
        }
    }
};

TEST_P(Chapter2Game5LeavesNothing, UnregisteringAWhollyNewSceneIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter2Game5LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    AddBoundsProbe();
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_GAME5));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(scene->Kit()));
    const int menusOfScene[] = {MENU};
    LeaveAsASwitchDoes(menusOfScene);
    Frame();
    EXPECT_FALSE(g_eventQueue.IsDelayedEventPending(EV_OBJECT_CLICKED));
    ExpectNothingLeft(menus, menusOfScene, scene->GetDesc().sounds);
}

TEST_P(Chapter2Game5LeavesNothing, EnteredAgainItStartsOverAndAHostileRecordChangesNothing) {
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_GAME5));
    ASSERT_NO_FATAL_FAILURE(StartChain());
    MakeHostile(Record(C, G));
    const cGameProgress before = Record(C, G);
    Leave();
    scene = std::make_unique<Birds>();
    ASSERT_TRUE(Enter(*scene, CART_CHAPTER2_GAME5));
    Frames(5);
    // The hostile list names bird 105 twice among entries that name no bird: only 105 stays away.
    EXPECT_FALSE(Component(MENU, 105)->IsVisible());
    EXPECT_TRUE(Component(MENU, 101)->IsVisible());
    EXPECT_EQ(scene->GetFirst(), nullptr);
    EXPECT_EQ(scene->GetSecond(), nullptr);
    EXPECT_EQ(scene->GetFlightsPending(), 0);
    for (int g = 0; g < Birds::GROUPS; ++g) EXPECT_TRUE(scene->GetGroup(g).free) << g;
    EXPECT_EQ(Record(C, G).activeItems, before.activeItems);
    EXPECT_FALSE(profile->IsGameCompleted(C, G));
    EXPECT_TRUE(gui->IsMenuShown(MENU));
}

TW_LEAVE_SUITE(Scenes, Chapter2Game5LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace
