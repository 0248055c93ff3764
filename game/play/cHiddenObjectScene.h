#pragma once
// The hidden-object scene of every chapter (levels and first hubs): Load, Activate, the find, the
// arrival and completion, hints, idling, the HUD tick, the way to the shipyard, leaving, the task
// panel and Unload, run from the scene's cSceneDesc. A chapter's scene class gives its table and
// overrides only the hooks where its own steps lie; a case it handles differently it takes in
// OnSceneEvent, which sees every event first, and it may still call the shared case from there.
#include <span>

#include "game/play/SceneDesc.h"
#include "game/play/cAuxCursorSide.h"
#include "game/play/cDescribedScene.h"
#include "game/play/cHiddenObjectCartridge.h"

class cGUIAnimator;
class cHiddenObject;
class iGUIComponent;

class cHiddenObjectScene : public cHiddenObjectCartridge, public cDescribedScene {
public:
    // The table must outlive the scene (chapter tables are constants).
    explicit cHiddenObjectScene(const cSceneDesc& desc);
    ~cHiddenObjectScene() override;

    // Archive whole, sounds, pictures, deselect; the base's scene-menu table (scene menu and close-ups
    // with their view points); the scene menu with bounds (-0.485, 1, 1, -1) and last-added-first
    // input (BuildBeforeScene() just before it); the rows, the close-ups; then BuildScene().
    void Load() override;
    // ResetMembers(), the aux cursor reset, then the desc's announce list (the selection step: with the
    // phase bit set and secondPhaseOnEntry, the own EV_LEVEL_REFRESH 0; else restore with LoadState and
    // hide and disable each GetFound(i), or with nothing left to find PickFirstSelection(); found bonus
    // spots hidden, a missing id logged and skipped; SetUpFromState()). A step that calls EndActivate()
    // is the last.
    void Activate() override;
    void Deactivate() override {}
    // The kit's effects, the aux cursor (when the desc has one), then UpdateScene().
    void Update() override;
    // The kit's effects and OnSceneEvent first; what they leave goes to the shared cases below (the
    // desc's object click, EV_OBJECT_ARRIVED, EV_HINT_REQUEST, EV_IDLE, EV_HUD_TICK, EV_UPDATE_BOAT,
    // EV_LEAVE_LEVEL, EV_LEVEL_ENTERED, EV_TASK_PANEL_BUILD, EV_ISLAND_MAP_CLOSED, EV_HUB_LAYERS,
    // EV_LEVEL_REFRESH → PickSecondSelection). A first hub's turn to hub mode on
    // EV_LEVEL_FADE_CLEARED is its own.
    void OnEvent(int id, void* data, int value) override;
    // UnloadScene(), the aux cursor hidden, the manager cleared, then the kit's Unload. Harmless on a
    // scene never loaded.
    void Unload() override;

protected:
    enum eFoundAt { AFTER_MARK, AFTER_PANEL, AFTER_POST, AFTER_SAVE };

    // ---- hooks (besides cDescribedScene's) ----
    // In Load before the scene menu and its rows: menus whose objects the rows refer to (a close-up
    // holding the main object of a part in the scene), built with the scene's manager.
    virtual void BuildBeforeScene() {}
    // A fresh selection on entry; default PickRandom(phase 0 count, its group, -1, -1, -1, true), or of
    // the listed phase when the scene has no counted one.
    virtual void PickFirstSelection();
    // The listed phase: LoadState, then with nothing to find PickRandom(count or 10, group, forced ids,
    // true); then own panel 20.
    virtual void PickSecondSelection();
    // The counted phase is over: sprogress |= phaseBit, own EV_LEVEL_REFRESH 1.
    virtual void OnPhaseOneDone();
    // The find's fixed points, for side tasks that check particular ids.
    virtual void OnFound(cHiddenObject* /*object*/, eFoundAt /*at*/) {}
    // The mode passed to OnHintEvent; default EV_HINT_ANY.
    virtual int HintMode() const;
    // The leave fade's finish event; default the desc's exit, or its exit rule.
    virtual int ChooseExit() const;
    // Whether EV_LEVEL_ENTERED asks for the first panel; default: something is to find and the phase
    // bit (if any) is clear.
    virtual bool WantsFirstPanel() const;
    // After EnterHubMode's layer step.
    virtual void OnHubMode(int /*value*/) {}

