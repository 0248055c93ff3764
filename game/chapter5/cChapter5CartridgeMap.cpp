// The island map of chapter 5: its menu, the location records and one showing of it, from the
// level's post of its found piece to the map's closing.
#include "engine/core/cLogger.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/easing.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter5/cChapter5Cartridge.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/play/cMenuBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"

namespace {

using namespace menutables;

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter5Cartridge";
const int kLineLocationTooHigh = 958;  // EV_ISLAND_MAP_OPEN with a location above 5

constexpr float kOpenDelay = 1.0f;     // from the level's post to the fade to black
constexpr float kDarkSeconds = 1.0f;   // the fades to and from black around the map
constexpr float kIntoMapSeconds = 0.4f;
constexpr float kPauseSeconds = 0.2f;  // between the map on screen and its new piece
constexpr float kRevealSeconds = 2.0f;
constexpr float kRevealStep = 0.05f;
constexpr float kHintSeconds = 0.25f;
constexpr float kClickVolume = 0.9f;
// The continue hint stands just below and right of the pointer.
constexpr float kHintOffsetX = 0.01f;
constexpr float kHintOffsetY = -0.075f;

// The map's pictures in the order they are loaded (format 21).
constexpr const wchar_t* kMap0 = L"data/Chapter5/Map/map0.png";
constexpr const wchar_t* kMap1a = L"data/Chapter5/Map/map1_0.png";
constexpr const wchar_t* kMap1b = L"data/Chapter5/Map/map1_1.png";
constexpr const wchar_t* kMap2a = L"data/Chapter5/Map/map2_0.png";
constexpr const wchar_t* kMap2b = L"data/Chapter5/Map/map2_1.png";
constexpr const wchar_t* kMap2c = L"data/Chapter5/Map/map2_2.png";
constexpr const wchar_t* kMap2d = L"data/Chapter5/Map/map2_3.png";
constexpr const wchar_t* kMap3a = L"data/Chapter5/Map/map3_0.png";
constexpr const wchar_t* kMap3b = L"data/Chapter5/Map/map3_1.png";
constexpr const wchar_t* kMap4 = L"data/Chapter5/Map/map4.png";
constexpr const wchar_t* kMap5 = L"data/Chapter5/Map/map5.png";
constexpr const wchar_t* kHand = L"data/Chapter5/Map/hand.png";
constexpr const wchar_t* kSparkle = L"data/Chapter5/Map/fx.png";
constexpr const wchar_t* kMapPictures[] = {kMap0,  kMap1a, kMap1b, kMap2a, kMap2b, kMap2c, kMap2d,
                                           kMap3a, kMap3b, kMap4,  kMap5,  kHand,  kSparkle};

// The pieces in creation order; each gets a glow copy (id + ISLAND_MAP_GLOW) in the same order after
// them, the same picture at the same place drawn additively.
constexpr ComponentSpec Piece(int id, const wchar_t* picture, Point at) {
    return {.id = id, .pictures = {picture}, .filter = true, .at = at, .sizeMode = SIZE_S};
}
constexpr ComponentSpec kPieces[] = {
    Piece(105, kMap5, {0.2011f, -0.0048f}),   Piece(104, kMap4, {-0.2396f, -0.001f}),
    Piece(103, kMap3a, {-0.6861f, -0.0183f}), Piece(1031, kMap3b, {-0.2204f, -0.0183f}),
    Piece(102, kMap2a, {0.1357f, 0.4628f}),   Piece(1021, kMap2b, {0.611f, 0.4628f}),
    Piece(1022, kMap2c, {0.1357f, 0.0125f}),  Piece(1023, kMap2d, {0.611f, 0.0125f}),
    Piece(101, kMap1a, {-0.2608f, 0.4224f}),  Piece(1011, kMap1b, {-0.2608f, -0.0664f}),
    Piece(100, kMap0, {-0.6996f, 0.4244f}),
};

constexpr ComponentSpec kBackdrop{.id = 0, .colour = COLOUR_BLACK, .place = PLACE_SCREEN_ORIGIN,
                                  .sizeMode = SIZE_SCREEN};

// Location n is the chapter's game n: its pieces and its sparkle.
struct LocationRow {
    IdList pieces;
    int emitter;
};
constexpr LocationRow kLocations[ISLAND_MAP_LOCATIONS] = {
    {Ids(104), 4004}, {Ids(103, 1031), 4003}, {Ids(100), 4000},
    {Ids(101, 1011), 4001}, {Ids(102, 1021, 1022, 1023), 4002}, {Ids(105), 4005},
};

// The location sparkles 4000-4005 (bursts of 50 when a piece is found) and the pointer's trail.
EmitterSpec LocationSparkle(D3DXVECTOR2 area, D3DXVECTOR2 origin) {
    return {kSparkle,          area,       origin,       {0.8f, 2.0f}, {0.03f, 0.04f}, {0.01f, 0.01f},
            {-0.01f, -0.01f},  {0.01f, 0.01f}, {0.3f, 0.2f}, 0.5f,       5,              50,
            {0.0f, 1.0f},      {0.0f, 0.0f}, {1.0f, 1.0f}, 128,          false};
}
const EmitterSpec kSparkles[] = {
    LocationSparkle({0.4f, 0.4f}, {-0.4551f, 0.1761f}),   LocationSparkle({0.35f, 0.4f}, {-0.0298f, 0.1434f}),
    LocationSparkle({0.36f, 0.42f}, {0.4455f, 0.1703f}),  LocationSparkle({0.45f, 0.33f}, {-0.4244f, -0.2184f}),
    LocationSparkle({0.35f, 0.33f}, {0.0183f, -0.2608f}), LocationSparkle({0.35f, 0.33f}, {0.4359f, -0.2531f}),
    {kSparkle, {0.1f, 0.1f}, {0.0f, 0.0f}, {0.8f, 1.0f}, {0.03f, 0.04f}, {0.01f, 0.01f}, {0.0f, 0.005f},
     {0.0f, 0.02f}, {0.3f, 0.2f}, 0.0f, 15, 0, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 32, false},
};
constexpr int kFirstSparkle = 4000;
constexpr int kPointerSparkleSet = 6;

constexpr ComponentSpec kTail[] = {
    {.id = 200, .pictures = {kHand}, .filter = true, .at = {-0.3608f, -0.1318f}, .sizeMode = SIZE_S},
    {.id = ISLAND_MAP_HOTSPOT, .kind = KIND_HOTSPOT, .layer = 2000, .click = EV_ISLAND_MAP_CLICKED,
     .hover = EV_ISLAND_MAP_POINTER, .hold = EV_ISLAND_MAP_POINTER, .disabled = true,
     .place = PLACE_SCREEN_ORIGIN, .sizeMode = SIZE_SCREEN},
    {.id = ISLAND_MAP_POINTER_SPARKLE, .kind = KIND_PARTICLES, .layer = 1000, .filter = true,
     .emitter = kPointerSparkleSet},
    {.id = ISLAND_MAP_HINT_PICTURE, .pictures = {L"data/ui/hotspot_hint0.png"}, .alpha = 0.0f, .filter = true,
     .at = {-0.6996f, 0.4244f}, .sizeMode = SIZE_S},
    {.id = ISLAND_MAP_HINT_TEXT, .kind = KIND_TEXT, .textSource = TEXT_ITEM_NAMES, .text = L"ctc", .font = 103051,
     .format = 5, .colour = COLOUR_BLUE, .alpha = 0.0f, .at = {0.0f, 0.0f}, .sizeMode = SIZE_GIVEN,
     .size = {0.3f, 0.05f}},
};

constexpr cSceneMenu kMap{MENU_ISLAND_MAP};

// MENU_FADER hidden and shown again, on top of every shown menu, and faded with the finish event.
void FaderOnTop(float from, float to, float seconds, int finishEvent) {
    cHudProtocol::HideMenu(MENU_FADER);
    FadeFader(from, to, seconds, finishEvent);
}

}  // namespace

