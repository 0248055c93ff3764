/*
 * Runs the shipyard screen, where levels earned in a chapter are spent on building that chapter's
 * boat stage by stage. Load builds the next-chapter card and the shipyard menu from tables.
 * Activate reads the current profile's boat values and sets the marks, counter, piles, waves and
 * the stages already built. OnEvent offers each event to m_roadstead first and then dispatches it.
 * A build request queues every earned but unbuilt stage in m_pending, writes the earned progress
 * to the profile at once, and reveals one stage per second. A finished boat leads to the card, its
 * blink loop and the next-chapter fade. m_guide, m_guided and m_fromLevel choose which event the
 * travel-back fade ends with. Activate closes the sound gate; TravelBack, AdvanceChapter and
 * Unload open it.
 */
#include "game/frontend/cShipyardCartridge.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "engine/core/cLogger.h"
#include "engine/core/cStringTable.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/core/utils.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/ShipyardIds.h"
#include "game/play/cBlinkLoop.h"
#include "game/frontend/menuAnimations.h"
#include "game/hud/HudIds.h"
#include "game/hud/cHudProtocol.h"
#include "game/hud/cTipInfo.h"
#include "game/hud/hudCrossFade.h"
#include "game/play/cMenuBuilder.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"

using namespace shipyard;
using ComponentRow = menutables::ComponentSpec;

namespace {

// Bit of the state word of game 0 of chapter 0: the first-visit guide has been completed.
constexpr int GUIDE_DONE_BIT = 2;

constexpr float kFaderSeconds = 0.5f;
// The fade to opaque before the chapter advances.
constexpr float kNextChapterFadeSeconds = 1.0f;
constexpr float kRevealSeconds = 1.0f;          // one stage per second
// The additive glow copy grows from 1 to 1.04 times its size during a reveal.
constexpr float kGlowGrowth = 1.04f;
// Length of the cross-fade between a mark's open and crossed pictures and of the counter's
// cross-fade.
constexpr float kMarkSeconds = 0.75f;
constexpr float kArrowSeconds = 0.35f;
constexpr float kArrowBob = 0.03f;
// Duration given to the arrow's swinging move, so the bob keeps going for as long as the shipyard
// stays.
constexpr float kLongSwing = 10000.0f;
// Alpha of the travel-back button when no unfinished level is left (0.4) and while the guide locks
// it (0.35).
constexpr float kTravelDimmed = 0.4f;
constexpr float kTravelLocked = 0.35f;
constexpr float kPopInSeconds = 0.4f;           // one component, a little slower than a dialog's pop
constexpr int EASE_FLASH = 4;                   // rises to full and falls back (sin(pi t))
constexpr int EASE_SWING = 2;

cGUIManager* Gui() { return cGUIManager::Instance(); }
iGUIComponent* Part(int id) { return cHudProtocol::Component(MENU_SHIPYARD, id); }
iGUIComponent* CardPart(int id) { return cHudProtocol::Component(MENU_NEXT_CHAPTER_CARD, id); }
iGUIComponent* FaderPart() { return cHudProtocol::Component(MENU_FADER, 0); }

// Does nothing for a null component or one without an animator, so callers may pass the result of
// Part unchecked.
void Fade(iGUIComponent* c, float from, float to, float seconds, int finish = -1, int easing = 0, float step = 0.0f) {
    if (!c) return;
    if (cGUIAnimator* animator = c->GetAnimator()) animator->FadeAlpha(from, to, seconds, finish, easing, step);
}

void SetShown(iGUIComponent* c, bool shown) {
    if (c) c->SetVisible(shown);
}

void SetAlpha(iGUIComponent* c, float alpha) {
    if (c) c->SetAlpha(alpha);
}

// Enabling and alpha always change together, so a disabled button also shows dimmed or hidden.
void SetEnabled(iGUIComponent* c, bool enabled, float alpha) {
    if (!c) return;
    c->SetEnabled(enabled);
    c->SetAlpha(alpha);
}

cParticleEmitter* Emitter(int menuId, int id) {
    return iGUIComponent::AsParticleEmitter(cHudProtocol::Component(menuId, id));
}

void SetTexture(iGUIComponent* c, const wchar_t* path) {
    cGivenPictures::Give(iGUIComponent::AsImage(c), path);
}

void SetNumber(iGUIComponent* c, int n) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%i", n);
    if (cText* t = iGUIComponent::AsText(c)) t->SetText(text);
}

cSoundEngine* Sound() { return cSoundEngine::InstanceIfExists(); }

// Stops the sound on the effects channel and plays it again, forced.
void RestartSfx(int id, float volume) {
    cSoundEngine* sound = Sound();
    if (!sound) return;
    sound->StopSfx(id, 0.0f);
    sound->PlaySfx(id, volume, 0.0f, 0.0f, true, false);
}

// Shows the fader first, because the back paths and the next-chapter path start while it is
// hidden.
void FadeFaderIn(float seconds, int finish) {
    Gui()->ShowMenu(MENU_FADER, false, false);
    Fade(FaderPart(), 0.0f, 1.0f, seconds, finish);
}

// The arrow shows and bobs toward the given offset for as long as the shipyard stays.
void BobArrow(iGUIComponent* arrow, const D3DXVECTOR2& offset) {
    if (!arrow) return;
    Fade(arrow, 0.0f, 1.0f, kArrowSeconds);
    const D3DXVECTOR2 centre = arrow->GetCenter();
    // Swings from the arrow's current centre to centre + offset, so each call bobs the arrow
    // around where it stands at that moment.
    arrow->GetAnimator()->MoveFromTo(centre, centre + offset, kLongSwing, -1, EASE_SINE_FAST, true, 0.03f);
}

