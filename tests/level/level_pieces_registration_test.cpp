/*
 * Checks that the level components are registered under the names that scene data uses. Each
 * component has one row of expected names, and one test body compares a row with the registry's
 * entry for that type. No engine or scene is needed, since the global registry can be asked
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"

using namespace platform;

// Scene files name these types, fields, events and entry points; a misspelt name would only
// show when a scene fails to load.
struct Registered {
    // Also used as the test's name suffix, so it must be unique among the rows and keep to
    // letters, digits and underscores.
    const char* type;
    std::vector<std::string> fields;   // serialised fields and designer events
    std::vector<std::string> methods;  // entry points
    std::vector<std::string> hidden;   // run-time state that scene data must not set
};

class LevelPieceNames : public ::testing::TestWithParam<Registered> {};

TEST_P(LevelPieceNames, AreKnownToTheRegistry) {
    const Registered& r = GetParam();
    const TypeInfo* info = Registry::Global().Find(r.type);
    // Stops the test here when the type is unknown, because each check below reads through this
    // pointer.
    ASSERT_NE(info, nullptr);
    // The count and the lookups work together: the lookups find a missing or misspelt name, and
    // the count finds a registered field that the row does not list. Methods are looked up but not
    // counted.
    EXPECT_EQ(info->fields.size(), r.fields.size());
    for (const std::string& f : r.fields)
        EXPECT_NE(info->FindField(f), nullptr) << f;
    for (const std::string& m : r.methods)
        EXPECT_NE(info->FindMethod(m), nullptr) << m;
    // An extra field already fails the count; looking these up by name tells which piece of
    // run-time state has become settable.
    for (const std::string& h : r.hidden)
        EXPECT_EQ(info->FindField(h), nullptr) << h;
}

// A serialised field or designer event added to one of these components must be added to its row
// too. For "Fade", for example, the registry must hold exactly two fields, and a third would fail
// the count even with both names found.
INSTANTIATE_TEST_SUITE_P(
    Types, LevelPieceNames,
    ::testing::Values(
        Registered{
            "SceneController",
            {"OnSceneStarted", "OnSceneChange", "_changeSceneAfterTime", "_sceneIndex", "_time"},
            {"ChangeScene", "ChangeSceneInt", "RestartScene"},
            {}},
        Registered{"PlayerDeathListener",
                   {"OnDeath", "AfterTimerAfterDeath", "_timer", "_showMouseAfterDeath"},
                   {},
                   {"_playerHealth"}},
        Registered{"FastMenu", {}, {"FindPlayer", "KillCharacter"}, {"_player"}},
        Registered{"MouseManager", {}, {"HideMouseLocked", "ShowMouseUnlocked"}, {}},
        Registered{"TargetFPS", {"TargetFPSValue"}, {"ChangeTargetFPS"}, {}},
        Registered{"TriggerEnter", {"OnPlayerTrigger"}, {}, {}},
        Registered{
            "DamageDealingCollider", {"_damageAmount", "_timeBeforeNextAttack"}, {}, {"_timer"}},
        Registered{
            "EffectorUp", {"_force", "_offset", "_direction"}, {}, {"_player", "_isPlayerEntered"}},
        Registered{"VentilationFlight", {"_value"}, {}, {"_playerRigidbody", "_playerInCollider"}},
        Registered{"CopyObjectsTransform", {"_toCopy"}, {}, {}},
        Registered{"FaceCamera", {}, {}, {}},
        Registered{"RainbowText", {"_colors", "_time"}, {}, {"_textLabel", "_targetColor"}},
        Registered{"Fade", {"_image", "_timer"}, {}, {"_currentTime"}}),
    [](const auto& param) { return std::string(param.param.type); });
