#pragma once
// The game played on the generated sample data set, as a player plays it on a fresh machine: the
// set is made from the checked-in manifests (tools/sampledata), the real program runs on it with every
// data request recorded, and a play-through ends by checking that the game asked for nothing the set
// lacks (the failure lists the manifest lines to add) and logged no error. The first chapter's slot
// holds a stand-in that records its start until the chapter is built.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cDataRequestLog.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cCartridgeManager.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/framework/iCartridge.h"
#include "game/frontend/FrontendIds.h"
#include "game/frontend/MainMenuIds.h"
#include "game/frontend/ShipyardIds.h"
#include "game/frontend/cSplashCartridge.h"
#include "game/frontend/chapterTable.h"
#include "game/hud/HudIds.h"
#include "game/play/cCarriedPicture.h"
#include "game/play/cDescribedScene.h"
#include "game/profiles/cPlayerProfile.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "support/ClickAreas.h"
#include "support/GameDataFixtures.h"
#include "support/SceneryReads.h"
#include "support/ShownPictures.h"
#include "support/TestHome.h"
#include "support/TextBoxes.h"
#include "support/cGameRunner.h"
#include "tools/lib/SampleDataSet.h"
#include "tools/lib/UnitTextWriter.h"

namespace sampleplay {

namespace fs = std::filesystem;

inline const char* const kManifest = TW_FIXTURES "/../../tools/sampledata";
// The click areas the sample set still leaves covered, each with its reason.
inline const char* const kCoveredClickAreas = TW_FIXTURES "/../sampleset/covered_click_areas.txt";

// Stands in for the first chapter until it is built: records that the main menu started it.
class StartedChapter : public iCartridge {
public:
    void Load() override {}
    void Activate() override { ++activations; }
    void Deactivate() override {}
    void Update() override {}
    void OnEvent(int, void*, int) override {}
    static iCartridge* Create() { return new StartedChapter; }
    static inline int activations = 0;
};

class SampleDataPlayTest : public twtest::cGameRunner {
protected:
    // What a player sees now, drawn and presented as it stands, read entry by entry.
    twtest::cDrawnFrame FrameShownNow() {
        PresentNow();
        twtest::cDrawnFrame frame;
        frame.Capture();
        return frame;
    }
    void SetUp() override {
        cGameRunner::SetUp();
        // The scripts look at the frames they save; drawing the others would take most of their time.
        DrawOnlySavedFrames();
        std::string error;
        size_t files = 0;
        uintmax_t bytes = 0;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(twtest::CopySampleDataSet(WorkFolder(), files, bytes, error)) << error;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        printf("sample data set: %zu files, %.1f MB, ready in %.3f s\n", files, bytes / 1e6, seconds);
        m_savedChapters = ChapterTable();
        ChapterTable()[0].create = &StartedChapter::Create;
        StartedChapter::activations = 0;
        g_dataRequestLog.Enable();
        // Every text shown on the way is measured against its box.
        WatchEachPass([this] { m_texts.Look(Where()); });
        // At every click, what the player looks at: nothing drawn over a click area a click reaches.
        // With TW_FIT_CLICK_AREAS (the generated manifest), the holes and marks that mend what is found
        // are written in this test's section of it (run the play-through programs one at a time).
        WatchEachClick([this] { LookAtClickAreas(); });
        m_clickAreas.ActsOn([this](const iGUIComponent* c) { return twtest::ActsOnClickIn(ActiveScenes(), c); });
        m_clickAreas.Carries([this] {
            std::vector<const iGUIComponent*> carried;
            for (iCartridge* scene : ActiveScenes())
                if (auto* described = dynamic_cast<cDescribedScene*>(scene))
                    for (const iSceneEffect* effect : described->Kit().Effects())
                        if (auto* picture = dynamic_cast<const cCarriedPicture*>(effect); picture && picture->IsCarrying())
                            carried.push_back(picture->GetComponent());
            return carried;
        });
        m_clickAreas.CheckHoles(twtest::cSampleHoles::Of(kManifest));
        m_clickAreas.Excuse(kCoveredClickAreas);
        if (std::getenv("TW_FIT_CLICK_AREAS")) {
            m_clickFits.HolesAndMarksOnly();
            m_clickAreas.GatherFits(&m_clickFits, ChapterForMarks());
        }
    }
    void TearDown() override {
        if (m_clickAreas.Looks() > 0) {
            printf("click areas: %d looks, %zu covered, %d of them listed as left so\n", m_clickAreas.Looks(),
                   m_clickAreas.Misfits().size(), m_clickAreas.Excused());
            EXPECT_EQ(m_clickAreas.Report(), "") << "click areas covered where the player clicks; mend the sample set";
            for (const auto& [menu, id] : m_movedAreas)
                EXPECT_TRUE(m_clickAreas.FoundCovered(menu, id)) << "the area moved off its picture, " << menu << "/" << id
                                                                 << ", was not found covered";
        }
        if (const char* file = std::getenv("TW_FIT_CLICK_AREAS"); file && m_clickAreas.Looks() > 0) {
            twtools::SampleManifest manifest;
            std::string error;
            EXPECT_TRUE(twtools::LoadSampleManifest(kManifest, manifest, error)) << error;
            const std::string lines = m_clickFits.ManifestLines(manifest, {}, nullptr);
            twtest::WriteManifestSection(file, "# == play-through " + twtest::CurrentTestName("."), lines);
        }
        cGameRunner::TearDown();
        ChapterTable() = m_savedChapters;
        // The whole run's log, its last lines written at the shut-down, holds no error report that
        // the test did not provoke.
        EXPECT_EQ(UnprovokedErrorReports(twtest::SplitCrLfLines(twtest::ReadWholeFile(UserFile("WENDLOW-log.txt")))), "")
            << "the run logged errors; a missing text or file of the sample set is added to a manifest in "
               "tools/sampledata/, a report the test provokes on purpose is allowed by AllowErrorReport";
    }

