#pragma once
// The eight fonts of the game, created once at start-up; every screen addresses them by font id.
// All use the face of the font file the framework registers ("data/PAK/fonts.pak").

struct StartupFont {
    int id;
    int size;
};

constexpr const wchar_t* GAME_FONT_FACE = L"Chantelli Antiqua";
constexpr int STARTUP_FONT_COUNT = 8;
// In creation order.
extern const StartupFont g_startupFonts[STARTUP_FONT_COUNT];

// Creates every font of the table through the resource manager.
void CreateStartupFonts();
