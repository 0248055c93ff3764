// The D3DX sprite and font: screen-space drawing, state restoration at End, text layout and drawing.
#include <algorithm>
#include "d3d_fixture.h"
#include "platform/win32.h"

using namespace d3dfix;

namespace {

class D3dSpriteTest : public D3dDeviceTest {
protected:
    void SetUp() override {
        D3dDeviceTest::SetUp();
        ASSERT_EQ(D3DXCreateSprite(dev, &sprite), D3D_OK);
    }
    void TearDown() override {
        if (font) font->Release();
        if (sprite) sprite->Release();
        D3dDeviceTest::TearDown();
    }
    ID3DXFont* MakeFont(int height, const wchar_t* face = L"No Such Face") {
        if (font) font->Release();
        font = nullptr;
        EXPECT_EQ(D3DXCreateFontW(dev, height, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, face, &font), D3D_OK);
        return font;
    }
    RECT Calc(const wchar_t* text, RECT r, DWORD format) {
        font->DrawTextW(sprite, text, -1, &r, format | DT_CALCRECT, 0xffffffff);
        return r;
    }
    // Draws text white on black through the shared sprite, as the game does.
    void DrawWhite(const wchar_t* text, RECT r, DWORD format, D3DCOLOR colour = 0xffffffff) {
        dev->BeginScene();
        ClearTo(0xff000000);
        sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
        font->DrawTextW(sprite, text, -1, &r, format, colour);
        sprite->End();
        dev->EndScene();
        frame.clear();
        ReadBackBuffer(dev, frame, fw, fh);
    }
    // Bounding box of lit pixels in the last frame; false when nothing is lit.
    bool Lit(RECT* box) {
        bool any = false;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                if (R(frame[(size_t)y * fw + x]) > 40) {
                    if (!any) *box = RECT{x, y, x + 1, y + 1};
                    any = true;
                    box->left = std::min<LONG>(box->left, x);
                    box->top = std::min<LONG>(box->top, y);
                    box->right = std::max<LONG>(box->right, x + 1);
                    box->bottom = std::max<LONG>(box->bottom, y + 1);
                }
        return any;
    }
    ID3DXSprite* sprite = nullptr;
    ID3DXFont* font = nullptr;
    std::vector<uint32_t> frame;
    int fw = 0, fh = 0;
};

}  // namespace

// A sprite at a whole-pixel position maps texel to pixel, through its transform.
TEST_F(D3dSpriteTest, SpriteDrawsTexelExactAndTransformed) {
    IDirect3DTexture9* t = MakeTexture(2, 2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff});
    dev->BeginScene();
    ClearTo(0xff000000);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    D3DXVECTOR3 at(10, 20, 0);
    ASSERT_EQ(sprite->Draw(t, nullptr, nullptr, &at, 0xffffffff), D3D_OK);
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, 2, 2, 1);
    sprite->SetTransform(&scale);
    D3DXVECTOR3 at2(50, 50, 0);
    RECT second{1, 0, 2, 1};  // the green texel only
    sprite->Draw(t, &second, nullptr, &at2, 0xffffffff);
    ASSERT_EQ(sprite->End(), D3D_OK);
    dev->EndScene();
    EXPECT_EQ(Px(10, 20), 0xffff0000u);
    EXPECT_EQ(Px(11, 20), 0xff00ff00u);
    EXPECT_EQ(Px(10, 21), 0xff0000ffu);
    EXPECT_EQ(Px(11, 21), 0xffffffffu);
    EXPECT_EQ(Px(12, 20), 0xff000000u);
    for (int y = 100; y < 102; ++y)
        for (int x = 100; x < 102; ++x) EXPECT_EQ(Px(x, y), 0xff00ff00u) << x << "," << y;
    EXPECT_EQ(Px(102, 100), 0xff000000u);
    t->Release();
}

