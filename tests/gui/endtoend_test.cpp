// The GUI on a real (headless) device: a small screen with a button and an edit box, clicked and
// typed through window messages, checked by the events it posts and by the pixels it draws. The
// window procedure here does what the framework does with those messages: characters go to the
// GUI at once, mouse buttons are handed over in the next frame in world coordinates.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cSheetAnimation.h"
#include "engine/gui/cText.h"
#include "platform/d3d_internal_testing.h"
#include "platform/win32.h"
#include "support/HeadlessScreen.h"

using namespace guitest;

namespace {

// What the window procedure saw since the last frame.
struct MouseState {
    int x = 0;
    int y = 0;
    bool wentDown = false;
    bool cameUp = false;
    bool held = false;
};
MouseState g_mouse;

LRESULT ScreenWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        g_mouse.x = GET_X_LPARAM(lParam);
        g_mouse.y = GET_Y_LPARAM(lParam);
        return 0;
    case WM_LBUTTONDOWN:
        g_mouse.x = GET_X_LPARAM(lParam);
        g_mouse.y = GET_Y_LPARAM(lParam);
        g_mouse.wentDown = true;
        g_mouse.held = true;
        return 0;
    case WM_LBUTTONUP:
        g_mouse.x = GET_X_LPARAM(lParam);
        g_mouse.y = GET_Y_LPARAM(lParam);
        g_mouse.cameUp = true;
        g_mouse.held = false;
        return 0;
    case WM_CHAR:
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->OnChar(static_cast<int>(wParam));
        return 0;
    case WM_KEYUP:
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->OnKey(static_cast<int>(wParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The particles live by their own clock; a test that lets them move starts and ends it at rest.
struct ParticleClockAtRest {
    ParticleClockAtRest() { g_particleClock.Reset(); }
    ~ParticleClockAtRest() { g_particleClock.Reset(); }
};

class Screen : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        g_mouse = MouseState();
        ASSERT_TRUE(m_screen.Open(false, 800, 600, &ScreenWindowProc));
    }
    // The pictures go before the device; the reset then takes the GUI, the device and the window.
    void TearDown() override {
        m_dying.ReleaseAll();
        m_textures.ReleaseAll();
        GuiTest::TearDown();
    }

    IDirect3DDevice9* Device() { return m_screen.GetDevice(); }

    cTexture* Solid(const std::string& name, uint32_t argb, int width = 16, int height = 16) {
        return SolidIn(m_textures, name, argb, width, height);
    }
    cTexture* SolidIn(cTextureList& list, const std::string& name, uint32_t argb, int width = 16, int height = 16) {
        const std::string path = Path(name);
        EXPECT_TRUE(platform::d3dtest::SavePixelsImage(
            path, std::vector<uint32_t>(static_cast<size_t>(width * height), argb), width, height, false));
        const std::wstring wide = platform::Utf8ToWide(path);
        list.Load(wide.c_str(), cTexture::FORMAT_A8R8G8B8);
        return list.Find(wide.c_str());
    }

    // The world point of a client pixel, as the mouse processing computes it.
    static D3DXVECTOR2 World(int px, int py) { return PixelToWorld(static_cast<float>(px), static_cast<float>(py)); }

    void Post(UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageW(m_screen.GetWindow(), message, wParam, lParam);
    }
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // One frame as the game runs it: messages, mouse processing, update, drawing, present.
    void RunFrame() {
        Pump();
        platform::AdvanceClock(0.01);
        const D3DXVECTOR2 p = World(g_mouse.x, g_mouse.y);
        if (g_mouse.cameUp) {
            gui->OnMouseReleased(p.x, p.y);
        } else if (g_mouse.wentDown) {
            gui->OnMousePressed(p.x, p.y);
            gui->OnMouseHeld(p.x, p.y);
        } else if (g_mouse.held) {
            gui->OnMouseHeld(p.x, p.y);
        } else {
            gui->OnMouseMove(p.x, p.y);
        }
        g_mouse.cameUp = g_mouse.wentDown = false;
        gui->Update();
        g_eventQueue.ClearFrameEvents();
        m_screen.DrawGui();
    }

    uint32_t Pixel(int x, int y) { return m_screen.Pixel(x, y); }

    // A frame in which the particles' own clock moves on with the platform's.
    void ParticleFrame(double seconds = 0.01) {
        platform::AdvanceClock(seconds);
        g_particleClock.Update();
        RunFrame();
    }
    // An emitter on the menu that has just let out three long-lived particles of the picture.
    cParticleEmitter* AddBurstOfThree(int menu, int id, cTexture* picture) {
        const D3DXVECTOR2 one(1.0f, 1.0f);
        auto* emitter = static_cast<cParticleEmitter*>(gui->AddComponent(menu, &cParticleEmitter::Create));
        emitter->Setup(1, id, {0, 0}, {0, 0}, picture, {10, 10}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0}, {0, 0}, {0, 0},
                       0.0f, 0, 3, 0, one, one, one, 10);
        emitter->SetBurst(0.0f, 3);
        emitter->Emit();
        return emitter;
    }