cParticleEmitter* BuildEmitter(int menuId, int id, const menutables::EmitterSpec& e) {
    auto* emitter = static_cast<cParticleEmitter*>(Gui()->AddComponent(menuId, cParticleEmitter::Create));
    if (!emitter) return nullptr;
    cGivenPictures given;
    // The texture is looked up through the cGivenPictures helper for Setup and then handed over
    // with LetGo. The function returns null, with nothing set up, when AddComponent fails.
    emitter->Setup(0, id, e.spawnArea, e.origin, given.Of(e.texture), e.life, e.startSize, e.endSize,
                   e.lowestVelocity, e.highestVelocity, e.fades, e.burstInterval, e.rate, e.burstSize, 0, e.red,
                   e.blue, e.green, e.limit);
    given.LetGo(emitter);
    return emitter;
}

// A band of light drifting across the sky, slanted and kept on the screen.
void SlantMotes(cParticleEmitter* emitter) {
    if (!emitter) return;
    emitter->SetSpawnRotation(-1.1f);
    emitter->SetKeepOnScreen(true);
}

// Gives a value in [0, 1): rand() % 32767 is at most 32766, and 32766 / 32767 is below 1.
float Unit() { return static_cast<float>(rand() % 32767) / 32767.0f; }

}  // namespace

cShipyardCartridge::cShipyardCartridge() = default;

// Drops the stages still queued for reveal.
cShipyardCartridge::~cShipyardCartridge() { m_pending.clear(); }

// ------------------------------------------------------------------ building the menus

void cShipyardCartridge::Load() {
    // The card is built before the shipyard. Each builder skips its whole menu when AddMenu fails.
    BuildCard();
    BuildShipyard();
}

void cShipyardCartridge::BuildCard() {
    if (!Gui()->AddMenu(MENU_NEXT_CHAPTER_CARD)) return;
    cMenuBuilder::BuildTable(MENU_NEXT_CHAPTER_CARD, CardComponents());
    BuildEmitter(MENU_NEXT_CHAPTER_CARD, CARD_SPARKLE, CardSparkle());
    if (cGUIMenu* card = Gui()->GetMenu(MENU_NEXT_CHAPTER_CARD)) card->SaveAllStates();
}

void cShipyardCartridge::BuildShipyard() {
    if (!Gui()->AddMenu(MENU_SHIPYARD)) return;
    cMenuBuilder::BuildTable(MENU_SHIPYARD, ShipyardBackground(), [](const ComponentRow& entry, iGUIComponent* c) {
        // Table ids 0 to 3 are the four background tiles; PlaceBackgroundTile4 places each one by
        // its id.
        if (entry.id >= 0 && entry.id < 4) PlaceBackgroundTile4(c, entry.id);
    });
    cMenuBuilder::BuildTable(MENU_SHIPYARD, ShipyardIndicators(), [](const ComponentRow& entry, iGUIComponent* c) {
        if (entry.id != SY_COUNTER && entry.id != SY_COUNTER_OUT) return;
        if (cText* text = iGUIComponent::AsText(c))
            text->SetShadow(kCounterShadow.alphaFactor, kCounterShadow.offset, kCounterShadow.colour,
                            kCounterShadow.scale);
        // The current counter is drawn at 0.75 alpha. The outgoing copy used by the cross-fade
        // gets its own colour instead.
        if (entry.id == SY_COUNTER) c->PushAlphaFactor(0.75f);
        else
            c->SetColor255(static_cast<int>(kOutgoingCounterColour.red), static_cast<int>(kOutgoingCounterColour.green),
                           static_cast<int>(kOutgoingCounterColour.blue));
    });
    for (int k = 0; k < SY_MARK_COUNT; ++k) {
        cMenuBuilder::BuildComponent(MENU_SHIPYARD, ShipyardMark(k, false), SY_MARK_FIRST + k);
        // Each mark gets a twin. RevealStage fades the twin out with the open picture while the
        // mark itself fades in crossed.
        cMenuBuilder::BuildComponent(MENU_SHIPYARD, ShipyardMark(k, true), SY_MARK_COPY_FIRST + k);
    }
    // Each wave keeps a grey of its own in its saved state.
    for (int id = SY_WAVE_FIRST; id < SY_WAVE_FIRST + SY_WAVE_COUNT; ++id) {
        iGUIComponent* wave = cMenuBuilder::BuildComponent(MENU_SHIPYARD, ShipyardWave(id), id);
        if (!wave) continue;
        // The grey lies in [0.95, 1.0). For example, rand 16383 gives 0.95 + 0.025 ≈ 0.975.
        // SaveState keeps that grey, and SpawnWave's RestoreState returns each wave to it.
        const float grey = 0.95f + static_cast<float>(rand() % 32767) * 0.05f / 32767.0f;
        wave->SetColor(grey, grey, grey);
        wave->SaveState();
    }
    cMenuBuilder::BuildTable(MENU_SHIPYARD, ShipyardButtonsAndPiles());
    BuildEmitter(MENU_SHIPYARD, SY_SPARKLE, UpdateSparkle());
    cMenuBuilder::BuildTable(MENU_SHIPYARD, ShipyardUpdate());
    SlantMotes(BuildEmitter(MENU_SHIPYARD, SY_MOTES, SkyMotes()));
    BuildStagePictures();
    cMenuBuilder::BuildTable(MENU_SHIPYARD, ShipyardForeground(), [](const ComponentRow& entry, iGUIComponent* c) {
        // x becomes minus half the plate's width; y keeps the table's value.
        if (entry.id == SY_TITLE_PLATE) c->SetPosition(D3DXVECTOR2(-c->GetSize().x / 2.0f, entry.at.y));
    });
}

