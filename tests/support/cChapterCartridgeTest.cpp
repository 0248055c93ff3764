/*
 * Drives a chapter cartridge over stub scenes and records in order what happens. The stub scenes,
 * the tracing HUD and the event hook installed by SetUp all append lines to the one list returned
 * by ChapterTrace. SetUp replaces the harness's HUD with a tracing one under CART_UI and sets up
 * the event hook. StartChapter sets the profile's chapter and first-play flag, then registers and
 * activates the chapter. Jump, RunToStep, Current, Unloads and StoryAlpha step the chapter or read
 * its state, and TearDown puts back the globals SetUp changed.
 */
#include "support/cChapterCartridgeTest.h"

#include <algorithm>

#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "game/frontend/FrontendIds.h"
#include "game/hud/HudIds.h"
#include "game/play/cStorySlideshow.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/CartridgeRouting.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"

namespace twtest {
namespace {

// The routing check of the test support sends this id through; it is not the chapter's.
bool IsRoutingProbe(int id) { return id == ROUTING_PROBE_EVENT; }

// Lets the captureless hook lambda reach the fixture's traced map. It is set in SetUp and cleared
// in TearDown, so the hook must only run between the two.
const std::map<int, std::string>* g_traced = nullptr;

// EnterScene hands the chapter back through a void pointer, which must point to a cStubChapter.
iCartridge* FindIn(int id, void* chapter) { return static_cast<cStubChapter*>(chapter)->FindScene(id); }

}  // namespace

bool IsUiActive() {
    iCartridge* ui = g_cartridgeManager.FindCartridge(CART_UI);
    return ui && ui->IsActive();
}

std::vector<std::string>& ChapterTrace() {
    static std::vector<std::string> trace;
    return trace;
}

void cStubScene::Load() {
    ++loads;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    // Notes whether the probe menu was already shown when the scene loaded, so a test can check
    // the order of menus and loads.
    const bool probeShown = gui && gui->IsMenuShown(MENU_TEST_PROBE);
    ChapterTrace().push_back("load " + name + (probeShown ? " (menus shown)" : ""));
}

void cStubScene::Activate() {
    ChapterTrace().push_back("activate " + name + (IsUiActive() ? " (ui heard)" : " (ui deaf)"));
}

void cStubScene::Unload() {
    ++unloads;
    ChapterTrace().push_back("unload " + name);
}

void cTracingHud::Activate() {
    ChapterTrace().push_back("ui activate");
    cHudStandIn::Activate();
}

void cTracingHud::Deactivate() {
    ChapterTrace().push_back("ui deactivate");
    cHudStandIn::Deactivate();
}

cStubChapter::cStubChapter(const ChapterDesc& desc) : cChapterCartridge(desc) {
    // Each stub is named by its decimal scene id, which Unloads parses back with stoi. Each stub
    // is held by unique_ptr, so a reference bound by BindScene keeps its target when the vector
    // grows.
    for (int id : desc.scenes) {
        scenes.push_back(std::make_unique<cStubScene>(std::to_string(id)));
        BindScene(id, *scenes.back());
    }
}

// Every event except the routing probe is kept in order in left, and every event gets false.
bool cStubChapter::OnChapterEvent(int id, void*, int) {
    if (!IsRoutingProbe(id)) left.push_back(id);
    return false;
}

const std::map<int, std::string>& cChapterCartridgeTest::AllTracedPosts() {
    static const std::map<int, std::string> posts = {
        {EV_CLOCK_PAUSE, "clock pause"},      {EV_SCENE_CHANGE, "scene change"},
        {EV_CLICK_RATE_ON, "click rate on"},  {EV_CLICK_RATE_OFF, "click rate off"},
        {EV_LEVEL_INTERACTIVE, "interactive"}, {EV_LEVEL_INACTIVE, "inactive"},
        {EV_TASK_ROW_FADE_RESTART, "task rows restart"}, {EV_LEVEL_ENTERED, "entered"},
        {EV_CHAPTER_EMBLEM, "emblem"},
    };
    return posts;
}

void cChapterCartridgeTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
    // The harness's HUD is unregistered before its replacement takes the same CART_UI id.
    hudCartridge->Unregister();
    hudCartridge = std::make_unique<cTracingHud>();
    hudCartridge->Register(CART_UI);
    trace.clear();
    g_traced = &m_traced;
    // Ids in the traced map are logged by name. Other ids in the half-open range from
    // kTracedTestIdFirst to kTracedTestIdEnd are logged as "event " and the id, and any other id
    // is dropped.
    g_onEvent = [](int id, void*, int) {
        auto it = g_traced->find(id);
        if (it != g_traced->end()) ChapterTrace().push_back(it->second);
        else if (id >= kTracedTestIdFirst && id < kTracedTestIdEnd) ChapterTrace().push_back("event " + std::to_string(id));
    };
    // Tests may change the story hold time; TearDown restores this saved value.
    m_savedHold = g_storyHoldTime;
}