    // A green picture in a list of its own, for a test to release.
    cTexture* Gone(const std::string& name) { return SolidIn(m_dying, name, 0xFF00FF00, 8, 8); }

    twtest::cHeadlessScreen m_screen;
    cTextureList m_textures;
    cTextureList m_dying;
};

// The screen: pixels (100, 100) .. (300, 160) hold the button, (100, 300) .. (500, 360) the edit box.
TEST_F(Screen, ClickAndTypeThroughWindowMessages) {
    Menu(2000);
    gui->ShowMenu(2000, false, false);
    cImage* background = gui->AddImage(2000);
    const D3DXVECTOR2 corner = World(0, 0);
    background->Init(0, 1, &g_nullTexture, corner, GetScreenWorldSize());
    background->SetColor255(0, 0, 64);

    cButton* button = gui->AddButton(2000);
    const D3DXVECTOR2 buttonTopLeft = World(100, 100);
    const D3DXVECTOR2 buttonSize = PixelsToWorldSize(200, 60);
    button->Setup(1, 2, Solid("normal.png", 0xFFFF0000), Solid("hover.png", 0xFF00FF00), Solid("pressed.png", 0xFF0000FF),
                  buttonTopLeft, buttonSize);
    button->SetClickEvent(4000);

    cFont* font = resourceManager::Instance()->CreateFont();
    font->Create(7, 40, L"Chantelli Antiqua", false);
    cEditbox* edit = gui->AddEditbox(2000);
    edit->Init(1, 3, Solid("field.png", 0xFF404040), World(100, 300), PixelsToWorldSize(400, 60), {0.9f, 0.8f}, font,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE, nullptr);
    edit->SetCapitalize(1);
    edit->GetTextPart()->SetColor(1.0f, 1.0f, 1.0f);

    // Nothing under the pointer: the button is drawn normal.
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(700, 500));
    RunFrame();
    EXPECT_EQ(Pixel(200, 130), 0xFF0000u);
    EXPECT_EQ(Pixel(700, 500), 0x000040u);

    // Hover, press, release over the button.
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(200, 130));
    RunFrame();
    EXPECT_EQ(Pixel(200, 130), 0x00FF00u);
    Post(WM_LBUTTONDOWN, 0, MAKELPARAM(200, 130));
    RunFrame();
    EXPECT_EQ(Pixel(200, 130), 0x0000FFu);
    EXPECT_TRUE(g_recorded.empty());
    Post(WM_LBUTTONUP, 0, MAKELPARAM(200, 130));
    RunFrame();
    ASSERT_EQ(g_recorded.size(), 2u);
    EXPECT_EQ(g_recorded[0], (RecordedEvent{EV_GUI_BUTTON_CLICK, button, -1}));
    EXPECT_EQ(g_recorded[1], (RecordedEvent{4000, button, -1}));
    EXPECT_EQ(Pixel(200, 130), 0x00FF00u);  // a click shows the hover look

    // Click into the edit box, type a name, Enter.
    g_recorded.clear();
    Post(WM_LBUTTONUP, 0, MAKELPARAM(300, 330));
    RunFrame();
    EXPECT_TRUE(edit->HasFocus());
    for (wchar_t c : std::wstring(L"tOm/")) Post(WM_CHAR, c, 0);
    Post(WM_KEYDOWN, VK_RETURN, 0);
    RunFrame();
    EXPECT_EQ(Count(EV_GUI_EDITBOX_KEY), 4);  // t, O, m and Enter; the slash is not taken
    ASSERT_NE(edit->GetText(), nullptr);
    EXPECT_STREQ(edit->GetText(), L"Tom");
    EXPECT_FALSE(edit->HasFocus());

    // The typed text is drawn over the field: some pixel of the text area is neither the field
    // colour nor the screen's.
    int textPixels = 0;
    for (int y = 305; y < 355; y += 2)
        for (int x = 110; x < 300; x += 2) {
            const uint32_t c = Pixel(x, y);
            if (c != 0x404040u && c != 0x000040u) ++textPixels;
        }
    EXPECT_GT(textPixels, 20);
    platform::d3dtest::SaveBackBufferPng(Device(), Path("frame.png"));
}

