#include "engine/graphics/resourceManager.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/cD3DXSprite.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "platform/d3d9_report.h"

namespace {
// The layer drew one of our textures plain white (it could not have its texels on the device):
// the picture is named once a run, as a damaged file is.
void NameWhitePicture(IDirect3DTexture9* texture) {
    const wchar_t* name = nullptr;
    if (resourceManager* manager = resourceManager::InstanceIfExists())
        manager->ForEachTexture([&](const cTexture& t) {
            if (t.GetD3DTexture() == texture && t.GetPath()) name = t.GetPath();
        });
    g_logger.LogStringOnce(L"Picture drawn white", name ? name : L"(a texture of no picture)");
}
}  // namespace

resourceManager::~resourceManager() {
    if (m_device) platform::SetWhiteDrawHook(nullptr);
    // Deleting one resource may not touch another through the list (a font does not delete the shared
    // sprite), so a plain walk in creation order is safe. Take the list first: a destructor that asks
    // DestroyResource for itself then finds nothing to do.
    std::list<iDeviceResource*> resources;
    resources.swap(m_resources);
    for (iDeviceResource* resource : resources) delete resource;
}

void resourceManager::Bind(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* presentParams) {
    m_device = device;
    m_presentParams = presentParams;
    platform::SetWhiteDrawHook(device ? &NameWhitePicture : nullptr);
}

HRESULT resourceManager::TestCooperativeLevel() {
    if (!m_device) return E_FAIL;
    return m_device->TestCooperativeLevel();
}

HRESULT resourceManager::Reset() {
    if (!m_device) {
        LogError("resourceManager", 36);
        return E_FAIL;
    }
    return m_device->Reset(m_presentParams);
}

void resourceManager::OnLostDevice() {
    for (iDeviceResource* resource : m_resources)
        if (resource) resource->OnLostDevice();
}

void resourceManager::ReleaseAll() {
    for (iDeviceResource* resource : m_resources)
        if (resource) resource->Release();
}

void resourceManager::OnResetDevice() {
    for (iDeviceResource* resource : m_resources)
        if (resource) resource->OnResetDevice();
}

void resourceManager::DestroyResource(iDeviceResource* resource) {
    if (!resource) return;
    for (auto it = m_resources.begin(); it != m_resources.end(); ++it) {
        if (*it == resource) {
            // Unlink first, so the destructor never sees itself listed.
            m_resources.erase(it);
            delete resource;
            return;
        }
    }
}

void resourceManager::ForEachTexture(const std::function<void(const cTexture&)>& visit) const {
    for (const iDeviceResource* resource : m_resources)
        if (const cTexture* texture = dynamic_cast<const cTexture*>(resource)) visit(*texture);
}

bool resourceManager::Owns(const iDeviceResource* resource) const {
    if (!resource) return false;
    for (const iDeviceResource* listed : m_resources)
        if (listed == resource) return true;
    return false;
}

iDeviceResource* resourceManager::AddResource(iDeviceResource* resource) {
    m_resources.push_back(resource);
    return resource;
}

cTexture* resourceManager::CreateTexture() { return Adopt(new cTexture()); }

cD3DXSprite* resourceManager::CreateD3DXSprite() { return Adopt(new cD3DXSprite()); }

cFont* resourceManager::CreateFont() { return Adopt(new cFont()); }

cSpriteRenderEngine* resourceManager::CreateSpriteRenderEngine() { return Adopt(new cSpriteRenderEngine()); }
