// The task panel: task text and counter with their cross-fade partners, the list rebuilt from a
// level's object manager (fonts by length, found marks, staggered fade-ins), plural names of
// multi-part objects and the strike-out after a find.
#include <string>

#include "engine/core/cStringTable.h"
#include "engine/framework/startupFonts.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cSheetAnimation.h"
#include "engine/gui/cText.h"
#include "game/hud/cHudTaskPanel.h"
#include "game/hud/cTaskRequest.h"
#include "game/play/cHiddenObjectManager.h"
#include "hud/HudTest.h"

using namespace hudtest;

namespace {

// Ids used by these tests. SCENE_MENU holds the pictures that stand for the level's objects, and
// GROUP is the group they are added and activated in. Task row i in the HUD panel is ROW + i, and
// its strike-out stroke is STRIKE + i. SPARE_ROW is the text that carries a plural name's old
// wording while it fades out.
constexpr int SCENE_MENU = 909200;
constexpr int GROUP = 1;
constexpr int ROW = 110;
constexpr int STRIKE = 130;
constexpr int SPARE_ROW = 122;

// The HUD in a level, with the game's fonts (a screen is needed to make them) and a scene whose
// pictures the level's objects stand for.
class TaskPanel : public HudTest {
protected:
    // The screen has to be open before CreateStartupFonts, because the fonts are made on it. The
    // two font checks guard every font-by-length expectation below. The rows are looked up only
    // after the HUD and level are active, so a missing row fails here rather than as a null
    // dereference inside a test.
    void SetUp() override {
        HudTest::SetUp();
        ASSERT_TRUE(m_screen.Open());
        CreateStartupFonts();
        ASSERT_NE(cFont::FindById(103050), nullptr);
        ASSERT_NE(cFont::FindById(103051), nullptr);
        gui->AddMenu(SCENE_MENU);
        twtest::EnsureCartridgeRouting();
        ActivateHudAndLevel();
        ASSERT_NE(Row(0), nullptr) << "the panel's task rows are missing";
    }
    // The manager's objects are dropped before the HUD's own teardown runs.
    void TearDown() override {
        manager.Clear();
        HudTest::TearDown();
    }

    // A scene picture with the id, as the object's component.
    iGUIComponent* Picture(int id) {
        // Layer 1, the given id, the null texture and a 0.1 by 0.1 size. The image's id is the
        // object's id, which the rows later carry as their tag.
        cImage* image = gui->AddImage(SCENE_MENU);
        image->Init(1, id, &g_nullTexture, D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(0.1f, 0.1f));
        return image;
    }
    // An object asked for by the level (names are literals: the manager keeps the pointer).
    void Ask(int id, const wchar_t* name) {
        // Parent -1 puts the object at the top level. Activating it in GROUP makes it one of the
        // objects the level asks for, so a refresh lists it.
        manager.AddObject(-1, GROUP, Picture(id), name, nullptr);
        manager.Activate(GROUP, id);
    }
    // A multi-part object with its parts, asked for as one entry.
    void AskMultiPart(int id, const wchar_t* name, std::initializer_list<int> parts) {
        // Each part is added under the whole's id in GROUP_PART, and only the whole is activated.
        // The panel therefore shows one entry whose count covers the whole and its parts: 800 with
        // {801} counts as two.
        manager.AddObject(-1, GROUP, Picture(id), name, nullptr);
        for (int part : parts) manager.AddObject(id, cHiddenObjectManager::GROUP_PART, Picture(part), name, nullptr);
        manager.Activate(GROUP, id);
    }

    // The request goes out as a pointer to the caller's record. The tests read the HUD's state
    // straight after posting, so a record on the stack is enough.
    void Post(int id, cTaskRequest& request) { g_eventQueue.PostEvent(id, &request, -1); }
    // With the defaults there is no fade and no stagger, so the rows are fully shown as soon as
    // the post returns.
    void Refresh(float fadeTime = 0.0f, float step = 0.0f, float base = 0.0f) {
        cTaskRequest r;
        r.show = true;
        r.fadeTime = fadeTime;
        r.rowDelayStep = step;
        r.rowDelayBase = base;
        r.objectManager = &manager;
        Post(EV_TASK_LIST_REFRESH, r);
    }
    // The object is marked found in the manager first. The check request then makes the HUD
    // compare its rows against the manager.
    void Find(int id) {
        manager.MarkFound(id);
        cTaskRequest r;
        r.objectManager = &manager;
        Post(EV_TASK_LIST_CHECK, r);
    }

