/*
 * Builds the components of every HUD menu from spec tables through cMenuBuilder, routing each
 * build through two local helpers so emitter records land in HudEmitterSets. Build is the single
 * entry point: it starts the HUD tick, then adds and fills each menu in turn, and finally saves
 * the built state of the menus that are later restored whole. The skip, pause and options dialogs
 * share one frame built by BuildDialogFrame before their own components. BuildPanel also derives
 * the shared slot point in cHudState from the panel's back and next buttons, which the slot
 * pictures are then centred on.
 */
#include "game/hud/cHudMenus.h"

#include "engine/core/screenCoords.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/play/screenLayout.h"
#include "game/play/cMenuBuilder.h"

using namespace hudmenus;
using namespace menutables;

namespace {

constexpr float kHudTickSeconds = 1000000.0f;
constexpr float kHudTickPeriod = 1.0f;
// Centre of slot picture 11 relative to the slot point.
constexpr float kSlotPartnerShift = -0.05f;

// The HUD's emitter records count into the HUD's own sets.
iGUIComponent* BuildComponent(int menuId, const ComponentSpec& entry, int id) {
    // The id may differ from entry.id: BuildOverlay relies on this to give each flight-slot copy
    // its own id.
    return cMenuBuilder::BuildComponent(menuId, entry, id, 0, &HudEmitterSets());
}

// Builds a whole table in one call, passing the optional per-entry callback through to
// cMenuBuilder along with the HUD's emitter sets.
void BuildTable(int menuId, std::span<const ComponentSpec> table, const cMenuBuilder::AfterEach& after = {}) {
    cMenuBuilder::BuildTable(menuId, table, after, &HudEmitterSets());
}

}  // namespace

cHudMenus::cHudMenus(cUICartridge& hud) : m_hud(hud), m_state(hud.State()) {}

// Components are built in a fixed order: the sheet, the plate and both iron bars, the caller's
// beforeTitle entries, the title, and then the ornament pair if the frame has one.
void cHudMenus::BuildDialogFrame(int menuId, const DialogFrameSpec& frame, std::span<const ComponentSpec> beforeTitle) {
    ComponentSpec sheet{.id = 100, .pictures = {L"data/UI/sheet0.png"}, .filter = true, .place = PLACE_CENTRED,
                        .at = {0.14f, 0.0f}};
    // Only the y of the converted size is used, so the sheet is scaled to exactly
    // frame.heightPixels tall in world units.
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
    // Frames with no ornament end after the title.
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

// The tick is started before the GUI check, so it runs even when no GUI manager exists.
void cHudMenus::Build() {
    // No final event: -1 is no event id.
    m_state.hudTick.Start(kHudTickSeconds, kHudTickPeriod, EV_HUD_TICK, nullptr, -1, -1);
    cGUIManager* gui = cGUIManager::Instance();
    // Without a GUI manager no menu is built and no state is saved.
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

    // The fader and the tip backdrop are two separate menus built from the same full-screen black
    // table.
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
        // A menu the manager does not return is skipped.
        if (cGUIMenu* menu = gui->GetMenu(id)) menu->SaveAllStates();
    }
}

void cHudMenus::BuildPanel() {
    cGUIManager* gui = cGUIManager::Instance();
    cGUIMenu* panel = gui->AddMenu(MENU_HUD_PANEL);
    if (!panel) return;
    // The callback runs as entries are built, so components with lower ids in the table already
    // exist when it looks them up.
    BuildTable(MENU_HUD_PANEL, PanelComponents(), [&](const ComponentSpec& entry, iGUIComponent*) {
        // The event goes straight to the HUD rather than through the queue, so the hint button is
        // set up before the table finishes.
        if (entry.id == 2222) {
            // Sets up the hint button now that its no-hint picture exists.
            m_hud.OnEvent(EV_OBJECTS_LEFT, nullptr, -1);
        } else if (entry.id == 13) {
            iGUIComponent* back = panel->GetComponent(12);
            iGUIComponent* next = panel->GetComponent(13);
            // The slot point is the midpoint of buttons 12 and 13, e.g. back at (-0.5, -0.8) and
            // next at (-0.3, -0.8) give (-0.4, -0.8); if either is missing, slotPoint keeps its
            // previous value.
            if (back && next) m_state.slotPoint = (back->GetCenter() + next->GetCenter()) * 0.5f;
        }
    });
    // With a slot point of (-0.4, -0.8), picture 10 is centred there and picture 11 at (-0.45,
    // -0.8).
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
    // Each dialog gets its menu, the shared frame with its beforeTitle entries, and then its
    // remaining components after the title.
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
    // Each tile is twice the world size of the hint window texture, so the hole and every black
    // tile share one size.
    const D3DXVECTOR2 tile = GetTextureWorldSize(FindTexture(L"data/ui/hintwindow.png")) * 2.0f;
    // A 5 x 5 grid about the origin: the hole in the middle, black all round, so moving the menu moves the hole.
    int nextId = 1;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const bool hole = row == 2 && column == 2;
            // Black tiles are numbered 1 to 24 in row order, skipping the hole, which takes id 0;
            // with tile.x = 0.2, column 0 is placed at x = -0.5 and column 4 at x = 0.3.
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
            // An entry with id 0 becomes the slot number 0 to 4; any other id is shifted by 100000
            // per slot, so entry 7 in slot 3 becomes 300007, keeping the copies distinct while
            // entry ids stay below kSlotIdStep.
            const int id = entry.id == 0 ? k : entry.id + kSlotIdStep * k;
            BuildComponent(MENU_HUD_OVERLAY, entry, id);
        }
    }
    // The overlay's own components come after all five flight slots.
    BuildTable(MENU_HUD_OVERLAY, OverlayComponents());
}
