/*
 * Parses a plain-text sample manifest, from one text or a folder of them, into archives and files,
 * checks it, and writes the sample data set as loose files under an output folder and as PAK
 * archives. cParser reads lines in order. Top-level lines declare archives and files, and indented
 * lines add keys to the text table just above. Edit lines (fit, mark, clear, patch, write, label,
 * shape, over) are queued and applied in Finish once every text is read, so an edit may name a
 * picture declared later or in another text. WriteSampleDataSet then makes each file's bytes with
 * MakeBytes, using cUnholed to supply patch sources, and either writes them loose or adds them to
 * one PakBuilder per archive; archives are built only after every file has been added.
 * SuggestSampleManifestLines turns a list of requests into draft manifest lines.
 */
#include "tools/lib/SampleDataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/crt.h"
#include "tools/lib/PakBuilder.h"
#include "tools/lib/SampleSound.h"
#include "tools/lib/UnitTextWriter.h"

namespace fs = std::filesystem;

namespace twtools {

namespace {

// Maps a manifest style word to its enum; ParseFile compares the word exactly, so letter case
// matters.
struct NamedStyle {
    const char* name;
    ePictureStyle style;
};
const NamedStyle kStyles[] = {
    {"background", ePictureStyle::Background},        {"object", ePictureStyle::Object},
    {"object-found", ePictureStyle::ObjectFound},     {"button-normal", ePictureStyle::ButtonNormal},
    {"button-hover", ePictureStyle::ButtonHover},     {"button-pressed", ePictureStyle::ButtonPressed},
    {"frame", ePictureStyle::Frame},                  {"brush", ePictureStyle::Brush},
    {"glow", ePictureStyle::Glow},
};

struct NamedSound {
    const char* name;
    eSampleSound sound;
};
// The words a sound line takes in its fourth field, matched exactly like the styles.
const NamedSound kSounds[] = {
    {"effect", eSampleSound::Effect}, {"score", eSampleSound::Score}, {"ambience", eSampleSound::Ambience}};

// Bounds every picture side, fit, pad, window and box size; box places may also go down to its
// negative.
constexpr int kMaxPictureSide = 8192;
// The upper bound ParseSeconds allows; the lower bound is "above zero".
constexpr double kMaxSoundSeconds = 60.0;

// Splits on any run of whitespace via stream extraction; a blank line gives an empty vector, which
// Parse skips.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
}

// Everything from the first '#' is dropped. Labels, writings and key values therefore cannot hold
// a '#', but raw content is read from the unstripped line.
std::string StripComment(const std::string& line) {
    const size_t hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

// Strips only space, tab and CR; an all-blank string gives "".
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Base 10, and the whole text must be consumed, so "12px" fails. Empty text is refused explicitly
// because strtol leaves end on its '\0'. Values too large for long clamp and then fail the hi
// check; both bounds are inclusive.
bool ParseInt(const std::string& text, long lo, long hi, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "a,b,c,d": four whole numbers from lo to hi.
bool ParseFour(const std::string& text, long lo, long hi, int out[4]) {
    std::istringstream in(text);
    std::string part;
    int n = 0;
    // A fifth part fails at n == 4 before it is parsed, and an empty part such as in "1,,2,3"
    // fails in ParseInt.
    while (std::getline(in, part, ',')) {
        long v = 0;
        if (n == 4 || !ParseInt(part, lo, hi, v)) return false;
        out[n++] = int(v);
    }
    return n == 4;
}

// !(v > 0.0) also refuses NaN, so the accepted range is (0, 60].
bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !(v > 0.0) || v > kMaxSoundSeconds) return false;
    out = v;
    return true;
}

// Decodes only \n, \t and \\. Any other escape, or a lone backslash at the end, fails. For
// example, a\tb becomes 'a', TAB, 'b'.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default: return false;
        }
    }
    return true;
}

// Text after the last '/' or '\'. A path ending in a separator gives "", which CheckPlace refuses
// as an entry name.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ASCII only. It is the basis of every case-insensitive comparison here: places, pictures, tables,
// keys and archives.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The rest of the line after `count` fields.
std::string AfterFields(const std::string& line, int count) {
    // Each pass skips the blanks before a field and then the field itself. The result starts just
    // after the one blank ending the last field, so further blanks remain and most callers Trim.
    // For example, "label a.png  Hi there" with count 2 gives " Hi there". A line ending right
    // after the fields gives "".
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    return pos + 1 <= line.size() ? line.substr(pos + 1) : "";
}

// A small stable number from a name, so that each sound's pitch or chord follows its file.
int SoundId(const std::string& path) {
    // FNV-1a over the base name only, reduced modulo 97 to 0..96. The same base name in two
    // folders gets the same id.
    uint32_t h = 2166136261u;
    for (unsigned char c : BaseName(path)) h = (h ^ c) * 16777619u;
    return int(h % 97u);
}

// Fills m_out and reports the first failure into m_error. m_places, m_later and m_source persist
// across Parse calls, so several manifest texts can be read into one manifest before a single
// Finish.
class cParser {
public:
    cParser(SampleManifest& out, std::string& error) : m_out(out), m_error(error) {}