cParticleEmitter* cChapter5Cartridge::MapEmitter(int id) const {
    return iGUIComponent::AsParticleEmitter(kMap.Part(id));
}

void cChapter5Cartridge::LoadBeforeStory() {
    m_mapStep = MAP_CLOSED;
    {
        cScopedPAKSelection map(L"data/pak/map.pak", true);
        cSoundEngine* sound = cSoundEngine::Instance();
        sound->LoadSound(SOUND_ISLAND_MAP_FOUND, false, false);
        sound->LoadSound(SOUND_ISLAND_MAP_CLICK, false, false);
        for (const wchar_t* path : kMapPictures) m_mapPictures.Load(path, cTexture::FORMAT_A8R8G8B8);
    }
    BuildMap();
}

void cChapter5Cartridge::BuildMap() {
    for (IslandMapLocation& location : m_locations) location = IslandMapLocation{};
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui || !gui->AddMenu(MENU_ISLAND_MAP)) return;

    cMenuBuilder::BuildComponent(MENU_ISLAND_MAP, kBackdrop, kBackdrop.id);
    cMenuBuilder::BuildTable(MENU_ISLAND_MAP, kPieces);
    for (const ComponentSpec& piece : kPieces) {
        ComponentSpec glow = piece;
        glow.renderStates = RENDER_ADDITIVE;
        cMenuBuilder::BuildComponent(MENU_ISLAND_MAP, glow, piece.id + ISLAND_MAP_GLOW);
    }
    const EmitterSets sparkles{.sets = kSparkles};
    for (int i = 0; i < ISLAND_MAP_LOCATIONS; ++i) {
        const ComponentSpec sparkle{.id = kFirstSparkle + i, .kind = KIND_PARTICLES, .layer = 1000, .filter = true,
                                    .emitter = i};
        cMenuBuilder::BuildComponent(MENU_ISLAND_MAP, sparkle, sparkle.id, 0, &sparkles);
    }

    for (int i = 0; i < ISLAND_MAP_LOCATIONS; ++i) {
        IslandMapLocation& location = m_locations[i];
        location.emitter = kLocations[i].emitter;
        for (int id : kLocations[i].pieces) {
            if (location.count >= IslandMapLocation::MAX_PIECES) break;
            if (iGUIComponent* piece = kMap.Part(id)) location.pieces[location.count++] = piece;
        }
    }

    cMenuBuilder::BuildTable(MENU_ISLAND_MAP, kTail, {}, &sparkles);
}

