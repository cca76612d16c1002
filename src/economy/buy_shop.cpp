/*
 * Restores the bought flags from the preferences on the first frame, sells entries through Buy and
 * toggles the panel on Q. A purchase involves two balances, the display's `TextMoney::Money` and
 * the wallet behind CurrencyGold, and must pass against both before either is lowered. Storage
 * goes by the skin's `Index`, whereas Buy and the selection go by the position in `items`.
 */
#include "economy/buy_shop.h"

#include <string>

#include "economy/currency_gold.h"
#include "economy/text_money.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/registration.h"
#include "platform/ui/text_label.h"

void BuyShop::OnFirstFrame() {
    platform::Preferences& prefs = GetEngine().Prefs();
    for (saveNumItem = 0; static_cast<std::size_t>(saveNumItem) < items.size(); ++saveNumItem) {
        Item& item = items[static_cast<std::size_t>(saveNumItem)];
        ::ItemInStore* entry = item.ItemInStore.Get();
        if (entry == nullptr || !entry->ItemInfo) {
            Skip("entry " + std::to_string(saveNumItem) + " has no shop entry or no skin");
            continue;
        }
        // Read before the button is checked, so an entry without a button still gets its stored
        // flag.
        item.isPurschaded = prefs.GetInt(std::to_string(entry->ItemInfo->Index), item.isPurschaded);
        platform::SceneObject* button = entry->Button.Get();
        if (button == nullptr) {
            Skip("entry " + std::to_string(saveNumItem) + " has no buy button");
            continue;
        }
        // The price is written before the button may be hidden below, since the search is for an
        // active label.
        if (auto* price = button->GetComponentInChildren<platform::TextLabel>(false))
            price->SetText(std::to_string(entry->ItemInfo->Price));
        else
            Skip("entry " + std::to_string(saveNumItem) + " has no active price label");
        button->SetActive(item.isPurschaded != 1);
    }
}

void BuyShop::Buy(int numItem) {
    // With three entries, positions 0 to 2 pass, while -1 and 3 are refused.
    if (numItem < 0 || static_cast<std::size_t>(numItem) >= items.size()) {
        LogError("there is no skin " + std::to_string(numItem) + " among its " +
                 std::to_string(items.size()) + "; nothing is bought");
        return;
    }
    Item& item = items[static_cast<std::size_t>(numItem)];
    ::ItemInStore* entry = item.ItemInStore.Get();
    if (entry == nullptr || !entry->ItemInfo) {
        Skip("entry " + std::to_string(numItem) + " has no shop entry or no skin to buy");
        return;
    }
    const int price = entry->ItemInfo->Price;
    if (price > TextMoney::Money) return;
    // The display's copy can be stale (no display in this scene, or one that stopped
    // listening); the wallet itself must never be spent below zero.
    if (price > CurrencyGold::Amount()) {
        Skip("the wallet holds less than the price " + std::to_string(price));
        return;
    }
    // Both balances have covered the price by now: 50 less a price of 50 leaves 0, not a negative
    // amount.
    TextMoney::Money -= price;
    CurrencyGold::RemoveMoney(price);
    // The money is already taken, so a missing button is only noted and the purchase is completed.
    if (platform::SceneObject* button = entry->Button.Get())
        button->SetActive(false);
    else
        Skip("entry " + std::to_string(numItem) + " has no buy button to hide");
    item.isPurschaded = 1;
    // OnFirstFrame reads this key back and hides the button for the value 1; key and value must
    // stay the same in both places.
    GetEngine().Prefs().SetInt(std::to_string(entry->ItemInfo->Index), 1);
    if (::Select* selection = Select.Get()) selection->SelectItem(numItem);
}

void BuyShop::OnFrame() {
    platform::Input* input = GetEngine().Extension<platform::Input>();
    // Reacts to the press alone, so holding Q does not flip the panel in each frame.
    if (input == nullptr || !input->GetKeyDown(platform::Key::Q)) return;
    if (platform::SceneObject* panel = Panel.Get())
        panel->SetActive(!panel->ActiveSelf());
    else
        Skip("no panel to show or hide");
    platform::Cursor& cursor = GetEngine().GetCursor();
    // The shop goes by its own flag, not the cursor's real state. It starts as true, so the first
    // press frees the cursor, and it flips even when no panel is set.
    if (isCursorLocked) {
        cursor.SetLock(platform::CursorLock::None);
        cursor.SetVisible(true);
    } else {
        cursor.SetLock(platform::CursorLock::Locked);
        cursor.SetVisible(false);
    }
    isCursorLocked = !isCursorLocked;
}

void BuyShop::Skip(const std::string& what) const {
    GetEngine().GetLog().Trace("note", Describe() + ": " + what);
}

void BuyShop::Item::Reflect(platform::TypeBuilder<Item>& t) {
    t.Field("ItemInStore", &Item::ItemInStore).Field("isPurschaded", &Item::isPurschaded);
}

void BuyShop::Reflect(platform::TypeBuilder<BuyShop>& t) {
    t.Field("Select", &BuyShop::Select)
        .Field("items", &BuyShop::items)
        .Field("Panel", &BuyShop::Panel)
        .Method("Buy", &BuyShop::Buy);
}

GAME_REGISTER_TYPE(BuyShop)
