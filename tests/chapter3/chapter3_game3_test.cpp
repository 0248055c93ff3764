// The coin-and-hair level, entered as the chapter enters it: the announcement with the panel first and
// the music right after it, the draw of ten (eight in the scene with the egg and one of four forced
// objects, one in the chest, one in the barrel), the list panel, the side task (plucks, the dialog
// every second pluck, the hair, the first play's chords and cackle, the hen stepping aside, later
// plays), its restore from sprogress, the egg's find and the hen's return, the card across the
// scene and the chest with the close-ups' spots, the completion that marks the game first, hints
// through the task rows, the coin slot, the dripping, the exit to the hub, and (on both HUDs) that
// nothing of it stays after it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game3.h"
#include "game/hud/HudIds.h"
#include "game/play/PlayIds.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cInventoryObject.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/ProfileIds.h"
#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"
#include "support/ChapterSceneTest.h"
#include "support/SceneLeavesNothing.h"
#include "support/ScenePayloads.h"
#include "support/TestSupport.h"
#include "support/cSoundSpy.h"

// Declared outside this file; Hold writes it together with profile->heldItem, and TearDown clears
// both so no test leaves a pointer to a fixture member behind.
extern cInventoryObject* g_itemAtCursor;

namespace {

using namespace twtest;
using G3 = cChapter3Game3;

constexpr int C = CHAPTER3_INDEX;
// Chest ids this file's close-up test finds, when they are in the draw, before the card and its
// piece in the chest; the chest's entry and sparkle are checked only after the card's piece.
constexpr int kChestIds[] = {300, 301, 303};
// Barrel ids the same test finds last; once every drawn one is found, the barrel's entry must be
// disabled.
constexpr int kBarrelIds[] = {400, 401, 402};

// The base receives the chapter, the level's menu, its game index and the event it posts as an
// object click.
class Chapter3Game3Test : public cChapterObjectSceneTest {
protected:
    Chapter3Game3Test()
        : cChapterObjectSceneTest(C, MENU_CHAPTER3_GAME3, CHAPTER3_GAME3_INDEX, EV_OBJECT_CLICKED) {}

    // SetUp only builds the level; each test enters it through EnterLevel, so a test can first
    // shape Rec(), the inventory or the held item.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cSceneHarness::SetUp());
        // The dialog text is the one later compared with the first tip; the item names are given
        // for the egg and the card.
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.dialogs = {{L"stage22dialog0", L"It has no strings."}},
                                            .itemNames = {{L"cegg", L"Egg"}, {L"card", L"Card"}}}));
        profile->currentChapter = C;
        // Two local items that tests hold or add to the inventory; the hair carries
        // ITEM_CHAPTER3_HAIR, the id the restore test removes and adds back.
        hair.Init(ITEM_CHAPTER3_HAIR, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter3/game3/HAIR0.png", L"htail", 2, -1,
                  D3DXVECTOR2(0.1f, 0.1f));
        coin.Init(ITEM_CHAPTER3_COIN, D3DXVECTOR2(0.1f, 0.1f), 1, L"data/chapter3/game3/ee_coin.png", L"eecoin", 2, -1,
                  D3DXVECTOR2(0.1f, 0.1f));
        level = std::make_unique<G3>();
    }
    // Held pointers are cleared first, then the level leaves while it still exists, and only then
    // is it destroyed before the harness tears down.
    void TearDown() override {
        if (profile) profile->heldItem = nullptr;
        g_itemAtCursor = nullptr;
        cSceneHarness::Leave();
        level.reset();
        cSceneHarness::TearDown();
    }

    ::testing::AssertionResult EnterLevel() { return Enter(*level, CART_CHAPTER3_GAME3); }
    // Lets the harness helpers such as FindObject, IdsToFind and the task requests reach this
    // level's object manager.
    cHiddenObjectManager& Manager() override { return level->GetManager(); }
    void Hold(cInventoryObject* item) {
        profile->heldItem = item;
        g_itemAtCursor = item;
    }
    // A missing part gives -1, so a FLOAT_EQ against 0 or 1 fails instead of dereferencing null.
    float Alpha(int id) const { return Part(id) ? Part(id)->GetAlpha() : -1.0f; }
    // The stored side-task word of this game's record; its bits are the G3::FLAG_ values.
    int Progress() { return Rec().sprogress; }
    // Frames until the seconds have passed.
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 100.0f) + 1); }
    // The instrument clicked where the player clicks it.
    void Play() {
        // The two frames let the posted click be handled before the caller asserts.
        ASSERT_TRUE(Click(MENU_CHAPTER3_GAME3, G3::INSTRUMENT));
        Frames(2);
    }

    cInventoryObject hair;
    cInventoryObject coin;
    std::unique_ptr<G3> level;
};

// ---------------------------------------------------------------------------------------------
// Entry and the draw

