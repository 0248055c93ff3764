// The inventory bar: picking an item up and its flight into the slot, scrolling, taking the
// selected item onto the cursor, returning it on a release, using it on a target, the hotspot
// tooltip and the pointing hand.
#include <cmath>

#include "engine/core/Point2.h"
#include "engine/core/cRoute.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "game/play/CursorIds.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/play/cInventoryObject.h"
#include "hud/HudTest.h"
#include "support/GameDataFixtures.h"

using namespace hudtest;

namespace {

constexpr int kAnchor = 901;
constexpr int kBell = 902;
constexpr int kCompass = 903;
constexpr int kUnknownItem = 999;
constexpr int kSelectEvent = 104142;
constexpr int kSceneMenu = 909200;  // the level's picture layer holding the items to pick up
constexpr int kTargetId = 4711;     // a scene component the anchor can be used on

class InventoryBar : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        twtest::EnsureCartridgeRouting();
        ASSERT_TRUE(m_screen.Open());
        m_pictures = std::make_unique<cTextureList>();
        g_uiText.Add(L"Empty", L"empty");
        DefineItem(kAnchor, L"Anchor");
        DefineItem(kBell, L"Bell");
        DefineItem(kCompass, L"Compass");
        g_inventoryCatalogue.Find(kAnchor)->SetSelectEvent(kSelectEvent);
        g_inventoryCatalogue.Find(kAnchor)->AddTarget(kTargetId);
        gui->AddMenu(kSceneMenu);
        gui->ShowMenu(kSceneMenu, false, false);
        ActivateHudAndLevel();
        g_mousePosition = Point2{0.0f, 0.0f};
    }

    cHudState& State() { return hud->State(); }

    // A small picture under the test's folder, known to FindTexture by its path relative to that
    // folder (short enough for an item's icon path).
    void LoadPicture(const std::wstring& path) {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        twtest::WriteSolidPng(platform::WideToUtf8(path), 4, 2, 0xFF336699);
        m_pictures->Load(path.c_str(), cTexture::FORMAT_A8R8G8B8);
        std::filesystem::current_path(previous);
        ASSERT_NE(FindTexture(path.c_str()), &g_nullTexture);
    }

    // An item with a picture of its own as its icon (a slot picture without one takes no click).
    void DefineItem(int id, const wchar_t* name) {
        const std::wstring path = std::to_wstring(id) + L".png";
        LoadPicture(path);
        g_inventoryCatalogue.Add(id, D3DXVECTOR2(0.08f, 0.06f), 0, path.c_str(), name, -1,
                                 cInventoryObject::TARGET_EMPTY, D3DXVECTOR2(0.09f, 0.045f));
    }

    // The profile owns nothing and holds nothing.
    void Forget() {
        cChapterProgress& chapter = profile->GetCurrentChapterProgress();
        chapter.ownedItems.clear();
        chapter.visibleItems.clear();
        profile->selectedItem = nullptr;
        profile->heldItem = nullptr;
    }

    // The profile owns these items, all visible, with the first one selected, and the slot shows it.
    void Own(std::initializer_list<int> ids) {
        for (int id : ids) profile->AddInventoryItem(g_inventoryCatalogue.Find(id), true);
        profile->selectedItem = g_inventoryCatalogue.Find(*ids.begin());
        hud->OnEvent(EV_SLOT_RESET, nullptr, -1);
        hud->OnEvent(EV_INVENTORY_REFRESH, nullptr, -1);
        Frames(40);
    }

    // A picture of the level the player clicks to pick an item up (its id is the item's).
    iGUIComponent* SceneItem(int id, const D3DXVECTOR2& centre) {
        cImage* image = gui->AddImage(kSceneMenu);
        image->Init(0, id, &g_nullTexture, D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(0.1f, 0.1f));
        image->SetCenter(centre);
        return image;
    }

    // Route 100: from the start over a point high above everything down into the slot.
    void BuildItemRoute() {
        cRoute* route = g_routeLibrary.GetRoute(ROUTE_ITEM_FLIGHT);
        for (Point2 p : {Point2{0.0f, 0.0f}, Point2{0.0f, 0.0f}, Point2{0.2f, 0.9f}, Point2{-0.6f, 0.3f},
                         Point2{-0.6f, 0.2f}})
            route->AddControlPoint(p);
        route->Rebuild();
    }

    void TakeSelected() { g_eventQueue.PostEvent(EV_TAKE_ITEM, Slot(), -1); }

    iGUIComponent* Slot() { return Component(MENU_HUD_PANEL, State().slotPictureId); }
    iGUIComponent* SlotPartner() { return Component(MENU_HUD_PANEL, State().slotPictureOtherId); }
    iGUIComponent* ItemPicture() { return Component(MENU_ITEM_TOOLTIP, 0); }
    const wchar_t* NameLine() { return static_cast<cText*>(Component(MENU_HUD_PANEL, 15))->GetText(); }
    cTexture* TextureOf(iGUIComponent* c) { return static_cast<cImage*>(c)->GetTexture(); }
    cTexture* Icon(int id) { return FindTexture(g_inventoryCatalogue.Find(id)->GetIconPath()); }
    bool Blocked() { return gui->IsMenuShown(MENU_BLOCK_ITEM); }
};

