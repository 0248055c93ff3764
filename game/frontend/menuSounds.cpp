/*
 * Plays the front end's button clicks and key taps. PlayButtonSound looks up the path of the
 * button's normal picture in a fixed table. PlayKeySound steps the caller's counter to pick a key
 * sound and draws a volume. Both then go through Replay, which stops a sound before starting it
 * again. No state is kept in this file: the key counter belongs to the caller.
 */
#include "game/frontend/menuSounds.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cButton.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "platform/crt.h"

namespace {

constexpr const char* kModule = "cMainMenuCartridge";
// Passed with kModule to LogErrorWithEvents when PlayButtonSound gets a null button;
// kNoEditboxLine does the same for a null edit box.
constexpr int kNoButtonLine = 2582;
constexpr int kNoEditboxLine = 2794;

constexpr float kButtonVolume = 1.0f;
constexpr float kKeyVolumeLowest = 0.4f;
constexpr float kKeyVolumeSpread = 0.2f;
// rand() % 32767 gives 0 to 32766, so the key volume runs from 0.4 up to just under 0.6; a draw of
// 16383 gives about 0.5.
constexpr int kRandRange = 32767;

struct ButtonSound {
    const wchar_t* picture;
    int sound;
    bool forced;  // heard past the sound gate
};

// Only the first three entries set forced, so only their clicks pass the sound gate.
// FindButtonSound stops at the first match, so a path listed twice would always take its earlier
// entry.
const ButtonSound kButtonSounds[] = {
    {L"data/mainmenu/travelback0.png", SOUND_BUTTON_CLICK, true},
    {L"data/shipyard/nextnc0.png", SOUND_BUTTON_CLICK, true},
    {L"data/mainmenu/back0.png", SOUND_BUTTON_CLICK, true},
    {L"data/ui/continuebig0.png", SOUND_BUTTON_CLICK, false},
    {L"data/ui/options0.png", SOUND_BUTTON_CLICK, false},
    {L"data/ui/pausemenu_continue0.png", SOUND_BUTTON_CLICK, false},
    {L"data/ui/pausemenu_options0.png", SOUND_BUTTON_CLICK, false},
    {L"data/ui/pausemenu_saveexit0.png", SOUND_BUTTON_CLICK, false},
    {L"data/ui/skip0.png", SOUND_BUTTON_CLICK, false},
    {L"data/ui/skipstory0.png", SOUND_BUTTON_CLICK, false},
    {L"data/ui/updateboat0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/create0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/no0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/delete0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/yes0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/play0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/survivor0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/relaxed0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/ending0.png", SOUND_BUTTON_CLICK, false},
    {L"data/chapter6/game1/setsail0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/credits0.png", SOUND_BUTTON_CLICK, false},
    {L"data/mainmenu/options0.png", SOUND_BUTTON_OPEN, false},
    {L"data/mainmenu/player0.png", SOUND_BUTTON_OPEN, false},
    {L"data/ui/pause0.png", SOUND_BUTTON_OPEN, false},
    {L"data/ui/uiskip0.png", SOUND_BUTTON_OPEN, false},
};

// Linear search with a case-insensitive compare, so "Data/UI/Skip0.PNG" matches the skip entry; a
// null path, or one not in the table, gives null.
const ButtonSound* FindButtonSound(const wchar_t* picture) {
    if (!picture) return nullptr;
    for (const ButtonSound& entry : kButtonSounds)
        if (_wcsicmp(entry.picture, picture) == 0) return &entry;
    return nullptr;
}

// Stopped first, so a quick second click starts the sound again from its beginning.
void Replay(int sound, float volume, bool forced) {
    cSoundEngine* engine = cSoundEngine::InstanceIfExists();
    // If no sound engine has been created yet, the sound is dropped silently.
    if (!engine) return;
    engine->StopSfx(sound, 0.0f);
    engine->PlaySfx(sound, volume, 0.0f, 0.0f, forced, false);
}

}  // namespace

void PlayButtonSound(const cButton* button, int) {
    if (!button) {
        LogErrorWithEvents(kModule, kNoButtonLine);
        return;
    }
    const cTexture* normal = button->GetNormalTexture();
    // A button with no normal texture looks up null and stays silent.
    const ButtonSound* entry = FindButtonSound(normal ? normal->GetPath() : nullptr);
    if (entry) Replay(entry->sound, kButtonVolume, entry->forced);
}

void PlayKeySound(const cEditbox* editbox, int, int& keyCounter) {
    if (!editbox) {
        LogErrorWithEvents(kModule, kNoEditboxLine);
        return;
    }
    // The counter steps before the sound plays. With the three key sounds, a counter at 0 plays
    // SOUND_KEY_FIRST + 1, then + 2, then + 0.
    keyCounter = (keyCounter + 1) % SOUND_KEY_COUNT;
    const float volume =
        kKeyVolumeLowest + static_cast<float>(rand() % kRandRange) * kKeyVolumeSpread / static_cast<float>(kRandRange);
    Replay(SOUND_KEY_FIRST + keyCounter, volume, false);
}
