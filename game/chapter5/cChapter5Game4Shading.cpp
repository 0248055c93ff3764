// The shading close-up of cChapter5Game4: the coal rubbed over the paper raises the alpha of the map
// picture around the pointer until enough of the map shows; then the rest fades in, the coal is used
// up and the island map opens.
#include <algorithm>
#include <cmath>

#include "engine/core/cLogger.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexelLock.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game4.h"
#include "game/hud/HudIds.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter5Game4";
// Each texture operation reports a missing texture, a refused lock and a failed unlock on its own line.
struct Lines {
    // Each field is the report number given to LogErrorWithEvents for one failure; EditTexels
    // picks the field that matches the failure it hits.
    int noTexture, lock, unlock;
};
constexpr Lines kMarkLines{1204, 1210, 1222};
constexpr Lines kSetLines{1236, 1242, 1255};
constexpr Lines kRaiseLines{1268, 1274, 1287};
// ShadeStroke checks its own failures instead of going through EditTexels, so it has its own
// report numbers, plus one for a stroke refused after the map is found.
constexpr int kLineStrokeRefused = 1301;
constexpr int kLineStrokeNoTexture = 1309;
constexpr int kLineStrokeLock = 1315;
constexpr int kLineStrokeUnlock = 1362;
// Reported by Done when the shading finishes but the profile does not hold the coal.
constexpr int kLineDoneWithoutCoal = 1418;

// Done passes this icon path to ProfileHolds to learn whether the coal is held before spending it.
const wchar_t kCoalIcon[] = L"data/chapter5/game4/pcoal.png";
const wchar_t kPaperTip[] = L"stage43dialog0";

// MarkOutside writes this into the blue channel of the texels it excludes; it must stay at or
// above PAINTABLE_BLUE_BELOW, or Paintable would accept those texels again.
constexpr uint8_t kUnpaintableBlue = 255;

// The blue channel works as a mask and the alpha as the shading: a texel is set, raised, painted
// or measured only while its blue stays below the threshold.
bool Paintable(const uint8_t* texel) { return texel[cTexelLock::BLUE] < cChapter5Game4::PAINTABLE_BLUE_BELOW; }

// The alpha a level in [0, 1] stands for.
int AlphaOf(float level) { return static_cast<int>(std::clamp(level, 0.0f, 1.0f) * 255.0f); }

// Wraps a held lock as the class's texel view (the first texel's address, the row pitch and the
// size), so the static editors work on texels without touching the lock.
cChapter5Game4::cTexels View(const cTexelLock& lock) {
    return cChapter5Game4::cTexels{lock.Texel(0, 0), lock.Pitch(), lock.Width(), lock.Height()};
}

// Runs the edit on the texture's texels; a missing texture or a refused lock is reported and
// changes nothing.
template <class Edit>
bool EditTexels(cTexture* texture, const Lines& lines, Edit edit) {
    // A texture object with no device texture behind it counts as missing too.
    if (!texture || !texture->GetD3DTexture()) {
        LogErrorWithEvents(kModule, lines.noTexture);
        return false;
    }
    // The edit runs between this lock and Unlock; the view it gets must not be kept past this
    // call.
    cTexelLock lock(*texture);
    if (!lock.IsLocked()) {
        LogErrorWithEvents(kModule, lines.lock);
        return false;
    }
    edit(View(lock));
    // When Unlock fails the edit has already run, but the result is false and the failure is
    // reported.
    if (lock.Unlock()) return true;
    LogErrorWithEvents(kModule, lines.unlock);
    return false;
}

// Returns the current profile's progress record for this game, or null when no profile is current,
// so every caller must test for null.
cGameProgress* Record() {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    return profile ? &profile->GetGameProgress(CHAPTER5_INDEX, CHAPTER5_GAME4_INDEX) : nullptr;
}
// True only when a profile exists and its record carries FLAG_MAP_FOUND; with no profile the map
// counts as not found, so strokes are still allowed.
bool MapFound() {
    const cGameProgress* record = Record();
    return record && (record->sprogress & cChapter5Game4::FLAG_MAP_FOUND) != 0;
}
// The close-up's menu, which Done uses to swap the paper part for the map part.
constexpr cSceneMenu kSheet{MENU_SHADING_CLOSEUP};

}  // namespace

// ---------------------------------------------------------------------------------------------
// cTexels

void cChapter5Game4::MarkOutside(const cTexels& texels) {
    // Marks as unpaintable every texel whose alpha is below OUTSIDE_ALPHA_BELOW, so the picture's
    // clear surround never takes shading and never counts in PaintedShare. It has to run before
    // any painting: painting raises alpha and would lift those texels over the limit.
    for (int y = 0; y < texels.height; ++y)
        for (int x = 0; x < texels.width; ++x) {
            uint8_t* texel = texels.At(x, y);
            if (texel[cTexelLock::ALPHA] < OUTSIDE_ALPHA_BELOW) texel[cTexelLock::BLUE] = kUnpaintableBlue;
        }
}

