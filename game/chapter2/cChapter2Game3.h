#pragma once
// Chapter 2's four-disk puzzle (game 2): a stone door of four concentric disks, each with one socket,
// and five pegs around it worth +2, -2, -3, +4 and +1 eighth turns. A peg carried into an empty socket
// turns that socket's disk by its value, one eighth turn at a time; a click on a filled socket sends
// its peg home and turns the disk back. When the four disks stand at the same angle (as stored: whole
// turns count) the disks settle, the screen shakes, the door slides up and the level completes; when
// they all stand upside down at different whole turns a dialog says so. The scene restores nothing
// from the profile: every visit starts from the same position. Completion also sets bit 0 of the
// record's sprogress, which asks the door hub to open its door once.
#include <array>

#include "engine/core/cTimedEvent.h"
#include "game/play/cCarriedPicture.h"
#include "game/play/cPuzzleScene.h"
#include "game/play/cShakeEffect.h"
#include "platform/d3dx9.h"

class cGUIMenu;
class iGUIComponent;

class cChapter2Game3 : public cPuzzleScene {
public:
    static constexpr int DISKS = 4;
    static constexpr int PEGS = 5;
    static constexpr int PEG_RECORDS = 10;  // records 5-9 stay empty
    static constexpr int SPARKLE_POINTS = 10;

    // Components of the scene menu.
    static constexpr int HIDDEN_BACK_FIRST = 5;  // 5-7: the pictures behind the door
    static constexpr int DOORWAY = 8;            // the black square over the doorway
    static constexpr int DISK_FIRST = 10;        // 10-13: the disk pictures
    static constexpr int PEG_FIRST = 100;        // 100-104: the pegs at home
    static constexpr int SPARKLE = 150;
    static constexpr int SOCKET_FIRST = 200;     // 200-203: the sockets' hotspots
    static constexpr int SOCKET_PICTURE_FIRST = 250;
    static constexpr int CARRIED = 300;          // the peg in the player's hand
    static constexpr int SOCKET_PEG_FIRST = 400; // 400-403: the peg sitting in socket k
    static constexpr int EMITTER_FIRST = 600;    // + peg id: 700-704, the trails of a carried peg
    static constexpr int PLANT_FIRST = 10000;
    static constexpr int PLANTS = 5;

    // The middle of every disk, and the point the sockets turn about.
    static constexpr float PIVOT_X = 0.1424f;
    static constexpr float PIVOT_Y = 0.0f;
    // Left of this the pointer is over the HUD panel: a carried peg goes home.
    static constexpr float HUD_EDGE_X = -0.4811f;
    // Within this distance of the nearest empty socket a carried peg tilts toward its angle.
    static constexpr float TILT_REACH = 0.06f;
    // Two angles this close count as equal in the solved test.
    static constexpr float SOLVE_TOLERANCE = 0.1f;
    static constexpr float STEP_SECONDS = 0.825f;
    static constexpr int STEP_EASING = 103;  // EASE_QUAD_IN_OUT_B
    static constexpr float STEP_PAUSE = 0.1f;
    static constexpr float SETTLE_SECONDS = 0.4f;
    static constexpr float SETTLE_AMPLITUDE = 0.02f;

    // The eighth turns of the disk running now, counted down (or up) as its steps end.
    struct DiskTurn {
        int value = 0;
        int stepsLeft = 0;
        int disk = -1;  // -1: none
        // One step done: false when none was left; else whether more are left. A turn of value v
        // runs |v| steps.
        bool CountStep();
    };
    struct PegRecord {
        int id = -1;  // -1: an empty record
        D3DXVECTOR2 home{0.0f, 0.0f};  // the centre of the peg's picture after Load
        int value = 1;                 // eighth turns; positive raises the angle
        iGUIComponent* component = nullptr;
    };
    struct DiskState {
        int divisions = 8;
        float angle = 0.0f;  // the running sum of its turns, never reduced to one turn
        float durationFactor = 1.0f;
    };
    // One peg of the table.
    struct PegRow {
        int id;
        const wchar_t* picture;
        menutables::Point topLeft;
        int value;
    };
    static const std::array<PegRow, PEGS> kPegs;
    // The sparkle's points: k and k + 5 belong to peg 100 + k.
    static const std::array<menutables::Point, SPARKLE_POINTS> kSparklePoints;
    // Per disk: its step and settle events.
    static const std::array<int, DISKS> kStepEvents;
    static const std::array<int, DISKS> kSettleEvents;

