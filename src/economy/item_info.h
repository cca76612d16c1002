#pragma once

#include <memory>
#include <string>

#include "platform/animation/animation_controller.h"
#include "platform/asset.h"
#include "platform/reflect.h"

/// A skin's record: its number, which names its stored bought flag and is its position in the
/// shop's and the selection's lists, its price and its avatar.
class ItemInfo : public platform::Asset {
  public:
    /// Not read by the game.
    std::string Name;
    int Index = 0;
    int Price = 0;
    /// Not read by the game: the selection carries its own avatars.
    std::shared_ptr<platform::Avatar> Avatar;

    static void Reflect(platform::TypeBuilder<ItemInfo>& t);
};
