/*
 * Runs shots, hit effects and timed removals through a stepped engine and checks what is left in
 * the scene. A shot is instantiated from a prefab, aimed once, then moved and collided by the
 * frames the test runs. On a hit it leaves an effect that plays its sound on one shared, named
 * source and removes itself by timer. Objects expected to vanish are held through platform::Ref,
 * which turns false on destruction, where a raw pointer would dangle.
 */
#include "combat/projectile.h"

#include <gtest/gtest.h>

#include "combat/bullet_vfx.h"
#include "combat/delete_after_time.h"
#include "support/combat_fixture.h"

namespace {

using platform::Vec3;

class ProjectileTest : public testing_support::CombatTest {
  protected:
    // Aims right after instantiating, before a frame has run. A null vfx means the fixture's
    // HitEffect(), so leaving the prefab's effect empty takes withVfx = false.
    Projectile* Fire(const Vec3& from, const Vec3& at, const std::string& tag = "Enemy",
                     platform::PrefabRef vfx = nullptr, bool withVfx = true) {
        platform::SceneObject* o = Shot(tag, withVfx ? (vfx ? vfx : HitEffect()) : nullptr)
                                       ->Instantiate(engine, nullptr, from, std::nullopt);
        auto* p = o->GetComponent<Projectile>();
        p->Initialize(at);
        return p;
    }
};

TEST_F(ProjectileTest, FliesOnPastItsTargetAndIsRemovedOnlyWhenItsLifetimeFallsBelowZero) {
    // Halves are exact in binary, so ten subtractions reach exactly 0 and the equality check below
    // holds; steps of 0.02 s could leave a rounding error. Covering 50 units in those 5 s means 10
    // units per second.
    engine.GetTime().SetFrameTime(0.5);
    engine.GetTime().SetPhysicsStepTime(0.5);
    platform::Ref<Projectile> shot = Fire({0, 1, 0}, {3, 1, 0});
    engine.RunFrames(10);  // ten frames of 0.5 s bring it to exactly 0
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->destroyTimer, 0.0f);
    EXPECT_TRUE(platform::Near(shot->Object().GetTransform().Position(), {50, 1, 0}, 1e-3f));
    engine.Step();
    EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, AimedAtItsOwnPlaceOrNeverAimedItStaysAndStillHits) {
    platform::Health* enemy = Target("Enemy", {5, 1, 0}, "Enemy");
    // A millionth of a unit is too short to give a direction, so it becomes zero instead of being
    // scaled up to unit length.
    platform::Ref<Projectile> still = Fire({0, 1, 0}, {0.000001f, 1, 0});
    EXPECT_EQ(still->direction, Vec3::Zero());
    platform::Ref<Projectile> touching = Fire({5, 1, 0}, {5, 1, 0});
    platform::SceneObject* unaimed =
        Shot("Enemy", HitEffect())->Instantiate(engine, nullptr, Vec3{-5, 1, 0}, std::nullopt);
    engine.RunFrames(10);
    EXPECT_TRUE(platform::Near(still->Object().GetTransform().Position(), {0, 1, 0}));
    EXPECT_TRUE(platform::Near(unaimed->GetTransform().Position(), {-5, 1, 0}));
    EXPECT_FALSE(touching);
    EXPECT_EQ(enemy->CurrentHealth(), 90.0f);
}

TEST_F(ProjectileTest, HitsOnlyItsTagDamagesTheHealthThereLeavesItsEffectAndGoes) {
    engine.GetLog().SetTracing(true);
    platform::Health* wall = Target("Wall", {2, 1, 0}, "Untagged");
    platform::SceneObject* bare = Place("Decoy", {4, 1, 0});
    bare->SetTag("Enemy");
    AddBox(bare, {1, 2, 1});  // the tag but no health: no effect
    platform::Health* enemy = Target("Enemy", {7, 1, 0}, "Enemy");
    platform::Ref<Projectile> shot = Fire({0, 1, 0}, {7, 1, 0});
    shot->damage = 30;
    // At 10 units per second the 7 units take about 0.7 s, or 35 frames of 0.02 s; the rest of the
    // 60 lets the effect's timer run out as well.
    engine.RunFrames(60);
    EXPECT_FALSE(shot);
    EXPECT_EQ(wall->CurrentHealth(), 100.0f);
    EXPECT_EQ(enemy->CurrentHealth(), 70.0f);
    EXPECT_EQ(Count("Spark"), 0);  // its own timer of 0.1 s has run out
    // The effect is gone by now, so the trace, switched on before the shot, is what shows that it
    // was spawned.
    EXPECT_TRUE(engine.GetLog().Contains(platform::LogLevel::Trace, "spawn Spark Spark"));
    ASSERT_NE(engine.FindByName("BulletAudioSource"), nullptr);
}

