// Particle emitters: the rate through the carry, the 0.5 s cap, bursts, fades, world and local
// space, the draw pool, shape and segment files, the proportional segment choice and the caps on
// endless retries.
#include <cmath>
#include <map>

#include "GuiTest.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cSpriteRenderEngine.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cParticleEmitter.h"
#include "engine/gui/cPathEmitter.h"
#include "engine/gui/cShapeEmitter.h"
#include "tools/lib/UnitTextWriter.h"

using namespace guitest;

namespace {

class Emitter : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        g_particleClock.Reset();
        cShapeEmitter::ForgetLastShapeFile();
    }
    // One frame: time passes, the particle clock steps, the emitter updates.
    void Step(iParticleEmitter& e, double seconds) {
        platform::AdvanceClock(seconds);
        g_particleClock.Update();
        e.Update();
    }
    // A long-lived emitter: particles live 100 s, size 0.01, no velocity, white.
    void Plain(cParticleEmitter& e, int rate, int burstSize, float burstInterval, int limit = 1000) {
        const D3DXVECTOR2 one(1.0f, 1.0f);
        e.Setup(3, 1, {0.0f, 0.0f}, {0.0f, 0.0f}, &texture, {100.0f, 100.0f}, {0.01f, 0.01f}, {0.01f, 0.01f},
                {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, burstInterval, rate, burstSize, 0, one, one, one, limit);
    }
    std::string WriteText(const std::string& name, const std::wstring& text) {
        const std::string path = Path(name);
        twtools::WriteUnitTextFile(path, text);
        return path;
    }
    cTexture texture;
};

// At 15 per second and 0.01 s frames a particle is due about every 6.7 frames, so the first 100
// frames (1 s) give 14 or 15 particles, with never two in one frame.
TEST_F(Emitter, RateOfFifteenAtAHundredFramesPerSecond) {
    cParticleEmitter e;
    Plain(e, 15, 0, 0.0f);
    e.Start();
    int framesWithSpawn = 0;
    int last = 0;
    for (int frame = 0; frame < 100; ++frame) {
        Step(e, 0.01);
        if (e.GetParticleCount() > last) ++framesWithSpawn;
        // The rate share left over in one frame carries into the next, so each frame adds at most
        // one particle rather than piling them up.
        EXPECT_LE(e.GetParticleCount() - last, 1);
        last = e.GetParticleCount();
    }
    EXPECT_GE(e.GetParticleCount(), 14);
    EXPECT_LE(e.GetParticleCount(), 15);
    // Each frame that grew grew by exactly one, so the number of growing frames equals the total
    // count.
    EXPECT_EQ(framesWithSpawn, e.GetParticleCount());
    // 900 more frames make 10 s in all: 15 × 10 = 150, and with a 100 s life none has died yet, so
    // only rounding in the carry can make it 149 or 151.
    for (int frame = 0; frame < 900; ++frame) Step(e, 0.01);
    EXPECT_NEAR(e.GetParticleCount(), 150, 1);
}

TEST_F(Emitter, LongFrameSpawnsAtMostHalfASecondsWorth) {
    cParticleEmitter e;
    Plain(e, 10, 0, 0.0f);
    e.Start();
    // A 3 s frame at rate 10 would owe 30 particles; only 0.5 s of it counts, so 10 × 0.5 = 5.
    Step(e, 3.0);
    EXPECT_EQ(e.GetParticleCount(), 5);
}

TEST_F(Emitter, BurstAndTheBurstClock) {
    cParticleEmitter e;
    Plain(e, 0, 0, 0.5f);
    e.SetBurst(0.5f, 5);
    // The first Emit on this emitter releases the whole burst of 5 at once.
    e.Emit();
    EXPECT_EQ(e.GetParticleCount(), 5);
    // The clock restarted: the next emission is a rate share (rate 0: none).
    e.Emit();
    EXPECT_EQ(e.GetParticleCount(), 5);
    // An idle emitter bursts on its first Emit once the interval has passed.
    platform::AdvanceClock(0.6);
    // After 0.6 s, more than the 0.5 s interval, this Emit bursts again: 5 + 5 = 10.
    e.Emit();
    EXPECT_EQ(e.GetParticleCount(), 10);
    // With the interval and size both 0 there is no burst, and rate 0 adds nothing either, however
    // long the emitter idles.
    e.SetBurst(0.0f, 0);
    platform::AdvanceClock(0.6);
    e.Emit();
    EXPECT_EQ(e.GetParticleCount(), 10);
}

