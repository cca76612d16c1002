/*
 * Holds the registered names of the combat types against lists kept here. Each Registered row
 * becomes one run of the CombatNames test, which looks the type up in the global registry and then
 * checks its fields, entry points and hidden members by name. A separate test searches the notes
 * of the two boss states for their asset menu entries. Adding, removing or renaming a registered
 * field means changing its row as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"

using namespace platform;

namespace {

// Scene and asset files name these types, fields, events and entry points.
struct Registered {
    const char* type;
    bool asset;
    std::vector<std::string> fields;   // serialised fields and designer events
    std::vector<std::string> methods;  // entry points
    std::vector<std::string> hidden;   // run-time state that scene data must not set
};

class CombatNames : public ::testing::TestWithParam<Registered> {};

TEST_P(CombatNames, AreKnownToTheRegistry) {
    const Registered& r = GetParam();
    const TypeInfo* info = Registry::Global().Find(r.type);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->isAsset, r.asset);
    // Equal counts together with the lookups below pin the exact set, so a newly registered field
    // fails until it is listed. Methods have no such count, and extra ones pass.
    EXPECT_EQ(info->fields.size(), r.fields.size());
    for (const std::string& f : r.fields)
        EXPECT_NE(info->FindField(f), nullptr) << f;
    for (const std::string& m : r.methods)
        EXPECT_NE(info->FindMethod(m), nullptr) << m;
    // A hidden name that got registered would already upset the checks above; this loop tells
    // which one it was.
    for (const std::string& h : r.hidden)
        EXPECT_EQ(info->FindField(h), nullptr) << h;
}

// Both weapon rows build on this list, so a field added to the common part is entered once.
const std::vector<std::string> kWeapon = {"damage", "projectilePrefab", "firePoint", "fireCooldown",
                                          "_fireSound"};

// Works on its own copy and puts the shared names first. For {"target"} it returns 5 + 1 = 6
// names, the count the registry must match.
std::vector<std::string> Weapon(std::vector<std::string> own) {
    own.insert(own.begin(), kWeapon.begin(), kWeapon.end());
    return own;
}

// The type name also names the test, so a type can have only one row. An empty field list is a
// real demand: the type must register no fields.
INSTANTIATE_TEST_SUITE_P(
    Types, CombatNames,
    ::testing::Values(
        Registered{"Projectile",
                   false,
                   {"CollideTag", "VFXPrefab", "speed", "damage"},
                   {},
                   {"destroyTimer", "direction"}},
        Registered{"BulletVFX", false, {"_killTimer", "_clip"}, {}, {"_source"}},
        Registered{"DeleteAfterTime", false, {"_time"}, {}, {"timer"}},
        Registered{"EnemyWeapon", false, Weapon({"target"}), {"Attack"}, {"nextFireTime"}},
        Registered{"PlayerWeapon",
                   false,
                   Weapon({"attackKey", "enemyTag"}),
                   {"Attack"},
                   {"nextFireTime", "_audioSource"}},
        Registered{"Boss",
                   false,
                   {"player", "initialState", "agent", "animator"},
                   {"ChangeState"},
                   {"stateMachine", "stateTimer"}},
        Registered{"BossWalkState", true, {"duration", "nextState", "walkAnimationName"}, {}, {}},
        Registered{"BossAttackState",
                   true,
                   {"duration", "nextState", "attackAnimationName"},
                   {},
                   {"weapon"}},
        Registered{
            "BossTrigger",
            false,
            {"TriggerEnter", "OnBossDefeated", "_boss", "_bossHealthSlider", "PlayerGun", "Gates"},
            {"BossDefeated"},
            {"_triggered"}},
        Registered{"HealthSlider", false, {"_health"}, {}, {"_slider"}},
        Registered{"BossChef",
                   false,
                   {"_projectile", "_shootPoint", "_timeBetweenShoot", "_attackTime", "_walkTime",
                    "_currentState"},
                   {},
                   {"_shootTimer", "_attackTimer", "_walkingTimer", "_startTimer", "_animator",
                    "_player", "_agent"}},
        Registered{"LaunchForward", false, {}, {}, {}}),
    [](const auto& param) { return std::string(param.param.type); });

TEST(BossStates, AreMadeFromTheirAssetMenuEntries) {
    for (auto [type, entry] : {std::pair{"BossWalkState", "BossStates/WalkState"},
                               std::pair{"BossAttackState", "BossStates/AttackState"}}) {
        const TypeInfo* info = Registry::Global().Find(type);
        // A missing type ends the whole test here, since the loop below would read through a null
        // pointer.
        ASSERT_NE(info, nullptr);
        bool found = false;
        // Key and text have to match within the same note; other notes are passed over.
        for (const auto& [key, text] : info->notes)
            found = found || (key == "assetMenu" && text == entry);
        EXPECT_TRUE(found) << type;
    }
}

}  // namespace
