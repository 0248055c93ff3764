/*
 * Turns scene description rows into GUI components and hidden objects. Build walks the rows
 * through BuildRow, which hands object rows to BuildObject (or to cSpotDifference for the lower
 * copy) and expands a component row into its repeats. Each repeat is made by BuildBase through
 * cMenuBuilder and then finished by ApplyExtras. Every picture name goes through PicturePath, and
 * the completed strings live in locals of the building method until BuildComponent returns.
 * BuildCloseUp puts three fixed rows before a close-up's own rows, and LoadPictures queues
 * pictures into one batch according to each row's load condition.
 */
#include "game/play/cSceneBuilder.h"

#include <cwchar>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cPictureBatch.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/gui/iParticleEmitter.h"
#include "game/hud/HudIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/play/cMenuBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/cSpotDifference.h"
#include "game/profiles/cGameProgress.h"

using namespace menutables;

namespace {
// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cSceneBuilder";
// Each is passed to LogError as the report's number; the missing-menu number serves both Build and
// BuildCloseUp.
const int kLineNoMenu = 61;
const int kLineRowNotMade = 84;
const int kLineNoPreset = 112;
const int kLineNoManager = 171;
const int kLineObjectNotMade = 187;
const int kLineObjectRefused = 199;
const int kLineTwinsWithoutObjects = 226;

// Shape emitters read their points up to this line.
const wchar_t kShapeEnd[] = L"<end>";

// The deck's gull asks for this name colour; every task row shows the house colour all the same.
constexpr float kHighlightRed = 0.764f;
constexpr float kHighlightGreen = 0.082f;
constexpr float kHighlightBlue = 0.054f;

// The close-up's fixed components: the black screen over the scene, its picture, the back button.
constexpr ComponentSpec kCloseUpScreen{.id = 0, .colour = COLOUR_BLACK, .hidden = true,
                                       .place = PLACE_SCREEN_ORIGIN, .sizeMode = SIZE_SCREEN};
constexpr ComponentSpec kCloseUpPicture{.id = 1, .filter = true, .sizeMode = SIZE_S};
constexpr ComponentSpec kCloseUpBack{.id = 2,
                                     .kind = KIND_BUTTON,
                                     .pictures = {L"data/mainmenu/travelback0.png", L"data/mainmenu/travelback1.png",
                                                  L"data/mainmenu/travelback2.png"},
                                     .click = EV_CLOSEUP_CLOSE,
                                     .filter = true,
                                     .sizeMode = SIZE_N};

// True when any field is non-zero; an all-zero RenderStates leaves the component's render states
// as cMenuBuilder made them.
bool HasStates(const RenderStates& s) {
    return s.address || s.sourceBlend || s.destBlend || s.colourOp || s.colourArg1 || s.colourArg2;
}

}  // namespace

// Only the pointers are stored: PicturePath reads the folder on every call, so the folder string
// must outlive the builder.
cSceneBuilder::cSceneBuilder(const wchar_t* folder, cHiddenObjectManager* manager, int objectClick)
    : m_folder(folder), m_manager(manager), m_objectClick(objectClick) {}

// Only a missing GUI manager or menu fails here; a row that fails later is logged by BuildRow and
// the loop goes on, so true does not mean every row was made.
bool cSceneBuilder::Build(int menuId, std::span<const ComponentRow> rows) const {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui || !gui->GetMenu(menuId)) {
        LogError(kModule, kLineNoMenu);
        return false;
    }
    for (const ComponentRow& row : rows) BuildRow(menuId, row);
    return true;
}