    // Always returns false so that callers can write "return Fail(...)". Each call overwrites the
    // message with "source:line: what".
    bool Fail(int line, const std::string& what) {
        m_error = m_source + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    // Adds one manifest text; `source` names it in errors.
    bool Parse(const std::string& text, const std::string& source) {
        m_source = source;
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        SampleFile* table = nullptr;
        while (std::getline(in, raw)) {
            ++number;
            // Drops the CR of a CRLF line ending before any test.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            // Indentation is judged on the raw line, but the empty-fields test runs first. An
            // indented comment-only line is skipped: it neither errors nor ends the table.
            const bool indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
            const std::vector<std::string> f = Fields(StripComment(raw));
            if (f.empty()) continue;
            if (indented) {
                if (!table) return Fail(number, "an indented key line belongs under a text line");
                // The key line is the comment-stripped, trimmed text, so AddKey splits at its
                // first '='.
                if (!AddKey(*table, Trim(StripComment(raw)), number)) return false;
                continue;
            }
            // Any top-level line ends the current table, so keys must follow their text line or a
            // repeat of it directly.
            table = nullptr;
            if (f[0] == "archive") {
                if (!ParseArchive(f, number)) return false;
                continue;
            }
            // These edits are only queued here; the picture they name is looked up in Finish.
            if (f[0] == "fit" || f[0] == "mark" || f[0] == "clear" || f[0] == "patch" || f[0] == "write" ||
                f[0] == "label" || f[0] == "shape" || f[0] == "over") {
                if (!ParseLater(f, raw, number)) return false;
                continue;
            }
            // A text table named again takes more keys: each part of the game lists its own.
            if (SampleFile* earlier = f[0] == "text" ? EarlierTable(f) : nullptr) {
                // Reusing the earlier entry bypasses ParseFile, so the repeat does not trip the
                // duplicate-place check.
                table = earlier;
                continue;
            }
            SampleFile file;
            // Line and source are kept so that Finish can blame the declaring line.
            file.line = number;
            file.source = m_source;
            if (!ParseFile(f, raw, number, file)) return false;
            m_out.files.push_back(file);
            // The pointer into files stays valid because files only grows after the next top-level
            // line has reset it.
            if (file.kind == eSampleKind::Text) table = &m_out.files.back();
        }
        return true;
    }

    // After the last text: the game takes an empty file for a missing one. Then the fits and marks.
    bool Finish() {
        // Checked across every text read, after all the repeats of a table have had their chance
        // to add keys.
        for (const SampleFile& file : m_out.files)
            if (file.kind == eSampleKind::Text && file.keys.empty()) {
                m_source = file.source;
                return Fail(file.line, "text table " + file.path + " has no key lines");
            }
        // A picture's first fit replaces its declared size and pad; later fits merge into it.
        std::map<SampleFile*, bool> fitted;
        std::vector<std::pair<const SampleFile*, const Later*>> shapes;  // checked once every fit has sized its picture
        // The pictures by lower-case path: thousands of lines name one, each among thousands of files.
        std::unordered_map<std::string, std::vector<SampleFile*>> pictures;
        // Pictures are listed per lower-case path, loose and archived alike, so an edit can tell
        // when a path is ambiguous.
        for (SampleFile& file : m_out.files)
            if (file.kind == eSampleKind::Picture) pictures[Lower(file.path)].push_back(&file);
        for (const Later& later : m_later) {
            m_source = later.source;
            const auto named = pictures.find(Lower(later.path));
            if (named == pictures.end()) return Fail(later.line, "no picture \"" + later.path + "\" to " + later.kind);
            if (named->second.size() > 1) return Fail(later.line, "\"" + later.path + "\" is a picture in two archives");
            SampleFile* picture = named->second.front();
            // A label is accepted even on a jpg, since it comes before the jpg check, but only one
            // label is allowed per picture.
            if (later.kind == "label") {
                if (!picture->extras.label.empty()) return Fail(later.line, "\"" + later.path + "\" is labelled twice");
                picture->extras.label = later.mark.label;
                continue;
            }
            if (picture->jpg) return Fail(later.line, "a jpg keeps no transparency nor exact colours: make it png");
            if (later.kind == "patch") {
                // The patch source is only checked to exist here; its pixels are made later
                // through cUnholed.
                if (!pictures.count(Lower(later.patch.source))) return Fail(later.line, "no picture \"" + later.patch.source + "\" to patch from");
                picture->extras.patches.push_back(later.patch);
                continue;
            }
            // Shape boxes are checked after the loop, since a later fit may still change the
            // picture's size.
            if (later.kind == "shape") shapes.emplace_back(picture, &later);
            // Marks, writings, shapes, overs and clears each append in reading order; the last
            // branch of the chain is "clear".
            if (later.kind != "fit") {
                (later.kind == "mark"    ? picture->extras.marks
                 : later.kind == "write" ? picture->extras.writings
                 : later.kind == "shape" ? picture->extras.shape
                 : later.kind == "over"  ? picture->extras.overs
                                         : picture->extras.clears)
                    .push_back(later.mark);
                continue;
            }
            // Fits of one picture from several places: the largest size, a box over every fit's box.
            int* pad = picture->extras.pad;
            picture->extras.tight = true;
            if (!fitted[picture]) {
                picture->width = later.width;
                picture->height = later.height;
                std::copy(std::begin(later.pad), std::end(later.pad), pad);
                fitted[picture] = true;
                continue;
            }
            // Merge example: a first fit of 100x50 with pad 10,5,10,5 covers x 10..90 and y 5..45.
            // A second fit of 120x40 with pad 0,0,20,0 covers x 0..100 and y 0..40. The union is x
            // 0..100 and y 0..45 in a 120x50 picture, giving pad 0,0,20,5.
            const int left = std::min(pad[0], later.pad[0]), top = std::min(pad[1], later.pad[1]);
            const int right = std::max(picture->width - pad[2], later.width - later.pad[2]);
            const int bottom = std::max(picture->height - pad[3], later.height - later.pad[3]);
            picture->width = std::max(picture->width, later.width);
            picture->height = std::max(picture->height, later.height);
            pad[0] = left;
            pad[1] = top;
            pad[2] = std::max(0, picture->width - right);
            pad[3] = std::max(0, picture->height - bottom);
        }
        // Runs for every picture, padded by its declaration or by fits. For example, a width of 64
        // with pad 32,0,32,0 leaves nothing and fails.
        for (const SampleFile& file : m_out.files) {
            if (file.kind != eSampleKind::Picture) continue;
            const int* pad = file.extras.pad;
            if (pad[0] + pad[2] >= file.width || pad[1] + pad[3] >= file.height) {
                m_source = file.source;
                return Fail(file.line, "the padding of " + file.path + " leaves nothing of it");
            }
        }
        // Outside its boxes a shaped picture is transparent: a box off the picture adds nothing to the
        // outline and, alone, would leave nothing of the picture.
        for (const auto& [file, later] : shapes) {
            const SampleMark& b = later->mark;
            // A box that only touches an edge from outside counts as outside; a box that overlaps
            // the picture partly passes.
            if (b.x >= file->width || b.y >= file->height || b.x + b.width <= 0 || b.y + b.height <= 0) {
                m_source = later->source;
                return Fail(later->line, "the shape box " + std::to_string(b.x) + "," + std::to_string(b.y) + " " +
                                             std::to_string(b.width) + "x" + std::to_string(b.height) +
                                             " lies outside " + file->path);
            }
        }
        return true;
    }

private:
    // A fit or a mark, applied in Finish.
    struct Later {
        // Which fields matter depends on kind: width, height and pad for a fit; patch for a patch;
        // mark for every other kind, a label included.
        std::string kind;
        std::string source;
        int line = 0;
        std::string path;
        int width = 0;
        int height = 0;
        int pad[4] = {0, 0, 0, 0};
        SampleMark mark;
        SamplePatch patch;
    };

    // Turns one edit line into a queued Later; its path, f[1], is not resolved until Finish.
    bool ParseLater(const std::vector<std::string>& f, const std::string& raw, int number) {
        Later later;
        later.kind = f[0];
        later.source = m_source;
        later.line = number;
        if (f[0] == "label") {
            // The label is everything after the path with comments stripped, so it may hold
            // spaces.
            const std::string text = Trim(AfterFields(StripComment(raw), 2));
            if (f.size() < 3 || text.empty()) return Fail(number, "expected label <path> <text>");
            later.mark.label = text;
        } else if (f[0] == "fit") {
            long w = 0, h = 0;
            // A fit takes four or five fields.
            if (f.size() < 4 || f.size() > 5) return Fail(number, "expected fit <path> <width> <height> [pad=l,t,r,b]");
            if (!ParseInt(f[2], 1, kMaxPictureSide, w) || !ParseInt(f[3], 1, kMaxPictureSide, h))
                return Fail(number, "picture sides must be 1.." + std::to_string(kMaxPictureSide));
            // Each pad side is bounded alone; whether the pads leave anything is checked in
            // Finish.
            if (f.size() == 5 && (!f[4].starts_with("pad=") || !ParseFour(f[4].substr(4), 0, kMaxPictureSide, later.pad)))
                return Fail(number, "expected pad=<left>,<top>,<right>,<bottom>, found \"" + f[4] + "\"");
            later.width = int(w);
            later.height = int(h);
        } else if (f[0] == "patch") {
            // Fields 2..5 are the target box, field 6 the source path and fields 7..10 the source
            // box. The index 3 + i skips field 6, and (i % 4) < 2 picks the places, which may be
            // negative.
            long v[8] = {};
            if (f.size() != 11 && f.size() != 12)
                return Fail(number, "expected patch <path> <x> <y> <width> <height> <source> <x> <y> <width> <height> [alpha=<0..1>]");
            for (int i = 0; i < 8; ++i)
                if (!ParseInt(f[i < 4 ? 2 + i : 3 + i], (i % 4) < 2 ? -kMaxPictureSide : 1, kMaxPictureSide, v[i]))
                    return Fail(number, "a patch's places and sizes must lie within -" + std::to_string(kMaxPictureSide) + ".." + std::to_string(kMaxPictureSide) + ", its sides from 1");
            later.patch = SamplePatch{int(v[0]), int(v[1]), int(v[2]), int(v[3]), f[6], int(v[4]), int(v[5]), int(v[6]), int(v[7])};
            if (f.size() == 12) {
                char* end = nullptr;
                // Without the prefix, end stays null and the check below fails. The accepted range
                // is (0, 1]; without the field, alpha keeps SamplePatch's default.
                const double alpha = f[11].starts_with("alpha=") ? std::strtod(f[11].c_str() + 6, &end) : -1.0;
                if (!end || end == f[11].c_str() + 6 || *end != '\0' || !(alpha > 0.0 && alpha <= 1.0))
                    return Fail(number, "expected alpha=<above 0, at most 1>, found \"" + f[11] + "\"");
                later.patch.alpha = alpha;
            }
        } else if (f[0] == "write") {
            long v[4] = {};
            // "bare" in field 6 shifts the words by one, and at least one word field must follow
            // either way.
            const bool bare = f.size() > 6 && f[6] == "bare";
            if (f.size() < (bare ? 8u : 7u)) return Fail(number, "expected write <path> <x> <y> <width> <height> [bare] <words>");
            for (int i = 0; i < 4; ++i)
                if (!ParseInt(f[2 + i], i < 2 ? 0 : 1, kMaxPictureSide, v[i]))
                    return Fail(number, "a writing's place must lie within 0.." + std::to_string(kMaxPictureSide) + ", its sides from 1");
            // The words are the rest of the stripped line after the box (and "bare"), with no
            // turn.
            later.mark = SampleMark{int(v[0]), int(v[1]), int(v[2]), int(v[3]), Trim(AfterFields(StripComment(raw), bare ? 7 : 6)), 0.0};
            later.mark.bare = bare;
        } else {
            // This branch covers mark, clear, shape and over; all but mark take exactly six
            // fields.
            long v[4] = {};
            const bool mark = f[0] == "mark";
            if (mark ? f.size() < 7 : f.size() != 6)
                return Fail(number, mark ? "expected mark <path> <x> <y> <width> <height> [turn=<degrees>] [at=<x>,<y>] <label>|unlabelled"
                                         : "expected " + f[0] + " <path> <x> <y> <width> <height>");
            for (int i = 0; i < 4; ++i)
                if (!ParseInt(f[2 + i], i < 2 ? -kMaxPictureSide : 1, kMaxPictureSide, v[i]))
                    return Fail(number, "a " + f[0] + "'s place and size must lie within -" + std::to_string(kMaxPictureSide) + ".." + std::to_string(kMaxPictureSide) + ", its sides from 1");
            // A mark's options (turn=, at=) come before its label.
            size_t labelField = 6;
            // "at" stays -1 when no at= option is given, a value the option itself can never
            // produce.
            double turn = 0.0, at[2] = {-1.0, -1.0};
            const std::string usage = "expected mark <path> <x> <y> <width> <height> [turn=<degrees>] [at=<x>,<y>] <label>|unlabelled";
            // Options may repeat, and the last of each kind wins.
            while (mark && labelField < f.size() && (f[labelField].starts_with("turn=") || f[labelField].starts_with("at="))) {
                const std::string& option = f[labelField++];
                // An option must still be followed by a label field.
                if (labelField == f.size()) return Fail(number, usage);
                if (option.starts_with("turn=")) {
                    char* end = nullptr;
                    turn = std::strtod(option.c_str() + 5, &end);
                    // size() == 5 refuses a bare "turn=", which strtod would otherwise read as 0.
                    if (option.size() == 5 || *end != '\0' || !std::isfinite(turn) || std::fabs(turn) > 360.0)
                        return Fail(number, "expected turn=<degrees, -360..360>, found \"" + option + "\"");
                    continue;
                }
                // Where the label's middle lies in the box, across and down, each 0..1.
                const char* text = option.c_str() + 3;
                // The first number must end at ',' and the second at the string's end. For
                // example, "at=0.5,1" gives 0.5 across and 1 down.
                for (int i = 0; i < 2; ++i) {
                    char* end = nullptr;
                    at[i] = std::strtod(text, &end);
                    const char want = i == 0 ? ',' : '\0';
                    if (end == text || *end != want || !(at[i] >= 0.0 && at[i] <= 1.0))
                        return Fail(number, "expected at=<across, 0..1>,<down, 0..1>, found \"" + option + "\"");
                    text = end + 1;
                }
            }
            // Clear, shape and over carry no label.
            std::string label = mark ? Trim(AfterFields(StripComment(raw), labelField)) : std::string();
            // The part of a mark that runs on from a labelled one on another picture (a tile into the
            // overlay over it): drawn, its label left to the other part.
            if (mark && f[labelField] == "unlabelled") {
                if (f.size() > labelField + 1)
                    return Fail(number, "an unlabelled mark takes no label, found \"" + label + "\"");
                label.clear();
            }
            later.mark = SampleMark{int(v[0]), int(v[1]), int(v[2]), int(v[3]), label, turn, at[0], at[1]};
        }
        later.path = f[1];
        m_later.push_back(later);
        return true;
    }

    // Declares or re-opens an archive. Mode and key land on the shared SampleArchive, so a later
    // archive line for the same path overrides them. "-" is reserved for loose files.
    bool ParseArchive(const std::vector<std::string>& f, int number) {
        if (f.size() < 2 || f[1] == "-") return Fail(number, "archive needs the archive's path");
        if (!CheckArchiveName(f[1], number)) return false;
        SampleArchive& a = Archive(f[1]);
        for (size_t i = 2; i < f.size(); ++i) {
            const size_t eq = f[i].find('=');
            const std::string name = f[i].substr(0, eq);
            long v = 0;
            if (eq == std::string::npos || (name != "mode" && name != "key") || !ParseInt(f[i].substr(eq + 1), 0, 255, v))
                return Fail(number, "expected mode=0..255 or key=0..255, found \"" + f[i] + "\"");
            (name == "mode" ? a.mode : a.key) = uint8_t(v);
        }
        return true;
    }

    // Only a text line with exactly three fields can re-open a table, matched by archive and path
    // regardless of case.
    SampleFile* EarlierTable(const std::vector<std::string>& f) {
        if (f.size() != 3) return nullptr;
        const std::string archive = f[1] == "-" ? "" : f[1];
        for (SampleFile& file : m_out.files)
            if (file.kind == eSampleKind::Text && Lower(file.archive) == Lower(archive) && Lower(file.path) == Lower(f[2]))
                return &file;
        return nullptr;
    }

    // An archive where a loose file is made would overwrite it.
    bool CheckArchiveName(const std::string& path, int number) {
        // Loose files are stored in m_places under their lower-case path, so this lookup finds a
        // loose file with the archive's path.
        const auto loose = m_places.find(Lower(path));
        if (loose != m_places.end())
            return Fail(number, "\"" + path + "\" is a loose file made at " + loose->second);
        return true;
    }

    // Matches the path exactly, not by case. A new archive gets SampleArchive's default mode and
    // key. The returned reference is used at once, before any further push_back can move it.
    SampleArchive& Archive(const std::string& path) {
        for (SampleArchive& a : m_out.archives)
            if (a.path == path) return a;
        m_out.archives.push_back(SampleArchive{path});
        return m_out.archives.back();
    }

    // Parses one declaring line into file. The kind is picked from the table by its first field,
    // and the field count is bounded by that kind's limits.
    bool ParseFile(const std::vector<std::string>& f, const std::string& raw, int number, SampleFile& file) {
        struct Kind {
            const char* name;
            eSampleKind kind;
            size_t minFields;
            size_t maxFields;
            const char* usage;
        };
        static const Kind kKinds[] = {
            {"picture", eSampleKind::Picture, 7, 10,
             "picture <archive> <path> <width> <height> <style> <png|jpg> [pad=l,t,r,b] [window=x,y,w,h] [unlabelled]"},
            {"sound", eSampleKind::Sound, 5, 6,
             "sound <archive> <path> <effect|score|ambience> <seconds> [step=<0-14>]"},
            {"text", eSampleKind::Text, 3, 3, "text <archive> <path>"},
            {"raw", eSampleKind::Raw, 4, 1000, "raw <archive> <path> <bytes|units> <content>"},
            {"font", eSampleKind::Font, 3, 3, "font <archive> <path>"},
        };
        const Kind* kind = nullptr;
        for (const Kind& k : kKinds)
            if (f[0] == k.name) kind = &k;
        if (!kind) return Fail(number, "unknown kind \"" + f[0] + "\"");
        // Raw is checked only for a minimum, since its content may span any number of words.
        if (kind->kind != eSampleKind::Raw && (f.size() < kind->minFields || f.size() > kind->maxFields))
            return Fail(number, std::string("expected ") + kind->usage);
        if (kind->kind == eSampleKind::Raw && f.size() < kind->minFields)
            return Fail(number, std::string("expected ") + kind->usage);
        file.kind = kind->kind;
        // "-" as the archive means a loose file, stored as an empty archive name.
        file.archive = f[1] == "-" ? "" : f[1];
        file.path = f[2];
        if (!CheckPlace(file, number)) return false;

        switch (file.kind) {
            case eSampleKind::Picture: {
                long w = 0, h = 0;
                if (!ParseInt(f[3], 1, kMaxPictureSide, w) || !ParseInt(f[4], 1, kMaxPictureSide, h))
                    return Fail(number, "picture sides must be 1.." + std::to_string(kMaxPictureSide));
                file.width = int(w);
                file.height = int(h);
                bool known = false;
                for (const NamedStyle& s : kStyles)
                    if (f[5] == s.name) file.style = s.style, known = true;
                if (!known) return Fail(number, "unknown picture style \"" + f[5] + "\"");
                if (f[6] != "png" && f[6] != "jpg") return Fail(number, "picture format must be png or jpg");
                file.jpg = f[6] == "jpg";
                // The styles that need transparency cannot be jpg.
                if (file.jpg && (file.style == ePictureStyle::Object || file.style == ePictureStyle::ObjectFound ||
                                 file.style == ePictureStyle::Frame || file.style == ePictureStyle::Glow))
                    return Fail(number, "a jpg keeps no transparency: object pictures must be png");
                // Options after the format may come in any order. A window= on a picture that is
                // not a frame falls through to the error branch.
                for (size_t i = 7; i < f.size(); ++i) {
                    int* w = file.extras.window;
                    if (f[i].starts_with("pad=")) {
                        if (!ParseFour(f[i].substr(4), 0, kMaxPictureSide, file.extras.pad))
                            return Fail(number, "expected pad=<left>,<top>,<right>,<bottom>, found \"" + f[i] + "\"");
                    } else if (f[i] == "unlabelled") {
                        file.extras.unlabelled = true;
                    } else if (f[i].starts_with("window=") && file.style == ePictureStyle::Frame) {
                        if (!ParseFour(f[i].substr(7), 0, kMaxPictureSide, w))
                            return Fail(number, "expected window=<x>,<y>,<w>,<h>, found \"" + f[i] + "\"");
                        // The window is checked against the declared size, before any fit changes
                        // it.
                        if (w[2] < 1 || w[3] < 1 || w[0] + w[2] > file.width || w[1] + w[3] > file.height)
                            return Fail(number, "the window must lie inside the picture");
                    } else {
                        return Fail(number, "expected pad=... or a frame's window=... or unlabelled, found \"" + f[i] + "\"");
                    }
                }
                // Checked after all options, so a pad given in any position is caught.
                if (file.jpg && (file.extras.pad[0] || file.extras.pad[1] || file.extras.pad[2] || file.extras.pad[3]))
                    return Fail(number, "a jpg keeps no transparency: a padded picture must be png");
                break;
            }
            case eSampleKind::Sound: {
                bool known = false;
                for (const NamedSound& s : kSounds)
                    if (f[3] == s.name) file.sound = s.sound, known = true;
                if (!known) return Fail(number, "unknown sound kind \"" + f[3] + "\"");
                if (!ParseSeconds(f[4], file.seconds)) return Fail(number, "sound seconds must be above 0 and at most 60");
                // Only effects take a step, in 0..kEffectSteps-1. Without it, MakeBytes takes the
                // id from SoundId whenever step is negative.
                if (f.size() == 6) {
                    long step = 0;
                    if (file.sound != eSampleSound::Effect || !f[5].starts_with("step=") ||
                        !ParseInt(f[5].substr(5), 0, kEffectSteps - 1, step))
                        return Fail(number, "only an effect takes step=<0-" + std::to_string(kEffectSteps - 1) +
                                                ">, found \"" + f[5] + "\"");
                    file.step = int(step);
                }
                break;
            }
            case eSampleKind::Raw: {
                if (f[3] != "bytes" && f[3] != "units") return Fail(number, "raw content must be bytes or units");
                file.units = f[3] == "units";
                // Read from the unstripped line, so a '#' in the content is kept.
                if (!Unescape(AfterFields(raw, 4), file.content)) return Fail(number, "bad escape in raw content");
                break;
            }
            case eSampleKind::Text:
            case eSampleKind::Font: break;
        }
        return true;
    }

    // The archive's entry names must be unique and short enough; a loose path must stay below the
    // output folder.
    bool CheckPlace(const SampleFile& file, int number) {
        // Any ".." substring is refused, even inside a name such as "a..b", and so is a leading
        // separator.
        if (file.path.find("..") != std::string::npos || file.path[0] == '/' || file.path[0] == '\\')
            return Fail(number, "path \"" + file.path + "\" must stay inside the output folder");
        if (file.archive.find("..") != std::string::npos || file.archive[0] == '/')
            return Fail(number, "archive \"" + file.archive + "\" must stay inside the output folder");
        // An archived entry's place key is "archive|base name". Because entries keep only their
        // base name, "a/x.png" and "b/x.png" collide in one archive.
        const std::string place = file.archive.empty() ? Lower(file.path) : Lower(file.archive) + "|" + Lower(BaseName(file.path));
        if (file.archive.empty()) {
            // A loose file named like an archive would be overwritten by it.
            for (const SampleArchive& a : m_out.archives)
                if (Lower(a.path) == Lower(file.path)) return Fail(number, "\"" + file.path + "\" is an archive");
        } else {
            const std::string entry = BaseName(file.path);
            if (entry.empty() || (int)entry.size() > PakBuilder::MAX_NAME_LENGTH)
                return Fail(number, "entry name \"" + entry + "\" must be 1.." +
                                        std::to_string(PakBuilder::MAX_NAME_LENGTH) + " bytes");
            if (!CheckArchiveName(file.archive, number)) return false;
            // Registers the archive even if it was never declared, so WriteSampleDataSet finds a
            // builder for it.
            Archive(file.archive);
        }
        const auto [it, added] = m_places.emplace(place, Where(number));
        // The message names the source and line where the place was first made.
        if (!added) return Fail(number, "\"" + file.path + "\" is already made at " + it->second);
        return true;
    }

    // The key is trimmed and the value is kept untrimmed after the first '='; repeats are compared
    // by letter case. For example, "a = b" gives key "a" and value " b". A line without '=' gets
    // its value from SampleTextFromKey, so "title" gives "Title".
    bool AddKey(SampleFile& table, const std::string& line, int number) {
        const size_t eq = line.find('=');
        SampleKey k;
        k.key = Trim(line.substr(0, eq));
        if (k.key.empty()) return Fail(number, "a text key must not be empty");
        k.value = eq == std::string::npos ? SampleTextFromKey(k.key) : line.substr(eq + 1);
        for (const SampleKey& other : table.keys)
            // The game finds keys whatever their letter case: a second spelling would never be read.
            if (Lower(other.key) == Lower(k.key)) return Fail(number, "key \"" + k.key + "\" twice in " + table.path);
        table.keys.push_back(k);
        return true;
    }

    // The source named by Fail. Finish resets it to the source of each item it checks.
    std::string m_source;
    SampleManifest& m_out;
    std::string& m_error;
    // Where each file is made: "line N" within the same manifest text, else "<source>:N".
    std::string Where(int number) const { return m_source + ":" + std::to_string(number); }
    // Lower-case place key mapped to "source:line", shared across all manifest texts.
    std::map<std::string, std::string> m_places;
    // Kept in reading order, which is the order Finish applies edits and appends marks.
    std::vector<Later> m_later;
};

// The pictures as made without their holes and patches, by lower-case path: what the patches of
// others take from them. Each is made once.
class cUnholed {
public:
    // Keeps only a reference, so the manifest must outlive this object.
    explicit cUnholed(const SampleManifest& manifest) : m_manifest(manifest) {}
    // Each path is made on first request and cached. std::map keeps earlier references valid as
    // entries are added, which MakeBytes relies on while holding several sources at once. An
    // unknown path caches and returns default pixels.
    const SamplePixels& Of(const std::string& path) {
        const std::string key = Lower(path);
        if (auto it = m_made.find(key); it != m_made.end()) return it->second;
        SamplePixels& made = m_made[key];
        for (const SampleFile& f : m_manifest.files)
            if (f.kind == eSampleKind::Picture && Lower(f.path) == key) {
                PictureExtras extras = f.extras;
                // Dropping clears and patches keeps a source's own holes out of what it lends, and
                // stops patches from chaining.
                extras.clears.clear();
                extras.patches.clear();
                made = MakeSamplePicture(f.path, f.width, f.height, f.style, extras);
                break;
            }
        return made;
    }

private:
    const SampleManifest& m_manifest;
    std::map<std::string, SamplePixels> m_made;
};

// Makes one file's bytes by kind. A patched picture gets one source per patch, in patch order. An
// error reported by MakeSamplePicture through trouble becomes the result's error.
bool MakeBytes(cUnholed& unholed, const SampleFile& file, std::vector<uint8_t>& bytes, std::string& error) {
    switch (file.kind) {
        case eSampleKind::Picture: {
            std::vector<const SamplePixels*> sources;
            for (const SamplePatch& patch : file.extras.patches) sources.push_back(&unholed.Of(patch.source));
            std::string trouble;
            const SamplePixels pixels = MakeSamplePicture(file.path, file.width, file.height, file.style, file.extras, &sources, &trouble);
            if (!trouble.empty()) {
                error = trouble;
                return false;
            }
            // Only the jpg flag chooses the encoder; the kind of picture does not.
            bytes = file.jpg ? EncodeJpg(pixels) : EncodePng(pixels);
            break;
        }
        case eSampleKind::Sound: {
            const int id = file.step >= 0 ? file.step : SoundId(file.path);
            bytes = file.sound == eSampleSound::Effect ? MakeEffectOgg(id, file.seconds)
                    : file.sound == eSampleSound::Score ? MakeScoreOgg(id, file.seconds)
                                                        : MakeAmbienceOgg(id, file.seconds);
            break;
        }
        case eSampleKind::Text: {
            std::vector<KeyValue> lines;
            for (const SampleKey& k : file.keys)
                lines.push_back({platform::Utf8ToWide(k.key.c_str()), platform::Utf8ToWide(k.value.c_str())});
            bytes = UnitTextBytes(KeyValueText(lines));
            break;
        }
        // Returns at once, so empty raw content is allowed, unlike the other kinds, which meet the
        // empty check below.
        case eSampleKind::Raw:
            if (file.units) bytes = UnitTextBytes(platform::Utf8ToWide(file.content.c_str()));
            else bytes.assign(file.content.begin(), file.content.end());
            return true;
        case eSampleKind::Font:
            // Every font entry gets the same bytes, read from kSampleFontFile.
            if (!ReadBytes(kSampleFontFile, bytes)) {
                error = std::string("cannot read the font ") + kSampleFontFile;
                return false;
            }
            break;
    }
    // An empty result from any maker counts as a failure.
    if (bytes.empty()) {
        error = "could not make " + file.path;
        return false;
    }
    return true;
}

// A failure to create directories is ignored and then shows up as a failure to write.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!WriteBytes(path.string(), bytes)) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

// Only a first ASCII lower-case letter is raised. For example, "start" gives "Start", while "Über"
// is left as it is.
std::string SampleTextFromKey(const std::string& key) {
    std::string text = key;
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

// Resets out first; Finish runs only if Parse succeeded.
bool ParseSampleManifest(const std::string& text, const std::string& source, SampleManifest& out, std::string& error) {
    out = SampleManifest();
    cParser parser(out, error);
    return parser.Parse(text, source) && parser.Finish();
}

// A folder's regular *.txt files (the extension matched case-sensitively) are sorted by path and
// read into one parser. Later files therefore see earlier places and can re-open earlier tables.
// Any other path is read as a single manifest.
bool LoadSampleManifest(const std::string& path, SampleManifest& out, std::string& error) {
    std::vector<std::string> files;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        for (const auto& e : fs::directory_iterator(path, ec))
            if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            error = path + ": no manifest (*.txt) in the folder";
            return false;
        }
    } else {
        files.push_back(path);
    }
    out = SampleManifest();
    cParser parser(out, error);
    for (const std::string& file : files) {
        std::vector<uint8_t> bytes;
        if (!ReadBytes(file, bytes)) {
            error = file + ": cannot read the manifest";
            return false;
        }
        if (!parser.Parse(std::string(bytes.begin(), bytes.end()), file)) return false;
    }
    return parser.Finish();
}

