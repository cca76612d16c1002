#pragma once

// A goal here is a ratio to a baseline run in the same process, since the machines these run
// on are shared. Subject and baseline take turns, so a burst of load slows both alike, and the
// ratio is taken of their medians, so a stray slow turn does not move it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench_support {

inline double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

/// Seconds for one call of `f`, from `times` calls in a row (a clock read costs about as much
/// as the shortest things measured here).
template <class F>
double TimeOnce(F&& f, int times = 1) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

/// Each iteration runs `baseline` and then `subject`, `times` times each; the iteration's time
/// is the subject batch's. Reports `ratioName` (subject over baseline) and both times per
/// call in microseconds. Register with UseManualTime().
template <class Subject, class Baseline>
void Compare(benchmark::State& state, const std::string& ratioName, Subject&& subject,
             Baseline&& baseline, int times = 1) {
    std::vector<double> subjectTimes, baselineTimes;
    for (auto _ : state) {
        baselineTimes.push_back(TimeOnce(baseline, times));
        const double t = TimeOnce(subject, times);
        subjectTimes.push_back(t);
        state.SetIterationTime(t * times);  // what the batch took, so runs stay short
    }
    const double base = Median(baselineTimes);
    const double subj = Median(subjectTimes);
    state.counters[ratioName] = base > 0 ? subj / base : 0;
    state.counters["baseline_us"] = base * 1e6;
    state.counters["subject_us"] = subj * 1e6;
}

}  // namespace bench_support