TEST_F(Chapter3Game3Test, TheEntryAnnouncesWithThePanelFirstTheMusicNextAndListsTenObjects) {
    // Each counter keeps the number of scene-music calls seen at the first panel setup or mode
    // event; -1 means that event never came.
    int scenesAtPanel = -1, scenesAtMode = -1;
    // The hook captures locals by reference, so it is reset right after entry, before they go out
    // of scope.
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_HUD_PANEL_SETUP && scenesAtPanel < 0) scenesAtPanel = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
        if (id == EV_HUD_MODE && scenesAtMode < 0) scenesAtMode = spy->Count(cSoundEngine::CALL_PLAY_SCENE);
    };
    ASSERT_TRUE(EnterLevel());
    g_onEvent = nullptr;
    EXPECT_EQ(scenesAtPanel, 0);
    EXPECT_EQ(scenesAtMode, 1) << "the music between the panel and the mode";
    const cSoundSpy::sRecord* music = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(music, nullptr);
    // Two tracks fill the first slots and -1 marks each unused one of the six.
    EXPECT_EQ(music->tracks, (std::vector<int>{300101, 300102, -1, -1, -1, -1}));
    EXPECT_EQ(music->ambience, SOUND_CHAPTER3_AMBIENCE7);

    // The listed events must appear in this relative order; ANY matches any pointer, and a third
    // value fixes the posted parameter.
    ExpectInOrder({{EV_HUD_PANEL_SETUP, ANY, 0},
                   {EV_HUD_MODE, ANY, 0},
                   {EV_BACK_BUTTON_ON, ANY, TAG_CHAPTER3_BACK_HUB},
                   {EV_TASK_PANEL_CLEAR, ANY, -1},
                   {EV_STAGE_STARTED, ANY, CHAPTER3_GAME3_INDEX},
                   {EV_LEVEL_ENTERED},
                   {EV_LEVEL_SHOWN, ANY, -1},
                   {EV_TASK_PANEL_BUILD, ANY, TASK_PANEL_LIST},
                   {EV_TASK_LIST_REFRESH}});
    // The level asks for a list panel, so no text or counter request may be posted.
    EXPECT_EQ(Count(EV_TASK_TEXT) + Count(EV_TASK_COUNTER), 0) << "a list, no text";
    const std::vector<RecordedTaskRequest> lists = TaskRequests(EV_TASK_LIST_REFRESH);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].request.show);
    EXPECT_FLOAT_EQ(lists[0].request.fadeTime, 0.1f);
    EXPECT_FLOAT_EQ(lists[0].request.rowDelayStep, 0.2f);
    // The list refresh must point at the level's own manager, the one the task rows read.
    EXPECT_EQ(lists[0].request.objectManager, &Manager());

    EXPECT_EQ(IdsToFind().size(), 10u);
    EXPECT_TRUE(Manager().IsToFind(G3::EGG));
    EXPECT_TRUE(Shown(G3::EGG));
    // The egg is listed and drawn but not clickable until the hen steps aside.
    EXPECT_FALSE(Enabled(G3::EGG)) << "under the hen";
    // Fresh: bare instrument with its sparkles, the hair to pick up, no strings, the coin not offered.
    EXPECT_TRUE(Running(G3::INSTRUMENT_SPARKLE));
    EXPECT_TRUE(Enabled(G3::HAIR));
    EXPECT_FLOAT_EQ(Alpha(G3::STRINGS), 0.0f);
    EXPECT_FALSE(Enabled(G3::COIN));
    EXPECT_EQ(Part(G3::INSTRUMENT)->GetEventId(iGUIComponent::EVENT_HOVER), EV_HOTSPOT_HOVER);
    // Fresh counters: no pluck alternation, the chord sequence at its first index, and no plucks
    // toward the next dialog.
    EXPECT_EQ(level->PluckAlternation(), 0);
    EXPECT_EQ(level->ChordIndex(), 1);
    EXPECT_EQ(level->PlucksSinceDialog(), 0);
}

// ForcedObject splits 0..3999 into quarters of 1000; each case sits on a quarter's edge, for
// example 999 still gives the raccoon and 1000 already the card.
TEST_F(Chapter3Game3Test, TheForcedObjectFollowsTheQuartersOfTheDraw) {
    struct Case {
        int r, forced;
    };
    for (const Case& c : {Case{0, G3::RACCOON}, Case{999, G3::RACCOON}, Case{1000, G3::CARD}, Case{1999, G3::CARD},
                          Case{2000, G3::HUNT}, Case{2999, G3::HUNT}, Case{3000, G3::GHOOK}, Case{3999, G3::GHOOK}})
        EXPECT_EQ(G3::ForcedObject(c.r), c.forced) << c.r;
}

