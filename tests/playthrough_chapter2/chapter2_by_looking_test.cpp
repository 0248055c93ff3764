// Chapter 2's puzzles and item steps solved by looking, as a new player meets them on the sample set:
// every answer comes from the labels, writings and marks of the pictures the frame draws (what each
// shows, where it stands, how far it is turned) and every move is a click where that is drawn. Each
// puzzle is solved from several positions, and a door or a song changed under the same pictures is
// not: the pictures, not the game's tables, carry the answer.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/gui/cText.h"
#include "playthrough_chapter2/Chapter2PlayThrough.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"
#include "support/TextBoxes.h"

using namespace chapter2play;

namespace {

std::string SeedName(const ::testing::TestParamInfo<unsigned>& info) { return "Seed" + std::to_string(info.param); }

// The HUD panel's task text.
constexpr int kHudTaskText = 100;

// The scenes' left edge: the HUD's panel with the inventory lies left of it.
constexpr float kSceneLeft = -0.485f;

// What the pictures of the scene in play say, read once while the scene stays (emptied as a test
// enters a scene).
twtest::TextureTexts g_sceneTexts;

// The back buffer's size in pixels.
POINT ScreenPixels() {
    const D3DXVECTOR2 screen = GetScreenWorldSize(), pixel = PixelsToWorldSize(1, 1);
    return POINT{static_cast<LONG>(std::lround(screen.x / pixel.x)), static_cast<LONG>(std::lround(screen.y / pixel.y))};
}

// Where the frame draws the middle of the texels of the box, in screen pixels: the entry's texels map
// onto the screen by a turn (about its own middle or another point), a scale and a shift, found from
// three screen points and undone. Empty when the entry draws no texture or nothing of it shows.
std::optional<D3DXVECTOR2> DrawnAt(const twtest::cDrawnFrame& frame, int entry, const twtest::PixelBox& texels) {
    constexpr float kSpan = 100.0f;
    D3DXVECTOR2 t0, tx, ty;
    auto texel = [&](float px, float py, D3DXVECTOR2* t) { return frame.ToTexel(entry, PixelToWorld(px, py), t); };
    if (!texel(0.0f, 0.0f, &t0) || !texel(kSpan, 0.0f, &tx) || !texel(0.0f, kSpan, &ty)) return std::nullopt;
    const D3DXVECTOR2 a = (tx - t0) / kSpan, b = (ty - t0) / kSpan;  // texels per pixel along x and y
    const float det = a.x * b.y - a.y * b.x;
    if (std::fabs(det) < 1e-9f) return std::nullopt;
    const D3DXVECTOR2 want(texels.x + texels.width * 0.5f - t0.x, texels.y + texels.height * 0.5f - t0.y);
    const D3DXVECTOR2 at((want.x * b.y - want.y * b.x) / det, (a.x * want.y - a.y * want.x) / det);
    const POINT size = ScreenPixels();
    if (at.x < 0.0f || at.y < 0.0f || at.x >= size.x || at.y >= size.y) return std::nullopt;
    return at;
}

twtest::PixelBox WholeTexture(const twtest::ShownPicture& p) { return {0, 0, p.texWidth, p.texHeight}; }

// The pictures the frame draws that a player sees: those faded out (a picture waiting at alpha 0
// for its moment) are not.
std::vector<twtest::ShownPicture> PicturesSeen(const twtest::cDrawnFrame& frame) {
    std::vector<twtest::ShownPicture> seen;
    for (twtest::ShownPicture& p : twtest::ReadShownPictures(frame, &g_sceneTexts))
        if ((frame.Entry(p.entry).colour >> 24) >= 0x80) seen.push_back(std::move(p));
    return seen;
}

// A peg's eighth turns as written on it ("+2", "-3"), or none.
std::optional<int> WrittenTurn(const twtest::PictureText& text) {
    for (const twtest::TextLabel& label : text.labels)
        if (label.text.size() == 2 && (label.text[0] == '+' || label.text[0] == '-') && std::isdigit(label.text[1]))
            return (label.text[0] == '-' ? -1 : 1) * (label.text[1] - '0');
    return std::nullopt;
}

// Eighth turns anticlockwise from straight up of a point seen from a middle, in screen pixels.
int EighthsFromUp(const D3DXVECTOR2& middle, const D3DXVECTOR2& point) {
    const double dx = point.x - middle.x, dy = point.y - middle.y;
    const double turn = std::atan2(-dx, -dy) / (std::numbers::pi / 4.0);
    return ((static_cast<int>(std::lround(turn)) % 8) + 8) % 8;
}

// The door as a player reads it: each disk's UP and how far it stands from the top, each socket and
// the disk it lies on, each peg's written turn and where it is (at home or in which socket).
struct DoorLook {
    struct Disk {
        D3DXVECTOR2 middle;
        int eighths = 0;  // anticlockwise from up
        iGUIComponent* owner = nullptr;
    };
    struct Socket {
        D3DXVECTOR2 at;  // pixels
        int disk = -1;
        int peg = -1;    // index into pegs
    };
    struct Peg {
        cTexture* picture = nullptr;  // the same peg in every look
        int turn = 0;
        D3DXVECTOR2 at;
        int socket = -1;  // -1: at home
    };
    std::vector<Disk> disks;
    std::vector<Socket> sockets;
    std::vector<Peg> pegs;
    std::string problem;  // what could not be read; empty when the door reads whole