// ---------------------------------------------------------------- take

TEST_F(InventoryBar, TakingTheSelectedOfThreeSelectsTheNextAndSlidesItInWithoutTheScrollSound) {
    Own({kAnchor, kBell, kCompass});
    ASSERT_EQ(TextureOf(Slot()), Icon(kAnchor));
    spy->Clear();
    twtest::ClearRecordedEvents();

    TakeSelected();

    EXPECT_EQ(profile->GetHeldItem(), g_inventoryCatalogue.Find(kAnchor));
    EXPECT_EQ(profile->GetSelectedItem(), g_inventoryCatalogue.Find(kBell));
    EXPECT_FALSE(profile->HasInventoryItem(kAnchor));
    EXPECT_EQ(g_itemAtCursor, g_inventoryCatalogue.Find(kAnchor));
    EXPECT_EQ(cGUIManager::GetInputTagFilter(), TAG_ITEM_TARGET);
    EXPECT_EQ(Count(EV_ITEM_HELD), 1);
    EXPECT_EQ(Count(EV_SLOT_SLIDE_RIGHT), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_ITEM_PICK_UP), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_INVENTORY_SCROLL), 0);
    EXPECT_STREQ(NameLine(), L"Bell");
    // The held item hangs at the cursor.
    EXPECT_TRUE(ItemPicture()->IsVisible());
    EXPECT_EQ(TextureOf(ItemPicture()), Icon(kAnchor));

    Frames(40);
    // B has slid into the slot; the picture it replaced shows nothing.
    EXPECT_EQ(TextureOf(Slot()), Icon(kBell));
    EXPECT_NEAR(Slot()->GetCenter().x, State().slotPoint.x, 1e-4f);
    EXPECT_NEAR(Slot()->GetCenter().y, State().slotPoint.y, 1e-4f);
    EXPECT_FLOAT_EQ(Slot()->GetFinalAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(SlotPartner()->GetFinalAlpha(), 0.0f);
    EXPECT_EQ(TextureOf(SlotPartner()), &g_nullTexture);
}

TEST_F(InventoryBar, TakingTheLastItemLeavesTheSlotEmptyWithTheEmptyName) {
    Own({kAnchor});
    twtest::ClearRecordedEvents();

    TakeSelected();
    Frames(40);

    EXPECT_EQ(profile->GetHeldItem(), g_inventoryCatalogue.Find(kAnchor));
    EXPECT_EQ(profile->GetSelectedItem(), nullptr);
    EXPECT_EQ(Count(EV_SLOT_SLIDE_RIGHT), 0);
    EXPECT_EQ(TextureOf(Slot()), &g_nullTexture);
    EXPECT_FLOAT_EQ(Slot()->GetFinalAlpha(), 0.0f);
    EXPECT_STREQ(NameLine(), L"Empty");
    EXPECT_FALSE(Component(MENU_HUD_PANEL, 12)->IsEnabled());
    EXPECT_FALSE(Component(MENU_HUD_PANEL, 13)->IsEnabled());

    // The empty slot takes no second click.
    TakeSelected();
    EXPECT_EQ(Count(EV_ITEM_HELD), 1);
}

