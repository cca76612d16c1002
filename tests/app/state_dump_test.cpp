/*
 * Fills an engine's prefs with 200001 entries, dumps them as one STATE line and checks that line
 * both as text and as parsed JSON.
 */
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine.h"
#include "support/temp_folder.h"

// A store with many keys: the dump stays linear in them (a quadratic one took minutes here).
TEST(StateLine, DumpsAStoreOfManyKeysInKeyOrder) {
    testing_support::TempFolder data;
    platform::Engine engine;
    constexpr int kKeys = 200000;
    for (int i = 0; i < kKeys; ++i)
        engine.Prefs().SetInt("key" + std::to_string(i), i);
    engine.Prefs().SetFloat("float", 0.1f);
    std::string line = app::StateLine(engine, data.Path());
    ASSERT_EQ(line.rfind("STATE ", 0), 0u);
    // Keys sort as text, so key10 follows key1 directly. The float must print as 0.1, without the
    // digits that widening it to double would add.
    EXPECT_EQ(line.rfind("STATE {\"prefs\":{\"float\":0.1,\"key0\":0,\"key1\":1,\"key10\":10,", 0),
              0u)
        << line.substr(0, 100);
    // Skips the six characters of "STATE ".
    nlohmann::json state = nlohmann::json::parse(line.substr(6));
    const auto& prefs = state["prefs"];
    ASSERT_EQ(prefs.size(), static_cast<std::size_t>(kKeys + 1));
    EXPECT_EQ(prefs["key12345"], 12345);
}
