/*
 * Tests of cartridge registration and of the global cartridge manager. They use a cartridge that
 * appends each call it gets to g_calls and may run a script from OnEvent, Update or Unload.
 * Registering calls Load, activation sets a flag that the dispatch and update walks read, and
 * SaveState/RestoreState keep flag snapshots under a key, given back oldest first. Most tests make
 * scripts delete, unregister or register cartridges in the middle of a walk. They then compare
 * g_calls with the exact order the walk must produce.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/iCartridge.h"

namespace {

// Shared call log. Lifecycle calls appear as name plus ".Load" and the like, events as name, ":"
// and the id, and destruction as ".~". The fixture's SetUp clears it.
std::vector<std::string> g_calls;

// A cartridge that writes down every call it gets and runs an optional script on events and updates.
class cScriptCartridge : public iCartridge {
public:
    explicit cScriptCartridge(std::string name) : m_name(std::move(name)) {}
    // Logging from the destructor shows where in a walk a deletion happens.
    ~cScriptCartridge() override { g_calls.push_back(m_name + ".~"); }

    void Load() override { g_calls.push_back(m_name + ".Load"); }
    void Activate() override { g_calls.push_back(m_name + ".Activate"); }
    void Deactivate() override { g_calls.push_back(m_name + ".Deactivate"); }
    void Unload() override {
        g_calls.push_back(m_name + ".Unload");
        if (onUnload) onUnload();
    }
    void Update() override {
        g_calls.push_back(m_name + ".Update");
        if (onUpdate) onUpdate();
    }
    void OnEvent(int id, void*, int) override {
        g_calls.push_back(m_name + ":" + std::to_string(id));
        if (onEvent) onEvent(id);
    }

    // Each script runs after its call is logged, so anything the script causes appears after that
    // entry in g_calls.
    std::function<void(int)> onEvent;
    std::function<void()> onUpdate;
    std::function<void()> onUnload;

private:
    std::string m_name;
};

class Cartridge : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        g_calls.clear();
    }
    // Builds, registers and activates a heap cartridge; the test deletes it when it likes.
    cScriptCartridge* Make(const std::string& name, int id, bool active = true) {
        auto* c = new cScriptCartridge(name);
        c->Register(id);
        if (active) g_cartridgeManager.ActivateCartridge(id);
        return c;
    }
    std::vector<std::string> Dispatch(int id) {
        // The log is cleared first, so the result holds only this dispatch.
        g_calls.clear();
        g_cartridgeManager.DispatchEvent(id, nullptr, -1);
        return g_calls;
    }
    using Calls = std::vector<std::string>;
};

}  // namespace

TEST_F(Cartridge, RegistrationRules) {
    cScriptCartridge c("C");
    // Ids of zero and below are refused without a Load, and GetId stays -1.
    c.Register(0);
    c.Register(-3);
    EXPECT_EQ(c.GetId(), -1);
    EXPECT_FALSE(g_cartridgeManager.IsRegistered(&c));
    EXPECT_TRUE(g_calls.empty());
    c.Register(5);
    // Registering the same object twice under 5 calls Load each time but keeps a single entry.
    c.Register(5);
    EXPECT_EQ(g_cartridgeManager.GetCount(), 1u);
    EXPECT_EQ(g_calls, (Calls{"C.Load", "C.Load"}));
    EXPECT_EQ(g_cartridgeManager.FindCartridge(5), &c);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(6), nullptr);
}

TEST_F(Cartridge, ActivationAlwaysCallsThrough) {
    cScriptCartridge c("C");
    c.Register(5);
    g_calls.clear();
    // Activate and Deactivate reach the cartridge on every call, even when the flag already has
    // that value. Id 99 matches nothing and logs no call.
    g_cartridgeManager.ActivateCartridge(5);
    g_cartridgeManager.ActivateCartridge(5);
    EXPECT_TRUE(c.IsActive());
    g_cartridgeManager.DeactivateCartridge(5);
    g_cartridgeManager.DeactivateCartridge(5);
    EXPECT_FALSE(c.IsActive());
    g_cartridgeManager.ActivateCartridge(99);
    g_cartridgeManager.DeactivateCartridge(99);
    EXPECT_EQ(g_calls, (Calls{"C.Activate", "C.Activate", "C.Deactivate", "C.Deactivate"}));
}

TEST_F(Cartridge, SameIdTwiceActsOnTheFirstRegistered) {
    cScriptCartridge first("F"), second("S");
    first.Register(7);
    // With two cartridges under id 7, both lookup and activation act on the one registered first.
    second.Register(7);
    EXPECT_EQ(g_cartridgeManager.FindCartridge(7), &first);
    g_cartridgeManager.ActivateCartridge(7);
    EXPECT_TRUE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
}

TEST_F(Cartridge, UnregisterUnloadsButDeletionDoesNot) {
    cScriptCartridge* a = Make("A", 1);
    cScriptCartridge* b = Make("B", 2);
    g_calls.clear();
    // Unregister calls Unload and removes the cartridge but keeps its flag and id.
    a->Unregister();
    EXPECT_EQ(g_calls, (Calls{"A.Unload"}));
    EXPECT_FALSE(g_cartridgeManager.IsRegistered(a));
    EXPECT_TRUE(a->IsActive());  // flag and id stay
    EXPECT_EQ(a->GetId(), 1);
    g_calls.clear();
    // Deleting a registered cartridge removes it from the manager without an Unload, since b's log
    // holds only its destructor.
    delete b;
    EXPECT_EQ(g_calls, (Calls{"B.~"}));
    EXPECT_EQ(g_cartridgeManager.GetCount(), 0u);
    delete a;
}

TEST_F(Cartridge, ReRegistrationMovesToTheEnd) {
    cScriptCartridge a("A"), b("B");
    a.Register(1);
    b.Register(2);
    a.SetActive(true);
    b.SetActive(true);
    a.Unregister();
    // Registering again appends at the end, so the walk now reaches B before A.
    a.Register(1);
    EXPECT_EQ(Dispatch(3), (Calls{"B:3", "A:3"}));
}

TEST_F(Cartridge, SnapshotsRestoreFlagsOldestFirst) {
    g_cartridgeManager.SaveState(1);  // empty registry: nothing saved
    EXPECT_EQ(g_cartridgeManager.GetSnapshotCount(), 0u);
    cScriptCartridge a("A"), b("B"), c("C");
    a.Register(1);
    b.Register(2);
    c.Register(3);
    // Restoring a key that has no snapshot changes nothing.
    g_cartridgeManager.RestoreState(1);
    a.SetActive(true);
    g_cartridgeManager.SaveState(9);  // A on, B and C off
    a.SetActive(false);
    b.SetActive(true);
    g_cartridgeManager.SaveState(9);  // B on
    c.SetActive(true);
    g_calls.clear();

    // Trace: the first restore of key 9 gives back the older snapshot (A on) and only sets flags.
    // The second gives back the newer one (B on) and uses up the last snapshot, so the third
    // restore leaves B as it is.
    g_cartridgeManager.RestoreState(9);
    EXPECT_TRUE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(g_calls.empty());  // flags only, no Activate or Deactivate

    g_cartridgeManager.RestoreState(9);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(g_cartridgeManager.GetSnapshotCount(), 0u);
    g_cartridgeManager.RestoreState(9);
    EXPECT_TRUE(b.IsActive());
}

TEST_F(Cartridge, DiscardDropsEverySnapshotOfTheKeyAndNoOther) {
    cScriptCartridge a("A");
    a.Register(1);
    a.SetActive(true);
    g_cartridgeManager.SaveState(5);  // A on: stale by the time of the restore
    g_cartridgeManager.SaveState(5);
    g_cartridgeManager.SaveState(6);
    // DiscardState(5) drops both snapshots saved under 5 and keeps the one under 6. Restoring 5
    // afterwards therefore does nothing, and restoring 6 turns A back on.
    g_cartridgeManager.DiscardState(5);
    EXPECT_EQ(g_cartridgeManager.GetSnapshotCount(), 1u);
    a.SetActive(false);
    g_cartridgeManager.RestoreState(5);
    EXPECT_FALSE(a.IsActive());
    g_cartridgeManager.RestoreState(6);
    EXPECT_TRUE(a.IsActive());
}

TEST_F(Cartridge, RestoreSkipsGoneIdsAndLeavesNewcomers) {
    auto a = std::make_unique<cScriptCartridge>("A");
    cScriptCartridge b("B");
    a->Register(1);
    b.Register(2);
    a->SetActive(true);
    g_cartridgeManager.SaveState(4);
    a.reset();
    cScriptCartridge late("L");
    late.Register(3);
    late.SetActive(true);
    b.SetActive(true);
    // A was destroyed after the save, so the restore skips its id. It turns B off as saved and
    // leaves L on, because L was registered after the save.
    g_cartridgeManager.RestoreState(4);
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(late.IsActive());
}

TEST_F(Cartridge, WalksReadTheFlagWhenTheyReachACartridge) {
    cScriptCartridge* a = Make("A", 1);
    cScriptCartridge* b = Make("B", 2);
    cScriptCartridge* c = Make("C", 3, false);
    a->onEvent = [&](int) {
        b->SetActive(false);
        c->SetActive(true);
    };
    // The walk checks each flag when it reaches a cartridge. B, switched off by A's script, is
    // skipped, and C, switched on by it, hears the event.
    EXPECT_EQ(Dispatch(8), (Calls{"A:8", "C:8"}));
    delete a;
    delete b;
    delete c;
}

TEST_F(Cartridge, DispatchSurvivesDeletingTheCurrentCartridge) {
    cScriptCartridge* a = Make("A", 1);
    cScriptCartridge* b = Make("B", 2);
    cScriptCartridge* c = Make("C", 3);
    b->onEvent = [b](int) { delete b; };
    // B deletes itself inside its own OnEvent. The walk still goes on to C, and the next dispatch
    // no longer reaches B.
    EXPECT_EQ(Dispatch(8), (Calls{"A:8", "B:8", "B.~", "C:8"}));
    EXPECT_EQ(g_cartridgeManager.GetCount(), 2u);
    EXPECT_EQ(Dispatch(9), (Calls{"A:9", "C:9"}));
    delete a;
    delete c;
}

TEST_F(Cartridge, DispatchSurvivesDeletingAndUnregisteringLaterCartridges) {
    cScriptCartridge* a = Make("A", 1);
    cScriptCartridge* b = Make("B", 2);
    cScriptCartridge* c = Make("C", 3);
    cScriptCartridge* d = Make("D", 4);
    a->onEvent = [&](int) {
        delete b;
        b = nullptr;
        c->Unregister();
    };
    // A deletes B and unregisters C before the walk reaches them. Neither hears event 8 and the
    // walk carries on to D, while c is still deleted at the end.
    EXPECT_EQ(Dispatch(8), (Calls{"A:8", "B.~", "C.Unload", "D:8"}));
    delete a;
    delete c;
    delete d;
}

// The main menu's way: while handling an event it creates, registers and activates a chapter
// cartridge, which hears the same event later in the same dispatch.
TEST_F(Cartridge, CartridgesRegisteredDuringAWalkAreReached) {
    cScriptCartridge* menu = Make("M", 1);
    cScriptCartridge* chapter = nullptr;
    menu->onEvent = [&](int id) {
        // Make registers and activates during the walk, so the chapter hears event 8 in this same
        // dispatch. The null check keeps a later event 8 from making a second chapter.
        if (id == 8 && !chapter) chapter = Make("Ch", 104067);
    };
    EXPECT_EQ(Dispatch(8), (Calls{"M:8", "Ch.Load", "Ch.Activate", "Ch:8"}));
    delete chapter;
    delete menu;
}

// An inner dispatch (a nested post) deletes the cartridge the outer walk stands on and the one after
// it; the outer walk goes on with the next remaining cartridge. Run under the sanitizer build.
TEST_F(Cartridge, NestedDispatchDeletesWhatTheOuterWalkStandsOn) {
    cScriptCartridge* a = Make("A", 1);
    cScriptCartridge* b = Make("B", 2);
    cScriptCartridge* c = Make("C", 3);
    cScriptCartridge* d = Make("D", 4);
    a->onEvent = [&](int id) {
        if (id == 1) g_cartridgeManager.DispatchEvent(2, nullptr, -1);
    };
    b->onEvent = [&](int id) {
        if (id == 2) {
            delete a;
            a = nullptr;
            delete c;
            c = nullptr;
        }
    };
    // Trace: the outer walk for 1 stands at A when A's script dispatches 2. In that inner walk B
    // deletes A and C, then D hears 2. Back in the outer walk A and C are gone, so it goes on with
    // B and then D.
    EXPECT_EQ(Dispatch(1), (Calls{"A:1", "A:2", "B:2", "A.~", "C.~", "D:2", "B:1", "D:1"}));
    EXPECT_EQ(g_cartridgeManager.GetCount(), 2u);
    delete b;
    delete d;
    EXPECT_EQ(g_cartridgeManager.GetCount(), 0u);
}

TEST_F(Cartridge, UpdateWalkSurvivesTheSameChanges) {
    cScriptCartridge* a = Make("A", 1);
    cScriptCartridge* b = Make("B", 2);
    cScriptCartridge* c = Make("C", 3, false);
    cScriptCartridge* added = nullptr;
    a->onUpdate = [&] {
        added = Make("N", 5);
        cScriptCartridge* self = a;
        a = nullptr;
        delete self;  // last: the script itself lives in the cartridge
    };
    b->onUpdate = [&] { c->SetActive(true); };
    g_calls.clear();
    g_cartridgeManager.UpdateActive();
    // Trace: A's update makes N (Load, Activate) and then deletes A. B's update turns C on, so C
    // is updated. N, appended during the walk, is updated last.
    EXPECT_EQ(g_calls, (Calls{"A.Update", "N.Load", "N.Activate", "A.~", "B.Update", "C.Update", "N.Update"}));
    delete b;
    delete c;
    delete added;
}

TEST_F(Cartridge, ManagerDestructionLeavesCartridgesAlone) {
    auto manager = std::make_unique<cCartridgeManager>();
    cScriptCartridge c("C");
    manager->AddCartridge(&c);
    // A manager of its own keeps a single entry for the same cartridge added twice.
    manager->AddCartridge(&c);
    EXPECT_EQ(manager->GetCount(), 1u);
    manager->SaveState(3);
    // Destroying a manager that still holds a cartridge and a snapshot calls nothing on the
    // cartridge.
    manager.reset();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Cartridge, ClearUnloadsEveryCartridgeInOrderAndForgetsTheSavedStates) {
    cScriptCartridge* a = Make("A", 1);
    cScriptCartridge* b = Make("B", 2, false);
    cScriptCartridge* c = Make("C", 3);
    g_cartridgeManager.SaveState(7);
    // An Unload may delete a cartridge that has not been reached yet.
    b->onUnload = [&] {
        delete c;
        c = nullptr;
    };
    g_calls.clear();
    // Clear calls Unload in registration order, including B even though it is inactive. C is
    // deleted by B's Unload before it is reached, so it gets no Unload.
    g_cartridgeManager.Clear();
    EXPECT_EQ(g_calls, (Calls{"A.Unload", "B.Unload", "C.~"}));
    EXPECT_EQ(g_cartridgeManager.GetCount(), 0u);
    EXPECT_EQ(g_cartridgeManager.GetSnapshotCount(), 0u);
    // Clear also turns the flag off, and leaves no cartridges and no snapshots.
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(Dispatch(5).empty());
    // Registered again, a cartridge starts inactive.
    a->Register(1);
    // A re-registered after Clear starts inactive, so it hears nothing.
    EXPECT_EQ(Dispatch(5), Calls{});
    delete a;
    delete b;
}