void cChapter5Cartridge::UnloadChapter() {
    if (m_mapStep != MAP_CLOSED) {
        // Cut short: nothing of the showing arrives later, and the game is given back as it was.
        for (int id : {EV_ISLAND_MAP_OPEN, EV_ISLAND_MAP_REVEAL, EV_ISLAND_MAP_CLICKABLE})
            g_eventQueue.CancelDelayedEvent(id);
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
        cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, true);
        g_islandMapOpen = false;
        m_mapStep = MAP_CLOSED;
    }
    m_mapPictures.ReleaseAll();
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->DeleteMenu(MENU_ISLAND_MAP);
    for (IslandMapLocation& location : m_locations) location = IslandMapLocation{};
}

bool cChapter5Cartridge::OnChapterEvent(int id, void* data, int value) {
    (void)data;
    switch (id) {
    case EV_ISLAND_MAP_OPEN:
        if (value >= 0) OpenMap(value);
        else if (m_mapStep == MAP_OPENING) DarkenForMap();
        return true;
    case EV_ISLAND_MAP_DARK:
        if (m_mapStep != MAP_DARKENING) return true;
        if (cGUIManager* gui = cGUIManager::InstanceIfExists()) {
            gui->SaveLayout(ISLAND_MAP_LAYOUT);
            gui->HideAllMenus();
        }
        ShowMap();
        return true;
    case EV_ISLAND_MAP_SHOWN:
        if (m_mapStep != MAP_SHOWING) return false;
        m_mapStep = MAP_PAUSING;
        g_eventQueue.PostEvent(EV_ISLAND_MAP_REVEAL, nullptr, 0, kPauseSeconds);
        cHudProtocol::HideMenu(MENU_FADER);
        return true;
    case EV_ISLAND_MAP_REVEAL:
        if (m_mapStep != MAP_PAUSING) return false;
        StartReveal();
        return true;
    case EV_ISLAND_MAP_CLICKABLE:
        if (m_mapStep != MAP_REVEALING) return false;
        MakeClickable();
        return true;
    case EV_ISLAND_MAP_POINTER:
        if (m_mapStep != MAP_CLICKABLE && m_mapStep != MAP_CLOSING) return false;
        FollowPointer();
        return true;
    case EV_ISLAND_MAP_CLICKED:
        if (m_mapStep == MAP_CLICKABLE) CloseMap();
        return true;
    case EV_ISLAND_MAP_TAKEN_DOWN:
        if (m_mapStep == MAP_CLOSING) TakeMapDown();
        return true;
    case EV_ISLAND_MAP_BACK:
        if (m_mapStep == MAP_RETURNING) EndMap();
        return true;
    default: return false;
    }
}

