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
    Brush,          // opaque grey levels, no label: white in a middle disc fading to black at the rim,
                    // a soft round brush whose strength a scene reads from a colour channel
    Glow,           // a soft round light, no label: white, opaque in a middle disc, its alpha falling to
                    // nothing at the rim; particles and glows tint it and draw it at any size
};

// Pixels as 0xAARRGGBB words, row by row from the top.
struct SamplePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const { return argb[(size_t)y * (size_t)width + (size_t)x]; }
};

// What a picture adds to its style. `label`: the text it shows (its colour still follows the file's
// name). `pad`: transparent margins (left, top, right, bottom) round the
// style's shape, which then fills the rest without a margin of its own (as it does with `tight`), so
// that its visible box lies over a click area away from the picture's corner. `window`: a frame's one
// opening (x, y, width, height from the top-left corner; width 0: the even ring's own middle), a wall
// with a window in it, opaque all round, its label in the largest band beside the window.
// `clears`: transparent holes (their labels unused), where a picture would hide a click area drawn
// under it, cut after the marks. `marks`: labelled marks drawn over everything, in colours no other
// placeholder uses, where a click area has no picture of its own. A mark of no label is the part of one
// labelled on another picture (a tile's exit running on under an overlay). `writings`: words the art would
// show on the thing itself (a peg's count, an arrow on a dial, a note's name), black on a pale patch
// that fills the box, written before the marks.
struct SampleMark {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string label;
    // Degrees the box is turned about its centre, clockwise on the picture: a turned click area's.
    // Its label stays upright, whole in the box where the box holds it; a box that runs on past the
    // picture's edge is labelled only on the picture that holds its middle.
    double turn = 0.0;
    // Where the label's middle lies across and down the box, 0..1 each (its label kept whole in the
    // box): off the middle where a picture the game draws over the mark later would leave the
    // middle bare. Below 0: the middle.
    double atX = -1.0;
    double atY = -1.0;
    // A writing's words straight on the art, no patch under them (a word between numbers the game
    // writes, where a patch would stand out as a box of its own).
    bool bare = false;
};
// `patches`: where a picture drawn over this one has a hole over a target, the part of that picture
// the hole cut out, painted here beneath it: once the target is taken, the hole shows what it cut.
struct SamplePatch {
    int x = 0;  // the rectangle here
    int y = 0;
    int width = 0;
    int height = 0;
    std::string source;  // the picture drawn over this one, and its rectangle that the hole cut
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    // Below 1 the source is laid over the picture at that opacity (a sample of how it shows through
    // when drawn faint), as the device blends it.
    double alpha = 1.0;
};
struct PictureExtras {
    std::string label;  // written in place of the file's base name when not empty
    int pad[4] = {0, 0, 0, 0};
    bool tight = false;
    // No label: a picture the game draws turned or flipped, or one the game writes its own text on
    // (a volume slider's groove and knob, a name field), where a label would read upside down or
    // under the text.
    bool unlabelled = false;
    int window[4] = {0, 0, 0, 0};
    std::vector<SampleMark> clears;
    std::vector<SampleMark> marks;
    std::vector<SamplePatch> patches;
    std::vector<SampleMark> writings;  // label: the words; turn unused
    // `shape`: boxes whose union is the picture's outline (a crown on a trunk, a mound), where a
    // plain shape would read as nothing: outside them the picture is transparent, and their rim is
    // edged as the style's shape is. Labels and turns unused. Cut before the writings and marks.
    std::vector<SampleMark> shape;
    // `overs`: where a picture the game draws over this one lies at times (an egg come up in a
    // hole): the label keeps off them, which show nothing of their own. Labels and turns unused.
    std::vector<SampleMark> overs;
};

// The colours of a mark: its fill, its edge and its label. Placeholders take their colours from the
// middle band of saturation and brightness, so none of these appears in any other picture.
constexpr uint32_t kMarkFill = 0xFFFF00FF;
constexpr uint32_t kMarkEdge = 0xFFFFFF00;
constexpr uint32_t kMarkLabel = 0xFF00FFFF;
inline bool IsMarkColour(uint32_t argb) { return argb == kMarkFill || argb == kMarkEdge || argb == kMarkLabel; }
// The patch a writing stands on (its words are black).
constexpr uint32_t kWritingPatch = 0xFFF4EED8;

// "data/pak/room/blue_vase.png" -> "blue_vase".
std::string PictureLabel(const std::string& fileName);

// An opaque colour (0xFFRRGGBB) derived from the name by a hash: the same name always gives the
// same colour, and names that differ by one letter give clearly different ones.
uint32_t NameColour(const std::string& name);

// The picture of `fileName` at width x height in the given style; empty pixels when a side is not
// positive or larger than 8192, or when the padding leaves no room.
// `patchSources`: the pictures of extras.patches, one each in their order, as made without their
// holes (a patch whose source is missing paints nothing). `trouble`, where given, tells of a mark
// whose label could only be drawn cut by the picture's edge or under a patch (the picture is made all
// the same).
SamplePixels MakeSamplePicture(const std::string& fileName, int width, int height, ePictureStyle style,
                               const PictureExtras& extras = {},
                               const std::vector<const SamplePixels*>* patchSources = nullptr,
                               std::string* trouble = nullptr);

// File bytes of pixels, through the platform's picture writer; empty on failure. A JPG keeps no
// transparency, so it suits opaque pictures only.
std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& argb, int width, int height);
std::vector<uint8_t> EncodeJpg(const std::vector<uint32_t>& argb, int width, int height, int quality = 95);
inline std::vector<uint8_t> EncodePng(const SamplePixels& p) { return EncodePng(p.argb, p.width, p.height); }
inline std::vector<uint8_t> EncodeJpg(const SamplePixels& p) { return EncodeJpg(p.argb, p.width, p.height); }

}  // namespace twtools