    cText* Text(int id) {
        iGUIComponent* c = Component(MENU_HUD_PANEL, id);
        return c ? iGUIComponent::AsText(c) : nullptr;
    }
    cText* Row(int i) { return Text(ROW + i); }
    iGUIComponent* Strike(int i) { return Component(MENU_HUD_PANEL, STRIKE + i); }
    std::wstring TextOf(cText* text) { return text && text->GetText() ? text->GetText() : L"(none)"; }
    // A found row dims to 0.45 (see the stagger test), so a final alpha below 0.5 together with a
    // visible stroke means struck.
    bool Struck(int i) { return Strike(i)->IsVisible() && Row(i)->GetFinalAlpha() < 0.5f; }

    cHiddenObjectManager manager;
};

// Cases by length: "Candlestick1" has 12 characters and gets 103051, "Candlesticks2" has 13 and
// gets 103050, "Cup" gets 103051. Rows are filled in the order the objects were asked for, each
// tagged with its object id 700 + i. With three objects, the fourth row stays hidden.
TEST_F(TaskPanel, NamesUpToTwelveCharactersTakeTheSmallerFont) {
    struct Case {
        const wchar_t* name;
        int font;
    };
    const Case cases[] = {{L"Candlestick1", 103051}, {L"Candlesticks2", 103050}, {L"Cup", 103051}};
    int id = 700;
    for (const Case& c : cases) Ask(id++, c.name);
    Refresh();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(Row(i)), cases[i].name);
        EXPECT_EQ(Row(i)->GetFont(), cFont::FindById(cases[i].font));
        EXPECT_TRUE(Row(i)->IsVisible());
        EXPECT_FLOAT_EQ(Row(i)->GetAlpha(), 1.0f);
        EXPECT_EQ(Row(i)->GetTag(), 700 + i);
    }
    EXPECT_FALSE(Row(3)->IsVisible());
}

// Entries are looked up by count and name, as in "2 jar". The jar has 800 and 801 unfound, so it
// reads "Two jars!!", 10 characters, and takes 103051. The vase has 810 already found, leaving one
// piece, so it reads "One vase!!". That is 10 + 3 = 13 counted characters, which takes 103050. The
// vase's row points at the remaining piece 811.
TEST_F(TaskPanel, ThePluralNameOfTheLastPieceCountsThreeCharactersMore) {
    // Entries of ten characters: for the last piece they read as thirteen.
    g_multipleItemNamesText.Add(L"Two jars!!", L"2 jar");
    g_multipleItemNamesText.Add(L"One vase!!", L"1 vase");
    AskMultiPart(800, L"jar", {801});
    AskMultiPart(810, L"vase", {811});
    manager.MarkFound(810);  // the vase's last piece is left
    Refresh();
    EXPECT_EQ(TextOf(Row(0)), L"Two jars!!");
    EXPECT_EQ(Row(0)->GetFont(), cFont::FindById(103051));
    EXPECT_EQ(Row(0)->GetTag(), 800);
    EXPECT_EQ(TextOf(Row(1)), L"One vase!!");
    EXPECT_EQ(Row(1)->GetFont(), cFont::FindById(103050));
    EXPECT_EQ(hud->State().taskRowObjects[1], manager.Find(811));
}

// There is no multiple-names entry for "2 jar". The row still shows, with empty text.
TEST_F(TaskPanel, APluralNameWithoutEntryLeavesTheRowEmpty) {
    AskMultiPart(800, L"jar", {801});
    Refresh();
    EXPECT_EQ(TextOf(Row(0)), L"");
    EXPECT_TRUE(Row(0)->IsVisible());
}