iGUIComponent* cSceneBuilder::BuildRow(int menuId, const ComponentRow& row) const {
    // A non-empty object list takes precedence: the row's base component is not built, and null is
    // returned even when objects were made.
    if (!row.objects.empty()) {
        if (row.copy == COPY_TWINS) {
            cSpotDifference().MakeLowerCopies(*this, menuId, row.objects);
        } else {
            for (const ObjectRow& object : row.objects) BuildObject(menuId, object);
        }
        return nullptr;
    }
    if (row.copy == COPY_TWINS) {
        LogError(kModule, kLineTwinsWithoutObjects);
        return nullptr;
    }
    iGUIComponent* first = nullptr;
    // A repeat of 0, 1 or below gives one component. Example: id 10, at.y 0.5, step 0.1, repeat 3
    // gives ids 10, 11, 12 at y 0.5, 0.4, 0.3, so a positive step moves each copy down.
    const int count = row.base.repeat > 1 ? row.base.repeat : 1;
    for (int i = 0; i < count; ++i) {
        // The row is copied so that the caller's row keeps its id and place.
        ComponentRow one = row;
        one.base.id = row.base.id + i;
        one.base.at.y = row.base.at.y - row.base.step * static_cast<float>(i);
        iGUIComponent* c = BuildBase(menuId, one);
        // A copy that fails is logged and gets no extras, but the following copies are still
        // tried; the returned component is the first one made, which need not carry row.base.id.
        if (!c) {
            LogError(kModule, kLineRowNotMade);
            continue;
        }
        ApplyExtras(c, one);
        if (!first) first = c;
    }
    return first;
}

iGUIComponent* cSceneBuilder::BuildBase(int menuId, const ComponentRow& row) const {
    ComponentSpec built = row.base;
    // BuildRow has already done the repetition, so cMenuBuilder is given a single component.
    built.repeat = 1;
    built.step = 0.0f;

    // The completed paths live here until the component is made.
    std::wstring pictures[3];
    for (size_t i = 0; i < built.pictures.size(); ++i) {
        if (!built.pictures[i]) continue;
        pictures[i] = PicturePath(built.pictures[i]);
        built.pictures[i] = pictures[i].c_str();
    }
    std::wstring sizePicture;
    if (built.sizePicture) {
        sizePicture = PicturePath(built.sizePicture);
        built.sizePicture = sizePicture.c_str();
    }
    std::vector<std::wstring> framePaths;
    std::vector<Frame> frames;
    // The reserve keeps the vector from reallocating during the loop, which would leave the c_str
    // pointers already stored in frames dangling.
    framePaths.reserve(built.frames.size());
    for (const Frame& frame : built.frames) {
        framePaths.push_back(PicturePath(frame.picture));
        frames.push_back(Frame{framePaths.back().c_str(), frame.count});
    }
    // From here built.frames refers to the local frames, valid only until this method returns.
    if (!frames.empty()) built.frames = frames;

    // One emitter set: the row's preset with its overrides.
    EmitterSpec emitter{};
    std::wstring texture;
    EmitterSets sets;
    if (row.emitter) {
        const EmitterRow& e = *row.emitter;
        // An emitter row without a preset fails the whole component: nothing is built.
        if (!e.preset) {
            LogError(kModule, kLineNoPreset);
            return nullptr;
        }
        emitter = *e.preset;
        // The row's texture overrides the preset's; either is completed through PicturePath.
        const wchar_t* picture = e.texture ? e.texture : emitter.texture;
        if (picture) {
            texture = PicturePath(picture);
            emitter.texture = texture.c_str();
        }
        // A negative value in the row keeps the preset's: spawnArea and fades need both
        // coordinates non-negative, rate and limit must be non-negative, and origin is taken only
        // with ownOrigin.
        if (e.spawnArea.x >= 0.0f && e.spawnArea.y >= 0.0f) emitter.spawnArea = D3DXVECTOR2(e.spawnArea.x, e.spawnArea.y);
        if (e.ownOrigin) emitter.origin = D3DXVECTOR2(e.origin.x, e.origin.y);
        if (e.fades.x >= 0.0f && e.fades.y >= 0.0f) emitter.fades = D3DXVECTOR2(e.fades.x, e.fades.y);
        if (e.rate >= 0) emitter.rate = e.rate;
        if (e.limit >= 0) emitter.limit = e.limit;
        // sets points at the local emitter and texture, so it is valid only for the BuildComponent
        // call below.
        sets.sets = std::span<const EmitterSpec>(&emitter, 1);
        sets.shapeFile = e.shapeFile;
        sets.shapeSection = e.shapeSection;
        sets.shapeEnd = kShapeEnd;
        sets.shapeInFileOrder = e.inFileOrder;
        built.emitter = 0;
    }
    return cMenuBuilder::BuildComponent(menuId, built, built.id, 0, row.emitter ? &sets : nullptr);
}

