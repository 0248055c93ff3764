// Menus: the visit of the six input kinds, enabling and visibility, bounds, the tag filter,
// reordering, the busy reports and the look-ups.
#include "GuiTest.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"

using namespace guitest;

namespace {

// Adds two helpers to the GuiTest fixture. Spot builds hit targets in a named menu. Order reads
// back the draw order that the reordering tests compare.
class MenuTest : public GuiTest {
protected:
    // A hotspot of the menu covering (x, y) .. (x + 0.2, y - 0.2).
    cHotspot* Spot(int menuId, int id, float x, float y, int clickEvent) {
        // The hotspot is created inside menu menuId, so every later reordering or look-up on that
        // menu sees it.
        cHotspot* h = gui->AddHotspot(menuId);
        // The first argument is the layer that the layer operations select on, and the second is
        // the id that GetComponent, Order and the reorderings match.
        h->Init(1, id, {x, y}, {0.2f, 0.2f});
        h->SetClickEvent(clickEvent);
        return h;
    }
    // Lists the component ids from index 0 upwards. Two components with the same id both appear,
    // which lets the reordering tests tell a move of every match from a move of one.
    std::vector<int> Order(cGUIMenu* menu) {
        std::vector<int> ids;
        for (int i = 0; i < menu->GetComponentCount(); ++i) ids.push_back(menu->GetComponentAt(i)->GetId());
        return ids;
    }
};

// A component whose release has an id, so release posts can be seen.
class ReleasingSpot : public cHotspot {
public:
    // Hotspots with release at -1 add nothing to the recordings, as the tag-filter test's
    // expectations show.
    int release = -1;
    int OnRelease(float, float) override { return release; }
};

// The point (0.15, -0.1) lies inside a (x 0 to 0.2) and inside b (x 0.1 to 0.3). Each hit posts
// its click and then its own release before the next component is visited.
TEST_F(MenuTest, OverlappingClickPostsEveryHitInDrawOrderEachWithItsRelease) {
    cGUIMenu* menu = Menu(600);
    ReleasingSpot* a = new ReleasingSpot();
    a->Init(1, 1, {0, 0}, {0.2f, 0.2f});
    a->SetClickEvent(101);
    a->SetTag(7);
    a->release = 201;
    ReleasingSpot* b = new ReleasingSpot();
    b->Init(1, 2, {0.1f, 0}, {0.2f, 0.2f});
    b->SetClickEvent(102);
    b->release = 202;
    menu->AddComponent(a);
    menu->AddComponent(b);
    menu->OnMouseReleased(0.15f, -0.1f);
    EXPECT_EQ(Ids(), (std::vector<int>{101, 201, 102, 202}));
    // The recorded event carries the component itself and its tag, so a handler can tell which of
    // several hits posted it.
    EXPECT_EQ(g_recorded[0], (RecordedEvent{101, a, 7}));
    g_recorded.clear();
    // Reversing the visit order reverses the whole pairs, not only the clicks.
    menu->SetForwardInputOrder(false);
    menu->OnMouseReleased(0.15f, -0.1f);
    EXPECT_EQ(Ids(), (std::vector<int>{102, 202, 101, 201}));
    // A release away from both still reaches both.
    g_recorded.clear();
    menu->OnMouseReleased(0.9f, 0.9f);
    EXPECT_EQ(Ids(), (std::vector<int>{202, 201}));
}

// A hidden component still posts all its events when enabled. A disabled one posts only its
// release.
TEST_F(MenuTest, HiddenButEnabledTakesInputDisabledOnlyRelease) {
    cGUIMenu* menu = Menu(601);
    ReleasingSpot* s = new ReleasingSpot();
    s->Init(1, 1, {0, 0}, {0.2f, 0.2f});
    s->SetClickEvent(1);
    s->SetHoverEvent(2);
    s->SetPressEvent(3);
    s->SetHoldEvent(4);
    s->BindKey(65, 5);
    s->release = 9;
    menu->AddComponent(s);
    s->SetVisible(false);
    menu->OnMouseMove(0.1f, -0.1f);
    menu->OnMousePressed(0.1f, -0.1f);
    menu->OnMouseHeld(0.1f, -0.1f);
    menu->OnMouseReleased(0.1f, -0.1f);
    menu->OnKey(65);
    // The order is move (hover 2), press 3, hold 4, release (click 1 then release 9), key 5.
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4, 1, 9, 5}));
    g_recorded.clear();
    s->SetVisible(true);
    s->SetEnabled(false);
    menu->OnMouseMove(0.1f, -0.1f);
    menu->OnMousePressed(0.1f, -0.1f);
    menu->OnMouseHeld(0.1f, -0.1f);
    menu->OnMouseReleased(0.1f, -0.1f);
    menu->OnKey(65);
    menu->OnChar('a');
    // Once the component is disabled, the hover, press, hold, click, key and char inputs all post
    // nothing. Only the release id 9 gets through.
    EXPECT_EQ(Ids(), std::vector<int>{9});
}

