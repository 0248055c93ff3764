#pragma once
// Chapter 4's second hub: a clearing between the hub and the three games behind it. Ten collectables
// lie about it; each click collects one, every fifth earns a bonus hint, and the collection is kept
// in the record (3, 6). An animal's call sounds now and then. Three sparkling exits, to the
// caged-monkey level, the bone-squares puzzle and the flute melody puzzle, each open until its game
// is completed; the chapter cartridge takes their click events and switches scenes.
#include "game/play/cCollectTenHub.h"

class cChapter4ISS : public cCollectTenHub {
public:
    // Components of the scene menu besides the collectables (100 to 109).
    static constexpr int SPARK_FIRST = 50;  // 50, 51, 52: one burns at each collection in turn
    static constexpr int CAGED_MONKEY_SPARKLE = 6000;
    static constexpr int CAGED_MONKEY_EXIT = 6001;
    static constexpr int BONE_SQUARES_SPARKLE = 7000;
    static constexpr int BONE_SQUARES_EXIT = 7001;
    static constexpr int FLUTE_SPARKLE = 8000;
    static constexpr int FLUTE_EXIT = 8001;

    cChapter4ISS();
    ~cChapter4ISS() override;

    // The clearing's tables: components, exits, HUD values, the collection and the ambient call.
    static const cSceneDesc& Desc();
    static const CollectTenDesc& Collection();
    static const SoundChainDesc& AmbientCall();
};