TEST_F(Emitter, FadeFractionsShapeTheAlpha) {
    cParticleEmitter e;
    const D3DXVECTOR2 one(1.0f, 1.0f);
    // A 1 s life with fades {0.2, 0.3}: alpha rises over the first 0.2001 s, holds at 1, and falls
    // over the last 0.3001 s.
    e.Setup(1, 1, {0, 0}, {0, 0}, &texture, {1.0f, 1.0f}, {0.01f, 0.01f}, {0.01f, 0.01f}, {0, 0}, {0, 0},
            {0.2f, 0.3f}, 0.0f, 0, 1, 0, one, one, one, 10);
    g_particleClock.Update();
    e.Emit();
    struct AlphaAt {
        double age;
        float alpha;
    };
    // Fade fractions are stored 0.0001 above what was given.
    const AlphaAt points[] = {{0.1, 0.1f / 0.2001f}, {0.1, 0.2f / 0.2001f}, {0.1, 1.0f}, {0.3, 1.0f},
                              {0.1, 0.3f / 0.3001f}, {0.2, 0.1f / 0.3001f}};
    // The steps add up to ages 0.1, 0.2, 0.3, 0.6, 0.7 and 0.9; at 0.7 the fall gives (1 − 0.7) /
    // 0.3001 and at 0.9 it gives 0.1 / 0.3001.
    double age = 0.0;
    for (const AlphaAt& p : points) {
        age += p.age;
        Step(e, p.age);
        ASSERT_EQ(e.GetParticleCount(), 1);
        EXPECT_NEAR(e.GetParticle(0).alpha, p.alpha, 1e-3) << "age " << age;
        // The colour's top byte carries the alpha as 0..255, allowed to be off by one for
        // rounding.
        EXPECT_NEAR(static_cast<double>(e.GetParticle(0).colour >> 24), p.alpha * 255.0, 1.0) << "age " << age;
    }
    // Age 1.01 is past the 1 s life, so the particle is removed.
    Step(e, 0.11);
    EXPECT_EQ(e.GetParticleCount(), 0);
}

TEST_F(Emitter, ParticleWithTheClockStandingStillIsRemoved) {
    cParticleEmitter e;
    Plain(e, 0, 1, 0.0f);
    // No AdvanceClock comes before this update, so the Update below runs with a frame time of 0,
    // and the test expects the particle to be gone anyway.
    g_particleClock.Update();  // frame time 0
    e.Emit();
    e.Update();
    EXPECT_EQ(e.GetParticleCount(), 0);
}

TEST_F(Emitter, WorldSpaceKeepsParticlesLocalSpaceCarriesThem) {
    // Both spaces spawn at (0.5, 0.5) and then move the emitter to (−0.5, 0): a world-space
    // particle is drawn where it was born, a local-space one goes with the emitter.
    for (bool world : {true, false}) {
        cParticleEmitter e;
        Plain(e, 0, 1, 0.0f);
        e.SetWorldSpace(world);
        e.SetEmitPosition({0.5f, 0.5f});
        e.Emit();
        Step(e, 0.01);
        e.SetEmitPosition({-0.5f, 0.0f});
        Step(e, 0.01);
        ASSERT_EQ(e.GetParticleCount(), 1);
        if (world) EXPECT_EQ(e.GetParticle(0).drawn, D3DXVECTOR2(0.5f, 0.5f));
        else EXPECT_EQ(e.GetParticle(0).drawn, D3DXVECTOR2(-0.5f, 0.0f));
    }
}

