// Buttons, check boxes and texts: the click posting order, looks, toggling, text editing, shadow
// colour and scaling, the resize rule and saved state.
#include "GuiTest.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cText.h"

using namespace guitest;

namespace {

// Fixture whose three textures are only compared by address, to tell which of the button's normal,
// hover and pressed looks was queued.
class ButtonText : public GuiTest {
protected:
    cTexture normal, hover, pressed;
};

// The release at (0.1, -0.05) lies inside the 0.2 by 0.1 box at the origin, since boxes extend
// rightward and downward (negative y). The generic EV_GUI_BUTTON_CLICK must come first with tag
// -1, then the button's own event 500 carrying its tag 3.
TEST_F(ButtonText, ClickPostsTheButtonClickFirstThenItsOwnEvent) {
    Menu(950);
    gui->ShowMenu(950, false, false);
    cButton* button = gui->AddButton(950);
    button->Setup(1, 1, &normal, &hover, &pressed, {0, 0}, {0.2f, 0.1f});
    button->SetClickEvent(500);
    button->SetTag(3);
    gui->OnMouseReleased(0.1f, -0.05f);
    ASSERT_EQ(g_recorded.size(), 2u);
    EXPECT_EQ(g_recorded[0], (RecordedEvent{EV_GUI_BUTTON_CLICK, button, -1}));
    EXPECT_EQ(g_recorded[1], (RecordedEvent{500, button, 3}));
    g_recorded.clear();
    // A click event of -1 means no own event, so only the generic click is posted.
    button->SetClickEvent(-1);
    gui->OnMouseReleased(0.1f, -0.05f);
    EXPECT_EQ(Ids(), std::vector<int>{EV_GUI_BUTTON_CLICK});
}

TEST_F(ButtonText, LookFollowsTheFrameInputAndFallsBackAfterRender) {
    cButton button;
    button.Setup(4, 1, &normal, &hover, &pressed, {0, 0}, {0.2f, 0.1f});
    cSpriteRenderEngine* engine = gui->GetSpriteRenderEngine();
    // Returns the texture of the only queued quad, or nullptr if Render queued nothing; clearing
    // before and after keeps entry 0 this button's.
    auto drawn = [&]() {
        engine->Clear();
        // Render needs room in the engine, so reserve on first use.
        if (engine->GetCapacity() == 0) engine->Reserve(16);
        button.Render();
        const cTexture* t = engine->GetCount() ? engine->GetEntry(0)->texture : nullptr;
        engine->Clear();
        return t;
    };
    EXPECT_EQ(drawn(), &normal);
    button.OnHover(0, 0);
    EXPECT_EQ(drawn(), &hover);
    // With no new OnHover the look is normal again, so hover lasts only one rendered frame.
    EXPECT_EQ(drawn(), &normal);
    button.OnHold(0, 0);
    EXPECT_EQ(drawn(), &pressed);
    button.OnClick(0, 0);
    // After a click the button shows hover rather than normal.
    EXPECT_EQ(drawn(), &hover);
    // The draw layer is the first Setup argument, 4.
    EXPECT_EQ(button.GetDrawEntry().layer, 4);
}

// Each release inside the 0.1 square flips the state and posts 600, so two releases give on, then
// off, and a count of two.
TEST_F(ButtonText, CheckboxTogglesOnEveryClick) {
    Menu(951);
    gui->ShowMenu(951, false, false);
    cCheckbox* box = gui->AddCheckbox(951);
    cTexture on, off;
    box->Setup(1, 1, &on, &off, {0, 0}, {0.1f, 0.1f});
    box->SetClickEvent(600);
    EXPECT_FALSE(box->IsOn());
    gui->OnMouseReleased(0.05f, -0.05f);
    EXPECT_TRUE(box->IsOn());
    gui->OnMouseReleased(0.05f, -0.05f);
    EXPECT_FALSE(box->IsOn());
    EXPECT_EQ(Count(600), 2);
    box->SetOn(true);
    box->SaveState();
    box->SetOn(false);
    box->RestoreState();
    EXPECT_FALSE(box->IsOn());  // the on state is not part of the saved state
}

// AppendText on an empty text just sets it, nullptr appends nothing, and SetText(nullptr) leaves
// GetText returning nullptr, not an empty string.
TEST_F(ButtonText, AppendTextCases) {
    cText text;
    text.AppendText(L"b");
    EXPECT_STREQ(text.GetText(), L"b");
    text.SetText(L"a");
    text.AppendText(L"b");
    EXPECT_STREQ(text.GetText(), L"ab");
    text.AppendText(nullptr);
    EXPECT_STREQ(text.GetText(), L"ab");
    text.SetText(nullptr);
    EXPECT_EQ(text.GetText(), nullptr);
}

// Shadow colour 0 takes the text colour at full alpha: red (1, 0, 0) gives 0xFFFF0000, while any
// other colour is kept. Scale (1, 1) counts as unscaled; (1, 2) is scaled, with its values on the
// matrix diagonal.
TEST_F(ButtonText, ShadowColourAndScale) {
    cText text;
    text.Init(1, 1, nullptr, 0, {0, 0}, {0.4f, 0.1f}, L"x");
    text.SetColor(1.0f, 0.0f, 0.0f);
    text.SetShadow(0.5f, {0.01f, 0.01f}, 0x00000000, {1.0f, 1.0f});
    EXPECT_EQ(text.GetShadowColour(), 0xFFFF0000u);
    EXPECT_FALSE(text.IsShadowScaled());
    text.SetShadow(0.5f, {0.01f, 0.01f}, 0x80102030, {1.0f, 2.0f});
    EXPECT_EQ(text.GetShadowColour(), 0x80102030u);
    EXPECT_TRUE(text.IsShadowScaled());
    EXPECT_FLOAT_EQ(text.GetShadowScaleMatrix()._11, 1.0f);
    EXPECT_FLOAT_EQ(text.GetShadowScaleMatrix()._22, 2.0f);
}

// By default SetSize keeps the reported size and puts the ratio into the text matrix: 0.8 / 0.4 =
// 2 across, 0.1 / 0.1 = 1 down.
TEST_F(ButtonText, ResizeScalesTheGlyphsOrTheBox) {
    cText text;
    text.Init(1, 1, nullptr, 0, {0, 0}, {0.4f, 0.1f}, L"x");
    text.SetSize(0.8f, 0.1f);
    EXPECT_EQ(text.GetSize(), D3DXVECTOR2(0.4f, 0.1f));
    EXPECT_TRUE(text.IsTextScaled());
    EXPECT_FLOAT_EQ(text.GetTextScaleMatrix()._11, 2.0f);
    EXPECT_FLOAT_EQ(text.GetTextScaleMatrix()._22, 1.0f);
    cText box;
    box.Init(1, 1, nullptr, 0, {0, 0}, {0.4f, 0.1f}, L"x");
    // With scaling off, size and base size both take the new 0.8 by 0.1 and no glyph matrix is
    // used.
    box.SetScaleOnResize(false);
    box.SetSize(0.8f, 0.1f);
    EXPECT_EQ(box.GetSize(), D3DXVECTOR2(0.8f, 0.1f));
    EXPECT_EQ(box.GetBaseSize(), D3DXVECTOR2(0.8f, 0.1f));
    EXPECT_FALSE(box.IsTextScaled());
    // A text set up without size scales by nothing rather than by infinity.
    cText flat;
    flat.Init(1, 1, nullptr, 0, {0, 0}, {0.0f, 0.0f}, L"x");
    flat.SetSize(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(flat.GetTextScaleMatrix()._11, 1.0f);
}

// The restore undoes the resize, so the text is unscaled again, but the string set after the save
// survives.
TEST_F(ButtonText, TextSaveKeepsScalingButNotTheString) {
    cText text;
    text.Init(1, 1, nullptr, 0, {0, 0}, {0.4f, 0.1f}, L"before");
    text.SaveState();
    text.SetSize(0.8f, 0.2f);
    text.SetText(L"after");
    text.RestoreState();
    EXPECT_FALSE(text.IsTextScaled());
    EXPECT_STREQ(text.GetText(), L"after");
}

// With a null font, rendering the shown menu queues no sprite for the text and its draw entry
// keeps layer -1.
TEST_F(ButtonText, TextWithoutFontOrStringQueuesNothing) {
    Menu(952);
    gui->ShowMenu(952, false, false);
    cText* text = gui->AddText(952);
    text->Init(1, 1, nullptr, 0, {0, 0}, {0.4f, 0.1f}, L"x");
    cSpriteRenderEngine* engine = gui->GetSpriteRenderEngine();
    engine->Clear();
    gui->RenderMenus();
    EXPECT_EQ(engine->GetCount(), 0);
    EXPECT_EQ(text->GetDrawEntry().layer, -1);
}

}  // namespace
