/*
 * The checks shared by the leave tests. LeaveKitUndone gives the scene's kit housekeeping to undo,
 * LeaveAsASwitchDoes leaves, and ExpectNothingLeft runs 60 s of frames and compares the recorded
 * events, the menus, the zoom, the HUD panel and the unloaded sounds with what they should be.
 * LeaveAsASwitchDoes must run while the scene's menus still exist: it keeps their components'
 * animators in m_sceneAnimators, and ExpectNothingLeft compares each later event's data with them.
 * ExpectItLeavesNothing runs the four steps in that order. The find helpers drive the
 * hidden-object manager by posting clicks and running frames.
 */
#include "support/SceneLeavesNothing.h"

#include <algorithm>
#include <climits>

#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/iCartridge.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/hud/HudIds.h"
#include "game/play/CursorIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/play/cMenuBuilder.h"
#include "game/play/cSceneKit.h"
#include "game/profiles/cGameProgress.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"

namespace twtest {
namespace {

// One hotspot at the screen origin, sized to the screen. A click anywhere on it posts
// EV_BOUNDS_PROBE.
constexpr menutables::ComponentSpec kBoundsProbe[] = {
    {.id = 0, .kind = menutables::KIND_HOTSPOT, .click = EV_BOUNDS_PROBE, .place = menutables::PLACE_SCREEN_ORIGIN,
     .sizeMode = menutables::SIZE_SCREEN},
};

}  // namespace

const int kAfterLeaveEvents[5] = {EV_HUD_TICK, EV_GUI_HIDE_WHEN_DONE, EV_USED_ITEM_GONE, EV_BONUS_HINT_FADE,
                                   EV_CURSOR_FADE_IN};

// The counts are taken first, so each check below compares with the state just before the two
// calls.
void cSceneLeaveTest::ExpectUnregisterHarmless(iCartridge& scene) {
    const int menus = gui->GetMenuCount();
    const size_t recorded = g_recorded.size();
    const int errors = CountErrorReports(LogLines());
    // The zoom is set beforehand so that IsZoomOff below fails if the scene resets a zoom that is
    // not its own.
    gui->GetSpriteRenderEngine()->SetZoom(0, 100, 1.5f, D3DXVECTOR2(0.1f, 0.1f));
    // The second call meets a scene that is already unregistered.
    scene.Unregister();
    scene.Unregister();
    EXPECT_EQ(gui->GetMenuCount(), menus);
    EXPECT_EQ(g_recorded.size(), recorded);
    EXPECT_FALSE(gui->GetSpriteRenderEngine()->IsZoomOff());
    EXPECT_EQ(CountErrorReports(LogLines()), errors);
}

void cSceneLeaveTest::AddBoundsProbe() {
    // Added before the scene enters, so the menu count a test takes afterwards includes it.
    gui->AddMenu(MENU_BOUNDS_PROBE);
    cMenuBuilder::BuildTable(MENU_BOUNDS_PROBE, kBoundsProbe);
}

void cSceneLeaveTest::LeaveKitUndone(cSceneKit& kit) {
    // Posted with a delay of 5.0 so that it is still pending when the scene leaves.
    kit.PostSelf(EV_OWN_PROBE, nullptr, -1, 5.0f);
    kit.BlockInput();
    kit.DisableHudPanel();
    gui->GetSpriteRenderEngine()->SetZoom(0, 100, 1.5f, D3DXVECTOR2(0.1f, 0.1f));
    // Asserted so that the later checks prove something: each piece of housekeeping really is in
    // place before the leave.
    ASSERT_TRUE(kit.IsInputBlocked());
    ASSERT_TRUE(g_eventQueue.IsDelayedEventPending(EV_OWN_PROBE));
}

void cSceneLeaveTest::LeaveAsASwitchDoes(std::span<const int> menus) {
    // Cleared so that a second leave in the same test only checks the animators noted for it.
    m_sceneAnimators.clear();
    for (int id : menus) {
        cGUIMenu* menu = gui->GetMenu(id);
        if (!menu) continue;
        for (int n = 0; n < menu->GetComponentCount(); ++n) {
            const iGUIComponent* c = menu->GetComponentAt(n);
            if (c && c->GetExistingAnimator()) m_sceneAnimators.push_back(c->GetExistingAnimator());
        }
    }
    // Unregistering the scene comes first and deactivating the HUD second, the same order a switch
    // uses.
    Leave();
    g_cartridgeManager.DeactivateCartridge(CART_UI);
}

void cSceneLeaveTest::ExpectNothingLeft(int menusBefore, std::span<const int> menus, std::span<const int> sounds) {
    // Only events recorded from here on are checked. Earlier ones belong to the time before the
    // leave.
    const size_t from = g_recorded.size();
    Frames(6000);
    size_t ticks = 0;
    for (size_t i = from; i < g_recorded.size(); ++i) {
        const RecordedEvent& e = g_recorded[i];
        ticks += e.id == EV_HUD_TICK;
        EXPECT_NE(std::find(std::begin(kAfterLeaveEvents), std::end(kAfterLeaveEvents), e.id), std::end(kAfterLeaveEvents))
            << "arrived after the scene left: " << e.id;
        // An event whose data is one of the noted animator pointers came from the scene's
        // components after they were gone.
        EXPECT_EQ(std::find(m_sceneAnimators.begin(), m_sceneAnimators.end(), e.data), m_sceneAnimators.end())
            << "from an animator of the scene: " << e.id;
    }
    // 6000 frames make the 60 s. One tick fewer than the 60 seconds is accepted.
    EXPECT_GE(ticks, 59u);
    for (int menu : menus) EXPECT_EQ(gui->GetMenu(menu), nullptr) << "menu left: " << menu;
    EXPECT_EQ(gui->GetMenuCount(), menusBefore);
    EXPECT_EQ(gui->GetPendingDeleteCount(), 0);
    EXPECT_TRUE(gui->GetSpriteRenderEngine()->IsZoomOff());
    // DisableHudPanel in LeaveKitUndone turned the panel off, so it must be enabled again here.
    cGUIMenu* panel = gui->GetMenu(MENU_HUD_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsEnabled());
    for (int sound : sounds) EXPECT_GE(spy->Count(cSoundEngine::CALL_UNLOAD, sound), 1) << "not unloaded: " << sound;

    // Every other menu is hidden so that only the probe can take the click. One EV_BOUNDS_PROBE
    // shows that the blocked input and the bounds are restored.
    gui->HideAllMenus();
    gui->ShowMenu(MENU_BOUNDS_PROBE, false, false);
    ASSERT_TRUE(Click(MENU_BOUNDS_PROBE, 0));
    EXPECT_EQ(Count(EV_BOUNDS_PROBE), 1);
}

::testing::AssertionResult cSceneLeaveTest::CursorFadedIn() const {
    // Positions are stored one-based, so 0 means "never". Example: out at index 4 and in at index
    // 7 give 5 and 8, which is a success. A later out at index 9 gives 10 > 8, which is a failure.
    size_t lastOut = 0;
    size_t lastIn = 0;
    for (size_t i = 0; i < g_recorded.size(); ++i) {
        if (g_recorded[i].id == EV_CURSOR_FADE_OUT) lastOut = i + 1;
        if (g_recorded[i].id == EV_CURSOR_FADE_IN) lastIn = i + 1;
    }
    if (lastOut > lastIn) return ::testing::AssertionFailure() << "the cursor is left faded (event " << lastOut << ")";
    return ::testing::AssertionSuccess();
}

void cSceneLeaveTest::MakeHostile(cGameProgress& record) {
    // Duplicates (10, 10 and 105, 105), negative values, INT_MIN and INT_MAX. The list lengths (8
    // against 2) also differ from those of the matching original lists.
    record.activeItems = {999999, -3, 10, 10, INT_MIN, 105, 105, 7};
    record.originalActiveItems = {INT_MAX, 11};
    record.activeDuplicateItems = {-1, 12};
    record.originalActiveDuplicateItems = {42};
    record.foundHints = {-100, INT_MIN, 5};
    record.genPurpose = {INT_MIN, -1, INT_MAX};
    record.sprogress = INT_MIN;
    record.smemdesc = -1;
}

void cSceneLeaveTest::ExpectItLeavesNothing(cSceneKit& kit, int menusBefore, std::span<const int> menus,
                                            std::span<const int> sounds) {
    // Stops here only if the housekeeping could not be set up. The later steps use EXPECT, so
    // every leftover is reported.
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(kit));
    LeaveAsASwitchDoes(menus);
    ExpectNothingLeft(menusBefore, menus, sounds);
    EXPECT_TRUE(CursorFadedIn());
}

