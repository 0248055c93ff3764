#pragma once
// A second hub with a collection beside its exits (chapters 4 and 5): ten pictures lie in the scene;
// each click collects one, every fifth earns a bonus hint, and the collected ids are kept in the
// record's activeItems. The tenth sets the done bit of the record's sprogress (the chapter cartridge
// reads it to switch click-rate detection off on entry).
#include "game/play/cHubScene.h"
#include "game/play/cSoundChain.h"

class iGUIComponent;

struct CollectTenDesc {
    int clickEvent;                  // E: a collectable was clicked; E + 1 and E + 2 are its follow-ups
    int first = 100;                 // collectables first .. first + total - 1
    int total = 10;
    int groupSize = 5;               // every groupSize-th collection earns a bonus hint
    int layer = 10;                  // the collectables' layer, disabled when the task is done
    IdList sparks{};                 // spark emitters used in turn (50, 51, 52)
    int sound = -1;                  // played on each collection that earns no hint
    menutables::Point sparkArea{25.0f, 35.0f};  // the spark's spawn area in pixels
    float sparkLift = 2.0f;          // pixels above the collectable's centre
    int doneBit = 1;                 // sprogress bit of "all collected"
    const SoundChainDesc* ambient = nullptr;  // optional random-interval ambience, started by Activate
    // Where a saved id outside the collection is reported.
    const char* logModule = "cCollectTenHub";
    int badIdLine = 590;
};

// The task box of a collection hub: the open task with the counter, the done task in the second
// text's place.
constexpr TaskBox kCollectTenBox{.textSize = {0.27f, 0.7f},
                                 .textPosition = {-0.765f, 0.3f},
                                 .secondTextSize = {0.27f, 0.7f},
                                 .secondTextPosition = {-0.761f, 0.09f},
                                 .counterY = -0.235f};

class cCollectTenHub : public cHubScene {
public:
    // The desc must outlive the scene (chapter tables are constants). The hub's task key gives the
    // open task (number 0) and the done task (number 1); its box the counter's place.
    cCollectTenHub(const cSceneDesc& desc, std::span<const ExitRow> exits, const CollectTenDesc& collect,
                   int tickEvent = 0);

    // Collectables not yet collected: the total less the distinct ids of the range in the record.
    int CountLeft() const { return m_left; }
    bool IsDone() const;

protected:
    // Restores the collection after the rows are built (a saved id outside the range, or one seen
    // before, is logged and skipped) and sets up the ambience; a hub's own BuildScene calls it first.
    void BuildScene() override;
    // Spark slot back to the first; the done state disables and hides the collectables' layer; the
    // ambience starts.
    void ResetMembers() override;
    // 0 when the task is done, else 1.
    int PanelValue() const override;
    // The collection's events (E, E + 1, E + 2), then the hub's own OnCollectEvent, then
    // EV_LEVEL_ENTERED (EV_LEVEL_SHOWN, own panel 30 when done, else 10) and EV_TASK_PANEL_BUILD
    // (10 text and counter, 11 the counter or the done text, 30 the done text; others nothing).
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    // Decor that changes every frame (light rays); default nothing.
    virtual void UpdateDecor() {}
    virtual bool OnCollectEvent(int /*id*/, void* /*data*/, int /*value*/) { return false; }

    // One collection: the spark slot cycles (its id becomes the collectable's tag), E + 1 posted, the
    // collectable disabled, the count and the done bit, own panel 11, then the spark and sound or, on
    // every groupSize-th, EV_BONUS_HINT_FOUND (layer -game, value 100); activeItems rewritten,
    // EV_CLICK_RATE_RESET posted. A component that is not a collectable still to collect does nothing.
    void Collect(iGUIComponent* component, int value);
    void TaskPanel(int value);

    const CollectTenDesc& m_collect;
    int m_left = 0;
    int m_sparkSlot = 0;  // index into the spark list of the slot used last
    cSoundChain m_ambient;

private:
    bool IsCollectable(int id) const { return id >= m_collect.first && id < m_collect.first + m_collect.total; }
    void Spark(iGUIComponent* component);
    void SaveCollected();
};