// Twelve seeds, each with a reset record, so every entry draws afresh instead of restoring a saved
// selection.
TEST_F(Chapter3Game3Test, EveryDrawHoldsEightOfTheSceneWithTheEggOneOfTheChestOneOfTheBarrelAndAForcedOne) {
    std::set<int> forcedSeen;
    for (unsigned s = 1; s <= 12; ++s) {
        SCOPED_TRACE(s);
        srand(s * 7919u);
        Rec() = cGameProgress();
        ASSERT_TRUE(EnterLevel());
        const std::vector<int> ids = IdsToFind();
        ASSERT_EQ(ids.size(), 10u);
        // Each drawn object is counted by its group; eight in the scene, one in the chest and one
        // in the barrel make the ten checked above.
        int chest = 0, barrel = 0, scene = 0;
        for (int id : ids) {
            const int group = Manager().Find(id)->GetGroup();
            chest += group == G3::GROUP_CHEST;
            barrel += group == G3::GROUP_BARREL;
            scene += group == G3::GROUP_SCENE;
        }
        EXPECT_EQ(scene, 8);
        EXPECT_EQ(chest, 1);
        EXPECT_EQ(barrel, 1);
        EXPECT_TRUE(Has(ids, G3::EGG));
        // At least one of the four forced objects must be drawn; more can appear through the
        // ordinary draw.
        int forced = 0;
        for (int id : {G3::RACCOON, G3::CARD, G3::HUNT, G3::GHOOK})
            if (Has(ids, id)) {
                ++forced;
                forcedSeen.insert(id);
            }
        EXPECT_GE(forced, 1);
        // The card brings its piece in the chest.
        std::vector<int> parts;
        for (cHiddenObject* part : Manager().GetActivePartsList()) parts.push_back(part->GetComponent()->GetId());
        // The card is in the list exactly when its second piece in the chest is among the active
        // parts.
        EXPECT_EQ(Has(ids, G3::CARD), Has(parts, G3::CARD_IN_CHEST));
        Leave();
    }
    // Across the twelve seeds at least two different forced objects must come up, so the forced
    // choice follows the draw.
    EXPECT_GE(forcedSeen.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// The side task

TEST_F(Chapter3Game3Test, PlucksAlternateNotesOpenTheDialogEverySecondPluckAndMakeTheHenCackleOnce) {
    ASSERT_TRUE(EnterLevel());
    // Events and payloads are cleared so the flash and tip counts below start from zero.
    ClearRecordedEvents();
    ClearScenePayloads();
    struct Step {
        int flash;
        int dialogs;
    };
    // The flash event alternates between two ids with each pluck, and the dialog count goes 0, 1,
    // 1, 2: one dialog on every second pluck.
    const Step steps[] = {{EV_COIN_FLASH_FIRST, 0}, {EV_COIN_FLASH_FIRST + 3, 1}, {EV_COIN_FLASH_FIRST, 1},
                          {EV_COIN_FLASH_FIRST + 3, 2}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const int flashes = Count(steps[i].flash);
        ASSERT_NO_FATAL_FAILURE(Play());
        EXPECT_EQ(Count(steps[i].flash), flashes + 1);
        EXPECT_EQ(static_cast<int>(Tips().size()), steps[i].dialogs);
    }
    // Four plucks alternate notes: the first string twice, and the other two strings twice between
    // them.
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_STRING0), 2);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_STRING1) +
                  spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_STRING2),
              2);
    const std::vector<RecordedTip> tips = Tips();
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].text, L"It has no strings.");
    EXPECT_EQ(tips[0].info.height, 125);
    EXPECT_EQ(tips[0].info.ornamentLayout, 2);
    EXPECT_FALSE(tips[0].info.atCursor);

    // The plucks came within 0.75 s of each other: one short cackle of 13 beats.
    Wait(3.0f);
    EXPECT_EQ(Count(EV_COIN_CACKLE), 1);
    // The cackle is posted with the short step count as its parameter.
    EXPECT_EQ(RecordedCountWithParam(EV_COIN_CACKLE, G3::SHORT_CACKLE_STEPS), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_CACKLE_SHORT), 1);
    EXPECT_EQ(Count(EV_COIN_CACKLE_ENDED), 1);
    EXPECT_FLOAT_EQ(Alpha(G3::HEN_AT_REST), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(G3::HEN_CACKLING), 0.0f);
    // Plucking is only presentation; the side-task word stays zero.
    EXPECT_EQ(Progress(), 0) << "plucks store nothing";
}

TEST_F(Chapter3Game3Test, TheHairStringsTheInstrumentOnlyWhenItIsHeld) {
    ASSERT_TRUE(EnterLevel());
    ClearRecordedEvents();
    // With nothing held the use is refused and nothing is stored.
    g_eventQueue.PostEvent(EV_COIN_HAIR_USED, nullptr, -1);
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    EXPECT_EQ(Progress(), 0);
    Hold(&coin);
    g_eventQueue.PostEvent(EV_COIN_HAIR_USED, nullptr, -1);
    EXPECT_EQ(Count(EV_ITEM_USED), 0);
    // Each refused use, with nothing held and with the coin, posts one click-rate reset: two in
    // all.
    EXPECT_EQ(RecordedCountWithParam(EV_CLICK_RATE_RESET, -1), 2);

    Hold(&hair);  // its icon path differs from the level's in case only
    g_eventQueue.PostEvent(EV_COIN_HAIR_USED, nullptr, -1);
    EXPECT_EQ(Count(EV_ITEM_USED), 1);
    // The used hair sets the strings bit, and the hint is blocked while the strings go on.
    EXPECT_EQ(Progress(), G3::FLAG_STRINGS);
    EXPECT_TRUE(gui->IsMenuShown(MENU_BLOCK_HINT));
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_STRINGS_ON), 1);
    Wait(1.1f);
    // Over about a second the strings fade in to full alpha.
    EXPECT_FLOAT_EQ(Alpha(G3::STRINGS), 1.0f);
}

