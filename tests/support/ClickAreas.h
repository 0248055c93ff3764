#pragma once
// Click areas against what is drawn, as a player meets them: the pictures the shown menus would draw
// now (draw entries in draw order, read at the texel), the clickable components with the areas their
// clicks count in, and a check over the presented frame that a grid of points over each area shows
// the component's own picture or, for a component without a picture, a sample mark. The same look
// gives the fits: the sizes and margins that put each placeholder's visible box over its area, the
// holes and marks for the areas without a picture, written as sample manifest lines.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/gui/iGUIComponent.h"
#include "engine/graphics/cSpriteRenderEngine.h"

class cTexture;
class iCartridge;

#include "tools/lib/SampleDataSet.h"


namespace twtest {

struct PictureMark;
struct PictureText;

// A rectangle of a picture in its texels, from its top-left corner.
struct TexelBox {
    float left, top, right, bottom;
};

// The frame as the shown menus would draw it now.
class cDrawnFrame {
public:
    // What lies on top at a point.
    struct Top {
        int entry = -1;  // -1: nothing opaque
        iGUIComponent* owner = nullptr;
        cTexture* texture = nullptr;
        uint32_t texel = 0;  // ARGB of the picture there
    };

    // Every picture entry of the shown menus in draw order and the component that submits it.
    // `carried`: pictures a scene keeps centred on the pointer while the player carries them (a
    // piece, a peg): where they lie at the pointer they go where it goes, and hide no more than the
    // pointer does.
    void Capture(const std::vector<const iGUIComponent*>& carried = {});
    // Goes where the pointer goes: the held item's picture, or a picture carried (Capture) whose box
    // holds the pointer.
    bool AtPointer(iGUIComponent* component) const;
    // The opaque picture on top at the world point (texel alpha times the entry's alpha above a
    // third: a disabled button's half alpha still shows it). Additive pictures, particles and the
    // pointer's own menu hide nothing.
    Top At(const D3DXVECTOR2& world) const;
    // What a player sees on top at the world point: as At, but where the only picture over the point
    // is a still one drawn at half alpha or less (a disabled button), the picture beneath it, which
    // keeps at least half of the pixel's colour.
    Top SeenAt(const D3DXVECTOR2& world) const;
    // The same among one component's own pictures only.
    Top AtOwn(const D3DXVECTOR2& world, const iGUIComponent* component) const;
    // The same among the pictures of components that take no click (a scene's background and decor).
    Top AtDecor(const D3DXVECTOR2& world) const;
    // The same among those drawn before the entry, but the component's own.
    Top Below(const D3DXVECTOR2& world, int entry, const iGUIComponent* skip) const;
    // The entries after `after` that hide what lies under them and whose box holds the point,
    // whatever their picture shows there.
    std::vector<int> Over(const D3DXVECTOR2& world, int after) const;
    // Whether the entry's box (turned as it is drawn) holds the world point.
    bool Holds(int entry, const D3DXVECTOR2& world) const;
    // Whether nothing of the entry shows at the world point: every texel the filter may reach from a
    // pixel there is all but transparent, its colour's alpha applied, whatever its blend.
    bool ClearAt(int entry, const D3DXVECTOR2& world) const;
    // Whether every texel of the texture is transparent now: a picture the scene hides until the
    // player brings it out.
    bool WhollyClear(cTexture* texture) const;
    // The texel coordinates (pixels of the texture, from its top-left corner) of a world point on an
    // entry, the rotation undone; false when the entry has no texture.
    bool ToTexel(int entry, const D3DXVECTOR2& world, D3DXVECTOR2* texel) const;
    const SpriteDrawEntry& Entry(int entry) const { return m_entries[static_cast<size_t>(entry)].entry; }
    iGUIComponent* Owner(int entry) const { return m_entries[static_cast<size_t>(entry)].owner; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The entries the component submits (none for a hotspot or a hidden picture).
    std::vector<int> EntriesOf(const iGUIComponent* component) const;
    // A texture's size in pixels.
    static bool TextureSize(cTexture* texture, int* width, int* height);

    // How an entry looks at a world point, as the renderer may draw it there: the range of its
    // colours over the texels its filter may reach from a pixel there (the diffuse colour applied).
    struct Look {
        enum eKind { OPAQUE, CLEAR, UNSURE } kind = UNSURE;  // UNSURE: a blended edge, a fade, a glow
        uint8_t low[3] = {0, 0, 0};   // red, green, blue
        uint8_t high[3] = {0, 0, 0};
        // The colour lies in the range, give or take the tolerance.
        bool Holds(uint32_t argb, int tolerance) const;
    };
    Look LookAt(int entry, const D3DXVECTOR2& world, float texelsPerPixel) const;
    // Whether an entry that hides nothing (a text, the pointer, a glow, a particle) is drawn at the
    // point over the picture on top there.
    bool Veiled(const D3DXVECTOR2& world) const;
    // What the entries drawn at the point over the picture seen on top there (SeenAt) add to its colour: added
    // pictures (glows, light rays) their colour, as the range the filter may give (red, green,
    // blue); false when one of them hides the pixel in a way not known (a text, the pointer, a
    // particle). A picture too faint to lie on top that stays (still, or pulsing) blends over it:
    // with `kept`, the pixel is `kept` of the colour beneath plus the range (each channel); without,
    // or where the picture fades in or out now (one way) or its alpha is not even
    // over the pixel's reach, false. With `underText`, a text's box over the point sets it rather
    // than giving false.
    bool Added(const D3DXVECTOR2& world, int low[3], int high[3], float kept[3] = nullptr, bool* underText = nullptr) const;
    // The sample mark seen on top at the world point (SeenAt): the entry whose picture holds it and the mark's box
    // in that picture's texels (as ToTexel counts them), from its fill and label to its edge; false
    // when no mark's colours lie on top there.
    bool MarkAt(const D3DXVECTOR2& world, int* entry, TexelBox* box) const;

private:
    struct Drawn {
        SpriteDrawEntry entry;
        D3DXMATRIX rotation;
        D3DXVECTOR2 pivot;
        iGUIComponent* owner = nullptr;
        bool hides = true;  // drawn over what lies below (not added, not a particle, not the pointer)
        bool fading = false;  // its component fades in or out one way (read once per capture)
    };
    uint32_t Texel(cTexture* texture, float u, float v, bool wrap) const;
    bool Local(const Drawn& d, const D3DXVECTOR2& world, float* fx, float* fy) const;
    // The entry's alpha at the world point (its texel's times its colour's; 0 off its box), and the texel.
    float AlphaAt(const Drawn& d, const D3DXVECTOR2& world, uint32_t* texel) const;
    // The nine texels round the one under the world point that the filter may reach from a pixel
    // there (wrapped or clamped as the entry draws), or the plain colour's white for an entry without
    // a texture; false where the point has no texel.
    bool NineTexels(int entry, const D3DXVECTOR2& world, std::vector<uint32_t>* texels) const;
    // A hiding entry whose component fades in or out now, one way: a fade that pulses or flickers
    // leaves it where it is, seen as it blends now.
    static bool FadingOver(const Drawn& d) { return d.fading; }
    // The blend of a faint still entry over the pixel at the point, applied to the colour range and
    // the share kept of what lies beneath (Added); false where it is not one alpha there.
    bool BlendsOver(int entry, const D3DXVECTOR2& world, int low[3], int high[3], float kept[3]) const;
    Top TopAt(const D3DXVECTOR2& world, const iGUIComponent* only, bool decorOnly, int below = -1,
              const iGUIComponent* skip = nullptr) const;
    // The entry SeenAt sees through at the point (-1 none).
    int SeenThrough(const D3DXVECTOR2& world) const;

    std::vector<Drawn> m_entries;
    std::vector<const iGUIComponent*> m_carried;
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> argb;
        bool opaque = false;
        // The marks found so far: each pixel's mark (-1 none yet) and each mark's box in pixels.
        std::vector<int> markOf;
        std::vector<TexelBox> markBoxes;
    };
    const Pixels& PixelsOf(cTexture* texture) const;
    int MarkAround(Pixels& pixels, int x, int y) const;
    mutable std::map<const cTexture*, Pixels> m_pixels;
};

// A component a click reaches and where.
struct ClickArea {
    int menu = 0;
    int id = 0;
    iGUIComponent* component = nullptr;
    GUIRect area;  // world units, the component's unrotated frame, its offset included
    int rank = 0;  // the order a click is offered to the components (lower first)
};

// Where a click on the component counts: its hit rectangle (placed as the hit test places it), else
// its box; its draw offset included.
GUIRect AreaOf(iGUIComponent* component);
// Whether it has a click or press event, enabled or not: a component a click may reach.
bool HasClickEvent(const iGUIComponent* component);
// Whether it answers a click of the player's (a click or press event other than its hover event),
// enabled or not: an area to judge.
bool TakesClicks(const iGUIComponent* component);

// The components of the menus that answer a click (a click or press event), in the order a click is
// offered to them: top menu first, in each menu its input order. `enabledOnly`: only those enabled in
// an enabled menu. Each area is cut to the screen and to `bounds` (a menu's input bounds) when given:
// a click counts only there.
std::vector<ClickArea> ClickAreasOf(const std::vector<int>& menus, bool enabledOnly, const GUIRect* bounds = nullptr);

// The centre and the four points a fifth of the way in from the corners, in world units. With the
// component's box, a point that lies outside it by a little (up to a seventh of the area's side: the
// slack of the original tables, whose areas reach a few pixels past a picture's anchored edge) is
// moved onto the box's edge.
std::vector<D3DXVECTOR2> ProbePoints(const ClickArea& area, bool ontoBox = false);

// What lay over some points of an area at one look.
struct ClickCover {
    std::string name;  // as the report words it
    // The picture that lay there (its own pixels or a mark drawn in it): its component, "<menu>/<id>",
    // and its file as the game loaded it ("" when not known).
    std::string component;
    std::string path;
    int points = 0;
    bool shared = false;  // that component takes the click there too
};

struct ClickMisfit {
    std::string where;  // the scene or screen
    int menu = 0;
    int id = 0;
    std::string what;
    // An area judged at the look: the points judged, those that showed neither its picture nor a mark,
    // and what lay over the other points that did not show its own (none for a hole, nor for an area
    // no look could judge).
    int judged = 0;
    int bare = 0;
    std::vector<ClickCover> covers;
};

// Whether an area shows itself at a look: no more than a twentieth of its judged points covered (a
// picture's blended edge), no more than a quarter showing neither its picture nor a mark, and a third
// at least showing its own (under other targets that take the click too it may lie in part).
bool ShowsItself(int judged, int covered, int shared, int bare);

std::string Describe(const ClickMisfit& misfit);

// The frame a player sees now: the back buffer as the last present left it.
struct PresentedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    // False when there is no device or its pixels cannot be read.
    bool Read();
    // The pixel a click at the world point lands on (as the window's pixels map to the world) and the
    // eight round it, row by row; false near the frame's edge.
    bool PixelsAt(const D3DXVECTOR2& world, uint32_t argb[9]) const;
};