// End puts back every state changed since Begin, including what the caller set in between (the
// font's text projection and filter), and draws the queue with the states of that moment.
TEST_F(D3dSpriteTest, EndRestoresEveryStateChangedSinceBegin) {
    GameStates();
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    dev->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    IDirect3DTexture9* t = MakeTexture(1, 1, {0xffffffff});
    dev->SetTexture(0, t);
    D3DXMATRIX before;
    dev->GetTransform(D3DTS_PROJECTION, &before);

    StartRecording();
    sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
    D3DXMATRIX text;
    D3DXMatrixOrthoLH(&text, 800, 600, 0, 1);
    dev->SetTransform(D3DTS_PROJECTION, &text);
    dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    sprite->End();
    std::vector<RecordedCall> calls = StopRecording();
    // Only the caller's calls are recorded, not the sprite's own state work.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, CallKind::SpriteBegin);
    EXPECT_EQ(calls[0].value, (DWORD)(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE));
    EXPECT_EQ(calls[3].kind, CallKind::SpriteEnd);

    D3DXMATRIX after;
    dev->GetTransform(D3DTS_PROJECTION, &after);
    EXPECT_EQ(D3DXMATRIX(after), before);
    DWORD v = 0;
    dev->GetSamplerState(0, D3DSAMP_MAGFILTER, &v);
    EXPECT_EQ(v, (DWORD)D3DTEXF_LINEAR);
    dev->GetSamplerState(0, D3DSAMP_ADDRESSU, &v);
    EXPECT_EQ(v, (DWORD)D3DTADDRESS_WRAP);
    dev->GetRenderState(D3DRS_DESTBLEND, &v);
    EXPECT_EQ(v, (DWORD)D3DBLEND_ONE);
    dev->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, (DWORD)D3DCULL_NONE);
    IDirect3DBaseTexture9* bound = nullptr;
    dev->GetTexture(0, &bound);
    EXPECT_EQ(bound, t);
    if (bound) bound->Release();
    dev->SetTexture(0, nullptr);
    t->Release();
    EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);
}

// In the pillarbox viewport the game swaps in the 800x600 text projection after Begin: the queue is
// drawn with it, so sprite pixels are squeezed into the viewport like everything else.
TEST_F(D3dSpriteTest, ProjectionSetAfterBeginSqueezesIntoViewport) {
    IDirect3DTexture9* t = MakeTexture(1, 1, {0xffffffff});
    dev->BeginScene();
    ClearTo(0xff000000);
    D3DVIEWPORT9 pillar{100, 0, 600, 600, 0, 1};
    dev->SetViewport(&pillar);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    D3DXMATRIX text;
    D3DXMatrixOrthoLH(&text, 800, 600, 0, 1);
    text._22 = -text._22;
    text._41 = -1.00125f;
    text._42 = 1.001667f;
    dev->SetTransform(D3DTS_PROJECTION, &text);
    D3DXMATRIX wide;
    D3DXMatrixScaling(&wide, 400, 10, 1);
    sprite->SetTransform(&wide);
    D3DXVECTOR3 at(1, 0, 0);  // scaled: x 400..800 of the 800-wide text space
    sprite->Draw(t, nullptr, nullptr, &at, 0xffffffff);
    sprite->End();
    dev->EndScene();
    EXPECT_EQ(Px(399, 5), 0xff000000u);
    EXPECT_EQ(Px(400, 5), 0xffffffffu);
    EXPECT_EQ(Px(699, 5), 0xffffffffu);
    EXPECT_EQ(Px(700, 5), 0xff000000u);
    t->Release();
}

// Heights are cell heights: a line of text is as high as the font was asked to be (or a pixel less).
TEST_F(D3dSpriteTest, FontHeightIsTheCellHeight) {
    for (int height : {12, 18, 20, 24, 54}) {
        MakeFont(height);
        RECT r = Calc(L"Ag", RECT{0, 0, 800, 600}, DT_LEFT);
        EXPECT_LE(r.bottom - r.top, height) << height;
        EXPECT_GE(r.bottom - r.top, height - 2) << height;
        D3DXFONT_DESCW desc{};
        font->GetDescW(&desc);
        EXPECT_EQ(desc.Height, height);
        EXPECT_STREQ(desc.FaceName, L"No Such Face");
    }
}

