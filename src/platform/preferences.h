#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace platform {

class Log;

/// The persistent key-value store: integers and floats under string keys. Reads see every
/// write at once; the file is replaced atomically at the end of the frame in which something
/// changed, so a crash loses at most that frame's writes and never leaves half a file.
class Preferences {
  public:
    using Value = std::variant<int, float>;

    explicit Preferences(Log& log) : log_(&log) {}

    /// Uses `<dir>/prefs.json`, loading what is there. An unreadable or malformed file is
    /// moved aside (`prefs.json.bad`) with a warning, and the store starts empty.
    void Open(const std::filesystem::path& dir);
    /// Writes the file if anything changed since the last save. No-op without a folder.
    void Save();

    /// The integer under `key`, or `fallback` when absent or stored as a float.
    int GetInt(const std::string& key, int fallback = 0) const;
    /// The float under `key`, or `fallback` when absent or stored as an integer.
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::map<std::string, Value>& All() const { return values_; }
    bool Dirty() const { return dirty_; }
    const std::filesystem::path& FilePath() const { return file_; }

  private:
    Log* log_;
    std::map<std::string, Value> values_;
    std::filesystem::path file_;
    bool dirty_ = false;
    bool saveFailing_ = false;  // the last save failed and was reported
};

}  // namespace platform
