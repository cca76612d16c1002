/*
 * Passes a number on to the animation controller that was found on the same object at creation,
 * and logs an error instead when there is none.
 */
#include "interaction/objects/interactable_animator.h"

#include "platform/registration.h"
#include "platform/scene_object.h"

namespace InteractSystem::Objects {

void InteractableAnimator::OnCreate() {
    // Looked up once: a controller added to the object later is not noticed, and SetAnimationState
    // keeps logging its error.
    _animator = Object().GetComponent<platform::AnimationController>();
}

void InteractableAnimator::SetAnimationState(int state) {
    platform::AnimationController* animator = _animator.Get();
    if (animator == nullptr) {
        LogError("has no AnimationController on its object; \"State\" is not set");
        return;
    }
    animator->SetInteger("State", state);
}

void InteractableAnimator::Reflect(platform::TypeBuilder<InteractableAnimator>& t) {
    t.Requires<platform::AnimationController>().Method("SetAnimationState",
                                                       &InteractableAnimator::SetAnimationState);
}

}  // namespace InteractSystem::Objects

GAME_REGISTER_TYPE_NAMED(InteractSystem::Objects::InteractableAnimator, InteractableAnimator)
