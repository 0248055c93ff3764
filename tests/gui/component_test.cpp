// The component base: defaults, hit tests, hit rectangles, rotation, colour, keys, saved state,
// alpha factors, flags, corners and the casts.
#include <cmath>

#include "GuiTest.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"

using namespace guitest;

namespace {

// Pi at float precision, for quarter and half turns.
constexpr float kPi = 3.14159265358979f;

// A subclass with no overrides, so the base behaviour is what gets checked.
class PlainComponent : public iGUIComponent {};

class Component : public GuiTest {};

// Corners 0 to 3 carry UVs (0,1), (0,0), (1,1), (1,0): corners 0 and 1 share u = 0, corners 2 and
// 3 share u = 1.
TEST_F(Component, DefaultsOfANewComponent) {
    PlainComponent c;
    EXPECT_EQ(c.GetId(), 1);
    EXPECT_EQ(c.GetLayer(), 1);
    EXPECT_EQ(c.GetTag(), -1);
    for (int slot = 0; slot < iGUIComponent::EVENT_SLOT_COUNT; ++slot)
        EXPECT_EQ(c.GetEventId(static_cast<iGUIComponent::eEventSlot>(slot)), -1);
    EXPECT_FLOAT_EQ(c.GetAlpha(), 1.0f);
    EXPECT_EQ(c.GetColorARGB(), 0xFFFFFFFFu);
    EXPECT_TRUE(c.IsVisible());
    EXPECT_TRUE(c.IsEnabled());
    EXPECT_EQ(c.GetCornerUV(0), D3DXVECTOR2(0, 1));
    EXPECT_EQ(c.GetCornerUV(1), D3DXVECTOR2(0, 0));
    EXPECT_EQ(c.GetCornerUV(2), D3DXVECTOR2(1, 1));
    EXPECT_EQ(c.GetCornerUV(3), D3DXVECTOR2(1, 0));
    EXPECT_FALSE(c.IsRotated());
    EXPECT_FALSE(c.HasHitRect());
    EXPECT_EQ(c.GetFlags(), 0u);
    EXPECT_EQ(c.GetExistingAnimator(), nullptr);
}

// One probe: a point, a draw offset applied before testing, and the expected result.
struct HitCase {
    float x, y;
    D3DXVECTOR2 offset;
    bool hits;
};

// The box spans x 0 to 0.2 and y 0 down to -0.1. Both edges count as inside, and 0.0001 beyond any
// edge misses. Offset (0.1, 0) shifts it to x 0.1 to 0.3, so 0.25 hits and 0.05 misses. Offset (0,
// 0.2) lifts it to y 0.2 down to 0.1, so y 0.15 hits.
TEST_F(Component, HitTestCountsTheEdgesAndFollowsTheDrawOffset) {
    const HitCase cases[] = {
        {0.2f, -0.1f, {0, 0}, true},       // bottom-right corner
        {0.0f, 0.0f, {0, 0}, true},        // top-left corner
        {0.2001f, 0.0f, {0, 0}, false},
        {-0.0001f, -0.05f, {0, 0}, false},
        {0.1f, 0.0001f, {0, 0}, false},
        {0.1f, -0.1001f, {0, 0}, false},
        {0.25f, 0.0f, {0.1f, 0}, true},
        {0.05f, 0.0f, {0.1f, 0}, false},
        {0.1f, 0.15f, {0, 0.2f}, true},
    };
    for (const HitCase& hc : cases) {
        PlainComponent c;
        c.SetPosition({0, 0});
        c.SetSize(0.2f, 0.1f);
        c.SetOffset(hc.offset);
        EXPECT_EQ(c.HitTest(hc.x, hc.y), hc.hits) << hc.x << ", " << hc.y;
    }
}

TEST_F(Component, RelativeHitRectFollowsMovesAbsoluteStays) {
    for (bool relative : {true, false}) {
        PlainComponent c;
        c.SetPosition({0, 0});
        c.SetSize(1.0f, 1.0f);
        c.SetHitRect({0.0f, 0.0f, 0.1f, -0.1f}, relative);
        c.SetPosition({0.5f, 0.5f});
        EXPECT_TRUE(c.HasHitRect());
        EXPECT_EQ(c.HitTest(0.55f, 0.45f), relative);
        EXPECT_EQ(c.HitTest(0.05f, -0.05f), !relative);
        // The box itself no longer counts.
        EXPECT_FALSE(c.HitTest(0.9f, 0.0f));
        c.ClearHitRect();
        EXPECT_TRUE(c.HitTest(0.9f, 0.0f));
    }
}

// Even an absolute hit rect follows the draw offset: (0.5, 0) moves it to x 0.5 to 0.6.
TEST_F(Component, HitRectMovesWithTheDrawOffset) {
    PlainComponent c;
    c.SetHitRect({0.0f, 0.0f, 0.1f, -0.1f}, false);
    c.SetOffset({0.5f, 0.0f});
    EXPECT_FALSE(c.HitTest(0.05f, -0.05f));
    EXPECT_TRUE(c.HitTest(0.55f, -0.05f));
}

// Scaling by 0.5 about the centre (0.2, -0.1) halves the half-extents to 0.1 and 0.05, giving left
// 0.1, right 0.3, top -0.05, bottom -0.15.
TEST_F(Component, ScaledHitRectIsTheBoxScaledAboutItsCentre) {
    PlainComponent c;
    c.SetPosition({0, 0});
    c.SetSize(0.4f, 0.2f);
    c.SetHitRectScaled({0.5f, 0.5f}, false);
    const GUIRect r = c.GetHitRect();
    EXPECT_FLOAT_EQ(r.left, 0.1f);
    EXPECT_FLOAT_EQ(r.top, -0.05f);
    EXPECT_FLOAT_EQ(r.right, 0.3f);
    EXPECT_FLOAT_EQ(r.bottom, -0.15f);
    EXPECT_FLOAT_EQ(c.GetHitRectCenter().x, 0.2f);
    EXPECT_FLOAT_EQ(c.GetHitRectCenter().y, -0.1f);
    // The scaled rectangle replaces the box for hits, edges included.
    EXPECT_TRUE(c.HitTest(0.1f, -0.05f));
    EXPECT_TRUE(c.HitTest(0.3f, -0.15f));
    EXPECT_FALSE(c.HitTest(0.05f, -0.1f));
    // Kept relative, it follows a move.
    c.SetHitRectScaled({0.5f, 0.5f}, true);
    c.SetPosition({1.0f, 1.0f});
    EXPECT_TRUE(c.HitTest(1.2f, 0.9f));
    EXPECT_FALSE(c.HitTest(0.2f, -0.1f));
}

// Unrotated, the 0.4 by 0.1 box centred on the origin holds (0.15, 0) but not (0, 0.15). A quarter
// turn about the centre makes it 0.1 wide and 0.4 tall, so the two results swap. Angle 0 clears
// the rotated state.
TEST_F(Component, RotatedBoxIsHitWhereItIsDrawn) {
    PlainComponent c;
    c.SetPosition({-0.2f, 0.05f});  // centre at (0, 0)
    c.SetSize(0.4f, 0.1f);
    EXPECT_TRUE(c.HitTest(0.15f, 0.0f));
    EXPECT_FALSE(c.HitTest(0.0f, 0.15f));
    c.SetRotation(kPi / 2.0f);
    EXPECT_TRUE(c.IsRotated());
    EXPECT_FLOAT_EQ(c.GetRotation(), kPi / 2.0f);
    EXPECT_TRUE(c.HitTest(0.0f, 0.15f));
    EXPECT_FALSE(c.HitTest(0.15f, 0.0f));
    c.SetRotation(0.0f);
    EXPECT_FALSE(c.IsRotated());
    EXPECT_EQ(c.GetRotation(), 0.0f);
    EXPECT_TRUE(c.HitTest(0.15f, 0.0f));
}

// (2, 1) is one unit right of the pivot (1, 1), and a quarter turn takes it to (1, 2). Passing
// true applies the inverse turn.
TEST_F(Component, RotatePointTurnsAboutThePivotAndBack) {
    PlainComponent c;
    c.SetPosition({0, 0});
    c.SetSize(0.2f, 0.2f);
    c.SetRotationAround(kPi / 2.0f, {1.0f, 1.0f});
    float x = 2.0f, y = 1.0f;
    c.RotatePoint(&x, &y, false);  // a quarter turn anticlockwise about (1, 1)
    EXPECT_NEAR(x, 1.0f, 1e-5);
    EXPECT_NEAR(y, 2.0f, 1e-5);
    c.RotatePoint(&x, &y, true);
    EXPECT_NEAR(x, 2.0f, 1e-5);
    EXPECT_NEAR(y, 1.0f, 1e-5);
    // SetRotation drops the pivot again.
    c.SetRotation(kPi);
    // Without a pivot the turn is about the box centre (0.1, -0.1). (0.2, -0.1) is 0.1 to its
    // right, so a half turn gives (0, -0.1).
    x = 0.2f, y = -0.1f;
    c.RotatePoint(&x, &y, false);
    EXPECT_NEAR(x, 0.0f, 1e-5);
    EXPECT_NEAR(y, -0.1f, 1e-5);
}

// The centre is (0.1, -0.1), so (0.4, -0.1) is 0.3 away. Turning the point back about the centre
// keeps that distance.
TEST_F(Component, DistanceToCenterTurnsThePointBack) {
    PlainComponent c;
    c.SetPosition({0, 0});
    c.SetSize(0.2f, 0.2f);
    EXPECT_NEAR(c.DistanceToCenter({0.4f, -0.1f}), 0.3f, 1e-6);
    c.SetRotation(kPi / 2.0f);
    EXPECT_NEAR(c.DistanceToCenter({0.4f, -0.1f}), 0.3f, 1e-5);
}

// Centred at (1, 1), the 0.4 by 0.2 box has its top-left at (1 - 0.2, 1 + 0.1) = (0.8, 1.1). Its
// bottom centre at the origin puts the top-left at (-0.2, 0.2) and the centre at (0, 0.1), which
// the resize keeps.
TEST_F(Component, CentreOperationsPlaceTheBox) {
    PlainComponent c;
    c.SetSize(0.4f, 0.2f);
    c.SetCenter({1.0f, 1.0f});
    EXPECT_EQ(c.GetPosition(), D3DXVECTOR2(0.8f, 1.1f));
    EXPECT_EQ(c.GetCenter(), D3DXVECTOR2(1.0f, 1.0f));
    c.SetBottomCenter({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(c.GetPosition().x, -0.2f);
    EXPECT_FLOAT_EQ(c.GetPosition().y, 0.2f);
    c.SetSizeKeepCenter({0.2f, 0.1f});
    EXPECT_FLOAT_EQ(c.GetCenter().x, 0.0f);
    EXPECT_FLOAT_EQ(c.GetCenter().y, 0.1f);
    EXPECT_EQ(c.GetSize(), D3DXVECTOR2(0.2f, 0.1f));
}

// If any channel exceeds 1, all three are truncated toward zero and divided by 255: 128 gives
// 128/255, and 1.2, 1, 1 each give 1/255. Otherwise the values are kept as given.
TEST_F(Component, ColourAboveOneCountsAsBytes) {
    PlainComponent c;
    c.SetColor(255.0f, 128.0f, 0.0f);
    EXPECT_FLOAT_EQ(c.GetColor().x, 1.0f);
    EXPECT_FLOAT_EQ(c.GetColor().y, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.GetColor().z, 0.0f);
    c.SetColor(0.5f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(c.GetColor().x, 0.5f);
    EXPECT_FLOAT_EQ(c.GetColor().y, 1.0f);
    EXPECT_FLOAT_EQ(c.GetColor().z, 1.0f);
    // Slightly over 1 reads as bytes too: all three truncate to 1 of 255.
    c.SetColor(1.2f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(c.GetColor().x, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.GetColor().y, 1.0f / 255.0f);
    c.SetColor255(0, 255, 51);
    EXPECT_EQ(c.GetColorARGB(), 0xFF00FF33u);
    // Values beyond any byte range stay defined.
    c.SetColor(INFINITY, 1e30f, -5.0f);
    EXPECT_LE(c.GetColor().x, 1.0f);
    c.SetColor(NAN, 2.0f, 2.0f);
    EXPECT_FLOAT_EQ(c.GetColor().x, 0.0f);
    EXPECT_FLOAT_EQ(c.GetColor().y, 2.0f / 255.0f);
    // A negative value beside a byte value truncates like the others.
    c.SetColor(-5.5f, 255.0f, 0.0f);
    EXPECT_FLOAT_EQ(c.GetColor().x, -5.0f / 255.0f);
    EXPECT_EQ(c.GetColorARGB() & 0x00FF0000u, 0u);
}

// Final alpha is the alpha times every pushed factor: 0.8 × 0.5 × 0.5 = 0.2. Clearing the factors
// leaves 0.8.
TEST_F(Component, AlphaFactorsMultiplyInOrder) {
    PlainComponent c;
    c.SetAlpha(0.8f);
    c.PushAlphaFactor(0.5f);
    c.PushAlphaFactor(0.5f);
    EXPECT_FLOAT_EQ(c.GetFinalAlpha(), 0.2f);
    c.ClearAlphaFactors();
    EXPECT_FLOAT_EQ(c.GetFinalAlpha(), 0.8f);
}

// Bit 33 lands on bit 1 (value 2), and reading bit 63 reads bit 31. SetBit works on any DWORD: bit
// 4 sets 16.
TEST_F(Component, FlagsTakeTheBitModulo32) {
    PlainComponent c;
    c.SetFlag(33, true);
    EXPECT_EQ(c.GetFlags(), 2u);
    EXPECT_TRUE(c.GetFlag(1));
    c.SetFlag(31, true);
    EXPECT_TRUE(c.GetFlag(63));
    c.SetFlag(1, false);
    EXPECT_EQ(c.GetFlags(), 0x80000000u);
    DWORD word = 0;
    iGUIComponent::SetBit(&word, 4, true);
    EXPECT_EQ(word, 16u);
}

// Indexes below 0 go to corner 0 and above 3 go to corner 3. AddCornerUV adds to the stored UV:
// (0.25, 0.75) + (0.25, 0.25) = (0.5, 1), read back via 99.
TEST_F(Component, CornerIndexesAreClamped) {
    PlainComponent c;
    c.SetCornerUV(-5, {0.5f, 0.5f});
    EXPECT_EQ(c.GetCornerUV(0), D3DXVECTOR2(0.5f, 0.5f));
    c.SetCornerUV(7, {0.25f, 0.75f});
    EXPECT_EQ(c.GetCornerUV(3), D3DXVECTOR2(0.25f, 0.75f));
    c.AddCornerUV(9, {0.25f, 0.25f});
    EXPECT_EQ(c.GetCornerUV(99), D3DXVECTOR2(0.5f, 1.0f));
}

// A second binding of key 13 does not replace the first, so event 100 wins. UnbindKey drops every
// binding of the key, after which OnKey returns -1 and the menu posts nothing.
TEST_F(Component, KeyBindingFirstWinsAndUnbindRemovesAll) {
    cGUIMenu* menu = Menu(500);
    gui->ShowMenu(500, false, false);
    cHotspot* h = gui->AddHotspot(500);
    h->Init(1, 1, {0, 0}, {0.1f, 0.1f});
    h->BindKey(13, 100);
    h->BindKey(13, 200);
    EXPECT_EQ(h->OnKey(13), 100);
    gui->OnKey(13);
    EXPECT_EQ(Ids(), std::vector<int>{100});
    h->UnbindKey(13);
    EXPECT_EQ(h->OnKey(13), -1);
    g_recorded.clear();
    menu->OnKey(13);
    EXPECT_TRUE(g_recorded.empty());
}

// The restore brings back the position, alpha, visibility and hover event saved after Init, but
// keeps click event 77 set after the save.
TEST_F(Component, RestoreKeepsAClickEventSetAfterTheSave) {
    cImage image;
    image.Init(3, 4, nullptr, {0.1f, 0.2f}, {0.3f, 0.4f});
    image.SetHoverEvent(10);
    image.SaveState();
    image.SetClickEvent(77);
    image.SetHoverEvent(11);
    image.SetPosition({0.9f, 0.9f});
    image.SetAlpha(0.25f);
    image.SetVisible(false);
    image.RestoreState();
    EXPECT_EQ(image.GetEventId(iGUIComponent::EVENT_CLICK), 77);
    EXPECT_EQ(image.GetEventId(iGUIComponent::EVENT_HOVER), 10);
    EXPECT_EQ(image.GetPosition(), D3DXVECTOR2(0.1f, 0.2f));
    EXPECT_FLOAT_EQ(image.GetAlpha(), 1.0f);
    EXPECT_TRUE(image.IsVisible());
}

TEST_F(Component, RestoreWithoutSaveChangesNothing) {
    PlainComponent c;
    c.SetPosition({0.3f, 0.3f});
    c.SaveState();  // the base makes no backup
    c.SetPosition({0.5f, 0.5f});
    c.RestoreState();
    EXPECT_EQ(c.GetPosition(), D3DXVECTOR2(0.5f, 0.5f));
}

// CopyFrom copies position, tag and key bindings, but b keeps its own click event 6.
TEST_F(Component, CopyFromTakesEverythingButTheClickEvent) {
    PlainComponent a, b;
    a.SetPosition({0.1f, 0.1f});
    a.SetClickEvent(5);
    a.SetTag(9);
    a.BindKey(65, 3);
    b.SetClickEvent(6);
    b.CopyFrom(&a);
    EXPECT_EQ(b.GetPosition(), D3DXVECTOR2(0.1f, 0.1f));
    EXPECT_EQ(b.GetTag(), 9);
    EXPECT_EQ(b.OnKey(65), 3);
    EXPECT_EQ(b.GetEventId(iGUIComponent::EVENT_CLICK), 6);
}

// Each cast returns the component when it is that kind, and nullptr for null; each null cast adds
// one error under its own key. A text passed to AsButton returns nullptr and adds to the same key
// as the null button cast.
TEST_F(Component, CastsReportNullAndOtherKinds) {
    cImage image;
    cText text;
    EXPECT_EQ(iGUIComponent::AsImage(&image), &image);
    EXPECT_EQ(iGUIComponent::AsText(&text), &text);
    EXPECT_EQ(iGUIComponent::AsImage(nullptr), nullptr);
    EXPECT_EQ(Errors("iGUIComponent", 188), 1);
    EXPECT_EQ(iGUIComponent::AsButton(nullptr), nullptr);
    EXPECT_EQ(Errors("iGUIComponent", 220), 1);
    // A text viewed as a button would read fields it does not have.
    EXPECT_EQ(iGUIComponent::AsButton(&text), nullptr);
    EXPECT_EQ(Errors("iGUIComponent", 220), 2);
    // One key per null cast below, seven of each, each expected to hold exactly one error.
    const int lines[] = {202, 208, 214, 227, 233, 239, 246};
    EXPECT_EQ(iGUIComponent::AsParticleEmitter(nullptr), nullptr);
    EXPECT_EQ(iGUIComponent::AsFrameAnimation(nullptr), nullptr);
    EXPECT_EQ(iGUIComponent::AsSheetAnimation(nullptr), nullptr);
    EXPECT_EQ(iGUIComponent::AsEditbox(nullptr), nullptr);
    EXPECT_EQ(iGUIComponent::AsText(nullptr), nullptr);
    EXPECT_EQ(iGUIComponent::AsSlider(nullptr), nullptr);
    EXPECT_EQ(iGUIComponent::AsCheckbox(nullptr), nullptr);
    for (int line : lines) EXPECT_EQ(Errors("iGUIComponent", line), 1) << line;
    EXPECT_EQ(IdentityCast(&image), &image);
}

// A component created outside any menu returns nullptr and records an error. One made through
// AddImage reports the menu it was added to.
TEST_F(Component, GetMenuReportsAComponentWithoutMenu) {
    PlainComponent c;
    EXPECT_EQ(c.GetMenu(), nullptr);
    EXPECT_EQ(Errors("iGUIComponent", 745), 1);
    Menu(501);
    cImage* image = gui->AddImage(501);
    EXPECT_EQ(image->GetMenu(), gui->GetMenu(501));
}

// The first call creates the animator aimed at the component, and later calls return the same one.
TEST_F(Component, AnimatorIsMadeOnceWithTheComponentAsTarget) {
    PlainComponent c;
    cGUIAnimator* a = c.GetAnimator();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTarget(), &c);
    EXPECT_EQ(c.GetAnimator(), a);
}

}  // namespace
