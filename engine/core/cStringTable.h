#pragma once
// Key-to-text table loaded from a key=value file. Entries keep the file's order and duplicates; a
// look-up answers the first entry whose key matches case-insensitively. The texts that Find returns
// live as long as the table.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/cFileReader.h"

class cStringTable {
public:
    // Constant-initialised, so the global tables exist before any other global's constructor runs.
    constexpr cStringTable() = default;
    ~cStringTable();
    cStringTable(const cStringTable&) = delete;
    cStringTable& operator=(const cStringTable&) = delete;

    // Adds every line of the file (no cipher); a file that cannot be opened, or is larger than
    // maxBytes, leaves the table as it was.
    bool Load(const wchar_t* path, long long maxBytes = cFileReader::NO_SIZE_LIMIT);
    // As Load, but every marker character in a value becomes a line feed ("^" for the game's texts).
    bool LoadWithBreaks(const wchar_t* path, wchar_t marker);
    // Appends copies of both texts (value first); nothing when either is null.
    void Add(const wchar_t* value, const wchar_t* key);
    const wchar_t* Find(const wchar_t* key) const;
    // The look-up itself, which Find also tells the data request log: for readers that are not the
    // game asking for its texts.
    const wchar_t* FindText(const wchar_t* key) const;
    bool IsEmpty() const { return m_entries.empty(); }
    // The file the table was last asked to load, found or not: where a data set must put its keys.
    std::wstring GetSource() const { return m_source ? *m_source : std::wstring(); }
    int GetCount() const { return (int)m_entries.size(); }
    void Clear();

private:
    struct Entry {
        std::wstring value;
        std::wstring key;
    };
    bool LoadFile(const wchar_t* path, bool breaks, wchar_t marker, long long maxBytes);

    std::vector<std::unique_ptr<Entry>> m_entries;
    // Behind a pointer so that the global tables stay constant-initialised with every compiler.
    std::unique_ptr<std::wstring> m_source;
    // Folded key -> the first entry with it, so large tables answer in constant time.
    std::unique_ptr<std::unordered_map<std::wstring, const Entry*>> m_index;
};

extern cStringTable g_uiText;
extern cStringTable g_settingsTable;
extern cStringTable g_sceneNamesText;
extern cStringTable g_dialogsText;
extern cStringTable g_tasksText;
extern cStringTable g_itemNamesText;
extern cStringTable g_multipleItemNamesText;
extern cStringTable g_pauseQuestionsText;
