/*
 * Runs the same checks on the speed and the jump ability through one typed fixture. A boost type
 * names its ability, the controller field its effect shows in and the unboosted value, so a test
 * body can compare the field before, during and after a boost without knowing which ability it
 * has. The level has to be loaded before the ability is fetched, because it is looked up in the
 * running engine.
 */
#include "ads/base_ability.h"

#include <gtest/gtest.h>

#include "abilities_level.h"

namespace {

using testing_support::AbilitiesLevelTest;

/// How each boost shows on the kit's controller.
struct SpeedBoost {
    using Ability = SpeedUpAbility;
    static float Value(platform::CharacterMovement& m) { return m.moveSpeed; }
    static constexpr float kBase = AbilitiesLevelTest::kSpeed;
};
struct JumpBoost {
    using Ability = JumpUpAbility;
    static float Value(platform::CharacterMovement& m) { return m.jumpImpulse; }
    static constexpr float kBase = AbilitiesLevelTest::kJump;
};

template <class Boost>
class Abilities : public AbilitiesLevelTest {
  protected:
    typename Boost::Ability& Ability() { return *engine.FindComponent<typename Boost::Ability>(); }
    float Value() { return Boost::Value(Movement()); }
};

using Boosts = ::testing::Types<SpeedBoost, JumpBoost>;
TYPED_TEST_SUITE(Abilities, Boosts);

TYPED_TEST(Abilities, AddTheirValueOnceAndRestoreTheBaseWhenDisabled) {
    this->AddLevel("Level");
    this->Load("Level");
    auto& ability = this->Ability();
    ability.EnableAbility();
    EXPECT_FLOAT_EQ(this->Value(), TypeParam::kBase + 5);
    EXPECT_TRUE(ability.IsAbilityApplied());
    ability.EnableAbility();
    EXPECT_FLOAT_EQ(this->Value(), TypeParam::kBase + 5) << "on again does not add up";
    ability.SetEnabled(false);
    EXPECT_FLOAT_EQ(this->Value(), TypeParam::kBase);
    EXPECT_FALSE(ability.IsAbilityApplied());
    EXPECT_TRUE(this->Errors().empty());
}

TYPED_TEST(Abilities, ANoughtValueChangesNothing) {
    this->AddLevel("Level");
    this->Load("Level");
    auto& ability = this->Ability();
    // Adding 0 should give the base both while on and after switching off, so the restore is
    // checked apart from the sum.
    ability.AffectValue = 0;
    ability.EnableAbility();
    EXPECT_FLOAT_EQ(this->Value(), TypeParam::kBase);
    ability.DisableAbility();
    EXPECT_FLOAT_EQ(this->Value(), TypeParam::kBase);
}

TYPED_TEST(Abilities, LeavingTheSceneWithABoostOnIsQuiet) {
    this->AddLevel("Level");
    this->AddScene("Other", [](platform::Engine&) {});
    this->Load("Level");
    this->Ability().EnableAbility();
    this->Load("Other");
    // One more frame after the change of scene, so an error logged late is caught too.
    this->engine.Step();
    EXPECT_TRUE(this->Errors().empty());
}

TYPED_TEST(Abilities, WithoutTheKitsControllerSayWhoLacksItAndDoNothing) {
    this->AddScene("Level", [](platform::Engine& e) {
        // The object holds the ability and nothing else; its name is what the error has to quote.
        e.CreateObject("Boost")->AddComponent<typename TypeParam::Ability>();
    });
    this->Load("Level");
    this->Ability().EnableAbility();
    this->Ability().DisableAbility();
    // Stops the test here when the log is empty, because the first entry is read next.
    ASSERT_FALSE(this->Errors().empty());
    EXPECT_NE(this->Errors()[0].find("on 'Boost': there is no CharacterMovement"),
              std::string::npos)
        << this->Errors()[0];
}

}  // namespace
