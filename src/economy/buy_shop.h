#pragma once

#include <string>
#include <vector>

#include "economy/item_in_store.h"
#include "economy/select.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

/// The skin shop: its entries with their bought flags (stored under each skin's index), the
/// purchase, and the Q key that shows and hides the shop's panel and frees or locks the cursor.
class BuyShop : public platform::Component {
  public:
    /// One entry; position i of the list holds the entry whose skin has index i.
    struct Item {
        platform::Ref<::ItemInStore> ItemInStore;
        /// 1 once bought; the scene's value stands while nothing is stored.
        int isPurschaded = 0;

        static void Reflect(platform::TypeBuilder<Item>& t);
    };

    /// May be empty: a purchase then leaves the selection alone.
    platform::Ref<::Select> Select;
    std::vector<Item> items;
    platform::Ref<platform::SceneObject> Panel;

    /// Buys the skin at that position of the list when the balance covers its price; a price
    /// equal to the balance buys.
    void Buy(int numItem);

    void OnFirstFrame() override;
    void OnFrame() override;

    static void Reflect(platform::TypeBuilder<BuyShop>& t);

  private:
    void Skip(const std::string& what) const;

    int saveNumItem = 0;
    bool isCursorLocked = true;
};
