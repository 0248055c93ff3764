#pragma once
// The sound engine on the pumped mixer with a stepped clock: each Frame advances the clock, mixes
// the audio of that time, then runs what the framework's frame runs for sound (delayed events,
// the players' update, the pending scene) and clears the frame's events.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "engine/core/cLogger.h"
#include "engine/framework/cEventQueue.h"
#include "engine/sound/SoundIds.h"
#include "engine/sound/cFMODPlayer.h"
#include "engine/sound/cSoundEngine.h"
#include "platform/crt.h"
#include "platform/wintime.h"
#include "sound_fixtures.h"

namespace soundtest {

struct SeenEvent {
    int id;
    int value;
    double time;
};

inline std::vector<SeenEvent>& Seen() {
    static std::vector<SeenEvent> seen;
    return seen;
}
inline double& Now() {
    static double now = 0.0;
    return now;
}

// Stands in for the framework's listener: records the sound events, then hands every event on.
inline void ForwardToSoundEngine(int id, void* data, int value) {
    if (id >= EV_SOUND_NEXT_TRACK && id <= EV_SOUND_SCORE_ENDED) Seen().push_back({id, value, Now()});
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists()) engine->OnEvent(id, data, value);
}

class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(cSoundEngine::MODE_FMOD); }
    void TearDown() override { twtest::ResetProcessState(); }

    // A process as at start, then a stepped clock, the pumped mixer, a fresh folder of the test's own
    // with the log in it, no sound events seen yet, and the engine started in the mode.
    void StartEngine(int mode) {
        twtest::ResetProcessState();
        Seen().clear();
        Now() = 0.0;
        platform::SetManualClock(true);
        platform::SetSoundOutput(platform::SoundOutput::Pumped);
        dir = FreshShortFolder();
        logPath = dir + "/log.txt";
        std::remove(logPath.c_str());
        g_logger.SetPath(platform::Utf8ToWide(logPath).c_str());
        g_eventQueue.AddListener(ForwardToSoundEngine);
        engine = cSoundEngine::Instance();
        ASSERT_TRUE(engine->Init(mode));
    }

    // A new empty folder under the process's scratch folder for each test, so a sound made for an id
    // by one test is never taken by the next; named by a number because registered paths are short.
    static std::string FreshShortFolder() {
        static int tests = 0;
        std::string folder = TempDir() + "/" + std::to_string(++tests);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder, ignored);
        return folder;
    }

    // Writes a tone and registers it under the id.
    std::wstring MakeSound(int id, double seconds, double frequency = 440.0, int channels = 1, int rate = 44100) {
        std::string path = dir + "/s" + std::to_string(id) + ".ogg";
        if (!std::ifstream(path).good()) {
            EXPECT_TRUE(WriteSineOgg(path, channels, rate, seconds, frequency, 0.5));
        }
        std::wstring wide = platform::Utf8ToWide(path);
        engine->RegisterSound(wide.c_str(), id);
        return wide;
    }
    // Registers and loads.
    void Loaded(int id, double seconds, bool asStream = false, double frequency = 440.0) {
        MakeSound(id, seconds, frequency);
        ASSERT_TRUE(engine->LoadSound(id, false, asStream));
    }

    void Frame(double dt = 0.01) {
        platform::AdvanceClock(dt);
        Now() += dt;
        pending += dt * kRate;
        int frames = (int)pending;
        pending -= frames;
        PumpSound(frames);
        g_eventQueue.Update();
        iSoundPlayer::UpdateAll(&g_eventQueue);
        engine->StartPendingScene();
        g_eventQueue.ClearFrameEvents();
    }
    void Run(double seconds, double dt = 0.01) {
        for (int i = 0, n = (int)(seconds / dt + 0.5); i < n; ++i) Frame(dt);
    }

    static void PumpSound(int frames) { platform::PumpSound(frames, nullptr); }

    std::string Log() const { return twtest::ReadWholeFile(logPath); }
    bool Logged(const char* module, int line) const {
        return Log().find(std::string("file: ") + module + ", on line:" + std::to_string(line) + "\r") !=
               std::string::npos;
    }

    int Count(int eventId, int value = INT32_MIN) const {
        int n = 0;
        for (const SeenEvent& e : Seen())
            if (e.id == eventId && (value == INT32_MIN || e.value == value)) ++n;
        return n;
    }

    static cSoundEntry* Entry(int id) {
        return g_fmodSoundBank.FindIf([id](const cSoundEntry& e) { return e.id == id; });
    }
    static int ChannelOf(int id) {
        cSoundEntry* e = Entry(id);
        return e ? e->channel : -1;
    }
    static int VolumeOf(int id) {
        int ch = ChannelOf(id);
        return ch < 0 ? -1 : FSOUND_GetVolume(ch);
    }
    static bool Audible(int id) {
        int ch = ChannelOf(id);
        return ch >= 0 && FSOUND_IsPlaying(ch);
    }

    cSoundEngine* engine = nullptr;
    std::string dir;
    std::string logPath;
    double pending = 0.0;
};

}  // namespace soundtest
