// Textures and texture lists: loading from the disk and from the current archive, look-up rules,
// the placeholder, reloads, release, memory use, power-of-two sizes and the 16-bit format.
#include <memory>

#include "GraphicsTest.h"
#include "engine/core/screenCoords.h"
#include "engine/graphics/cTexelLock.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "platform/crt.h"
#include "tools/lib/SamplePicture.h"

using namespace gfxtest;

namespace {

class GraphicsTextureTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        InitGraphics(false);
    }

    // A picture on the disk under the test's folder; returns its full wide path.
    std::wstring Picture(const std::string& relative, int width, int height, uint32_t argb = 0xFF336699) {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        WriteFile(relative, MakeSolidPng(width, height, argb));
        return WPath(relative);
    }
};

TEST_F(GraphicsTextureTest, FindIgnoresLetterCaseAndFallsBackToThePlaceholder) {
    std::wstring path = Picture("data/shipyard/palm1.png", 16, 16);
    cTextureList list;
    ASSERT_TRUE(list.Load(path.c_str(), cTexture::FORMAT_A8R8G8B8));
    cTexture* texture = FindTexture(path.c_str());
    ASSERT_NE(texture, &g_nullTexture);
    EXPECT_NE(texture->GetD3DTexture(), nullptr);
    EXPECT_STREQ(texture->GetPath(), path.c_str());

    std::wstring upper = WPath("DATA/Shipyard/Palm1.PNG");
    EXPECT_EQ(FindTexture(upper.c_str()), texture);
    EXPECT_EQ(list.Find(upper.c_str()), texture);

    EXPECT_EQ(FindTexture(nullptr), &g_nullTexture);
    EXPECT_EQ(FindTexture(L""), &g_nullTexture);
    EXPECT_EQ(FindTexture(L"data/shipyard/other.png"), &g_nullTexture);
    cTextureList empty;
    EXPECT_EQ(empty.Find(path.c_str()), &g_nullTexture);
    EXPECT_EQ(empty.Find(nullptr), &g_nullTexture);
    EXPECT_EQ(g_nullTexture.GetD3DTexture(), nullptr);
    EXPECT_EQ(g_nullTexture.GetPath(), nullptr);
}

TEST_F(GraphicsTextureTest, LoadRules) {
    std::wstring path = Picture("a.png", 8, 8);
    cTextureList list;
    EXPECT_FALSE(list.Load(nullptr, 21));
    EXPECT_TRUE(list.Load(path.c_str(), 21));
    EXPECT_TRUE(list.Load(path.c_str(), 21));  // already there: nothing new
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(resourceManager::Instance()->GetResourceCount(), 1);

    // A second list may hold the same path; the first registered list answers FindTexture.
    cTextureList second;
    EXPECT_TRUE(second.Load(path.c_str(), 21));
    EXPECT_NE(second.Find(path.c_str()), list.Find(path.c_str()));
    EXPECT_EQ(FindTexture(path.c_str()), list.Find(path.c_str()));
}

// A damaged file on the disk is named in the log with the decoder's reason, no error report; a
// missing one is the data set's gap and is not named.
TEST_F(GraphicsTextureTest, UnreadableFileLeavesAnEmptyPathlessTexture) {
    WriteFile("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5});
    cTextureList list;
    EXPECT_TRUE(list.Load(WPath("broken.png").c_str(), 21));
    EXPECT_TRUE(list.Load(WPath("missing.png").c_str(), 21));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Find(WPath("broken.png").c_str()), &g_nullTexture);
    EXPECT_EQ(AllErrors(), 0);
    EXPECT_EQ(list.MemoryUse(), 0);
    const std::vector<std::string> named = UnreadablePictureLines(LogLines());
    ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(LogLines());
    EXPECT_EQ(named[0].rfind("Picture unreadable=" + Path("broken.png") + " (", 0), 0u) << named[0];
}