TEST_F(Emitter, VelocityAndSizeOverTheLife) {
    cParticleEmitter e;
    const D3DXVECTOR2 one(1.0f, 1.0f);
    // The velocity range (1, −2) held for 0.5 s gives a position of (0.5, −1); a size going from
    // 0.1 to 0.3 over a 1 s life is 0.2 halfway.
    e.Setup(1, 1, {0, 0}, {0, 0}, &texture, {1.0f, 1.0f}, {0.1f, 0.1f}, {0.3f, 0.3f}, {1.0f, -2.0f}, {1.0f, -2.0f},
            {0, 0}, 0.0f, 0, 1, 0, one, one, one, 10);
    e.Emit();
    Step(e, 0.5);
    ASSERT_EQ(e.GetParticleCount(), 1);
    const Particle& p = e.GetParticle(0);
    EXPECT_NEAR(p.position.x, 0.5f, 1e-5);
    EXPECT_NEAR(p.position.y, -1.0f, 1e-5);
    EXPECT_NEAR(p.width, 0.2f, 1e-5);
    EXPECT_FLOAT_EQ(p.width, p.height);
}

TEST_F(Emitter, ColourRangesComeRedBlueGreen) {
    cParticleEmitter e;
    // The three colour ranges are passed red, blue, green: red 1.0 gives 255, blue 0.2 gives 51
    // and green 0.6 gives 153.
    e.Setup(1, 1, {0, 0}, {0, 0}, &texture, {1, 1}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0}, {0, 0}, {0, 0}, 0.0f, 0,
            1, 0, {1.0f, 1.0f}, {0.2f, 0.2f}, {0.6f, 0.6f}, 10);
    e.Emit();
    ASSERT_EQ(e.GetParticleCount(), 1);
    const DWORD colour = e.GetParticle(0).colour;
    EXPECT_EQ((colour >> 16) & 0xFF, 255u);  // red
    EXPECT_EQ((colour >> 8) & 0xFF, 153u);   // green: the third range
    EXPECT_EQ(colour & 0xFF, 51u);           // blue: the second range
}

