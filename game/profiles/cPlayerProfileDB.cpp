#include "game/profiles/cPlayerProfileDB.h"

#include <algorithm>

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

// Letter for letter, or in any letter case.
bool FileNamesMatch(const std::wstring& a, const std::wstring& b, bool exact) {
    return exact ? a == b : SameName(a.c_str(), b.c_str());
}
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

cPlayerProfile* cPlayerProfileDB::FindSavedStandIn(const std::wstring& fileName) {
    // "Bob.pro" and "bob.pro" may be two damaged files, each with a stand-in: the one for the name
    // as given before one for the name in other letters, and that only while no file of the name as
    // given has a stand-in listed (as LoadFiles pairs them).
    const bool ownListed = std::any_of(m_profiles.begin(), m_profiles.end(), [&](const cPlayerProfile& profile) {
        return profile.IsStandIn() && FileNamesMatch(profile.GetStandsInFor(), fileName, true);
    });
    for (const bool exact : {true, false}) {
        if (!exact && ownListed) break;
        for (cPlayerProfile& profile : m_profiles) {
            if (!profile.IsStandIn() || !FileNamesMatch(profile.GetStandsInFor(), fileName, exact)) continue;
            // Saved by an earlier run: a stand-in made this run got a name no file had. The name
            // joined is the store's own, a bare one from the folder's listing or from NewFileName.
            if (GetFileAttributesW((m_folder + profile.GetFileName()).c_str()) != INVALID_FILE_ATTRIBUTES)
                return &profile;
        }
    }
    return nullptr;
}

bool cPlayerProfileDB::Exists(const wchar_t* name) { return !name || FindProfile(name); }

void cPlayerProfileDB::SelectProfile(const wchar_t* name, bool save) {
    if (cPlayerProfile* profile = FindProfile(name)) SelectProfile(*profile, save);
}

void cPlayerProfileDB::SelectProfile(cPlayerProfile& entry, bool save) {
    if (&entry == m_current) return;
    if (!Holds(entry)) {
        LOG_ERROR();
        return;
    }
    if (save && m_current) m_current->Save(m_folder.c_str());
    m_current = &entry;
}

bool cPlayerProfileDB::Holds(const cPlayerProfile& entry) const {
    for (const cPlayerProfile& profile : m_profiles)
        if (&profile == &entry) return true;
    return false;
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
    return DeleteProfile(*doomed);
}

