// What one frame of the engine costs against a plain loop of the same virtual calls over a
// std::vector<std::unique_ptr<Base>> (Base being Component), in the same run. The frame visits only
// components that can run a hook, so a crowd of components without one should leave an empty
// engine's frame time as it was.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "compare.h"
#include "platform/engine.h"

namespace {

class Still : public platform::Component {
  public:
    int data = 0;
};

class Ticking : public platform::Component {
  public:
    std::uint64_t ticks = 0;
    void OnFrame() override { benchmark::DoNotOptimize(++ticks); }
};

/// An engine of `count` components of type T, four to an object, one physics step a frame;
/// then one frame so that every one has started.
template <class T>
void Build(platform::Engine& e, std::int64_t count) {
    e.GetTime().SetFrameTime(0.02);
    e.GetTime().SetPhysicsStepTime(0.02);
    platform::SceneObject* o = nullptr;
    for (std::int64_t i = 0; i < count; ++i) {
        if (i % 4 == 0) o = e.CreateObject("Object");
        o->AddComponent<T>();
    }
    e.Step();
}

void FrameVsRawLoop(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    platform::Engine engine;
    Build<Ticking>(engine, count);
    // The same components and the same virtual call, through a plain list: Component is the
    // base, so the compiler can no more see through the call than in the engine's loop.
    std::vector<std::unique_ptr<platform::Component>> raw;
    for (std::int64_t i = 0; i < count; ++i)
        raw.push_back(std::make_unique<Ticking>());
    bench_support::Compare(
        state, count >= 100000 ? "frame_100k_ratio" : "frame_10k_ratio", [&] { engine.Step(); },
        [&] {
            for (auto& b : raw)
                b->OnFrame();
        });
}

void FrameWithoutHooksVsEmptyEngine(benchmark::State& state) {
    platform::Engine crowded;
    Build<Still>(crowded, state.range(0));
    platform::Engine empty;
    Build<Still>(empty, 0);
    bench_support::Compare(
        state, "frame_no_hook_ratio", [&] { crowded.Step(); }, [&] { empty.Step(); }, 100);
}

}  // namespace

BENCHMARK(FrameVsRawLoop)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithoutHooksVsEmptyEngine)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