void cSceneBuilder::ApplyExtras(iGUIComponent* component, const ComponentRow& row) const {
    switch (row.tile) {
    case TILE_NONE: break;
    case TILE_THIRDS: PlaceBackgroundTile(component, row.tileIndex); break;
    case TILE_HALVES: PlaceBackgroundTileHalf(component, row.tileIndex); break;
    case TILE_QUARTERS: PlaceBackgroundTile4(component, row.tileIndex); break;
    }
    const RenderStates& s = row.states;
    if (HasStates(s))
        component->SetRenderStates(s.address, s.sourceBlend, s.destBlend, s.colourOp, s.colourArg1, s.colourArg2);

    // The row's offset and, for COPY_DRAWN, the copy offset are added to the component's current
    // offset in a single SetOffset; COPY_MOVED moves the component with MoveToOtherCopy instead.
    // Example: offset (0.1, 0) with a copy offset (0, -0.5) adds (0.1, -0.5).
    D3DXVECTOR2 drawOffset(row.offset.x, row.offset.y);
    if (row.copy == COPY_DRAWN || row.copy == COPY_MOVED) {
        const cSpotDifference copies;
        if (row.copy == COPY_DRAWN) drawOffset += copies.GetCopyOffset();
        else copies.MoveToOtherCopy(component, true);
    }
    if (drawOffset.x != 0.0f || drawOffset.y != 0.0f) component->SetOffset(component->GetOffset() + drawOffset);

    if (row.emitter && row.emitter->startNow) {
        // startNow starts only components that are particle emitters; any other kind is left
        // alone.
        if (auto* emitter = dynamic_cast<iParticleEmitter*>(component)) emitter->Start();
    }
}

cHiddenObject* cSceneBuilder::BuildObject(int menuId, const ObjectRow& row) const {
    if (!m_manager) {
        LogError(kModule, kLineNoManager);
        return nullptr;
    }
    const std::wstring picture = PicturePath(row.picture);
    ComponentSpec built;
    built.id = row.id;
    built.layer = row.layer;
    // A null picture leaves slot 0 null rather than an empty path.
    built.pictures[0] = row.picture ? picture.c_str() : nullptr;
    built.place = row.centred ? PLACE_CENTRED : PLACE_TOP_LEFT;
    built.at = row.at;
    built.sizeMode = SIZE_S;
    // A click of 0 falls back to the builder's objectClick.
    built.click = row.click ? row.click : m_objectClick;
    iGUIComponent* component = cMenuBuilder::BuildComponent(menuId, built, row.id);
    if (!component) {
        LogError(kModule, kLineObjectNotMade);
        return nullptr;
    }

    cTexture* found = row.found ? cGivenPictures::Find(PicturePath(row.found).c_str()) : nullptr;
    const wchar_t* name = row.name ? g_itemNamesText.Find(row.name) : nullptr;
    // With partOf above zero the component is registered as a part of object partOf under
    // GROUP_PART, not under its own id and group.
    if (row.partOf > 0) m_manager->AddObject(row.partOf, cHiddenObjectManager::GROUP_PART, component, name, found);
    else m_manager->AddObject(row.id, row.group, component, name, found);
    // The object the manager made is read from g_lastAddedHiddenObject directly after AddObject;
    // null here means the manager refused it.
    cHiddenObject* object = g_lastAddedHiddenObject;
    if (!object) {
        LogError(kModule, kLineObjectRefused);
        return nullptr;
    }

    // After AddObject, so that an object without a hint point of its own points at its box's centre.
    if (row.filter) component->SetFilter(D3DTEXF_POINT);
    if (row.hasHit) component->SetHitRect(GUIRect{row.hit.left, row.hit.top, row.hit.right, row.hit.bottom}, false);
    if (row.hint.set)
        object->SetHintTarget(D3DXVECTOR2(row.hint.point.x, row.hint.point.y),
                              D3DXVECTOR2(row.hint.drift.x, row.hint.drift.y), row.hint.drifting, row.hint.direct);
    if (row.highlight) object->SetNameColor(1.0f, kHighlightRed, kHighlightGreen, kHighlightBlue);
    if (row.hover) component->SetHoverEvent(row.hover);
    // A tag of -1 and an alpha of 1 are the values that leave the component unchanged.
    if (row.tag != -1) component->SetTag(row.tag);
    if (row.alpha != 1.0f) component->SetAlpha(row.alpha);
    if (row.disabled) component->SetEnabled(false);
    return object;
}

