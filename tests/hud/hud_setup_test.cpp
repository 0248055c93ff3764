// The HUD joins the registry, builds its menus and shows none of them.
#include "hud/HudTest.h"

using namespace hudtest;

namespace {

using HudSetUp = HudTest;

TEST_F(HudSetUp, RegistersUnderItsIdWithoutShowingAMenu) {
    EXPECT_EQ(hud->GetId(), CART_UI);
    EXPECT_FALSE(hud->IsActive());
    EXPECT_EQ(gui->GetShownCount(), 0);
}

}  // namespace
