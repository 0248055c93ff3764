#pragma once
// Chapter 2's excavation site at night: a hidden-object level in two phases. First the fifteen gems
// with a counter; then a list of ten objects that always holds the egg. The egg lies buried: with the
// spear from the scene the player digs at two spots, the second dig opens the hole with the egg and
// uses the spear up. A third spot digs the gauntlet out (the spear stays). Eyes watch from the dark;
// clicked, the eyes on the right close and come back one by one.
//
// The record's sprogress is a word of flags: phase one over, then the dig state (one of egg found,
// left spot dug, right spot dug, both dug with the egg in the right or in the left hole) and the
// gauntlet dug out.
#include "game/play/cHiddenObjectScene.h"

class cChapter2Game6 : public cHiddenObjectScene {
public:
    // sprogress flags.
    static constexpr int FLAG_PHASE_TWO = 1;
    static constexpr int FLAG_EGG_FOUND = 32;
    static constexpr int FLAG_LEFT_DUG = 64;
    static constexpr int FLAG_RIGHT_DUG = 128;
    static constexpr int FLAG_EGG_RIGHT = 256;  // both dug, the right spot second: the egg in hole 111
    static constexpr int FLAG_EGG_LEFT = 512;   // both dug, the left spot second: the egg in hole 110
    static constexpr int FLAG_GAUNTLET_DUG = 2048;
    static constexpr int DIG_FLAGS = FLAG_EGG_FOUND | FLAG_LEFT_DUG | FLAG_RIGHT_DUG | FLAG_EGG_RIGHT | FLAG_EGG_LEFT;

    // Dig states.
    static constexpr int DIG_NOTHING = 5;
    static constexpr int DIG_LEFT = 6;
    static constexpr int DIG_RIGHT = 7;
    static constexpr int DIG_EGG_RIGHT = 8;
    static constexpr int DIG_EGG_LEFT = 9;
    static constexpr int DIG_EGG_FOUND = 10;

    // Gauntlet looks.
    static constexpr int GAUNTLET_BURIED = 0;
    static constexpr int GAUNTLET_DUG_OUT = 1;
    static constexpr int GAUNTLET_DIG_NOW = 2;

    // Components of the scene menu.
    static constexpr int GAUNTLET_HOLE = 1110;
    static constexpr int GAUNTLET_SPOT = 1010;
    static constexpr int GAUNTLET = 209;
    static constexpr int GAUNTLET_COPY = 2090;
    static constexpr int EYES_GEM = 337;  // where gem 23 lay
    static constexpr int EYES_LEFT = 437;
    static constexpr int SPEAR = 35;  // the spear item's id too
    static constexpr int SPOT_LEFT = 100;
    static constexpr int SPOT_RIGHT = 101;
    static constexpr int HOLE_LEFT = 110;
    static constexpr int HOLE_RIGHT = 111;
    static constexpr int EGG = 112;
    static constexpr int EGG_SPARKLE = 113;
    static constexpr int DIALOG_SPOT = 114;
    static constexpr int MOUTH = 150;
    static constexpr int BONUS_SPOT = 332;
    static constexpr int EYES_RIGHT_SPOT = 350;
    static constexpr int GEM_WITH_EYES = 23;
    static constexpr int LAYER_GEMS = 1002;
    // The eyes on the right, in the order they come back.
    static constexpr int EYES_RIGHT[4] = {335, 336, 338, 339};

    cChapter2Game6();
    ~cChapter2Game6() override;

    static const cSceneDesc& Desc();

    // The frame's Activate, then the dug-out gauntlet.
    void Activate() override;

    // The look of the dig state; animated, the newly opened hole and the egg fade in.
    void ShowDigState(int state, bool animate);
    void ShowGauntlet(int step);

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    void OnPhaseOneDone() override;
    int HintMode() const override;
    // The task text and counter come while the first phase runs, whatever is left to find.
    bool WantsFirstPanel() const override;

private:
    void SetUpPhase1();
    void SetUpPhase2();
    void Dig(bool left);
    void DigGauntlet();
    void EyesClose();
    void EyesBack(int step);
    void KeepSpearAtCursor();
};
