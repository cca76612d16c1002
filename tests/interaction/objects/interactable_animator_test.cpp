/*
 * Checks that the helper hands integers, negative ones included, to the "State" parameter of the
 * AnimationController on its own object. Repeating a value leaves it in place, and no engine step
 * is needed.
 */
#include "interaction/objects/interactable_animator.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/engine_fixture.h"

using namespace platform;
using InteractSystem::Objects::InteractableAnimator;

TEST(InteractableAnimator, SetsTheIntegerStateOfItsAnimator) {
    Engine engine;
    SceneObject* sign = engine.CreateObject("Sign");
    auto* animator = sign->AddComponent<AnimationController>();
    auto* helper = sign->AddComponent<InteractableAnimator>();
    helper->SetAnimationState(2);
    helper->SetAnimationState(2);
    EXPECT_EQ(animator->GetInteger("State"), 2);
    helper->SetAnimationState(-1);
    EXPECT_EQ(animator->GetInteger("State"), -1);
}
