// What one frame costs. The loop visits only components that define a frame or physics-step
// hook, so a crowd of components without one should leave the time per frame unchanged.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/engine.h"
#include "platform/services.h"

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

class Stepping : public platform::Component {
  public:
    std::uint64_t steps = 0;
    void OnPhysicsStep() override { benchmark::DoNotOptimize(++steps); }
};

/// `still` components without hooks and `ticking` ones with a frame hook (a tenth of them
/// with a physics-step hook too), four to an object; then one frame so every one has started.
void Build(platform::Engine& e, std::int64_t still, std::int64_t ticking) {
    e.GetTime().SetFrameTime(0.02f);  // one physics step in every frame
    e.GetTime().SetPhysicsStepTime(0.02f);
    platform::SceneObject* o = nullptr;
    std::int64_t n = 0;
    auto next = [&]() -> platform::SceneObject& {
        if (n++ % 4 == 0) o = e.CreateObject("Object");
        return *o;
    };
    for (std::int64_t i = 0; i < still; ++i)
        next().AddComponent<Still>();
    for (std::int64_t i = 0; i < ticking; ++i) {
        next().AddComponent<Ticking>();
        if (i % 10 == 0) next().AddComponent<Stepping>();
    }
    e.Step();
}

void FrameLoop(benchmark::State& state) {
    platform::Engine engine;
    platform::InstallStandardServices(engine);
    Build(engine, state.range(0), state.range(1));
    for (auto _ : state)
        engine.Step();
    state.counters["without_hook"] = static_cast<double>(state.range(0));
    state.counters["with_hook"] = static_cast<double>(state.range(1));
}

// With 100 hooked components, 0 to 100 000 without a hook: the time should stay flat.
BENCHMARK(FrameLoop)
    ->ArgNames({"without_hook", "with_hook"})
    ->ArgsProduct({{0, 1000, 10000, 100000}, {100}});
// The cost grows with the hooked ones only.
BENCHMARK(FrameLoop)->ArgNames({"without_hook", "with_hook"})->ArgsProduct({{0}, {1000, 10000}});

}  // namespace
