// The click-area check's own rules on small frames drawn by the real GUI on the headless screen: a
// still picture too faint to hide anything, or alone over the point at half alpha or less, is seen
// through (what lies under it is judged), one on its way (a fade, a scale or a move that goes one way
// and ends off the point) is passed over until it has gone, as is the mark it carries; one that stays
// in place (sways, flashes, pulses, bobs, or ends a one-way run still over the point) is judged as the
// frame shows it, as is a mark on a picture that jitters about one spot; a mark is found through a
// picture drawn faint as a whole, not through the soft pixels of one at full alpha; an area no look
// could judge at any point is reported, but not one whose picture the game keeps clear until the
// player strokes it out; a picture the set cuts away whole is judged by what shows through its holes,
// and a shared mark's label is looked up in the units of the pixels it was read from.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/easing.h"
#include "engine/framework/framework.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/resourceManager.h"
#include "engine/gui/cHotspot.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "game/chapter3/Chapter3Ids.h"
#include "game/chapter3/cChapter3Game3.h"
#include "game/chapter4/Chapter4Ids.h"
#include "game/chapter4/cChapter4Game4.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game2.h"
#include "game/hud/HudIds.h"
#include "platform/crt.h"
#include "sampleset/RulePictures.h"
#include "support/ClickAreas.h"
#include "support/PictureText.h"
#include "support/cScreenTest.h"
#include "tools/lib/SampleDataSet.h"
#include "tools/lib/SamplePicture.h"

namespace {

constexpr int kMenu = 900310;
constexpr int kClick = 900311;
using rulepictures::kGreen;
using rulepictures::kRed;
const wchar_t* const kBlue = L"data/rules/blue.png";
const wchar_t* const kMark = L"data/rules/mark.png";
const wchar_t* const kClear = L"data/rules/clear.png";
// The blue at half its alpha in every pixel: a picture soft all over, drawn at full alpha.
const wchar_t* const kSoftBlue = L"data/rules/softblue.png";

constexpr int kTarget = 1;
constexpr int kCover = 2;
constexpr int kVeil = 3;
constexpr int kCaption = 4;

class ClickAreaRulesTest : public twtest::cScreenTest {
protected:
    ClickAreaRulesTest() : cScreenTest("click_area_rules") {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(cScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenScreenWithPictures(
            {rulepictures::kRedPicture, rulepictures::kGreenPicture, {kBlue, 32, 32, 0xFF2040E0u},
             {kMark, 32, 32, twtools::kMarkFill}, {kClear, 32, 32, 0x00000000u},
             {kSoftBlue, 32, 32, 0x802040E0u}}));
        ASSERT_NE(gui->AddMenu(kMenu), nullptr);
        gui->ShowMenu(kMenu, false, false);
        // The target takes clicks; what is drawn after it lies over it.
        cImage* target = AddPicture(kTarget, 1, kRed, {-0.2f, 0.2f}, {0.2f, 0.2f});
        target->SetClickEvent(kClick);
    }

    cImage* AddPicture(int id, int layer, const wchar_t* picture, const D3DXVECTOR2& topLeft, const D3DXVECTOR2& size) {
        cImage* image = gui->AddImage(kMenu);
        image->Init(layer, id, FindTexture(picture), topLeft, size);
        return image;
    }
    // A held item's target at the right, taking clicks (a green picture, or a spot), and its item
    // below it in the same menu, asleep (a blue picture).
    std::pair<iGUIComponent*, cImage*> AddTargetAndItem(int menu, int id, bool pictured, bool tagged, int itemId) {
        iGUIComponent* target = nullptr;
        if (pictured) {
            cImage* image = gui->AddImage(menu);
            image->Init(2, id, FindTexture(kGreen), {0.3f, 0.2f}, {0.1f, 0.1f});
            target = image;
        } else {
            cHotspot* hotspot = gui->AddHotspot(menu);
            hotspot->Init(2, id, {0.3f, 0.2f}, {0.1f, 0.1f});
            target = hotspot;
        }
        target->SetClickEvent(kClick);
        if (tagged) target->SetTag(TAG_ITEM_TARGET);
        cImage* item = gui->AddImage(menu);
        item->Init(2, itemId, FindTexture(kBlue), {0.3f, -0.2f}, {0.1f, 0.1f});
        item->SetClickEvent(kClick + 1);
        item->SetEnabled(false);
        return {target, item};
    }
    // A green picture over the target, a little larger (one of its own box would be its lit look).
    void AddCover() { AddPicture(kCover, 2, kGreen, {-0.22f, 0.22f}, {0.24f, 0.24f}); }
    // A blue picture over the target and round it, at the alpha given.
    cImage* AddVeil(float alpha, const wchar_t* picture = kBlue) {
        cImage* veil = AddPicture(kVeil, 3, picture, {-0.3f, 0.3f}, {0.4f, 0.4f});
        veil->SetAlpha(alpha);
        return veil;
    }

    // A word written over the whole target, in a box round it.
    void AddCaption() {
        cFont* font = resourceManager::Instance()->CreateFont();
        font->Create(7, 24, L"Chantelli Antiqua", false);
        cText* caption = gui->AddText(kMenu);
        caption->Init(5, kCaption, font, DT_CENTER | DT_VCENTER | DT_SINGLELINE, {-0.25f, 0.25f}, {0.3f, 0.3f}, L"Go");
    }