// Drafts manifest lines for requests, writing placeholders where a real value must be filled in.
std::string SuggestSampleManifestLines(const std::vector<SampleRequest>& requests) {
    std::map<std::string, bool> missingArchives;
    for (const SampleRequest& r : requests)
        if (r.kind == "archive") missingArchives[Lower(r.path)] = true;
    // "data/<folder>/x.png" asked for on the disk belongs in "data/pak/<folder>.pak" when that was missing.
    auto archiveFor = [&](const SampleRequest& r) -> std::string {
        if (!r.archive.empty()) return r.archive;
        const size_t first = r.path.find('/');
        const size_t second = first == std::string::npos ? first : r.path.find('/', first + 1);
        if (second == std::string::npos) return "-";
        const std::string guess = "data/pak/" + Lower(r.path.substr(first + 1, second - first - 1)) + ".pak";
        return missingArchives.count(guess) ? guess : "-";
    };
    // Tables default to data/pak/text.pak; a "file" request for the same table that names an
    // archive replaces that default.
    std::map<std::string, std::string> tableArchives;  // a table's file -> the archive it was asked in
    for (const SampleRequest& r : requests)
        if (r.kind == "text key") tableArchives[Lower(r.tableFile)] = "data/pak/text.pak";
    for (const SampleRequest& r : requests)
        if (r.kind == "file" && tableArchives.count(Lower(r.path)) && !r.archive.empty())
            tableArchives[Lower(r.path)] = r.archive;
    std::ostringstream out;
    std::map<std::string, std::vector<std::string>> keysByTable;
    for (const SampleRequest& r : requests) {
        const std::string lower = Lower(r.path);
        if (r.kind == "archive") {
            out << "archive " << r.path << "\n";
        } else if (r.kind == "picture") {
            // A jpg gets a 512x512 background and anything else a 64x64 png object.
            const bool jpg = lower.ends_with(".jpg") || lower.ends_with(".jpeg");
            // Power-of-two sides, as the engine keeps them.
            out << "picture " << archiveFor(r) << " " << r.path << (jpg ? " 512 512 background jpg" : " 64 64 object png")
                << "\n";
        } else if (r.kind == "sound") {
            // Tested in this order, so a name holding both "amb" and "music" becomes ambience.
            const char* kind = lower.find("amb") != std::string::npos ? " ambience 4"
                               : lower.find("music") != std::string::npos || lower.find("score") != std::string::npos
                                   ? " score 6"
                                   : " effect 0.4";
            out << "sound " << archiveFor(r) << " " << r.path << kind << "\n";
        } else if (r.kind == "text key") {
            keysByTable[r.tableFile].push_back(r.path);
        } else if (!tableArchives.count(lower)) {  // a table's file comes with its keys
            out << "raw " << archiveFor(r) << " " << r.path << " units <content>\n";
        }
    }
    // Text tables come after every other line, in the map's sorted order of table name, each
    // followed by its keys in request order.
    for (const auto& [table, keys] : keysByTable) {
        out << "text " << tableArchives[Lower(table)] << " " << (table.empty() ? "<table>" : table) << "\n";
        for (const std::string& key : keys) out << "  " << key << "\n";
    }
    return out.str();
}

// Files are made in manifest order, so each archive's entries appear in that order. Loose files
// are written at once, and archives are written only once all files exist. The first failure stops
// the run, leaving files already written on disk.
bool WriteSampleDataSet(const SampleManifest& manifest, const std::string& outFolder, std::string& error) {
    const fs::path root = outFolder;
    std::map<std::string, PakBuilder> paks;
    for (const SampleArchive& a : manifest.archives) paks.emplace(a.path, PakBuilder(a.mode, a.key));
    cUnholed unholed(manifest);
    for (const SampleFile& file : manifest.files) {
        std::vector<uint8_t> bytes;
        if (!MakeBytes(unholed, file, bytes, error)) return false;
        if (file.archive.empty()) {
            if (!WriteFile(root / file.path, bytes, error)) return false;
        } else if (!paks.at(file.archive).Add(BaseName(file.path), bytes)) {
            error = "cannot add " + file.path + " to " + file.archive;
            return false;
        }
    }
    for (const SampleArchive& a : manifest.archives)
        if (!WriteFile(root / a.path, paks.at(a.path).Build(), error)) return false;
    return true;
}

}  // namespace twtools