TEST_F(Screen, TexturedImagesModulateAndTallStripsRunDown) {
    cTexture* wide = Solid("wide.png", 0xFFFFFFFF, 32, 8);
    cTexture* tall = Solid("tall.png", 0xFFFFFFFF, 8, 32);
    ASSERT_NE(wide->GetD3DTexture(), nullptr);
    cImage image;
    image.Init(1, 1, wide, {0, 0}, {0.1f, 0.1f});
    EXPECT_EQ(image.GetDrawEntry().colourOp, static_cast<int>(D3DTOP_MODULATE));
    EXPECT_EQ(image.GetDrawEntry().colourArg1, static_cast<int>(D3DTA_TEXTURE));
    cSheetAnimation sheet;
    sheet.Setup(1, 1, wide, 4, {0, 0}, {0.1f, 0.1f}, 1.0f, false);
    EXPECT_FALSE(sheet.IsVertical());
    sheet.SetTexture(tall);
    EXPECT_TRUE(sheet.IsVertical());
}

TEST_F(Screen, TextShadowAlphaFollowsTheTextsAlpha) {
    cFont* font = resourceManager::Instance()->CreateFont();
    font->Create(8, 20, L"Chantelli Antiqua", false);
    cText text;
    text.Init(1, 1, font, DT_LEFT, World(100, 100), PixelsToWorldSize(300, 40), L"Shadow");
    text.SetShadow(0.5f, {0.005f, 0.005f}, 0xFF000000, {1.0f, 1.0f});
    text.SetAlpha(0.5f);
    Device()->BeginScene();
    text.Draw();
    Device()->EndScene();
    EXPECT_EQ(text.GetShadowColour() >> 24, 63u);
    const RECT measured = text.Measure();
    EXPECT_GT(measured.right - measured.left, 20);
}