TEST_F(Emitter, PoolLimitsTheDrawsNotTheParticles) {
    Menu(980);
    gui->ShowMenu(980, false, false);
    cParticleEmitter* e = iGUIComponent::AsParticleEmitter(gui->AddComponent(980, cParticleEmitter::Create));
    ASSERT_NE(e, nullptr);
    // A burst of 20 with a draw limit of 10: all 20 live and are queued, but a render draws only
    // 10 and empties the queue.
    Plain(*e, 0, 20, 0.0f, 10);
    e->Emit();
    // The particle clock is updated on both sides of a 0.01 s advance, so this Update has a frame
    // time that is not zero and keeps the fresh particles.
    g_particleClock.Update();
    platform::AdvanceClock(0.01);
    g_particleClock.Update();
    e->Update();
    EXPECT_EQ(e->GetParticleCount(), 20);
    EXPECT_EQ(e->GetQueuedCount(), 20);
    cSpriteRenderEngine* engine = gui->GetSpriteRenderEngine();
    engine->Clear();
    gui->RenderMenus();
    EXPECT_EQ(engine->GetCount(), 10);
    const SpriteDrawEntry* entry = engine->GetEntry(0);
    // Layer 3 is the first argument Plain passes to Setup.
    EXPECT_EQ(entry->layer, 3);
    EXPECT_EQ(entry->srcBlend, static_cast<int>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(entry->destBlend, static_cast<int>(D3DBLEND_ONE));
    EXPECT_EQ(entry->colourOp, static_cast<int>(D3DTOP_SELECTARG2));  // the test texture has no picture
    EXPECT_NEAR(entry->right - entry->left, 0.01f, 1e-6);
    EXPECT_EQ(e->GetQueuedCount(), 0);
    engine->Clear();
    // Only the blends of a render-state sextuple are kept.
    e->SetRenderStates(1, 2, 6, 1, 1, 1);
    e->SetFilter(1);
    // The render above emptied the queue, so the particles are queued again before the next
    // render.
    e->Update();
    gui->RenderMenus();
    EXPECT_EQ(engine->GetEntry(0)->srcBlend, 2);
    EXPECT_EQ(engine->GetEntry(0)->destBlend, 6);
    EXPECT_EQ(engine->GetEntry(0)->addressMode, static_cast<int>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(engine->GetEntry(0)->filter, 1);
    engine->Clear();
}

TEST_F(Emitter, ExtraDrawsQueueEachParticleAgain) {
    cParticleEmitter e;
    const D3DXVECTOR2 one(1.0f, 1.0f);
    e.Setup(1, 1, {0, 0}, {0, 0}, &texture, {10, 10}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0}, {0, 0}, {0, 0}, 0.0f, 0, 3,
            2, one, one, one, 100);
    e.Emit();
    Step(e, 0.01);
    // The 3 burst particles are each queued once plus 2 extra draws: 3 × 3 = 9.
    EXPECT_EQ(e.GetQueuedCount(), 9);
    e.ClearParticles();
    EXPECT_EQ(e.GetParticleCount(), 0);
    EXPECT_EQ(e.GetQueuedCount(), 0);
}

TEST_F(Emitter, MaxParticlesOfZeroIsIgnoredAndHitTestIsTheSpawnRectangle) {
    cParticleEmitter e;
    Plain(e, 0, 0, 0.0f, 7);
    // A limit of 0 is ignored, and the 7 given to Setup stays.
    e.SetMaxParticles(0);
    EXPECT_EQ(e.GetMaxParticles(), 7);
    e.SetEmitPosition({0.5f, 0.5f});
    e.SetEmitArea(0.2f, 0.1f);
    // The area is centred on the emit position: 0.2 × 0.1 around (0.5, 0.5) spans x 0.4..0.6 and y
    // 0.45..0.55, so (0.6, 0.55) on the edge hits and x 0.61 misses.
    EXPECT_TRUE(e.HitTest(0.6f, 0.55f));
    EXPECT_FALSE(e.HitTest(0.61f, 0.5f));
    e.SetOffset({0.1f, 0.0f});
    // The offset moves the rectangle right by 0.1, to x 0.5..0.7.
    EXPECT_TRUE(e.HitTest(0.7f, 0.55f));
}

TEST_F(Emitter, KeepOnScreenGivesUpOnAnImpossiblePlace) {
    cParticleEmitter e;
    Plain(e, 0, 4, 0.0f);
    e.SetEmitPosition({50.0f, 50.0f});
    e.SetEmitArea(0.1f, 0.1f);
    e.SetKeepOnScreen(true);
    // With keep-on-screen at (50, 50) no place can be found, and Emit must give up and add no
    // particle.
    e.Emit();  // must return
    EXPECT_EQ(e.GetParticleCount(), 0);
    e.SetEmitPosition({0.0f, 0.0f});
    // Back at the origin each of the 4 burst particles finds a place.
    e.Emit();
    EXPECT_EQ(e.GetParticleCount(), 4);
}

// The area is a horizontal line through the origin: turned by one radian counter-clockwise, every
// offset lies on the line at that angle, spread along it; turned by zero, back on the horizontal.
TEST_F(Emitter, SpawnRotationTurnsTheOffsets) {
    cParticleEmitter e;
    Plain(e, 0, 20, 0.0f);
    // A zero-height area 1 wide puts every offset on a segment of half-length 0.5 through the emit
    // position.
    e.SetEmitArea(1.0f, 0.0f);
    e.SetSpawnRotation(1.0f);
    e.Emit();
    ASSERT_EQ(e.GetParticleCount(), 20);
    const float c = std::cos(1.0f), s = std::sin(1.0f);
    float longest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        const D3DXVECTOR2 p = e.GetParticle(i).position;
        // Crossed with the turned direction (cos 1, sin 1), a point on the turned line gives zero.
        EXPECT_NEAR(p.x * s - p.y * c, 0.0f, 1e-5f) << i;  // across the turned line
        const float length = std::hypot(p.x, p.y);
        EXPECT_LE(length, 0.5f + 1e-5f) << i;
        if (length > longest) longest = length;
    }
    // A longest offset above 0.1 shows the points are spread along the line and not all at its
    // centre.
    EXPECT_GT(longest, 0.1f);

    e.ClearParticles();
    e.SetSpawnRotation(0.0f);
    e.Emit();
    ASSERT_EQ(e.GetParticleCount(), 20);
    longest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        const D3DXVECTOR2 p = e.GetParticle(i).position;
        EXPECT_EQ(p.y, 0.0f) << i;
        if (std::fabs(p.x) > longest) longest = std::fabs(p.x);
    }
    EXPECT_GT(longest, 0.1f);
}

