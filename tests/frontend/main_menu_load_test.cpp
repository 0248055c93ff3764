// The main menu's Load: the loading screen's progress frames, the archives and what each group reads
// from, the sounds, the items before the profiles, the routes, the help pages, a load without most of
// its data, and the release of the loading screen no sooner than 5 s after the load began.
#include "frontend/MainMenuFlowTest.h"

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cPAKFileManager.h"
#include "engine/core/cRoute.h"
#include "engine/core/cStringTable.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/cLoadingCartridge.h"
#include "game/frontend/inventoryItems.h"
#include "game/hud/HudIds.h"
#include "game/hud/cTipInfo.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/profiles/ProfileIds.h"
#include "platform/d3d_internal_testing.h"
#include "platform/wintime.h"
#include "support/TestSupport.h"
#include "tools/lib/UnitTextWriter.h"

using namespace mainmenutest;
using namespace twtest;
namespace d3dtest = platform::d3dtest;

namespace {

int Presents(const std::vector<d3dtest::RecordedCall>& calls) {
    int n = 0;
    for (const d3dtest::RecordedCall& call : calls) n += call.kind == d3dtest::CallKind::Present;
    return n;
}

// What was current when a progress step arrived.
struct StepSeen {
    int step;
    std::wstring archive;  // "" when none
    bool whole;
    size_t soundCalls;  // sound engine calls so far
};

// The main menu loads with the loading screen registered and active on a headless screen, from a
// data folder that holds only a few of the archives (each with a picture or two), the three route
// files and the help pages' texts; a listener watches the load.
class MainMenuLoadTest : public MainMenuFlowTest {
protected:
    void BeforeMainMenuLoads() override {
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        WriteData();
        loading = std::make_unique<cLoadingCartridge>();
        loading->Register(CART_LOADING);
        g_cartridgeManager.ActivateCartridge(CART_LOADING);
        spy->Clear();
        g_onEvent = [this](int id, void*, int param) { Watch(id, param); };
    }

    void SetUp() override {
        MainMenuFlowTest::SetUp();
        // The frame of the last step was presented before the load ended.
        if (d3dtest::IsRecording()) framesPerStep.push_back(Presents(d3dtest::StopRecording()));
        g_onEvent = nullptr;
    }

    void TearDown() override {
        g_onEvent = nullptr;
        if (loading && g_cartridgeManager.FindCartridge(CART_LOADING)) loading->Unregister();
        loading.reset();
        MainMenuFlowTest::TearDown();
    }

    // The seconds the load takes beyond its own work (the clock moves at progress step 8).
    virtual double ExtraLoadSeconds() const { return 0.0; }

    void Watch(int id, int param) {
        if (id == EV_LOADING_PROGRESS) {
            // The listener runs before the loading screen: what was recorded since the last step
            // is that step's frame.
            if (d3dtest::IsRecording()) framesPerStep.push_back(Presents(d3dtest::StopRecording()));
            const cPAKFile* current = g_pakFileManager.GetCurrentPAK();
            steps.push_back(StepSeen{param, current ? current->GetPath() : L"",
                                     current && current->IsWholeLoaded(), spy->Calls().size()});
            d3dtest::StartRecording();
            if (param == 8 && ExtraLoadSeconds() > 0.0) platform::AdvanceClock(ExtraLoadSeconds());
        }
        if (id == EV_RELOAD_PROFILES) {
            ++reloads;
            for (const InventoryItemRow& row : InventoryItemTable())
                if (!g_inventoryCatalogue.Find(row.id)) missingAtReload.push_back(row.id);
        }
    }