int cSceneLeaveTest::StartFind(cHiddenObjectManager& manager, const std::function<bool(const cHiddenObject&)>& skip) {
    for (cHiddenObject* object : manager.GetToFindList()) {
        if (skip && skip(*object)) continue;
        // The found count is taken per object, so the check below requires exactly one new
        // EV_OBJECT_FOUND from this click.
        const int found = Count(EV_OBJECT_FOUND);
        g_eventQueue.PostEvent(EV_OBJECT_CLICKED, object->GetComponent(), -1);
        Frames(2);
        EXPECT_EQ(Count(EV_OBJECT_FOUND), found + 1) << object->GetId();
        // Returns after the first object that is not skipped. The loop only goes on past skipped
        // ones.
        return object->GetId();
    }
    return -1;
}

void cSceneLeaveTest::FindAll(cHiddenObjectManager& manager) {
    // A failed ASSERT returns from the function, which ends the loop instead of spinning on an
    // object that cannot be started.
    while (manager.CountToFind() > 0) {
        ASSERT_GE(StartFind(manager), 0);
        ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
        Frames(3);
    }
}

void cSceneLeaveTest::ExpectEachObjectOnceWithItsComponent(cHiddenObjectManager& manager) {
    std::vector<int> ids;
    for (cHiddenObject* o : manager.GetToFindList()) {
        ids.push_back(o->GetId());
        EXPECT_NE(o->GetComponent(), nullptr) << o->GetId();
    }
    // After sorting, any repeat sits next to its twin. Example: ids 3, 7, 3 become 3, 3, 7, and
    // adjacent_find stops at the first 3.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an object asked for twice";
}

}  // namespace twtest