    // A report this test provokes on purpose ("--->Error in file: <module>, on line:<line>"): the log
    // may hold it.
    void AllowErrorReport(const std::string& module, int line) {
        m_allowedReports.insert("--->Error in file: " + module + ", on line:" + std::to_string(line));
    }
    // Reports of every line of a module (its name, or the end of its path after a "/") that the test
    // provokes on purpose, as damaged data does wherever it is read.
    void AllowErrorReportsOf(const std::string& module) { m_allowedModules.insert(module); }
    // The error reports of the log lines that no allowance covers, one line each with its count when
    // written once for many; "" when none.
    std::string UnprovokedErrorReports(const std::vector<std::string>& lines) const {
        static const std::string kReport = "--->Error in file: ";
        std::string unprovoked;
        for (const std::string& line : lines) {
            std::string report;
            if (twtest::ReportsOfLine(line, &report) <= 0 || m_allowedReports.count(report)) continue;
            const std::string module = report.substr(kReport.size(), report.rfind(", on line:") - kReport.size());
            const size_t slash = module.rfind('/');
            if (m_allowedModules.count(module) || (slash != std::string::npos && m_allowedModules.count(module.substr(slash + 1))))
                continue;
            unprovoked += line + "\n";
        }
        return unprovoked;
    }

    ::testing::AssertionResult ReachTheMainMenu() {
        // A script that starts the game again and again saves the start-up's screens of its first start.
        const bool shots = !m_startShown;
        m_startShown = true;
        if (auto r = Frames(145); !r) return r;
        if (shots) Shot("splash");
        if (auto r = Click(MENU_SPLASH, cSplashCartridge::COMPONENT_HOTSPOT); !r) return r;
        if (auto r = Frames(100); !r) return r;
        if (shots) Shot("loading");
        return WaitForEvent(EV_LOADING_FADED, 1200, 0);
    }
    // From the start to the stand-in chapter by the book's play button.
    ::testing::AssertionResult PlayFromTheStart() {
        if (auto r = ReachTheMainMenu(); !r) return r << LastEvents();
        if (auto r = Frames(200); !r) return r;
        if (auto r = Click(MENU_CHAPTER_BOOK, BOOK_PLAY); !r) return r << LastEvents();
        return WaitUntil([] { return StartedChapter::activations == 1; }, 300, "chapter started") << LastEvents();
    }
    // From the start to the first-player dialog, the name typed into its field.
    ::testing::AssertionResult TypeTheFirstPlayersName(const std::wstring& name) {
        if (auto r = ReachTheMainMenu(); !r) return r << LastEvents();
        if (auto r = WaitForDialog(MENU_NEW_PLAYER, 300); !r) return r << LastEvents();
        if (auto r = Click(MENU_NEW_PLAYER, NEW_PLAYER_NAME_BOX); !r) return r;
        return Type(name);
    }
    // The typed name entered, the relaxed game chosen, then the main menu's options opened.
    ::testing::AssertionResult EnterTheNameAndOpenTheOptions() {
        if (auto r = Key(VK_RETURN); !r) return r;
        if (auto r = WaitForDialog(MENU_GAME_TYPE, 300); !r) return r << LastEvents();
        if (auto r = Click(MENU_GAME_TYPE, GAME_TYPE_RELAXED); !r) return r;
        if (auto r = WaitUntil([&] { return IsMenuShown(MENU_CHAPTER_BOOK); }, 300, "book"); !r) return r;
        if (auto r = Frames(60); !r) return r;
        if (auto r = Click(MENU_MAIN, MAIN_OPTIONS_BUTTON); !r) return r << LastEvents();
        return WaitForDialog(MENU_OPTIONS, 300);
    }
    ::testing::AssertionResult WaitForDialog(int menuId, int maxFrames) {
        if (auto r = WaitUntil([&] { return IsMenuShown(menuId); }, maxFrames, "menu " + std::to_string(menuId)); !r)
            return r;
        return Frames(40);
    }
    ::testing::AssertionResult WaitGone(int menuId, int maxFrames) {
        return WaitUntil([&] { return !IsMenuShown(menuId); }, maxFrames, "menu " + std::to_string(menuId) + " closed");
    }
    void Shot(const std::string& name) { EXPECT_FALSE(SaveScreen(name).empty()) << name; }

