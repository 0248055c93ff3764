/*
 * Holds the offset between the two copies, worked out once in the constructor, and applies it in
 * two places: to table rows before they are built (LowerTwin, LowerHit, MakeLowerCopies) and to
 * live components afterwards (MoveToOtherCopy). RetireTwins then works on the built objects
 * through the hidden-object manager. The remaining helpers are plain rand() draws for a scene's
 * own selection.
 */
#include "game/play/cSpotDifference.h"

#include "engine/core/cLogger.h"
#include "engine/core/screenCoords.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/play/cSceneBuilder.h"
#include "platform/crt.h"

namespace {
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cSpotDifference";
const int kLineMissingTwin = 96;
const int kLineNegativeTwin = 89;
const int kLineNoSpot = 117;

// The lower copy lies this many back-buffer pixels below the upper one.
constexpr int kCopyPixels = 300;

menutables::Point Moved(const menutables::Point& p, const D3DXVECTOR2& by) { return {p.x + by.x, p.y + by.y}; }

}  // namespace

// The x offset stays 0, and y is minus the world height of 300 pixels.
cSpotDifference::cSpotDifference() : m_copyOffset(0.0f, -PixelsToWorldSize(kCopyPixels, kCopyPixels).y) {}

menutables::Rect cSpotDifference::LowerHit(const menutables::Rect& hit) const {
    return {hit.left + m_copyOffset.x, hit.top + m_copyOffset.y, hit.right + m_copyOffset.x,
            hit.bottom + m_copyOffset.y};
}

// Example: a row with id 5, partOf 3 and twinGroup -1 gives id 105, partOf 103 and group 1. A
// partOf of 0 stays 0.
ObjectRow cSpotDifference::LowerTwin(const ObjectRow& row) const {
    ObjectRow twin = row;
    twin.id = row.id + TWIN_STEP;
    twin.group = row.twinGroup >= 0 ? row.twinGroup : TWIN_GROUP;
    if (row.partOf > 0) twin.partOf = row.partOf + TWIN_STEP;
    twin.at = Moved(row.at, m_copyOffset);
    twin.hit = LowerHit(row.hit);
    if (row.hint.set) twin.hint.point = Moved(row.hint.point, m_copyOffset);
    return twin;
}

void cSpotDifference::MakeLowerCopies(const cSceneBuilder& builder, int menuId, std::span<const ObjectRow> rows) const {
    for (const ObjectRow& row : rows) builder.BuildObject(menuId, LowerTwin(row));
}

void cSpotDifference::MoveToOtherCopy(iGUIComponent* component, bool fromUpper) const {
    if (!component) return;
    const D3DXVECTOR2 by = fromUpper ? m_copyOffset : -m_copyOffset;
    // This test comes before the particle emitter case, because a shape emitter would also pass
    // that cast and then only its emit position would move.
    if (dynamic_cast<cShapeEmitter*>(component)) {
        component->SetOffset(component->GetOffset() + by);
        return;
    }
    if (auto* emitter = dynamic_cast<cParticleEmitter*>(component)) {
        emitter->SetEmitPosition(emitter->GetEmitPosition() + by);
        return;
    }
    component->SetPosition(component->GetPosition() + by);
    // The hit rectangle is absolute, so it must be shifted along with the position.
    if (component->HasHitRect()) {
        GUIRect hit = component->GetHitRect();
        hit.left += by.x;
        hit.right += by.x;
        hit.top += by.y;
        hit.bottom += by.y;
        component->SetHitRect(hit, false);
    }
}

bool cSpotDifference::RetireTwins(cHiddenObjectManager& manager, int from, int to, int delta,
                                  const TwinReport& report) const {
    // The report's lines are used only together with its module; a null module falls back to this
    // file's own module and lines.
    const char* module = report.module ? report.module : kModule;
    for (int i = from; i < to; ++i) {
        const cHiddenObject* object = manager.GetToFind(i);
        if (!object) continue;
        // With delta 100, object 7 retires twin 107. With delta -100 it gives -93, which stops the
        // loop and leaves the twins already retired as they are.
        const int twinId = object->GetId() + delta;
        if (twinId < 0) {
            LogErrorWithEvents(module, report.module ? report.negativeLine : kLineNegativeTwin);
            return false;
        }
        cHiddenObject* twin = manager.Find(twinId);
        if (!twin) {
            LogErrorWithEvents(module, report.module ? report.missingLine : kLineMissingTwin);
            continue;
        }
        twin->SetEnabled(false);
        manager.ActivateById(twinId);
        if (iGUIComponent* component = twin->GetComponent()) {
            component->SetEnabled(false);
            component->SetVisible(false);
        }
    }
    return true;
}

bool cSpotDifference::PlaceBonusSpot(iGUIComponent* spot, bool rowInLowerCopy) const {
    if (!spot) {
        LogErrorWithEvents(kModule, kLineNoSpot);
        return false;
    }
    // Draws 0..499 keep the spot and 500..999 move it: 500 of 1000 each.
    if (rand() % 1000 <= 499) return false;
    MoveToOtherCopy(spot, !rowInLowerCopy);
    return true;
}

// rand() % 10000 is split into four bands of 2500; a draw of 7300 picks entry 2.
int cSpotDifference::OneOfQuarter(const int (&ids)[4]) { return ids[(rand() % 10000) / 2500]; }

// An n below 1 would make a modulo by zero.
int cSpotDifference::OneOf(int n) { return n < 1 ? 0 : rand() % n; }

int cSpotDifference::PairDraw(int a, int b) { return rand() % 1000 > 499 ? a : b; }