// The location is checked before anything is touched: a wrong one leaves the game as it was. A
// level's second post while a showing runs finds the map busy.
void cChapter5Cartridge::OpenMap(int location) {
    if (location >= ISLAND_MAP_LOCATIONS) {
        LogErrorWithEvents(kModule, kLineLocationTooHigh);
        return;
    }
    if (m_mapStep != MAP_CLOSED) return;
    g_islandMapOpen = true;
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->SetInputBounds(-1.0f, -1.0f, -1.0f, -1.0f);
    cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, false);
    m_clockWasPaused = g_levelClockPaused;
    g_eventQueue.PostEvent(EV_CLOCK_PAUSE, nullptr, -1);
    m_mapLocation = location;
    kMap.Enable(ISLAND_MAP_HOTSPOT, false);
    m_mapStep = MAP_OPENING;
    g_eventQueue.PostEvent(EV_ISLAND_MAP_OPEN, nullptr, -1, kOpenDelay);
}

void cChapter5Cartridge::DarkenForMap() {
    m_mapStep = MAP_DARKENING;
    FaderOnTop(0.0f, 1.0f, kDarkSeconds, EV_ISLAND_MAP_DARK);
    if (iGUIComponent* hint = kMap.Part(ISLAND_MAP_HINT_PICTURE)) hint->SetTag(-1);
    kMap.SetAlpha(ISLAND_MAP_HINT_PICTURE, 0.0f);
    kMap.SetAlpha(ISLAND_MAP_HINT_TEXT, 0.0f);
}

void cChapter5Cartridge::ShowMap() {
    m_mapStep = MAP_SHOWING;
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) {
        gui->HideMenu(MENU_FADER);
        gui->ShowMenu(MENU_HUD_OVERLAY, false, false);
        gui->ShowMenu(MENU_ISLAND_MAP, false, false);
    }
    FadeFader(1.0f, 0.0f, kIntoMapSeconds, EV_ISLAND_MAP_SHOWN);
    const IslandMapLocation& current = m_locations[m_mapLocation];
    if (cParticleEmitter* sparkle = MapEmitter(current.emitter)) sparkle->Emit();
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
    RestartSfx(SOUND_ISLAND_MAP_FOUND, 1.0f);
    if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile())
        profile->GetGameProgress(CHAPTER5_INDEX, m_mapLocation).sprogress |= ISLAND_MAP_VISITED_BIT;

    // Every piece found so far at full alpha without its glow; the new one waits for its reveal.
    for (int i = 0; i < ISLAND_MAP_LOCATIONS; ++i) {
        const bool shown = i != m_mapLocation && IsLocationFound(i);
        const IslandMapLocation& location = m_locations[i];
        for (int k = 0; k < location.count; ++k) {
            iGUIComponent* piece = location.pieces[k];
            cSceneMenu::SetAlpha(piece, shown ? 1.0f : 0.0f);
            kMap.SetAlpha(piece->GetId() + ISLAND_MAP_GLOW, 0.0f);
        }
    }
}

