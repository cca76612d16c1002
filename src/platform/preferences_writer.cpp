/*
 * Takes snapshots from the owner's thread and writes them to disk on a worker thread. Submit fills
 * a single waiting slot and wakes Run, which empties the slot, writes without holding the lock,
 * and then publishes the outcome under the snapshot's generation number. The mutex guards the
 * slot, the flags and the outcome, while WriteNow reads the file system pointer without it and so
 * relies on Wait before that pointer changes.
 */
#include "platform/preferences_writer.h"

#include <fcntl.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/file_system.h"

namespace platform {
namespace {

std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// JSON has no numbers for these; written as strings so that one such value does not make the
// whole file unreadable at the next start.
nlohmann::json FloatJson(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // A whole number keeps its decimal point in the text, as in 3.0, so it is read back as a float
    // and not as an int.
    return v;
}

bool WriteAll(FileSystem& fs, int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = fs.Write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, and the caller builds its message from it.
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

PreferencesWriter::~PreferencesWriter() {
    {
        std::unique_lock lock(mutex_);
        // Set under the lock, so Run can't miss it between testing its condition and going to
        // sleep.
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void PreferencesWriter::SetFileSystem(FileSystem& fs) {
    Wait();
    std::lock_guard lock(mutex_);
    fs_ = &fs;
}

std::uint64_t PreferencesWriter::Submit(const std::filesystem::path& file, Values values) {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        // Overwrites a snapshot still waiting: if 6 arrives before 5 was taken, 5 is never
        // written.
        pending_ = std::move(values);
        pendingFile_ = file;
        generation = pendingGeneration_ = ++submitted_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return generation;
}

void PreferencesWriter::Wait() {
    std::unique_lock lock(mutex_);
    // Both parts matter: while a write runs the slot is already empty.
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

PreferencesWriter::Outcome PreferencesWriter::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void PreferencesWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return pending_ || stop_; });
        // A stop still writes what was handed over: it is the run's last state.
        if (!pending_) return;
        Values values = std::move(*pending_);
        std::filesystem::path file = std::move(pendingFile_);
        std::uint64_t generation = pendingGeneration_;
        // A moved-from optional still holds a value, so without the reset the loop would write
        // again.
        pending_.reset();
        busy_ = true;
        // Submit can hand over the next snapshot during the slow disk work.
        lock.unlock();
        std::optional<std::string> error = WriteNow(file, values);
        lock.lock();
        busy_ = false;
        last_ = {generation, !error, error.value_or("")};
        if (!pending_) idle_.notify_all();
    }
}

std::optional<std::string> PreferencesWriter::WriteNow(const std::filesystem::path& file,
                                                       const Values& values) {
    const std::string data = Serialize(values);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    FileSystem& fs = *fs_;
    auto fail = [&](const char* step) -> std::optional<std::string> {
        // The message is built before Unlink, which may change errno.
        std::string why = std::string(step) + ": " + ErrorText(errno);
        fs.Unlink(tmp.c_str());
        return why;
    };
    int fd = fs.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    if (!WriteAll(fs, fd, data)) {
        int error = errno;
        fs.Close(fd);
        errno = error;
        return fail("write");
    }
    // The data must reach the disk before the rename, or a power cut could leave the real name on
    // an incomplete file.
    if (fs.Sync(fd) != 0) {
        int error = errno;
        fs.Close(fd);
        errno = error;
        return fail("sync");
    }
    if (fs.Close(fd) != 0) return fail("close");
    if (fs.Rename(tmp.c_str(), file.c_str()) != 0) return fail("rename");
    // Without this a power cut can bring back the folder entry of the older file.
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    int dirFd = fs.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place and the temporary gone, so there is nothing to unlink; the
    // write still counts as failed.
    if (dirFd < 0) return std::string("open folder: ") + ErrorText(errno);
    if (fs.Sync(dirFd) != 0) {
        std::string why = std::string("sync folder: ") + ErrorText(errno);
        fs.Close(dirFd);
        return why;
    }
    fs.Close(dirFd);
    return std::nullopt;
}

std::string PreferencesWriter::Serialize(const Values& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values) {
        if (const int* i = std::get_if<int>(&v))
            doc[key] = *i;
        else
            doc[key] = FloatJson(std::get<float>(v));
    }
    // A key that is not valid UTF-8 must not stop the writer.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace platform
