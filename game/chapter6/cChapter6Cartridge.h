#pragma once
// Chapter 6, the last chapter: the story of one picture on the first play, then the final level,
// which the chapter never leaves: the game ends from the level's set-sail screen. The main menu
// creates it from its chapter table.
#include "game/chapter6/cChapter6Game1.h"
#include "game/play/SceneDesc.h"
#include "game/play/cChapterCartridge.h"

class cChapter6Cartridge : public cChapterCartridge {
public:
    cChapter6Cartridge();
    ~cChapter6Cartridge() override;

    // The chapter table's maker: the main menu registers and activates what it returns.
    static iCartridge* Create();
    // The chapter's tables: story, the one scene, start, travel back.
    static const ChapterDesc& Desc();

private:
    cChapter6Game1 m_game1;
};