// Sets every paintable texel to the same alpha, lowering as well as raising; level 0.5 gives 127,
// since 0.5 × 255 = 127.5 is truncated.
void cChapter5Game4::SetAlpha(const cTexels& texels, float level) {
    const uint8_t alpha = static_cast<uint8_t>(AlphaOf(level));
    for (int y = 0; y < texels.height; ++y)
        for (int x = 0; x < texels.width; ++x) {
            uint8_t* texel = texels.At(x, y);
            if (Paintable(texel)) texel[cTexelLock::ALPHA] = alpha;
        }
}

// Lifts paintable texels to at least the given alpha and leaves higher ones alone, so a fade-in
// keeps what the strokes already painted; level 0.4 makes 102 the floor.
void cChapter5Game4::RaiseAlpha(const cTexels& texels, float level) {
    const uint8_t alpha = static_cast<uint8_t>(AlphaOf(level));
    for (int y = 0; y < texels.height; ++y)
        for (int x = 0; x < texels.width; ++x) {
            uint8_t* texel = texels.At(x, y);
            if (Paintable(texel) && texel[cTexelLock::ALPHA] < alpha) texel[cTexelLock::ALPHA] = alpha;
        }
}

void cChapter5Game4::PaintStroke(const cTexels& texels, int x, int y, int size, float strength) {
    // The brush covers a square of about size texels around (x, y), cut at the texture's edges;
    // right and bottom are exclusive, so size 40 at x 10 gives columns 0 to 29.
    const int half = size / 2;
    const int left = std::max(0, x - half);
    const int right = std::min(x + half, texels.width);
    const int top = std::max(0, y - half);
    const int bottom = std::min(y + half, texels.height);
    // The weight k falls linearly from 1 at the centre to 0 at falloff, which is reach × √2. With
    // size 40, reach is 14 and falloff about 19.8, so a texel 10 away gets k ≈ 0.49, while the
    // square's corners, about 28 away, get 0.
    const float reach = static_cast<float>(size) * 0.35f;
    const float falloff = std::sqrt(reach * reach * 2.0f);
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column) {
            uint8_t* texel = texels.At(column, row);
            if (!Paintable(texel)) continue;
            const float dx = static_cast<float>(column - x);
            const float dy = static_cast<float>(row - y);
            const float k = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / falloff, 0.0f, 1.0f);
            // Say k is 0.5 and strength 0.5: the step is 63 and the cap 127, so a texel at 0 goes
            // to 63, then to 126, and then stays, because 189 would pass the cap. A texel already
            // above its cap is never lowered.
            const int step = static_cast<int>(strength * k * 255.0f);
            const int cap = static_cast<int>(k * 255.0f);
            // A texel rises by steps and stops at the last one that does not pass its cap.
            const int raised = texel[cTexelLock::ALPHA] + step;
            if (raised <= cap) texel[cTexelLock::ALPHA] = static_cast<uint8_t>(std::clamp(raised, 0, 255));
        }
}

// Averages alpha over the paintable texels as a share in [0, 1]. It returns false and leaves share
// untouched when no texel is paintable, and share may be null to ask only whether any texel is
// paintable.
bool cChapter5Game4::PaintedShare(const cTexels& texels, float* share) {
    float sum = 0.0f;
    int count = 0;
    for (int y = 0; y < texels.height; ++y)
        for (int x = 0; x < texels.width; ++x) {
            const uint8_t* texel = texels.At(x, y);
            if (!Paintable(texel)) continue;
            ++count;
            sum += static_cast<float>(texel[cTexelLock::ALPHA]) * (1.0f / 255.0f);
        }
    if (count == 0) return false;
    if (share) *share = sum / static_cast<float>(count);
    return true;
}

POINT cChapter5Game4::StrokeTexel(POINT client) {
    // Moves a client point into map texels by the map's pixel offset, then clamps it inside the
    // map, so a pointer left of or above the map strokes the nearest edge.
    const LONG x = client.x - MAP_LEFT_PIXEL;
    const LONG y = client.y - MAP_TOP_PIXEL;
    return POINT{std::clamp<LONG>(x, 0, MAP_LAST_COLUMN), std::clamp<LONG>(y, 0, MAP_LAST_ROW)};
}

float cChapter5Game4::StrokeStrength(const Point2& from, const Point2& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // Strength grows with the pointer's travel since the previous stroke and stops at STROKE_MAX,
    // so a still pointer paints nothing and a fast sweep paints no more than the cap.
    return std::min(STROKE_FACTOR * std::sqrt(dx * dx + dy * dy), STROKE_MAX);
}

bool cChapter5Game4::MarkOutsideTexels(cTexture* texture) {
    return EditTexels(texture, kMarkLines, [](const cTexels& t) { MarkOutside(t); });
}

bool cChapter5Game4::SetMapAlpha(cTexture* texture, float level) {
    return EditTexels(texture, kSetLines, [level](const cTexels& t) { SetAlpha(t, level); });
}

bool cChapter5Game4::RaiseMapAlpha(cTexture* texture, float level) {
    return EditTexels(texture, kRaiseLines, [level](const cTexels& t) { RaiseAlpha(t, level); });
}

