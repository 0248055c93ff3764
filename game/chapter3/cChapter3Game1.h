#pragma once
// Chapter 3's garden: the chapter's first scene and, once solved, its hub. Phase 1 counts the ten
// vegetables; phase 2 lists ten objects, always with the milk, which lies in the goat's close-up and
// can be found only once the jar picked up in the garden stands under the goat and has been milked
// full (twelve clicks on the two teats in turn). Without a jar the goat only bleats and, every fifth
// click, the scene's story dialog opens. A ship sails to and fro on the horizon. Solved, the garden
// keeps its background, the cats and a ship, and a sparkling exit to each scene not yet done.
#include "engine/core/cTimer.h"
#include "game/play/cExitTable.h"
#include "game/play/cHiddenObjectScene.h"

class cChapter3Game1 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int SUNSHINE = 4;
    static constexpr int FLIES = 5;
    static constexpr int SMOKE = 6;
    static constexpr int SHIP = 204;  // also the hidden object "ship"
    static constexpr int GOAT_TARGET = 669;   // a held jar opens the close-up here
    static constexpr int GOAT_SPARKLE = 300;
    static constexpr int CLOSEUP_SPOT = 301;
    static constexpr int SCENE_JAR = 302;     // the jar under the goat, as the scene shows it
    static constexpr int JAR = 36;            // the jar to pick up (its id is the item's)
    static constexpr int BONUS_SPOT = 999;
    static constexpr int GAME2_SPARKLE = 4000;
    static constexpr int GAME2_EXIT = 4001;
    static constexpr int GAME3_SPARKLE = 5000;
    static constexpr int GAME3_EXIT = 5001;
    static constexpr int ISS_SPARKLE = 6000;
    static constexpr int ISS_EXIT = 6001;
    static constexpr int GAME6_SPARKLE = 7000;
    static constexpr int GAME6_EXIT = 7001;
    static constexpr int CATS = 9999;
    static constexpr int LAYER_VEGETABLES = 1;
    static constexpr int VEGETABLES = 10;
    // Objects.
    static constexpr int MILK = 7;
    static constexpr int KEY = 213;
    static constexpr int SUNDIAL = 215;
    static constexpr int BOOMERANG = 200;
    // Components of the goat's close-up.
    static constexpr int TEAT_A = 3;
    static constexpr int TEAT_B = 4;
    static constexpr int JET_A = 5;
    static constexpr int JET_B = 6;
    static constexpr int CLOSEUP_MILK = 7;
    static constexpr int JAR_FRONT = 8;
    static constexpr int JAR_TARGET = 9;
    static constexpr int MOUTH = 670;
    // sprogress bits of record (2, 0).
    static constexpr int FLAG_OBJECTS = 1;     // the vegetables are all found: the object phase runs
    static constexpr int FLAG_JAR_PLACED = 2;
    static constexpr int FLAG_MILK_FOUND = 4;
    static constexpr int MILK_MARK_FIRST_BIT = 4;  // bit 4 + n: the jar was shown at milk count n
    static constexpr int MILK_FULL = 12;
    // Milk count at which the jar's picture changes, and the bleats while the jar fills or stays dry.
    static constexpr int BLEAT_A_AT = 4;
    static constexpr int BLEAT_B_AT = 11;
    static constexpr int DRY_BLEAT_AT = 2;
    static constexpr int DRY_DIALOG_ABOVE = 4;

    cChapter3Game1();
    ~cChapter3Game1() override;

    static const cSceneDesc& Desc();
    static std::span<const ExitRow> Exits();
    // The milk count a record's marks stand for: the highest mark set (0 without one).
    static int MilkCountOfMarks(int sprogress);
    // The object forced beside the milk for a draw r of 0 to 999: key, sundial or boomerang.
    static int SecondForcedObject(int r);
    // The ship's place at leg fraction t, sailing right (direction 0) or left (1).
    static D3DXVECTOR2 ShipPlace(float t, int direction);

    void Activate() override;

    // Read by the tests.
    int MilkCount() const { return m_milkCount; }
    int DryCount() const { return m_dryCount; }
    float ShipProgress() const { return m_shipProgress; }
    int ShipDirection() const { return m_shipDirection; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void StartMusic() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    void OnHubMode(int value) override;

private:
    void Refresh(int value);
    bool Arrived(cGUIAnimator* flight);
    void Solve();
    void RequestHint(void* data, int value);
    void RetireMilking();
    void EnableExits();
    void UpdateMilkJar(bool show);
    void Milk(int teat);
    void Bleat(int sound, float hold);
    void Jet(int jet);
    void UseJarOnGoat();
    void PutJar();
    void SetMilkHint(bool closeUpOpen);
    void ShipFadedOut();
    void UpdateShip();

    cExitTable m_exits;
    cTimer m_shipTimer;
    float m_shipProgress = 0.0f;
    int m_shipDirection = 0;
    int m_milkCount = 0;
    int m_dryCount = 0;
};
