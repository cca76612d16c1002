/*
 * Tests choosing a skin in the shop: one call to SelectItem has to move labels, pictures, looks,
 * the worn avatar and the stored "select" key together. The other cases cover stored or requested
 * indices outside the list, absent widgets or player, and a shop with no skins.
 */
#include "economy/select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/shop_fixture.h"

using namespace platform;
using testing_support::ShopTest;

TEST_F(ShopTest, SelectingSwapsLabelsPicturesLooksAndAvatarAndStoresTheChoice) {
    StartWith(0, {{0, 1}, {0, 1}, {0, 1}});
    // Two choices in a row make the second undo the first: skin 2 must lose its label, picture and
    // look when skin 1 takes over.
    Selection().SelectItem(2);
    Selection().SelectItem(1);
    EXPECT_EQ(SelectLabels(), (std::vector<std::string>{"SELECT", "SELECTED", "SELECT"}));
    EXPECT_EQ(std::vector<std::string>({SelectSprite(0), SelectSprite(1), SelectSprite(2)}),
              (std::vector<std::string>{"NotSelected", "Selected", "NotSelected"}));
    EXPECT_EQ(LooksShown(), (std::vector<bool>{false, true, false}));
    std::vector<int> flags;
    for (const auto& item : Selection().items)
        flags.push_back(item.IsSelected);
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(Worn(), "Avatar1");
    EXPECT_EQ(engine.Prefs().GetInt("select"), 1);
}

TEST_F(ShopTest, AStoredSelectionOutsideTheListShowsSkinZeroAndKeepsTheKey) {
    // With two skins the valid indices are 0 and 1, so 7 falls back to skin 0. The key stays 7,
    // which shows that the fallback is for display and is not written back.
    engine.Prefs().SetInt("select", 7);
    StartWith(0, {{0, 1}, {0, 1}});
    EXPECT_EQ(Worn(), "Avatar0");
    EXPECT_EQ(SelectLabel(0), "SELECTED");
    EXPECT_EQ(engine.Prefs().GetInt("select"), 7);
    EXPECT_EQ(Texts(LogLevel::Warning),
              std::vector<std::string>{"Select on 'Shop': the stored selection 7 is not one of "
                                       "its 2 skins; skin 0 is shown"});
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ShopTest, SelectingOutsideTheListChangesNothing) {
    StartWith(0, {{0, 1}, {0, 1}});
    Selection().SelectItem(1);
    // Index 2 is one past the end of two skins and -1 lies below the start, so both bounds are
    // tested; each attempt logs its own error.
    Selection().SelectItem(2);
    Selection().SelectItem(-1);
    EXPECT_EQ(SelectLabels(), (std::vector<std::string>{"SELECT", "SELECTED"}));
    EXPECT_EQ(Worn(), "Avatar1");
    EXPECT_EQ(engine.Prefs().GetInt("select"), 1);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Select on 'Shop': there is no skin 2 among its 2; the selection stays",
                            "Select on 'Shop': there is no skin -1 among its 2; the selection "
                            "stays"}));
}

TEST_F(ShopTest, WithoutAPlayerOrWidgetsTheSelectionStillStoresAndLabelsQuietly) {
    AddScene("Shop", [this](Engine& e) {
        BuildShop(e, {{0, 1}, {0, 1}}, {.player = false});
        Select* selection = e.FindByPath("Shop")->GetComponent<Select>();
        // The gaps are made in the builder and on skin 1, the one selected below, so both the load
        // and the selection meet them.
        selection->items[1].buttonSelect = nullptr;
        selection->items[1].objectItem = nullptr;
    });
    Load("Shop");
    Selection().SelectItem(1);
    EXPECT_EQ(SelectLabels(), (std::vector<std::string>{"SELECT", "SELECTED"}));
    EXPECT_EQ(engine.Prefs().GetInt("select"), 1);
    EXPECT_TRUE(GameLog().empty());
}

TEST_F(ShopTest, AnEmptySelectionStartsQuietly) {
    AddScene("Shop", [this](Engine& e) { BuildShop(e, {}, {}); });
    // An empty list makes each stored index out of range, yet no warning is expected here, unlike
    // with a list that has skins.
    engine.Prefs().SetInt("select", 3);
    Load("Shop");
    EXPECT_TRUE(GameLog().empty());
    EXPECT_EQ(Worn(), "<none>");
}
