#pragma once
// Chapter 1's second hub: the captain's cabin. No objects to find and no task to solve: a window on a
// drifting sky, two swaying curtains, and two exits, one to the word lock and one to the jigsaw. Each
// exit closes, and the cabin shows what became of it, once its game is completed in the profile; the
// chapter cartridge takes the exits' click events and switches scenes.
#include "game/play/cHubScene.h"

class cChapter1ISS : public cHubScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 1;
    static constexpr int CURTAIN_LEFT = 13;
    static constexpr int CURTAIN_RIGHT = 16;
    static constexpr int JIGSAW_SPARKLE = 20;       // shape emitter along the jigsaw exit
    static constexpr int JIGSAW_EXIT = 21;
    static constexpr int WORD_LOCK_SPARKLE = 22;    // with 222, 2222 and 22222 the frame round its exit
    static constexpr int WORD_LOCK_EXIT = 23;
    static constexpr int WORD_LOCK_DONE_PICTURE = 101;  // shown once the word lock is completed
    static constexpr int JIGSAW_OPEN_PICTURE = 102;     // shown while the jigsaw is not

    cChapter1ISS();
    ~cChapter1ISS() override;

    // The cabin's tables: components, exits, HUD values.
    static const cSceneDesc& Desc();

protected:
    // The clouds drift and the curtains sway for as long as the cabin is shown.
    void SetUpFromState() override;
};
