/*
 * Buys skins in a shop scene and checks that wallet, stored preferences, entry state, labels and
 * the player's look agree afterwards. A purchase goes through Buy or a button's click and is
 * measured against the wallet. Once paid it is stored under the skin's number, hides the buy
 * button and, if the scene has a selection, becomes the stored and worn skin. Loading the scene
 * again stands for the next start, with the preferences carrying the purchase over. Further cases
 * cover the Q key's panel and cursor, and shops with parts missing.
 */
#include "economy/buy_shop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "economy/currency_gold.h"
#include "economy/text_money.h"
#include "support/shop_fixture.h"

using namespace platform;
using testing_support::ShopTest;

namespace {
const std::vector<std::string> kThirdOfFour{"SELECT", "SELECT", "SELECT", "SELECTED"};
}

struct PriceCase {
    int balance;
    int price;
    bool buys;
    // Lets the test framework print a failing case in words instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const PriceCase& c) {
        return out << "balance " << c.balance << ", price " << c.price;
    }
};

class BuyShopPrice : public ShopTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(BuyShopPrice, BuysOnlyWhatTheBalanceCovers) {
    const PriceCase c = GetParam();
    // Each pair is a price and the flag for already bought; skin 0 is free and owned, and the skin
    // under test leaves its flag at 0.
    StartWith(c.balance, {{0, 1}, {c.price}});
    Shop().Buy(1);

    // Wallet, display copy and stored money must agree whether or not the purchase goes through:
    // 100 against 99 leaves 1, 100 against 101 leaves 100.
    EXPECT_EQ(CurrencyGold::Amount(), c.buys ? c.balance - c.price : c.balance);
    EXPECT_EQ(TextMoney::Money, CurrencyGold::Amount());
    EXPECT_EQ(engine.Prefs().GetInt("Money"), CurrencyGold::Amount());
    EXPECT_EQ(engine.Prefs().HasKey("1"), c.buys);
    EXPECT_EQ(Shop().items[1].isPurschaded, c.buys ? 1 : 0);
    EXPECT_EQ(BuyButton(1)->ActiveSelf(), !c.buys);
    EXPECT_EQ(engine.Prefs().HasKey("select"), c.buys);
    // The start labels only the selected skin; a purchase labels them all.
    EXPECT_EQ(SelectLabel(1), c.buys ? "SELECTED" : "");
    EXPECT_TRUE(GameLog().empty());
}

// The limit lies between equal and one more: 100 covers 100 but not 101. A price of 0 is bought
// even with an empty wallet.
INSTANTIATE_TEST_SUITE_P(Prices, BuyShopPrice,
                         ::testing::Values(PriceCase{100, 100, true}, PriceCase{100, 101, false},
                                           PriceCase{100, 99, true}, PriceCase{0, 0, true},
                                           PriceCase{0, 1, false}));

TEST_F(ShopTest, BuyingSkinThreeStoresItSelectsItAndDressesThePlayer) {
    // Stored before the load, because the scene takes its starting balance from here.
    engine.Prefs().SetInt("Money", 500);
    AddShopScene("Shop", {{0, 1}, {100}, {200}, {300}});
    // A second display, in a child of the shop, to see that every display follows.
    Load("Shop");
    SceneObject* second = engine.CreateObject("MoneyToo");
    auto* secondLabel = second->AddComponent<TextLabel>();
    second->AddComponent<TextMoney>();
    engine.Step();
    ASSERT_EQ(secondLabel->Text(), ":500");
    EXPECT_EQ(Price(3), "300");

    // Bought through its button, as a player would.
    ASSERT_TRUE(BuyButton(3)->GetComponent<Button>()->Click());

    // The skin's number is itself the key for ownership, while "select" holds the number of the
    // worn one.
    EXPECT_EQ(engine.Prefs().GetInt("3"), 1);
    EXPECT_EQ(engine.Prefs().GetInt("select"), 3);
    EXPECT_FALSE(BuyButton(3)->ActiveSelf());
    EXPECT_EQ(SelectLabels(), kThirdOfFour);
    EXPECT_EQ(SelectSprite(3), "Selected");
    EXPECT_EQ(SelectSprite(0), "NotSelected");
    EXPECT_EQ(LooksShown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Worn(), "Avatar3");
    EXPECT_EQ(MoneyText(), ":200");
    EXPECT_EQ(secondLabel->Text(), ":200");
    EXPECT_EQ(engine.Prefs().GetInt("Money"), 200);
    EXPECT_TRUE(GameLog().empty());
}