// A face registered through the system layer draws from its own file; an unknown one falls back.
TEST_F(D3dSpriteTest, RegisteredFaceNamesItsFile) {
    const wchar_t* monoFile = L"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    ASSERT_EQ(AddFontResourceW(monoFile), 1);
    auto width = [&](const wchar_t* text) {
        RECT r = Calc(text, RECT{0, 0, 800, 600}, DT_LEFT);
        return r.right - r.left;
    };
    MakeFont(20, L"DejaVu Sans Mono");
    EXPECT_NEAR(width(L"iiii"), width(L"WWWW"), 2);  // fixed pitch (a W may overhang its cell)
    MakeFont(20, L"No Such Face");
    EXPECT_LT(width(L"iiii") + 20, width(L"WWWW"));
    EXPECT_TRUE(RemoveFontResourceW(monoFile));
}

// CALCRECT: lines from word breaks and line feeds; nothing is drawn.
TEST_F(D3dSpriteTest, CalcRectCountsLinesAndWidth) {
    MakeFont(20);
    RECT one = Calc(L"aaa", RECT{0, 0, 800, 600}, DT_LEFT);
    const int word = one.right - one.left, line = one.bottom - one.top;
    ASSERT_GT(word, 0);
    RECT narrow{10, 10, 10 + word + 4, 600};
    struct Case {
        const wchar_t* text;
        DWORD format;
        int lines;
        bool wide;  // wider than one word
    } cases[] = {
        {L"aaa aaa aaa", DT_WORDBREAK, 3, false},
        {L"aaa aaa aaa", DT_LEFT, 1, true},
        {L"aaa\naaa", DT_LEFT, 2, false},
        {L"aaa\r\naaa", DT_CENTER | DT_WORDBREAK, 2, false},
        {L"aaa\naaa", DT_SINGLELINE, 1, true},
        {L"aaaaaaaaaaaa", DT_WORDBREAK, 1, true},  // a long word stays whole
    };
    for (const Case& c : cases) {
        RECT r = Calc(c.text, narrow, c.format);
        EXPECT_EQ(r.bottom - r.top, c.lines * line) << (int)(&c - cases);
        EXPECT_EQ(r.right - r.left > word + 4, c.wide) << (int)(&c - cases);
        EXPECT_EQ(r.top, 10);
    }
    RECT empty = Calc(L"", narrow, DT_LEFT);
    EXPECT_EQ(empty.right, empty.left);
    EXPECT_EQ(empty.bottom, empty.top);

    dev->BeginScene();
    ClearTo(0xff000000);
    RECT r{0, 0, 800, 600};
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    EXPECT_EQ(font->DrawTextW(sprite, L"aaa", -1, &r, DT_CALCRECT, 0xffffffff), line);
    sprite->End();
    dev->EndScene();
    frame.clear();
    ReadBackBuffer(dev, frame, fw, fh);
    RECT box{};
    EXPECT_FALSE(Lit(&box));
}

// Left, centre and right alignment, and vertical centring, seen on the frame.
TEST_F(D3dSpriteTest, TextAlignsInItsRectangle) {
    MakeFont(24);
    const RECT area{100, 100, 500, 300};
    struct Case {
        DWORD format;
        int expectLeft, expectRight, expectMidY;  // -1: not checked
    } cases[] = {
        {DT_LEFT, 100, -1, -1},
        {DT_RIGHT, -1, 500, -1},
        {DT_CENTER, -1, -1, -1},
        {DT_CENTER | DT_VCENTER, -1, -1, 200},
    };
    for (const Case& c : cases) {
        DrawWhite(L"IIII", area, c.format);
        RECT box{};
        ASSERT_TRUE(Lit(&box)) << c.format;
        if (c.expectLeft >= 0) {
            EXPECT_TRUE(Near(box.left, c.expectLeft, 4)) << c.format << " left " << box.left;
        }
        if (c.expectRight >= 0) {
            EXPECT_TRUE(Near(box.right, c.expectRight, 4)) << c.format << " right " << box.right;
        }
        if (c.format & DT_CENTER) {
            EXPECT_TRUE(Near((box.left + box.right) / 2, 300, 3)) << c.format;
        }
        if (c.expectMidY >= 0) {
            EXPECT_TRUE(Near((box.top + box.bottom) / 2, c.expectMidY, 5)) << box.top << ".." << box.bottom;
        } else {
            EXPECT_LT(box.top, 110);
        }
    }
}

