/*
 * Handles the task-panel events that the levels post with a cTaskRequest: the task text and
 * counter, with an optional cross-fade onto a partner component, and the list rows 110-119 with
 * their names, colours, strike-outs and delayed fade-ins. OnListRefresh lays out a whole list in
 * three passes (single names, strokes of found rows, row visibility and fades) and then calls the
 * plural-name handler in mode 1 through m_hud.OnEvent, so it reads the same manager within the
 * same handler. OnListCheck does the same in mode 0 after a find, then strikes the found row. The
 * rows' objects and a copy of the last list request live in the shared cHudState, where
 * OnRowFadeIn later reads the fade time.
 */
#include "game/hud/cHudTaskPanel.h"

#include <cwchar>
#include <string>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cFont.h"
#include "engine/gui/GuiIds.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cSheetAnimation.h"
#include "engine/gui/cText.h"
#include "game/hud/HudIds.h"
#include "engine/framework/cEventDispatchTable.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cUICartridge.h"
#include "game/hud/hudCrossFade.h"
#include "game/play/cHiddenObjectManager.h"
#include "platform/crt.h"

namespace {
// Components of the main panel.
constexpr int TEXT = 100;
// Second component that the cross-fade of the task text uses; it is hidden when a request asks for
// no cross-fade.
constexpr int TEXT_PARTNER = 200;
constexpr int COUNTER = 101;
constexpr int COUNTER_PARTNER = 201;
// Row i is component FIRST_ROW + i and its stroke is FIRST_STRIKE + i, so the ten rows are 110-119
// and their strokes 130-139.
constexpr int FIRST_ROW = 110;
// Only a mode-0 rename in OnPluralNames uses it.
constexpr int SPARE_ROW = 122;  // the fading copy of a row that gets a new name
constexpr int FIRST_STRIKE = 130;
// A row k's strike-out is component k + STRIKE_OF_ROW.
constexpr int STRIKE_OF_ROW = FIRST_STRIKE - FIRST_ROW;

constexpr int FONT_LONG_NAME = 103050;
constexpr int FONT_SHORT_NAME = 103051;
// Names of 12 characters or fewer take FONT_SHORT_NAME; 13 or more take FONT_LONG_NAME.
constexpr int LONGEST_SHORT_NAME = 12;
// A plural name for the last piece reads as if it had three characters more.
constexpr int LAST_PIECE_EXTRA = 3;

// Alpha factor pushed on a found row, so the name shows dimmed behind its stroke.
constexpr float FOUND_ROW_ALPHA = 0.45f;
// Drawing time of a stroke placed after a find; a stroke laid out by a list refresh gets duration
// 0.
constexpr float STRIKE_SECONDS = 0.75f;
// Length of the cross-fade when a plural row's name changes after a find.
constexpr float RENAME_SECONDS = 0.5f;
// Top-left corner of a stroke from the row's left edge and vertical centre.
constexpr float STRIKE_DX = -0.01f;
constexpr float STRIKE_DY = 0.003f;

// The reports of the task panel keep the HUD's numbers, so a log reads the same on every build.
const char kModule[] = "cUICartridge";
// Passed to LogErrorWithEvents when the manager has more active objects than the panel has rows.
constexpr int LINE_TOO_MANY_CHECKED = 4545;
constexpr int LINE_TOO_MANY_PLURALS = 4621;
constexpr int LINE_TOO_MANY_ROWS = 4761;

// Looks the component up in the task panel through cHudProtocol; every caller checks for null.
iGUIComponent* Part(int id) { return cHudProtocol::Panel(id); }

// Null when the panel has no such component.
cText* TextPart(int id) {
    iGUIComponent* component = Part(id);
    return component ? iGUIComponent::AsText(component) : nullptr;
}

// The stroke of row `row`, taken as a sheet animation; null when the component is missing.
cSheetAnimation* Strike(int row) {
    iGUIComponent* component = Part(FIRST_STRIKE + row);
    return component ? iGUIComponent::AsSheetAnimation(component) : nullptr;
}

// 0 for a null text component or a null string.
int Length(const cText* text) {
    const wchar_t* s = text ? text->GetText() : nullptr;
    return s ? (int)wcslen(s) : 0;
}

void SetFontId(cText* text, int fontId) {
    if (text) text->SetFont(cFont::FindById(fontId));
}

// The fade starts and its first step is applied in this frame.
void FadeNow(iGUIComponent* component, float from, float to, float seconds, int finish = -1) {
    if (!component) return;
    cHudProtocol::Fade(component, from, to, seconds, finish);
    if (cGUIAnimator* animator = component->GetExistingAnimator()) animator->UpdateFade();
}

void Hide(iGUIComponent* component) {
    if (component) component->SetVisible(false);
}

// Clamps to the panel's rows: 12 active objects give 10 rows, and the extra objects are not
// listed.
int ShownRows(int active) { return active < cHudTaskPanel::ROW_COUNT ? active : cHudTaskPanel::ROW_COUNT; }

// Row i fades in after (i + 1) * step + base seconds; with step 0.2 and base 0.5, row 0 starts at
// 0.7 s and row 2 at 1.1 s.
float RowDelay(const cTaskRequest& r, int row) { return (float)(row + 1) * r.rowDelayStep + r.rowDelayBase; }
}  // namespace