void cShipyardCartridge::BuildStagePictures() {
    const std::span<const StageSpec> stages = Stages();
    // Stops at the shorter of the stage table and m_stages, so a longer table is cut off.
    for (size_t s = 0; s < stages.size() && s < m_stages.size(); ++s) {
        for (int k = 0; k < STAGE_SLOTS; ++k) {
            const StagePicture& picture = stages[s].pictures[k];
            // An id below 0 marks an empty slot with no picture.
            if (picture.id < 0) continue;
            const ComponentRow part{.pictures = {picture.path}, .filter = true, .at = picture.at};
            iGUIComponent* shown = cMenuBuilder::BuildComponent(MENU_SHIPYARD, part, picture.id);
            const ComponentRow glow{.pictures = {picture.path}, .renderStates = menutables::RENDER_ADDITIVE,
                                               .at = picture.at};
            // The additive copy lives at picture id + SY_GLOW_OFFSET, which is where ShowBoat and
            // RevealStage look for it.
            iGUIComponent* copy = cMenuBuilder::BuildComponent(MENU_SHIPYARD, glow, picture.id + SY_GLOW_OFFSET);
            for (iGUIComponent* c : {shown, copy}) {
                if (!c) continue;
                c->SetVisible(false);
                // Saved hidden, so RestoreState in ShowBoat hides the picture again before
                // deciding whether to show it.
                c->SaveState();
            }
        }
        for (int k = 0; k < STAGE_SLOTS; ++k) {
            // Every slot is recorded, empty ones included as -1, with the stage's single limit
            // copied into each slot.
            m_stages[s].ids[k] = stages[s].pictures[k].id;
            m_stages[s].limits[k] = stages[s].limit;
        }
    }
}

const cShipyardCartridge::StageRecord& cShipyardCartridge::GetStageRecord(int s) const {
    static const StageRecord kEmpty{};
    // An index outside [0, STAGE_RECORDS) gets a shared default record instead of reading out of
    // range.
    return s >= 0 && s < STAGE_RECORDS ? m_stages[static_cast<size_t>(s)] : kEmpty;
}

// ------------------------------------------------------------------ profile values

bool cShipyardCartridge::ReadBoat(Boat* boat) {
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (!profile) {
        LOG_ERROR();
        return false;
    }
    const int c = profile->GetCurrentChapter();
    boat->chapter = c;
    boat->games = std::max(0, profile->GetGameCount(c));
    boat->start = std::max(0, profile->GetEarnedBoatProgress(c) - profile->CountCompletedGames(c));
    const int low = boat->start;
    const int high = boat->start + boat->games;
    boat->built = std::clamp(profile->GetBoatProgress(c), low, high);
    boat->earned = std::clamp(profile->GetEarnedBoatProgress(c), low, high);
    return true;
}

// ------------------------------------------------------------------ entering

void cShipyardCartridge::Activate() {
    cGUIManager* gui = Gui();
    m_roadstead.SetShipReadyMode(false);
    // Closes the sound gate for as long as the shipyard shows.
    if (cSoundEngine* sound = Sound()) sound->SetSoundGate(true);

    gui->HideMenu(MENU_NEXT_CHAPTER_CARD);
    if (cSoundEngine* sound = Sound())
        sound->PlayMusicScene(cMusicScene(-1, -1, -1, -1, -1, -1, SOUND_SY_AMBIENCE, MUSIC_PROFILE_SHIPYARD));
    // A blink step left queued by an earlier visit would run a second loop beside the new one.
    for (int id = EV_SY_BLINK_CLOSED; id <= EV_SY_BLINK_CLOSING_DONE; ++id) g_eventQueue.CancelDelayedEvent(id);

    Boat boat;
    // Without a profile, Activate ends here, after the music has already started.
    if (!ReadBoat(&boat)) return;
    if (boat.chapter == SHIPYARD_ROADSTEAD_CHAPTER) {
        // The roadstead chapter is handed to the roadstead, and none of the set-up below runs for
        // it.
        g_eventQueue.PostEvent(EV_RS_OPEN, nullptr, 0);
        return;
    }
    if (cSoundEngine* sound = Sound()) sound->PlayEnv(SOUND_SY_SEA, 0.6f, 0.5f, 0.0f, true, true);

    if (iGUIComponent* blocker = Part(SY_BLOCKER)) blocker->SetEnabled(false);
    if (cParticleEmitter* sparkle = Emitter(MENU_NEXT_CHAPTER_CARD, CARD_SPARKLE)) sparkle->Stop();
    if (cGUIMenu* menu = gui->GetMenu(MENU_SHIPYARD)) {
        menu->SetLayerOffset(SY_INDICATOR_LAYER, D3DXVECTOR2(0.0f, 0.0f));
        menu->SetLayerOffset(SY_TITLE_LAYER, D3DXVECTOR2(0.0f, 0.0f));
    }
    for (int id : {SY_TITLE, SY_HINT_MANY, SY_COUNTER}) SetAlpha(Part(id), 1.0f);
    // EV_SHIPYARD_FROM_LEVEL, which the door posts after entering from a level, sets this back to
    // 1.
    m_fromLevel = 0;
    iGUIComponent* travel = Part(SY_TRAVEL_BACK);
    // Enabled at full alpha first, then dimmed just below when no level is left.
    SetEnabled(travel, true, 1.0f);

    ShowIndicatorsFor(boat);
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    // No level left to travel back to.
    if (profile->CountUnfinishedGames(boat.chapter) == 0) SetEnabled(travel, false, kTravelDimmed);

    if (iGUIComponent* update = Part(SY_UPDATE)) update->SetEnabled(true);
    // Cleared on every visit. EV_SHIPYARD_GUIDED sets it again for guided visits.
    m_guided = false;
    SwingPalms();
    PlaceLooseObjects();

    // A build left unfinished by an earlier visit is already in the profile: the boat below shows
    // it whole, and its remaining reveals must not run (or keep the building sound going).
    g_eventQueue.CancelDelayedEvent(EV_SY_REVEAL_NEXT);
    m_pending.clear();

    gui->ShowMenu(MENU_SHIPYARD, false, false);
    gui->ShowMenu(MENU_FADER, false, false);
    if (cGUIMenu* fader = gui->GetMenu(MENU_FADER)) fader->RestoreAllStates();
    // Fades from opaque to clear over 0.5 s. EV_FADER_HIDE then hides the fader.
    Fade(FaderPart(), 1.0f, 0.0f, kFaderSeconds, EV_FADER_HIDE);

    SetNumber(Part(SY_COUNTER), boat.LevelsToBuild());
    SetShown(Part(SY_COUNTER_OUT), false);
    for (int k = 0; k < SY_MARK_COUNT; ++k) {
        SetAlpha(Part(SY_MARK_COPY_FIRST + k), 0.0f);
        iGUIComponent* mark = Part(SY_MARK_FIRST + k);
        // Marks past the chapter's game count stay invisible. Marks below BuiltInChapter are
        // crossed at full alpha, and the rest are open at 0.15. For example, with games 4 and
        // BuiltInChapter 1, mark 0 is crossed, marks 1 to 3 are open, and marks from 4 on are
        // hidden.
        if (k >= boat.games) {
            SetAlpha(mark, 0.0f);
        } else if (k < boat.BuiltInChapter()) {
            SetAlpha(mark, 1.0f);
            SetTexture(mark, CrossedMarkPath(k));
        } else {
            SetAlpha(mark, 0.15f);
            SetTexture(mark, OpenMarkPath(k));
        }
    }

    if (cParticleEmitter* sparkle = Emitter(MENU_SHIPYARD, SY_SPARKLE)) {
        sparkle->Stop();
        // Sparkles only while built < earned, that is, while there is something to build.
        if (boat.built < boat.earned) sparkle->Start();
    }
    cParticleEmitter* motes = Emitter(MENU_SHIPYARD, SY_MOTES);
    if (motes) motes->Start();

    const int waiting = boat.Waiting();
    for (int id : {SY_PILE_1, SY_PILE_2}) {
        iGUIComponent* pile = Part(id);
        // Waiting 1 shows pile 1. Waiting 2 or more shows both piles.
        const bool shown = waiting >= (id == SY_PILE_1 ? 1 : 2);
        SetShown(pile, shown);
        if (shown) SetAlpha(pile, 1.0f);
    }
    // The update button is enabled and visible only when levels wait. Otherwise it is disabled at
    // alpha 0.
    SetEnabled(Part(SY_UPDATE), waiting > 0, waiting > 0 ? 1.0f : 0.0f);

    ShowBoat(boat);
    for (int id = SY_WAVE_FIRST; id < SY_WAVE_FIRST + SY_WAVE_COUNT; ++id)
        SpawnWave(Part(id), ShipyardWaveBands(), EV_SY_WAVE_DONE);
    // Started above and cleared here, so the motes begin without particles left from an earlier
    // visit.
    if (motes) motes->ClearParticles();
    for (int k = 0; k < SY_MARK_COUNT; ++k) {
        for (int id : {SY_MARK_FIRST + k, SY_MARK_COPY_FIRST + k}) {
            iGUIComponent* mark = Part(id);
            if (!mark) continue;
            // Stops whatever an earlier visit left running on the marks and twins, such as the red
            // flash from RevealStage, and sets them to colour (0, 0, 0).
            mark->GetAnimator()->StopAll();
            mark->SetColor(0.0f, 0.0f, 0.0f);
        }
    }
}

