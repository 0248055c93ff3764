/*
 * Runs the roadstead scene as a chain of events: OnEvent sends each EV_RS_ id to one step, and
 * most steps end by starting a fade or animation whose finish event starts the next. In ship-ready
 * mode FadeToShipReady fades to black and reopens the scene. Open then builds the dialog menu
 * along with the roadstead, the end of the fade-in schedules the dialog, and closing the dialog
 * hands EV_SY_CARD_SPARKLE back to the owning cartridge. Travelling back fades out, leaves one
 * update later and ends in Close, which is also public. The scene's textures and the dialog's
 * textures sit in two lists that are released separately.
 */
#include "game/frontend/cShipyardRoadstead.h"

#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cShapeEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/ShipyardIds.h"
#include "game/frontend/cShipyardCartridge.h"
#include "game/frontend/menuAnimations.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/screenLayout.h"
#include "game/play/cMenuBuilder.h"

using namespace shipyard;
using ComponentRow = menutables::ComponentSpec;

namespace {

constexpr int EASE_SWING = 2;
constexpr float kSwingSeconds = 10000.0f;

cGUIManager* Gui() { return cGUIManager::Instance(); }
iGUIComponent* Part(int id) { return cHudProtocol::Component(MENU_ROADSTEAD, id); }
iGUIComponent* FaderPart() { return cHudProtocol::Component(MENU_FADER, 0); }

void Fade(iGUIComponent* c, float from, float to, float seconds, int finish) {
    cHudProtocol::Fade(c, from, to, seconds, finish);
}

// Does nothing when the roadstead menu has no part with that id.
void Swing(int id, const D3DXVECTOR2& pivot, float from, float to) {
    if (iGUIComponent* c = Part(id))
        c->GetAnimator()->RotateAroundFromTo(pivot, from, to, kSwingSeconds, -1, EASE_SWING);
}

// The fader goes to the top of the shown menus.
void RaiseFader() {
    Gui()->HideMenu(MENU_FADER);
    Gui()->ShowMenu(MENU_FADER, false, false);
}

// A null emitter is ignored.
void Setup(cParticleEmitter* emitter, const RoadsteadEmitter& e) {
    if (!emitter) return;
    emitter->SetSpawnRotation(e.spawnRotation);
    emitter->SetKeepOnScreen(true);
    emitter->SetAlpha(e.alpha);
}

cParticleEmitter* BuildEmitter(const RoadsteadEmitter& e) {
    // Returns null and builds nothing when the component cannot be added; the picture taken from
    // given is handed to the emitter by LetGo once Setup has used it.
    auto* emitter = static_cast<cParticleEmitter*>(Gui()->AddComponent(MENU_ROADSTEAD, cParticleEmitter::Create));
    if (!emitter) return nullptr;
    const menutables::EmitterSpec& s = e.entry;
    cGivenPictures given;
    emitter->Setup(0, e.id, s.spawnArea, s.origin, given.Of(s.texture), s.life, s.startSize, s.endSize,
                   s.lowestVelocity, s.highestVelocity, s.fades, s.burstInterval, s.rate, s.burstSize, 0, s.red, s.blue,
                   s.green, s.limit);
    given.LetGo(emitter);
    Setup(emitter, e);
    return emitter;
}

void BuildOutline() {
    // Builds nothing when the component cannot be added; the shape emitter goes on layer
    // RS_OUTLINE_LAYER under id RS_OUTLINE.
    auto* shape = static_cast<cShapeEmitter*>(Gui()->AddComponent(MENU_ROADSTEAD, cShapeEmitter::Create));
    if (!shape) return;
    const menutables::EmitterSpec& s = RoadsteadOutlineSparkle();
    cGivenPictures given;
    shape->Setup(RS_OUTLINE_LAYER, RS_OUTLINE, given.Of(s.texture), s.life, s.startSize, s.endSize, s.lowestVelocity,
                 s.highestVelocity, s.fades, s.burstInterval, s.rate, s.burstSize, 0, s.red, s.blue, s.green, s.limit);
    given.LetGo(shape);
    // A missing shape file leaves the emitter without points; the scene goes on.
    shape->LoadShape(kRoadsteadShapeFile, kRoadsteadShapeSection, kRoadsteadShapeEnd);
    shape->SetFilter(D3DTEXF_POINT);
}

void StartEmitter(int id) {
    if (cParticleEmitter* emitter = iGUIComponent::AsParticleEmitter(Part(id))) emitter->Start();
}

// Stopping first makes the sound start again from its beginning even while it still plays; without
// a sound engine nothing happens.
void RestartSfx(int id) {
    cSoundEngine* sound = cSoundEngine::InstanceIfExists();
    if (!sound) return;
    sound->StopSfx(id, 0.0f);
    sound->PlaySfx(id, 1.0f, 0.0f, 0.0f, true, false);
}

}  // namespace

