#pragma once
// One step of the ending's slide show: the components of MENU_EXTRO_SLIDES that fade in together,
// stand, and fade out again.
struct cExtroStep {
    static constexpr int KIND_PICTURE = 0;
    static constexpr int KIND_CAPTION = 1;
    static constexpr int ID_COUNT = 5;

    int kind = KIND_PICTURE;
    int ids[ID_COUNT] = {-1, -1, -1, -1, -1};  // -1: no component
    float fade = 1.3f;                          // seconds of the fade-in, and again of the fade-out
    float hold = 2.0f;                          // seconds fully shown
    int zoom = 0;                               // 0 or more: a picture step also zooms
};