// Pictures in an archive whose bytes no decoder takes: each is named once in the log, with its
// archive and the decoder's reason, however often it is loaded; a sound picture beside them is not.
TEST_F(GraphicsTextureTest, DamagedPicturesInAnArchiveAreNamedOnceWithTheReason) {
    std::vector<uint8_t> noise(3000);
    uint32_t seed = 12345;
    for (uint8_t& b : noise) b = (uint8_t)((seed = seed * 1103515245u + 12345u) >> 16);
    const twtools::SamplePixels pixels = twtools::MakeSamplePicture("room.png", 64, 48, twtools::ePictureStyle::Background);
    // A real file's signature and header, then noise where its picture data was.
    auto damaged = [&](std::vector<uint8_t> bytes, size_t keep) {
        for (size_t i = keep; i < bytes.size(); ++i) bytes[i] = noise[i % noise.size()];
        return bytes;
    };
    const std::vector<uint8_t> png = twtools::EncodePng(pixels), jpg = twtools::EncodeJpg(pixels);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpg.empty());
    const char* const broken[] = {"noise.png", "damaged.png", "noise.jpg", "damaged.jpg"};
    SelectArchive({{"noise.png", noise}, {"damaged.png", damaged(png, 33)}, {"noise.jpg", noise},
                   {"damaged.jpg", damaged(jpg, 20)}, {"room.png", png}});
    const std::string archive = Path("pictures.pak");

    // Two lists load every picture, and one texture loads one of them twice more.
    cTextureList first, second;
    for (cTextureList* list : {&first, &second}) {
        for (const char* name : broken)
            EXPECT_TRUE(list->Load(platform::Utf8ToWide(std::string("data/room/") + name).c_str(), 21));
        EXPECT_TRUE(list->Load(L"data/room/room.png", 21));
    }
    cTexture* again = resourceManager::Instance()->CreateTexture();
    for (int i = 0; i < 2; ++i) {
        again->Load(L"data/room/noise.jpg", 21, false);
        EXPECT_EQ(again->GetD3DTexture(), nullptr);
    }
    EXPECT_NE(first.Find(L"data/room/room.png")->GetD3DTexture(), nullptr);

    const std::vector<std::string> named = UnreadablePictureLines(LogLines());
    EXPECT_EQ(named.size(), std::size(broken)) << ::testing::PrintToString(named);
    for (const char* name : broken) {
        EXPECT_EQ(LinesNaming(named, "Picture unreadable=" + archive + ": data/room/" + name + " ("), 1)
            << name << " in " << ::testing::PrintToString(named);
    }
    EXPECT_EQ(AllErrors(), 0);
}

// Pictures in an archive that are cut short or empty: a cut one is drawn as far as the decoder gets
// and named as damaged, an empty one is reported missing (cTexture, 59) and named as unreadable; each
// is named once however often it is loaded, the whole pictures beside them are not named.
TEST_F(GraphicsTextureTest, PicturesCutShortOrEmptyInAnArchiveAreNamedOnce) {
    const twtools::SamplePixels pixels = twtools::MakeSamplePicture("room.png", 64, 48, twtools::ePictureStyle::Background);
    const std::vector<uint8_t> png = twtools::EncodePng(pixels), jpg = twtools::EncodeJpg(pixels);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpg.empty());
    // A third of the JPG lost; the PNG without its end chunk, the one loss its decoder takes.
    const std::vector<uint8_t> cutJpg(jpg.begin(), jpg.begin() + (std::ptrdiff_t)jpg.size() * 2 / 3);
    const std::vector<uint8_t> cutPng(png.begin(), png.end() - 12);
    SelectArchive({{"cut.jpg", cutJpg}, {"cut.png", cutPng}, {"empty.png", {}}, {"room.jpg", jpg}, {"room.png", png}});
    const std::string archive = Path("pictures.pak");

    cTextureList first, second;
    for (cTextureList* list : {&first, &second})
        for (const wchar_t* path : {L"data/room/cut.jpg", L"data/room/cut.png", L"data/room/empty.png",
                                    L"data/room/room.jpg", L"data/room/room.png"})
            EXPECT_TRUE(list->Load(path, 21));
    EXPECT_NE(first.Find(L"data/room/cut.jpg")->GetD3DTexture(), nullptr);
    EXPECT_NE(first.Find(L"data/room/cut.png")->GetD3DTexture(), nullptr);
    EXPECT_EQ(first.Find(L"data/room/empty.png"), &g_nullTexture);
    EXPECT_EQ(Errors("cTexture", 59), 2);

    std::vector<std::string> named;
    for (const std::string& line : LogLines())
        if (line.rfind("Picture ", 0) == 0) named.push_back(line);
    EXPECT_EQ(named.size(), 3u) << ::testing::PrintToString(named);
    for (const char* cut : {"cut.jpg", "cut.png"})
        EXPECT_EQ(LinesNaming(named, "Picture damaged=" + archive + ": data/room/" + cut + " (cut short"), 1)
            << ::testing::PrintToString(named);
    EXPECT_EQ(LinesNaming(named, "Picture unreadable=" + archive + ": data/room/empty.png ("), 1)
        << ::testing::PrintToString(named);
}