// A dialog built from a screen's own pictures outlives them: once the list is released, every
// component of every menu, shown or hidden, and every saved state shows the placeholder instead, and
// a later restore or frame never reaches a destroyed texture. Pictures of other lists stay.
TEST_F(Screen, ReleasedPicturesLeaveEveryComponentAndSavedStateWithThePlaceholder) {
    cTexture* a = Gone("a.png");
    cTexture* b = Gone("b.png");
    cTexture* kept = Solid("kept.png", 0xFFFF0000);
    ASSERT_NE(a->GetD3DTexture(), nullptr);
    const D3DXVECTOR2 at(0.0f, 0.0f), size(0.1f, 0.1f), one(1.0f, 1.0f);

    cGUIMenu* shown = Menu(1);
    cGUIMenu* hidden = Menu(2);
    gui->ShowMenu(1, false, false);
    cImage* image = gui->AddImage(1);
    image->Init(1, 1, a, at, size);
    image->SaveState();
    image->SetTexture(b);
    cImage* other = gui->AddImage(1);
    other->Init(1, 2, kept, at, size);
    cButton* button = gui->AddButton(2);
    button->Setup(1, 3, a, b, kept, at, size);
    button->SaveState();
    cCheckbox* box = gui->AddCheckbox(2);
    box->Setup(1, 4, a, b, at, size);
    cFrameAnimation* frames = gui->AddFrameAnimation(1);
    frames->Setup(1, 5, at, size, 1.0f, false);
    frames->SetLooping(true);
    frames->AddFrame(kept, 1);
    frames->AddFrame(a, 2);
    frames->SaveState();
    cSlider* slider = gui->AddSlider(2);
    slider->Init(1, 6, a, b, at, size, size);
    slider->SaveState();
    cEditbox* edit = gui->AddEditbox(2);
    edit->Init(1, 7, b, at, size, one, nullptr, 0, L"");
    edit->SaveState();
    cParticleEmitter* emitter = AddBurstOfThree(1, 8, a);
    ASSERT_GT(emitter->GetParticleCount(), 0);
    RunFrame();
    ASSERT_EQ(image->GetTexture(), b);
    (void)shown;
    (void)hidden;

    m_dying.ReleaseAll();
    EXPECT_EQ(image->GetTexture(), &g_nullTexture);
    EXPECT_EQ(image->GetDrawEntry().colourOp, static_cast<int>(D3DTOP_SELECTARG2));
    EXPECT_EQ(other->GetTexture(), kept);
    EXPECT_EQ(button->GetNormalTexture(), &g_nullTexture);
    EXPECT_EQ(slider->GetTrack()->GetTexture(), &g_nullTexture);
    EXPECT_EQ(slider->GetThumb()->GetTexture(), &g_nullTexture);
    EXPECT_EQ(edit->GetBackground()->GetTexture(), &g_nullTexture);
    for (int i = 0; i < emitter->GetParticleCount(); ++i)
        EXPECT_EQ(emitter->GetParticle(i).texture, &g_nullTexture) << "particle " << i;
    EXPECT_EQ(emitter->PickTexture(), &g_nullTexture);

    // The saved states were built with the released pictures.
    for (iGUIComponent* c : std::initializer_list<iGUIComponent*>{image, frames, slider, edit}) c->RestoreState();
    EXPECT_EQ(image->GetTexture(), &g_nullTexture);
    EXPECT_EQ(slider->GetTrack()->GetTexture(), &g_nullTexture);
    EXPECT_EQ(edit->GetBackground()->GetTexture(), &g_nullTexture);
    gui->ShowMenu(2, false, false);
    box->SetOn(true);
    for (int i = 0; i < 120; ++i) {
        RunFrame();
        EXPECT_TRUE(frames->GetTexture() == kept || frames->GetTexture() == &g_nullTexture) << "frame " << i;
    }
    EXPECT_EQ(box->GetDrawEntry().texture, &g_nullTexture);
    EXPECT_EQ(button->GetDrawEntry().texture, &g_nullTexture);
}

}  // namespace