TEST_F(Chapter3Game3Test, TheFirstPlayRunsThreeChordsALongCackleAndTheHenStepsAsideFreeingTheEgg) {
    // Entry with only the strings bit, so the first play starts the chord sequence.
    Rec().sprogress = G3::FLAG_STRINGS;
    ASSERT_TRUE(EnterLevel());
    ClearRecordedEvents();
    ASSERT_NO_FATAL_FAILURE(Play());
    // The chords bit is stored at once with the first chord; the instrument loses its sparkle and
    // its hover event.
    EXPECT_EQ(Progress(), G3::FLAG_STRINGS | G3::FLAG_CHORDS);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_CHORD0), 1);
    EXPECT_FALSE(Running(G3::INSTRUMENT_SPARKLE));
    EXPECT_EQ(Part(G3::INSTRUMENT)->GetEventId(iGUIComponent::EVENT_HOVER), -1);

    // Clicks before the sequence's second chord change nothing.
    for (int i = 0; i < 2; ++i) {
        Wait(0.3f);
        ASSERT_NO_FATAL_FAILURE(Play());
    }
    EXPECT_EQ(Count(EV_COIN_CHORD_SECOND), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_CHORD1), 0);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_CHORD0), 1);
    EXPECT_EQ(level->ChordIndex(), 1);

    // Up to 900 frames for the whole sequence: three chords, the long cackle, then the hen
    // stepping aside.
    ASSERT_TRUE(WaitForEvent(EV_COIN_HEN_ASIDE, 900));
    ExpectInOrder({{EV_COIN_CHORD_SECOND},
                   {EV_COIN_CHORD_THIRD},
                   {EV_COIN_CHORDS_DONE},
                   {EV_COIN_LONG_CACKLE},
                   {EV_COIN_LONG_CACKLE_STEP, ANY, G3::LONG_CACKLE_STEPS - 1},
                   {EV_COIN_HEN_ASIDE}});
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_CACKLE_LONG), 1);
    // 27 beats of 0.105 s, or fewer when the time runs out first.
    EXPECT_GE(Count(EV_COIN_LONG_CACKLE_STEP), G3::LONG_CACKLE_STEPS - 2);
    EXPECT_LE(Count(EV_COIN_LONG_CACKLE_STEP), G3::LONG_CACKLE_STEPS);
    // Once the hen is aside the egg becomes clickable; its hint then points straight at a fixed
    // spot.
    EXPECT_TRUE(Enabled(G3::EGG));
    Wait(0.6f);
    EXPECT_FLOAT_EQ(Alpha(G3::HEN_ASIDE), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(G3::HEN_AT_REST), 0.0f);
    cHiddenObject* egg = Manager().Find(G3::EGG);
    EXPECT_NEAR(egg->GetHintTarget().point.x, -0.3445f, 1e-5f);
    EXPECT_TRUE(egg->GetHintTarget().direct);

    // Now the chords cycle from the second, with no further cackle.
    ClearRecordedEvents();
    // After the sequence each play cycles chord 1, 2, then 0, one sound per play.
    for (int sound : {SOUND_COIN_CHORD1, SOUND_COIN_CHORD2, SOUND_COIN_CHORD0}) {
        const int before = spy->Count(cSoundEngine::CALL_PLAY_SFX, sound);
        ASSERT_NO_FATAL_FAILURE(Play());
        EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, sound), before + 1) << sound;
        Wait(0.3f);
    }
    // With the hen already aside, no long cackle follows these plays.
    Wait(1.5f);
    EXPECT_EQ(Count(EV_COIN_LONG_CACKLE), 0);
}

// One restore row: the word stored before entry, whether the hair is in the inventory, the
// expected scene state, the word after entry, and whether the egg was found in a selection still
// under way.
struct RestoreCase {
    const char* name;
    int word;
    bool hairOwned;
    bool strings, hairInScene, sparkles, henAside, eggClickable;
    int wordAfter;
    bool eggFoundInSelection = false;
};

