#pragma once

#include <memory>

#include "interaction/input/interacter_action_map.h"
#include "interaction/objects/interactable_object.h"
#include "platform/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/signal.h"

namespace InteractSystem::Objects {

/// An interactable the player carries. A success while it lies free (`Unused`) picks it up:
/// kinematic, hung at the interacter's hold point at its offset and turn, and by default a
/// trigger. A success while held (`Used`), or its own "Drop" action, puts it down where it is.
/// Each pickable listens to "Drop" on a copy of the input-action map of its own.
class PickableObject : public InteractableObject {
  public:
    // Scene data.
    bool _alwaysKinematic = true;
    bool _triggerOnPickup = true;
    platform::Ref<platform::Collider> _collider;
    bool _isRotationFollowCamera = false;
    bool _isCustomRotationOnPickup = true;
    platform::Vec3 _customRotation;  // Euler degrees, relative to the hold point
    platform::Vec3 _positionOffset;  // in the hold point's own axes and scale

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnRemoved() override;

    static void Reflect(platform::TypeBuilder<PickableObject>& t);

  protected:
    void Use() override;
    void Unuse() override;

  private:
    void Interact_started(const platform::ActionNotice& context);
    void DefineState(bool value);

    platform::Ref<platform::RigidBody> _rigidbody;
    std::unique_ptr<Input::InteracterActionMap> _controlls;
    platform::Connection _dropStarted;
};

}  // namespace InteractSystem::Objects
