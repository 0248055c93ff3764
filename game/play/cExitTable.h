#pragma once
// The exits of a hub: each row a hotspot with its sparkles and the pictures that show whether the way
// is open, opened or closed from the profile on every Activate (first hubs too, in hub mode).
#include <span>

#include "game/play/SceneDesc.h"

// A way is open while any game of openWhileAnyUnfinished is not completed (none listed: always) and
// every game of requiresCompleted is. Open: hotspot enabled, emitters started, showWhenOpen shown,
// showWhenClosed hidden; closed: the reverse, emitters stopped. Games are of the scene's chapter.
struct ExitRow {
    int hotspot;
    IdList emitters{};
    IdList showWhenOpen{};
    IdList showWhenClosed{};
    IdList openWhileAnyUnfinished{};
    IdList requiresCompleted{};
};

class cExitTable {
public:
    cExitTable(int chapter, std::span<const ExitRow> rows) : m_chapter(chapter), m_rows(rows) {}

    // Every row from the current profile; a component the menu lacks is logged and skipped.
    void Refresh(int menuId) const;
    // The open rows only: hotspot enabled, emitters started, nothing reported. A closed row is left
    // as it is, so a way once open stays open while the scene is loaded.
    void EnableOpenRows(int menuId) const;
    bool IsOpen(const ExitRow& row) const;

private:
    int m_chapter;
    std::span<const ExitRow> m_rows;
};
