// The GUI manager: registry, shown stack, routing through pass-through and always-listen menus,
// input bounds, layouts, factories, the update order, and menus and animators deleted by the
// handlers they call.
#include "GuiTest.h"
#include "engine/core/cInterpolator.h"
#include "engine/core/cTimedEvent.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cText.h"

using namespace guitest;

namespace {

// Fixture with helpers that build click-routing menus and read the shown stack.
class Manager : public GuiTest {
protected:
    // Key code bound on every ClickMenu hotspot, so key routing can be checked against the same
    // events as clicks.
    static constexpr int kRouteKey = 65;

    // A menu with one full-screen hotspot whose click posts clickEvent.
    cGUIMenu* ClickMenu(int id, int clickEvent) {
        cGUIMenu* menu = Menu(id);
        cHotspot* h = gui->AddHotspot(id);
        // Top-left (-1, 1) with size 2 x 2 covers the whole -1..1 square on both axes.
        h->Init(1, 1, {-1.0f, 1.0f}, {2.0f, 2.0f});
        h->SetClickEvent(clickEvent);
        h->BindKey(kRouteKey, clickEvent);
        return menu;
    }
    // Shown menu ids from bottom to top; the last element is the top menu.
    std::vector<int> Stack() {
        std::vector<int> ids;
        for (int i = 0; i < gui->GetShownCount(); ++i) ids.push_back(gui->GetShownAt(i)->GetId());
        return ids;
    }
};

// Adding an existing id returns the existing menu and reports a single error under cGUIManager
// with code 142.
TEST_F(Manager, AddMenuTwiceReturnsTheSameMenuAndReportsOnce) {
    cGUIMenu* first = Menu(5);
    cGUIMenu* second = Menu(5);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Errors("cGUIManager", 142), 1);
    EXPECT_EQ(gui->GetMenu(5), first);
    EXPECT_EQ(gui->GetMenu(6), nullptr);
}

struct RouteCase {
    const char* name;
    std::vector<bool> passThrough;   // bottom to top
    std::vector<bool> alwaysListen;
    std::vector<int> expected;       // click events, in delivery order
};

// Delivery starts at the top and moves down through pass-through menus until a blocking menu is
// reached. Always-listen menus below that point are served afterwards from the bottom up. For
// example, with listeners at indices 0 and 1 under a blocking top, the order is 3, 1, 2.
TEST_F(Manager, RoutingTable) {
    const RouteCase cases[] = {
        {"top blocks", {false, false}, {false, false}, {2}},
        {"top passes", {false, true}, {false, false}, {2, 1}},
        {"lower always listens", {false, false}, {true, false}, {2, 1}},
        {"bottom first among listeners", {false, false, false}, {true, true, false}, {3, 1, 2}},
        {"passes then blocks", {false, false, true}, {true, false, false}, {3, 2, 1}},
        {"all pass", {true, true, true}, {false, false, false}, {3, 2, 1}},
    };
    for (const RouteCase& rc : cases) {
        const int base = 700;
        // Menu 700+i sits at stack index i and posts event i+1, so the event ids show the delivery
        // order.
        for (size_t i = 0; i < rc.passThrough.size(); ++i) {
            ClickMenu(base + static_cast<int>(i), static_cast<int>(i) + 1);
            gui->ShowMenu(base + static_cast<int>(i), rc.alwaysListen[i], rc.passThrough[i]);
        }
        g_recorded.clear();
        gui->OnMouseReleased(0.0f, 0.0f);
        EXPECT_EQ(Ids(), rc.expected) << rc.name;
        // Keys travel down the stack the same way.
        g_recorded.clear();
        gui->OnKey(kRouteKey);
        EXPECT_EQ(Ids(), rc.expected) << rc.name << " (key)";
        // The menus are hidden and deleted so the next case starts with an empty stack and can
        // reuse ids 700 and up without the duplicate-add error.
        gui->HideAllMenus();
        for (size_t i = 0; i < rc.passThrough.size(); ++i) gui->DeleteMenu(base + static_cast<int>(i));
    }
}

// Clicks exactly on the left edge (x = -1) or the top edge (y = 1) are ignored, while -0.99 hits.
// A bounds box with every edge at -1 contains no point.
TEST_F(Manager, InputBoundsExcludeTheirEdges) {
    ClickMenu(710, 1);
    gui->ShowMenu(710, false, false);
    gui->OnMouseReleased(-1.0f, 0.0f);
    gui->OnMouseReleased(0.0f, 1.0f);
    EXPECT_TRUE(g_recorded.empty());
    gui->OnMouseReleased(-0.99f, 0.0f);
    EXPECT_EQ(Count(1), 1);
    gui->SetInputBounds(-1.0f, -1.0f, -1.0f, -1.0f);  // blocks every point
    gui->OnMouseReleased(0.0f, 0.0f);
    EXPECT_EQ(Count(1), 1);
    // Keys do not look at the bounds.
    gui->GetMenu(710)->GetComponent(1)->BindKey(27, 2);
    gui->OnKey(27);
    EXPECT_EQ(Count(2), 1);
}