// The hotspot spans (-0.1, 0.1) to (0.1, -0.1), so of the three releases only the one at (0, 0)
// lies on it. That is why the count is 1.
TEST_F(MenuTest, MenuFlagsAndBoundsGateTheInput) {
    cGUIMenu* menu = Menu(602);
    Spot(602, 1, -0.1f, 0.1f, 50);
    menu->SetBounds(-0.5f, 0.5f, 0.5f, -0.5f);
    menu->OnMouseReleased(0.0f, 0.0f);
    menu->OnMouseReleased(0.5f, 0.0f);    // on the edge
    menu->OnMouseReleased(0.0f, -0.5f);   // on the edge
    EXPECT_EQ(Count(50), 1);
    // A disabled menu and a hidden menu both drop a release that would otherwise hit, so the count
    // stays at 1.
    menu->SetEnabled(false);
    menu->OnMouseReleased(0.0f, 0.0f);
    menu->SetEnabled(true);
    menu->SetVisible(false);
    menu->OnMouseReleased(0.0f, 0.0f);
    EXPECT_EQ(Count(50), 1);
    // Keys ignore the bounds but not the flags.
    menu->SetVisible(true);
    // The spot is found by its id 1. The key is sent with the menu enabled and visible again.
    menu->GetComponent(1)->BindKey(27, 51);
    menu->OnKey(27);
    EXPECT_EQ(Count(51), 1);
}

// The filter is set on cGUIManager rather than on this menu. Press and click reach only components
// with tag 104, while hover and release reach every component.
TEST_F(MenuTest, TagFilterSkipsPressAndClickButNotHoverOrRelease) {
    cGUIMenu* menu = Menu(603);
    ReleasingSpot* tagged = new ReleasingSpot();
    tagged->Init(1, 1, {0, 0}, {0.2f, 0.2f});
    tagged->SetTag(104);
    tagged->SetClickEvent(11);
    tagged->SetPressEvent(12);
    ReleasingSpot* other = new ReleasingSpot();
    other->Init(1, 2, {0, 0}, {0.2f, 0.2f});
    other->SetClickEvent(21);
    other->SetPressEvent(22);
    other->SetHoverEvent(23);
    other->release = 24;
    menu->AddComponent(tagged);
    menu->AddComponent(other);
    cGUIManager::SetInputTagFilter(104);
    menu->OnMousePressed(0.1f, -0.1f);
    menu->OnMouseReleased(0.1f, -0.1f);
    menu->OnMouseMove(0.1f, -0.1f);
    // Press posts 12 but not 22. The release posts click 11 but not 21, then the releases: -1 from
    // the tagged spot adds nothing and 24 comes from the other. The move posts hover 23 from the
    // untagged component.
    EXPECT_EQ(Ids(), (std::vector<int>{12, 11, 24, 23}));
    cGUIManager::ClearInputTagFilter();
    g_recorded.clear();
    menu->OnMouseReleased(0.1f, -0.1f);
    // With the filter cleared, both clicks post, followed by the one release id above zero.
    EXPECT_EQ(Ids(), (std::vector<int>{11, 21, 24}));
}

