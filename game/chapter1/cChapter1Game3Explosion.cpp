// The hold's explosion: the match lit at the lantern, the burning fuse, the blast with its shake and
// six debris trails, and what it leaves (the blast mark, the blinking eyes, the keys).
#include <cmath>
#include <cstdlib>

#include "engine/core/easing.h"
#include "engine/core/utils.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter1/Chapter1Ids.h"
#include "game/chapter1/cChapter1Game3.h"
#include "game/hud/HudIds.h"
#include "game/play/cInventoryObject.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

using G3 = cChapter1Game3;

// The fuse burn time passed from FuseClicked to LightFuse; FuseTick crops the fuse picture over
// this span.
constexpr float kFuseSeconds = 5.0f;
constexpr float kFuseTickPeriod = 0.01f;
// The burnt share of the fuse picture runs from 0.6 of its height to nothing.
constexpr float kFuseShare = 0.6f;
// The sparks sit this far right of the fuse's position, at the top edge of the shrinking fuse.
constexpr float kSparkOffsetX = 0.02f;
// The blast point FuseTick passes to Explode, where the smoke and flash emitters fire.
constexpr float kBlastX = -0.33f;
constexpr float kBlastY = -0.2f;
// EV_HOLD_TRAILS is posted this many seconds after the blast, so the debris follows the flash.
constexpr float kTrailDelay = 0.04f;
constexpr float kTrailSeconds = 1.0f;
// The fade length Aftermath uses when called with value 1; with value 0 the parts change at once.
constexpr float kAftermathFade = 0.5f;
// The flame on the held match, an emitter of the HUD's item tooltip.
constexpr int kMatchFlame = 10;
// Used for the arc term sin(pi s), which is 0 at both ends of a trail and peaks at s = 0.5.
constexpr float kPi = 3.14159265f;

// The blast shake: 0.3 s across layers 0 to 1010, with each step taken from ShakeAt.
const ShakeDesc kShake{.minLayer = 0,
                       .maxLayer = 1010,
                       .duration = 0.3f,
                       .period = 0.0f,
                       .tickEvent = EV_HOLD_SHAKE_TICK,
                       .finalEvent = EV_HOLD_SHAKE_DONE,
                       .step = &cChapter1Game3::ShakeAt};

// One debris flight: a straight line from `from` to `to`, bent by `arc` and trailed by puffs whose
// size shrinks as s grows.
struct TrailRow {
    Point2 from;
    Point2 to;
    float stepsPerUnit;
    float arc;      // times sin(pi s), added to y
    int power;      // the size factor is 1.1 - s^power
    D3DXVECTOR2 startSize;
    D3DXVECTOR2 endSize;
};

// The first five rows lay about 67 puffs per unit of travel. The last lays 100, and its power of 4
// keeps its puffs large for longer.
const TrailRow kTrails[G3::TRAIL_COUNT] = {
    {{-0.415f, -0.0308f}, {-0.4381f, 0.4227f}, 66.66667f, 0.0f, 2, {0.05f, 0.075f}, {0.075f, 0.1f}},
    {{-0.3264f, -0.0019f}, {-0.1071f, 0.5119f}, 66.66667f, 0.1f, 2, {0.06f, 0.08f}, {0.075f, 0.1f}},
    {{-0.236f, -0.0712f}, {0.1835f, 0.1347f}, 66.66667f, 0.05f, 2, {0.06f, 0.08f}, {0.075f, 0.1f}},
    {{-0.1532f, -0.1732f}, {0.749f, -0.2001f}, 66.66667f, 0.05f, 2, {0.06f, 0.08f}, {0.075f, 0.1f}},
    {{-0.211f, -0.3618f}, {0.3587f, -0.5658f}, 66.66667f, -0.1f, 2, {0.06f, 0.08f}, {0.075f, 0.1f}},
    {{-0.3187f, -0.3695f}, {-0.2899f, -0.5939f}, 100.0f, 0.0f, 4, {0.06f, 0.08f}, {0.08f, 0.12f}},
};

// The handle every method here uses to reach the hold's parts, hotspots and sparkles.
constexpr cSceneMenu kScene{MENU_CHAPTER1_GAME3};

}  // namespace

// The strength m is random in [0, 0.5 x], where x falls as the eased progress grows. The scale is
// 1 - m, and each axis moves by -1, 0 or +1 times m/2, since 1 - r % 3 is 1, 0 or -1. For example,
// m = 0.2 with r1 % 3 = 2 gives scale 0.8 and dx = -0.1.
ShakeStep cChapter1Game3::ShakeAt(float progress) {
    const float x = 1.0f - ApplyInterpolatorEasing(progress, EASE_ROOT8, kShake.duration);
    const float m = RandomFloat(0.0f, 0.5f * x);
    const int r1 = rand();
    const int r2 = rand();
    const float dx = static_cast<float>(1 - r1 % 3) * m * 0.5f;
    const float dy = static_cast<float>(1 - r2 % 3) * m * 0.5f;
    return ShakeStep{1.0f - m, D3DXVECTOR2(dx, dy)};
}

// ---------------------------------------------------------------------------------------------
// The match