// A blocking top menu stops the click from reaching the lower menu both when the top is disabled
// and when the point falls outside the top's own bounds.
TEST_F(Manager, BlockingMenuCountsEvenWhenItTakesNothing) {
    ClickMenu(720, 1);
    cGUIMenu* top = ClickMenu(721, 2);
    gui->ShowMenu(720, false, false);
    gui->ShowMenu(721, false, false);
    top->SetEnabled(false);
    gui->OnMouseReleased(0.0f, 0.0f);
    EXPECT_TRUE(g_recorded.empty());
    top->SetEnabled(true);
    top->SetBounds(0.5f, 1.0f, 1.0f, -1.0f);
    gui->OnMouseReleased(0.0f, 0.0f);
    EXPECT_TRUE(g_recorded.empty());
}

// With nothing shown, input is dropped, but Frame still finishes the zero-length fade (event 31)
// before the delayed event (32, due after 0.001 s).
TEST_F(Manager, EmptyStackTakesNoInputButTheUpdateStillRuns) {
    cImage image;
    image.GetAnimator()->FadeAlpha(1.0f, 0.0f, 0.0f, 31, 0, 0.0f);
    g_eventQueue.PostEvent(32, nullptr, -1, 0.001f);
    gui->OnMouseReleased(0.0f, 0.0f);
    gui->OnKey(13);
    Frame(0.01);
    EXPECT_EQ(Ids(), (std::vector<int>{31, 32}));
}

// Showing a menu that is already shown keeps its place and its flags. BringMenuToFront moves it to
// the top with its flags unchanged, and an unknown id leaves the stack as it was.
TEST_F(Manager, ShowMenuTwiceNeitherMovesNorChangesFlags) {
    Menu(730);
    Menu(731);
    gui->ShowMenu(730, true, true);
    gui->ShowMenu(731, false, false);
    gui->ShowMenu(730, false, false);
    EXPECT_EQ(Stack(), (std::vector<int>{730, 731}));
    EXPECT_TRUE(gui->IsAlwaysListen(730));
    EXPECT_TRUE(gui->IsPassThrough(730));
    gui->BringMenuToFront(730);
    EXPECT_EQ(Stack(), (std::vector<int>{731, 730}));
    EXPECT_TRUE(gui->IsAlwaysListen(730));
    EXPECT_TRUE(gui->IsPassThrough(730));
    EXPECT_EQ(gui->GetTopMenu()->GetId(), 730);
    gui->ShowMenu(9999, false, false);  // no such menu
    EXPECT_EQ(gui->GetShownCount(), 2);
}

// ShowMenuBelow does nothing on an empty stack. It falls back to the top when the target is not
// shown and ignores a menu that is already shown.
TEST_F(Manager, ShowMenuBelowAndItsFallbacks) {
    Menu(740);
    Menu(741);
    Menu(742);
    gui->ShowMenuBelow(740, 741, false, false);
    EXPECT_EQ(gui->GetShownCount(), 0);  // empty stack: nothing
    gui->ShowMenu(741, false, false);
    gui->ShowMenuBelow(740, 741, true, false);
    EXPECT_EQ(Stack(), (std::vector<int>{740, 741}));
    EXPECT_TRUE(gui->IsAlwaysListen(740));
    gui->ShowMenuBelow(742, 9999, false, true);  // target not shown: on top
    EXPECT_EQ(Stack(), (std::vector<int>{740, 741, 742}));
    EXPECT_TRUE(gui->IsPassThrough(742));
    gui->ShowMenuBelow(742, 740, false, false);  // already shown: nothing
    EXPECT_EQ(Stack(), (std::vector<int>{740, 741, 742}));
    gui->HideMenu(741);
    EXPECT_EQ(Stack(), (std::vector<int>{740, 742}));
    EXPECT_FALSE(gui->IsMenuShown(741));
    gui->HideAllMenus();
    EXPECT_EQ(gui->GetTopMenu(), nullptr);
    // HideAllMenus empties the stack but keeps ids in the always-listen set.
    EXPECT_TRUE(gui->IsAlwaysListen(740));  // the sets keep their ids
}