    // The check over the frame drawn now: the target's misfits, and what its grid showed.
    // `carried`: the pictures a scene carries at the pointer now.
    std::vector<twtest::ClickMisfit> Check(twtest::AreaLook* look = nullptr, const twtest::cSampleHoles* holes = nullptr,
                                           const std::vector<const iGUIComponent*>& carried = {}) {
        Draw();
        twtest::PresentedFrame shown;
        EXPECT_TRUE(shown.Read());
        twtest::cDrawnFrame frame;
        frame.Capture(carried);
        const std::vector<twtest::ClickArea> areas = twtest::ReachableClickAreas();
        EXPECT_EQ(areas.size(), m_reachable);
        std::map<std::string, twtest::AreaLook> looked;
        std::vector<twtest::ClickMisfit> misfits =
            twtest::CheckPresentedClickAreas(frame, shown, areas, "rules", {}, holes, &looked);
        if (look) *look = looked[std::to_string(kMenu) + "/" + std::to_string(kTarget)];
        return misfits;
    }
    // The areas a click reaches in the frames checked: the target's, and those a test adds.
    size_t m_reachable = 1;
};

std::string Described(const std::vector<twtest::ClickMisfit>& misfits) {
    std::string text;
    for (const twtest::ClickMisfit& m : misfits) text += twtest::Describe(m) + "\n";
    return text;
}

// With `found` "", nothing is found; else the target alone is, under what `found` names. Without a
// fatal failure: each case of a table is judged and cleaned up even when one before it failed.
void ExpectTargetFound(const std::vector<twtest::ClickMisfit>& misfits, const char* found) {
    if (!*found) {
        EXPECT_EQ(Described(misfits), "");
        return;
    }
    std::vector<twtest::ClickMisfit> target;
    for (const twtest::ClickMisfit& m : misfits)
        if (m.id == kTarget) target.push_back(m);
    EXPECT_EQ(target.size(), 1u) << Described(misfits);
    if (!target.empty()) {
        EXPECT_NE(target[0].what.find(found), std::string::npos) << target[0].what;
    }
}

// A still picture at a fifth of its alpha over the picture that covers the target: the points are
// judged through it, and the cover is found.
TEST_F(ClickAreaRulesTest, FindsAPictureOverTheAreaUnderAStillFaintPicture) {
    AddCover();
    AddVeil(0.2f);
    twtest::AreaLook look;
    const std::vector<twtest::ClickMisfit> misfits = Check(&look);
    EXPECT_GT(look.judged, 0);
    ASSERT_EQ(misfits.size(), 1u) << Described(misfits);
    EXPECT_EQ(misfits[0].id, kTarget);
    EXPECT_NE(misfits[0].what.find("green"), std::string::npos) << misfits[0].what;
}

// The same faint picture pulsing over the cover (a glow that breathes) stays there: the points are
// judged through it as it blends now, and the cover is found.
TEST_F(ClickAreaRulesTest, FindsAPictureOverTheAreaUnderAFaintPictureThatPulses) {
    AddCover();
    cImage* veil = AddVeil(0.2f);
    veil->GetAnimator()->FadeAlpha(0.2f, 0.1f, 100.0f, -1, 4, 0.0f);
    twtest::AreaLook look;
    const std::vector<twtest::ClickMisfit> misfits = Check(&look);
    EXPECT_GT(look.judged, 0);
    ASSERT_EQ(misfits.size(), 1u) << Described(misfits);
    EXPECT_NE(misfits[0].what.find("green"), std::string::npos) << misfits[0].what;
}

// A picture the player carries at the pointer (a puzzle's piece in the hand) goes where the pointer
// goes: over the target it hides no more than the pointer does. The same picture lying there covers
// it, and so does the picture the scene still counts as carried while it lies away from the pointer
// (put down, flying home).
TEST_F(ClickAreaRulesTest, PassesAPictureCarriedAtThePointerAndFindsTheSameLyingThere) {
    AddCover();
    iGUIComponent* cover = gui->GetMenu(kMenu)->GetComponent(kCover);
    ASSERT_NE(cover, nullptr);
    struct PointerBack {
        Point2 was = g_mousePosition;
        ~PointerBack() { g_mousePosition = was; }
    } pointerBack;
    g_mousePosition = Point2{cover->GetCenter().x, cover->GetCenter().y};
    const std::vector<twtest::ClickMisfit> lying = Check();
    ASSERT_EQ(lying.size(), 1u) << Described(lying);
    EXPECT_NE(lying[0].what.find("green"), std::string::npos) << lying[0].what;
    twtest::AreaLook look;
    const std::vector<twtest::ClickMisfit> carried = Check(&look, nullptr, {cover});
    EXPECT_TRUE(carried.empty()) << Described(carried);
    EXPECT_EQ(look.judged, 0);
    EXPECT_GT(look.unjudged["the item held at the pointer"], 0);
    // The pointer off its box, right of the target.
    g_mousePosition = Point2{cover->GetCenter().x + 0.5f, cover->GetCenter().y};
    const std::vector<twtest::ClickMisfit> left = Check(nullptr, nullptr, {cover});
    ASSERT_EQ(left.size(), 1u) << Described(left);
    EXPECT_NE(left[0].what.find("green"), std::string::npos) << left[0].what;
}

// The same still faint picture over the target alone leaves it shown: its colour blends over the
// target's as the frame draws it.
TEST_F(ClickAreaRulesTest, SeesTheAreaThroughAStillFaintPicture) {
    AddVeil(0.2f);
    twtest::AreaLook look;
    EXPECT_EQ(Described(Check(&look)), "");
    EXPECT_GT(look.judged, 0);
}

// A still picture alone over the target at half alpha (a disabled button) leaves half the pixel to
// what lies beneath: the target's picture seen through it shows the target; another's picture seen
// through it (a target's or the decor's) covers it. At four fifths it covers the target itself.
TEST_F(ClickAreaRulesTest, SeesTheAreaThroughAPictureAtHalfAlphaAndNotThroughAMoreOpaqueOne) {
    struct Case {
        const char* what;
        float alpha;
        int under;  // 0: nothing between it and the target; else the click event of a green picture there
        const char* found;  // "" when the target shows
        const wchar_t* veil = kBlue;
    };
    constexpr int kNoClick = -1;
    const Case cases[] = {
        {"half alpha over its own picture", 0.5f, 0, ""},
        {"four fifths alpha over its own picture", 0.8f, 0, "blue"},
        {"half alpha over another target's picture", 0.5f, kClick + 2, "green"},
        {"half alpha over a picture that takes no click", 0.5f, kNoClick, "green"},
        // Only a picture drawn faint as a whole (a disabled button) is looked through, not the soft
        // pixels of one drawn at full alpha.
        {"full alpha, its pixels half see-through", 1.0f, 0, "blue", kSoftBlue},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cImage* cover = nullptr;
        if (k.under != 0) {
            // Off the target's centre (not a pile of targets), over all but its right edge.
            cover = AddPicture(kCover, 2, kGreen, {-0.3f, 0.22f}, {0.28f, 0.24f});
            if (k.under != kNoClick) cover->SetClickEvent(k.under);
        }
        m_reachable = k.under > 0 ? 2 : 1;
        cImage* veil = AddVeil(k.alpha, k.veil);
        twtest::AreaLook look;
        const std::vector<twtest::ClickMisfit> misfits = Check(&look);
        std::string why;
        for (const auto& [w, n] : look.unjudged) why += w + ": " + std::to_string(n) + "; ";
        EXPECT_GT(look.judged, 0) << why;
        ExpectTargetFound(misfits, k.found);
        veil->SetVisible(false);
        if (cover) {
            cover->SetVisible(false);
            cover->SetEnabled(false);
        }
    }
    m_reachable = 1;
}

// A target's mark drawn in the decor over its picture shows the target. Seen
// through a still picture drawn at half alpha as a whole (a disabled button), the mark is still found
// there and the target shows; through a picture drawn at full alpha whose pixels are half
// see-through, it is not: the soft picture lies on top.
TEST_F(ClickAreaRulesTest, FindsAMarkThroughAPictureAtHalfAlphaAndNotThroughASoftOne) {
    constexpr int kMarkDecor = 5;
    struct Case {
        const char* what;
        float alpha;  // 0: no veil
        const wchar_t* veil;
        const char* found;  // "" when the target shows
    };
    const Case cases[] = {
        {"nothing over it", 0.0f, kBlue, ""},
        {"a picture at half alpha over it", 0.5f, kBlue, ""},
        {"a picture at full alpha, its pixels half see-through", 1.0f, kSoftBlue, "softblue"},
    };
    // A little inside the target's box (one of its own box would be its lit look).
    AddPicture(kMarkDecor, 2, kMark, {-0.19f, 0.19f}, {0.18f, 0.18f});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cImage* veil = k.alpha > 0.0f ? AddVeil(k.alpha, k.veil) : nullptr;
        twtest::AreaLook look;
        const std::vector<twtest::ClickMisfit> misfits = Check(&look);
        EXPECT_GT(look.judged, 0);
        ExpectTargetFound(misfits, k.found);
        if (veil) veil->SetVisible(false);
    }
}

