#pragma once

#include "platform/asset.h"
#include "platform/reflect.h"

namespace CheckPointSystem {

/// A designer-made record of checkpoint progress. Nothing in the game reads it yet; managers
/// only carry a reference to it.
class CheckPointManagerInformation : public platform::Asset {
  public:
    int currentCheckPointIndex = 0;

    void ClearValues();

    static void Reflect(platform::TypeBuilder<CheckPointManagerInformation>& t);
};

}  // namespace CheckPointSystem
