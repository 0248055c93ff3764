#pragma once
// Chapter 1 on the ship: the story of six pictures on the first play, then the deck hub, the galley,
// the hold, the cabin door, the cabin hub and its two puzzles, switched by the tables of the
// chapter kit. The main menu creates it from its chapter table.
#include "game/chapter1/cChapter1Game1.h"
#include "game/chapter1/cChapter1Game2.h"
#include "game/chapter1/cChapter1Game3.h"
#include "game/chapter1/cChapter1Game4.h"
#include "game/chapter1/cChapter1Game5.h"
#include "game/chapter1/cChapter1Game6.h"
#include "game/chapter1/cChapter1ISS.h"
#include "game/play/SceneDesc.h"
#include "game/play/cChapterCartridge.h"

class cChapter1Cartridge : public cChapterCartridge {
public:
    cChapter1Cartridge();
    ~cChapter1Cartridge() override;

    // The chapter table's maker: the main menu registers and activates what it returns.
    static iCartridge* Create();
    // The chapter's tables: story, scenes, start, switches, travel back.
    static const ChapterDesc& Desc();

private:
    // The scene members, in the chapter's order (deck hub, galley, hold, cabin door, word lock,
    // jigsaw, cabin hub), each bound to its cartridge id in the constructor. A scene without a member
    // is reported when the chapter enters or unloads it, and skipped.
    cChapter1Game1 m_game1;
    cChapter1Game2 m_game2;
    cChapter1Game3 m_game3;
    cChapter1Game4 m_game4;
    cChapter1Game5 m_game5;
    cChapter1Game6 m_game6;
    cChapter1ISS m_iss;
};