// The hint lines for d levels still to build in the chapter.
void cShipyardCartridge::ShowIndicatorsFor(const Boat& boat) {
    const int d = boat.LevelsToBuild();
    // Zero shows the done hint and hides the counter. One shows the one-level hint. Any other
    // value, negative included, shows the many-levels hint.
    SetShown(Part(SY_HINT_MANY), d != 1 && d != 0);
    SetShown(Part(SY_HINT_ONE), d == 1);
    SetShown(Part(SY_HINT_DONE), d == 0);
    if (d == 0) SetShown(Part(SY_COUNTER), false);
}

// Every built stage's pictures, but those that later stages cover.
void cShipyardCartridge::ShowBoat(const Boat& boat) {
    for (int s = 0; s < STAGE_RECORDS; ++s) {
        const StageRecord& record = m_stages[static_cast<size_t>(s)];
        for (int k = 0; k < STAGE_SLOTS; ++k) {
            const int p = record.ids[k];
            if (p < 0) continue;
            iGUIComponent* picture = Part(p);
            iGUIComponent* glow = Part(p + SY_GLOW_OFFSET);
            for (iGUIComponent* c : {picture, glow}) {
                if (!c) continue;
                // Returns each picture and glow to its saved hidden state, which drops alpha and
                // fades left by earlier reveals.
                c->RestoreState();
                c->SetVisible(false);
            }
            // A picture shows when its stage is built (s < built) and the boat has not passed its
            // limit (built - 1 < limit). With built 3, a slot with limit 2 stays hidden because
            // later stages cover it, while a slot with limit 5 shows for stages 0 to 2.
            if (picture && boat.built - 1 < record.limits[k] && s < boat.built) {
                picture->SetVisible(true);
                picture->SetAlpha(1.0f);
            }
        }
    }
}

void cShipyardCartridge::SwingPalms() {
    if (iGUIComponent* palm = Part(SY_PALM_RIGHT))
        palm->GetAnimator()->RotateAroundFromTo(D3DXVECTOR2(0.472f, 0.181f), -0.01f, 0.01f, 5000.0f, -1, EASE_SWING);
    if (iGUIComponent* palm = Part(SY_PALM_LEFT))
        palm->GetAnimator()->RotateAroundFromTo(D3DXVECTOR2(-0.506f, -0.362f), -0.01f, 0.011f, 5000.0f, -1, EASE_SWING);
}

// The four loose objects on four different points of the eight.
void cShipyardCartridge::PlaceLooseObjects() {
    const std::span<const menutables::Point> points = MiscPositions();
    const int count = static_cast<int>(points.size());
    int taken[SY_MISC_COUNT] = {-1, -1, -1, -1};
    // Draws indices again until one is not yet taken, so the four objects get distinct points.
    // MiscPositions must hold at least SY_MISC_COUNT points for the loop to end.
    for (int i = 0; i < SY_MISC_COUNT; ++i) {
        int g = 0;
        do {
            g = rand() % count;
        } while (std::find(taken, taken + i, g) != taken + i);
        taken[i] = g;
        if (iGUIComponent* object = Part(SY_MISC_FIRST + i))
            object->SetPosition(D3DXVECTOR2(points[static_cast<size_t>(g)].x, points[static_cast<size_t>(g)].y));
    }
}

