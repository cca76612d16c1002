#pragma once

#include <filesystem>
#include <string>

#include "platform/engine.h"

namespace app {

/// The `STATE <json>` line: prefs (every key with its value), save (save.json of the data
/// folder, parsed, or null), scene (name, buildIndex) and objects (for every object of the
/// loaded and the kept scenes, depth first: path, active, activeInHierarchy, world position,
/// and components: type, enabled flag and what each registered type lets a person see).
std::string StateLine(platform::Engine& engine, const std::filesystem::path& dataDir);

}  // namespace app
