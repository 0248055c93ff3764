// The text watch of the play-throughs, on the real program and its fonts: a text that fits its box
// passes, a word wider than the box, a line too many and a text past the screen's edge are listed.
#include <algorithm>
#include <string>

#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "playthrough/SampleDataPlayTest.h"
#include "support/TextBoxes.h"

using namespace sampleplay;

namespace {

class TextWatchTest : public SampleDataPlayTest {
protected:
    // A shown text of the new-player dialog with a box wider than a word.
    cText* DialogText() const {
        cGUIMenu* menu = cGUIManager::Instance()->GetMenu(MENU_NEW_PLAYER);
        for (int i = 0; menu && i < menu->GetComponentCount(); ++i) {
            cText* text = dynamic_cast<cText*>(menu->GetComponentAt(i));
            long box[4], measured[4];
            if (text && text->IsVisible() && twtest::MeasureShownText(*text, box, measured) &&
                box[2] - box[0] > 100)
                return text;
        }
        return nullptr;
    }
    // The watch's report after the text stood still for its frames.
    static std::string Watched(twtest::cTextBoxWatch& watch) {
        for (int i = 0; i < twtest::cTextBoxWatch::kStillFrames; ++i) watch.Look("dialog");
        return watch.Report();
    }
};

TEST_F(TextWatchTest, ListsAWordWiderThanItsBoxALineTooManyAndATextPastTheScreenEdge) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachTheMainMenu()) << LastEvents();
    ASSERT_TRUE(WaitForDialog(MENU_NEW_PLAYER, 300)) << LastEvents();
    cText* text = DialogText();
    ASSERT_NE(text, nullptr) << "no text in the new-player dialog";
    const std::wstring before = text->GetText();
    const D3DXVECTOR2 at = text->GetPosition();
    long box[4], measured[4];
    ASSERT_TRUE(twtest::MeasureShownText(*text, box, measured));
    // A box lower than a line holds one.
    const int lines = std::max(1, static_cast<int>((box[3] - box[1]) / twtest::LineHeight(*text)));

    {
        twtest::cTextBoxWatch watch;
        text->SetText(L"Fits");
        EXPECT_EQ(Watched(watch), "");
    }
    {
        twtest::cTextBoxWatch watch;
        text->SetText(std::wstring(200, L'W').c_str());
        EXPECT_NE(Watched(watch).find("WWWW"), std::string::npos);
    }
    {
        twtest::cTextBoxWatch watch;
        std::wstring many = L"One";
        for (int i = 0; i <= lines; ++i) many += L"\nOne";
        text->SetText(many.c_str());
        EXPECT_NE(Watched(watch).find("One"), std::string::npos) << lines << " lines fit";
    }
    {
        twtest::cTextBoxWatch watch;
        text->SetText(L"Fits");
        // The box moved so that it starts ten pixels before the screen's right edge.
        const long screen = static_cast<long>(cDirect3D9Graphics::Instance()->GetRenderSize().Width);
        const float pixel = text->GetSize().x / static_cast<float>(box[2] - box[0]);
        text->SetPosition(at + D3DXVECTOR2(pixel * static_cast<float>(screen - 10 - box[0]), 0.0f));
        EXPECT_NE(Watched(watch).find("Fits"), std::string::npos);
    }
    text->SetPosition(at);
    text->SetText(before.c_str());
    ASSERT_TRUE(CloseWindow());
}

}  // namespace
