// Edit boxes and sliders: the typing table, the name filter, focus, the caret, forwarding to the
// parts, and the slider's values and geometry.
#include <string>

#include "GuiTest.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cSlider.h"

using namespace guitest;

namespace {

// Ten pixels per character; what was measured is kept.
std::wstring g_measured;
// Left is 100, not 0, so the width is right minus left: "ab." spans 100 to 130.
RECT TenPixelsPerCharacter(const cText*, const wchar_t* text) {
    g_measured = text ? text : L"";
    return RECT{100, 0, 100 + 10 * static_cast<LONG>(g_measured.size()), 20};
}

class Editbox : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Menu(960);
        gui->ShowMenu(960, false, false);
        box = gui->AddEditbox(960);
        box->Init(1, 1, nullptr, {-0.5f, 0.1f}, {1.0f, 0.2f}, {0.8f, 0.5f}, nullptr, 0, nullptr);
        box->SetFocus(true);
        g_measured.clear();
    }
    void TearDown() override {
        // Removes the width hook so it cannot reach later tests.
        cText::SetMeasureHook(nullptr);
        GuiTest::TearDown();
    }
    void Type(const std::wstring& keys) {
        // Characters go through gui->OnChar, the same route as keyboard input.
        for (wchar_t c : keys) gui->OnChar(c);
    }
    std::wstring Text() {
        // A null buffer reads as empty so it compares as a string.
        const wchar_t* t = box->GetText();
        return t ? t : L"";
    }
    cEditbox* box = nullptr;
};

struct TypingCase {
    int capitalize;
    int maxLength;
    std::wstring keys;
    std::wstring text;
    int posts;
};

// Every key reaching the box posts one EV_GUI_EDITBOX_KEY, even a dropped one: with max length 3,
// "abcd" keeps "abc" yet posts 4, and max length 0 keeps nothing yet posts. Capitalize 1 turns
// "TOM" into "Tom". Backspace posts too, also on empty text.
TEST_F(Editbox, TypingTable) {
    const TypingCase cases[] = {
        {1, -1, L"tom", L"Tom", 3},
        {0, -1, L"tom", L"tom", 3},
        {1, -1, L"TOM", L"Tom", 3},
        {0, 3, L"abcd", L"abc", 4},
        {0, -1, L"ab\bc", L"ac", 4},
        {0, -1, L"\b", L"", 1},
        {0, -1, L"a b", L"a b", 3},
        {0, 0, L"x", L"", 1},
    };
    for (const TypingCase& tc : cases) {
        box->Clear();
        box->SetFocus(true);
        box->SetCapitalize(tc.capitalize);
        box->SetMaxLength(tc.maxLength);
        g_recorded.clear();
        Type(tc.keys);
        EXPECT_EQ(Text(), tc.text);
        EXPECT_EQ(Count(EV_GUI_EDITBOX_KEY), tc.posts);
    }
}

TEST_F(Editbox, NameFilterKeepsPathCharactersOut) {
    // These characters include punctuation, control codes, non-ASCII values and -1. None is
    // accepted, none changes the text, and none posts an event.
    const int rejected[] = {'/', '\\', '.', ':', '*', '?', '"', '<', '>', '|', '~', '-', '_', '\t', 0, 127, 0xE9,
                            0x400, 0x1F600, -1};
    for (int c : rejected) {
        EXPECT_FALSE(cEditbox::IsAcceptedCharacter(c)) << c;
        g_recorded.clear();
        gui->OnChar(c);
        EXPECT_EQ(box->GetText(), nullptr) << c;
        EXPECT_TRUE(g_recorded.empty()) << c;
    }
    // Only letters, digits and space are kept, so the path reduces to "etcName 42".
    Type(L"..\\../etc/Name 42");
    EXPECT_EQ(Text(), L"etcName 42");
    for (int c : {'A', 'Z', 'a', 'z', '0', '9', ' '}) EXPECT_TRUE(cEditbox::IsAcceptedCharacter(c));
}