    // ---- shared cases (also callable from OnSceneEvent) ----
    // EV_OBJECT_CLICKED: the click guard, MarkFound, found picture, component hidden and disabled,
    // then the desc's find order.
    void Find(iGUIComponent* component, int value);
    // EV_OBJECT_ARRIVED: phase end or the completion list when the object is known and still in the
    // selection (a doubled arrival finds it cleared), at least four task rows are free
    // (CountHiddenTaskRows() > 3) and nothing is to find; EV_OBJECT_FOUND_DONE last.
    void Arrive(cGUIAnimator* flight);
    // The object of an arriving flight copy (its layer carries the found component's id); null for
    // no flight or an id the scene does not know.
    cHiddenObject* ArrivingObject(const cGUIAnimator* flight);
    // The object's arrival ends the selection: it is still selected (a doubled arrival finds the
    // selection cleared), no other find is flying (CountHiddenTaskRows() > 3) and nothing is to find.
    bool EndsSelection(const cHiddenObject* object) const;
    // EV_HINT_REQUEST: OnHintEvent(HintMode()) while the chapter has hints and objects are to find.
    void Hint(void* data, int value);
    void Idle();
    // EV_HUD_TICK: EV_OBJECTS_LEFT with CountToFind.
    void Tick();
    // EV_UPDATE_BOAT: fader to black with EV_ENTER_SHIPYARD, then EV_CLOCK_PAUSE.
    void Boat();
    // EV_LEAVE_LEVEL: to black with ChooseExit(), or for a scene that stays to clear with
    // EV_LEVEL_FADE_DONE; MENU_STAGE_COMPLETE disabled.
    void Leave();
    // EV_LEVEL_ENTERED: EV_LEVEL_SHOWN, then the first panel when WantsFirstPanel().
    void LevelEntered();
    // EV_LEVEL_ENTERED of a first hub: EV_LEVEL_SHOWN, then the second text once the hub is completed,
    // or the first text with its counter while the first phase runs; in the second phase the list is
    // up already, built by the refresh during Activate.
    void HubLevelEntered();
    void TaskPanel(int value);
    // EV_ISLAND_MAP_CLOSED: the completion ops after the map gate, once, when this visit's completion
    // is held there and the game is completed.
    void MapClosed();
    // EV_HUB_LAYERS: EV_CLICK_RATE_OFF; 0 hides and disables the desc's hide layers, 1 fades the
    // visible components above alpha 0.5 of its fade layers to 0 in 1 s; then OnHubMode(value).
    void EnterHubMode(int value);
    // Runs the completion ops (the desc's, or kCompleteChapters12) from index `from` to the map gate
    // or the end.
    void RunCompletion(size_t from);
    // From a step of Activate (a selection that cannot be made): the steps after it do not run.
    void EndActivate() { m_activateEnded = true; }

    cAuxCursorSide m_auxCursor;

    // The record's progress bits (sprogress).
    int Progress() const;
    // The phase bit is set in the record (two-phase scenes).
    bool InSecondPhase() const;
    // Hides and disables the component of every found object of the selection.
    void HideFound();
    // The record's selection back, its found objects hidden; false when nothing of it is left to
    // find, for the scene to draw a new one.
    bool ResumeSelection();

private:
    void RunAnnounce(eAnnounce step);
    void RestoreSelection();
    void HideFoundHints();
    // The panel variant after a find (-1: none) from the group of the object found last.
    int PanelAfterFind(const cHiddenObject* found) const;
    std::span<const eCompleteStep> Completion() const;

    bool m_loaded = false;
    // The completion stopped at the map gate of this visit and waits for the map to close.
    bool m_completionHeld = false;
    // This visit's completion has begun (held at the map gate or run).
    bool m_completionStarted = false;
    // Activate stops after the step that asked for it.
    bool m_activateEnded = false;
};