// An area as wide and high as most of the screen: a click anywhere counts, whatever is drawn.
bool CoversTheScreen(const ClickArea& area);

// The click areas a click reaches now, as the GUI routes it: the shown menus from the top down to the
// first one that keeps the input, and the always-listen menus below that one; in each enabled,
// visible menu its enabled components that answer a click (and pass the input tag filter). Empty
// while the mouse is shut out.
std::vector<ClickArea> ReachableClickAreas();

// Whether the game acts on a click on the component now.
using ActsOnClick = std::function<bool(const iGUIComponent*)>;
// A hidden object of one of the active scenes is acted on while it is still to be found, or while a
// draw of the list could ask for it (an object of the group the list is drawn from); a click on one
// found, or of another group, does nothing. A jigsaw piece is acted on until it is locked on its
// cell. A held item's spot (a hotspot) or target that answers a click only with its item in the hand
// (the games' tables) does nothing while that item cannot be in the hand (it lies asleep where it is
// picked up, not the player's). Every other component is acted on.
bool ActsOnClickIn(const std::vector<iCartridge*>& scenes, const iGUIComponent* component);

// The held items' spots (hotspots, shown by their marks only) that answer a click only with their
// item in the hand, by the menu of the game they lie in (the games' tables), and the item that goes
// there: its pick-up bears its id in the same menu.
struct ItemOnlySpot {
    int menu;
    int spot;
    int item;
};
std::span<const ItemOnlySpot> ItemOnlySpots();