TEST_F(GraphicsTextureTest, ArchiveLookupUsesTheFileNameOnly) {
    SelectArchive({{"palm1.png", MakeSolidPng(32, 16, 0xFF00FF00)}});
    // A file on the disk at the asked path must not be used while an archive is current.
    std::wstring diskOnly = Picture("data/shipyard/tree.png", 8, 8);

    cTextureList list;
    std::wstring inArchive = L"data/shipyard/palm1.png";
    EXPECT_TRUE(list.Load(inArchive.c_str(), 21));
    cTexture* palm = list.Find(L"DATA/SHIPYARD/PALM1.PNG");
    ASSERT_NE(palm, &g_nullTexture);
    EXPECT_EQ(palm->GetPixelSize(), D3DXVECTOR2(32, 16));
    EXPECT_EQ(AllErrors(), 0);

    // Missing from the archive: reported each time, and each time another empty texture.
    EXPECT_TRUE(list.Load(diskOnly.c_str(), 21));
    EXPECT_TRUE(list.Load(diskOnly.c_str(), 21));
    EXPECT_EQ(Errors("cTexture", 59), 2);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(FindTexture(diskOnly.c_str()), &g_nullTexture);

    // Without an archive the disk answers.
    g_pakFileManager.SelectPAK(nullptr);
    EXPECT_TRUE(list.Load(diskOnly.c_str(), 21));
    EXPECT_NE(FindTexture(diskOnly.c_str()), &g_nullTexture);
}

TEST_F(GraphicsTextureTest, PowerOfTwoSizesAndWorldSize) {
    cTextureList list;
    std::wstring odd = Picture("odd.png", 3, 5);
    std::wstring wide = Picture("wide.png", 300, 129);
    list.Load(odd.c_str(), 21);
    list.Load(wide.c_str(), 21);
    cTexture* t = list.Find(odd.c_str());
    EXPECT_EQ(t->GetLevelDesc(0).Width, 4u);
    EXPECT_EQ(t->GetLevelDesc(0).Height, 8u);
    D3DXVECTOR2 out;
    EXPECT_EQ(t->GetPixelSize(&out), D3DXVECTOR2(4, 8));
    EXPECT_EQ(out, D3DXVECTOR2(4, 8));
    EXPECT_EQ(list.Find(wide.c_str())->GetPixelSize(), D3DXVECTOR2(512, 256));

    // One texel per pixel: 400 pixels are half the screen's world width.
    D3DXVECTOR2 screen = GetScreenWorldSize();
    D3DXVECTOR2 size;
    D3DXVECTOR2 returned = list.Find(wide.c_str())->GetSize(&size);
    EXPECT_EQ(returned, size);
    EXPECT_NEAR(size.x, 512.0f / 800.0f * screen.x, 1e-5f);
    EXPECT_NEAR(size.y, 256.0f / 600.0f * screen.y, 1e-5f);
    EXPECT_EQ(g_nullTexture.GetSize(), D3DXVECTOR2(0.1f, 0.1f));
}