TEST_F(ShopTest, TheNextStartShowsBoughtSkinsWithoutBuyButtonsAndTheStoredSelection) {
    engine.Prefs().SetInt("Money", 150);
    AddShopScene("Shop", {{0, 1}, {100}, {40}});
    Load("Shop");
    // With nothing stored, skin 0 is the one selected; its scene flag hides its buy button.
    EXPECT_EQ(Worn(), "Avatar0");
    EXPECT_EQ(SelectLabel(0), "SELECTED");
    EXPECT_FALSE(BuyButton(0)->ActiveSelf());
    EXPECT_FALSE(engine.Prefs().HasKey("0"));
    EXPECT_EQ(std::vector<std::string>({Price(0), Price(1), Price(2)}),
              (std::vector<std::string>{"0", "100", "40"}));
    // This leaves 150 - 100 = 50, which the second load shows again from the stored money.
    Shop().Buy(1);

    Load("Shop");  // the shop again, as at the next start
    EXPECT_FALSE(BuyButton(0)->ActiveSelf());
    EXPECT_FALSE(BuyButton(1)->ActiveSelf());
    EXPECT_TRUE(BuyButton(2)->ActiveSelf());
    // The new scene built this entry with flag 0, so the 1 comes from the stored key.
    EXPECT_EQ(Shop().items[1].isPurschaded, 1);
    EXPECT_EQ(Worn(), "Avatar1");
    EXPECT_EQ(SelectLabel(1), "SELECTED");
    // The start shows the stored skin without touching the others or writing anything.
    EXPECT_EQ(SelectLabel(0), "");
    EXPECT_EQ(MoneyText(), ":50");
}

TEST_F(ShopTest, WithoutASelectionAPurchaseStillPaysAndMarksTheSkinBought) {
    // Without a selection nothing stores "select" or changes the look, so Avatar0 stays on
    // although the 60 is paid.
    StartWith(100, {{0, 1}, {60}}, {.select = false});
    Shop().Buy(1);
    EXPECT_EQ(CurrencyGold::Amount(), 40);
    EXPECT_EQ(engine.Prefs().GetInt("1"), 1);
    EXPECT_FALSE(BuyButton(1)->ActiveSelf());
    EXPECT_FALSE(engine.Prefs().HasKey("select"));
    EXPECT_EQ(Worn(), "Avatar0");
}

