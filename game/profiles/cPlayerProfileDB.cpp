#include "game/profiles/cPlayerProfileDB.h"

#include "engine/core/cLogger.h"
#include "platform/crt.h"
#include "platform/win32.h"

namespace {
const wchar_t kDefaultFolder[] = L"data/core/";
const int kMaxFileNameTries = 100;
// The two reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cPlayerProfileDB";
const int kLineNoFolder = 123;
const int kLineDeleteFailed = 234;

bool SameName(const wchar_t* a, const wchar_t* b) { return a && b && _wcsicmp(a, b) == 0; }
}  // namespace

cPlayerProfileDB::cPlayerProfileDB() : m_folder(kDefaultFolder), m_current(nullptr) {}

void cPlayerProfileDB::SetFolder(const wchar_t* path) {
    if (!path) {
        LogError(kModule, kLineNoFolder);
        path = kDefaultFolder;
    }
    m_folder = path;
    if (!m_folder.empty() && m_folder.back() != L'/' && m_folder.back() != L'\\') m_folder += L'/';
}

cPlayerProfile* cPlayerProfileDB::GetProfile(int n) {
    if (n < 0) return nullptr;
    for (cPlayerProfile& profile : m_profiles)
        if (n-- == 0) return &profile;
    return nullptr;
}

cPlayerProfile* cPlayerProfileDB::FindProfile(const wchar_t* name) {
    if (!name) return nullptr;
    int seen = 0;
    for (cPlayerProfile& profile : m_profiles) {
        if (seen++ >= MAX_PROFILES) break;
        if (SameName(profile.GetName(), name)) return &profile;
    }
    return nullptr;
}

bool cPlayerProfileDB::Exists(const wchar_t* name) { return !name || FindProfile(name); }

void cPlayerProfileDB::SelectProfile(const wchar_t* name, bool save) {
    cPlayerProfile* profile = FindProfile(name);
    if (!profile || profile == m_current) return;
    if (save && m_current) m_current->Save(m_folder.c_str());
    m_current = profile;
}

void cPlayerProfileDB::Clear() {
    m_current = nullptr;
    m_profiles.clear();
}

std::wstring cPlayerProfileDB::NewFileName(const wchar_t* name) const {
    // A loaded profile may live in a file named after someone else ("Bob.pro" holding Anna), and
    // the folder may hold files the store did not load (beyond the four, skipped, unreadable):
    // a new player never takes over any of them.
    for (int n = 1; n <= kMaxFileNameTries; ++n) {
        std::wstring candidate = n == 1 ? std::wstring(name) : FormatToWString(L"%ls%i", name, n);
        candidate += L".pro";
        bool used = GetFileAttributesW((m_folder + candidate).c_str()) != INVALID_FILE_ATTRIBUTES;
        for (const cPlayerProfile& profile : m_profiles)
            used = used || _wcsicmp(profile.GetFileName().c_str(), candidate.c_str()) == 0;
        if (!used) return candidate;
    }
    return std::wstring();
}

cPlayerProfile* cPlayerProfileDB::CreateProfile(const wchar_t* name) {
    if (!name || GetProfileCount() >= MAX_PROFILES) return nullptr;
    if (!cPlayerProfile::IsValidName(name)) {
        // The name becomes the file's name: only what the name box lets a player type.
        LOG_ERROR();
        return nullptr;
    }
    if (cPlayerProfile* existing = FindProfile(name)) {
        if (m_current) m_current->Save(m_folder.c_str());
        m_current = existing;
        return existing;
    }
    std::wstring fileName = NewFileName(name);
    if (fileName.empty()) {
        LOG_ERROR();
        return nullptr;
    }
    m_profiles.emplace_back();
    cPlayerProfile* created = &m_profiles.back();
    created->SetName(name);
    created->SetFileName(fileName);
    if (m_current) m_current->Save(m_folder.c_str());
    m_current = created;
    created->Save(m_folder.c_str());
    return created;
}