// ---------------------------------------------------------------- scroll

TEST_F(InventoryBar, ScrollMovesTheSelectionAndIsIgnoredWhileASlideRuns) {
    struct Case {
        int event;
        int firstStep;   // selected after one click
        int secondStep;  // after a click once the slide has ended
    };
    for (const Case& c : {Case{EV_INVENTORY_NEXT, kBell, kCompass}, Case{EV_INVENTORY_BACK, kCompass, kBell}}) {
        SCOPED_TRACE(c.event);
        Forget();
        Own({kAnchor, kBell, kCompass});
        spy->Clear();

        g_eventQueue.PostEvent(c.event, nullptr, -1);
        EXPECT_EQ(profile->GetSelectedItem(), g_inventoryCatalogue.Find(c.firstStep));
        EXPECT_TRUE(gui->IsEventPending(EV_SLOT_SLIDE_DONE));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_INVENTORY_SCROLL), 1);

        // A click while the slide runs changes nothing.
        Frames(5);
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        EXPECT_EQ(profile->GetSelectedItem(), g_inventoryCatalogue.Find(c.firstStep));
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_INVENTORY_SCROLL), 1);

        Frames(40);
        EXPECT_FALSE(gui->IsEventPending(EV_SLOT_SLIDE_DONE));
        EXPECT_EQ(TextureOf(Slot()), Icon(c.firstStep));
        g_eventQueue.PostEvent(c.event, nullptr, -1);
        EXPECT_EQ(profile->GetSelectedItem(), g_inventoryCatalogue.Find(c.secondStep));
        Frames(40);
    }
}

TEST_F(InventoryBar, ScrollWithOneVisibleItemDoesNothing) {
    Own({kAnchor});
    spy->Clear();
    g_eventQueue.PostEvent(EV_INVENTORY_NEXT, nullptr, -1);
    EXPECT_EQ(profile->GetSelectedItem(), g_inventoryCatalogue.Find(kAnchor));
    EXPECT_FALSE(gui->IsEventPending(EV_SLOT_SLIDE_DONE));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_INVENTORY_SCROLL), 0);
}

// ---------------------------------------------------------------- return and use

TEST_F(InventoryBar, RightReleaseReturnsTheHeldItemAtOnceAndLeftReleaseOneUpdateLater) {
    struct Case {
        int release;
        int framesBeforeReturn;
    };
    for (const Case& c : {Case{EV_MOUSE_RIGHT_UP, 0}, Case{EV_MOUSE_LEFT_UP, 1}}) {
        SCOPED_TRACE(c.release);
        Forget();
        Own({kAnchor, kBell});
        TakeSelected();
        Frames(40);
        ASSERT_NE(profile->GetHeldItem(), nullptr);
        twtest::ClearRecordedEvents();

        g_eventQueue.PostEvent(c.release, nullptr, -1);
        for (int i = 0; i < c.framesBeforeReturn; ++i) {
            EXPECT_NE(profile->GetHeldItem(), nullptr);
            EXPECT_FALSE(profile->HasInventoryItem(kAnchor));
            Frame();
        }
        // Back in the inventory, flying into the slot: no longer at the cursor, clicks blocked.
        EXPECT_EQ(profile->GetHeldItem(), nullptr);
        EXPECT_TRUE(profile->HasInventoryItem(kAnchor));
        EXPECT_EQ(g_itemAtCursor, nullptr);
        EXPECT_EQ(cGUIManager::GetInputTagFilter(), -1);
        EXPECT_TRUE(Blocked());

        Frames(300);
        EXPECT_FALSE(Blocked());
        EXPECT_EQ(profile->GetSelectedItem(), g_inventoryCatalogue.Find(kAnchor));
        EXPECT_EQ(TextureOf(Slot()), Icon(kAnchor));
        EXPECT_FALSE(ItemPicture()->IsVisible());
        EXPECT_EQ(Count(kSelectEvent), 0);  // only a pick-up from the scene selects
    }
}