void cChapterCartridgeTest::TearDown() {
    // The chapter is unregistered before its object is destroyed.
    if (chapter) chapter->Unregister();
    chapter.reset();
    g_onEvent = nullptr;
    g_traced = nullptr;
    g_storyHoldTime = m_savedHold;
    trace.clear();
    cSceneHarness::TearDown();
}

void cChapterCartridgeTest::StartChapter(const ChapterDesc& desc, bool firstPlay, int cartridgeId) {
    spy->Clear();
    profile->currentChapter = desc.chapter;
    profile->GetChapterFirstPlay(desc.chapter) = firstPlay ? 1 : 0;
    chapter = std::make_unique<cStubChapter>(desc);
    chapter->Register(cartridgeId);
    g_cartridgeManager.ActivateCartridge(cartridgeId);
}

cStubScene* cChapterCartridgeTest::Current(int id) const {
    cStubScene* stub = chapter->Stub(id);
    // The stub counts as current only when the manager's cartridge under that id is this very stub
    // and it is active; otherwise the result is nullptr.
    return stub && g_cartridgeManager.FindCartridge(id) == stub && stub->IsActive() ? stub : nullptr;
}

std::map<int, int> cChapterCartridgeTest::Unloads() const {
    std::map<int, int> counts;
    for (const auto& stub : chapter->scenes) counts[std::stoi(stub->name)] = stub->unloads;
    return counts;
}

std::vector<std::string> cChapterCartridgeTest::TraceFrom(const std::string& from) const {
    // When from is not in the trace, find returns end and the result is empty.
    auto it = std::find(trace.begin(), trace.end(), from);
    return std::vector<std::string>(it, trace.end());
}

::testing::AssertionResult cChapterCartridgeTest::Jump(int from, int to) {
    const SwitchRow row{.unregisterBefore = Ids(from), .target = to};
    // The mark is taken before the switch, so WaitForEvent only looks at events recorded after it.
    const int mark = static_cast<int>(g_recorded.size());
    EnterScene(row, chapter->GetDesc().chapter, &FindIn, chapter.get(), nullptr);
    return WaitForEvent(EV_LEVEL_ENTERED, 100, mark);
}

::testing::AssertionResult cChapterCartridgeTest::RunToStep(int index, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // The step is checked before each frame, so a step already reached succeeds without
        // running a frame.
        if (chapter->Story().GetSequence().GetIndex() >= index) return ::testing::AssertionSuccess();
        Frame();
    }
    return ::testing::AssertionFailure() << "the story stands at step " << chapter->Story().GetSequence().GetIndex();
}

float cChapterCartridgeTest::StoryAlpha(int component) const {
    iGUIComponent* c = Component(MENU_STORY, component);
    // -1 marks a component missing from the story menu.
    return c ? c->GetAlpha() : -1.0f;
}

}  // namespace twtest
