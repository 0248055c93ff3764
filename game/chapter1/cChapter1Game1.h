#pragma once
// Chapter 1's deck: the chapter's first scene and, once solved, its hub. Phase 1 counts eight objects
// of one kind; phase 2 lists ten, always with the gull, beside the stick-and-cannon task: the white
// stick rammed into the cannon leaves a black one, which given to the gull makes it findable. Then
// the captain's book lies on the deck; read, it opens the shipyard, and after that visit the deck's
// four exits lead to the unfinished scenes. Tutorial pages explain the steps; one of them, after the
// gull's find, holds back the completion until it is closed.
#include "game/play/cExitTable.h"
#include "game/play/cFadeChain.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/cStorySlideshow.h"

class cChapter1Game1 : public cHiddenObjectScene {
public:
    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int GULL_SHADOW = 201;
    static constexpr int GULL_BEFORE = 202;
    static constexpr int GULL = 203;  // also the hidden object "bgull"
    static constexpr int GULL_EYE = 2033;
    static constexpr int GULL_BEAK = 2034;
    static constexpr int WHITE_STICK = 334;
    static constexpr int WHITE_FLASH = 3344;
    static constexpr int WHITE_GLOW = 33440;
    static constexpr int WHITE_HOTSPOT = 335;
    static constexpr int RAMMER = 336;
    static constexpr int BLACK_STICK = 337;
    static constexpr int BLACK_FLASH = 3377;
    static constexpr int BLACK_GLOW = 33770;
    static constexpr int BLACK_HOTSPOT = 338;
    static constexpr int SMOKE = 3002;
    static constexpr int CANNON_SPARKLE = 3000;
    static constexpr int CANNON = 3001;
    static constexpr int BOOK = 302;
    static constexpr int HEART = 208;
    static constexpr int LETTER = 211;
    static constexpr int BONUS_SPOT = 999;
    static constexpr int EXIT_GALLEY = 6001;
    static constexpr int EXIT_CABIN_DOOR = 7001;
    static constexpr int EXIT_CABIN_HUB = 8001;
    static constexpr int EXIT_HOLD = 9001;
    static constexpr int GROUP_BOOK = 3;
    static constexpr int LAYER_PHASE_ONE = 1;
    // sprogress bits of record (0, 0).
    static constexpr int BIT_PHASE_TWO = 1;
    static constexpr int BIT_BOOK_READ = 2;  // set by the shipyard after the visit the book opens
    static constexpr int BIT_STICK_IN_CANNON = 4;
    static constexpr int BIT_GULL_FED = 8;
    // The profile's tutorial bits: all off, then the pages already shown.
    static constexpr int TUT_OFF = 1;
    static constexpr int TUT_PAGE_0 = 2;
    static constexpr int TUT_PAGE_1 = 4;
    static constexpr int TUT_PAGE_2 = 8;
    static constexpr int TUT_PAGE_3 = 16;
    static constexpr int TUT_PAGE_45 = 32;
    // One push or pull of the rammer; the strokes counted down from.
    static constexpr float STROKE_TIME = 0.25f;
    static constexpr int STROKES = 5;

    cChapter1Game1();
    ~cChapter1Game1() override;

    static const cSceneDesc& Desc();
    static std::span<const ExitRow> Exits();

    // Read by the tests.
    bool ListDone() const { return m_listDone; }
    int TutorialHold() const { return m_tutorialHold; }
    int StrokesLeft() const { return m_strokesLeft; }
    const cStorySlideshow& Book() const { return m_book; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;
    // The deck's music step is where it chooses: a completed deck hides its objects and plays only the
    // ambience; otherwise the gull's eye starts blinking and the music plays with an ambience-only
    // scene deferred.
    void StartMusic() override;
    void PickFirstSelection() override;
    void OnFound(cHiddenObject* object, eFoundAt at) override;
    int HintMode() const override;

private:
    int TutorialBits() const;
    bool TutorialsAllow(int pageBit) const;
    // Clock paused and scene input blocked unless a tip window is up; the HUD's page takes the input.
    void TutorialHoldStep();
    void PostTutorialPage(int page, float delay);

    void Refresh(int value);
    void Arrived(void* flight);
    void CompleteAfterTutorial();
    void LevelEntered();
    void HubMode();
    void OpenExits();
    void SetShipyardButtons(bool enabled);
    void OnLeftButtonUp();

    // The stick-and-cannon task and the gull.
    void CannonClicked();
    void StartRammer();
    void Stroke();
    void StrokeBack();
    void RammerOut();
    void RammerTurn();
    void BlackStickShown();
    void PickUpStick(int stick, int hotspot, int flash, int glow);
    void GullClicked();
    void GullFound();
    void StopEye();
    void Beak(int id);
    void Glow(int stick, int glow);

    // The book.
    void BookClicked();
    void BookFade();
    void BookShow();
    void BookClosed();

    cFadeChain m_eye;
    cStorySlideshow m_book;
    cExitTable m_exits;
    bool m_listDone = false;
    int m_tutorialHold = -1;
    D3DXVECTOR2 m_strokeA{0.0f, 0.0f};
    D3DXVECTOR2 m_strokeB{0.0f, 0.0f};
    D3DXVECTOR2 m_strokeC{0.0f, 0.0f};
    float m_strokeTime = STROKE_TIME;
    int m_strokesLeft = 0;
    float m_withdrawTime = 0.0f;
};