TEST_F(InventoryBar, AUseOnATargetCancelsThePendingReturn) {
    for (int use : {EV_ITEM_USED, EV_ITEM_USED_QUIET}) {
        SCOPED_TRACE(use);
        Forget();
        Own({kAnchor, kBell});
        TakeSelected();
        Frames(40);
        twtest::ClearRecordedEvents();

        // The release is followed, in the same frame, by the level's use of the item on its target.
        g_eventQueue.PostEvent(EV_MOUSE_LEFT_UP, nullptr, -1);
        g_eventQueue.PostEvent(use, nullptr, -1);
        EXPECT_EQ(profile->GetHeldItem(), nullptr);
        EXPECT_EQ(g_itemAtCursor, nullptr);
        EXPECT_EQ(cGUIManager::GetInputTagFilter(), -1);

        Frames(40);
        EXPECT_EQ(Count(EV_ITEM_RETURNED), 0);
        EXPECT_FALSE(profile->HasInventoryItem(kAnchor));
        EXPECT_FALSE(Blocked());
        EXPECT_FALSE(ItemPicture()->IsVisible());
        EXPECT_FALSE(Component(MENU_ITEM_TOOLTIP, 1)->IsVisible());
        EXPECT_EQ(Count(EV_USED_ITEM_GONE), 1);
    }
}

TEST_F(InventoryBar, AUseWithNothingHeldIsIgnored) {
    Own({kAnchor});
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    Frames(40);
    EXPECT_EQ(Count(EV_USED_ITEM_SHRINK), 0);
    EXPECT_TRUE(profile->HasInventoryItem(kAnchor));
}

// ---------------------------------------------------------------- pick-up and flight

TEST_F(InventoryBar, APickedUpItemFollowsTheRouteOrFliesStraightByTheCursorX) {
    BuildItemRoute();
    struct Case {
        float cursorX;
        bool route;
    };
    for (const Case& c : {Case{-0.5f, false}, Case{-0.3887f, false}, Case{-0.388f, true}, Case{0.3f, true}}) {
        SCOPED_TRACE(c.cursorX);
        Forget();
        twtest::ClearRecordedEvents();
        g_mousePosition = Point2{c.cursorX, 0.0f};
        const D3DXVECTOR2 start(0.0f, 0.0f);
        iGUIComponent* sceneItem = SceneItem(kAnchor, start);

        g_eventQueue.PostEvent(EV_PICK_UP_ITEM, sceneItem, -1);
        EXPECT_TRUE(Blocked());
        EXPECT_FALSE(sceneItem->IsVisible());
        EXPECT_FALSE(sceneItem->IsEnabled());
        EXPECT_TRUE(profile->HasInventoryItem(kAnchor));
        EXPECT_EQ(twtest::RecordedCountWithParam(EV_CURSOR_FADE_OUT, 25), 1);

        // Halfway: the route passes high above both ends; the straight flight stays between them.
        const D3DXVECTOR2 slot = State().slotPoint;
        const float seconds = std::hypot(slot.x - start.x, slot.y - start.y) / 3.0f + 0.85f;
        const int half = (int)(seconds * 50.0f);
        Frames(half);
        const float y = ItemPicture()->GetCenter().y;
        if (c.route) {
            EXPECT_GT(y, 0.5f);
        } else {
            EXPECT_LE(y, std::max(start.y, slot.y) + 1e-4f);
        }

        Frames(half + 20);
        EXPECT_FALSE(Blocked());
        EXPECT_EQ(Count(EV_ITEM_LANDED), 1);
        EXPECT_EQ(Count(kSelectEvent), 1);
        EXPECT_EQ(TextureOf(Slot()), Icon(kAnchor));
        EXPECT_NEAR(Slot()->GetCenter().x, slot.x, 1e-4f);
        EXPECT_STREQ(NameLine(), L"Anchor");
        Frames(40);
    }
}

TEST_F(InventoryBar, PickingUpAnOwnedItemIsReportedAndStillFlies) {
    Own({kAnchor});
    g_eventQueue.PostEvent(EV_PICK_UP_ITEM, SceneItem(kAnchor, D3DXVECTOR2(0.0f, 0.0f)), -1);
    EXPECT_EQ(Errors("cUICartridge", 6779), 1);
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(profile->GetVisibleItemCount(), 1);
    Frames(300);
    EXPECT_FALSE(Blocked());
}

