#pragma once
// The emitter presets more than one of chapter 4's scenes use, kept once.
#include "game/play/menuTables.h"

namespace chapter4presets {

// The mosquitoes of the jungle and the sunken graveyard: six at a time, each from its scene's shape.
inline const menutables::EmitterSpec kMosquito{
    L"mosquito.png", {0.0f, 0.0f},  {0.0f, 0.0f},  {1.5f, 2.5f},  {0.004f, 0.006f}, {0.006f, 0.008f},
    {-0.016f, -0.016f}, {0.016f, 0.016f}, {0.2f, 0.2f}, 0.0f, 6, 0, {1.0f, 1.0f}, {1.0f, 1.0f},
    {1.0f, 1.0f}, 256, true};

}  // namespace chapter4presets
