/*
 * Implements the helpers declared in the header. An in-memory PNG writer emits uncompressed
 * deflate blocks with CRC-32 and Adler-32 checksums. A Direct3D 9 wrapper forwards to the
 * SDL-backed interface except where the file-scope FakeSettings change an answer. The GraphicsTest
 * fixture gets its windows, log, frame and archive helpers. UseFakeDirect3D copies the settings,
 * zeroes the call counters and installs the creation hook, so it must run before the
 * Direct3DCreate9 it should affect. The wrapper reads the settings again at every call, so later
 * settings reach a wrapper made earlier.
 */
#include "GraphicsTest.h"

#include <cstring>
#include <fstream>

#include "support/HeadlessScreen.h"
#include "support/ProcessReset.h"
#include "support/TestSupport.h"
#include "platform/crt.h"
#include "tools/lib/PakBuilder.h"

namespace gfxtest {

// ---------------------------------------------------------------------------------------------
// PNG: stored (uncompressed) deflate blocks are enough for small test pictures.
namespace {
// Bitwise reflected CRC-32, as PNG chunks use. The value is inverted on entry and on exit, so an
// earlier result can be passed back as crc to continue over more bytes. The mask 0u - (crc & 1u)
// is all ones only when the low bit is set, which applies the polynomial without a branch.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Big-endian, the byte order PNG uses for lengths, sizes and checksums: 0x12345678 is written as
// 12 34 56 78.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts only the data, but the CRC covers the four type bytes plus the data. That is
// why the type and data are joined in body before being appended and checksummed. type must point
// at no fewer than four characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, Crc32(body.data(), body.size()));
}
}  // namespace

// Builds the scanlines, wraps them in a zlib stream of stored blocks, then writes the signature
// and the IHDR, IDAT and IEND chunks. argb is indexed without checks, so it must hold at least
// width*height entries.
std::vector<uint8_t> MakePng(int width, int height, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            uint32_t c = argb[static_cast<size_t>(y * width + x)];
            // Reorders ARGB into the RGBA byte order of colour type 6: 0x80FF0000 becomes FF 00 00
            // 80.
            raw.push_back(static_cast<uint8_t>(c >> 16));
            raw.push_back(static_cast<uint8_t>(c >> 8));
            raw.push_back(static_cast<uint8_t>(c));
            raw.push_back(static_cast<uint8_t>(c >> 24));
        }
    }
    // The zlib stream header; every block that follows is stored, so no compressor is needed.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // A do-while, so an empty raw (width or height 0) still emits one final block of length 0. A
    // stored block holds at most 65535 bytes. Its first byte is 1 on the last block and 0
    // otherwise, then comes LEN and its ones' complement NLEN, both little-endian. A 200x100
    // picture has 100*(1+800) = 80100 raw bytes: one 65535-byte block, then a final 14565-byte
    // block.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes closes the zlib stream. a starts at 1, both sums are kept
    // modulo 65521, and the result is written big-endian as b then a.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(z, (b << 16) | a);

    // The fixed eight-byte PNG signature.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    // After width and height come bit depth, colour type 6, and then the compression, filter and
    // interlace methods, all 0.
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

// One colour for all width*height pixels; the encoding is left to MakePng.
std::vector<uint8_t> MakeSolidPng(int width, int height, uint32_t argb) {
    return MakePng(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), argb));
}

// ---------------------------------------------------------------------------------------------
// The fake interface: the real one with some answers changed.
namespace {
// Consulted by the wrapper on every call and replaced whole by UseFakeDirect3D.
FakeSettings g_settings;
// CheckDeviceType calls since the last UseFakeDirect3D; this gives checkTypeSucceedsOnly its
// 0-based index.
int g_checkTypeCalls = 0;
// CreateDevice calls since the last UseFakeDirect3D. They are compared with createDeviceFailures
// and read back by FakeCreateDeviceCalls.
int g_createDeviceCalls = 0;

// Holds one reference to the real interface and its own count, which starts at 1. The creator's
// single Release therefore deletes the wrapper, and the private destructor releases the real
// interface. Methods the settings do not touch pass straight through.
class FakeDirect3D9 : public IDirect3D9 {
public:
    FakeDirect3D9() : m_real(platform::d3dtest::CreateSdlDirect3D9()) {}