// The name line's partner takes the old name and fades it out; the line itself is only emptied
// (its alpha stays) until the landing fades the new name in.
TEST_F(InventoryBar, APickUpHandsTheOldNameToThePartnerAndEmptiesTheLine) {
    Own({kBell});
    cText* line = static_cast<cText*>(Component(MENU_HUD_PANEL, 15));
    cText* partner = static_cast<cText*>(Component(MENU_HUD_PANEL, 1915));
    ASSERT_STREQ(NameLine(), L"Bell");
    ASSERT_FLOAT_EQ(line->GetAlpha(), 1.0f);

    g_eventQueue.PostEvent(EV_PICK_UP_ITEM, SceneItem(kAnchor, D3DXVECTOR2(0.0f, 0.0f)), -1);
    EXPECT_STREQ(NameLine(), L"");
    EXPECT_FLOAT_EQ(line->GetAlpha(), 1.0f);
    EXPECT_STREQ(partner->GetText(), L"Bell");
    EXPECT_TRUE(partner->IsVisible());
    Frames(40);
    EXPECT_FLOAT_EQ(partner->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(line->GetAlpha(), 1.0f);

    Frames(300);
    EXPECT_STREQ(NameLine(), L"Anchor");
    EXPECT_FLOAT_EQ(line->GetAlpha(), 1.0f);
}

// A failed item look-up is reported, and nothing is left blocking the level.
TEST_F(InventoryBar, AFailedItemLookUpLeavesNoBlockShown) {
    // A picked-up component that no catalogue item matches.
    iGUIComponent* unknown = SceneItem(kUnknownItem, D3DXVECTOR2(0.0f, 0.0f));
    g_eventQueue.PostEvent(EV_PICK_UP_ITEM, unknown, -1);
    EXPECT_EQ(Errors("cUICartridge", 6788), 1);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(unknown->IsVisible());
    EXPECT_EQ(profile->GetLastInventoryItem(), nullptr);

    // A pick-up that leaves the profile without a last item (its chapter is out of range, so the
    // item has nowhere to go) stops before anything flies, and blocks nothing.
    const int chapter = profile->currentChapter;
    profile->currentChapter = cPlayerProfile::CHAPTER_SLOTS;
    iGUIComponent* anchor = SceneItem(kAnchor, D3DXVECTOR2(0.0f, 0.0f));
    g_eventQueue.PostEvent(EV_PICK_UP_ITEM, anchor, -1);
    profile->currentChapter = chapter;
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(anchor->IsVisible());
    EXPECT_FALSE(ItemPicture()->IsVisible());

    // A return with nothing held, and a flight back of nothing.
    g_eventQueue.PostEvent(EV_ITEM_RETURNED, nullptr, -1);
    g_eventQueue.PostEvent(EV_ITEM_FLY_BACK, nullptr, -1);
    EXPECT_EQ(Errors("cUICartridge", 6621), 2);
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(ItemPicture()->IsVisible());

    // A held item the catalogue does not hold cannot go back; it leaves the cursor.
    cInventoryObject stray;
    stray.Init(kUnknownItem, D3DXVECTOR2(0.1f, 0.1f), 0, L"stray.png", L"Stray", -1, cInventoryObject::TARGET_EMPTY,
               D3DXVECTOR2(0.0f, 0.0f));
    profile->heldItem = &stray;
    g_eventQueue.PostEvent(EV_ITEM_HELD, &stray, -1);
    cGUIManager::SetInputTagFilter(TAG_ITEM_TARGET);
    g_eventQueue.PostEvent(EV_ITEM_RETURNED, nullptr, -1);
    EXPECT_EQ(Errors("cUICartridge", 6621), 3);
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(profile->GetHeldItem(), nullptr);
    EXPECT_EQ(g_itemAtCursor, nullptr);
    EXPECT_EQ(cGUIManager::GetInputTagFilter(), -1);
    EXPECT_FALSE(ItemPicture()->IsVisible());
}

// ---------------------------------------------------------------- hovers

TEST_F(InventoryBar, TheHotspotTooltipShowsTheWantedItemsNameUnlessAnItemIsHeld) {
    iGUIComponent* hotspot = SceneItem(kBell, D3DXVECTOR2(0.2f, -0.1f));
    iGUIComponent* back = Component(MENU_HUD_OVERLAY, OVERLAY_HOTSPOT_BACK);
    cText* text = static_cast<cText*>(Component(MENU_HUD_OVERLAY, OVERLAY_HOTSPOT_TEXT));

    g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, hotspot, -1);
    EXPECT_STREQ(text->GetText(), L"Bell");
    EXPECT_TRUE(back->IsVisible());
    EXPECT_TRUE(text->IsVisible());
    EXPECT_NEAR(back->GetCenter().x, 0.2f, 1e-5f);
    EXPECT_NEAR(text->GetCenter().y, -0.1f, 1e-5f);
    EXPECT_EQ(State().hotspotHoverTag, kBell);
    // The level renews the hover every frame; the tooltip stays faded in.
    for (int i = 0; i < 20; ++i) {
        g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, hotspot, -1);
        Frame();
    }
    EXPECT_FLOAT_EQ(back->GetAlpha(), 1.0f);
    EXPECT_TRUE(back->IsVisible());

    // While an item is held the tooltip does not change.
    Own({kAnchor});
    TakeSelected();
    g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, SceneItem(kCompass, D3DXVECTOR2(0.0f, 0.0f)), -1);
    EXPECT_STREQ(text->GetText(), L"Bell");
}

