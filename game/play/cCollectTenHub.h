#pragma once
// A second hub with a collection beside its exits (chapters 4 and 5): ten pictures lie in the scene;
// each click collects one, every fifth earns a bonus hint, and the collected ids are kept in the
// record's activeItems. The tenth sets bit 0 of the record's sprogress (the chapter cartridge reads it
// to switch click-rate detection off on entry).
#include "game/play/cHubScene.h"
#include "game/play/cSoundChain.h"

class iGUIComponent;

struct CollectTenDesc {
    int clickEvent;                  // E: a collectable was clicked; E + 1 and E + 2 are its follow-ups
    int first = 100;                 // collectables first .. first + total - 1
    int total = 10;
    int groupSize = 5;               // every groupSize-th collection earns a bonus hint
    int layer = 10;                  // the collectables' layer, hidden when the task is done
    IdList sparks{};                 // spark emitters used in turn (50, 51, 52)
    int sound = -1;                  // played on each collection
    menutables::Rect spawnArea{0.0f, 0.0f, 0.0f, 0.0f};
    int doneBit = 1;                 // sprogress bit of "all collected"
    const SoundChainDesc* ambient = nullptr;  // optional random-interval ambience
};

class cCollectTenHub : public cHubScene {
public:
    cCollectTenHub(const cSceneDesc& desc, std::span<const ExitRow> exits, const CollectTenDesc& collect,
                   int tickEvent = 0);

    // Collectables counted off from the record: only distinct ids in the range count; any other id
    // is logged and skipped.
    int CountLeft() const { return m_left; }

protected:
    // Restores the collection after the rows are built; the hub's own BuildScene follows.
    void BuildScene() override;
    // Spark slot back to the first; the done state hides the collectables' layer (panel 0, else 1).
    void ResetMembers() override;
    // The collection's events (E, E + 1, E + 2), then the hub's own OnCollectEvent.
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    // Decor that changes every frame (light rays); default nothing.
    virtual void UpdateDecor() {}
    virtual bool OnCollectEvent(int /*id*/, void* /*data*/, int /*value*/) { return false; }

    // One collection: the spark slot cycles, the picture goes, EV_BONUS_HINT_FOUND (layer -6, value
    // 100) on every groupSize-th, activeItems rewritten, EV_CLICK_RATE_RESET posted.
    void Collect(iGUIComponent* component);

    const CollectTenDesc& m_collect;
    int m_left = 0;
    int m_sparkSlot = 0;
    cSoundChain m_ambient;
};
