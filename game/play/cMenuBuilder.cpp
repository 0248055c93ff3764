/*
 * Turns menu records into GUI components. BuildComponent moves a record down by its row, and
 * Create gives Make one set of loaded pictures. Make measures the size, finds the top-left corner
 * and sets up the component of the record's kind; emitter kinds go to BuildEmitter. BuildComponent
 * then applies the record's common settings. BuildTable runs BuildComponent over each record and
 * its repeats.
 */
#include "game/play/cMenuBuilder.h"

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cPathEmitter.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/cSheetAnimation.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cText.h"
#include "game/play/screenLayout.h"
#include "platform/win32.h"

using namespace menutables;

namespace {

// Keyed texts are looked up in one of three string tables; TEXT_NONE gives null.
const wchar_t* TextOf(const ComponentSpec& entry) {
    switch (entry.textSource) {
    case TEXT_FIXED: return entry.text;
    case TEXT_UI: return g_uiText.Find(entry.text);
    case TEXT_PAUSE_QUESTIONS: return g_pauseQuestionsText.Find(entry.text);
    case TEXT_ITEM_NAMES: return g_itemNamesText.Find(entry.text);
    case TEXT_NONE: break;
    }
    return nullptr;
}

// A record's own sizePicture overrides the first picture as the measure.
D3DXVECTOR2 SizeOf(const ComponentSpec& entry, cTexture* first) {
    cTexture* picture = entry.sizePicture ? FindTexture(entry.sizePicture) : first;
    D3DXVECTOR2 base(1.0f, 1.0f);
    // The measured base is scaled by entry.size: a picture of world size (0.5, 0.25) with size (2,
    // 1) gives (1.0, 0.25). SIZE_GIVEN leaves the base at 1, so entry.size is the size itself.
    switch (entry.sizeMode) {
    case SIZE_GIVEN: break;
    case SIZE_N: base = GetTextureWorldSize(picture); break;
    case SIZE_S: base = picture->GetSize(); break;
    case SIZE_PIXELS:
        // Here entry.size holds a pixel count, truncated to whole pixels.
        return PixelsToWorldSize(static_cast<int>(entry.size.x), static_cast<int>(entry.size.y));
    case SIZE_SCREEN: return GetScreenWorldSize();
    }
    return D3DXVECTOR2(base.x * entry.size.x, base.y * entry.size.y);
}

// The top-left corner.
D3DXVECTOR2 PositionOf(const ComponentSpec& entry, const D3DXVECTOR2& size) {
    // Y is negated because subtracting it must raise the corner: size (0.4, 0.2) centred at (0, 0)
    // gives the corner (-0.2, 0.1).
    const D3DXVECTOR2 half(size.x / 2.0f, -size.y / 2.0f);
    switch (entry.place) {
    case PLACE_TOP_LEFT: break;
    case PLACE_CENTRED: return D3DXVECTOR2(entry.at.x, entry.at.y) - half;
    // The screen's origin is returned with no offset, whatever entry.at holds.
    case PLACE_SCREEN_ORIGIN: return GetScreenOriginWorld();
    case PLACE_CENTRED_AT_PIXEL:
        return ScreenPointFromPixel(static_cast<int>(entry.at.x), static_cast<int>(entry.at.y)) - half;
    case PLACE_AT_PIXEL: return ScreenPointFromPixel(static_cast<int>(entry.at.x), static_cast<int>(entry.at.y));
    // at.x is read as a pixel width, and the centre lies half of that width inside the screen's
    // right edge; at.y stays in world units.
    case PLACE_CENTRED_FROM_RIGHT: {
        const float rightEdge = GetScreenOriginWorld().x + GetScreenWorldSize().x;
        const float centreX = rightEdge - PixelsToWorldSize(static_cast<int>(entry.at.x), 0).x / 2.0f;
        return D3DXVECTOR2(centreX, entry.at.y) - half;
    }
    }
    return D3DXVECTOR2(entry.at.x, entry.at.y);
}

void SetRenderStates(iGUIComponent* c, eRenderStates states) {
    switch (states) {
    case RENDER_PLAIN: break;
    // WRAP repeats the texture with ordinary alpha blending; ADDITIVE clamps it and adds the
    // source onto what is drawn; PLAIN keeps the component's defaults.
    case RENDER_WRAP:
        c->SetRenderStates(D3DTADDRESS_WRAP, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE, D3DTA_TEXTURE,
                           D3DTA_DIFFUSE);
        break;
    case RENDER_ADDITIVE:
        c->SetRenderStates(D3DTADDRESS_CLAMP, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                           D3DTA_DIFFUSE);
        break;
    }
}

iGUIComponent* BuildEmitter(cGUIManager* gui, int menuId, const ComponentSpec& entry, int id,
                             const EmitterSets* emitters, cGivenPictures& given) {
    // An emitter record needs at least one set; otherwise it is logged and nothing is built.
    if (!emitters || emitters->sets.empty()) {
        LOG_ERROR();
        return nullptr;
    }
    const int count = static_cast<int>(emitters->sets.size());
    // An index out of range falls back to set 0: with three sets, -1 and 5 both use the first.
    const EmitterSpec& e = emitters->sets[entry.emitter < 0 || entry.emitter >= count ? 0 : entry.emitter];
    cTexture* texture = given.Of(e.texture);
    cParticleEmitter* emitter = nullptr;
    if (entry.kind == KIND_SHAPE) {
        auto* shape = static_cast<cShapeEmitter*>(gui->AddComponent(menuId, cShapeEmitter::Create));
        if (!shape) return nullptr;
        shape->Setup(entry.layer, id, texture, e.life, e.startSize, e.endSize, e.lowestVelocity, e.highestVelocity,
                     e.fades, e.burstInterval, e.rate, e.burstSize, e.extraDraws, e.red, e.blue, e.green, e.limit);
        shape->LoadShape(emitters->shapeFile, emitters->shapeSection, emitters->shapeEnd);
        shape->SetSequential(emitters->shapeInFileOrder);
        emitter = shape;
    } else if (entry.kind == KIND_PATH) {
        auto* path = static_cast<cPathEmitter*>(gui->AddComponent(menuId, cPathEmitter::Create));
        if (!path) return nullptr;
        path->Setup(entry.layer, id, texture, e.life, e.startSize, e.endSize, e.fades, e.burstInterval, e.rate,
                    e.burstSize, e.extraDraws, e.red, e.blue, e.green);
        path->LoadSegments(emitters->pathFile);
        emitter = path;
    } else {
        emitter = static_cast<cParticleEmitter*>(gui->AddComponent(menuId, cParticleEmitter::Create));
        if (!emitter) return nullptr;
        // A record with ownOrigin places the emitter at its own point rather than the set's.
        const D3DXVECTOR2 origin = entry.ownOrigin ? D3DXVECTOR2(entry.emitterOrigin.x, entry.emitterOrigin.y) : e.origin;
        emitter->Setup(entry.layer, id, e.spawnArea, origin, texture, e.life, e.startSize, e.endSize, e.lowestVelocity,
                       e.highestVelocity, e.fades, e.burstInterval, e.rate, e.burstSize, e.extraDraws, e.red, e.blue,
                       e.green, e.limit);
    }
    // An emitter that follows its origin works outside world space.
    if (entry.emitterFollowsOrigin) emitter->SetWorldSpace(false);
    // A set with blendInverse changes the emitter's blend to ordinary alpha blending after setup.
    if (e.blendInverse)
        emitter->SetRenderStates(D3DTADDRESS_CLAMP, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE,
                                 D3DTA_TEXTURE, D3DTA_DIFFUSE);
    return emitter;
}

// Creates the component of its kind and sets it up with its pictures, place and size (measured by
// the textures found: the placeholder for a picture that could not be loaded).
iGUIComponent* Make(cGUIManager* gui, int menuId, const ComponentSpec& entry, int id, const D3DXVECTOR2& at,
                    const EmitterSets* emitters, cGivenPictures& given) {
    cTexture* pictures[3] = {given.Of(entry.pictures[0]), given.Of(entry.pictures[1]), given.Of(entry.pictures[2])};
    cTexture* const found[3] = {cGivenPictures::Shown(pictures[0]), cGivenPictures::Shown(pictures[1]),
                                cGivenPictures::Shown(pictures[2])};
    // The size is measured from the shown first picture, so an unloaded picture is measured by the
    // placeholder.
    const D3DXVECTOR2 size = SizeOf(entry, found[0]);
    // A copy carries the row's point, so PositionOf places this row and not the record's first.
    ComponentSpec placed = entry;
    placed.at = {at.x, at.y};
    const D3DXVECTOR2 position = PositionOf(placed, size);
    switch (entry.kind) {
    case KIND_PICTURE:
        if (cImage* image = gui->AddImage(menuId)) {
            image->Init(entry.layer, id, pictures[0], position, size);
            return image;
        }
        return nullptr;
    case KIND_FRAMES:
        if (cFrameAnimation* frames = gui->AddFrameAnimation(menuId)) {
            frames->Setup(entry.layer, id, position, size, entry.duration, false);
            // Each frame's picture is fetched through the same given set, with its own count.
            for (const Frame& frame : entry.frames) frames->AddFrame(given.Of(frame.picture), frame.count);
            frames->SetLooping(entry.looping);
            return frames;
        }
        return nullptr;
    case KIND_SHEET:
        if (cSheetAnimation* sheet = gui->AddSheetAnimation(menuId)) {
            sheet->Setup(entry.layer, id, pictures[0], entry.sheetFrames, position, size, entry.duration, false);
            sheet->SetVertical(true);
            sheet->SetLooping(entry.looping);
            return sheet;
        }
        return nullptr;
    case KIND_HOTSPOT:
        if (cHotspot* hotspot = gui->AddHotspot(menuId)) {
            hotspot->Init(entry.layer, id, position, size);
            return hotspot;
        }
        return nullptr;
    case KIND_BUTTON:
        if (cButton* button = gui->AddButton(menuId)) {
            button->Setup(entry.layer, id, pictures[0], pictures[1], pictures[2], position, size);
            return button;
        }
        return nullptr;
    case KIND_CHECKBOX:
        if (cCheckbox* box = gui->AddCheckbox(menuId)) {
            box->Setup(entry.layer, id, pictures[0], pictures[1], position, size);
            box->SetOn(entry.on);
            return box;
        }
        return nullptr;
    case KIND_TEXT:
        if (cText* text = gui->AddText(menuId)) {
            text->Init(entry.layer, id, cFont::FindById(entry.font), entry.format, position, size, TextOf(entry));
            text->SetScaleOnResize(entry.scaleGlyphsOnResize);
            return text;
        }
        return nullptr;
    case KIND_SLIDER:
        if (cSlider* slider = gui->AddSlider(menuId)) {
            // The thumb is sized by the second picture as shown.
            slider->Init(entry.layer, id, pictures[0], pictures[1], position, size, found[1]->GetSize());
            // A slider's flips go to its thumb; BuildComponent skips its usual flips for sliders.
            if (entry.flipVertical) slider->GetThumb()->GetAnimator()->FlipVertical();
            if (entry.flipHorizontal) slider->GetThumb()->GetAnimator()->FlipHorizontal();
            slider->SetValue(entry.value);
            return slider;
        }
        return nullptr;
    case KIND_PARTICLES:
    case KIND_SHAPE:
    case KIND_PATH: return BuildEmitter(gui, menuId, entry, id, emitters, given);
    }
    return nullptr;
}

iGUIComponent* Create(cGUIManager* gui, int menuId, const ComponentSpec& entry, int id, const D3DXVECTOR2& at,
                      const EmitterSets* emitters) {
    // Every picture for this component comes through one cGivenPictures, and LetGo then receives
    // the result, null included.
    cGivenPictures given;
    iGUIComponent* component = Make(gui, menuId, entry, id, at, emitters, given);
    given.LetGo(component);
    return component;
}

}  // namespace

