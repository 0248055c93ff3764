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

D3DXVECTOR2 SizeOf(const ComponentSpec& entry, cTexture* first) {
    cTexture* picture = entry.sizePicture ? FindTexture(entry.sizePicture) : first;
    D3DXVECTOR2 base(1.0f, 1.0f);
    switch (entry.sizeMode) {
    case SIZE_GIVEN: break;
    case SIZE_N: base = GetTextureWorldSize(picture); break;
    case SIZE_S: base = picture->GetSize(); break;
    case SIZE_PIXELS:
        return PixelsToWorldSize(static_cast<int>(entry.size.x), static_cast<int>(entry.size.y));
    case SIZE_SCREEN: return GetScreenWorldSize();
    }
    return D3DXVECTOR2(base.x * entry.size.x, base.y * entry.size.y);
}

// The top-left corner.
D3DXVECTOR2 PositionOf(const ComponentSpec& entry, const D3DXVECTOR2& size) {
    const D3DXVECTOR2 half(size.x / 2.0f, -size.y / 2.0f);
    switch (entry.place) {
    case PLACE_TOP_LEFT: break;
    case PLACE_CENTRED: return D3DXVECTOR2(entry.at.x, entry.at.y) - half;
    case PLACE_SCREEN_ORIGIN: return GetScreenOriginWorld();
    case PLACE_CENTRED_AT_PIXEL:
        return ScreenPointFromPixel(static_cast<int>(entry.at.x), static_cast<int>(entry.at.y)) - half;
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

iGUIComponent* BuildEmitter(cGUIManager* gui, int menuId, const ComponentSpec& entry, int id) {
    const EmitterSpec& e = Emitter(entry.emitter);
    cTexture* texture = FindTexture(e.texture);
    cParticleEmitter* emitter = nullptr;
    if (entry.kind == KIND_SHAPE) {
        auto* shape = static_cast<cShapeEmitter*>(gui->AddComponent(menuId, cShapeEmitter::Create));
        if (!shape) return nullptr;
        shape->Setup(entry.layer, id, texture, e.life, e.startSize, e.endSize, e.lowestVelocity, e.highestVelocity,
                     e.fades, e.burstInterval, e.rate, e.burstSize, 0, e.red, e.blue, e.green, e.limit);
        shape->LoadShape(kShapeFile, kShapeSection, kShapeEnd);
        shape->SetSequential(true);
        emitter = shape;
    } else if (entry.kind == KIND_PATH) {
        auto* path = static_cast<cPathEmitter*>(gui->AddComponent(menuId, cPathEmitter::Create));
        if (!path) return nullptr;
        path->Setup(entry.layer, id, texture, e.life, e.startSize, e.endSize, e.fades, e.burstInterval, e.rate,
                    e.burstSize, 0, e.red, e.blue, e.green);
        path->LoadSegments(kPathFile);
        emitter = path;
    } else {
        emitter = static_cast<cParticleEmitter*>(gui->AddComponent(menuId, cParticleEmitter::Create));
        if (!emitter) return nullptr;
        const D3DXVECTOR2 origin = entry.ownOrigin ? D3DXVECTOR2(entry.emitterOrigin.x, entry.emitterOrigin.y) : e.origin;
        emitter->Setup(entry.layer, id, e.spawnArea, origin, texture, e.life, e.startSize, e.endSize, e.lowestVelocity,
                       e.highestVelocity, e.fades, e.burstInterval, e.rate, e.burstSize, 0, e.red, e.blue, e.green,
                       e.limit);
    }
    if (entry.emitterFollowsOrigin) emitter->SetWorldSpace(false);
    if (e.blendInverse)
        emitter->SetRenderStates(D3DTADDRESS_CLAMP, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE,
                                 D3DTA_TEXTURE, D3DTA_DIFFUSE);
    return emitter;
}

// Creates the component of its kind and sets it up with its pictures, place and size.
iGUIComponent* Create(cGUIManager* gui, int menuId, const ComponentSpec& entry, int id, const D3DXVECTOR2& at) {
    cTexture* pictures[3] = {Picture(entry.pictures[0]), Picture(entry.pictures[1]), Picture(entry.pictures[2])};
    const D3DXVECTOR2 size = SizeOf(entry, pictures[0]);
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
            for (const Frame& frame : entry.frames) frames->AddFrame(FindTexture(frame.picture), frame.count);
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
            slider->Init(entry.layer, id, pictures[0], pictures[1], position, size, pictures[1]->GetSize());
            if (entry.flipVertical) slider->GetThumb()->GetAnimator()->FlipVertical();
            if (entry.flipHorizontal) slider->GetThumb()->GetAnimator()->FlipHorizontal();
            slider->SetValue(entry.value);
            return slider;
        }
        return nullptr;
    case KIND_PARTICLES:
    case KIND_SHAPE:
    case KIND_PATH: return BuildEmitter(gui, menuId, entry, id);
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

iGUIComponent* cHudMenus::BuildComponent(int menuId, const ComponentSpec& entry, int id, int row) {
    cGUIManager* gui = cGUIManager::Instance();
    cGUIMenu* menu = gui ? gui->GetMenu(menuId) : nullptr;
    if (!menu) return nullptr;
    const D3DXVECTOR2 at(entry.at.x, entry.at.y - entry.step * static_cast<float>(row));
    iGUIComponent* c = Create(gui, menuId, entry, id, at);
    if (!c) return nullptr;

    if (entry.invisibleFactor) c->PushAlphaFactor(0.0f);
    if (entry.rotation != 0.0f) c->SetRotation(entry.rotation);
    if (entry.kind != KIND_SLIDER) {
        if (entry.flipVertical) c->GetAnimator()->FlipVertical();
        if (entry.flipHorizontal) c->GetAnimator()->FlipHorizontal();
    }
    SetRenderStates(c, entry.renderStates);
    if (entry.alignCentreXWith != 0) {
        if (iGUIComponent* other = menu->GetComponent(entry.alignCentreXWith))
            c->SetCenter(D3DXVECTOR2(other->GetCenter().x, c->GetCenter().y));
    }

    ApplyColour(c, entry.colour);
    if (entry.saveBeforeShadow) c->SaveState();
    ApplyShadow(c, entry.shadow);
    if (entry.click) c->SetClickEvent(entry.click);
    if (entry.hover) c->SetHoverEvent(entry.hover);
    if (entry.hold) c->SetHoldEvent(entry.hold);
    if (entry.escape) c->BindKey(VK_ESCAPE, entry.escape);
    if (entry.setTag) c->SetTag(entry.tag);
    if (entry.hidden) c->SetVisible(false);
    if (entry.disabled) c->SetEnabled(false);
    if (entry.alpha != 1.0f) c->SetAlpha(entry.alpha);
    switch (entry.hitMode) {
    case HIT_NONE: break;
    case HIT_FIXED: c->SetHitRect(GUIRect{entry.hit.left, entry.hit.top, entry.hit.right, entry.hit.bottom}, false); break;
    case HIT_SCALED: c->SetHitRectScaled(D3DXVECTOR2(entry.hitScale.x, entry.hitScale.y), false); break;
    case HIT_SCALED_RELATIVE: c->SetHitRectScaled(D3DXVECTOR2(entry.hitScale.x, entry.hitScale.y), true); break;
    }
    if (entry.filter) c->SetFilter(D3DTEXF_POINT);
    if (entry.saved) c->SaveState();
    return c;
}

void cHudMenus::BuildTable(int menuId, std::span<const ComponentSpec> table, const AfterEach& after) {
    for (const ComponentSpec& entry : table) {
        for (int i = 0; i < entry.repeat; ++i) {
            iGUIComponent* c = BuildComponent(menuId, entry, entry.id + i, i);
            if (c && after) after(entry, c);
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
    BuildTable(MENU_HUD_PANEL, PanelComponents(), [&](const ComponentSpec& entry, iGUIComponent*) {
        if (entry.id == 2222) {
            // Sets up the hint button now that its no-hint picture exists.
            m_hud.OnEvent(EV_OBJECTS_LEFT, nullptr, -1);
        } else if (entry.id == 13) {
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
            const ComponentSpec entry{.id = hole ? 0 : nextId++,
                                     .pictures = {hole ? L"data/ui/hintwindow.png" : nullptr},
                                     .colour = hole ? COLOUR_NONE : COLOUR_BLACK,
                                     .at = {static_cast<float>(column) * tile.x - 2.5f * tile.x,
                                            2.5f * tile.y - static_cast<float>(row) * tile.y},
                                     .sizeMode = SIZE_GIVEN,
                                     .size = {tile.x, tile.y}};
            BuildComponent(MENU_HINT_SPOTLIGHT, entry, entry.id);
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
        for (const ComponentSpec& entry : FlightSlotComponents()) {
            const int id = entry.id == 0 ? k : entry.id + kSlotIdStep * k;
            BuildComponent(MENU_HUD_OVERLAY, entry, id);
        }
    }
    BuildTable(MENU_HUD_OVERLAY, OverlayComponents());
}