// A menu counts as active when it is the top menu or when only pass-through menus lie above it, so
// the blocking menu 752 makes 750 inactive.
TEST_F(Manager, IsMenuActiveLooksThroughPassThroughMenusOnly) {
    Menu(750);
    Menu(751);
    Menu(752);
    EXPECT_FALSE(gui->IsMenuActive(750));
    gui->ShowMenu(750, false, false);
    gui->ShowMenu(751, false, true);
    EXPECT_TRUE(gui->IsMenuActive(750));
    EXPECT_TRUE(gui->IsMenuActive(751));
    gui->ShowMenu(752, false, false);
    EXPECT_FALSE(gui->IsMenuActive(750));
    EXPECT_TRUE(gui->IsMenuActive(752));
}

// A second save under the same key replaces the first, and a restore brings back the saved flags
// over later changes. A false second argument keeps the layout for reuse; true restores it once
// and then erases it, so the next restore and any unknown key return false.
TEST_F(Manager, LayoutsReplaceRestoreAndErase) {
    Menu(760);
    Menu(761);
    gui->ShowMenu(760, false, false);
    gui->SaveLayout(104008);
    gui->ShowMenu(761, true, true);
    gui->SaveLayout(104008);  // the newer copy replaces the older
    gui->HideAllMenus();
    gui->SetPassThrough(761, false);
    EXPECT_TRUE(gui->RestoreLayout(104008, false));
    EXPECT_EQ(Stack(), (std::vector<int>{760, 761}));
    EXPECT_TRUE(gui->IsPassThrough(761));
    gui->HideAllMenus();
    EXPECT_TRUE(gui->RestoreLayout(104008, false));
    EXPECT_EQ(Stack(), (std::vector<int>{760, 761}));
    EXPECT_TRUE(gui->RestoreLayout(104008, true));
    EXPECT_FALSE(gui->RestoreLayout(104008, true));
    EXPECT_FALSE(gui->RestoreLayout(500006, false));
}

// The saved layout still names 770, but the restore skips the deleted menu.
TEST_F(Manager, DeletedMenuIsLeftOutOfARestoredLayout) {
    Menu(770);
    Menu(771);
    gui->ShowMenu(770, false, false);
    gui->ShowMenu(771, false, false);
    gui->SaveLayout(1);
    gui->DeleteMenu(770);
    gui->HideAllMenus();
    gui->RestoreLayout(1, true);
    EXPECT_EQ(Stack(), std::vector<int>{771});
}

// Deleting a menu removes it from the registry, the stack and both flag sets. Repeating the delete
// or hiding the missing id raises no expectation.
TEST_F(Manager, DeleteMenuLeavesStackSetsAndRegistry) {
    Menu(780);
    gui->ShowMenu(780, true, true);
    gui->DeleteMenu(780);
    EXPECT_EQ(gui->GetMenu(780), nullptr);
    EXPECT_FALSE(gui->IsMenuShown(780));
    EXPECT_FALSE(gui->IsAlwaysListen(780));
    EXPECT_FALSE(gui->IsPassThrough(780));
    gui->DeleteMenu(780);  // nothing left to delete
    gui->HideMenu(780);
}

// Each factory appends to the menu, so the button lands at index 1 after the image. A missing menu
// or a factory returning null yields null and leaves the last-created pointer alone. Six more
// factories bring the count from 3 to 9.
TEST_F(Manager, FactoriesAppendAndRememberTheLastCreated) {
    cGUIMenu* menu = Menu(790);
    cImage* image = gui->AddImage(790);
    EXPECT_EQ(gui->GetLastCreated(), image);
    cButton* button = gui->AddButton(790);
    EXPECT_EQ(menu->GetComponentAt(1), button);
    EXPECT_EQ(gui->AddText(9999), nullptr);
    EXPECT_EQ(gui->GetLastCreated(), button);
    EXPECT_EQ(gui->AddComponent(790, [] () -> iGUIComponent* { return nullptr; }), nullptr);
    EXPECT_EQ(gui->GetLastCreated(), button);
    iGUIComponent* emitter = gui->AddComponent(790, cParticleEmitter::Create);
    EXPECT_EQ(gui->GetLastCreated(), emitter);
    EXPECT_EQ(menu->GetComponentCount(), 3);
    EXPECT_NE(gui->AddFrameAnimation(790), nullptr);
    EXPECT_NE(gui->AddSheetAnimation(790), nullptr);
    EXPECT_NE(gui->AddHotspot(790), nullptr);
    EXPECT_NE(gui->AddCheckbox(790), nullptr);
    EXPECT_NE(gui->AddEditbox(790), nullptr);
    EXPECT_NE(gui->AddSlider(790), nullptr);
    EXPECT_EQ(menu->GetComponentCount(), 9);
    // A deleted menu takes its last created component with it.
    gui->DeleteMenu(790);
    EXPECT_EQ(gui->GetLastCreated(), nullptr);
}

