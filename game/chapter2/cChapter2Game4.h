#pragma once
// Chapter 2's cave with the spear trap: a hidden-object level in two phases. First the eleven idols
// with a counter; taking idol 20 springs the trap (a warning flashes, the trigger plate sinks, the
// gate at the right shuts while input is blocked and the clock stands). Then a list of ten objects
// that always holds the skunk in the gateway, which cannot be taken before the gate is open again:
// the stone on the floor button keeps the spear up, so the skull it lifts can be taken; with the
// second skull of the scene both go into the two sockets, and the gate reopens the way it shut.
// Without the stone the floor button lifts the spear only while it is held.
//
// The record's sprogress is a word of flags (below); the warning and the button-held flag live only
// in memory.
#include "game/play/cHiddenObjectScene.h"

class cChapter2Game4 : public cHiddenObjectScene {
public:
    // sprogress flags.
    static constexpr int FLAG_PHASE_TWO = 1;
    static constexpr int FLAG_TRAP_SPRUNG = 2;
    static constexpr int FLAG_STONE_ON_BUTTON = 4;
    static constexpr int FLAG_GATE_REOPENED = 8;
    static constexpr int FLAG_SOCKET1_FILLED = 16;
    static constexpr int FLAG_SOCKET2_FILLED = 32;
    static constexpr int FLAG_SOCKET1_SECOND_SKULL = 64;  // clear: the first skull sits there
    static constexpr int FLAG_SOCKET2_SECOND_SKULL = 128;

    // Components of the scene menu.
    static constexpr int TRIGGER_PLATE = 10;
    static constexpr int GATE = 50;
    static constexpr int SPEAR = 55;
    static constexpr int SPEAR_SKULL = 56;  // the first skull, lifted by the spear; the item's id too
    static constexpr int FLOOR_BUTTON = 58;
    static constexpr int STONE = 59;        // the stone to pick up; the item's id too
    static constexpr int BUTTON_DOWN = 60;
    static constexpr int STONE_ON_BUTTON = 61;
    static constexpr int STONE_SPOT = 62;
    static constexpr int SOCKET1_SPARKLE = 64;
    static constexpr int SOCKET2_SPARKLE = 65;
    static constexpr int SOCKET1 = 66;
    static constexpr int SOCKET2 = 67;
    static constexpr int SOCKET1_SKULL = 68;
    static constexpr int SOCKET2_SKULL = 69;
    static constexpr int SECOND_SKULL = 70;  // the second skull to pick up; the item's id too
    static constexpr int EYE_FIRST = 71;     // 71, 72 socket 1; 73, 74 socket 2
    static constexpr int GATE_SPOT = 75;
    static constexpr int LIANA_A = 300;
    static constexpr int LIANA_B = 301;
    static constexpr int LIANA_C = 302;
    static constexpr int BONUS_SPOT = 332;
    static constexpr int FLARES = 333;
    static constexpr int SMOKE = 2007;
    static constexpr int WARNING = 1000;  // the image of the warning menu
    static constexpr int SKUNK = 214;
    static constexpr int KNIFE = 204;
    static constexpr int ARM_PRINT = 207;
    static constexpr int SCORPION = 213;
    static constexpr int IDOL_TRAP = 20;
    static constexpr int IDOL_ON_TOP = 22;
    static constexpr int IDOL_BELOW = 2200;
    static constexpr int LAYER_IDOLS = 1002;

    // Modes of the moving parts.
    static constexpr int TRIGGER_SINK = 0;
    static constexpr int TRIGGER_SUNK = 1;
    static constexpr int TRIGGER_RISE = 2;
    static constexpr int SPEAR_DOWN = 0;
    static constexpr int SPEAR_UP = 1;
    static constexpr int SPEAR_LOWER = 2;
    static constexpr int SPEAR_RAISE_HELD = 3;
    static constexpr int SPEAR_RAISE = 4;
    static constexpr int GATE_OPEN = 0;
    static constexpr int GATE_SHUT = 1;
    static constexpr int GATE_SHUTTING = 2;
    static constexpr int GATE_OPENING = 3;
    static constexpr int BUTTON_FREE = 0;
    static constexpr int BUTTON_STONE = 1;
    static constexpr int BUTTON_STONE_NOW = 2;

    cChapter2Game4();
    ~cChapter2Game4() override;

    static const cSceneDesc& Desc();
    // The object listed with the skunk for a draw of rand() mod 1000: the arm print up to 300, the
    // scorpion from 301 to 599, the knife from 600.
    static int DrawnCompanion(int draw);

    // The gate spot's click is EV_STORY_DIALOG_CLOSED, which the kit would take first.
    void OnEvent(int id, void* data, int value) override;

    bool IsButtonHeld() const { return m_buttonHeld; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    void OnPhaseOneDone() override;
    int HintMode() const override;
    bool WantsFirstPanel() const override;
    // The phase-two draw of 0 to 999 that picks the skunk's companion: rand() mod 1000.
    virtual int CompanionDraw() const;

private:
    void MoveTrigger(int mode);
    void MoveSpear(int mode);
    void MoveGate(int mode);
    void CheckSockets();
    void SetButtonState(int mode);
    void SetUpPhase1();
    void SetUpPhase2();
    void EnableTrapParts();
    void DisableTrapParts();

    void SpringTrap();
    void UseStone();
    void UseSkull(int socket);
    void ShowWarning();
    void FadeWarningOut(int finishEvent);
    void ShowSockets();

    float m_warningAlpha = 0.99f;
    bool m_buttonHeld = false;
    // The object whose flight arrives now (the last idol's ends the first phase).
    int m_arrivingId = 0;
};