int cPlayerProfileDB::DeleteProfile(const wchar_t* name) {
    if (GetProfileCount() < 2 || !name) return -1;
    cPlayerProfile* doomed = FindProfile(name);
    if (!doomed) return 0;

    // The file this profile was read from or written to, whatever name the caller used.
    const std::wstring& fileName = doomed->GetFileName();
    const bool safe = cPlayerProfile::IsSafeFileName(fileName);
    const std::wstring path = m_folder + fileName;
    if (!safe || _wremove(path.c_str()) != 0) {
        LogError(kModule, kLineDeleteFailed);
        // A file left behind would bring the player back at the next start: the entry stays with it.
        if (safe && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return 0;
    }

    auto entry = m_profiles.begin();
    while (&*entry != doomed) ++entry;
    if (doomed != m_current) {
        m_profiles.erase(entry);
        return 0;
    }
    cPlayerProfile* neighbour = entry == m_profiles.begin() ? &*std::next(entry) : &*std::prev(entry);
    // The neighbour's name may be the deleted one's too (two files with the same player name):
    // then the neighbour itself takes over, never the entry about to go.
    cPlayerProfile* next = FindProfile(neighbour->GetName());
    m_current = (next && next != doomed) ? next : neighbour;
    m_profiles.erase(entry);
    return 1;
}

std::vector<cPlayerProfileDB::FileMatch> cPlayerProfileDB::FindProfileFiles() const {
    std::vector<FileMatch> matches;
    std::wstring pattern = m_folder + L"*.pro";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return matches;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        uint64_t created = ((uint64_t)data.ftCreationTime.dwHighDateTime << 32) | data.ftCreationTime.dwLowDateTime;
        matches.push_back({data.cFileName, created});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return matches;
}

void cPlayerProfileDB::LoadAll() { LoadFiles(FindProfileFiles()); }

void cPlayerProfileDB::LoadFiles(std::vector<FileMatch> matches) {
    if (!matches.empty()) Clear();
    // A profile's own creation time ranks it: every save renews the file, so the file system's time
    // only says when it was last saved. Every file is read once; the newest four usable ones stay,
    // newest first, and of equal times the one found later first.
    struct Candidate {
        cPlayerProfile profile;
        std::wstring fileName;
        bool unreadable;
    };
    std::vector<Candidate> newest;
    for (const FileMatch& match : matches) {
        Candidate candidate{cPlayerProfile(), match.fileName, false};
        const cPlayerProfile::eLoadResult result = candidate.profile.Load((m_folder + match.fileName).c_str());
        if (result == cPlayerProfile::LOAD_REJECTED) {
            // Not a file the game wrote: leave it alone and never write over it.
            LOG_ERROR();
            g_logger.LogString(L"Profile file skipped", match.fileName.c_str());
            continue;
        }
        candidate.unreadable = result == cPlayerProfile::LOAD_UNREADABLE || result == cPlayerProfile::LOAD_NAMELESS;
        // What a file without its name line gave belongs to a player who is not known: the stand-in
        // starts afresh instead of carrying it under another name.
        if (candidate.unreadable) candidate.profile = cPlayerProfile();
        // A file from before the key existed keeps the file system's time, and its next save keeps it.
        if (candidate.profile.creationTime == 0) candidate.profile.creationTime = match.created;
        auto place = newest.begin();
        while (place != newest.end() && place->profile.creationTime > candidate.profile.creationTime) ++place;
        if (place - newest.begin() >= MAX_PROFILES) continue;
        newest.insert(place, std::move(candidate));
        if ((int)newest.size() > MAX_PROFILES) newest.pop_back();
    }
    for (Candidate& candidate : newest) {
        if (candidate.unreadable) {
            // The file may still hold a player (a read error, a missing permission, damage): the
            // default "Guest" that stands in for it saves into a file of its own, never over that one.
            LOG_ERROR();
            // The profiles are read again when the main menu opens: the file is named once a run.
            g_logger.LogStringOnce(L"Profile file unreadable", candidate.fileName.c_str());
            candidate.fileName = NewFileName(candidate.profile.GetName());
            if (candidate.fileName.empty()) continue;
            candidate.profile.MarkStandIn();
        }
        candidate.profile.SetFileName(candidate.fileName);
        m_profiles.push_back(std::move(candidate.profile));
    }
    if (m_profiles.empty()) CreateProfile(PLACEHOLDER_NAME);
}

bool cPlayerProfileDB::SaveCurrent() {
    if (!m_current) {
        LOG_ERROR();
        return false;
    }
    return m_current->Save(m_folder.c_str());
}