// A picture the game keeps wholly clear over the target until the player's strokes bring it out (a
// map under coal dust): what lies over it now is the surface to stroke, not a cover. Its points are
// counted as to be stroked out, not judged, and the area is not reported as never judged. The same
// cover over the target's picture drawn opaque covers it.
TEST_F(ClickAreaRulesTest, CountsTheAreaOfAPictureStillToBeStrokedOutAsSuchAndNotAsCovered) {
    cImage* target = iGUIComponent::AsImage(gui->GetMenu(kMenu)->GetComponent(kTarget));
    ASSERT_NE(target, nullptr);
    target->SetTexture(FindTexture(kClear));
    AddCover();
    twtest::AreaLook look;
    EXPECT_EQ(Described(Check(&look)), "");
    EXPECT_EQ(look.judged, 0);
    EXPECT_GT(look.unjudged["a picture the player strokes out"], 0);
    twtest::cClickAreaWatch watch;
    watch.Look("to stroke");
    EXPECT_EQ(watch.Report(), "");
    target->SetTexture(FindTexture(kRed));
    const std::vector<twtest::ClickMisfit> brought = Check();
    ASSERT_EQ(brought.size(), 1u) << Described(brought);
    EXPECT_NE(brought[0].what.find("green"), std::string::npos) << brought[0].what;
}

// A picture fading over the cover (a found object's fade) is passing: no point is judged now.
TEST_F(ClickAreaRulesTest, PassesOverAPictureThatFades) {
    AddCover();
    cImage* veil = AddVeil(0.2f);
    veil->GetAnimator()->FadeAlpha(0.2f, 0.0f, 100.0f, 0, 0, 0.0f);
    ASSERT_TRUE(veil->GetAnimator()->IsFading());
    twtest::AreaLook look;
    EXPECT_EQ(Described(Check(&look)), "");
    EXPECT_EQ(look.judged, 0);
    EXPECT_GT(look.unjudged["a picture fading in or out"], 0);
}

