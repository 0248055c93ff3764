// The click areas of the game's tables against the sample set's pictures: in every scene of every
// chapter, built by the real builders on the generated set, and in the menus and the HUD, the frame a
// player sees shows over a grid of each area a click reaches the component's own picture, or, for a
// component without a picture, the labelled mark of the set (cClickAreaWatch). The play-throughs
// look the same way at every click they give, in the states a player meets.
//
// The same look writes the fits: with TW_FIT_CLICK_AREAS set to the generated manifest
// (tools/sampledata/clickareas.txt), each test rewrites its own section of it with the sizes, margins
// and marks that put the pictures over the areas (the components that wake later are woken alone for
// that), and each play-through test its section of holes and marks from the states it meets. Run
// this program twice after a change of the tables (a picture that had to grow is measured again at
// its new size), then the play-through programs one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <sstream>

#include "engine/core/cPAKFileManager.h"
#include "engine/core/cStringTable.h"
#include "engine/core/screenCoords.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/ShipyardIds.h"
#include "game/frontend/cSplashCartridge.h"
#include "game/chapter1/Chapter1Ids.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "game/hud/HudIds.h"
#include "sampleset/SampleScenes.h"
#include "support/ClickAreas.h"
#include "tools/lib/SampleDataSet.h"

using namespace sampleset;

namespace {

// What the tests of this file share: the look at menus, the misfits and the fits.
class ClickAreaLook {
public:
    // `present`: draws the state as it stands into the back buffer.
    ClickAreaLook(int chapter, std::function<void()> present, twtest::ActsOnClick acts)
        : m_chapter(chapter), m_present(std::move(present)), m_acts(acts) {
        m_watch.ActsOn(std::move(acts));
        m_watch.CheckHoles(twtest::cSampleHoles::Of(sampleplay::kManifest));
        m_watch.Excuse(sampleplay::kCoveredClickAreas);
    }

    // The menus as shown now: what a click reaches against the frame a player sees (a menu not shown
    // is shown on top for the look), and for the fits, one at a time, the components that sleep,
    // woken alone. `covering`: menus whose components hear a click before these. `bounds`: where the
    // menus take the mouse, when not everywhere.
    void LookAt(const std::vector<int>& menus, const std::vector<int>& covering, const std::string& where,
                const GUIRect* bounds = nullptr) {
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        ASSERT_NE(gui, nullptr);
        for (int menuId : menus) {
            cGUIMenu* menu = gui->GetMenu(menuId);
            // A dialog is looked at once, where it first stands: closed, it is left shrunk by its zoom.
            if (!menu || !m_looked.insert(menuId).second) continue;
            const bool shown = gui->IsMenuShown(menuId);
            if (!shown) gui->ShowMenu(menuId, false, false);
            const std::vector<twtest::ClickArea> before = twtest::ClickAreasOf(covering, true);
            twtest::cDrawnFrame frame;
            frame.Capture();
            std::vector<twtest::ClickArea> awake;
            if (shown)
                for (const twtest::ClickArea& a : twtest::ClickAreasOf({menuId}, true, bounds))
                    if (!twtest::CoversTheScreen(a)) awake.push_back(a);
            std::vector<twtest::ClickArea> others = before;
            others.insert(others.end(), awake.begin(), awake.end());
            for (const twtest::ClickArea& a : awake) Debug(frame, a);
            m_present();
            m_watch.Look(where);
            for (const twtest::ClickArea& a : awake) m_fits.Add(frame, a, twtest::MarkLabel(a, m_chapter), &others, m_acts);
            RecordBoxes({menuId}, m_boxes);
            for (const twtest::ClickArea& a : twtest::ClickAreasOf({menuId}, false, bounds)) {
                iGUIComponent* c = a.component;
                if (twtest::CoversTheScreen(a) || std::any_of(awake.begin(), awake.end(), [&](auto& w) { return w.component == c; }))
                    continue;
                const bool wasVisible = c->IsVisible(), wasEnabled = c->IsEnabled(), menuEnabled = menu->IsEnabled();
                const float wasAlpha = c->GetAlpha();
                c->SetVisible(true);
                c->SetEnabled(true);
                menu->SetEnabled(true);
                if (c->GetFinalAlpha() < 1.0f) c->SetAlpha(1.0f);
                // The factors that hide it (a button hidden in place) are put back after the look.
                const float factors = c->GetFinalAlpha();
                if (factors < 0.5f) c->ClearAlphaFactors();
                frame.Capture();
                Debug(frame, a);
                m_fits.Add(frame, a, twtest::MarkLabel(a, m_chapter));
                c->SetVisible(wasVisible);
                c->SetEnabled(wasEnabled);
                c->SetAlpha(wasAlpha);
                if (factors < 0.5f) c->PushAlphaFactor(factors);
                menu->SetEnabled(menuEnabled);
            }
            if (!shown) gui->HideMenu(menuId);
        }
    }

