// Feeds arbitrary bytes to the preferences store as its file, then saves what it read and
// reads that back: whatever the store accepted must come back the same, and nothing may
// crash or hang on the way.
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "prefs-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Durability is not what is fuzzed here, and syncing would make each run a thousand times slower.
class NoSyncFileSystem : public platform::FileSystem {
  public:
    int Sync(int) override { return 0; }
};

NoSyncFileSystem& Files() {
    static NoSyncFileSystem files;
    return files;
}

bool Same(const platform::Preferences::Value& a, const platform::Preferences::Value& b) {
    if (a.index() != b.index()) return false;
    if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
    float x = std::get<float>(a), y = std::get<float>(b);
    return (std::isnan(x) && std::isnan(y)) || x == y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = Folder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    std::ofstream(dir / "prefs.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    platform::Log log;
    platform::Preferences first(log);
    first.UseFileSystem(Files());
    first.Open(dir);
    // Dirty already when something was dropped; a change makes sure the file is written.
    first.SetInt("fuzz-written", 1);
    first.Save();
    if (!first.Finish()) std::abort();

    platform::Log again;
    platform::Preferences second(again);
    second.UseFileSystem(Files());
    second.Open(dir);
    if (!again.Entries().empty()) std::abort();  // what the store wrote, it reads
    if (second.All().size() != first.All().size()) std::abort();
    for (const auto& [key, value] : first.All()) {
        auto it = second.All().find(key);
        if (it == second.All().end() || !Same(value, it->second)) std::abort();
    }
    return 0;
}