// Where a click reaches the areas, as the GUI routes it: every component under it hears it (in its
// menu's input bounds and the screen's), yet of components that post one click event (a scene's
// objects) the game acts on the first one offered the click only.
class cClickRouting {
public:
    // `acts`: whether the game acts on a click on the component now (empty: on every one).
    cClickRouting(const std::vector<ClickArea>& areas, const ActsOnClick& acts);
    bool Acts(size_t index) const { return m_acts[index]; }
    // The click at the point reaches the area's component.
    bool Hits(size_t index, const D3DXVECTOR2& world) const;
    // It reaches it, and no component of its kind offered the click before takes it there.
    bool Takes(size_t index, const D3DXVECTOR2& world) const;
    // The areas whose boxes meet this one's.
    const std::vector<size_t>& Near(size_t index) const { return m_near[index]; }
    int IndexOf(const iGUIComponent* component) const;
    size_t Count() const { return m_areas.size(); }

private:
    const std::vector<ClickArea>& m_areas;
    std::vector<std::vector<size_t>> m_near;
    std::vector<bool> m_acts;
};

// What a grid of points over each area shows in the presented frame (`frame` captured from the same
// state), at the points where the area takes the click (cClickRouting): the component's own picture
// as it is drawn there (its texels, within the filter's reach) or its own mark (the mark whose box
// fits its area best). The picture or the mark of another component that takes the click there too
// shares the point; any other picture or mark covers it. Points under the pointer or a glow (drawn
// over everything, not a picture's), under or on a picture on its way (a fade, a scale or a move
// that goes one way and ends; one that pulses, bobs or flickers stays, and is judged as the frame
// shows it), and the menus that still pop in are not judged; in a text's box only the points where the own picture shows round the letters are;
// under a still picture too faint to lie on top, or under one alone over the point at half alpha or
// less (a disabled button: at least half the pixel is what lies beneath), the point is judged
// through its blend. An area
// misfits when more than a twentieth of its points are covered, a quarter show neither its picture
// nor a mark, or less than a third show its own. With `holes`, a point in a hole of its own picture
// shows it where the frame has the picture's pixels there (the ground beneath painted with what the
// hole cut out).
// With `looked`, each area whose grid was looked at adds there (by AreaKey) the points judged and,
// for the others, why they were not.
class cSampleHoles;
struct AreaLook {
    int judged = 0;
    std::map<std::string, int> unjudged;  // why -> points
};
std::vector<ClickMisfit> CheckPresentedClickAreas(const cDrawnFrame& frame, const PresentedFrame& shown,
                                                  const std::vector<ClickArea>& areas, const std::string& where,
                                                  const ActsOnClick& acts = {}, const cSampleHoles* holes = nullptr,
                                                  std::map<std::string, AreaLook>* looked = nullptr);