    std::string Describe() const {
        std::string text;
        for (size_t d = 0; d < disks.size(); ++d)
            text += "disk " + std::to_string(d) + " at " + std::to_string(disks[d].eighths) + "/8; ";
        for (const Socket& s : sockets)
            text += "socket on disk " + std::to_string(s.disk) + " holding " + std::to_string(s.peg) + "; ";
        for (const Peg& p : pegs) text += "peg " + std::to_string(p.turn) + " in " + std::to_string(p.socket) + "; ";
        return text + problem;
    }
};

DoorLook LookAtTheDoor() {
    DoorLook look;
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::vector<std::pair<twtest::ShownPicture, iGUIComponent*>> slots;
    for (twtest::ShownPicture& p : PicturesSeen(frame)) {
        iGUIComponent* owner = frame.Owner(p.entry);
        if (const twtest::TextLabel* up = p.text.Find("UP")) {
            const auto middle = DrawnAt(frame, p.entry, WholeTexture(p));
            const auto mark = DrawnAt(frame, p.entry, up->box);
            if (!middle || !mark) {
                look.problem += "a disk's UP is not drawn; ";
                continue;
            }
            // A player reads an UP only where its disk's own picture lies on top.
            if (frame.At(PixelToWorld(mark->x, mark->y)).entry != p.entry)
                look.problem += "a disk's UP lies under another picture; ";
            look.disks.push_back({*middle, EighthsFromUp(*middle, *mark), owner});
        } else if (const auto turn = WrittenTurn(p.text)) {
            const auto at = DrawnAt(frame, p.entry, WholeTexture(p));
            if (at) look.pegs.push_back({p.texture, *turn, *at, -1});
        } else if (p.text.Find("slot0") || p.text.FindMark("click")) {
            // A socket's picture: its name, or the mark that shows where it takes a click.
            slots.emplace_back(p, owner);
        }
    }
    for (const auto& [p, owner] : slots) {
        const auto at = DrawnAt(frame, p.entry, WholeTexture(p));
        if (!at) continue;
        DoorLook::Socket socket{*at, -1, -1};
        // The disk whose ring lies under the socket's middle.
        const D3DXVECTOR2 world = PixelToWorld(at->x, at->y);
        for (size_t d = 0; d < look.disks.size(); ++d)
            if (frame.AtOwn(world, look.disks[d].owner).entry >= 0) socket.disk = static_cast<int>(d);
        for (size_t k = 0; k < look.pegs.size(); ++k)
            if (std::hypot(look.pegs[k].at.x - at->x, look.pegs[k].at.y - at->y) < 4.0f) {
                socket.peg = static_cast<int>(k);
                look.pegs[k].socket = static_cast<int>(look.sockets.size());
            }
        if (socket.disk >= 0) look.sockets.push_back(socket);
    }
    if (look.disks.size() != 4 || look.sockets.size() != 4 || look.pegs.size() != 5)
        look.problem += "not four disks, four sockets and five pegs; ";
    return look;
}

// The peg (index, or -1 for none) each socket must hold for every UP to stand at the top, worked out
// from the look alone; empty when no arrangement or more than one does it.
std::optional<std::vector<int>> PlanTheDoor(const DoorLook& look) {
    const size_t n = look.sockets.size();
    // Where each socket's disk would stand with its socket empty.
    std::vector<int> bare(n);
    for (size_t s = 0; s < n; ++s) {
        const DoorLook::Socket& socket = look.sockets[s];
        const int held = socket.peg >= 0 ? look.pegs[static_cast<size_t>(socket.peg)].turn : 0;
        bare[s] = look.disks[static_cast<size_t>(socket.disk)].eighths - held;
    }
    std::vector<std::vector<int>> found;
    std::vector<int> choice(n, -1);
    std::vector<bool> used(look.pegs.size(), false);
    auto search = [&](auto&& self, size_t s) -> void {
        if (s == n) {
            found.push_back(choice);
            return;
        }
        for (int k = -1; k < static_cast<int>(look.pegs.size()); ++k) {
            if (k >= 0 && used[static_cast<size_t>(k)]) continue;
            const int turn = k >= 0 ? look.pegs[static_cast<size_t>(k)].turn : 0;
            if (((bare[s] + turn) % 8 + 8) % 8 != 0) continue;
            choice[s] = k;
            if (k >= 0) used[static_cast<size_t>(k)] = true;
            self(self, s + 1);
            if (k >= 0) used[static_cast<size_t>(k)] = false;
        }
        choice[s] = -1;
    };
    search(search, 0);
    if (found.size() != 1) return std::nullopt;
    return found.front();
}

// A label as the frame shows it: its text, where its middle is drawn and where the middle of the
// picture that carries it is drawn, in screen pixels.
struct LabelLook {
    std::string text;
    D3DXVECTOR2 at;
    D3DXVECTOR2 picture;
};
// Every label of the pictures drawn, in draw order; `onTop`: only those a player reads, whose middle
// shows their own picture on top.
std::vector<LabelLook> LabelsDrawn(bool onTop = false) {
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::vector<LabelLook> labels;
    for (const twtest::ShownPicture& p : PicturesSeen(frame)) {
        const auto middle = DrawnAt(frame, p.entry, WholeTexture(p));
        for (const twtest::TextLabel& label : p.text.labels)
            if (const auto at = DrawnAt(frame, p.entry, label.box);
                at && middle && (!onTop || frame.At(PixelToWorld(at->x, at->y)).entry == p.entry))
                labels.push_back({label.text, *at, *middle});
    }
    return labels;
}
std::vector<LabelLook> LabelsSeen() { return LabelsDrawn(true); }
// The label on top of those drawn with the text (the last one drawn); empty when none is.
std::optional<LabelLook> FindDrawn(const std::string& text) {
    std::optional<LabelLook> found;
    for (const LabelLook& label : LabelsDrawn())
        if (label.text == text) found = label;
    return found;
}
// Where the label is drawn.
std::optional<D3DXVECTOR2> WhereDrawn(const std::string& text) {
    const auto found = FindDrawn(text);
    return found ? std::optional<D3DXVECTOR2>(found->at) : std::nullopt;
}
// Where the middle of the picture that carries the label is drawn.
std::optional<D3DXVECTOR2> PictureDrawn(const std::string& text) {
    const auto found = FindDrawn(text);
    return found ? std::optional<D3DXVECTOR2>(found->picture) : std::nullopt;
}
// A mark as the frame shows it: its label, where its middle is drawn, and what the picture it stands
// on says.
struct MarkLook {
    std::string label;
    D3DXVECTOR2 at;
    std::vector<std::string> picture;
    bool onPictureSaying(const std::string& text) const {
        return std::find(picture.begin(), picture.end(), text) != picture.end();
    }
};
// Every mark with the label on the pictures drawn, in draw order; `leading`: also those whose label
// starts with it as a word ("dig" reads in "dig rune").
std::vector<MarkLook> MarksDrawn(const std::string& label, bool leading = false) {
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::vector<MarkLook> marks;
    auto reads = [&](const std::string& text) {
        return text == label || (leading && text.size() > label.size() && text.starts_with(label) &&
                                 !std::isalnum(static_cast<unsigned char>(text[label.size()])));
    };
    for (const twtest::ShownPicture& p : PicturesSeen(frame))
        for (const twtest::PictureMark& mark : p.text.marks)
            if (const auto at = DrawnAt(frame, p.entry, mark.box); at && reads(mark.label))
                marks.push_back({mark.label, *at, p.text.Texts()});
    return marks;
}
// The text of the tip page up now, at full strength; empty when none is.
std::string TipShown() {
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    cGUIMenu* tip = gui ? gui->GetMenu(MENU_TIP_WINDOW) : nullptr;
    std::string text;
    for (int i = 0; tip && tip->IsVisible() && i < tip->GetComponentCount(); ++i)
        if (const cText* t = dynamic_cast<const cText*>(tip->GetComponentAt(i));
            t && t->IsVisible() && t->GetAlpha() >= 0.99f && t->GetText())
            text += platform::WideToUtf8(t->GetText()) + " ";
    return text;
}
float Distance(const D3DXVECTOR2& a, const D3DXVECTOR2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// ---- the bird-song pairs ----

// A bird as the frame shows it: the name on its picture (its resting or singing picture: "bird7c" or
// "bird7u" are bird7), where that name is drawn, and the component that draws it.
struct BirdLook {
    std::string name;
    D3DXVECTOR2 at;
    iGUIComponent* owner = nullptr;
};
// A note as the frame shows it: the letter written on it, where, whether it has faded in, and whether
// its shape and letter show whole on top (no other picture drawn over any part of them).
struct NoteLook {
    char letter = 0;
    D3DXVECTOR2 at;
    bool shown = false;
    bool whole = false;
};
// Every pixel of the picture's shape shows the picture on top.
bool ShowsWhole(const twtest::cDrawnFrame& frame, const twtest::ShownPicture& p) {
    const iGUIComponent* owner = frame.Owner(p.entry);
    for (int y = p.screen.y; y < p.screen.Bottom(); ++y)
        for (int x = p.screen.x; x < p.screen.Right(); ++x) {
            const D3DXVECTOR2 world = PixelToWorld(static_cast<float>(x), static_cast<float>(y));
            if (frame.AtOwn(world, owner).entry == p.entry && frame.At(world).entry != p.entry) return false;
        }
    return true;
}

// A note's alpha once it has faded in.
constexpr uint32_t kNoteShown = 0xF0;

std::vector<BirdLook> LookAtTheBirds(std::vector<NoteLook>* notes = nullptr) {
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::vector<BirdLook> birds;
    for (const twtest::ShownPicture& p : PicturesSeen(frame))
        for (const twtest::TextLabel& label : p.text.labels) {
            const std::string& t = label.text;
            if (t.size() >= 6 && t.starts_with("bird") && (t.back() == 'c' || t.back() == 'u') &&
                std::all_of(t.begin() + 4, t.end() - 1, [](char c) { return std::isdigit(c); })) {
                if (const auto at = DrawnAt(frame, p.entry, label.box))
                    birds.push_back({t.substr(0, t.size() - 1), *at, frame.Owner(p.entry)});
            } else if (notes && t.size() == 1 && t[0] >= 'C' && t[0] <= 'G') {
                if (const auto at = DrawnAt(frame, p.entry, label.box))
                    notes->push_back({t[0], *at, (frame.Entry(p.entry).colour >> 24) >= kNoteShown, ShowsWhole(frame, p)});
            }
        }
    return birds;
}
// The letters of the notes drawn, left to right.
std::string NotesRead(std::vector<NoteLook> notes) {
    std::sort(notes.begin(), notes.end(), [](const NoteLook& a, const NoteLook& b) { return a.at.x < b.at.x; });
    std::string letters;
    for (const NoteLook& n : notes) letters += n.letter;
    return letters;
}

// The colour a presented frame shows at a pixel where one of the grounds alone is drawn (a picture's
// soft edge beside it is not ground); none elsewhere, nor off the screen.
std::optional<uint32_t> GroundAlone(const twtest::cDrawnFrame& frame, const twtools::SamplePixels& screen,
                                    const std::set<const iGUIComponent*>& grounds, int x, int y) {
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return std::nullopt;
    const D3DXVECTOR2 at = PixelToWorld(x + 0.5f, y + 0.5f);
    const twtest::cDrawnFrame::Top top = frame.At(at);
    if (!grounds.contains(top.owner) || !frame.Over(at, top.entry).empty()) return std::nullopt;
    return screen.At(x, y) & 0xffffffu;
}

class Chapter2ByLooking : public Chapter2PlayThrough {
protected:
    // The frame as it stands presented, saved under the name, and its pixels.
    twtools::SamplePixels PresentedShot(const std::string& name) {
        Shot(name);
        return ScreenPixels();
    }
    // The player of the records from the splash to the beach, then the way to the scene; the look
    // starts afresh there, and the frames draw no pixels (the look reads the pictures they draw).
    ::testing::AssertionResult Enter(std::span<const Step> way, int scene) {
        if (auto r = ReturningPlayerAtTheBeach(); !r) return r;
        if (auto r = Play(way); !r) return r << "; " << MenuStack();
        m_scene = scene;
        g_sceneTexts.clear();
        DrawOnlySavedFrames();
        return Settle(100);
    }
    // The way from the beach through the door hub's exit to its scene.
    ::testing::AssertionResult EnterFromTheDoorHub(int exit, int menu, int scene) {
        const Step way[] = {
            {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
            {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub},
            {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_ISS, .menu = kDoorHub, .component = exit, .item = menu},
        };
        return Enter(way, scene);
    }
    ::testing::AssertionResult ClickAtPixel(const D3DXVECTOR2& at) {
        return ClickAt(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    }

    // ---- the four-disk door ----

    FourDisk* Door() const { return SceneAs<FourDisk>(CART_CHAPTER2_GAME3); }
    // Frames until the door stands still again (no peg in the hand, no disk turning), tip pages closed.
    ::testing::AssertionResult DoorStill() {
        FourDisk* door = Door();
        if (!door) return ::testing::AssertionFailure() << "no four-disk door";
        auto still = [&] {
            cGUIMenu* menu = cGUIManager::Instance()->GetMenu(kDoor);
            return !door->GetHeldPeg() && door->GetTurn().stepsLeft == 0 && menu && menu->IsEnabled();
        };
        if (auto r = Await(still, 1200, "the door still"); !r) return r;
        return Frames(20);
    }
    // The peg of that picture, where the door shows it now.
    static std::optional<DoorLook::Peg> PegNow(cTexture* picture) {
        for (const DoorLook::Peg& peg : LookAtTheDoor().pegs)
            if (peg.picture == picture) return peg;
        return std::nullopt;
    }
    // A socket's place now: the one on the disk that the socket stood on (the disks keep their order).
    static std::optional<D3DXVECTOR2> SocketNow(int disk) {
        for (const DoorLook::Socket& socket : LookAtTheDoor().sockets)
            if (socket.disk == disk) return socket.at;
        return std::nullopt;
    }
    ::testing::AssertionResult ClickSocketOnDisk(int disk) {
        const auto at = SocketNow(disk);
        if (!at) return ::testing::AssertionFailure() << "no socket drawn on disk " << disk;
        return ClickAtPixel(*at);
    }

    // Reads the door, works out where each peg must go for every UP to stand at the top, and moves
    // them there by clicks on the drawn pegs and sockets: first the pegs that must come out, then the
    // ones that must go in. Succeeds when the door starts to open.
    ::testing::AssertionResult SolveTheDoorByLooking() {
        if (auto r = DoorStill(); !r) return r;
        const DoorLook look = LookAtTheDoor();
        if (!look.problem.empty()) return ::testing::AssertionFailure() << look.Describe();
        const auto plan = PlanTheDoor(look);
        if (!plan) return ::testing::AssertionFailure() << "no one way to stand every UP at the top: " << look.Describe();
        for (size_t s = 0; s < look.sockets.size(); ++s) {
            const DoorLook::Socket& socket = look.sockets[s];
            if (socket.peg < 0 || socket.peg == (*plan)[s]) continue;
            if (auto r = ClickSocketOnDisk(socket.disk); !r) return r;
            if (auto r = DoorStill(); !r) return r;
        }
        for (size_t s = 0; s < look.sockets.size(); ++s) {
            const int k = (*plan)[s];
            if (k < 0 || look.sockets[s].peg == k) continue;
            const auto peg = PegNow(look.pegs[static_cast<size_t>(k)].picture);
            if (!peg) return ::testing::AssertionFailure() << "the " << look.pegs[static_cast<size_t>(k)].turn << " peg is gone";
            if (auto r = ClickAtPixel(peg->at); !r) return r;
            if (auto r = Frames(30); !r) return r;
            if (auto r = ClickSocketOnDisk(look.sockets[s].disk); !r) return r;
            if (Door()->IsSolving()) break;
            if (auto r = DoorStill(); !r) return r;
        }
        FourDisk* door = Door();
        return Await([&] { return door && door->IsSolving(); }, 300, "the door opening");
    }
    // A few moves a player tries first, drawn from the seed: a peg at home into an empty socket, or a
    // socket's peg taken out, each by a click on what is drawn.
    ::testing::AssertionResult FiddleWithTheDoor(unsigned seed) {
        std::mt19937 random(seed);
        for (int move = 0; move < 3; ++move) {
            if (auto r = DoorStill(); !r) return r;
            if (Door()->IsSolving()) return ::testing::AssertionSuccess();
            const DoorLook look = LookAtTheDoor();
            std::vector<size_t> home, empty, filled;
            for (size_t k = 0; k < look.pegs.size(); ++k)
                if (look.pegs[k].socket < 0) home.push_back(k);
            for (size_t s = 0; s < look.sockets.size(); ++s) (look.sockets[s].peg < 0 ? empty : filled).push_back(s);
            if (!filled.empty() && (empty.empty() || home.empty() || random() % 3 == 0)) {
                if (auto r = ClickSocketOnDisk(look.sockets[filled[random() % filled.size()]].disk); !r) return r;
                continue;
            }
            if (home.empty() || empty.empty()) continue;
            if (auto r = ClickAtPixel(look.pegs[home[random() % home.size()]].at); !r) return r;
            if (auto r = Frames(30); !r) return r;
            if (auto r = ClickSocketOnDisk(look.sockets[empty[random() % empty.size()]].disk); !r) return r;
        }
        // An upside-down door tells so in a tip: closed on the way.
        return DoorStill();
    }
    ::testing::AssertionResult EnterTheDoor() {
        return EnterFromTheDoorHub(DoorHub::FOUR_DISK_EXIT, kDoor, CART_CHAPTER2_GAME3);
    }
    // ---- the bird-song pairs ----

    BirdSong* Birds() const { return SceneAs<BirdSong>(CART_CHAPTER2_GAME5); }
    static std::optional<BirdLook> BirdNow(const std::string& name) {
        for (const BirdLook& bird : LookAtTheBirds())
            if (bird.name == name) return bird;
        return std::nullopt;
    }
    // Frames until no note is drawn.
    ::testing::AssertionResult NotesGone() {
        return Await(
            [] {
                std::vector<NoteLook> notes;
                LookAtTheBirds(&notes);
                return notes.empty();
            },
            600, "the notes gone");
    }
    // Each bird clicked alone (in an order drawn from the seed), its notes read once all three have
    // faded in (each must show whole on top), then the right button lets it go. The birds whose notes read alike are clicked in pairs; every
    // pair must fly away. Fails without a pair clicked when the notes do not make pairs.
    ::testing::AssertionResult SolveTheBirdsByLooking(unsigned seed = 0) {
        std::map<std::string, std::vector<std::string>> bySong;  // notes read -> birds
        std::string heard;
        std::vector<BirdLook> order = LookAtTheBirds();
        std::shuffle(order.begin(), order.end(), std::mt19937(seed));
        for (const BirdLook& bird : order) {
            if (auto r = NotesGone(); !r) return r;
            const auto now = BirdNow(bird.name);
            if (!now) return ::testing::AssertionFailure() << bird.name << " is gone";
            if (auto r = ClickAtPixel(now->at); !r) return r;
            std::string read;
            std::vector<NoteLook> notes;
            if (auto r = Await(
                    [&] {
                        notes.clear();
                        LookAtTheBirds(&notes);
                        read = NotesRead(notes);
                        return notes.size() == 3 &&
                               std::all_of(notes.begin(), notes.end(), [](const NoteLook& n) { return n.shown; });
                    },
                    300, "the notes of " + bird.name);
                !r)
                return r;
            // A player reads a note only where nothing lies over its shape or its letter.
            for (const NoteLook& note : notes)
                if (!note.whole)
                    return ::testing::AssertionFailure() << "the note " << note.letter << " of " << bird.name << " at "
                                                         << note.at.x << "," << note.at.y << " lies partly under another picture";
            bySong[read].push_back(bird.name);
            heard += bird.name + ": " + read + "; ";
            if (auto r = RightClick(kBirds, bird.owner->GetId()); !r) return r;
        }
        for (const auto& [notes, birds] : bySong)
            if (birds.size() != 2)
                return ::testing::AssertionFailure() << birds.size() << " birds show the notes " << notes << ": " << heard;
        for (const auto& [notes, birds] : bySong) {
            if (auto r = NotesGone(); !r) return r;
            for (const std::string& name : birds) {
                const auto now = BirdNow(name);
                if (!now) return ::testing::AssertionFailure() << name << " is gone before its pair";
                if (auto r = ClickAtPixel(now->at); !r) return r;
                if (auto r = Frames(20); !r) return r;
            }
            const auto gone = [&] { return !BirdNow(birds[0]) && !BirdNow(birds[1]); };
            if (auto r = Await(gone, 1500, birds[0] + " and " + birds[1] + " flying away (" + notes + ")"); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult EnterTheBirds() {
        static const Step kToTheBirds[] = {
            {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
            {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::BIRD_SONG_EXIT, .item = kBirds},
        };
        return Enter(kToTheBirds, CART_CHAPTER2_GAME5);
    }
    // ---- items, by looking ----

    // A click on the picture drawn with the label, then frames until its item has landed in the
    // inventory.
    ::testing::AssertionResult PickUpByLooking(const std::string& label) {
        const auto at = WhereDrawn(label);
        if (!at) return ::testing::AssertionFailure() << "no " << label << " drawn";
        const int from = static_cast<int>(twtest::g_recorded.size());
        if (auto r = ClickAtPixel(*at); !r) return r;
        return AwaitEvent(EV_ITEM_LANDED, from, 600);
    }
    // The inventory's picture with the icon's label clicked (the bar scrolled on by its next button
    // until it shows there, left of the scenes); the item is then in the hand.
    ::testing::AssertionResult TakeByLooking(const std::string& icon) {
        const float barRight = WorldToPixel(kSceneLeft, 0.0f).x;
        auto inBar = [&](const std::string& text) -> std::optional<D3DXVECTOR2> {
            std::optional<D3DXVECTOR2> at;
            for (const LabelLook& label : LabelsDrawn())
                if (label.text == text && label.at.x < barRight) at = label.at;
            return at;
        };
        for (int guard = 0; guard < 16; ++guard) {
            if (auto r = Ready(); !r) return r;
            if (auto r = Frames(30); !r) return r;
            if (const auto at = inBar(icon)) {
                // An item given back flies to its place first: it is clicked once it stands still.
                if (auto r = Frames(10); !r) return r;
                const auto still = inBar(icon);
                if (!still || Distance(*still, *at) > 1.0f) continue;
                if (auto r = ClickAtPixel(*still); !r) return r;
                if (auto r = Frames(10); !r) return r;
                if (Player()->GetHeldItem()) return ::testing::AssertionSuccess();
                continue;
            }
            const auto next = inBar("scroll_next");
            if (!next) return ::testing::AssertionFailure() << "no " << icon << " in the inventory, and no way to scroll";
            if (auto r = ClickAtPixel(*next); !r) return r;
            if (auto r = Frames(60); !r) return r;
        }
        return ::testing::AssertionFailure() << "no " << icon << " in the inventory to take";
    }
    // With the item of the icon in the hand, a click on each mark that shows where to click (and on
    // each that names the thing, where one is given), the nearest to `near` first, until the scene
    // takes the item (one of the events comes); the item is taken from the inventory again whenever
    // a click gives it back.
    // `onlyNamed`: on the marks that name the thing alone.
    ::testing::AssertionResult UseOnMarks(const std::string& icon, const D3DXVECTOR2& near,
                                          std::initializer_list<int> taken = {EV_ITEM_USED, EV_ITEM_USED_QUIET},
                                          const std::string& named = "", bool onlyNamed = false) {
        std::vector<MarkLook> marks = onlyNamed ? std::vector<MarkLook>{} : MarksDrawn("click");
        if (!named.empty())
            for (const MarkLook& mark : MarksDrawn(named, true)) marks.push_back(mark);
        std::stable_sort(marks.begin(), marks.end(), [&](const MarkLook& a, const MarkLook& b) {
            return Distance(a.at, near) < Distance(b.at, near);
        });
        const int from = static_cast<int>(twtest::g_recorded.size());
        for (const MarkLook& mark : marks) {
            if (auto r = Ready(); !r) return r;
            if (!Player()->GetHeldItem())
                if (auto r = TakeByLooking(icon); !r) return r;
            if (auto r = ClickAtPixel(mark.at); !r) return r;
            if (auto r = Frames(40); !r) return r;
            for (int id : taken)
                if (twtest::RecordedIndexOf(id, from) >= 0) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no mark drawn took the " << icon;
    }
    // A click on the picture with the label, once it is drawn (a picture that moves is clicked again
    // where it stands now), until one of the events comes.
    ::testing::AssertionResult ClickDrawnUntil(const std::string& label, int event, int tries = 5) {
        const int from = static_cast<int>(twtest::g_recorded.size());
        for (int attempt = 0; attempt < tries; ++attempt) {
            if (auto r = Ready(); !r) return r;
            const auto at = PictureDrawn(label);
            if (at)
                if (auto r = ClickAtPixel(*at); !r) return r;
            if (auto r = Frames(60); !r) return r;
            if (twtest::RecordedIndexOf(event, from) >= 0) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << label << " clicked " << tries << " times, no event " << event;
    }

    // Clicks with nothing in hand on each mark that shows where to click until one opens a tip that
    // names a mark in quotes: that name, and where the mark clicked is drawn.
    ::testing::AssertionResult AskTheTips(std::string* named, D3DXVECTOR2* asked) {
        const std::regex quoted("\"([^\"]+)\"");
        std::string shown;
        for (const MarkLook& spot : MarksDrawn("click")) {
            if (auto r = Ready(); !r) return r;
            if (auto r = ClickAtPixel(spot.at); !r) return r;
            if (!Await([&] { return IsMenuShown(MENU_TIP_WINDOW) && !TipShown().empty(); }, 60, "a tip")) continue;
            // Read once it has come up whole, as a player reads it.
            if (auto r = Frames(40); !r) return r;
            const std::string text = TipShown();
            std::smatch found;
            const bool names = std::regex_search(text, found, quoted);
            Shot("tip-asked");
            CloseTip();
            if (names) {
                *named = found[1];
                *asked = spot.at;
                return ::testing::AssertionSuccess();
            }
            shown += " \"" + text + "\"";
        }
        return ::testing::AssertionFailure() << "no tip names a mark; tips shown:" << shown;
    }
    // The mark that shows where to click drawn nearest the point, on any picture but one that says
    // `besides` ("": on any).
    static std::optional<D3DXVECTOR2> MarkNearestTo(const D3DXVECTOR2& point, const std::string& besides = "") {
        std::optional<D3DXVECTOR2> nearest;
        for (const MarkLook& mark : MarksDrawn("click"))
            if ((besides.empty() || !mark.onPictureSaying(besides)) &&
                (!nearest || Distance(mark.at, point) < Distance(*nearest, point)))
                nearest = mark.at;
        return nearest;
    }
    // A player with the games completed and the game's record left at the progress (before Start).
    ::testing::AssertionResult WritePlayerAt(const std::vector<int>& completed, int game, int progress) {
        WritePlayer(completed, true);
        EditPlayer([&](cPlayerProfile* bob) { bob->GetGameProgress(CHAPTER2_INDEX, game).sprogress = progress; });
        if (HasFatalFailure()) return ::testing::AssertionFailure() << "the player's records not written";
        return ::testing::AssertionSuccess();
    }
    // A player at each item step's scene, in the phase where its items can be picked up.
    ::testing::AssertionResult AtTheBeachsList() {
        if (auto r = WritePlayerAt({}, CHAPTER2_GAME1_INDEX, Beach::FLAG_OBJECTS); !r) return r;
        return Enter({}, CART_CHAPTER2_GAME1);
    }
    ::testing::AssertionResult AtTheCavesList() {
        if (auto r = WritePlayerAt({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX, CHAPTER2_GAME5_INDEX},
                                   CHAPTER2_GAME4_INDEX, Trap::FLAG_PHASE_TWO | Trap::FLAG_TRAP_SPRUNG);
            !r)
            return r;
        return EnterFromTheDoorHub(DoorHub::TRAP_EXIT, kCave, CART_CHAPTER2_GAME4);
    }
    ::testing::AssertionResult AtTheSitesList() {
        if (auto r = WritePlayerAt({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX, CHAPTER2_GAME4_INDEX,
                                    CHAPTER2_GAME5_INDEX},
                                   CHAPTER2_GAME6_INDEX, Excavation::FLAG_PHASE_TWO);
            !r)
            return r;
        return EnterFromTheDoorHub(DoorHub::EXCAVATION_EXIT, kSite, CART_CHAPTER2_GAME6);
    }
    ::testing::AssertionResult AtTheClearingsList() {
        if (auto r = WritePlayerAt({CHAPTER2_GAME1_INDEX}, CHAPTER2_GAME2_INDEX, Opossum::PHASE_ONE_DONE); !r) return r;
        return EnterTheClearing();
    }

    // ---- the opossum's clearing ----

    ::testing::AssertionResult EnterTheClearing() {
        static const Step kToTheClearing[] = {
            {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
            {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::OPOSSUM_EXIT, .item = kClearing},
        };
        return Enter(kToTheClearing, CART_CHAPTER2_GAME2);
    }
    // As a new player meets the opossum on the list: the pointer goes to it and it runs to the other
    // hole; the hole it left reads what it takes (the coconut) and tells what to do (its tip); the
    // coconut picked up and put into that hole; then the opossum, staying at the other hole, clicked
    // until it is caught (it ducks the first time the pointer comes).
    ::testing::AssertionResult CatchTheOpossumByLooking() {
        const auto first = PictureDrawn("OPOSSUM");
        if (!first) return ::testing::AssertionFailure() << "no opossum drawn";
        PointAt(static_cast<int>(std::lround(first->x)), static_cast<int>(std::lround(first->y)));
        std::optional<D3DXVECTOR2> moved;
        auto ranOff = [&] {
            moved = PictureDrawn("OPOSSUM");
            return moved && Distance(*moved, *first) > 40.0f;
        };
        if (auto r = Await(ranOff, 600, "the opossum running to the other hole"); !r) return r;
        // The hole it left: where it sat, a hole reads that it takes the coconut, and a mark on it
        // shows where it takes a click.
        const std::regex takes("\\bcoconut\\b", std::regex::icase);
        std::optional<LabelLook> hole;
        for (const LabelLook& label : LabelsSeen())
            if (std::regex_search(label.text, takes) &&
                (!hole || Distance(label.picture, *first) < Distance(hole->picture, *first)))
                hole = label;
        if (!hole || Distance(hole->picture, *first) > 60.0f)
            return ::testing::AssertionFailure() << "no hole where the opossum sat reads what it takes";
        const auto left = MarkNearestTo(hole->picture, "OPOSSUM");
        if (!left || Distance(*left, hole->picture) > 40.0f)
            return ::testing::AssertionFailure() << "no mark on the hole where the opossum sat";
        // Its ring comes 1.5 s after it vanished; the hole then takes a click that opens its tip.
        if (auto r = Frames(150); !r) return r;
        if (auto r = ClickAtPixel(*left); !r) return r;
        if (auto r = Await([&] { return IsMenuShown(MENU_TIP_WINDOW); }, 200, "the hole's tip"); !r) return r;
        if (auto r = Await([&] { return std::regex_search(TipShown(), takes); }, 200, "the hole's tip naming the coconut");
            !r)
            return r << ": " << TipShown();
        Shot("clearing-hole-tip");
        if (auto r = Ready(); !r) return r;
        if (auto r = PickUpByLooking("coconutc"); !r) return r;
        if (auto r = TakeByLooking("coconutu"); !r) return r;
        const int from = static_cast<int>(twtest::g_recorded.size());
        if (auto r = ClickAtPixel(*left); !r) return r;
        if (auto r = AwaitEvent(EV_ITEM_USED, from, 200); !r) return r << " (the coconut put into the hole it left)";
        Shot("clearing-hole-plugged");
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (auto r = Frames(80); !r) return r;
            const auto now = PictureDrawn("OPOSSUM");
            if (!now) return ::testing::AssertionSuccess();  // caught: it flies to the panel
            if (auto r = ClickAtPixel(*now); !r) return r;
            if (twtest::RecordedIndexOf(EV_OBJECT_FOUND, from) >= 0) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the opossum was not caught";
    }
};

class FourDiskByLooking : public Chapter2ByLooking, public ::testing::WithParamInterface<unsigned> {};

// From the door as it stands on entry (seed 0) and after a few moves a player tries first, the door
// read from its pictures opens.
TEST_P(FourDiskByLooking, TheDoorReadFromItsPicturesOpens) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME5_INDEX}, true));
    ASSERT_TRUE(EnterTheDoor()) << LastEvents();
    if (GetParam() != 0) {
        ASSERT_TRUE(FiddleWithTheDoor(GetParam())) << LookAtTheDoor().Describe();
    }
    Shot("door-read");
    ASSERT_TRUE(SolveTheDoorByLooking()) << LookAtTheDoor().Describe();
    ASSERT_TRUE(AwaitEvent(EV_STAGE_COMPLETE, m_stepFrom, 1500));
    EXPECT_TRUE(Player()->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME3_INDEX));
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, FourDiskByLooking, ::testing::Values(0u, 1u, 2u, 3u, 4u),
                         SeedName);

// The door's pegs turn otherwise than their pictures say (the +4 and the +2 swap their turns): the
// door read from its pictures stays shut.
TEST_F(Chapter2ByLooking, ADoorWhosePegsTurnOtherwiseThanWrittenStaysShut) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME5_INDEX}, true));
    ASSERT_TRUE(EnterTheDoor()) << LastEvents();
    FourDisk* door = Door();
    ASSERT_NE(door, nullptr);
    // The records are the door's own; only what they turn changes, not what the pegs show.
    auto& four = const_cast<FourDisk::PegRecord&>(door->GetPeg(3));
    auto& two = const_cast<FourDisk::PegRecord&>(door->GetPeg(0));
    ASSERT_EQ(four.value, 4);
    ASSERT_EQ(two.value, 2);
    std::swap(four.value, two.value);
    const ::testing::AssertionResult solved = SolveTheDoorByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("the door opening"), std::string::npos) << solved.message();
    EXPECT_FALSE(door->IsSolving());
    EXPECT_FALSE(Player()->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME3_INDEX));
}