// A mark of no area on a still picture over the target covers it; the same mark on a picture in
// flight, whose move ends far off, passes with it, as the picture itself would. One that only
// jitters about its spot (bees about their hive) keeps covering the target.
TEST_F(ClickAreaRulesTest, FindsAStillPicturesMarkOverTheAreaAndPassesAFlyingOnes) {
    cImage* carrier = AddPicture(kVeil, 3, kMark, {-0.3f, 0.3f}, {0.4f, 0.4f});
    const std::vector<twtest::ClickMisfit> still = Check();
    ASSERT_EQ(still.size(), 1u) << Described(still);
    EXPECT_NE(still[0].what.find("a mark of no area"), std::string::npos) << still[0].what;
    const D3DXVECTOR2 at = carrier->GetCenter();
    carrier->GetAnimator()->MoveFromTo(at, at + D3DXVECTOR2(2.0f, 0.0f), 100.0f, -1, 0, true, 0.0f);
    ASSERT_TRUE(carrier->GetAnimator()->IsRunning());
    twtest::AreaLook look;
    EXPECT_EQ(Described(Check(&look)), "");
    EXPECT_EQ(look.judged, 0);
    EXPECT_GT(look.unjudged["a picture on its way over it"], 0);
    carrier->GetAnimator()->MoveFromTo(at, at + D3DXVECTOR2(0.02f, 0.01f), 100.0f, -1, 0, true, 0.0f);
    const std::vector<twtest::ClickMisfit> jitter = Check();
    ASSERT_EQ(jitter.size(), 1u) << Described(jitter);
    EXPECT_NE(jitter[0].what.find("a mark of no area"), std::string::npos) << jitter[0].what;
}

