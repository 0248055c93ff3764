#include "engine/framework/startupFonts.h"

#include "engine/graphics/cFont.h"
#include "engine/graphics/resourceManager.h"

const StartupFont g_startupFonts[STARTUP_FONT_COUNT] = {
    {103050, 18}, {103051, 20}, {105153, 19}, {105154, 21},
    {103052, 22}, {103053, 24}, {103054, 34}, {103055, 54},
};

void CreateStartupFonts() {
    resourceManager* resources = resourceManager::Instance();
    for (const StartupFont& font : g_startupFonts) {
        // A font that cannot be made is reported by the font itself; the others still come.
        if (cFont* made = resources->CreateFont()) made->Create(font.id, font.size, GAME_FONT_FACE, false);
    }
}
