// Pictures loaded as a batch (a scene's load): read from the archive on the calling thread, decoded
// on worker threads, made textures and put on the device by Finish; unreadable ones named once, by
// Finish on the calling thread.
#include <string>
#include <vector>

#include "GraphicsTest.h"
#include "engine/graphics/cPictureBatch.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "platform/crt.h"

using namespace gfxtest;

namespace {

// Each test runs once per worker count in the INSTANTIATE list: 0 decodes on the loading thread, 2
// uses worker threads.
class GraphicsPictureBatchTest : public GraphicsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        InitGraphics(false);
        // The worker count is global to cPictureBatch, so TearDown puts back the value saved in
        // m_workers.
        cPictureBatch::SetWorkerCount(GetParam());
    }
    void TearDown() override {
        cPictureBatch::SetWorkerCount(m_workers);
        GraphicsTest::TearDown();
    }

    std::vector<std::string> UnreadableLines() const { return UnreadablePictureLines(LogLines()); }

private:
    // Initialised when the fixture is built, before SetUp changes the count, so it holds the count
    // that was in force before the test.
    const int m_workers = cPictureBatch::GetWorkerCount();
};

// Texels that differ everywhere, so a picture mixed up with another or decoded wrongly shows.
std::vector<uint32_t> Pattern(int width, int height, uint32_t seed) {
    std::vector<uint32_t> texels((size_t)width * height);
    // The multiply wraps mod 2^32 and the shift leaves 24 bits for RGB. Alpha is forced to 0xff,
    // so every texel is opaque and neighbours differ.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xff000000u | ((seed + (uint32_t)i * 2654435761u) >> 8);
    return texels;
}

struct Shape {
    const char* name;
    int width, height;
};
// Sizes mix wide, square, tall and tiny shapes, so swapped widths and heights or mixed-up pictures
// fail the size checks.
constexpr Shape kShapes[] = {{"a.png", 64, 32}, {"b.png", 16, 16}, {"c.png", 128, 64}, {"d.png", 8, 256},
                             {"e.png", 32, 32}, {"f.png", 256, 128}};

}  // namespace

TEST_P(GraphicsPictureBatchTest, PicturesAreOnTheDeviceWithTheirTexelsAfterFinish) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (size_t i = 0; i < std::size(kShapes); ++i)
        files.push_back({kShapes[i].name, MakePng(kShapes[i].width, kShapes[i].height,
                                                  Pattern(kShapes[i].width, kShapes[i].height, (uint32_t)i * 977u))});
    ASSERT_NO_FATAL_FAILURE(SelectArchive(files));

    cTextureList list;
    {
        cPictureBatch batch(list);
        for (const Shape& shape : kShapes)
            EXPECT_TRUE(batch.Load(platform::Utf8ToWide(std::string("data/room/") + shape.name).c_str(),
                                   cTexture::FORMAT_A8R8G8B8));
        // A path that differs only in case is accepted, and the list still ends with six textures,
        // so it is not added twice.
        EXPECT_TRUE(batch.Load(L"data/room/A.PNG", cTexture::FORMAT_A8R8G8B8));  // there already
        EXPECT_FALSE(batch.Load(nullptr, cTexture::FORMAT_A8R8G8B8));
        // Finish runs before the batch leaves scope. Only after it are the textures made and on
        // the device.
        batch.Finish();
    }
    EXPECT_EQ(list.GetCount(), (int)std::size(kShapes));
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        const Shape& shape = kShapes[i];
        SCOPED_TRACE(shape.name);
        cTexture* texture = list.Find(platform::Utf8ToWide(std::string("data/room/") + shape.name).c_str());
        ASSERT_NE(texture, &g_nullTexture);
        ASSERT_NE(texture->GetD3DTexture(), nullptr);
        EXPECT_TRUE(platform::d3dtest::TextureUploaded(texture->GetD3DTexture()));
        std::vector<uint32_t> texels;
        int width = 0, height = 0;
        ASSERT_TRUE(platform::d3dtest::ReadTexturePixels(texture->GetD3DTexture(), texels, width, height));
        EXPECT_EQ(width, shape.width);
        EXPECT_EQ(height, shape.height);
        // The seed i * 977 matches the one used to build the file, so the read-back texels must
        // equal the source exactly.
        EXPECT_TRUE(texels == Pattern(shape.width, shape.height, (uint32_t)i * 977u));
    }
    EXPECT_EQ(AllErrors(), 0);
    list.ReleaseAll();
}

