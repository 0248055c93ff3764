#pragma once
// The sample data set: a manifest that lists every generated file, its parser, and the writer that
// makes the files, packs the archives and writes the loose files under an output folder.
//
// Manifest: a plain text file, one statement per line; '#' starts a comment (to the end of the line,
// except inside raw content), blank lines are skipped, fields are separated by spaces or tabs.
// <archive> is the archive's path under the output folder (e.g. data/pak/intro.pak), or "-" for a
// loose file at <path>. <path> is the path as the game asks for it; inside an archive the entry is
// named after its last component, so two files of one archive may not share a base name.
//
//   archive <archive> [mode=M] [key=K]          scramble mode and key (0-255) of an archive;
//                                               without this line an archive gets mode 1, key 167
//   picture <archive> <path> <width> <height> <style> <png|jpg> [pad=<l>,<t>,<r>,<b>] [window=<x>,<y>,<w>,<h>] [unlabelled]
//            style: background, object, object-found, button-normal, button-hover, button-pressed, frame,
//            brush, glow;
//            pad: transparent margins round the style's shape (see PictureExtras); window: a frame's
//            one opening in pixels from its top-left corner instead of an even ring; unlabelled: no
//            label (a picture the game turns, or writes its own text on)
//   fit     <path> <width> <height> [pad=<left>,<top>,<right>,<bottom>]
//            the size of a picture named elsewhere, and the transparent margins that put its visible
//            box over a click area (see PictureExtras); its shape fills that box to the edges; several fits of one picture give it the
//            largest size and a box over each fit's
//   clear   <path> <x> <y> <width> <height>
//            a transparent hole in a picture named elsewhere, where it would hide a click area drawn
//            under it
//   shape   <path> <x> <y> <width> <height>
//            one box of the outline of a picture named elsewhere (see PictureExtras): the picture
//            keeps only what its shape boxes cover, edged round their rim, where the art's outline
//            tells what it is (a palm's crown on its trunk) and a plain shape would not
//   over    <path> <x> <y> <width> <height>
//            where the game draws another picture over a picture named elsewhere at times (an egg
//            come up in a hole): its label keeps off the box, and nothing is drawn there
//   mark    <path> <x> <y> <width> <height> [turn=<degrees>] [at=<x>,<y>] <label>|unlabelled
//            a labelled mark (see PictureExtras) on a picture named elsewhere, turned clockwise about
//            its centre by the degrees given; at: its label's middle across and down the box, each
//            0..1, kept whole in it (where a picture the game draws later covers that part of the
//            mark), else the middle; the label is the rest of the line; unlabelled: the part
//            of a mark whose label another picture's part carries. Fits, holes and marks apply once every manifest is read, so they may come first.
//   patch   <path> <x> <y> <width> <height> <source> <x> <y> <width> <height>
//            the source picture's rectangle (as made, without its holes) painted over the rectangle of
//            a picture named elsewhere, its opaque pixels only, before that picture's holes: where the
//            source, drawn over this one, has a hole over a target, what the hole cut out shows once
//            the target is taken
//   write   <path> <x> <y> <width> <height> [bare] <words>
//            words the art would show on a picture named elsewhere (a peg's count, an arrow on a
//            dial), black on a pale patch filling the box (bare: on the art itself), under the
//            marks; applied as marks are
//   label   <path> <text>
//            the text a picture named elsewhere shows instead of its file's base name (what its art
//            would show: a letter on a lock, the part of a picture a jigsaw piece holds); the rest of
//            the line, once for a picture
//   sound   <archive> <path> <effect|score|ambience> <seconds> [step=<0-14>]
//            step: an effect's note on its scale (SampleSound.h), from the lowest, where the note
//            must be told by ear; without it the note follows the file's name
//   text    <archive> <path>                    a text table; its keys (one at least) follow on
//                                               indented lines; naming a table again adds keys:
//     <key>=<value>                             the value as given ("^" breaks the line in the game)
//     <key>                                     a value made from the key: "blue perfume" -> "Blue perfume"
//   raw     <archive> <path> <bytes|units> <content>
//            content is the rest of the line, with \n, \t and \\ escapes; "units" writes the 16-bit
//            text the game's file reader takes, "bytes" the content as it stands
//   font    <archive> <path>                    a copy of the packaged free font (kSampleFontFile)
//
// The same manifest always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/SamplePicture.h"

namespace twtools {

constexpr const char* kSampleFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class eSampleKind { Picture, Sound, Text, Raw, Font };
enum class eSampleSound { Effect, Score, Ambience };

struct SampleKey {
    std::string key;
    std::string value;  // already made from the key when the manifest gave none
};

struct SampleFile {
    eSampleKind kind = eSampleKind::Raw;
    std::string archive;  // empty: a loose file
    std::string path;
    std::string source;  // the manifest file that names it
    int line = 0;        // and its line there
    // picture
    int width = 0;
    int height = 0;
    ePictureStyle style = ePictureStyle::Background;
    bool jpg = false;
    PictureExtras extras;
    // sound
    eSampleSound sound = eSampleSound::Effect;
    double seconds = 0.0;
    int step = -1;  // an effect's note on its scale; -1: from its name
    // text table
    std::vector<SampleKey> keys;
    // raw content, unescaped; written as 16-bit units when `units`
    std::string content;
    bool units = false;
};

struct SampleArchive {
    std::string path;
    uint8_t mode = 1;
    uint8_t key = 0xA7;
};

struct SampleManifest {
    std::vector<SampleFile> files;
    std::vector<SampleArchive> archives;  // in the order first named
};

// "blue perfume" -> "Blue perfume".
std::string SampleTextFromKey(const std::string& key);

// Parses manifest text; `source` names it in errors. On failure returns false and sets `error` to
// "<source>:<line>: <what is wrong>".
bool ParseSampleManifest(const std::string& text, const std::string& source, SampleManifest& out, std::string& error);
// A path that is a folder loads every "*.txt" in it, in name order, as one manifest.
bool LoadSampleManifest(const std::string& path, SampleManifest& out, std::string& error);

// A request the game made of its data folder and found unanswered, as the game's data request log
// names it: kind "picture", "sound", "file", "archive" or "text key"; the archive current at the
// time ("" for the disk); the path (the key for a text key); the file of the key's text table.
struct SampleRequest {
    std::string kind;
    std::string archive;
    std::string path;
    std::string tableFile;
};

// Manifest lines that would answer the requests: a first draft for a person to check (sizes and
// styles are guessed from the names, raw content is left for the person to write). Text keys are
// grouped by their table; a picture asked for on the disk while an archive named after its folder
// was also missing goes into that archive. "" when there is nothing to add.
std::string SuggestSampleManifestLines(const std::vector<SampleRequest>& requests);

// Makes every file of the manifest under outFolder; false with `error` set on the first failure.
bool WriteSampleDataSet(const SampleManifest& manifest, const std::string& outFolder, std::string& error);

}  // namespace twtools