TEST_F(Emitter, ShapeFileSectionsAndSequentialPoints) {
    // Three sections: emitter1 with one point, EMITTER19 with three points closed by <END>, and
    // emitter20 with one point and no end line.
    const std::string path = WriteText("emitters0", L"emitter1\n0.1;0.2;\n<end>\nEMITTER19\n1;1;\n2;2;\n3;3;\n"
                                                    L"<END>\nemitter20\n4;4;\n");
    const std::wstring file = platform::Utf8ToWide(path);
    cShapeEmitter e;
    e.Setup(1, 1, &texture, {10, 10}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0}, {0, 0}, {0, 0}, 0.0f, 0, 1, 0, {1, 1},
            {1, 1}, {1, 1}, 100);
    // Section and end names are matched regardless of case: "emitter19" finds EMITTER19 and
    // "<end>" stops at <END>.
    EXPECT_TRUE(e.LoadShape(file.c_str(), L"emitter19", L"<end>"));
    ASSERT_EQ(e.GetPointCount(), 3);
    EXPECT_EQ(e.GetPoint(2), D3DXVECTOR2(3.0f, 3.0f));
    e.SetSequential(true);
    e.SetOffset({0.5f, 0.0f});
    for (int i = 0; i < 5; ++i) e.Emit();
    // In sequential order the points are taken in turn and wrap after the third; each is moved
    // right by the 0.5 offset, so x is 1.5, 2.5, 3.5, then 1.5 again.
    const float expected[] = {1.5f, 2.5f, 3.5f, 1.5f, 2.5f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(e.GetParticle(i).position.x, expected[i]);
    // To the end of the file when the end line never comes.
    EXPECT_TRUE(e.LoadShape(file.c_str(), L"emitter20", L"<end>"));
    EXPECT_EQ(e.GetPointCount(), 1);
    // A missing section leaves no points; a missing file leaves them as they were.
    EXPECT_TRUE(e.LoadShape(file.c_str(), L"emitter1", L"<end>"));
    // The single point of emitter1 replaces the point of emitter20, so the count is still 1.
    EXPECT_EQ(e.GetPointCount(), 1);
    EXPECT_FALSE(e.LoadShape(WPath("missing").c_str(), L"emitter1", L"<end>"));
    EXPECT_EQ(e.GetPointCount(), 1);
    EXPECT_TRUE(e.LoadShape(file.c_str(), L"emitter99", L"<end>"));
    EXPECT_EQ(e.GetPointCount(), 0);
    // A null path fails like a missing file and keeps the points as they are.
    EXPECT_FALSE(e.LoadShape(nullptr, L"emitter1", L"<end>"));
    const int before = e.GetParticleCount();
    e.Emit();  // no points: nothing
    EXPECT_EQ(e.GetParticleCount(), before);
}

TEST_F(Emitter, ShapeLinesThatAreNoPointsAreSkipped) {
    // "1;" has only one value and is skipped, "x;y;" becomes (0, 0), and "0.5;0.25;" is the second
    // point.
    const std::string path = WriteText("emitters7", L"s\n1;\nx;y;\n0.5;0.25;\n<end>\n");
    cShapeEmitter e;
    EXPECT_TRUE(e.LoadShape(platform::Utf8ToWide(path).c_str(), L"s", L"<end>"));
    ASSERT_EQ(e.GetPointCount(), 2);  // "x;y;" parses as zeros like the C conversion does
    EXPECT_EQ(e.GetPoint(1), D3DXVECTOR2(0.5f, 0.25f));
}

