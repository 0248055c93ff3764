#pragma once
// Chapter 3's pouring puzzle (game 1): jugs of 8, 5 and 3 units start holding 8, 0 and 0 units of
// milk. A click lifts a jug, arrows show over the jugs it may pour into, and a click on an arrow pours
// as much as fits; two jugs holding 4 units each solve it. The milk pictures unroll to their new
// level, a wave rides each surface at the width of the jug's wall there, and the counts on the tablets
// cross-fade. Two cats blink and meow meanwhile. Nothing is kept in the profile but the completed
// flag: every visit starts again from 8, 0, 0.
#include <array>
#include <vector>

#include "engine/core/cTimer.h"
#include "game/play/cFadeChain.h"
#include "game/play/cPuzzleScene.h"
#include "platform/d3dx9.h"

class cGUIMenu;
class iGUIComponent;

class cChapter3Game2 : public cPuzzleScene {
public:
    static constexpr int JUGS = 3;

    // Components of the scene menu; jug j's parts are the first id + j.
    static constexpr int CLOUDS = 0;
    static constexpr int PLANT = 4;
    static constexpr int JUG_FIRST = 10;
    static constexpr int MILK_FIRST = 20;
    static constexpr int WAVE_FIRST = 30;
    static constexpr int ARROW_FIRST = 40;
    static constexpr int RIM_FIRST = 50;
    static constexpr int RIM_UPPER_FIRST = 60;
    static constexpr int TABLET_FIRST = 500;
    static constexpr int COUNT_FIRST = 600;
    static constexpr int COUNT_OLD_FIRST = 700;
    static constexpr int EMITTER_FIRST = 800;
    static constexpr int RIGHT_CAT_EYES = 1011;
    static constexpr int RIGHT_CAT_MOUTH = 1012;
    static constexpr int LEFT_CAT_EYES = 2011;
    static constexpr int LEFT_CAT_MOUTH = 2012;
    static constexpr int TAIL = 2013;

    static constexpr float MEOW_INTERVAL = 110.0f;
    static constexpr float WAVE_PERIOD = 0.02f;
    static constexpr float SECONDS_PER_UNIT = 0.5f;
    static constexpr float COUNT_FADE_SECONDS = 1.0f;
    static constexpr float COUNT_FADE_LEAD = 1.5f;  // the cross-fade starts this long before a pour ends
    static constexpr float LIFT = 0.03f;
    static constexpr float ARROW_BOB = 0.005f;
    static constexpr int MILK_EASING = 103;  // EASE_QUAD_IN_OUT_B

    // Pour results.
    static constexpr int POURED = 0;
    static constexpr int SOURCE_EMPTY = 1;
    static constexpr int TARGET_FULL = 2;
    static constexpr int POUR_ERROR = -1;

    // ChangeJugContents: the picture changes at once (no sound, no count, no finish event).
    static constexpr int AT_ONCE = 1;

    // One jug: its wall (points top first, world units), where its picture stood after Load, the
    // picture, capacity, contents and the norm that turns a wall x into the wave's width factor.
    class cJug {
    public:
        std::vector<D3DXVECTOR2> profile;
        D3DXVECTOR2 home{0.0f, 0.0f};
        iGUIComponent* component = nullptr;
        int capacity = 3;
        int contents = 0;
        float norm = 0.5f;

        // The wave's width factor at height y: the wall point whose y is nearest (the earlier one on
        // a tie) gives x, and (x - the picture's centre x now) / norm the factor; 1 without a wall.
        float SurfaceWidthAt(float y, float widthNorm) const;
    };

    cChapter3Game2();
    ~cChapter3Game2() override;

    int Pour(int target);
    int ChangeJugContents(int jug, int delta, int mode);
    void CheckSolved();
    void ShowJugCount(int jug, int count, float fade);

    const cJug& GetJug(int j) const { return m_jugs[static_cast<size_t>(j)]; }
    int GetSelectedJug() const { return m_selectedJug; }
    bool IsSolved() const { return m_solved != 0; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;

private:
    void PlaceWaves();
    void SelectJug(int jug);
    void ArrowClicked(int target);
    void PutDown(int jug);
    void PourDone();
    void EnableInput();
    void FadeArrowsOut();
    void DisableInput();
    void RepostInputBack();
    void Solved();
    void FinaleDone();
    // The meow loops: the mouth shuts, waits the interval, opens with the sound and shuts again.
    void MeowShut(int mouth, int shutEvent);
    void MeowOpen(int mouth, int sound, int againEvent);
    void StopCatIds();
    // MENU_BLOCK_HINT shown: a click already acted this frame. Otherwise shows it and gives false.
    static bool ClickTakenThisFrame();

    const float m_meowInterval = MEOW_INTERVAL;
    int m_solved = 0;
    std::array<int, JUGS> m_capacities{8, 5, 3};
    cTimer m_waveTimer;
    std::array<int, JUGS> m_newCounts{};
    std::array<cJug, JUGS> m_jugs{};
    std::array<D3DXVECTOR2, JUGS> m_waveSizes{};  // the wave picture's size as built
    int m_selectedJug = -1;
    cFadeChain m_blinks;
};
