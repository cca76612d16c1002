/*
 * Checks the names under which the ad components are known to scene data, and how scene data fills
 * an AdManager. The first half runs one table row per type against the global registry. The second
 * half builds a small scene from JSON text and looks at the resulting component or at the load
 * error. Renaming a field or entry point in a component means changing its row here and the scene
 * files that use it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/loading/load_error.h"
#include "platform/registry.h"

using namespace platform;

namespace {

// Scene files name these types, fields and entry points; a misspelt name would only show
// when a scene fails to load.
struct Registered {
    const char* type;
    std::vector<std::string> fields;
    std::vector<std::string> methods;
    std::vector<std::string> hidden;  // run-time state that scene data must not set
};

// Runs the name check once per type, so a failure points at one component.
class AdsNames : public ::testing::TestWithParam<Registered> {};

TEST_P(AdsNames, AreKnownToTheRegistry) {
    const Registered& r = GetParam();
    const TypeInfo* info = Registry::Global().Find(r.type);
    ASSERT_NE(info, nullptr);
    // The equal count together with the lookups below pins the exact set of fields: an extra
    // registered field fails here, a misspelt one there. Methods are only looked up, so further
    // ones may be registered.
    EXPECT_EQ(info->fields.size(), r.fields.size());
    for (const std::string& f : r.fields)
        EXPECT_NE(info->FindField(f), nullptr) << f;
    for (const std::string& m : r.methods)
        EXPECT_NE(info->FindMethod(m), nullptr) << m;
    // These names must stay unknown, so that scene data cannot preset a value that the component
    // works out at run time.
    for (const std::string& h : r.hidden)
        EXPECT_EQ(info->FindField(h), nullptr) << h;
}

// Each row gives the type, its fields, its methods and its hidden names. The type name also
// becomes the name of the test case.
INSTANTIATE_TEST_SUITE_P(
    Types, AdsNames,
    ::testing::Values(
        Registered{"AdsInitialize", {}, {}, {}},
        Registered{"AdManager",
                   {"_bannerSettings", "_showBannerOnStart", "_showInterstitialOnStart"},
                   {"ShowBanner", "HideBanner", "ShowInterstitial"},
                   {}},
        Registered{"AdsDisabler", {"button"}, {"DisableAds"}, {"playerData", "adNetworks"}},
        Registered{"AbilitiesManager",
                   {"_speedUpButton", "_jumpUpButton"},
                   {"Rewarded", "EnableAllAbilities"},
                   {"_abilities", "_speedUp", "_jumpUp", "_adManager"}},
        Registered{"SpeedUpAbility",
                   {"AffectValue", "_speedImage", "_sprites", "_animate"},
                   {"EnableAbility", "DisableAbility"},
                   {"_isAbilityApplied", "_speedSpriteIndex", "_initialSpeedValue"}},
        Registered{"JumpUpAbility",
                   {"AffectValue"},
                   {"EnableAbility", "DisableAbility"},
                   {"_isAbilityApplied", "_initialValue", "_playerCharacterController"}},
        Registered{"ChangeSceneRewarded", {}, {"RestartSceneRewarded"}, {"_sceneController"}}),
    [](const auto& param) { return std::string(param.param.type); });

// Builds a scene with one object, "Ads", that has the given component, and returns its AdManager.
// The entry is pasted into the JSON as text, so it must be a complete component object; malformed
// text throws in the parser.
AdManager* BuildAdManager(Engine& engine, const std::string& entry) {
    auto doc =
        nlohmann::json::parse(R"({"objects": [{"name": "Ads", "components": [)" + entry + "]}]}");
    // Stays open until the function returns, so the scene is built and the component looked up
    // inside it.
    Engine::ConstructionScope scope(engine);
    GameData::Empty()->BuildScene(engine, doc, "test.json");
    return engine.FindByPath("Ads")->GetComponent<AdManager>();
}

TEST(AdManagerSceneData, ReadsBannerSettingsNestedInTheirOwnType) {
    Engine engine;
    // The setting is nested in its own type: the outer value holds a pointer to an inner one,
    // whose own pointer is null. The interstitial flag is left out and must keep its default of
    // true.
    AdManager* manager =
        BuildAdManager(engine, R"({"type": "AdManager", "_showBannerOnStart": false,
                    "_bannerSettings": {"bannerSettings": {"bannerSettings": null}}})");
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->_showBannerOnStart);
    EXPECT_TRUE(manager->_showInterstitialOnStart);
    // Asserted before the next line dereferences it.
    ASSERT_NE(manager->_bannerSettings.bannerSettings, nullptr);
    EXPECT_EQ(manager->_bannerSettings.bannerSettings->bannerSettings, nullptr);
}

TEST(AdManagerSceneData, AMisspeltBannerSettingIsALoadError) {
    Engine engine;
    try {
        BuildAdManager(engine, R"({"type": "AdManager", "_bannerSettings": {"size": 3}})");
        // Reached only if the load did not throw, so silently ignoring the unknown key fails the
        // test.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        // The message must give the path down to the misspelt key, not just the component, so that
        // the mistake can be found in a large scene file.
        EXPECT_NE(std::string(e.what()).find("_bannerSettings.size"), std::string::npos)
            << e.what();
    }
}

}  // namespace
