#pragma once
// One picture on the device: a managed-pool texture loaded from the current archive (by file name)
// or from the disk, with one mip level and no colour key. Textures are made by the resource manager
// and owned by it; texture lists (cTextureList.h) keep them by path.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"

#include "engine/graphics/iDeviceResource.h"

class cTexture : public iDeviceResource {
public:
    // Pixel formats the game passes as plain numbers.
    static constexpr int FORMAT_A8R8G8B8 = 21;
    static constexpr int FORMAT_R5G6B5 = 23;

    cTexture();
    ~cTexture() override;
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    // The managed pool survives a reset: nothing to do on loss or reset.
    void OnLostDevice() override {}
    void Release() override;
    void OnResetDevice() override {}

    // Loads the picture; a null path changes nothing. Always true: a picture that cannot be loaded
    // leaves the texture empty (and without path unless keepPath).
    bool Load(const wchar_t* path, int format, bool keepPath);

    // Load in two halves, for loading many pictures at once (cPictureBatch): BeginLoad, on the
    // device's thread, takes the path and reads the picture's bytes from the current archive; true
    // when they are to be decoded (anywhere) and handed to EndLoad, back on the device's thread, which
    // makes the texture or reports the picture (path, in archive) unreadable, or damaged when it is
    // drawn only in part (cut short). Without a current archive BeginLoad loads
    // the picture from the disk itself and returns false, as it does for a picture that is missing.
    bool BeginLoad(const wchar_t* path, int format, bool keepPath, std::vector<uint8_t>& bytes,
                   std::wstring& archive);
    void EndLoad(platform::PreparedPicture& picture, const wchar_t* archive, const wchar_t* path, bool keepPath);

    const wchar_t* GetPath() const { return m_path; }
    // The picture this texture was last asked for and could not make, after it gave up the path: the
    // path, and the name the checks of pictures drawn white give it ("<path> (not loaded)", kept for
    // the process). Null while it holds a picture or was never asked for one.
    const wchar_t* GetFailedPath() const { return m_failedPath.empty() ? nullptr : m_failedPath.c_str(); }
    const wchar_t* GetFailedName() const { return m_failedName; }
    IDirect3DTexture9* GetD3DTexture() const { return m_texture; }
    int GetFormat() const { return m_format; }

    // Reads the description of that level when a texture exists; returns the stored one either way.
    const D3DSURFACE_DESC& GetLevelDesc(UINT level);
    // Width and height of level 0 in pixels (the stored description when there is no texture).
    D3DXVECTOR2 GetPixelSize(D3DXVECTOR2* out = nullptr);
    // World size at one texel per back-buffer pixel; 0.1 x 0.1 for g_nullTexture.
    D3DXVECTOR2 GetSize(D3DXVECTOR2* out = nullptr);

    // Counts every Direct3D texture given up by any cTexture. The sprite engine's state cache compares
    // it, so a texture released (or reloaded) between two frames is never taken for the one it caches.
    static unsigned GetReleaseCount() { return s_releaseCount; }

private:
    void FreePath();
    // No texture was made: unless the path is to be kept, it is given up, and the picture is
    // remembered as the one that failed.
    void GiveUpPathUnlessKept(bool keepPath);
    void ReleaseTexture();

    static unsigned s_releaseCount;

    IDirect3DTexture9* m_texture = nullptr;
    wchar_t* m_path = nullptr;
    std::wstring m_failedPath;
    const wchar_t* m_failedName = nullptr;
    int m_format = 0;
    D3DSURFACE_DESC m_levelDesc{};
    // What BeginLoad found damaged in the picture's bytes (platform::PictureDamage), for EndLoad to
    // name once the texture is made.
    const char* m_damage = "";
};

// The shared placeholder: never holds a picture or a path; every failed lookup yields it.
extern cTexture g_nullTexture;

// Lists and FindTexture come with the texture.
#include "engine/graphics/cTextureList.h"
