#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/currency_gold.h"
#include "platform/animation/animation_controller.h"
#include "platform/calendar.h"
#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;
using testing_support::Object;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::StateOf;
using testing_support::TempFolder;

const std::string kShopScript = std::string(GAME_DEMO_DIR) + "/scripts/shop.txt";

/// The demo's shop script played on the 15th into a fresh data folder, then a second start on
/// the 16th with the same folder and no input.
class ShopDemo : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        data_ = std::make_unique<TempFolder>();
        first_ = std::make_unique<RunResult>(
            RunGame({GAME_DEMO_DIR, "--script", kShopScript, "--data-dir", data_->Path().string(),
                     "--date", "2026-12-15", "--trace"}));
        second_ = std::make_unique<RunResult>(
            RunGame({GAME_DEMO_DIR, "--data-dir", data_->Path().string(), "--date", "2026-12-16",
                     "--seconds", "0.5", "--dump-state"}));
    }
    static void TearDownTestSuite() {
        first_.reset();
        second_.reset();
        data_.reset();
    }

    static const RunResult& First() { return *first_; }
    static const RunResult& Second() { return *second_; }
    static const TempFolder& Data() { return *data_; }

    /// The `STATE` lines of a run, in order.
    static std::vector<json> States(const RunResult& r) {
        std::vector<json> out;
        for (const std::string& line : r.Lines())
            if (line.rfind("STATE ", 0) == 0) out.push_back(StateOf(line));
        return out;
    }
    static bool Has(const RunResult& r, const std::string& line) {
        for (const std::string& l : r.Lines())
            if (l == line) return true;
        return false;
    }
    static bool Active(const json& state, const std::string& path) {
        const json* o = Object(state, path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        return o != nullptr && (*o)["active"].get<bool>();
    }

  private:
    static inline std::unique_ptr<TempFolder> data_;
    static inline std::unique_ptr<RunResult> first_, second_;
};

TEST_F(ShopDemo, ClaimsADayBuysAndWearsASkinAndPlaysItInTheArena) {
    ASSERT_EQ(First().status, 0) << First().err;
    EXPECT_TRUE(First().err.empty()) << First().err;
    for (const std::string& line : First().Lines())
        EXPECT_TRUE(line.find(" ERROR ") == std::string::npos &&
                    line.find(" WARN ") == std::string::npos)
            << line;

    // Day 2's button is not interactable yet: its click gets nowhere. Day 1 pays 100.
    EXPECT_FALSE(Has(First(), "0.500 TRACE event Canvas/Daily/Day2/Claim Button.onClick"));
    EXPECT_TRUE(Has(First(), "0.600 TRACE prefs set Money 100"));
    // The Ninja (250) is too dear; the Knight costs all 100 and is worn at once.
    EXPECT_TRUE(Has(First(), "1.500 TRACE event Canvas/Shop/Panel/Ninja/BuyButton Button.onClick"));
    EXPECT_FALSE(Has(First(), "1.500 TRACE prefs set 2 1"));
    EXPECT_TRUE(Has(First(), "2.000 TRACE prefs set Money 0"));
    EXPECT_TRUE(Has(First(), "2.000 TRACE prefs set 1 1"));
    EXPECT_TRUE(Has(First(), "2.000 TRACE anim SkinPreview avatar KnightAvatar"));
    EXPECT_TRUE(Has(First(), "2.500 TRACE anim SkinPreview avatar ClassicAvatar"));
    EXPECT_TRUE(Has(First(), "3.000 TRACE anim SkinPreview avatar KnightAvatar"));
    // Q closes the shop and locks the cursor, then opens it and frees the cursor again.
    EXPECT_TRUE(Has(First(), "4.000 TRACE cursor visible=false lock=locked"));
    EXPECT_TRUE(Has(First(), "4.500 TRACE cursor visible=true lock=none"));
    EXPECT_TRUE(Has(First(), "5.017 TRACE scene load Arena 2"));

    std::vector<json> states = States(First());
    ASSERT_EQ(states.size(), 2u);
    const json& menu = states[0];
    EXPECT_EQ(menu["prefs"], json::parse(R"({"1": 1, "Day_1": 2, "LastDate": 15, "Money": 0,
                                             "select": 1})"));
    EXPECT_TRUE(Active(menu, "Canvas/Shop/Panel"));
    EXPECT_FALSE(Active(menu, "Canvas/Shop/Panel/Classic/BuyButton"));
    EXPECT_FALSE(Active(menu, "Canvas/Shop/Panel/Knight/BuyButton"));
    EXPECT_TRUE(Active(menu, "Canvas/Shop/Panel/Ninja/BuyButton"));
    EXPECT_FALSE(Active(menu, "Canvas/Daily/Day1/Claim"));
    EXPECT_TRUE(Active(menu, "Canvas/Daily/Day2/Claim"));
    EXPECT_FALSE(Active(menu, "SkinPreview/ClassicLook"));
    EXPECT_TRUE(Active(menu, "SkinPreview/KnightLook"));
    EXPECT_FALSE(Active(menu, "SkinPreview/NinjaLook"));

    const json& arena = states[1];
    EXPECT_EQ(arena["scene"], json::parse(R"({"name": "Arena", "buildIndex": 2})"));
    EXPECT_EQ(arena["prefs"]["select"], 1);
}

