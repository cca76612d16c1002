/*
 * Loads levels repeatedly and checks which coins are shown, which keeper is left and what was
 * logged. A keeper and its coins outlive a reload of their own level, so collected coins stay
 * hidden, and the reloaded scene's duplicate keeper goes together with its coins. Loading another
 * scene removes the old keeper, and that scene's own, if it has one, takes over. The order of the
 * log lines is part of what is checked, so the log is cleared before a load whose lines matter.
 */
#include "economy/coin_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency_gold.h"
#include "support/economy_fixture.h"

using namespace platform;
using testing_support::WalletTest;

namespace {
// The name of the removed keeper's object follows directly after the colon.
const std::string kTooMany =
    "There are more than 2 instances of CoinManager which is not supported. Object deleted:";
}

class CoinManagerTest : public WalletTest {
  protected:
    // Build index 0 is a menu, so that a level's index is not the default of the keeper's field.
    void SetUp() override {
        WalletTest::SetUp();
        AddScene("Menu", [](Engine& e) { e.CreateObject("Title"); });
        AddScene("Level1", [this](Engine& e) { BuildLevel(e, "Coins"); });
        AddScene("Level2", [this](Engine& e) { BuildLevel(e, "Level2Coins"); });
    }
    void BuildLevel(Engine& e, const std::string& keeperName) {
        MakeTouchingPlayer(e);
        MakeCoinSound(e);
        MakeCoinKeeper(e, 10, keeperName);
    }

    // EXPECT_EQ records a wrong count without stopping the test, so an empty scene has to come
    // back as null.
    CoinManager* OnlyKeeper() {
        auto all = engine.FindAllComponents<CoinManager>();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all.front();
    }
    // Returns a copy, so the references can still be checked once the keeper itself is gone.
    static std::vector<Ref<Coin>> Coins(const CoinManager& keeper) { return keeper._coins; }
    // A destroyed coin counts as not shown, the same as a hidden one.
    static std::vector<bool> Shown(const std::vector<Ref<Coin>>& coins) {
        std::vector<bool> out;
        for (const auto& c : coins)
            out.push_back(c && c->Object().ActiveSelf());
        return out;
    }
};

TEST_F(CoinManagerTest, CoinsCollectedBeforeARestartStayHiddenUnderTheSurvivingKeeper) {
    Load("Level1");
    EXPECT_EQ(Infos(), std::vector<std::string>{"New scene StartedCoins (SceneObject)"});
    Ref<CoinManager> keeper = OnlyKeeper();
    std::vector<Ref<Coin>> coins = Coins(*keeper);
    // Three of the ten coins at 1 gold each give the amount of 3 checked after the reload.
    for (int i : {0, 4, 9})
        TouchByPlayer(*coins[static_cast<std::size_t>(i)]);
    Ref<AudioSource> oldSound = engine.FindByName("CoinCollectSFX")->GetComponent<AudioSource>();
    // Drops the first start's line, so the comparisons below see the reload alone.
    engine.GetLog().ClearEntries();

    Load("Level1");  // the restart after a death

    ASSERT_TRUE(keeper);
    EXPECT_EQ(OnlyKeeper(), keeper.Get());
    EXPECT_EQ(keeper->Object().Name(), "OGCoins");
    EXPECT_EQ(Shown(coins),
              (std::vector<bool>{false, true, true, true, false, true, true, true, true, false}));
    EXPECT_EQ(Infos(), (std::vector<std::string>{"OGCoins (SceneObject)", "Coins (SceneObject)"}));
    EXPECT_EQ(Errors(), std::vector<std::string>{kTooMany + "Coins"});
    EXPECT_EQ(engine.FindAllComponents<Coin>().size(), 10u);  // the reloaded scene's went too
    EXPECT_EQ(CurrencyGold::Amount(), 3);

    // The shown coins took the reloaded scene's pickup sound.
    EXPECT_FALSE(oldSound);
    TouchByPlayer(*coins[1]);
    EXPECT_EQ(engine.FindByName("CoinCollectSFX")->GetComponent<AudioSource>()->PlayCount(), 1);
    EXPECT_EQ(CurrencyGold::Amount(), 4);

    // The reloaded scene's keeper never got to start.
    engine.RunFrames(3);
    EXPECT_EQ(Infos().size(), 2u);

    engine.GetLog().ClearEntries();
    Load("Level1");
    // Coin 1, taken after the first reload, is now hidden too: each restart builds on the coins
    // collected before it.
    EXPECT_EQ(Shown(coins),
              (std::vector<bool>{false, false, true, true, false, true, true, true, true, false}));
    EXPECT_EQ(Infos(), (std::vector<std::string>{"OGCoins (SceneObject)", "Coins (SceneObject)"}));
    EXPECT_EQ(Errors(), std::vector<std::string>{kTooMany + "Coins"});
}

TEST_F(CoinManagerTest, AnotherSceneRemovesTheKeeperWithItsCoinsAndTheNewKeeperTakesOver) {
    Load("Level1");
    Ref<CoinManager> first = OnlyKeeper();
    std::vector<Ref<Coin>> firstCoins = Coins(*first);
    TouchByPlayer(*firstCoins[2]);
    TouchByPlayer(*firstCoins[3]);
    engine.GetLog().ClearEntries();

    Load("Level2");
    EXPECT_FALSE(first);
    EXPECT_EQ(Shown(firstCoins), std::vector<bool>(10, false));
    // Shown is false for hidden coins too; the empty references prove that these were destroyed.
    for (const auto& c : firstCoins)
        EXPECT_FALSE(c);
    EXPECT_EQ(Infos(), std::vector<std::string>{"New scene StartedLevel2Coins (SceneObject)"});
    EXPECT_TRUE(Errors().empty());

    // From now on the second level's keeper handles its level's reloads.
    Ref<CoinManager> second = OnlyKeeper();
    TouchByPlayer(*Coins(*second)[0]);
    Load("Level2");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Object().Name(), "OGCoins");
    EXPECT_FALSE(Coins(*second)[0]->Object().ActiveSelf());

    // Back in the first level, its old keeper is long gone: every coin is shown again.
    Load("Menu");
    EXPECT_TRUE(engine.FindAllComponents<CoinManager>().empty());
    EXPECT_TRUE(engine.FindAllComponents<Coin>().empty());
    Load("Level1");
    EXPECT_EQ(Shown(Coins(*OnlyKeeper())), std::vector<bool>(10, true));
}

TEST_F(CoinManagerTest, AnEmptyEntryOfTheListIsReportedAndTheOtherCoinsAreKept) {
    AddScene("Broken", [this](Engine& e) {
        MakeCoinSound(e);
        CoinManager* keeper = MakeCoinKeeper(e, 2);
        // The list becomes coin, empty, coin: the gap sits at index 1 and the second coin moves to
        // index 2.
        keeper->_coins.insert(keeper->_coins.begin() + 1, nullptr);
    });
    Load("Broken");
    CoinManager* keeper = OnlyKeeper();
    ASSERT_NE(keeper, nullptr);
    const std::string report =
        "CoinManager on 'Coins': entry 1 of _coins holds no coin; it is skipped";
    // Both restores before the first frame walk the list.
    EXPECT_EQ(Errors(), (std::vector<std::string>{report, report}));

    // Unlike a reload, a new game shows a hidden coin again; entry 1 is still empty and must not
    // stop it.
    keeper->_coins[0]->Object().SetActive(false);
    keeper->StartNewGame();
    EXPECT_TRUE(keeper->_coins[0]->Object().ActiveSelf());
    EXPECT_TRUE(keeper->_coins[2]->Object().ActiveSelf());
}
