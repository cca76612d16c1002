#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

/// The file calls the preferences store makes, behind one seam so that a test can make any of
/// them fail. Each returns what the POSIX call of the same name returns and sets errno as it
/// does. Calls may come from the store's writer thread: an override must be thread-safe.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual int Open(const char* path, int flags, mode_t mode = 0);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int Stat(int fd, struct stat& out);

    /// The real file system.
    static FileSystem& Posix();
};

}  // namespace platform
