#pragma once
// Every archive added so far, in the order added, and the current one. While an archive is current,
// every loader takes its files only from it, by file name, with no fallback to the disk.
#include <memory>
#include <vector>

#include "engine/core/cPAKFile.h"

class cPAKFileManager {
public:
    // Constant-initialised: loaders may ask for the current archive from any other global's constructor.
    constexpr cPAKFileManager() : m_current(nullptr) {}
    ~cPAKFileManager();
    cPAKFileManager(const cPAKFileManager&) = delete;
    cPAKFileManager& operator=(const cPAKFileManager&) = delete;

    // Lists and opens the archive; a path listed already (in any case) is reported and ignored.
    // An archive that fails to open stays listed, empty. True when it opened.
    bool AddPAK(const wchar_t* path);
    // Makes the listed archive current (and with loadWhole reads its whole data region).
    // An unlisted path leaves no archive current. Null unselects and frees the current one's data.
    bool SelectPAK(const wchar_t* path, bool loadWhole = false);
    cPAKFile* GetCurrentPAK() const { return m_current; }
    // For loaders: extracts from the current archive the file named by the path's last part (archives
    // hold files by name alone, so folders play no part). Its size, 0 when no archive is current or the
    // file is missing or empty (GetFileData tells them apart, as cPAKFile::ExtractFile says); the bytes
    // are the current archive's GetFileData until its FreeFileData.
    uint32_t ExtractForPath(const wchar_t* path);
    bool HasPAK(const wchar_t* path) const;
    cPAKFile* FindPAK(const wchar_t* path) const;
    int GetCount() const { return (int)m_archives.size(); }
    // The archive added index-th (from 0), or null.
    const cPAKFile* GetAt(int index) const {
        return index >= 0 && index < GetCount() ? m_archives[(size_t)index].get() : nullptr;
    }
    // Closes and forgets every archive; none is current.
    void Clear();

private:
    std::vector<std::unique_ptr<cPAKFile>> m_archives;
    cPAKFile* m_current;
};

extern cPAKFileManager g_pakFileManager;