TEST_F(InventoryBar, TheHotspotBackgroundFollowsTheNameLengthAndKeepsItsPictureForLongerNames) {
    // The three backgrounds, loaded under the paths the HUD asks for.
    const wchar_t* backgrounds[] = {L"data/ui/hotspot_hint0.png", L"data/ui/hotspot_hint1.png",
                                    L"data/ui/hotspot_hint2.png"};
    for (const wchar_t* path : backgrounds) LoadPicture(path);

    struct Case {
        int length;
        const wchar_t* background;  // after the hover
    };
    const Case cases[] = {{5, backgrounds[2]}, {26, backgrounds[2]}, {6, backgrounds[1]}, {11, backgrounds[1]},
                          {12, backgrounds[0]}, {25, backgrounds[0]}, {40, backgrounds[0]}, {1, backgrounds[2]}};
    static std::vector<std::wstring> names;
    names.clear();
    names.reserve(std::size(cases));
    int id = 920;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        names.push_back(std::wstring((size_t)c.length, L'n'));
        DefineItem(id, names.back().c_str());
        g_eventQueue.PostEvent(EV_HOTSPOT_HOVER, SceneItem(id, D3DXVECTOR2(0.0f, 0.0f)), -1);
        EXPECT_EQ(TextureOf(Component(MENU_HUD_OVERLAY, OVERLAY_HOTSPOT_BACK)), FindTexture(c.background));
        ++id;
    }
}

// The item used (or put back) while the pointer stays on its target: the hand fades out, leaving free
// what the spot's own hover name shows there.
TEST_F(InventoryBar, ThePointingHandGoesOnceNoItemIsHeldThoughThePointerStaysOnTheTarget) {
    for (const int letGo : {EV_ITEM_USED, EV_MOUSE_RIGHT_UP}) {
        SCOPED_TRACE(letGo);
        iGUIComponent* hand = Component(MENU_HUD_OVERLAY, OVERLAY_POINTING_HAND);
        hand->SetAlpha(0.0f);
        hand->SetVisible(false);
        Forget();
        Own({kAnchor});
        TakeSelected();
        iGUIComponent* target = SceneItem(kTargetId, D3DXVECTOR2(0.1f, 0.1f));
        target->SetTag(TAG_ITEM_TARGET);
        for (int frame = 0; frame < 60; ++frame) {
            g_eventQueue.PostEvent(EV_ITEM_TARGET_HOVER, target, -1);
            Frames(1);
        }
        ASSERT_TRUE(hand->IsVisible());
        EXPECT_FLOAT_EQ(hand->GetFinalAlpha(), 1.0f);
        g_eventQueue.PostEvent(letGo, nullptr, -1);
        for (int frame = 0; frame < 120; ++frame) {
            g_eventQueue.PostEvent(EV_ITEM_TARGET_HOVER, target, -1);
            Frames(1);
        }
        EXPECT_FALSE(hand->IsVisible() && hand->GetFinalAlpha() > 0.0f) << "the hand stays with nothing held";
        Frames(300);
    }
}

