// A physics step in a level of many coins (static sphere triggers) and one running player:
// the step should cost about the same for a hundred coins as for ten thousand.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/services.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;
constexpr float kRunSpeed = 8.0f;

struct Level {
    Engine engine;
    PhysicsWorld* world = nullptr;
    SceneObject* player = nullptr;
    RigidBody* body = nullptr;
    std::vector<SceneObject*> coins;
    float rowLength = 0;

    explicit Level(int coinCount) {
        engine.GetTime().SetFrameTime(kStep);
        engine.GetTime().SetPhysicsStepTime(kStep);
        InstallStandardServices(engine);
        world = PhysicsWorld::Of(engine);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(coinCount))));
        rowLength = side * kSpacing;

        SceneObject* floor = engine.CreateObject("Floor");
        floor->GetTransform().SetPosition({rowLength / 2, -0.5f, rowLength / 2});
        floor->AddComponent<BoxCollider>()->size = Vec3{rowLength + 20, 1, rowLength + 20};

        for (int i = 0; i < coinCount; ++i) {
            SceneObject* coin = engine.CreateObject("Coin");
            coin->GetTransform().SetPosition(
                {(i % side) * kSpacing, 0.5f, static_cast<float>(i / side) * kSpacing});
            auto* c = coin->AddComponent<SphereCollider>();
            c->radius = 0.3f;
            c->isTrigger = true;
            coins.push_back(coin);
        }

        player = engine.CreateObject("Player");
        player->AddComponent<CapsuleCollider>();
        body = player->AddComponent<RigidBody>();
        body->keepRotation = true;
        Restart();
        engine.RunFrames(5);  // builds the world and lets the player settle on the floor
    }

    /// Along the middle row of coins, from just before its first one.
    void Restart() { player->GetTransform().SetPosition({-2, 1, (coins.size() > 0) * kSpacing}); }

    void Run() {
        if (player->GetTransform().Position().x > rowLength) Restart();
        body->SetVelocity({kRunSpeed, body->Velocity().y, 0});
        engine.Step();
    }
};

void ReportCounters(benchmark::State& state, const Level& level, double candidates,
                    double touching) {
    state.counters["colliders"] = static_cast<double>(level.world->GetStats().colliders);
    state.counters["pairsTestedPerStep"] =
        benchmark::Counter(candidates, benchmark::Counter::kAvgIterations);
    state.counters["touchingPerStep"] =
        benchmark::Counter(touching, benchmark::Counter::kAvgIterations);
}

void StepWithStaticCoins(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    double candidates = 0, touching = 0;
    for (auto _ : state) {
        level.Run();
        const PhysicsWorld::Stats s = level.world->GetStats();
        candidates += static_cast<double>(s.candidatePairs);
        touching += static_cast<double>(s.touchingPairs);
    }
    ReportCounters(state, level, candidates, touching);
}

// The game's coins turn by a degree every physics step. A turning centred sphere changes
// nothing the physics holds, so what this adds is the turning itself (box-shaped coins would
// cost a bounds update each).
void StepWithSpinningCoins(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    double candidates = 0, touching = 0;
    for (auto _ : state) {
        for (SceneObject* coin : level.coins)
            coin->GetTransform().Rotate({0, 1, 0});
        level.Run();
        const PhysicsWorld::Stats s = level.world->GetStats();
        candidates += static_cast<double>(s.candidatePairs);
        touching += static_cast<double>(s.touchingPairs);
    }
    ReportCounters(state, level, candidates, touching);
}

}  // namespace

BENCHMARK(StepWithStaticCoins)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepWithSpinningCoins)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