// A component left with the placeholder of a released picture is drawn as a plain white box: each
// such draw is counted as a picture drawn plain and the released picture is named in the log once a
// run, for every kind that can hold one. A sheet drawn plain on purpose is neither; a component
// given a picture again is no longer counted.
TEST_F(Screen, ADrawOfAReleasedPictureIsCountedAndNamedOnceAndAPlainSheetIsNot) {
    cTexture* picture = Gone("gone-image.png");
    cTexture* face = Gone("gone-button.png");
    cTexture* spark = Gone("gone-spark.png");
    cTexture* kept = Solid("kept.png", 0xFFFF0000);
    const D3DXVECTOR2 size = PixelsToWorldSize(50, 50);
    ParticleClockAtRest clockAtRest;

    Menu(1);
    gui->ShowMenu(1, false, false);
    cImage* sheet = gui->AddImage(1);
    sheet->Init(1, 1, &g_nullTexture, World(300, 100), size);
    sheet->SetColor255(0, 0, 255);
    cImage* image = gui->AddImage(1);
    image->Init(1, 2, picture, World(100, 100), size);
    cButton* button = gui->AddButton(1);
    button->Setup(1, 3, face, face, kept, World(100, 300), size);
    cParticleEmitter* emitter = AddBurstOfThree(1, 4, spark);

    const unsigned before = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    ParticleFrame();
    ParticleFrame();
    EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), before);
    EXPECT_EQ(Pixel(325, 125), 0x0000FFu);
    EXPECT_EQ(Pixel(125, 125), 0x00FF00u);

    m_dying.ReleaseAll();
    for (int i = 0; i < 3; ++i) ParticleFrame();
    // What is drawn stays as it was: the plain colour of the component.
    EXPECT_EQ(Pixel(125, 125), 0xFFFFFFu);
    EXPECT_EQ(Pixel(125, 325), 0xFFFFFFu);
    EXPECT_EQ(Pixel(325, 125), 0x0000FFu);
    EXPECT_GE(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), before + 3 * 2);
    const std::vector<std::string> log = LogLines();
    for (const char* name : {"gone-image.png", "gone-button.png", "gone-spark.png"}) {
        const std::string line = "Picture drawn white=" + Path(name) + " (released)";
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
    }

    // Pictures given again end the count.
    image->SetTexture(kept);
    button->Setup(1, 3, kept, kept, kept, World(100, 300), size);
    emitter->Stop();
    for (int i = 0; i < 20 && emitter->GetParticleCount() > 0; ++i) ParticleFrame(1.0);
    ASSERT_EQ(emitter->GetParticleCount(), 0);
    const unsigned after = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    ParticleFrame();
    EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), after);
    EXPECT_EQ(Pixel(125, 125), 0xFF0000u);

    // A plain box asked for after that is drawn on purpose: not counted.
    image->SetTexture(nullptr);
    ParticleFrame();
    EXPECT_EQ(Pixel(125, 125), 0xFFFFFFu);
    EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), after);
}

// A picture whose load failed, given by path (cGivenPictures) to an image, an edit box or an emitter,
// leaves each the placeholder of the placeholder's size, as a lookup always gave them, drawn white:
// each draw is counted and the picture named once a run. An image showing what another shows
// carries the name along; a loaded picture is given as it is.
TEST_F(Screen, APictureThatCouldNotBeLoadedGivenByPathIsThePlaceholderCountedAndNamed) {
    cTexture* kept = Solid("kept-picture.png", 0xFFFF0000);
    const std::wstring keptPath = WPath("kept-picture.png");
    auto notLoaded = [&](const std::string& name) {
        std::ofstream(Path(name), std::ios::binary) << "no picture";
        const std::wstring path = WPath(name);
        m_textures.Load(path.c_str(), cTexture::FORMAT_A8R8G8B8);
        EXPECT_EQ(FindTexture(path.c_str()), &g_nullTexture);
        return path;
    };
    const std::wstring forImage = notLoaded("image-not-loaded.png");
    const std::wstring forBox = notLoaded("box-not-loaded.png");
    const std::wstring forSparks = notLoaded("spark-not-loaded.png");
    const D3DXVECTOR2 size = PixelsToWorldSize(50, 50);
    const D3DXVECTOR2 placeholder = g_nullTexture.GetSize();
    ParticleClockAtRest clockAtRest;

    Menu(1);
    gui->ShowMenu(1, false, false);
    cImage* image = gui->AddImage(1);
    image->Init(1, 1, kept, World(100, 100), size);
    EXPECT_EQ(cGivenPictures::Give(image, forImage.c_str()), &g_nullTexture);
    EXPECT_EQ(image->GetTexture(), &g_nullTexture);
    cImage* copy = gui->AddImage(1);
    copy->Init(1, 2, kept, World(300, 100), size);
    copy->SetTextureOf(*image);
    cEditbox* box = gui->AddEditbox(1);
    cParticleEmitter* emitter = nullptr;
    {
        cGivenPictures given;
        cTexture* background = given.Of(forBox.c_str());
        const D3DXVECTOR2 measured = cGivenPictures::Shown(background)->GetSize();
        EXPECT_NEAR(measured.x, placeholder.x, 1e-6f);
        EXPECT_NEAR(measured.y, placeholder.y, 1e-6f);
        box->Init(1, 3, background, World(100, 300), size, D3DXVECTOR2(1.0f, 1.0f), nullptr, 0, L"");
        given.LetGo(box);
        emitter = AddBurstOfThree(1, 4, given.Of(forSparks.c_str()));
        given.LetGo(emitter);
    }
    EXPECT_EQ(box->GetBackground()->GetTexture(), &g_nullTexture);
    ASSERT_GT(emitter->GetParticleCount(), 0);
    for (int i = 0; i < emitter->GetParticleCount(); ++i)
        EXPECT_EQ(emitter->GetParticle(i).texture, &g_nullTexture) << "particle " << i;

    const unsigned before = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    ParticleFrame();
    ParticleFrame();
    for (const std::pair<int, int>& at : {std::pair{125, 125}, {325, 125}, {125, 325}})
        EXPECT_EQ(Pixel(at.first, at.second), 0xFFFFFFu) << at.first << ", " << at.second;
    EXPECT_GE(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), before + 2 * (3 + 1));
    const std::vector<std::string> log = LogLines();
    for (const char* name : {"image-not-loaded.png", "box-not-loaded.png", "spark-not-loaded.png"}) {
        const std::string line = "Picture drawn white=" + Path(name) + " (not loaded)";
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
    }

    // The copy alone still counts.
    image->SetVisible(false);
    box->SetVisible(false);
    emitter->SetVisible(false);
    const unsigned copies = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    ParticleFrame();
    EXPECT_EQ(Pixel(325, 125), 0xFFFFFFu);
    EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), copies + 1);

    // A loaded picture is given as it is and ends the count.
    EXPECT_EQ(cGivenPictures::Give(copy, keptPath.c_str()), kept);
    ParticleFrame();
    EXPECT_EQ(Pixel(325, 125), 0xFF0000u);
    EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), copies + 1);
}

