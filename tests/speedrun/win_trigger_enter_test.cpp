/*
 * Sends the player and other objects into the finish trigger and checks what it does and in which
 * order. A valid entry first brings back the collected coins, then raises OnPlayerEnter, then
 * frees the cursor; a listener that records the state in the middle makes this order visible.
 * Entries with another tag must leave coins, cursor and event untouched.
 */
#include "speedrun/win_trigger_enter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_fixture.h"

using namespace platform;
using testing_support::EventWatch;
using testing_support::RunTest;

class WinTriggerEnterTest : public RunTest {
  protected:
    void LoadLevel(bool withKeeper = true) {
        AddScene("Level", [this, withKeeper](Engine& e) {
            MakeTouchingPlayer(e);
            MakeCoinSound(e);
            if (withKeeper) MakeCoinKeeper(e, 3);
            MakeFinish(e);
        });
        Load("Level");
        // The cursor starts hidden and locked, so a freed cursor can only be the trigger's doing.
        engine.GetCursor().SetVisible(false);
        engine.GetCursor().SetLock(CursorLock::Locked);
    }
    // One flag per coin in the keeper's order; a coin counts as shown only if it is active and not
    // collected.
    std::vector<bool> CoinsShown() {
        std::vector<bool> out;
        for (auto& c : Keeper()._coins)
            out.push_back(c->Object().ActiveSelf() && !c->Collected());
        return out;
    }
    bool CursorFree() {
        return engine.GetCursor().Visible() && engine.GetCursor().Lock() == CursorLock::None;
    }
};

TEST_F(WinTriggerEnterTest, RestoresTheCoinsBeforeItsListenersAndFreesTheCursorAfterThem) {
    LoadLevel();
    TouchByPlayer(*Keeper()._coins[0]);
    TouchByPlayer(*Keeper()._coins[2]);
    ASSERT_EQ(CoinsShown(), (std::vector<bool>{false, true, false}));

    std::vector<bool> coinsSeen;
    // Starts as true, the opposite of what is expected, so the check also fails if the listener
    // never runs.
    bool cursorFreeSeen = true;
    Finish().OnPlayerEnter.AddListener(nullptr, [&] {
        coinsSeen = CoinsShown();
        cursorFreeSeen = CursorFree();
    });
    TouchByPlayer(Finish());

    EXPECT_EQ(coinsSeen, std::vector<bool>(3, true));
    EXPECT_FALSE(cursorFreeSeen);
    EXPECT_TRUE(CursorFree());
    EXPECT_EQ(CurrencyGold::Amount(), 2);  // restoring takes no money back
    EXPECT_TRUE(Errors().empty());
}

class WinTriggerEnterTag : public WinTriggerEnterTest,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(WinTriggerEnterTag, AnythingButTheExactTagPlayerDoesNothing) {
    LoadLevel();
    // One coin is taken first, since with nothing collected a wrongly triggered restore would go
    // unnoticed.
    TouchByPlayer(*Keeper()._coins[1]);
    EventWatch watch;
    watch.Watch(Finish().OnPlayerEnter, "finish");

    SceneObject* other = engine.CreateObject("Other");
    other->SetTag(GetParam());
    other->AddComponent<SphereCollider>();
    Touch(Finish(), *other);

    EXPECT_TRUE(watch.Fired().empty());
    EXPECT_EQ(CoinsShown(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(CursorFree());
}

// Near misses in case and a trailing space show that the tag is compared exactly.
INSTANTIATE_TEST_SUITE_P(WinTriggerEnter, WinTriggerEnterTag,
                         ::testing::Values("Enemy", "player", "PLAYER", "Player ", "Untagged"));

TEST_F(WinTriggerEnterTest, WithoutACoinKeeperTheFinishGoesOnSilently) {
    LoadLevel(/*withKeeper=*/false);
    engine.GetLog().SetTracing(true);
    EventWatch watch;
    watch.Watch(Finish().OnPlayerEnter, "finish");

    TouchByPlayer(Finish());

    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Texts(LogLevel::Warning).empty());
    // The missing keeper leaves only a trace note, so tracing has to be on before the touch.
    EXPECT_TRUE(engine.GetLog().Contains(LogLevel::Trace,
                                         "note WinTriggerEnter on 'Finish': no live CoinManager"));
    EXPECT_EQ(watch.Count("finish"), 1);
    EXPECT_TRUE(CursorFree());
}

TEST_F(WinTriggerEnterTest, ASecondEntryRepeatsTheFinishButReachesNoRemovedTimer) {
    // The fuller level is built here instead of calling LoadLevel, because this test needs a
    // running timer.
    AddScene("Level", [this](Engine& e) { BuildLevel(e); });
    engine.GetTime().SetFrameTime(0.5f);
    Load("Level");
    ASSERT_NE(Timer(), nullptr);
    EventWatch watch;
    watch.Watch(Finish().OnPlayerEnter, "finish");

    TouchByPlayer(*Keeper()._coins[0]);
    TouchByPlayer(Finish());
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("Timer"), 0.5f);
    EXPECT_EQ(Timer(), nullptr);

    // Had the removed timer still listened, the second entry would write its time again.
    engine.Prefs().DeleteKey("Timer");
    // The first finish restored this coin, so it can be collected again and pays a second time,
    // which gives the 2 expected below.
    TouchByPlayer(*Keeper()._coins[0]);
    engine.Step();
    TouchByPlayer(Finish());

    EXPECT_EQ(watch.Count("finish"), 2);
    EXPECT_FALSE(engine.Prefs().HasKey("Timer"));
    EXPECT_TRUE(Keeper()._coins[0]->Object().ActiveSelf());
    EXPECT_EQ(CurrencyGold::Amount(), 2);
    EXPECT_TRUE(Errors().empty());
}
