#include "engine/graphics/cTexture.h"

#include <cwchar>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cFileReader.h"
#include "engine/core/cLogger.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/resourceManager.h"

namespace {
wchar_t* CopyString(const wchar_t* text) {
    size_t length = wcslen(text);
    wchar_t* copy = new wchar_t[length + 1];
    wmemcpy(copy, text, length + 1);
    return copy;
}

// A picture that is there but gives no texture: the file (in its archive) and the layer's reason.
void ReportUnreadable(const wchar_t* archive, const wchar_t* path) {
    LogUnreadableData(L"Picture unreadable", archive, path, platform::LastTextureError());
}

// The names of pictures that could not be loaded live as long as the process: a draw entry that
// stands in for one keeps only a pointer, and a set's nodes never move.
const wchar_t* FailedPictureName(const wchar_t* path) {
    static std::set<std::wstring> names;
    return names.insert(std::wstring(path) + L" (not loaded)").first->c_str();
}

IDirect3DTexture9* CreateFromFile(IDirect3DDevice9* device, const wchar_t* path, int format) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileExW(device, path, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                            static_cast<D3DFORMAT>(format), D3DPOOL_MANAGED, D3DX_DEFAULT,
                                            D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
        return nullptr;
    return texture;
}
}  // namespace

unsigned cTexture::s_releaseCount = 0;

cTexture::cTexture() = default;

cTexture::~cTexture() {
    Release();
    cTextureList::ForgetTexture(this);
}

void cTexture::ReleaseTexture() {
    if (m_texture) {
        m_texture->Release();
        m_texture = nullptr;
        ++s_releaseCount;
    }
}

void cTexture::FreePath() {
    delete[] m_path;
    m_path = nullptr;
}

void cTexture::GiveUpPathUnlessKept(bool keepPath) {
    if (m_texture || keepPath) return;
    if (m_path) {
        m_failedPath = m_path;
        m_failedName = FailedPictureName(m_path);
    }
    FreePath();
}

void cTexture::Release() {
    ReleaseTexture();
    FreePath();
    m_failedPath.clear();
    m_failedName = nullptr;
}

bool cTexture::Load(const wchar_t* path, int format, bool keepPath) {
    if (!path) return true;
    std::vector<uint8_t> bytes;
    std::wstring archive;
    if (!BeginLoad(path, format, keepPath, bytes, archive)) return true;
    platform::PreparedPicture picture;
    picture.Decode(std::move(bytes), static_cast<D3DFORMAT>(format));
    // The path given may have been our own, now replaced by its copy.
    EndLoad(picture, archive.c_str(), keepPath ? path : m_path, keepPath);
    return true;
}

bool cTexture::BeginLoad(const wchar_t* path, int format, bool keepPath, std::vector<uint8_t>& bytes,
                         std::wstring& archive) {
    ReleaseTexture();
    m_damage = "";
    m_failedPath.clear();
    m_failedName = nullptr;
    if (!keepPath) {
        // Copy before freeing: the path may be our own.
        wchar_t* copy = CopyString(path);
        FreePath();
        m_path = copy;
        path = m_path;
    }
    m_format = format;

    IDirect3DDevice9* device = resourceManager::Instance()->GetDevice();
    if (cPAKFile* pak = g_pakFileManager.GetCurrentPAK()) {
        const UINT size = g_pakFileManager.ExtractForPath(path);
        g_dataRequestLog.Record(eDataRequest::PICTURE, path, size != 0);
        if (size == 0) {
            LogError("cTexture", 59);
            if (pak->GetFileData())
                LogUnreadableData(L"Picture unreadable", pak->GetPath().c_str(), path, cPAKFile::EMPTY_FILE_REASON);
        } else if (device) {
            // The texture keeps these bytes as they are, to decode them again when it must.
            bytes.assign(pak->GetFileData(), pak->GetFileData() + size);
            archive = pak->GetPath();
            m_damage = platform::PictureDamage(bytes.data(), bytes.size());
        }
        pak->FreeFileData();
        if (!bytes.empty()) return true;
    } else {
        g_dataRequestLog.RecordFromDisk(eDataRequest::PICTURE, path);
        if (device) {
            m_texture = CreateFromFile(device, path, format);
            // A missing file is the data set's gap, reported where it is wanted.
            if (!m_texture && FileExists(path)) ReportUnreadable(nullptr, path);
        }
    }
    GiveUpPathUnlessKept(keepPath);
    return false;
}

void cTexture::EndLoad(platform::PreparedPicture& picture, const wchar_t* archive, const wchar_t* path,
                       bool keepPath) {
    IDirect3DDevice9* device = resourceManager::Instance()->GetDevice();
    if (device && FAILED(picture.CreateTexture(device, D3DPOOL_MANAGED, &m_texture))) {
        m_texture = nullptr;
        ReportUnreadable(archive, path);
    } else if (m_texture && *m_damage) {
        // Drawn as far as the decoder got: the picture is named as damaged rather than unreadable.
        LogUnreadableData(L"Picture damaged", archive, path, m_damage);
    }
    m_damage = "";
    GiveUpPathUnlessKept(keepPath);
}

const D3DSURFACE_DESC& cTexture::GetLevelDesc(UINT level) {
    if (m_texture) m_texture->GetLevelDesc(level, &m_levelDesc);
    return m_levelDesc;
}

D3DXVECTOR2 cTexture::GetPixelSize(D3DXVECTOR2* out) {
    const D3DSURFACE_DESC& desc = GetLevelDesc(0);
    D3DXVECTOR2 size(static_cast<float>(desc.Width), static_cast<float>(desc.Height));
    if (out) *out = size;
    return size;
}

D3DXVECTOR2 cTexture::GetSize(D3DXVECTOR2* out) {
    D3DXVECTOR2 size = GetTextureWorldSize(this);
    if (out) *out = size;
    return size;
}
