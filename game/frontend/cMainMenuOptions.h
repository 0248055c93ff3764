#pragma once
// The options dialog, the volumes, the full-screen and widescreen boxes of both options dialogs,
// the chapter emblem pictures, and the sounds of every button and key.
#include <string>

class cMainMenuCartridge;
class cEventDispatchTable;
struct cMainMenuState;

class cMainMenuOptions {
public:
    // The chapter emblem: a flag picture and three emblem pictures, all in "data/pak/common.pak".
    static constexpr int EMBLEM_PICTURE_COUNT = 4;

    explicit cMainMenuOptions(cMainMenuCartridge& menu);
    // Adds the ids this concern handles to the main menu's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // The file of emblem picture 0-3 for chapter index 0-5. Chapter 0's are the paths the menu
    // pictures keep whatever chapter's pictures they hold.
    static std::wstring EmblemPicturePath(int picture, int chapter);

private:
    void OpenOptions();
    void CloseOptions();
    void OnVolumeChanged(void* data);
    void ShowFullscreen();
    void ToggleWidescreen();
    void ShowWidescreen();
    void ReloadEmblem(int chapter);

    cMainMenuState& m_state;
};
