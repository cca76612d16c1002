/*
 * Exercises a player's health: damage, written values and the death event. Damage that reaches
 * zero raises the event inside the call, while a zero written directly is noticed by the component
 * in a later frame, so it matters where a test steps the engine. The fixture counts deaths through
 * a listener added ahead of a test's own.
 */
#include "platform/kit/health.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/engine_fixture.h"

using namespace platform;

class HealthTest : public testing_support::EngineTest {
  protected:
    Health* health = nullptr;
    int deaths = 0;

    void SetUp() override {
        health = MakePlayer(engine)->GetComponent<Health>();
        health->OnDead.AddListener(nullptr, [this] { ++deaths; });
        engine.Step();
    }
};

struct DeathCase {
    const char* name;
    // Also called a second time on the dead player, where it must raise nothing more.
    std::function<void(Health&)> kill;
    bool atOnce;  // raised inside the call, or only at the next frame's check
};

class HealthDeath : public HealthTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(HealthDeath, DeathIsRaisedOnceAtTheNextCheck) {
    GetParam().kill(*health);
    EXPECT_EQ(deaths, GetParam().atOnce ? 1 : 0);
    engine.Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(health->IsDead());
    engine.RunFrames(5);
    GetParam().kill(*health);
    engine.RunFrames(2);
    EXPECT_EQ(deaths, 1) << "one death, one event";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HealthDeath,
    ::testing::Values(DeathCase{"ExactDamage", [](Health& h) { h.ApplyDamage(100, {}); }, true},
                      DeathCase{"Overkill", [](Health& h) { h.ApplyDamage(1e6f, {}); }, true},
                      DeathCase{"TwoHits",
                                [](Health& h) {
                                    // The player starts with 100, so this hit leaves 40 and the
                                    // next one kills inside its call.
                                    h.ApplyDamage(60, {});
                                    h.ApplyDamage(60, {});
                                },
                                true},
                      DeathCase{"WrittenZero", [](Health& h) { h.SetCurrentHealth(0); }, false},
                      DeathCase{"WrittenNegative", [](Health& h) { h.SetCurrentHealth(-5); },
                                false}),
    [](const ::testing::TestParamInfo<DeathCase>& p) { return std::string(p.param.name); });

TEST_F(HealthTest, DamageStopsAtZeroAndIsIgnoredWhileDead) {
    health->ApplyDamage(30, {1, 2, 3});
    EXPECT_EQ(health->CurrentHealth(), 70.0f);
    EXPECT_FALSE(health->IsDead());
    health->ApplyDamage(500, {4, 5, 6});
    EXPECT_EQ(health->CurrentHealth(), 0.0f);
    health->ApplyDamage(10, {7, 8, 9});
    EXPECT_EQ(health->CurrentHealth(), 0.0f);
    EXPECT_EQ(health->LastHitPoint(), (Vec3{4, 5, 6})) << "the ignored hit leaves no trace";
    EXPECT_EQ(deaths, 1);
}

TEST_F(HealthTest, RevivedByAWriteItCanDieAgain) {
    health->ApplyDamage(100, {});
    engine.Step();
    health->SetCurrentHealth(50);
    engine.Step();
    EXPECT_FALSE(health->IsDead());
    // Takes exactly the 50 written above, so the second death is raised in this call, with no step
    // after it.
    health->ApplyDamage(50, {});
    EXPECT_EQ(deaths, 2);
}

TEST_F(HealthTest, WrittenZeroIsNoticedOnlyWhileTheComponentRuns) {
    health->SetEnabled(false);
    // While the component is disabled nothing looks at this zero, for three frames; the death
    // comes with the first step after it is enabled again.
    health->SetCurrentHealth(0);
    engine.RunFrames(3);
    EXPECT_EQ(deaths, 0);
    health->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(deaths, 1);
}

TEST_F(HealthTest, ListenerThatRemovesThePlayerStillLetsTheOthersHear) {
    int later = 0;
    // Sits between the fixture's counter and the later one, so the event has to go on to the next
    // listener after its own object was told to go.
    health->OnDead.AddListener(nullptr, [this] { engine.Destroy(&health->Object()); });
    health->OnDead.AddListener(nullptr, [&] { ++later; });
    health->ApplyDamage(100, {});
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(later, 1);
    engine.Step();
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}