// Stagger trace with base 0.5, step 0.2 and fade 0.1. Row i is delayed by 0.5 + 0.2 × (i + 1),
// giving 0.7, 0.9 and 1.1. The found row's stroke is posted before the rows and shares row 1's
// 0.9. That makes four delayed fade-in events in all, with the target id as the parameter.
TEST_F(TaskPanel, RowsAndTheirStrokesFadeInStaggered) {
    Ask(700, L"Cup");
    Ask(701, L"Key");
    Ask(702, L"Bell");
    manager.MarkFound(701);
    Refresh(0.1f, 0.2f, 0.5f);

    std::vector<std::pair<int, float>> delays;
    for (const DelayedEvent& e : g_eventQueue.GetDelayedEvents())
        if (e.id == EV_TASK_ROW_FADE_IN) delays.emplace_back(e.param, e.delay);
    ASSERT_EQ(delays.size(), 4u);
    const std::pair<int, float> expected[] = {{STRIKE + 1, 0.9f}, {ROW, 0.7f}, {ROW + 1, 0.9f}, {ROW + 2, 1.1f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(delays[i].first, expected[i].first);
        EXPECT_NEAR(delays[i].second, expected[i].second, 1e-5f);
    }

    // Nothing shows before its time; the found row comes with its stroke.
    Frames(13, 0.05);  // 0.65 s
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Row(i)->GetFinalAlpha(), 0.0f) << i;
    EXPECT_TRUE(Strike(1)->IsVisible());
    EXPECT_FLOAT_EQ(Strike(1)->GetFinalAlpha(), 0.0f);
    // At 0.85 s only row 0, due at 0.7, has started.
    Frames(4, 0.05);  // 0.85 s
    EXPECT_GT(Row(0)->GetFinalAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Row(1)->GetFinalAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Strike(1)->GetFinalAlpha(), 0.0f);
    // At 1.05 s row 1 and its stroke, both due at 0.9, have started. Row 2, due at 1.1, has not,
    // and the unfound row 0 never gets a stroke.
    Frames(4, 0.05);  // 1.05 s
    EXPECT_GT(Row(1)->GetFinalAlpha(), 0.0f);
    EXPECT_GT(Strike(1)->GetFinalAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Row(2)->GetFinalAlpha(), 0.0f);
    EXPECT_FALSE(Strike(0)->IsVisible());
    Frames(9, 0.05);  // 1.5 s: all in, the found one dimmed
    EXPECT_FLOAT_EQ(Row(0)->GetFinalAlpha(), 1.0f);
    EXPECT_NEAR(Row(1)->GetFinalAlpha(), 0.45f, 1e-6f);
    EXPECT_FLOAT_EQ(Strike(1)->GetFinalAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Row(2)->GetFinalAlpha(), 1.0f);
}

// Restart trace: after 0.6 s the row, due at 0.7, is still at alpha 0. The restart starts timing
// again, so another 0.6 s still leaves it at 0. At 0.8 s it jumps to 1, because the fade time is
// 0.
TEST_F(TaskPanel, ARestartTimesTheStaggerFromTheBeginningAgain) {
    Ask(700, L"Cup");
    Refresh(0.0f, 0.2f, 0.5f);
    Frames(6, 0.1);
    g_eventQueue.PostEvent(EV_TASK_ROW_FADE_RESTART, nullptr, -1);
    Frames(6, 0.1);
    EXPECT_FLOAT_EQ(Row(0)->GetAlpha(), 0.0f);
    Frames(2, 0.1);
    EXPECT_FLOAT_EQ(Row(0)->GetAlpha(), 1.0f);
}

