#include "combat/boss_chef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "combat/launch_forward.h"
#include "support/combat_fixture.h"

namespace {

using platform::Vec3;

/// The chef on steps of 0.02 s, one per frame, shooting plain "Pie" objects.
class BossChefTest : public testing_support::CombatTest {
  protected:
    void SetUp() override {
        engine.GetLog().SetTracing(true);
        player = Target("Player", {0, 1, 10}, "Player")->Object().Root();
    }
    BossChef* MakeChef(bool complete = true) {
        platform::Engine::ConstructionScope scope(engine);
        platform::SceneObject* o = Place("Chef", {0, 1, 0});
        platform::SceneObject* hand = Place("Hand", {0, 1.5f, 0.5f}, o);
        if (complete) {
            AddBody(o, false, true);
            animator = o->AddComponent<platform::AnimationController>();
            agent = o->AddComponent<platform::NavAgent>();
            agent->speed = 1;
        }
        auto* chef = o->AddComponent<BossChef>();
        if (complete) {
            chef->_projectile = std::make_shared<platform::BuiltPrefab>(
                "Pie", [](platform::Engine& e) { return e.CreateObject("Pie"); });
            chef->_shootPoint = hand;
        }
        return chef;
    }
    /// Steps until `seconds` of game time, noting from the trace when each trigger and each
    /// shot came, in the order they came.
    void RunUntil(double seconds) {
        while (engine.GetTime().SinceStart() < seconds - 1e-9) {
            engine.Step();
            const auto& entries = engine.GetLog().Entries();
            for (; seen < entries.size(); ++seen) {
                const platform::LogEntry& e = entries[seen];
                if (e.text.rfind("anim Chef trigger ", 0) == 0)
                    events.emplace_back(e.time, e.text.substr(10));
                if (e.text.rfind("spawn Pie", 0) == 0) {
                    events.emplace_back(e.time, "shot");
                    ++shots;
                }
            }
        }
    }
    /// The events as "<name>@<game time>".
    std::vector<std::string> Timeline() const {
        std::vector<std::string> out;
        for (const auto& [at, what] : events) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%s@%.2f", what.c_str(), at);
            out.emplace_back(buf);
        }
        return out;
    }

    platform::SceneObject* player = nullptr;
    platform::AnimationController* animator = nullptr;
    platform::NavAgent* agent = nullptr;
    std::vector<std::pair<double, std::string>> events;
    std::size_t seen = 0;
    int shots = 0;
};

TEST_F(BossChefTest, IdlesFiveSecondsThenWalksAndShootsInTurnOnItsDefaults) {
    // Steps of 0.25 s add up without rounding. The first step runs at time 0, so a timer of
    // 5 s runs out in the step at 4.75.
    engine.GetTime().SetFrameTime(0.25);
    engine.GetTime().SetPhysicsStepTime(0.25);
    MakeChef();
    RunUntil(21);
    EXPECT_EQ(Timeline(),
              (std::vector<std::string>{
                  "trigger Idle@0.00", "trigger Walk@4.75", "trigger Attack@9.75", "shot@10.75",
                  "shot@11.75", "shot@12.75", "shot@13.75",
                  // The shot due in the last step of the attack comes first.
                  "shot@14.75", "trigger Walk@14.75", "trigger Attack@19.75", "shot@20.75"}));
}

TEST_F(BossChefTest, TimeLeftSinceTheLastShotCountsTowardsTheNextAttacksFirstShot) {
    // On steps of 0.02 s the sums fall just short now and then and take a step more, so the
    // first attack ends between shots.
    MakeChef();
    RunUntil(21);
    double attacks[2] = {-1, -1};
    double firstShot[2] = {-1, -1};
    int attack = -1;
    for (const auto& [at, what] : events) {
        if (what == "trigger Attack" && attack < 1) attacks[++attack] = at;
        if (what == "shot" && attack >= 0 && firstShot[attack] < 0) firstShot[attack] = at;
    }
    ASSERT_EQ(attack, 1);
    EXPECT_NEAR(firstShot[0] - attacks[0], 1.0, 0.05);
    EXPECT_LT(firstShot[1] - attacks[1], 0.9);
}