// The door hub's task asks to open the door: while it stands shut, the door is read on top where
// its way is marked.
TEST_F(Chapter2ByLooking, TheShutDoorTheHubsTaskNamesIsReadThere) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME5_INDEX}, true));
    static const Step kToTheDoorHub[] = {
        {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
        {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub},
    };
    ASSERT_TRUE(Enter(kToTheDoorHub, CART_CHAPTER2_ISS)) << LastEvents();
    std::string seen;
    bool door = false;
    for (const LabelLook& label : LabelsSeen()) {
        std::string text = label.text;
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        door = door || text.find("door") != std::string::npos;
        seen += label.text + "; ";
    }
    EXPECT_TRUE(door) << "no door read on the hub: " << seen;
}

// Once the puzzle on it is solved the door stands open, further left, by the swaying palm: its name
// is still read whole there, each end of it on the door's own picture, none under the palm.
TEST_F(Chapter2ByLooking, TheOpenDoorsNameIsReadWholeBesideThePalm) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX, CHAPTER2_GAME5_INDEX}, true));
    static const Step kToTheDoorHub[] = {
        {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
        {.kind = STEP_TRAVEL, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub},
    };
    ASSERT_TRUE(Enter(kToTheDoorHub, CART_CHAPTER2_ISS)) << LastEvents();
    iGUIComponent* door = Find(kDoorHub, DoorHub::DOOR);
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(Await([&] { return std::fabs(door->GetPosition().y - DoorHub::OPEN_Y) < 1e-3f; }, 600, "the door open"));
    Shot("door-open");
    twtest::cDrawnFrame frame;
    frame.Capture();
    int named = 0;
    for (const twtest::ShownPicture& p : PicturesSeen(frame)) {
        if (frame.Owner(p.entry) != door) continue;
        for (const twtest::TextLabel& label : p.text.labels) {
            if (twtest::Lower(label.text).find("door") == std::string::npos) continue;
            ++named;
            const int middle = label.box.y + label.box.height / 2;
            for (const int end : {label.box.x, label.box.Right() - 1}) {
                const auto at = DrawnAt(frame, p.entry, {end, middle, 1, 1});
                ASSERT_TRUE(at) << "\"" << label.text << "\" runs off the screen";
                EXPECT_EQ(frame.At(PixelToWorld(at->x, at->y)).entry, p.entry)
                    << "\"" << label.text << "\" is covered at " << at->x << ", " << at->y;
            }
        }
    }
    EXPECT_EQ(named, 1) << "the open door's name read once on it";
}

