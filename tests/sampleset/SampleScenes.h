#pragma once
// Every scene of a chapter entered in turn on the sample data set, as the chapter's own switches
// enter them: a returning player who has finished the chapters before starts the chapter from the
// book, then each scene is entered by the chapter's enter half (every other scene let go first) and
// looked at once it has settled.
#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/framework/cCartridgeManager.h"
#include "game/frontend/chapterTable.h"
#include "game/play/cChapterCartridge.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/cHubScene.h"
#include "game/play/cPuzzleScene.h"
#include "playthrough/ChapterPlayThrough.h"

namespace sampleset {

// The scene's table, whichever kind of scene it is.
inline const cSceneDesc* DescOf(iCartridge* scene) {
    if (auto* s = dynamic_cast<cHiddenObjectScene*>(scene)) return &s->GetDesc();
    if (auto* s = dynamic_cast<cHubScene*>(scene)) return &s->GetDesc();
    if (auto* s = dynamic_cast<cPuzzleScene*>(scene)) return &s->GetDesc();
    return nullptr;
}

// "cChapter1Game1" for the scene's class.
inline std::string ClassName(const iCartridge* scene) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(*scene).name();
    std::free(name);
    return text;
}

class ChapterScenes : public playthrough::ChapterPlayThrough, public ::testing::WithParamInterface<int> {
protected:
    ChapterScenes() : ChapterPlayThrough(GetParam(), ChapterTable()[static_cast<size_t>(GetParam())].cartridgeId) {}

    // The chapter started from the book by a player who finished the chapters before it.
    ::testing::AssertionResult StartTheChapter() {
        WriteChapterPlayer({}, {}, true, false, {});
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "the player was not written";
        if (auto r = ReturningPlayerPlays(); !r) return r;
        return WaitForEvent(EV_LEVEL_ENTERED, 1500, 0);
    }

    // Each scene of the chapter entered and settled in turn, then handed to `look`.
    ::testing::AssertionResult VisitEveryScene(const std::function<void(iCartridge& scene, const cSceneDesc& desc)>& look) {
        cChapterCartridge* chapter = Chapter();
        if (!chapter) return ::testing::AssertionFailure() << "no chapter";
        const ChapterDesc& desc = chapter->GetDesc();
        for (int target : desc.scenes) {
            SwitchRow row;
            for (const SwitchRow& s : desc.switches)
                if (s.target == target) row = s;
            row.target = target;
            row.unregisterBefore = desc.scenes;
            row.unregisterAfterHide = IdList{};
            const int from = static_cast<int>(twtest::g_recorded.size());
            EnterScene(row, m_chapterIndex, &FindScene, chapter, nullptr);
            iCartridge* scene = chapter->FindScene(target);
            if (!scene) return ::testing::AssertionFailure() << "no scene " << target;
            m_scene = target;
            if (auto r = WaitForEvent(EV_LEVEL_ENTERED, 600, from); !r) return r << " entering " << ClassName(scene);
            if (auto r = Settle(200); !r) return r;
            if (auto r = Ready(); !r) return r;
            const cSceneDesc* sceneDesc = DescOf(scene);
            if (!sceneDesc) return ::testing::AssertionFailure() << ClassName(scene) << " has no table";
            look(*scene, *sceneDesc);
            if (HasFatalFailure()) return ::testing::AssertionFailure() << "in " << ClassName(scene);
        }
        return ::testing::AssertionSuccess();
    }

private:
    static iCartridge* FindScene(int cartridgeId, void* chapter) {
        return static_cast<cChapterCartridge*>(chapter)->FindScene(cartridgeId);
    }
};

inline std::string ChapterName(const ::testing::TestParamInfo<int>& info) {
    return "Chapter" + std::to_string(info.param + 1);
}

}  // namespace sampleset