TEST_F(ShopTest, QTogglesThePanelAndTheCursorStartingFreeAndVisible) {
    StartWith(0, {{0, 1}});
    SceneObject* panel = engine.FindByPath("Shop/Panel");
    Cursor& cursor = engine.GetCursor();
    // Locked and hidden is the opposite of what the first press must bring. That press also hides
    // the panel, so from then on panel and cursor alternate in opposite directions.
    cursor.SetLock(CursorLock::Locked);
    cursor.SetVisible(false);

    struct Seen {
        bool panel, visible;
        CursorLock lock;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (int press = 0; press < 3; ++press) {
        Tap(Key::Q);
        seen.push_back({panel->ActiveSelf(), cursor.Visible(), cursor.Lock()});
    }
    EXPECT_EQ(seen, (std::vector<Seen>{{false, true, CursorLock::None},
                                       {true, false, CursorLock::Locked},
                                       {false, true, CursorLock::None}}));
    // Holding the key is one press; another key is none.
    input.Press(Key::Q);
    engine.RunFrames(3);
    input.Release(Key::Q);
    Tap(Key::E);
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(ShopTest, QWithoutAPanelStillTogglesTheCursorAndSaysNothing) {
    StartWith(0, {{0, 1}});
    engine.Destroy(engine.FindByPath("Shop/Panel"));
    // The destroyed panel must be gone before the key is pressed, hence the extra frame.
    engine.Step();
    Tap(Key::Q);
    EXPECT_TRUE(engine.GetCursor().Visible());
    Tap(Key::Q);
    EXPECT_FALSE(engine.GetCursor().Visible());
    EXPECT_EQ(engine.GetCursor().Lock(), CursorLock::Locked);
    EXPECT_TRUE(GameLog().empty());
}

TEST_F(ShopTest, APositionOutsideTheListIsRefusedWithOneError) {
    StartWith(1000, {{0, 1}, {10}});
    // With two skins the valid positions are 0 and 1, so 2 is the first one past the end.
    for (int bad : {-1, 2, 99})
        Shop().Buy(bad);
    EXPECT_EQ(CurrencyGold::Amount(), 1000);
    EXPECT_EQ(engine.Prefs().All().size(), 1u);  // only "Money"
    ASSERT_EQ(Errors().size(), 3u);
    EXPECT_EQ(Errors()[0], "BuyShop on 'Shop': there is no skin -1 among its 2; nothing is bought");
}

TEST_F(ShopTest, AStaleDisplayCopyCannotSpendTheWalletBelowZero) {
    StartWith(50, {{0, 1}, {100}}, {.moneyDisplay = false});
    // No display in this scene: the copy is what an earlier scene's display left.
    TextMoney::Money = 500;
    Shop().Buy(1);
    EXPECT_EQ(CurrencyGold::Amount(), 50);
    EXPECT_EQ(engine.Prefs().GetInt("Money"), 50);
    EXPECT_FALSE(engine.Prefs().HasKey("1"));
    EXPECT_TRUE(BuyButton(1)->ActiveSelf());
    EXPECT_EQ(TextMoney::Money, 500);
    EXPECT_TRUE(GameLog().empty());
}

TEST_F(ShopTest, ABuyButtonThatIsNotInteractableOrHiddenIgnoresClicks) {
    StartWith(100, {{0, 1}, {10}, {10}});
    auto* locked = BuyButton(1)->GetComponent<Button>();
    locked->interactable = false;
    // Click reports whether it was accepted, and the refused ones must leave no key behind.
    EXPECT_FALSE(locked->Click());
    BuyButton(2)->SetActive(false);
    EXPECT_FALSE(BuyButton(2)->GetComponent<Button>()->Click());
    EXPECT_EQ(CurrencyGold::Amount(), 100);
    EXPECT_FALSE(engine.Prefs().HasKey("1"));
    EXPECT_FALSE(engine.Prefs().HasKey("2"));

    locked->interactable = true;
    EXPECT_TRUE(locked->Click());
    EXPECT_EQ(CurrencyGold::Amount(), 90);
    // A bought skin's button is hidden, so a second click buys nothing.
    EXPECT_FALSE(locked->Click());
    EXPECT_EQ(CurrencyGold::Amount(), 90);
}

TEST_F(ShopTest, EntriesWithoutButtonsLabelsOrSkinsAreSkippedQuietly) {
    // The builder runs when the scene is loaded, so the parts are already missing when the shop
    // starts.
    AddScene("Shop", [this](Engine& e) {
        BuildShop(e, {{0, 1}, {10}, {20}, {30}}, {});
        // Entry 1 has no "BuyButton", entry 2's price label is missing, entry 3 no skin.
        e.Destroy(e.FindByPath("Shop/Panel/Entry1/BuyButton"));
        e.Destroy(e.FindByPath("Shop/Panel/Entry2/BuyButton/Price"));
        e.FindByPath("Shop/Panel/Entry3")->GetComponent<ItemInStore>()->ItemInfo = nullptr;
    });
    engine.Prefs().SetInt("Money", 100);
    Load("Shop");
    EXPECT_TRUE(BuyButton(2)->ActiveSelf());
    Shop().Buy(1);  // paid for, marked bought: only the button to hide is missing
    Shop().Buy(3);  // no skin, no price: nothing
    EXPECT_EQ(CurrencyGold::Amount(), 90);
    EXPECT_EQ(engine.Prefs().GetInt("1"), 1);
    EXPECT_TRUE(GameLog().empty());
    // Entry 2 lost only its price label; the click still charges 20, taking 90 to 70.
    EXPECT_TRUE(BuyButton(2)->GetComponent<Button>()->Click());
    EXPECT_EQ(CurrencyGold::Amount(), 70);
}
