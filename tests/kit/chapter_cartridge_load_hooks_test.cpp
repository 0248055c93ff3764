// The chapter cartridge's Load hooks: what a chapter loads before its story comes after the ambience
// and before the story's music, pictures and menu, on a first play and on a later visit alike; the
// chapter's own Load comes last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/cCartridgeManager.h"
#include "engine/gui/cGUIManager.h"
#include "engine/sound/cSoundEngine.h"
#include "game/play/cChapterCartridge.h"
#include "game/profiles/cPlayerProfile.h"
#include "support/cSceneHarness.h"

namespace {

using namespace twtest;

constexpr int kHookChapter = 1;
constexpr int CART_HOOK_CHAPTER = 909697;
constexpr int EV_HOOK_START = 909670;
constexpr int SOUND_HOOK_AMBIENCE = 300004;
constexpr int SOUND_HOOK_OWN = 5001;

constexpr StoryStep kHookSteps[] = {{5000, STEP_SECONDS, 0.0f}, {5011, STEP_HOLD, 1.0f, true}};
constexpr StoryAction kHookActions[] = {{5011, STORY_END}};
constexpr StoryDesc kHookStory{.steps = kHookSteps, .actions = kHookActions, .finishEvent = EV_HOOK_START};
constexpr ChapterDesc kHookDesc{.chapter = kHookChapter,
                                .ambience = Ids(SOUND_HOOK_AMBIENCE),
                                .story = &kHookStory,
                                .startEvent = EV_HOOK_START};

// Tells when each hook ran and whether the story's menu stood already.
class cHookedChapter : public cChapterCartridge {
public:
    cHookedChapter() : cChapterCartridge(kHookDesc) {}
    std::vector<std::string> calls;

protected:
    void LoadBeforeStory() override {
        cSoundEngine::Instance()->LoadSound(SOUND_HOOK_OWN, false, false);
        calls.push_back(StoryShown("before story"));
    }
    void LoadChapter() override { calls.push_back(StoryShown("chapter")); }

private:
    static std::string StoryShown(const std::string& hook) {
        return hook + (cGUIManager::Instance()->GetMenu(MENU_STORY) ? " (story built)" : "");
    }
};

class ChapterLoadHooksTest : public cSceneHarness, public ::testing::WithParamInterface<bool> {};

TEST_P(ChapterLoadHooksTest, WhatComesBeforeTheStoryLoadsAfterTheAmbienceAndTheChaptersOwnLoadLast) {
    const bool firstPlay = GetParam();
    profile->currentChapter = kHookChapter;
    profile->GetChapterFirstPlay(kHookChapter) = firstPlay ? 1 : 0;
    spy->Clear();
    cHookedChapter chapter;
    chapter.Register(CART_HOOK_CHAPTER);
    std::vector<int> loads = {SOUND_HOOK_AMBIENCE, SOUND_HOOK_OWN};
    if (firstPlay) loads.push_back(SOUND_STORY_MUSIC);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_LOAD), loads);
    EXPECT_EQ(chapter.calls, (std::vector<std::string>{"before story", firstPlay ? "chapter (story built)" : "chapter"}));
    chapter.Unregister();
    EXPECT_EQ(chapter.calls.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(FirstPlayAndLaterVisit, ChapterLoadHooksTest, ::testing::Bool());

}  // namespace
