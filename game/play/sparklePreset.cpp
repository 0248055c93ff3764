/*
 * Builds the shared sparkle emitter settings: the caller gives start and end sizes, velocity
 * bounds and rate, and every other field is fixed here.
 */
#include "game/play/sparklePreset.h"

namespace {

const wchar_t kFx1[] = L"data/mainmenu/fx1.png";

D3DXVECTOR2 V(menutables::Point p) { return D3DXVECTOR2(p.x, p.y); }

}  // namespace

menutables::EmitterSpec SparklePreset(menutables::Point startSize, menutables::Point endSize, menutables::Point lowest,
                                    menutables::Point highest, int rate) {
    // In field order: no spawn area or origin, life 0.95 to 1.75 s, fades 0.4, burst interval and
    // burst size 0, red 0 to 1, blue 0, green 1, limit 256, blendInverse false (onto one),
    // extraDraws left at 0.
    return menutables::EmitterSpec{kFx1,         {0.0f, 0.0f}, {0.0f, 0.0f}, {0.95f, 1.75f}, V(startSize), V(endSize),
                                   V(lowest),    V(highest),   {0.4f, 0.4f}, 0.0f,           rate,         0,
                                   {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 256,            false};
}