    // What the game asked of the data folder and did not find, as manifest lines to add; the
    // player's own files (profiles, settings) are not the set's.
    std::string MissingFromTheSet() const {
        std::vector<twtools::SampleRequest> requests;
        for (const sDataRequest& r : g_dataRequestLog.GetMissing()) {
            const std::string path = platform::WideToUtf8(r.path);
            const std::string table = platform::WideToUtf8(r.tableFile);
            if (r.kind == eDataRequest::TEXT_KEY ? !table.empty() && !table.starts_with("data/") : !path.starts_with("data/"))
                continue;
            requests.push_back({DataRequestKindName(r.kind), platform::WideToUtf8(r.archive), path,
                                table});
        }
        return twtools::SuggestSampleManifestLines(requests);
    }
    // Where the run is, for the text report.
    virtual std::string Where() const { return "menus"; }
    // The chapter whose scene names the marks of exits give.
    virtual int ChapterForMarks() const { return 0; }
    // The scenes that run now, whose hidden objects take a click while they are to be found.
    virtual std::vector<iCartridge*> ActiveScenes() const { return {}; }
    // The click areas a click reaches now, against the frame a player sees now.
    void LookAtClickAreas() {
        // The click that ends the focus pause reaches no click area: the game keeps it for itself.
        if (g_appPaused) return;
        PresentNow();
        m_clickAreas.Look(Where());
    }
    // What of the menu's components given a player cannot make out on the frame as presented now
    // (SceneryReads.h) inside `area` (no width: the screen), one line each; "" when all read: `ids`
    // things on the scene, `behind` those drawn behind the things (ripples, light that shows what it
    // falls on), `ground` the tiles the scene stands on.
    std::string UnreadableIn(int menuId, const std::vector<int>& ids, const std::vector<int>& behind = {},
                             const std::vector<int>& ground = {}, twtest::PixelBox area = {}) {
        PresentNow();
        twtest::cDrawnFrame frame;
        frame.Capture();
        const std::vector<twtest::ShownPicture> shown = twtest::ReadShownPictures(frame);
        if (area.width <= 0) {
            const twtools::SamplePixels screen = ScreenPixels();
            area = twtest::PixelBox{0, 0, screen.width, screen.height};
        }
        std::string found;
        for (const auto& [list, lies] : {std::pair{&ids, twtest::Lies::kOnTop}, std::pair{&behind, twtest::Lies::kBehind},
                                         std::pair{&ground, twtest::Lies::kGround}})
            for (int id : *list) {
                const iGUIComponent* c = Find(menuId, id);
                if (!c) {
                    found += std::to_string(id) + ": missing\n";
                    continue;
                }
                found += twtest::Unreadable(frame, shown, area, c, lies);
            }
        return found;
    }
    // A test moves the area's clicks off its picture on purpose: the check must find it covered
    // there, and the run does not fail for it.
    void MovedOffItsPicture(int menu, int id) {
        m_clickAreas.Excuse(menu, id);
        m_movedAreas.emplace_back(menu, id);
    }
    // Every text shown so far stood inside its box and on the screen, and left free what it must.
    void ExpectEveryTextInItsBox() const {
        for (const auto& [where, count] : m_texts.CountsByWhere())
            printf("texts out of their boxes or over what they must leave free in %s: %d\n", where.c_str(), count);
        EXPECT_EQ(m_texts.Report(), "") << "sample texts out of their boxes or over a click area, a task line or under "
                                            "a picture; shorten or move them in tools/sampledata/";
    }
    // A test that writes texts out of their boxes on purpose checks what was shown before, then lets
    // the run's own check start afresh.
    void ForgetTheTextsShown() { m_texts = twtest::cTextBoxWatch{}; }
    // The run on the set: nothing missing, every text in its box (the log is read at the test's end).
    void ExpectACompleteSetAndACleanLog() {
        ExpectEveryTextInItsBox();
        const std::string missing = MissingFromTheSet();
        EXPECT_EQ(missing, "") << "the sample set lacks what the game asked for; add to a manifest in tools/sampledata/:\n"
                               << missing;
    }