// OnChar returns -1 for escape (27), focus stays and one key event is posted with tag -1. Enter
// (13) removes focus and posts a second.
TEST_F(Editbox, EscapeKeepsFocusEnterDropsIt) {
    box->SetClickEvent(5);
    EXPECT_EQ(box->OnChar(27), -1);
    EXPECT_TRUE(box->HasFocus());
    EXPECT_EQ(Count(EV_GUI_EDITBOX_KEY), 1);
    EXPECT_EQ(g_recorded[0], (RecordedEvent{EV_GUI_EDITBOX_KEY, box, -1}));
    gui->OnChar(13);
    EXPECT_FALSE(box->HasFocus());
    EXPECT_EQ(Count(EV_GUI_EDITBOX_KEY), 2);
    // Unfocused, nothing is taken, spaces neither.
    g_recorded.clear();
    Type(L"a b\b");
    EXPECT_EQ(box->GetText(), nullptr);
    EXPECT_TRUE(g_recorded.empty());
}

// The key event is posted before the character is stored: the handler sees empty text, and "a"
// appears only afterwards.
TEST_F(Editbox, KeyEventComesBeforeTheCharacterIsTaken) {
    std::wstring seen = L"?";
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_GUI_EDITBOX_KEY) {
            const wchar_t* t = box->GetText();
            seen = t ? t : L"";
        }
    };
    Type(L"a");
    EXPECT_EQ(seen, L"");
    EXPECT_EQ(Text(), L"a");
}

// The candidate text is measured before it is accepted, with a trailing space measured as a
// period. "ab." is 30 pixels, within the limit of 30; "ab c" is 40 and refused. A limit of -1
// removes the check.
TEST_F(Editbox, WidthLimitMeasuresATrailingSpaceAsAPeriod) {
    cText::SetMeasureHook(&TenPixelsPerCharacter);
    box->SetMaxTextWidth(30);
    Type(L"ab ");
    EXPECT_EQ(g_measured, L"ab.");
    EXPECT_EQ(Text(), L"ab ");
    Type(L"c");
    EXPECT_EQ(g_measured, L"ab c");
    EXPECT_EQ(Text(), L"ab ");  // 40 pixels: the character goes again
    box->SetMaxTextWidth(-1);
    Type(L"c");
    EXPECT_EQ(Text(), L"ab c");
}

// SetText ignores max length and returns the stored length, 9. SetText(nullptr) returns 0 and
// leaves the text as it was, and Clear returns GetText to nullptr.
TEST_F(Editbox, SetTextBypassesTheRulesAndGetTextOwnsItsBuffer) {
    box->SetMaxLength(2);
    EXPECT_EQ(box->SetText(L"long text"), 9);
    EXPECT_EQ(box->SetText(nullptr), 0);
    EXPECT_EQ(Text(), L"long text");
    box->Clear();
    EXPECT_EQ(box->GetText(), nullptr);
}

// (0, 0) is inside the box and gives focus; (0, 0.5) lies above it and takes focus away.
TEST_F(Editbox, ClickGivesFocusAndAReleaseElsewhereTakesIt) {
    box->SetFocus(false);
    gui->OnMouseReleased(0.0f, 0.0f);
    EXPECT_TRUE(box->HasFocus());
    gui->OnMouseReleased(0.0f, 0.5f);
    EXPECT_FALSE(box->HasFocus());
}

TEST_F(Editbox, CaretIsHiddenAndShownForFourTenthsInTurn) {
    box->SetText(L"ab");
    const wchar_t* shown = nullptr;
    auto display = [&]() {
        box->Render();
        shown = box->GetTextPart()->GetText();
        return std::wstring(shown);
    };
    EXPECT_EQ(display(), L"ab ");
    platform::AdvanceClock(0.3);
    EXPECT_EQ(display(), L"ab ");
    platform::AdvanceClock(0.15);
    EXPECT_EQ(display(), L"ab|");
    platform::AdvanceClock(0.4);  // past 0.8: reset, but this frame still shows it
    EXPECT_EQ(display(), L"ab|");
    platform::AdvanceClock(0.1);
    EXPECT_EQ(display(), L"ab ");
    box->SetFocus(false);
    platform::AdvanceClock(0.5);
    EXPECT_EQ(display(), L"ab ");
}

