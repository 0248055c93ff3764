// The resource manager: ownership, broadcasts in creation order, destruction of single resources,
// the reset without a device and a fresh manager after destruction.
#include <string>
#include <vector>

#include "GraphicsTest.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/iDeviceResource.h"

using namespace gfxtest;

namespace {

class ResourceManagerTest : public GraphicsTest {};

// Without InitGraphics the manager has no device. Cooperative-level test and Reset both return
// E_FAIL, and one error is counted.
TEST_F(ResourceManagerTest, WithoutDeviceResetFailsAndReports) {
    resourceManager* manager = resourceManager::Instance();
    EXPECT_EQ(manager->GetDevice(), nullptr);
    EXPECT_EQ(manager->TestCooperativeLevel(), E_FAIL);
    EXPECT_EQ(manager->Reset(), E_FAIL);
    EXPECT_EQ(Errors("resourceManager", 36), 1);
}

TEST_F(ResourceManagerTest, DestroyResourceIgnoresNullUnknownAndDestroyed) {
    resourceManager* manager = resourceManager::Instance();
    cTexture* a = manager->CreateTexture();
    cTexture* b = manager->CreateTexture();
    ASSERT_EQ(manager->GetResourceCount(), 2);

    manager->DestroyResource(nullptr);
    cTexture outsider;
    // The stack texture was never added to the manager, so it is not destroyed and the count stays
    // 2.
    manager->DestroyResource(&outsider);
    EXPECT_EQ(manager->GetResourceCount(), 2);

    manager->DestroyResource(a);
    EXPECT_EQ(manager->GetResourceCount(), 1);
    EXPECT_FALSE(manager->Owns(a));
    manager->DestroyResource(a);  // already gone: the pointer is only compared
    EXPECT_EQ(manager->GetResourceCount(), 1);
    EXPECT_TRUE(manager->Owns(b));
}

TEST_F(ResourceManagerTest, FreshEmptyManagerAfterDestroy) {
    InitGraphics(false);
    resourceManager* manager = resourceManager::Instance();
    manager->CreateTexture();
    manager->CreateSpriteRenderEngine();
    EXPECT_NE(manager->GetDevice(), nullptr);
    // DestroyInstance frees the manager and every resource it owns.
    resourceManager::DestroyInstance();
    EXPECT_FALSE(resourceManager::HasInstance());

    // The next Instance builds a new, empty manager with no device or present parameters; it must
    // be bound again before use.
    resourceManager* fresh = resourceManager::Instance();
    EXPECT_EQ(fresh->GetResourceCount(), 0);
    EXPECT_EQ(fresh->GetDevice(), nullptr);
    EXPECT_EQ(fresh->GetPresentParams(), nullptr);
}

// Broadcasts reach every resource in creation order, and destruction deletes them in that order.
std::vector<std::string> g_calls;

// Records each call it receives into g_calls under its name, so tests can check both which calls
// were made and their order.
class Probe : public iDeviceResource {
public:
    explicit Probe(std::string name) : m_name(std::move(name)) {}
    ~Probe() override { g_calls.push_back(m_name + ".delete"); }
    void OnLostDevice() override { g_calls.push_back(m_name + ".lost"); }
    void Release() override { g_calls.push_back(m_name + ".release"); }
    void OnResetDevice() override { g_calls.push_back(m_name + ".reset"); }

private:
    std::string m_name;
};

TEST_F(ResourceManagerTest, BroadcastsInListOrderSkippingNulls) {
    resourceManager* manager = resourceManager::Instance();
    manager->OnLostDevice();  // empty: nothing happens
    manager->OnResetDevice();
    manager->ReleaseAll();

    g_calls.clear();
    manager->AddResource(new Probe("a"));
    // A null entry is accepted and skipped by every broadcast; no ".lost" or similar call appears
    // for it.
    manager->AddResource(nullptr);
    // AddResource returns the pointer it was given, here kept to destroy b alone later.
    iDeviceResource* b = manager->AddResource(new Probe("b"));
    manager->AddResource(new Probe("c"));
    manager->OnLostDevice();
    manager->ReleaseAll();
    manager->OnResetDevice();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.lost", "b.lost", "c.lost", "a.release", "b.release", "c.release",
                                                 "a.reset", "b.reset", "c.reset"}));
    g_calls.clear();
    // DestroyResource deletes only the named resource and sends it no other call.
    manager->DestroyResource(b);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.delete"}));
    g_calls.clear();
    resourceManager::DestroyInstance();
    // The remaining resources are deleted in creation order, with no lost or release calls first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.delete", "c.delete"}));
}

// Real resources take every broadcast quietly, with or without a device.
TEST_F(ResourceManagerTest, RealResourcesTakeBroadcasts) {
    InitGraphics(false);
    resourceManager* manager = resourceManager::Instance();
    manager->CreateTexture();
    manager->CreateSpriteRenderEngine()->Reserve(4);
    // A real texture, sprite engine and created font all take lost, reset and release in that
    // order without reporting errors.
    manager->CreateFont()->Create(1, 20, L"DejaVu Serif", false);
    manager->OnLostDevice();
    manager->OnResetDevice();
    manager->ReleaseAll();
    EXPECT_EQ(AllErrors(), 0);
}

}  // namespace