    ULONG AddRef() override { return ++m_refs; }
    // Release is the only way to end the object, since the destructor is private.
    ULONG Release() override {
        ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }
    UINT GetAdapterCount() override { return m_real->GetAdapterCount(); }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* id) override {
        if (g_settings.failIdentifier) return D3DERR_INVALIDCALL;
        return m_real->GetAdapterIdentifier(adapter, flags, id);
    }
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        // With overrideModes the list's size is the count for every format, so an empty list
        // reports zero modes.
        if (g_settings.overrideModes) return static_cast<UINT>(g_settings.modes.size());
        return m_real->GetAdapterModeCount(adapter, format);
    }
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override {
        if (g_settings.overrideModes) {
            // Indices past the list return D3DERR_INVALIDCALL and leave out untouched.
            if (mode >= g_settings.modes.size()) return D3DERR_INVALIDCALL;
            *out = g_settings.modes[mode];
            return D3D_OK;
        }
        return m_real->EnumAdapterModes(adapter, format, mode, out);
    }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        // failDisplayMode is checked before overrideDesktop and so wins over it. An overridden
        // desktop is returned as given, refresh and format included.
        if (g_settings.failDisplayMode) return D3DERR_NOTAVAILABLE;
        if (g_settings.overrideDesktop) {
            *mode = g_settings.desktop;
            return D3D_OK;
        }
        return m_real->GetAdapterDisplayMode(adapter, mode);
    }
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back, BOOL windowed) override {
        // The index is taken before the check, so every call advances the count. With
        // checkTypeSucceedsOnly = 1 the first call fails, the second passes and each later one
        // fails.
        int call = g_checkTypeCalls++;
        if (g_settings.checkTypeSucceedsOnly >= 0)
            return call == g_settings.checkTypeSucceedsOnly ? D3D_OK : D3DERR_NOTAVAILABLE;
        return m_real->CheckDeviceType(adapter, type, display, back, windowed);
    }
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT format) override {
        return m_real->CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType, format);
    }
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        if (g_settings.failCaps) return D3DERR_INVALIDCALL;
        HRESULT hr = m_real->GetDeviceCaps(adapter, type, caps);
        // Only this one bit is cleared, after the real call; the rest of the caps stay real.
        if (g_settings.noIntervalOne) caps->PresentationIntervals &= ~static_cast<DWORD>(D3DPRESENT_INTERVAL_ONE);
        return hr;
    }
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD flags, D3DPRESENT_PARAMETERS* params,
                         IDirect3DDevice9** device) override {
        int call = g_createDeviceCalls++;
        // With createDeviceFailures = 2, calls 0 and 1 fail with a null device and call 2 reaches
        // the real interface.
        if (call < g_settings.createDeviceFailures) {
            *device = nullptr;
            return D3DERR_NOTAVAILABLE;
        }
        // Full-screen parameters make a windowed test device here: the picture is the same.
        D3DPRESENT_PARAMETERS copy = *params;
        // The change is made on a copy, so the caller's parameters stay as passed. A windowed
        // device takes refresh 0, and presentation is immediate.
        copy.Windowed = TRUE;
        copy.FullScreen_RefreshRateInHz = 0;
        copy.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return m_real->CreateDevice(adapter, type, window, flags, &copy, device);
    }

private:
    ~FakeDirect3D9() override { m_real->Release(); }
    IDirect3D9* m_real;
    ULONG m_refs = 1;
};

// The creation hook ignores its adapter argument; failCreate makes Direct3DCreate9 yield null.
IDirect3D9* CreateFake(UINT) {
    if (g_settings.failCreate) return nullptr;
    return new FakeDirect3D9();
}
}  // namespace

// The settings are copied, so later changes to the caller's object have no effect. Both counters
// restart at 0 before the hook is installed.
void UseFakeDirect3D(const FakeSettings& settings) {
    g_settings = settings;
    g_checkTypeCalls = 0;
    g_createDeviceCalls = 0;
    platform::d3dtest::SetDirect3DCreateHook(&CreateFake);
}

// Every other FakeSettings field keeps its default, so the fake forwards everything else.
void UseFakeDesktop(UINT width, UINT height) {
    FakeSettings fake;
    fake.overrideDesktop = true;
    fake.desktop = D3DDISPLAYMODE{width, height, 60, D3DFMT_X8R8G8B8};
    UseFakeDirect3D(fake);
}

