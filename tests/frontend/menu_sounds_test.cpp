// The click of the game's buttons, chosen by the button's normal picture, with the back and travel
// buttons heard past a closed sound gate; the three key taps typed names cycle through at a varied
// volume; and the log lines when the event carries no component.
#include <string>
#include <vector>

#include "engine/gui/GuiIds.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cEditbox.h"
#include "frontend/MainMenuTest.h"
#include "game/frontend/cMainMenuMenus.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/menuSounds.h"
#include "platform/crt.h"
#include "tools/lib/oggwriter.h"

using namespace mainmenutest;

namespace {

constexpr int kMenu = 889100;
constexpr int kNone = -1;

class MenuSounds : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        // Each picture is loaded under the path written here, case and all.
        OpenScreenWithPictures({
            {L"data/mainmenu/back0.png", 8, 8, 0xFF000000},
            {L"data/mainmenu/travelback0.png", 8, 8, 0xFF000000},
            {L"data/shipyard/nextnc0.png", 8, 8, 0xFF000000},
            {L"data/mainmenu/yes0.png", 8, 8, 0xFF000000},
            {L"data/chapter6/game1/setsail0.png", 8, 8, 0xFF000000},
            {L"data/mainmenu/options0.png", 8, 8, 0xFF000000},
            {L"data/UI/Pause0.png", 8, 8, 0xFF000000},
            {L"DATA/MainMenu/Create0.PNG", 8, 8, 0xFF000000},
            {L"data/mainmenu/back1.png", 8, 8, 0xFF000000},
            {L"data/mainmenu/editbox.png", 8, 8, 0xFF000000},
        });
        gui->AddMenu(kMenu);
        // Real sounds, long enough to be still playing when looked at.
        const std::filesystem::path sounds = twtest::FreshShortFolder();
        for (int id = SOUND_BUTTON_CLICK; id < SOUND_KEY_FIRST + SOUND_KEY_COUNT; ++id) {
            const std::string path = (sounds / ("s" + std::to_string(id) + ".ogg")).string();
            ASSERT_TRUE(tools::WriteSineOgg(path, 1, 22050, 1.0, 440.0));
            sound->RegisterSound(platform::Utf8ToWide(path).c_str(), id);
            ASSERT_TRUE(sound->LoadSound(id, false, false));
        }
        spy->Clear();
    }

    cButton* Button(const wchar_t* normal) {
        cButton* button = gui->AddButton(kMenu);
        button->Setup(0, 1, FindTexture(normal), &g_nullTexture, &g_nullTexture, D3DXVECTOR2(0.0f, 0.0f),
                      D3DXVECTOR2(0.1f, 0.1f));
        return button;
    }

    void StopAll() {
        for (int id = SOUND_BUTTON_CLICK; id < SOUND_KEY_FIRST + SOUND_KEY_COUNT; ++id) sound->StopSfx(id, 0.0f);
        spy->Clear();
    }
};

TEST_F(MenuSounds, ButtonsSoundByTheirNormalPicture) {
    struct Case {
        const wchar_t* picture;
        int sound;
    };
    const Case cases[] = {
        {L"data/mainmenu/back0.png", 500},
        {L"data/mainmenu/travelback0.png", 500},
        {L"data/mainmenu/yes0.png", 500},
        {L"data/chapter6/game1/setsail0.png", 500},
        {L"DATA/MainMenu/Create0.PNG", 500},  // compared without regard to case
        {L"data/mainmenu/options0.png", 501},
        {L"data/UI/Pause0.png", 501},
        {L"data/mainmenu/back1.png", kNone},  // a hover picture is not a normal one
        {L"data/mainmenu/editbox.png", kNone},
        {L"data/mainmenu/never_loaded0.png", kNone},  // the placeholder has no path
    };
    for (const Case& c : cases) {
        StopAll();
        PlayButtonSound(Button(c.picture), -1);
        if (c.sound == kNone) {
            EXPECT_TRUE(spy->Calls().empty()) << platform::WideToUtf8(c.picture);
            continue;
        }
        // Stopped first, so that a quick second click starts it again; then played at full volume.
        ASSERT_EQ(spy->Calls().size(), 2u) << platform::WideToUtf8(c.picture);
        EXPECT_EQ(spy->Calls()[0].kind, cSoundEngine::CALL_STOP_SFX);
        EXPECT_EQ(spy->Calls()[0].id, c.sound);
        EXPECT_EQ(spy->Calls()[1].kind, cSoundEngine::CALL_PLAY_SFX);
        EXPECT_EQ(spy->Calls()[1].id, c.sound);
        EXPECT_FLOAT_EQ(spy->Calls()[1].volume, 1.0f);
        EXPECT_TRUE(sound->IsSfxPlaying(c.sound)) << platform::WideToUtf8(c.picture);
    }
}