// The component's place, area, probes and pictures as numbers, to find why an area misfits.
std::string DebugArea(const cDrawnFrame& frame, const ClickArea& area);

// How a component's box follows its picture's size, along one axis: from its top-left corner, about
// its centre, or not at all (a size given in the table).
enum class eAnchor { TOP_LEFT, CENTRE, FIXED };
struct Anchors {
    eAnchor x = eAnchor::TOP_LEFT;
    eAnchor y = eAnchor::TOP_LEFT;
};
// The anchors from the component's box at one picture size and at twice that size.
Anchors AnchorsFrom(const GUIRect& box, const GUIRect& doubled);
// "menu/id", as the fits and the anchors know a component.
std::string AreaKey(const ClickArea& area);
// The text in small letters (ASCII), as picture paths and labels are compared.
std::string Lower(std::string s);

// The fits of the sample pictures, gathered over many looks.
class cClickAreaFits {
public:
    // The component's area in the texels of its own picture (each of a button's three). With `others`
    // (the frame is the state the player meets, and these are the components a click may reach, this
    // one among them, `acts` telling those the game acts on) also a mark in the picture of the decor
    // on top at its probes, where it has no picture of its own there (`label`: the mark's), and a
    // hole in each picture of the same menu drawn over the area, but where the component of that
    // picture takes the click (cClickRouting). Woken alone, it gives its size only.
    void Add(const cDrawnFrame& frame, const ClickArea& area, const std::string& label,
             const std::vector<ClickArea>* others = nullptr, const ActsOnClick& acts = {});
    // The manifest lines ("fit", "clear" and "mark") for the pictures the manifest makes; lines for pictures
    // it does not make are listed in `unknown`. A picture grows where its box does not reach over the
    // area, as its component's anchors let it (by AreaKey; top-left for a component not listed).
    std::string ManifestLines(const twtools::SampleManifest& manifest, const std::map<std::string, Anchors>& anchors,
                              std::vector<std::string>* unknown) const;
    // From now on only holes and marks are gathered: the sizes come from the looks that know how
    // each box follows its picture.
    void HolesAndMarksOnly() { m_sizes = false; }

