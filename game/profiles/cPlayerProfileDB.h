#pragma once
// The store of player profiles: the folder of their files, up to four profiles and the current one.
// Every screen reaches the current player through g_playerProfileDB.GetCurrentProfile().
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "game/profiles/cPlayerProfile.h"

class cPlayerProfileDB {
public:
    static constexpr int MAX_PROFILES = 4;
    // The name of the profile made when no player exists yet; the main menu asks for a real name.
    static constexpr const wchar_t* PLACEHOLDER_NAME = cPlayerProfile::PLACEHOLDER_NAME;

    // One "*.pro" file of the folder.
    struct FileMatch {
        std::wstring fileName;
        uint64_t created;  // file-system creation time; larger is newer. The profile's own
                           // creation time, where its file holds one, ranks before it.
    };

    cPlayerProfileDB();

    // Null logs and uses "data/core/". A folder always ends in "/", so file names stay inside it.
    void SetFolder(const wchar_t* path);
    const wchar_t* GetFolder() const { return m_folder.c_str(); }

    cPlayerProfile* GetCurrentProfile() { return m_current; }
    int GetProfileCount() const { return (int)m_profiles.size(); }
    cPlayerProfile* GetProfile(int n);
    // The first of the first four profiles with this name (case-insensitive); null for null.
    cPlayerProfile* FindProfile(const wchar_t* name);
    // A profile with this name (case-insensitive; the store never holds more than four); true for null.
    bool Exists(const wchar_t* name);
    // The stand-in for this unreadable file that has a file of its own: one made this run and never
    // saved holds no game yet. The name as given first, then in any letter case. Null for none; the
    // name is only compared.
    cPlayerProfile* FindSavedStandIn(const std::wstring& fileName);
    // Makes the named profile current, first saving the one that was current when save is set.
    void SelectProfile(const wchar_t* name, bool save);
    // The same for one entry of the store: of two players of one name, the one meant.
    void SelectProfile(cPlayerProfile& entry, bool save);
    void Clear();
    // Selects the named profile or makes a new one and saves it at once. Nothing for a null name,
    // a name the name box cannot produce, or a full store. The profile current afterwards, or null.
    cPlayerProfile* CreateProfile(const wchar_t* name);
    // -1: fewer than two profiles or no name; 0: none of that name, it was not current, or its file
    // could not be deleted (logged; the profile stays, as its file would bring it back); 1: the
    // current profile was deleted and a neighbour became current.
    int DeleteProfile(const wchar_t* name);
    // The same for one entry of the store (-1 as well for an entry it does not hold); the file
    // deleted is that entry's own.
    int DeleteProfile(cPlayerProfile& entry);
    // Loads the four newest readable "*.pro" files of the folder, newest first by the creation time
    // a profile holds (by the file's otherwise); a placeholder when none is usable. A file that
    // cannot be read, or whose name line cannot, is left as it is: a "Guest" stands in for it
    // (IsStandIn) in a place the readable players leave free, the newest such file first. The
    // stand-in saves into a file of its own, which records the file it stands in for: while that
    // file stays unreadable, later loads take the stand-in from there instead of making another.
    // A file stands in for one file at most; another saved for the same file is a player.
    void LoadAll();
    // Saves the current profile into the folder; false (logged) when there is none or it failed.
    bool SaveCurrent();

    // The profile files of the folder as the directory search finds them.
    std::vector<FileMatch> FindProfileFiles() const;
    // LoadAll's work on a given set of matches (tests give their own creation times).
    void LoadFiles(std::vector<FileMatch> matches);

private:
    // A file name for a new profile that no profile of the store uses and no file of the folder has.
    std::wstring NewFileName(const wchar_t* name) const;
    // Reads the file into a new entry at the end of the store; false (nothing added) when it no
    // longer reads whole. `created`: the file's own time, for a profile without one.
    bool AppendRead(const std::wstring& fileName, uint64_t created);
    bool Holds(const cPlayerProfile& entry) const;

    std::wstring m_folder;
    std::list<cPlayerProfile> m_profiles;  // a list: entries keep their address while others come and go
    cPlayerProfile* m_current;
};

extern cPlayerProfileDB g_playerProfileDB;
