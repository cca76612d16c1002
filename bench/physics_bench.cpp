// The physics in a level of many coins (static sphere triggers, a row every two metres) with
// one running player. Every goal is a ratio to a baseline in this binary: rays against bare
// Bullet holding the same shapes in a fresh, optimised broadphase; a step among 100 000 coins
// against one among 1 000; coins that turn against coins that stand still.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "compare.h"
#include "economy/coin.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/services.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;
constexpr float kCoinRadius = 0.3f;
constexpr float kCoinHeight = 0.5f;
constexpr float kRunSpeed = 8.0f;

int SideOf(int coins) {
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(coins))));
}

Vec3 CoinPosition(int i, int side) {
    return {static_cast<float>(i % side) * kSpacing, kCoinHeight,
            static_cast<float>(i / side) * kSpacing};
}

/// How the coins of a level turn.
enum class Turning {
    None,
    Coins,   // each coin object turns (the game's Coin component)
    Others,  // as many objects without colliders turn instead
};

struct Level {
    Engine engine;
    PhysicsWorld* world = nullptr;
    SceneObject* player = nullptr;
    RigidBody* body = nullptr;
    int side = 0;
    float rowLength = 0;

    Level(int coinCount, bool withPlayer, Turning turning = Turning::None) {
        engine.GetTime().SetFrameTime(kStep);
        engine.GetTime().SetPhysicsStepTime(kStep);
        InstallStandardServices(engine);
        world = PhysicsWorld::Of(engine);
        side = SideOf(coinCount);
        rowLength = static_cast<float>(side) * kSpacing;

        // First, so that every coin finds its pickup sound at once.
        engine.CreateObject("CoinCollectSFX")->AddComponent<AudioSource>();
        SceneObject* floor = engine.CreateObject("Floor");
        floor->GetTransform().SetPosition({rowLength / 2, -0.5f, rowLength / 2});
        floor->AddComponent<BoxCollider>()->size = Vec3{rowLength + 20, 1, rowLength + 20};

        for (int i = 0; i < coinCount; ++i) {
            SceneObject* coin = engine.CreateObject("Coin");
            coin->GetTransform().SetPosition(CoinPosition(i, side));
            auto* c = coin->AddComponent<SphereCollider>();
            c->radius = kCoinRadius;
            c->isTrigger = true;
            // Both turning levels hold the same objects and components; only what turns differs.
            if (turning == Turning::Coins) {
                coin->AddComponent<Coin>();
                engine.CreateObject("Other");
            } else if (turning == Turning::Others) {
                engine.CreateObject("Other")->AddComponent<Coin>();
            }
        }

        if (withPlayer) {
            player = engine.CreateObject("Player");
            player->AddComponent<CapsuleCollider>();
            body = player->AddComponent<RigidBody>();
            body->keepRotation = true;
            Restart();
        }
        engine.RunFrames(5);  // builds the world and lets the player settle on the floor
    }

    /// Along the second row of coins, from just before its first one.
    void Restart() { player->GetTransform().SetPosition({-2, 1, kSpacing}); }

    void Run() {
        if (player->GetTransform().Position().x > rowLength) Restart();
        body->SetVelocity({kRunSpeed, body->Velocity().y, 0});
        engine.Step();
    }
};

/// The same coins and floor in a bare Bullet collision world, optimised once built.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btSphereShape sphere{kCoinRadius};
    std::unique_ptr<btBoxShape> box;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit BareWorld(int coinCount) {
        const int side = SideOf(coinCount);
        const float rowLength = static_cast<float>(side) * kSpacing;
        box = std::make_unique<btBoxShape>(
            btVector3((rowLength + 20) / 2, 0.5f, (rowLength + 20) / 2));
        Add(box.get(), {rowLength / 2, -0.5f, rowLength / 2});
        for (int i = 0; i < coinCount; ++i)
            Add(&sphere, CoinPosition(i, side));
        world.updateAabbs();
        broadphase.optimize();
    }

    void Add(btCollisionShape* shape, const Vec3& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }

    bool Ray(const Vec3& from, const Vec3& to) {
        const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
        btCollisionWorld::ClosestRayResultCallback hit(a, b);
        world.rayTest(a, b, hit);
        return hit.hasHit();
    }
};

/// A ray and what it should meet.
struct RayCase {
    Vec3 from, to;
    bool hits = false;
};

/// Corner to corner at the coins' height, between them: it crosses the whole level and meets
/// nothing.
RayCase LongMiss(int coins) {
    const float far = static_cast<float>(SideOf(coins)) * kSpacing + 10;
    return {{-10, kCoinHeight, -10 - kSpacing / 2}, {far, kCoinHeight, far - kSpacing / 2}, false};
}

/// Along the second row from before its first coin, which it hits.
RayCase AlongRow(int coins) {
    const float far = static_cast<float>(SideOf(coins)) * kSpacing + 10;
    return {{-10, kCoinHeight, kSpacing}, {far, kCoinHeight, kSpacing}, true};
}

void CompareRay(benchmark::State& state, const char* ratioName, RayCase (*makeRay)(int)) {
    const int coins = static_cast<int>(state.range(0));
    Level level(coins, false);
    BareWorld bare(coins);
    const RayCase ray = makeRay(coins);
    const Vec3 along = ray.to - ray.from;
    auto ours = [&] {
        std::optional<RayHit> hit = level.world->Raycast(ray.from, along, along.Length());
        benchmark::DoNotOptimize(hit);
        if (hit.has_value() != ray.hits) state.SkipWithError("the ray met the wrong thing");
    };
    auto theirs = [&] {
        if (bare.Ray(ray.from, ray.to) != ray.hits) state.SkipWithError("bare Bullet disagrees");
    };
    bench_support::Compare(state, ratioName, ours, theirs);
}

void LongRayThatMissesVsBareBullet(benchmark::State& state) {
    CompareRay(state, state.range(0) >= 100000 ? "ray_miss_100k_ratio" : "ray_miss_10k_ratio",
               LongMiss);
}

void RayAlongARowVsBareBullet(benchmark::State& state) {
    CompareRay(state, state.range(0) >= 100000 ? "ray_row_100k_ratio" : "ray_row_10k_ratio",
               AlongRow);
}

void StepAmong100kVs1kCoins(benchmark::State& state) {
    Level many(100000, true);
    Level few(1000, true);
    bench_support::Compare(
        state, "step_100k_vs_1k_ratio", [&] { many.Run(); }, [&] { few.Run(); });
}

// The game's coins turn by a degree every physics step. A turning centred sphere keeps its
// bounds, so the physics should have nothing to do for it: the same turns made by objects
// the physics does not know cost the same.
void TurningCoinsVsTurningOthers(benchmark::State& state) {
    Level coins(100000, true, Turning::Coins);
    Level others(100000, true, Turning::Others);
    bench_support::Compare(
        state, "turning_coins_ratio", [&] { coins.Run(); }, [&] { others.Run(); });
}

}  // namespace

BENCHMARK(LongRayThatMissesVsBareBullet)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RayAlongARowVsBareBullet)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(StepAmong100kVs1kCoins)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TurningCoinsVsTurningOthers)->UseManualTime()->Unit(benchmark::kMicrosecond);
