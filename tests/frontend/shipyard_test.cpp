// The shipyard's menus and what entering it shows: the stage table and its pictures, the built
// stages with their visibility limits, the piles and the update button by the stages waiting, the
// sound gate and the scene, the never-drawn indicators.
#include <set>

#include "frontend/ShipyardTest.h"
#include "engine/gui/cText.h"

using namespace shipyardtest;

namespace {

class ShipyardEntry : public ShipyardTest {};

TEST_F(ShipyardEntry, TheStageTableHoldsFortyFivePicturesEachWithAGlowCopy) {
    std::set<int> ids;
    for (int s = 0; s < shipyard::STAGE_RECORDS; ++s) {
        const cShipyardCartridge::StageRecord& record = shipyard->GetStageRecord(s);
        for (int k = 0; k < shipyard::STAGE_SLOTS; ++k) {
            const int p = record.ids[k];
            if (s >= 30) {
                EXPECT_EQ(p, -1) << "record " << s;
            }
            if (p < 0) continue;
            ids.insert(p);
            iGUIComponent* picture = Part(p);
            iGUIComponent* glow = Part(p + SY_GLOW_OFFSET);
            ASSERT_NE(picture, nullptr) << p;
            ASSERT_NE(glow, nullptr) << p;
            EXPECT_FALSE(picture->IsVisible());
            EXPECT_FALSE(glow->IsVisible());
            EXPECT_EQ(glow->GetPosition(), picture->GetPosition());
        }
    }
    EXPECT_EQ(ids.size(), 45u);
    EXPECT_EQ(*ids.begin(), 3000);
    EXPECT_EQ(*ids.rbegin(), 3045);
    EXPECT_EQ(ids.count(3020), 0u);
    // The limits of the stages that later stages cover.
    struct Limit {
        int stage;
        int limit;
    };
    const Limit limits[] = {{0, 100}, {1, 9}, {4, 13}, {5, 13}, {6, 13}, {10, 19}, {29, 100}};
    for (Limit l : limits)
        EXPECT_EQ(shipyard->GetStageRecord(l.stage).limits[0], l.limit) << "stage " << l.stage;
    // Out of range gives an empty record, not a read past the table.
    EXPECT_EQ(shipyard->GetStageRecord(40).ids[0], -1);
    EXPECT_EQ(shipyard->GetStageRecord(-1).ids[0], -1);
}

TEST_F(ShipyardEntry, TheIndicatorsAreMadeButNeverDrawn) {
    const int indicators[] = {SY_COUNTER,    SY_COUNTER_OUT,    SY_HINT_MANY,       SY_HINT_ONE,           SY_HINT_DONE,
                              SY_MARK_FIRST, SY_MARK_FIRST + 5, SY_MARK_COPY_FIRST, SY_MARK_COPY_FIRST + 5};
    for (int id : indicators) {
        iGUIComponent* c = Part(id);
        ASSERT_NE(c, nullptr) << id;
        c->SetVisible(true);
        c->SetAlpha(1.0f);
        EXPECT_EQ(c->GetFinalAlpha(), 0.0f) << id;
    }
    // The rest of the screen is drawn.
    SetBoat(0, 1, 0);
    Enter();
    EXPECT_GT(Part(SY_UPDATE)->GetFinalAlpha(), 0.0f);
    ASSERT_NE(gui->GetMenu(MENU_NEXT_CHAPTER_CARD), nullptr);
    EXPECT_NE(Component(MENU_NEXT_CHAPTER_CARD, CARD_BUTTON), nullptr);
    EXPECT_NE(Emitter(MENU_NEXT_CHAPTER_CARD, CARD_SPARKLE), nullptr);
}

// Which pictures entering shows for a boat progress: built stages, but not those that later stages cover.
TEST_F(ShipyardEntry, EnteringShowsTheBuiltStagesWithTheirLimits) {
    struct Case {
        int chapter;
        int built;  // in the chapter
        std::vector<int> shown;
        std::vector<int> hidden;
    };
    const Case cases[] = {
        {0, 0, {}, {3000, 3001, 3002}},
        {0, 2, {3000, 3001, 3002, 3003, 3004}, {3005}},
        // B = 11: stage 1 (limit 9) has given way; stages 4-6 (limit 13) still show.
        {1, 5, {3000, 3005, 3007, 3008, 3009, 3015}, {3002, 3003, 3004, 3016}},
        // B = 14: stages 4-6 have given way too; stage 10 (limit 19) shows.
        {2, 2, {3000, 3010, 3015, 3017, 3018}, {3002, 3007, 3008, 3009, 3019}},
        // B = 30: the whole boat of chapter 4.
        {4, 6, {3000, 3014, 3044, 3045}, {3002, 3007, 3015}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " built " << c.built);
        SetBoat(c.chapter, c.built, c.built);
        Enter();
        for (int id : c.shown) {
            EXPECT_TRUE(Shown(id)) << id;
            EXPECT_FALSE(Shown(id + SY_GLOW_OFFSET)) << id;
        }
        for (int id : c.hidden) EXPECT_FALSE(Shown(id)) << id;
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

TEST_F(ShipyardEntry, PilesUpdateButtonAndSparkleFollowTheStagesWaiting) {
    struct Case {
        int waiting;
        bool pile1, pile2, update;
    };
    for (Case c : {Case{0, false, false, false}, Case{1, true, false, true}, Case{3, true, true, true}}) {
        SCOPED_TRACE(c.waiting);
        SetBoat(1, 3, 3 - c.waiting);
        Enter();
        EXPECT_EQ(Shown(SY_PILE_1), c.pile1);
        EXPECT_EQ(Shown(SY_PILE_2), c.pile2);
        EXPECT_EQ(Part(SY_UPDATE)->IsEnabled(), c.update);
        EXPECT_FLOAT_EQ(Part(SY_UPDATE)->GetAlpha(), c.update ? 1.0f : 0.0f);
        EXPECT_EQ(Emitter(MENU_SHIPYARD, SY_SPARKLE)->IsActive(), c.update);
        EXPECT_TRUE(Emitter(MENU_SHIPYARD, SY_MOTES)->IsActive());
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

TEST_F(ShipyardEntry, EnteringClosesTheSoundGateAndPlaysTheShipyardScene) {
    SetBoat(0, 1, 0);
    sound->SetSoundGate(false);
    Enter();
    EXPECT_TRUE(sound->GetSoundGate());
    const auto* scene = spy->Last(cSoundEngine::CALL_PLAY_SCENE);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->ambience, SOUND_SY_AMBIENCE);
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_PLAY_ENV, SOUND_SY_SEA), 1);
    EXPECT_TRUE(gui->IsMenuShown(MENU_SHIPYARD));
    EXPECT_FALSE(gui->IsMenuShown(MENU_NEXT_CHAPTER_CARD));
    // The fader opens the screen in 0.5 s and then goes.
    EXPECT_TRUE(gui->IsMenuShown(MENU_FADER));
    Run(0.6);
    EXPECT_FALSE(gui->IsMenuShown(MENU_FADER));
    // Unregistering (the end of the run) opens the gate again.
    shipyard->Unregister();
    EXPECT_FALSE(sound->GetSoundGate());
}

TEST_F(ShipyardEntry, TheCounterAndHintLinesTellTheLevelsLeft) {
    struct Case {
        int built;
        const wchar_t* counter;
        int hint;
    };
    for (Case c : {Case{2, L"4", SY_HINT_MANY}, Case{5, L"1", SY_HINT_ONE}, Case{6, L"0", SY_HINT_DONE}}) {
        SCOPED_TRACE(c.built);
        SetBoat(0, c.built, c.built);
        Enter();
        EXPECT_STREQ(iGUIComponent::AsText(Part(SY_COUNTER))->GetText(), c.counter);
        for (int id : {SY_HINT_MANY, SY_HINT_ONE, SY_HINT_DONE}) EXPECT_EQ(Shown(id), id == c.hint) << id;
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

TEST_F(ShipyardEntry, TheLooseObjectsTakeFourDifferentPlaces) {
    SetBoat(0, 1, 0);
    for (int visit = 0; visit < 5; ++visit) {
        Enter();
        std::set<std::pair<float, float>> places;
        for (int id = SY_MISC_FIRST; id < SY_MISC_FIRST + SY_MISC_COUNT; ++id)
            places.insert({Part(id)->GetPosition().x, Part(id)->GetPosition().y});
        EXPECT_EQ(places.size(), 4u);
        g_cartridgeManager.DeactivateCartridge(CART_SHIPYARD);
    }
}

TEST_F(ShipyardEntry, WavesRespawnForAsLongAsTheShipyardIsActive) {
    SetBoat(0, 1, 0);
    Enter();
    EXPECT_TRUE(gui->IsEventPending(EV_SY_WAVE_DONE));
    const int before = Count(EV_SY_WAVE_DONE);
    Run(3.1);  // every wave lives 2 to 3 s
    EXPECT_GE(Count(EV_SY_WAVE_DONE) - before, SY_WAVE_COUNT);
    EXPECT_TRUE(gui->IsEventPending(EV_SY_WAVE_DONE));
}

}  // namespace