    enum eVerdict { NOT_SOLVED, SOLVED, UPSIDE_DOWN };
    // The solved test on the angles as stored: all within the tolerance of the first, or else every
    // one upside down (| |a| - pi | below the tolerance) while they differ by whole turns.
    static eVerdict Judge(const std::array<float, DISKS>& angles);
    // The rotation a carried peg takes at the distance d from an empty socket of a disk at the angle:
    // the angle less its whole turns, scaled by min(1, (1 - d / 0.06) x 1.25) within reach, else 0.
    static float TiltFor(float diskAngle, float distance);
    // The whole turn a peg flying home with rotation r spins to: 2 pi, 0, -2 pi or 0 by r's range.
    static float HomeSpinTarget(float rotation);
    // The shake's zoom at a progress of its 2.5 s.
    static ShakeStep ShakeAt(float progress);
    // The door's rise at a progress of its slide.
    static float SlideAt(float progress);

    cChapter2Game3();
    ~cChapter2Game3() override;

    const DiskState& GetDisk(int k) const { return m_disks[static_cast<size_t>(k)]; }
    const DiskTurn& GetTurn() const { return m_turn; }
    const PegRecord& GetPeg(int n) const { return m_pegs[static_cast<size_t>(n)]; }
    // The peg record in the hand (carried, flying home, or shrinking into a socket); null when none.
    const PegRecord* GetHeldPeg() const { return m_held; }
    // The peg id sitting in socket k, or -1.
    int PegInSocket(int k) const;
    bool IsSolving() const { return m_solving; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;
    void BeforeComplete() override;

private:
    // Load's start position: turns at once (duration 0; the finish events find no turn running).
    void TurnDisksAtOnce(const std::array<int, DISKS>& counts);
    void PlacePegAtOnce(int pegId, int socketId);
    bool CheckSolved();

    void PickUp(iGUIComponent* peg);
    void Trail();
    void SocketClicked(iGUIComponent* hotspot);
    void ReturnHome();
    void PegHome();
    void PegIn();
    void StartTurn(void* hotspot, int value);
    void Step(int disk);
    void StepDone();
    void Settle(int disk);
    void Sparkle();
    void Shake();
    void ShakeDone();
    void Slide();
    void SlideDone();
    void HalfTurnTip();

    void StartTrail(const PegRecord& peg);
    void StopTrail(const PegRecord& peg);
    // Turns the disk's picture, and its hotspot, socket and peg pictures about the pivot, between the
    // angles in the seconds (finish event of the disk's picture; the others have none).
    void TurnDisk(int disk, float from, float to, float seconds, int finishEvent, int easing);
    void SetSceneMenuEnabled(bool enabled);

    PegRecord* PegById(int id);
    // The socket index of a hotspot of the menu (200-203), or -1 (a stale or foreign pointer).
    int SocketOf(const void* hotspot) const;

    cTimedEvent m_sparkleTimer;
    iGUIComponent* m_socketFilling = nullptr;
    iGUIComponent* m_socketEmptying = nullptr;
    std::array<cTimedEvent, PEGS> m_trailTimers;
    DiskTurn m_turn;
    std::array<PegRecord, PEG_RECORDS> m_pegs{};
    PegRecord* m_held = nullptr;
    // The peg taken out of a socket, whose value turns the disk back once it has left.
    PegRecord* m_pegTakenOut = nullptr;
    std::array<DiskState, DISKS> m_disks{};
    cShakeEffect m_shake;
    cTimedEvent m_slideTimer;
    cCarriedPicture m_carried;
    // A step of the turn is running (from its step event to its picture's finish).
    bool m_stepping = false;
    // The solved sequence runs (from the solved test to the completion), and its door slides.
    bool m_solving = false;
    bool m_slideStarted = false;
    // Load has built the scene (its Unload gives the input bounds back).
    bool m_loaded = false;
};
