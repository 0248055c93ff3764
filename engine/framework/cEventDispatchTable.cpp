#include "engine/framework/cEventDispatchTable.h"

#include "engine/core/cLogger.h"

void cEventDispatchTable::Add(int id, Handler handler) {
    if (!m_handlers.emplace(id, std::move(handler)).second) LogErrorWithEvents("cEventDispatchTable", id);
}

bool cEventDispatchTable::Dispatch(int id, void* data, int value) const {
    auto it = m_handlers.find(id);
    if (it == m_handlers.end()) return false;
    // A copy: a handler may add to the table while it runs.
    Handler handler = it->second;
    handler(data, value);
    return true;
}
