#include "economy/daily.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "economy/currency_gold.h"
#include "platform/calendar.h"
#include "platform/loading/game_data.h"
#include "platform/loading/load_error.h"
#include "support/economy_fixture.h"
#include "support/temp_folder.h"

using namespace platform;
using testing_support::WalletTest;

namespace {

/// What a player sees of one day: its picture, its claim button and its bar.
struct DayView {
    std::string picture;  // "get", "wait" or "<none>"
    bool buttonShown = false;
    bool interactable = false;
    float bar = 0;
    bool operator==(const DayView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DayView& d) {
    return out << "{" << d.picture << (d.buttonShown ? " shown" : " hidden")
               << (d.interactable ? " interactable" : "") << " bar " << d.bar << "}";
}

const DayView kWaiting{"wait", true, false, 0};
const DayView kClaimable{"get", true, true, 0};
const DayView kClaimed{"get", false, false, 1};

}  // namespace

/// The reward panel "Daily" with its seven days ("Daily/Day<n>": a claim button wired to the
/// day's claim, a picture and a bar), day n paying 10 * n coins, on a calendar set by the test.
class DailyTest : public WalletTest {
  protected:
    Calendar& calendar = *engine.Extension<Calendar>();
    /// The scene's values of the seven states and of LastDate.
    std::array<int, 7> sceneStates{};
    int sceneLastDate = 0;

    void SetUp() override {
        WalletTest::SetUp();
        AddScene("Menu", [this](Engine& e) { Build(e); });
    }
    void Build(Engine& e) {
        SceneObject* panel = e.CreateObject("Daily");
        auto* daily = panel->AddComponent<Daily>();
        daily->spriteGet = NamedSprite("get");
        daily->spriteWait = NamedSprite("wait");
        daily->LastDate = sceneLastDate;
        using Claim = void (Daily::*)();
        const std::array<Claim, 7> claims{
            &Daily::GetReward1, &Daily::GetReward2, &Daily::GetReward3, &Daily::GetReward4,
            &Daily::GetReward5, &Daily::GetReward6, &Daily::GetReward7};
        std::array<Daily::DayFields, 7> days = daily->Days();
        for (std::size_t i = 0; i < 7; ++i) {
            SceneObject* day = e.CreateObject("Day" + std::to_string(i + 1), panel);
            auto* button = day->AddComponent<Button>();
            Claim claim = claims[i];
            button->onClick.AddListener(daily, [daily, claim] { (daily->*claim)(); });
            days[i].claim = button;
            days[i].image = day->AddComponent<Image>();
            days[i].slider = day->AddComponent<Slider>();
            days[i].state = sceneStates[i];
            days[i].reward = 10 * static_cast<int>(i + 1);
        }
    }
    static std::shared_ptr<Sprite> NamedSprite(const std::string& name) {
        auto s = std::make_shared<Sprite>();
        s->SetAssetName(name);
        return s;
    }

    /// A start of the panel on that day, as at a start of the app.
    void StartOn(int year, int month, int day) {
        calendar.SetToday({year, month, day});
        Load("Menu");
    }
    void StartOn(int day) { StartOn(2026, 12, day); }

