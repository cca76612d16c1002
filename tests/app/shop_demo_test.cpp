/*
 * Plays the demo's shop twice over one data folder and checks what was bought, worn and saved. The
 * suite setup makes both runs once, and the tests only read the captured output: trace lines prove
 * when something happened, STATE lines prove what it left behind. The second run depends on the
 * save written by the first, so their order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;
using testing_support::ComponentOf;
using testing_support::Object;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::StateOf;
using testing_support::TempFolder;

// Starts with the log level, so putting a time and a space before it gives the whole output line.
constexpr const char* kNoSaveFile = "WARN Файл сохранения не найден. Возвращаю новый объект.";
const std::string kShopScript = std::string(GAME_DEMO_DIR) + "/scripts/shop.txt";

/// The demo's shop script played on the 15th into a fresh data folder, then a second start on
/// the 16th with the same folder and no input.
class ShopDemo : public ::testing::Test {
  protected:
    // Runs once for the suite, not once per test, so the tests share these results and must not
    // depend on each other's order.
    static void SetUpTestSuite() {
        data_ = std::make_unique<TempFolder>();
        first_ = std::make_unique<RunResult>(
            RunGame({GAME_DEMO_DIR, "--script", kShopScript, "--data-dir", data_->Path().string(),
                     "--date", "2026-12-15", "--trace"}));
        // Without a script nothing ends this run by itself, so --seconds limits it; anything it
        // shows as bought comes from the data folder.
        second_ = std::make_unique<RunResult>(
            RunGame({GAME_DEMO_DIR, "--data-dir", data_->Path().string(), "--date", "2026-12-16",
                     "--seconds", "0.5", "--dump-state"}));
    }
    static void TearDownTestSuite() {
        first_.reset();
        second_.reset();
        data_.reset();
    }

    // Valid only between suite setup and teardown, as the pointers are null outside it.
    static const RunResult& First() { return *first_; }
    static const RunResult& Second() { return *second_; }

    /// The `STATE` lines of a run, in order.
    static std::vector<json> States(const RunResult& r) {
        std::vector<json> out;
        for (const std::string& line : r.Lines())
            if (line.rfind("STATE ", 0) == 0) out.push_back(StateOf(line));
        return out;
    }
    // Compares whole lines, time included. A negative check therefore rules out an event only at
    // that exact time, and must be updated along with the script's times.
    static bool Has(const RunResult& r, const std::string& line) {
        for (const std::string& l : r.Lines())
            if (l == line) return true;
        return false;
    }
    /// What the STATE dump shows for `key` of the component of `type` on `path`.
    static json Shown(const json& state, const std::string& path, const std::string& type,
                      const std::string& key) {
        // A missing component is recorded as a failure, but the test goes on. A missing key gives
        // a null value, which then fails the caller's comparison.
        const json* c = ComponentOf(state, path, type);
        EXPECT_NE(c, nullptr) << "no " << type << " on " << path;
        return c != nullptr && c->contains(key) ? (*c)[key] : json();
    }
    static json Text(const json& state, const std::string& path) {
        return Shown(state, path, "TextLabel", "text");
    }
    static json Sprite(const json& state, const std::string& path) {
        return Shown(state, path, "Image", "sprite");
    }
    static json Bar(const json& state, const std::string& path) {
        return Shown(state, path, "Slider", "value");
    }
    static json Interactable(const json& state, const std::string& path) {
        return Shown(state, path, "Button", "interactable");
    }
    static json Avatar(const json& state) {
        return Shown(state, "SkinPreview", "AnimationController", "avatar");
    }
    // Reads the object's own flag, not whether its parents are active, so a button inside a closed
    // panel can still count as active.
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
    // The one complaint is the ads switch's, which finds no save file in a fresh folder.
    std::vector<std::string> complaints;
    for (const std::string& line : First().Lines())
        if (line.find(" ERROR ") != std::string::npos || line.find(" WARN ") != std::string::npos)
            complaints.push_back(line);
    EXPECT_EQ(complaints, std::vector<std::string>{"0.000 " + std::string(kNoSaveFile)})
        << First().out;

    // Day 2's button is not interactable yet: its click gets nowhere. Day 1 pays 100.
    EXPECT_FALSE(Has(First(), "0.500 TRACE event Canvas/Daily/Day2/Claim Button.onClick"));
    EXPECT_TRUE(Has(First(), "0.600 TRACE prefs set Money 100"));
    // The Ninja (250) is too dear; the Knight costs all 100 and is worn at once.
    EXPECT_TRUE(Has(First(), "1.500 TRACE event Canvas/Shop/Panel/Ninja/BuyButton Button.onClick"));
    // The click on the Ninja does raise its event, but no purchase follows: key 2 would mark that
    // skin as owned, as key 1 does for the Knight.
    EXPECT_FALSE(Has(First(), "1.500 TRACE prefs set 2 1"));
    EXPECT_TRUE(Has(First(), "2.000 TRACE prefs set Money 0"));
    EXPECT_TRUE(Has(First(), "2.000 TRACE prefs set 1 1"));
    EXPECT_TRUE(Has(First(), "2.000 TRACE anim SkinPreview avatar KnightAvatar"));
    // Classic is put on and then the Knight again, so the later checks see a skin that was
    // selected, not merely the last one bought.
    EXPECT_TRUE(Has(First(), "2.500 TRACE anim SkinPreview avatar ClassicAvatar"));
    EXPECT_TRUE(Has(First(), "3.000 TRACE anim SkinPreview avatar KnightAvatar"));
    // Q closes the shop and locks the cursor, then opens it and frees the cursor again.
    EXPECT_TRUE(Has(First(), "4.000 TRACE cursor visible=false lock=locked"));
    EXPECT_TRUE(Has(First(), "4.500 TRACE cursor visible=true lock=none"));
    EXPECT_TRUE(Has(First(), "5.017 TRACE scene load Arena 2"));

    std::vector<json> states = States(First());
    // Must stop the test on a mismatch, since both entries are indexed below.
    ASSERT_EQ(states.size(), 2u);
    const json& menu = states[0];
    // The whole object is compared, so an extra key fails too: the absence of "2" shows that the
    // Ninja was not bought. LastDate holds the day of the month, 15 from 2026-12-15.
    EXPECT_EQ(menu["prefs"], json::parse(R"({"1": 1, "Day_1": 2, "LastDate": 15, "Money": 0,
                                             "select": 1})"));
    EXPECT_TRUE(Active(menu, "Canvas/Shop/Panel"));
    // Classic never had to be bought in this script, yet it has no buy button either; only the
    // Ninja is still for sale.
    EXPECT_FALSE(Active(menu, "Canvas/Shop/Panel/Classic/BuyButton"));
    EXPECT_FALSE(Active(menu, "Canvas/Shop/Panel/Knight/BuyButton"));
    EXPECT_TRUE(Active(menu, "Canvas/Shop/Panel/Ninja/BuyButton"));
    EXPECT_FALSE(Active(menu, "Canvas/Daily/Day1/Claim"));
    // Day 2's button is shown but can't be pressed, which is why its active flag and its
    // interactable flag are checked separately.
    EXPECT_TRUE(Active(menu, "Canvas/Daily/Day2/Claim"));
    EXPECT_FALSE(Active(menu, "SkinPreview/ClassicLook"));
    EXPECT_TRUE(Active(menu, "SkinPreview/KnightLook"));
    EXPECT_FALSE(Active(menu, "SkinPreview/NinjaLook"));
    EXPECT_EQ(Avatar(menu), "KnightAvatar");
    EXPECT_EQ(Text(menu, "Canvas/Money"), ":0");
    EXPECT_EQ(Text(menu, "Canvas/Shop/Panel/Classic/SelectButton/Label"), "SELECT");
    EXPECT_EQ(Text(menu, "Canvas/Shop/Panel/Knight/SelectButton/Label"), "SELECTED");
    EXPECT_EQ(Text(menu, "Canvas/Shop/Panel/Ninja/SelectButton/Label"), "SELECT");
    EXPECT_EQ(Sprite(menu, "Canvas/Shop/Panel/Classic/SelectButton"), "SkinNotSelected");
    EXPECT_EQ(Sprite(menu, "Canvas/Shop/Panel/Knight/SelectButton"), "SkinSelected");
    // Day 1 claimed, day 2 waiting for another day of the month.
    EXPECT_EQ(Sprite(menu, "Canvas/Daily/Day1"), "RewardGet");
    EXPECT_EQ(Bar(menu, "Canvas/Daily/Day1"), 1.0);
    EXPECT_EQ(Sprite(menu, "Canvas/Daily/Day2"), "RewardWait");
    EXPECT_EQ(Interactable(menu, "Canvas/Daily/Day2/Claim"), false);

    const json& arena = states[1];
    EXPECT_EQ(arena["scene"], json::parse(R"({"name": "Arena", "buildIndex": 2})"));
    // The selection crosses the scene change through the prefs.
    EXPECT_EQ(arena["prefs"]["select"], 1);
    // The arena's player wears the skin that was played.
    EXPECT_EQ(Shown(arena, "Player", "AnimationController", "avatar"), "KnightAvatar");
}

TEST_F(ShopDemo, TheNextDayOffersDayTwoAndTheBoughtSkinHasNoBuyButton) {
    ASSERT_EQ(Second().status, 0) << Second().err;
    ASSERT_FALSE(Second().Lines().empty());
    json state = StateOf(Second().Lines().back());
    // The same values as at the end of the first run: starting on a new day changes no pref, only
    // a claim would.
    EXPECT_EQ(state["prefs"], json::parse(R"({"1": 1, "Day_1": 2, "LastDate": 15, "Money": 0,
                                              "select": 1})"));
    EXPECT_FALSE(Active(state, "Canvas/Shop/Panel"));
    EXPECT_FALSE(Active(state, "Canvas/Shop/Panel/Knight/BuyButton"));
    // True although the panel around it is closed, because only the button's own flag is read.
    EXPECT_TRUE(Active(state, "Canvas/Shop/Panel/Ninja/BuyButton"));
    EXPECT_FALSE(Active(state, "Canvas/Daily/Day1/Claim"));
    EXPECT_TRUE(Active(state, "SkinPreview/KnightLook"));
    EXPECT_EQ(Avatar(state), "KnightAvatar");
    EXPECT_EQ(Text(state, "Canvas/Shop/Panel/Knight/SelectButton/Label"), "SELECTED");
    EXPECT_EQ(Sprite(state, "Canvas/Shop/Panel/Knight/SelectButton"), "SkinSelected");
    EXPECT_EQ(Text(state, "Canvas/Money"), ":0");

    EXPECT_EQ(Sprite(state, "Canvas/Daily/Day1"), "RewardGet");
    EXPECT_EQ(Bar(state, "Canvas/Daily/Day1"), 1.0);
    // A claimed day and a claimable one share the RewardGet sprite; the bar tells them apart, 1
    // for day 1 and 0 for day 2.
    EXPECT_EQ(Sprite(state, "Canvas/Daily/Day2"), "RewardGet");
    EXPECT_EQ(Interactable(state, "Canvas/Daily/Day2/Claim"), true);
    EXPECT_EQ(Bar(state, "Canvas/Daily/Day2"), 0.0);
    // Only one further day opens: day 3 still waits, as day 2 did on the 15th.
    EXPECT_EQ(Sprite(state, "Canvas/Daily/Day3"), "RewardWait");
    EXPECT_EQ(Interactable(state, "Canvas/Daily/Day3/Claim"), false);
}

}  // namespace
