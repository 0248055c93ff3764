// The menu builder's saved states: a component built hidden comes back hidden from a restore of its
// saved state, whether the state was saved before its shadow or at the end of the build. A component
// placed at a back-buffer pixel has its top-left there.
#include "engine/core/screenCoords.h"
#include "engine/gui/iGUIComponent.h"
#include "game/play/cMenuBuilder.h"
#include "game/play/menuTables.h"
#include "kit/KitCoreTest.h"

namespace {

using namespace menutables;

class MenuBuilderTest : public kittest::KitCoreTest {};

TEST_F(MenuBuilderTest, ARestoreBringsABuiltComponentBackAsItWasBuiltShownOrHidden) {
    struct Case {
        const char* name;
        bool hidden;
        bool saveBeforeShadow;
        bool saved;
    };
    const Case cases[] = {
        {"hidden, saved before its shadow", true, true, false},
        {"hidden, saved at the end", true, false, true},
        {"shown, saved before its shadow", false, true, false},
        {"shown, saved at the end", false, false, true},
    };
    int id = 909320;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComponentSpec row{.id = ++id, .shadow = SHADOW_D, .saveBeforeShadow = c.saveBeforeShadow,
                           .hidden = c.hidden, .saved = c.saved};
        iGUIComponent* component = cMenuBuilder::BuildComponent(PROBE_MENU, row, row.id);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->IsVisible(), !c.hidden);
        // Play shows or hides it; a level's clear puts it back.
        component->SetVisible(c.hidden);
        component->RestoreState();
        EXPECT_EQ(component->IsVisible(), !c.hidden);
    }
}

TEST_F(MenuBuilderTest, AComponentPlacedAtAPixelHasItsTopLeftThere) {
    struct Case {
        int x, y;
    };
    int id = 909330;
    for (const Case& c : {Case{0, 0}, Case{140, 10}, Case{652, 0}}) {
        SCOPED_TRACE(c.x);
        const Point pixel{static_cast<float>(c.x), static_cast<float>(c.y)};
        const ComponentSpec row{
            .id = ++id, .place = PLACE_AT_PIXEL, .at = pixel, .sizeMode = SIZE_GIVEN, .size = {0.2f, 0.1f}};
        iGUIComponent* component = cMenuBuilder::BuildComponent(PROBE_MENU, row, row.id);
        ASSERT_NE(component, nullptr);
        const D3DXVECTOR2 expected = PixelsToWorldSize(c.x, -c.y) + GetScreenOriginWorld();
        EXPECT_NEAR(component->GetPosition().x, expected.x, 1e-5f);
        EXPECT_NEAR(component->GetPosition().y, expected.y, 1e-5f);
        EXPECT_NEAR(component->GetSize().x, 0.2f, 1e-6f);
    }
}

}  // namespace
