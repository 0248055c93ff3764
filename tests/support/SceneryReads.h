#pragma once
// Whether what a scene shows reads as a player meets it: a picture with labels reads by its names,
// upright and unmirrored, in every part of it that shows; a picture without is scenery, a shape of
// its own that takes no click.
#include <string>
#include <vector>

#include "support/ShownPictures.h"

class iGUIComponent;

namespace twtest {

class cDrawnFrame;

// Where a picture stands among the others: a thing on the scene, something drawn behind the things
// (the sea's ripples, light shining through: others may cover it), or the ground everything stands on.
enum class Lies { kOnTop, kBehind, kGround };

// What of the component's pictures a player cannot make out on the frame as presented now (`shown`
// its labelled pictures) inside `area` (back-buffer pixels: the screen, or the part of it the scene
// plays in, whose edge cuts a picture as the screen's does, and so do the other menus laid over the
// component's, such as the HUD), one line each; "" when every part reads. A picture with
// labels is drawn upright and unmirrored, or its names read turned or backwards. It shows in parts
// where later ones cover some of it: each part with room for a letter must show one of the picture's
// labels whole, or a player sees a shape that names nothing. A picture with no label is scenery: it
// takes no click, shows whole, and its outline is a shape of its own (a tree, a stone) rather than a
// plain box, the same either way round, as a scene may draw it mirrored too; what lies behind may be
// covered, and the ground is covered by all that stands on it and fills its box.
std::string Unreadable(const cDrawnFrame& frame, const std::vector<ShownPicture>& shown, const PixelBox& area,
                       const iGUIComponent* c, Lies lies);

// How the frame's entry lays its texture on the screen, "" when upright and unmirrored: "mirrored",
// or "turned N degrees".
std::string NotUpright(const cDrawnFrame& frame, int entry);

}  // namespace twtest
