#pragma once
// Chapter 3 on the farm: the story of one picture on the first play, then the hub, the pouring
// puzzle, the coin-and-hair level, the cuckoo-clock level, the second hub and the two games behind
// it, switched by the tables of the chapter kit. The main menu creates it from its chapter table.
#include "game/chapter3/cChapter3Game1.h"
#include "game/chapter3/cChapter3Game2.h"
#include "game/chapter3/cChapter3Game3.h"
#include "game/chapter3/cChapter3Game4.h"
#include "game/chapter3/cChapter3Game5.h"
#include "game/chapter3/cChapter3Game6.h"
#include "game/chapter3/cChapter3ISS.h"
#include "game/play/SceneDesc.h"
#include "game/play/cChapterCartridge.h"

class cChapter3Cartridge : public cChapterCartridge {
public:
    cChapter3Cartridge();
    ~cChapter3Cartridge() override;

    // The chapter table's maker: the main menu registers and activates what it returns.
    static iCartridge* Create();
    // The chapter's tables: story, scenes, start, switches, travel back.
    static const ChapterDesc& Desc();

private:
    // The scene members, in the chapter's order (hub, pouring puzzle, coin-and-hair level, line-tile
    // puzzle, spot-the-difference level, cuckoo-clock level, second hub), each bound to its cartridge
    // id in the constructor. A scene without a member is reported when the chapter enters or unloads
    // it, and skipped.
    cChapter3Game1 m_game1;
    cChapter3Game2 m_game2;
    cChapter3Game3 m_game3;
    cChapter3Game4 m_game4;
    cChapter3Game5 m_game5;
    cChapter3Game6 m_game6;
    cChapter3ISS m_iss;
};