    using Rect = TexelBox;

private:
    struct Fit {
        int width = 0;  // the texture's
        int height = 0;
        std::vector<Rect> areas;
        std::vector<std::string> keys;  // the components', by AreaKey
    };
    struct Mark {
        std::string path;
        int width = 0;
        int height = 0;
        Rect rect;
        std::string label;
        // A turned area's corners in texels (top-left, top-right, bottom-left): its mark turns with it.
        bool turned = false;
        D3DXVECTOR2 corners[3] = {};
    };
    void AddFit(cTexture* texture, const Rect& rect, const std::string& key);
    std::map<std::string, Fit> m_fits;  // by lower-case path
    std::map<std::string, std::string> m_paths;  // lower-case -> as loaded
    std::vector<Mark> m_marks;
    std::vector<Mark> m_clears;
    // What a hole cut (source) painted into the decor under it (target).
    struct Patch {
        Mark target;
        Mark source;
    };
    std::vector<Patch> m_patches;
    std::set<std::string> m_marked;  // "path|left|top" of marks made
    bool m_sizes = true;
};

// The mark read in a picture's pixels (`read`, of that size) that holds the middle of a mark box
// given in the texels of the picture's texture (as cDrawnFrame::MarkAt gives it, of that size); null
// when none does; of marks one inside another, the one nearest the box's size.
const PictureMark* MarkHolding(const PictureText& read, int readWidth, int readHeight, const TexelBox& box, int width,
                               int height);

// What a mark says: where an exit leads (the chapter's scene names), the place's name, or that it is
// a spot to click.
std::string MarkLabel(const ClickArea& area, int chapter);
// Replaces the section under the heading ("# == ...") of the generated manifest with the lines; the
// file keeps its opening comment and its sections in the order of their headings, so a run writes the
// same bytes. The section's blocks placed by hand stay as they are: a comment whose first line starts
// "# by hand:" or "# placed by hand:", and the lines right under it that end in "# by hand" (a line
// so ended stays on its own too). Of the run's lines those that a kept line stands in for are left
// out: a fit of the same picture, a hole, mark or patch on the same picture whose box meets its box,
// the same line; so are the lines the comment names in lines "# leaves out: <line>", and the patches
// painted from a hole so left out. Each block goes back before the first of the run's lines that
// sorts at or after its first line (for a comment alone, the line it stood above).
void WriteManifestSection(const std::string& file, const std::string& heading, const std::string& lines);

// The check over the states a player meets: each look takes the presented frame (drawn just before
// by the caller) and the click areas reached now; an area is listed once, where it misfit first.
// With fits given, each look also gathers the holes and marks that put the areas in view.
// The holes of the sample pictures (the manifest's "clear" lines), as a player meets them: where no
// click is taken under a hole, it shows the picture's own pixels (painted beneath by a patch) or a
// target's picture lying under it, not the decor through a gap.
class cSampleHoles {
public:
    explicit cSampleHoles(const twtools::SampleManifest& manifest);
    // The manifest at the path, read once per process (null when it does not load).
    static std::shared_ptr<cSampleHoles> Of(const std::string& manifestPath);
    ~cSampleHoles();
    std::vector<ClickMisfit> Check(const cDrawnFrame& frame, const PresentedFrame& shown, const cClickRouting& routing,
                                   const std::string& where);
    // How the entry's picture as made, without its holes, looks at the world point where it lies in one
    // of its holes (what a patch paints beneath); CLEAR elsewhere.
    cDrawnFrame::Look WholeLook(const cDrawnFrame& frame, int entry, const D3DXVECTOR2& world) const;
    // Whether the holes of the picture at the path take in all of it, or all its shape inside its
    // transparent margins, between them.
    bool WhollyCut(const std::string& path) const;

private:
    struct Picture;
    const Picture* Find(const std::string& path) const;
    // The entry's picture as made, without its holes, at the world point: its file, the texel under
    // the point and the nine the filter may reach from a pixel there; false off a picture with holes.
    bool WholeAt(const cDrawnFrame& frame, int entry, const D3DXVECTOR2& world, const twtools::SampleFile** file, int* x,
                 int* y, uint32_t texels[9]) const;
    std::vector<twtools::SampleFile> m_files;  // the pictures with holes
    std::map<std::string, std::unique_ptr<Picture>> m_pictures;  // by lower-case path
};

