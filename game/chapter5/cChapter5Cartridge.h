#pragma once
// Chapter 5 on the island: the three-picture story on the first play, then the hub with its dark
// well, the interlude hub and the five levels behind them, switched by the tables of the chapter kit.
// Whenever a scene finds its piece of the island map, the map is shown over the scene: every piece
// found so far, the new one fading in, and a click back into the scene. The main menu creates it
// from its chapter table.
#include <array>

#include "engine/graphics/cTextureList.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game1.h"
#include "game/chapter5/cChapter5Game2.h"
#include "game/chapter5/cChapter5Game3.h"
#include "game/chapter5/cChapter5Game4.h"
#include "game/chapter5/cChapter5Game5.h"
#include "game/chapter5/cChapter5Game6.h"
#include "game/chapter5/cChapter5ISS.h"
#include "game/play/SceneDesc.h"
#include "game/play/cChapterCartridge.h"

class iGUIComponent;
class cParticleEmitter;

class cChapter5Cartridge : public cChapterCartridge {
public:
    // The pieces of one location of the map and the sparkle that bursts when they are found.
    struct IslandMapLocation {
        static constexpr int MAX_PIECES = 5;
        int count = 0;
        std::array<iGUIComponent*, MAX_PIECES> pieces{};
        int emitter = 4000;
    };

    cChapter5Cartridge();
    ~cChapter5Cartridge() override;

    // The chapter table's maker: the main menu registers and activates what it returns.
    static iCartridge* Create();
    // The chapter's tables: story, scenes, start, switches, travel back.
    static const ChapterDesc& Desc();

    // The location records (0 to 5) as Load filled them (empty before).
    const IslandMapLocation& GetLocation(int location) const { return m_locations[location]; }
    // A showing of the map runs, from the level's post to the map's closing.
    bool IsMapRunning() const { return m_mapStep != MAP_CLOSED; }

protected:
    // The map's sounds, pictures and menu, before the story as the chapter loads them.
    void LoadBeforeStory() override;
    // A showing cut short ends here: the flag, the input and the HUD panel are given back.
    void UnloadChapter() override;
    // The island map's events; everything else is not the map's.
    bool OnChapterEvent(int id, void* data, int value) override;

private:
    // Where a showing of the map stands: each step waits for one event, and any other copy of the
    // map's events (stale, doubled, or a scene's own use of the level-local numbers) does nothing.
    enum eMapStep {
        MAP_CLOSED,
        MAP_OPENING,    // the delayed EV_ISLAND_MAP_OPEN (-1)
        MAP_DARKENING,  // EV_ISLAND_MAP_DARK
        MAP_SHOWING,    // EV_ISLAND_MAP_SHOWN
        MAP_PAUSING,    // EV_ISLAND_MAP_REVEAL
        MAP_REVEALING,  // EV_ISLAND_MAP_CLICKABLE
        MAP_CLICKABLE,  // EV_ISLAND_MAP_CLICKED
        MAP_CLOSING,    // EV_ISLAND_MAP_TAKEN_DOWN
        MAP_RETURNING,  // EV_ISLAND_MAP_BACK
    };

    void BuildMap();
    void OpenMap(int location);
    void DarkenForMap();
    void ShowMap();
    void StartReveal();
    void MakeClickable();
    void FollowPointer();
    void CloseMap();
    void TakeMapDown();
    void EndMap();
    // The location's pieces count as found: its visited bit or its game completed.
    static bool IsLocationFound(int location);
    cParticleEmitter* MapEmitter(int id) const;

    // The map's pictures; the story's are the slideshow's own list.
    cTextureList m_mapPictures;
    int m_mapLocation = 0;
    bool m_clockWasPaused = false;
    std::array<IslandMapLocation, ISLAND_MAP_LOCATIONS> m_locations{};
    eMapStep m_mapStep = MAP_CLOSED;

    // The scene members, in the chapter's order (hub, levels 2 to 6, interlude hub), each bound to its
    // cartridge id in the constructor.
    cChapter5Game1 m_game1;
    cChapter5Game2 m_game2;
    cChapter5Game3 m_game3;
    cChapter5Game4 m_game4;
    cChapter5Game5 m_game5;
    cChapter5Game6 m_game6;
    cChapter5ISS m_iss;
};