TEST_F(MenuSounds, BackAndTravelButtonsAreHeardPastAClosedGateOthersAreNot) {
    struct Case {
        const wchar_t* picture;
        int sound;
        bool heard;
    };
    const Case cases[] = {
        {L"data/mainmenu/back0.png", 500, true},
        {L"data/mainmenu/travelback0.png", 500, true},
        {L"data/shipyard/nextnc0.png", 500, true},
        {L"data/mainmenu/yes0.png", 500, false},
        {L"data/mainmenu/options0.png", 501, false},
    };
    sound->SetSoundGate(true);
    for (const Case& c : cases) {
        StopAll();
        PlayButtonSound(Button(c.picture), -1);
        EXPECT_EQ(sound->IsSfxPlaying(c.sound), c.heard) << platform::WideToUtf8(c.picture);
    }
}

// The click reaches the sound through the event every button posts with itself as data, as the
// main menu hands it on.
TEST_F(MenuSounds, AClickedMainMenuBackButtonPostsItselfAndSoundsPastTheGate) {
    cMainMenuMenus().Build();
    iGUIComponent* back = Component(MENU_OPTIONS, OPTIONS_BACK);
    ASSERT_NE(back, nullptr);
    twtest::ClearRecordedEvents();
    EXPECT_EQ(back->OnClick(0.0f, 0.0f), EV_MAIN_OPTIONS_BACK);
    ASSERT_EQ(twtest::RecordedCount(EV_GUI_BUTTON_CLICK), 1);
    void* data = twtest::g_recorded[static_cast<size_t>(twtest::RecordedIndexOf(EV_GUI_BUTTON_CLICK))].data;
    EXPECT_EQ(data, static_cast<void*>(iGUIComponent::AsButton(back)));
    sound->SetSoundGate(true);
    PlayButtonSound(static_cast<cButton*>(data), -1);
    EXPECT_TRUE(sound->IsSfxPlaying(SOUND_BUTTON_CLICK));
}

TEST_F(MenuSounds, KeysCycleThroughThreeTapsAtAVolumeFromPoint4ToBelowPoint6) {
    cEditbox* box = gui->AddEditbox(kMenu);
    int counter = 0;
    srand(7);
    for (int press = 0; press < 7; ++press) PlayKeySound(box, -1, counter);
    const std::vector<int> expected = {503, 504, 502, 503, 504, 502, 503};
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_PLAY_SFX), expected);
    EXPECT_EQ(spy->Ids(cSoundEngine::CALL_STOP_SFX), expected);
    std::vector<float> volumes;
    for (const auto& call : spy->Calls()) {
        if (call.kind != cSoundEngine::CALL_PLAY_SFX) continue;
        EXPECT_GE(call.volume, 0.4f);
        EXPECT_LT(call.volume, 0.6f);
        volumes.push_back(call.volume);
    }
    // Drawn afresh for every key.
    EXPECT_NE(volumes[0], volumes[1]);
    EXPECT_EQ(counter, 1);
}

TEST_F(MenuSounds, KeyTapsStaySilentBehindAClosedGate) {
    cEditbox* box = gui->AddEditbox(kMenu);
    int counter = 0;
    sound->SetSoundGate(true);
    PlayKeySound(box, -1, counter);
    EXPECT_FALSE(sound->IsSfxPlaying(503));
}

TEST_F(MenuSounds, AnEventWithoutItsComponentIsLoggedAndPlaysNothing) {
    int counter = 0;
    PlayButtonSound(nullptr, -1);
    PlayKeySound(nullptr, -1, counter);
    EXPECT_TRUE(spy->Calls().empty());
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(Errors("cMainMenuCartridge", 2582), 1);
    EXPECT_EQ(Errors("cMainMenuCartridge", 2794), 1);
}

}  // namespace
