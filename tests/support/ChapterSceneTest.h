#pragma once
// What every chapter's scene tests share: a harness that knows the scene's menu and record, looks at
// its components, and for the hidden-object scenes finds objects the way a player's click does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/play/SceneIds.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/profiles/cGameProgress.h"
#include "platform/win32.h"
#include "support/cSceneHarness.h"

namespace twtest {

class cChapterSceneTest : public cSceneHarness {
protected:
    // A scene that keeps no record (the cabin hub) gives no game and never asks for Rec().
    cChapterSceneTest(int chapter, int menu, int game = -1) : m_chapter(chapter), m_menu(menu), m_game(game) {}

    cGameProgress& Rec() {
        EXPECT_GE(m_game, 0) << "this scene keeps no record";
        return Record(m_chapter, m_game);
    }
    iGUIComponent* Part(int id) const { return Component(m_menu, id); }
    bool Shown(int id) const { return Part(id) && Part(id)->IsVisible(); }
    bool Enabled(int id) const { return Part(id) && Part(id)->IsEnabled(); }
    // An emitter that is spawning.
    bool Running(int id) const {
        const auto* emitter = dynamic_cast<const iParticleEmitter*>(Part(id));
        return emitter && emitter->IsActive();
    }
    static bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    static std::vector<int> Sorted(std::span<const int> ids) {
        std::vector<int> sorted(ids.begin(), ids.end());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    void LeftClickAt(const D3DXVECTOR2& world) {
        PointAtWorld(world);
        Button(WM_LBUTTONDOWN, WM_LBUTTONUP);
    }

private:
    int m_chapter;
    int m_menu;
    int m_game;
};

// A hidden-object scene: `objectClick` is the event its objects post when clicked.
class cChapterObjectSceneTest : public cChapterSceneTest {
protected:
    cChapterObjectSceneTest(int chapter, int menu, int game, int objectClick)
        : cChapterSceneTest(chapter, menu, game), m_objectClick(objectClick) {}

    virtual cHiddenObjectManager& Manager() = 0;

    // The ids of the objects to find, each once, sorted.
    std::vector<int> IdsToFind() {
        std::vector<int> ids;
        for (cHiddenObject* o : Manager().GetToFindList()) ids.push_back(o->GetParentId());
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    }
    // The object's own click, then its flight to the panel.
    ::testing::AssertionResult FindObject(cHiddenObject* object) {
        const int done = Count(EV_OBJECT_FOUND_DONE);
        g_eventQueue.PostEvent(m_objectClick, object->GetComponent(), -1);
        for (int i = 0; i < 400 && Count(EV_OBJECT_FOUND_DONE) == done; ++i) Frame();
        if (Count(EV_OBJECT_FOUND_DONE) == done) return ::testing::AssertionFailure() << "no arrival";
        Frames(3);
        return ::testing::AssertionSuccess();
    }
    // Up to n objects, in the list's order; fewer if the list runs out.
    ::testing::AssertionResult FindMany(int n) {
        for (int i = 0; i < n && Manager().CountToFind() > 0; ++i) {
            ::testing::AssertionResult r = FindObject(Manager().GetToFind(0));
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult FindAll() { return FindMany(64); }

private:
    int m_objectClick;
};

}  // namespace twtest