TEST_F(Chapter3Game3Test, EntryRestoresTheSideTaskFromTheWordAndTheInventory) {
    // The egg-found row enters with 7 and leaves with 15: entry adds the bit worth 8, and with the
    // egg found the hen is back at rest and the egg disabled.
    const RestoreCase cases[] = {
        {"fresh", 0, false, false, true, true, false, false, 0},
        {"hair taken", 0, true, false, false, true, false, false, 0},
        {"strung", 1, false, true, false, true, false, false, 1},
        {"left during the chords", 3, false, true, false, false, true, true, 3},
        {"egg free, hen back once", 11, false, true, false, false, true, true, 11},
        {"egg found", 7, false, true, false, false, false, false, 15, true},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rec() = cGameProgress();
        Rec().sprogress = c.word;
        // The hair is removed for every row so an earlier row's inventory cannot carry over; it is
        // added back only where the row owns it.
        profile->RemoveInventoryItem(ITEM_CHAPTER3_HAIR);
        if (c.hairOwned) profile->AddInventoryItem(&hair, true);
        // The egg found earlier belongs to a selection still under way.
        if (c.eggFoundInSelection) {
            // The original selection holds 201 and the egg but the active list only 201, so the
            // egg counts as found.
            Rec().originalActiveItems = {201, G3::EGG};
            Rec().activeItems = {201};
        }
        ASSERT_TRUE(EnterLevel());
        EXPECT_FLOAT_EQ(Alpha(G3::STRINGS), c.strings ? 1.0f : 0.0f);
        EXPECT_EQ(Enabled(G3::HAIR), c.hairInScene);
        EXPECT_EQ(Running(G3::INSTRUMENT_SPARKLE), c.sparkles);
        EXPECT_FLOAT_EQ(Alpha(G3::HEN_ASIDE), c.henAside ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(Alpha(G3::HEN_AT_REST), c.henAside ? 0.0f : 1.0f);
        EXPECT_EQ(Progress(), c.wordAfter);
        // With the egg-found bit set, the egg must be disabled whatever the row's clickable flag
        // says.
        if (c.word & G3::FLAG_EGG_FOUND) {
            EXPECT_FALSE(Enabled(G3::EGG));
        } else {
            EXPECT_EQ(Enabled(G3::EGG), c.eggClickable);
        }
        Leave();
    }
}

TEST_F(Chapter3Game3Test, TheEggFoundEarlySetsItsBitAndTheHenComesBackThenANewDrawFreesItAgain) {
    // Strings and chords done: the hen is aside and the egg can be found before the rest of the
    // list.
    Rec().sprogress = G3::FLAG_STRINGS | G3::FLAG_CHORDS;
    ASSERT_TRUE(EnterLevel());
    ASSERT_TRUE(Enabled(G3::EGG));
    ClearRecordedEvents();
    ClearScenePayloads();
    // An early find checks its task row and sets the egg bit; about half a second later the
    // hen-back bit is set and the hen is shown at rest.
    ASSERT_TRUE(FindObject(Manager().Find(G3::EGG)));
    ExpectInOrder({{EV_OBJECT_FOUND, Part(G3::EGG)}, {EV_TASK_LIST_CHECK}});
    EXPECT_EQ(TaskRequests(EV_TASK_LIST_CHECK).size(), 1u);
    EXPECT_TRUE(Progress() & G3::FLAG_EGG_FOUND);
    Wait(0.6f);
    EXPECT_TRUE(Progress() & G3::FLAG_HEN_BACK);
    EXPECT_FLOAT_EQ(Alpha(G3::HEN_AT_REST), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(G3::HEN_ASIDE), 0.0f);

    // The hen is back: a play cycles the chord and cackles a second later, the hen staying put.
    ClearRecordedEvents();
    // With the hen back, a play brings a long cackle posted with 9, and the hen-aside event comes
    // within 600 frames, yet the hen ends at rest.
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_TRUE(WaitForEvent(EV_COIN_HEN_ASIDE, 600));
    EXPECT_EQ(RecordedCountWithParam(EV_COIN_LONG_CACKLE, 9), 1);
    Wait(0.6f);
    EXPECT_FLOAT_EQ(Alpha(G3::HEN_AT_REST), 1.0f);

    // Entered again with the selection saved: the egg stays found.
    ASSERT_TRUE(EnterLevel());
    EXPECT_FALSE(Manager().IsToFind(G3::EGG));
    EXPECT_FALSE(Enabled(G3::EGG));
    // A record whose selection is spent draws afresh; the new egg can be reached.
    Rec().originalActiveItems.clear();
    Rec().activeItems.clear();
    Rec().originalActiveDuplicateItems.clear();
    Rec().activeDuplicateItems.clear();
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(Manager().IsToFind(G3::EGG));
    EXPECT_TRUE(Enabled(G3::EGG));
    EXPECT_EQ(Progress(), G3::FLAG_STRINGS | G3::FLAG_CHORDS);
    EXPECT_FLOAT_EQ(Alpha(G3::HEN_ASIDE), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// The close-ups, the completion, the hints

TEST_F(Chapter3Game3Test, EachCloseUpsSpotStaysOnWhileAnObjectInsideIsToFind) {
    // Eight seeds are tried until one draws the card; the first such seed runs the checks and
    // returns, and if none draws it the test fails.
    for (unsigned s = 1; s <= 8; ++s) {
        SCOPED_TRACE(s);
        srand(s * 104729u);
        Rec() = cGameProgress();
        Rec().sprogress = G3::FLAG_STRINGS | G3::FLAG_CHORDS;
        ASSERT_TRUE(EnterLevel());
        if (!Manager().IsToFind(G3::CARD)) {
            Leave();
            continue;
        }
        EXPECT_TRUE(Enabled(G3::CHEST_ENTRY));
        EXPECT_TRUE(Running(G3::CHEST_SPARKLE));
        EXPECT_TRUE(Enabled(G3::BARREL_ENTRY));
        // Everything of the chest but the card's second piece.
        for (int id : kChestIds) {
            if (Manager().IsToFind(id)) {
                ASSERT_TRUE(FindObject(Manager().Find(id)));
            }
        }
        ASSERT_TRUE(FindObject(Manager().Find(G3::CARD)));
        EXPECT_TRUE(Manager().IsToFind(G3::CARD_IN_CHEST));
        EXPECT_TRUE(Enabled(G3::CHEST_ENTRY)) << "the card's piece is still inside";
        ASSERT_TRUE(FindObject(Manager().Find(G3::CARD_IN_CHEST)));
        // Finding the card's piece in the chest empties it, so the entry is disabled and its
        // sparkle stops.
        EXPECT_FALSE(Enabled(G3::CHEST_ENTRY));
        EXPECT_FALSE(Running(G3::CHEST_SPARKLE));
        for (int id : kBarrelIds) {
            if (Manager().IsToFind(id)) {
                ASSERT_TRUE(FindObject(Manager().Find(id)));
            }
        }
        EXPECT_FALSE(Enabled(G3::BARREL_ENTRY));
        return;
    }
    FAIL() << "no seed drew the card";
}

// With strings and chords stored the egg is reachable, so it can be kept for last.
TEST_F(Chapter3Game3Test, TheLastArrivalMarksTheGameFirstThenPostsThenEmptiesTheSelection) {
    Rec().sprogress = G3::FLAG_STRINGS | G3::FLAG_CHORDS;
    ASSERT_TRUE(EnterLevel());
    // The egg last: its find completes the level and sets no bit.
    while (Manager().CountToFind() > 1) {
        cHiddenObject* next = Manager().GetToFind(0);
        if (next->GetId() == G3::EGG) next = Manager().GetToFind(1);
        ASSERT_TRUE(FindObject(next));
    }
    ASSERT_EQ(Manager().GetToFind(0)->GetId(), G3::EGG);
    ASSERT_EQ(Count(EV_STAGE_COMPLETE), 0);
    ClearRecordedEvents();
    // The hooks prove the order: the game is marked completed before the inactive event, and the
    // selection is still there at the stage-complete event.
    bool completedAtInactive = false;
    bool selectionAtStage = false;
    g_onEvent = [&](int id, void*, int) {
        if (id == EV_LEVEL_INACTIVE) completedAtInactive = Rec().completed;
        if (id == EV_STAGE_COMPLETE) selectionAtStage = !Rec().originalActiveItems.empty();
    };
    ASSERT_TRUE(FindObject(Manager().Find(G3::EGG)));
    g_onEvent = nullptr;
    ExpectInOrder({{EV_OBJECT_FOUND},
                   {EV_OBJECT_ARRIVED},
                   {EV_LEVEL_INACTIVE, ANY, -1},
                   {EV_PROGRESS_NOTICE, ANY, -1},
                   {EV_STAGE_COMPLETE, ANY, CHAPTER3_GAME3_INDEX},
                   {EV_SAVE_ALL},
                   {EV_OBJECT_FOUND_DONE}});
    EXPECT_TRUE(completedAtInactive);
    EXPECT_TRUE(selectionAtStage);
    EXPECT_TRUE(Rec().completed);
    // After completion both selection lists are emptied, and the last find sets no egg bit.
    EXPECT_TRUE(Rec().originalActiveItems.empty() && Rec().activeItems.empty());
    EXPECT_FALSE(Progress() & G3::FLAG_EGG_FOUND);
    // The idle tip is over once the game is done.
    g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
    EXPECT_EQ(Count(EV_SHOW_IDLE_TIP), 0);
}

TEST_F(Chapter3Game3Test, IdleTickAndHintsGoThroughTheTaskRows) {
    ASSERT_TRUE(EnterLevel());
    ClearRecordedEvents();
    g_eventQueue.PostEvent(EV_IDLE, nullptr, -1);
    EXPECT_EQ(Count(EV_SHOW_IDLE_TIP), 1);
    g_eventQueue.PostEvent(EV_HUD_TICK, nullptr, -1);
    // A HUD tick reports the objects left, here all ten.
    EXPECT_EQ(RecordedCountWithParam(EV_OBJECTS_LEFT, 10), 1);

    // The hint button asks the player for a row; a row's tag names its object.
    // Any component below the task rows' ids stands for the hint button.
    iGUIComponent* button = Part(G3::CLOUDS);
    ASSERT_NE(button, nullptr);
    // With hints left, a request asks for one task row; with none left, no further request is
    // posted.
    profile->GetCurrentChapterProgress().hints = 3;
    g_eventQueue.PostEvent(EV_HINT_REQUEST, button, -1);
    EXPECT_EQ(RecordedCountWithParam(EV_HINT_TASK_ROW, -1), 1);
    profile->GetCurrentChapterProgress().hints = 0;
    g_eventQueue.PostEvent(EV_HINT_REQUEST, button, -1);
    EXPECT_EQ(Count(EV_HINT_TASK_ROW), 1);
    // Other panel variants than the list's do nothing here.
    ClearScenePayloads();
    // Only the list variant builds this level's panel; the other four variants must post no task
    // request.
    for (int v : {TASK_PANEL_FIRST, TASK_PANEL_TEXT_COUNTER, TASK_PANEL_COUNTER, TASK_PANEL_SECOND_TEXT})
        g_eventQueue.PostEvent(EV_TASK_PANEL_BUILD, nullptr, v);
    EXPECT_TRUE(TaskRequests().empty());
}

// ---------------------------------------------------------------------------------------------
// The coin, the dripping, leaving

TEST_F(Chapter3Game3Test, TheCoinAtTheSlotPlaysTheCarnivalAndStoresNothing) {
    ASSERT_TRUE(EnterLevel());
    ClearRecordedEvents();
    // Nothing held, the hair, then the coin: each post at the slot resets the click rate, but only
    // one of the three is used and plays the carnival.
    for (cInventoryObject* held : {static_cast<cInventoryObject*>(nullptr), &hair, &coin}) {
        Hold(held);
        g_eventQueue.PostEvent(EV_COIN_SLOT, nullptr, -1);
    }
    EXPECT_EQ(RecordedCountWithParam(EV_CLICK_RATE_RESET, -1), 3);
    EXPECT_EQ(Count(EV_ITEM_USED), 1);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_SFX, SOUND_COIN_CARNIVAL), 1);
    EXPECT_EQ(Progress(), 0);
}

TEST_F(Chapter3Game3Test, WaterDripsFiveSecondsInAndThenAgainWithASecondDrop) {
    ASSERT_TRUE(EnterLevel());  // half a second of fade-in
    // After 4 s no drop yet; the first drop comes by 5 s, at a volume between 0.2 and 0.3.
    Wait(4.0f);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_COIN_DROP0), 0);
    Wait(1.0f);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_COIN_DROP0), 1);
    const cSoundSpy::sRecord* drop = spy->Last(cSoundEngine::CALL_PLAY_ENV);
    ASSERT_NE(drop, nullptr);
    EXPECT_GE(drop->volume, 0.2f);
    EXPECT_LE(drop->volume, 0.3f);
    // About six seconds later the second drop sound plays once, and about six seconds after that
    // the first drop has played at least twice.
    Wait(6.1f);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_COIN_DROP1), 1);
    Wait(6.0f);
    EXPECT_GE(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_COIN_DROP0), 2);
}