// The door's long task text, once it has faded in, is read on a plain panel: no picture's label is
// drawn under the lines it fills.
TEST_F(Chapter2ByLooking, TheDoorsTaskIsWrittenOverNoPicturesLabel) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME5_INDEX}, true));
    ASSERT_TRUE(EnterTheDoor()) << LastEvents();
    cText* task = nullptr;
    long box[4], fills[4];
    ASSERT_TRUE(Await(
        [&] {
            iGUIComponent* part = Find(MENU_HUD_PANEL, kHudTaskText);
            task = part ? iGUIComponent::AsText(part) : nullptr;
            return task && task->IsVisible() && task->GetAlpha() >= twtest::cTextBoxWatch::kOpaque &&
                   twtest::MeasureShownText(*task, box, fills);
        },
        600, "the task text shown"));
    Shot("door-task");
    for (const LabelLook& label : LabelsDrawn())
        EXPECT_FALSE(label.at.x >= fills[0] && label.at.x <= fills[2] && label.at.y >= fills[1] && label.at.y <= fills[3])
            << "\"" << label.text << "\" lies under the task text at " << label.at.x << ", " << label.at.y;
}

}  // namespace

namespace {

class BirdSongByLooking : public Chapter2ByLooking, public ::testing::WithParamInterface<unsigned> {};

// The twenty birds read by their notes, in one order or another, and paired by clicks: all fly away
// and the level completes.
TEST_P(BirdSongByLooking, TheBirdsPairedByTheirNotesAllFlyAway) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX}, true));
    ASSERT_TRUE(EnterTheBirds()) << LastEvents();
    ASSERT_EQ(LookAtTheBirds().size(), 20u);
    ASSERT_TRUE(SolveTheBirdsByLooking(GetParam()));
    ASSERT_TRUE(AwaitEvent(EV_STAGE_COMPLETE, m_stepFrom, 1500));
    EXPECT_TRUE(Player()->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME5_INDEX));
    End();
}

INSTANTIATE_TEST_SUITE_P(Seeds, BirdSongByLooking, ::testing::Values(0u, 1u, 2u),
                         SeedName);

// The birds drawn over the notes (the scene's draw order changed, not its songs nor its pictures): a
// note that lies under a bird is not read, and the solver says so before it pairs any.
TEST_F(Chapter2ByLooking, NotesDrawnUnderTheBirdsAreNotReadByLooking) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX}, true));
    ASSERT_TRUE(EnterTheBirds()) << LastEvents();
    cGUIMenu* menu = cGUIManager::Instance()->GetMenu(kBirds);
    ASSERT_NE(menu, nullptr);
    for (const BirdLook& bird : LookAtTheBirds()) menu->BringToFront(bird.owner->GetId());
    const ::testing::AssertionResult solved = SolveTheBirdsByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("lies partly under another picture"), std::string::npos)
        << solved.message();
    EXPECT_EQ(LookAtTheBirds().size(), 20u) << "no pair flew";
}

// Two songs that show the same notes (song 3 given song 0's): their four birds cannot be told apart
// by looking, and the solver says so before it pairs any.
TEST_F(Chapter2ByLooking, SongsWhoseNotesReadAlikeAreNotPairedByLooking) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX}, true));
    ASSERT_TRUE(EnterTheBirds()) << LastEvents();
    BirdSong* birds = Birds();
    ASSERT_NE(birds, nullptr);
    // The songs are the scene's own; only what one of them shows changes.
    const_cast<BirdSong::SongRecord&>(birds->GetSong(3)).noteMap = birds->GetSong(0).noteMap;
    const ::testing::AssertionResult solved = SolveTheBirdsByLooking();
    EXPECT_FALSE(solved);
    EXPECT_NE(std::string(solved.message()).find("4 birds show the notes"), std::string::npos) << solved.message();
    EXPECT_EQ(LookAtTheBirds().size(), 20u) << "no pair flew";
}

}  // namespace

namespace {

// A player at the list of the clearing catches the opossum by what the screen shows.
TEST_F(Chapter2ByLooking, TheOpossumIsCaughtOnceTheCoconutPlugsTheHoleItLeft) {
    ASSERT_TRUE(AtTheClearingsList()) << LastEvents();
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(CatchTheOpossumByLooking()) << LastEvents() << "; " << MenuStack();
    EXPECT_GE(twtest::RecordedIndexOf(EV_OBJECT_FOUND, from), 0);
    EXPECT_NE(Progress(CHAPTER2_GAME2_INDEX) & (Opossum::LEFT_PLUGGED | Opossum::RIGHT_PLUGGED), 0);
    EXPECT_FALSE(Player()->HasInventoryItem(ITEM_CHAPTER2_COCONUT));
    End();
}

// The holes take the coconut somewhere else than where they are drawn: the coconut put into the
// drawn hole is not taken, and the opossum stays free.
TEST_F(Chapter2ByLooking, HolesThatTakeTheCoconutElsewhereLeaveTheOpossumFree) {
    ASSERT_TRUE(AtTheClearingsList()) << LastEvents();
    // The targets are the scene's own; only where they take a click changes, not what is drawn.
    for (int target : {Opossum::LEFT_TARGET, Opossum::RIGHT_TARGET}) {
        iGUIComponent* spot = Find(kClearing, target);
        ASSERT_NE(spot, nullptr);
        spot->SetPosition(spot->GetPosition() + D3DXVECTOR2(0.5f, 0.5f));
        MovedOffItsPicture(kClearing, target);
    }
    const ::testing::AssertionResult caught = CatchTheOpossumByLooking();
    EXPECT_FALSE(caught);
    EXPECT_NE(std::string(caught.message()).find("the coconut put into"), std::string::npos) << caught.message();
    EXPECT_EQ(Progress(CHAPTER2_GAME2_INDEX), Opossum::PHASE_ONE_DONE);
}

// The clearing's first phase counts the things people wear or use, and its task line names none of
// them: each of them reads on top by its plain name as such a thing, and no other picture drawn
// there reads as one.
TEST_F(Chapter2ByLooking, TheFirstPhasesThingsReadAsThingsPeopleWearOrUse) {
    static const std::set<std::string> kWornOrUsed = {"ring",  "warhorn", "helmet", "fan",  "teddybear",
                                                      "cross", "glasses", "watch",  "shoe"};
    const auto letters = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (std::isalpha(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    ASSERT_TRUE(WritePlayerAt({CHAPTER2_GAME1_INDEX}, CHAPTER2_GAME2_INDEX, 0)) << LastEvents();
    ASSERT_TRUE(EnterTheClearing()) << LastEvents();
    ASSERT_TRUE(Settle(100));
    PointAt(60, 300);
    ASSERT_TRUE(Frames(2));
    Shot("clearing-phase-one");
    auto* scene = SceneAs<cHiddenObjectCartridge>(CART_CHAPTER2_GAME2);
    ASSERT_NE(scene, nullptr);
    const auto counted = [&](const iGUIComponent* c) {
        const cHiddenObject* object = c ? scene->GetManager().Find(c->GetId()) : nullptr;
        return object && object->GetComponent() == c && object->GetGroup() == Opossum::LAYER_PHASE_ONE;
    };
    twtest::cDrawnFrame frame;
    frame.Capture();
    std::set<const iGUIComponent*> read;
    std::string others;
    for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame)) {
        if ((frame.Entry(p.entry).colour >> 24) < 0x80) continue;
        const iGUIComponent* owner = frame.Owner(p.entry);
        for (const twtest::TextLabel& l : p.text.labels) {
            if (!kWornOrUsed.contains(letters(l.text))) continue;
            if (!counted(owner)) others += " \"" + l.text + "\"";
            else if (twtest::HowShown(frame, p.entry, p.OnScreen(l.box)).MostlyOnTop()) read.insert(owner);
        }
    }
    cGUIMenu* menu = cGUIManager::Instance()->GetMenu(kClearing);
    ASSERT_NE(menu, nullptr);
    std::string unread;
    for (int i = 0; i < menu->GetComponentCount(); ++i) {
        const iGUIComponent* c = menu->GetComponentAt(i);
        if (counted(c) && !read.contains(c)) unread += " " + std::to_string(c->GetId());
    }
    EXPECT_EQ(unread, "") << "things counted that read as no thing people wear or use";
    EXPECT_EQ(others, "") << "pictures not counted that read as one";
    End();
}

// The melon and the grapes are never to be found, and a player clicks what they read as anyway: each
// reads its name where it shows, not cut by the pictures drawn over it.
TEST_F(Chapter2ByLooking, TheClearingsPicturesNeverToBeFoundReadWhereTheyShow) {
    static const std::pair<int, const char*> kNeverFound[] = {{Opossum::MELON, "melon"}, {Opossum::GRAPES, "grapes"}};
    ASSERT_TRUE(WritePlayerAt({CHAPTER2_GAME1_INDEX}, CHAPTER2_GAME2_INDEX, 0)) << LastEvents();
    ASSERT_TRUE(EnterTheClearing()) << LastEvents();
    ASSERT_TRUE(Settle(100));
    PointAt(60, 300);
    ASSERT_TRUE(Frames(2));
    twtest::cDrawnFrame frame;
    frame.Capture();
    const std::vector<twtest::ShownPicture> shown = twtest::ReadShownPictures(frame);
    for (const auto& [id, name] : kNeverFound) {
        const iGUIComponent* c = Find(kClearing, id);
        ASSERT_NE(c, nullptr) << name;
        bool read = false;
        for (const twtest::ShownPicture& p : shown) {
            if (frame.Owner(p.entry) != c) continue;
            for (const twtest::TextLabel& l : p.text.labels)
                read = read || (twtest::Lower(l.text).find(name) != std::string::npos &&
                                twtest::HowShown(frame, p.entry, p.OnScreen(l.box)).MostlyOnTop());
        }
        EXPECT_TRUE(read) << name << " does not read where it shows";
    }
    End();
}

}  // namespace

