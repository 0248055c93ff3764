#pragma once
// The boat-building screen between levels and chapters. The main menu owns the one instance,
// registers it under CART_SHIPYARD (Load builds its two menus once) and activates it on each visit;
// from then on it is driven only by events (ShipyardIds.h). It builds the stages the player has
// earned one per second, shows the next-chapter card when a chapter's boat is complete, and leaves
// by one of the events the main menu answers (EV_LEAVE_SHIPYARD, EV_SHIPYARD_BACK_TO_LEVEL,
// EV_SHIPYARD_GUIDED_BACK, or EV_DELETE_CHAPTERS followed by EV_START_CHAPTER or
// EV_BACK_TO_MAIN_MENU). While it is shown only forced sounds play (the sound gate is closed); it
// opens the gate again itself on each of those ways out.
#include <array>
#include <list>

#include "engine/framework/iCartridge.h"
#include "game/frontend/cShipyardRoadstead.h"
#include "game/frontend/shipyardTables.h"

class iGUIComponent;
class cPlayerProfile;

class cShipyardCartridge : public iCartridge {
public:
    // The pictures of one boat stage as the menu holds them: component ids (-1 empty) and limits.
    struct StageRecord {
        std::array<int, shipyard::STAGE_SLOTS> ids{-1, -1, -1, -1};
        std::array<int, shipyard::STAGE_SLOTS> limits{shipyard::NO_LIMIT, shipyard::NO_LIMIT, shipyard::NO_LIMIT,
                                                       shipyard::NO_LIMIT};
    };

    // The profile's boat numbers for the current chapter c: built stages B, stages before the
    // chapter S, the chapter's levels G and the stages earned E. B and E are kept within [S, S + G]
    // whatever the profile file holds, so they can index the stage table.
    struct Boat {
        int chapter = 0;
        int built = 0;    // B
        int start = 0;    // S
        int games = 0;    // G
        int earned = 0;   // E
        int BuiltInChapter() const { return built - start; }     // b
        int LevelsToBuild() const { return games - (built - start); }  // d
        int Waiting() const { return earned > built ? earned - built : 0; }
    };

    cShipyardCartridge();
    ~cShipyardCartridge() override;

    void Load() override;
    void Activate() override;
    void Deactivate() override {}
    void Update() override;
    void OnEvent(int id, void* data, int value) override;
    void Unload() override;

    // False (and a log line) without a current profile.
    static bool ReadBoat(Boat* boat);

    const StageRecord& GetStageRecord(int s) const;
    const std::list<int>& GetPendingStages() const { return m_pending; }
    bool IsGuideRunning() const { return m_guide; }
    bool IsGuided() const { return m_guided; }
    bool IsFromLevel() const { return m_fromLevel != 0; }
    bool IsShipReadyMode() const { return m_roadstead.IsShipReadyMode(); }

    // A wave of the sea starts again at a random place of one of the bands, drifts, widens and fades
    // in and out, then posts the finish event with its animator.
    static void SpawnWave(iGUIComponent* wave, std::span<const shipyard::WaveBand> bands, int finishEvent);
    // Leaving the screen: the gate lets every sound through again.
    static void OpenSoundGate();

private:
    void BuildCard();
    void BuildShipyard();
    void BuildStagePictures();

    void ShowIndicatorsFor(const Boat& boat);
    void ShowBoat(const Boat& boat);
    void PlaceLooseObjects();
    void SwingPalms();

    void OnUpdateRequest();
    void StartBuilding();
    void RevealNext();
    void RevealStage(int s);
    void OnBoatComplete();
    void OnBoatDoneSound();
    void OnCardSparkle(int value);
    void ShowCard();
    void StartBlink();
    void OnBlink(int id);
    void OnNextChapter();
    void AdvanceChapter();
    void TravelBack();
    void OnGuideBegins();
    void OnGuideTip();
    void OnGuideTipClosed();
    void OnGuideTravelArrow();
    void OnGuided();

    static void PopIn(iGUIComponent* component, int finishEvent);

    bool m_guide = false;         // the first-visit guide runs
    cShipyardRoadstead m_roadstead{*this};
    std::array<StageRecord, shipyard::STAGE_RECORDS> m_stages{};
    std::list<int> m_pending;     // stages still to be revealed in the running build
    bool m_guided = false;
    bool m_guidedFirstUpdate = true;
    int m_fromLevel = 0;
};