    void WriteData() {
        const std::vector<uint8_t> picture = SolidPng(8, 4, 0xFF336699);
        auto pak = [&](const char* name, std::vector<std::string> files) {
            std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
            for (const std::string& file : files) entries.emplace_back(file, picture);
            ASSERT_TRUE(WritePak(m_dir / "data/pak" / name, entries));
        };
        pak("score.pak", {"unused.png"});
        pak("environments.pak", {"unused.png"});
        pak("sfx.pak", {"unused.png"});
        pak("mainmenu.pak", {"sky.png", "clouds0.png", "profileflag.png"});
        pak("ui.pak", {"tip00.png", "tip50.png"});
        pak("shipyard.pak", {"back0.png"});
        // Each route file's points lie on x = its number, so a route shows which file it read.
        for (int file = 1; file <= 3; ++file) {
            std::wstring text;
            for (int y = 0; y < 4; ++y) text += std::to_wstring(file) + L";" + std::to_wstring(y) + L";\n";
            std::filesystem::create_directories(m_dir / "data/misc");
            ASSERT_TRUE(twtools::WriteUnitTextFile((m_dir / ("data/misc/route0" + std::to_string(file))).string(), text));
        }
        for (int page = 0; page < 6; ++page) {
            g_dialogsText.Add((L"page text " + std::to_wstring(page)).c_str(), (L"help" + std::to_wstring(page)).c_str());
            g_uiText.Add((L"page title " + std::to_wstring(page)).c_str(), (L"tip" + std::to_wstring(page)).c_str());
        }
    }