bool cChapter5Cartridge::IsLocationFound(int location) {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (!profile) return false;
    return (profile->GetGameProgress(CHAPTER5_INDEX, location).sprogress & ISLAND_MAP_VISITED_BIT) != 0 ||
           profile->IsGameCompleted(profile->GetCurrentChapter(), location);
}

void cChapter5Cartridge::StartReveal() {
    m_mapStep = MAP_REVEALING;
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLICKABLE, nullptr, 0, kRevealSeconds);
    const IslandMapLocation& current = m_locations[m_mapLocation];
    for (int k = 0; k < current.count; ++k) {
        iGUIComponent* piece = current.pieces[k];
        cSceneMenu::Fade(piece, 0.0f, 1.0f, kRevealSeconds, -1, 0, kRevealStep);
        // The glow flares up to full halfway and is gone when the piece stands.
        kMap.Fade(piece->GetId() + ISLAND_MAP_GLOW, 0.0f, 1.0f, kRevealSeconds, -1, EASE_TRIANGLE, kRevealStep);
    }
}

void cChapter5Cartridge::MakeClickable() {
    m_mapStep = MAP_CLICKABLE;
    if (cParticleEmitter* sparkle = MapEmitter(m_locations[m_mapLocation].emitter)) sparkle->Stop();
    kMap.Enable(ISLAND_MAP_HOTSPOT, true);
}

// The pointer's trail, and the continue hint beside it (faded in once per showing).
void cChapter5Cartridge::FollowPointer() {
    const D3DXVECTOR2 at(g_mousePosition.x, g_mousePosition.y);
    if (cParticleEmitter* trail = MapEmitter(ISLAND_MAP_POINTER_SPARKLE)) {
        trail->SetEmitPosition(at);
        trail->Emit();
    }
    iGUIComponent* hint = kMap.Part(ISLAND_MAP_HINT_PICTURE);
    iGUIComponent* text = kMap.Part(ISLAND_MAP_HINT_TEXT);
    if (hint && hint->GetTag() <= 0) {
        cSceneMenu::Fade(hint, 0.0f, 1.0f, kHintSeconds);
        cSceneMenu::Fade(text, 0.0f, 1.0f, kHintSeconds);
        hint->SetTag(1);
    }
    const D3DXVECTOR2 centre(at.x + kHintOffsetX, at.y + kHintOffsetY);
    if (hint) hint->SetCenter(centre);
    if (text) text->SetCenter(centre);
}

void cChapter5Cartridge::CloseMap() {
    m_mapStep = MAP_CLOSING;
    FollowPointer();
    FaderOnTop(0.0f, 1.0f, kDarkSeconds, EV_ISLAND_MAP_TAKEN_DOWN);
    kMap.Fade(ISLAND_MAP_HINT_PICTURE, 1.0f, 0.0f, kHintSeconds);
    kMap.Fade(ISLAND_MAP_HINT_TEXT, 1.0f, 0.0f, kHintSeconds);
    RestartSfx(SOUND_ISLAND_MAP_CLICK, kClickVolume);
}

void cChapter5Cartridge::TakeMapDown() {
    m_mapStep = MAP_RETURNING;
    if (cGUIManager* gui = cGUIManager::InstanceIfExists()) gui->RestoreLayout(ISLAND_MAP_LAYOUT, true);
    FadeFader(1.0f, 0.0f, kDarkSeconds, EV_ISLAND_MAP_BACK);
    g_eventQueue.PostEvent(EV_ISLAND_MAP_HIDDEN, nullptr, -1);
}

void cChapter5Cartridge::EndMap() {
    m_mapStep = MAP_CLOSED;
    cHudProtocol::HideMenu(MENU_FADER);
    // The HUD's panel has been off and the clock stopped since the opening, so no screen has come up
    // since; one that was up then had paused the clock already, and the clock is left to it.
    if (!m_clockWasPaused) g_eventQueue.PostEvent(EV_CLOCK_RESUME, nullptr, -1);
    cHudProtocol::SetMenuEnabled(MENU_HUD_PANEL, true);
    g_islandMapOpen = false;
    g_eventQueue.PostEvent(EV_ISLAND_MAP_CLOSED, nullptr, -1);
}