bool cShipyardRoadstead::OnEvent(int id, void* data, int value) {
    (void)value;
    switch (id) {
    case EV_RS_OPEN: Open(); return true;
    case EV_RS_FADED_IN: OnFadedIn(); return true;
    case EV_RS_LOAD: LoadTextures(); return true;
    // The finished animator names its wave, which is sent off again at a new random place, so each
    // wave keeps looping for as long as the menu exists.
    case EV_RS_WAVE_DONE:
        if (auto* animator = static_cast<cGUIAnimator*>(data))
            cShipyardCartridge::SpawnWave(animator->GetTarget(), RoadsteadWaveBands(), EV_RS_WAVE_DONE);
        return true;
    case EV_RS_SHIP_READY_FADE: FadeToShipReady(); return true;
    case EV_RS_TRAVEL_BACK: TravelBack(); return true;
    // Leaving is put off to the next update rather than run inside the fade's finish.
    case EV_RS_TRAVEL_FADED: g_eventQueue.PostEventNextUpdate(EV_RS_LEAVE, nullptr, -1); return true;
    case EV_RS_LEAVE: Leave(); return true;
    case EV_RS_DIALOG: OpenDialog(); return true;
    case EV_RS_DIALOG_CLOSE: CloseDialog(); return true;
    case EV_RS_DIALOG_CLOSED: OnDialogClosed(); return true;
    case EV_RS_DIALOG_BUILD: BuildDialog(); return true;
    case EV_RS_DIALOG_DROP: DropDialog(); return true;
    default: return false;
    }
}

void cShipyardRoadstead::Open() {
    // Going through OnEvent builds the dialog menu the same way as EV_RS_DIALOG_BUILD, so in
    // ship-ready mode it exists before the scene fades in.
    if (m_shipReady) OnEvent(EV_RS_DIALOG_BUILD, nullptr, -1);
    OnEvent(EV_RS_LOAD, nullptr, -1);
    Gui()->HideAllMenus();
    Build();
    Gui()->ShowMenu(MENU_ROADSTEAD, false, false);
    Animate();

    // The fader is put on top at full cover and then cleared to reveal the scene: over 2 seconds
    // with the score in ship-ready mode, 0.5 otherwise, and EV_RS_FADED_IN follows either way.
    RaiseFader();
    if (m_shipReady) {
        // The way back is greyed and disabled while the ship-ready sequence runs.
        if (iGUIComponent* travel = Part(SY_TRAVEL_BACK)) {
            travel->SetEnabled(false);
            travel->SetAlpha(0.5f);
        }
        Fade(FaderPart(), 1.0f, 0.0f, 2.0f, EV_RS_FADED_IN);
        if (cSoundEngine* sound = cSoundEngine::InstanceIfExists())
            sound->PlayScore(SOUND_SHIP_READY, 1.0f, 0.0f, 0.0f, true, false);
    } else {
        Fade(FaderPart(), 1.0f, 0.0f, 0.5f, EV_RS_FADED_IN);
    }
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopEnv(SOUND_SY_SEA, 0.5f);
}

void cShipyardRoadstead::LoadTextures() {
    g_pakFileManager.SelectPAK(kRoadsteadPak, true);
    // Every scene texture is read from the roadstead archive; the selection is cleared afterwards
    // so later loads are not taken from it.
    for (const TextureToLoad& t : RoadsteadTextures()) m_textures.Load(t.path, t.format);
    g_pakFileManager.SelectPAK(nullptr);
}

void cShipyardRoadstead::Build() {
    cGUIManager* gui = Gui();
    // In the last chapter it is built on every visit.
    if (gui->GetMenu(MENU_ROADSTEAD)) gui->DeleteMenu(MENU_ROADSTEAD);
    // Without the menu nothing is built.
    if (!gui->AddMenu(MENU_ROADSTEAD)) return;
    cMenuBuilder::BuildTable(MENU_ROADSTEAD, RoadsteadBackground(),
                          [](const ComponentRow& entry, iGUIComponent* c) { PlaceBackgroundTile4(c, entry.id); });
    for (int id = SY_WAVE_FIRST; id < SY_WAVE_FIRST + SY_WAVE_COUNT; ++id) {
        iGUIComponent* wave = cMenuBuilder::BuildComponent(MENU_ROADSTEAD, ShipyardWave(id), id);
        if (!wave) continue;
        // Each wave gets its own grey in [0.95, 1.0): rand() % 32767 is scaled by 0.05 / 32767, so
        // 16383 gives about 0.975. SaveState then records the tinted wave.
        const float grey = 0.95f + static_cast<float>(rand() % 32767) * 0.05f / 32767.0f;
        wave->SetColor(grey, grey, grey);
        wave->SaveState();
    }
    for (const RoadsteadEmitter& e : RoadsteadSeaEmitters()) BuildEmitter(e);
    cMenuBuilder::BuildTable(MENU_ROADSTEAD, RoadsteadShip());
    BuildEmitter(RoadsteadShipEmitter());
    BuildOutline();
    cMenuBuilder::BuildTable(MENU_ROADSTEAD, RoadsteadForeground(), [](const ComponentRow& entry, iGUIComponent* c) {
        // The title plate is centred horizontally: its x becomes minus half its width, and it
        // keeps the table's y.
        if (entry.id == SY_TITLE_PLATE) c->SetPosition(D3DXVECTOR2(-c->GetSize().x / 2.0f, entry.at.y));
    });
}

