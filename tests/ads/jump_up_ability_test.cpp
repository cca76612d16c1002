/*
 * Checks which jump impulse the ability takes as its base, the value it returns to when switched
 * off. One test switches the boost on before the first frame, the other changes the controller
 * after it; in both the base must stay the level's own impulse.
 */
#include "ads/jump_up_ability.h"

#include <gtest/gtest.h>

#include "abilities_level.h"

namespace {

/// Switches the jump boost on at its creation, before any first frame.
class EarlyBoost : public platform::Component {
  public:
    void OnCreate() override {
        for (JumpUpAbility* a : GetEngine().FindAllComponents<JumpUpAbility>())
            a->EnableAbility();
    }
};

class JumpUpAbilityTest : public testing_support::AbilitiesLevelTest {};

TEST_F(JumpUpAbilityTest, ABoostBeforeTheFirstFrameNeverBecomesTheBase) {
    AddScene("Level", [](platform::Engine& e) {
        Build(e, {});
        // Added after the level's objects, so the ability already exists when this component
        // searches for it.
        e.CreateObject("Early")->AddComponent<EarlyBoost>();
    });
    Load("Level");
    EXPECT_FLOAT_EQ(Jump().InitialValue(), kJump);
    EXPECT_FLOAT_EQ(Movement().jumpImpulse, kJump + 5);
    Jump().DisableAbility();
    EXPECT_FLOAT_EQ(Movement().jumpImpulse, kJump);
}

TEST_F(JumpUpAbilityTest, ReadsTheImpulseAtItsFirstFrame) {
    AddScene("Level", [](platform::Engine& e) { Build(e, {}); });
    engine.RequestLoad("Level");
    engine.Step();
    Movement().jumpImpulse = 6;  // changed after the first frame: the base stays
    // A base read only now would be 6, and switching off would leave 6 behind.
    Jump().EnableAbility();
    Jump().DisableAbility();
    EXPECT_FLOAT_EQ(Movement().jumpImpulse, kJump);
}

}  // namespace