namespace {

// The fishing rod on the beach: the rope, the fish hook and the worm picked up where they are drawn;
// the rod's mark names the parts it takes in the order it takes them ("Rope hook worm"), and each,
// taken from the inventory by the icon whose label holds that word, is tried on the marks that show
// where to click until the rod takes it. A part tried out of that order stays in hand. Then the
// finished rod is clicked where it is marked.
TEST_F(Chapter2ByLooking, TheRodIsTiedInTheOrderItsMarkReadsAndFoundByThePicturesDrawn) {
    ASSERT_TRUE(AtTheBeachsList()) << LastEvents();
    ASSERT_TRUE(PickUpByLooking("ropec"));
    ASSERT_TRUE(PickUpByLooking("fishhook"));
    // The worm can be taken only while it rests.
    ASSERT_TRUE(ClickDrawnUntil("wormc", EV_ITEM_LANDED, 8));
    // The rod is marked where it takes the items, the rope hanging from it with a mark that shows
    // where to click.
    const std::vector<MarkLook> rodMarks = MarksDrawn("Rope", true);
    ASSERT_FALSE(rodMarks.empty()) << "no mark on the rod names its parts";
    const std::string& told = rodMarks.front().label;
    std::vector<std::string> icons;
    std::istringstream words(told);
    for (std::string word; words >> word;)
        for (const char* icon : {"ropeu", "fishhook", "wormu"})
            if (std::string(icon).find(twtest::Lower(word)) != std::string::npos) icons.push_back(icon);
    ASSERT_EQ(icons.size(), 3u) << "the parts the rod's mark names: " << told;
    // The last part first is refused: it comes back to the inventory.
    const ::testing::AssertionResult early =
        UseOnMarks(icons.back(), rodMarks.front().at, {EV_ITEM_USED, EV_ITEM_USED_QUIET}, told, true);
    EXPECT_FALSE(early) << icons.back() << " taken before " << icons.front();
    EXPECT_EQ(Progress(CHAPTER2_GAME1_INDEX) & (Beach::FLAG_ROPE | Beach::FLAG_HOOK | Beach::FLAG_WORM), 0);
    for (const std::string& icon : icons)
        ASSERT_TRUE(UseOnMarks(icon, rodMarks.front().at, {EV_ITEM_USED, EV_ITEM_USED_QUIET}, told)) << icon;
    EXPECT_EQ(Progress(CHAPTER2_GAME1_INDEX) & Beach::FLAG_WORM, Beach::FLAG_WORM);
    Shot("rod-tied");
    // The rope, the hook and the worm are the rod's parts, which take its click only together: none
    // reads a name of its own (the rope's stood above its spot, where a click took nothing), only
    // the marks that show where to click.
    {
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::string named;
        for (const twtest::ShownPicture& p : PicturesSeen(frame))
            for (int part : {Beach::ROD_ROPE, Beach::ROD_HOOK, Beach::ROD_WORM})
                if (frame.Owner(p.entry) == Find(kBeach, part))
                    for (const twtest::TextLabel& label : p.text.labels)
                        if (!label.OfMark()) named += label.text + "\n";
        EXPECT_EQ(named, "") << "names the tied rod's parts read";
    }
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(Ready());
    const auto finished = MarkNearestTo(rodMarks.front().at);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(ClickAtPixel(*finished));
    EXPECT_TRUE(AwaitEvent(EV_OBJECT_FOUND, from, 300)) << "the finished rod found";
    End();
}

// At the beach's list: the rope, the fish hook and the worm picked up and tied to the rod, and the
// finished rod taken.
const Step kRodTiedAndTaken[] = {
        {.kind = STEP_PICK_UP, .menu = kBeach, .component = Beach::ROPE},
        {.kind = STEP_PICK_UP, .menu = kBeach, .component = Beach::FISH_HOOK},
        {.kind = STEP_PICK_UP, .menu = kBeach, .component = Beach::WORM},
        {.kind = STEP_USE, .menu = kBeach, .component = Beach::ROD_HOTSPOT_LOW, .item = ITEM_CHAPTER2_ROPE},
        {.kind = STEP_USE, .menu = kBeach, .component = Beach::ROD_HOTSPOT_LOW, .item = ITEM_CHAPTER2_FISH_HOOK},
        {.kind = STEP_USE, .menu = kBeach, .component = Beach::ROD_HOTSPOT_LOW, .item = ITEM_CHAPTER2_WORM},
        {.kind = STEP_CLICK, .menu = kBeach, .component = Beach::ROD_HOTSPOT_LOW},
};

// The marks that tell where the rod takes its parts show while the rod lies on the sand and go with
// it: once the finished rod is taken, no pixel of them stays painted where it lay.
TEST_F(Chapter2ByLooking, TheRodsMarksReadWhileItLiesThereAndGoWithIt) {
    ASSERT_TRUE(AtTheBeachsList()) << LastEvents();
    const twtools::SamplePixels lying = PresentedShot("rod-lying");
    ASSERT_GT(lying.width, 0);
    bool named = false;
    for (const MarkLook& mark : MarksDrawn("Rope", true)) named = named || mark.label == "Rope hook worm";
    EXPECT_TRUE(named) << "the rod's mark does not read while it lies there";
    for (int id : {Beach::ROD_HOTSPOT_LOW, Beach::ROD_HOTSPOT_HIGH, Beach::ROD_SPOT, Beach::DOOR_HUB_EXIT})
        ASSERT_NE(Find(kBeach, id), nullptr) << id;
    // Round the rod's spots, as far out as each one's longest reach, off the door hub's exit, whose
    // mark stays: the pixels of the rod's marks.
    auto box = [&](int id) {
        const iGUIComponent* c = Find(kBeach, id);
        const D3DXVECTOR2 at = c->GetPosition(), size = c->GetSize();
        const D3DXVECTOR2 from = WorldToPixel(at.x, at.y), to = WorldToPixel(at.x + size.x, at.y - size.y);
        return twtest::PixelBox{static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x - from.x) + 1,
                                static_cast<int>(to.y - from.y) + 1};
    };
    // Turned, a spot reaches as far as half its diagonal from its middle.
    auto reach = [](const twtest::PixelBox& b) {
        const int r = static_cast<int>(std::ceil(std::hypot(b.width, b.height) * 0.5));
        return twtest::PixelBox{b.CentreX() - r, b.CentreY() - r, 2 * r, 2 * r};
    };
    const twtest::PixelBox exit = box(Beach::DOOR_HUB_EXIT);
    auto inside = [](const twtest::PixelBox& b, int x, int y) { return x >= b.x && x < b.Right() && y >= b.y && y < b.Bottom(); };
    auto markFill = [](uint32_t argb) { return (argb & 0xffffffu) == (twtools::kMarkFill & 0xffffffu); };
    std::vector<POINT> marked;
    for (int id : {Beach::ROD_HOTSPOT_LOW, Beach::ROD_HOTSPOT_HIGH, Beach::ROD_SPOT}) {
        const twtest::PixelBox b = reach(box(id));
        for (int y = std::max(b.y, 0); y < std::min(b.Bottom(), lying.height); ++y)
            for (int x = std::max(b.x, 0); x < std::min(b.Right(), lying.width); ++x)
                if (!inside(exit, x, y) && markFill(lying.At(x, y))) marked.push_back(POINT{x, y});
    }
    ASSERT_FALSE(marked.empty()) << "no mark drawn over the rod's spots";
    ASSERT_TRUE(Play(kRodTiedAndTaken)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(Await([&] { return (Progress(CHAPTER2_GAME1_INDEX) & Beach::FLAG_ROD_FOUND) != 0; }, 300, "the rod taken"));
    PointAt(200, 100);
    ASSERT_TRUE(Await([&] { return !PictureDrawn("rodf"); }, 600, "the rod flown"));
    ASSERT_TRUE(Settle(60));
    const twtools::SamplePixels taken = PresentedShot("rod-taken");
    ASSERT_GT(taken.width, 0);
    int stays = 0;
    for (const POINT& p : marked) stays += markFill(taken.At(p.x, p.y));
    EXPECT_EQ(stays, 0) << "of " << marked.size() << " pixels of the rod's marks, some stay once it is taken";
    EXPECT_TRUE(MarksDrawn("Rope", true).empty()) << "the rod's mark still reads once it is taken";
    End();
}

// The idols as the task names them, idol0 to idol10, each clicked where its name is read on top
// (idol10 comes into view once idol2, which stands over it, is taken): all eleven are found and the
// cave goes on to its list.
TEST_F(Chapter2ByLooking, TheIdolsTheTaskNamesAreFoundWhereTheirNamesShow) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX, CHAPTER2_GAME5_INDEX}, true));
    ASSERT_TRUE(EnterFromTheDoorHub(DoorHub::TRAP_EXIT, kCave, CART_CHAPTER2_GAME4)) << LastEvents();
    std::set<std::string> named, found;
    for (int n = 0; n <= 10; ++n) named.insert("idol" + std::to_string(n));
    for (int attempt = 0; attempt < 40 && found.size() < named.size(); ++attempt) {
        ASSERT_TRUE(Ready());
        std::optional<LabelLook> idol;
        for (const LabelLook& label : LabelsSeen())
            if (named.count(label.text) && !found.count(label.text)) idol = label;
        if (!idol) break;
        const int from = static_cast<int>(twtest::g_recorded.size());
        ASSERT_TRUE(ClickAtPixel(idol->at));
        if (AwaitEvent(EV_OBJECT_FOUND, from, 300)) found.insert(idol->text);
    }
    std::string missing;
    for (const std::string& name : named)
        if (!found.count(name)) missing += name + " ";
    EXPECT_EQ(missing, "") << "idols named by the task but not read on top, or not found there";
    EXPECT_TRUE(Await([&] { return (Progress(CHAPTER2_GAME4_INDEX) & Trap::FLAG_PHASE_TWO) != 0; }, 1500,
                      "the cave's list"));
}