// A cover that changes in place stays over the target for as long as it runs, and covers it as the
// frame shows it: it sways about its pivot, flashes, scrolls its texture, pulses or flickers (a fade
// or a scale that comes back), bobs about its place (a move that comes back), or grows, shrinks or
// moves one way to end still over it (also where its offset sets it off from its place). One on its
// way passes over it: a move, a fade or a scale that goes one way and ends off the target, or gone.
TEST_F(ClickAreaRulesTest, FindsACoverThatStaysInPlaceAndPassesOneOnItsWay) {
    struct Case {
        const char* what;
        std::function<void(cGUIAnimator*, cImage*)> start;
        bool passes;
    };
    const D3DXVECTOR2 far(2.0f, 0.0f), wide(1.0f, 0.0f);
    const Case cases[] = {
        {"a sway", [](cGUIAnimator* a, cImage* c) { a->RotateAroundFromTo(c->GetCenter() + D3DXVECTOR2(0.0f, 0.3f), -0.01f, 0.01f, 100.0f, -1, 0); }, false},
        {"a flash", [](cGUIAnimator* a, cImage*) { a->ColorFlash(0xFFFFFF, 0xC0C0C0, 0.5f, 100.0f, -1); }, false},
        {"a scroll", [](cGUIAnimator* a, cImage*) { a->ScrollUV({0.1f, 0.0f}, 100.0f, -1); }, false},
        {"a fade that pulses", [](cGUIAnimator* a, cImage*) { a->FadeAlpha(1.0f, 0.0f, 100.0f, -1, EASE_TRIANGLE, 0.0f); }, false},
        {"a fade that flickers", [](cGUIAnimator* a, cImage*) { a->FadeAlpha(1.0f, 0.5f, 100.0f, -1, 3, 0.0f); }, false},
        {"a scale that pulses", [](cGUIAnimator* a, cImage*) { a->ScaleBetween({1.0f, 1.0f}, {1.5f, 1.5f}, 100.0f, -1, 5, 0.0f); }, false},
        {"a bob", [&](cGUIAnimator* a, cImage* c) { a->MoveFromTo(c->GetCenter() - wide, c->GetCenter() + wide, 10000.0f, -1, EASE_SINE_FAST, true, 0.0f); }, false},
        // One leg of a pulse or of a jitter, each a one-way run started after the one before: it
        // ends still over the target.
        {"a growth that ends over it", [](cGUIAnimator* a, cImage*) { a->ScaleBy({1.1f, 1.1f}, 100.0f, -1, 0, 0.0f); }, false},
        {"a shrink that ends over it", [](cGUIAnimator* a, cImage*) { a->ScaleBy({0.9f, 0.9f}, 100.0f, -1, 0, 0.0f); }, false},
        // Drawn set off from its place by its offset: the scale keeps the centre it is drawn about.
        {"a shrink to half of one drawn over it by its offset", [](cGUIAnimator* a, cImage* c) {
             c->SetPosition(c->GetPosition() + D3DXVECTOR2(0.6f, 0.0f));
             c->SetOffset({-0.6f, 0.0f});
             a->ScaleBy({0.5f, 0.5f}, 100.0f, -1, 0, 0.0f);
         }, false},
        {"a short move that ends over it", [&](cGUIAnimator* a, cImage* c) { a->MoveFromTo(c->GetCenter(), c->GetCenter() + D3DXVECTOR2(0.01f, 0.01f), 100.0f, -1, 0, true, 0.0f); }, false},
        {"a flight", [&](cGUIAnimator* a, cImage* c) { a->MoveFromTo(c->GetCenter(), c->GetCenter() + far, 100.0f, -1, 0, true, 0.0f); }, true},
        {"a fade out", [](cGUIAnimator* a, cImage*) { a->FadeAlpha(1.0f, 0.0f, 100.0f, -1, 0, 0.0f); }, true},
        {"a shrink to nothing", [](cGUIAnimator* a, cImage*) { a->ScaleBy({0.01f, 0.01f}, 100.0f, -1, 0, 0.0f); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cImage* cover = AddPicture(kCover, 2, kGreen, {-0.22f, 0.22f}, {0.24f, 0.24f});
        k.start(cover->GetAnimator(), cover);
        ASSERT_TRUE(cover->GetAnimator()->IsRunning());
        twtest::AreaLook look;
        const std::vector<twtest::ClickMisfit> misfits = Check(&look);
        if (k.passes) {
            EXPECT_EQ(Described(misfits), "");
            EXPECT_EQ(look.judged, 0);
            EXPECT_GT(look.unjudged["a picture on its way over it"], 0);
        } else {
            // Each case is judged and cleaned up even when one before it failed.
            EXPECT_EQ(misfits.size(), 1u) << Described(misfits);
            if (!misfits.empty()) {
                EXPECT_NE(misfits[0].what.find("green"), std::string::npos) << misfits[0].what;
            }
        }
        cover->GetAnimator()->StopAll();
        cover->SetVisible(false);
    }
}

// A found object's copy that the HUD flies to the list pops where the object was found (grows one
// way, to end still over the target) before it takes off: it is on its way from its first pop. The
// same pop of a scene's picture is judged (see above).
TEST_F(ClickAreaRulesTest, PassesAFoundObjectsCopyPoppingBeforeItsFlight) {
    ASSERT_NE(gui->AddMenu(MENU_HUD_OVERLAY), nullptr);
    // As the HUD shows it: drawn on top, the click passing through to the scene.
    gui->ShowMenu(MENU_HUD_OVERLAY, true, true);
    cImage* copy = gui->AddImage(MENU_HUD_OVERLAY);
    copy->Init(2, 0, FindTexture(kGreen), {-0.22f, 0.22f}, {0.24f, 0.24f});
    copy->GetAnimator()->ScaleBy({1.2f, 1.2f}, 100.0f, -1, 0, 0.0f);
    twtest::AreaLook look;
    EXPECT_EQ(Described(Check(&look)), "");
    EXPECT_EQ(look.judged, 0);
    EXPECT_GT(look.unjudged["a picture on its way over it"], 0);
    gui->DeleteMenu(MENU_HUD_OVERLAY);
}

// A wholly clear picture in flight at nine tenths of its alpha passes over a still mark and over a
// still cover: neither is its own, and it hides nothing there.
TEST_F(ClickAreaRulesTest, FindsWhatIsUnderAClearPictureInFlight) {
    struct Case {
        const char* under;
        const wchar_t* picture;
        const char* found;
    };
    for (const Case& k : {Case{"a still mark", kMark, "a mark of no area"}, Case{"a still cover", kGreen, "green"}}) {
        SCOPED_TRACE(k.under);
        // Over the target's left third.
        cImage* under = AddPicture(kVeil, 3, k.picture, {-0.3f, 0.3f}, {0.23f, 0.4f});
        cImage* glass = AddPicture(kCaption, 4, kClear, {-0.3f, 0.3f}, {0.23f, 0.4f});
        glass->SetAlpha(0.9f);
        const D3DXVECTOR2 at = glass->GetCenter();
        glass->GetAnimator()->MoveFromTo(at, at + D3DXVECTOR2(2.0f, 0.0f), 100.0f, -1, 0, true, 0.0f);
        const std::vector<twtest::ClickMisfit> misfits = Check();
        ASSERT_EQ(misfits.size(), 1u) << Described(misfits);
        EXPECT_NE(misfits[0].what.find(k.found), std::string::npos) << misfits[0].what;
        glass->SetVisible(false);
        under->SetVisible(false);
    }
}

// A picture of another component in exactly the target's box, drawn over it, covers it even where
// that component's click posts what its hover does (not an area of its own to judge, yet no look
// of the target's either).
TEST_F(ClickAreaRulesTest, FindsASameBoxPictureWhoseClickIsItsHoverOverTheArea) {
    cImage* same = AddPicture(kCover, 2, kGreen, {-0.2f, 0.2f}, {0.2f, 0.2f});
    same->SetHoverEvent(kClick + 1);
    same->SetClickEvent(kClick + 1);
    ASSERT_FALSE(twtest::TakesClicks(same));
    const std::vector<twtest::ClickMisfit> misfits = Check();
    ASSERT_EQ(misfits.size(), 1u) << Described(misfits);
    EXPECT_NE(misfits[0].what.find("green"), std::string::npos) << misfits[0].what;
}

// A held item's spot that answers a click only with its item in the hand is acted on only while
// that item can be in the hand: with the barn's coin asleep in the barn's menu and not the player's,
// a click on its slot does nothing; the coin awake, the slot takes it. A spot that answers a bare
// click too (the garden's hive, whose nail lies asleep as well) is acted on, and so are the same ids
// in a menu of another game, a spot not tagged as a target, and a target with a picture of its own
// (it may answer a bare click).
TEST_F(ClickAreaRulesTest, AnItemsSpotActsOnlyWhileItsItemCanBeHad) {
    struct Case {
        const char* what;
        int menu;
        int spot;
        int item;
        bool pictured;
        bool tagged;
        bool actsAsleep;  // acted on with the item asleep (it always is with the item awake)
    };
    const Case cases[] = {
        {"the barn's coin slot", MENU_CHAPTER3_GAME3, cChapter3Game3::COIN_SLOT, cChapter3Game3::COIN, false, true, false},
        {"the garden's slice spot", MENU_CHAPTER5_GAME2, cChapter5Game2::SLICE_SPOT, cChapter5Game2::SLICE, false, true, false},
        {"the garden's hive", MENU_CHAPTER5_GAME2, cChapter5Game2::HIVE_SPOT, cChapter5Game2::NAIL, false, true, true},
        {"the slot's ids in another game's menu", kMenu, cChapter3Game3::COIN_SLOT, cChapter3Game3::COIN, false, true, true},
        {"the slot not tagged as a target", MENU_CHAPTER3_GAME3, cChapter3Game3::COIN_SLOT, cChapter3Game3::COIN, false, false, true},
        {"the slot with a picture of its own", MENU_CHAPTER3_GAME3, cChapter3Game3::COIN_SLOT, cChapter3Game3::COIN, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.menu != kMenu) {
            ASSERT_NE(gui->AddMenu(k.menu), nullptr);
        }
        auto [spot, item] = AddTargetAndItem(k.menu, k.spot, k.pictured, k.tagged, k.item);
        EXPECT_EQ(twtest::ActsOnClickIn({}, spot), k.actsAsleep);
        item->SetEnabled(true);
        EXPECT_TRUE(twtest::ActsOnClickIn({}, spot));
        if (k.menu != kMenu) {
            gui->DeleteMenu(k.menu);
        } else {
            spot->SetVisible(false);
            item->SetVisible(false);
        }
    }
}

// A picture that is the target of one item alone (the games' tables): under a picture that shows
// neither its own nor its mark, it is passed while that item cannot be had and reported while it
// can; the same ids in another game's menu, or untagged as a target, are judged in both.
TEST_F(ClickAreaRulesTest, ATargetOfOneItemIsJudgedOnlyWhileItsItemCanBeHad) {
    struct Case {
        const char* what;
        int menu;
        bool tagged;
        bool judgedAsleep;  // reported with the item asleep (it always is with the item awake)
    };
    const Case cases[] = {
        {"the cage", MENU_CHAPTER4_GAME4, true, false},
        {"the cage's ids in another game's menu", kMenu + 10, true, true},
        {"the cage not tagged as a target", MENU_CHAPTER4_GAME4, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_NE(gui->AddMenu(k.menu), nullptr);
        gui->ShowMenu(k.menu, false, false);
        cImage* item = AddTargetAndItem(k.menu, cChapter4Game4::CAGE, true, k.tagged, cChapter4Game4::SICKLE).second;
        // Drawn over it and round it, taking no click (as the sickle asleep on the cage).
        cImage* cover = gui->AddImage(k.menu);
        cover->Init(3, kCover, FindTexture(kRed), {0.28f, 0.22f}, {0.14f, 0.14f});
        auto reported = [&] {
            Draw();
            twtest::PresentedFrame shown;
            EXPECT_TRUE(shown.Read());
            twtest::cDrawnFrame frame;
            frame.Capture();
            const std::vector<twtest::ClickMisfit> misfits = twtest::CheckPresentedClickAreas(
                frame, shown, twtest::ReachableClickAreas(), "rules",
                [](const iGUIComponent* c) { return twtest::ActsOnClickIn({}, c); });
            for (const twtest::ClickMisfit& m : misfits)
                if (m.menu == k.menu && m.id == cChapter4Game4::CAGE) return true;
            return false;
        };
        EXPECT_EQ(reported(), k.judgedAsleep);
        item->SetEnabled(true);
        EXPECT_TRUE(reported());
        gui->DeleteMenu(k.menu);
    }
}

// An area whose every look judged no point is reported; judged at a later look, it is not.
TEST_F(ClickAreaRulesTest, ReportsAnAreaNoLookCouldJudgeUntilOneDoes) {
    cImage* veil = AddVeil(0.2f);
    veil->GetAnimator()->FadeAlpha(0.2f, 0.0f, 100.0f, 0, 0, 0.0f);
    twtest::cClickAreaWatch watch;
    Draw();
    watch.Look("fading");
    Draw();
    watch.Look("still fading");
    EXPECT_EQ(watch.Looks(), 2);
    // Reported, yet not found covered: nothing was seen over it.
    EXPECT_FALSE(watch.FoundCovered(kMenu, kTarget));
    const std::string report = watch.Report();
    EXPECT_NE(report.find("fading, menu " + std::to_string(kMenu) + ", id 1: no point judged"), std::string::npos) << report;
    EXPECT_NE(report.find("a picture fading in or out"), std::string::npos) << report;
    // Listed as left so, it is counted but not reported.
    twtest::cClickAreaWatch listed;
    listed.Excuse(kMenu, kTarget);
    Draw();
    listed.Look("fading");
    EXPECT_EQ(listed.Report(), "");
    EXPECT_EQ(listed.Excused(), 1);
    // The fade over, the target shows.
    veil->SetVisible(false);
    Draw();
    watch.Look("faded");
    EXPECT_EQ(watch.Report(), "");
    EXPECT_FALSE(watch.FoundCovered(kMenu, kTarget));
}

// The running test as the list of covered areas names it.
std::string ThisTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

// A list of covered areas in the test's folder holding the lines; its path.
std::string CoveredList(const std::string& lines) {
    const std::string path = "covered_click_areas.txt";
    std::ofstream(path) << "# what is left covered\n" << lines;
    return path;
}

// A listed area is excused only where what lies over it is what its entry names (a picture by its
// component or its file, or "neither" for points showing neither the area's picture nor a mark):
// anything else over it is reported as over an area not listed.
TEST_F(ClickAreaRulesTest, ExcusesAListedAreaOnlyUnderWhatItsEntryNames) {
    struct Case {
        const char* what;
        const char* under;
        bool bluePartOver;  // a blue picture over the target's left half, over the cover
        bool reported;
    };
    const Case cases[] = {
        {"the cover named by its component", "900310/2", false, false},
        {"the cover named by its picture's file", "data/rules/green.png", false, false},
        {"the cover named among others", "900310/9,neither,900310/2", false, false},
        {"another component named", "900310/9", false, true},
        {"the points showing neither named", "neither", false, true},
        {"the cover named, another picture over part of the area", "900310/2", true, true},
    };
    AddCover();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cImage* blue = k.bluePartOver ? AddPicture(kVeil, 3, kBlue, {-0.2f, 0.2f}, {0.1f, 0.2f}) : nullptr;
        twtest::cClickAreaWatch watch;
        watch.Excuse(CoveredList("900310/1 under=" + std::string(k.under) + " in=" + ThisTest() + " covered on purpose\n"));
        Draw();
        watch.Look("rules");
        EXPECT_TRUE(watch.FoundCovered(kMenu, kTarget));
        const std::string report = watch.Report();
        EXPECT_EQ(report.find("rules, menu 900310, id 1: red: its picture shows") != std::string::npos, k.reported) << report;
        EXPECT_EQ(watch.Excused(), k.reported ? 0 : 1) << report;
        if (blue) blue->SetVisible(false);
    }
}

// An entry whose area the test it names looks at and never finds covered by what the entry names is
// reported: the entry is stale. A test it does not name never fails for it, covered or not.
TEST_F(ClickAreaRulesTest, ReportsAListedAreaItsTestLooksAtAndNeverFindsCoveredSo) {
    struct Case {
        const char* what;
        bool covered;
        const char* under;
        bool itsTest;
        bool reported;
    };
    const Case cases[] = {
        {"its test, covered by what it names", true, "900310/2", true, false},
        {"its test, the target shown whole", false, "900310/2", true, true},
        {"its test, covered by something else", true, "900310/9", true, true},
        {"another test, the target shown whole", false, "900310/2", false, false},
    };
    cImage* cover = AddPicture(kCover, 2, kGreen, {-0.22f, 0.22f}, {0.24f, 0.24f});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cover->SetVisible(k.covered);
        const std::string test = k.itsTest ? ThisTest() : "SomeOtherSuite.SomeOtherTest";
        twtest::cClickAreaWatch watch;
        watch.Excuse(CoveredList("900310/1 under=" + std::string(k.under) + " in=OneMoreSuite.OneMoreTest," + test + " covered\n"));
        Draw();
        watch.Look("rules");
        const std::string report = watch.Report();
        EXPECT_EQ(report.find("900310/1: listed as covered by " + std::string(k.under) + " in " + ThisTest()) != std::string::npos,
                  k.reported)
            << report;
    }
    // Never looked at, it is not reported: another state, or a test that stopped short of it.
    twtest::cClickAreaWatch watch;
    watch.Excuse(CoveredList("900310/1 under=900310/2 in=" + ThisTest() + " covered\n"));
    EXPECT_EQ(watch.Report(), "");
}

// A line of the list that names no picture over its area, or no test that covers it, is reported
// wherever the list is read: nothing would check it.
TEST_F(ClickAreaRulesTest, ReportsAListLineThatNamesNoPictureOrNoTest) {
    const std::string lines[] = {
        "900310/1 covered by the green, which the line does not name\n",
        "900310/1 under=900310/2 and no test named\n",
        "900310/1 in=" + ThisTest() + " and no picture named\n",
        "the/target under=900310/2 in=" + ThisTest() + " its key is no area's\n",
    };
    AddCover();
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        twtest::cClickAreaWatch watch;
        watch.Excuse(CoveredList(line));
        Draw();
        watch.Look("rules");
        const std::string report = watch.Report();
        EXPECT_NE(report.find("covered_click_areas.txt:2: "), std::string::npos) << report;
        EXPECT_NE(report.find("rules, menu 900310, id 1:"), std::string::npos) << report;
    }
}

