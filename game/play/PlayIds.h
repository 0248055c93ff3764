#pragma once
// Ids of the level play core: the hint routine of the hidden-object levels and the events it posts
// for the HUD.

// The HUD's hint button or one of its task rows asks the level for a hint (data: that component).
constexpr int EV_HINT_REQUEST = 104187;

// Arguments of cHiddenObjectCartridge::OnHintEvent; they never pass the event queue.
constexpr int EV_HINT_ANY = 104444;          // any object still to find
constexpr int EV_HINT_FOR_ENTRY = 104445;    // the object of a task row (data: the requesting component)
constexpr int EV_HINT_FROM_POOL = 104450;    // second step of EV_HINT_ANY: the next object of the hint pool
constexpr int EV_HINT_TARGET_VIEW = 104451;  // second step of EV_HINT_FOR_ENTRY (data: the cHiddenObject)

// Posted by the hint routine for the HUD.
constexpr int EV_HINT_SHOW = 104049;       // data: the level's cHintTarget; value HINT_SEARCH_MARK or -1
constexpr int EV_CLOSEUP_CLOSE = 104262;   // data: the close button (component 2) of the open close-up
constexpr int EV_HINT_TASK_ROW = 104441;   // value: parent id of the only object left, or -1 (the player picks a row)
constexpr int EV_HINT_ON_OBJECT = 104442;  // data: the cHiddenObject to point at
// Value of EV_HINT_SHOW: the point stands for an object that cannot be seen there, so the HUD also
// puts its search mark on it.
constexpr int HINT_SEARCH_MARK = 104347;