iGUIComponent* cMenuBuilder::BuildComponent(int menuId, const ComponentSpec& entry, int id, int row,
                                            const EmitterSets* emitters) {
    cGUIManager* gui = cGUIManager::Instance();
    // No GUI manager or no such menu builds nothing.
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    if (!menu) return nullptr;
    // Each row moves down by the record's step: at.y 0.5 with step 0.1 puts row 2 at 0.3.
    const D3DXVECTOR2 at(entry.at.x, entry.at.y - entry.step * static_cast<float>(row));
    iGUIComponent* c = Create(gui, menuId, entry, id, at, emitters);
    if (!c) return nullptr;

    // An alpha factor of 0 keeps the component unseen while alpha and colour are set.
    if (entry.invisibleFactor) c->PushAlphaFactor(0.0f);
    if (entry.rotation != 0.0f) c->SetRotation(entry.rotation);
    if (entry.kind != KIND_SLIDER) {
        if (entry.flipVertical) c->GetAnimator()->FlipVertical();
        if (entry.flipHorizontal) c->GetAnimator()->FlipHorizontal();
    }
    SetRenderStates(c, entry.renderStates);
    // The centre is aligned only with a component already in the menu; an id not found leaves the
    // position as it is.
    if (entry.alignCentreXWith != 0) {
        if (iGUIComponent* other = menu->GetComponent(entry.alignCentreXWith))
            c->SetCenter(D3DXVECTOR2(other->GetCenter().x, c->GetCenter().y));
    }

    if (entry.colour != COLOUR_NONE) ApplyColour(c, TextColour(entry.colour));
    // A restore of the plain look must also bring back a hidden component hidden.
    if (entry.hidden) c->SetVisible(false);
    // Saving before the shadow stores the component as it stands before the shadow is applied.
    if (entry.saveBeforeShadow) c->SaveState();
    if (entry.shadow != SHADOW_NONE) ApplyShadow(c, Shadow(entry.shadow));
    if (entry.click) c->SetClickEvent(entry.click);
    if (entry.hover) c->SetHoverEvent(entry.hover);
    if (entry.hold) c->SetHoldEvent(entry.hold);
    if (entry.escape) c->BindKey(VK_ESCAPE, entry.escape);
    if (entry.setTag) c->SetTag(entry.tag);
    if (entry.disabled) c->SetEnabled(false);
    // An alpha of exactly 1.0 is left untouched.
    if (entry.alpha != 1.0f) c->SetAlpha(entry.alpha);
    // The last argument tells SetHitRectScaled whether the scale is relative; the fixed rectangle
    // always passes false.
    switch (entry.hitMode) {
    case HIT_NONE: break;
    case HIT_FIXED: c->SetHitRect(GUIRect{entry.hit.left, entry.hit.top, entry.hit.right, entry.hit.bottom}, false); break;
    case HIT_SCALED: c->SetHitRectScaled(D3DXVECTOR2(entry.hitScale.x, entry.hitScale.y), false); break;
    case HIT_SCALED_RELATIVE: c->SetHitRectScaled(D3DXVECTOR2(entry.hitScale.x, entry.hitScale.y), true); break;
    }
    if (entry.filter) c->SetFilter(D3DTEXF_POINT);
    // This save comes last, after every other setting of the record.
    if (entry.saved) c->SaveState();
    return c;
}

