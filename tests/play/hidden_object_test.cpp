// A hidden object bound to its scene component: identity, menu, centre and hint point, textures,
// and the one colour of every task row.
#include <memory>

#include "engine/graphics/cTexture.h"
#include "game/play/cHiddenObject.h"
#include "play/PlayTest.h"

namespace playtest {
namespace {

using HiddenObject = PlayTest;

TEST_F(HiddenObject, InitBindsTheComponentAndPointsTheHintAtItsCentre) {
    cImage* image = Image(500, 42, D3DXVECTOR2(0.2f, 0.4f));
    cTexture found;
    cHiddenObject object;
    // A hint target set before Init is replaced, because Init aims the hint at the centre and
    // clears drift, drifting and direct.
    object.SetHintTarget(D3DXVECTOR2(9.0f, 9.0f), D3DXVECTOR2(1.0f, 1.0f), true, true);
    object.Init(42, 3, image, L"Anchor", &found);

    EXPECT_EQ(object.GetId(), 42);
    // An object that is not a part is its own parent.
    EXPECT_EQ(object.GetParentId(), 42);
    EXPECT_FALSE(object.IsMultiPart());
    EXPECT_EQ(object.GetGroup(), 3);
    EXPECT_EQ(object.GetComponent(), image);
    EXPECT_STREQ(object.GetName(), L"Anchor");
    // The menu is taken from the component, here the first argument of Image.
    EXPECT_EQ(object.GetMenu(), 500);
    EXPECT_EQ(object.GetFoundTexture(), &found);
    // An image with no texture set gives g_nullTexture as the normal texture.
    EXPECT_EQ(object.GetNormalTexture(), &g_nullTexture);
    const cHintTarget& hint = object.GetHintTarget();
    EXPECT_FLOAT_EQ(hint.point.x, 0.25f);
    EXPECT_FLOAT_EQ(hint.point.y, 0.35f);
    EXPECT_FLOAT_EQ(hint.drift.x, 0.0f);
    EXPECT_FALSE(hint.drifting);
    EXPECT_FALSE(hint.direct);
    EXPECT_FLOAT_EQ(hint.zoom, -0.75f);
    EXPECT_EQ(AllErrors(), 0);
}

TEST_F(HiddenObject, CentreIsTheHitRectanglesWhenTheComponentHasOne) {
    // An absolute rectangle stays where it was set; a relative one is kept from the position and
    // follows it, so its centre is where the hit test places it.
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative" : "absolute");
        cImage* image = Image(500, relative ? 8 : 7, D3DXVECTOR2(0.1f, 0.1f));
        // The hit rectangle spans x 0.4..0.6 and y 0.3..0.1, so its centre is (0.5, 0.2).
        image->SetHitRect(GUIRect{0.4f, 0.3f, 0.6f, 0.1f}, relative);
        cHiddenObject object;
        object.Init(relative ? 8 : 7, 1, image, L"Key", nullptr);
        D3DXVECTOR2 centre = object.GetCenter();
        EXPECT_FLOAT_EQ(centre.x, 0.5f);
        EXPECT_FLOAT_EQ(centre.y, 0.2f);
        EXPECT_TRUE(image->HitTest(centre.x, centre.y));
        EXPECT_FLOAT_EQ(object.GetHintTarget().point.x, 0.5f);
        image->SetPosition(D3DXVECTOR2(0.2f, 0.1f));
        // After the move, the relative rectangle's centre x rises by 0.1 while the absolute one
        // stays at 0.5.
        EXPECT_FLOAT_EQ(object.GetCenter().x, relative ? 0.6f : 0.5f);
    }
}

TEST_F(HiddenObject, RefreshPositionFollowsAMoveAndDropsTheDrift) {
    cImage* image = Image(500, 7);
    cHiddenObject object;
    object.Init(7, 1, image, L"Key", nullptr);
    object.SetHintTarget(D3DXVECTOR2(0.9f, 0.9f), D3DXVECTOR2(0.1f, 0.0f), true, true);
    object.GetHintTarget().viewPoint = D3DXVECTOR2(-0.3f, 0.1f);
    image->SetPosition(D3DXVECTOR2(-0.5f, 0.5f));
    // RefreshPosition recomputes the hint point from the moved component and clears drift,
    // drifting and direct.
    object.RefreshPosition();
    const cHintTarget& hint = object.GetHintTarget();
    EXPECT_FLOAT_EQ(hint.point.x, -0.45f);
    EXPECT_FLOAT_EQ(hint.point.y, 0.45f);
    EXPECT_FLOAT_EQ(hint.drift.x, 0.0f);
    EXPECT_FALSE(hint.drifting);
    EXPECT_FALSE(hint.direct);
    // The view point is the level's to keep.
    EXPECT_FLOAT_EQ(hint.viewPoint.x, -0.3f);
}

TEST_F(HiddenObject, WithoutAComponentItIsReportedAndStaysUnbound) {
    cHiddenObject object;
    object.Init(42, 3, nullptr, L"Anchor", nullptr);
    EXPECT_EQ(Errors("cHiddenObject", 67), 1);
    // Without a component, Init keeps id 0, parent -1 and menu -1 instead of the arguments given.
    EXPECT_EQ(object.GetId(), 0);
    EXPECT_EQ(object.GetParentId(), -1);
    EXPECT_EQ(object.GetComponent(), nullptr);
    EXPECT_EQ(object.GetMenu(), -1);
    // Both calls must run without a component.
    object.ApplyFoundTexture();  // nothing to give it to
    object.RefreshPosition();
}

TEST_F(HiddenObject, AComponentOutsideAnyMenuIsReportedAndHasNoMenu) {
    auto loose = std::make_unique<cImage>();
    // An image made outside any menu gives Init a component that has no menu.
    loose->Init(1, 5, nullptr, D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(0.1f, 0.1f));
    cHiddenObject object;
    object.Init(5, 1, loose.get(), L"Rope", nullptr);
    EXPECT_EQ(Errors("cHiddenObject", 85), 1);
    // The id is still taken even though the menu is missing and reported.
    EXPECT_EQ(object.GetId(), 5);
    EXPECT_EQ(object.GetMenu(), -1);
}

TEST_F(HiddenObject, FoundTextureDefaultsToTheNormalOneAndIsGivenToThePicture) {
    cTexture normal;
    cTexture found;
    cImage* image = Image(500, 7);
    image->SetTexture(&normal);
    cHiddenObject object;
    object.Init(7, 1, image, L"Key", nullptr);
    EXPECT_EQ(object.GetNormalTexture(), &normal);
    // With no found texture given, the found texture is the image's current texture.
    EXPECT_EQ(object.GetFoundTexture(), &normal);

    object.SetFoundTexture(&found);
    EXPECT_EQ(object.GetFoundTexture(), &found);
    object.ApplyFoundTexture();
    // ApplyFoundTexture puts the found texture on the image.
    EXPECT_EQ(image->GetTexture(), &found);

    // The normal texture is read again whenever the found one is set.
    cTexture other;
    image->SetTexture(&other);
    // Passing null sets the found texture back to the normal one, which is read again from the
    // image.
    object.SetFoundTexture(nullptr);
    EXPECT_EQ(object.GetNormalTexture(), &other);
    EXPECT_EQ(object.GetFoundTexture(), &other);
}

TEST_F(HiddenObject, NameColourIsTheSameWhateverALevelAsks) {
    const float asked[][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {-1, 255, 128, 3}, {0.5f, 0.2f, 0.9f, 0.1f}};
    for (const auto& args : asked) {
        cHiddenObject object;
        // Before SetNameColor, the colour's x component is 0.
        EXPECT_FLOAT_EQ(object.GetNameColor().x, 0.0f);
        // Every set of arguments gives the same stored colour, so the arguments have no effect.
        object.SetNameColor(args[0], args[1], args[2], args[3]);
        D3DXVECTOR3 colour = object.GetNameColor();
        EXPECT_FLOAT_EQ(colour.x, 0.026078431f);
        EXPECT_FLOAT_EQ(colour.y, 0.2607843f);
        EXPECT_FLOAT_EQ(colour.z, 0.67058825f);
    }
}

TEST_F(HiddenObject, SetParentMakesItAPiece) {
    cHiddenObject object;
    object.Init(8, 1, Image(500, 8), L"Oar", nullptr);
    // SetParent makes the object a piece of object 3 and leaves its own id 8 unchanged.
    object.SetParent(3);
    EXPECT_TRUE(object.IsMultiPart());
    EXPECT_EQ(object.GetParentId(), 3);
    EXPECT_EQ(object.GetId(), 8);
}

}  // namespace
}  // namespace playtest