// ------------------------------------------------------------------ building

void cShipyardCartridge::Update() {
    // Only while stages wait for reveal: the building sound is started again whenever it has
    // stopped.
    if (m_pending.empty()) return;
    cSoundEngine* sound = Sound();
    if (sound && !sound->IsSfxPlaying(SOUND_SY_BUILDING))
        sound->PlaySfx(SOUND_SY_BUILDING, 0.45f, 0.15f, 0.0f, true, false);
}

void cShipyardCartridge::OnUpdateRequest() {
    cGUIManager* gui = Gui();
    // Clicks are ignored while a build or a reveal is already queued.
    if (gui->IsEventPending(EV_SY_BUILD) || gui->IsEventPending(EV_SY_REVEAL_NEXT)) return;
    // On the first update of a guided visit, the menu listens even while not on top, a notice goes
    // out, and the build follows after 0.8 s. Every later request builds on the next update.
    if (m_guided && m_guidedFirstUpdate) {
        m_guidedFirstUpdate = false;
        gui->SetAlwaysListen(MENU_SHIPYARD, true);
        g_eventQueue.PostEvent(EV_SY_NOTICE_GUIDED_UPDATE, nullptr, -1);
        g_eventQueue.PostEvent(EV_SY_BUILD, nullptr, -1, 0.8f);
    } else {
        g_eventQueue.PostEventNextUpdate(EV_SY_BUILD, nullptr, -1);
    }
    // The guide's arrow toward the update button fades out once the button is used.
    if (m_guide) Fade(Part(SY_ARROW_UPDATE), 1.0f, 0.0f, kArrowSeconds);
}

void cShipyardCartridge::StartBuilding() {
    Boat boat;
    if (!ReadBoat(&boat)) return;
    // Nothing earned is left to build, so a help tip shows at a fixed place instead.
    if (boat.built >= boat.earned) {
        cTipInfo tip;
        tip.height = 185;
        tip.x = 221;
        tip.y = 418;
        tip.ornamentLayout = 2;
        tip.text = g_uiText.Find(L"help2");
        g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, -1);
        return;
    }
    RestartSfx(SOUND_SY_BUILDING, 1.0f);
    m_pending.clear();
    // For example, built 8 and earned 10 queue stages 8 and 9.
    for (int s = boat.built; s < boat.earned; ++s) m_pending.push_back(s);
    if (iGUIComponent* update = Part(SY_UPDATE)) update->SetEnabled(false);
    // Written before any reveal runs, so a visit cut short still counts the stages as built.
    g_playerProfileDB.GetCurrentProfile()->SetBoatProgress(boat.chapter, boat.earned);
    if (cParticleEmitter* sparkle = Emitter(MENU_SHIPYARD, SY_SPARKLE)) sparkle->Stop();
    // Reveals the first stage at once. RevealNext then chains the rest one second apart.
    OnEvent(EV_SY_REVEAL_NEXT, nullptr, -1);
    for (int id : {SY_PILE_1, SY_PILE_2}) {
        iGUIComponent* pile = Part(id);
        if (pile && pile->IsVisible()) Fade(pile, 1.0f, 0.0f, 1.0f);
    }
    Fade(Part(SY_UPDATE), 1.0f, 0.0f, 1.0f);
}

void cShipyardCartridge::RevealNext() {
    if (!m_pending.empty()) {
        const int s = m_pending.front();
        m_pending.pop_front();
        RevealStage(s);
        g_eventQueue.PostEvent(EV_SY_REVEAL_NEXT, nullptr, -1, kRevealSeconds);
        return;
    }
    Boat boat;
    if (!ReadBoat(&boat)) return;
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    // Only a whole boat moves chapter progress, to at least chapter + 2 and at most CHAPTER_SLOTS.
    // For example, chapter 2 with progress 3 becomes 4.
    if (boat.built == boat.start + boat.games) {
        profile->chapterProgress =
            std::min(std::max(profile->chapterProgress, boat.chapter + 2), cPlayerProfile::CHAPTER_SLOTS);
        if (boat.chapter == SHIPYARD_LAST_BOAT_CHAPTER) {
            // The last boat chapter goes to the roadstead's ship-ready fade after 2 s instead of
            // the card.
            g_eventQueue.PostEvent(EV_RS_SHIP_READY_FADE, nullptr, 0, 2.0f);
            g_eventQueue.PostEvent(EV_SY_BOAT_DONE_SOUND_AGAIN, nullptr, 0);
        } else {
            g_eventQueue.PostEvent(EV_SY_BOAT_COMPLETE, nullptr, -1);
        }
    } else if (m_guide) {
        // A guided visit that leaves the boat unfinished points to travel back after 0.5 s.
        g_eventQueue.PostEvent(EV_SY_GUIDE_TRAVEL_ARROW, nullptr, 0, 0.5f);
    }
}