void cMenuBuilder::BuildTable(int menuId, std::span<const ComponentSpec> table, const AfterEach& after,
                              const EmitterSets* emitters) {
    // A record with repeat 3 and id 40 gives ids 40, 41 and 42 on rows 0, 1 and 2; a repeat of 0
    // or less builds nothing. `after` runs only for components that were built.
    for (const ComponentSpec& entry : table) {
        for (int i = 0; i < entry.repeat; ++i) {
            iGUIComponent* c = BuildComponent(menuId, entry, entry.id + i, i, emitters);
            if (c && after) after(entry, c);
        }
    }
}

void cMenuBuilder::ApplyColour(iGUIComponent* c, const Colour255& rgb) {
    // Without the fraction flag the values are truncated to ints, so 127.9 becomes 127.
    if (rgb.fraction) c->SetColor(rgb.red, rgb.green, rgb.blue);
    else c->SetColor255(static_cast<int>(rgb.red), static_cast<int>(rgb.green), static_cast<int>(rgb.blue));
}

void cMenuBuilder::ApplyShadow(iGUIComponent* c, const ShadowSpec& shadow) {
    // AsText gives null for anything but a text, which then keeps no shadow.
    if (cText* text = iGUIComponent::AsText(c))
        text->SetShadow(shadow.alphaFactor, shadow.offset, shadow.colour, shadow.scale);
}
