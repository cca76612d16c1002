#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace platform {

/// The deepest nesting of lists and objects any file of the game may have.
inline constexpr std::size_t kMaxJsonDepth = 512;

/// Where in `text` lists and objects first nest deeper than `limit`, or npos. Strings and
/// comments are skipped; the text need not be valid JSON.
std::size_t FindTooDeep(const std::string& text, std::size_t limit = kMaxJsonDepth);

/// Parses JSON text; `file` names it in errors. Comments (`//`, `/* */`) are allowed.
/// Throws LoadError, with the line and column, for malformed text or nesting deeper than
/// kMaxJsonDepth.
nlohmann::json ParseJsonText(const std::string& text, const std::string& file);

/// Reads and parses a whole file. Throws LoadError when it cannot be read or is malformed.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

/// Whether a file-system error says more than that the file is not there (a permission, a
/// link in a loop, a failing disk).
inline bool CannotBeRead(const std::error_code& ec) {
    return ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
}

/// The JSON kind of a value as errors name it: "a string", "a number", "null", ...
std::string JsonKindName(const nlohmann::json& v);

}  // namespace platform
