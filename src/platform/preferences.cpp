/*
 * Loads the store from its file, answers reads and writes from a map in memory, and passes copies
 * of that map to the writer. Open must come first: with no path set, Save and Finish do nothing. A
 * change marks the store dirty, Save clears the mark and submits a snapshot, and CheckWrites later
 * marks it dirty again if that write failed. Load sorts what it finds into a missing, foreign,
 * unreadable or usable file, and this decides whether the file is moved, left alone or may be
 * replaced.
 */
#include "platform/preferences.h"

#include <fcntl.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "platform/file_system.h"
#include "platform/log.h"

namespace platform {
namespace {

constexpr int kReadAttempts = 3;
constexpr int kFinishAttempts = 3;
constexpr std::size_t kMaxQuotedKey = 64;
constexpr std::size_t kMaxListedKeys = 8;

std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Gives the shortest text that reads back as the same float, such as 0.1 rather than 0.100000001.
// It fits easily in 32 characters, so the error code is not looked at.
std::string FloatText(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string QuoteKey(const std::string& key) {
    if (key.size() <= kMaxQuotedKey) return "'" + key + "'";
    return "'" + key.substr(0, kMaxQuotedKey) + "...'";
}

/// The float a value of the file stands for; false when it is none.
bool ReadFloat(const nlohmann::json& v, float& out) {
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Checked before the cast, because converting a double beyond the float range is
        // undefined. 1e39 is therefore refused, while 1e38 passes.
        if (std::abs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    // These three spellings are the ones FloatJson writes; any other string makes the value
    // unreadable.
    if (s == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else if (s == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else
        return false;
    return true;
}

// The way a number is written decides its type: 3 becomes an int and 3.0 a float. An integer
// outside the int range, such as 2147483648, is refused rather than turned into a float.
bool ReadValue(const nlohmann::json& v, Preferences::Value& out) {
    // An unsigned number is read on its own: as a signed one, 2^64-1 would wrap to -1.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    // The library also answers true here for unsigned numbers, so this test has to follow the
    // unsigned one; only negative numbers are left by now.
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(i);
        return true;
    }
    float f = 0;
    if (!ReadFloat(v, f)) return false;
    out = f;
    return true;
}

}  // namespace

Preferences::Preferences(Log& log) : log_(&log), fs_(&FileSystem::Posix()), writer_(*fs_) {}

void Preferences::UseFileSystem(FileSystem& fs) {
    fs_ = &fs;
    writer_.SetFileSystem(fs);
}

void Preferences::Open(const std::filesystem::path& dir) {
    // The previous file's write has to end and be checked while file_ still names that file, since
    // the warning quotes it. Changes to the old store that were not saved by then are discarded
    // below.
    writer_.Wait();
    CheckWrites();
    values_.clear();
    dirty_ = false;
    holdBack_ = false;
    saveFailing_ = false;
    std::error_code ec;
    // An error is not reported here; a folder that can't be used shows up when the file is read or
    // saved.
    std::filesystem::create_directories(dir, ec);
    file_ = dir / "prefs.json";
    // A run killed in the middle of a save leaves its temporary file; it holds nothing the
    // store needs.
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    // The name must match the one WriteNow builds. The writer is idle after the wait above, so
    // this can't remove a temporary file in use.
    fs_->Unlink(tmp.c_str());
    Load();
}

// Only I/O errors are tried again, after 5 and then 10 milliseconds. A missing file or one that is
// no store gives its answer at once.
Preferences::ReadResult Preferences::ReadFile(std::string& text, std::string& why) {
    int lastError = 0;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
        // A failed attempt may have left part of the file in here.
        text.clear();
        // Non-blocking, so that a FIFO in its place does not hang the start.
        int fd = fs_->Open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            if (errno == ENOENT) return ReadResult::Missing;
            if (errno == ELOOP) {
                why = "it is a link that leads round in a loop";
                return ReadResult::NotAStore;
            }
            lastError = errno;
            continue;
        }
        struct stat info {};
        // The open descriptor is examined, not the path, so the file checked is the file read.
        if (fs_->Stat(fd, info) != 0) {
            // Saved before Close, which may change errno.
            lastError = errno;
            fs_->Close(fd);
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            fs_->Close(fd);
            why = "it is not a regular file";
            return ReadResult::NotAStore;
        }
        if (info.st_size > kMaxFileBytes) {
            fs_->Close(fd);
            why = "it is larger than any store (" + std::to_string(info.st_size) + " bytes)";
            return ReadResult::NotAStore;
        }
        text.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[16384];
        bool failed = false;
        while (true) {
            ssize_t n = fs_->Read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                lastError = errno;
                failed = true;
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            // Checked again while reading, as the file can grow after its size was taken.
            if (text.size() > static_cast<std::size_t>(kMaxFileBytes)) {
                fs_->Close(fd);
                why = "it is larger than any store";
                return ReadResult::NotAStore;
            }
        }
        fs_->Close(fd);
        if (!failed) return ReadResult::Ok;
    }
    why = ErrorText(lastError);
    return ReadResult::IoError;
}

void Preferences::Load() {
    std::string text, why;
    switch (ReadFile(text, why)) {
        case ReadResult::Missing:
            // A first start: nothing is dirty, so no file appears until something changes.
            return;
        case ReadResult::NotAStore:
            SetAside(why);
            return;
        case ReadResult::IoError:
            // From here on Save and Finish return early, which protects a file whose contents are
            // unknown.
            holdBack_ = true;
            log_->Warning("The preferences file '" + file_.string() + "' could not be read (" +
                          why +
                          "); it is left as it is, and the preferences of this run are kept "
                          "in memory only");
            return;
        case ReadResult::Ok:
            break;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        SetAside("it is not valid JSON");
        return;
    }
    if (!doc.is_object()) {
        SetAside("it does not hold an object of keys");
        return;
    }
    std::string dropped;
    std::size_t droppedCount = 0;
    for (auto& [key, v] : doc.items()) {
        Value value;
        if (ReadValue(v, value)) {
            values_.emplace(key, value);
            continue;
        }
        // Names the first eight keys and only counts the rest: with eleven bad values the text
        // ends in "and 3 more".
        if (droppedCount < kMaxListedKeys)
            dropped += (droppedCount > 0 ? ", " : "") + QuoteKey(key);
        ++droppedCount;
    }
    if (droppedCount > kMaxListedKeys)
        dropped += " and " + std::to_string(droppedCount - kMaxListedKeys) + " more";
    if (droppedCount > 0) {
        // The copy is made from the text in memory before the store becomes dirty, because the
        // next save replaces the original.
        KeepCopy(text, dropped);
        // Written again at the next save, without what could not be read.
        dirty_ = true;
    }
}

// Tries .bad, then .bad.2 up to .bad.100, and returns an empty path when all are taken.
std::filesystem::path Preferences::FreeAsideName() const {
    for (int i = 1; i <= 100; ++i) {
        std::filesystem::path name = file_;
        name += i == 1 ? std::string(".bad") : ".bad." + std::to_string(i);
        std::error_code ec;
        // The link itself is looked at, not its target, so a dangling link counts as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
    }
    return {};
}

void Preferences::SetAside(const std::string& why) {
    const std::string intro =
        "The preferences file '" + file_.string() + "' could not be read (" + why + "); ";
    std::filesystem::path aside = FreeAsideName();
    if (aside.empty()) {
        log_->Warning(intro +
                      "there is no free name to move it aside, so it stays, and the "
                      "preferences start empty and replace it at the next save");
        return;
    }
    // A rename replaces an existing target, which is why a free name was looked for first.
    if (fs_->Rename(file_.c_str(), aside.c_str()) != 0) {
        log_->Warning(intro + "it could not be moved to '" + aside.string() + "' (" +
                      ErrorText(errno) +
                      "), so it stays, and the preferences start empty and replace it at the "
                      "next save");
        return;
    }
    log_->Warning(intro + "it was moved to '" + aside.string() +
                  "' and the preferences start empty");
}

void Preferences::KeepCopy(const std::string& text, const std::string& keys) {
    const std::string intro = "The preferences file '" + file_.string() +
                              "' holds values that cannot be read under the keys " + keys +
                              "; they are dropped and the other keys kept";
    std::filesystem::path aside = FreeAsideName();
    // O_EXCL makes the open fail if the name was taken since it was found free, so an earlier copy
    // is not overwritten.
    int fd = aside.empty()
                 ? -1
                 : fs_->Open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = fs_->Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure; otherwise the loop could spin without progress.
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) {
        // The call stands before "&& ok" here and below, so that the descriptor is synced and
        // closed even after a failed write.
        ok = fs_->Sync(fd) == 0 && ok;
        ok = fs_->Close(fd) == 0 && ok;
        // Half a copy would pass for the whole file.
        if (!ok) fs_->Unlink(aside.c_str());
    }
    if (ok)
        log_->Warning(intro + "; the file as it was is kept in '" + aside.string() + "'");
    else
        log_->Warning(intro + "; no copy of the file as it was could be kept");
}

void Preferences::CheckWrites() {
    // Nothing is outstanding, so the writer's lock need not be taken.
    if (checked_ == submitted_) return;
    PreferencesWriter::Outcome last = writer_.Last();
    if (last.generation == checked_) return;
    // With generation 5 submitted and 4 just ended, 4 is noted as seen and its result ignored,
    // since 5 holds the full newer state.
    checked_ = last.generation;
    // An older snapshot's failure is covered by the newer one still on its way.
    if (last.generation != submitted_) return;
    if (last.ok) {
        saveFailing_ = false;
        return;
    }
    if (!saveFailing_)
        log_->Warning("The preferences could not be saved to '" + file_.string() + "' (" +
                      last.error + ")");
    saveFailing_ = true;
    dirty_ = true;  // retried at the next save
}

void Preferences::Save() {
    CheckWrites();
    if (!dirty_ || file_.empty() || holdBack_) return;
    // Cleared at the handover, not at success; CheckWrites sets it again if the write fails.
    dirty_ = false;
    // The map is copied into the call, so later changes here don't touch what the writer thread
    // reads.
    submitted_ = writer_.Submit(file_, values_);
}

bool Preferences::WaitForSave() {
    writer_.Wait();
    CheckWrites();
    return !saveFailing_ && !dirty_;
}

// Returns true as well when there is no file to write or writing is held back.
bool Preferences::Finish() {
    if (file_.empty() || holdBack_) return true;
    Save();
    if (WaitForSave()) return true;
    // Counts from 1 because the save above was the first attempt. The retries wait 20 and 40
    // milliseconds and write on this thread, which is allowed because WaitForSave left the writer
    // idle.
    for (int attempt = 1; attempt < kFinishAttempts; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        if (!writer_.WriteNow(file_, values_)) {
            dirty_ = false;
            saveFailing_ = false;
            return true;
        }
    }
    return false;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    // Types are not converted: a key last set with SetFloat gives the fallback here, even if it
    // holds a whole number.
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return fallback;
    return std::get<float>(it->second);
}

void Preferences::SetInt(const std::string& key, int value) {
    // Replaces the old value together with its type. Setting an equal value still marks the store
    // dirty.
    values_[key] = value;
    dirty_ = true;
    if (log_->Tracing()) log_->Trace("prefs", "set " + key + " " + std::to_string(value));
}

void Preferences::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
    if (log_->Tracing()) log_->Trace("prefs", "set " + key + " " + FloatText(value));
}

void Preferences::DeleteKey(const std::string& key) {
    // Deleting an absent key causes no save.
    if (values_.erase(key) > 0) dirty_ = true;
    if (log_->Tracing()) log_->Trace("prefs", "delete " + key);
}

void Preferences::DeleteAll() {
    // Has to be tested before the map is cleared.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

}  // namespace platform
