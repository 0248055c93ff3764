/*
 * Keeps every added archive and which one is current: AddPAK opens and lists archives, SelectPAK
 * makes one current, and ExtractForPath reads files from it. m_current only ever points into
 * m_archives.
 */
#include "engine/core/cPAKFileManager.h"

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cLogger.h"
#include "engine/core/utils.h"
#include "platform/crt.h"

cPAKFileManager::~cPAKFileManager() { Clear(); }

void cPAKFileManager::Clear() {
    // Cleared before the archives are destroyed, so it never points at a freed archive.
    m_current = nullptr;
    m_archives.clear();
}

bool cPAKFileManager::AddPAK(const wchar_t* path) {
    if (!path || !*path) {
        LOG_ERROR();
        return false;
    }
    if (HasPAK(path)) {
        LOG_ERROR();
        return false;
    }
    // Listed before Open, so an archive that fails to open stays listed and HasPAK refuses its
    // path on a later try.
    m_archives.push_back(std::make_unique<cPAKFile>());
    const bool opened = m_archives.back()->Open(path);
    g_dataRequestLog.Record(eDataRequest::ARCHIVE, path, opened);
    if (!opened) {
        LOG_ERROR();
        return false;
    }
    return true;
}

bool cPAKFileManager::SelectPAK(const wchar_t* path, bool loadWhole) {
    if (!path) {
        if (m_current) {
            m_current->FreeFileData();
            m_current->FreeWholeData();
        }
        m_current = nullptr;
        return true;
    }
    m_current = FindPAK(path);
    if (!m_current) {
        LOG_ERROR();
        return false;
    }
    // A failed whole load is only logged: the archive stays current and the result is still true.
    if (loadWhole && m_current->LoadWhole() == 0) LOG_ERROR();
    return true;
}

cPAKFile* cPAKFileManager::FindPAK(const wchar_t* path) const {
    if (!path) return nullptr;
    // Case-insensitive and first match; AddPAK keeps the listed paths unique.
    for (const auto& archive : m_archives)
        if (_wcsicmp(archive->GetPath().c_str(), path) == 0) return archive.get();
    return nullptr;
}

bool cPAKFileManager::HasPAK(const wchar_t* path) const { return FindPAK(path) != nullptr; }

uint32_t cPAKFileManager::ExtractForPath(const wchar_t* path) {
    if (!m_current) return 0;
    std::wstring name;
    SplitPath(path, name);
    return m_current->ExtractFile(name.c_str());
}
