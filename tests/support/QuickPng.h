#pragma once
// The tests' screenshots as PNG files, written for speed: a long script saves hundreds of frames,
// nearly all of them never opened, so they take the fastest compression and no row filters.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9.h"

namespace twtest {

// Writes ARGB pixels (row by row from the top) as an 8-bit RGBA PNG file; false when it could not.
bool WriteQuickPng(const std::string& path, const std::vector<uint32_t>& argb, int width, int height);
// The device's back buffer as it is now, written so.
bool SaveBackBufferQuickly(IDirect3DDevice9* device, const std::string& path);

}  // namespace twtest
