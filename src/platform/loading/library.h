#pragma once

#include <memory>
#include <string>

#include "platform/asset.h"

namespace platform {

/// What scene data can name besides its own objects: data assets and object templates.
class Library {
  public:
    virtual ~Library() = default;
    /// Null when there is none of that name.
    virtual std::shared_ptr<Asset> FindAsset(const std::string& name) const = 0;
    virtual PrefabRef FindPrefab(const std::string& name) const = 0;
};

}  // namespace platform