// Idol 6 is seen through a hole in the ground overlay, the liana behind drawn between them with a hole
// of its own: once the idol is taken, the overlay's hole shows the wall behind whole, no rim of the
// liana round it.
TEST_F(Chapter2ByLooking, TheOverlaysHoleOverTheTakenIdolShowsNoRimOfTheLianaBehind) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer(
        {CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX, CHAPTER2_GAME5_INDEX}, true));
    ASSERT_TRUE(EnterFromTheDoorHub(DoorHub::TRAP_EXIT, kCave, CART_CHAPTER2_GAME4)) << LastEvents();
    ASSERT_TRUE(Ready());
    const auto idol = PictureDrawn("idol6");
    ASSERT_TRUE(idol);
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(ClickAtPixel(*WhereDrawn("idol6")));
    ASSERT_TRUE(AwaitEvent(EV_OBJECT_FOUND, from, 300));
    ASSERT_TRUE(Frames(300));  // its found picture gone
    constexpr int kGroundOverlay = 444;
    iGUIComponent* overlay = Find(kCave, kGroundOverlay);
    iGUIComponent* liana = Find(kCave, Trap::LIANA_A);
    ASSERT_TRUE(overlay && liana);
    twtest::cDrawnFrame frame = FrameShownNow();
    int hole = 0, rim = 0;
    for (int y = static_cast<int>(idol->y) - 45; y <= static_cast<int>(idol->y) + 45; ++y)
        for (int x = static_cast<int>(idol->x) - 35; x <= static_cast<int>(idol->x) + 35; ++x) {
            const D3DXVECTOR2 world = PixelToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const D3DXVECTOR2 corner = overlay->GetPosition(), size = overlay->GetSize();
            const bool within = world.x > corner.x && world.x < corner.x + size.x && world.y < corner.y &&
                                world.y > corner.y - size.y;
            if (!within || frame.AtOwn(world, overlay).entry >= 0) continue;
            ++hole;
            if (frame.At(world).owner == liana) ++rim;
        }
    EXPECT_GT(hole, 0) << "no hole in the overlay where the idol was";
    EXPECT_EQ(rim, 0) << "pixels of the overlay's hole that show the liana, of " << hole;
}

// The gate's tip says to put the stone on the floor button: the stone, picked up where it is drawn,
// is taken by a click where "floor button" is read.
TEST_F(Chapter2ByLooking, TheStoneLiesOnWhatReadsAsTheFloorButton) {
    ASSERT_TRUE(AtTheCavesList()) << LastEvents();
    ASSERT_TRUE(PickUpByLooking("rock0"));
    ASSERT_TRUE(TakeByLooking("rock0"));
    const std::vector<MarkLook> button = MarksDrawn("floor button");
    ASSERT_FALSE(button.empty()) << "nothing drawn reads as the floor button";
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(ClickAtPixel(button.front().at));
    EXPECT_TRUE(Await([&] { return twtest::RecordedIndexOf(EV_ITEM_USED_QUIET, from) >= 0 ||
                                   twtest::RecordedIndexOf(EV_ITEM_USED, from) >= 0; },
                      200, "the stone taken"));
    EXPECT_EQ(Progress(CHAPTER2_GAME4_INDEX) & Trap::FLAG_STONE_ON_BUTTON, Trap::FLAG_STONE_ON_BUTTON);
}

// Where the spear and the skull it carries stand, down and risen.
struct SpearPlaces {
    D3DXVECTOR2 spear, skull;
};
const SpearPlaces kSpearDown{{-0.43f, -0.4731f}, {-0.48f, -0.5751f}};
const SpearPlaces kSpearUp{{-0.43f, -0.0731f}, {-0.48f, -0.1751f}};
// Pixels left of the floor button's middle: the cave's floor, off the button.
constexpr int kBesideTheButton = 60;

::testing::AssertionResult SpearAt(const SpearPlaces& places) {
    cGUIMenu* cave = cGUIManager::Instance()->GetMenu(kCave);
    if (!cave) return ::testing::AssertionFailure() << "no cave";
    for (auto [id, at] : {std::pair{Trap::SPEAR, places.spear}, std::pair{Trap::SPEAR_SKULL, places.skull}}) {
        const iGUIComponent* c = cave->GetComponent(id);
        if (!c) return ::testing::AssertionFailure() << "no component " << id;
        const D3DXVECTOR2 p = c->GetPosition();
        if (std::abs(p.x - at.x) > 1e-3f || std::abs(p.y - at.y) > 1e-3f)
            return ::testing::AssertionFailure() << "component " << id << " at (" << p.x << ", " << p.y << ")";
    }
    return ::testing::AssertionSuccess();
}

// A quick tap on the floor button, once the stone lying over it is taken (the press and its release
// within one frame, which the window then reports as a release alone), lifts the spear and lets it
// down again, as a click does.
TEST_F(Chapter2ByLooking, ATapOnTheFloorButtonLiftsTheSpearAsAClickDoes) {
    ASSERT_TRUE(AtTheCavesList()) << LastEvents();
    ASSERT_TRUE(PickUpByLooking("rock0"));
    POINT button;
    ASSERT_TRUE(PixelOf(kCave, Trap::FLOOR_BUTTON, &button));
    bool risen = false;
    WatchEachPass([&] { risen = risen || SpearAt(kSpearUp); });
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(TapAt(button.x, button.y));
    EXPECT_TRUE(AwaitEvent(EV_TRAP_SPEAR_RISEN, from, 200)) << " (the spear lifted)";
    ASSERT_TRUE(Frames(100));
    WatchEachPass(nullptr);
    EXPECT_TRUE(risen) << "the spear never stood up";
    EXPECT_TRUE(SpearAt(kSpearDown)) << "the spear come down again";
}

// Only a tap's release stands for its press: a press beside the floor button, dragged onto it and let
// go there, never pressed the button, and the spear stays down.
TEST_F(Chapter2ByLooking, APressBesideTheFloorButtonLetGoOnItLeavesTheSpearDown) {
    ASSERT_TRUE(AtTheCavesList()) << LastEvents();
    ASSERT_TRUE(PickUpByLooking("rock0"));
    POINT button;
    ASSERT_TRUE(PixelOf(kCave, Trap::FLOOR_BUTTON, &button));
    ASSERT_TRUE(SpearAt(kSpearDown));
    const POINT beside{button.x - kBesideTheButton, button.y};
    PointAt(beside.x, beside.y);
    ASSERT_TRUE(Frames(1));
    const int from = static_cast<int>(twtest::g_recorded.size());
    PostMessageW(g_gameWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(beside.x, beside.y));
    ASSERT_TRUE(Frames(3));
    PointAt(button.x, button.y);
    ASSERT_TRUE(Frames(3));
    bool rose = false;
    WatchEachPass([&] { rose = rose || !SpearAt(kSpearDown); });
    PostMessageW(g_gameWindow, WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
    ASSERT_TRUE(Frames(60));
    WatchEachPass(nullptr);
    EXPECT_FALSE(rose) << "the spear left its place";
    EXPECT_LT(twtest::RecordedIndexOf(EV_TRAP_SPEAR_RISEN, from), 0) << LastEvents();
}

// The trap cave's gate: the stone and the second skull picked up where they are drawn; the stone
// tried on the marks until the floor button takes it (the spear then stays up with its skull), that
// skull picked up, and each skull tried on the marks until a socket takes it: the gate opens.
TEST_F(Chapter2ByLooking, TheGateIsReopenedByThePicturesDrawn) {
    ASSERT_TRUE(AtTheCavesList()) << LastEvents();
    ASSERT_TRUE(PickUpByLooking("rock0"));
    ASSERT_TRUE(PickUpByLooking("skull1c"));
    const auto stone = *PictureDrawn("floor button");
    ASSERT_TRUE(UseOnMarks("rock0", stone));
    ASSERT_TRUE(ClickDrawnUntil("skull0", EV_ITEM_LANDED));
    const int from = static_cast<int>(twtest::g_recorded.size());
    for (const char* icon : {"skull0", "skull1u"}) ASSERT_TRUE(UseOnMarks(icon, stone)) << icon;
    EXPECT_TRUE(AwaitEvent(EV_TRAP_REOPEN_DONE, from, 1500));
    EXPECT_EQ(Progress(CHAPTER2_GAME4_INDEX) & Trap::FLAG_GATE_REOPENED, Trap::FLAG_GATE_REOPENED);
    End();
}

// The excavation's egg: the spear picked up where it is drawn; the marks that show where to click
// tried until a tip (the sparkling sand's, where the egg's hint points) names the marks to dig on;
// the spear dug with on those alone until it is used up; the egg then lies in a hole, drawn, and is
// found by a click on it.
TEST_F(Chapter2ByLooking, TheEggIsDugOutAndFoundByThePicturesDrawn) {
    ASSERT_TRUE(AtTheSitesList()) << LastEvents();
    ASSERT_TRUE(PickUpByLooking("spearhead"));
    std::string dig;
    D3DXVECTOR2 sand;
    ASSERT_TRUE(AskTheTips(&dig, &sand));
    ASSERT_TRUE(UseOnMarks("spearhead", sand, {EV_ITEM_USED}, dig, true)) << "dug on the marks reading \"" << dig << "\"";
    ASSERT_TRUE(Ready());
    std::string egg;
    ASSERT_TRUE(Await(
        [&] {
            egg = PictureDrawn("egg1c") ? "egg1c" : PictureDrawn("egg2c") ? "egg2c" : "";
            return !egg.empty();
        },
        300, "the egg drawn"));
    ASSERT_TRUE(ClickDrawnUntil(egg, EV_OBJECT_FOUND));
    EXPECT_EQ(Progress(CHAPTER2_GAME6_INDEX) & Excavation::FLAG_EGG_FOUND, Excavation::FLAG_EGG_FOUND);
    End();
}

// The egg come up in a hole lies over part of it: the hole's name still reads whole on the frame as
// presented, beside the egg.
TEST_F(Chapter2ByLooking, TheHolesNameReadsWholeBesideTheEggInIt) {
    const std::pair<int, int> cases[] = {{Excavation::FLAG_EGG_RIGHT, Excavation::HOLE_RIGHT},
                                         {Excavation::FLAG_EGG_LEFT, Excavation::HOLE_LEFT}};
    for (const auto& [flag, hole] : cases) {
        SCOPED_TRACE(hole);
        if (hole != cases[0].second) {
            ASSERT_TRUE(CloseWindow());
            ASSERT_EQ(ExitCode(), 0);
        }
        ASSERT_TRUE(WritePlayerAt({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX, CHAPTER2_GAME4_INDEX,
                                   CHAPTER2_GAME5_INDEX},
                                  CHAPTER2_GAME6_INDEX, Excavation::FLAG_PHASE_TWO | flag));
        ASSERT_TRUE(EnterFromTheDoorHub(DoorHub::EXCAVATION_EXIT, kSite, CART_CHAPTER2_GAME6)) << LastEvents();
        PointAt(60, 300);
        ASSERT_TRUE(Frames(2));
        const twtools::SamplePixels screen = PresentedShot("egg-in-hole-" + std::to_string(hole));
        ASSERT_GT(screen.width, 0);
        twtest::cDrawnFrame frame;
        frame.Capture();
        int labels = 0;
        for (const twtest::ShownPicture& p : PicturesSeen(frame)) {
            if (frame.Owner(p.entry) != Find(kSite, hole)) continue;
            for (const twtest::TextLabel& label : p.text.labels) {
                if (label.OfMark()) continue;
                ++labels;
                twtest::PixelBox box = p.OnScreen(label.box);
                box = {box.x - 1, box.y - 1, box.width + 2, box.height + 2};
                const twtest::PictureText read = twtest::ReadPictureText(screen, box, true);
                EXPECT_NE(read.Find(label.text), nullptr)
                    << "\"" << label.text << "\" reads on the frame as: " << read.Describe();
            }
        }
        EXPECT_EQ(labels, 1) << "the hole's labels drawn";
    }
    End();
}

// A dig spot once dug: its hole lies over the lower left of the spot, and the spot's "dig" lies
// there, under the hole, so that on the frame as presented nothing of the word reads over the hole
// any more; before the dig, the word reads whole on the spot where the hole will come.
TEST_F(Chapter2ByLooking, TheDugSpotsWordIsHiddenByItsHoleAndReadBeforeIt) {
    const std::vector<int> before = {CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME3_INDEX,
                                     CHAPTER2_GAME4_INDEX, CHAPTER2_GAME5_INDEX};
    // What reads of the spot's "dig": the word or a piece of it, outside the smaller marks read inside
    // the spot's ("dig rune" and the like, other spots).
    auto ofDig = [](const twtest::PictureText& read) {
        auto piece = [](std::string t) {
            std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
            return !t.empty() && std::string("dig").find(t) != std::string::npos;
        };
        const twtest::PictureMark* spot = nullptr;
        for (const twtest::PictureMark& mark : read.marks)
            if (!spot || mark.box.width * mark.box.height > spot->box.width * spot->box.height) spot = &mark;
        auto inOther = [&](const twtest::PixelBox& box) {
            return std::any_of(read.marks.begin(), read.marks.end(),
                               [&](const twtest::PictureMark& m) { return &m != spot && m.box.Contains(box); });
        };
        for (const twtest::TextLabel& label : read.labels)
            if (piece(label.text) && !inOther(label.box)) return true;
        return spot && piece(spot->label);
    };
    const struct {
        const char* name;
        int dug, hole;
    } spots[] = {{"left", Excavation::FLAG_LEFT_DUG, Excavation::HOLE_LEFT},
                 {"right", Excavation::FLAG_RIGHT_DUG, Excavation::HOLE_RIGHT}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.name);
        if (&spot != spots) {
            ASSERT_TRUE(CloseWindow());
            ASSERT_EQ(ExitCode(), 0);
        }
        // The spot dug: where its hole is drawn, and that nothing of "dig" reads there.
        ASSERT_TRUE(WritePlayerAt(before, CHAPTER2_GAME6_INDEX, Excavation::FLAG_PHASE_TWO | spot.dug));
        ASSERT_TRUE(EnterFromTheDoorHub(DoorHub::EXCAVATION_EXIT, kSite, CART_CHAPTER2_GAME6)) << LastEvents();
        PointAt(60, 300);
        ASSERT_TRUE(Frames(2));
        twtest::PixelBox hole{0, 0, 0, 0};
        {
            const twtools::SamplePixels screen = PresentedShot(std::string(spot.name) + "-spot-dug");
            ASSERT_GT(screen.width, 0);
            twtest::cDrawnFrame frame;
            frame.Capture();
            const std::vector<twtest::ShownPicture> seen = PicturesSeen(frame);
            for (const twtest::ShownPicture& p : seen)
                if (frame.Owner(p.entry) == Find(kSite, spot.hole)) hole = p.OnScreen(WholeTexture(p));
            ASSERT_GT(hole.width, 0) << "the hole is not drawn";
            // The spot's mark the hole lies on, still drawn round it: over the two together.
            twtest::PixelBox area = hole;
            for (const twtest::ShownPicture& p : seen)
                for (const twtest::PictureMark& mark : p.text.marks) {
                    const twtest::PixelBox box = p.OnScreen(mark.box);
                    if (mark.label != "dig" || box.x >= hole.Right() || hole.x >= box.Right() || box.y >= hole.Bottom() ||
                        hole.y >= box.Bottom())
                        continue;
                    const int right = std::max(area.Right(), box.Right()), bottom = std::max(area.Bottom(), box.Bottom());
                    area.x = std::min(area.x, box.x);
                    area.y = std::min(area.y, box.y);
                    area.width = right - area.x;
                    area.height = bottom - area.y;
                }
            ASSERT_TRUE(area.width > hole.width || area.height > hole.height) << "no \"dig\" mark drawn round the hole";
            const twtest::PictureText read = twtest::ReadPictureText(screen, area, true);
            EXPECT_FALSE(ofDig(read)) << "over the dug hole and its spot reads: " << read.Describe();
        }
        ASSERT_TRUE(CloseWindow());
        ASSERT_EQ(ExitCode(), 0);
        // Not yet dug: the spot reads "dig" whole where the hole will come.
        ASSERT_TRUE(WritePlayerAt(before, CHAPTER2_GAME6_INDEX, Excavation::FLAG_PHASE_TWO));
        ASSERT_TRUE(EnterFromTheDoorHub(DoorHub::EXCAVATION_EXIT, kSite, CART_CHAPTER2_GAME6)) << LastEvents();
        PointAt(60, 300);
        ASSERT_TRUE(Frames(2));
        const twtools::SamplePixels screen = PresentedShot(std::string(spot.name) + "-spot-to-dig");
        ASSERT_GT(screen.width, 0);
        const twtest::PictureText read = twtest::ReadPictureText(screen, hole, true);
        bool dig = false;
        for (const twtest::PictureMark& mark : read.marks) dig = dig || mark.label == "dig";
        EXPECT_TRUE(dig) << "where the hole will come reads: " << read.Describe();
    }
    End();
}