TEST_F(ProjectileTest, WithoutAHitEffectTheHitStillDealsItsDamage) {
    platform::Health* enemy = Target("Enemy", {3, 1, 0}, "Enemy", 50);
    platform::Ref<Projectile> shot = Fire({0, 1, 0}, {3, 1, 0}, "Enemy", nullptr, false);
    shot->damage = 50;
    engine.RunFrames(30);
    EXPECT_FALSE(shot);
    EXPECT_TRUE(enemy->IsDead());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("VFXPrefab is not set"), std::string::npos) << Errors()[0];
}

class BulletVFXTest : public testing_support::CombatTest {
  protected:
    // The fields are filled after AddComponent, which works because the effect reads them no
    // earlier than the next step.
    platform::SceneObject* Effect(float killTimer, const std::string& clip) {
        auto c = std::make_shared<platform::AudioClip>();
        c->SetAssetName(clip);
        platform::SceneObject* o = engine.CreateObject("Effect");
        auto* vfx = o->AddComponent<BulletVFX>();
        vfx->_killTimer = killTimer;
        vfx->_clip = c;
        return o;
    }
    platform::AudioSource* Shared() const {
        platform::SceneObject* o = engine.FindByName(BulletVFX::kSharedSourceName);
        return o != nullptr ? o->GetComponent<platform::AudioSource>() : nullptr;
    }
};

TEST_F(BulletVFXTest, TheFirstEffectMakesTheSharedSourceAndLaterOnesRestartIt) {
    Effect(1, "Thud");
    engine.Step();
    platform::AudioSource* shared = Shared();
    ASSERT_NE(shared, nullptr);
    EXPECT_FALSE(shared->playOnCreate);
    EXPECT_EQ(shared->clip->AssetName(), "Thud");
    EXPECT_GE(shared->pitch, 0.9f);
    EXPECT_LE(shared->pitch, 1.1f);
    Effect(1, "Clang");
    engine.Step();
    EXPECT_EQ(Count(BulletVFX::kSharedSourceName), 1);
    EXPECT_EQ(Shared(), shared);
    EXPECT_EQ(shared->clip->AssetName(), "Clang");
    EXPECT_EQ(shared->PlayCount(), 2);
}

TEST_F(BulletVFXTest, APlacedSharedObjectWithoutASourceGetsOneOnce) {
    engine.CreateObject(BulletVFX::kSharedSourceName);
    Effect(1, "Thud");
    Effect(1, "Thud");
    // Both effects start in this one step: the first has to add the missing source and the second
    // has to find it, or there would be two sources below.
    engine.Step();
    Effect(1, "Thud");
    engine.Step();
    EXPECT_EQ(Count(BulletVFX::kSharedSourceName), 1);
    ASSERT_NE(Shared(), nullptr);
    EXPECT_EQ(Shared()->PlayCount(), 3);
    EXPECT_EQ(engine.FindByName(BulletVFX::kSharedSourceName)
                  ->GetComponents<platform::AudioSource>()
                  .size(),
              1u);
}

TEST_F(BulletVFXTest, AZeroTimerRemovesTheEffectInItsFirstFrameWhileTheSoundPlaysOn) {
    platform::Ref<platform::SceneObject> effect = Effect(0, "Thud");
    engine.Step();
    EXPECT_FALSE(effect);
    ASSERT_NE(Shared(), nullptr);
    EXPECT_TRUE(Shared()->IsPlaying());
}

struct DeleteCase {
    float time;
    int stepsAlive;  // physics steps of 0.02 s the object survives
};

class DeleteAfterTimeTest : public testing_support::CombatTest,
                            public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteAfterTimeTest, RemovesItsObjectOnceThePhysicsTimePassesItsTime) {
    platform::SceneObject* o = engine.CreateObject("Debris");
    o->AddComponent<DeleteAfterTime>()->_time = GetParam().time;
    platform::Ref<platform::SceneObject> ref = o;
    engine.Step();  // first frame: its first physics step too
    // The first step has already run, so stepsAlive = 0 skips the loop and expects the object
    // gone. For 0.05 s the steps add up to 0.02, 0.04 and 0.06: alive after two, removed by the
    // third.
    for (int i = 1; i < GetParam().stepsAlive + 1; ++i) {
        ASSERT_TRUE(ref) << "removed after " << i << " steps";
        engine.Step();
    }
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Times, DeleteAfterTimeTest,
                         ::testing::Values(DeleteCase{0.0f, 0}, DeleteCase{0.05f, 2},
                                           DeleteCase{0.11f, 5}));

}  // namespace
