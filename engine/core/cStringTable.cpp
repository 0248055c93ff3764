/*
 * Fills and queries key-to-text tables. LoadFile feeds each key=value line of a file to Add, which
 * keeps every entry on the heap and indexes the first entry of each case-folded key. Find and
 * FindText both read that index.
 */
#include "engine/core/cStringTable.h"

#include "engine/core/cBinaryCipher.h"
#include "engine/core/cDataRequestLog.h"
#include "engine/core/cIniFileReader.h"
#include "engine/core/utils.h"
#include "platform/crt.h"

cStringTable::~cStringTable() = default;

void cStringTable::Clear() {
    m_entries.clear();
    m_index.reset();
    m_source.reset();
}

bool cStringTable::Load(const wchar_t* path, long long maxBytes) { return LoadFile(path, false, 0, maxBytes); }

bool cStringTable::LoadWithBreaks(const wchar_t* path, wchar_t marker) {
    return LoadFile(path, true, marker, cFileReader::NO_SIZE_LIMIT);
}

bool cStringTable::LoadFile(const wchar_t* path, bool breaks, wchar_t marker, long long maxBytes) {
    // Recorded before the open, so GetSource names a file that failed to load. Loading appends and
    // never clears earlier entries.
    m_source = std::make_unique<std::wstring>(path ? path : L"");
    // The reader's buffers are large; keep them off the stack.
    auto reader = std::make_unique<cIniFileReader>();
    if (!reader->Open(path, CIPHER_NONE, maxBytes)) return false;
    while (cIniFileReader* line = reader->ReadLine()) {
        if (!breaks) {
            Add(line->GetValue(), line->GetKey());
            continue;
        }
        std::wstring value = line->GetValue();
        // Only values change: with marker '^', "a^b" becomes "a", a line feed, then "b".
        for (wchar_t& c : value)
            if (c == marker) c = L'\n';
        Add(value.c_str(), line->GetKey());
    }
    return true;
}

void cStringTable::Add(const wchar_t* value, const wchar_t* key) {
    if (!value || !key) return;
    // Each entry gets its own heap block, so index pointers and returned texts survive the
    // vector's growth.
    m_entries.push_back(std::make_unique<Entry>(Entry{value, key}));
    if (!m_index) m_index = std::make_unique<std::unordered_map<std::wstring, const Entry*>>();
    // Only the first entry of a key is ever found.
    m_index->emplace(FoldCaseAscii(key), m_entries.back().get());
}

const wchar_t* cStringTable::Find(const wchar_t* key) const {
    const wchar_t* text = FindText(key);
    // Misses are recorded too, as not found.
    g_dataRequestLog.RecordKey(this, key, text != nullptr);
    return text;
}

const wchar_t* cStringTable::FindText(const wchar_t* key) const {
    // A table that was never added to has no index yet and finds nothing.
    if (!key || !m_index) return nullptr;
    auto it = m_index->find(FoldCaseAscii(key));
    return it == m_index->end() ? nullptr : it->second->value.c_str();
}
