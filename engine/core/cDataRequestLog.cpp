/*
 * While enabled, each Record call funnels into Add, which builds a request, stamps it with the
 * current archive and merges it with an equal earlier one through a sorted index over the list of
 * first-seen records. The state is made by Enable, so Add does nothing before the first Enable;
 * GetRecords and GetMissing only read it.
 */
#include "engine/core/cDataRequestLog.h"

#include "engine/core/cFileReader.h"
#include "engine/core/cPAKFileManager.h"
#include "engine/core/cStringTable.h"

// Constant initialisation lets loaders running in other globals' constructors use the log.
constinit cDataRequestLog g_dataRequestLog;

const char* DataRequestKindName(eDataRequest kind) {
    switch (kind) {
        case eDataRequest::PICTURE: return "picture";
        case eDataRequest::SOUND: return "sound";
        case eDataRequest::FILE: return "file";
        case eDataRequest::ARCHIVE: return "archive";
        case eDataRequest::TEXT_KEY: return "text key";
    }
    return "?";
}

// A loader asking during the program's end finds the log off.
cDataRequestLog::~cDataRequestLog() { m_enabled = false; }

void cDataRequestLog::Enable() {
    if (!m_state) m_state = std::make_unique<sState>();
    m_enabled = true;
}

void cDataRequestLog::Clear() {
    if (m_state) *m_state = sState();
}

void cDataRequestLog::RecordFromDisk(eDataRequest kind, const wchar_t* path) {
    // The existence check runs only while enabled, so a disabled log opens no file.
    if (m_enabled) Add(kind, path, nullptr, FileExists(path));
}

void cDataRequestLog::Add(eDataRequest kind, const wchar_t* path, const cStringTable* table, bool found) {
    if (!path || !m_state) return;
    sDataRequest request;
    request.kind = kind;
    request.path = path;
    request.table = table;
    if (table) request.tableFile = table->GetSource();
    request.found = found;
    // Keys live in tables and archives are opened from the disk, whatever archive is current.
    const cPAKFile* current = g_pakFileManager.GetCurrentPAK();
    if (current && kind != eDataRequest::ARCHIVE && kind != eDataRequest::TEXT_KEY) request.archive = current->GetPath();
    // emplace keeps the first place for an equal request; a new one gets the next place, which
    // push_back fills, so records and index stay in step.
    auto [it, added] = m_state->index.emplace(request, m_state->records.size());
    if (added) m_state->records.push_back(std::move(request));
    // The count is outside Identity, so a repeat only raises the kept record's count.
    ++m_state->records[it->second].count;
}

const std::vector<sDataRequest>& cDataRequestLog::GetRecords() const {
    static const std::vector<sDataRequest> none;
    return m_state ? m_state->records : none;
}

std::vector<sDataRequest> cDataRequestLog::GetMissing() const {
    // The index is sorted already, and the answer is part of a request's identity.
    std::vector<sDataRequest> missing;
    if (!m_state) return missing;
    for (const auto& [request, place] : m_state->index)
        if (!request.found) missing.push_back(m_state->records[place]);
    return missing;
}