TEST_F(Chapter3Game3Test, LeavingAlwaysGoesToTheHubWithTheHudPanelOn) {
    struct Case {
        const char* name;
        bool othersDone;
    };
    for (const Case& c : {Case{"nothing else done", false}, Case{"every other game done", true}}) {
        SCOPED_TRACE(c.name);
        // Every other game of the chapter is marked done or not done, so leaving must ignore the
        // rest of the chapter.
        for (int g = 0; g < 6; ++g)
            if (g != CHAPTER3_GAME3_INDEX) Record(C, g).completed = c.othersDone;
        ASSERT_TRUE(EnterLevel());
        // The HUD panel is disabled first so the leave must turn it back on itself.
        gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(false);
        ClearRecordedEvents();
        g_eventQueue.PostEvent(EV_LEAVE_LEVEL, nullptr, -1);
        EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
        EXPECT_FALSE(gui->GetMenu(MENU_STAGE_COMPLETE) && gui->GetMenu(MENU_STAGE_COMPLETE)->IsEnabled());
        // Eighty frames for the leave to finish; it must go to the hub and never to the other
        // destination.
        Frames(80);
        EXPECT_EQ(Count(EV_CHAPTER3_TO_HUB), 1);
        EXPECT_EQ(Count(EV_CHAPTER3_TO_ISS), 0);
        Leave();
    }
    ASSERT_TRUE(EnterLevel());
    gui->GetMenu(MENU_HUD_PANEL)->SetEnabled(false);
    ClearRecordedEvents();
    // The boat update also turns the panel back on, pauses the clock once, and after 80 frames
    // enters the shipyard.
    g_eventQueue.PostEvent(EV_UPDATE_BOAT, nullptr, -1);
    EXPECT_TRUE(gui->GetMenu(MENU_HUD_PANEL)->IsEnabled());
    EXPECT_EQ(Count(EV_CLOCK_PAUSE), 1);
    Frames(80);
    EXPECT_EQ(Count(EV_ENTER_SHIPYARD), 1);
}

