#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/asset.h"

namespace platform {

class GameData;

/// An object template read from a file of the game folder.
class LoadedPrefab final : public Prefab {
  public:
    LoadedPrefab(std::string name, std::string file, nlohmann::json doc)
        : name_(std::move(name)), file_(std::move(file)), doc_(std::move(doc)) {}

    const std::string& Name() const override { return name_; }
    const std::string& File() const { return file_; }

    /// Builds a copy below `parent` as stored. Throws LoadError after removing what it built.
    /// `chain` holds the templates being built around this one, this one last.
    SceneObject* BuildTree(Engine& engine, SceneObject* parent, const GameData& data,
                           std::vector<std::string>& chain) const;

    /// The game the template belongs to; it names the assets and templates the copy uses.
    void SetGame(std::weak_ptr<const GameData> data) { data_ = std::move(data); }

  protected:
    /// Logs an error and returns null if the copy cannot be built (or its game is gone).
    SceneObject* Build(Engine& engine, SceneObject* parent, std::optional<Vec3> position,
                       std::optional<Quat> rotation) const override;

  private:
    std::string name_;
    std::string file_;
    nlohmann::json doc_;
    std::weak_ptr<const GameData> data_;
};

}  // namespace platform