    SceneObject* DayObject(int n) const {
        return engine.FindByPath("Daily/Day" + std::to_string(n));
    }
    bool Click(int n) const { return DayObject(n)->GetComponent<Button>()->Click(); }
    DayView View(int n) const {
        SceneObject* o = DayObject(n);
        const auto& sprite = o->GetComponent<Image>()->GetSprite();
        // A hidden button's flag is not something a player can see.
        return {sprite ? sprite->AssetName() : "<none>", o->ActiveSelf(),
                o->ActiveSelf() && o->GetComponent<Button>()->interactable,
                o->GetComponent<Slider>()->Value()};
    }
    std::vector<DayView> Views() const {
        std::vector<DayView> out;
        for (int n = 1; n <= 7; ++n)
            out.push_back(View(n));
        return out;
    }
    /// Days 1..7 as `claimed` claimed days, then `claimable` offered, then waiting ones.
    static std::vector<DayView> Expect(int claimed, bool claimable) {
        std::vector<DayView> out;
        for (int n = 1; n <= 7; ++n)
            out.push_back(n <= claimed                    ? kClaimed
                          : n == claimed + 1 && claimable ? kClaimable
                                                          : kWaiting);
        return out;
    }
    Daily& Panel() const { return *engine.FindByName("Daily")->GetComponent<Daily>(); }
};

TEST_F(DailyTest, AFirstStartOffersDayOneAndLeavesTheOthersWaiting) {
    StartOn(15);
    EXPECT_EQ(Views(), Expect(0, true));
    EXPECT_EQ(Panel().Day_1, 1);
    // The offer lives in memory only.
    EXPECT_TRUE(engine.Prefs().All().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DailyTest, ClaimingDayOnePaysStoresAndHidesItsButtonAndTheSameDayOffersNothingMore) {
    StartOn(15);
    ASSERT_TRUE(Click(1));
    EXPECT_EQ(CurrencyGold::Amount(), 10);
    EXPECT_EQ(engine.Prefs().GetInt("Money"), 10);
    EXPECT_EQ(engine.Prefs().GetInt("Day_1"), 2);
    EXPECT_EQ(engine.Prefs().GetInt("LastDate"), 15);
    EXPECT_EQ(Views(), Expect(1, false));

    StartOn(15);
    EXPECT_EQ(Views(), Expect(1, false));
    EXPECT_FALSE(Click(2));
    EXPECT_EQ(CurrencyGold::Amount(), 10);
}

TEST_F(DailyTest, TheNextDayIsOfferedOnAnyOtherDayOfTheMonthUntilClaimed) {
    StartOn(15);
    Click(1);
    StartOn(16);
    EXPECT_EQ(Views(), Expect(1, true));
    StartOn(20);  // day 2 was left unclaimed: it is offered again
    EXPECT_EQ(Views(), Expect(1, true));
    EXPECT_FALSE(engine.Prefs().HasKey("Day_2"));
    Click(2);
    EXPECT_EQ(CurrencyGold::Amount(), 30);
    EXPECT_EQ(engine.Prefs().GetInt("LastDate"), 20);
}

TEST_F(DailyTest, OnlyTheDayOfTheMonthIsCompared) {
    StartOn(2026, 12, 15);
    Click(1);
    StartOn(2027, 1, 15);  // a month later, the same day of the month: nothing
    EXPECT_EQ(Views(), Expect(1, false));
    StartOn(2030, 6, 16);
    EXPECT_EQ(Views(), Expect(1, true));
}

TEST_F(DailyTest, AfterTheSeventhClaimNothingIsEverOfferedAgain) {
    for (int n = 1; n <= 7; ++n) {
        StartOn(n);
        ASSERT_TRUE(Click(n)) << "day " << n;
    }
    EXPECT_EQ(CurrencyGold::Amount(), 280);
    for (int day : {8, 1, 31}) {
        StartOn(day);
        EXPECT_EQ(Views(), Expect(7, false)) << "on the " << day;
    }
    EXPECT_EQ(CurrencyGold::Amount(), 280);
}

TEST_F(DailyTest, ASceneStateOfOneIsClaimableAtEveryStartWhateverTheDate) {
    sceneStates[2] = 1;
    sceneLastDate = 15;
    StartOn(15);  // the date test offers nothing, the scene offers day 3
    EXPECT_EQ(View(3), kClaimable);
    EXPECT_EQ(View(1), kWaiting);
    StartOn(16);  // day 1 is offered by the date, day 3 still by the scene
    EXPECT_EQ(View(1), kClaimable);
    EXPECT_EQ(View(3), kClaimable);
    Click(3);
    StartOn(16);
    EXPECT_EQ(View(3), kClaimed);
}

TEST_F(DailyTest, ClaimButtonsOfWaitingAndClaimedDaysIgnoreClicks) {
    StartOn(15);
    for (int n : {2, 7})
        EXPECT_FALSE(Click(n));
    Click(1);
    EXPECT_FALSE(Click(1));  // hidden now
    EXPECT_EQ(CurrencyGold::Amount(), 10);
    EXPECT_FALSE(engine.Prefs().HasKey("Day_2"));
}

TEST_F(DailyTest, ARefreshNeverShowsAHiddenButtonAgain) {
    StartOn(15);
    // The scene hid day 1's button; the panel's refresh only sets the interactable flag.
    DayObject(1)->SetActive(false);
    Panel().Reward();
    EXPECT_FALSE(DayObject(1)->ActiveSelf());
    EXPECT_TRUE(DayObject(1)->GetComponent<Button>()->interactable);
}

TEST_F(DailyTest, StatesOutsideTheThreeLeaveTheirDaysWidgetsAlone) {
    sceneStates[1] = 5;
    StartOn(15);
    EXPECT_EQ(View(2), (DayView{"<none>", true, true, 0}));
    EXPECT_EQ(View(1), kClaimable);  // day 2 is not waiting, so day 1 is still the one offered
}

TEST_F(DailyTest, AClaimPaysAlsoWithoutAMoneyDisplay) {
    StartOn(15);
    ASSERT_EQ(CurrencyGold::MoneyAmountUpdate.ListenerCount(), 0u);
    Panel().GetReward4();  // an entry point: it does not look at the state
    EXPECT_EQ(CurrencyGold::Amount(), 40);
    EXPECT_EQ(View(4), kClaimed);
    EXPECT_EQ(engine.Prefs().GetInt("Day_4"), 2);
}

TEST_F(DailyTest, MissingWidgetsAreSkippedQuietly) {
    AddScene("Bare", [this](Engine& e) {
        Build(e);
        Daily* daily = e.FindByPath("Daily")->GetComponent<Daily>();
        daily->image2 = nullptr;
        daily->сlaim3 = nullptr;
        daily->slider1 = nullptr;
        daily->spriteGet = nullptr;
    });
    Load("Bare");
    EXPECT_EQ(View(1), (DayView{"<none>", true, true, 0}));
    Panel().GetReward1();
    EXPECT_EQ(CurrencyGold::Amount(), 10);
    EXPECT_FALSE(DayObject(1)->ActiveSelf());
    EXPECT_TRUE(engine.GetLog().Entries().empty());
}

// The claim buttons' keys begin with the Cyrillic "с" (U+0441); the Latin spelling is a
// different, unknown field.
TEST(DailyScene, ClaimKeysAreReadWithTheirCyrillicFirstLetterOnly) {
    auto scene = [](const std::string& key) {
        return R"({"objects": [{"name": "Daily", "components": [
            {"type": "Daily", ")" +
               key + R"(": "claimButton"},
            {"type": "Button", "id": "claimButton"}]}]})";
    };
    testing_support::TempFolder good, bad;
    good.WriteAll({{"game.json", R"({"name": "T", "scenes": ["Main"]})"},
                   {"scenes/Main.json", scene("сlaim1")}});
    bad.WriteAll({{"game.json", R"({"name": "T", "scenes": ["Main"]})"},
                  {"scenes/Main.json", scene("claim1")}});

    Engine engine;
    auto data = GameData::Load(good.Path());
    data->Check(engine);
    data->AddScenesTo(engine);
    engine.AddExtension(std::make_unique<Calendar>());
    engine.RequestLoad(0);
    engine.Step();
    SceneObject* panel = engine.FindByPath("Daily");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponent<Daily>()->сlaim1.Get(), panel->GetComponent<Button>());

    try {
        Engine checker;
        GameData::Load(bad.Path())->Check(checker);
        ADD_FAILURE() << "a Latin \"claim1\" was accepted";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("claim1"), std::string::npos) << e.what();
    }
}