// The first find turns "two vases" into "one vase". The old text moves to SPARE_ROW in the same
// font, and the row now points at the next piece 801. The spare is hidden within 0.6 s. The last
// find leaves the text as it is and strikes the row.
TEST_F(TaskPanel, APluralNameFadesOverAfterEachPieceAndIsStruckAtTheLast) {
    g_multipleItemNamesText.Add(L"two vases", L"2 vase");
    g_multipleItemNamesText.Add(L"one vase", L"1 vase");
    Ask(700, L"Cup");
    AskMultiPart(800, L"vase", {801});
    Refresh();
    EXPECT_EQ(TextOf(Row(1)), L"two vases");

    Find(800);
    EXPECT_EQ(TextOf(Row(1)), L"one vase");
    EXPECT_TRUE(Text(SPARE_ROW)->IsVisible());
    EXPECT_EQ(TextOf(Text(SPARE_ROW)), L"two vases");
    EXPECT_EQ(Text(SPARE_ROW)->GetFont(), Row(1)->GetFont());
    EXPECT_EQ(hud->State().taskRowObjects[1], manager.Find(801));  // the next piece
    EXPECT_FALSE(Struck(1));
    Frames(6, 0.1);
    EXPECT_FALSE(Text(SPARE_ROW)->IsVisible());
    EXPECT_FLOAT_EQ(Row(1)->GetAlpha(), 1.0f);

    Find(801);
    EXPECT_EQ(TextOf(Row(1)), L"one vase");
    EXPECT_FALSE(Text(SPARE_ROW)->IsVisible());
    EXPECT_TRUE(Struck(1));
    EXPECT_FALSE(Struck(0));
}

// The stroke sits 0.01 left of the row's position and 0.003 above the row's centre.
TEST_F(TaskPanel, AFindStrikesOnlyItsOwnRow) {
    Ask(700, L"Cup");
    Ask(701, L"Key");
    Refresh();
    Find(701);
    EXPECT_FALSE(Struck(0));
    EXPECT_TRUE(Struck(1));
    EXPECT_FLOAT_EQ(Strike(1)->GetAlpha(), 1.0f);
    EXPECT_NEAR(Strike(1)->GetPosition().x, Row(1)->GetPosition().x - 0.01f, 1e-6f);
    EXPECT_NEAR(Strike(1)->GetPosition().y, Row(1)->GetCenter().y + 0.003f, 1e-6f);
}

// Eleven objects against ten rows: the refresh fills all ten and logs one error for the one left
// over.
TEST_F(TaskPanel, MoreThanTenObjectsShowTenRowsAndAFindBeyondThemStrikesNothing) {
    static const wchar_t* const names[] = {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j", L"k"};
    for (int i = 0; i < 11; ++i) Ask(700 + i, names[i]);
    Refresh();
    EXPECT_EQ(Errors("cUICartridge", 4761), 1);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Row(i)->IsVisible()) << i;

    // The eleventh shares no parent with a listed object.
    Find(710);
    // Finding the unlisted eleventh object logs one more error and touches no row.
    EXPECT_EQ(Errors("cUICartridge", 4545), 1);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(Struck(i)) << i;
}

// Once the block ends the record is gone. The HUD still holds its own copy of the fade time, with
// the manager pointer cleared, while the row keeps its object.
TEST_F(TaskPanel, TheHudKeepsACopyOfTheRequestWithoutTheManager) {
    Ask(700, L"Cup");
    {
        cTaskRequest r;
        r.show = true;
        r.fadeTime = 0.4f;
        r.objectManager = &manager;
        Post(EV_TASK_LIST_REFRESH, r);
    }
    EXPECT_FLOAT_EQ(hud->State().taskRequest.fadeTime, 0.4f);
    EXPECT_EQ(hud->State().taskRequest.objectManager, nullptr);
    EXPECT_EQ(hud->State().taskRowObjects[0], manager.Find(700));
}

// After a clear every row object is null and the rows and strokes are hidden. A stroke's final
// alpha equal to its alpha means no fade is left pending.
TEST_F(TaskPanel, ClearingThePanelForgetsTheLevelsObjects) {
    Ask(700, L"Cup");
    Ask(701, L"Key");
    Refresh();
    Find(700);
    g_eventQueue.PostEvent(EV_TASK_PANEL_CLEAR, nullptr, -1);
    for (int i = 0; i < cHudTaskPanel::ROW_COUNT; ++i) {
        EXPECT_EQ(hud->State().taskRowObjects[i], nullptr) << i;
        EXPECT_FALSE(Row(i)->IsVisible()) << i;
        EXPECT_FALSE(Strike(i)->IsVisible()) << i;
        EXPECT_FLOAT_EQ(Strike(i)->GetFinalAlpha(), Strike(i)->GetAlpha()) << i;
    }
}

