#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "platform/preferences_writer.h"

namespace platform {

class FileSystem;
class Log;

/// The persistent key-value store: integers and floats under string keys. Reads see every
/// write at once. At the end of a frame in which something changed, a snapshot goes to the
/// engine's writer thread, which replaces the file atomically: a kill loses at most the
/// newest changes and never leaves half a file. The store itself is used from one thread.
class Preferences {
  public:
    using Value = std::variant<int, float>;

    /// A file larger than this is no store of ours.
    static constexpr std::int64_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit Preferences(Log& log);
    /// Waits for the write in flight.
    ~Preferences() = default;

    /// The file calls to use from the next Open on (tests make them fail).
    void UseFileSystem(FileSystem& fs);

    /// Uses `<dir>/prefs.json`, loading what is there and removing a temporary file left by a
    /// killed run. A file that is not a store (not JSON, not a regular file, too large) is
    /// moved aside to a free `prefs.json.bad` name and the store starts empty; values that
    /// cannot be read are dropped one by one with a warning, and the file as it was is kept
    /// aside. A file that cannot be read for an I/O error is left untouched: the store runs
    /// on in memory and does not write over it in this run.
    void Open(const std::filesystem::path& dir);
    /// The end-of-frame save: hands a snapshot to the writer if anything changed, and reports
    /// a failed write (once per run of failures), which is retried. No-op without a folder.
    void Save();
    /// Blocks until the writer has written every snapshot handed over, then reports as Save
    /// does. True when the newest state is on disk.
    bool WaitForSave();
    /// At shutdown: saves what is left, retrying a failed write a few times. False when the
    /// newest state could not be written.
    bool Finish();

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
    /// Whether changes are waiting for the next save.
    bool Dirty() const { return dirty_; }
    const std::filesystem::path& FilePath() const { return file_; }

  private:
    enum class ReadResult { Ok, Missing, NotAStore, IoError };
    ReadResult ReadFile(std::string& text, std::string& why);
    void Load();
    void SetAside(const std::string& why);
    void KeepCopy(const std::string& text, const std::string& keys);
    std::filesystem::path FreeAsideName() const;
    void CheckWrites();

    Log* log_;
    FileSystem* fs_;
    std::map<std::string, Value> values_;
    std::filesystem::path file_;
    bool dirty_ = false;
    bool holdBack_ = false;     // the file could not be read: never write over it
    bool saveFailing_ = false;  // the last write failed and was reported
    std::uint64_t submitted_ = 0;
    std::uint64_t checked_ = 0;  // the newest generation whose outcome was looked at
    PreferencesWriter writer_;   // last: joined before the rest goes
};

}  // namespace platform