// A target whose picture the set's holes cut away whole is judged by what shows through them: a
// picture of another component drawn there beneath it covers it.
TEST_F(ClickAreaRulesTest, JudgesATargetCutAwayWholeByWhatShowsThroughItsHoles) {
    twtools::SampleFile clear;
    clear.kind = twtools::eSampleKind::Picture;
    clear.path = platform::WideToUtf8(kClear);
    clear.width = 32;
    clear.height = 32;
    clear.style = twtools::ePictureStyle::Object;
    clear.extras.clears = {twtools::SampleMark{0, 0, 32, 32, "", 0.0}};
    twtools::SampleManifest manifest;
    manifest.files = {clear};
    const twtest::cSampleHoles holes(manifest);
    ASSERT_TRUE(holes.WhollyCut(clear.path));
    cImage* target = iGUIComponent::AsImage(gui->GetMenu(kMenu)->GetComponent(kTarget));
    ASSERT_NE(target, nullptr);
    target->SetTexture(FindTexture(kClear));
    AddPicture(kCover, 0, kGreen, {-0.22f, 0.22f}, {0.24f, 0.24f});
    twtest::AreaLook look;
    const std::vector<twtest::ClickMisfit> misfits = Check(&look, &holes);
    EXPECT_GT(look.judged, 0);
    ASSERT_EQ(misfits.size(), 1u) << Described(misfits);
    EXPECT_NE(misfits[0].what.find("shows at 0 of"), std::string::npos) << misfits[0].what;
}