void cShipyardRoadstead::Animate() {
    // Each wave starts here, and EV_RS_WAVE_DONE sends it off again when its animation ends.
    for (int id = SY_WAVE_FIRST; id < SY_WAVE_FIRST + SY_WAVE_COUNT; ++id)
        cShipyardCartridge::SpawnWave(Part(id), RoadsteadWaveBands(), EV_RS_WAVE_DONE);
    // Starts every emitter with an id from RS_SEA_MOTES_FIRST to RS_SHIP_MOTES inclusive, so those
    // ids must stay contiguous.
    for (int id = RS_SEA_MOTES_FIRST; id <= RS_SHIP_MOTES; ++id) StartEmitter(id);
    StartEmitter(RS_OUTLINE);
    if (iGUIComponent* ship = Part(RS_SHIP)) {
        // It rocks about its keel and bobs on the swell.
        ship->GetAnimator()->RotateAroundFromTo(D3DXVECTOR2(-0.2511f, 0.0895f), -0.006f, 0.006f, kSwingSeconds, -1,
                                                EASE_SWING);
        // The bob moves between the centre and a point 0.01 lower in y.
        const D3DXVECTOR2 centre = ship->GetCenter();
        ship->GetAnimator()->MoveFromTo(centre, centre - D3DXVECTOR2(0.0f, 0.01f), kSwingSeconds, -1, EASE_WOBBLE, true,
                                        0.0f);
    }
    // Each palm swings between its two angles about its own pivot.
    Swing(RS_PALM_FIRST, D3DXVECTOR2(0.0125f, -0.7745f), -0.01f, 0.01f);
    Swing(RS_PALM_FIRST + 1, D3DXVECTOR2(0.8669f, -0.1241f), 0.25f, 0.27f);
    Swing(RS_PALM_FIRST + 2, D3DXVECTOR2(-0.3358f, -0.8745f), 0.008f, -0.008f);
}

void cShipyardRoadstead::OnFadedIn() {
    Gui()->HideMenu(MENU_FADER);
    // In ship-ready mode the dialog opens one second after the scene is clear.
    if (m_shipReady) g_eventQueue.PostEvent(EV_RS_DIALOG, nullptr, 0, 1.0f);
}

void cShipyardRoadstead::FadeToShipReady() {
    RaiseFader();
    // The fade to black ends in EV_RS_OPEN, which rebuilds the scene. The mode is set before that
    // event can arrive, so Open takes the ship-ready branch.
    Fade(FaderPart(), 0.0f, 1.0f, 3.0f, EV_RS_OPEN);
    m_shipReady = true;
}

void cShipyardRoadstead::BuildDialog() {
    // The picture comes from the ship-ready archive and the score from the roadstead archive, and
    // each selection is cleared after use.
    g_pakFileManager.SelectPAK(kShipReadyPak, false);
    m_shipReadyTextures.Load(kShipReadyPicture, cTexture::FORMAT_A8R8G8B8);
    g_pakFileManager.SelectPAK(nullptr);
    g_pakFileManager.SelectPAK(kRoadsteadPak, false);
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->LoadSound(SOUND_SHIP_READY, false, false);
    g_pakFileManager.SelectPAK(nullptr);

    cGUIManager* gui = Gui();
    // An earlier dialog menu is deleted before a new one is added; if adding fails, no dialog
    // exists.
    if (gui->GetMenu(MENU_SHIP_READY)) gui->DeleteMenu(MENU_SHIP_READY);
    if (!gui->AddMenu(MENU_SHIP_READY)) return;
    cMenuBuilder::BuildTable(MENU_SHIP_READY, ShipReadyComponents(), [](const ComponentRow& entry, iGUIComponent* c) {
        // The sheet is scaled to the world height of kShipReadySheetPixels pixels.
        if (entry.id == SHIP_READY_SHEET) FitSpriteHeight(c, PixelsToWorldSize(0, kShipReadySheetPixels).y);
    });
    // The built layout becomes the saved state of every component.
    if (cGUIMenu* menu = gui->GetMenu(MENU_SHIP_READY)) menu->SaveAllStates();
}

