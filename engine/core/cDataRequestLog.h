#pragma once
// A record of every piece of data the game asks for: pictures, sounds, files read through
// cFileReader, archives added, and text keys looked up. Off by default; while off a request costs
// one test of a flag. A tool or a test turns it on around a run to learn which files and keys a
// data set must hold. Each distinct request is kept once, with how often it was made.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class cStringTable;

enum class eDataRequest {
    PICTURE,   // a texture
    SOUND,     // a sample or stream
    FILE,      // any file read whole through cFileReader (text tables, routes, profiles ...)
    ARCHIVE,   // an archive added to the archive list
    TEXT_KEY,  // a key looked up in a text table
};

struct sDataRequest {
    eDataRequest kind = eDataRequest::FILE;
    std::wstring path;                    // as asked; the key for a text key
    std::wstring archive;                 // the archive current at the time, empty for the disk
    const cStringTable* table = nullptr;  // the table a key was looked up in
    std::wstring tableFile;               // the file that table was last asked to load
    bool found = false;
    int count = 0;  // how often this very request was made

    // Orders by what was asked, then the answer; the count plays no part.
    auto Identity() const { return std::tie(kind, archive, table, path, found); }
    bool operator<(const sDataRequest& other) const { return Identity() < other.Identity(); }
    bool operator==(const sDataRequest& other) const { return Identity() == other.Identity(); }
};

// The kind's name, for reports ("picture", "sound", "file", "archive", "text key").
const char* DataRequestKindName(eDataRequest kind);

class cDataRequestLog {
public:
    constexpr cDataRequestLog() = default;
    ~cDataRequestLog();
    cDataRequestLog(const cDataRequestLog&) = delete;
    cDataRequestLog& operator=(const cDataRequestLog&) = delete;

    // Enabling keeps what was recorded before; Clear forgets it.
    void Enable();
    void Disable() { m_enabled = false; }
    bool IsEnabled() const { return m_enabled; }
    void Clear();

    // A request the loader answered itself: from the current archive when one is current (archives
    // added are always from the disk). A null path is not a request.
    void Record(eDataRequest kind, const wchar_t* path, bool found) {
        if (m_enabled) Add(kind, path, nullptr, found);
    }
    // A request for a file on the disk whose loader cannot tell a missing file from a bad one:
    // found when the file can be opened (checked only while recording).
    void RecordFromDisk(eDataRequest kind, const wchar_t* path);
    void RecordKey(const cStringTable* table, const wchar_t* key, bool found) {
        if (m_enabled) Add(eDataRequest::TEXT_KEY, key, table, found);
    }

    // Distinct requests in the order first made.
    const std::vector<sDataRequest>& GetRecords() const;
    // Distinct requests that were answered "not found", sorted by kind, archive, table and path:
    // what a data set lacks.
    std::vector<sDataRequest> GetMissing() const;

private:
    void Add(eDataRequest kind, const wchar_t* path, const cStringTable* table, bool found);

    struct sState {
        std::vector<sDataRequest> records;
        std::map<sDataRequest, size_t> index;  // request -> its place in records
    };
    bool m_enabled = false;
    // Made on first use, so that the log is constant-initialised and usable from any global.
    std::unique_ptr<sState> m_state;
};

extern cDataRequestLog g_dataRequestLog;