// Text is clipped to its rectangle unless NOCLIP; the colour's alpha fades it.
TEST_F(D3dSpriteTest, ClippingAndColourAlpha) {
    MakeFont(24);
    DrawWhite(L"WWWWWWWW", RECT{100, 100, 130, 130}, DT_LEFT);
    RECT box{};
    ASSERT_TRUE(Lit(&box));
    EXPECT_LE(box.right, 130);
    DrawWhite(L"WWWWWWWW", RECT{100, 100, 130, 130}, DT_LEFT | DT_NOCLIP);
    ASSERT_TRUE(Lit(&box));
    EXPECT_GT(box.right, 150);

    DrawWhite(L"WWWW", RECT{100, 100, 400, 200}, DT_LEFT, 0x80ff0000);
    int brightest = 0;
    for (uint32_t p : frame) brightest = std::max(brightest, R(p));
    EXPECT_TRUE(Near(brightest, 128, 3));
    for (uint32_t p : frame) EXPECT_EQ(G(p), 0);
}

// The sprite transform moves the glyphs; a null sprite draws too; rendered lines are reused.
TEST_F(D3dSpriteTest, TextFollowsSpriteTransformAndIsCached) {
    MakeFont(24);
    DrawWhite(L"Hello", RECT{100, 100, 400, 200}, DT_LEFT);
    RECT plain{};
    ASSERT_TRUE(Lit(&plain));
    int textures = LiveTextureCount(dev);

    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 200, 50, 0);
    sprite->SetTransform(&move);
    DrawWhite(L"Hello", RECT{100, 100, 400, 200}, DT_LEFT);
    RECT moved{};
    ASSERT_TRUE(Lit(&moved));
    EXPECT_EQ(moved.left, plain.left + 200);
    EXPECT_EQ(moved.top, plain.top + 50);
    EXPECT_EQ(LiveTextureCount(dev), textures);  // same line, no new rendering

    dev->BeginScene();
    ClearTo(0xff000000);
    RECT r{100, 100, 400, 200};
    EXPECT_GT(font->DrawTextW(nullptr, L"Hello", -1, &r, DT_LEFT, 0xffffffff), 0);
    dev->EndScene();
    EXPECT_EQ(r.left, 100);  // the rectangle is left as given
    frame.clear();
    ReadBackBuffer(dev, frame, fw, fh);
    RECT own{};
    ASSERT_TRUE(Lit(&own));
    EXPECT_EQ(own.left, plain.left);
}

TEST_F(D3dSpriteTest, DrawTextIsRecordedAsOneCall) {
    MakeFont(20);
    StartRecording();
    DrawWhite(L"Score", RECT{0, 0, 200, 50}, DT_CENTER | DT_WORDBREAK, 0xff102030);
    std::vector<RecordedCall> calls = StopRecording();
    auto text = std::find_if(calls.begin(), calls.end(), [](const RecordedCall& c) { return c.kind == CallKind::FontDrawText; });
    ASSERT_NE(text, calls.end());
    EXPECT_EQ(text->text, L"Score");
    EXPECT_EQ(text->a, (DWORD)(DT_CENTER | DT_WORDBREAK));
    EXPECT_EQ(text->value, 0xff102030u);
    EXPECT_EQ(text->rect.right, 200);
    EXPECT_GT(text->b, 0u);
    for (const RecordedCall& c : calls) {
        EXPECT_NE(c.kind, CallKind::SpriteDraw);
        EXPECT_NE(c.kind, CallKind::DrawPrimitive);
    }
}
