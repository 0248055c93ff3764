#pragma once
// Chapter 4's bone-squares puzzle (game 4): twenty-four bones lie on the unit edges of a 3 x 3 grid of
// squares, tied at twelve knots. Each visit draws one of ten tasks "take away N bones so that exactly
// M squares remain"; a click takes a bone away, a right click puts the last one back. A figure with N
// bones gone, M complete squares and no loose bone is solved: the scene shakes, the bones fall, a
// closing dialog opens and its closing completes the level. Every visit starts from the full grid; the
// drawn tasks are kept in the record as a short history.
#include <array>
#include <vector>

#include "game/play/cPuzzleScene.h"
#include "game/play/cShakeEffect.h"
#include "platform/d3dx9.h"

class cGUIMenu;
class iGUIComponent;

class cChapter4Game5 : public cPuzzleScene {
public:
    static constexpr int BONES = 24;
    static constexpr int KNOTS = 12;
    static constexpr int SQUARES = 14;
    static constexpr int VARIANTS = 10;
    // The record keeps the last this many drawn tasks.
    static constexpr int HISTORY = 32;

    // Components of the scene menu.
    static constexpr int EYES = 4;
    static constexpr int FOREGROUND_FIRST = 10;
    static constexpr int SPIDER = 50;
    static constexpr int BONE_FIRST = 100;
    static constexpr int KNOT_FIRST = 200;
    static constexpr int GLOW_OFFSET = 500;  // a bone's glow copy: the bone's id + 500
    static constexpr int FIRE = 2002;
    static constexpr int SPARKS = 3000;
    static constexpr int WIN_DUST = 4000;
    static constexpr int KNOT_DUST = 4001;
    static constexpr int DUST_HORIZONTAL = 5000;
    static constexpr int DUST_VERTICAL = 6000;

    static constexpr float UNDO_LEFT = -0.485f;  // a right click left of this (over the HUD panel) is no undo
    static constexpr float SHAKE_SECONDS = 3.5f;
    static constexpr float FADE_SECONDS = 0.2f;

    struct Variant {
        int removals;
        int squares;
    };
    static const std::array<Variant, VARIANTS> kVariants;
    // The side bones of each countable square (the whole frame, the four 2 x 2, the nine 1 x 1).
    static const std::array<std::vector<int>, SQUARES> kSquares;
    // The bones that meet at each knot (three on the outer edge).
    static const std::array<std::array<int, 4>, KNOTS> kKnotBones;

    using Presence = std::array<bool, BONES>;
    // The rules on a figure given as bone presence.
    static int CountSquaresOf(const Presence& present);
    static bool AllBonesInSquaresOf(const Presence& present);
    static bool IsHorizontal(int bone);
    // One step of the win's shake at its progress.
    static ShakeStep ShakeAt(float progress);

    class cBoneSlot {
    public:
        D3DXVECTOR2 centre{0.0f, 0.0f};
        D3DXVECTOR2 size{0.0f, 0.0f};
        iGUIComponent* component = nullptr;
        int hoverCountdown = 0;  // frames; 0: not hovered
        // Put back and fading in: not clickable yet, but counted in the figure, as the removed count
        // already is.
        bool restoring = false;
    };
    class cBoneKnot {
    public:
        iGUIComponent* component = nullptr;
        std::array<cBoneSlot*, 4> bones{};

        bool HasBone(const cBoneSlot* slot) const;
        // None of the bones has an enabled picture.
        bool AllBonesGone() const;
    };

    cChapter4Game5();
    ~cChapter4Game5() override;

    // The kit's events, with the closing dialog's close taken first while it is open.
    void OnEvent(int id, void* data, int value) override;

    int CountSquares() const;
    bool AllBonesInSquares() const;
    // The figure judged after every removal and restoration.
    void CheckSolution();
    // Draws the task (rand % 10), appends it to the history and sets the counts.
    void PickVariant();
    // The task as if drawn (an out-of-range one is reported and played as 8 and 2).
    void UseVariant(int variant);

    int GetVariant() const { return m_variant; }
    int GetRequiredRemovals() const { return m_requiredRemovals; }
    int GetTargetSquares() const { return m_targetSquares; }
    int GetRemovedCount() const { return m_removedCount; }
    bool IsBonePresent(int bone) const;
    bool IsKnotPresent(int knot) const;
    bool IsFalling() const { return m_falling; }
    int GetKnotFollower(int knot) const { return m_knotFollowers[static_cast<size_t>(knot)]; }
    const cBoneSlot& GetBone(int bone) const { return m_bones[static_cast<size_t>(bone)]; }
    // The history as its codec reads it back (entries outside 0-9 dropped).
    static std::vector<int> ReadHistory(const cGameProgress& record);

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;
    void BeforeComplete() override;

private:

    void AddBoneGlow(iGUIComponent* bone);
    void FadeBoneOut(iGUIComponent* bone, int finishEvent);
    void FadeBoneIn(iGUIComponent* bone, int finishEvent);
    void FadeKnotOut(iGUIComponent* bone, iGUIComponent* knot, int finishEvent);
    void FadeKnotIn(iGUIComponent* bone, iGUIComponent* knot, int finishEvent);

    void Hover(iGUIComponent* bone);
    void TakeBone(iGUIComponent* bone);
    void PutLastBack();
    void WrongFigure();
    void Won();
    void DropBone(int bone);
    void ShakeDone();
    void ClosingDialog();
    void TaskPanel(int value);
    void PostCounter(bool crossFade);
    void EyeStep(int id);
    void SpiderStep(int id);
    void PlayFire();
    void Burst(int emitter, const D3DXVECTOR2& at);
    int BoneNumber(const iGUIComponent* bone) const;

    cShakeEffect m_shake;
    std::array<int, KNOTS> m_knotFollowers{};
    bool m_falling = false;
    int m_variantCount = VARIANTS;
    int m_variant = 0;
    float m_climbSpeed = 0.02f;
    std::array<cBoneSlot, BONES> m_bones{};
    std::array<cBoneKnot, KNOTS> m_knots{};
    std::vector<cBoneSlot*> m_removed;
    int m_requiredRemovals = 8;
    int m_targetSquares = 2;
    int m_removedCount = 0;
    int m_shownRemovedCount = -1;
    // The win sequence has started (no second one), and the closing dialog is open.
    bool m_won = false;
    bool m_closingOpen = false;
};