void cShipyardCartridge::RevealStage(int s) {
    Boat boat;
    if (!ReadBoat(&boat)) return;
    // a is the stage's place in the chapter, and r is the number of levels still to build after
    // it. With start 7, games 4 and s = 9, a = 2 and r = 1: the many-levels hint fades out, the
    // one-level hint fades in, and the counter cross-fades to "1".
    const int a = s - boat.start;
    const int r = boat.games - a - 1;

    if (r == 1) {
        iGUIComponent* many = Part(SY_HINT_MANY);
        iGUIComponent* one = Part(SY_HINT_ONE);
        SetShown(many, true);
        SetShown(one, true);
        Fade(many, 1.0f, 0.0f, 0.5f);
        Fade(one, 0.0f, 1.0f, 0.5f);
    } else if (r != 0) {
        SetShown(Part(SY_HINT_MANY), true);
        SetShown(Part(SY_HINT_ONE), false);
    }
    // When r = 0 the counter is left alone, because OnBoatComplete fades it out.
    if (r != 0) {
        SetShown(Part(SY_HINT_DONE), false);
        wchar_t text[16];
        std::swprintf(text, 16, L"%i", r);
        CrossFadeText(iGUIComponent::AsText(Part(SY_COUNTER)), iGUIComponent::AsText(Part(SY_COUNTER_OUT)), text,
                      kMarkSeconds, 1.0f, -1);
    }

    if (a >= 0 && a < SY_MARK_COUNT) {
        iGUIComponent* mark = Part(SY_MARK_FIRST + a);
        if (iGUIComponent* copy = Part(SY_MARK_COPY_FIRST + a)) {
            copy->SetVisible(true);
            copy->SetAlpha(0.15f);
            if (mark) copy->SetPosition(mark->GetPosition());
            // The twin holds the open picture at the mark's place and fades from 0.15 to 0, while
            // the mark fades in crossed and flashes between two colours.
            Fade(copy, 0.15f, 0.0f, kMarkSeconds);
            SetTexture(copy, OpenMarkPath(a));
        }
        if (mark) {
            SetTexture(mark, CrossedMarkPath(a));
            Fade(mark, 0.0f, 1.0f, kMarkSeconds);
            mark->GetAnimator()->ColorFlash(0xFF000000u, 0xFFFF0000u, 0.2f, 1.0f, -1);
        }
    }

    // A stage of a hostile boat progress beyond the table has nothing to show.
    if (s < 0 || s >= STAGE_RECORDS) return;
    for (int p : m_stages[static_cast<size_t>(s)].ids) {
        if (p < 0) continue;
        iGUIComponent* picture = Part(p);
        iGUIComponent* glow = Part(p + SY_GLOW_OFFSET);
        if (!picture || !glow) continue;
        picture->SetVisible(true);
        glow->SetVisible(true);
        Fade(picture, 0.0f, 1.0f, kRevealSeconds);
        picture->GetAnimator()->UpdateFade();
        // The glow flashes up and back over the reveal second while it grows, over a picture that
        // fades in steadily.
        Fade(glow, 0.0f, 1.0f, kRevealSeconds, -1, EASE_FLASH);
        glow->GetAnimator()->UpdateFade();
        glow->GetAnimator()->ScaleBetween(D3DXVECTOR2(1.0f, 1.0f), D3DXVECTOR2(kGlowGrowth, kGlowGrowth),
                                          kRevealSeconds, -1, 0, 0.01f);
    }
}

// ------------------------------------------------------------------ the chapter's end

void cShipyardCartridge::OnBoatComplete() {
    iGUIComponent* one = Part(SY_HINT_ONE);
    SetShown(one, true);
    Fade(one, 1.0f, 0.0f, 0.5f);
    iGUIComponent* done = Part(SY_HINT_DONE);
    // The done hint pops in while the one-level hint and the counter fade out. The card sequence
    // then starts at once.
    PopIn(done, -1);
    SetShown(done, true);
    Fade(done, 0.0f, 1.0f, 0.2f);
    iGUIComponent* counter = Part(SY_COUNTER);
    SetShown(counter, true);
    Fade(counter, 1.0f, 0.0f, 0.5f);
    OnEvent(EV_SY_BOAT_DONE_SOUND, nullptr, -1);
}

void cShipyardCartridge::OnBoatDoneSound() {
    if (iGUIComponent* update = Part(SY_UPDATE)) update->SetEnabled(false);
    // Posted with value 0, which makes OnCardSparkle wait 2.3 s before the card.
    g_eventQueue.PostEvent(EV_SY_CARD_SPARKLE, nullptr, 0);
    RestartSfx(SOUND_SY_BOAT_DONE, 1.0f);
}

void cShipyardCartridge::OnCardSparkle(int value) {
    if (cParticleEmitter* sparkle = Emitter(MENU_NEXT_CHAPTER_CARD, CARD_SPARKLE)) sparkle->Start();
    // Value 0 or below waits 2.3 s. A positive value waits 0.25 s.
    g_eventQueue.PostEvent(EV_SY_CARD_IN, nullptr, -1, value <= 0 ? 2.3f : 0.25f);
}

void cShipyardCartridge::ShowCard() {
    Gui()->ShowMenu(MENU_NEXT_CHAPTER_CARD, false, false);
    for (int id : {CARD_DOG, CARD_BUTTON, CARD_ROPES}) {
        iGUIComponent* part = CardPart(id);
        if (!part) continue;
        PopIn(part, -1);
        part->SetAlpha(0.0f);
        Fade(part, 0.0f, 1.0f, 0.2f);
        // The button and the ropes swing slowly about a shared pivot. The dog only pops in.
        if (id != CARD_DOG)
            part->GetAnimator()->RotateAroundFromTo(D3DXVECTOR2(0.5417f, -0.3166f), -0.02f, 0.02f, 20000.0f, -1,
                                                    EASE_SINE_SLOW);
    }
    StartBlink();
    RestartSfx(SOUND_SY_CARD, 1.0f);
}

// One blink loop at a time: a card shown again starts its loop afresh.
void cShipyardCartridge::StartBlink() {
    for (int id = EV_SY_BLINK_CLOSED; id <= EV_SY_BLINK_CLOSING_DONE; ++id) g_eventQueue.CancelDelayedEvent(id);
    if (iGUIComponent* eyes = CardPart(CARD_DOG_EYES)) eyes->GetAnimator()->StopAll();
    // The first step runs directly. cBlinkLoop::Step then drives the loop through the five events
    // listed in OnBlink.
    OnEvent(EV_SY_BLINK_CLOSED, nullptr, -1);
}

void cShipyardCartridge::OnBlink(int id) {
    // The component, the five step events and the timings of the card's blink loop, kept in one
    // constant.
    static constexpr cBlinkLoop kCardBlink = {
        MENU_NEXT_CHAPTER_CARD,
        CARD_DOG_EYES,
        {EV_SY_BLINK_CLOSED, EV_SY_BLINK_OPEN, EV_SY_BLINK_OPENED, EV_SY_BLINK_CLOSE, EV_SY_BLINK_CLOSING_DONE},
        0.7f,
        1.7f,
        0.13f,
        0.06f,
        0.07f,
        0.1f};
    kCardBlink.Step(id);
}

