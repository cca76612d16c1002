#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

/// Parses JSON text; `file` names it in errors. Comments (`//`, `/* */`) are allowed.
/// Throws LoadError, with the line and column, for malformed text.
nlohmann::json ParseJsonText(const std::string& text, const std::string& file);

/// Reads and parses a whole file. Throws LoadError when it cannot be read or is malformed.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

/// The JSON kind of a value as errors name it: "a string", "a number", "null", ...
std::string JsonKindName(const nlohmann::json& v);

}  // namespace platform
