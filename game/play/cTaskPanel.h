#pragma once
// The task-panel requests of a scene: each variant fills a reset cTaskRequest on the stack and posts
// it to the HUD at once (value -1). The texts come from the tasks table under the scene's task key
// and a number; the boxes are the scene's TaskBox.
//
//   0, 10  the first task text, then (where the scene counts) the counter on the same record; 10 only
//          where the scene counts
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

    // Posts the variant's requests; count is what the counter shows. False, with nothing posted, for
    // a variant the panel does not know, a counter variant (10, 11) of a scene that does not count and
    // a list variant (20-22) without a manager.
    bool Build(int value, int count);

    // The counter alone on a fresh record, whatever the scene counts (rounds, pictures): placed as
    // the counter variants place it, faded in with g_taskFadeTime or, with crossFade, cross-faded in
    // 0.2 s from the number before.
    void PostCounterOnly(int count, bool crossFade) const;

    // The task text of the number alone, faded in in the first text's box.
    void PostTaskText(int number) const;

    // The text with its counter, the counter and the list's three variants (10, 11, 20, 21, 22):
    // all a scene with a counter and a list and no further texts answers.
    static bool IsCounterOrList(int value);

    // The tasks-table entry of the scene's key with the number (empty when missing).
    const wchar_t* TaskText(int number) const;

private:
    // Fills the task line: the text of the number fading in (the first text's box, or with `second`
    // the second text's), or (show false) the line fading out with its text kept.
    void FillText(cTaskRequest& request, int number, bool show, bool second) const;
    // The counter line's place and offset.
    void PlaceCounter(cTaskRequest& request) const;
    void PostCounter(cTaskRequest& request, int count, float fadeTime, bool crossFade) const;
    void PostList(int event, bool show, float fadeTime, bool staggered) const;

    TaskBox m_box{};
    wchar_t m_key[32] = {};
    cHiddenObjectManager* m_manager = nullptr;
    bool m_counts = false;
    bool m_counterEndsAtZero = false;
};
