#pragma once

#include "platform/animation/animation_controller.h"
#include "platform/component.h"
#include "platform/reflect.h"

namespace InteractSystem::Objects {

/// Sets the integer "State" of the animation controller on its object, for the scene's
/// events to call.
class InteractableAnimator : public platform::Component {
  public:
    void SetAnimationState(int state);

    void OnCreate() override;

    static void Reflect(platform::TypeBuilder<InteractableAnimator>& t);

  private:
    platform::Ref<platform::AnimationController> _animator;
};

}  // namespace InteractSystem::Objects
