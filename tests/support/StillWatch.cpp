/*
 * Tells whether an act changed what the shown menus draw or which sounds start. LookAtShownMenus
 * captures a drawn frame and folds each entry into one text per owning component.
 * ActChangesNothingStill takes such looks over passes without the act to find the components whose
 * text stays the same. It then compares each look after the act with the last look before it, and
 * checks the sounds the act starts against those the quiet stretch started.
 */
#include "support/StillWatch.h"

#include <cstdio>
#include <vector>

#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/play/CursorIds.h"
#include "platform/crt.h"
#include "support/ClickAreas.h"
#include "support/cSoundSpy.h"

namespace twtest {
namespace {

// The result stops at 255 characters, since snprintf truncates to fit the buffer.
std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Where and how an entry is drawn; a text entry's own entry holds its box and colour.
std::string EntryLook(const SpriteDrawEntry& drawn) {
    std::string line;
    // A text's box, uv, colour and blend come from the text's own entry, not from the drawn one.
    const SpriteDrawEntry& e = drawn.text ? drawn.text->GetDrawEntry() : drawn;
    if (drawn.text)
        line = "text \"" + platform::WideToUtf8(drawn.text->GetText() ? drawn.text->GetText() : L"") + "\"";
    else
        line = "picture " + (drawn.texture && drawn.texture->GetPath() ? platform::WideToUtf8(drawn.texture->GetPath()) : "");
    line += Format(" box %.4f %.4f %.4f %.4f colour %08x", e.left, e.top, e.right, e.bottom, static_cast<unsigned>(e.colour));
    line += Format(" uv %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f", e.uv0.x, e.uv0.y, e.uv1.x, e.uv1.y, e.uv2.x, e.uv2.y,
                   e.uv3.x, e.uv3.y);
    line += Format(" blend %d %d %d", e.srcBlend, e.destBlend, e.colourOp);
    // Only a rotated entry adds its turn, given as the 2x2 part of the matrix.
    if (e.rotation) {
        const D3DXMATRIX& m = *e.rotation;
        line += Format(" turned %.4f %.4f %.4f %.4f", m._11, m._12, m._21, m._22);
    }
    return line;
}

// The component's own state: what an entry may not show (a text's place is its component's).
std::string OwnLook(iGUIComponent* c) {
    const D3DXVECTOR2 at = c->GetPosition() + c->GetOffset(), size = c->GetSize();
    return Format("at %.4f %.4f size %.4f %.4f colour %08x alpha %.4f turn %.4f", at.x, at.y, size.x, size.y,
                  static_cast<unsigned>(c->GetColorARGB()), c->GetFinalAlpha(), c->GetRotation());
}

// Calls that start nothing give null, and Started skips them.
const char* CallName(cSoundEngine::eCall kind) {
    switch (kind) {
        case cSoundEngine::CALL_PLAY_SFX: return "sound";
        case cSoundEngine::CALL_PLAY_ENV: return "ambience";
        case cSoundEngine::CALL_PLAY_SCORE: return "score";
        case cSoundEngine::CALL_PLAY_SCENE: return "music scene";
        case cSoundEngine::CALL_START_DEFERRED_SCENE: return "deferred music scene";
        default: return nullptr;
    }
}

// The sounds started by the spy's calls from `from` to `to`, as "<kind> <id>".
std::set<std::string> Started(const cSoundSpy& spy, size_t from, size_t to) {
    std::set<std::string> started;
    // The bound on the spy's size keeps a `to` past its end from reading out of range.
    for (size_t i = from; i < to && i < spy.Calls().size(); ++i)
        if (const char* name = CallName(spy.Calls()[i].kind)) started.insert(std::string(name) + " " + std::to_string(spy.Calls()[i].id));
    return started;
}

}  // namespace

DrawnLooks LookAtShownMenus() {
    DrawnLooks seen;
    cDrawnFrame frame;
    frame.Capture();
    for (int e = 0; e < frame.Count(); ++e) {
        iGUIComponent* owner = frame.Owner(e);
        const cGUIMenu* menu = owner ? owner->GetMenu() : nullptr;
        // Entries with no owner or no menu are left out, and so is the pointer's menu.
        if (!menu || menu->GetId() == MENU_CURSOR) continue;
        std::string& look = seen.looks[owner];
        // An owner's first entry names it "menu/component" and starts its look with its own state.
        // Each of its entries then adds an indented line, in the frame's draw order.
        if (look.empty()) {
            seen.names[owner] = std::to_string(menu->GetId()) + "/" + std::to_string(owner->GetId());
            look = OwnLook(owner);
        }
        look += "\n  " + EntryLook(frame.Entry(e));
    }
    return seen;
}

::testing::AssertionResult ActChangesNothingStill(const std::function<::testing::AssertionResult()>& pass,
                                                  const std::function<::testing::AssertionResult()>& act,
                                                  const cSoundSpy& spy, int looks) {
    const size_t quietFrom = spy.Calls().size();
    const DrawnLooks first = LookAtShownMenus();
    std::set<const iGUIComponent*> still;
    // Every component in the first look starts as still. One that drops out of a look, or changes
    // between two looks in a row, is struck for good.
    for (const auto& [c, look] : first.looks) still.insert(c);
    DrawnLooks before = first;
    for (int i = 0; i < looks; ++i) {
        if (auto r = pass(); !r) return r;
        DrawnLooks now = LookAtShownMenus();
        for (auto it = still.begin(); it != still.end();) {
            const auto was = before.looks.find(*it), is = now.looks.find(*it);
            it = is == now.looks.end() || is->second != was->second ? still.erase(it) : std::next(it);
        }
        before = std::move(now);
    }
    // The sounds from quietFrom to actFrom are those the stretch without the act started.
    const size_t actFrom = spy.Calls().size();
    const std::set<std::string> quiet = Started(spy, quietFrom, actFrom);
    if (auto r = act(); !r) return r;
    // The act's own sounds start as it lands; what starts later comes of a scene's own timers (a drip,
    // a crow) as often as of the act, whose later answers show in what is drawn.
    const std::set<std::string> acted = Started(spy, actFrom, spy.Calls().size());
    for (int i = 0; i < looks; ++i) {
        if (auto r = pass(); !r) return r;
        const DrawnLooks after = LookAtShownMenus();
        for (const iGUIComponent* c : still) {
            const auto is = after.looks.find(c);
            // A still component was in every look before the act, so `before`, the last of those
            // looks, holds it.
            const std::string& was = before.looks.at(c);
            if (is == after.looks.end() || is->second != was)
                return ::testing::AssertionFailure()
                       << "component " << before.names.at(c) << " was still and is drawn otherwise after the act, "
                       << i + 1 << " of " << looks << " looks on:\nbefore: " << was
                       << "\nafter: " << (is == after.looks.end() ? std::string("not drawn") : is->second);
        }
    }
    // Kinds and ids are compared as a set, so a sound the quiet stretch also started passes
    // however often the act starts it.
    for (const std::string& sound : acted)
        if (!quiet.contains(sound))
            return ::testing::AssertionFailure() << "the act started " << sound << ", which did not start without it";
    return ::testing::AssertionSuccess();
}

}  // namespace twtest
