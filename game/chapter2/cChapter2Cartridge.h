#pragma once
// Chapter 2 on the island: the story of one picture on the first play, then the beach hub, the
// opossum scene, the bird-song puzzle, the door hub and the three games behind it, switched by the
// tables of the chapter kit. The main menu creates it from its chapter table.
#include "game/chapter2/cChapter2Game1.h"
#include "game/chapter2/cChapter2Game2.h"
#include "game/chapter2/cChapter2Game3.h"
#include "game/chapter2/cChapter2Game4.h"
#include "game/chapter2/cChapter2Game5.h"
#include "game/chapter2/cChapter2Game6.h"
#include "game/chapter2/cChapter2ISS.h"
#include "game/play/SceneDesc.h"
#include "game/play/cChapterCartridge.h"

class cChapter2Cartridge : public cChapterCartridge {
public:
    cChapter2Cartridge();
    ~cChapter2Cartridge() override;

    // The chapter table's maker: the main menu registers and activates what it returns.
    static iCartridge* Create();
    // The chapter's tables: story, scenes, start, switches, travel back.
    static const ChapterDesc& Desc();

private:
    // The scene members, in the chapter's order (beach hub, opossum scene, four-disk puzzle, trap
    // scene, bird-song puzzle, excavation scene, door hub), each bound to its cartridge id in the
    // constructor. A scene without a member is reported when the chapter enters or unloads it, and
    // skipped.
    cChapter2Game1 m_game1;
    cChapter2Game2 m_game2;
    cChapter2Game3 m_game3;
    cChapter2Game4 m_game4;
    cChapter2Game5 m_game5;
    cChapter2Game6 m_game6;
    cChapter2ISS m_iss;
};
