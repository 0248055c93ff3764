// The menu builder: row records, the after-each hook, a missing menu, and where emitter records
// take their settings from.
#include "PlayTest.h"
#include "engine/gui/cParticleEmitter.h"
#include "game/play/cMenuBuilder.h"

using namespace playtest;
using namespace menutables;

namespace {

// Created in SetUp; kMenu + 1 never is, which the missing-menu test relies on.
constexpr int kMenu = 907001;

class MenuBuilderTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        gui->AddMenu(kMenu);
    }
    iGUIComponent* Component(int id) { return gui->GetMenu(kMenu)->GetComponent(id); }
};

// The emitter records differ only in origin x, so the emitter's position tells which set was used.
EmitterSpec Set(float originX) {
    return EmitterSpec{.texture = nullptr, .spawnArea = {0.1f, 0.1f}, .origin = {originX, 0.0f}, .life = {1.0f, 1.0f},
                       .startSize = {0.1f, 0.1f}, .endSize = {0.1f, 0.1f}, .lowestVelocity = {0.0f, 0.0f},
                       .highestVelocity = {0.0f, 0.0f}, .fades = {0.1f, 0.1f}, .burstInterval = 0.0f, .rate = 1,
                       .burstSize = 0, .red = {1.0f, 1.0f}, .blue = {1.0f, 1.0f}, .green = {1.0f, 1.0f}, .limit = 8,
                       .blendInverse = false};
}

TEST_F(MenuBuilderTest, RowRecordGivesOneComponentPerRowEachAStepLowerAndCallsTheHookForEach) {
    const ComponentSpec table[] = {
        {.id = 20, .kind = KIND_HOTSPOT, .at = {0.1f, 0.4f}, .sizeMode = SIZE_GIVEN, .size = {0.2f, 0.05f},
         .repeat = 3, .step = 0.1f},
        {.id = 5, .kind = KIND_HOTSPOT, .hidden = true, .sizeMode = SIZE_GIVEN, .size = {0.1f, 0.1f}},
    };
    std::vector<int> seen;
    cMenuBuilder::BuildTable(kMenu, table, [&](const ComponentSpec& entry, iGUIComponent* c) {
        // Compares addresses, so the hook must get the table's own entry, not a copy.
        EXPECT_EQ(&entry, c->GetId() == 5 ? &table[1] : &table[0]);
        seen.push_back(c->GetId());
    });
    EXPECT_EQ(seen, (std::vector<int>{20, 21, 22, 5}));
    for (int row = 0; row < 3; ++row) {
        ASSERT_NE(Component(20 + row), nullptr);
        EXPECT_FLOAT_EQ(Component(20 + row)->GetPosition().y, 0.4f - 0.1f * static_cast<float>(row));
        EXPECT_FLOAT_EQ(Component(20 + row)->GetPosition().x, 0.1f);
    }
    EXPECT_FALSE(Component(5)->IsVisible());
}

TEST_F(MenuBuilderTest, MissingMenuGivesNullAndBuildsNothing) {
    const ComponentSpec entry{.id = 1, .kind = KIND_HOTSPOT, .sizeMode = SIZE_GIVEN};
    // Asking for an absent menu builds nothing and does not create the menu either.
    EXPECT_EQ(cMenuBuilder::BuildComponent(kMenu + 1, entry, 1), nullptr);
    EXPECT_EQ(gui->GetMenu(kMenu + 1), nullptr);
}

TEST_F(MenuBuilderTest, EmitterRecordTakesTheNumberedSetAndTheFirstForANumberOutOfRange) {
    const EmitterSpec sets[] = {Set(0.25f), Set(0.5f)};
    const EmitterSets emitters{.sets = sets};
    struct Case {
        int set;
        float originX;
    };
    // Sets 1 and 0 are taken by number. Both 2 and -1 fall outside the two sets and fall back to
    // set 0, with no error logged.
    for (const Case& c : {Case{1, 0.5f}, Case{0, 0.25f}, Case{2, 0.25f}, Case{-1, 0.25f}}) {
        SCOPED_TRACE(c.set);
        const ComponentSpec entry{.id = 30, .kind = KIND_PARTICLES, .sizeMode = SIZE_GIVEN, .emitter = c.set};
        cParticleEmitter* e =
            iGUIComponent::AsParticleEmitter(cMenuBuilder::BuildComponent(kMenu, entry, 30, 0, &emitters));
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->GetEmitPosition().x, c.originX);
    }
    EXPECT_EQ(AllErrors(), 0);
}

TEST_F(MenuBuilderTest, EmitterRecordWithoutSetsIsLoggedAndGivesNull) {
    const ComponentSpec entry{.id = 30, .kind = KIND_PARTICLES, .sizeMode = SIZE_GIVEN, .emitter = 0};
    // With no EmitterSets given, one error is logged, nothing is returned and no component 30 is
    // left in the menu.
    EXPECT_EQ(cMenuBuilder::BuildComponent(kMenu, entry, 30), nullptr);
    EXPECT_EQ(Component(30), nullptr);
    EXPECT_EQ(AllErrors(), 1);
}

}  // namespace