void cChapter1Game3::MatchHeld() {
    // The lantern hotspot opens only while the held item is the match. With no profile or no held
    // item, nothing changes.
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    const cInventoryObject* held = profile ? profile->GetHeldItem() : nullptr;
    if (held && held->GetId() == ITEM_CHAPTER1_MATCH) kScene.Enable(LANTERN_HOTSPOT, true);
}

// Putting the match back puts out its flame, so the fuse cannot be lit until the lantern is
// clicked again.
void cChapter1Game3::MatchReturned() {
    m_matchLit = false;
    kScene.Enable(FUSE_HOTSPOT, false);
}

void cChapter1Game3::LanternClicked() {
    // Clicking again with a match that is already lit, or without holding the match, does nothing.
    if (m_matchLit || !ProfileHolds(MATCH_ICON)) return;
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists())
        engine->PlaySfx(SOUND_HOLD_MATCH, 1.0f, 0.0f, 0.0f, false, false);
    // The match stays in hand.
    g_eventQueue.CancelDelayedEvent(EV_ITEM_RETURNED);
    // Shows the flame on the match icon in the item tooltip.
    cSceneMenu(MENU_ITEM_TOOLTIP).Sparkle(kMatchFlame, true);
    kScene.Enable(FUSE_HOTSPOT, true);
    kScene.Enable(LANTERN_HOTSPOT, false);
    m_matchLit = true;
}

void cChapter1Game3::FuseClicked() {
    // Only a match already lit at the lantern lights the fuse.
    if (!m_matchLit || !ProfileHolds(MATCH_ICON)) return;
    kScene.Sparkle(FUSE_SPARKLE, false);
    // Nothing may interrupt the burning fuse.
    m_kit.BlockInput();
    LightFuse(kFuseSeconds);
    g_eventQueue.PostEvent(EV_ITEM_USED, nullptr, -1);
    // The fuse mark is added only once. Marks 1 and 3 keep the word at 4 or below, so, for
    // example, 4 becomes 14, which Exploded reads as past 9.
    if (!Exploded(Word())) Record().sprogress += MARK_FUSE;
    kScene.Enable(DYNAMITE_HOTSPOT, false);
    kScene.Enable(FUSE_HOTSPOT, false);
}

// ---------------------------------------------------------------------------------------------
// The fuse and the blast

void cChapter1Game3::LightFuse(float seconds) {
    // Ticks come every 0.01 s. m_fuseBurning is what lets FuseTick tell a burning fuse from a
    // blown one.
    m_fuse.Start(seconds, kFuseTickPeriod, EV_HOLD_FUSE_TICK, nullptr, -1, -1);
    m_fuseBurning = true;
    kScene.Sparkle(SPARKS, true);
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists())
        engine->PlaySfx(SOUND_HOLD_FUSE, 1.0f, 0.0f, 0.0f, false, true);
}

void cChapter1Game3::FuseTick() {
    // A tick left over from a fuse that has blown does nothing.
    if (!m_fuseBurning) return;
    // With progress g, the crop share is f = (1 - g) * 0.6. Corners 0 and 2 get v = f and the
    // height becomes f of the texture's. For example, g = 0.5 gives f = 0.3, and g = 1 gives 0.
    auto* fuse = dynamic_cast<cImage*>(kScene.Part(FUSE));
    const float g = m_fuse.GetProgress();
    if (fuse && fuse->GetTexture()) {
        const D3DXVECTOR2 size = fuse->GetTexture()->GetSize();
        const float f = (1.0f - g) * kFuseShare;
        fuse->SetCornerUV(0, D3DXVECTOR2(0.0f, f));
        fuse->SetCornerUV(2, D3DXVECTOR2(1.0f, f));
        fuse->SetSize(size.x, size.y * f);
        const D3DXVECTOR2 at = fuse->GetPosition();
        if (auto* sparks = dynamic_cast<cParticleEmitter*>(kScene.Part(SPARKS)))
            sparks->SetEmitPosition(D3DXVECTOR2(at.x + kSparkOffsetX, at.y - size.y * f));
    }
    // Until the progress reaches 1, a tick only crops the fuse and moves the sparks.
    if (g < 1.0f) return;
    if (fuse) fuse->RestoreState();
    Explode(kBlastX, kBlastY);
}

void cChapter1Game3::Explode(float x, float y) {
    // Cleared first, so any fuse tick still queued returns at once.
    m_fuseBurning = false;
    m_fuse.Stop();
    if (cSoundEngine* engine = cSoundEngine::InstanceIfExists()) {
        engine->StopSfx(SOUND_HOLD_FUSE, 0.1f);
        engine->PlaySfx(SOUND_HOLD_EXPLOSION, 1.0f, 0.0f, 0.0f, false, false);
    }
    for (int id : {BLAST_SMOKE, BLAST_FLASH}) {
        if (auto* emitter = dynamic_cast<cParticleEmitter*>(kScene.Part(id))) {
            emitter->SetEmitPosition(D3DXVECTOR2(x, y));
            emitter->Emit();
        }
    }
    m_shake.Start(m_kit, kShake);
    m_kit.PostSelf(EV_HOLD_TRAILS, nullptr, -1, kTrailDelay);
    kScene.Sparkle(SPARKS, false);
    // Value 1 picks Aftermath's half-second fades rather than the instant switch.
    OnEvent(EV_HOLD_AFTERMATH, nullptr, 1);
    m_shaking = true;
    // Ends the input block that FuseClicked set.
    m_kit.UnblockInput();
}

