/*
 * Checks the two lifetimes cSingleton offers. A plain singleton is rebuilt by Instance after
 * DestroyInstance. A SINGLETON_FINAL one stays gone, with Instance returning null, until
 * DestroyForRestart clears that mark. Each destructor stores what Instance returns from inside it,
 * and g_built counts constructions, so the tests see both when an instance is built and what
 * callers reach while it is dying.
 */
#include <gtest/gtest.h>

#include "engine/core/cSingleton.h"

namespace {

int g_built = 0;
// Starts non-null, so a destructor that writes null can be told apart from one that never ran.
void* g_seenDuringDestruction = reinterpret_cast<void*>(1);

class cRebuildable : public cSingleton<cRebuildable> {
    // The base template needs this friendship to call the private constructor and destructor.
    friend class cSingleton<cRebuildable>;
    cRebuildable() { ++g_built; }
    ~cRebuildable() { g_seenDuringDestruction = Instance(); }
};

class cFinal : public cSingleton<cFinal, SINGLETON_FINAL> {
    friend class cSingleton<cFinal, SINGLETON_FINAL>;
    cFinal() { ++g_built; }
    ~cFinal() { g_seenDuringDestruction = Instance(); }
};

class cRestartable : public cSingleton<cRestartable, SINGLETON_FINAL> {
    friend class cSingleton<cRestartable, SINGLETON_FINAL>;
    cRestartable() { ++g_built; }
    ~cRestartable() { g_seenDuringDestruction = Instance(); }
};

}  // namespace

TEST(Singleton, RebuildableComesBackFreshAfterDestruction) {
    g_built = 0;
    EXPECT_FALSE(cRebuildable::HasInstance());
    cRebuildable* first = cRebuildable::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cRebuildable::Instance(), first);
    EXPECT_EQ(g_built, 1);
    cRebuildable::DestroyInstance();
    // Members unregistering from the dying object still reach it, not a new one.
    EXPECT_EQ(g_seenDuringDestruction, first);
    EXPECT_FALSE(cRebuildable::HasInstance());
    EXPECT_FALSE(cRebuildable::IsDestroyed());
    EXPECT_NE(cRebuildable::Instance(), nullptr);
    EXPECT_EQ(g_built, 2);
    cRebuildable::DestroyInstance();
}

// Inside the destructor of a final singleton Instance already returns null. Afterwards Instance
// and InstanceIfExists return null and build nothing, so g_built stays 1.
TEST(Singleton, FinalNeverComesBack) {
    g_built = 0;
    // Destroying what was never built marks nothing.
    cFinal::DestroyInstance();
    EXPECT_FALSE(cFinal::IsDestroyed());
    ASSERT_NE(cFinal::Instance(), nullptr);
    cFinal::DestroyInstance();
    EXPECT_TRUE(cFinal::IsDestroyed());
    EXPECT_EQ(g_seenDuringDestruction, nullptr);
    EXPECT_EQ(cFinal::Instance(), nullptr);
    EXPECT_EQ(cFinal::InstanceIfExists(), nullptr);
    EXPECT_EQ(g_built, 1);
    cFinal::DestroyInstance();
}

TEST(Singleton, FinalComesBackAfterADestroyForRestart) {
    g_built = 0;
    ASSERT_NE(cRestartable::Instance(), nullptr);
    // Reset so that the check below proves this destructor wrote null.
    g_seenDuringDestruction = reinterpret_cast<void*>(1);
    cRestartable::DestroyForRestart();
    // Inside its destructor it is already gone, as with DestroyInstance.
    EXPECT_EQ(g_seenDuringDestruction, nullptr);
    EXPECT_FALSE(cRestartable::IsDestroyed());
    EXPECT_FALSE(cRestartable::HasInstance());
    ASSERT_NE(cRestartable::Instance(), nullptr);
    EXPECT_EQ(g_built, 2);

    // It also lifts the mark of a plain DestroyInstance, which nothing else can.
    cRestartable::DestroyInstance();
    EXPECT_EQ(cRestartable::Instance(), nullptr);
    cRestartable::DestroyForRestart();
    EXPECT_FALSE(cRestartable::IsDestroyed());
    EXPECT_NE(cRestartable::Instance(), nullptr);
    EXPECT_EQ(g_built, 3);
    cRestartable::DestroyForRestart();
}
