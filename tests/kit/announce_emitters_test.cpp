// The announcement step that starts a scene's listed emitters: it starts those of the scene menu it
// names, at its place in the scene's order (before the selection here), leaves the others alone, and
// passes over ids that are no emitter or no component; a scene whose order lacks it starts none.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/play/SceneDesc.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/sceneRows.h"
#include "support/ChapterSceneTest.h"
#include "support/TestSupport.h"

namespace {

using namespace twtest;
using menutables::EmitterSpec;

// The cartridge and menu ids the harness enters the scene under; Scene() below writes both into
// every description.
constexpr int CART = 909901;
constexpr int MENU = 909911;
constexpr int SMOKE = 40;
constexpr int SPARKS = 41;
constexpr int IDLE_SMOKE = 42;  // not listed
constexpr int PICTURE = 43;     // listed, but no emitter
constexpr int MISSING = 44;     // listed, but no component

// A single preset shared by all three emitter rows, so the rows differ only in their ids.
const EmitterSpec kPreset{L"data/kit/fx1.png", {0.1f, 0.1f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.02f, 0.03f},
                          {0.03f, 0.04f},      {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f,
                          10,                  0,            {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                          64,                  true};
const EmitterRow kEmitter{.preset = &kPreset};

// One object to find in GROUP_LIST; the second phase counts 1 of that group, which the final
// CountToFind check expects.
constexpr ObjectRow kObjects[] = {{.id = 100, .group = GROUP_LIST, .at = {0.2f, 0.2f}, .centred = true}};

// IDLE_SMOKE is built as an emitter but left out of the description's emitters list, PICTURE is
// listed but built as a picture, and MISSING is listed with no row at all.
const ComponentRow kRows[] = {
    scenerows::Emitter(SMOKE, menutables::KIND_PARTICLES, 1000, &kEmitter),
    scenerows::Emitter(SPARKS, menutables::KIND_PARTICLES, 1000, &kEmitter),
    scenerows::Emitter(IDLE_SMOKE, menutables::KIND_PARTICLES, 1000, &kEmitter),
    {.base = scenerows::Picture(PICTURE, 1000, L"data/kit/fx1.png", {0.0f, 0.0f})},
    {.objects = kObjects},
};

// The two orders differ only by ANNOUNCE_EMITTERS, placed before ANNOUNCE_SELECTION, so the
// recording taken at the selection sees the emitters already running.
constexpr eAnnounce kWithEmitters[] = {ANNOUNCE_SHOW, ANNOUNCE_EMITTERS, ANNOUNCE_SELECTION, ANNOUNCE_SET_UP};
constexpr eAnnounce kWithout[] = {ANNOUNCE_SHOW, ANNOUNCE_SELECTION, ANNOUNCE_SET_UP};

// Both descriptions list the same four emitter ids and share the rows; only the announce order
// passed in changes.
constexpr cSceneDesc Scene(std::span<const eAnnounce> announce) {
    return cSceneDesc{.kind = SCENE_LEVEL,
                      .chapter = 3,
                      .game = 1,
                      .cartridge = CART,
                      .menu = MENU,
                      .emitters = Ids(SMOKE, SPARKS, PICTURE, MISSING),
                      .announce = announce,
                      .phases = {PhaseDesc{}, PhaseDesc{.count = 1, .group = GROUP_LIST}},
                      .rows = kRows};
}
const cSceneDesc kStarting = Scene(kWithEmitters);
const cSceneDesc kNotStarting = Scene(kWithout);

// Notes which emitters run when the selection is drawn.
class RecordingScene : public cHiddenObjectScene {
public:
    explicit RecordingScene(const cSceneDesc& desc) : cHiddenObjectScene(desc) {}
    std::vector<int> runningAtSelection;

protected:
    // Cleared first so each call records afresh; the check runs before the base call, so it reads
    // the emitters as the selection step begins.
    void PickFirstSelection() override {
        runningAtSelection.clear();
        for (int id : {SMOKE, SPARKS, IDLE_SMOKE})
            if (IsRunning(id)) runningAtSelection.push_back(id);
        cHiddenObjectScene::PickFirstSelection();
    }

private:
    // False when the menu is gone, when the component is missing, or when it is no
    // iParticleEmitter, since dynamic_cast of a null or other component yields null.
    static bool IsRunning(int id) {
        cGUIMenu* menu = cGUIManager::Instance()->GetMenu(MENU);
        auto* emitter = dynamic_cast<iParticleEmitter*>(menu ? menu->GetComponent(id) : nullptr);
        return emitter && emitter->IsActive();
    }
};

class AnnounceEmittersTest : public cChapterSceneTest {
protected:
    AnnounceEmittersTest() : cChapterSceneTest(3, MENU, 1) {}

    // The scene is left before its object is destroyed, so the harness never holds a destroyed
    // scene.
    void TearDown() override {
        cSceneHarness::Leave();
        scene.reset();
        cSceneHarness::TearDown();
    }

    std::unique_ptr<RecordingScene> scene;
};

struct EmitterCase {
    const char* name;
    const cSceneDesc* desc;
    std::vector<int> running;
};

TEST_F(AnnounceEmittersTest, TheStepStartsTheListedEmittersAtItsPlaceAndNoOthers) {
    const EmitterCase cases[] = {
        {"with the step", &kStarting, {SMOKE, SPARKS}},
        {"without it", &kNotStarting, {}},
    };
    // Each case leaves the previous scene before the assignment destroys it, then enters a fresh
    // RecordingScene built from its own description.
    for (const EmitterCase& c : cases) {
        SCOPED_TRACE(c.name);
        cSceneHarness::Leave();
        scene = std::make_unique<RecordingScene>(*c.desc);
        ASSERT_TRUE(Enter(*scene, CART));
        EXPECT_EQ(scene->runningAtSelection, c.running) << "running as the selection is drawn";
        // After entering, each emitter runs exactly when listed: with the step SMOKE and SPARKS
        // run and IDLE_SMOKE does not; without it none run.
        for (int id : {SMOKE, SPARKS, IDLE_SMOKE}) {
            const bool listed = std::find(c.running.begin(), c.running.end(), id) != c.running.end();
            EXPECT_EQ(Running(id), listed) << id;
        }
        // Passing over the listed picture leaves it shown, and the scene still has its one object
        // to find.
        EXPECT_TRUE(Shown(PICTURE));
        EXPECT_EQ(scene->GetManager().CountToFind(), 1);
    }
}

}  // namespace
