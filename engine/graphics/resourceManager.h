#pragma once
// The owner of every device resource (textures, fonts, the shared D3DX sprite, the sprite render
// engine). Keeps them in creation order so that loss, reset and release reach all of them, and holds
// the device and the present parameters that the graphics object gives it.
#include <functional>
#include <list>

#include "platform/d3d9.h"

#include "engine/core/cSingleton.h"

class iDeviceResource;
class cTexture;
class cD3DXSprite;
class cFont;
class cSpriteRenderEngine;

// Instance() creates it empty; after DestroyInstance (which deletes every resource in list order) a
// later Instance() builds a new, empty manager. Late callers at shut-down ask HasInstance() first so
// that they do not bring back an empty one.
class resourceManager : public cSingleton<resourceManager> {
    friend class cSingleton<resourceManager>;

public:
    // Given by cDirect3D9Graphics::Init; the record stays the graphics object's, which changes it
    // before each reset.
    void Bind(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* presentParams);
    IDirect3DDevice9* GetDevice() const { return m_device; }
    D3DPRESENT_PARAMETERS* GetPresentParams() const { return m_presentParams; }

    // The device's answer, or E_FAIL without a device.
    HRESULT TestCooperativeLevel();
    // Resets the device with the kept present parameters; E_FAIL (and a log line) without a device.
    HRESULT Reset();

    // Broadcasts in list order.
    void OnLostDevice();
    void ReleaseAll();
    void OnResetDevice();

    // Deletes a listed resource; null or a pointer that is not listed changes nothing.
    void DestroyResource(iDeviceResource* resource);

    cTexture* CreateTexture();
    cD3DXSprite* CreateD3DXSprite();
    cFont* CreateFont();
    cSpriteRenderEngine* CreateSpriteRenderEngine();

    // Takes ownership of a resource made elsewhere (the factories use it); appended to the list.
    // A null entry is kept and skipped by every broadcast.
    iDeviceResource* AddResource(iDeviceResource* resource);

    int GetResourceCount() const { return static_cast<int>(m_resources.size()); }
    bool Owns(const iDeviceResource* resource) const;
    void ForEachTexture(const std::function<void(const cTexture&)>& visit) const;

private:
    resourceManager() = default;
    ~resourceManager();
    resourceManager(const resourceManager&) = delete;
    resourceManager& operator=(const resourceManager&) = delete;

    template <class T> T* Adopt(T* resource) {
        AddResource(resource);
        return resource;
    }

    std::list<iDeviceResource*> m_resources;
    IDirect3DDevice9* m_device = nullptr;
    D3DPRESENT_PARAMETERS* m_presentParams = nullptr;
};