TEST_F(InventoryBar, ThePointingHandShowsOnlyOverATargetTheHeldItemCanBeUsedOn) {
    struct Case {
        int id;
        int tag;
        bool hold;
        bool shown;
    };
    for (const Case& c : {Case{kTargetId, TAG_ITEM_TARGET, true, true}, Case{kTargetId, 5, true, false},
                          Case{kTargetId + 1, TAG_ITEM_TARGET, true, false},
                          Case{kTargetId, TAG_ITEM_TARGET, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.tag << " " << c.hold);
        iGUIComponent* hand = Component(MENU_HUD_OVERLAY, OVERLAY_POINTING_HAND);
        hand->SetAlpha(0.0f);
        hand->SetVisible(false);
        Forget();
        Own({kAnchor});
        if (c.hold) TakeSelected();
        iGUIComponent* target = SceneItem(c.id, D3DXVECTOR2(0.1f, 0.1f));
        target->SetTag(c.tag);

        g_eventQueue.PostEvent(EV_ITEM_TARGET_HOVER, target, -1);
        EXPECT_EQ(hand->IsVisible(), c.shown);
        // Hovered as long as an item is held.
        EXPECT_EQ(State().targetHover, c.hold ? cHudState::HOVER_SEEN : cHudState::HOVER_NONE);
        if (c.shown) {
            EXPECT_NEAR(hand->GetOffset().x, 0.09f * 0.5555556f, 1e-6f);
            EXPECT_NEAR(hand->GetOffset().y, -0.045f * 0.5555556f, 1e-6f);
        }
        g_eventQueue.PostEvent(EV_MOUSE_RIGHT_UP, nullptr, -1);
        Frames(300);
    }
}

TEST_F(InventoryBar, TheSlotResetShowsTheSelectedItemAndDropsPendingChestMoves) {
    Own({kAnchor, kBell});
    profile->selectedItem = g_inventoryCatalogue.Find(kBell);
    g_eventQueue.PostEvent(EV_CHEST_OPEN, nullptr, -1, 1.0f);
    g_eventQueue.PostEvent(EV_CHEST_CLOSE, nullptr, -1, 2.0f);

    hud->OnEvent(EV_SLOT_RESET, nullptr, -1);
    EXPECT_EQ(TextureOf(Slot()), Icon(kBell));
    EXPECT_FLOAT_EQ(Slot()->GetFinalAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(SlotPartner()->GetFinalAlpha(), 0.0f);

    // Without a selected item the slot shows nothing.
    profile->selectedItem = nullptr;
    hud->OnEvent(EV_SLOT_RESET, nullptr, -1);
    EXPECT_EQ(TextureOf(Slot()), &g_nullTexture);
    EXPECT_FLOAT_EQ(Slot()->GetFinalAlpha(), 0.0f);

    twtest::ClearRecordedEvents();
    Frames(250);
    EXPECT_EQ(Count(EV_CHEST_OPEN), 0);
    EXPECT_EQ(Count(EV_CHEST_CLOSE), 0);
}

TEST_F(InventoryBar, TheHudPointAndTheOverlayFlagAreKept) {
    D3DXVECTOR2 point(0.02f, -0.03f);
    g_eventQueue.PostEvent(EV_SET_HUD_POINT, &point, -1);
    g_eventQueue.PostEvent(EV_SET_HUD_POINT, nullptr, -1);  // no point: reported, the last one stays
    g_eventQueue.PostEvent(EV_INVENTORY_OVERLAY_NEXT, nullptr, -1);
    EXPECT_FLOAT_EQ(State().hudPoint.x, 0.02f);
    EXPECT_FLOAT_EQ(State().hudPoint.y, -0.03f);
    EXPECT_TRUE(State().inventoryOverlayNext);
}

}  // namespace
