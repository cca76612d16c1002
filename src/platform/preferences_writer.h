#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace platform {

class FileSystem;

/// Writes snapshots of the preferences away from the frame loop, on a thread of its own that
/// starts with the first snapshot. Only the newest snapshot waiting is kept: a write that
/// falls behind skips the states in between. Each write replaces the file atomically (a
/// synced temporary renamed over it, then the folder synced), so a kill at any moment leaves
/// the old or the new state, never a broken file. The store's owner calls it from one thread.
class PreferencesWriter {
  public:
    using Values = std::map<std::string, std::variant<int, float>>;

    /// The outcome of the newest write that has ended.
    struct Outcome {
        std::uint64_t generation = 0;  // 0: none ended yet
        bool ok = true;
        std::string error;  // why it failed
    };

    explicit PreferencesWriter(FileSystem& fs) : fs_(&fs) {}
    ~PreferencesWriter();  // waits for the write in flight; drops nothing already handed over
    PreferencesWriter(const PreferencesWriter&) = delete;
    PreferencesWriter& operator=(const PreferencesWriter&) = delete;

    void SetFileSystem(FileSystem& fs);
    /// Hands over a snapshot for `file`; returns its generation number.
    std::uint64_t Submit(const std::filesystem::path& file, Values values);
    /// Blocks until every snapshot handed over has been written or has failed.
    void Wait();
    Outcome Last() const;

    /// Writes at once, on the calling thread (the writer must be idle). Empty on success,
    /// else why it failed.
    std::optional<std::string> WriteNow(const std::filesystem::path& file, const Values& values);

    /// The text the file holds for `values`.
    static std::string Serialize(const Values& values);

  private:
    void Run();

    FileSystem* fs_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Values> pending_;
    std::filesystem::path pendingFile_;
    std::uint64_t pendingGeneration_ = 0;
    std::uint64_t submitted_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    Outcome last_;
    std::thread thread_;
};

}  // namespace platform
