#pragma once
// A text label drawn with a font: optional drop shadow, glyph scaling and pixel snapping. The text
// goes into the frame's draw queue as a text entry; the sprite render engine calls Draw at its place.
// Also the text part of every edit box.
#include <string>

#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/gui/iGUIComponent.h"

class cFont;

class cText : public iGUIComponent {
public:
    cText();
    ~cText() override;

    // The text is copied (null: none); the size is also the base size of the glyphs. The entry's
    // layer stays as it is.
    void Init(int layer, int id, cFont* font, int format, const D3DXVECTOR2& position, const D3DXVECTOR2& size,
              const wchar_t* text);
    // A copy, or no text for null.
    void SetText(const wchar_t* text);
    // The old text followed by the new one; nothing for null.
    void AppendText(const wchar_t* text);
    // Null when there is no text. Valid until the text changes.
    const wchar_t* GetText() const { return m_hasText ? m_text.c_str() : nullptr; }
    // Counts every change of the text, so a writer can tell whether someone else replaced it.
    unsigned GetTextSerial() const { return m_textSerial; }
    void SetFont(cFont* font) { m_font = font; }
    cFont* GetFont() const { return m_font; }
    void SetFormat(int format) { m_format = format; }
    int GetFormat() const { return m_format; }
    void SetPixelSnap(bool snap) { m_pixelSnap = snap; }
    void SetScaleOnResize(bool scale) { m_scaleOnResize = scale; }
    // A colour whose alpha byte is 0 stands for the text's own colour, opaque.
    void SetShadow(float alphaFactor, const D3DXVECTOR2& offset, DWORD colour, const D3DXVECTOR2& scale);
    // The pixel rectangle the font would fill (nothing is drawn).
    RECT Measure();

    // Called by the sprite render engine at the entry's place in the frame.
    void Draw();

    void Render() override;
    void SetFilter(int filter) override;
    void SetRotation(float angle) override;
    // With scale on resize (the default) the box keeps its size and the glyphs scale; otherwise the
    // box takes the size, which becomes the base size.
    void SetSize(float width, float height) override;
    // Base state plus the scaling and snapping settings; not the font, text, format or shadow look.
    void SaveState() override;
    void RestoreState() override;

    bool IsTextScaled() const { return m_textScaled; }
    bool IsShadowScaled() const { return m_shadowScaled; }
    const D3DXMATRIX& GetTextScaleMatrix() const { return m_textScale; }
    const D3DXMATRIX& GetShadowScaleMatrix() const { return m_shadowScaleMatrix; }
    DWORD GetShadowColour() const { return m_shadowColour; }
    bool HasShadow() const { return m_shadowOn; }
    D3DXVECTOR2 GetBaseSize() const { return m_baseSize; }
    const SpriteDrawEntry& GetDrawEntry() const { return m_entry; }

    // Test seam: measures instead of the font (tests have no font device).
    using MeasureHook = RECT (*)(const cText* text, const wchar_t* string);
    static void SetMeasureHook(MeasureHook hook) { s_measureHook = hook; }

private:
    SpriteDrawEntry m_entry;
    cFont* m_font = nullptr;
    std::wstring m_text;
    bool m_hasText = false;
    unsigned m_textSerial = 0;
    int m_format = 0;
    bool m_shadowOn = false;
    D3DXVECTOR2 m_shadowOffset{0.0f, 0.0f};
    float m_shadowAlphaFactor = 1.0f;
    DWORD m_shadowColour = 0;
    D3DXVECTOR2 m_baseSize{1.0f, 1.0f};
    bool m_textScaled = false;
    bool m_shadowScaled = false;
    D3DXMATRIX m_textScale;
    D3DXMATRIX m_shadowScaleMatrix;
    D3DXVECTOR2 m_shadowScale{1.0f, 1.0f};
    bool m_pixelSnap = false;
    bool m_scaleOnResize = true;

    static inline MeasureHook s_measureHook = nullptr;
};