// A picture no decoder takes is named once with the decoder's reason, by Finish (the log belongs to
// the loading thread), however many batches load it; a missing one is an error report as for Load.
TEST_P(GraphicsPictureBatchTest, UnreadablePicturesAreNamedOnceByFinish) {
    std::vector<uint8_t> noise(3000);
    uint32_t seed = 4321;
    // The noise comes from a linear congruential generator. The 3000 bytes are not a valid
    // picture.
    for (uint8_t& b : noise) b = (uint8_t)((seed = seed * 1103515245u + 12345u) >> 16);
    std::vector<uint8_t> png = MakeSolidPng(32, 32, 0xff808080u);
    std::vector<uint8_t> damaged = png;
    // The first 40 bytes of the real PNG are kept, so the file starts as a PNG, and everything
    // after is overwritten with noise.
    for (size_t i = 40; i < damaged.size(); ++i) damaged[i] = noise[i % noise.size()];
    ASSERT_NO_FATAL_FAILURE(SelectArchive({{"noise.png", noise}, {"damaged.png", damaged}, {"good.png", png}}));
    // The archive path is part of the message that names an unreadable picture.
    const std::string archive = Path("pictures.pak");

    cTextureList first, second;
    for (cTextureList* list : {&first, &second}) {
        cPictureBatch batch(*list);
        for (const wchar_t* path : {L"data/room/noise.png", L"data/room/good.png", L"data/room/damaged.png"})
            EXPECT_TRUE(batch.Load(path, cTexture::FORMAT_A8R8G8B8));
        if (list == &first) {
            // Before the first Finish nothing is named yet, even with workers already decoding,
            // because only Finish writes the log.
            EXPECT_TRUE(UnreadableLines().empty());
        }
        batch.Finish();
        // Unreadable pictures resolve to the shared g_nullTexture, while the good one gets a real
        // device texture.
        EXPECT_EQ(list->Find(L"data/room/noise.png"), &g_nullTexture);
        EXPECT_EQ(list->Find(L"data/room/damaged.png"), &g_nullTexture);
        EXPECT_NE(list->Find(L"data/room/good.png")->GetD3DTexture(), nullptr);
    }
    const std::vector<std::string> named = UnreadableLines();
    // Both batches loaded both bad pictures, yet only two lines appear in all: each picture is
    // named once.
    ASSERT_EQ(named.size(), 2u) << ::testing::PrintToString(named);
    for (const char* name : {"noise.png", "damaged.png"}) {
        // With the decoder's reason, carried over from the thread that decoded.
        EXPECT_EQ(LinesNaming(named, "Picture unreadable=" + archive + ": data/room/" + name + " ("), 1) << name;
    }
    EXPECT_EQ(AllErrors(), 0);

    {
        cPictureBatch batch(first);
        // Load still returns true for a file missing from the archive. The error is counted once
        // by the time the batch, never finished, is destroyed.
        EXPECT_TRUE(batch.Load(L"data/room/absent.png", cTexture::FORMAT_A8R8G8B8));
    }
    EXPECT_EQ(Errors("cTexture", 59), 1);
    first.ReleaseAll();
    second.ReleaseAll();
}

INSTANTIATE_TEST_SUITE_P(Workers, GraphicsPictureBatchTest, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names each instantiation by worker count, so 0 reads
                             // "OnTheLoadingThread" and 2 reads "2Workers".
                             return info.param == 0 ? std::string("OnTheLoadingThread")
                                                    : std::to_string(info.param) + "Workers";
                         });