// The 0.8 by 0.1 text area is centred in the 1 by 0.2 box: x -0.5 + 0.1 = -0.4, y 0.1 - 0.05 =
// 0.05. After the move to the origin it sits at (0.1, -0.05).
TEST_F(Editbox, TextAreaIsCentredAndFollowsMoves) {
    cText* part = box->GetTextPart();
    EXPECT_NEAR(part->GetPosition().x, -0.4f, 1e-6);
    EXPECT_NEAR(part->GetPosition().y, 0.05f, 1e-6);
    EXPECT_EQ(part->GetSize(), D3DXVECTOR2(0.8f, 0.1f));
    box->SetPosition({0.0f, 0.0f});
    EXPECT_NEAR(part->GetPosition().x, 0.1f, 1e-6);
    EXPECT_NEAR(part->GetPosition().y, -0.05f, 1e-6);
    EXPECT_EQ(box->GetBackground()->GetPosition(), D3DXVECTOR2(0.0f, 0.0f));
    box->SetSize(2.0f, 0.2f);
    EXPECT_EQ(box->GetBackground()->GetSize(), D3DXVECTOR2(2.0f, 0.2f));
    EXPECT_TRUE(part->IsTextScaled());  // the text part scales its glyphs
    EXPECT_EQ(GetEmbeddedComponent(box), part);
}