cHudTaskPanel::cHudTaskPanel(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

// The data pointer is cast to the request. The int value is the mode of the plural-name handler
// and the component id of the row fade-in.
void cHudTaskPanel::RegisterHandlers(cEventDispatchTable& table) {
    table.Add(EV_TASK_TEXT, [this](void* d, int) { OnTaskText(static_cast<const cTaskRequest*>(d)); });
    table.Add(EV_TASK_COUNTER, [this](void* d, int) { OnCounter(static_cast<const cTaskRequest*>(d)); });
    table.Add(EV_TASK_PANEL_CLEAR, [this](void*, int) { OnClear(); });
    table.Add(EV_TASK_LIST_REFRESH, [this](void* d, int) { OnListRefresh(static_cast<const cTaskRequest*>(d)); });
    table.Add(EV_TASK_PLURAL_NAMES, [this](void* d, int v) { OnPluralNames(static_cast<const cTaskRequest*>(d), v); });
    table.Add(EV_TASK_LIST_CHECK, [this](void* d, int) { OnListCheck(static_cast<const cTaskRequest*>(d)); });
    table.Add(EV_TASK_ROW_FADE_IN, [this](void*, int v) { OnRowFadeIn(v); });
    table.Add(EV_TASK_ROW_FADE_RESTART, [this](void*, int) { OnRowFadeRestart(); });
}

// An object counts as found once the manager no longer lists its id to find and no piece with its
// parent id is still to find.
bool cHudTaskPanel::IsFound(const cHiddenObjectManager& manager, const cHiddenObject& object) {
    return !manager.IsToFind(object.GetId()) && !manager.IsParentToFind(object.GetParentId());
}

int cHudTaskPanel::RowFontFor(int characters) {
    return characters > LONGEST_SHORT_NAME ? FONT_LONG_NAME : FONT_SHORT_NAME;
}

// On the last piece the length counts 3 more: 10 characters with 1 piece left count as 13 and take
// the long font, while 2 pieces left keep 10 and the short font.
int cHudTaskPanel::PluralRowFontFor(int characters, int piecesLeft) {
    return RowFontFor(characters + (piecesLeft <= 1 ? LAST_PIECE_EXTRA : 0));
}

// A null request is logged and ignored. A negative textFont falls back to the short-name font, and
// keepText leaves the current string in place.
void cHudTaskPanel::OnTaskText(const cTaskRequest* r) {
    if (!r) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    cText* text = TextPart(TEXT);
    cText* partner = TextPart(TEXT_PARTNER);
    // Without the main component nothing is changed, not even the partner.
    if (!text) return;
    SetFontId(text, r->textFont < 0 ? FONT_SHORT_NAME : r->textFont);
    text->SetSize(r->textSize.x, r->textSize.y);
    text->SetPosition(r->textPosition);
    const wchar_t* newText = r->keepText ? nullptr : r->text;
    // The cross-fade runs only when the partner exists; otherwise the partner is hidden and the
    // text is swapped at once.
    if (r->crossFade && partner) {
        CrossFadeText(text, partner, newText, r->fadeTime, r->alpha, -1);
        partner->SetSize(r->partnerTextSize.x, r->partnerTextSize.y);
        partner->SetPosition(r->partnerTextPosition);
        SetFontId(partner, r->partnerTextFont < 0 ? FONT_SHORT_NAME : r->partnerTextFont);
    } else {
        Hide(partner);
        if (newText) text->SetText(newText);
    }
    // Showing fades from 0 to the request's alpha, or sets that alpha when fadeTime is 0 or less.
    // Hiding fades to 0 and asks EV_GUI_HIDE_WHEN_DONE at the end, or hides at once.
    if (r->show) {
        text->SetVisible(true);
        if (r->fadeTime > 0.0f) FadeNow(text, 0.0f, r->alpha, r->fadeTime);
        else text->SetAlpha(r->alpha);
    } else if (r->fadeTime > 0.0f) {
        cHudProtocol::Fade(text, -1.0f, 0.0f, r->fadeTime, EV_GUI_HIDE_WHEN_DONE);
    } else {
        text->SetVisible(false);
    }
}

// Works like OnTaskText but keeps the counter's font and size. It applies counterOffset to the
// partner whether or not a cross-fade runs, and to the counter last, after its visibility has been
// set.
void cHudTaskPanel::OnCounter(const cTaskRequest* r) {
    if (!r) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    cText* counter = TextPart(COUNTER);
    cText* partner = TextPart(COUNTER_PARTNER);
    if (!counter) return;
    counter->SetPosition(r->counterPosition);
    const wchar_t* newText = r->keepText ? nullptr : r->text;
    if (r->crossFade && partner) {
        partner->SetPosition(r->counterPosition);
        CrossFadeText(counter, partner, newText, r->fadeTime, r->alpha, -1);
    } else {
        Hide(partner);
        if (newText) counter->SetText(newText);
    }
    if (partner) partner->SetOffset(r->counterOffset);
    if (r->show) {
        counter->SetVisible(true);
        if (r->fadeTime > 0.0f) FadeNow(counter, 0.0f, r->alpha, r->fadeTime);
        else counter->SetAlpha(r->alpha);
    } else if (r->fadeTime > 0.0f) {
        cHudProtocol::Fade(counter, -1.0f, 0.0f, r->fadeTime, EV_GUI_HIDE_WHEN_DONE);
    } else {
        counter->SetVisible(false);
    }
    counter->SetOffset(r->counterOffset);
}

// Restores the saved state of the text, counter, their partners and the spare row. It hides all
// ten rows and strokes and drops the strokes' alpha factors, then tells the HUD directly to
// restore the name plate.
void cHudTaskPanel::OnClear() {
    for (int id : {TEXT, TEXT_PARTNER, COUNTER, COUNTER_PARTNER, SPARE_ROW})
        if (iGUIComponent* component = Part(id)) component->RestoreState();
    for (int i = 0; i < ROW_COUNT; ++i) {
        Hide(Part(FIRST_ROW + i));
        if (iGUIComponent* strike = Part(FIRST_STRIKE + i)) {
            strike->SetVisible(false);
            strike->ClearAlphaFactors();
        }
        // The listed objects belong to the level that is leaving.
        m_state.taskRowObjects[i] = nullptr;
    }
    m_hud.OnEvent(EV_NAME_PLATE_RESTORE, nullptr, -1);
}

// The object is stored even when the text component is missing, so taskRowObjects still names the
// row's entry. Callers pass a non-null object, which is read for its name colour.
void cHudTaskPanel::ListObject(int row, cText* text, cHiddenObject* object, int tag) {
    m_state.taskRowObjects[row] = object;
    if (!text) return;
    text->SetTag(tag);
    const D3DXVECTOR3 colour = object->GetNameColor();
    text->SetColor(colour.x, colour.y, colour.z);
}

// The old rows are hidden and forgotten before anything is read, so rows past the new count stay
// hidden.
void cHudTaskPanel::OnListRefresh(const cTaskRequest* r) {
    if (!r) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    for (int i = 0; i < ROW_COUNT; ++i) {
        Hide(Part(FIRST_ROW + i));
        Hide(Part(FIRST_STRIKE + i));
        m_state.taskRowObjects[i] = nullptr;
    }
    // The copy is taken before the manager check, so even a request without a manager sets the
    // fade time that OnRowFadeIn uses.
    m_state.taskRequest = *r;
    // The manager is the level's: only this handler and those it sends may read it.
    m_state.taskRequest.objectManager = nullptr;
    if (!r->objectManager) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    const cHiddenObjectManager& manager = *r->objectManager;
    const int active = manager.CountActive();
    if (active > ROW_COUNT) LogErrorWithEvents(kModule, LINE_TOO_MANY_ROWS);
    const int rows = ShownRows(active);

    // First pass: only single names are written here. Multi-part entries are named later by the
    // plural-name call, and each row's font follows the length of the text just set.
    for (int i = 0; i < rows; ++i) {
        cHiddenObject* object = manager.GetActive(i);
        if (!object || object->IsMultiPart()) continue;  // plural names come last
        cText* row = TextPart(FIRST_ROW + i);
        ListObject(i, row, object, object->GetId());
        if (!row) continue;
        row->SetText(object->GetName());
        SetFontId(row, RowFontFor(Length(row)));
    }

    // Second pass: each row's alpha factors are reset; a found row is dimmed and its stroke placed
    // at full drawing (duration 0), ending at the fraction GetTextWidthFactor gives for the row's
    // text.
    for (int i = 0; i < rows; ++i) {
        cHiddenObject* object = manager.GetActive(i);
        iGUIComponent* row = Part(FIRST_ROW + i);
        if (!object || !row) continue;
        row->ClearAlphaFactors();
        if (!IsFound(manager, *object)) continue;
        row->PushAlphaFactor(FOUND_ROW_ALPHA);
        cSheetAnimation* strike = Strike(i);
        if (!strike) continue;
        strike->SetEndFraction(cUICartridge::GetTextWidthFactor(iGUIComponent::AsText(row)));
        strike->SetPosition(D3DXVECTOR2(row->GetPosition().x + STRIKE_DX, row->GetCenter().y + STRIKE_DY));
        strike->SetVisible(true);
        strike->SetDuration(0.0f);
        strike->Restart();
        // When the list is being hidden, the stroke fades out with the row or is hidden at once.
        if (!r->show) {
            if (r->fadeTime > 0.0f) cHudProtocol::Fade(strike, -1.0f, 0.0f, r->fadeTime, EV_GUI_HIDE_WHEN_DONE);
            else strike->SetVisible(false);
            continue;
        }
        // Without per-row delays, a fade time fades the stroke in now.
        if (r->fadeTime > 0.0f && r->rowDelayStep <= 0.0f) {
            FadeNow(strike, 0.0f, 1.0f, r->fadeTime);
            continue;
        }
        // With delays, the stroke waits at alpha 0 for its own EV_TASK_ROW_FADE_IN, carrying
        // component 130 + i, at its row's delay; with neither delay nor fade it shows at alpha 1.
        strike->SetAlpha(r->rowDelayStep > 0.0f ? 0.0f : 1.0f);
        if (r->rowDelayStep > 0.0f)
            g_eventQueue.PostEvent(EV_TASK_ROW_FADE_IN, nullptr, FIRST_STRIKE + i, RowDelay(*r, i));
    }

    // Third pass: every listed row is made visible, then faded or hidden as the request asks.
    for (int i = 0; i < rows; ++i) {
        iGUIComponent* row = Part(FIRST_ROW + i);
        if (!row) continue;
        row->SetVisible(true);
        if (!r->show) {
            if (r->fadeTime > 0.0f) cHudProtocol::Fade(row, 1.0f, 0.0f, r->fadeTime, EV_GUI_HIDE_WHEN_DONE);
            else row->SetVisible(false);
            continue;
        }
        // A delayed row waits at alpha 0 for the event carrying its component id 110 + i.
        if (r->rowDelayStep > 0.0f) {
            g_eventQueue.PostEvent(EV_TASK_ROW_FADE_IN, nullptr, FIRST_ROW + i, RowDelay(*r, i));
            row->SetAlpha(0.0f);
            // The row's own fade-in lets its stroke show again.
            if (r->fadeTime > 0.0f)
                if (iGUIComponent* strike = Part(FIRST_STRIKE + i)) strike->PushAlphaFactor(0.0f);
        } else if (r->fadeTime > 0.0f) {
            FadeNow(row, 0.0f, 1.0f, r->fadeTime);
        } else {
            row->SetAlpha(1.0f);
        }
    }

    // Called directly rather than posted, so the plural-name handler still reads the level's
    // manager inside this handler; const_cast only because OnEvent takes a void pointer.
    m_hud.OnEvent(EV_TASK_PLURAL_NAMES, const_cast<cTaskRequest*>(r), 1);
}

// For each multi-part row, the listed object is the next piece still to find, else the entry
// itself, while the tag stays the entry's id. The name comes from g_multipleItemNamesText under
// the pieces left and the name: if CountPartsToFind gives 2, the key is L"3 " followed by the
// name.
void cHudTaskPanel::OnPluralNames(const cTaskRequest* r, int mode) {
    if (!r || !r->objectManager) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    const cHiddenObjectManager& manager = *r->objectManager;
    const int active = manager.CountActive();
    if (active > ROW_COUNT) LogErrorWithEvents(kModule, LINE_TOO_MANY_PLURALS);
    const int rows = ShownRows(active);
    for (int i = 0; i < rows; ++i) {
        cHiddenObject* object = manager.GetActive(i);
        if (!object || !object->IsMultiPart()) continue;
        cHiddenObject* nextPiece = manager.FindToFindByParent(object->GetId());
        cHiddenObject* listed = nextPiece ? nextPiece : object;
        const int piecesLeft = manager.CountPartsToFind(object->GetParentId()) + 1;
        const std::wstring key = std::to_wstring(piecesLeft) + L" " + (object->GetName() ? object->GetName() : L"");
        const wchar_t* entry = g_multipleItemNamesText.Find(key.c_str());
        cText* row = TextPart(FIRST_ROW + i);

        // Mode 0 follows a find. A missing row or entry, or a name equal to the shown one ignoring
        // case, leaves the row untouched, its object included.
        if (mode == 0) {
            // After a find: only a name that really changes is faded over.
            const wchar_t* old = row ? row->GetText() : nullptr;
            if (!old || !entry || _wcsicmp(entry, old) == 0) continue;
            cText* spare = TextPart(SPARE_ROW);
            // The spare takes the row's colour before ListObject recolours the row, so it keeps
            // the old colour.
            if (spare) {
                const D3DXVECTOR3 colour = row->GetColor();
                spare->SetColor(colour.x, colour.y, colour.z);
            }
            ListObject(i, row, listed, object->GetId());
            // Without a spare component the new name replaces the old one at once.
            if (!spare) {
                row->SetText(entry);
                continue;
            }
            spare->SetFont(row->GetFont());
            spare->SetCenter(row->GetCenter());
            // The spare is hidden once the cross-fade ends.
            CrossFadeText(row, spare, entry, RENAME_SECONDS, 1.0f, EV_GUI_HIDE_WHEN_DONE);
            continue;
        }

        // Mode 1, from a refresh: every multi-part row is written, empty when no entry exists, and
        // its font follows the pieces left.
        ListObject(i, row, listed, object->GetId());
        if (!row) continue;
        row->SetText(entry ? entry : L"");
        SetFontId(row, PluralRowFontFor(Length(row), piecesLeft));
    }
}

// The row's alpha factors are reset before dimming, so repeated finds do not stack the factor. The
// stroke draws over STRIKE_SECONDS at full alpha.
void cHudTaskPanel::PlaceStrike(int row) {
    iGUIComponent* text = Part(FIRST_ROW + row);
    if (!text) return;
    text->ClearAlphaFactors();
    text->PushAlphaFactor(FOUND_ROW_ALPHA);
    cSheetAnimation* strike = Strike(row);
    if (!strike) return;
    strike->SetPosition(D3DXVECTOR2(text->GetPosition().x + STRIKE_DX, text->GetCenter().y + STRIKE_DY));
    strike->SetVisible(true);
    strike->SetDuration(STRIKE_SECONDS);
    strike->Restart();
    strike->SetEndFraction(cUICartridge::GetTextWidthFactor(iGUIComponent::AsText(text)));
    strike->SetAlpha(1.0f);
}

// The rename runs first, so PlaceStrike measures the row after any new plural name. A null request
// or manager is logged.
void cHudTaskPanel::OnListCheck(const cTaskRequest* r) {
    if (!r || !r->objectManager) {
        LOG_ERROR_WITH_EVENTS();
        return;
    }
    m_hud.OnEvent(EV_TASK_PLURAL_NAMES, const_cast<cTaskRequest*>(r), 0);
    const cHiddenObjectManager& manager = *r->objectManager;
    const int active = manager.CountActive();
    if (active > ROW_COUNT) LogErrorWithEvents(kModule, LINE_TOO_MANY_CHECKED);
    // Without a last found object nothing is struck.
    const cHiddenObject* last = manager.GetLastFound();
    if (!last) return;
    // Only the first shown row whose entry shares the found object's parent id and counts as found
    // is struck. A multi-part entry with pieces left is not found, so its row only renames.
    for (int i = 0; i < ShownRows(active); ++i) {
        const cHiddenObject* object = manager.GetActive(i);
        if (!object || object->GetParentId() != last->GetParentId() || !IsFound(manager, *object)) continue;
        PlaceStrike(i);
        return;
    }
}

// id comes from the delayed events: 110-119 for rows, 130-139 for strokes. For row 112 the stroke
// 132 loses the 0 factor pushed by the refresh; for stroke 132 the sum is 152, out of range, so
// nothing is cleared.
void cHudTaskPanel::OnRowFadeIn(int id) {
    if (id + STRIKE_OF_ROW >= FIRST_STRIKE && id + STRIKE_OF_ROW < FIRST_STRIKE + ROW_COUNT)
        if (iGUIComponent* strike = Part(id + STRIKE_OF_ROW)) strike->ClearAlphaFactors();
    iGUIComponent* component = Part(id);
    if (!component) return;
    // The fade time comes from the stored copy of the last list request, because these events
    // carry no request.
    const float seconds = m_state.taskRequest.fadeTime;
    if (seconds > 0.0f) FadeNow(component, 0.0f, 1.0f, seconds);
    else component->SetAlpha(1.0f);
}

// Sets the elapsed time of the delayed EV_TASK_ROW_FADE_IN events to 0.
void cHudTaskPanel::OnRowFadeRestart() { g_eventQueue.SetDelayedEventElapsed(EV_TASK_ROW_FADE_IN, 0.0f); }