// A released picture that a component was not showing at the release is still named when it shows
// later: a button's other look, a checkbox's other side, an animation's other frame, or its first
// frame put back by adding frames. A look given anew is drawn plain on purpose, and a box blended
// away to nothing by its own alpha is not a white picture.
TEST_F(Screen, AReleasedPictureShownLaterIsNamedAndOneDrawnAtAlphaZeroIsNot) {
    cTexture* pressed = Gone("gone-pressed.png");
    cTexture* side = Gone("gone-side.png");
    cTexture* frameGone = Gone("gone-frame.png");
    cTexture* firstGone = Gone("gone-first-frame.png");
    cTexture* backGone = Gone("gone-backwards-frame.png");
    cTexture* spark = Gone("gone-faded-spark.png");
    cTexture* kept = Solid("kept-look.png", 0xFFFF0000);
    const D3DXVECTOR2 size = PixelsToWorldSize(50, 50);
    ParticleClockAtRest clockAtRest;

    Menu(1);
    gui->ShowMenu(1, false, false);
    cButton* button = gui->AddButton(1);
    button->Setup(1, 1, kept, kept, pressed, World(100, 100), size);
    cCheckbox* box = gui->AddCheckbox(1);
    box->Setup(1, 2, side, kept, World(300, 100), size);
    cFrameAnimation* frames = gui->AddFrameAnimation(1);
    frames->Setup(1, 3, World(500, 100), size, 2.0f, false);
    frames->SetLooping(true);
    frames->AddFrame(kept, 1);
    frames->AddFrame(frameGone, 1);
    frames->Restart();
    cFrameAnimation* backwards = gui->AddFrameAnimation(1);
    backwards->Setup(1, 6, World(100, 200), size, 2.0f, false);
    backwards->SetLooping(true);
    backwards->SetReverse(true);
    backwards->AddFrame(backGone, 1);
    backwards->AddFrame(kept, 1);
    backwards->Restart();
    cFrameAnimation* finished = gui->AddFrameAnimation(1);
    finished->Setup(1, 5, World(700, 100), size, 1.0f, false);
    finished->AddFrame(firstGone, 1);
    finished->AddFrame(kept, 1);
    // Run to its end, where it stands on its last frame.
    auto runToTheEnd = [&] {
        finished->Restart();
        finished->GetClock().SetElapsed(5.0f);
    };
    runToTheEnd();
    // Particles are drawn whatever their alpha; these are faded out by their emitter's.
    cParticleEmitter* emitter = AddBurstOfThree(1, 4, spark);
    emitter->SetAlpha(0.0f);
    ParticleFrame();
    ASSERT_GT(emitter->GetParticleCount(), 0);
    const uint32_t ground = Pixel(400, 300);  // under the particles
    ASSERT_NE(ground, 0xFFFFFFu);
    for (int x : {125, 325, 525, 725}) ASSERT_EQ(Pixel(x, 125), 0xFF0000u) << x;
    ASSERT_EQ(Pixel(125, 225), 0xFF0000u);

    const unsigned before = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
    m_dying.ReleaseAll();
    // A release of other pictures leaves the names of these alone.
    cTextureList others;
    SolidIn(others, "other.png", 0xFF0000FF);
    others.ReleaseAll();
    ParticleFrame();
    // The looks shown are kept ones, and the faded particles show nothing.
    EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), before);
    EXPECT_EQ(Pixel(400, 300), ground);

    struct Case {
        const char* what;
        const char* picture;
        std::function<void()> show;
        std::function<void()> hide;
        int x;
        int y = 125;
    };
    const Case cases[] = {
        // A button's look falls back to normal after each draw by itself.
        {"the button's pressed look", "gone-pressed.png", [&] { button->OnHold(0.0f, 0.0f); }, [] {}, 125},
        {"the checkbox's other side", "gone-side.png", [&] { box->SetOn(true); }, [&] { box->SetOn(false); }, 325},
        {"the animation's other frame", "gone-frame.png", [&] { frames->GetClock().SetElapsed(1.5f); },
         [&] { frames->GetClock().SetElapsed(0.2f); }, 525},
        {"the animation's other frame, played backwards", "gone-backwards-frame.png",
         [&] { backwards->GetClock().SetElapsed(1.5f); }, [&] { backwards->GetClock().SetElapsed(0.2f); }, 125, 225},
        {"the first frame put back by adding one", "gone-first-frame.png", [&] { finished->AddFrame(kept, 1); },
         runToTheEnd, 725},
    };
    for (const Case& c : cases) {
        const unsigned was = cSpriteRenderEngine::GetPicturesDrawnPlainCount();
        c.show();
        ParticleFrame();
        EXPECT_EQ(Pixel(c.x, c.y), 0xFFFFFFu) << c.what;
        EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), was + 1) << c.what;
        const std::vector<std::string> log = LogLines();
        const std::string line = "Picture drawn white=" + Path(c.picture) + " (released)";
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << c.what;
        c.hide();
    }

    ParticleFrame();
    const unsigned was = cSpriteRenderEngine::GetPicturesDrawnPlainCount();

    // Given new looks, the button and the checkbox draw their plain boxes on purpose.
    button->SetTextures(kept, kept, nullptr);
    box->Setup(1, 2, nullptr, kept, World(300, 100), size);
    button->OnHold(0.0f, 0.0f);
    box->SetOn(true);
    ParticleFrame();
    EXPECT_EQ(Pixel(125, 125), 0xFFFFFFu);
    EXPECT_EQ(Pixel(325, 125), 0xFFFFFFu);
    EXPECT_EQ(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), was);
    box->SetOn(false);

    // Brought up from alpha 0, the particles' white boxes show and are counted.
    emitter->SetAlpha(1.0f);
    ParticleFrame();
    EXPECT_EQ(Pixel(400, 300), 0xFFFFFFu);
    EXPECT_GT(cSpriteRenderEngine::GetPicturesDrawnPlainCount(), was);
    emitter->Stop();
    for (int i = 0; i < 20 && emitter->GetParticleCount() > 0; ++i) ParticleFrame(1.0);
}
