/*
 * Drives coin pickups through scenes that are really loaded. LoadLevel registers and loads a scene
 * with a touching player, an optional shared sound and a keeper whose list holds the coins; a test
 * then touches coins and checks the wallet, the "Money" key, the coin's visibility, the sound and
 * the logged errors. CoinTurn reuses the fixture to compare a coin's rotation with a count of
 * physics steps at several frame times.
 */
#include "economy/coin.h"

#include <gtest/gtest.h>

#include <set>

#include "economy/currency_gold.h"
#include "support/economy_fixture.h"

using namespace platform;
using testing_support::WalletTest;

class CoinTest : public WalletTest {
  protected:
    Ref<CoinManager> keeper;
    Ref<AudioSource> sound;

    // The two arguments are copied into the builder, so it does not depend on this call's locals;
    // keeper and sound are members, filled when Load runs the builder.
    void LoadLevel(int coins, bool withSound = true) {
        AddScene("Level", [&, coins, withSound](Engine& e) {
            MakeTouchingPlayer(e);
            if (withSound) sound = MakeCoinSound(e);
            keeper = MakeCoinKeeper(e, coins);
        });
        Load("Level");
    }
    // Valid only once a loaded scene has set keeper, and only for an index below the number of
    // coins asked for.
    Coin& CoinNo(std::size_t i) { return *keeper->_coins[i]; }
};

TEST_F(CoinTest, PlayerPaysOnceHidesTheCoinAndPlaysTheSharedSound) {
    LoadLevel(2);
    Coin& coin = CoinNo(0);

    TouchByPlayer(coin);

    EXPECT_EQ(CurrencyGold::Amount(), 1);
    EXPECT_EQ(engine.Prefs().GetInt("Money"), 1);
    EXPECT_TRUE(coin.Collected());
    EXPECT_FALSE(coin.Object().ActiveSelf());
    EXPECT_EQ(sound->PlayCount(), 1);
    EXPECT_TRUE(sound->IsPlaying());  // on the shared object, so it goes on after the coin hid
    EXPECT_TRUE(CoinNo(1).Object().ActiveSelf());

    // Shown again by hand but not restored: it must not pay a second time.
    coin.Object().SetActive(true);
    TouchByPlayer(coin);
    EXPECT_EQ(CurrencyGold::Amount(), 1);
    EXPECT_EQ(sound->PlayCount(), 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CoinTest, OnlyAColliderTaggedPlayerCollects) {
    LoadLevel(1);
    // "player" differs from the accepted tag only in case, so the comparison has to be
    // case-sensitive.
    for (const char* tag : {"Enemy", "player", "Untagged"}) {
        SceneObject* other = engine.CreateObject(std::string("Other") + tag);
        other->SetTag(tag);
        other->AddComponent<SphereCollider>();
        Touch(CoinNo(0), *other);
    }
    EXPECT_EQ(CurrencyGold::Amount(), 0);
    EXPECT_FALSE(CoinNo(0).Collected());
    EXPECT_TRUE(CoinNo(0).Object().ActiveSelf());
    EXPECT_EQ(sound->PlayCount(), 0);
    // A refused touch must not even write a 0, hence the check that the key is absent.
    EXPECT_FALSE(engine.Prefs().HasKey("Money"));
}

TEST_F(CoinTest, EveryPickupRestartsTheSoundAtAPitchFromNineTenthsToElevenTenths) {
    LoadLevel(30);
    std::set<float> pitches;
    for (std::size_t i = 0; i < 30; ++i) {
        TouchByPlayer(CoinNo(i));
        EXPECT_GE(sound->pitch, 0.9f);
        EXPECT_LE(sound->pitch, 1.1f);
        pitches.insert(sound->pitch);
    }
    EXPECT_EQ(sound->PlayCount(), 30);
    // Two distinct values among 30 pickups are enough: repeated pitches are tolerated, a constant
    // one fails.
    EXPECT_GT(pitches.size(), 1u);
    EXPECT_EQ(CurrencyGold::Amount(), 30);
}

TEST_F(CoinTest, WithoutThePickupSoundTheCoinIsReportedAndStillPays) {
    LoadLevel(1, /*withSound=*/false);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0],
              "Coin on 'Coins/Coin0': no active object named \"CoinCollectSFX\"; pickups will be "
              "silent");

    TouchByPlayer(CoinNo(0));
    EXPECT_EQ(CurrencyGold::Amount(), 1);
    EXPECT_FALSE(CoinNo(0).Object().ActiveSelf());
    EXPECT_EQ(Errors().back(),
              "Coin on 'Coins/Coin0': no pickup sound (\"CoinCollectSFX\"); the coin is collected "
              "silently");
}

TEST_F(CoinTest, ASoundObjectWithoutASourceIsReportedOnlyWhenACoinIsPicked) {
    AddScene("Level", [&](Engine& e) {
        MakeTouchingPlayer(e);
        e.CreateObject("CoinCollectSFX");
        keeper = MakeCoinKeeper(e, 2);
    });
    Load("Level");
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    TouchByPlayer(CoinNo(1));
    EXPECT_EQ(CurrencyGold::Amount(), 1);
    EXPECT_FALSE(CoinNo(1).Object().ActiveSelf());
    EXPECT_EQ(Errors(), std::vector<std::string>{"Coin on 'Coins/Coin1': no pickup sound "
                                                 "(\"CoinCollectSFX\"); the coin is collected "
                                                 "silently"});
}

/// Counts physics steps, to compare the coin's turn with.
class StepCounter : public Component {
  public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};

class CoinTurn : public CoinTest, public ::testing::WithParamInterface<float> {};

TEST_P(CoinTurn, TurnsOneDegreePerPhysicsStepWhateverTheFrameTime) {
    // At 0.02 s a step, the half second run below holds about 25 steps; the limit of 20 leaves
    // room for a few lost at the edges.
    engine.GetTime().SetPhysicsStepTime(0.02f);
    engine.GetTime().SetFrameTime(GetParam());
    Ref<StepCounter> counter;
    AddScene("Level", [&](Engine& e) {
        MakeCoinSound(e);
        keeper = MakeCoinKeeper(e, 1);
        counter = e.CreateObject("Counter")->AddComponent<StepCounter>();
    });
    Load("Level");
    engine.RunFor(0.5);

    ASSERT_GT(counter->steps, 20);
    // About 25 degrees stays far below 360, so the angle cannot wrap and can be compared with the
    // step count directly.
    EXPECT_NEAR(CoinNo(0).Object().GetTransform().LocalEulerAngles().y,
                static_cast<float>(counter->steps), 1e-3f);
}

// Frames of 1/60 s are shorter than a physics step, so some pass without one, while a 0.1 s frame
// has to fit about five.
INSTANTIATE_TEST_SUITE_P(Coin, CoinTurn, ::testing::Values(1.0f / 60.0f, 0.02f, 0.05f, 0.1f));
