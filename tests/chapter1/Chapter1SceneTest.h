#pragma once
// Chapter 1's scene tests: the shared chapter fixtures with the chapter's record index.
#include "game/chapter1/Chapter1Ids.h"
#include "support/ChapterSceneTest.h"

namespace twtest {

class cChapter1SceneTest : public cChapterSceneTest {
protected:
    explicit cChapter1SceneTest(int menu, int game = -1) : cChapterSceneTest(CHAPTER1_INDEX, menu, game) {}
};

class cChapter1ObjectSceneTest : public cChapterObjectSceneTest {
protected:
    cChapter1ObjectSceneTest(int menu, int game, int objectClick)
        : cChapterObjectSceneTest(CHAPTER1_INDEX, menu, game, objectClick) {}
};

}  // namespace twtest