TEST_F(GraphicsTextureTest, MemoryUseCountsTwoBytesFor16Bit) {
    cTextureList list;
    EXPECT_EQ(list.MemoryUse(), 0);
    list.Load(Picture("a.png", 256, 256).c_str(), cTexture::FORMAT_A8R8G8B8);
    list.Load(Picture("b.png", 256, 256).c_str(), cTexture::FORMAT_R5G6B5);
    EXPECT_EQ(list.MemoryUse(), 393216);
    EXPECT_EQ(list.Find(WPath("b.png").c_str())->GetFormat(), 23);
}

TEST_F(GraphicsTextureTest, SixteenBitFormatDropsAlpha) {
    cTextureList list;
    std::wstring path = Picture("glass.png", 4, 4, 0x40FF0000);
    std::wstring copy = Picture("glass2.png", 4, 4, 0x40FF0000);
    list.Load(path.c_str(), cTexture::FORMAT_R5G6B5);
    list.Load(copy.c_str(), cTexture::FORMAT_A8R8G8B8);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::d3dtest::ReadTexturePixels(list.Find(path.c_str())->GetD3DTexture(), pixels, w, h));
    EXPECT_EQ(Alpha(pixels[5]), 255);
    EXPECT_GT(Red(pixels[5]), 240);
    ASSERT_TRUE(platform::d3dtest::ReadTexturePixels(list.Find(copy.c_str())->GetD3DTexture(), pixels, w, h));
    EXPECT_NEAR(Alpha(pixels[5]), 0x40, 1);
}

TEST_F(GraphicsTextureTest, ReloadRules) {
    std::wstring path = Picture("picture.png", 8, 8);
    std::wstring other = Picture("other.png", 64, 32);
    cTextureList list;
    EXPECT_FALSE(list.Reload(path.c_str(), other.c_str(), 21));  // not loaded
    list.Load(path.c_str(), 21);
    cTexture* texture = list.Find(path.c_str());
    EXPECT_TRUE(list.Reload(path.c_str(), other.c_str(), 21));
    EXPECT_EQ(list.Find(path.c_str()), texture);  // still known under its path
    EXPECT_STREQ(texture->GetPath(), path.c_str());
    EXPECT_EQ(texture->GetPixelSize(), D3DXVECTOR2(64, 32));
    EXPECT_EQ(list.Find(other.c_str()), &g_nullTexture);

    // A reload that fails keeps the path but holds no picture: the next reload refuses.
    EXPECT_TRUE(list.Reload(path.c_str(), WPath("nothing.png").c_str(), 21));
    EXPECT_EQ(texture->GetD3DTexture(), nullptr);
    EXPECT_EQ(list.Find(path.c_str()), texture);
    EXPECT_FALSE(list.Reload(path.c_str(), other.c_str(), 21));
}

TEST_F(GraphicsTextureTest, ReleaseAllDestroysTheListsTextures) {
    std::wstring a = Picture("a.png", 8, 8);
    std::wstring b = Picture("b.png", 8, 8);
    cTextureList list;
    cTextureList keeper;
    list.Load(a.c_str(), 21);
    list.Load(b.c_str(), 21);
    keeper.Load(b.c_str(), 21);
    EXPECT_EQ(resourceManager::Instance()->GetResourceCount(), 3);
    list.ReleaseAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(resourceManager::Instance()->GetResourceCount(), 1);
    EXPECT_EQ(FindTexture(a.c_str()), &g_nullTexture);
    EXPECT_EQ(FindTexture(b.c_str()), keeper.Find(b.c_str()));
}

TEST_F(GraphicsTextureTest, ListsLeaveTheRegistryWithTheirOwners) {
    std::wstring a = Picture("a.png", 8, 8);
    size_t before = g_textureLists.Size();
    cTexture* texture = nullptr;
    {
        cTextureList scoped;
        scoped.Load(a.c_str(), 21);
        texture = FindTexture(a.c_str());
        EXPECT_EQ(g_textureLists.Size(), before + 1);
    }
    EXPECT_EQ(g_textureLists.Size(), before);
    EXPECT_EQ(FindTexture(a.c_str()), &g_nullTexture);
    // The texture itself stays with the resource manager.
    EXPECT_TRUE(resourceManager::Instance()->Owns(texture));
}

