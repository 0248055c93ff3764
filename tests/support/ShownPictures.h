#pragma once
// The pictures a frame shows and what they say: each drawn picture's texture read for its labels and
// marks (PictureText.h), with where the frame draws it. A picture drawn scaled or filtered does not
// read from the frame's pixels, but its texture does, and its texels map onto the screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/PictureText.h"

class iGUIComponent;
struct SpriteDrawEntry;

namespace twtest {

class cDrawnFrame;

// A picture the frame draws and what its texture says (boxes in texels).
struct ShownPicture {
    int entry = -1;  // in the frame's draw order
    cTexture* texture = nullptr;
    PictureText text;
    PixelBox screen;  // round the entry as drawn, in back-buffer pixels
    // Texels of the picture where the frame draws them, in back-buffer pixels (an entry drawn
    // upright: a turned one's rotation is not undone).
    PixelBox OnScreen(const PixelBox& texels) const;

    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;  // the part of the texture drawn
    int texWidth = 0, texHeight = 0;
};
// The box round a drawn entry (upright), in back-buffer pixels.
PixelBox EntryOnScreen(const SpriteDrawEntry& entry);
// What textures say, kept from one frame to the next by a caller whose textures stay loaded meanwhile.
using TextureTexts = std::map<const cTexture*, PictureText>;
// Every picture entry of the captured frame (ClickAreas.h) whose texture has a label or a mark, in
// draw order; each texture is read once (once over the frames `known` is given for).
std::vector<ShownPicture> ReadShownPictures(const cDrawnFrame& frame, TextureTexts* known = nullptr);

// How the frame shows an entry over a box of back-buffer pixels, looked at in the middle of each
// pixel: at how many it lies on top, and at how many nothing of it shows (a clear margin of its
// picture, where what lies under it is seen).
struct BoxShown {
    int points = 0;
    int onTop = 0;
    int clear = 0;
    // On top at nine points in ten at least: read, though an edge of it may be cut.
    bool MostlyOnTop() const { return points > 0 && onTop * 10 >= points * 9; }
};
BoxShown HowShown(const cDrawnFrame& frame, int entry, const PixelBox& box);

// What keeps the labelled marks on the pictures the frame shows from reading as a player meets them,
// one line each; "" when nothing does. Each exit ("to ...") is labelled once, and each of `exits`
// reads so (a label squeezed into too little room reads as pieces of it), no word of it broken
// across two lines; a label lies within
// `area`, clear of its edges by `edge` pixels (a window's frame takes as much), with nothing drawn
// over its letters; its mark shows whole, upright or turned, a shape that is its own mirror about its
// middle: another mark or picture drawn over part of it breaks that, a smaller mark the set draws
// wholly inside it (a spot's inside its target's) does not. A mark that runs on across a seam between
// two pictures goes on in the unlabelled mark whose box meets it there.
std::string MarksNotWhole(const cDrawnFrame& frame, const std::vector<std::string>& exits, const PixelBox& area,
                          int edge = 4);

// The frame draws the component, every picture entry of it as the placeholder that stands in for the
// picture at the path whose load failed ("<path> (not loaded)"): its white box is counted and named.
::testing::AssertionResult DrawnWhiteAsNotLoaded(const cDrawnFrame& frame, const iGUIComponent* component,
                                                 const std::string& path);

// What a player reads on the pictures that the given menus' components draw: each label (a mark's
// too) of theirs that the frame shows on top at its middle and both ends, one line each,
// "<menu>/<id> <label>", in draw order. A label half hidden or struck through is not read.
std::string LabelsReadOn(const cDrawnFrame& frame, const std::vector<int>& menus);

}  // namespace twtest
