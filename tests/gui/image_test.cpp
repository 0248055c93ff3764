// Images, frame and sheet animations and hotspots: the draw entry, the alpha cut-off, frame timing,
// strip coordinates and saved state.
#include "GuiTest.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cSheetAnimation.h"

using namespace guitest;

namespace {

// Fixture that adds a one-pass draw capture and four textures that the animation tests tell apart
// only by address.
class ImageTest : public GuiTest {
protected:
    // The entries the shown menus submit in one render pass.
    std::vector<const SpriteDrawEntry*> Submitted() {
        // The engine is cleared before the pass so the result holds only entries from this render,
        // and it is cleared again afterwards so no entries carry over into the next capture.
        cSpriteRenderEngine* engine = gui->GetSpriteRenderEngine();
        engine->Clear();
        gui->RenderMenus();
        std::vector<const SpriteDrawEntry*> entries;
        for (int i = 0; i < engine->GetCount(); ++i) entries.push_back(engine->GetEntry(i));
        engine->Clear();
        return entries;
    }
    // Frame textures that are compared by pointer; their contents are never read.
    cTexture frames[4];
};

// Alpha 0.001 draws nothing while 0.0011 draws one entry, so the cut-off excludes 0.001 itself. A
// pushed alpha factor of 0 hides an image whose own alpha is 1, and so does SetVisible(false).
TEST_F(ImageTest, AlphaCutOffIsAtOneThousandth) {
    Menu(900);
    gui->ShowMenu(900, false, false);
    cImage* image = gui->AddImage(900);
    // A null texture is accepted here; a later test shows it reads back as g_nullTexture.
    image->Init(2, 1, nullptr, {0, 0}, {0.1f, 0.1f});
    image->SetAlpha(0.001f);
    EXPECT_TRUE(Submitted().empty());
    image->SetAlpha(0.0011f);
    EXPECT_EQ(Submitted().size(), 1u);
    image->SetAlpha(1.0f);
    image->PushAlphaFactor(0.0f);
    EXPECT_TRUE(Submitted().empty());
    // The factors are cleared first so that the last check depends on visibility alone.
    image->ClearAlphaFactors();
    image->SetVisible(false);
    EXPECT_TRUE(Submitted().empty());
}

TEST_F(ImageTest, EntryCarriesBoxOffsetCornersColourAndRotation) {
    Menu(901);
    gui->ShowMenu(901, false, false);
    cImage* image = gui->AddImage(901);
    image->Init(7, 1, &g_nullTexture, {0.1f, 0.2f}, {0.3f, 0.4f});
    image->SetOffset({0.5f, -0.5f});
    image->SetColor(1.0f, 0.0f, 0.5f);
    image->SetAlpha(0.5f);
    image->SetCornerUV(0, {0.25f, 0.75f});
    auto entries = Submitted();
    ASSERT_EQ(entries.size(), 1u);
    const SpriteDrawEntry& e = *entries[0];
    EXPECT_EQ(e.layer, 7);
    EXPECT_FLOAT_EQ(e.left, 0.6f);
    EXPECT_FLOAT_EQ(e.top, -0.3f);
    EXPECT_FLOAT_EQ(e.right, 0.9f);
    EXPECT_FLOAT_EQ(e.bottom, -0.7f);
    EXPECT_EQ(e.uv0, D3DXVECTOR2(0.25f, 0.75f));
    // Corner 3 was never set, so it keeps its default (1, 0).
    EXPECT_EQ(e.uv3, D3DXVECTOR2(1.0f, 0.0f));
    EXPECT_EQ(e.colour, 0x7FFF007Fu);
    EXPECT_EQ(e.rotation, nullptr);
    // A texture without a picture draws the plain colour.
    EXPECT_EQ(e.texture, &g_nullTexture);
    EXPECT_EQ(e.colourOp, static_cast<int>(D3DTOP_SELECTARG2));
    EXPECT_EQ(e.colourArg2, static_cast<int>(D3DTA_DIFFUSE));
    // Rotating around a point fills both rotation and pivot, while a plain SetRotation leaves the
    // pivot null.
    image->SetRotationAround(1.0f, {0.0f, 0.0f});
    entries = Submitted();
    EXPECT_NE(entries[0]->rotation, nullptr);
    EXPECT_NE(entries[0]->pivot, nullptr);
    image->SetRotation(1.0f);
    entries = Submitted();
    EXPECT_NE(entries[0]->rotation, nullptr);
    EXPECT_EQ(entries[0]->pivot, nullptr);
}

// A free-standing image outside any menu; its draw entry is read directly without a render pass.
TEST_F(ImageTest, RenderStatesAndFilterGoIntoTheEntryAndAreSaved) {
    cImage image;
    image.Init(1, 1, nullptr, {0, 0}, {0.1f, 0.1f});
    image.SetRenderStates(1, 5, 2, 4, 2, 0);
    image.SetFilter(1);
    EXPECT_EQ(image.GetDrawEntry().addressMode, 1);
    EXPECT_EQ(image.GetDrawEntry().destBlend, 2);
    EXPECT_EQ(image.GetDrawEntry().filter, 1);
    // The snapshot holds filter 1 and the null texture, so RestoreState undoes the later
    // SetFilter(2) and SetTexture.
    image.SaveState();
    image.SetFilter(2);
    image.SetTexture(&frames[0]);
    image.RestoreState();
    EXPECT_EQ(image.GetDrawEntry().filter, 1);
    EXPECT_EQ(image.GetTexture(), &g_nullTexture);
}

// One timing row: seconds since Restart and the index into frames expected at that time.
struct FrameCase {
    double at;
    int frame;
};

// Four frames of count 1 over 2 s give 0.5 s each. For example, 0.6 s falls in frame 1 and 1.5 s
// in frame 3. From 2 s on, the animation stays on the last frame and reports finished because it
// does not loop.
TEST_F(ImageTest, FrameAnimationTimingTable) {
    cFrameAnimation anim;
    anim.Setup(1, 1, {0, 0}, {0.1f, 0.1f}, 2.0f, false);
    for (cTexture& t : frames) anim.AddFrame(&t, 1);
    anim.Restart();
    const FrameCase cases[] = {{0.4, 0}, {0.6, 1}, {1.0, 2}, {1.5, 3}, {1.99, 3}, {2.0, 3}, {2.5, 3}, {5.0, 3}};
    double now = 0.0;
    for (const FrameCase& fc : cases) {
        // The clock only moves forward, so each row advances by the gap since the previous row.
        platform::AdvanceClock(fc.at - now);
        now = fc.at;
        anim.Update();
        EXPECT_EQ(anim.GetTexture(), &frames[fc.frame]) << "at " << fc.at;
    }
    EXPECT_TRUE(anim.IsFinished());
}

// No Restart is called; the first Update starts a looping animation. At exactly 2 s it still shows
// frame 3, and at 2.1 s it has wrapped to 0.1 s, which is frame 0.
TEST_F(ImageTest, LoopingAnimationStartsOverInTheFrameAfterTheEnd) {
    cFrameAnimation anim;
    anim.Setup(1, 1, {0, 0}, {0.1f, 0.1f}, 2.0f, false);
    for (cTexture& t : frames) anim.AddFrame(&t, 1);
    anim.SetLooping(true);
    anim.Update();  // a looping animation starts on its own
    platform::AdvanceClock(1.0);
    anim.Update();
    EXPECT_EQ(anim.GetTexture(), &frames[2]);
    platform::AdvanceClock(1.0);
    anim.Update();  // the clock reaches 2 s here
    EXPECT_EQ(anim.GetTexture(), &frames[3]);
    platform::AdvanceClock(0.1);
    anim.Update();
    EXPECT_EQ(anim.GetTexture(), &frames[0]);
}

// Counts of 0 and 2 add three frames in all. Before Restart, time passing does not change the
// frame. After Restart, 0.5 s of a 1 s run over three frames lands in the second slot, which holds
// frames[1].
TEST_F(ImageTest, StandingAnimationKeepsItsFrameUntilRestart) {
    cFrameAnimation anim;
    anim.Setup(1, 1, {0, 0}, {0.1f, 0.1f}, 1.0f, false);
    anim.AddFrame(&frames[0], 0);  // a count of 0 adds once
    anim.AddFrame(&frames[1], 2);
    EXPECT_EQ(anim.GetFrameCount(), 3);
    EXPECT_EQ(anim.GetTexture(), &frames[0]);
    platform::AdvanceClock(0.9);
    anim.Update();
    EXPECT_EQ(anim.GetTexture(), &frames[0]);
    anim.Restart();
    platform::AdvanceClock(0.5);
    anim.Update();
    EXPECT_EQ(anim.GetTexture(), &frames[1]);
    anim.Finish();
    EXPECT_TRUE(anim.IsFinished());
}

// Before Restart, the reversed animation still shows frames[0]. After Restart, three frames over 3
// s are read at 0.5, 1.5 and 2.5 s, giving the frames in reverse order of adding.
TEST_F(ImageTest, ReverseAnimationPlaysBackwardsButShowsTheFirstAddedAtOnce) {
    cFrameAnimation anim;
    anim.Setup(1, 1, {0, 0}, {0.1f, 0.1f}, 3.0f, false);
    anim.SetReverse(true);
    for (int i = 0; i < 3; ++i) anim.AddFrame(&frames[i], 1);
    EXPECT_EQ(anim.GetTexture(), &frames[0]);
    anim.Restart();
    std::vector<cTexture*> seen;
    for (int i = 0; i < 3; ++i) {
        platform::AdvanceClock(i == 0 ? 0.5 : 1.0);
        anim.Update();
        seen.push_back(anim.GetTexture());
    }
    EXPECT_EQ(seen, (std::vector<cTexture*>{&frames[2], &frames[1], &frames[0]}));
}

// The edge cases are as follows. With no frames the texture stays g_nullTexture. A duration of 0
// jumps straight to the last frame. The final Setup flag set to true stops time from advancing the
// frame. A frame animation with no frames submits no draw entry.
TEST_F(ImageTest, FrameAnimationWithoutDurationOrFramesIsSafe) {
    cFrameAnimation anim;
    anim.Setup(1, 1, {0, 0}, {0.1f, 0.1f}, 0.0f, false);
    anim.Update();  // no frames: nothing changes
    EXPECT_EQ(anim.GetTexture(), &g_nullTexture);
    for (cTexture& t : frames) anim.AddFrame(&t, 1);
    anim.Restart();
    anim.Update();  // duration 0: the last frame, no division by zero
    EXPECT_EQ(anim.GetTexture(), &frames[3]);
    // A manual animation keeps what it shows.
    cFrameAnimation manual;
    manual.Setup(1, 1, {0, 0}, {0.1f, 0.1f}, 1.0f, true);
    for (cTexture& t : frames) manual.AddFrame(&t, 1);
    manual.Restart();
    platform::AdvanceClock(0.9);
    manual.Update();
    EXPECT_EQ(manual.GetTexture(), &frames[0]);
    // Without frames it draws nothing.
    Menu(902);
    gui->ShowMenu(902, false, false);
    gui->AddFrameAnimation(902)->Setup(1, 1, {0, 0}, {0.1f, 0.1f}, 1.0f, false);
    EXPECT_TRUE(Submitted().empty());
}

// One strip row: duration, end fraction, seconds after Restart, and the frame index expected
// across an 8-frame strip.
struct SheetCase {
    float duration;
    float endFraction;
    double at;
    int frame;
};

// For the expected frame f, u runs from f/8 to (f+1)/8. Frame 2, for instance, gives 0.25 to
// 0.375, while v keeps its full 0 to 1 span. With a duration of 0, the frame depends only on the
// end fraction.
TEST_F(ImageTest, SheetAnimationStepsTheStripCoordinates) {
    const SheetCase cases[] = {
        {1.0f, 1.0f, 0.3, 2}, {1.0f, 1.0f, 0.99, 7}, {1.0f, 0.5f, 0.9, 4}, {0.0f, 0.3f, 0.5, 2}, {0.0f, 1.0f, 0.5, 7},
    };
    for (const SheetCase& sc : cases) {
        cSheetAnimation sheet;
        // The strip holds 8 frames, which is why the expectations divide by 8.0.
        sheet.Setup(1, 1, &g_nullTexture, 8, {0, 0}, {0.1f, 0.1f}, sc.duration, false);
        sheet.SetEndFraction(sc.endFraction);
        sheet.Restart();
        platform::AdvanceClock(sc.at);
        sheet.Update();
        EXPECT_NEAR(sheet.GetCornerUV(iGUIComponent::CORNER_TOP_LEFT).x, sc.frame / 8.0f, 1e-6) << sc.at;
        EXPECT_NEAR(sheet.GetCornerUV(iGUIComponent::CORNER_BOTTOM_RIGHT).x, (sc.frame + 1) / 8.0f, 1e-6);
        EXPECT_FLOAT_EQ(sheet.GetCornerUV(iGUIComponent::CORNER_BOTTOM_LEFT).y, 1.0f);
        EXPECT_FLOAT_EQ(sheet.GetCornerUV(iGUIComponent::CORNER_TOP_RIGHT).y, 0.0f);
    }
}

// With SetVertical the strip runs along v. Halfway through a 1 s run over four frames is frame 2,
// so v spans 0.5 to 0.75 and u spans the full 0 to 1.
TEST_F(ImageTest, VerticalSheetAndEmptyStrip) {
    cSheetAnimation sheet;
    sheet.Setup(1, 1, &g_nullTexture, 4, {0, 0}, {0.1f, 0.1f}, 1.0f, false);
    EXPECT_FALSE(sheet.IsVertical());  // the placeholder is 0 x 0
    sheet.SetVertical(true);
    sheet.Restart();
    platform::AdvanceClock(0.5);
    sheet.Update();
    EXPECT_EQ(sheet.GetCornerUV(iGUIComponent::CORNER_TOP_LEFT), D3DXVECTOR2(0.0f, 0.5f));
    EXPECT_EQ(sheet.GetCornerUV(iGUIComponent::CORNER_BOTTOM_RIGHT), D3DXVECTOR2(1.0f, 0.75f));
    // A strip of no frames leaves the coordinates alone.
    cSheetAnimation empty;
    empty.Setup(1, 1, &g_nullTexture, 0, {0, 0}, {0.1f, 0.1f}, 1.0f, false);
    empty.Restart();
    platform::AdvanceClock(0.5);
    empty.Update();
    EXPECT_EQ(empty.GetCornerUV(0), D3DXVECTOR2(0.0f, 1.0f));
}

// No SetLooping call is made, yet after finishing at 1 s the sheet starts over, and 0.25 s into a
// 2-frame strip is frame 0. RestoreState undoes the corner coordinate set after SaveState.
TEST_F(ImageTest, SheetLoopsByDefaultAndSavesBaseStateOnly) {
    cSheetAnimation sheet;
    sheet.Setup(1, 1, &g_nullTexture, 2, {0, 0}, {0.1f, 0.1f}, 1.0f, false);
    sheet.Restart();
    platform::AdvanceClock(1.0);
    sheet.Update();
    EXPECT_TRUE(sheet.IsFinished());
    platform::AdvanceClock(0.25);
    sheet.Update();  // looped: the clock starts again
    EXPECT_FLOAT_EQ(sheet.GetCornerUV(1).x, 0.0f);
    sheet.SaveState();
    sheet.SetCornerUV(1, {0.5f, 0.5f});
    sheet.RestoreState();
    EXPECT_FLOAT_EQ(sheet.GetCornerUV(1).x, 0.0f);
}

TEST_F(ImageTest, HotspotIsNeverDrawnButTakesClicks) {
    Menu(903);
    gui->ShowMenu(903, false, false);
    cHotspot* spot = gui->AddHotspot(903);
    // The second Init argument is the component id, and the box spans x 0 to 0.2 and y 0 to -0.2.
    // A click at (0.1, -0.1) is therefore inside it.
    spot->Init(1, 5, {0.0f, 0.0f}, {0.2f, 0.2f});
    spot->SetClickEvent(77);
    EXPECT_TRUE(Submitted().empty());
    gui->OnMouseReleased(0.1f, -0.1f);
    EXPECT_EQ(Count(77), 1);
    EXPECT_EQ(spot->GetTexture(), &g_nullTexture);
}

}  // namespace
