/*
 * Checks shop entries inside a loaded menu: playing a skin, finding the buy button, and what a
 * click does once the entry or the shop is gone. SetUp registers three scenes, stores 100 coins
 * and loads the menu, so each test starts from the same wallet and entries.
 */
#include "economy/item_in_store.h"

#include <gtest/gtest.h>

#include "economy/currency_gold.h"
#include "support/shop_fixture.h"

using namespace platform;
using testing_support::ShopTest;

class ItemInStoreTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        // Registration order gives the build indices: Menu 0, Level 1, Arena 2. Adding a scene
        // before Arena would break the play test.
        AddShopScene("Menu", {{0, 1}, {10}, {20}});
        AddScene("Level", [](Engine& e) { e.CreateObject("Level"); });
        AddScene("Arena", [](Engine& e) { e.CreateObject("Arena"); });
        engine.Prefs().SetInt("Money", 100);
        Load("Menu");
    }
    ItemInStore& Entry(int i) const {
        return *engine.FindByPath("Shop/Panel/Entry" + std::to_string(i))
                    ->GetComponent<ItemInStore>();
    }
};

TEST_F(ItemInStoreTest, PlayStoresTheSkinAndLoadsBuildIndexTwoBoughtOrNot) {
    Entry(2).PlayItem();
    EXPECT_EQ(engine.Prefs().GetInt("select"), 2);
    // PlayItem only asks for the scene; the change shows after this step.
    engine.Step();
    EXPECT_EQ(engine.ActiveScene(), (SceneInfo{"Arena", 2}));
    EXPECT_FALSE(engine.Prefs().HasKey("2"));
    EXPECT_EQ(CurrencyGold::Amount(), 100);
}

TEST_F(ItemInStoreTest, FindsItsBuyButtonByNameWhateverTheSceneSet) {
    ItemInStore& entry = Entry(1);
    EXPECT_EQ(entry.Button.Get(), BuyButton(1));
    EXPECT_EQ(BuyButton(1)->GetComponent<Button>()->onClick.CodeListenerCount(), 1u);
}

TEST_F(ItemInStoreTest, ARemovedEntryNoLongerBuysThroughItsButton) {
    auto* button = BuyButton(1)->GetComponent<Button>();
    engine.Destroy(&Entry(1));
    // The click still succeeds because the button itself is intact; only the entry's listener has
    // gone.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(CurrencyGold::Amount(), 100);
    EXPECT_FALSE(engine.Prefs().HasKey("1"));
}

TEST_F(ItemInStoreTest, ABuyButtonWithoutAShopBuysNothing) {
    engine.Destroy(&Shop());
    EXPECT_TRUE(BuyButton(1)->GetComponent<Button>()->Click());
    EXPECT_EQ(CurrencyGold::Amount(), 100);
    EXPECT_TRUE(GameLog().empty());
}
