/*
 * Passes each call straight to the operating system without retries or logging, so short counts,
 * interrupted calls and errno reach the caller unchanged.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

int FileSystem::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t FileSystem::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileSystem::Sync(int fd) {
    return ::fsync(fd);
}

int FileSystem::Close(int fd) {
    return ::close(fd);
}

int FileSystem::Rename(const char* from, const char* to) {
    return std::rename(from, to);
}

int FileSystem::Unlink(const char* path) {
    return ::unlink(path);
}

int FileSystem::Stat(int fd, struct stat& out) {
    return ::fstat(fd, &out);
}

FileSystem& FileSystem::Posix() {
    // Built on the first call, which C++ keeps to one thread; it has no data members, so callers
    // can share it.
    static FileSystem posix;
    return posix;
}

}  // namespace platform