    std::unique_ptr<cLoadingCartridge> loading;
    std::vector<StepSeen> steps;
    std::vector<int> framesPerStep;
    std::vector<int> missingAtReload;
    int reloads = 0;
};

TEST_F(MainMenuLoadTest, ProgressStepsComeInOrderAndEachPresentsOneFrame) {
    std::vector<int> order;
    for (const StepSeen& seen : steps) order.push_back(seen.step);
    std::vector<int> expected;
    for (int step = 0; step <= 16; ++step) expected.push_back(step);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(framesPerStep, std::vector<int>(17, 1));
    // The bar ends full.
    EXPECT_FLOAT_EQ(Component(MENU_LOADING, cLoadingCartridge::COMPONENT_FILL)->GetSize().x,
                    Component(MENU_LOADING, cLoadingCartridge::COMPONENT_BAR)->GetSize().x);
}

TEST_F(MainMenuLoadTest, ArchivesAreAddedInOrderAndEachGroupReadsFromItsOwn) {
    std::vector<std::wstring> expected = {L"ui", L"mainmenu", L"shipyard", L"score", L"environments",
                                          L"sfx", L"extro", L"credits", L"reede", L"bwart"};
    for (int chapter = 1; chapter <= 5; ++chapter) {
        for (int game = 1; game <= 7; ++game) expected.push_back(L"game" + std::to_wstring(chapter * 10 + game));
        expected.push_back(L"intro" + std::to_wstring(chapter));
        if (chapter == 5) expected.push_back(L"map");
    }
    expected.push_back(L"game61");
    expected.push_back(L"intro6");
    ASSERT_EQ(g_pakFileManager.GetCount(), 53);
    for (int i = 0; i < 53; ++i)
        EXPECT_EQ(g_pakFileManager.GetAt(i)->GetPath(), L"data/pak/" + expected[(size_t)i] + L".pak") << i;

    // The archive current when each step arrives, and whether it was read whole.
    struct Current {
        const wchar_t* archive;
        bool whole;
    };
    const Current score{L"data/pak/score.pak", false}, none{L"", false};
    const Current mainmenu{L"data/pak/mainmenu.pak", true}, ui{L"data/pak/ui.pak", true};
    const Current shipyard{L"data/pak/shipyard.pak", true};
    const Current atStep[17] = {none, score,    score,    score,    none,     none,     mainmenu, mainmenu, mainmenu,
                                none, ui,       ui,       ui,       shipyard, shipyard, shipyard, shipyard};
    ASSERT_EQ(steps.size(), 17u);
    for (const StepSeen& seen : steps) {
        EXPECT_EQ(seen.archive, atStep[seen.step].archive) << "step " << seen.step;
        EXPECT_EQ(seen.whole, atStep[seen.step].whole) << "step " << seen.step;
    }
    EXPECT_EQ(g_pakFileManager.GetCurrentPAK(), nullptr);
}

TEST_F(MainMenuLoadTest, SoundsLoadBetweenTheirStepsTheScoreAsStreams) {
    // The loads made before each of the steps 1 to 5.
    const std::vector<std::vector<int>> before = {
        {300110, 300100}, {300101, 300102}, {300103, 300104}, {300105, 300106}, {300000, 300001, 300002}};
    std::vector<int> sfx;
    for (int id = 500; id <= 523; ++id) sfx.push_back(id);
    const std::vector<cSoundSpy::sRecord>& calls = spy->Calls();
    ASSERT_GE(steps.size(), 6u);
    for (int step = 1; step <= 5; ++step) {
        std::vector<int> ids;
        for (size_t i = steps[(size_t)step - 1].soundCalls; i < steps[(size_t)step].soundCalls; ++i) {
            ASSERT_EQ(calls[i].kind, cSoundEngine::CALL_LOAD);
            ids.push_back(calls[i].id);
            // A load records its stream flag in loop.
            EXPECT_EQ(calls[i].loop, calls[i].id >= 300100) << calls[i].id;
        }
        std::vector<int> wanted = before[(size_t)step - 1];
        if (step == 5) wanted.insert(wanted.end(), sfx.begin(), sfx.end());
        EXPECT_EQ(ids, wanted) << "before step " << step;
    }
    EXPECT_EQ(spy->Count(cSoundEngine::CALL_LOAD), 4 * 2 + 3 + 24);
}

TEST_F(MainMenuLoadTest, EveryItemIsDefinedBeforeTheProfilesReload) {
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(RecordedCountWithParam(EV_RELOAD_PROFILES, -1), 1);
    EXPECT_TRUE(missingAtReload.empty()) << missingAtReload.size() << " items missing, the first " << missingAtReload[0];
}

TEST_F(MainMenuLoadTest, RoutesAlternateTheirFilesWithAGroupForEachPair) {
    struct Case {
        int id;
        float file;
        int group;
    };
    const Case cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 1, 1}, {3, 2, 1}, {4, 1, 2}, {5, 2, 2},
                          {6, 1, 3}, {7, 2, 3}, {8, 1, 4}, {9, 2, 4}, {100, 3, 100}};
    EXPECT_EQ(g_routeLibrary.GetCount(), 11u);
    for (const Case& c : cases) {
        const cRoute* route = g_routeLibrary.GetRoute(c.id);
        ASSERT_EQ(route->GetControlPoints().size(), 4u) << c.id;
        EXPECT_EQ(route->GetControlPoints()[0], (Point2{c.file, 0.0f})) << c.id;
        EXPECT_EQ(route->GetGroup(), c.group) << c.id;
        EXPECT_TRUE(route->HasSegments()) << c.id;
    }
}

