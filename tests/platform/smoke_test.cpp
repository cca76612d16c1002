/*
 * Kills the player in a one-scene engine and steps simulated time up to and past the death delay,
 * counting how often the scene builder runs.
 */
#include <gtest/gtest.h>

#include "level/player_death_listener.h"
#include "level/scene_controller.h"
#include "support/engine_fixture.h"

using namespace platform;

class Smoke : public testing_support::EngineTest {};

TEST_F(Smoke, DeathRestartsLevelAfterDelay) {
    int builds = 0;
    AddScene("Level", [&](Engine& e) {
        ++builds;
        MakePlayer(e);
        auto* ctl = e.CreateObject("Controller");
        auto* sc = ctl->AddComponent<SceneController>();
        auto* dl = ctl->AddComponent<PlayerDeathListener>();
        dl->AfterTimerAfterDeath.AddListener(sc, [sc] { sc->RestartScene(); });
    });
    Load("Level");
    EXPECT_EQ(builds, 1);
    engine.FindWithTag("Player")->GetComponent<Health>()->ApplyDamage(1000, {});
    engine.RunFor(4.9);
    EXPECT_EQ(builds, 1);
    // 4.9 + 0.2 gives 5.1 s, just past the delay; the extra step lets the requested load build the
    // level.
    engine.RunFor(0.2);
    engine.Step();
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(Errors().empty());
}