// A caption whose box holds the whole target: round its letters the target's picture shows, and is
// judged there.
TEST_F(ClickAreaRulesTest, JudgesAnAreaUnderATextsBoxWhereItsPictureShowsRoundTheLetters) {
    AddCaption();
    twtest::AreaLook look;
    EXPECT_EQ(Described(Check(&look)), "");
    EXPECT_GT(look.judged, 0);
}

// A picture over the target under the caption: no point is left to judge, and the area is reported,
// though not found covered; the caption gone, the picture is found over it.
TEST_F(ClickAreaRulesTest, ReportsAnAreaCoveredUnderATextsBox) {
    AddCover();
    AddCaption();
    twtest::cClickAreaWatch watch;
    Draw();
    watch.Look("covered");
    const std::string report = watch.Report();
    EXPECT_NE(report.find("no point judged; under the box of a text"), std::string::npos) << report;
    EXPECT_FALSE(watch.FoundCovered(kMenu, kTarget));
    gui->GetMenu(kMenu)->GetComponent(kCaption)->SetVisible(false);
    Draw();
    watch.Look("uncovered");
    EXPECT_TRUE(watch.FoundCovered(kMenu, kTarget));
}

// A picture of the set whose holes, side by side, take in all its shape inside its transparent
// margins is cut away whole, as one hole over all of it would cut it; one whose holes leave a strip
// of its shape is not.
TEST(ClickAreaHoles, CutAPictureAwayWholeBetweenThemInsideItsMargins) {
    auto picture = [](const std::string& path, std::vector<twtools::SampleMark> clears) {
        twtools::SampleFile f;
        f.kind = twtools::eSampleKind::Picture;
        f.path = path;
        f.width = 64;
        f.height = 32;
        f.style = twtools::ePictureStyle::Object;
        // The shape from (3, 1) to (55, 26).
        f.extras.pad[0] = 3;
        f.extras.pad[1] = 1;
        f.extras.pad[2] = 9;
        f.extras.pad[3] = 6;
        f.extras.clears = std::move(clears);
        return f;
    };
    auto hole = [](int x, int y, int width, int height) {
        twtools::SampleMark m;
        m.x = x;
        m.y = y;
        m.width = width;
        m.height = height;
        return m;
    };
    twtools::SampleManifest manifest;
    manifest.files = {picture("data/rules/two.png", {hole(0, 0, 30, 28), hole(30, 0, 34, 27)}),
                      picture("data/rules/one.png", {hole(0, 0, 64, 32)}),
                      picture("data/rules/strip.png", {hole(0, 0, 30, 28), hole(31, 0, 33, 27)}),
                      picture("data/rules/short.png", {hole(0, 0, 64, 25)})};
    const twtest::cSampleHoles holes(manifest);
    EXPECT_TRUE(holes.WhollyCut("data/rules/two.png"));
    EXPECT_TRUE(holes.WhollyCut("data/rules/one.png"));
    EXPECT_FALSE(holes.WhollyCut("data/rules/strip.png"));
    EXPECT_FALSE(holes.WhollyCut("data/rules/short.png"));
    EXPECT_FALSE(holes.WhollyCut("data/rules/none.png"));
}