// The spear as a player meets it: the label its picture shows in the scene is the name the inventory
// gives the item once it is picked up, and the icon in the inventory shows it too.
TEST_F(Chapter2ByLooking, TheSpearIsNamedAsItsPictureReads) {
    ASSERT_TRUE(AtTheSitesList()) << LastEvents();
    std::string label;
    {
        twtest::cDrawnFrame frame;
        frame.Capture();
        const iGUIComponent* spear = Find(kSite, Excavation::SPEAR);
        ASSERT_NE(spear, nullptr);
        for (const twtest::ShownPicture& p : PicturesSeen(frame))
            if (frame.Owner(p.entry) == spear && !p.text.labels.empty()) label = p.text.labels.front().text;
    }
    ASSERT_FALSE(label.empty()) << "the spear's picture shows no label";
    ASSERT_TRUE(PickUpByLooking(label));
    ASSERT_TRUE(TakeByLooking(label)) << "no icon reading " << label << " in the inventory";
    const cInventoryObject* held = Player()->GetHeldItem();
    ASSERT_NE(held, nullptr);
    std::string name = platform::WideToUtf8(held->GetName());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(name, label);
}

// The spear's icon, taller than the others, sits in the inventory's slot: nothing of it is drawn over
// the inventory's title above the slot.
TEST_F(Chapter2ByLooking, TheSpearsIconLeavesTheInventorysTitleClear) {
    constexpr int kInventoryTitle = 5;
    ASSERT_TRUE(AtTheSitesList()) << LastEvents();
    ASSERT_TRUE(PickUpByLooking("spearhead"));
    ASSERT_TRUE(Settle(120));
    PointAt(700, 590);
    ASSERT_TRUE(Frames(20));
    cText* title = iGUIComponent::AsText(Find(MENU_HUD_PANEL, kInventoryTitle));
    ASSERT_NE(title, nullptr);
    long box[4], measured[4];
    ASSERT_TRUE(twtest::MeasureShownText(*title, box, measured));
    const twtest::PixelBox letters{static_cast<int>(measured[0]), static_cast<int>(measured[1]),
                                   static_cast<int>(measured[2] - measured[0]), static_cast<int>(measured[3] - measured[1])};
    Shot("spear-icon");
    twtest::cDrawnFrame frame;
    frame.Capture();
    bool seen = false;
    for (const twtest::ShownPicture& p : PicturesSeen(frame)) {
        std::string path;
        for (const wchar_t* w = p.texture ? p.texture->GetPath() : nullptr; w && *w; ++w) path += static_cast<char>(*w);
        if (!twtest::Lower(path).ends_with("spearu.png")) continue;
        seen = true;
        EXPECT_EQ(twtest::HowShown(frame, p.entry, letters).onTop, 0) << "the icon drawn over the title";
    }
    EXPECT_TRUE(seen) << "no spear icon in the inventory";
    End();
}

// The excavation keeps the inventory's overlay shown all the while it runs, with nothing held:
// nothing of it is seen over or under the word the empty inventory shows.
TEST_F(Chapter2ByLooking, TheEmptyInventorysWordShowsNothingOfTheOverlayRoundIt) {
    constexpr int kEmptyWord = 15, kOverlay = 1000;
    ASSERT_TRUE(AtTheSitesList()) << LastEvents();
    ASSERT_TRUE(Settle(120));
    cText* word = iGUIComponent::AsText(Find(MENU_HUD_PANEL, kEmptyWord));
    const iGUIComponent* overlay = Find(MENU_HUD_PANEL, kOverlay);
    ASSERT_NE(word, nullptr);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->IsVisible()) << "the scene no longer keeps the overlay shown: the check looks at nothing";
    long box[4], measured[4];
    ASSERT_TRUE(twtest::MeasureShownText(*word, box, measured));
    Shot("empty-inventory");
    twtest::cDrawnFrame frame;
    frame.Capture();
    int seen = 0;
    for (long y = measured[1]; y < measured[3]; y += 2)
        for (long x = measured[0]; x < measured[2]; x += 2)
            if (frame.At(PixelToWorld(static_cast<float>(x), static_cast<float>(y))).owner == overlay) ++seen;
    EXPECT_EQ(seen, 0) << "the overlay shows round the word at " << seen << " points";
    End();
}

// The eyes watching from the dark are drawn smaller than their pictures: a name on them would be
// too small to read, so none shows.
TEST_F(Chapter2ByLooking, TheEyesInTheDarkShowNoNameTooSmallToRead) {
    ASSERT_TRUE(AtTheSitesList()) << LastEvents();
    ASSERT_TRUE(Settle(120));
    std::vector<const iGUIComponent*> eyes = {Find(kSite, Excavation::EYES_GEM), Find(kSite, Excavation::EYES_LEFT)};
    for (int id : Excavation::EYES_RIGHT) eyes.push_back(Find(kSite, id));
    Shot("eyes");
    twtest::cDrawnFrame frame;
    frame.Capture();
    int drawn = 0;
    for (const iGUIComponent* c : eyes) {
        ASSERT_NE(c, nullptr);
        if (c->IsVisible()) ++drawn;
        for (const twtest::ShownPicture& p : PicturesSeen(frame))
            if (frame.Owner(p.entry) == c) {
                EXPECT_TRUE(p.text.labels.empty()) << c->GetId() << " shows " << p.text.Describe() << " in "
                                                   << p.screen.width << " x " << p.screen.height << " pixels";
            }
    }
    EXPECT_GT(drawn, 0) << "no eyes shown: the check looks at nothing";
    End();
}

// The heart lies where the right hole is dug. Taken before it is dug, the sand it lay on shows as the
// sand beside it does: nothing of the hole shows there yet.
TEST_F(Chapter2ByLooking, TheSandUnderTheTakenHeartShowsNoHoleBeforeItIsDug) {
    constexpr int kHeart = 226;
    ASSERT_TRUE(AtTheSitesList()) << LastEvents();
    ASSERT_TRUE(Settle(120));
    std::vector<twtest::PixelBox> lay;
    {
        twtest::cDrawnFrame frame;
        frame.Capture();
        for (const twtest::ShownPicture& p : PicturesSeen(frame))
            if (frame.Owner(p.entry) == Find(kSite, kHeart)) lay.push_back(p.screen);
    }
    ASSERT_EQ(lay.size(), 1u) << "the heart not drawn";
    const int from = static_cast<int>(twtest::g_recorded.size());
    ASSERT_TRUE(Click(kSite, kHeart));
    ASSERT_TRUE(AwaitEvent(EV_OBJECT_FOUND, from, 200)) << "the heart not taken";
    ASSERT_EQ(Progress(CHAPTER2_GAME6_INDEX) & Excavation::FLAG_RIGHT_DUG, 0);
    PointAt(200, 100);
    ASSERT_TRUE(Await([&] { return !PictureDrawn("heartc") && !PictureDrawn("heartu"); }, 600, "the heart flown"));
    ASSERT_TRUE(Settle(60));
    const twtools::SamplePixels screen = PresentedShot("heart-taken");
    ASSERT_GT(screen.width, 0);
    twtest::cDrawnFrame frame;
    frame.Capture();
    const std::set<const iGUIComponent*> ground = {Find(kSite, 3)};
    // The sand just left of the heart: nothing lies on it.
    std::set<uint32_t> sand;
    const twtest::PixelBox beside{lay[0].x - lay[0].width, lay[0].y, lay[0].width, lay[0].height};
    for (int y = beside.y; y < std::min(beside.Bottom(), screen.height); ++y)
        for (int x = beside.x; x < beside.Right(); ++x) sand.insert(screen.At(x, y) & 0xffffffu);
    int odd = 0;
    for (const twtest::PixelBox& box : lay)
        for (int y = box.y; y < box.Bottom(); ++y)
            for (int x = box.x; x < box.Right(); ++x)
                if (const auto c = GroundAlone(frame, screen, ground, x, y); c && !sand.contains(*c)) ++odd;
    EXPECT_EQ(odd, 0) << "pixels unlike the sand beside where the heart lay";
    End();
}

