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
    /// copy lies below `parent` when one is given.
    virtual SceneObject* Instantiate(Engine& engine, SceneObject* parent,
                                     std::optional<Vec3> position,
                                     std::optional<Quat> rotation) const = 0;
};

using PrefabRef = std::shared_ptr<const Prefab>;

}  // namespace platform