// A null hook restores real creation. The counters are left as they are, so FakeCreateDeviceCalls
// still reports the last fake's count.
void UseRealDirect3D() { platform::d3dtest::SetDirect3DCreateHook(nullptr); }

int FakeCreateDeviceCalls() { return g_createDeviceCalls; }

// ---------------------------------------------------------------------------------------------
void GraphicsTest::SetUp() {
    // State left by an earlier test is cleared before this test's folder is made and the log is
    // redirected into it. The log then holds only this test's lines.
    twtest::ResetProcessState();
    m_dir = twtest::FreshTestFolder("graphics");
    m_logPath = twtest::RedirectLog(m_dir / "WENDLOW-log.txt");
}

// The reset destroys resources, graphics object and windows in the game's order and puts the real
// Direct3D back.
void GraphicsTest::TearDown() {
    twtest::ResetProcessState();
    // Cleared after the reset, so the fixture never keeps a handle to a destroyed window.
    m_window = nullptr;
}

HWND GraphicsTest::CreateTestWindow(int clientWidth, int clientHeight) {
    return twtest::CreateHeadlessWindow(clientWidth, clientHeight);
}

// A failed assertion here ends only this helper. The calling test carries on unless it checks
// HasFatalFailure.
void GraphicsTest::InitGraphics(bool fullscreen, int clientWidth, int clientHeight) {
    m_window = CreateTestWindow(clientWidth, clientHeight);
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(Graphics()->Init(m_window, fullscreen));
    ASSERT_NE(Device(), nullptr);
}

std::wstring GraphicsTest::WPath(const std::string& name) const { return platform::Utf8ToWide(Path(name)); }

bool GraphicsTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return twtools::WriteBytes(Path(name), bytes);
}

std::vector<std::string> GraphicsTest::LogLines() const { return twtest::ReadLogLines(m_logPath); }

// The whole log file is read again on each call, so the count covers every report written so far.
int GraphicsTest::Errors(const std::string& module, int line) const {
    return twtest::CountErrorReportsAt(LogLines(), module, line);
}

int GraphicsTest::AllErrors() const { return twtest::CountErrorReports(LogLines()); }

// The clear uses the full viewport, so the pillarbox bars are cleared too. In widescreen mode 1
// the narrower viewport is then set for the drawing that follows.
void GraphicsTest::BeginFrame(D3DCOLOR clear) {
    IDirect3DDevice9* device = Device();
    device->BeginScene();
    device->SetViewport(&Graphics()->GetFullViewport());
    device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0);
    if (Graphics()->GetWidescreenMode() == 1) device->SetViewport(&Graphics()->GetViewport());
}

void GraphicsTest::EndFrame() {
    Device()->EndScene();
    Device()->Present(nullptr, nullptr, nullptr, nullptr);
}

uint32_t GraphicsTest::Pixel(int x, int y) { return platform::d3dtest::ReadBackBufferPixel(Device(), x, y); }

// The archive is written to disk before the manager sees it. A failed Add or write ends the helper
// before AddPAK is reached.
void GraphicsTest::SelectArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    twtools::PakBuilder pak(1, 0x5A);
    for (const auto& f : files) ASSERT_TRUE(pak.Add(f.first, f.second));
    ASSERT_TRUE(pak.WriteTo(Path("pictures.pak")));
    g_pakFileManager.AddPAK(WPath("pictures.pak").c_str());
    ASSERT_TRUE(g_pakFileManager.SelectPAK(WPath("pictures.pak").c_str()));
}

std::vector<std::string> UnreadablePictureLines(const std::vector<std::string>& log) {
    std::vector<std::string> named;
    for (const std::string& line : log)
        if (line.rfind("Picture unreadable=", 0) == 0) named.push_back(line);
    return named;
}

// Counts the lines that start with start and checks each one. The part after start must be longer
// than four characters and end in ')'. With start ending in '(', the reason therefore needs at
// least four characters: "(bad)" fails and "(gone)" passes.
int LinesNaming(const std::vector<std::string>& named, const std::string& start) {
    int lines = 0;
    for (const std::string& line : named) {
        if (line.rfind(start, 0) != 0) continue;
        ++lines;
        // A reason in words between the brackets.
        EXPECT_GT(line.size(), start.size() + 4) << line;
        EXPECT_EQ(line.back(), ')') << line;
    }
    return lines;
}

}  // namespace gfxtest
