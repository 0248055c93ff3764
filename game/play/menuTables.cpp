/*
 * Holds constant shadow and text-colour rows that Shadow and TextColour return by reference. They
 * are indexed directly by the eShadow and eColour values, so each enum value must name a row in
 * its table's order.
 */
#include "game/play/menuTables.h"

namespace menutables {

namespace {

const ShadowSpec kShadows[] = {
    {0.0f, {0.0f, 0.0f}, 0u, {1.0f, 1.0f}},                         // none
    {1.0f, {0.002f, -0.002f}, 0xFF2D2C27u, {1.08f, 1.1f}},          // A
    {1.0f, {0.002f, -0.002f}, 0xFF2D2C27u, {1.08f, 1.12f}},         // A2
    {1.0f, {0.0f, -0.002f}, 0xFF2D2C27u, {1.02f, 1.06f}},           // T
    {0.115f, {0.002f, 0.002f}, 0xFF1A232Fu, {1.0f, 1.0f}},          // D
    {0.075f, {0.002f, 0.002f}, 0xFF1A232Fu, {1.0f, 1.0f}},          // F
    {0.45f, {-0.003f, -0.002f}, 0xFF1A232Fu, {1.05f, 1.14f}},       // C
    {0.5f, {-0.002f, -0.002f}, 0xFFC2AF8Cu, {1.1f, 1.1f}},          // K
    {0.25f, {0.003f, 0.003f}, 0xFF000000u, {1.0f, 1.0f}},           // Q
};

// Rows flagged true write their channels in 0..1; the others write them in 0..255.
const Colour255 kColours[] = {
    {1.0f, 1.0f, 1.0f, true},       // none
    {252.0f, 247.0f, 208.0f, false}, // cream
    {26.0f, 35.0f, 47.0f, false},   // slate
    {43.0f, 57.0f, 71.0f, false},   // steel
    {0.0f, 54.0f, 139.0f, false},   // blue
    {198.0f, 0.0f, 0.0f, false},    // red
    {26.0f, 0.0f, 0.0f, false},     // dark red
    {197.0f, 255.0f, 128.0f, false}, // green
    {0.75f, 0.0f, 0.0f, true},      // dim red
    {0.0f, 0.0f, 0.0f, true},       // black
};

}  // namespace

const ShadowSpec& Shadow(eShadow shadow) { return kShadows[shadow]; }
const Colour255& TextColour(eColour colour) { return kColours[colour]; }

}  // namespace menutables
