// Feeds arbitrary bytes to the ads switch's save file, as its text and as the file in the
// data folder: a record that is read must write and read back the same, and a file that
// holds none must be left as it is, with no crash on the way.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "ads/json_save_system.h"
#include "platform/data_folder.h"
#include "platform/engine.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "save-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<PlayerData> record = JsonSaveSystem::FromJson(text);
    if (record) {
        std::optional<PlayerData> back = JsonSaveSystem::FromJson(JsonSaveSystem::ToJson(*record));
        if (!back || back->AdsDisabled != record->AdsDisabled) std::abort();
    }

    const std::filesystem::path file = Folder() / JsonSaveSystem::kFileName;
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(size));
    platform::Engine engine;
    engine.GetLog().SetKeep(false);
    engine.AddExtension(std::make_unique<platform::DataFolder>(Folder()));
    PlayerData loaded = JsonSaveSystem::LoadData();
    if (record && loaded.AdsDisabled != record->AdsDisabled) std::abort();
    if (!record) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream kept;
        kept << in.rdbuf();
        if (kept.str() != text) std::abort();  // a file it can't read is not touched
    }
    return 0;
}
