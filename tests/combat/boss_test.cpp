/*
 * Runs a Boss through timed states and judges it by the log, the agent, the animator's history and
 * the shots fired. The fixture owns one walk state of 1 s and one attack state of 2 s that name
 * each other, and MakeBoss gives a new boss the walk to begin with. A boss takes up its initial
 * state in its first frame, so tests may still change its fields and the states between MakeBoss
 * and the first step. The states live outside the boss and keep run-time data such as the weapon
 * found, so bosses that share a state also share that data.
 */
#include "combat/boss.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/boss_attack_state.h"
#include "combat/boss_walk_state.h"
#include "combat/enemy_weapon.h"
#include "support/combat_fixture.h"

namespace {

using platform::LogLevel;
using platform::Vec3;

/// Frames of 0.25 s, so state timers count down without rounding.
class BossTest : public testing_support::CombatTest {
  protected:
    // The player gets 1e6 health, so the shots of a test do not kill it.
    BossTest() {
        engine.GetTime().SetFrameTime(0.25);
        engine.GetTime().SetPhysicsStepTime(0.25);
        walk->duration = 1;
        attack->duration = 2;
        walk->nextState = attack;
        attack->nextState = walk;
        player = Target("Player", {0, 1, 10}, "Player", 1e6f)->Object().Root();
    }
    ~BossTest() override {
        // States that name each other would keep each other alive.
        walk->nextState = nullptr;
        // Clearing the walk alone is not enough: one test makes the attack its own successor, a
        // cycle of a single shared pointer.
        attack->nextState = nullptr;
    }
    Boss* MakeBoss(const std::string& name = "Boss", const Vec3& at = {0, 1, 0}) {
        platform::SceneObject* o = Place(name, at);
        o->AddComponent<platform::NavAgent>()->speed = 1;
        auto* animator = o->AddComponent<platform::AnimationController>();
        auto* gun = o->AddComponent<EnemyWeapon>();
        gun->projectilePrefab = Shot("Player", HitEffect());
        gun->firePoint = o;
        gun->target = player;
        auto* boss = o->AddComponent<Boss>();
        boss->player = player;
        boss->initialState = walk;
        boss->animator = animator;
        return boss;
    }
    // Infos and warnings go into one list, so their order among each other is checked too. Errors
    // are left out.
    std::vector<std::string> Story() const {
        std::vector<std::string> out;
        for (const auto& e : engine.GetLog().Entries())
            if (e.level == LogLevel::Info || e.level == LogLevel::Warning) out.push_back(e.text);
        return out;
    }

