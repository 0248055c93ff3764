// The menu builder's saved states: a component built hidden comes back hidden from a restore of its
// saved state, whether the state was saved before its shadow or at the end of the build.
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

}  // namespace