TEST_F(MenuTest, EventIdsOfZeroOrLessPostNothing) {
    cGUIMenu* menu = Menu(604);
    Spot(604, 1, 0, 0, 0);
    menu->OnMouseReleased(0.1f, -0.1f);
    EXPECT_TRUE(g_recorded.empty());
}

// Matching components move to the end in their relative order. An id with no match leaves the
// order alone, and RestoreOrder returns to insertion order.
TEST_F(MenuTest, BringToFrontMovesEveryMatchKeepingTheirOrder) {
    cGUIMenu* menu = Menu(605);
    cImage* a1 = gui->AddImage(605);
    a1->SetId(1);
    gui->AddImage(605)->SetId(2);
    cImage* a2 = gui->AddImage(605);
    a2->SetId(1);
    gui->AddImage(605)->SetId(3);
    menu->BringToFront(1);
    EXPECT_EQ(Order(menu), (std::vector<int>{2, 3, 1, 1}));
    EXPECT_EQ(menu->GetComponentAt(2), a1);
    EXPECT_EQ(menu->GetComponentAt(3), a2);
    menu->BringToFront(42);
    EXPECT_EQ(Order(menu), (std::vector<int>{2, 3, 1, 1}));
    menu->RestoreOrder();
    EXPECT_EQ(Order(menu), (std::vector<int>{1, 2, 1, 3}));
}

// One row of the table: the insertion order, the id to move, the anchor id, whether to place after
// it, and the order expected.
struct MoveCase {
    std::vector<int> start;
    int id, other;
    bool after;
    std::vector<int> expected;
};

// Every component with the moved id is pulled out and inserted together, beside the first anchor.
// Trace {A, x, B, y, A}: removing both A gives x, B, y, and inserting before B gives x, A, A, B,
// y. If either id is missing, nothing changes.
TEST_F(MenuTest, MoveComponentTable) {
    const int A = 7, B = 8, x = 9, y = 10;
    const MoveCase cases[] = {
        {{B, x, A}, A, B, false, {A, B, x}},
        {{B, x, A}, A, B, true, {B, A, x}},
        {{A, x, B, y, A}, A, B, false, {x, A, A, B, y}},
        {{A, x, B, y, A}, A, B, true, {x, B, A, A, y}},
        {{x, B, B, A}, A, B, false, {x, A, B, B}},
        {{B, x}, A, B, false, {B, x}},      // no A
        {{A, x}, A, B, false, {A, x}},      // no B
    };
    // Each case builds a fresh menu 610, 611 and so on, so the cases do not share components.
    int menuId = 610;
    for (const MoveCase& mc : cases) {
        cGUIMenu* menu = Menu(menuId);
        for (int id : mc.start) gui->AddImage(menuId)->SetId(id);
        menu->MoveComponent(mc.id, mc.other, mc.after);
        EXPECT_EQ(Order(menu), mc.expected) << "case at menu " << menuId;
        // RestoreOrder undoes the move, giving back the insertion order.
        menu->RestoreOrder();
        EXPECT_EQ(Order(menu), mc.start);
        ++menuId;
    }
    cGUIMenu* menu = gui->GetMenu(610);
    // Moving an id relative to itself is counted as one reported error.
    menu->MoveComponent(A, A, false);
    EXPECT_EQ(Errors("cGUIMenu", 854), 1);
}

