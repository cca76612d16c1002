#pragma once

#include <fcntl.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace testing_support {

/// The real file system, except that the Nth call of one kind fails with an I/O error: once,
/// or from then on. Also records which calls were made, for tests of their order.
class FaultyFileSystem : public platform::FileSystem {
  public:
    enum class Op { Open, Read, Write, Sync, Rename, Count };

    /// Fails the `nth` (1-based) call of `op`; with `sticky`, every call after it too.
    void FailAt(Op op, int nth, bool sticky) {
        failOp_ = op;
        failAt_ = nth;
        sticky_ = sticky;
    }
    void Heal() { failAt_ = 0; }
    int Calls(Op op) const { return calls_[static_cast<std::size_t>(op)].load(); }
    int Failures() const { return failures_.load(); }
    std::vector<std::string> Journal() const {
        std::lock_guard lock(mutex_);
        return journal_;
    }

    int Open(const char* path, int flags, mode_t mode) override {
        if (Fails(Op::Open)) return -1;
        int fd = platform::FileSystem::Open(path, flags, mode);
        Note(std::string((flags & O_DIRECTORY) != 0 ? "open folder " : "open ") + path);
        return fd;
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (Fails(Op::Read)) return -1;
        return platform::FileSystem::Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (Fails(Op::Write)) return -1;
        Note("write");
        return platform::FileSystem::Write(fd, data, size);
    }
    int Sync(int fd) override {
        if (Fails(Op::Sync)) return -1;
        Note("sync");
        return platform::FileSystem::Sync(fd);
    }
    int Rename(const char* from, const char* to) override {
        if (Fails(Op::Rename)) return -1;
        Note(std::string("rename ") + from + " " + to);
        return platform::FileSystem::Rename(from, to);
    }

  private:
    bool Fails(Op op) {
        int n = ++calls_[static_cast<std::size_t>(op)];
        int at = failAt_.load();
        if (op != failOp_.load() || at <= 0 || n < at || (n > at && !sticky_.load())) return false;
        ++failures_;
        errno = EIO;
        return true;
    }
    void Note(std::string what) {
        std::lock_guard lock(mutex_);
        journal_.push_back(std::move(what));
    }

    std::array<std::atomic<int>, static_cast<std::size_t>(Op::Count)> calls_{};
    std::atomic<Op> failOp_{Op::Open};
    std::atomic<int> failAt_{0};
    std::atomic<bool> sticky_{false};
    std::atomic<int> failures_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> journal_;
};

}  // namespace testing_support
