#pragma once
// Chapter 5's search rounds (game 6): one illustrated scene, fifteen rounds. Each round a card slides
// in with the round's title, one object of the scene fades in and the card slides out; the player
// clicks the object. A click anywhere else in the play area is a miss: the object is pointed out in a
// dark close-up and the series starts again from round 1 with the same objects in the same order. The
// fifteenth object is always the map: it flies to the HUD, opens the island map, and the map's
// closing completes the stage. Nothing of a series is saved; only the completion.
//
// The scene keeps a hidden-object manager of its own for the rounds only: to register the pictures,
// to draw the round objects and to tell whether a clicked picture is one of them.
#include <array>

#include "engine/core/cTimedEvent.h"
#include "game/play/cFadeChain.h"
#include "game/play/cHiddenObjectManager.h"
#include "game/play/cPuzzleScene.h"

class cGUIMenu;
class iGUIComponent;

class cChapter5Game6 : public cPuzzleScene {
public:
    static constexpr int ROUNDS = 15;
    static constexpr int ROUND_TABLE = 25;
    static constexpr int MAP_LOCATION = 5;
    static constexpr int TITLE_UNITS = 32;

    // Components of the scene menu.
    static constexpr int CLOUDS = 0;
    static constexpr int PLANT = 2222;
    static constexpr int START_AREA = 5;
    static constexpr int START_CORNER = 55;
    static constexpr int PLAY_AREA = 6;
    static constexpr int POINTER_SPARKLE = 9999;
    static constexpr int EYES = 4;
    static constexpr int SPIDER = 50;
    static constexpr int FLASH = 555;
    static constexpr int LABEL_PICTURE = 3333;
    static constexpr int LABEL_TEXT = 3334;
    static constexpr int CLICK_SPARKS = 3000;
    static constexpr int OBJECT_FIRST = 200;
    static constexpr int OBJECT_LAST = 249;
    // The objects the draw treats apart.
    static constexpr int BASKET = 200;
    static constexpr int APPLES = 204;  // a part of the basket
    static constexpr int WHEAT = 208;
    static constexpr int KNOT = 226;
    static constexpr int MAP = 217;
    static constexpr int FINGER = 220;
    // The round-1 object is one of these.
    static constexpr int FIRST_ROUND_OBJECTS[5] = {207, 209, 202, 213, 225};
    // Components of the close-up and of the round card.
    static constexpr int CLOSEUP_BACKDROP = 998;
    static constexpr int CLOSEUP_SPARKS = 999;
    static constexpr int CLOSEUP_PICTURE = 1000;
    static constexpr int CLOSEUP_FLASH = 1001;
    static constexpr int CARD_BACKDROP = 0;
    static constexpr int CARD_PANEL = 1;
    static constexpr int CARD_TITLE = 4;

    // The top-right corner where neither a start nor a miss counts (the HUD's buttons lie there).
    static bool InIgnoredCorner(float x, float y) { return x >= 0.6803f && y >= 0.4956f; }
    // Where the cursor label stays: right of the HUD panel, and not in the corner above the start area.
    static bool InStartArea(float x, float y) { return x >= -0.485f && (x <= 0.6745f || y <= 0.5052f); }
    // The title of the round announced while the round index is `index`: the last-round word alone at
    // 1, else the round word and 16 - index; cut to TITLE_UNITS - 1 characters.
    static void FormatTitle(wchar_t (&title)[TITLE_UNITS], const wchar_t* roundWord, const wchar_t* lastWord,
                            int index);

    cChapter5Game6();
    ~cChapter5Game6() override;

    void ShowStartState();
    void SetUpRounds();
    void AnnounceRound();
    void ShowRoundCard();
    void ShowNextRoundObject();
    void HideRoundCard();
    void RestartSeries();

    cHiddenObjectManager& GetManager() { return m_manager; }
    int GetRoundIndex() const { return m_roundIndex; }
    int GetRoundCount() const { return m_roundCount; }
    // The round table's entry (0 the map; entry 14 is shown in round 1); null when empty.
    iGUIComponent* GetRoundObject(int entry) const;
    // The object the player must click now: the entry of the round index, while a round runs.
    iGUIComponent* GetCurrentObject() const;
    const wchar_t* GetTitle() const { return m_title; }
    bool IsTipPending() const { return m_firstVisitTip; }
    float GetSpiderSpeed() const { return m_spiderSpeed; }

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;

private:
    void BuildRoundCard();
    void Freeze();
    void Thaw();
    void StartClick();
    void PointerOverStart();
    void RightClick(iGUIComponent* sender);
    void FlashOn();
    void FlashOff();
    void PlayAreaClick();
    void Miss();
    void ShowCloseUp();
    void Pulse();
    void CloseUpFaded();
    void BackdropFaded();
    void MapFound(iGUIComponent* map, int value);
    void ObjectShown();
    void CardGone();
    void Spider(int step);
    void TaskPanel(int value);
    void LevelShown();
    void Emit(int emitter, float x, float y) const;
    bool FoundBlocked() const;

    cTimedEvent m_timedEvent;
    int m_pulseCount = 0;
    int m_pulsePhase = -1;
    int m_blinkCount = 0;
    int m_advanceLatch = 0;
    cHiddenObjectManager m_manager;
    bool m_firstVisitTip = false;
    float m_spiderSpeed = 0.02f;
    std::array<iGUIComponent*, ROUND_TABLE> m_rounds{};
    int m_roundIndex = -1;
    int m_roundCount = 0;
    float m_cardWidth = 0.0f;
    float m_cardHeight = 0.0f;
    float m_cardX = 0.0f;
    float m_cardY = 0.0f;
    wchar_t m_title[TITLE_UNITS] = {};
    // The texts of "round" and "lround", copied when the scene is made (empty: missing).
    wchar_t m_roundWord[TITLE_UNITS] = {};
    wchar_t m_lastRoundWord[TITLE_UNITS] = {};
    bool m_hasRoundWord = false;
    bool m_hasLastRoundWord = false;
    // The clicked or current round object, and the close-up's parts while it shows.
    iGUIComponent* m_target = nullptr;
    cFadeChain m_eyes;
};
