#pragma once
// The puzzle scenes of every chapter: the same kit and announcement list as the hidden-object scenes
// (panel 1, mode 1), the task text (variant 0, box (0.27, 0.7) at (-0.765, 0.3)), the skip button's
// refresh on every HUD tick, the optional skip gate of the first puzzles, and the completion that a
// solve or a confirmed skip runs. The puzzle itself is the chapter's class.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/cTimer.h"
#include "engine/framework/iCartridge.h"
#include "game/play/SceneDesc.h"
#include "game/play/cDescribedScene.h"
#include "game/profiles/cGameProgress.h"

class cPuzzleScene : public iCartridge, public cDescribedScene {
public:
    // The skip gate: while the profile's skip-tutorial flag is clear the scene menu and the HUD panel
    // stay disabled; 2 s after Activate EV_SHOW_SKIP_TIP is posted and the flag set, and that event
    // enables both again.
    static constexpr float SKIP_GATE_SECONDS = 2.0f;

    // skipGate: the scene runs the gate (the first chapter's puzzles).
    cPuzzleScene(const cSceneDesc& desc, bool skipGate = false);
    ~cPuzzleScene() override;

    // Archive, sounds, pictures, the scene menu with bounds (none for wholeScreenInput) and
    // last-added-first input, the rows, BuildScene().
    void Load() override;
    // ResetMembers(), the gate's timer reset, the announce list (SET_UP runs SetUpFromState(); the
    // hidden-object steps do nothing here).
    void Activate() override;
    void Deactivate() override {}
    // The kit's effects, the skip gate, then UpdateScene().
    void Update() override;
    // The kit's effects and OnSceneEvent first; then EV_HUD_TICK (EV_SKIP_BUTTON_REFRESH with g),
    // EV_SHOW_SKIP_TIP (menus on again, gated scenes only), EV_PUZZLE_SKIPPED (Complete()),
    // EV_ISLAND_MAP_CLOSED (the rest of a completion held at the map gate), EV_LEVEL_ENTERED
    // (EV_LEVEL_SHOWN, then panel 0: own call, or through the queue as the desc's firstPanel says),
    // EV_TASK_PANEL_BUILD 0 (other values are the puzzle's), EV_UPDATE_BOAT and EV_LEAVE_LEVEL as the
    // hidden-object scenes.
    void OnEvent(int id, void* data, int value) override;
    // UnloadScene(), then the kit's Unload. Harmless on a scene never loaded.
    void Unload() override;

protected:
    // Before the completion list: the puzzle's own finale (state bits, last pictures, HUD panel).
    virtual void BeforeComplete() {}
    // Default: the desc's exit or exit rule.
    virtual int ChooseExit() const;

    // BeforeComplete(), then the desc's completion list (kCompletePuzzle when it names none: completed,
    // inactive, progress, stage complete, save-all). Ops after COMPLETE_MAP_GATE wait for the island
    // map to close (at once when it is not open). Once per visit: a doubled skip, or a skip after the
    // solve, finds the puzzle completing and does nothing.
    void Complete();
    // The shared cases, for a puzzle that takes the event in OnSceneEvent and still wants them.
    void LevelEntered();
    void Boat();
    void Leave();

private:
    void RunCompletion(size_t from);
    void MapClosed();
    void UpdateSkipGate();
    std::span<const eCompleteStep> Completion() const;

    bool m_skipGate;
    cTimer m_skipTimer;
    bool m_completing = false;
    // The completion stopped at the map gate of this visit and waits for the map to close.
    bool m_completionHeld = false;
};

// Two saved lists whose lengths must agree, and the line that reports a difference.
struct RecordLengthCheck {
    int first;
    int second;
    int line;
};

// A puzzle's saved entries in its record: entry i is element i of each of the N named lists. Read
// drops (and logs, with the module and line given) the entries beyond the shortest list and those that
// `decode` refuses, so a hostile record never reaches the puzzle.
template <class Entry, size_t N>
struct cRecordCodec {
    static_assert(N > 0, "at least one list");
    using Fields = std::array<int, N>;
    std::array<std::vector<int> cGameProgress::*, N> lists;
    // False refuses the entry (a value out of range).
    bool (*decode)(const Fields& fields, Entry& entry);
    Fields (*encode)(const Entry& entry);
    // The length comparisons, each reported at its own line; empty: one report at Read's line when
    // any list differs from the first.
    std::span<const RecordLengthCheck> lengthChecks{};

    std::vector<Entry> Read(const cGameProgress& record, const char* module, int line) const;
    // Overwrites the lists with the entries.
    void Write(cGameProgress& record, const std::vector<Entry>& entries) const;
};

// The codec of entries of one number from 0 to Limit - 1, kept in one list of the record.
template <int Limit>
bool DecodeNumberBelow(const std::array<int, 1>& fields, int& number) {
    if (fields[0] < 0 || fields[0] >= Limit) return false;
    number = fields[0];
    return true;
}
inline std::array<int, 1> EncodeNumber(const int& number) { return {number}; }
template <int Limit>
constexpr cRecordCodec<int, 1> NumberCodec(std::vector<int> cGameProgress::*list) {
    return {.lists = {list}, .decode = DecodeNumberBelow<Limit>, .encode = EncodeNumber};
}

template <class Entry, size_t N>
std::vector<Entry> cRecordCodec<Entry, N>::Read(const cGameProgress& record, const char* module, int line) const {
    auto size = [&](int list) -> size_t {
        return list >= 0 && static_cast<size_t>(list) < N ? (record.*lists[static_cast<size_t>(list)]).size() : 0;
    };
    size_t shortest = SIZE_MAX;
    for (size_t i = 0; i < N; ++i) shortest = std::min(shortest, (record.*lists[i]).size());
    if (lengthChecks.empty()) {
        for (size_t i = 1; i < N; ++i) {
            if ((record.*lists[i]).size() != (record.*lists[0]).size()) {
                LogErrorWithEvents(module, line);
                break;
            }
        }
    } else {
        for (const RecordLengthCheck& check : lengthChecks)
            if (size(check.first) != size(check.second)) LogErrorWithEvents(module, check.line);
    }
    std::vector<Entry> entries;
    entries.reserve(shortest);
    for (size_t k = 0; k < shortest; ++k) {
        Fields fields{};
        for (size_t i = 0; i < N; ++i) fields[i] = (record.*lists[i])[k];
        Entry entry{};
        if (!decode || !decode(fields, entry)) {
            LogErrorWithEvents(module, line);
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

template <class Entry, size_t N>
void cRecordCodec<Entry, N>::Write(cGameProgress& record, const std::vector<Entry>& entries) const {
    for (size_t i = 0; i < N; ++i) (record.*lists[i]).clear();
    if (!encode) return;
    for (const Entry& entry : entries) {
        const Fields fields = encode(entry);
        for (size_t i = 0; i < N; ++i) (record.*lists[i]).push_back(fields[i]);
    }
}