TEST_F(Emitter, SegmentFileAndProportionalChoice) {
    // The segments are 4 and 1 long, so the total is 5; "bad line" is no segment.
    const std::string path = WriteText("segments", L"0;0;4;0;\n0;1;1;1;\nbad line\n");
    cPathEmitter e;
    e.Setup(1, 1, &texture, {1.0f, 1.0f}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0}, 0.0f, 0, 1, 0, {1, 1}, {1, 1},
            {1, 1});
    EXPECT_EQ(e.GetMaxParticles(), cPathEmitter::PARTICLE_LIMIT);
    // With no segments loaded yet there is nothing to pick.
    EXPECT_EQ(e.PickSegment(), nullptr);
    EXPECT_TRUE(e.LoadSegments(platform::Utf8ToWide(path).c_str()));
    ASSERT_EQ(e.GetSegmentCount(), 2);
    EXPECT_FLOAT_EQ(e.GetTotalLength(), 5.0f);
    // Over 4000 picks with a fixed seed, picks in proportion to length would give a ratio of 4:1,
    // and 3.2..5 allows for chance.
    srand(1234);
    std::map<float, int> picks;
    for (int i = 0; i < 4000; ++i) ++picks[e.PickSegment()->start.y];
    const double ratio = static_cast<double>(picks[0.0f]) / picks[1.0f];
    EXPECT_GT(ratio, 3.2);
    EXPECT_LT(ratio, 5.0);
    // Each particle travels its segment in its life.
    e.Emit();
    const Particle& p = e.GetParticle(0);
    // With a 1 s life the particle moves along its whole segment, and since both segments are
    // horizontal |vx| + |vy| equals the length: 4 at y 0, 1 at y 1.
    EXPECT_NEAR(std::fabs(p.velocity.x) + std::fabs(p.velocity.y), p.position.y == 0.0f ? 4.0f : 1.0f, 1e-5);
    EXPECT_FALSE(e.LoadSegments(WPath("missing").c_str()));
}

TEST_F(Emitter, SegmentsOfNoLengthStillReturnAChoice) {
    cPathEmitter e;
    // Both segments have zero length, so the total is 0, yet a segment is still picked.
    e.AddSegment({0.5f, 0.5f}, {0.5f, 0.5f});
    e.AddSegment({0.1f, 0.1f}, {0.1f, 0.1f});
    EXPECT_NE(e.PickSegment(), nullptr);
    e.Setup(1, 1, &texture, {0.0f, 0.0f}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0}, 0.0f, 0, 2, 0, {1, 1}, {1, 1},
            {1, 1});
    e.Emit();  // a life of 0 must not divide by zero
    ASSERT_EQ(e.GetParticleCount(), 2);
    // A zero life gives a zero velocity.
    EXPECT_EQ(e.GetParticle(0).velocity, D3DXVECTOR2(0.0f, 0.0f));
}

TEST_F(Emitter, StoppedEmitterSpawnsNothingAndLiveParticlesRunOut) {
    cParticleEmitter e;
    const D3DXVECTOR2 one(1.0f, 1.0f);
    // Rate 100 with a 0.1 s life: 0.05 s spawns some particles, and after Stop the 0.2 s step
    // outlives them all.
    e.Setup(1, 1, {0, 0}, {0, 0}, &texture, {0.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0}, {0, 0}, {0, 0}, 0.0f,
            100, 0, 0, one, one, one, 100);
    e.Start();
    Step(e, 0.05);
    EXPECT_GT(e.GetParticleCount(), 0);
    e.Stop();
    EXPECT_FALSE(e.IsActive());
    Step(e, 0.2);
    EXPECT_EQ(e.GetParticleCount(), 0);
}

TEST_F(Emitter, TextureIsPickedFromTheList) {
    cParticleEmitter e;
    // Before any Setup there is no texture in the list, and the placeholder is picked.
    EXPECT_EQ(e.PickTexture(), &g_nullTexture);
    cTexture second;
    Plain(e, 0, 0, 0.0f);
    // This second Setup adds its texture to the list rather than replacing the first, so 50 random
    // picks see both.
    e.Setup(1, 1, {0, 0}, {0, 0}, &second, {1, 1}, {0.1f, 0.1f}, {0.1f, 0.1f}, {0, 0}, {0, 0}, {0, 0}, 0.0f, 0, 0, 0,
            {1, 1}, {1, 1}, {1, 1}, 10);
    bool sawFirst = false, sawSecond = false;
    for (int i = 0; i < 50; ++i) {
        cTexture* t = e.PickTexture();
        sawFirst |= t == &texture;
        sawSecond |= t == &second;
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawSecond);
}

}  // namespace
