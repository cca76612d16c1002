// What saving the preferences costs the frame that saves. The demo's level runs frame after
// frame; every other frame changes the store, as a coin or a checkpoint does, and so ends in
// a save. The two kinds of frame are timed side by side in the same run, and `ratio` is the
// saving frame's time over the plain frame's (goal: at most 2).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/calendar.h"
#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/services.h"

namespace {

using Clock = std::chrono::steady_clock;

void FrameThatSaves(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        auto data = platform::GameData::Load(GAME_DEMO_DIR);
        platform::Engine engine;
        engine.GetLog().SetKeep(false);
        data->AddScenesTo(engine);
        platform::ServiceSettings services;
        services.today = platform::Date{2024, 5, 1};
        platform::InstallStandardServices(engine, services);
        engine.Prefs().Open(pattern);
        engine.RequestLoad("Level");
        engine.RunFrames(60);

        Clock::duration plain{}, saving{};
        int money = 0;
        for (auto _ : state) {
            auto t0 = Clock::now();
            engine.Step();
            auto t1 = Clock::now();
            engine.Prefs().SetInt("Money", ++money);
            auto t2 = Clock::now();
            engine.Step();
            auto t3 = Clock::now();
            plain += t1 - t0;
            saving += t3 - t2;
        }
        engine.Prefs().WaitForSave();
        const double n = static_cast<double>(state.iterations());
        const double plainUs = std::chrono::duration<double, std::micro>(plain).count() / n;
        const double savingUs = std::chrono::duration<double, std::micro>(saving).count() / n;
        state.counters["plain_frame_us"] = plainUs;
        state.counters["saving_frame_us"] = savingUs;
        state.counters["ratio"] = plainUs > 0 ? savingUs / plainUs : 0;
    }
    std::filesystem::remove_all(pattern);
}

BENCHMARK(FrameThatSaves)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