    // Before Start: the set's text archive made again without the key, as a data set that lacks it.
    ::testing::AssertionResult DropTextKey(const std::string& key) {
        return WriteArchiveAgain([&](twtools::SampleManifest& manifest) {
            std::string archive;
            for (twtools::SampleFile& file : manifest.files) {
                const size_t before = file.keys.size();
                std::erase_if(file.keys, [&](const twtools::SampleKey& k) { return k.key == key; });
                if (file.keys.size() != before) archive = file.archive;
            }
            return archive;
        }) << " (no table of the set holds " << key << ")";
    }
    // Before Start: one archive of the set made again from the manifests as `edit` changes them; the
    // edit gives the archive it changed, "" when it found nothing to change.
    ::testing::AssertionResult WriteArchiveAgain(const std::function<std::string(twtools::SampleManifest&)>& edit) {
        twtools::SampleManifest manifest;
        std::string error;
        if (!twtools::LoadSampleManifest(kManifest, manifest, error)) return ::testing::AssertionFailure() << error;
        const std::string archive = edit(manifest);
        if (archive.empty()) return ::testing::AssertionFailure() << "nothing of the set changed";
        twtools::SampleManifest part;
        for (const twtools::SampleFile& file : manifest.files)
            if (file.archive == archive) part.files.push_back(file);
        for (const twtools::SampleArchive& a : manifest.archives)
            if (a.path == archive) part.archives.push_back(a);
        if (!twtools::WriteSampleDataSet(part, WorkFolder().string(), error))
            return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }

    // A player of an earlier run, the last player of the settings; `finished` completes every game.
    void WriteReturningPlayer(bool finished) {
        fs::create_directories(UserFolder());
        const std::wstring folder = platform::Utf8ToWide(UserFolder().string()) + L"/";
        cPlayerProfileDB db;
        db.SetFolder(folder.c_str());
        cPlayerProfile* bob = db.CreateProfile(L"Bob");
        ASSERT_NE(bob, nullptr);
        bob->SetRelaxed();
        if (finished) {
            for (int c = 0; c < CHAPTER_COUNT; ++c)
                for (int g = 0; g < cPlayerProfile::GAME_SLOTS; ++g) bob->SetGameCompleted(c, g);
            bob->chapterProgress = CHAPTER_COUNT;
        }
        ASSERT_TRUE(bob->Save(folder.c_str()));
        ASSERT_TRUE(twtools::WriteUnitTextFile(UserFile("settings.ini").string(), L"lastprofile=Bob\n"));
    }

    std::array<ChapterEntry, CHAPTER_COUNT> m_savedChapters{};
    twtest::cTextBoxWatch m_texts;
    twtest::cClickAreaWatch m_clickAreas;
    std::vector<std::pair<int, int>> m_movedAreas;  // menu, id
    twtest::cClickAreaFits m_clickFits;
    std::set<std::string> m_allowedReports;
    std::set<std::string> m_allowedModules;
    bool m_startShown = false;  // the start-up's screens are saved
};

}  // namespace sampleplay
