#pragma once
// A chapter played through on the sample data set as a player plays it: a new player from the splash
// to the book's play, the story skipped, then the chapter's script, a table of steps each done by
// real input (the pointer on a component of a shown menu, a press and a release). Hidden objects are
// found by clicking what the scene's manager still lists; tip pages that come up on the way are
// closed by their button. A step with a shot name saves its last frame. The real chapter cartridges
// run: the fixture puts the chapter table back as the program has it, but for the chapter after this
// one, whose row holds a stand-in that records the hand-over.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cwctype>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/screenCoords.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cText.h"
#include "engine/gui/iGUIComponent.h"
#include "game/frontend/ShipyardIds.h"
#include "game/hud/HudIds.h"
#include "game/hud/HudOverlayIds.h"
#include "game/chapter1/cChapter1Game1.h"
#include "game/play/CursorIds.h"
#include "game/play/SceneDesc.h"
#include "game/play/SceneIds.h"
#include "game/play/cChapterCartridge.h"
#include "game/play/cCollectTenHub.h"
#include "game/play/cHiddenObject.h"
#include "game/play/cHiddenObjectScene.h"
#include "game/play/cInventoryObject.h"
#include "platform/d3d_internal_testing.h"
#include "playthrough/SampleDataPlayTest.h"
#include "program/tesselengine.h"
#include "support/ClickAreas.h"
#include "support/ShownPictures.h"
#include "support/StillWatch.h"
#include "support/cSoundSpy.h"