TEST_F(ShopDemo, TheNextDayOffersDayTwoAndTheBoughtSkinHasNoBuyButton) {
    ASSERT_EQ(Second().status, 0) << Second().err;
    ASSERT_FALSE(Second().Lines().empty());
    json state = StateOf(Second().Lines().back());
    EXPECT_EQ(state["prefs"], json::parse(R"({"1": 1, "Day_1": 2, "LastDate": 15, "Money": 0,
                                              "select": 1})"));
    EXPECT_FALSE(Active(state, "Canvas/Shop/Panel"));
    EXPECT_FALSE(Active(state, "Canvas/Shop/Panel/Knight/BuyButton"));
    EXPECT_TRUE(Active(state, "Canvas/Shop/Panel/Ninja/BuyButton"));
    EXPECT_FALSE(Active(state, "Canvas/Daily/Day1/Claim"));
    EXPECT_TRUE(Active(state, "SkinPreview/KnightLook"));
}

/// What the menu shows at a start on `date` with the data that the runs left: labels,
/// pictures, bars and buttons.
class MenuAtStart {
  public:
    MenuAtStart(const TempFolder& dataDir, platform::Date date) {
        CurrencyGold::ResetForTesting();
        data_ = platform::GameData::Load(GAME_DEMO_DIR);
        data_->AddScenesTo(engine_);
        engine_.AddExtension(std::make_unique<platform::Calendar>(date));
        engine_.Prefs().Open(dataDir.Path());
        engine_.RequestLoad(0);
        engine_.Step();
    }
    ~MenuAtStart() { CurrencyGold::ResetForTesting(); }

    std::vector<std::string> Errors() const {
        return engine_.GetLog().Texts(platform::LogLevel::Error);
    }
    template <class T>
    T& On(const std::string& path) const {
        platform::SceneObject* o = engine_.FindByPath(path);
        T* c = o != nullptr ? o->GetComponent<T>() : nullptr;
        if (c == nullptr) throw std::runtime_error("nothing of that type on " + path);
        return *c;
    }
    std::string Text(const std::string& path) const { return On<platform::TextLabel>(path).Text(); }
    std::string Picture(const std::string& path) const {
        const auto& sprite = On<platform::Image>(path).GetSprite();
        return sprite ? sprite->AssetName() : "<none>";
    }

  private:
    std::shared_ptr<platform::GameData> data_;
    platform::Engine engine_;
};

TEST_F(ShopDemo, TheNextDaysMenuShowsTheClaimedDayTheOfferAndTheWornSkin) {
    ASSERT_EQ(Second().status, 0) << Second().err;
    MenuAtStart menu(Data(), {2026, 12, 16});
    EXPECT_TRUE(menu.Errors().empty());
    EXPECT_EQ(menu.Text("Canvas/Money"), ":0");

    EXPECT_EQ(menu.Picture("Canvas/Daily/Day1"), "RewardGet");
    EXPECT_EQ(menu.On<platform::Slider>("Canvas/Daily/Day1").Value(), 1.0f);
    EXPECT_EQ(menu.Picture("Canvas/Daily/Day2"), "RewardGet");
    EXPECT_TRUE(menu.On<platform::Button>("Canvas/Daily/Day2/Claim").interactable);
    EXPECT_EQ(menu.On<platform::Slider>("Canvas/Daily/Day2").Value(), 0.0f);
    EXPECT_EQ(menu.Picture("Canvas/Daily/Day3"), "RewardWait");
    EXPECT_FALSE(menu.On<platform::Button>("Canvas/Daily/Day3/Claim").interactable);

    EXPECT_EQ(menu.Text("Canvas/Shop/Panel/Knight/SelectButton/Label"), "SELECTED");
    EXPECT_EQ(menu.Picture("Canvas/Shop/Panel/Knight/SelectButton"), "SkinSelected");
    EXPECT_EQ(menu.Picture("Canvas/Shop/Panel/Classic/SelectButton"), "SkinNotSelected");
    EXPECT_EQ(menu.Text("Canvas/Shop/Panel/Ninja/BuyButton/Price"), "250");
    const auto& avatar = menu.On<platform::AnimationController>("SkinPreview").avatar;
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->AssetName(), "KnightAvatar");
}

}  // namespace