// A mark box in a texture's texels finds the mark read in pixels of another size by its middle, in
// the read pixels' units.
TEST(ClickAreaMarkLabel, IsLookedUpInTheUnitsOfThePixelsRead) {
    twtest::PictureText read;
    twtest::PictureMark goat;
    goat.box = twtest::PixelBox{20, 10, 20, 10};
    goat.label = "goat";
    twtest::PictureMark clock;
    clock.box = twtest::PixelBox{44, 0, 20, 10};
    clock.label = "clock";
    read.marks = {goat, clock};
    // Read at 64 x 32, the texture 128 x 64: the goat's mark there is 40..80 x 20..40.
    const twtest::PictureMark* found = twtest::MarkHolding(read, 64, 32, twtest::TexelBox{40, 20, 80, 40}, 128, 64);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "goat");
    found = twtest::MarkHolding(read, 64, 32, twtest::TexelBox{88, 0, 128, 20}, 128, 64);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "clock");
    // One size: the box as it is.
    found = twtest::MarkHolding(read, 64, 32, twtest::TexelBox{20, 10, 40, 20}, 64, 32);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "goat");
    EXPECT_EQ(twtest::MarkHolding(read, 64, 32, twtest::TexelBox{0, 22, 10, 32}, 64, 32), nullptr);
}

// A mark inside a larger one (a spot's inside its item target's, read from the top down, the larger
// first): the box of each finds that one, though the middle of both lies in the small one.
TEST(ClickAreaMarkLabel, FindsEachOfTwoMarksOneInsideTheOtherByItsBox) {
    twtest::PictureText read;
    twtest::PictureMark paper;
    paper.box = twtest::PixelBox{0, 0, 60, 40};
    paper.label = "click";
    twtest::PictureMark piece;
    piece.box = twtest::PixelBox{20, 10, 20, 16};
    piece.label = "Map piece";
    read.marks = {paper, piece};
    const twtest::PictureMark* found = twtest::MarkHolding(read, 64, 64, twtest::TexelBox{20, 10, 40, 26}, 64, 64);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "Map piece");
    found = twtest::MarkHolding(read, 64, 64, twtest::TexelBox{0, 0, 60, 40}, 64, 64);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "click");
}

}  // namespace
