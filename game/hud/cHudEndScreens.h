#pragma once
// The stage-completed, time-out and set-sail screens and the panel's shipyard button. The three
// screens come up the same way: the screen dims, the sign's pieces pop in one group after another
// and start swinging, and the buttons take clicks once the build-up is over. One presenter runs
// that build-up from a table of steps (event, pieces popped, pieces swung, next step and delay).
#include <span>

class cUICartridge;
class cEventDispatchTable;
struct cHudState;
class iGUIComponent;

class cHudEndScreens {
public:
    explicit cHudEndScreens(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // One step of a screen's build-up: when its event comes, the pieces pop in, the swinging ones
    // start to sway and the next step follows after the delay (with the same value); a step that
    // enables its menu ends the build-up.
    struct cBuildUpStep {
        // What a step does besides popping and swinging.
        enum eExtra { EXTRA_NONE, EXTRA_GAME_COUNTS, EXTRA_STAGE_LAYOUT };

        int menuId;
        int eventId;
        std::span<const int> pops;
        std::span<const int> swings;
        int nextEventId;  // -1: none
        float nextDelay;
        eExtra extra;
        bool enablesMenu;
    };

private:
    void OnStageComplete(int game);
    static void ShowGameCounts();
    static void ChooseStageLayout(int game);
    void OnUpdateBoat();
    void OnContinue(void* button, int tag);
    void OnTimeOut(int value);
    void OnTimeOutContinue();
    void OnFinalLevelComplete(int value);
    void OnSetSail();
    void OnOpenShipyard(int value);

    static void RunStep(const cBuildUpStep& step, int value);
    // Dims the screen, then shows the menu above the dim with every piece as built.
    static void ShowDimmed(int menuId);
    static void PlayEndMusic();
    static iGUIComponent* Piece(int menuId, int id);
    static void Pop(iGUIComponent* piece);
    static void Swing(iGUIComponent* piece);

    cHudState& m_state;
};