bool cSceneBuilder::BuildCloseUp(const CloseUpDesc& closeUp) const {
    cGUIMenu* menu = cSceneMenu(closeUp.menu).Get();
    if (!menu) {
        LogError(kModule, kLineNoMenu);
        return false;
    }
    // With reversed input order the components added later get input first, so the caller's rows
    // come before the back button and the screen.
    menu->SetForwardInputOrder(false);
    // The constexpr specs are copied into local rows, so the per-close-up picture and places never
    // touch the templates.
    ComponentRow screen{.base = kCloseUpScreen};
    ComponentRow picture{.base = kCloseUpPicture};
    picture.base.pictures[0] = closeUp.picture;
    picture.base.at = closeUp.pictureAt;
    ComponentRow back{.base = kCloseUpBack};
    back.base.at = closeUp.backAt;
    for (const ComponentRow* row : {&screen, &picture, &back}) BuildRow(closeUp.menu, *row);
    for (const ComponentRow& row : closeUp.rows) BuildRow(closeUp.menu, row);
    return true;
}

std::wstring cSceneBuilder::PicturePath(const wchar_t* picture) const {
    if (!picture) return std::wstring();
    // Example: folder "data/ch1" with "crab.png" gives "data/ch1/crab.png"; "data/x/crab.png" is
    // kept as given, and a null or empty folder returns the name unchanged.
    if (!m_folder || !*m_folder || std::wcschr(picture, L'/')) return picture;
    std::wstring path(m_folder);
    if (path.back() != L'/') path += L'/';
    return path + picture;
}

void cSceneBuilder::LoadPictures(cTextureList& list, std::span<const PictureRow> rows, const cGameProgress& record,
                                 bool completed) const {
    // Read here, decoded on worker threads, on the device before the scene's first frame.
    cPictureBatch batch(list);
    for (const PictureRow& row : rows) {
        bool load = true;
        switch (row.when) {
        case LOAD_ALWAYS: break;
        case LOAD_UNLESS_COMPLETED: load = !completed; break;
        // Example with bits 0x6 and sprogress 0x2: CLEAR does not load (an overlap exists) and SET
        // does not load either (both bits are needed).
        case LOAD_WHILE_BITS_CLEAR: load = (record.sprogress & row.bits) == 0; break;
        case LOAD_WHILE_BITS_SET: load = (record.sprogress & row.bits) == row.bits; break;
        }
        if (load) batch.Load(PicturePath(row.path).c_str(), row.format);
    }
    // Finish runs once after every row has been queued, so all of the scene's pictures are
    // complete when this returns.
    batch.Finish();
}