// Reordering calls made while the menu is visiting its components are reported. Four calls produce
// four distinct reports. The visit still finishes over the order it began with.
TEST_F(MenuTest, ReorderingWhileBusyIsReported) {
    cGUIMenu* menu = Menu(620);
    Spot(620, 1, 0, 0, 70);
    Spot(620, 2, 0, 0, 71);
    Spot(620, 3, 0, 0, 72);
    std::vector<int> orderAfterMove, orderAfterFront;
    // The handler runs while the release visit is under way, that is, while the menu is busy.
    g_onEvent = [&](int id, void*, int) {
        // Only the first hit's event triggers the reordering, so each call is reported once.
        if (id != 70) return;
        menu->MoveComponent(3, 1, false);  // refused
        orderAfterMove = Order(menu);
        menu->BringToFront(1);              // done, but reported
        orderAfterFront = Order(menu);
        menu->RestoreOrder();               // done, but reported
        menu->AddComponent(new cHotspot());  // added, but reported
    };
    menu->OnMouseReleased(0.1f, -0.1f);
    EXPECT_EQ(Errors("cGUIMenu", 848), 1);
    EXPECT_EQ(Errors("cGUIMenu", 753), 1);
    EXPECT_EQ(Errors("cGUIMenu", 815), 1);
    EXPECT_EQ(Errors("cGUIMenu", 35), 1);
    // The refused move leaves {1, 2, 3} as it was, while BringToFront takes effect and gives {2,
    // 3, 1}.
    EXPECT_EQ(orderAfterMove, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(orderAfterFront, (std::vector<int>{2, 3, 1}));
    // The visit goes on over the order it started with; what was added waits for the next one.
    EXPECT_EQ(Ids(), (std::vector<int>{70, 71, 72}));
    // The restore brought back {1, 2, 3}, and the component added during the visit sits last.
    EXPECT_EQ(Order(menu), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_FALSE(menu->IsBusy());
}

// GetComponent returns the first match by id: a, rather than b, which has the same id 1.
// FindComponent matches layer and id together. Indexes outside 0 to count minus 1 give null.
TEST_F(MenuTest, LookUpsAndLayerOperations) {
    cGUIMenu* menu = Menu(630);
    cImage* a = gui->AddImage(630);
    a->Init(5, 1, nullptr, {0, 0}, {0.1f, 0.1f});
    cImage* b = gui->AddImage(630);
    b->Init(6, 1, nullptr, {0, 0}, {0.1f, 0.1f});
    cImage* c = gui->AddImage(630);
    c->Init(5, 2, nullptr, {0, 0}, {0.1f, 0.1f});
    EXPECT_EQ(menu->GetComponentCount(), 3);
    EXPECT_EQ(menu->GetComponentAt(3), nullptr);
    EXPECT_EQ(menu->GetComponentAt(-1), nullptr);
    EXPECT_EQ(menu->GetComponent(1), a);
    EXPECT_EQ(menu->GetComponent(4), nullptr);
    EXPECT_EQ(menu->FindComponent(6, 1), b);
    EXPECT_EQ(menu->FindComponent(6, 2), nullptr);
    // Layer operations touch only components of that layer: a and c are on layer 5, b on layer 6.
    menu->SetLayerVisible(5, false);
    menu->SetLayerEnabled(6, false);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(c->IsVisible());
    EXPECT_FALSE(b->IsEnabled());
    menu->SetLayerOffset(5, {0.5f, 0});
    EXPECT_EQ(a->GetOffset(), D3DXVECTOR2(0.5f, 0));
    EXPECT_EQ(b->GetOffset(), D3DXVECTOR2(0, 0));
    // Adding (0, 0.25) to c's (0.5, 0) gives (0.5, 0.25). SetOffsetAll then replaces every offset
    // rather than adding to it.
    menu->AddOffsetAll({0, 0.25f});
    EXPECT_EQ(c->GetOffset(), D3DXVECTOR2(0.5f, 0.25f));
    menu->SetOffsetAll({0, 0});
    EXPECT_EQ(c->GetOffset(), D3DXVECTOR2(0, 0));
    menu->SaveAllStates();
    a->SetVisible(true);
    menu->RestoreAllStates();
    EXPECT_FALSE(a->IsVisible());
}

// Update reaches a component even when it and its menu are both hidden and disabled.
TEST_F(MenuTest, UpdateRunsEveryComponentWhateverTheFlags) {
    struct Counting : public cHotspot {
        int updates = 0;
        void Update() override { ++updates; }
    };
    cGUIMenu* menu = Menu(640);
    Counting* c = new Counting();
    menu->AddComponent(c);
    c->SetVisible(false);
    c->SetEnabled(false);
    menu->SetVisible(false);
    menu->SetEnabled(false);
    menu->Update();
    EXPECT_EQ(c->updates, 1);
}

}  // namespace
