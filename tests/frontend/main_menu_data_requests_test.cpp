// What the main menu's Load asks for, as the data request record sees it: from a data folder with
// only the main menu's archive (holding its sky), the sky is found in that archive, and the
// archives, pictures and texts that are not there are listed as missing.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/cDataRequestLog.h"
#include "engine/core/cStringTable.h"
#include "frontend/MainMenuFlowTest.h"
#include "support/GameDataFixtures.h"

using namespace mainmenutest;

namespace {

class MainMenuDataRequestsTest : public MainMenuFlowTest {
protected:
    void BeforeMainMenuLoads() override {
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        ASSERT_TRUE(twtest::WritePak(m_dir / "data/pak/mainmenu.pak", {{"sky.png", twtest::SolidPng(8, 4, 0xFF336699)}}));
        g_dataRequestLog.Enable();
    }

    // Whether the list holds that request with that answer.
    static bool Has(const std::vector<sDataRequest>& list, eDataRequest kind, const wchar_t* path, const wchar_t* archive,
                    bool found, const cStringTable* table = nullptr) {
        return std::any_of(list.begin(), list.end(), [&](const sDataRequest& r) {
            return r.kind == kind && r.path == path && r.archive == archive && r.found == found && r.table == table;
        });
    }
};

TEST_F(MainMenuDataRequestsTest, LoadRecordsWhatItFoundAndWhatItMissed) {
    using enum eDataRequest;
    const std::vector<sDataRequest>& records = g_dataRequestLog.GetRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(Has(records, ARCHIVE, L"data/pak/mainmenu.pak", L"", true));
    EXPECT_TRUE(Has(records, PICTURE, L"data/mainmenu/sky.png", L"data/pak/mainmenu.pak", true));

    const std::vector<sDataRequest> missing = g_dataRequestLog.GetMissing();
    EXPECT_FALSE(std::any_of(missing.begin(), missing.end(),
                             [](const sDataRequest& r) { return r.path == L"data/mainmenu/sky.png"; }));
    EXPECT_TRUE(Has(missing, ARCHIVE, L"data/pak/ui.pak", L"", false));
    EXPECT_TRUE(Has(missing, PICTURE, L"data/mainmenu/clouds0.png", L"data/pak/mainmenu.pak", false));
    // Its archive missing, a picture is looked for on the disk.
    EXPECT_TRUE(Has(missing, PICTURE, L"data/common/cf0.png", L"", false));
    EXPECT_TRUE(Has(missing, FILE, L"data/misc/route01", L"", false));
    EXPECT_TRUE(Has(missing, TEXT_KEY, L"playgame", L"", false, &g_uiText));
}

}  // namespace
