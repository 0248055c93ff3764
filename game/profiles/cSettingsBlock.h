#pragma once
// The player's volumes and display options. Every profile carries one; the framework keeps the
// live copy in g_settingsBlock and every profile save writes that live copy.

class cSettingsBlock {
public:
    cSettingsBlock();

    float scorevol;  // music and score volume, 0..1
    float envvol;    // ambience volume, 0..1
    float sfxvol;    // effects volume, 0..1
    bool windowed;   // run in a window instead of full screen
    int widescreen;  // widescreen viewport mode; -1 until the player has been asked
    int wndPosX;     // window left edge in screen pixels
    int wndPosY;     // window top edge in screen pixels
};

// The options the running game uses; the profile's own block is copied in and out of it.
extern cSettingsBlock g_settingsBlock;
