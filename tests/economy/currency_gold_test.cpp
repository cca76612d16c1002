#include "economy/currency_gold.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>

#include "platform/engine.h"
#include "support/economy_fixture.h"

using testing_support::WalletTest;

class CurrencyGoldTest : public WalletTest {
  protected:
    int raised = 0;
    void SetUp() override {
        WalletTest::SetUp();
        CurrencyGold::MoneyAmountUpdate.Connect(nullptr, [this] { ++raised; });
    }
};

TEST_F(CurrencyGoldTest, ReadsTheStoredAmountOnceAndThenKeepsItsOwn) {
    engine.Prefs().SetInt("Money", 7);
    EXPECT_EQ(CurrencyGold::Amount(), 7);

    engine.Prefs().SetInt("Money", 100);  // nobody else should write the key; the wallet ignores it
    EXPECT_EQ(CurrencyGold::Amount(), 7);
    CurrencyGold::AddMoney(2);
    EXPECT_EQ(CurrencyGold::Amount(), 9);
    EXPECT_EQ(engine.Prefs().GetInt("Money"), 9);

    engine.Prefs().SetInt("Money", 100);
    CurrencyGold::LoadMoney();  // a direct call reads again
    EXPECT_EQ(CurrencyGold::Amount(), 100);
}

// A direct read of an absent key keeps what the wallet holds rather than dropping it to 0.
TEST_F(CurrencyGoldTest, LoadingAnAbsentKeyKeepsTheAmountInMemory) {
    CurrencyGold::AddMoney(7);
    engine.Prefs().DeleteKey("Money");
    CurrencyGold::LoadMoney();
    EXPECT_EQ(CurrencyGold::Amount(), 7);
}

// Outside any engine there is no store to read: the wallet must not count that as its one
// read of the run, or its next change would overwrite the stored amount.
TEST_F(CurrencyGoldTest, AReadWithNoEngineLeavesTheStoredAmountForTheFirstRealRead) {
    { platform::Engine gone; }
    ASSERT_EQ(platform::Engine::Current(), nullptr);
    EXPECT_EQ(CurrencyGold::Amount(), 0);

    platform::Engine app;
    app.Prefs().SetInt("Money", 7);
    CurrencyGold::AddMoney(1);
    EXPECT_EQ(CurrencyGold::Amount(), 8);
    EXPECT_EQ(app.Prefs().GetInt("Money"), 8);
}

struct WalletCase {
    const char* name;
    std::optional<int> stored;
    bool add;
    int amount;
    int expectedAmount;
    std::optional<int> expectedKey;
};

void PrintTo(const WalletCase& c, std::ostream* os) {
    *os << c.name;
}

class WalletChange : public CurrencyGoldTest, public ::testing::WithParamInterface<WalletCase> {};

// Each call is the first of the run, so it must build on the stored amount rather than on 0.
TEST_P(WalletChange, BuildsOnTheStoredAmountAndAlwaysRaisesTheEvent) {
    const WalletCase& c = GetParam();
    if (c.stored) engine.Prefs().SetInt("Money", *c.stored);

    if (c.add)
        CurrencyGold::AddMoney(c.amount);
    else
        CurrencyGold::RemoveMoney(c.amount);

    EXPECT_EQ(CurrencyGold::Amount(), c.expectedAmount);
    EXPECT_EQ(engine.Prefs().HasKey("Money"), c.expectedKey.has_value());
    if (c.expectedKey) {
        EXPECT_EQ(engine.Prefs().GetInt("Money"), *c.expectedKey);
    }
    EXPECT_EQ(raised, 1);
}

INSTANTIATE_TEST_SUITE_P(
    CurrencyGold, WalletChange,
    ::testing::Values(WalletCase{"FirstCoinOfAFreshApp", std::nullopt, true, 1, 1, 1},
                      WalletCase{"AddToStored", 5, true, 1, 6, 6},
                      WalletCase{"RemoveFromStored", 5, false, 2, 3, 3},
                      WalletCase{"AddZero", std::nullopt, true, 0, 0, std::nullopt},
                      WalletCase{"AddNegative", std::nullopt, true, -5, 0, std::nullopt},
                      WalletCase{"AddZeroKeepsStored", 5, true, 0, 5, 5},
                      WalletCase{"RemoveZero", std::nullopt, false, 0, 0, std::nullopt},
                      WalletCase{"RemoveNegative", 4, false, -5, 4, 4},
                      WalletCase{"RemoveBelowZero", 2, false, 5, -3, -3},
                      WalletCase{"AddSaturatesAtTheTop", INT_MAX - 1, true, 5, INT_MAX, INT_MAX},
                      WalletCase{"RemoveSaturatesAtTheBottom", INT_MIN + 1, false, 5, INT_MIN,
                                 INT_MIN}),
    [](const ::testing::TestParamInfo<WalletCase>& p) { return p.param.name; });

// The wallet was process-wide: a second engine in one process saw the first one's amount,
// loaded flag and listeners unless a test reset it by hand.
TEST_F(CurrencyGoldTest, EveryEngineStartsItsOwnWallet) {
    engine.Prefs().SetInt("Money", 7);
    CurrencyGold::AddMoney(1);
    EXPECT_EQ(CurrencyGold::Amount(), 8);
    ASSERT_EQ(raised, 1);
    {
        platform::Engine next;
        next.Prefs().SetInt("Money", 2);
        EXPECT_EQ(CurrencyGold::Amount(), 2) << "read from its own store, once";
        CurrencyGold::AddMoney(1);
        EXPECT_EQ(next.Prefs().GetInt("Money"), 3);
        EXPECT_EQ(raised, 1) << "the first engine's listener is not the second's";
        EXPECT_EQ(CurrencyGold::MoneyAmountUpdate.ListenerCount(), 0u);
    }
    EXPECT_EQ(engine.Prefs().GetInt("Money"), 8);
}
