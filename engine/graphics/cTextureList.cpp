/*
 * Keeps one owner's textures by path and looks them up across every registered list. Each list
 * joins g_textureLists when built and leaves it when destroyed. Load creates textures through the
 * resource manager and Adopt files them, while ReleaseAll hands them back to the manager for
 * deletion. ForgetTexture strips a pointer from all lists at once.
 */
#include "engine/graphics/cTextureList.h"

#include "engine/core/cWalkSafeList.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cGUIManager.h"
#include "platform/crt.h"

cTextureList::cTextureList() { g_textureLists.PushBack(this); }

cTextureList::~cTextureList() { g_textureLists.Remove(this); }

bool cTextureList::Load(const wchar_t* path, int format) {
    if (!path) return false;
    // A failed load gives up its path, so Find misses it, and a second Load of the same failing
    // path adds another texture.
    if (Find(path) != &g_nullTexture) return true;
    // The texture is listed before it loads, so it stays in the list even when the picture cannot
    // be made.
    return Adopt(resourceManager::Instance()->CreateTexture())->Load(path, format, false);
}

cTexture* cTextureList::Adopt(cTexture* texture) {
    m_textures.push_back(texture);
    return texture;
}

cTexture* cTextureList::Find(const wchar_t* path) const {
    if (!path) return &g_nullTexture;
    for (cTexture* texture : m_textures) {
        const wchar_t* own = texture->GetPath();
        if (own && _wcsicmp(own, path) == 0) return texture;
    }
    return &g_nullTexture;
}

cTexture* cTextureList::FindFailed(const wchar_t* path) const {
    if (!path) return nullptr;
    for (cTexture* texture : m_textures) {
        const wchar_t* failed = texture->GetFailedPath();
        if (failed && _wcsicmp(failed, path) == 0) return texture;
    }
    return nullptr;
}

bool cTextureList::Reload(const wchar_t* path, const wchar_t* filePath, int format) {
    cTexture* texture = Find(path);
    if (texture == &g_nullTexture || !texture->GetD3DTexture()) return false;
    // Passing true keeps the texture findable under its path when filePath fails to load.
    return texture->Load(filePath, format, true);
}

void cTextureList::ReleaseAll() {
    // Take the entries first: each destroyed texture leaves every list by itself.
    std::list<cTexture*> textures;
    textures.swap(m_textures);
    // Dialogs and saved states built from these pictures outlive them: they keep the placeholder.
    if (cGUIManager* gui = cGUIManager::InstanceIfExists())
        gui->ForgetTextures(std::vector<const cTexture*>(textures.begin(), textures.end()));
    // After the resource manager is gone its textures are gone too (and have left this list); never
    // bring back an empty manager just to destroy nothing.
    if (!resourceManager::HasInstance()) return;
    resourceManager* manager = resourceManager::Instance();
    for (cTexture* texture : textures) manager->DestroyResource(texture);
}

int cTextureList::MemoryUse() const {
    int bytes = 0;
    for (cTexture* texture : m_textures) {
        const D3DSURFACE_DESC& desc = texture->GetLevelDesc(0);
        // Example: 256 x 128 in R5G6B5 counts 65536 bytes, and in A8R8G8B8 131072. A texture with
        // no device texture counts by its stored description.
        int texel = desc.Format == D3DFMT_R5G6B5 ? 2 : 4;
        bytes += static_cast<int>(desc.Width * desc.Height) * texel;
    }
    return bytes;
}

void cTextureList::ForgetTexture(const cTexture* texture) {
    g_textureLists.ForEach([texture](cTextureList* list) {
        // std::list::remove drops every copy of the pointer, so a texture adopted twice leaves the
        // list completely.
        list->m_textures.remove(const_cast<cTexture*>(texture));
    });
}

cTexture* FindTexture(const wchar_t* path) {
    cTexture* found = &g_nullTexture;
    if (!path) return found;
    g_textureLists.ForEach([&](cTextureList* list) {
        cTexture* texture = list->Find(path);
        // Returning true goes on to the next list; false stops the walk at the first list that
        // holds the path.
        if (texture == &g_nullTexture) return true;
        found = texture;
        return false;
    });
    return found;
}

cTexture* FindFailedTexture(const wchar_t* path) {
    cTexture* found = nullptr;
    g_textureLists.FindIf([&](const cTextureList* list) { return (found = list->FindFailed(path)) != nullptr; });
    return found;
}