void cChapter1Game3::Aftermath(int value) {
    kScene.Enable(DOG_HOTSPOT, false);
    kScene.Sparkle(FUSE_SPARKLE, false);
    // The dog hotspot and fuse sparkle turn off for any value. Values other than 0 and 1 stop
    // here.
    if (value != 0 && value != 1) return;
    // The blinking starts first: starting it stops whatever the eyes' animator runs, and the eyes'
    // fade-in below must go on.
    m_eyes.Start();
    // The dog, dynamite and fuse become unclickable. With value 1 they fade out; with value 0 they
    // are hidden at once.
    for (int id : {DOG, DYNAMITE, FUSE}) {
        iGUIComponent* c = kScene.Part(id);
        if (!c) continue;
        c->SetEnabled(false);
        if (value == 1) c->GetAnimator()->FadeAlpha(-1.0f, 0.0f, kAftermathFade, 0, 0, 0.0f);
        else c->SetVisible(false);
    }
    // The blast mark, eyes and keys fade in with value 1. The keys' visibility is set below,
    // together with enabling them so they can be clicked.
    for (int id : {BLAST_MARK, EYES, KEYS}) {
        iGUIComponent* c = kScene.Part(id);
        if (!c) continue;
        if (value == 1) c->GetAnimator()->FadeAlpha(0.0f, 1.0f, kAftermathFade, 0, 0, 0.0f);
        if (id != KEYS) c->SetVisible(true);
    }
    if (iGUIComponent* keys = kScene.Part(KEYS)) {
        keys->SetVisible(true);
        keys->SetEnabled(true);
    }
    kScene.Enable(DYNAMITE_HOTSPOT, false);
    kScene.Enable(FUSE_HOTSPOT, false);
}

// ---------------------------------------------------------------------------------------------
// The debris trails

void cChapter1Game3::StartTrails() {
    // All six flights start together and take 1 s each.
    for (int i = 0; i < TRAIL_COUNT; ++i) {
        m_trails[i].Start(kTrails[i].from, kTrails[i].to, kTrailSeconds, EASE_ROOT32, 0);
        // The flight starts at its start, not where the last one began.
        m_trails[i].GetPosition() = kTrails[i].from;
        m_lastPoints[i][0] = kTrails[i].from.x;
        m_lastPoints[i][1] = kTrails[i].from.y;
    }
}

// Each frame, a running trail lays one puff per 1/stepsPerUnit of travel since its last point. For
// example, moving 0.045 at 66.67 steps per unit gives n = 3.
void cChapter1Game3::LayTrails() {
    auto* smoke = dynamic_cast<cParticleEmitter*>(kScene.Part(TRAIL_SMOKE));
    for (int i = 0; i < TRAIL_COUNT; ++i) {
        if (!m_trails[i].IsRunning()) continue;
        const TrailRow& row = kTrails[i];
        const Point2 p = m_trails[i].GetPosition();
        // The vector points from the current position back to the previous point. The puffs q = p
        // + d k / n fill that gap, and k = n lands on the previous point.
        const float dx = m_lastPoints[i][0] - p.x;
        const float dy = m_lastPoints[i][1] - p.y;
        const int n = static_cast<int>(std::sqrt(dx * dx + dy * dy) * row.stepsPerUnit);
        // Too short for a puff: the distance adds up until one fits.
        if (n == 0) continue;
        const float length = std::hypot(row.to.x - row.from.x, row.to.y - row.from.y);
        for (int k = 1; k <= n; ++k) {
            // The next frame measures its distance from here.
            m_lastPoints[i][0] = p.x;
            m_lastPoints[i][1] = p.y;
            float qx = p.x + dx * static_cast<float>(k) / static_cast<float>(n);
            float qy = p.y + dy * static_cast<float>(k) / static_cast<float>(n);
            // s is the puff's distance from the start over the trail's length, so about 0 at the
            // start and 1 at the end. A zero-length trail gives s = 0.
            const float s = length > 0.0f ? std::hypot(qx - row.from.x, qy - row.from.y) / length : 0.0f;
            // For example, trail 1 with arc 0.1 is raised by 0.1 at s = 0.5.
            qy += row.arc * std::sin(kPi * s);
            // With power 2, the factor goes from 1.1 at the start to 0.85 at s = 0.5 and 0.1 at
            // the end. With power 4 it is still about 1.04 at s = 0.5.
            const float factor = 1.1f - std::pow(s, static_cast<float>(row.power));
            // Without the smoke emitter, the last points are still advanced.
            if (!smoke) continue;
            smoke->SetSizeRange(row.startSize * factor, row.endSize * factor);
            smoke->SetEmitPosition(D3DXVECTOR2(qx, qy));
            smoke->Emit();
        }
    }
}
