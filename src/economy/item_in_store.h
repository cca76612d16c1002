#pragma once

#include <memory>

#include "economy/item_info.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

/// One entry of the skin shop: the skin it sells, its buy button (the child "BuyButton"),
/// which asks the shop to buy the skin, and a play control that wears the skin into the game.
class ItemInStore : public platform::Component {
  public:
    std::shared_ptr<::ItemInfo> ItemInfo;
    /// Replaced at creation by the child named "BuyButton".
    platform::Ref<platform::SceneObject> Button;

    /// Stores this skin as the selected one and loads the scene with build index 2, bought or
    /// not: when the control can be reached is the scene's business.
    void PlayItem();

    void OnCreate() override;

    static void Reflect(platform::TypeBuilder<ItemInStore>& t);

  private:
    void SetupBuyButton();
};