TEST_F(MainMenuLoadTest, HelpPagesRunZeroFiveOneTwoThreeFourWithTheirValues) {
    // Forward along the next-page links from entry 0, and back along the previous-page links.
    std::vector<int> forward, backward;
    for (const cTipInfo* page = &g_tipInfos[0]; page; page = page->nextPage) forward.push_back((int)(page - g_tipInfos));
    for (const cTipInfo* page = &g_tipInfos[4]; page; page = page->previousPage) backward.push_back((int)(page - g_tipInfos));
    EXPECT_EQ(forward, (std::vector<int>{0, 5, 1, 2, 3, 4}));
    EXPECT_EQ(backward, (std::vector<int>{4, 3, 2, 1, 5, 0}));

    struct Case {
        int entry, height, x, y;
        const wchar_t* picture1;
        TipPixelOffset offset1;
        const wchar_t* picture2;
        TipPixelOffset offset2;
        float textWidth;
    };
    const Case cases[] = {
        {0, 420, 480, 315, L"data/ui/tip00.png", {0, 200}, L"data/ui/tip01.png", {-2, 70}, 0.5f},
        {5, 396, 480, 312, L"data/ui/tip50.png", {0, 134}, nullptr, {0, 0}, 0.5f},
        {1, 440, 480, 320, L"data/ui/tip10.png", {0, 198}, L"data/ui/tip11.png", {0, 60}, 0.52f},
        {2, 464, 480, 325, L"data/ui/tip20.png", {0, 222}, L"data/ui/tip21.png", {0, 60}, 0.52f},
        {3, 463, 480, 330, L"data/ui/tip30.png", {0, 240}, L"data/ui/tip31.png", {0, 60}, 0.5f},
        {4, 305, 480, 300, L"data/ui/tip40.png", {0, 84}, nullptr, {0, 0}, 0.5f},
    };
    const cTipInfo plain;
    // What the tip window is given for a picture of the menu's: the picture, or the texture of its
    // failed load, which names it when it is drawn white.
    auto given = [&](const wchar_t* path) { return cGivenPictures::FindIn(menu->State().menuPictures, path); };
    for (const Case& c : cases) {
        const cTipInfo& page = g_tipInfos[c.entry];
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(page.height, c.height);
        EXPECT_EQ(page.x, c.x);
        EXPECT_EQ(page.y, c.y);
        EXPECT_EQ(page.picture1, given(c.picture1));
        EXPECT_NE(page.picture1, nullptr);
        EXPECT_EQ(page.picture1Offset.x, c.offset1.x);
        EXPECT_EQ(page.picture1Offset.y, c.offset1.y);
        EXPECT_EQ(page.picture2, c.picture2 ? given(c.picture2) : nullptr);
        EXPECT_EQ(page.picture2Offset.x, c.offset2.x);
        EXPECT_EQ(page.picture2Offset.y, c.offset2.y);
        EXPECT_STREQ(page.text, (L"page text " + std::to_wstring(c.entry)).c_str());
        EXPECT_STREQ(page.title, (L"page title " + std::to_wstring(c.entry)).c_str());
        EXPECT_EQ(page.textSize, (Point2{c.textWidth, 0.6f}));
        EXPECT_EQ(page.ornamentLayout, 2);
        EXPECT_FALSE(page.atCursor);
        EXPECT_TRUE(page.pageButtons);
        EXPECT_EQ(page.soundId, 501);
        // The rest as a plain tip has it.
        EXPECT_EQ(page.backdropAlpha, plain.backdropAlpha);
        EXPECT_EQ(page.closeEvent, plain.closeEvent);
        EXPECT_EQ(page.checkboxEvent, plain.checkboxEvent);
        EXPECT_EQ(page.soundVolume, plain.soundVolume);
    }
    for (int spare = 6; spare < cTipInfo::TABLE_SIZE; ++spare) {
        EXPECT_EQ(g_tipInfos[spare].text, nullptr) << spare;
        EXPECT_EQ(g_tipInfos[spare].nextPage, nullptr) << spare;
    }
}

