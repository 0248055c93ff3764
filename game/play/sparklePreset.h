#pragma once
// The sparkle the scenes' exits and hot spots share: the main menu's first effect picture, living 0.95
// to 1.75 s and fading in and out over 0.4 s, green to yellow, added onto the scene. A scene gives the
// sizes, the velocities and the rate.
#include "game/play/menuTables.h"

menutables::EmitterSpec SparklePreset(menutables::Point startSize, menutables::Point endSize, menutables::Point lowest,
                                    menutables::Point highest, int rate);