class cClickAreaWatch {
public:
    cClickAreaWatch();
    ~cClickAreaWatch();
    void Look(const std::string& where);
    void ActsOn(ActsOnClick acts) { m_acts = std::move(acts); }
    // The pictures the running scenes carry at the pointer now (see cDrawnFrame::Capture).
    void Carries(std::function<std::vector<const iGUIComponent*>()> carried) { m_carried = std::move(carried); }
    // From now on each look also checks the holes (one set may serve many watches).
    void CheckHoles(std::shared_ptr<cSampleHoles> holes) { m_holes = std::move(holes); }
    void GatherFits(cClickAreaFits* fits, int chapter) {
        m_fits = fits;
        m_chapter = chapter;
    }
    // The areas left covered on purpose, from the list at the path, one line each:
    //   <menu>/<id> under=<picture>[,<picture>...] in=<test>[,<test>...] <reason>
    // under: what may lie over the area, each a picture the check finds there (its own pixels or a mark
    // drawn in it) by its component's "<menu>/<id>" or by its file's path, or "neither" for points that
    // show neither the area's picture nor a mark; in: the tests (as gtest names them, "<suite>.<name>")
    // that reach the state that covers it. A look excuses the area where, its points under what the
    // entry names left out, the rest shows it; anything else over it is reported as over any area. The
    // running test, when the entry names it and it looks at the area, fails unless some look found the
    // area covered so.
    void Excuse(const std::string& listPath);
    // One area left covered on purpose, whatever covers it (a test that moves its click area off its
    // picture).
    void Excuse(int menu, int id) { m_wholly.insert(std::to_string(menu) + "/" + std::to_string(id)); }
    // Whether the area was found covered at some look (one no look could judge is not).
    bool FoundCovered(int menu, int id) const {
        return std::any_of(m_found.begin(), m_found.end(),
                           [&](const Found& f) { return f.misfit.menu == menu && f.misfit.id == id; });
    }
    // The areas found covered at some look, and those whose grid no look could judge at any point
    // (but where the points left are those where every click goes elsewhere, where the picture is
    // one the game clears until the player's strokes bring it out, or past the picture within the
    // tables' slack).
    std::vector<ClickMisfit> Misfits() const;
    // One line per misfit not excused, per line of the list that cannot be read, and per entry naming
    // the running test whose area was looked at and never found covered by what it names ("" when
    // none).
    std::string Report() const;
    int Looks() const { return m_looks; }
    int Excused() const;

private:
    struct Found {
        ClickMisfit misfit;
        bool excused = false;
    };
    // An entry of the list.
    struct Listed {
        std::set<std::string> under;
        std::set<std::string> tests;
        bool found = false;  // covered by what it names at some look
    };
    // Whether the list or Excuse(menu, id) excuses the misfit; an entry that does is marked found.
    bool Excuses(const ClickMisfit& misfit);
    std::vector<ClickMisfit> NeverJudged() const;
    std::vector<Found> m_found;
    // Every area whose grid was looked at: its points judged over the looks, why the others were not,
    // and where it was first looked at.
    std::map<std::string, AreaLook> m_looked;
    std::map<std::string, std::string> m_firstLooked;
    std::map<std::string, Listed> m_listed;  // by "<menu>/<id>"
    std::vector<std::string> m_listErrors;
    std::string m_test;  // the test running when the list was read
    std::set<std::string> m_wholly;  // "<menu>/<id>"
    std::set<std::string> m_seen;
    int m_looks = 0;
    cClickAreaFits* m_fits = nullptr;
    std::function<std::vector<const iGUIComponent*>()> m_carried;
    int m_chapter = 0;
    ActsOnClick m_acts;
    std::shared_ptr<cSampleHoles> m_holes;
};

}  // namespace twtest
