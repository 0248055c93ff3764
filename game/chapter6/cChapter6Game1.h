#pragma once
// The last scene of the game, a spot-the-difference level: the island shown twice, the lower copy 300
// pixels below the upper. Each entry without a saved selection draws sixteen differences: seven
// objects shown only in the upper copy (one of four forced ones among them), seven only in the lower
// copy, and the two skulls, which have no twin. Five pairs of objects and a group of three exclude
// each other, and exactly one of the four palms is drawn. The last find plays the game-win tune; its
// arrival completes the game and the HUD shows the set-sail screen this scene builds. The set-sail
// button (or Escape) fades the game to black and hands it to the ending. The scene has no way back
// and no stage-completed screen; while the pointer is over it the second cursor repeats every click
// in the other copy.
#include "game/play/cHiddenObjectScene.h"

class cChapter6Game1 : public cHiddenObjectScene {
public:
    // Components of the scene menu besides the objects (upper ids 100-136, their twins the ids + 100).
    static constexpr int CLOUDS = 0;
    static constexpr int CLOUDS_LOWER = 4;
    static constexpr int BORDER = 20;
    static constexpr int ROCK = 122;  // scenery in both copies: clicking it does nothing
    static constexpr int BONUS_SPOT = 277;
    // The skulls: one in each copy, no twin, always among the differences, never drawn at random.
    static constexpr int SKULL_UPPER = 102;
    static constexpr int SKULL_LOWER = 221;

    // The set-sail screen (MENU_SET_SAIL): the HUD brings it in and out by these components.
    static constexpr int SAIL_ANCHOR = 0;  // the point the HUD's animations use
    static constexpr int SAIL_BUTTON = 1;
    static constexpr int SAIL_SKIP = 111;  // shown, never clickable
    static constexpr int SAIL_ROPE_LEFT = 50;
    static constexpr int SAIL_ROPE_RIGHT = 51;
    static constexpr int SAIL_SIGN = 52;
    static constexpr int SAIL_TOUCAN = 1234;
    static constexpr int SAIL_SCRABBLE = 112;

    // The draw: seven differences in each copy besides the skulls.
    static constexpr int DIFFERENCES_PER_COPY = 7;
    static constexpr int DIFFERENCES = 2 * DIFFERENCES_PER_COPY + 2;
    // Pairs of which one is taken out of the draw in both copies (the first when rand() % 1000 < 500).
    static constexpr int PAIRS[5][2] = {{103, 104}, {100, 106}, {120, 135}, {117, 118}, {123, 125}};
    // The group of three: the spider alone, or the earring and the sun together.
    static constexpr int SPIDER = 111;
    static constexpr int EARRING = 110;
    static constexpr int SUN = 112;
    static constexpr int COCONUTS = 118;
    static constexpr int PYTHON = 117;
    // One of these upper objects is always drawn.
    static constexpr int FORCED[4] = {105, EARRING, PYTHON, 127};
    // Exactly one of the palms, in the upper or the lower copy.
    static constexpr int PALMS[4] = {128, 228, 129, 229};
    static constexpr float SAIL_FADE_SECONDS = 1.0f;

    cChapter6Game1();
    ~cChapter6Game1() override;

    static const cSceneDesc& Desc();

    // The chapter's way back enters the level again without letting it go first: a level still
    // loaded goes before it loads anew, so nothing of it is built twice.
    void Load() override;
    void Unload() override;

protected:
    // The set-sail screen, built before the scene menu and saved as every showing starts.
    void BuildBeforeScene() override;
    // The skulls out of the random draws, the bonus spot into either copy, the closing fade's id.
    void BuildScene() override;
    void ResetMembers() override;
    // A restored selection: the skulls still to find take part again.
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    // The pairs, the group of three, the forced object and the palm; seven upper objects with their
    // twins retired, seven lower ones with theirs; then the two skulls. A twin id that cannot exist
    // ends Activate here.
    void PickFirstSelection() override;
    // The last find: the game-win tune, the scene's music fading out.
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    // A closing fade still running stops short of its finish: nothing is handed over after the
    // scene has gone.
    void UnloadScene() override;

private:
    void SetSail();
    void Sailed();

    bool m_loaded = false;
    // This visit's completion has run: the set-sail screen may send its button.
    bool m_finished = false;
    // The closing fade runs; its finish hands over once.
    bool m_sailing = false;
};