TEST_F(Chapter3Game3Test, AFoundBonusSpotStaysHiddenAndAnUnknownIdIsReported) {
    // A found bonus spot plus one unknown id.
    Rec().foundHints = {G3::BONUS_SPOT, 777};
    ASSERT_TRUE(EnterLevel());
    // The found spot is moved to the layer at minus the game index, hidden and disabled, while the
    // unknown id is reported once.
    EXPECT_EQ(Part(G3::BONUS_SPOT)->GetLayer(), -CHAPTER3_GAME3_INDEX);
    EXPECT_FALSE(Shown(G3::BONUS_SPOT));
    EXPECT_FALSE(Enabled(G3::BONUS_SPOT));
    EXPECT_EQ(Errors("cChapter3Game3", 1853), 1);
}

// ---------------------------------------------------------------------------------------------
// Leaves nothing behind, on both HUDs

enum class eVisit { FRESH, CHORDS, COMPLETED };

// One leave case: a name for the test and the visit that picks which chains run at leaving.
struct LeaveCase {
    const char* name;
    eVisit visit;
};

const LeaveCase kLeaveCases[] = {
    {"Fresh", eVisit::FRESH}, {"Chords", eVisit::CHORDS}, {"Completed", eVisit::COMPLETED}};
// The level's menu and its two close-ups; none may remain once the level is gone.
constexpr int kMenus[] = {MENU_CHAPTER3_GAME3, MENU_CHAPTER3_GAME3_CHEST, MENU_CHAPTER3_GAME3_BARREL};