// The task text and the counter share the cross-fade of a text and its partner.
TEST_F(TaskPanel, ATextWithoutFadeTimeSwapsAtOnceAndItsPartnerTakesTheOldText) {
    struct Case {
        int event;
        int main;
        int partner;
    };
    // The main text is 100 for the task text and 101 for the counter, and its partner is 200 or
    // 201. With cross-fade on and no fade time, the main text takes "new" at the requested 0.8 at
    // once. The partner takes the old text at alpha 0.
    for (const Case& c : {Case{EV_TASK_TEXT, 100, 200}, Case{EV_TASK_COUNTER, 101, 201}}) {
        SCOPED_TRACE(c.main);
        Text(c.main)->SetText(L"old");
        cTaskRequest r;
        r.show = true;
        r.crossFade = true;
        r.alpha = 0.8f;
        r.SetText(L"new");
        Post(c.event, r);
        EXPECT_TRUE(Text(c.main)->IsVisible());
        EXPECT_EQ(TextOf(Text(c.main)), L"new");
        EXPECT_FLOAT_EQ(Text(c.main)->GetAlpha(), 0.8f);
        EXPECT_TRUE(Text(c.partner)->IsVisible());
        EXPECT_EQ(TextOf(Text(c.partner)), L"old");
        EXPECT_FLOAT_EQ(Text(c.partner)->GetAlpha(), 0.0f);

        // Hidden again without a fade; the partner goes when there is no cross-fade.
        cTaskRequest off;
        // show stays false, so the main text hides. keepText keeps "new" in it, and with crossFade
        // false the partner hides as well.
        off.keepText = true;
        Post(c.event, off);
        EXPECT_FALSE(Text(c.main)->IsVisible());
        EXPECT_FALSE(Text(c.partner)->IsVisible());
        EXPECT_EQ(TextOf(Text(c.main)), L"new");
    }
}

// Font 103055 is applied to text 100. Over a 0.5 s fade, alpha is 0 at the post, between 0 and 1
// at 0.3 s, and 1 at 0.7 s. Hiding fades out as well, so the text is still visible right after the
// post and hidden 0.7 s later.
TEST_F(TaskPanel, ATaskTextFadesInOverItsTimeAndOutToHidden) {
    cTaskRequest r;
    r.show = true;
    r.fadeTime = 0.5f;
    r.textFont = 103055;
    r.SetText(L"Find the key");
    Post(EV_TASK_TEXT, r);
    EXPECT_EQ(Text(100)->GetFont(), cFont::FindById(103055));
    EXPECT_FLOAT_EQ(Text(100)->GetAlpha(), 0.0f);
    Frames(3, 0.1);
    EXPECT_GT(Text(100)->GetAlpha(), 0.0f);
    EXPECT_LT(Text(100)->GetAlpha(), 1.0f);
    Frames(4, 0.1);
    EXPECT_FLOAT_EQ(Text(100)->GetAlpha(), 1.0f);

    r.show = false;
    Post(EV_TASK_TEXT, r);
    EXPECT_TRUE(Text(100)->IsVisible());
    Frames(7, 0.1);
    EXPECT_FALSE(Text(100)->IsVisible());
}

// All four events are posted with null data. The row and its object from the earlier refresh stay
// as they were.
TEST_F(TaskPanel, RequestsWithoutDataChangeNothing) {
    Ask(700, L"Cup");
    Refresh();
    for (int id : {EV_TASK_TEXT, EV_TASK_COUNTER, EV_TASK_LIST_REFRESH, EV_TASK_LIST_CHECK})
        g_eventQueue.PostEvent(id, nullptr, -1);
    EXPECT_TRUE(Row(0)->IsVisible());
    EXPECT_EQ(hud->State().taskRowObjects[0], manager.Find(700));
}

}  // namespace
