#pragma once
// Direct access to a picture's texels: locks the whole of level 0 of an A8R8G8B8 texture for reading
// and writing, and commits the edit when it is unlocked or goes out of scope. Pictures that are edited
// in place (a drawing uncovered by a brush, a map rubbed in with coal) use it. A lock that fails leaves
// it empty; the caller reports the failure with its own line and skips the edit.
#include <cstdint>

#include "platform/d3d9.h"

class cTexture;

class cTexelLock {
public:
    // Byte offsets of the channels within a texel, as they lie in memory.
    static constexpr int BLUE = 0, GREEN = 1, RED = 2, ALPHA = 3;

    explicit cTexelLock(cTexture& texture);
    ~cTexelLock();
    cTexelLock(const cTexelLock&) = delete;
    cTexelLock& operator=(const cTexelLock&) = delete;

    // False when the texture is empty, not 4 bytes per texel, or the device refused the lock.
    bool IsLocked() const { return m_bits != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Pitch() const { return m_pitch; }

    // The four bytes of texel (x, y) (B, G, R, A); the caller keeps x and y within the size.
    uint8_t* Texel(int x, int y) const { return m_bits + static_cast<ptrdiff_t>(y) * m_pitch + x * 4; }

    // Commits the edit now; true when nothing was locked or the device took it. Later calls do nothing.
    bool Unlock();

private:
    IDirect3DTexture9* m_texture = nullptr;
    uint8_t* m_bits = nullptr;
    int m_pitch = 0;
    int m_width = 0;
    int m_height = 0;
};