// SetAlpha reaches the box and both parts, but pushed factors reach only the parts: the box stays
// at 0.5, the background drops to 0.25. Offset, colour and hit rect are passed to the parts.
TEST_F(Editbox, ForwardingAsymmetries) {
    box->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(box->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(box->GetBackground()->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(box->GetTextPart()->GetAlpha(), 0.5f);
    box->PushAlphaFactor(0.5f);  // the parts only
    EXPECT_FLOAT_EQ(box->GetFinalAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(box->GetBackground()->GetFinalAlpha(), 0.25f);
    box->SetOffset({0.1f, 0.0f});
    EXPECT_EQ(box->GetTextPart()->GetOffset(), D3DXVECTOR2(0.1f, 0.0f));
    box->SetColor(255.0f, 0.0f, 0.0f);
    EXPECT_EQ(box->GetBackground()->GetColorARGB(), 0xFFFF0000u);
    EXPECT_EQ(box->GetTextPart()->GetColorARGB(), 0xFFFF0000u);
    box->SetHitRect({0.0f, 0.0f, 0.1f, -0.1f}, false);
    EXPECT_TRUE(box->GetBackground()->HasHitRect());
    box->ClearHitRect();
    EXPECT_FALSE(box->GetBackground()->HasHitRect());
}

// ---------------------------------------------------------------------------------------------

class Slider : public GuiTest {
protected:
    // The track spans x -0.5 to 0.5, and the 0.1 thumb's centre can travel from -0.45 to 0.45, a
    // range of 0.9.
    void SetUp() override {
        GuiTest::SetUp();
        Menu(970);
        gui->ShowMenu(970, false, false);
        slider = gui->AddSlider(970);
        slider->Init(1, 1, nullptr, nullptr, {-0.5f, 0.05f}, {1.0f, 0.1f}, {0.1f, 0.1f});
    }
    cSlider* slider = nullptr;
};

// A new slider reads 0.5, but its thumb sits at the track's top-left until input moves it.
TEST_F(Slider, NewSliderReadsOneHalfWithItsThumbAtTheCorner) {
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_EQ(slider->GetThumb()->GetPosition(), D3DXVECTOR2(-0.5f, 0.05f));
}

struct SlideCase {
    float clickX;
    float value;
    float thumbCentre;
};

// value = (clickX + 0.45) / 0.9, clamped to 0..1, and the thumb centre is -0.45 + 0.9 × value.
// Click 0.27 gives 0.72 / 0.9 = 0.8; clicks at -0.5 and -0.45 give 0, and 0.5 gives 1.
TEST_F(Slider, ClickTable) {
    const SlideCase cases[] = {
        {0.0f, 0.5f, 0.0f}, {-0.5f, 0.0f, -0.45f}, {0.5f, 1.0f, 0.45f}, {-0.45f, 0.0f, -0.45f}, {0.27f, 0.8f, 0.27f},
    };
    for (const SlideCase& sc : cases) {
        gui->OnMouseReleased(sc.clickX, 0.0f);
        EXPECT_NEAR(slider->GetValue(), sc.value, 1e-5) << sc.clickX;
        EXPECT_NEAR(slider->GetThumb()->GetCenter().x, sc.thumbCentre, 1e-5) << sc.clickX;
        EXPECT_NEAR(slider->GetThumb()->GetCenter().y, 0.0f, 1e-6);
    }
    // Dragging over the track moves it; a point off the track does not reach it.
    gui->OnMouseHeld(-0.05f, 0.0f);
    EXPECT_NEAR(slider->GetValue(), 0.4f / 0.9f, 1e-5);
    gui->OnMouseHeld(0.3f, 0.3f);
    EXPECT_NEAR(slider->GetValue(), 0.4f / 0.9f, 1e-5);
}

// SetValue stores 2 unclamped, but the thumb stops at 0.45. SetPosition then reads the value back
// from the thumb as 1.
TEST_F(Slider, SetValueKeepsTheValueButClampsTheThumb) {
    slider->SetValue(2.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 2.0f);
    EXPECT_NEAR(slider->GetThumb()->GetCenter().x, 0.45f, 1e-6);
    slider->SetPosition({-0.5f, 0.05f});
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    slider->SetValue(0.25f);
    EXPECT_NEAR(slider->GetThumb()->GetCenter().x, -0.45f + 0.9f * 0.25f, 1e-6);
}

// A track as wide as the thumb leaves no travel, so the click keeps 0.3 and the thumb stays
// centred at 0.05.
TEST_F(Slider, ThumbAsWideAsTheTrackCannotDivideByZero) {
    cSlider narrow;
    narrow.Init(1, 1, nullptr, nullptr, {0.0f, 0.0f}, {0.1f, 0.1f}, {0.1f, 0.1f});
    narrow.SetValue(0.3f);
    narrow.OnClick(0.09f, -0.05f);
    EXPECT_FLOAT_EQ(narrow.GetValue(), 0.3f);
    EXPECT_NEAR(narrow.GetThumb()->GetCenter().x, 0.05f, 1e-6);
}

// SetSize resizes the track and makes the thumb a square as tall as the track, 0.2 by 0.2;
// position is unchanged. Pushed factors reach only the thumb. The hit rect goes to the track, and
// clearing clears both. Save and restore bring back the thumb's offset.
TEST_F(Slider, OffsetSizeAndForwarding) {
    slider->SetOffset({0.1f, 0.2f});
    EXPECT_EQ(slider->GetTrack()->GetOffset(), D3DXVECTOR2(0.1f, 0.2f));
    EXPECT_EQ(slider->GetThumb()->GetOffset(), D3DXVECTOR2(0.1f, 0.2f));
    slider->SetSize(2.0f, 0.2f);
    EXPECT_EQ(slider->GetTrack()->GetSize(), D3DXVECTOR2(2.0f, 0.2f));
    EXPECT_EQ(slider->GetThumb()->GetSize(), D3DXVECTOR2(0.2f, 0.2f));
    EXPECT_EQ(slider->GetTrack()->GetPosition(), D3DXVECTOR2(-0.5f, 0.05f));
    slider->PushAlphaFactor(0.5f);
    EXPECT_FLOAT_EQ(slider->GetFinalAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetFinalAlpha(), 0.5f);
    slider->SetHitRect({0.0f, 0.0f, 0.1f, -0.1f}, false);
    EXPECT_TRUE(slider->GetTrack()->HasHitRect());
    slider->ClearHitRect();
    EXPECT_FALSE(slider->HasHitRect());
    EXPECT_FALSE(slider->GetTrack()->HasHitRect());
    EXPECT_EQ(GetEmbeddedComponent(slider), slider->GetTrack());
    slider->SaveState();
    slider->SetOffset({0.0f, 0.0f});
    slider->RestoreState();
    EXPECT_EQ(slider->GetThumb()->GetOffset(), D3DXVECTOR2(0.1f, 0.2f));
}

}  // namespace