void cShipyardRoadstead::OpenDialog() {
    cGUIManager* gui = Gui();
    // Input is accepted over the whole -1 to 1 range on both axes.
    gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
    if (iGUIComponent* picture = cHudProtocol::Component(MENU_SHIP_READY, SHIP_READY_PICTURE)) {
        // The picture goes back to its saved state, takes the size of the picture given from
        // kShipReadyPicture, and that size is saved.
        picture->RestoreState();
        const D3DXVECTOR2 size = cGivenPictures::Give(iGUIComponent::AsImage(picture), kShipReadyPicture)->GetSize();
        picture->SetSize(size.x, size.y);
        picture->SaveState();
    }
    gui->ShowMenu(MENU_FADER, false, false);
    // The fader becomes a backdrop, dimmed from 0 to 0.85 alpha with no finish event.
    if (iGUIComponent* backdrop = FaderPart()) {
        backdrop->SetAlpha(0.0f);
        Fade(backdrop, 0.0f, 0.85f, 0.5f, -1);
    }
    cGUIMenu* menu = gui->GetMenu(MENU_SHIP_READY);
    if (!menu) {
        LOG_ERROR();
        return;
    }
    // Enabling here lets CloseDialog run once for each opening, since CloseDialog disables the
    // menu.
    menu->SetEnabled(true);
    gui->ShowMenu(MENU_SHIP_READY, false, false);
    OpenMenuAnimated(MENU_SHIP_READY, 1, -1, -1);
    RestartSfx(SOUND_HELP_PAGE);
}

void cShipyardRoadstead::CloseDialog() {
    cGUIMenu* menu = Gui()->GetMenu(MENU_SHIP_READY);
    // A second Escape while the dialog shrinks changes nothing.
    if (!menu || !menu->IsEnabled()) return;
    // The backdrop clears over 0.5 s while the dialog shrinks; EV_RS_DIALOG_CLOSED follows the
    // close animation.
    Fade(FaderPart(), -1.0f, 0.0f, 0.5f, EV_MENU_DIM_CLEARED);
    menu->SetEnabled(false);
    CloseMenuAnimated(MENU_SHIP_READY, 2, EV_RS_DIALOG_CLOSED, -1);
}

void cShipyardRoadstead::OnDialogClosed() {
    Gui()->HideMenu(MENU_SHIP_READY);
    // The hidden dialog stays until the roadstead closes, with the placeholder in place of its picture.
    m_shipReadyTextures.ReleaseAll();
    // The owning cartridge goes on from here with EV_SY_CARD_SPARKLE and value 10.
    m_shipyard.OnEvent(EV_SY_CARD_SPARKLE, nullptr, 10);
}

void cShipyardRoadstead::DropDialog() {
    m_shipReadyTextures.ReleaseAll();
    cGUIManager* gui = Gui();
    // With no GUI manager only the textures are released.
    if (gui && gui->GetMenu(MENU_SHIP_READY)) gui->DeleteMenu(MENU_SHIP_READY);
}

void cShipyardRoadstead::TravelBack() {
    // The music stops and the screen fades to black in 0.5 s; EV_RS_TRAVEL_FADED then leads on to
    // Leave.
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->StopMusicScene();
    Gui()->ShowMenu(MENU_FADER, false, false);
    Fade(FaderPart(), 0.0f, 1.0f, 0.5f, EV_RS_TRAVEL_FADED);
}

void cShipyardRoadstead::Leave() {
    // Close runs before the gate opens and before the main menu is told to leave the shipyard.
    Close();
    cShipyardCartridge::OpenSoundGate();
    g_eventQueue.PostEvent(EV_LEAVE_SHIPYARD, nullptr, -1);
}

void cShipyardRoadstead::Close() {
    cGUIManager* gui = Gui();
    if (gui && gui->GetMenu(MENU_ROADSTEAD)) gui->DeleteMenu(MENU_ROADSTEAD);
    m_textures.ReleaseAll();
    // The dialog is dropped through the same event path as EV_RS_DIALOG_DROP.
    OnEvent(EV_RS_DIALOG_DROP, nullptr, -1);
    if (cSoundEngine* sound = cSoundEngine::InstanceIfExists()) sound->UnloadSound(SOUND_SHIP_READY);
}