TEST_F(MainMenuLoadTest, MissingArchivesAndPicturesAreOnlyReportedAndTheLoadGoesOn) {
    const cTextureList& pictures = menu->State().menuPictures;
    // Found in their archive, in the format of their group.
    struct Case {
        const wchar_t* path;
        int format;
    };
    for (const Case& c : {Case{L"data/mainmenu/sky.png", cTexture::FORMAT_R5G6B5},
                          Case{L"data/mainmenu/clouds0.png", cTexture::FORMAT_A8R8G8B8},
                          Case{L"data/ui/tip50.png", cTexture::FORMAT_R5G6B5},
                          Case{L"data/shipyard/back0.png", cTexture::FORMAT_R5G6B5}}) {
        const cTexture* texture = pictures.Find(c.path);
        ASSERT_NE(texture, &g_nullTexture) << platform::WideToUtf8(c.path);
        EXPECT_NE(texture->GetD3DTexture(), nullptr) << platform::WideToUtf8(c.path);
        EXPECT_EQ(texture->GetFormat(), c.format) << platform::WideToUtf8(c.path);
    }
    // The flag has a list of its own.
    EXPECT_EQ(pictures.Find(L"data/mainmenu/profileflag.png"), &g_nullTexture);
    EXPECT_NE(menu->State().flagPictures.Find(L"data/mainmenu/profileflag.png")->GetD3DTexture(), nullptr);
    // Missing from its archive, or its archive missing: listed, without a picture.
    for (const wchar_t* path : {L"data/mainmenu/sunshine.png", L"data/common/cf0.png", L"data/shipyard/wave0.png"})
        EXPECT_EQ(pictures.Find(path)->GetD3DTexture(), nullptr) << platform::WideToUtf8(path);
    EXPECT_EQ(pictures.GetCount(), 239);

    EXPECT_GT(CountErrorReports(LogLines(), "cPAKFile"), 0);
    EXPECT_GT(CountErrorReports(LogLines(), "cTexture"), 0);
    // Everything after the pictures happened.
    EXPECT_NE(gui->GetMenu(MENU_MAIN), nullptr);
    ASSERT_NE(g_cartridgeManager.FindCartridge(CART_UI), nullptr);
    EXPECT_FALSE(g_cartridgeManager.FindCartridge(CART_UI)->IsActive());
    ASSERT_NE(g_cartridgeManager.FindCartridge(CART_SHIPYARD), nullptr);
    EXPECT_FALSE(g_cartridgeManager.FindCartridge(CART_SHIPYARD)->IsActive());
    EXPECT_NE(g_tipInfos[4].previousPage, nullptr);
    EXPECT_TRUE(g_eventQueue.IsDelayedEventPending(EV_MAIN_MENU_LOADED));
}

// ---------------------------------------------------------------------------------------------
// The loading screen stays at least 5 s from the start of the load, however long the load takes.

struct LoadTimeCase {
    const char* name;
    double loadSeconds;
    double releasedAfter;  // seconds from the start of the load
};

void PrintTo(const LoadTimeCase& c, std::ostream* os) { *os << c.name; }

class MainMenuLoadTimeTest : public MainMenuLoadTest, public ::testing::WithParamInterface<LoadTimeCase> {
protected:
    double ExtraLoadSeconds() const override { return GetParam().loadSeconds; }
};

TEST_P(MainMenuLoadTimeTest, TheMenuIsLoadedFiveSecondsAfterTheLoadBeganOrAtOnceAfterALongerLoad) {
    const double load = GetParam().loadSeconds;
    // The test's clock starts when the load ends.
    double released = Count(EV_MAIN_MENU_LOADED) > 0 ? 0.0 : -1.0;
    while (released < 0.0 && m_seconds < 10.0) {
        Frame(0.01);
        if (Count(EV_MAIN_MENU_LOADED) > 0) released = m_seconds;
    }
    ASSERT_GE(released, 0.0);
    EXPECT_NEAR(load + released, GetParam().releasedAfter, 0.015);
    Frames(200);
    EXPECT_EQ(Count(EV_MAIN_MENU_LOADED), 1);
    EXPECT_EQ(RecordedCountWithParam(EV_MAIN_MENU_LOADED, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Loads, MainMenuLoadTimeTest,
                         ::testing::Values(LoadTimeCase{"TwoSeconds", 2.0, 5.0}, LoadTimeCase{"FiveSeconds", 5.0, 5.0},
                                           LoadTimeCase{"SixSeconds", 6.0, 6.0}),
                         CaseName());

}  // namespace
