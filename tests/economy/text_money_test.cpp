/*
 * Checks that money displays follow the wallet. Each test builds displays in a scene, loads it so
 * that they show the current amount, then changes the wallet through CurrencyGold or a touched
 * coin and reads the label text again. The listener count of the wallet's event shows whether a
 * display has been disconnected when it is removed or its scene is replaced.
 */
#include "economy/text_money.h"

#include <gtest/gtest.h>

#include "economy/currency_gold.h"
#include "platform/ui/text_label.h"
#include "support/economy_fixture.h"

using namespace platform;
using testing_support::WalletTest;

class TextMoneyTest : public WalletTest {
  protected:
    // The label sits either on the display's own object or on a child, the two places a display
    // must be able to find it. The returned label belongs to the scene, so tests keep it in a Ref.
    static TextLabel* MakeDisplay(Engine& e, const std::string& name, bool labelOnChild) {
        SceneObject* display = e.CreateObject(name);
        display->AddComponent<TextMoney>();
        SceneObject* holder = labelOnChild ? e.CreateObject(name + "Label", display) : display;
        return holder->AddComponent<TextLabel>();
    }
};

TEST_F(TextMoneyTest, EveryDisplayFollowsEachCoinFromAFreshStart) {
    Ref<TextLabel> top, below;
    Ref<CoinManager> keeper;
    AddScene("Level", [&](Engine& e) {
        MakeTouchingPlayer(e);
        MakeCoinSound(e);
        keeper = MakeCoinKeeper(e, 1);
        top = MakeDisplay(e, "MoneyA", /*labelOnChild=*/false);
        below = MakeDisplay(e, "MoneyB", /*labelOnChild=*/true);
    });
    Load("Level");
    EXPECT_EQ(top->Text(), ":0");
    EXPECT_EQ(below->Text(), ":0");

    TouchByPlayer(*keeper->_coins[0]);

    EXPECT_EQ(engine.Prefs().GetInt("Money"), 1);
    EXPECT_EQ(top->Text(), ":1");
    EXPECT_EQ(below->Text(), ":1");
    EXPECT_EQ(TextMoney::Money, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TextMoneyTest, ShowsANegativeAmountWithItsSign) {
    Ref<TextLabel> label;
    AddScene("Shop", [&](Engine& e) { label = MakeDisplay(e, "Money", true); });
    Load("Shop");
    // Nothing is stored, so the wallet goes from 0 to -3; the colon prefix stays in front of the
    // minus sign.
    CurrencyGold::RemoveMoney(3);
    EXPECT_EQ(label->Text(), ":-3");
    EXPECT_EQ(TextMoney::Money, -3);
}

TEST_F(TextMoneyTest, UsesTheFirstActiveLabelDepthFirstAndReportsWhenThereIsNone) {
    Ref<TextLabel> hidden, nested, lonelyHidden;
    AddScene("Shop", [&](Engine& e) {
        SceneObject* display = e.CreateObject("Money");
        display->AddComponent<TextMoney>();
        SceneObject* off = e.CreateObject("Off", display);
        // The inactive label is created first, so a search that ignored the active state would
        // take it instead of the one nested two levels down.
        hidden = off->AddComponent<TextLabel>();
        off->SetActive(false);
        SceneObject* on = e.CreateObject("On", display);
        nested = e.CreateObject("Label", on)->AddComponent<TextLabel>();

        SceneObject* broken = e.CreateObject("BrokenMoney");
        broken->AddComponent<TextMoney>();
        SceneObject* brokenOff = e.CreateObject("Off", broken);
        lonelyHidden = brokenOff->AddComponent<TextLabel>();
        brokenOff->SetActive(false);
    });
    // Stored before the load, so that the first text shown is already 12 rather than 0.
    engine.Prefs().SetInt("Money", 12);
    Load("Shop");

    EXPECT_EQ(nested->Text(), ":12");
    EXPECT_EQ(hidden->Text(), "");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "TextMoney on 'BrokenMoney': no active text label on or below this object; the "
              "money is not shown");

    CurrencyGold::AddMoney(1);
    EXPECT_EQ(nested->Text(), ":13");
    EXPECT_EQ(lonelyHidden->Text(), "");
    // The count stays at one after the amount changes, so a display without a label reports at
    // load and not again on each update.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(TextMoneyTest, ARemovedDisplayIsNeverRefreshedAgain) {
    Ref<TextLabel> label;
    AddScene("Shop", [&](Engine& e) { label = MakeDisplay(e, "Money", false); });
    AddScene("Level", [&](Engine& e) { MakeDisplay(e, "LevelMoney", false); });
    Load("Shop");

    // The display goes, its label stays: the label must keep the last text it was given.
    engine.Destroy(label->Object().GetComponent<TextMoney>());
    CurrencyGold::AddMoney(4);
    // The wallet now holds 4, but with its display gone the label keeps the text from load.
    EXPECT_EQ(label->Text(), ":0");
    EXPECT_EQ(CurrencyGold::MoneyAmountUpdate.ListenerCount(), 0u);

    Load("Level");  // the new scene's display is the only listener
    EXPECT_EQ(CurrencyGold::MoneyAmountUpdate.ListenerCount(), 1u);
    CurrencyGold::AddMoney(1);
    // The wallet outlives the scene change: 4 from before plus 1 gives 5. The lookup on the object
    // itself works because this display was made without a child label.
    EXPECT_EQ(engine.FindByName("LevelMoney")->GetComponent<TextLabel>()->Text(), ":5");
    EXPECT_TRUE(Errors().empty());
}