void cShipyardCartridge::OnNextChapter() {
    // A second press while the screen already fades out changes nothing.
    if (Gui()->IsEventPending(EV_SY_NEXT_FADED)) return;
    if (cSoundEngine* sound = Sound()) {
        sound->StopMusicScene();
        sound->StopEnv(SOUND_SY_SEA, 0.0f);
    }
    // After the 1 s fade, EV_SY_NEXT_FADED asks for EV_SY_ADVANCE_CHAPTER on the next update.
    FadeFaderIn(kNextChapterFadeSeconds, EV_SY_NEXT_FADED);
}

void cShipyardCartridge::AdvanceChapter() {
    // The roadstead is closed even when no profile is found.
    m_roadstead.Close();
    cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
    if (!profile) {
        LOG_ERROR();
        return;
    }
    // The last chapter slot has no chapter after it.
    profile->currentChapter = std::clamp(profile->currentChapter + 1, 0, cPlayerProfile::CHAPTER_SLOTS - 1);
    if (iGUIComponent* blocker = Part(SY_BLOCKER)) blocker->SetEnabled(false);
    if (cParticleEmitter* sparkle = Emitter(MENU_NEXT_CHAPTER_CARD, CARD_SPARKLE)) {
        sparkle->Stop();
        sparkle->ClearParticles();
    }
    OpenSoundGate();
    // The old chapters are dropped and the sprite zoom is reset before the next chapter or the
    // main menu takes over.
    g_eventQueue.PostEvent(EV_DELETE_CHAPTERS, nullptr, -1);
    if (cSpriteRenderEngine* sprites = Gui()->GetSpriteRenderEngine())
        sprites->SetZoom(-100, -100, 1.0f, D3DXVECTOR2(0.0f, 0.0f));
    const int next = profile->currentChapter;
    // The next chapter starts only when it has unfinished games and time left. Otherwise the game
    // returns to the main menu on the next update.
    if (profile->CountUnfinishedGames(next) > 0 && profile->timeLeft[next] > 0.0f)
        g_eventQueue.PostEvent(EV_START_CHAPTER, nullptr, next);
    else
        g_eventQueue.PostEventNextUpdate(EV_BACK_TO_MAIN_MENU, nullptr, -1);
}

// ------------------------------------------------------------------ travel back and the guide

void cShipyardCartridge::TravelBack() {
    // Leaving during the guide marks it done in the state word of game 0 of chapter 0, so it is
    // recorded even when the boat is unfinished.
    if (m_guide) {
        Fade(Part(SY_ARROW_TRAVEL), -1.0f, 0.0f, kArrowSeconds);
        if (cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile())
            profile->GetGameProgress(0, 0).sprogress |= GUIDE_DONE_BIT;
    }
    m_guide = false;
    if (cSoundEngine* sound = Sound()) {
        sound->StopMusicScene();
        sound->StopEnv(SOUND_SY_SEA, 0.0f);
    }
    OpenSoundGate();
    if (m_guided) {
        // A guided visit fades out to the door's guided way back, and the full input bounds are
        // restored.
        FadeFaderIn(kFaderSeconds, EV_SHIPYARD_GUIDED_BACK);
        m_guided = false;
        Gui()->SetAlwaysListen(MENU_SHIPYARD, false);
        Gui()->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
        g_eventQueue.PostEvent(EV_SY_NOTICE_GUIDED_BACK, nullptr, -1);
        return;
    }
    // A visit entered from a level goes back to it. Any other visit leaves the shipyard plainly.
    FadeFaderIn(kFaderSeconds, m_fromLevel != 0 ? EV_SHIPYARD_BACK_TO_LEVEL : EV_LEAVE_SHIPYARD);
}

void cShipyardCartridge::OnGuideBegins() {
    // The bounds stay at (-1, -1, -1, -1) until OnGuideTip sets them to (-1, 1, 1, -1) 1.5 s
    // later. Travel back stays locked until the travel arrow shows.
    Gui()->SetInputBounds(-1.0f, -1.0f, -1.0f, -1.0f);
    g_eventQueue.PostEvent(EV_SY_GUIDE_TIP, nullptr, 0, 1.5f);
    SetEnabled(Part(SY_TRAVEL_BACK), false, kTravelLocked);
    m_guide = true;
}

void cShipyardCartridge::OnGuideTip() {
    Gui()->SetInputBounds(-1.0f, 1.0f, 1.0f, -1.0f);
    cTipInfo tip;
    tip.height = 350;
    tip.text = g_dialogsText.Find(L"tip0");
    tip.x = 400;
    tip.y = 300;
    tip.ornamentLayout = 2;
    tip.atCursor = false;
    tip.picture1 = cGivenPictures::Find(L"data/Shipyard/update0.png");
    tip.picture1Offset = {0, 100};
    // Closing the tip posts this event, which starts the arrow bobbing at the update button.
    tip.closeEvent = EV_SY_GUIDE_TIP_CLOSED;
    g_eventQueue.PostEvent(EV_SHOW_TIP, &tip, 0);
}

void cShipyardCartridge::OnGuideTipClosed() { BobArrow(Part(SY_ARROW_UPDATE), D3DXVECTOR2(-kArrowBob, -kArrowBob)); }

void cShipyardCartridge::OnGuideTravelArrow() {
    BobArrow(Part(SY_ARROW_TRAVEL), D3DXVECTOR2(kArrowBob, kArrowBob));
    SetEnabled(Part(SY_TRAVEL_BACK), true, 1.0f);
}

void cShipyardCartridge::OnGuided() {
    g_eventQueue.PostEvent(EV_SY_NOTICE_GUIDED, nullptr, -1);
    Gui()->SetAlwaysListen(MENU_SHIPYARD, true);
    m_guided = true;
    // Makes the next update request take the guided path in OnUpdateRequest.
    m_guidedFirstUpdate = true;
}