int cPlayerProfileDB::DeleteProfile(cPlayerProfile& entry) {
    if (GetProfileCount() < 2 || !Holds(entry)) return -1;
    cPlayerProfile* doomed = &entry;

    // The file this profile was read from or written to, whatever name the caller used.
    const std::wstring& fileName = doomed->GetFileName();
    const bool safe = cPlayerProfile::IsSafeFileName(fileName);
    const std::wstring path = m_folder + fileName;
    if (!safe || _wremove(path.c_str()) != 0) {
        LogError(kModule, kLineDeleteFailed);
        // A file left behind would bring the player back at the next start: the entry stays with it.
        if (safe && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return 0;
    }

    auto place = m_profiles.begin();
    while (&*place != doomed) ++place;
    if (doomed != m_current) {
        m_profiles.erase(place);
        return 0;
    }
    // The neighbour itself, not the first of its name: two players may share one.
    m_current = place == m_profiles.begin() ? &*std::next(place) : &*std::prev(place);
    m_profiles.erase(place);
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
    // Every file is read once to rank it, and the few the store keeps once more into it, so that a
    // folder of many files never holds more than one profile besides the store's. A profile's own
    // creation time ranks it: every save renews the file, so the file system's time only says when
    // it was last saved.
    struct Ranked {
        std::wstring fileName;
        uint64_t created;  // the file's time
        uint64_t rank;     // the profile's creation time, else the file's
        size_t found;
        std::wstring standsInFor;
    };
    std::vector<Ranked> readable;
    std::vector<Ranked> unreadable;
    for (size_t i = 0; i < matches.size(); ++i) {
        const FileMatch& match = matches[i];
        cPlayerProfile profile;
        const cPlayerProfile::eLoadResult result = profile.Load((m_folder + match.fileName).c_str());
        if (result == cPlayerProfile::LOAD_REJECTED) {
            // Not a file the game wrote: leave it alone and never write over it. The profiles are
            // read again when the main menu opens: the file is named once a run.
            LOG_ERROR();
            g_logger.LogStringOnce(L"Profile file skipped", match.fileName.c_str());
            continue;
        }
        const uint64_t rank = profile.creationTime != 0 ? profile.creationTime : match.created;
        if (result == cPlayerProfile::LOAD_OK)
            readable.push_back({match.fileName, match.created, rank, i, profile.GetStandsInFor()});
        else
            unreadable.push_back({match.fileName, match.created, match.created, i, std::wstring()});
    }
    // Newest first; of equal times the one found later first.
    auto newestFirst = [](const Ranked& a, const Ranked& b) { return a.rank != b.rank ? a.rank > b.rank : a.found > b.found; };
    std::sort(readable.begin(), readable.end(), newestFirst);
    std::sort(unreadable.begin(), unreadable.end(), newestFirst);
    // Each unreadable file's own stand-in, saved by an earlier run: of several, the newest. A file
    // stands in once. Where letter case counts "Bob.pro" and "bob.pro" are two files: a stand-in is
    // matched by a name in other letters only once every exact name has its own, and only while no
    // file of its exact name is in the folder. A second file saved for the same one (made while the
    // first could not be read) holds a game of its own and is listed as a player.
    auto inFolder = [&](const std::wstring& fileName) {
        return std::any_of(matches.begin(), matches.end(), [&](const FileMatch& m) { return m.fileName == fileName; });
    };
    std::vector<const Ranked*> ownStandIn(unreadable.size(), nullptr);
    std::vector<bool> standsIn(readable.size(), false);
    for (const bool exact : {true, false}) {
        for (size_t u = 0; u < unreadable.size(); ++u) {
            for (size_t r = 0; r < readable.size() && !ownStandIn[u]; ++r) {
                const std::wstring& named = readable[r].standsInFor;
                if (standsIn[r] || !FileNamesMatch(named, unreadable[u].fileName, exact)) continue;
                if (!exact && inFolder(named)) continue;
                ownStandIn[u] = &readable[r];
                standsIn[r] = true;
            }
        }
    }

    // The players first: a stand-in, which holds no one's game but its own, never takes the place of
    // one (however new the unreadable file it stands in for).
    for (size_t r = 0; r < readable.size(); ++r) {
        if (GetProfileCount() >= MAX_PROFILES) break;
        if (!standsIn[r]) AppendRead(readable[r].fileName, readable[r].created);
    }
    for (size_t u = 0; u < unreadable.size(); ++u) {
        const Ranked& file = unreadable[u];
        // The file may still hold a player (a read error, a missing permission, damage): nothing is
        // ever saved over it, and the profiles are read again when the main menu opens.
        LOG_ERROR();
        g_logger.LogStringOnce(L"Profile file unreadable", file.fileName.c_str());
        if (GetProfileCount() >= MAX_PROFILES) continue;
        // The stand-in an earlier run saved for it plays on; only a file without one gets a new one.
        if (const Ranked* own = ownStandIn[u]) {
            if (AppendRead(own->fileName, own->created)) m_profiles.back().MarkStandIn(file.fileName);
            continue;
        }
        cPlayerProfile standIn;
        const std::wstring fileName = NewFileName(standIn.GetName());
        if (fileName.empty()) continue;
        standIn.SetFileName(fileName);
        standIn.MarkStandIn(file.fileName);
        m_profiles.push_back(std::move(standIn));
    }
    if (m_profiles.empty()) CreateProfile(PLACEHOLDER_NAME);
}

bool cPlayerProfileDB::AppendRead(const std::wstring& fileName, uint64_t created) {
    m_profiles.emplace_back();
    cPlayerProfile& profile = m_profiles.back();
    if (profile.Load((m_folder + fileName).c_str()) != cPlayerProfile::LOAD_OK) {
        // Changed on disk since it was ranked: left out, and so never written over.
        LOG_ERROR();
        m_profiles.pop_back();
        return false;
    }
    // A file from before the key existed keeps the file system's time, and its next save keeps it.
    if (profile.creationTime == 0) profile.creationTime = created;
    profile.SetFileName(fileName);
    return true;
}

bool cPlayerProfileDB::SaveCurrent() {
    if (!m_current) {
        LOG_ERROR();
        return false;
    }
    return m_current->Save(m_folder.c_str());
}
