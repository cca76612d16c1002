// Loading a scene of 10 000 objects from its text: parsing it, building its objects and
// components and running their creation hooks, with the physics installed as the game has it.
// The baseline is nlohmann::json::parse of the same text in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "compare.h"
#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/loading/json_file.h"
#include "platform/services.h"

using namespace platform;

namespace {

/// A level's worth of objects in four kinds that take turns: coins, crates, signs (a post with
/// a label below it, two objects) and tagged speakers, with ids and a few references.
std::string SceneText(int objects) {
    // Writes JSON by hand. Each run of four values of i gives four top-level entries but five
    // objects, since a sign brings its label: 10 000 objects take i from 0 to 7999 and leave 8000
    // roots. The count is checked only between entries, so a request for 3 ends with 4.
    std::string text = "{\"objects\": [\n";
    int made = 0;
    for (int i = 0; made < objects; ++i) {
        const std::string n = std::to_string(i);
        // A grid of 100 entries to a row, two units apart: i = 205 lands at [10, 1, 4].
        const std::string at =
            "[" + std::to_string(i % 100 * 2) + ", 1, " + std::to_string(i / 100 * 2) + "]";
        if (made > 0) text += ",\n";
        switch (i % 4) {
            case 0:
                text += "{\"id\": \"coin" + n + "\", \"name\": \"Coin" + n +
                        "\", \"position\": " + at +
                        ", \"components\": [{\"type\": \"SphereCollider\", \"radius\": 0.5, "
                        "\"isTrigger\": true}]}";
                made += 1;
                break;
            case 1:
                text += "{\"name\": \"Crate" + n + "\", \"position\": " + at +
                        ", \"rotation\": [0, 45, 0], \"scale\": [1.5, 1.5, 1.5], \"components\": "
                        "[{\"type\": \"BoxCollider\", \"size\": [1, 1, 1], \"center\": [0, 0.5, "
                        "0]}]}";
                made += 1;
                break;
            case 2:
                // The label is nested under its post, so it counts as an object here but not among
                // the roots. Its id takes i, as a coin's does, which keeps every id in the text
                // distinct.
                text += "{\"name\": \"Sign" + n + "\", \"position\": " + at +
                        ", \"children\": [{\"id\": \"label" + n +
                        "\", \"name\": \"Label\", \"position\": [0, 2, 0], \"components\": "
                        "[{\"type\": \"TextLabel\", \"text\": \"TURN BACK\", \"color\": [1, 0.5, "
                        "0]}]}]}";
                made += 2;
                break;
            default:
                // Every second speaker starts inactive: i = 3 and 11 are false, 7 and 15 true.
                text += "{\"name\": \"Speaker" + n +
                        "\", \"tag\": \"Speaker\", \"layer\": 4, \"active\": " +
                        (i % 8 == 3 ? "false" : "true") + ", \"position\": " + at +
                        ", \"components\": [{\"type\": \"AudioSource\", \"pitch\": 0.8, "
                        "\"loop\": true}, {\"type\": \"BoxCollider\", \"enabled\": false}]}";
                made += 1;
                break;
        }
    }
    return text + "\n]}\n";
}

// Keeps its own loop rather than calling Compare, because each loaded scene has to be torn down
// between turns without that work being timed. The turns still alternate, parse first, and the
// medians are compared.
void LoadVsParse(benchmark::State& state) {
    const std::string text = SceneText(static_cast<int>(state.range(0)));
    const std::shared_ptr<GameData> game = GameData::Empty();
    Engine engine;
    InstallStandardServices(engine);
    std::vector<SceneObject*> roots;
    auto load = [&] {
        // The scope closes when the lambda returns, after the roots are stored, so the creation
        // hooks that run at its end count as part of the load.
        Engine::ConstructionScope scope(engine);
        roots = game->BuildScene(engine, ParseJsonText(text, "games/bench/scenes/Bench.json"),
                                 "games/bench/scenes/Bench.json");
    };
    auto parse = [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); };
    std::vector<double> loads, parses;
    for (auto _ : state) {
        parses.push_back(bench_support::TimeOnce(parse));
        const double t = bench_support::TimeOnce(load);
        loads.push_back(t);
        state.SetIterationTime(t);

        // One engine serves every iteration, so the scene is destroyed and a frame stepped before
        // the next load. Manual time already leaves this out; the pause keeps it out of the CPU
        // time too.
        state.PauseTiming();
        // Four roots for every five objects: 10 000 must give 8000. This holds only for sizes that
        // are multiples of five, so keep to those when adding an Arg.
        if (roots.size() != static_cast<std::size_t>(state.range(0) * 4 / 5))
            state.SkipWithError("the scene did not load whole");
        for (SceneObject* root : roots)
            engine.Destroy(root);
        engine.Step();
        state.ResumeTiming();
    }
    const double p = bench_support::Median(parses);
    const double l = bench_support::Median(loads);
    // A ratio of 0 means that no baseline time was measured, not that loading was free.
    state.counters["load_ratio"] = p > 0 ? l / p : 0;
    state.counters["baseline_us"] = p * 1e6;
    state.counters["subject_us"] = l * 1e6;
}

// Where a load's time goes, for profiling: each part alone.
void LoadParts(benchmark::State& state) {
    const std::string text = SceneText(10000);
    const std::shared_ptr<GameData> game = GameData::Empty();
    // Parsed once outside the loop, so the build time below holds no parsing.
    const nlohmann::json doc = ParseJsonText(text, "games/bench/scenes/Bench.json");
    Engine engine;
    InstallStandardServices(engine);
    double parse = 0, parseKeep = 0, build = 0, hooks = 0;
    for (auto _ : state) {
        // The parsed tree is a temporary, so freeing it is timed as well.
        parse +=
            bench_support::TimeOnce([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
        // Declared outside the timed call so that the tree outlives it: parseKeep leaves out the
        // freeing that parse includes.
        nlohmann::json kept;
        parseKeep += bench_support::TimeOnce(
            [&] { kept = ParseJsonText(text, "games/bench/scenes/Bench.json"); });
        std::vector<SceneObject*> roots;
        // Held by pointer so that its end, which runs the hooks, can be timed apart from the
        // build. It must be reset before the roots are destroyed.
        auto scope = std::make_unique<Engine::ConstructionScope>(engine);
        build += bench_support::TimeOnce(
            [&] { roots = game->BuildScene(engine, doc, "games/bench/scenes/Bench.json"); });
        hooks += bench_support::TimeOnce([&] { scope.reset(); });
        for (SceneObject* root : roots)
            engine.Destroy(root);
        engine.Step();
    }
    // These are means over all iterations, not medians, so one slow turn does shift them.
    const double n = static_cast<double>(state.iterations());
    state.counters["parse_ms"] = parse / n * 1e3;
    state.counters["parseKeep_ms"] = parseKeep / n * 1e3;
    state.counters["build_ms"] = build / n * 1e3;
    state.counters["hooks_ms"] = hooks / n * 1e3;
}
// Without manual time the reported time covers the whole iteration, both parses and the teardown
// included; the counters carry the separate parts.
BENCHMARK(LoadParts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK(LoadVsParse)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