// At shut-down the resource manager goes before the cartridges and their lists: the lists must not
// touch the dead textures, nor bring back an empty manager.
TEST_F(GraphicsTextureTest, ListsOutlivingTheResourceManager) {
    std::wstring a = Picture("a.png", 8, 8);
    auto list = std::make_unique<cTextureList>();
    list->Load(a.c_str(), 21);
    resourceManager::Instance()->ReleaseAll();
    resourceManager::DestroyInstance();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(FindTexture(a.c_str()), &g_nullTexture);
    EXPECT_EQ(list->MemoryUse(), 0);
    list->ReleaseAll();
    EXPECT_FALSE(resourceManager::HasInstance());
    list.reset();
    EXPECT_FALSE(resourceManager::HasInstance());
}

// Scenes edit a picture's alpha through LockRect; the edit stays, also across a device reset.
TEST_F(GraphicsTextureTest, LockedEditsSurviveAReset) {
    cTextureList list;
    std::wstring path = Picture("mask.png", 4, 4, 0xFFFFFFFF);
    list.Load(path.c_str(), cTexture::FORMAT_A8R8G8B8);
    IDirect3DTexture9* texture = list.Find(path.c_str())->GetD3DTexture();
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    uint8_t* row = static_cast<uint8_t*>(locked.pBits) + locked.Pitch;
    row[4 * 2 + 3] = 0;  // alpha of texel (2, 1)
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

    platform::d3dtest::InjectDeviceLoss(Device());
    for (int i = 0; i < 10 && resourceManager::Instance()->TestCooperativeLevel() == D3DERR_DEVICELOST; ++i) {
    }
    ASSERT_EQ(Graphics()->ResetDevice(), D3D_OK);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::d3dtest::ReadTexturePixels(texture, pixels, w, h));
    EXPECT_EQ(Alpha(pixels[1 * 4 + 2]), 0);
    EXPECT_EQ(Alpha(pixels[1 * 4 + 1]), 255);
}

TEST_F(GraphicsTextureTest, TexelLockEditsInPlaceAndCommitsOnce) {
    cTextureList list;
    std::wstring path = Picture("drawing.png", 8, 4, 0xFF102030);
    list.Load(path.c_str(), cTexture::FORMAT_A8R8G8B8);
    cTexture* texture = list.Find(path.c_str());
    {
        cTexelLock lock(*texture);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_EQ(lock.Width(), 8);
        EXPECT_EQ(lock.Height(), 4);
        EXPECT_EQ(lock.Texel(1, 0)[cTexelLock::BLUE], 0x30);
        EXPECT_EQ(lock.Texel(1, 0)[cTexelLock::RED], 0x10);
        lock.Texel(5, 3)[cTexelLock::ALPHA] = 7;
        // A second lock while the first holds is refused, and leaves the first one working.
        cTexelLock second(*texture);
        EXPECT_FALSE(second.IsLocked());
        EXPECT_TRUE(second.Unlock());
    }  // the scope's end commits
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::d3dtest::ReadTexturePixels(texture->GetD3DTexture(), pixels, w, h));
    EXPECT_EQ(Alpha(pixels[3 * 8 + 5]), 7);
    EXPECT_EQ(Alpha(pixels[3 * 8 + 4]), 255);

    cTexelLock again(*texture);
    ASSERT_TRUE(again.IsLocked());
    EXPECT_TRUE(again.Unlock());
    EXPECT_FALSE(again.IsLocked());
    EXPECT_TRUE(again.Unlock());
}

TEST_F(GraphicsTextureTest, TexelLockRefusesWhatItCannotEdit) {
    cTextureList list;
    std::wstring path = Picture("opaque.png", 4, 4);
    list.Load(path.c_str(), cTexture::FORMAT_R5G6B5);
    cTexelLock sixteenBit(*list.Find(path.c_str()));
    EXPECT_FALSE(sixteenBit.IsLocked());
    cTexture empty;
    cTexelLock none(empty);
    EXPECT_FALSE(none.IsLocked());
}

}  // namespace
