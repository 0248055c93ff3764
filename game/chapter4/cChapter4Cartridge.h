#pragma once
// Chapter 4 in the jungle: the story of one picture on the first play, then the hub, the
// spot-the-difference level, the nine-stone level, the second hub and the three games behind it,
// switched by the tables of the chapter kit. The main menu creates it from its chapter table.
#include "game/chapter4/cChapter4Game1.h"
#include "game/chapter4/cChapter4Game2.h"
#include "game/chapter4/cChapter4Game3.h"
#include "game/chapter4/cChapter4Game4.h"
#include "game/chapter4/cChapter4Game5.h"
#include "game/chapter4/cChapter4Game6.h"
#include "game/chapter4/cChapter4ISS.h"
#include "game/play/SceneDesc.h"
#include "game/play/cChapterCartridge.h"

class cChapter4Cartridge : public cChapterCartridge {
public:
    cChapter4Cartridge();
    ~cChapter4Cartridge() override;

    // The chapter table's maker: the main menu registers and activates what it returns.
    static iCartridge* Create();
    // The chapter's tables: story, scenes, start, switches, travel back.
    static const ChapterDesc& Desc();

private:
    // The scene members, in the chapter's order (hub, spot-the-difference level, nine-stone level,
    // caged-monkey level, bone-squares puzzle, flute melody puzzle, second hub), each bound to its
    // cartridge id in the constructor.
    cChapter4Game1 m_game1;
    cChapter4Game2 m_game2;
    cChapter4Game3 m_game3;
    cChapter4Game4 m_game4;
    cChapter4Game5 m_game5;
    cChapter4Game6 m_game6;
    cChapter4ISS m_iss;
};
