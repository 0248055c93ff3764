#include "game/hud/cHudMenus.h"

#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckbox.h"
#include "engine/gui/cFrameAnimation.h"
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
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/hud/hudLayout.h"
#include "platform/win32.h"

using namespace hudmenus;

namespace {

constexpr float kHudTickSeconds = 1000000.0f;
constexpr float kHudTickPeriod = 1.0f;
// Centre of slot picture 11 relative to the slot point.
constexpr float kSlotPartnerShift = -0.05f;

cTexture* Picture(const wchar_t* path) { return path ? FindTexture(path) : &g_nullTexture; }

const wchar_t* TextOf(const ComponentSpec& spec) {
    switch (spec.textSource) {
    case TEXT_FIXED: return spec.text;
    case TEXT_UI: return g_uiText.Find(spec.text);
    case TEXT_PAUSE_QUESTIONS: return g_pauseQuestionsText.Find(spec.text);
    case TEXT_ITEM_NAMES: return g_itemNamesText.Find(spec.text);
    case TEXT_NONE: break;
    }
    return nullptr;
}

D3DXVECTOR2 SizeOf(const ComponentSpec& spec, cTexture* first) {
    cTexture* picture = spec.sizePicture ? FindTexture(spec.sizePicture) : first;
    D3DXVECTOR2 base(1.0f, 1.0f);
    switch (spec.sizeMode) {
    case SIZE_GIVEN: break;
    case SIZE_N: base = GetTextureWorldSize(picture); break;
    case SIZE_S: base = picture->GetSize(); break;
    case SIZE_PIXELS:
        return PixelsToWorldSize(static_cast<int>(spec.size.x), static_cast<int>(spec.size.y));
    case SIZE_SCREEN: return GetScreenWorldSize();
    }
    return D3DXVECTOR2(base.x * spec.size.x, base.y * spec.size.y);
}

// The top-left corner.
D3DXVECTOR2 PositionOf(const ComponentSpec& spec, const D3DXVECTOR2& size) {
    const D3DXVECTOR2 half(size.x / 2.0f, -size.y / 2.0f);
    switch (spec.place) {
    case PLACE_TOP_LEFT: break;
    case PLACE_CENTRED: return D3DXVECTOR2(spec.at.x, spec.at.y) - half;
    case PLACE_SCREEN_ORIGIN: return GetScreenOriginWorld();
    case PLACE_CENTRED_AT_PIXEL:
        return ScreenPointFromPixel(static_cast<int>(spec.at.x), static_cast<int>(spec.at.y)) - half;
    case PLACE_CENTRED_FROM_RIGHT: {
        const float rightEdge = GetScreenOriginWorld().x + GetScreenWorldSize().x;
        const float centreX = rightEdge - PixelsToWorldSize(static_cast<int>(spec.at.x), 0).x / 2.0f;
        return D3DXVECTOR2(centreX, spec.at.y) - half;
    }
    }
    return D3DXVECTOR2(spec.at.x, spec.at.y);
}

void SetRenderStates(iGUIComponent* c, eRenderStates states) {
    switch (states) {
    case RENDER_PLAIN: break;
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

iGUIComponent* BuildEmitter(cGUIManager* gui, int menuId, const ComponentSpec& spec, int id) {
    const EmitterSpec& e = Emitter(spec.emitter);
    cTexture* texture = FindTexture(e.texture);
    cParticleEmitter* emitter = nullptr;
    if (spec.kind == KIND_SHAPE) {
        auto* shape = static_cast<cShapeEmitter*>(gui->AddComponent(menuId, cShapeEmitter::Create));
        if (!shape) return nullptr;
        shape->Setup(spec.layer, id, texture, e.life, e.startSize, e.endSize, e.lowestVelocity, e.highestVelocity,
                     e.fades, e.burstInterval, e.rate, e.burstSize, 0, e.red, e.blue, e.green, e.limit);
        shape->LoadShape(kShapeFile, kShapeSection, kShapeEnd);
        shape->SetSequential(true);
        emitter = shape;
    } else if (spec.kind == KIND_PATH) {
        auto* path = static_cast<cPathEmitter*>(gui->AddComponent(menuId, cPathEmitter::Create));
        if (!path) return nullptr;
        path->Setup(spec.layer, id, texture, e.life, e.startSize, e.endSize, e.fades, e.burstInterval, e.rate,
                    e.burstSize, 0, e.red, e.blue, e.green);
        path->LoadSegments(kPathFile);
        emitter = path;
    } else {
        emitter = static_cast<cParticleEmitter*>(gui->AddComponent(menuId, cParticleEmitter::Create));
        if (!emitter) return nullptr;
        const D3DXVECTOR2 origin = spec.ownOrigin ? D3DXVECTOR2(spec.emitterOrigin.x, spec.emitterOrigin.y) : e.origin;
        emitter->Setup(spec.layer, id, e.spawnArea, origin, texture, e.life, e.startSize, e.endSize, e.lowestVelocity,
                       e.highestVelocity, e.fades, e.burstInterval, e.rate, e.burstSize, 0, e.red, e.blue, e.green,
                       e.limit);
    }
    if (spec.emitterFollowsOrigin) emitter->SetWorldSpace(false);
    if (e.blendInverse)
        emitter->SetRenderStates(D3DTADDRESS_CLAMP, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE,
                                 D3DTA_TEXTURE, D3DTA_DIFFUSE);
    return emitter;
}

// Creates the component of its kind and sets it up with its pictures, place and size.
iGUIComponent* Create(cGUIManager* gui, int menuId, const ComponentSpec& spec, int id, const D3DXVECTOR2& at) {
    cTexture* pictures[3] = {Picture(spec.pictures[0]), Picture(spec.pictures[1]), Picture(spec.pictures[2])};
    const D3DXVECTOR2 size = SizeOf(spec, pictures[0]);
    ComponentSpec placed = spec;
    placed.at = {at.x, at.y};
    const D3DXVECTOR2 position = PositionOf(placed, size);
    switch (spec.kind) {
    case KIND_PICTURE:
        if (cImage* image = gui->AddImage(menuId)) {
            image->Init(spec.layer, id, pictures[0], position, size);
            return image;
        }
        return nullptr;
    case KIND_FRAMES:
        if (cFrameAnimation* frames = gui->AddFrameAnimation(menuId)) {
            frames->Setup(spec.layer, id, position, size, spec.duration, false);
            for (const Frame& frame : spec.frames) frames->AddFrame(FindTexture(frame.picture), frame.count);
            frames->SetLooping(spec.looping);
            return frames;
        }
        return nullptr;
    case KIND_SHEET:
        if (cSheetAnimation* sheet = gui->AddSheetAnimation(menuId)) {
            sheet->Setup(spec.layer, id, pictures[0], spec.sheetFrames, position, size, spec.duration, false);
            sheet->SetVertical(true);
            sheet->SetLooping(spec.looping);
            return sheet;
        }
        return nullptr;
    case KIND_HOTSPOT:
        if (cHotspot* hotspot = gui->AddHotspot(menuId)) {
            hotspot->Init(spec.layer, id, position, size);
            return hotspot;
        }
        return nullptr;
    case KIND_BUTTON:
        if (cButton* button = gui->AddButton(menuId)) {
            button->Setup(spec.layer, id, pictures[0], pictures[1], pictures[2], position, size);
            return button;
        }
        return nullptr;
    case KIND_CHECKBOX:
        if (cCheckbox* box = gui->AddCheckbox(menuId)) {
            box->Setup(spec.layer, id, pictures[0], pictures[1], position, size);
            box->SetOn(spec.on);
            return box;
        }
        return nullptr;
    case KIND_TEXT:
        if (cText* text = gui->AddText(menuId)) {
            text->Init(spec.layer, id, cFont::FindById(spec.font), spec.format, position, size, TextOf(spec));
            text->SetScaleOnResize(spec.scaleGlyphsOnResize);
            return text;
        }
        return nullptr;
    case KIND_SLIDER:
        if (cSlider* slider = gui->AddSlider(menuId)) {
            slider->Init(spec.layer, id, pictures[0], pictures[1], position, size, pictures[1]->GetSize());
            if (spec.flipVertical) slider->GetThumb()->GetAnimator()->FlipVertical();
            if (spec.flipHorizontal) slider->GetThumb()->GetAnimator()->FlipHorizontal();
            slider->SetValue(spec.value);
            return slider;
        }
        return nullptr;
    case KIND_PARTICLES:
    case KIND_SHAPE:
    case KIND_PATH: return BuildEmitter(gui, menuId, spec, id);
    }
    return nullptr;
}

void ApplyColour(iGUIComponent* c, eColour colour) {
    if (colour == COLOUR_NONE) return;
    const Colour255& rgb = TextColour(colour);
    if (rgb.fraction) c->SetColor(rgb.red, rgb.green, rgb.blue);
    else c->SetColor255(static_cast<int>(rgb.red), static_cast<int>(rgb.green), static_cast<int>(rgb.blue));
}

void ApplyShadow(iGUIComponent* c, eShadow shadow) {
    cText* text = iGUIComponent::AsText(c);
    if (!text || shadow == SHADOW_NONE) return;
    const ShadowSpec& s = Shadow(shadow);
    text->SetShadow(s.alphaFactor, s.offset, s.colour, s.scale);
}

}  // namespace

cHudMenus::cHudMenus(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

iGUIComponent* cHudMenus::BuildComponent(int menuId, const ComponentSpec& spec, int id, int row) {
    cGUIManager* gui = cGUIManager::Instance();
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    if (!menu) return nullptr;
    const D3DXVECTOR2 at(spec.at.x, spec.at.y - spec.step * static_cast<float>(row));
    iGUIComponent* c = Create(gui, menuId, spec, id, at);
    if (!c) return nullptr;

    if (spec.invisibleFactor) c->PushAlphaFactor(0.0f);
    if (spec.rotation != 0.0f) c->SetRotation(spec.rotation);
    if (spec.kind != KIND_SLIDER) {
        if (spec.flipVertical) c->GetAnimator()->FlipVertical();
        if (spec.flipHorizontal) c->GetAnimator()->FlipHorizontal();
    }
    SetRenderStates(c, spec.renderStates);
    if (spec.alignCentreXWith != 0) {
        if (iGUIComponent* other = menu->GetComponent(spec.alignCentreXWith))
            c->SetCenter(D3DXVECTOR2(other->GetCenter().x, c->GetCenter().y));
    }

    ApplyColour(c, spec.colour);
    if (spec.saveBeforeShadow) c->SaveState();
    ApplyShadow(c, spec.shadow);
    if (spec.click) c->SetClickEvent(spec.click);
    if (spec.hover) c->SetHoverEvent(spec.hover);
    if (spec.hold) c->SetHoldEvent(spec.hold);
    if (spec.escape) c->BindKey(VK_ESCAPE, spec.escape);
    if (spec.setTag) c->SetTag(spec.tag);
    if (spec.hidden) c->SetVisible(false);
    if (spec.disabled) c->SetEnabled(false);
    if (spec.alpha != 1.0f) c->SetAlpha(spec.alpha);
    switch (spec.hitMode) {
    case HIT_NONE: break;
    case HIT_FIXED: c->SetHitRect(GUIRect{spec.hit.left, spec.hit.top, spec.hit.right, spec.hit.bottom}, false); break;
    case HIT_SCALED: c->SetHitRectScaled(D3DXVECTOR2(spec.hitScale.x, spec.hitScale.y), false); break;
    case HIT_SCALED_RELATIVE: c->SetHitRectScaled(D3DXVECTOR2(spec.hitScale.x, spec.hitScale.y), true); break;
    }
    if (spec.filter) c->SetFilter(D3DTEXF_POINT);
    if (spec.saved) c->SaveState();
    return c;
}

void cHudMenus::BuildTable(int menuId, std::span<const ComponentSpec> table, const AfterEach& after) {
    for (const ComponentSpec& spec : table) {
        for (int i = 0; i < spec.repeat; ++i) {
            iGUIComponent* c = BuildComponent(menuId, spec, spec.id + i, i);
            if (c && after) after(spec, c);
        }
    }
}

void cHudMenus::BuildDialogFrame(int menuId, const DialogFrameSpec& frame, std::span<const ComponentSpec> beforeTitle) {
    ComponentSpec sheet{.id = 100, .pictures = {L"data/UI/sheet0.png"}, .filter = true, .place = PLACE_CENTRED,
                        .at = {0.14f, 0.0f}};
    FitSpriteHeight(BuildComponent(menuId, sheet, sheet.id), PixelsToWorldSize(0, frame.heightPixels).y);

    const ComponentSpec plateAndBars[] = {
        {.id = frame.plateId, .pictures = {L"data/UI/rust.png"}, .alpha = frame.plateAlpha, .filter = true,
         .at = frame.plate},
        {.id = 101, .pictures = {L"data/UI/ironbar.png"}, .filter = true, .at = frame.bar101},
        {.id = 102, .pictures = {L"data/UI/ironbar.png"}, .filter = true, .at = frame.bar102},
    };
    BuildTable(menuId, plateAndBars);
    BuildTable(menuId, beforeTitle);
    const ComponentSpec title[] = {
        {.id = frame.titleId, .kind = KIND_TEXT, .textSource = TEXT_UI, .text = frame.titleKey, .font = 103052,
         .format = frame.titleFormat, .shadow = SHADOW_T, .colour = COLOUR_CREAM, .at = frame.title,
         .sizeMode = SIZE_GIVEN, .size = frame.titleSize},
    };
    BuildTable(menuId, title);
    if (!frame.ornament) return;
    const ComponentSpec ornament[] = {
        {.id = frame.ornamentPictureId, .pictures = {L"data/common/cf0.png"}, .filter = true,
         .at = frame.ornamentPicture},
        {.id = frame.ornamentAnimationId, .kind = KIND_FRAMES, .pictures = {L"data/common/ce0_0.png"}, .filter = true,
         .at = frame.ornamentAnimation, .sizeMode = SIZE_S, .frames = DialogOrnamentFrames(), .duration = 2.4f,
         .looping = true},
    };
    BuildTable(menuId, ornament);
}

void cHudMenus::Build() {
    // No final event: -1 is no event id.
    m_state.hudTick.Start(kHudTickSeconds, kHudTickPeriod, EV_HUD_TICK, nullptr, -1, -1);
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;

    BuildPanel();
    BuildDialogs();
    BuildEndScreens();
    BuildSpotlight();

    gui->AddMenu(MENU_SEARCH_MARK);
    BuildTable(MENU_SEARCH_MARK, SearchMarkComponents());

    gui->AddMenu(MENU_TIP_WINDOW);
    BuildTable(MENU_TIP_WINDOW, TipWindowComponents());

    BuildOverlay();

    gui->AddMenu(MENU_ITEM_TOOLTIP);
    BuildTable(MENU_ITEM_TOOLTIP, ItemTooltipComponents());

    for (int id : {MENU_FADER, MENU_TIP_BACKDROP}) {
        gui->AddMenu(id);
        BuildTable(id, FullScreenBlackComponents());
    }

    gui->AddMenu(MENU_CLICK_MARKER);
    BuildTable(MENU_CLICK_MARKER, ClickMarkerComponents());

    // Every menu but the panel, the spotlight, the search mark, the item tooltip and the click marker
    // returns whole to its built state.
    for (int id : {MENU_SKIP_COST_DIALOG, MENU_SKIP_DIALOG, MENU_PAUSE, MENU_HUD_OPTIONS, MENU_STAGE_COMPLETE,
                   MENU_TIME_OUT, MENU_TIP_WINDOW, MENU_HUD_OVERLAY, MENU_FADER, MENU_TIP_BACKDROP}) {
        if (cGUIMenu* menu = gui->GetMenu(id)) menu->SaveAllStates();
    }
}

void cHudMenus::BuildPanel() {
    cGUIManager* gui = cGUIManager::Instance();
    cGUIMenu* panel = gui->AddMenu(MENU_HUD_PANEL);
    if (!panel) return;
    BuildTable(MENU_HUD_PANEL, PanelComponents(), [&](const ComponentSpec& spec, iGUIComponent*) {
        if (spec.id == 2222) {
            // Sets up the hint button now that its no-hint picture exists.
            m_hud.OnEvent(EV_OBJECTS_LEFT, nullptr, -1);
        } else if (spec.id == 13) {
            iGUIComponent* back = panel->GetComponent(12);
            iGUIComponent* next = panel->GetComponent(13);
            if (back && next) m_state.slotPoint = (back->GetCenter() + next->GetCenter()) * 0.5f;
        }
    });
    if (iGUIComponent* slot = panel->GetComponent(10)) slot->SetCenter(m_state.slotPoint);
    if (iGUIComponent* partner = panel->GetComponent(11))
        partner->SetCenter(m_state.slotPoint + D3DXVECTOR2(kSlotPartnerShift, 0.0f));
}

void cHudMenus::BuildDialogs() {
    cGUIManager* gui = cGUIManager::Instance();
    struct Dialog {
        int menuId;
        const DialogFrameSpec& frame;
        std::span<const ComponentSpec> beforeTitle;
        std::span<const ComponentSpec> rest;
    };
    const Dialog dialogs[] = {
        {MENU_SKIP_COST_DIALOG, SkipCostDialogFrame(), {}, SkipCostDialogComponents()},
        {MENU_SKIP_DIALOG, SkipDialogFrame(), {}, SkipDialogComponents()},
        {MENU_PAUSE, PauseFrame(), PauseButtons(), PauseComponents()},
        {MENU_HUD_OPTIONS, OptionsFrame(), {}, OptionsComponents()},
    };
    for (const Dialog& dialog : dialogs) {
        gui->AddMenu(dialog.menuId);
        BuildDialogFrame(dialog.menuId, dialog.frame, dialog.beforeTitle);
        BuildTable(dialog.menuId, dialog.rest);
    }
}

void cHudMenus::BuildEndScreens() {
    cGUIManager* gui = cGUIManager::Instance();
    gui->AddMenu(MENU_STAGE_COMPLETE);
    BuildTable(MENU_STAGE_COMPLETE, StageCompleteComponents());
    gui->AddMenu(MENU_TIME_OUT);
    BuildTable(MENU_TIME_OUT, TimeOutComponents());
}

void cHudMenus::BuildSpotlight() {
    cGUIManager* gui = cGUIManager::Instance();
    gui->AddMenu(MENU_HINT_SPOTLIGHT);
    const D3DXVECTOR2 tile = GetTextureWorldSize(FindTexture(L"data/ui/hintwindow.png")) * 2.0f;
    // A 5 x 5 grid about the origin: the hole in the middle, black all round, so moving the menu moves the hole.
    int nextId = 1;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const bool hole = row == 2 && column == 2;
            const ComponentSpec spec{.id = hole ? 0 : nextId++,
                                     .pictures = {hole ? L"data/ui/hintwindow.png" : nullptr},
                                     .colour = hole ? COLOUR_NONE : COLOUR_BLACK,
                                     .at = {static_cast<float>(column) * tile.x - 2.5f * tile.x,
                                            2.5f * tile.y - static_cast<float>(row) * tile.y},
                                     .sizeMode = SIZE_GIVEN,
                                     .size = {tile.x, tile.y}};
            BuildComponent(MENU_HINT_SPOTLIGHT, spec, spec.id);
        }
    }
}

void cHudMenus::BuildOverlay() {
    cGUIManager* gui = cGUIManager::Instance();
    gui->AddMenu(MENU_HUD_OVERLAY);
    // Five flight slots: the start burst, the trail, the flash copy and the flying picture.
    constexpr int kFlightSlots = 5;
    constexpr int kSlotIdStep = 100000;
    for (int k = 0; k < kFlightSlots; ++k) {
        for (const ComponentSpec& spec : FlightSlotComponents()) {
            const int id = spec.id == 0 ? k : spec.id + kSlotIdStep * k;
            BuildComponent(MENU_HUD_OVERLAY, spec, id);
        }
    }
    BuildTable(MENU_HUD_OVERLAY, OverlayComponents());
}
