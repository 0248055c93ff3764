#pragma once
// The task-panel requests of a scene: each variant fills a reset cTaskRequest on the stack and posts
// it to the HUD at once (value -1). The texts come from the tasks table under the scene's task key
// and a number; the boxes are the scene's TaskBox.
//
//   0, 10  the first task text, then (where the scene counts) the counter on the same record
//   11     the counter after a find; with nothing left both lines fade out keeping their texts,
//          unless counterEndsAtZero keeps the first form (the counter then shows 0)
//   20     the named list fades in row by row (manager set)
//   21     the list re-checks what is still to find (manager set)
//   22     the list fades away
//   30, 31 the second task text (task number 1) and its fade-out
//   32     the third task text (task number 2), in the second text's box
#include "game/play/SceneDesc.h"

class cHiddenObjectManager;
class cTaskRequest;

// Seconds of the HUD fades a scene asks for in its task requests.
extern float g_taskFadeTime;

class cTaskPanel {
public:
    cTaskPanel() = default;

    // The scene's boxes and key ("ch0game1task": the number is appended); the manager for the list
    // and the last counter request (null: the scene keeps no objects); counts: whether variant 0/10
    // adds the counter; counterEndsAtZero as in the scene's table.
    void Configure(const TaskBox& box, const wchar_t* taskKey, cHiddenObjectManager* manager, bool counts,
                   bool counterEndsAtZero);

    // Posts the variant's requests; count is what the counter shows. False for a variant the panel
    // does not know (nothing posted).
    bool Build(int value, int count);

    // The tasks-table entry of the scene's key with the number (empty when missing).
    const wchar_t* TaskText(int number) const;

private:
    void PostText(cTaskRequest& request, int number, bool show, bool second);
    void PostCounter(cTaskRequest& request, int count, bool crossFade);
    void PostList(int event, bool show);

    TaskBox m_box{};
    wchar_t m_key[32] = {};
    cHiddenObjectManager* m_manager = nullptr;
    bool m_counts = false;
    bool m_counterEndsAtZero = false;
};
