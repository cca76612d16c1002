#include "speedrun/run_time.h"

#include <cmath>
#include <cstdio>

namespace {

/// A whole number with at least two digits. Kept in floating point, so a huge or broken
/// stored time prints as digits (or "nan") instead of overflowing an integer.
std::string TwoDigits(float whole) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02.0f", whole < 0 ? "-" : "",
                  static_cast<double>(std::fabs(whole)));
    return buf;
}

}  // namespace

std::string RunTimeText(float timer) {
    // Single precision throughout, as the time is kept.
    float minutes = std::floor(timer / 60.0f);
    float seconds = std::floor(std::fmod(timer, 60.0f));
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}
