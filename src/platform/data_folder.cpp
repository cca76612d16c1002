/*
 * Reads, replaces and deletes whole files in one folder. File system errors come back as false or
 * an empty optional, because the calls use the error_code overloads and do not throw.
 */
#include "platform/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace platform {
namespace {

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool DataFolder::Exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::exists(FilePath(name), ec);
}

std::optional<std::string> DataFolder::Read(const std::string& name) const {
    std::error_code ec;
    const std::filesystem::path file = FilePath(name);
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    // An empty file gives an empty string, which differs from the nullopt of a failed read.
    return text.str();
}

bool DataFolder::Write(const std::string& name, const std::string& text) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path file = FilePath(name);
    std::filesystem::path tmp = file;
    // Lies in the same folder, so the rename stays within one file system.
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Synced before the rename, so the final name is not given to data still unwritten.
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool DataFolder::Delete(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::remove(FilePath(name), ec);
}

}  // namespace platform