// ------------------------------------------------------------------ waves and pop-ins

void cShipyardCartridge::SpawnWave(iGUIComponent* wave, std::span<const WaveBand> bands, int finishEvent) {
    if (!wave || bands.empty()) return;
    // s lies in [0.8, 0.9). RestoreState returns the wave to its saved grey before each new pass.
    const float s = 0.8f + static_cast<float>(rand() % 32767) * 0.1f / 32767.0f;
    wave->RestoreState();
    const int u = rand() % 100;
    const WaveBand* band = &bands.back();
    for (const WaveBand& b : bands) {
        // Takes the first band with u < uEnd, or the last band when none matches. With uEnd 40, 80
        // and 100, u = 55 takes the second band.
        if (u < b.uEnd) {
            band = &b;
            break;
        }
    }
    if (band->alphaFactor < 1.0f) wave->PushAlphaFactor(band->alphaFactor);
    D3DXVECTOR2 startScale(s, s);
    D3DXVECTOR2 endScale(1.0f, 1.0f);
    if (band->flat) {
        startScale.y = RandomFloat(band->startHeight.x, band->startHeight.y);
        endScale.y = RandomFloat(band->endHeight.x, band->endHeight.y);
    }
    const float q = Unit();
    // The start point lies on the line between the band's p1 (at q = 0) and p0 (at q = 1).
    wave->SetCenter(D3DXVECTOR2((1.0f - q) * band->p1.x + q * band->p0.x, (1.0f - q) * band->p1.y + q * band->p0.y));
    const float seconds = 2.0f + Unit();
    // The wave runs for 2 to 3 s and drifts by (v, -1.84 v) with v in [0.002, 0.004). Its fade
    // ends with finishEvent, and OnEvent answers EV_SY_WAVE_DONE by spawning the same wave again,
    // so the waves repeat for as long as the shipyard runs.
    const float v = 0.002f + static_cast<float>(rand() % 32767) * 0.002f / 32767.0f;
    cGUIAnimator* animator = wave->GetAnimator();
    animator->MoveBy(D3DXVECTOR2(v, -1.84f * v), seconds, -1, 0, false, 0.0f);
    animator->ScaleBetween(startScale, endScale, seconds, -1, 0, 0.01f);
    animator->FadeAlpha(0.0f, 1.0f, seconds, finishEvent, EASE_FLASH, 0.0f);
}

// The component pops from a tenth of its size about its own centre, as it was saved.
void cShipyardCartridge::PopIn(iGUIComponent* component, int finishEvent) {
    if (!component) return;
    component->RestoreState();
    PopInComponent(component, component->GetCenter(), finishEvent, 1, kPopInSeconds);
}

void cShipyardCartridge::OpenSoundGate() {
    if (cSoundEngine* sound = Sound()) sound->SetSoundGate(false);
}

// ------------------------------------------------------------------ events

void cShipyardCartridge::OnEvent(int id, void* data, int value) {
    // An event the roadstead handles never reaches the shipyard's own cases.
    if (m_roadstead.OnEvent(id, data, value)) return;
    switch (id) {
    case EV_MOUSE_LEFT_UP: g_eventQueue.PostEvent(EV_CLICK_RATE_RESET, nullptr, -1); break;
    case EV_FADER_HIDE: Gui()->HideMenu(MENU_FADER); break;
    case EV_SY_TRAVEL_BACK: TravelBack(); break;
    case EV_SY_UPDATE: OnUpdateRequest(); break;
    case EV_SY_REVEAL_NEXT: RevealNext(); break;
    case EV_SY_WAVE_DONE:
        // The data is the animator whose fade ended. Its target starts a new wave.
        if (auto* animator = static_cast<cGUIAnimator*>(data))
            SpawnWave(animator->GetTarget(), ShipyardWaveBands(), EV_SY_WAVE_DONE);
        break;
    case EV_SY_BOAT_DONE_SOUND: OnBoatDoneSound(); break;
    case EV_SHIPYARD_GUIDED: OnGuided(); break;
    case EV_SY_BUILD:
        StartBuilding();
        g_eventQueue.PostEvent(EV_PROGRESS_NOTICE, nullptr, -1);
        break;
    case EV_SY_NEXT_CHAPTER: OnNextChapter(); break;
    case EV_SY_NEXT_FADED: g_eventQueue.PostEventNextUpdate(EV_SY_ADVANCE_CHAPTER, nullptr, -1); break;
    // Set after Activate has reset it, and read by TravelBack.
    case EV_SHIPYARD_FROM_LEVEL: m_fromLevel = 1; break;
    case EV_SY_BOAT_COMPLETE: OnBoatComplete(); break;
    case EV_SY_CARD_SPARKLE: OnCardSparkle(value); break;
    case EV_SY_ADVANCE_CHAPTER: AdvanceChapter(); break;
    case EV_SHIPYARD_FROM_GAME: OnGuideBegins(); break;
    case EV_SY_GUIDE_TIP: OnGuideTip(); break;
    case EV_SY_CARD_IN: ShowCard(); break;
    case EV_SY_BLINK_CLOSED:
    case EV_SY_BLINK_OPEN:
    case EV_SY_BLINK_OPENED:
    case EV_SY_BLINK_CLOSE:
    case EV_SY_BLINK_CLOSING_DONE: OnBlink(id); break;
    case EV_SY_GUIDE_TIP_CLOSED: OnGuideTipClosed(); break;
    case EV_SY_GUIDE_TRAVEL_ARROW: OnGuideTravelArrow(); break;
    case EV_SY_BOAT_DONE_SOUND_AGAIN: RestartSfx(SOUND_SY_BOAT_DONE, 1.0f); break;
    default: break;
    }
}

// ------------------------------------------------------------------ leaving for good

void cShipyardCartridge::Unload() {
    // Leaves the gate open and the roadstead closed, whichever state the shipyard was left in.
    OpenSoundGate();
    m_roadstead.Close();
}
