#include "game/frontend/cMainMenuMenus.h"

#include "engine/core/screenCoords.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cEditbox.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cText.h"
#include "game/frontend/MainMenuIds.h"
#include "game/hud/HudIds.h"
#include "game/play/screenLayout.h"
#include "game/play/cMenuBuilder.h"
#include "platform/win32.h"

using namespace mainmenus;

namespace {

// Left-aligned, one line, no clipping: the name runs on past the box's text area as it is typed.
constexpr int NAME_BOX_TEXT_FORMAT = 288;
// The text area's share of the box.
constexpr float NAME_BOX_TEXT_WIDTH = 0.67f;
constexpr float NAME_BOX_TEXT_HEIGHT = 0.2f;

// The player-name box: typing in the record's colour, at most NAME_WIDTH_LIMIT_PIXELS wide, snapped to whole pixels.
iGUIComponent* BuildNameBox(cGUIManager* gui, int menuId, const ComponentSpec& entry, int id) {
    cEditbox* box = gui->AddEditbox(menuId);
    if (!box) return nullptr;
    cGivenPictures given;
    cTexture* background = given.Of(entry.pictures[0]);
    const D3DXVECTOR2 size = GetTextureWorldSize(cGivenPictures::Shown(background));
    box->Init(entry.layer, id, background, D3DXVECTOR2(entry.at.x, entry.at.y), size,
              D3DXVECTOR2(NAME_BOX_TEXT_WIDTH, NAME_BOX_TEXT_HEIGHT), cFont::FindById(entry.font), entry.format, L"");
    given.LetGo(box);
    // Only the typing takes the colour: the box's own colour would tint its picture too.
    cText* text = box->GetTextPart();
    cMenuBuilder::ApplyColour(text, menutables::TextColour(entry.colour));
    text->SetFormat(NAME_BOX_TEXT_FORMAT);
    text->SetPixelSnap(true);
    box->SetMaxTextWidth(NAME_WIDTH_LIMIT_PIXELS);
    return box;
}

}  // namespace

iGUIComponent* cMainMenuMenus::BuildComponent(int menuId, const Component& component, int id, int row) {
    const ComponentSpec& entry = component.entry;
    iGUIComponent* c = nullptr;
    if (component.nameBox) {
        cGUIManager* gui = cGUIManager::Instance();
        if (!gui || !gui->GetMenu(menuId)) return nullptr;
        c = BuildNameBox(gui, menuId, entry, id);
    } else {
        c = cMenuBuilder::BuildComponent(menuId, entry, id, row);
    }
    if (!c) return nullptr;

    if (component.colour) cMenuBuilder::ApplyColour(c, *component.colour);
    if (component.shadow) cMenuBuilder::ApplyShadow(c, *component.shadow);
    if (component.enter) c->BindKey(VK_RETURN, component.enter);
    if (component.additive)
        c->SetRenderStates(D3DTADDRESS_CLAMP, D3DBLEND_ONE, D3DBLEND_ONE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    if (component.flipTrack) {
        if (cSlider* slider = iGUIComponent::AsSlider(c)) {
            slider->GetTrack()->GetAnimator()->FlipVertical();
            slider->GetTrack()->GetAnimator()->FlipHorizontal();
        }
    }
    if (component.tilt != 0.0f)
        c->SetRotationAround(component.tilt, D3DXVECTOR2(component.tiltPivot.x, component.tiltPivot.y));
    if (component.drift.x != 0.0f || component.drift.y != 0.0f)
        c->GetAnimator()->MoveBy(D3DXVECTOR2(component.drift.x, component.drift.y), CLOUD_DRIFT_SECONDS, 0, 0, false,
                                 0.0f);
    return c;
}

void cMainMenuMenus::BuildTable(int menuId, std::span<const Component> table) {
    for (const Component& component : table)
        for (int row = 0; row < component.entry.repeat; ++row)
            BuildComponent(menuId, component, component.entry.id + row, row);
}

void cMainMenuMenus::BuildDialogFrame(int menuId, const DialogFrame& frame) {
    const std::vector<Component> table = DialogFrameComponents(frame);
    // Only the middle band of the sheet shows, as tall as the dialog.
    FitSpriteHeight(BuildComponent(menuId, table.front(), table.front().entry.id),
                    PixelsToWorldSize(0, frame.heightPixels).y);
    BuildTable(menuId, std::span<const Component>(table).subspan(1));
}

void cMainMenuMenus::BuildDialog(const Dialog& dialog) {
    cGUIMenu* menu = cGUIManager::Instance()->AddMenu(dialog.menu);
    if (!menu) return;
    BuildDialogFrame(dialog.menu, dialog.frame);
    BuildTable(dialog.menu, dialog.components);
    menu->SaveAllStates();
}

void cMainMenuMenus::Build() {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;

    // Empty menus: shown on top, they take every click for a while.
    for (int id : {MENU_BLOCK_FOUND, MENU_BLOCK_HINT, MENU_BLOCK_ITEM}) gui->AddMenu(id);

    gui->AddMenu(MENU_PAUSE_OVERLAY);
    BuildTable(MENU_PAUSE_OVERLAY, PauseOverlayComponents());
    gui->AddMenu(MENU_MAIN);
    BuildTable(MENU_MAIN, MainComponents());

    for (const Dialog& dialog : Dialogs()) {
        // The book is built between the new-player and the quit dialogs.
        if (dialog.menu == MENU_QUIT_CONFIRM) {
            gui->AddMenu(MENU_CHAPTER_BOOK);
            BuildTable(MENU_CHAPTER_BOOK, ChapterBookComponents());
        }
        BuildDialog(dialog);
    }
}
