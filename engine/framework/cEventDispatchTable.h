#pragma once
// One table from event id to handler, for a cartridge whose concerns each handle their own ids.
// An id added twice is reported and the first handler kept, so every id has exactly one owner.
#include <functional>
#include <unordered_map>

class cEventDispatchTable {
public:
    using Handler = std::function<void(void* data, int value)>;

    void Add(int id, Handler handler);
    // Runs the handler of the id; false when no concern handles it.
    bool Dispatch(int id, void* data, int value) const;
    bool Handles(int id) const { return m_handlers.count(id) != 0; }

private:
    std::unordered_map<int, Handler> m_handlers;
};