// Runs each leave test once for every LeaveCase, with G3 as the scene type.
class Chapter3Game3LeavesNothing : public cSceneLeaveSuite<LeaveCase, G3> {
protected:
    // The level needs the dialog text and the current chapter before the suite builds the scene.
    void BeforeScene() override {
        ASSERT_NO_FATAL_FAILURE(WriteTexts({.dialogs = {{L"stage22dialog0", L"It has no strings."}}}));
        profile->currentChapter = C;
    }

    eVisit Visit() const { return Param().visit; }
    // This game's record in chapter 3, where each test writes the stored word.
    cGameProgress& Rec() { return Record(C, CHAPTER3_GAME3_INDEX); }
    ::testing::AssertionResult EnterLevel() { return Enter(*scene, CART_CHAPTER3_GAME3); }

    // The chains running as the player leaves: plucks and a cackle, the chords, or the end.
    void StartChains() {
        Frames(250);  // the list's rows in
        switch (Visit()) {
        case eVisit::FRESH:
            // A fresh level: the instrument event starts a pluck whose short cackle must still be
            // stepping when the level leaves.
            g_eventQueue.PostEvent(EV_COIN_INSTRUMENT, nullptr, -1);
            Frames(90);  // the short cackle under way
            ASSERT_GT(Count(EV_COIN_CACKLE_STEP), 0);
            break;
        case eVisit::CHORDS:
            // With the strings stored, the same event starts the chord sequence; 150 frames later
            // the second chord has played.
            g_eventQueue.PostEvent(EV_COIN_INSTRUMENT, nullptr, -1);
            Frames(150);  // between the chords
            ASSERT_GT(Count(EV_COIN_CHORD_SECOND), 0);
            break;
        case eVisit::COMPLETED:
            // Clicks the first object left until none remain, waiting for each find to finish; 600
            // frames then let the completion run on.
            while (scene->GetManager().CountToFind() > 0) {
                g_eventQueue.PostEvent(EV_OBJECT_CLICKED, scene->GetManager().GetToFind(0)->GetComponent(), -1);
                ASSERT_TRUE(WaitForEvent(EV_OBJECT_FOUND_DONE, 400));
                Frames(3);
            }
            ASSERT_EQ(Count(EV_STAGE_COMPLETE), 1);
            Frames(600);
            break;
        }
    }
};

// A level that was never entered must unregister without harm.
TEST_P(Chapter3Game3LeavesNothing, UnregisteringAWhollyNewLevelIsHarmless) { ExpectUnregisterHarmless(*scene); }

TEST_P(Chapter3Game3LeavesNothing, AfterItLeavesNothingOfItArrivesOrStays) {
    // The chords start from strung strings; the egg of the completed visit is free.
    if (Visit() == eVisit::CHORDS) Rec().sprogress = G3::FLAG_STRINGS;
    // The completed visit needs the egg free from the start, so every object can be clicked.
    if (Visit() == eVisit::COMPLETED) Rec().sprogress = G3::FLAG_STRINGS | G3::FLAG_CHORDS;
    AddBoundsProbe();
    // The menu count before entry is the baseline ExpectNothingLeft compares against.
    const int menus = gui->GetMenuCount();
    ASSERT_TRUE(EnterLevel());
    ASSERT_NO_FATAL_FAILURE(StartChains());
    // The kit is left undone, then the level leaves as a switch does, while the chains are still
    // running.
    ASSERT_NO_FATAL_FAILURE(LeaveKitUndone(scene->Kit()));
    LeaveAsASwitchDoes(kMenus);
    // The menu count, the three menus and the level's described sounds must all be back to their
    // state before entry.
    ExpectNothingLeft(menus, kMenus, G3::Desc().sounds);
}

TEST_P(Chapter3Game3LeavesNothing, AHostileRecordNeitherCrashesItNorReachesItsObjects) {
    // Even with a hostile record, entry must show the level's menu, survive an instrument event
    // and 300 frames, and keep each object once with its own component.
    MakeHostile(Rec());
    ASSERT_TRUE(EnterLevel());
    EXPECT_TRUE(gui->IsMenuShown(MENU_CHAPTER3_GAME3));
    g_eventQueue.PostEvent(EV_COIN_INSTRUMENT, nullptr, -1);
    Frames(300);
    ExpectEachObjectOnceWithItsComponent(scene->GetManager());
    LeaveAsASwitchDoes();
    // After the leave none of the three menus may still exist.
    for (int menu : kMenus) EXPECT_EQ(gui->GetMenu(menu), nullptr) << menu;
}

// Instantiates the suite once for each of the three visits.
TW_LEAVE_SUITE(CoinAndHair, Chapter3Game3LeavesNothing, ::testing::ValuesIn(kLeaveCases));

}  // namespace
