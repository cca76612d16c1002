#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/asset.h"

namespace platform {

class Library;

/// The data assets of a game folder, by name. A file holds one asset, named by the file
/// (`{"type": "AudioClip", "length": 0.4}`), or several (`{"assets": [{"name": ..., "type":
/// ...}]}`). Assets may name each other in any order; such links are cut when the library
/// goes, so loops of assets (a state whose next state leads back to it) are freed.
class AssetLibrary {
  public:
    AssetLibrary() = default;
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    /// Reads every file: first creates every asset, then reads their fields. `names` resolves
    /// the assets and templates that fields name. Throws LoadError.
    void Load(const std::vector<std::filesystem::path>& files, const Library& names);

    /// Null when there is none of that name.
    std::shared_ptr<Asset> Find(const std::string& name) const;
    std::size_t Count() const { return byName_.size(); }

  private:
    struct Entry;
    void Create(const std::string& file, const std::string& where, const std::string& name,
                const nlohmann::json& entry, std::vector<Entry>& out);

    std::map<std::string, std::shared_ptr<Asset>> byName_;
    std::vector<std::function<bool(std::shared_ptr<Asset>)>> links_;
};

}  // namespace platform
