/*
 * Connects a shop entry's buy button to the shop and starts the game with the entry's skin.
 * Creation finds the button and adds a click listener, which passes the skin's index to BuyShop.
 * PlayItem does not involve the shop: it hands the index over through the "select" preference and
 * requests a scene load.
 */
#include "economy/item_in_store.h"

#include <string>

#include "economy/buy_shop.h"
#include "platform/engine.h"
#include "platform/registration.h"
#include "platform/ui/button.h"

namespace {

/// The scene where a chosen skin is played.
constexpr int kPlaySceneIndex = 2;

}  // namespace

void ItemInStore::OnCreate() {
    // Has to come first, because SetupBuyButton reads this reference.
    Button = Object().FindChild("BuyButton");
    SetupBuyButton();
}

void ItemInStore::SetupBuyButton() {
    platform::SceneObject* buttonObject = Button.Get();
    platform::Button* widget =
        buttonObject != nullptr ? buttonObject->GetComponent<platform::Button>() : nullptr;
    if (widget == nullptr) {
        GetEngine().GetLog().Trace("note", Describe() + ": no \"BuyButton\" child with a Button");
        return;
    }
    // Owned by this entry: the button lies below it and goes with it, and a removed entry's
    // listener is never called.
    widget->onClick.AddListener(this, [this] {
        // Looked up at each click, so the shop need not exist yet when this entry is created.
        BuyShop* shop = GetEngine().FindComponent<BuyShop>();
        if (shop == nullptr || !ItemInfo) {
            GetEngine().GetLog().Trace("note", Describe() + ": no shop or no skin to buy");
            return;
        }
        shop->Buy(ItemInfo->Index);
    });
}

// Without a skin the stored selection stays as it was, and the scene is requested all the same.
void ItemInStore::PlayItem() {
    if (ItemInfo)
        GetEngine().Prefs().SetInt("select", ItemInfo->Index);
    else
        GetEngine().GetLog().Trace("note", Describe() + ": no skin to store as selected");
    GetEngine().RequestLoad(kPlaySceneIndex);
}

void ItemInStore::Reflect(platform::TypeBuilder<ItemInStore>& t) {
    t.Field("ItemInfo", &ItemInStore::ItemInfo)
        .Field("Button", &ItemInStore::Button)
        .Method("PlayItem", &ItemInStore::PlayItem);
}

GAME_REGISTER_TYPE(ItemInStore)
