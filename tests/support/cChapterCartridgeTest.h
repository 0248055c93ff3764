#pragma once
// What the chapter cartridge tests share: stub scenes bound to every scene id of a chapter's table,
// a HUD that tells when it is switched, and one trace of what the scenes, the HUD and the posts that
// matter do while a scene comes in.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/iCartridge.h"
#include "game/play/cChapterCartridge.h"
#include "support/cHudStandIn.h"
#include "support/cSceneHarness.h"

namespace twtest {

// Shown before a switch by a test that wants to see the menus hidden before the new scene loads.
constexpr int MENU_TEST_PROBE = 909690;
// Test chapters' own ids lie in [909600, 909700): their posts are traced as "event <id>".
constexpr int kTracedTestIdFirst = 909600;
constexpr int kTracedTestIdEnd = 909700;

std::vector<std::string>& ChapterTrace();
// The HUD is registered and active.
bool IsUiActive();

// Stands in for a scene: it only tells what happened to it.
class cStubScene : public iCartridge {
public:
    explicit cStubScene(std::string name) : name(std::move(name)) {}
    void Load() override;
    void Activate() override;
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int, void*, int) override {}
    void Unload() override;

    std::string name;
    int loads = 0;
    int unloads = 0;
};

class cTracingHud : public cHudStandIn {
public:
    void Activate() override;
    void Deactivate() override;
};

// A chapter's tables on the chapter base with a stub, named by its id, for every scene it lists.
class cStubChapter : public cChapterCartridge {
public:
    explicit cStubChapter(const ChapterDesc& desc);
    cStubScene* Stub(int id) const { return static_cast<cStubScene*>(FindScene(id)); }
    cStorySlideshow& Story() { return m_story; }
    bool OnChapterEvent(int id, void* data, int param) override;

    std::vector<std::unique_ptr<cStubScene>> scenes;
    std::vector<int> left;  // what the table did not take
};

class cChapterCartridgeTest : public cSceneHarness {
protected:
    // Posts traced by name; a chapter's test may trace fewer.
    static const std::map<int, std::string>& AllTracedPosts();
    explicit cChapterCartridgeTest(const std::map<int, std::string>& traced = AllTracedPosts()) : m_traced(traced) {}

    void SetUp() override;
    void TearDown() override;

    // Registered under the cartridge id and activated as the main menu does, for a first play or a
    // later visit.
    void StartChapter(const ChapterDesc& desc, bool firstPlay, int cartridgeId);

    // The scene registered and active under the id (the chapter's stub), or null.
    cStubScene* Current(int id) const;
    std::map<int, int> Unloads() const;
    // The trace from its first entry equal to `from` on.
    std::vector<std::string> TraceFrom(const std::string& from) const;
    // Puts the player in a scene without the chapter's own switch (a test's shortcut).
    ::testing::AssertionResult Jump(int from, int to);
    // Frames until the story's index reaches the step.
    ::testing::AssertionResult RunToStep(int index, int maxFrames = 3000);
    // A story component's alpha, -1 when there is none.
    float StoryAlpha(int component) const;

    std::vector<std::string>& trace = ChapterTrace();
    std::unique_ptr<cStubChapter> chapter;

private:
    const std::map<int, std::string>& m_traced;
    float m_savedHold = 0.0f;
};

}  // namespace twtest