namespace playthrough {

enum eStepKind {
    STEP_TRAVEL,    // click a way once it is offered (an exit, a close-up's spot); wait for the menu it
                    // opens (item)
    STEP_CLOSE_UP,  // while the scene lists something in the close-up (item): its spot (component) in
                    // the menu clicked, all found there, and the close-up closed unless that completed
                    // the scene
    STEP_FIND_ALL,  // click what the scene lists in the menu until nothing listed there can be found
    STEP_PICK_UP,   // click an item's hotspot in the menu; wait for the item in the inventory
    STEP_USE,       // take the inventory item and click the target
    STEP_CLICK,     // click a component (a button, a target with the item still held) once it is offered
    STEP_SOLVE,     // the puzzle solved by its moves: the chapter's SolvePuzzle
    STEP_SKIP,      // the HUD's skip button once it is offered, then yes in its dialog
    STEP_AWAIT,     // frames until the event (from the last other step's start on), closing tip pages
    STEP_CONTINUE,  // the end screen's button (component, default its continue) once it can be clicked
    STEP_BOAT,      // the shipyard: wait for it, build, travel back (see Boat)
    STEP_LOOK,      // a moment for the scene to settle, for its frame
    STEP_BARE_CLICKS,  // nothing held, a click on each spot of the menu that takes its item only in the
                       // hand: nothing seen changes (BareClicksOnItemOnlySpotsChangeNothing)
};

struct Step {
    eStepKind kind;
    int scene = 0;      // the scene's cartridge id, from this step on (0: the one before)
    int menu = 0;       // the menu clicked in (STEP_FIND_ALL: the scene's or a close-up's)
    int component = 0;  // the hotspot, item target or button; STEP_USE: the target; STEP_CLOSE_UP: the spot
    int item = 0;       // STEP_USE: the inventory item; STEP_TRAVEL: the menu reached; STEP_CLOSE_UP: the
                        // close-up's menu; STEP_AWAIT: the event
    const char* shot = nullptr;  // the frame saved after the step
};

// The HUD's own components a script presses.
constexpr int kTipClose = 103;        // of MENU_TIP_WINDOW
constexpr int kSlotPicture = 10;      // of MENU_HUD_PANEL, with 11: the selected item and its cross-fade partner
constexpr int kScrollNext = 13;       // of MENU_HUD_PANEL
constexpr int kSkipButton = 22222;    // of MENU_HUD_PANEL
constexpr int kSkipYes = 4;           // of either skip dialog
constexpr int kClickMarkerArea = 0;   // of MENU_CLICK_MARKER: the whole screen
constexpr int kBoatButton = 8;        // of MENU_HUD_PANEL: a survivor's way to the shipyard
constexpr int kHintButton = 2;        // of MENU_HUD_PANEL
constexpr int kPauseButton = 3;       // of MENU_HUD_PANEL
constexpr int kFirstTaskRow = 110;    // of MENU_HUD_PANEL: the task list's rows, tagged with their objects
constexpr int kTaskRows = 10;
constexpr int kFirstStroke = 130;     // of MENU_HUD_PANEL: the strokes over the task rows found
constexpr int kTaskText = 100;        // of MENU_HUD_PANEL: the task text over the list
constexpr int kHintCount = 17;        // of MENU_HUD_PANEL: the hints left, written between the hint and pause buttons
constexpr int kNoHintPicture = 2222;  // of MENU_HUD_PANEL: stands in the hint button's place when none is left
constexpr int kSkipLocked = 222222;   // of MENU_HUD_PANEL: stands in the skip button's place while it is locked
constexpr int kChoiceCover = 18006;   // of MENU_HUD_PANEL: the dark backdrop over the play area while a task row is picked
constexpr int kChoiceBackdrop[] = {kChoiceCover, 18007, 18008, 18009, 18010};  // that backdrop's pieces
constexpr int kPauseHelp = 33;        // of MENU_PAUSE: the help button

// A screen a player opens, and closes again, by a click on a component or by a key (menu 0).
struct ScreenAct {
    int menu;
    int component;
    int key;
};
// A screen that holds a survivor's clock while it is up.
struct HolderCase {
    const char* name;
    ScreenAct open;
    int screen;
    ScreenAct close;
};
// The two a survivor opens over any level from the HUD's panel: the shipyard by the boat button, the
// pause menu by Escape.
constexpr HolderCase kShipyardHolder{"Shipyard", {MENU_HUD_PANEL, kBoatButton, 0}, MENU_SHIPYARD,
                                     {MENU_SHIPYARD, SY_TRAVEL_BACK, 0}};
constexpr HolderCase kPauseMenuHolder{"PauseMenu", {0, 0, VK_ESCAPE}, MENU_PAUSE, {0, 0, VK_ESCAPE}};

// A scene that lists objects, as the player stands in it when its list shows: the chapter's games
// before it done, its own record at its list, the way there from where the player comes in; the
// pictures (file names) whose visible box (their click area) holds too few letters for their
// list's word.
struct ListedScene {
    const char* name;
    int game, progress;
    std::span<const Step> way;
    int menu, cartridge;
    std::vector<std::string> left;
};
inline void PrintTo(const ListedScene& s, std::ostream* os) { *os << s.name; }
inline std::string ListedSceneName(const ::testing::TestParamInfo<ListedScene>& info) { return info.param.name; }
// A hub reached by `way`, and the places its exits lead to as their marks name them.
struct HubMarks {
    const char* name;
    std::span<const Step> way;
    std::vector<std::string> exits;
    const cSceneDesc& (*scene)() = nullptr;  // the hub's own tables
};
inline void PrintTo(const HubMarks& hub, std::ostream* out) { *out << hub.name; }
inline std::string HubName(const ::testing::TestParamInfo<HubMarks>& info) { return info.param.name; }

class ChapterPlayThrough : public sampleplay::SampleDataPlayTest {
protected:
    // The chapter this fixture plays (its index in the chapter table) and its cartridge.
    ChapterPlayThrough(int chapterIndex, int chapterCartridge)
        : m_chapterIndex(chapterIndex), m_chapter(chapterCartridge) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SampleDataPlayTest::SetUp());
        ChapterTable() = m_savedChapters;
        if (m_chapterIndex + 1 < CHAPTER_COUNT)
            ChapterTable()[static_cast<size_t>(m_chapterIndex + 1)].create = &sampleplay::StartedChapter::Create;
    }

    // A new player named Ann, relaxed, from the splash to the chapter's start by the book's play.
    ::testing::AssertionResult NewPlayerPlays() {
        if (auto r = Start(); !r) return r;
        if (auto r = ReachTheMainMenu(); !r) return r;
        if (auto r = WaitForDialog(MENU_NEW_PLAYER, 300); !r) return r;
        if (auto r = Click(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX); !r) return r;
        if (auto r = Type(L"Ann"); !r) return r;
        if (auto r = Key(VK_RETURN); !r) return r;
        if (auto r = WaitForDialog(MENU_GAME_TYPE, 300); !r) return r;
        if (auto r = Click(MENU_GAME_TYPE, GAME_TYPE_RELAXED); !r) return r;
        if (auto r = WaitGone(MENU_GAME_TYPE, 200); !r) return r;
        return PlayFromTheBook();
    }
    // The player of the settings (written before Start) from the splash to the chapter's start; the
    // run's random numbers from the seed on.
    ::testing::AssertionResult ReturningPlayerPlays(unsigned seed = 1) {
        if (auto r = Start(seed); !r) return r;
        if (auto r = ReachTheMainMenu(); !r) return r;
        return PlayFromTheBook();
    }
    ::testing::AssertionResult PlayFromTheBook() {
        if (auto r = WaitUntil([&] { return IsMenuShown(MENU_CHAPTER_BOOK); }, 300, "book"); !r) return r;
        if (auto r = Frames(60); !r) return r;
        return Click(MENU_CHAPTER_BOOK, BOOK_PLAY);
    }
    // The story's skip button once it shows, then frames until the story's menu is gone.
    ::testing::AssertionResult SkipTheStory() {
        if (auto r = WaitUntil([&] { return Pointable(MENU_STORY, STORY_SKIP_BUTTON); }, 600, "story skip"); !r)
            return r;
        Shot("story");
        if (auto r = Click(MENU_STORY, STORY_SKIP_BUTTON); !r) return r;
        return WaitGone(MENU_STORY, 1200);
    }
    // The next-chapter card's button: the next chapter's row starts.
    ::testing::AssertionResult HandOver() {
        if (auto r = WaitUntil([&] { return Offered(MENU_NEXT_CHAPTER_CARD, CARD_BUTTON); }, 1500, "the card"); !r)
            return r;
        if (auto r = Frames(60); !r) return r;
        Shot("next-chapter-card");
        if (auto r = Click(MENU_NEXT_CHAPTER_CARD, CARD_BUTTON); !r) return r;
        return WaitUntil([] { return sampleplay::StartedChapter::activations == 1; }, 600, "the next chapter");
    }

    // The player could point at the component: its menu shown, the component shown and hit at the
    // centre of its hit rectangle.
    bool Pointable(int menu, int component) const {
        POINT pixel;
        return static_cast<bool>(PixelOf(menu, component, &pixel));
    }
    // Pointable, and a click would reach it: the mouse let in, the menu and the component enabled,
    // and no menu that keeps the input (a tip page popping in) above the menu unless it always hears.
    bool Offered(int menu, int component) const {
        if (!Pointable(menu, component) || MouseShut()) return false;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* m = gui ? gui->GetMenu(menu) : nullptr;
        iGUIComponent* c = m ? m->GetComponent(component) : nullptr;
        return c && m->IsEnabled() && c->IsEnabled() && (gui->IsMenuActive(menu) || gui->IsAlwaysListen(menu));
    }

    // The shown menus, bottom first, for failure messages: id, and (d) disabled, (p) pass-through.
    static std::string MenuStack() {
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        std::string text = "menus:";
        for (int i = 0; gui && i < gui->GetShownCount(); ++i) {
            const cGUIMenu* menu = gui->GetShownAt(i);
            text += " " + std::to_string(menu->GetId());
            if (!menu->IsEnabled()) text += "(d)";
            if (gui->IsPassThrough(menu->GetId())) text += "(p)";
        }
        return text;
    }

    // What the current scene still lists, for failure messages: object (menu, component, e/d
    // enabled or not, h hidden).
    std::string ToFind() const {
        auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(m_scene));
        if (!scene) return "";
        std::string text = "to find:";
        for (const cHiddenObject* o : scene->GetManager().GetToFindList()) {
            const iGUIComponent* c = o->GetComponent();
            text += " " + std::to_string(o->GetParentId()) + "(" + std::to_string(o->GetMenu());
            if (c) text += ", " + std::to_string(c->GetId()) + (c->IsEnabled() ? " e" : " d") + (c->IsVisible() ? "" : " h");
            text += ")";
        }
        return text;
    }

    // The stages as the scenes announced them (entered) and the HUD heard them won (completed), in
    // their order: a chapter's scene trace.
    using StageEvent = std::pair<int, int>;
    static constexpr StageEvent Entered(int stage) { return {EV_STAGE_STARTED, stage}; }
    static constexpr StageEvent Completed(int game) { return {EV_STAGE_COMPLETE, game}; }
    static std::vector<StageEvent> StageTrace() {
        std::vector<StageEvent> trace;
        for (const twtest::RecordedEvent& e : twtest::g_recorded)
            if (e.id == EV_STAGE_STARTED || e.id == EV_STAGE_COMPLETE) trace.push_back({e.id, e.param});
        return trace;
    }

    cChapterCartridge* Chapter() const {
        return static_cast<cChapterCartridge*>(g_cartridgeManager.FindCartridge(m_chapter));
    }
    iCartridge* Scene(int cartridgeId) const {
        cChapterCartridge* chapter = Chapter();
        return chapter ? chapter->FindScene(cartridgeId) : nullptr;
    }
    template <typename T>
    T* SceneAs(int cartridgeId) const {
        return dynamic_cast<T*>(Scene(cartridgeId));
    }

    // What an object without a name of its own is called: it is on no list (a book, a plate).
    static constexpr const wchar_t* kNoName = L"Err";
    // A name read in a label or mark: the reading holds one of the name's words of three letters or
    // more (a list's "Iron spring" is read in "ispring"), letters only, case aside; a shorter name
    // of one word is the reading's letters.
    static bool Reads(const std::string& reading, const std::wstring& name) {
        const auto letters = [](const std::string& text) {
            std::string out;
            for (char c : text)
                if (std::isalpha(static_cast<unsigned char>(c)))
                    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return out;
        };
        const std::string seen = letters(reading);
        if (name.size() < 3 && name.find(L' ') == std::wstring::npos)
            return seen == letters(std::string(name.begin(), name.end()));
        std::string word;
        for (size_t i = 0; i <= name.size(); ++i) {
            const wchar_t c = i < name.size() ? name[i] : L' ';
            if (c == L' ') {
                const std::string w = letters(word);
                if (w.size() >= 3 && w != "the" && w != "and" && seen.find(w) != std::string::npos) return true;
                word.clear();
            } else if (c < 128) {
                word += static_cast<char>(c);
            }
        }
        return false;
    }
    // An object of the scene drawn now in the menu by pictures that carry labels: its name, the
    // labels read there and the pictures' files (where the textures kept them).
    struct DrawnObject {
        std::wstring name;
        std::vector<std::string> labels;
        std::vector<std::string> paths;
        std::string Described() const {
            std::string text = "\n  " + std::string(name.begin(), name.end()) + " drawn as";
            for (const std::string& l : labels) text += " \"" + l + "\"";
            for (const std::string& p : paths) text += " in " + p;
            return text;
        }
    };
    // Every object of the scene (named, on a list or not) drawn now in the menu; false when there is
    // no such scene or menu.
    bool DrawnObjects(int menu, int cartridge, std::vector<DrawnObject>* drawn) {
        auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(cartridge));
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* m = gui ? gui->GetMenu(menu) : nullptr;
        if (!scene || !m) return false;
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::vector<twtest::ShownPicture> shown = twtest::ReadShownPictures(frame);
        drawn->clear();
        for (int i = 0; i < m->GetComponentCount(); ++i) {
            iGUIComponent* c = m->GetComponentAt(i);
            const cHiddenObject* object = scene->GetManager().Find(c->GetId());
            if (!object || object->GetComponent() != c || !object->GetName()) continue;
            DrawnObject o{object->GetName(), {}, {}};
            if (o.name == kNoName) continue;
            for (const twtest::ShownPicture& p : shown) {
                if (frame.Owner(p.entry) != c || p.text.labels.empty()) continue;
                for (const twtest::TextLabel& l : p.text.labels) o.labels.push_back(l.text);
                std::string path;
                for (const wchar_t* w = p.texture ? p.texture->GetPath() : nullptr; w && *w; ++w)
                    path += static_cast<char>(*w);
                if (!path.empty()) o.paths.push_back(path);
            }
            if (!o.labels.empty()) drawn->push_back(o);
        }
        return true;
    }
    // Every object of the scene drawn now in the menu reads, by a label of its own picture, as the
    // name its list line gives it: a player matches the line to the picture by that name. `left`:
    // pictures (file names) whose visible box is too small to hold the list's word at the labels'
    // smallest size; an object drawn by one is not judged, but one that reads as listed all the same
    // fails (it is no longer left).
    ::testing::AssertionResult ObjectsReadAsListed(int menu, int cartridge, const std::vector<std::string>& left = {}) {
        std::vector<DrawnObject> drawn;
        if (!DrawnObjects(menu, cartridge, &drawn)) return ::testing::AssertionFailure() << "no scene " << cartridge;
        std::string wrong, stale;
        for (const DrawnObject& o : drawn) {
            bool read = false, excused = false;
            for (const std::string& l : o.labels) read = read || Reads(l, o.name);
            for (const std::string& path : o.paths)
                for (const std::string& small : left) excused = excused || path.ends_with("/" + small);
            if (excused && read) stale += o.Described();
            if (!excused && !read) wrong += o.Described();
        }
        if (drawn.empty()) return ::testing::AssertionFailure() << "no object drawn";
        if (!wrong.empty() || !stale.empty())
            return ::testing::AssertionFailure() << "objects not read as listed:" << wrong
                                                 << "\nread as listed though left as too small:" << stale;
        return ::testing::AssertionSuccess();
    }
    // A reading that holds every word of the name of three letters or more (letters only, case
    // aside; a shorter name of one word: the reading's letters): a player takes it for that name,
    // not only for something like it ("seashell" is no "Sea horse", "uhelmetc" is a "Helm").
    static bool ReadsEveryWord(const std::string& reading, const std::wstring& name) {
        size_t start = 0;
        int words = 0;
        for (size_t i = 0; i <= name.size(); ++i) {
            if (i < name.size() && name[i] != L' ') continue;
            const std::wstring word = name.substr(start, i - start);
            start = i + 1;
            int letters = 0;
            std::wstring lower;
            for (wchar_t c : word) {
                letters += std::iswalpha(static_cast<wint_t>(c)) ? 1 : 0;
                lower += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
            }
            // Filler words whatever their case: "The goat" is read by "goat".
            if (letters < 3 || lower == L"the" || lower == L"and") continue;
            ++words;
            if (!Reads(reading, word)) return false;
        }
        return words > 0 || Reads(reading, name);
    }
    // No object of the scene drawn now in the menu reads as the name of another one: whichever of
    // them a list names, the player finds one picture that reads so, not a second one beside it.
    ::testing::AssertionResult ObjectsReadOnlyAsThemselves(int menu, int cartridge) {
        std::vector<DrawnObject> drawn;
        if (!DrawnObjects(menu, cartridge, &drawn)) return ::testing::AssertionFailure() << "no scene " << cartridge;
        std::string misleading;
        for (const DrawnObject& listed : drawn)
            for (const DrawnObject& other : drawn) {
                if (other.name == listed.name) continue;
                for (const std::string& l : other.labels)
                    if (ReadsEveryWord(l, listed.name)) {
                        misleading += "\n  \"" + std::string(listed.name.begin(), listed.name.end()) +
                                      "\" read in" + other.Described();
                        break;
                    }
            }
        if (drawn.empty()) return ::testing::AssertionFailure() << "no object drawn";
        if (!misleading.empty()) return ::testing::AssertionFailure() << "objects read as another one's name:" << misleading;
        return ::testing::AssertionSuccess();
    }

    // No picture drawn now in the menu, an object's or any other (a lid, an item, a mark), reads as
    // the name of an object the scene lists now (to find or found) unless it is that object's: the
    // player looking there for a line's name finds its object, not another picture.
    ::testing::AssertionResult NothingElseReadsAsAListedName(int menu, int cartridge) {
        auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(cartridge));
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* m = gui ? gui->GetMenu(menu) : nullptr;
        if (!scene || !m) return ::testing::AssertionFailure() << "no scene " << cartridge;
        cHiddenObjectManager& manager = scene->GetManager();
        std::set<std::wstring> listed;
        for (const std::vector<cHiddenObject*>* list : {&manager.GetActiveList(), &manager.GetToFindList()})
            for (const cHiddenObject* o : *list)
                if (o->GetName() && std::wstring(o->GetName()) != kNoName) listed.insert(o->GetName());
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::string misleading;
        for (const twtest::ShownPicture& p : twtest::ReadShownPictures(frame)) {
            iGUIComponent* c = frame.Owner(p.entry);
            if (!c || m->GetComponent(c->GetId()) != c) continue;
            const cHiddenObject* own = manager.Find(c->GetId());
            const std::wstring ownName = own && own->GetComponent() == c && own->GetName() ? own->GetName() : L"";
            for (const std::wstring& name : listed) {
                if (name == ownName) continue;
                for (const twtest::TextLabel& l : p.text.labels)
                    if (ReadsEveryWord(l.text, name)) {
                        misleading += "\n  \"" + platform::WideToUtf8(name.c_str()) + "\" read as \"" + l.text +
                                      "\" on component " + std::to_string(c->GetId());
                        break;
                    }
            }
        }
        if (!misleading.empty()) return ::testing::AssertionFailure() << "listed names read elsewhere:" << misleading;
        return ::testing::AssertionSuccess();
    }
    // A menu of the scene other than its scene menu (a close-up, a panel opened from the scene) that
    // draws objects of the scene with names: the list scene's check reads only the scene menu, so
    // where the player opens such a menu to search it, its objects read there as their list lines
    // and nothing there as another's. Any other menu passes.
    ::testing::AssertionResult ObjectsReadAsListedInOtherMenu(int menu) {
        auto* scene = dynamic_cast<cHiddenObjectScene*>(Scene(m_scene));
        if (!scene || scene->GetDesc().menu == menu) return ::testing::AssertionSuccess();
        bool named = false;
        for (const std::list<cHiddenObject>* objects : {&scene->GetManager().GetObjects(), &scene->GetManager().GetParts()})
            for (const cHiddenObject& o : *objects)
                named = named || (o.GetMenu() == menu && o.GetName() && std::wstring(o.GetName()) != kNoName);
        if (!named) return ::testing::AssertionSuccess();
        const ::testing::AssertionResult listed = ObjectsReadAsListed(menu, m_scene);
        const ::testing::AssertionResult themselves = ObjectsReadOnlyAsThemselves(menu, m_scene);
        const ::testing::AssertionResult alone = NothingElseReadsAsAListedName(menu, m_scene);
        if (listed && themselves && alone) return ::testing::AssertionSuccess();
        Shot("names-in-menu-" + std::to_string(menu));
        ::testing::AssertionResult r = ::testing::AssertionFailure() << "in menu " << menu << " of " << Where() << ":";
        if (!listed) r << "\n" << listed.message();
        if (!themselves) r << "\n" << themselves.message();
        if (!alone) r << "\n" << alone.message();
        return r;
    }

    // An object a list draws from: its id, and the ids of its further pieces in the order the list
    // asks for them (none: an object of one piece).
    struct PoolObject {
        int id;
        std::vector<int> pieces;
        int Pieces() const { return 1 + static_cast<int>(pieces.size()); }
    };
    // The objects the scene's list draws from: the named objects drawn by the menu's components (a
    // piece stands for its object), then those named in `closeUps` that its close-ups draw in menus of
    // their own, of a group an object listed now belongs to. Only the named ones: a list scene that is
    // itself a close-up shares its manager with the scene around it, whose objects it does not list.
    std::vector<PoolObject> ListPool(int menu, int cartridge, const std::vector<std::wstring>& closeUps = {}) {
        auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(cartridge));
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        cGUIMenu* m = gui ? gui->GetMenu(menu) : nullptr;
        std::vector<PoolObject> pool;
        if (!scene || !m) return pool;
        const cHiddenObjectManager& manager = scene->GetManager();
        std::set<int> groups;
        for (const cHiddenObject* o : manager.GetActiveList()) groups.insert(o->GetGroup());
        auto add = [&](const cHiddenObject* object) {
            if (!object || !object->GetName() || object->GetName() == std::wstring(kNoName) ||
                !groups.contains(object->GetGroup()))
                return;
            const int id = object->GetParentId();
            if (std::any_of(pool.begin(), pool.end(), [&](const PoolObject& p) { return p.id == id; })) return;
            PoolObject entry{id, {}};
            for (const cHiddenObject& piece : manager.GetParts())
                if (piece.GetParentId() == id) entry.pieces.push_back(piece.GetId());
            pool.push_back(entry);
        };
        for (int i = 0; i < m->GetComponentCount(); ++i) {
            iGUIComponent* c = m->GetComponentAt(i);
            const cHiddenObject* object = scene->GetManager().Find(c->GetId());
            if (object && object->GetComponent() == c) add(object);
        }
        for (const cHiddenObject& object : manager.GetObjects())
            if (object.GetComponent() && object.GetComponent()->GetMenu() != m && object.GetName() &&
                std::find(closeUps.begin(), closeUps.end(), object.GetName()) != closeUps.end())
                add(&object);
        return pool;
    }
    // The record's list: the objects, each with that many of its pieces left to find (0: found, its
    // line struck); the pieces found are an object's first ones, as the list asks for them in turn.
    static void ListInRecord(cGameProgress& record, const std::vector<PoolObject>& objects, const std::vector<int>& left) {
        record.originalActiveItems.clear();
        record.originalActiveDuplicateItems.clear();
        record.activeItems.clear();
        record.activeDuplicateItems.clear();
        for (size_t i = 0; i < objects.size(); ++i) {
            const PoolObject& o = objects[i];
            record.originalActiveItems.push_back(o.id);
            record.originalActiveDuplicateItems.insert(record.originalActiveDuplicateItems.end(), o.pieces.begin(),
                                                       o.pieces.end());
            if (left[i] <= 0) continue;
            const size_t asked = static_cast<size_t>(o.Pieces() - left[i]);
            record.activeItems.push_back(asked == 0 ? o.id : o.pieces[asked - 1]);
            record.activeDuplicateItems.insert(record.activeDuplicateItems.end(),
                                               o.pieces.begin() + static_cast<std::ptrdiff_t>(asked), o.pieces.end());
        }
    }
    // The objects the task panel's lines list, in their order: still to find (shown at full alpha),
    // or found (dimmed, their stroke drawn over them at full alpha).
    static std::vector<int> ListedOnThePanel(bool found = false) {
        std::vector<int> listed;
        cGUIMenu* hud = cGUIManager::Instance()->GetMenu(MENU_HUD_PANEL);
        for (int i = 0; hud && i < kTaskRows; ++i) {
            iGUIComponent* row = hud->GetComponent(kFirstTaskRow + i);
            iGUIComponent* stroke = hud->GetComponent(kFirstStroke + i);
            if (!row || !row->IsVisible() || !stroke) continue;
            const bool opaque = row->GetFinalAlpha() >= twtest::cTextBoxWatch::kOpaque;
            const bool struck = !opaque && row->GetAlpha() >= twtest::cTextBoxWatch::kOpaque && stroke->IsVisible() &&
                                stroke->GetFinalAlpha() >= twtest::cTextBoxWatch::kOpaque;
            if (found ? struck : opaque && !stroke->IsVisible()) listed.push_back(row->GetTag());
        }
        return listed;
    }
    // The task lines shown that read no name: their objects, one a line; "" when every line has one.
    static std::string UnnamedLines() {
        std::string unnamed;
        cGUIMenu* hud = cGUIManager::Instance()->GetMenu(MENU_HUD_PANEL);
        for (int i = 0; hud && i < kTaskRows; ++i)
            if (cText* row = iGUIComponent::AsText(hud->GetComponent(kFirstTaskRow + i));
                row && row->IsVisible() && (!row->GetText() || !*row->GetText()))
                unnamed += "line " + std::to_string(i) + " of object " + std::to_string(row->GetTag()) + "\n";
        return unnamed;
    }
    // The strokes drawn over found lines stay on the panel: one line for each whose picture shows
    // right of the panel's edge, with the line's text and the pixel it reaches; "" when none does.
    static std::string StrokesPastThePanel() {
        cGUIMenu* hud = cGUIManager::Instance()->GetMenu(MENU_HUD_PANEL);
        long edge = 0;
        if (!hud || !twtest::HudPanelRightEdge(*hud, &edge)) return "no panel shown\n";
        twtest::cDrawnFrame frame;
        frame.Capture();
        std::string past;
        for (int i = 0; i < kTaskRows; ++i) {
            iGUIComponent* stroke = hud->GetComponent(kFirstStroke + i);
            iGUIComponent* row = hud->GetComponent(kFirstTaskRow + i);
            if (!stroke || !row || !stroke->IsVisible()) continue;
            long reach = 0;
            for (int entry : frame.EntriesOf(stroke)) {
                const twtest::PixelBox drawn = twtest::EntryOnScreen(frame.Entry(entry));
                for (long y = drawn.y; y < drawn.Bottom(); ++y)
                    for (long x = drawn.Right(); x > edge + twtest::cTextBoxWatch::kSlack && x > reach; --x)
                        if (frame.AtOwn(PixelToWorld(static_cast<float>(x) - 0.5f, static_cast<float>(y) + 0.5f), stroke).owner == stroke) {
                            reach = x;
                            break;
                        }
            }
            if (reach == 0) continue;
            cText* text = iGUIComponent::AsText(row);
            past += "line " + std::to_string(i) + " \"" +
                    (text && text->GetText() ? platform::WideToUtf8(text->GetText()) : std::string()) + "\" struck to pixel " +
                    std::to_string(reach) + ", the panel ends at " + std::to_string(edge) + "\n";
        }
        return past;
    }
    // The list scene draws its objects at random, and a run's fixed seed lists only some of them: every
    // object it draws from is listed on every line of the panel (a line's room ends where the panel
    // picture beside it does), a panel's worth at a time as a record holds the list, and the text
    // watch judges each line where it stands (at End), the log and the set's texts each form a line
    // takes. Each object comes to each line once, the batch turned a line a turn; its forms take
    // turns with it: first listed (every piece to find: a multi-part object's plural with its count),
    // each count of pieces left, and once found and struck while the batch's others are to find (on
    // the top line). `write`: the player's record with the scene's game at its list, written before
    // each run (a run's way there may use up what it needs); `enter`: from there into the scene,
    // settled. `among`: names the pool must hold (things that lie in a close-up of the scene).
    void ListsEveryObjectOfItsPool(int game, int menu, int cartridge, const std::function<void()>& write,
                                   const std::function<::testing::AssertionResult()>& enter,
                                   const std::vector<std::wstring>& among = {}) {
        ASSERT_NO_FATAL_FAILURE(write());
        ASSERT_TRUE(enter());
        const std::vector<PoolObject> pool = ListPool(menu, cartridge, among);
        ASSERT_FALSE(pool.empty()) << "no list drawn from";
        auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(cartridge));
        ASSERT_NE(scene, nullptr);
        for (const std::wstring& name : among) {
            const bool drawn = std::any_of(pool.begin(), pool.end(), [&](const PoolObject& p) {
                const cHiddenObject* o = scene->GetManager().Find(p.id);
                return o && o->GetName() && name == o->GetName();
            });
            EXPECT_TRUE(drawn) << platform::WideToUtf8(name.c_str()) << " is not drawn from";
        }
        const size_t rows = std::min(pool.size(), static_cast<size_t>(kTaskRows));
        const bool strikes = rows > 1;
        for (size_t first = 0; first < pool.size(); first += rows) {
            // The batch from `first` on (the last one filled from the pool's start).
            std::vector<PoolObject> batch;
            size_t turns = rows;
            for (size_t j = 0; j < rows; ++j) {
                batch.push_back(pool[(first + j) % pool.size()]);
                turns = std::max(turns, static_cast<size_t>(batch.back().Pieces()) + (strikes ? 1 : 0));
            }
            for (size_t turn = 0; turn < turns; ++turn) {
                std::vector<PoolObject> lines;
                std::vector<int> left, listed, found;
                for (size_t k = 0; k < rows; ++k) {
                    const size_t j = (k + turn) % rows;
                    const PoolObject& o = batch[j];
                    lines.push_back(o);
                    const size_t shown = turn - (strikes && turn > j ? 1 : 0);
                    left.push_back(strikes && turn == j ? 0 : o.Pieces() - static_cast<int>(shown % static_cast<size_t>(o.Pieces())));
                    (left.back() > 0 ? listed : found).push_back(o.id);
                }
                ASSERT_TRUE(CloseWindow());
                ASSERT_EQ(ExitCode(), 0);
                ASSERT_NO_FATAL_FAILURE(write());
                EditPlayer([&](cPlayerProfile* bob) { ListInRecord(bob->GetGameProgress(m_chapterIndex, game), lines, left); });
                ASSERT_TRUE(enter());
                // The lines fade in one after another; the watch measures each at rest.
                EXPECT_TRUE(WaitUntil([&] { return ListedOnThePanel() == listed && ListedOnThePanel(true) == found; },
                                      1500, "the record's list on the panel"))
                    << "batch " << first << " turned " << turn;
                ASSERT_TRUE(Frames(2 * twtest::cTextBoxWatch::kStillFrames));
                // A line's name the set lacks is also read where it shows, as a line left blank (beside
                // the record of what the runs asked of the set).
                EXPECT_EQ(UnnamedLines(), "") << "batch " << first << " turned " << turn
                                              << ": the set lacks their texts (a count of pieces left: "
                                                 "\"<count> <name>\" in multipleItemNames)";
                if (!found.empty()) {
                    EXPECT_EQ(StrokesPastThePanel(), "") << "batch " << first << " turned " << turn;
                }
                if (turn == 0) Shot("pool" + std::to_string(first / rows));
            }
        }
        End();
    }

    // The same for a listed scene, entered from the chapter's hub (`atTheHub`: the returning player
    // there) by the scene's way.
    void ListsEveryObjectOfItsPool(const ListedScene& s, const std::function<void()>& write,
                                   const std::function<::testing::AssertionResult()>& atTheHub) {
        ListsEveryObjectOfItsPool(s.game, s.menu, s.cartridge, write, [&]() -> ::testing::AssertionResult {
            if (auto r = atTheHub(); !r) return r << LastEvents();
            if (auto r = Play(s.way); !r) return r << LastEvents() << "; " << MenuStack();
            return Settle(100);
        });
    }

    // At the hub, settled and the pointer off the scene: what of its exits' marks does not stand on the
    // frame as a player meets them (each labelled once, whole, clear of the edges and of one another).
    std::string ExitMarksNotWhole(const HubMarks& hub, const twtest::PixelBox& area) {
        if (auto r = Settle(60); !r) return "not settled: " + std::string(r.message());
        PointAt(60, 300);
        if (!Frames(2)) return "no frames";
        Shot(std::string("marks-") + hub.name);
        twtest::cDrawnFrame frame;
        frame.Capture();
        return twtest::MarksNotWhole(frame, hub.exits, area);
    }
    // At the hub, settled and the pointer off the scene: what of the pictures its rows draw a player
    // cannot make out in `area`, where the scene plays (UnreadableIn): its background tiles are the ground, and
    // so is what it draws before them (a sky seen through a window cut in a tile), what it draws adding
    // light to what lies under it lies behind the rest, every other picture is a thing on the scene.
    std::string SceneryNotReadable(const HubMarks& hub, const twtest::PixelBox& area) {
        if (!hub.scene) return "no scene tables";
        if (auto r = Settle(60); !r) return "not settled: " + std::string(r.message());
        PointAt(60, 300);
        if (!Frames(2)) return "no frames";
        Shot(std::string("scenery-") + hub.name);
        std::vector<int> things, behind, ground;
        const auto& rows = hub.scene().rows;
        const auto firstTile = std::find_if(rows.begin(), rows.end(), [](const ComponentRow& r) { return r.tile != TILE_NONE; });
        for (auto row = rows.begin(); row != rows.end(); ++row) {
            if (row->emitter || !row->objects.empty()) continue;  // hidden objects read by their own checks
            if (row->tile != TILE_NONE || (firstTile != rows.end() && row < firstTile)) ground.push_back(row->base.id);
            else if (row->states.destBlend == kRenderGlow.destBlend) behind.push_back(row->base.id);
            else things.push_back(row->base.id);
        }
        return UnreadableIn(hub.scene().menu, things, behind, ground, area);
    }
    // The same once the player has taken the hub's way there.
    std::string SceneryNotReadableAtTheWaysEnd(const HubMarks& hub, const twtest::PixelBox& area) {
        if (auto r = Play(hub.way); !r) return "the way there: " + std::string(r.message()) + "; " + MenuStack();
        return SceneryNotReadable(hub, area);
    }
    // The chapter's games before this one: those a player at it has done.
    static std::vector<int> GamesBefore(int game) {
        std::vector<int> done;
        for (int g = 0; g < game; ++g) done.push_back(g);
        return done;
    }
    // The player's record of the scene's game at its list (before the player comes in).
    void AtItsList(const ListedScene& s) {
        EditPlayer([&](cPlayerProfile* bob) { bob->GetGameProgress(m_chapterIndex, s.game).sprogress = s.progress; });
    }
    // From where the player came in, the scene's way; there its objects read as listed.
    ::testing::AssertionResult ReadAsListedThere(const ListedScene& s) {
        if (auto r = Play(s.way); !r) return r << LastEvents() << "; " << MenuStack();
        if (auto r = Settle(100); !r) return r;
        Shot("listed");
        return ObjectsReadAsListed(s.menu, s.cartridge, s.left);
    }

    // Closes a tip page that is up, once it has stood as long as a player takes to read it (and the
    // text watch to look at it at rest); true when one was.
    bool CloseTip() {
        if (!Pointable(MENU_TIP_WINDOW, kTipClose)) return false;
        Frames(40);
        if (!Pointable(MENU_TIP_WINDOW, kTipClose)) return false;
        const bool clicked = static_cast<bool>(Click(MENU_TIP_WINDOW, kTipClose));
        Frames(60);
        return clicked;
    }
    ::testing::AssertionResult Settle(int frames) {
        for (int i = 0; i < frames; i += 20) {
            CloseTip();
            if (auto r = Frames(20); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    // A scene's chain that must not be interrupted (a tutorial page on its way, a rammer's strokes)
    // shuts the mouse out.
    static bool MouseShut() {
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        return gui && gui->IsMouseInputShut();
    }
    // Frames until the mouse reaches the menus again, closing tip pages meanwhile.
    ::testing::AssertionResult Ready(int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; i += 10) {
            CloseTip();
            if (!MouseShut()) return ::testing::AssertionSuccess();
            if (auto r = Frames(10); !r) return r;
        }
        return ::testing::AssertionFailure() << "the mouse stays shut out; " << LastEvents();
    }
    // Frames until the condition holds, closing tip pages meanwhile.
    ::testing::AssertionResult Await(const std::function<bool()>& condition, int maxFrames, const std::string& what) {
        for (int i = 0; i < maxFrames; i += 10) {
            if (condition()) return ::testing::AssertionSuccess();
            CloseTip();
            if (auto r = Frames(10); !r) return r;
        }
        return ::testing::AssertionFailure() << what << " did not come within " << maxFrames << " frames; " << LastEvents();
    }
    // Frames until the event (recorded from the index on), closing tip pages meanwhile.
    ::testing::AssertionResult AwaitEvent(int id, int from, int maxFrames) {
        return Await([&] { return twtest::RecordedIndexOf(id, from) >= 0; }, maxFrames, "event " + std::to_string(id));
    }
    // Frames until the component is offered, then a click on it.
    ::testing::AssertionResult ClickOffered(int menu, int component, int maxFrames, const std::string& what) {
        if (auto r = Await([&] { return Offered(menu, component); }, maxFrames, what); !r)
            return r << " (component " << component << " of menu " << menu << ")";
        return Click(menu, component);
    }
    // A click at a point of the world, as a player aims at a place rather than a component.
    ::testing::AssertionResult ClickAtWorld(const D3DXVECTOR2& world) {
        const D3DXVECTOR2 at = WorldToPixel(world.x, world.y);
        return ClickAt(static_cast<int>(std::lround(at.x + 0.5f)), static_cast<int>(std::lround(at.y + 0.5f)));
    }

    // Clicks what the scene's manager lists and a player can point at in the menu, until nothing
    // listed can be clicked there (what waits for a side task stays listed) or nothing is listed after
    // a pause (a counted phase may turn to a list). A close-up searched so is read first, as the
    // player finds it open.
    ::testing::AssertionResult FindAll(int menu) {
        if (auto r = Ready(); !r) return r;
        EXPECT_TRUE(ObjectsReadAsListedInOtherMenu(menu));
        std::map<cHiddenObject*, int> clicks;
        std::set<cHiddenObject*> refused;  // clicked thrice and still listed: it waits for a side task
        auto clickable = [&](cHiddenObject* o) {
            return !refused.count(o) && o->GetComponent() && o->GetComponent()->IsEnabled() &&
                   Pointable(menu, o->GetComponent()->GetId());
        };
        for (int guard = 0; guard < 80; ++guard) {
            auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(m_scene));
            if (!scene) return ::testing::AssertionFailure() << "no scene " << m_scene;
            if (auto r = Ready(); !r) return r;
            cHiddenObject* next = nullptr;
            for (cHiddenObject* o : scene->GetManager().GetToFindList())
                if (clickable(o)) {
                    next = o;
                    break;
                }
            if (!next) {
                if (auto r = Settle(100); !r) return r;
                if (auto r = Ready(); !r) return r;
                bool more = false;
                for (cHiddenObject* o : scene->GetManager().GetToFindList()) more = more || clickable(o);
                if (!more) return ::testing::AssertionSuccess();
                continue;
            }
            if (auto r = Click(menu, next->GetComponent()->GetId()); !r) return r << " (object " << next->GetParentId() << ")";
            if (auto r = Frames(40); !r) return r;
            if (++clicks[next] >= 3 && scene->GetManager().IsToFind(next->GetParentId())) refused.insert(next);
        }
        return ::testing::AssertionFailure() << "the scene kept listing objects";
    }

    // The inventory scrolled to the item, then its picture in the slot clicked: the item is held.
    ::testing::AssertionResult Take(int item) {
        cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
        if (!profile) return ::testing::AssertionFailure() << "no player";
        for (int guard = 0; guard < 16; ++guard) {
            cInventoryObject* selected = profile->GetSelectedItem();
            if (!selected) return ::testing::AssertionFailure() << "no item " << item << " in the inventory";
            if (selected->GetId() == item) {
                int picture = -1;
                auto shown = [&] {
                    for (int p : {kSlotPicture, kSlotPicture + 1})
                        if (Offered(MENU_HUD_PANEL, p)) picture = p;
                    return picture >= 0;
                };
                if (auto r = Await(shown, 600, "the item's slot"); !r) return r;
                if (auto r = Click(MENU_HUD_PANEL, picture); !r) return r;
                if (auto r = Frames(10); !r) return r;
                if (profile->GetHeldItem() && profile->GetHeldItem()->GetId() == item)
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "item " << item << " not taken from its slot; " << MenuStack();
            }
            if (auto r = ClickOffered(MENU_HUD_PANEL, kScrollNext, 600, "the inventory's scroll"); !r) return r;
            if (auto r = Frames(60); !r) return r;
        }
        return ::testing::AssertionFailure() << "item " << item << " not in the inventory";
    }

    // A collect-ten hub's collectables clicked in turn, each awaited off its count, until it is done.
    template <typename CollectHub>
    ::testing::AssertionResult CollectTheTen(int cartridge, int menu) {
        auto* hub = SceneAs<CollectHub>(cartridge);
        if (!hub) return ::testing::AssertionFailure() << "no collect-ten hub " << cartridge;
        const CollectTenDesc& collection = CollectHub::Collection();
        for (int id = collection.first; id < collection.first + collection.total; ++id) {
            const int left = hub->CountLeft();
            if (auto r = ClickOffered(menu, id, 300, "a collectable"); !r) return r << " (" << id << ")";
            if (auto r = Await([&] { return hub->CountLeft() < left; }, 100, "the collection"); !r)
                return r << " (" << id << ")";
            if (auto r = Frames(20); !r) return r;
        }
        if (!hub->IsDone()) return ::testing::AssertionFailure() << hub->CountLeft() << " left to collect";
        return ::testing::AssertionSuccess();
    }

    // The HUD's skip button once the puzzle offers it (a relaxed player waits for its lock to run
    // out), then yes in the dialog it opens.
    ::testing::AssertionResult Skip() {
        if (auto r = ClickOffered(MENU_HUD_PANEL, kSkipButton, 6000, "skip offered"); !r) return r;
        const int dialog = IsRelaxed() ? MENU_SKIP_DIALOG : MENU_SKIP_COST_DIALOG;
        if (auto r = ClickOffered(dialog, kSkipYes, 600, "skip dialog"); !r) return r;
        return WaitGone(dialog, 600);
    }
    static bool IsRelaxed() {
        const cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
        return profile && profile->IsRelaxed();
    }

    // The chapter's puzzle solved by its moves; the chapter's fixture knows them.
    virtual ::testing::AssertionResult SolvePuzzle(const Step& step) {
        return ::testing::AssertionFailure() << "no moves for the puzzle of scene " << step.scene;
    }


    // ---- the focus lost and found ----

    // What a player on a display without a window manager meets when the window loses the focus: the
    // focus pause, a display change and a lost device that is reset come together, the display mode is
    // switched there and back, the player comes back with a click, and the cursor's automatic move
    // runs to its end. The runner fails any frame on the way with a picture drawn white.
    static void AltEnter() { PostMessageW(g_gameWindow, WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) << KF_ALTDOWN_BIT); }
    ::testing::AssertionResult LoseTheFocusAndComeBack() {
        PostMessageW(g_gameWindow, WM_ACTIVATEAPP, FALSE, 0);
        PostMessageW(g_gameWindow, WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
        platform::d3dtest::InjectDeviceLoss(cDirect3D9Graphics::Instance()->GetDevice());
        if (auto r = Frames(30); !r) return r;
        if (!g_appPaused) return ::testing::AssertionFailure() << "no focus pause";
        PostMessageW(g_gameWindow, WM_ACTIVATEAPP, TRUE, 0);
        AltEnter();
        if (auto r = Frames(10); !r) return r;
        AltEnter();
        if (auto r = Frames(10); !r) return r;
        if (auto r = ClickAt(400, 300); !r) return r;
        if (g_appPaused) return ::testing::AssertionFailure() << "the click did not end the focus pause";
        const int from = static_cast<int>(twtest::g_recorded.size());
        g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE, nullptr, -1);
        if (auto r = WaitForEvent(EV_CURSOR_AUTO_MOVE_DONE, 400, from); !r) return r;
        return Frames(20);
    }
    // None of the main menu's screens is shown while the chapter runs.
    ::testing::AssertionResult NoMainMenuOverTheScene() const {
        for (int menu : {MENU_MAIN, MENU_CHAPTER_BOOK, MENU_GAME_TYPE, MENU_NEW_PLAYER, MENU_PROFILES, MENU_OPTIONS})
            if (IsMenuShown(menu))
                return ::testing::AssertionFailure() << "menu " << menu << " over the scene; " << MenuStack();
        return ::testing::AssertionSuccess();
    }
    // The shown menus, bottom first, but for a tip page that may come up over them.
    static std::vector<int> ScreensShown() {
        std::vector<int> menus;
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        for (int i = 0; gui && i < gui->GetShownCount(); ++i)
            if (const int id = gui->GetShownAt(i)->GetId(); id != MENU_TIP_WINDOW && id != MENU_TIP_BACKDROP) menus.push_back(id);
        return menus;
    }
    // From now on the script's runner takes each scene, close-up and puzzle, the first time one shows,
    // through the focus lost and found, and checks that the same screens show after it.
    void LoseTheFocusOnEachScreen() { m_focusOnEachScreen = true; }
    // The screen through the focus lost and found, once, when the script asks for it and it shows.
    ::testing::AssertionResult FocusLostOn(int menu) {
        if (!m_focusOnEachScreen || !menu || m_focusLostOn.count(menu) || !IsMenuShown(menu)) return ::testing::AssertionSuccess();
        // The HUD's own menus are checked with the scene under them.
        for (int hud : {MENU_HUD_PANEL, MENU_TIP_WINDOW, MENU_SKIP_DIALOG, MENU_SKIP_COST_DIALOG})
            if (menu == hud) return ::testing::AssertionSuccess();
        // The screen as a player sees it: faded in and taking the mouse; one that stays busy is tried
        // again at the next step.
        for (int i = 0; i < 300 && (IsMenuShown(MENU_FADER) || MouseShut()); i += 10)
            if (auto r = Frames(10); !r) return r;
        if (IsMenuShown(MENU_FADER) || MouseShut() || !IsMenuShown(menu)) return ::testing::AssertionSuccess();
        m_focusLostOn.insert(menu);
        const std::vector<int> before = ScreensShown();
        const POINT pointer = GetCursorClientPos();
        // The script was written for the run's random picks: the draws the cycle causes (the
        // auto-move's route) are taken back.
        const unsigned int draws = RandState();
        if (auto r = LoseTheFocusAndComeBack(); !r) return r << " (the focus lost over menu " << menu << ")";
        srand(draws);
        if (!IsMenuShown(menu)) return ::testing::AssertionFailure() << "menu " << menu << " gone after the focus came back; " << MenuStack();
        if (auto r = NoMainMenuOverTheScene(); !r) return r;
        if (ScreensShown() != before)
            return ::testing::AssertionFailure() << "over menu " << menu << " the focus lost and found changed the screens to " << MenuStack();
        // The player takes the mouse back where it was.
        PointAt(pointer.x, pointer.y);
        if (auto r = Frames(20); !r) return r;
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult Do(const Step& step) {
        const int from = static_cast<int>(twtest::g_recorded.size());
        if (step.scene) m_scene = step.scene;
        if (step.kind != STEP_AWAIT) m_stepFrom = from;
        ::testing::AssertionResult r = step.kind == STEP_BOAT || step.kind == STEP_AWAIT || step.kind == STEP_CONTINUE
                                         ? ::testing::AssertionSuccess()
                                         : Ready();
        if (r) r = FocusLostOn(step.menu);
        if (r) switch (step.kind) {
            case STEP_TRAVEL:
                // A scene just entered may still hold a page back for a moment.
                r = Settle(150);
                if (r) r = Ready();
                if (r) r = ClickOffered(step.menu, step.component, 1500, "the way offered");
                if (r && step.item && !(r = Await([&] { return IsMenuShown(step.item); }, 1500, "the way's menu")))
                    r << "; " << MenuStack();
                if (r) r = Settle(50);
                if (r) r = FocusLostOn(step.item);
                break;
            case STEP_CLOSE_UP: r = CloseUp(step, from); break;
            case STEP_FIND_ALL: r = FindAll(step.menu); break;
            case STEP_PICK_UP:
                r = ClickOffered(step.menu, step.component, 1500, "the item offered");
                if (r) r = AwaitEvent(EV_ITEM_LANDED, from, 600);
                break;
            case STEP_CLICK: r = ClickOffered(step.menu, step.component, 1500, "component offered"); break;
            case STEP_USE:
                // Some targets wake only for the item in hand.
                r = Take(step.item);
                if (r) r = ClickOffered(step.menu, step.component, 300, "the target offered");
                break;
            case STEP_SOLVE: r = SolvePuzzle(step); break;
            case STEP_SKIP: r = Skip(); break;
            case STEP_AWAIT:
                if (!(r = AwaitEvent(step.item, m_stepFrom, 3000))) r << "; " << ToFind() << "; " << MenuStack();
                break;
            case STEP_CONTINUE: {
                const int menu = step.menu ? step.menu : MENU_STAGE_COMPLETE;
                const int button = step.component ? step.component : END_CONTINUE;
                r = WaitUntil([&] { return Offered(menu, button); }, 1500, "continue offered");
                if (r) r = Frames(100);
                if (r) Shot(step.shot ? step.shot : "continue");
                if (r) r = Click(menu, button);
                if (r) r = WaitGone(menu, 600);
                break;
            }
            case STEP_BOAT: r = Boat(step.shot ? step.shot : "shipyard"); break;
            case STEP_LOOK: r = Settle(100); break;
            case STEP_BARE_CLICKS: r = BareClicksOnItemOnlySpotsChangeNothing(step.menu); break;
        }
        if (r) r = Settle(40);
        if (r && step.shot && step.kind != STEP_BOAT && step.kind != STEP_CONTINUE && step.kind != STEP_CLOSE_UP)
            Shot(step.shot);
        return r;
    }
    // A close-up the scene still lists objects in: opened by its spot, searched, closed by its back
    // button unless the last find completed the scene (the stage screen then lies over it).
    ::testing::AssertionResult CloseUp(const Step& step, int from) {
        auto* scene = dynamic_cast<cHiddenObjectCartridge*>(Scene(m_scene));
        if (!scene) return ::testing::AssertionFailure() << "no scene " << m_scene;
        bool listed = false;
        for (const cHiddenObject* o : scene->GetManager().GetToFindList()) listed = listed || o->GetMenu() == step.item;
        if (!listed) return ::testing::AssertionSuccess();
        if (auto r = Settle(100); !r) return r;
        if (auto r = ClickOffered(step.menu, step.component, 1500, "the close-up's spot"); !r) return r;
        if (auto r = Await([&] { return IsMenuShown(step.item); }, 600, "the close-up"); !r) return r << "; " << MenuStack();
        if (auto r = Settle(100); !r) return r;
        if (auto r = FocusLostOn(step.item); !r) return r;
        if (step.shot) Shot(step.shot);
        if (auto r = FindAll(step.item); !r) return r;
        if (twtest::RecordedIndexOf(EV_STAGE_COMPLETE, from) >= 0) return ::testing::AssertionSuccess();
        if (auto r = ClickOffered(step.item, cHiddenObjectCartridge::CLOSEUP_CLOSE_BUTTON, 600, "the close-up's back"); !r)
            return r << "; " << ToFind();
        return WaitGone(step.item, 600);
    }

    // The shipyard: its tip closed, the ship built as far as the finished scenes allow, then back
    // to the chapter; when the build ends the chapter, its card stays up for the hand-over.
    ::testing::AssertionResult Boat(const char* shot) {
        if (auto r = WaitForDialog(MENU_SHIPYARD, 1500); !r) return r;
        if (auto r = Settle(200); !r) return r;
        if (auto r = Ready(); !r) return r;
        if (Offered(MENU_SHIPYARD, SY_UPDATE)) {
            if (auto r = Click(MENU_SHIPYARD, SY_UPDATE); !r) return r;
            if (auto r = Settle(400); !r) return r;
        }
        Shot(shot);
        if (auto r = WaitUntil([&] { return IsMenuShown(MENU_NEXT_CHAPTER_CARD) || Offered(MENU_SHIPYARD, SY_TRAVEL_BACK); },
                               600, "the card or the way back");
            !r)
            return r;
        if (IsMenuShown(MENU_NEXT_CHAPTER_CARD)) return ::testing::AssertionSuccess();
        if (auto r = Click(MENU_SHIPYARD, SY_TRAVEL_BACK); !r) return r;
        return WaitGone(MENU_SHIPYARD, 600);
    }

    ::testing::AssertionResult Play(std::span<const Step> script) {
        for (size_t i = 0; i < script.size(); ++i)
            if (auto r = Do(script[i]); !r) return r << " at step " << i;
        return ::testing::AssertionSuccess();
    }

    // What a player sees now, one line a thing, sorted: each picture drawn (its component and
    // texture) and each text (its component and words), the shown menus, and the inventory (how many
    // items, the one selected, the one held). The pointer's own menu is left out.
    static std::string SeenNow() {
        std::vector<std::string> lines;
        twtest::cDrawnFrame frame;
        frame.Capture();
        for (int e = 0; e < frame.Count(); ++e) {
            const iGUIComponent* owner = frame.Owner(e);
            const cGUIMenu* menu = owner ? owner->GetMenu() : nullptr;
            if (!menu || menu->GetId() == MENU_CURSOR) continue;
            const SpriteDrawEntry& drawn = frame.Entry(e);
            std::string line = std::to_string(menu->GetId()) + "/" + std::to_string(owner->GetId()) + " ";
            if (drawn.text)
                line += "text " + platform::WideToUtf8(drawn.text->GetText() ? drawn.text->GetText() : L"");
            else
                line += "picture " + (drawn.texture && drawn.texture->GetPath() ? platform::WideToUtf8(drawn.texture->GetPath()) : "");
            lines.push_back(line);
        }
        lines.push_back(MenuStack());
        if (cPlayerProfile* player = Player()) {
            const auto id = [](const cInventoryObject* item) { return item ? std::to_string(item->GetId()) : std::string("none"); };
            lines.push_back("inventory " + std::to_string(player->GetVisibleItemCount()) + ", selected " +
                            id(player->GetSelectedItem()) + ", held " + id(player->GetHeldItem()));
        }
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    // The pixel nearest the middle of the component's area where a click reaches it and no other
    // component a click reaches now (a look at the thing the spot lies on answers a bare click there).
    ::testing::AssertionResult OnlyItsPixel(int menu, int component, POINT* pixel) const {
        constexpr int kAcross = 9;  // points a side looked at
        iGUIComponent* c = Find(menu, component);
        if (!c || !c->IsVisible()) return ::testing::AssertionFailure() << "no component " << component << " of menu " << menu;
        const std::vector<twtest::ClickArea> reached = twtest::ReachableClickAreas();
        const GUIRect area = twtest::AreaOf(c);
        const D3DXVECTOR2 middle = WorldToPixel((area.left + area.right) * 0.5f, (area.top + area.bottom) * 0.5f);
        float best = -1.0f;
        for (int i = 0; i < kAcross; ++i)
            for (int j = 0; j < kAcross; ++j) {
                const float fx = (static_cast<float>(i) + 0.5f) / kAcross, fy = (static_cast<float>(j) + 0.5f) / kAcross;
                const D3DXVECTOR2 p = WorldToPixel(area.left + (area.right - area.left) * fx, area.top + (area.bottom - area.top) * fy);
                const POINT at{static_cast<LONG>(p.x), static_cast<LONG>(p.y)};
                // Wherever in the pixel the click is taken to land.
                bool alone = true;
                for (float dx : {0.0f, 0.5f, 1.0f})
                    for (float dy : {0.0f, 0.5f, 1.0f}) {
                        const D3DXVECTOR2 world = PixelToWorld(static_cast<float>(at.x) + dx, static_cast<float>(at.y) + dy);
                        alone = alone && c->HitTest(world.x, world.y) &&
                                std::none_of(reached.begin(), reached.end(), [&](const twtest::ClickArea& a) {
                                    return a.component != c && !twtest::CoversTheScreen(a) &&
                                           a.component->HitTest(world.x, world.y);
                                });
                    }
                const float d = (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y);
                if (alone && (best < 0.0f || d < best)) {
                    best = d;
                    *pixel = at;
                }
            }
        if (best < 0.0f)
            return ::testing::AssertionFailure() << "no point of component " << component << " of menu " << menu
                                                 << " that a click reaches alone";
        return ::testing::AssertionSuccess();
    }
    // A bare click (nothing held) on each spot of the menu that takes its item only in the hand
    // (twtest::ItemOnlySpots), where no other component takes the click, changes nothing a player sees
    // or hears: nothing drawn comes or goes (SeenNow), nothing still moves, turns, scales, tints or
    // fades, no sound starts (twtest::ActChangesNothingStill). The pointer rests there, the click, and
    // the scene's answer given time. Fails where the menu has no such spot.
    ::testing::AssertionResult BareClicksOnItemOnlySpotsChangeNothing(int menu) {
        int clicked = 0;
        // What the last step set going (an item flying to the inventory) comes to rest first.
        if (auto r = Settle(100); !r) return r;
        for (const twtest::ItemOnlySpot& row : twtest::ItemOnlySpots()) {
            if (row.menu != menu) continue;
            if (auto r = Ready(); !r) return r;
            if (Player() && Player()->GetHeldItem())
                return ::testing::AssertionFailure() << "item " << Player()->GetHeldItem()->GetId() << " held";
            POINT at;
            if (auto r = OnlyItsPixel(menu, row.spot, &at); !r) return r;
            PointAt(at.x, at.y);
            if (auto r = Frames(40); !r) return r;
            // Asleep until an item is held, the spot lets the click through to what lies under it.
            const bool awake = Offered(menu, row.spot);
            // What moves by itself is told apart by a stretch without the click, looked at as often.
            twtest::cSoundSpy spy;
            std::string before;
            int from = 0;
            const ::testing::AssertionResult still = twtest::ActChangesNothingStill(
                [this] { return Frames(10); },
                [&] {
                    before = SeenNow();
                    from = static_cast<int>(twtest::g_recorded.size());
                    if (auto r = ClickAt(at.x, at.y); !r) return r;
                    return Frames(3);  // what the click posts is delivered
                },
                spy);
            if (before.empty()) return still;  // it failed before the click
            const std::string after = SeenNow();
            // Awake, the click reached the spot: the game heard it.
            const iGUIComponent* spot = Find(menu, row.spot);
            const int click = spot->GetEventId(iGUIComponent::EVENT_CLICK), press = spot->GetEventId(iGUIComponent::EVENT_PRESS);
            if (awake && (click < 0 || twtest::RecordedIndexOf(click, from) < 0) && (press < 0 || twtest::RecordedIndexOf(press, from) < 0))
                return ::testing::AssertionFailure() << "the click at (" << at.x << ", " << at.y << ") did not reach spot " << row.spot;
            if (after != before)
                return ::testing::AssertionFailure() << "a bare click on spot " << row.spot << " of menu " << menu
                                                     << " changed what is seen:\nbefore:\n" << before << "after:\n" << after;
            if (!still)
                return ::testing::AssertionFailure() << "a bare click on spot " << row.spot << " of menu " << menu << ": "
                                                     << still.message();
            ++clicked;
        }
        if (clicked == 0) return ::testing::AssertionFailure() << "no spot of menu " << menu << " takes its item only in the hand";
        return ::testing::AssertionSuccess();
    }

    // ---- the player's records ----

    static constexpr int kGamesPerChapter = 6;
    static cPlayerProfile* Player() { return g_playerProfileDB.GetCurrentProfile(); }
    int Progress(int game) const { return Player()->GetGameProgress(m_chapterIndex, game).sprogress; }

    // A player of an earlier run (Bob) who has finished every chapter before this one (every game,
    // their boats, their stories, the tutorial pages) and, of this chapter, completed the given games
    // with what their play leaves in sprogress (`left`, by game). `storySeen`: the chapter's story is
    // not told again. `locksRunOut`: the skip locks of the chapter's `puzzles` have run out.
    void WriteChapterPlayer(const std::vector<int>& completed, std::span<const int> left, bool storySeen,
                            bool locksRunOut, std::initializer_list<int> puzzles) {
        ASSERT_NO_FATAL_FAILURE(WriteReturningPlayer(false));
        EditPlayer([&](cPlayerProfile* bob) { WriteChapterRecords(bob, completed, left, storySeen, locksRunOut, puzzles); });
    }
    // The player written before Start (Bob) read from his file, changed by `edit` and saved again.
    void EditPlayer(const std::function<void(cPlayerProfile*)>& edit) {
        const std::wstring folder = platform::Utf8ToWide(UserFolder().string()) + L"/";
        cPlayerProfileDB db;
        db.SetFolder(folder.c_str());
        db.LoadAll();
        cPlayerProfile* bob = db.FindProfile(L"Bob");
        ASSERT_NE(bob, nullptr);
        edit(bob);
        ASSERT_TRUE(bob->Save(folder.c_str()));
    }
    void WriteChapterRecords(cPlayerProfile* bob, const std::vector<int>& completed, std::span<const int> left,
                             bool storySeen, bool locksRunOut, std::initializer_list<int> puzzles) {
        for (int chapter = 0; chapter < m_chapterIndex; ++chapter) {
            for (int game = 0; game < kGamesPerChapter; ++game) bob->SetGameCompleted(chapter, game);
            bob->SetBoatProgress(chapter, bob->GetEarnedBoatProgress(chapter));
            bob->GetChapterFirstPlay(chapter) = 0;
        }
        using G1 = cChapter1Game1;
        bob->tutbits = G1::TUT_PAGE_0 | G1::TUT_PAGE_1 | G1::TUT_PAGE_2 | G1::TUT_PAGE_3 | G1::TUT_PAGE_45;
        for (int game : completed) {
            bob->SetGameCompleted(m_chapterIndex, game);
            bob->GetGameProgress(m_chapterIndex, game).sprogress = left[static_cast<size_t>(game)];
        }
        if (locksRunOut)
            for (int game : puzzles) bob->GetGameProgress(m_chapterIndex, game).skiplock = 0.0f;
        bob->SetBoatProgress(m_chapterIndex, bob->GetEarnedBoatProgress(m_chapterIndex));
        if (storySeen) bob->GetChapterFirstPlay(m_chapterIndex) = 0;
        bob->currentChapter = m_chapterIndex;
        bob->chapterProgress = m_chapterIndex + 1;
    }
    // The player written before Start (Bob) made a survivor with this much of the chapter's time left.
    void MakeSurvivor(float timeLeft) {
        EditPlayer([&](cPlayerProfile* bob) {
            bob->SetSurvivor();
            bob->timeLeft[m_chapterIndex] = timeLeft;
        });
    }
    ::testing::AssertionResult Act(const ScreenAct& act) {
        return act.menu ? Click(act.menu, act.component) : Key(act.key);
    }
    static float TimeLeft() {
        cPlayerProfile* player = Player();
        return player ? player->GetCurrentTimeLeft() : 0.0f;
    }
    // The chapter's remaining time over the frames, 0.01 s each: it stands, or it runs down with them.
    ::testing::AssertionResult TimeStandsFor(int frames) {
        const float before = TimeLeft();
        if (auto r = Frames(frames); !r) return r;
        if (TimeLeft() == before) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the time ran from " << before << " s to " << TimeLeft() << " s in "
                                             << frames << " frames; " << MenuStack();
    }
    ::testing::AssertionResult TimeRunsFor(int frames) {
        const float before = TimeLeft();
        if (auto r = Frames(frames); !r) return r;
        const float ran = before - TimeLeft();
        if (std::fabs(ran - 0.01f * static_cast<float>(frames)) < 0.05f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the time ran " << ran << " s in " << frames << " frames; " << MenuStack();
    }

    // Exactly the given games of the chapter completed.
    void ExpectCompleted(const std::vector<int>& games) const {
        for (int game = 0; game < kGamesPerChapter; ++game)
            EXPECT_EQ(Player()->IsGameCompleted(m_chapterIndex, game),
                      std::find(games.begin(), games.end(), game) != games.end())
                << "game " << game;
    }
    // The chapter completed, its boat built, the next chapter's row started by the card.
    void ExpectTheChapterHandedOver() const {
        for (int game = 0; game < kGamesPerChapter; ++game)
            EXPECT_TRUE(Player()->IsGameCompleted(m_chapterIndex, game)) << "game " << game;
        EXPECT_EQ(Player()->CountUnfinishedGames(m_chapterIndex), 0);
        EXPECT_EQ(Player()->GetBoatProgress(m_chapterIndex), Player()->GetEarnedBoatProgress(m_chapterIndex));
        EXPECT_EQ(Player()->currentChapter, m_chapterIndex + 1);
        EXPECT_GE(Player()->chapterProgress, m_chapterIndex + 2);
        EXPECT_EQ(sampleplay::StartedChapter::activations, 1);
    }
    // The window closed, a clean exit, every file the run asked for in the set and no error line.
    void End() {
        ASSERT_TRUE(CloseWindow());
        EXPECT_EQ(ExitCode(), 0);
        ExpectACompleteSetAndACleanLog();
    }

    int ChapterForMarks() const override { return m_chapterIndex; }
    std::vector<iCartridge*> ActiveScenes() const override {
        std::vector<iCartridge*> scenes;
        if (cChapterCartridge* chapter = Chapter())
            for (int id : chapter->GetDesc().scenes)
                if (iCartridge* scene = chapter->FindScene(id); scene && scene->IsActive()) scenes.push_back(scene);
        return scenes;
    }
    std::string Where() const override {
        return "chapter " + std::to_string(m_chapterIndex + 1) + " scene " + std::to_string(m_scene);
    }

    const int m_chapterIndex;
    const int m_chapter;
    int m_scene = 0;
    int m_stepFrom = 0;  // the recorder's index at the start of the last step but a STEP_AWAIT
    bool m_focusOnEachScreen = false;
    std::set<int> m_focusLostOn;  // the menus taken through the focus lost and found
};

// A chapter's list scenes, each reached by a returning player from the chapter's hub by the scene's
// way: every object drawn reads as its list line and as no other one's, and every object the list
// draws from stands on the panel. `Fixture`: the chapter's play-through, which writes its player.
template <class Fixture>
class ListSceneChecks : public Fixture, public ::testing::WithParamInterface<ListedScene> {
protected:
    // The returning player at the chapter's hub, where the scenes' ways start.
    virtual ::testing::AssertionResult AtTheHub() = 0;
    void WriteAtItsList() {
        this->WritePlayer(this->GamesBefore(this->GetParam().game), true);
        this->AtItsList(this->GetParam());
    }
    void EachObjectReadsAsItsListLineAndNoOther() {
        const ListedScene& s = this->GetParam();
        ASSERT_NO_FATAL_FAILURE(WriteAtItsList()) << "no player written";
        ASSERT_TRUE(AtTheHub()) << this->LastEvents();
        EXPECT_TRUE(this->ReadAsListedThere(s));
        EXPECT_TRUE(this->ObjectsReadOnlyAsThemselves(s.menu, s.cartridge));
        this->End();
    }
    void EachObjectOfThePoolStaysOnThePanel() {
        this->ListsEveryObjectOfItsPool(this->GetParam(), [&] { WriteAtItsList(); }, [&] { return AtTheHub(); });
    }
    // A picture too small for its name (the scene's `left`) and the texels of it where what lies under
    // it shows through: a button's holes, the line of an envelope's flap, a nut's eyes.
    struct ShapeHoles {
        std::string file;
        std::vector<std::pair<int, int>> holes;
    };
    // At the scene's list, on the frame as presented, each small picture shows its shape: every hole
    // shows the colour of what lies beneath the picture there, and every texel beside a hole the
    // picture's own, on top. What does not, one line each; "" when all do.
    std::string ShapesNotShown(const std::vector<ShapeHoles>& shapes) {
        const ListedScene& s = this->GetParam();
        this->WriteAtItsList();
        if (auto r = AtTheHub(); !r) return "not at the hub: " + std::string(r.message());
        if (auto r = this->Play(s.way); !r) return "the way there: " + std::string(r.message());
        if (auto r = this->Settle(100); !r) return "not settled: " + std::string(r.message());
        this->PointAt(60, 300);
        if (!this->Frames(2)) return "no frames";
        this->Shot("shapes");
        const twtools::SamplePixels screen = this->ScreenPixels();
        twtest::cDrawnFrame frame;
        frame.Capture();
        auto close = [](uint32_t a, uint32_t b) {
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
            return true;
        };
        std::string wrong;
        for (const ShapeHoles& shape : shapes) {
            int entry = -1;
            for (int i = 0; i < frame.Count() && entry < 0; ++i) {
                const cTexture* t = frame.Entry(i).texture;
                if (t && t->GetPath() && twtest::Lower(platform::WideToUtf8(t->GetPath())).ends_with("/" + shape.file)) entry = i;
            }
            if (entry < 0) {
                wrong += shape.file + ": not drawn\n";
                continue;
            }
            // Each texel's pixel, where the frame draws the picture (as its labels are placed).
            twtest::ShownPicture drawn;
            const SpriteDrawEntry& e = frame.Entry(entry);
            drawn.screen = twtest::EntryOnScreen(e);
            drawn.u0 = e.uv1.x;
            drawn.v0 = e.uv1.y;
            drawn.u1 = e.uv2.x;
            drawn.v1 = e.uv2.y;
            twtest::cDrawnFrame::TextureSize(e.texture, &drawn.texWidth, &drawn.texHeight);
            twtools::SamplePixels texels;
            if (!platform::d3dtest::ReadTexturePixels(e.texture->GetD3DTexture(), texels.argb, texels.width, texels.height)) {
                wrong += shape.file + ": its texels not read\n";
                continue;
            }
            auto pixelOf = [&](const std::pair<int, int>& t) -> std::optional<POINT> {
                const twtest::PixelBox box = drawn.OnScreen(twtest::PixelBox{t.first, t.second, 1, 1});
                if (box.width != 1 || box.height != 1 || box.x < 0 || box.y < 0 || box.x >= screen.width ||
                    box.y >= screen.height)
                    return std::nullopt;
                return POINT{box.x, box.y};
            };
            auto where = [&](const std::pair<int, int>& t) {
                return shape.file + " texel " + std::to_string(t.first) + "," + std::to_string(t.second);
            };
            const std::set<std::pair<int, int>> holes(shape.holes.begin(), shape.holes.end());
            for (const std::pair<int, int>& hole : holes) {
                const std::optional<POINT> at = pixelOf(hole);
                if (!at) {
                    wrong += where(hole) + ": not drawn on whole pixels of the screen\n";
                    continue;
                }
                const POINT p = *at;
                const D3DXVECTOR2 world = PixelToWorld(static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f);
                const twtest::cDrawnFrame::Top beneath = frame.Below(world, entry, frame.Owner(entry));
                if (beneath.entry < 0 || !close(screen.At(p.x, p.y), beneath.texel))
                    wrong += where(hole) + ": does not show what lies beneath it\n";
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const std::pair<int, int> side(hole.first + dx, hole.second + dy);
                    if (holes.contains(side)) continue;
                    const std::optional<POINT> beside = pixelOf(side);
                    if (!beside) {
                        wrong += where(side) + ": beside a hole, not drawn on whole pixels of the screen\n";
                        continue;
                    }
                    const POINT q = *beside;
                    const bool own = side.first >= 0 && side.second >= 0 && side.first < texels.width &&
                                     side.second < texels.height && (texels.At(side.first, side.second) >> 24) == 0xFF;
                    if (!own || !close(screen.At(q.x, q.y), texels.At(side.first, side.second)) ||
                        close(screen.At(q.x, q.y), beneath.texel))
                        wrong += where(side) + ": beside a hole, the picture does not show on top\n";
                }
            }
        }
        return wrong;
    }
};

}  // namespace playthrough
