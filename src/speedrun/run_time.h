#pragma once

#include <string>

/// Preferences key of the best (lowest) finishing run time in seconds; absent or 0 means none.
inline constexpr const char* kBestTimeKey = "Timer";

/// A run time in seconds as "mm:ss": whole minutes and whole seconds, each with at least two
/// digits and no upper limit on the minutes (6000 s is "100:00").
std::string RunTimeText(float timer);
