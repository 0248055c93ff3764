#pragma once
// Placeholder pictures for the sample data set: each shows what it is (its file's base name written
// on it, a colour derived from the name, a visible border) and the same request always gives the same
// pixels and the same file bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace twtools {

enum class ePictureStyle {
    Background,     // opaque, covers its whole size
    Object,         // an opaque shape on transparent surroundings
    ObjectFound,    // the object's shape in inverted colours with a bright outline
    ButtonNormal,   // opaque, raised bevel
    ButtonHover,    // lighter than normal
    ButtonPressed,  // darker, sunken bevel, label shifted down-right
    Frame,          // an opaque ring with a transparent middle: what lies under it still shows
};

// Pixels as 0xAARRGGBB words, row by row from the top.
struct SamplePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const { return argb[(size_t)y * (size_t)width + (size_t)x]; }
};

// "data/pak/room/blue_vase.png" -> "blue_vase".
std::string PictureLabel(const std::string& fileName);

// A frame's opening, in pixels from the picture's top-left corner; a width of 0 keeps the frame's own
// even ring. A wall with a window in it: opaque all round, the opening where what lies under shows.
struct PictureHole {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// An opaque colour (0xFFRRGGBB) derived from the name by a hash: the same name always gives the
// same colour, and names that differ by one letter give clearly different ones.
uint32_t NameColour(const std::string& name);

// The picture of `fileName` at width x height in the given style; empty pixels when a side is not
// positive or larger than 8192. A frame with a hole is opaque but for the hole (clipped to the picture),
// its label in the largest band beside the hole.
SamplePixels MakeSamplePicture(const std::string& fileName, int width, int height, ePictureStyle style,
                               const PictureHole& hole = {});

// File bytes of pixels, through the platform's picture writer; empty on failure. A JPG keeps no
// transparency, so it suits opaque pictures only.
std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& argb, int width, int height);
std::vector<uint8_t> EncodeJpg(const std::vector<uint32_t>& argb, int width, int height);
inline std::vector<uint8_t> EncodePng(const SamplePixels& p) { return EncodePng(p.argb, p.width, p.height); }
inline std::vector<uint8_t> EncodeJpg(const SamplePixels& p) { return EncodeJpg(p.argb, p.width, p.height); }

}  // namespace twtools
