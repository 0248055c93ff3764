#pragma once
// Chapter 5's garden: ten pieces counted first, then a list of ten that always holds the honey and
// the piece of the island map. The honey lies in a hive guarded by eight bees. Holding the watermelon
// slice, the player leads the swarm away to the slice spot and sets the slice down there; the bees
// settle on it. The nail then opens the hive: its hole and the honey fade in and the honey can be
// found. Crows call now and then. The record's sprogress keeps bit 1 (the slice set down) and bit 2
// (the hive open).
#include "engine/core/cInterpolator.h"
#include "engine/core/cTimer.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/cSoundChain.h"
#include "platform/d3dx9.h"

class iGUIComponent;

class cChapter5Game2 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int SLICE = 300;        // the slice lying in the scene (item 300)
    static constexpr int NAIL = 301;         // item 301
    static constexpr int SWARM_SPOT = 400;   // hovered with the slice, the bees follow
    static constexpr int SLICE_SPOT = 401;   // item target of the slice
    static constexpr int HIVE_SPOT = 402;    // item target of the nail
    static constexpr int HIVE_HOLE = 403;
    static constexpr int HONEY = 233;
    static constexpr int MAP_PIECE = 240;
    static constexpr int HIVE_SPARKLE = 7000;
    static constexpr int FIRST_BEE = 350;    // 350 to 357
    static constexpr int BEES = 8;
    static constexpr int BONUS_SPOT = 235;
    static constexpr int LAYER_PIECES = 1;
    // The swarm spot's tag: its location name in the HUD.
    static constexpr int SWARM_TAG = 17;
    // sprogress bits of record (4, 1).
    static constexpr int BIT_PIECES = 1;     // the ten pieces are found
    static constexpr int BIT_SLICE = 2;      // the slice lies on its spot, the bees on it
    static constexpr int BIT_HIVE = 4;       // the nail opened the hive
    // The list's pairs that never stand in it together, and the objects one of which it always holds.
    static constexpr int ROOSTER = 208, ONION = 224, SLINGSHOT = 205, LETTER = 213;
    static constexpr int FORCED[7] = {204, 202, 206, 208, 213, 216, 219};

    // Where the bees live and where the slice goes, and how far they jitter about their home.
    static constexpr float ANCHOR_X = -0.409f, ANCHOR_Y = 0.0144f;
    static constexpr float SLICE_X = 0.0183f, SLICE_Y = -0.4802f;
    static constexpr float JITTER = 0.05f;

    // What the bees are doing; the values are those of the design.
    enum eBees { BEES_HOME = 0, BEES_FOLLOWING = 1, BEES_FLYING = 2, BEES_SLOWING = 50, BEES_SET_DOWN = 250,
                 BEES_SETTLED = 500 };
    // Where a flight of state BEES_FLYING goes.
    enum eFlight { FLIGHT_NONE, FLIGHT_HOME, FLIGHT_SLICE };
    struct cSwarm {
        int state = BEES_HOME;
        eFlight flight = FLIGHT_NONE;
        D3DXVECTOR2 point{ANCHOR_X, ANCHOR_Y};  // where the swarm is drawn
        float lastDistance = 0.0f;              // swarm to cursor at the last following step
        D3DXVECTOR2 lastCursor{0.0f, 0.0f};
        float accumulator = 0.0f;               // frame time gathered since the last step
    };
    // What moves the bees from one state to the next.
    enum eBeeInput {
        INPUT_HOVER_WITH_SLICE,  // the swarm hovered while the slice is held
        INPUT_CURSOR_LOST,       // too far, over the panel, or the item went back
        INPUT_FLY_HOME,
        INPUT_HOME_REACHED,
        INPUT_SET_DOWN,          // the slice set down on its spot while the bees follow
        INPUT_FLY_TO_SLICE,
        INPUT_ONTO_SLICE,        // a visit after the slice was set down: straight onto it
        INPUT_SLICE_REACHED,
    };
    // The state after the input, or -1 when the input means nothing in this state (a stale or doubled
    // event). A lost cursor slows the bees down when they were more than 0.05 away, else sends them home.
    static int NextState(const cSwarm& swarm, eBeeInput input);

    // One swarm step gathers frame time; true when 0.02 s have gathered and a step is due.
    static bool Gather(cSwarm& swarm, float frameSeconds);
    enum eStep { STEP_MOVED, STEP_TURNED, STEP_LOST, STEP_SLOWED };
    // The due step with the gathered time: following (the follow timer's seconds ramp the speed up,
    // the bees turn towards the cursor), slowing down towards the last cursor point, or flying (the
    // point is the flight's). STEP_LOST and STEP_SLOWED keep the gathered time for the event that
    // follows; the others clear it. A cursor on the swarm point moves and turns nothing.
    static eStep Step(cSwarm& swarm, const D3DXVECTOR2& cursor, float followSeconds, const D3DXVECTOR2& flightPoint,
                      float* turn);
    // The bees' rotation for the direction from `from` to `to`: the angle between its unit vector
    // and (-1, 0), times `share`, taken as 2 pi minus that when `to` lies above `from`. False (and no
    // angle) when the two points meet.
    static bool Heading(const D3DXVECTOR2& from, const D3DXVECTOR2& to, float share, float* angle);
    // Where the bees turn to after a flight: 0 from a rotation in (0, pi], else 2 pi.
    static float UprightAngle(float rotation);
    // A jitter move's length: (40 + u) seconds a world unit, u = draw % 32767 x 10 / 32767.
    static float JitterSeconds(float distance, int draw);

    cChapter5Game2();
    ~cChapter5Game2() override;

    static const cSceneDesc& Desc();

    // Read by the tests.
    const cSwarm& Swarm() const { return m_swarm; }
    const cSoundChain& Crows() const { return m_crows; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void StartMusic() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;
    void PickSecondSelection() override;
    int HintMode() const override;

private:
    bool Advance(eBeeInput input);
    void JitterAll();
    void Jitter(iGUIComponent* bee, const D3DXVECTOR2& from);
    void BeeMoved(void* animator);
    void TurnBees(float to);
    void HoverSwarm(void* data, int value);
    void StopFollowing();
    void FlyHome();
    void Upright();
    void SliceSpotClicked();
    void FlyToSlice(int value);
    void HiveClicked();
    void SetHoneyHint(const D3DXVECTOR2& point);
    void DrawList();

    cSwarm m_swarm;
    cInterpolator m_flight;
    cTimer m_followTimer;
    cSoundChain m_crows;
};