// The bow and the spyglass leave the stars under them in view by their outlines, the mound the worm.
// Once the beach is done and they are gone, the sand where each lay shows only the colours of the
// sand round it: nothing of them stays painted there.
TEST_F(Chapter2ByLooking, TheSandWhereTheObjectsLayOverTheStarsKeepsNothingOfThemOnceTheBeachIsDone) {
    const std::map<int, std::string> objects = {{2111, "bow"}, {224, "spyglass"}, {Beach::OVERLAY, "mound"}};
    ASSERT_TRUE(AtTheBeachsList()) << LastEvents();
    std::map<int, twtest::PixelBox> lay;
    {
        twtest::cDrawnFrame frame;
        frame.Capture();
        for (const twtest::ShownPicture& p : PicturesSeen(frame))
            for (const auto& [id, name] : objects)
                if (frame.Owner(p.entry) == Find(kBeach, id)) lay[id] = p.screen;
    }
    for (const auto& [id, name] : objects) ASSERT_TRUE(lay.contains(id)) << "the " << name << " not drawn";
    Shot("beach-list");
    ASSERT_TRUE(Play(kRodTiedAndTaken)) << LastEvents() << "; " << MenuStack();
    const Step done[] = {
        {.kind = STEP_FIND_ALL, .menu = kBeach},
        {.kind = STEP_AWAIT, .item = EV_STAGE_COMPLETE},
        {.kind = STEP_CONTINUE, .component = END_BUTTON},
        {.kind = STEP_BOAT},
        {.kind = STEP_LOOK, .scene = CART_CHAPTER2_GAME1},
    };
    ASSERT_TRUE(Play(done)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(Player()->IsGameCompleted(CHAPTER2_INDEX, CHAPTER2_GAME1_INDEX));
    const twtools::SamplePixels screen = PresentedShot("beach-hub-sand");
    ASSERT_GT(screen.width, 0);
    twtest::cDrawnFrame frame;
    frame.Capture();
    const std::set<const iGUIComponent*> ground = {Find(kBeach, 1), Find(kBeach, 2), Find(kBeach, 3)};
    auto sandAt = [&](int x, int y) { return GroundAlone(frame, screen, ground, x, y); };
    for (const auto& [id, box] : lay) {
        // The sand round the box, as far out as the box is large.
        const int out = std::max({16, box.width, box.height});
        std::set<uint32_t> round;
        for (int y = box.y - out; y < box.Bottom() + out; ++y)
            for (int x = box.x - out; x < box.Right() + out; ++x)
                if (x < box.x || x >= box.Right() || y < box.y || y >= box.Bottom())
                    if (const auto c = sandAt(x, y)) round.insert(*c);
        int odd = 0, seen = 0;
        for (int y = box.y; y < box.Bottom(); ++y)
            for (int x = box.x; x < box.Right(); ++x)
                if (const auto c = sandAt(x, y)) {
                    ++seen;
                    if (!round.contains(*c)) ++odd;
                }
        EXPECT_GT(seen, 0) << objects.at(id) << ": no sand seen where it lay";
        EXPECT_EQ(odd, 0) << objects.at(id) << ": pixels unlike the sand round where it lay " << box.x << "," << box.y
                          << " " << box.width << "x" << box.height;
    }
    End();
}

}  // namespace

namespace {

// An item step whose targets take the item somewhere else than any mark shows.
struct MovedTargets {
    const char* name;
    ::testing::AssertionResult (Chapter2ByLooking::*at)();
    int menu;
    std::vector<int> targets;
    const char* pickUp;  // the label of the item's picture in the scene
    const char* icon;    // and of its icon in the inventory
    const char* named;   // a mark that names the target, tried as the marks that show where to click
};

class MovedTargetsByLooking : public Chapter2ByLooking, public ::testing::WithParamInterface<MovedTargets> {
public:
    // The cases need the fixture's own members.
    static std::vector<MovedTargets> Cases() {
        return {
            {"Rod", &MovedTargetsByLooking::AtTheBeachsList, kBeach, {Beach::ROD_HOTSPOT_LOW, Beach::ROD_HOTSPOT_HIGH},
             "ropec", "ropeu", "Rope hook worm"},
            {"FloorButton", &MovedTargetsByLooking::AtTheCavesList, kCave, {Trap::STONE_SPOT}, "rock0", "rock0",
             "floor button"},
            {"DigSpots", &MovedTargetsByLooking::AtTheSitesList, kSite,
             {Excavation::SPOT_LEFT, Excavation::SPOT_RIGHT, Excavation::GAUNTLET_SPOT}, "spearhead", "spearhead", ""},
        };
    }
};

// The targets moved off what is drawn (the pictures stay): no mark drawn takes the item.
TEST_P(MovedTargetsByLooking, NoMarkDrawnTakesTheItem) {
    const MovedTargets& c = GetParam();
    ASSERT_TRUE((this->*c.at)()) << LastEvents();
    for (int target : c.targets) {
        iGUIComponent* spot = Find(c.menu, target);
        ASSERT_NE(spot, nullptr) << target;
        spot->SetPosition(spot->GetPosition() + D3DXVECTOR2(0.0f, 0.6f));
        MovedOffItsPicture(c.menu, target);
    }
    ASSERT_TRUE(PickUpByLooking(c.pickUp));
    const ::testing::AssertionResult used =
        UseOnMarks(c.icon, D3DXVECTOR2(0.0f, 0.0f), {EV_ITEM_USED, EV_ITEM_USED_QUIET}, c.named);
    EXPECT_FALSE(used);
    EXPECT_NE(std::string(used.message()).find(std::string("no mark drawn took the ") + c.icon), std::string::npos)
        << used.message();
}

INSTANTIATE_TEST_SUITE_P(Steps, MovedTargetsByLooking, ::testing::ValuesIn(MovedTargetsByLooking::Cases()),
                         [](const ::testing::TestParamInfo<MovedTargets>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The chapter's scenes that list objects, each as the player stands in it when its list shows.
const Step kToTheClearing[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_GAME1, .menu = kBeach, .component = Beach::OPOSSUM_EXIT, .item = kClearing},
};
const Step kToTheCave[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_GAME1, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_ISS, .menu = kDoorHub, .component = DoorHub::TRAP_EXIT, .item = kCave},
};
const Step kToTheSite[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_GAME1, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub},
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_ISS, .menu = kDoorHub, .component = DoorHub::EXCAVATION_EXIT, .item = kSite},
};
const ListedScene kListScenes[] = {
    {"Beach", CHAPTER2_GAME1_INDEX, Beach::FLAG_OBJECTS, {}, kBeach, CART_CHAPTER2_GAME1,
     {"coconutc.png"}},
    {"Clearing", CHAPTER2_GAME2_INDEX, Opossum::PHASE_ONE_DONE, kToTheClearing, kClearing, CART_CHAPTER2_GAME2,
     {}},
    {"Cave", CHAPTER2_GAME4_INDEX, Trap::FLAG_PHASE_TWO, kToTheCave, kCave, CART_CHAPTER2_GAME4, {}},
    {"Site", CHAPTER2_GAME6_INDEX, Excavation::FLAG_PHASE_TWO, kToTheSite, kSite, CART_CHAPTER2_GAME6, {}},
};

class EachListScene : public ListSceneChecks<Chapter2PlayThrough> {
protected:
    ::testing::AssertionResult AtTheHub() override { return ReturningPlayerAtTheBeach(); }
    // The named objects drawn in the menu whose name no label of their own pictures shows: a label
    // that names the object, its letters' box showing the picture on top at nine points in ten (the
    // others drawn over it leave it readable). Pictures in `left` are too small for the name.
    std::string NamesNotShown(const ListedScene& s) {
        auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(s.cartridge));
        cGUIMenu* menu = cGUIManager::Instance()->GetMenu(s.menu);
        if (!scene || !menu) return "no scene";
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::vector<twtest::ShownPicture> shown = twtest::ReadShownPictures(frame);
        std::string hidden;
        for (int i = 0; i < menu->GetComponentCount(); ++i) {
            iGUIComponent* c = menu->GetComponentAt(i);
            const cHiddenObject* object = scene->GetManager().Find(c->GetId());
            if (!object || object->GetComponent() != c || !object->GetName() || object->GetName() == std::wstring(kNoName))
                continue;
            bool drawn = false, read = false;
            for (const twtest::ShownPicture& p : shown) {
                if (frame.Owner(p.entry) != c || p.text.labels.empty() || (frame.Entry(p.entry).colour >> 24) < 0x80)
                    continue;
                const std::string file = twtest::Lower(platform::WideToUtf8(p.texture ? p.texture->GetPath() : L""));
                if (std::any_of(s.left.begin(), s.left.end(), [&](const std::string& l) { return file.ends_with(l); }))
                    continue;
                drawn = true;
                for (const twtest::TextLabel& l : p.text.labels) {
                    if (!Reads(l.text, object->GetName())) continue;
                    read = read || twtest::HowShown(frame, p.entry, p.OnScreen(l.box)).MostlyOnTop();
                }
            }
            if (drawn && !read) hidden += "\n  " + platform::WideToUtf8(object->GetName());
        }
        return hidden;
    }
};

TEST_P(EachListScene, EveryObjectDrawnReadsAsItsListLine) { EachObjectReadsAsItsListLineAndNoOther(); }
// Whichever objects the list names, each is found by its name where it lies: the name of every
// object the scene draws shows on top, also where other pictures lie over the object.
TEST_P(EachListScene, EveryObjectsNameShowsOnTopWhereItLies) {
    const ListedScene& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteAtItsList()) << "no player written";
    ASSERT_TRUE(AtTheHub()) << LastEvents();
    ASSERT_TRUE(Play(s.way)) << LastEvents() << "; " << MenuStack();
    ASSERT_TRUE(Settle(100));
    Shot("names-on-top");
    EXPECT_EQ(NamesNotShown(s), "") << "objects whose name the screen does not show:";
    End();
}
// Every object the scene's list draws from, listed, stands on the panel inside its edge.
TEST_P(EachListScene, EveryObjectItDrawsFromListedStaysOnThePanel) { EachObjectOfThePoolStaysOnThePanel(); }
INSTANTIATE_TEST_SUITE_P(Chapter2, EachListScene, ::testing::ValuesIn(kListScenes), ListedSceneName);

// The beach's coconut, too small for its name, shows what it is: a round nut with three eyes.
class SmallThingsShapes : public EachListScene {};
TEST_P(SmallThingsShapes, ShowOnTopWhereTheyLie) {
    EXPECT_EQ(ShapesNotShown({{"coconutc.png", {{21, 9}, {25, 9}, {23, 12}}}}), "");
    End();
}
INSTANTIATE_TEST_SUITE_P(Chapter2, SmallThingsShapes, ::testing::Values(kListScenes[0]), ListedSceneName);

}  // namespace

namespace {

// The beach and the door hub beyond it: the chapter's two hubs, as a player meets them with the door
// still shut.
const Step kToTheDoorHub[] = {
    {.kind = STEP_TRAVEL, .scene = CART_CHAPTER2_GAME1, .menu = kBeach, .component = Beach::DOOR_HUB_EXIT, .item = kDoorHub},
    {.kind = STEP_LOOK, .scene = CART_CHAPTER2_ISS},
};
const HubMarks kHubs[] = {
    {"Beach", {}, {}, &Beach::Desc},
    {"DoorHub", kToTheDoorHub, {}, &DoorHub::Desc},
};

class Chapter2HubMarks : public Chapter2PlayThrough, public ::testing::WithParamInterface<HubMarks> {};

// Each hub read as the chapters' other hubs are: things by their names, the rest as scenery.
TEST_P(Chapter2HubMarks, ItsThingsReadByTheirNamesAndItsSceneryAsScenery) {
    ASSERT_NO_FATAL_FAILURE(WritePlayer({CHAPTER2_GAME1_INDEX, CHAPTER2_GAME2_INDEX, CHAPTER2_GAME5_INDEX}, true));
    ASSERT_TRUE(ReturningPlayerAtTheBeach()) << LastEvents();
    EXPECT_EQ(SceneryNotReadableAtTheWaysEnd(GetParam(), twtest::PixelBox{128, 0, 672, 600}), "");
    End();
}
INSTANTIATE_TEST_SUITE_P(Hubs, Chapter2HubMarks, ::testing::ValuesIn(kHubs), HubName);

}  // namespace