TEST_F(BossChefTest, WalksItsAgentToThePlayerOnlyInTheWalkAndStandsOtherwise) {
    MakeChef();
    RunUntil(4.9);
    EXPECT_TRUE(agent->IsStopped());
    EXPECT_FALSE(agent->HasPath());
    RunUntil(6.0);
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_TRUE(platform::Near(agent->Destination(), {0, 1, 10}));
    const Vec3 walked = agent->Object().GetTransform().Position();
    EXPECT_NEAR(walked.z, 1.0f, 0.05f);
    player->GetTransform().SetPosition({6, 3, 10});
    RunUntil(10.5);
    EXPECT_TRUE(agent->IsStopped());
    // It faces the player, turned about the vertical axis only.
    const platform::Transform& t = agent->Object().GetTransform();
    Vec3 flat = player->GetTransform().Position() - t.Position();
    flat.y = 0;
    EXPECT_TRUE(platform::Near(t.Forward(), flat.Normalized(), 1e-3f));
}

TEST_F(BossChefTest, AShotIsTurnedToThePlayerTiltingUpWhenThePlayerStandsHigher) {
    player->GetTransform().SetPosition({0, 6.5f, 10.5f});
    BossChef* chef = MakeChef();
    chef->_walkTime = 0;
    chef->_timeBetweenShoot = 0;
    RunUntil(5.1);
    platform::SceneObject* pie = engine.FindByName("Pie");
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->Parent(), nullptr);
    const platform::Transform& t = pie->GetTransform();
    EXPECT_TRUE(platform::Near(t.Position(), {0, 1.5f, 0.5f}));
    EXPECT_TRUE(platform::Near(t.Forward(), Vec3{0, 5, 10}.Normalized(), 1e-3f));
}

TEST_F(BossChefTest, NoWalkAndNoPauseBetweenShotsGiveAOneStepWalkAndAShotEveryStep) {
    BossChef* chef = MakeChef();
    chef->_walkTime = 0;
    chef->_timeBetweenShoot = 0;
    chef->_attackTime = 0.1f;
    RunUntil(5.3);
    int walks = 0;
    for (const auto& [at, what] : events)
        walks += what == "trigger Walk";
    EXPECT_GE(walks, 2);  // the walk of one step, again and again
    EXPECT_GE(shots, 10);
}

TEST_F(BossChefTest, AChefGetsItsBodyAndAnimatorAndSaysOnceOfEachOtherMissingPiece) {
    engine.Destroy(player);
    BossChef* chef = MakeChef(false);
    chef->_walkTime = 0.1f;
    chef->_attackTime = 0.5f;
    // Its companions come with it.
    EXPECT_NE(chef->Object().GetComponent<platform::RigidBody>(), nullptr);
    EXPECT_NE(chef->Object().GetComponent<platform::AnimationController>(), nullptr);
    // One removed later reads as missing.
    engine.Destroy(chef->Object().GetComponent<platform::AnimationController>());
    for (int i = 0; i < 400; ++i)
        engine.Step();
    const std::vector<std::string> errors = Errors();
    // The shoot point is not looked at while there is no template to shoot.
    ASSERT_EQ(errors.size(), 4u) << testing::PrintToString(errors);
    for (const char* what : {"AnimationController", "NavAgent", "\"Player\"", "_projectile"})
        EXPECT_EQ(
            std::count_if(errors.begin(), errors.end(),
                          [&](const std::string& e) { return e.find(what) != std::string::npos; }),
            1)
            << what;
    chef->_projectile = std::make_shared<platform::BuiltPrefab>(
        "Pie", [](platform::Engine& e) { return e.CreateObject("Pie"); });
    for (int i = 0; i < 100; ++i)
        engine.Step();
    EXPECT_EQ(Errors().size(), 5u);
    EXPECT_NE(Errors().back().find("_shootPoint"), std::string::npos);
}

TEST_F(BossChefTest, ALaunchedShotFliesWhereTheChefTurnedIt) {
    auto launched = std::make_shared<platform::BuiltPrefab>("Pie", [](platform::Engine& e) {
        platform::SceneObject* o = e.CreateObject("Pie");
        o->AddComponent<Projectile>()->speed = 5;
        o->AddComponent<LaunchForward>();
        return o;
    });
    BossChef* chef = MakeChef();
    chef->_projectile = launched;
    chef->_walkTime = 0;
    RunUntil(6.5);
    platform::SceneObject* pie = engine.FindByName("Pie");
    ASSERT_NE(pie, nullptr);
    auto* p = pie->GetComponent<Projectile>();
    const Vec3 toPlayer = (player->GetTransform().Position() - Vec3{0, 1.5f, 0.5f}).Normalized();
    EXPECT_TRUE(platform::Near(p->direction, toPlayer, 1e-3f));
    EXPECT_GT(pie->GetTransform().Position().z, 1.0f);
}

}  // namespace