    std::shared_ptr<BossWalkState> walk = std::make_shared<BossWalkState>();
    std::shared_ptr<BossAttackState> attack = std::make_shared<BossAttackState>();
    platform::SceneObject* player = nullptr;
};

// Each frame takes 0.25 s off the timer: the walk uses frames 1 to 4, the attack 5 to 12 and the
// second walk 13 to 16. Frame 16 enters the attack again but does not execute it, so the story
// ends without a third shot.
TEST_F(BossTest, AWalkOfOneSecondAndAnAttackOfTwoChainWithTheWeaponsCooldownPacingShots) {
    MakeBoss();
    engine.RunFrames(16);  // 0 .. 3.75 s
    EXPECT_EQ(Story(), (std::vector<std::string>{
                           "Entering Walk State", "Exiting Walk State", "Entering Attack State",
                           "Enemy attacks with projectile!",  // 1.0 s
                           "Enemy attacks with projectile!",  // 2.0 s, a cooldown later
                           "Exiting Attack State", "Entering Walk State", "Exiting Walk State",
                           "Entering Attack State"}));
}

TEST_F(BossTest, TheWalkChasesThePlayerAndTheAttackStopsTheAgentAndFacesThePlayer) {
    Boss* boss = MakeBoss();
    platform::NavAgent* agent = boss->Object().GetComponent<platform::NavAgent>();
    auto* animator = boss->Object().GetComponent<platform::AnimationController>();
    engine.Step();
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_TRUE(platform::Near(agent->Destination(), {0, 1, 10}));
    player->GetTransform().SetPosition({4, 1, 10});
    engine.Step();
    EXPECT_TRUE(platform::Near(agent->Destination(), {4, 1, 10}));
    // With the two steps above this makes four frames, 4 x 0.25 = 1 s. The agent is stopped as
    // soon as the attack is entered, before its first execute.
    engine.RunFrames(2);  // the walk ends
    EXPECT_TRUE(agent->IsStopped());
    EXPECT_EQ(animator->History(), (std::vector<std::string>{"play Walk", "play Attack"}));
    // The player is 3 higher and the expected direction is still level, so the height must be
    // dropped before turning.
    player->GetTransform().SetPosition(boss->Object().GetTransform().Position() + Vec3{-10, 3, 0});
    engine.Step();
    EXPECT_TRUE(platform::Near(boss->Object().GetTransform().Forward(), {-1, 0, 0}, 1e-3f));
    // Straight above: no way to face, the rotation stays.
    const platform::Quat before = boss->Object().GetTransform().Rotation();
    // A sideways distance of 0.01 is left. Turning by it would swing the boss from -x round to +x,
    // so the state has to treat so short a distance as none.
    player->GetTransform().SetPosition(boss->Object().GetTransform().Position() +
                                       Vec3{0.01f, 5, 0});
    engine.Step();
    EXPECT_EQ(boss->Object().GetTransform().Rotation(), before);
}

TEST_F(BossTest, AStateOfNoLengthGetsOneExecuteAndAStateWithNoNextLastsForEver) {
    attack->duration = 0;
    attack->nextState = nullptr;
    auto idle = std::make_shared<BossWalkState>();
    attack->nextState = idle;
    Boss* boss = MakeBoss();
    // Four frames of walk, one of attack, then 40 in the last state. Those take 10 s off its
    // timer, which runs on below zero because there is no next state.
    engine.RunFrames(4 + 1 + 40);
    EXPECT_EQ(Story(),
              (std::vector<std::string>{"Entering Walk State", "Exiting Walk State",
                                        "Entering Attack State", "Enemy attacks with projectile!",
                                        "Exiting Attack State", "Entering Walk State"}));
    EXPECT_EQ(boss->GetCurrentState(), idle);
    EXPECT_LT(boss->StateTimer(), -5.0f);
}

TEST_F(BossTest, AStateThatFollowsItselfIsLeftAndEnteredAgainAndLooksTheWeaponUpAgain) {
    attack->duration = 0.5f;
    attack->nextState = attack;
    Boss* boss = MakeBoss();
    boss->initialState = attack;
    auto* animator = boss->Object().GetComponent<platform::AnimationController>();
    engine.Step();
    EnemyWeapon* first = attack->Weapon();
    // The state looks the weapon up on entry only. The second frame therefore executes once
    // without a weapon, which gives the warning, before the new entry finds the second one.
    engine.Destroy(first);
    auto* second = boss->Object().AddComponent<EnemyWeapon>();
    engine.Step();  // 0.5 s: left and entered again
    EXPECT_EQ(attack->Weapon(), second);
    // The full 0.5 shows that entering the same state again restarts the timer.
    EXPECT_EQ(boss->StateTimer(), 0.5f);
    EXPECT_EQ(animator->History(), (std::vector<std::string>{"play Attack", "play Attack"}));
    EXPECT_EQ(Story(),
              (std::vector<std::string>{"Entering Attack State", "Enemy attacks with projectile!",
                                        "EnemyWeapon not found on Boss!", "Exiting Attack State",
                                        "Entering Attack State"}));
}

TEST_F(BossTest, TwoBossesSharingTheAttackStateFireTheWeaponOfTheLastToEnterUntilItIsGone) {
    attack->duration = 100;
    Boss* a = MakeBoss("A", {0, 1, 0});
    Boss* b = MakeBoss("B", {5, 1, 0});
    a->initialState = attack;
    b->initialState = attack;
    engine.Step();
    // The shared state has room for one weapon, so the later entry has replaced the earlier one.
    EnemyWeapon* last = attack->Weapon();
    ASSERT_NE(last, nullptr);
    // Both bosses called it in the first frame; the cooldown let one shot through.
    EXPECT_EQ(Count("Shot"), 1);
    // This removes the boss along with its weapon, so only the other boss executes in the next
    // step and there is one warning.
    engine.Destroy(&last->Object());
    engine.Step();
    EXPECT_EQ(attack->Weapon(), nullptr);
    EXPECT_EQ(Texts(LogLevel::Warning),
              (std::vector<std::string>{"EnemyWeapon not found on Boss!"}));
}

TEST_F(BossTest, WithoutAStateOrAnimatorTheBossSaysSoAndStandsIdle) {
    Boss* boss = MakeBoss();
    boss->initialState = nullptr;
    auto* animator = boss->Object().GetComponent<platform::AnimationController>();
    boss->animator = nullptr;
    engine.RunFrames(3);
    EXPECT_EQ(boss->animator.Get(), animator);
    EXPECT_EQ(Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator is not defined,trying to find on object."}));
    // Three frames have run, so one error means the missing state is not reported each frame.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("initialState is not set"), std::string::npos);
    // Null is refused with an error and the boss stays without a state, yet it can still be
    // started by a real one afterwards.
    boss->ChangeState(nullptr);
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(boss->GetCurrentState(), nullptr);
    boss->ChangeState(walk);
    EXPECT_EQ(boss->GetCurrentState(), walk);
}

TEST_F(BossTest, WithoutAPlayerTheBossNeitherTurnsNorWalksButItsWeaponStillFires) {
    attack->duration = 100;
    Boss* boss = MakeBoss();
    // Only the boss loses the player. The weapon keeps the target MakeBoss gave it, and three
    // frames stay within its cooldown, hence one shot.
    boss->player = nullptr;
    boss->initialState = attack;
    engine.RunFrames(3);
    EXPECT_EQ(boss->Object().GetTransform().Rotation(), platform::Quat::Identity());
    EXPECT_EQ(Count("Shot"), 1);
}

}  // namespace
