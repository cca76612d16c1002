#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class Engine;
class SceneObject;

/// A designer-made record of a type the game defines (loaded from the game folder's assets).
/// Components hold assets by shared pointer: an asset lives while anything refers to it.
class Asset : public Lifetime {
  public:
    const std::string& AssetName() const { return assetName_; }
    void SetAssetName(std::string name) { assetName_ = std::move(name); }

  private:
    std::string assetName_;
};

/// An object template. Instantiating builds a new tree of objects inside a construction scope,
/// so no hook of the copy runs before all of it exists.
class Prefab {
  public:
    virtual ~Prefab() = default;
    virtual const std::string& Name() const = 0;
    /// `position` and `rotation` replace the template's own (world values) when given; the
    /// copy lies below `parent` when one is given. Traced as `spawn <copy path> <template>`.
    SceneObject* Instantiate(Engine& engine, SceneObject* parent, std::optional<Vec3> position,
                             std::optional<Quat> rotation) const;

  protected:
    /// Builds the copy; null (with the reason logged) when it can't.
    virtual SceneObject* Build(Engine& engine, SceneObject* parent, std::optional<Vec3> position,
                               std::optional<Quat> rotation) const = 0;
};

using PrefabRef = std::shared_ptr<const Prefab>;

}  // namespace platform

#include <functional>

namespace platform {

/// A template made in code: `build` creates the root (and what lies below it). Used by tests
/// and by code that needs a template without a file.
class BuiltPrefab : public Prefab {
  public:
    BuiltPrefab(std::string name, std::function<SceneObject*(Engine&)> build)
        : name_(std::move(name)), build_(std::move(build)) {}
    const std::string& Name() const override { return name_; }

  protected:
    SceneObject* Build(Engine& engine, SceneObject* parent, std::optional<Vec3> position,
                       std::optional<Quat> rotation) const override;

  private:
    std::string name_;
    std::function<SceneObject*(Engine&)> build_;
};

}  // namespace platform