// One Frame runs its work in this order: animators, events posted for the next update,
// interpolators, timed events, and then the updates of shown menu components. Each stage posts the
// next id, so the recorded ids come out in that order.
TEST_F(Manager, UpdateOrderAnimatorsDelayedInterpolatorsTimedEventsMenus) {
    struct Probe : public cHotspot {
        void Update() override { g_eventQueue.PostEvent(5, this, -1, 0.0f); }
    };
    cGUIMenu* menu = Menu(800);
    menu->AddComponent(new Probe());
    gui->ShowMenu(800, false, false);
    cImage image;
    image.GetAnimator()->FadeAlpha(1.0f, 0.0f, 0.0f, 1, 0, 0.0f);
    g_eventQueue.PostEventNextUpdate(2, nullptr, -1);
    cInterpolator interpolator;
    interpolator.Start({0, 0}, {1, 1}, 0.0f, 0, 3);
    cTimedEvent timed;
    timed.Start(0.0f, 1.0f, -1, nullptr, -1, 4);
    Frame(0.01);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Manager, InstanceIsGoneForGoodAfterDestroy) {
    // The destroyed flag is per process: check it in a child so the other tests keep a manager.
    EXPECT_EXIT(
        {
            cGUIManager::Instance()->AddMenu(1);
            cImage* image = cGUIManager::Instance()->AddImage(1);
            image->GetAnimator()->FadeAlpha(1.0f, 0.0f, 5.0f, 3, 0, 0.0f);
            cGUIManager::DestroyInstance();
            bool ok = cGUIManager::Instance() == nullptr && cGUIManager::IsDestroyed();
            // Animators made afterwards leave the manager alone.
            cImage late;
            late.GetAnimator()->FadeAlpha(1.0f, 0.0f, 1.0f, 3, 0, 0.0f);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------------------------
// Handlers that delete what is being walked (run under AddressSanitizer in the sanitizer build).

TEST_F(Manager, HandlerDeletesTheMenuBeingRouted) {
    // The top menu is pass-through with hotspots 0 to 2 posting events 20 to 22, and the lower
    // menu always listens.
    cGUIMenu* lower = ClickMenu(810, 1);
    cGUIMenu* top = Menu(811);
    for (int i = 0; i < 3; ++i) {
        cHotspot* h = gui->AddHotspot(811);
        h->Init(1, i, {-1.0f, 1.0f}, {2.0f, 2.0f});
        h->SetClickEvent(20 + i);
    }
    (void)lower;
    (void)top;
    gui->ShowMenu(810, true, false);
    gui->ShowMenu(811, false, true);
    // Runs for each recorded event; deleting menu 811 on event 20 cuts off events 21 and 22.
    g_onEvent = [&](int id, void*, int) {
        if (id == 20) gui->DeleteMenu(811);
    };
    gui->OnMouseReleased(0.0f, 0.0f);
    // The visit of the deleted menu stops; its pass-through part stands for this call.
    EXPECT_EQ(Ids(), (std::vector<int>{20, 1}));
    EXPECT_EQ(gui->GetMenu(811), nullptr);
    // No deletion is left waiting once the routing call returns.
    EXPECT_EQ(gui->GetPendingDeleteCount(), 0);
}

// The pass-through top posts 2, and its handler deletes the blocking menu below before that menu
// is served, so event 1 never arrives.
TEST_F(Manager, HandlerDeletesAnotherMenuStillToBeServed) {
    ClickMenu(820, 1);
    ClickMenu(821, 2);
    gui->ShowMenu(820, false, false);
    gui->ShowMenu(821, false, true);
    g_onEvent = [&](int id, void*, int) {
        if (id == 2) gui->DeleteMenu(820);
    };
    gui->OnMouseReleased(0.0f, 0.0f);
    EXPECT_EQ(Ids(), std::vector<int>{2});
}

TEST_F(Manager, HandlerDeletesMenusDuringTheUpdate) {
    // An animator's finish event deletes the menu of a component whose animator runs later in the
    // same pass, and the menu of the component being animated.
    cGUIMenu* a = Menu(830);
    Menu(831);
    cImage* first = gui->AddImage(830);
    cImage* second = gui->AddImage(831);
    cImage* third = gui->AddImage(830);
    (void)a;
    first->GetAnimator()->FadeAlpha(1.0f, 0.0f, 0.0f, 40, 0, 0.0f);
    second->GetAnimator()->FadeAlpha(1.0f, 0.0f, 5.0f, 41, 0, 0.0f);
    third->GetAnimator()->FadeAlpha(1.0f, 0.0f, 0.0f, 42, 0, 0.0f);
    gui->ShowMenu(830, false, false);
    gui->ShowMenu(831, false, false);
    // Event 40 deletes menu 831, whose animator would run later in the pass, and menu 830, which
    // owns the current and the third animator. Events 41 and 42 therefore never arrive, and the
    // second Frame adds nothing.
    g_onEvent = [&](int id, void*, int) {
        if (id == 40) {
            gui->DeleteMenu(831);
            gui->DeleteMenu(830);
        }
    };
    Frame(0.01);
    EXPECT_EQ(Ids(), std::vector<int>{40});
    EXPECT_EQ(gui->GetMenu(830), nullptr);
    EXPECT_EQ(gui->GetPendingDeleteCount(), 0);
    Frame(0.01);
    EXPECT_EQ(Ids(), std::vector<int>{40});
}

// The probe's Update deletes its own menu in the middle of that menu's component pass. One menu
// stays shown, and the render that follows walks only what remains.
TEST_F(Manager, MenuDeletedDuringItsOwnUpdateAndDuringRender) {
    struct SelfDeleting : public cHotspot {
        int menuId = 0;
        void Update() override { cGUIManager::Instance()->DeleteMenu(menuId); }
    };
    Menu(840);
    SelfDeleting* s = new SelfDeleting();
    s->menuId = 840;
    gui->GetMenu(840)->AddComponent(s);
    gui->AddImage(840);
    Menu(841);
    gui->ShowMenu(840, false, false);
    gui->ShowMenu(841, false, false);
    Frame(0.01);
    EXPECT_EQ(gui->GetMenu(840), nullptr);
    EXPECT_EQ(gui->GetShownCount(), 1);
    gui->RenderMenus();
}

TEST_F(Manager, MenuDeletedFromADirectAnimatorStep) {
    // Game code calls a step right after a start; a duration of 0 ends it at once, and its handler
    // deletes the menu that owns the animator.
    Menu(850);
    cImage* image = gui->AddImage(850);
    g_onEvent = [&](int id, void*, int) {
        if (id == 60) gui->DeleteMenu(850);
    };
    cGUIAnimator* animator = image->GetAnimator();
    animator->FadeAlpha(1.0f, 0.0f, 0.0f, 60, 0, 0.0f);
    // The zero-length fade ends within this direct call, outside any manager pass, and the
    // handler's deletion is complete by the time the call returns.
    animator->UpdateFade();
    EXPECT_EQ(gui->GetMenu(850), nullptr);
    EXPECT_EQ(gui->GetPendingDeleteCount(), 0);
}

// Deleting menu 861 while its 5 s fade is still running inside the pass reports error 1074 once,
// and event 71 is no longer pending.
TEST_F(Manager, UnregisteringARunningAnimatorDuringThePassIsReported) {
    Menu(860);
    Menu(861);
    cImage* first = gui->AddImage(860);
    cImage* running = gui->AddImage(861);
    first->GetAnimator()->FadeAlpha(1.0f, 0.0f, 0.0f, 70, 0, 0.0f);
    running->GetAnimator()->FadeAlpha(1.0f, 0.0f, 5.0f, 71, 0, 0.0f);
    g_onEvent = [&](int id, void*, int) {
        if (id == 70) gui->DeleteMenu(861);
    };
    Frame(0.01);
    EXPECT_EQ(Errors("cGUIManager", 1074), 1);
    EXPECT_FALSE(gui->IsEventPending(71));
}

// A running fade's finish event and a delayed queue event both count as pending, but the unroll's
// event does not. StopAll removes the fade's event from the pending check.
TEST_F(Manager, IsEventPendingSeesAnimatorsAndDelayedEvents) {
    cImage image;
    cGUIAnimator* animator = image.GetAnimator();
    animator->FadeAlpha(1.0f, 0.0f, 1.0f, 90, 0, 0.0f);
    animator->Unroll(0.0f, 1.0f, 1.0f, 91, 0);
    EXPECT_TRUE(gui->IsEventPending(90));
    EXPECT_FALSE(gui->IsEventPending(91));  // the unroll does not count
    g_eventQueue.PostEvent(92, nullptr, -1, 1.0f);
    EXPECT_TRUE(gui->IsEventPending(92));
    animator->StopAll();
    EXPECT_FALSE(gui->IsEventPending(90));
}

}  // namespace
