// Routing through a stack whose menus are deleted by the handlers of the menus above them: a
// deleted menu is no longer served, yet it passes the input on, or blocks it, as it did when the
// input call began.
#include "GuiTest.h"
#include "engine/gui/cHotspot.h"

using namespace guitest;

namespace {

class PassThrough : public GuiTest {
protected:
    static constexpr int kKey = 66;
    static constexpr int kBase = 900;

    // Menu kBase + level with one full-screen hotspot whose click (and key) posts level + 1.
    void LevelMenu(int level) {
        const int id = kBase + level;
        Menu(id);
        cHotspot* h = gui->AddHotspot(id);
        h->Init(1, 1, {-1.0f, 1.0f}, {2.0f, 2.0f});
        h->SetClickEvent(level + 1);
        h->BindKey(kKey, level + 1);
    }
};

struct DeletionCase {
    const char* name;
    std::vector<bool> passThrough;  // bottom to top
    std::vector<bool> alwaysListen;
    int deleter;                    // the level whose event deletes ...
    int deleted;                    // ... this level
    std::vector<int> expected;      // events in delivery order
};

TEST_F(PassThrough, MenuDeletedByAHandlerAboveKeepsItsPartForThatCall) {
    const DeletionCase cases[] = {
        {"deleted pass-through menu still passes", {false, true, true}, {false, false, false}, 2, 1, {3, 1}},
        {"deleted blocking menu still blocks", {false, false, true}, {false, false, false}, 2, 1, {3}},
        {"listeners below a deleted blocker still hear", {false, false, true}, {true, false, false}, 2, 1, {3, 1}},
        {"deleted two levels below", {false, true, true, true}, {false, false, false, false}, 3, 1, {4, 3, 1}},
        {"the bottom menu deleted", {true, true, true}, {false, false, false}, 2, 0, {3, 2}},
        {"deleted by a menu that passes", {false, true, true, true}, {false, false, false, false}, 2, 1, {4, 3, 1}},
    };
    for (const DeletionCase& c : cases) {
        for (bool key : {false, true}) {
            const size_t levels = c.passThrough.size();
            for (size_t i = 0; i < levels; ++i) {
                LevelMenu(static_cast<int>(i));
                gui->ShowMenu(kBase + static_cast<int>(i), c.alwaysListen[i], c.passThrough[i]);
            }
            g_onEvent = [&](int id, void*, int) {
                if (id == c.deleter + 1) gui->DeleteMenu(kBase + c.deleted);
            };
            g_recorded.clear();
            if (key) gui->OnKey(kKey);
            else gui->OnMouseReleased(0.0f, 0.0f);
            g_onEvent = nullptr;
            EXPECT_EQ(Ids(), c.expected) << c.name << (key ? " (key)" : " (click)");
            EXPECT_EQ(gui->GetMenu(kBase + c.deleted), nullptr) << c.name;
            EXPECT_FALSE(gui->IsMenuShown(kBase + c.deleted)) << c.name;
            EXPECT_EQ(gui->GetPendingDeleteCount(), 0) << c.name;
            gui->HideAllMenus();
            for (size_t i = 0; i < levels; ++i) gui->DeleteMenu(kBase + static_cast<int>(i));
        }
    }
}

TEST_F(PassThrough, NextInputGoesDownTheStackWithoutTheDeletedMenu) {
    for (int level = 0; level < 3; ++level) LevelMenu(level);
    gui->ShowMenu(kBase, false, false);
    gui->ShowMenu(kBase + 1, false, true);
    gui->ShowMenu(kBase + 2, false, true);
    g_onEvent = [&](int id, void*, int) {
        if (id == 3) gui->DeleteMenu(kBase + 1);
    };
    gui->OnMouseReleased(0.0f, 0.0f);
    g_onEvent = nullptr;
    g_recorded.clear();
    gui->OnMouseReleased(0.0f, 0.0f);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 1}));
    EXPECT_EQ(gui->GetShownCount(), 2);
    EXPECT_TRUE(gui->IsMenuActive(kBase));
}

TEST_F(PassThrough, FlagChangedByAHandlerAboveCountsForAMenuThatStays) {
    // A menu that is not deleted plays the part it has when it has been served.
    for (int level = 0; level < 3; ++level) LevelMenu(level);
    gui->ShowMenu(kBase, false, false);
    gui->ShowMenu(kBase + 1, false, true);
    gui->ShowMenu(kBase + 2, false, true);
    g_onEvent = [&](int id, void*, int) {
        if (id == 3) gui->SetPassThrough(kBase + 1, false);
    };
    gui->OnMouseReleased(0.0f, 0.0f);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2}));
}

}  // namespace
