#pragma once
// Chapter 3's second hub: the bay. No objects to find and no task to solve: drifting clouds, two
// swaying palms, a ship that sails to and fro, a face in the rock that blinks and opens its mouths to
// the gulls' cries, and two sparkling exits, to the line-tile puzzle and to the spot-the-difference
// level, each open until its game is completed. The chapter cartridge takes the exits' click events
// and switches scenes.
#include "engine/core/cTimer.h"
#include "game/play/cFadeChain.h"
#include "game/play/cHubScene.h"

class cChapter3ISS : public cHubScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int PALM_LEFT = 4;
    static constexpr int PALM_RIGHT = 5;
    static constexpr int EYES = 6;
    static constexpr int MOUTH = 7;
    static constexpr int SECOND_MOUTH = 8;
    static constexpr int SHIP = 9;
    static constexpr int LINE_TILE_SPARKLE = 1000;
    static constexpr int SPOT_DIFFERENCE_EXIT = 1001;
    static constexpr int SPOT_DIFFERENCE_SPARKLE = 2000;
    static constexpr int LINE_TILE_EXIT = 2001;
    static constexpr int GLITTER = 3000;  // on the water, always

    // The ship's course: a leg of LEG_LENGTH progress units at SPEED units a second between the two
    // x positions of its top-left corner, at one height; it moves at most every STEP_SECONDS.
    static constexpr float LEG_LENGTH = 40.0f;
    static constexpr float SPEED = 0.3f;
    static constexpr float SHIP_NEAR_X = 0.2329f, SHIP_FAR_X = 0.7f, SHIP_Y = 0.1751f;
    static constexpr float STEP_SECONDS = 0.033f;

    cChapter3ISS();
    ~cChapter3ISS() override;

    // The bay's tables: components, exits, HUD values.
    static const cSceneDesc& Desc();

    // The mouth's opening cries with a gull; takes it before the face's loops do.
    void OnEvent(int id, void* data, int value) override;

    // The ship's course, which goes on from visit to visit for as long as the chapter lives.
    int GetShipDirection() const { return m_shipDirection; }
    float GetShipProgress() const { return m_shipProgress; }
    // The gull whose cry comes next (0 to 2), one for the whole program.
    static int NextGull() { return s_nextGull; }
    static void SetNextGull(int gull) { s_nextGull = gull; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    // The clouds drift, the palms sway, the ship stands on its course, the face's loops and the
    // glitter start.
    void SetUpFromState() override;
    // The ship sails on.
    void UpdateScene() override;

private:
    void PlaceShip(float t) const;
    void CryGull();

    cFadeChain m_eyes;
    cFadeChain m_mouth;
    cFadeChain m_secondMouth;
    cTimer m_shipTimer;
    int m_shipDirection = 0;   // 0 towards SHIP_FAR_X, 1 back
    float m_shipProgress;      // along the leg, 0 to LEG_LENGTH
    static int s_nextGull;
};
