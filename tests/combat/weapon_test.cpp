/*
 * Puts enemy and player weapons into a small scene, asks them to fire, and judges them by the
 * shots in the scene, the log lines, the play count of their sound source and the next fire time.
 * Both kinds share a template, a fire point and a cooldown. The enemy's fires at a target it is
 * given when Attack is called, while the player's reads key and touch during a frame and picks the
 * nearest tagged enemy. The last tests build the player's weapon from scene files instead.
 */
#include <gtest/gtest.h>

#include <map>

#include "combat/enemy_weapon.h"
#include "combat/player_weapon.h"
#include "platform/loading/game_data.h"
#include "platform/loading/load_error.h"
#include "support/combat_fixture.h"
#include "support/temp_folder.h"

namespace {

using platform::LogLevel;
using platform::Vec3;

class WeaponTest : public testing_support::CombatTest {
  protected:
    // Fills the fields after the component exists and before a frame runs. The muzzle is a child
    // half a unit ahead in z, so a shot's start can be told from the weapon's own position.
    template <class W>
    W* MakeWeapon(const std::string& name, const Vec3& at, const std::string& shotTag,
                  float cooldown = 1.0f) {
        platform::SceneObject* o = Place(name, at);
        platform::SceneObject* muzzle = Place("Muzzle", at + Vec3{0, 0, 0.5f}, o);
        auto* w = o->AddComponent<W>();
        w->projectilePrefab = Shot(shotTag, HitEffect());
        w->firePoint = muzzle;
        w->fireCooldown = cooldown;
        return w;
    }
    int Shots() const { return Count("Shot"); }
};

// ---------------------------------------------------------------- the enemy's weapon

TEST_F(WeaponTest, AnEnemyWeaponAskedEveryFrameLogsAndSoundsOncePerShot) {
    platform::SceneObject* player = Target("Player", {0, 1, 10}, "Player")->Object().Root();
    auto* gun = MakeWeapon<EnemyWeapon>("Boss", {0, 1, 0}, "Player", 1.0f);
    gun->target = player;
    engine.Step();
    // Forty requests fall within 20 * 0.02 = 0.4 s of a 1 s cooldown, so one gets through. At 10
    // units per second the shot needs 0.95 s to reach the player and is still there to be counted.
    for (int frame = 0; frame < 20; ++frame) {
        gun->Attack();
        gun->Attack();
        engine.Step();
    }
    EXPECT_EQ(Logged(LogLevel::Info, "Enemy attacks with projectile!"), 1);
    EXPECT_EQ(gun->ShotSource()->PlayCount(), 1);
    EXPECT_EQ(Shots(), 1);
}

TEST_F(WeaponTest, ReadyWhenTheClockEqualsTheNextFireTime) {
    // Quarters are exact in binary, so the clock meets the fire time of 0.5 exactly. The request
    // at 0.25 is refused; the one at 0.5 fires and moves the next time to 0.5 + 0.5 = 1.0.
    engine.GetTime().SetFrameTime(0.25);
    engine.GetTime().SetPhysicsStepTime(0.25);
    platform::SceneObject* player = Target("Player", {0, 1, 10}, "Player")->Object().Root();
    auto* gun = MakeWeapon<EnemyWeapon>("Boss", {0, 1, 0}, "Player", 0.5f);
    gun->target = player;
    engine.Step();  // t = 0
    gun->Attack();
    EXPECT_EQ(gun->NextFireTime(), 0.5);
    engine.Step();  // 0.25
    gun->Attack();
    engine.Step();  // 0.5: exactly ready
    gun->Attack();
    EXPECT_EQ(Logged(LogLevel::Info, "Enemy attacks with projectile!"), 2);
    EXPECT_EQ(gun->NextFireTime(), 1.0);
}

TEST_F(WeaponTest, AShotStartsAtTheFirePointAndHeadsWhereTheTargetWasThen) {
    platform::SceneObject* player = Target("Player", {0, 1, 10}, "Player")->Object().Root();
    auto* gun = MakeWeapon<EnemyWeapon>("Boss", {0, 1, 0}, "Player");
    gun->damage = 25;
    gun->target = player;
    gun->Attack();
    platform::SceneObject* shot = engine.FindByName("Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(platform::Near(shot->GetTransform().Position(), {0, 1, 0.5f}));
    EXPECT_EQ(shot->GetTransform().Rotation(), platform::Quat::Identity());
    auto* p = shot->GetComponent<Projectile>();
    EXPECT_EQ(p->damage, 25.0f);
    EXPECT_TRUE(platform::Near(p->direction, {0, 0, 1}));
    player->GetTransform().SetPosition({10, 1, 0});
    engine.RunFrames(5);
    EXPECT_TRUE(platform::Near(p->direction, {0, 0, 1}));
}

TEST_F(WeaponTest, AnEnemyWeaponWithoutATargetNeverFiresAndSaysNothing) {
    auto* gun = MakeWeapon<EnemyWeapon>("Boss", {0, 1, 0}, "Player");
    engine.Step();
    gun->Attack();
    engine.Step();
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(gun->ShotSource()->PlayCount(), 0);
    EXPECT_TRUE(engine.GetLog().Entries().empty());
}

TEST_F(WeaponTest, WithoutATemplateOrFirePointEveryRequestSoundsWarnsAndStartsNoCooldown) {
    platform::SceneObject* player = Target("Player", {0, 1, 10}, "Player")->Object().Root();
    auto* noTemplate = MakeWeapon<EnemyWeapon>("A", {0, 1, 0}, "Player");
    noTemplate->projectilePrefab = nullptr;
    noTemplate->target = player;
    auto* noPoint = MakeWeapon<EnemyWeapon>("B", {2, 1, 0}, "Player");
    engine.Destroy(noPoint->firePoint.Get());
    noPoint->target = player;
    engine.Step();
    // Three rounds of two weapons give six warnings. The next fire time stays 0, so no request is
    // held back by a cooldown, and each one plays the sound although no shot appears.
    for (int i = 0; i < 3; ++i) {
        noTemplate->Attack();
        noPoint->Attack();
        engine.Step();
    }
    EXPECT_EQ(Logged(LogLevel::Warning, "ProjectilePrefab or FirePoint not defined!"), 6);
    EXPECT_EQ(noTemplate->ShotSource()->PlayCount(), 3);
    EXPECT_EQ(noTemplate->NextFireTime(), 0.0);
    EXPECT_EQ(Shots(), 0);
}

TEST_F(WeaponTest, TheShotSoundIsAPositionalSourceOnAChildTakingTheClipAtCreation) {
    auto clip = std::make_shared<platform::AudioClip>();
    platform::SceneObject* o = Place("Gun", {3, 1, 0});
    // The source takes its clip when the component is created, which waits for activation here; on
    // an active object the clip would be set too late. Clearing the field afterwards shows that
    // the source holds the clip itself.
    o->SetActive(false);
    auto* gun = o->AddComponent<EnemyWeapon>();
    gun->_fireSound = clip;
    o->SetActive(true);
    gun->_fireSound = nullptr;
    platform::AudioSource* source = gun->ShotSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Object().Parent(), o);
    EXPECT_TRUE(platform::Near(source->Object().GetTransform().Position(), {3, 1, 0}));
    EXPECT_EQ(source->spatialBlend, 1.0f);
    EXPECT_EQ(source->clip, clip);
    EXPECT_FALSE(source->playOnCreate);
}

// ---------------------------------------------------------------- the player's weapon

TEST_F(WeaponTest, ThePlayersWeaponAimsAtTheNearestEnemyFromItsOwnObject) {
    // From the gun, Near is 3 away and Far 5. Hidden at 1 is inactive and Friend at 0.5 lacks the
    // tag, so both are passed over despite being closer. From the moved fire point Near would be 5
    // away and Far only 1.
    Target("Far", {5, 1, 0}, "Enemy");
    Target("Near", {0, 1, 3}, "Enemy");
    Target("Hidden", {0, 1, 1}, "Enemy")->Object().SetActive(false);
    Target("Friend", {0, 1, 0.5f}, "Untagged");
    auto* gun = MakeWeapon<PlayerWeapon>("Gun", {0, 1, 0}, "Enemy");
    // The fire point lies nearer the far one: the distance is still taken from the gun.
    gun->firePoint->GetTransform().SetPosition({4, 1, 0});
    ASSERT_NE(gun->FindClosestEnemy(), nullptr);
    EXPECT_EQ(gun->FindClosestEnemy()->Object().Name(), "Near");
    input->Press(platform::Key::Mouse0);
    engine.Step();
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Player attacks Near with projectile!"}));
}

TEST_F(WeaponTest, OfTwoEnemiesAtOneDistanceTheOneFoundFirstIsTheTarget) {
    Target("First", {3, 1, 0}, "Enemy");
    Target("Second", {-3, 1, 0}, "Enemy");
    auto* gun = MakeWeapon<PlayerWeapon>("Gun", {0, 1, 0}, "Enemy");
    EXPECT_EQ(gun->FindClosestEnemy()->Object().Name(), "First");
}

TEST_F(WeaponTest, WithNoEnemyThePlayersWeaponStaysSilentAndReady) {
    auto* gun = MakeWeapon<PlayerWeapon>("Gun", {0, 1, 0}, "Enemy");
    // Both triggers are given, so the silence comes from the missing enemy. No cooldown starts
    // either, and an enemy appearing later can be shot at once.
    input->Press(platform::Key::Mouse0);
    input->BeginTouch(0, {10, 10});
    engine.RunFrames(3);
    EXPECT_EQ(gun->ShotSource()->PlayCount(), 0);
    EXPECT_EQ(gun->NextFireTime(), 0.0);
    EXPECT_TRUE(Infos().empty());
}

struct TriggerCase {
    const char* name;
    bool key;    // the attack key goes down in the first frame and stays held
    bool touch;  // a finger on the screen for the whole time
    float cooldown;
    int frames;  // frames of 0.02 s
    int shots;
};

class PlayerWeaponFiring : public WeaponTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(PlayerWeaponFiring, FiresOnTheKeysPressAndAtTheCooldownsPaceWhileTouched) {
    const TriggerCase& c = GetParam();
    Target("Boss", {0, 1, 30}, "Enemy", 1e6f);
    auto* gun = MakeWeapon<PlayerWeapon>("Gun", {0, 1, 0}, "Enemy", c.cooldown);
    gun->attackKey = platform::Key::Space;
    if (c.key) input->Press(platform::Key::Space);
    if (c.touch) input->BeginTouch(0, {100, 100});
    engine.RunFrames(c.frames);
    EXPECT_EQ(Logged(LogLevel::Info, "Player attacks Boss with projectile!"), c.shots);
}

// Touch at 0.25 s: the clock runs from 0 to 1.00 over 51 frames, and each shot sets the next time
// from its own frame. Shots fall at 0, 0.26, 0.52 and 0.78; the next is due at 1.03, so there are
// four. The held key has no cooldown to limit it, so one shot in ten frames shows that only the
// press counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerWeaponFiring,
    ::testing::Values(TriggerCase{"HeldKeyCountsOnce", true, false, 0.0f, 10, 1},
                      TriggerCase{"KeyAndTouchInOneFrameAreOneShot", true, true, 1.0f, 1, 1},
                      TriggerCase{"HeldTouchAtTheCooldown", false, true, 0.25f, 51, 4},
                      TriggerCase{"NoCooldownFiresEveryTouchedFrame", false, true, 0.0f, 7, 7},
                      TriggerCase{"NothingPressed", false, false, 0.0f, 5, 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(WeaponTest, BothAttacksAreCallableTheBareOneDoesNothingTheAimedOneFiresAtOnce) {
    platform::Health* boss = Target("Boss", {0, 1, 3}, "Enemy", 50);
    auto* gun = MakeWeapon<PlayerWeapon>("Gun", {0, 1, 0}, "Enemy");
    gun->damage = 50;
    // Declaring one Attack in a derived class hides the other overload, so calling both on gun
    // also checks that both stay visible. The bare one must do nothing through the base as well.
    WeaponBase& base = *gun;
    base.Attack();
    gun->Attack();
    EXPECT_EQ(Shots(), 0);
    gun->Attack(boss->Object().GetTransform());
    gun->Attack(boss->Object().GetTransform());  // no readiness test
    EXPECT_EQ(Shots(), 2);
    engine.RunFrames(30);
    // A damage of 50 ends a health of 50 in one hit; the second shot finds it dead.
    EXPECT_TRUE(boss->IsDead());
    EXPECT_EQ(boss->CurrentHealth(), 0.0f);
}

// ---------------------------------------------------------------- from scene files

class PlayerWeaponFile : public ::testing::Test {
  protected:
    testing_support::TempFolder folder;
    platform::Engine engine;

    // Wraps one component's JSON in a minimal game, then keeps the order read, check, add scenes,
    // request, step. A bad value ends it with LoadError before a test can look for the gun.
    void Load(const std::string& weapon) {
        folder.WriteAll({{"game.json", R"({"name": "T", "scenes": ["Main"]})"},
                         {"scenes/Main.json",
                          R"({"objects": [{"name": "Gun", "components": [)" + weapon + "]}]}"}});
        auto data = platform::GameData::Load(folder.Path());
        data->Check(engine);
        data->AddScenesTo(engine);
        engine.RequestLoad(0);
        engine.Step();
    }
};

TEST_F(PlayerWeaponFile, TheAttackKeyIsNamedAsTheInputScriptNamesKeys) {
    Load(R"({"type": "PlayerWeapon", "attackKey": "Space", "enemyTag": "Boss"})");
    auto* gun = engine.FindByPath("Gun")->GetComponent<PlayerWeapon>();
    EXPECT_EQ(gun->attackKey, platform::Key::Space);
    EXPECT_EQ(gun->enemyTag, "Boss");
}

TEST_F(PlayerWeaponFile, AKeyNameThatIsNoKeyOrANumberPastTheLastKeyIsALoadError) {
    // The raw strings are spliced in as JSON: an unknown name with its quotes, a number and a
    // boolean. The error has to name the field.
    for (const char* bad : {R"("Jump")", "40", "true"}) {
        try {
            Load(std::string(R"({"type": "PlayerWeapon", "attackKey": )") + bad + "}");
            FAIL() << bad << " loaded";
        } catch (const platform::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("attackKey"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