    // Each click component's box, by AreaKey: at the set's sizes (LookAt) and, for the anchors, at
    // twice them.
    static void RecordBoxes(const std::vector<int>& menus, std::map<std::string, GUIRect>& into) {
        for (const twtest::ClickArea& a : twtest::ClickAreasOf(menus, false)) {
            const D3DXVECTOR2 p = a.component->GetPosition(), size = a.component->GetSize();
            into[twtest::AreaKey(a)] = GUIRect{p.x, p.y, p.x + size.x, p.y - size.y};
        }
    }
    std::map<std::string, GUIRect>& Doubled() { return m_doubled; }

    // The misfits as a failure, their count, and with TW_FIT_CLICK_AREAS the fits in the section.
    void Report(const std::string& section) {
        std::printf("%s: %zu click areas covered in %d looks, %d of them listed as left so\n", section.c_str(),
                    m_watch.Misfits().size(), m_watch.Looks(), m_watch.Excused());
        EXPECT_EQ(m_watch.Report(), "") << "click areas covered; mend the sample set";
        if (const char* file = std::getenv("TW_FIT_CLICK_AREAS")) {
            twtools::SampleManifest manifest;
            std::string error;
            ASSERT_TRUE(twtools::LoadSampleManifest(sampleplay::kManifest, manifest, error)) << error;
            std::vector<std::string> unknown;
            std::map<std::string, twtest::Anchors> anchors;
            for (const auto& [key, box] : m_boxes)
                if (auto doubled = m_doubled.find(key); doubled != m_doubled.end())
                    anchors[key] = twtest::AnchorsFrom(box, doubled->second);
            const std::string lines = m_fits.ManifestLines(manifest, anchors, &unknown);
            twtest::WriteManifestSection(file, "# == " + section, lines);
            for (const std::string& u : unknown) ADD_FAILURE() << "cannot fit " << u;
        }
    }

private:
    static void Debug(const twtest::cDrawnFrame& frame, const twtest::ClickArea& a) {
        const char* want = std::getenv("TW_CLICK_AREA_DEBUG");
        if (want && std::to_string(a.menu) + "/" + std::to_string(a.id) == want)
            std::printf("DEBUG %d/%d %s\n", a.menu, a.id, twtest::DebugArea(frame, a).c_str());
    }
    int m_chapter;
    std::function<void()> m_present;
    twtest::ActsOnClick m_acts;
    twtest::cClickAreaWatch m_watch;
    std::set<int> m_looked;
    std::map<std::string, GUIRect> m_boxes;
    std::map<std::string, GUIRect> m_doubled;
    twtest::cClickAreaFits m_fits;
};

class ChapterClickAreaTest : public ChapterScenes {
protected:
    twtest::ActsOnClick Acts() const {
        return [this](const iGUIComponent* c) { return twtest::ActsOnClickIn(ActiveScenes(), c); };
    }
};

// Each scene's menu and close-ups; the HUD's menus over them are the menus test's.
TEST_P(ChapterClickAreaTest, EveryClickAreaShowsItsPictureOrAMark) {
    ClickAreaLook look(m_chapterIndex, [this] { PresentNow(); }, Acts());
    ASSERT_TRUE(StartTheChapter());
    ASSERT_TRUE(VisitEveryScene([&](iCartridge& scene, const cSceneDesc& desc) {
        if (std::getenv("TW_CLICK_AREA_SHOTS")) Shot(ClassName(&scene));
        cGUIManager* gui = cGUIManager::InstanceIfExists();
        std::vector<int> above;
        for (int i = 0; i < gui->GetShownCount(); ++i)
            if (gui->GetShownAt(i)->GetId() != desc.menu) above.push_back(gui->GetShownAt(i)->GetId());
        // Hidden-object scenes, and the others unless they take the mouse everywhere, hear it right of
        // the HUD's panel only.
        const bool levels = dynamic_cast<cHiddenObjectScene*>(&scene) != nullptr;
        const GUIRect bounds{kSceneBounds.left, kSceneBounds.top, kSceneBounds.right, kSceneBounds.bottom};
        look.LookAt({desc.menu}, above, ClassName(&scene), levels || !desc.wholeScreenInput ? &bounds : nullptr);
        for (const CloseUpDesc& closeUp : desc.closeUps)
            look.LookAt({closeUp.menu}, {}, ClassName(&scene) + " close-up");
    }));
    if (std::getenv("TW_FIT_CLICK_AREAS")) {
        // How each box follows its picture: every scene again on the set with every picture twice its size.
        twtools::SampleManifest manifest;
        std::string error;
        ASSERT_TRUE(twtools::LoadSampleManifest(sampleplay::kManifest, manifest, error)) << error;
        for (twtools::SampleFile& f : manifest.files)
            if (f.kind == twtools::eSampleKind::Picture) {
                f.width *= 2;
                f.height *= 2;
                for (int& p : f.extras.pad) p *= 2;
                for (int& w : f.extras.window) w *= 2;
                f.extras.marks.clear();
                f.extras.clears.clear();
            }
        ASSERT_TRUE(twtools::WriteSampleDataSet(manifest, WorkFolder().string(), error)) << error;
        // The archives are read again: the game keeps each one's index from when it opened it.
        std::vector<std::wstring> archives;
        for (int i = 0; i < g_pakFileManager.GetCount(); ++i) archives.push_back(g_pakFileManager.GetAt(i)->GetPath());
        g_pakFileManager.Clear();
        for (const std::wstring& path : archives) g_pakFileManager.AddPAK(path.c_str());
        ASSERT_TRUE(VisitEveryScene([&](iCartridge&, const cSceneDesc& desc) {
            std::vector<int> menus = {desc.menu};
            for (const CloseUpDesc& closeUp : desc.closeUps) menus.push_back(closeUp.menu);
            ClickAreaLook::RecordBoxes(menus, look.Doubled());
        }));
    }
    look.Report("chapter " + std::to_string(m_chapterIndex + 1));
}

// The front end's menus and dialogs on a new player's way to the first chapter, the story's, and the
// HUD's in the first scene: panel, pause menu, options, tips, skip dialogs, the end screens.
class MenuClickAreaTest : public playthrough::ChapterPlayThrough {
protected:
    MenuClickAreaTest() : ChapterPlayThrough(CHAPTER1_INDEX, CART_CHAPTER1) {}
    twtest::ActsOnClick Acts() const {
        return [this](const iGUIComponent* c) { return twtest::ActsOnClickIn(ActiveScenes(), c); };
    }
};

TEST_F(MenuClickAreaTest, EveryMenuTheHudAndTheEndScreensShowTheirPictures) {
    ClickAreaLook look(CHAPTER1_INDEX, [this] { PresentNow(); }, Acts());
    const std::vector<int> frontEnd = {MENU_MAIN,        MENU_PROFILES,   MENU_DELETE_PLAYER, MENU_OPTIONS,
                                       MENU_GAME_TYPE,   MENU_CHAPTER_BOOK, MENU_START_OVER,  MENU_NEW_PLAYER,
                                       MENU_QUIT_CONFIRM, MENU_AFTER_ENDING};
    const std::vector<int> hud = {MENU_HUD_PANEL,    MENU_PAUSE,          MENU_HUD_OPTIONS, MENU_STAGE_COMPLETE,
                                  MENU_TIME_OUT,     MENU_SKIP_COST_DIALOG, MENU_SKIP_DIALOG, MENU_TIP_WINDOW,
                                  MENU_SHIPYARD,     MENU_NEXT_CHAPTER_CARD};
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frames(145));
    look.LookAt({MENU_SPLASH}, {}, "splash");
    ASSERT_TRUE(Click(MENU_SPLASH, cSplashCartridge::COMPONENT_HOTSPOT));
    ASSERT_TRUE(WaitForEvent(EV_LOADING_FADED, 1200, 0));
    ASSERT_TRUE(WaitForDialog(MENU_NEW_PLAYER, 300));
    look.LookAt({MENU_NEW_PLAYER}, {}, "main menu");
    ASSERT_TRUE(Click(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX));
    ASSERT_TRUE(Type(L"Ann"));
    ASSERT_TRUE(Key(VK_RETURN));
    ASSERT_TRUE(WaitForDialog(MENU_GAME_TYPE, 300));
    look.LookAt({MENU_GAME_TYPE}, {}, "main menu");
    ASSERT_TRUE(Click(MENU_GAME_TYPE, GAME_TYPE_RELAXED));
    ASSERT_TRUE(WaitGone(MENU_GAME_TYPE, 200));
    ASSERT_TRUE(WaitUntil([&] { return IsMenuShown(MENU_CHAPTER_BOOK); }, 300, "book"));
    ASSERT_TRUE(Frames(60));
    for (int menu : frontEnd) look.LookAt({menu}, {}, "main menu");
    ASSERT_TRUE(Click(MENU_CHAPTER_BOOK, BOOK_PLAY));
    ASSERT_TRUE(WaitUntil([&] { return Pointable(MENU_STORY, STORY_SKIP_BUTTON); }, 600, "story skip"));
    look.LookAt({MENU_STORY}, {}, "story");
    ASSERT_TRUE(SkipTheStory());
    ASSERT_TRUE(WaitForEvent(EV_LEVEL_ENTERED, 1500, 0));
    ASSERT_TRUE(Settle(200));
    for (int menu : hud) look.LookAt({menu}, {}, "HUD");
    look.Report("menus");
}

INSTANTIATE_TEST_SUITE_P(SampleSet, ChapterClickAreaTest, ::testing::Range(0, 6), ChapterName);

}  // namespace
