#pragma once
// Test seams of the Direct3D layer. Used by tests only, never by the game's own code.
#include <cstdint>
#include <string>
#include <vector>
#include "platform/d3dx9.h"

namespace platform::d3dtest {

// ---------------------------------------------------------------------------------------------
// Recording: every call the caller makes on a device, a D3DX sprite or a D3DX font, as data.
// The layer's own work inside D3DX (the sprite's state save and restore, glyph quads) is recorded
// only as the D3DX call that caused it, so a recording shows exactly what the caller asked for.

enum class CallKind {
    BeginScene,
    EndScene,
    Present,
    Clear,             // a = flags, b = rect count, value = colour
    SetViewport,       // viewport
    SetTransform,      // a = state, matrix
    SetRenderState,    // a = state, value
    SetSamplerState,   // a = sampler, b = type, value
    SetTextureStageState,  // a = stage, b = type, value
    SetTexture,        // a = stage, object
    SetFVF,            // value
    SetStreamSource,   // a = stream, b = stride, value = offset, object
    DrawPrimitive,     // a = primitive type, b = primitive count, value = start vertex, vertices
    Reset,
    SpriteBegin,       // value = flags, object = sprite
    SpriteDraw,        // object = texture, value = colour, matrix = sprite transform, rect = source
    SpriteSetTransform,  // matrix
    SpriteEnd,
    FontDrawText,      // text, rect = rectangle given, value = colour, a = format, b = returned height,
                       // object = sprite, resultRect = the rectangle after the call
};

// A vertex as the caller gave it (XYZ | DIFFUSE | TEX1 read from the stream through the FVF).
struct RecordedVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

struct RecordedCall {
    RecordedCall() = default;
    RecordedCall(CallKind k) : kind(k) {}
    CallKind kind = CallKind::BeginScene;
    DWORD a = 0;
    DWORD b = 0;
    DWORD value = 0;
    const void* object = nullptr;
    D3DMATRIX matrix{};
    D3DVIEWPORT9 viewport{};
    RECT rect{};
    RECT resultRect{};
    std::wstring text;
    std::vector<RecordedVertex> vertices;
};

// Starts recording into a fresh list (all devices). Drawing still happens.
void StartRecording();
// Stops recording and hands over what was recorded.
std::vector<RecordedCall> StopRecording();
bool IsRecording();

// Everything a device does except the pixels: draws, clears and presents still check, record and
// answer as always but change no pixel of the back buffer. A long scripted test that looks at a few
// frames draws only those (most of its time would go to the software rasterizer).
void SkipPixels(bool skip);

// The software renderer draws a picture shown 1:1 into the back buffer texture and copies it over
// when the window's pixels have another format than the pictures' (headless, they do); this has it
// draw straight into the window instead, as other renderers do. Read whenever the device picks its
// target: at creation, reset and each Present. ResetProcessState turns it off again.
void DrawIntoWindowOnSoftware(bool draw);
// On by default: the software renderer's turned pictures are drawn by the layer. Off, SDL draws
// them (the pixels are the same; tests compare the two). ResetProcessState turns it on again.
void OwnTrianglesOnSoftware(bool own);

// ---------------------------------------------------------------------------------------------
// Devices without the system layer's window: a hidden SDL window of the parameters' back-buffer size
// that the device owns. Full-screen parameters are treated as windowed.
HRESULT CreateTestDevice(D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device);

// Parameters of an 800x600 windowed device that presents without vsync.
D3DPRESENT_PARAMETERS DefaultTestParameters();

// The SDL-backed interface object itself, bypassing the creation hook (a fake can forward to it).
IDirect3D9* CreateSdlDirect3D9();
// Direct3DCreate9 calls the hook instead when one is set (null restores the real one).
typedef IDirect3D9* (*Direct3DCreateHook)(UINT sdkVersion);
void SetDirect3DCreateHook(Direct3DCreateHook hook);

// ---------------------------------------------------------------------------------------------
// Frame read-back: the back buffer as it is now (after Present it still holds the presented frame),
// as 32-bit ARGB pixels, row by row from the top. Where frames are drawn straight into the window
// (a picture shown 1:1) the frame is read from the window, whose pixels are opaque; the software
// renderer, which every headless run uses, keeps them after Present.
bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, int& width, int& height);
// The whole window as the last Present left it (bars included), in output pixels.
bool ReadWindowPixels(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, int& width, int& height);
// True while the device draws its frames straight into the window (no back buffer texture).
bool DrawsToWindow(IDirect3DDevice9* device);
// How many draws of turned pictures the layer has drawn itself on this device.
int TurnedDrawsByLayer(IDirect3DDevice9* device);
// One pixel of the back buffer (ARGB); 0 when out of range or unreadable.
uint32_t ReadBackBufferPixel(IDirect3DDevice9* device, int x, int y);
// Pictures decoded from bytes decoded before are copied from that decoding instead (a test run that
// starts the game again and again on the same data); off by default.
void KeepDecodedPictures(bool keep);

// Saves the back buffer as a PNG file.
bool SaveBackBufferPng(IDirect3DDevice9* device, const std::string& path);

// Writes ARGB pixels as a PNG (jpg false) or JPG file (of the quality given, 0-100), to make picture
// fixtures.
bool SavePixelsImage(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height, bool jpg,
                     int jpgQuality = 95);

// Textures of the device that are alive (the font's line cache shows up here).
int LiveTextureCount(IDirect3DDevice9* device);

// A texture's pixels as ARGB (its CPU copy, whatever its format), row by row.
bool ReadTexturePixels(IDirect3DTexture9* texture, std::vector<uint32_t>& pixels, int& width, int& height);
// The texture is on the device with its texels as they are (nothing left to upload at its next draw).
bool TextureUploaded(IDirect3DTexture9* texture);
// The texture holds its decoded texels in memory now (a picture's texture drops them once uploaded,
// until it is locked).
bool TextureHoldsTexels(IDirect3DTexture9* texture);

// ---------------------------------------------------------------------------------------------
// Device loss: what SDL_RENDER_DEVICE_RESET does, including the loss of every SDL texture (the
// layer must rebuild them from its CPU copies in Reset).
void InjectDeviceLoss(IDirect3DDevice9* device);
// How many times SDL textures were (re)built from CPU copies by Reset, over the device's life.
int TexturesRebuiltCount(IDirect3DDevice9* device);

// The texture as it is once its device has gone: its SDL side destroyed, and no device to put its
// texels on again, so every draw of it comes out plain white.
void OrphanTexture(IDirect3DTexture9* texture);
// Frames presented, over the device's life, in which a textured draw came out plain white because
// its texture could not be had (see SetWhiteDrawHook). Counted also while pixels are skipped.
int FramesPresentedWithWhite(IDirect3DDevice9* device);

}  // namespace platform::d3dtest
