#pragma once
// A screen's or level's own set of textures by path. Every list joins g_textureLists for its life, so
// FindTexture reaches pictures held by any list. The list does not delete its textures when it dies:
// its owner calls ReleaseAll in its Unload.
#include <list>

#include "engine/core/cWalkSafeList.h"
#include "engine/graphics/cTexture.h"

class cTextureList {
public:
    cTextureList();
    ~cTextureList();
    cTextureList(const cTextureList&) = delete;
    cTextureList& operator=(const cTextureList&) = delete;

    // False only for a null path; a path already in this list loads nothing.
    bool Load(const wchar_t* path, int format);
    // Takes a texture of the resource manager into the list (cPictureBatch loads it); returns it.
    cTexture* Adopt(cTexture* texture);
    // The texture of this list with the path (case-insensitive), else g_nullTexture.
    cTexture* Find(const wchar_t* path) const;
    // The texture of this list whose load of the path (case-insensitive) failed, else null.
    cTexture* FindFailed(const wchar_t* path) const;
    // Loads another file into the texture known under path, keeping the path; only when that texture
    // holds a picture now.
    bool Reload(const wchar_t* path, const wchar_t* filePath, int format);
    // Destroys every texture of the list through the resource manager and empties the list; every
    // GUI component and saved state that showed one of them shows the placeholder texture instead.
    void ReleaseAll();
    // Bytes of level 0 of every texture: 2 per texel for R5G6B5, 4 for the rest.
    int MemoryUse() const;

    int GetCount() const { return static_cast<int>(m_textures.size()); }

    // A texture that is being deleted leaves every list, so no list ever points at a dead texture.
    static void ForgetTexture(const cTexture* texture);

private:
    std::list<cTexture*> m_textures;
};

// Every live texture list, in construction order.
extern cWalkSafeList<cTextureList*> g_textureLists;

// Asks every registered list in registration order; g_nullTexture when none holds the path.
cTexture* FindTexture(const wchar_t* path);
// The texture of a registered list whose load of the path failed (FindFailed), else null: what a
// component is built from when it is to carry the name of a picture that could not be loaded.
cTexture* FindFailedTexture(const wchar_t* path);
