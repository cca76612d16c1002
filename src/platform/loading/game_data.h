#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/loading/asset_library.h"
#include "platform/loading/library.h"

namespace platform {

class Engine;
class LoadedPrefab;
class SceneObject;

/// What game.json says about the game.
struct GameInfo {
    std::string name;
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::vector<std::string> scenes;  // build order
    /// The application key the ad network knows the game by: 48 lowercase hexadecimal digits.
    std::string adsAppKey = "0123456789abcdef0123456789abcdef0123456789abcdef";
};

/// A game folder, read whole: game.json, scenes/*.json, prefabs/*.json (object templates) and
/// assets/*.json. The file format is described in docs/scene-format.md.
///
/// Keep it in a shared_ptr (Load does): the engine's scene builders and the templates that
/// scene data hands out refer back to it.
class GameData : public Library, public std::enable_shared_from_this<GameData> {
  public:
    /// Reads the folder. Throws LoadError naming the file (and the place in it) that cannot
    /// be read or does not fit the format.
    static std::shared_ptr<GameData> Load(const std::filesystem::path& folder);
    /// A game with no scenes, templates or assets: a place to build lone scene files.
    static std::shared_ptr<GameData> Empty();

    /// Builds every template and every scene file once into `engine`, inside a construction
    /// scope, and removes it all again before any hook runs: whatever would fail to load later
    /// fails here. Throws LoadError for the first that does not fit.
    void Check(Engine& engine) const;
    /// Appends the scenes of game.json to the engine's build order.
    void AddScenesTo(Engine& engine) const;

    /// Builds the objects of a scene document; call inside a construction scope. Returns the
    /// root objects. Throws LoadError after removing what it built.
    std::vector<SceneObject*> BuildScene(Engine& engine, const nlohmann::json& doc,
                                         const std::string& file) const;

    const GameInfo& Info() const { return info_; }
    std::shared_ptr<Asset> FindAsset(const std::string& name) const override {
        return assets_.Find(name);
    }
    PrefabRef FindPrefab(const std::string& name) const override;
    const LoadedPrefab* FindLoadedPrefab(const std::string& name) const;
    /// The scene file for a scene of game.json; null for an unknown name.
    const nlohmann::json* SceneDocument(const std::string& name) const;

  private:
    struct SceneFile {
        std::string name;  // the file's stem
        std::string file;
        nlohmann::json doc;
    };

    void ReadGameFile(const std::filesystem::path& file);
    void ReadPrefabs(const std::filesystem::path& folder);
    void ReadScenes(const std::filesystem::path& folder);
    const SceneFile* FindScene(const std::string& name) const;

    GameInfo info_;
    std::map<std::string, std::shared_ptr<LoadedPrefab>> prefabs_;
    AssetLibrary assets_;
    std::vector<SceneFile> scenes_;
};

}  // namespace platform
