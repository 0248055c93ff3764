#pragma once
// The puzzle scenes of every chapter: the same kit and announcement list as the hidden-object scenes
// (panel 1, mode 1), the task text (variant 0, box (0.27, 0.7) at (-0.765, 0.3)), the skip button's
// refresh on every HUD tick, the optional skip gate of the first puzzles, and the completion that a
// solve or a confirmed skip runs. The puzzle itself is the chapter's class.
#include <array>
#include <vector>

#include "engine/framework/iCartridge.h"
#include "game/play/SceneDesc.h"
#include "game/play/cSceneKit.h"
#include "game/play/cTaskPanel.h"

class cGameProgress;

class cPuzzleScene : public iCartridge {
public:
    // The skip gate: while the profile's skip-tutorial flag is clear the scene menu and the HUD panel
    // stay disabled; 2 s after Activate EV_SHOW_SKIP_TIP is posted and the flag set, and that event
    // enables both again.
    static constexpr float SKIP_GATE_SECONDS = 2.0f;

    // skipGate: the scene runs the gate (the first chapter's puzzles).
    cPuzzleScene(const cSceneDesc& desc, bool skipGate = false);
    ~cPuzzleScene() override;

    // Archive, sounds, pictures, the scene menu with bounds and input order, the rows, BuildScene().
    void Load() override;
    // ResetMembers(), the gate's timer reset, the announce list (SET_UP runs SetUpFromState()).
    void Activate() override;
    void Deactivate() override {}
    // The kit's effects, the skip gate, then UpdateScene().
    void Update() override;
    // The kit's effects and OnSceneEvent first; then EV_HUD_TICK (EV_SKIP_BUTTON_REFRESH with g), EV_SHOW_SKIP_TIP (menus on
    // again), EV_PUZZLE_SKIPPED (Complete()), EV_ISLAND_MAP_CLOSED (the rest of the completion),
    // EV_LEVEL_ENTERED (EV_LEVEL_SHOWN, panel 0 through the queue), EV_TASK_PANEL_BUILD 0,
    // EV_UPDATE_BOAT and EV_LEAVE_LEVEL as the hidden-object scenes.
    void OnEvent(int id, void* data, int value) override;
    // UnloadScene(), then the kit's Unload. Harmless on a scene never loaded.
    void Unload() override;

    const cSceneDesc& GetDesc() const { return m_desc; }
    cGameProgress& Record() const;
    cSceneKit& Kit() { return m_kit; }

protected:
    virtual void BuildScene() {}
    virtual void ResetMembers() {}
    virtual void SetUpFromState() {}
    virtual bool OnSceneEvent(int id, void* data, int value);
    virtual void UpdateScene() {}
    virtual void UnloadScene() {}
    virtual void StartMusic();
    // Before the completion list: the puzzle's own finale (state bits, last pictures).
    virtual void BeforeComplete() {}
    // Default: the desc's exit or exit rule.
    virtual int ChooseExit() const;

    // BeforeComplete(), then the desc's completion list (kCompletePuzzle when it names none: completed,
    // inactive, progress, stage complete with g, save-all), gated on the island map in chapter 5.
    void Complete();

    cSceneKit m_kit;
    cTaskPanel m_panel;

private:
    void RunCompletion(size_t from);

    const cSceneDesc& m_desc;
    bool m_skipGate;
    float m_skipGateElapsed = 0.0f;
};

// A puzzle's saved entries in its record: entry i is element i of each of the N named lists. Read
// drops (and logs, with the module and line given) an entry whose lists disagree in length or that
// `decode` refuses, so a hostile record never reaches the puzzle.
template <class Entry, size_t N>
struct cRecordCodec {
    using Fields = std::array<int, N>;
    std::array<std::vector<int> cGameProgress::*, N> lists;
    bool (*decode)(const Fields& fields, Entry& entry);
    Fields (*encode)(const Entry& entry);

    std::vector<Entry> Read(const cGameProgress& record, const char* module, int line) const;
    // Overwrites the lists with the entries.
    void Write(cGameProgress& record, const std::vector<Entry>& entries) const;
};
