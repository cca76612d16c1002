#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/buy_shop.h"
#include "economy/item_in_store.h"
#include "economy/select.h"
#include "platform/animation/animation_controller.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "support/economy_fixture.h"

namespace testing_support {

/// A shop scene as the game has them: a money display, the player with its animation
/// controller, the shop with its panel and one entry per skin ("Shop/Panel/Entry<i>" with its
/// "BuyButton" and price label), and the selection with each skin's select button
/// ("Shop/Panel/Select<i>", its label below) and the object shown while it is selected
/// ("Player/Look<i>").
struct ShopSkin {
    int price = 0;
    int scenePurchased = 0;  // the entry's isPurschaded in the scene data
};
struct ShopOptions {
    bool select = true;  // the shop knows the selection
    bool player = true;
    bool moneyDisplay = true;
};

class ShopTest : public WalletTest {
  protected:
    using Skin = ShopSkin;
    using Options = ShopOptions;

    platform::Input& input = *engine.Extension<platform::Input>();

    void AddShopScene(const std::string& name, std::vector<Skin> skins, Options options = {}) {
        AddScene(name,
                 [this, skins, options](platform::Engine& e) { BuildShop(e, skins, options); });
    }
    /// The shop scene, from a fresh start of the app with `balance` stored.
    void StartWith(int balance, std::vector<Skin> skins, Options options = {}) {
        engine.Prefs().SetInt("Money", balance);
        AddShopScene("Shop", std::move(skins), options);
        Load("Shop");
    }

    static std::shared_ptr<platform::Sprite> NamedSprite(const std::string& name) {
        auto s = std::make_shared<platform::Sprite>();
        s->SetAssetName(name);
        return s;
    }
    static std::shared_ptr<platform::Avatar> NamedAvatar(const std::string& name) {
        auto a = std::make_shared<platform::Avatar>();
        a->SetAssetName(name);
        return a;
    }

    void BuildShop(platform::Engine& e, const std::vector<Skin>& skins, const Options& options) {
        if (options.moneyDisplay) {
            platform::SceneObject* money = e.CreateObject("Money");
            money->AddComponent<platform::TextLabel>();
            money->AddComponent<TextMoney>();
        }
        platform::SceneObject* player = nullptr;
        if (options.player) {
            player = e.CreateObject("Player");
            player->SetTag("Player");
            player->AddComponent<platform::AnimationController>();
        }
        platform::SceneObject* shopObject = e.CreateObject("Shop");
        auto* shop = shopObject->AddComponent<BuyShop>();
        auto* selection = shopObject->AddComponent<Select>();
        selection->spriteSelected = NamedSprite("Selected");
        selection->spriteNoSelected = NamedSprite("NotSelected");
        if (options.select) shop->Select = selection;
        platform::SceneObject* panel = e.CreateObject("Panel", shopObject);
        shop->Panel = panel;
        for (std::size_t i = 0; i < skins.size(); ++i) {
            const std::string n = std::to_string(i);
            auto info = std::make_shared<ItemInfo>();
            info->SetAssetName("Skin" + n);
            info->Index = static_cast<int>(i);
            info->Price = skins[i].price;
            platform::SceneObject* entryObject = e.CreateObject("Entry" + n, panel);
            auto* entry = entryObject->AddComponent<ItemInStore>();
            entry->ItemInfo = info;
            platform::SceneObject* buy = e.CreateObject("BuyButton", entryObject);
            buy->AddComponent<platform::Button>();
            e.CreateObject("Price", buy)->AddComponent<platform::TextLabel>();
            shop->items.push_back({entry, skins[i].scenePurchased});

            Select::ItemForSelect item;
            platform::SceneObject* look =
                e.CreateObject("Look" + n, player != nullptr ? player : shopObject);
            look->SetActive(false);
            item.objectItem = look;
            platform::SceneObject* selectButton = e.CreateObject("Select" + n, panel);
            item.buttonSelect = selectButton->AddComponent<platform::Image>();
            item.textsSelected =
                e.CreateObject("Label", selectButton)->AddComponent<platform::TextLabel>();
            item.avatar = NamedAvatar("Avatar" + n);
            selection->items.push_back(item);
        }
    }

    BuyShop& Shop() const { return *engine.FindByName("Shop")->GetComponent<BuyShop>(); }
    Select& Selection() const { return *engine.FindByName("Shop")->GetComponent<Select>(); }
    platform::SceneObject* BuyButton(int i) const {
        return engine.FindByPath("Shop/Panel/Entry" + std::to_string(i) + "/BuyButton");
    }
    std::string Price(int i) const {
        return BuyButton(i)->FindChild("Price")->GetComponent<platform::TextLabel>()->Text();
    }
    std::string SelectLabel(int i) const {
        return engine.FindByPath("Shop/Panel/Select" + std::to_string(i) + "/Label")
            ->GetComponent<platform::TextLabel>()
            ->Text();
    }
    std::string SelectSprite(int i) const {
        auto* image = engine.FindByPath("Shop/Panel/Select" + std::to_string(i))
                          ->GetComponent<platform::Image>();
        return image->GetSprite() ? image->GetSprite()->AssetName() : "<none>";
    }
    /// The labels of every skin's select button, in list order.
    std::vector<std::string> SelectLabels() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < Selection().items.size(); ++i)
            out.push_back(SelectLabel(static_cast<int>(i)));
        return out;
    }
    /// Which skins' "while selected" objects are shown, in list order.
    std::vector<bool> LooksShown() const {
        std::vector<bool> out;
        for (const auto& item : Selection().items)
            out.push_back(item.objectItem && item.objectItem->ActiveSelf());
        return out;
    }
    std::string Worn() const {
        auto* anim = engine.FindWithTag("Player")->GetComponent<platform::AnimationController>();
        return anim->avatar ? anim->avatar->AssetName() : "<none>";
    }
    std::string MoneyText() const {
        return engine.FindByName("Money")->GetComponent<platform::TextLabel>()->Text();
    }
    /// A press of `key` that the next frame sees, released the frame after.
    void Tap(platform::Key key) {
        input.Press(key);
        engine.Step();
        input.Release(key);
        engine.Step();
    }
    /// Lines the game logged at INFO, WARN or ERROR.
    std::vector<std::string> GameLog() const {
        std::vector<std::string> out;
        for (const auto& entry : engine.GetLog().Entries())
            if (entry.level != platform::LogLevel::Trace) out.push_back(entry.text);
        return out;
    }
};

}  // namespace testing_support