// Refused once the map is found, so a finished close-up keeps its alpha; otherwise the stroke and
// the measuring run under one lock, so the share includes the stroke just made.
void cChapter5Game4::ShadeStroke(cTexture* texture, int x, int y, int size, float strength) {
    if (MapFound()) {
        LogErrorWithEvents(kModule, kLineStrokeRefused);
        return;
    }
    if (!texture || !texture->GetD3DTexture()) {
        LogErrorWithEvents(kModule, kLineStrokeNoTexture);
        return;
    }
    cTexelLock lock(*texture);
    if (!lock.IsLocked()) {
        LogErrorWithEvents(kModule, kLineStrokeLock);
        return;
    }
    const cTexels texels = View(lock);
    PaintStroke(texels, x, y, size, strength);
    float share = 0.0f;
    // A map with nothing to paint cannot be finished by rubbing: it counts as shaded.
    const bool anyPaintable = PaintedShare(texels, &share);
    // The finished event waits until the lock is released, and a failed unlock drops it, so that
    // stroke does not finish the shading.
    if (!lock.Unlock()) {
        LogErrorWithEvents(kModule, kLineStrokeUnlock);
        return;
    }
    // IsShadingDone judges the share; a map with no paintable texel finishes at once.
    if (!anyPaintable || IsShadingDone(share)) OnEvent(EV_SHADE_DONE, nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// The close-up's events

void cChapter5Game4::StrokeRequest(int value) {
    // Strokes come only while value is zero or below, the map is not found and the profile holds
    // an item; a stroke arriving before STROKE_GATE has elapsed on the stroke timer is dropped.
    if (value > 0 || MapFound() || !ProfileHoldsAnItem()) return;
    m_strokeTimer.Update();
    if (m_strokeTimer.GetElapsed() < STROKE_GATE) return;
    // Each accepted stroke resets the click-rate detector, so fast rubbing does not count as rapid
    // clicking.
    g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1);
    const POINT texel = StrokeTexel(GetCursorClientPos());
    // Strength is measured from the previous stroke's mouse position, and then that position moves
    // up to the current one; the first stroke measures from whatever m_lastStroke held before.
    const float strength = StrokeStrength(m_lastStroke, g_mousePosition);
    m_lastStroke = g_mousePosition;
    // The rubbing sound starts only when it is not already playing, so quick strokes do not stack
    // it; StopRubbing fades it out.
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists(); engine && !engine->IsSfxPlaying(SOUND_SHADE))
        engine->PlaySfx(SOUND_SHADE, 1.0f, 0.0f, 0.0f, false, false);
    ShadeStroke(MapPicture(), static_cast<int>(texel.x), static_cast<int>(texel.y), BRUSH_SIZE, strength);
    m_kit.PostSelf(EV_SHADE_PAPER_OFF, nullptr, -1);
}

// Clicking the paper without holding an item shows the tip; with an item held nothing happens
// here.
void cChapter5Game4::PaperClicked() {
    if (ProfileHoldsAnItem()) return;
    ShowDialogTip(m_kit, kPaperTip);
}

void cChapter5Game4::Done() {
    // Runs once: only from RUBBING, moving to DONE, so a repeated finished event does nothing.
    if (m_shading != RUBBING) return;
    m_shading = DONE;
    kSheet.Enable(MAP, true);
    kSheet.Enable(PAPER, false);
    // The coal is spent and the fade started only when the coal is held; otherwise the failure is
    // reported, but the state still moves on and the map still opens after MAP_DELAY.
    if (ProfileHolds(kCoalIcon)) {
        g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
        RestartSfx(SOUND_SHADE_COMPLETE);
        // A value goes from 0 to 1 over REVEAL_SECONDS with REVEAL_EASING.
        m_reveal.Start(Point2{0.0f, 0.0f}, Point2{1.0f, 0.0f}, REVEAL_SECONDS, REVEAL_EASING, -1);
        OnEvent(EV_SHADE_SOUND_STOP, nullptr, -1);
    } else {
        LogErrorWithEvents(kModule, kLineDoneWithoutCoal);
    }
    m_kit.PostSelf(EV_SHADE_MAP_DELAY, nullptr, -1, MAP_DELAY);
    // The clock pauses while the delay before the map runs.
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    // No mouse input anywhere until the island map opens.
    m_kit.BlockInput();
}

void cChapter5Game4::OpenMap() {
    // Only from DONE: it moves to MAP_SHOWN, lets in the input Done blocked, and opens the island
    // map at this game's index.
    if (m_shading != DONE) return;
    m_shading = MAP_SHOWN;
    m_kit.UnblockInput();
    g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, CHAPTER5_GAME4_INDEX);
}

void cChapter5Game4::StopRubbing() {
    // Fades the rubbing sound over 0.5 if it is playing; with no sound engine nothing happens.
    cSoundEngine* engine = cSoundEngine::InstanceIfExists();
    if (engine && engine->IsSfxPlaying(SOUND_SHADE)) engine->StopSfx(SOUND_SHADE, 0.5f);
}
