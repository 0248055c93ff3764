#pragma once
// Ids owned by the player profiles: the profile cartridge and the events it answers.

constexpr int CART_PROFILE = 103013;        // the profile cartridge, registered first at start-up
constexpr int EV_SAVE_ALL = 103036;         // save the current profile (and the settings file)
constexpr int EV_STORE_OPTIONS = 106558;    // copy the running options into the current profile
constexpr int EV_RELOAD_PROFILES = 106560;  // read every profile again, now that the items exist
