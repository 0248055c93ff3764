#pragma once
// Chapter 2's clearing with two holes: a hidden-object level in two phases. First the nine things of
// group 1 with a counter; then a list of ten animals and fruits that always holds the opossum and
// the watermelon. The opossum runs from the cursor: it vanishes in its hole and comes up at the
// other one, and cannot be caught until the coconut lying in the scene is put into one of the holes.
// From then on it stays at the free hole and only ducks now and then. The record's sprogress holds
// the phase (1) and the plugged hole (2 left, 4 right).
#include "engine/core/cTimer.h"
#include "game/play/cHiddenObjectScene.h"
#include "platform/d3dx9.h"

class cChapter2Game2 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int SUNSHINE = 4;
    static constexpr int SPARKLE = 5;
    static constexpr int MELON = 207;   // plain pictures among the objects, never to find
    static constexpr int GRAPES = 211;
    static constexpr int WATERMELON = 208;
    static constexpr int CATERPILLAR = 231;
    static constexpr int DAISY = 212;
    static constexpr int LEFT_HOLE = 500;
    static constexpr int RIGHT_HOLE = 501;
    static constexpr int OPOSSUM = 502;
    static constexpr int LEFT_MARKER = 503;
    static constexpr int RIGHT_MARKER = 504;
    static constexpr int LEFT_DIALOG = 505;
    static constexpr int RIGHT_DIALOG = 506;
    static constexpr int COCONUT = 507;
    static constexpr int LEFT_COCONUT = 508;
    static constexpr int RIGHT_COCONUT = 509;
    static constexpr int LEFT_TARGET = 510;
    static constexpr int RIGHT_TARGET = 511;
    static constexpr int BONUS_SPOT = 999;
    // The layer of the first phase's objects.
    static constexpr int LAYER_PHASE_ONE = 1;
    // sprogress flags.
    static constexpr int PHASE_ONE_DONE = 1;
    static constexpr int LEFT_PLUGGED = 2;
    static constexpr int RIGHT_PLUGGED = 4;
    // The hole the opossum belongs to.
    static constexpr int AT_RIGHT = 0;
    static constexpr int AT_LEFT = 1;
    // The cursor scares it (or blocks a hole) closer than this to its centre, in world units.
    static constexpr float FLIGHT_DISTANCE = 0.04f;
    // Seconds before it ducks again once it is back up.
    static constexpr float DUCK_PAUSE = 2.4f;
    static constexpr wchar_t COCONUT_ICON[] = L"data/chapter2/game2/coconutu.png";

    // What the opossum is doing.
    enum eOpossum { SITTING, VANISHING, AWAY, RISING, DUCKING, DUCKED, UNDUCKING };

    cChapter2Game2();
    ~cChapter2Game2() override;

    static const cSceneDesc& Desc();
    // The second forced object of the list from a draw r in 0..999: the watermelon up to 300 (so it
    // stands twice), the caterpillar up to 600, the daisy above.
    static int SecondForced(int r);
    // Top-left corners of the opossum's picture at each hole.
    static D3DXVECTOR2 HolePlace(int hole);

    // Enables the coconut picture (phase two, until it is picked up).
    void EnableCoconut();

    // Read by the tests.
    int Place() const { return m_place; }
    eOpossum OpossumState() const { return m_opossum; }
    float DuckElapsed() const { return m_duckTimer.GetElapsed(); }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void PickSecondSelection() override;
    void OnPhaseOneDone() override;
    int HintMode() const override;
    bool WantsFirstPanel() const override;

private:
    // sprogress reduced to the scene's three flags.
    int Word() const;
    iGUIComponent* Opossum() const;
    bool CursorNear(iGUIComponent* component) const;
    void SetOpossumHint(const D3DXVECTOR2& point);
    // Drops a restored selection whose objects are not of the phase's group.
    void DropForeignSelection(int group);

    void Vanish();
    void Gone(int comeUpEvent, const D3DXVECTOR2& hint);
    void ComeUp(int hole);
    void Up(int hole);
    void MarkHole(int hole);
    void MarksOff();
    void PlugHole(iGUIComponent* target);
    void Duck();
    void Unduck();

    int m_place = AT_RIGHT;
    eOpossum m_opossum = SITTING;
    // Set while a come-up tries the other hole: a second refusal waits for the next frame.
    bool m_triedOtherHole = false;
    float m_markerDelay = 1.5f;
    cTimer m_duckTimer;
    D3DXVECTOR2 m_savedSize{0.0f, 0.0f};
    D3DXVECTOR2 m_savedPosition{0.0f, 0.0f};
};
