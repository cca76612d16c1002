/*
 * Carries an object by extending the base's two states: Use hangs it at the interacter's hold
 * point and Unuse lets it go. The base's success path calls either one, while the drop action goes
 * straight to Unuse. The action map is made at creation, listened to only while the component is
 * enabled, and freed on removal. Body and collider may both be missing, so each use of them is
 * guarded.
 */
#include "interaction/objects/pickable_object.h"

#include "interaction/interacter.h"
#include "platform/engine.h"
#include "platform/registration.h"

namespace InteractSystem::Objects {

void PickableObject::OnCreate() {
    _rigidbody = Object().GetComponent<platform::RigidBody>();
    if (!_rigidbody) LogError("has no RigidBody on its object; its kinematic flag is left alone");
    // A collider set in the scene wins; the object's own is only the fallback.
    if (!_collider) _collider = Object().GetComponent<platform::Collider>();
    if (!_collider)
        LogError("has no collider (none set, none on its object); its trigger flag is left alone");
    _controlls = std::make_unique<Input::InteracterActionMap>();
}

void PickableObject::OnEnabled() {
    if (!_controlls) return;
    platform::InputAction& drop = _controlls->Player().Drop();
    // The connection is kept because OnDisabled needs it to remove this listener; otherwise each
    // switching off and on would add another one.
    _dropStarted = drop.Started().Connect(
        this, [this](const platform::ActionNotice& c) { Interact_started(c); });
    drop.Enable();
}

void PickableObject::OnDisabled() {
    if (!_controlls) return;
    platform::InputAction& drop = _controlls->Player().Drop();
    drop.Started().Disconnect(_dropStarted);
    drop.Disable();
}

// Goes around the success reaction: no OnInteractionSuccess is raised and the cooldown timer isn't
// restarted.
void PickableObject::Interact_started(const platform::ActionNotice& /*context*/) {
    // Neither availability nor the cooldown hold a drop back.
    if (_currentState == State::Used) Unuse();
}

void PickableObject::OnPhysicsStep() {
    // While held with this option on, the camera's rotation replaces the custom pickup rotation at
    // the next physics step.
    if (!_isRotationFollowCamera || _currentState != State::Used) return;
    if (platform::SceneObject* camera = GetEngine().MainCamera())
        Object().GetTransform().SetRotation(camera->GetTransform().Rotation());
}

// Repeats the base's two steps, event then state, rather than calling it. State and kinematic flag
// are set before the hold point is checked, so an object that can't be hung up still counts as
// Used and the next success or drop releases it.
void PickableObject::Use() {
    OnUnusedInteraction.Raise();
    _currentState = State::Used;
    DefineState(true);
    Interacter* interacter = _currentInteracter.Get();
    platform::SceneObject* holdPoint =
        interacter != nullptr ? interacter->PickUpPoint.Get() : nullptr;
    if (holdPoint == nullptr) {
        LogError(interacter == nullptr
                     ? "was picked up with no interacter to hold it; it stays where it is"
                     : interacter->Describe() +
                           " has no PickUpPoint; the object stays where it is");
        return;
    }
    Object().SetParent(holdPoint);
    // The offset and rotation below are local to the hold point; under another parent they would
    // put the object in the wrong place.
    if (Object().Parent() != holdPoint) return;  // refused, and logged, by the engine
    platform::Transform& t = Object().GetTransform();
    t.SetLocalPosition(_positionOffset);
    if (_isCustomRotationOnPickup) t.SetLocalEulerAngles(_customRotation);
    if (platform::Collider* c = _collider.Get()) c->isTrigger = _triggerOnPickup;
}

// The base runs first, so OnUsedInteraction is raised while the object still hangs at the hold
// point. The first-frame replay of Unused comes through here too, so a free object starts with no
// parent and a solid collider.
void PickableObject::Unuse() {
    InteractableObject::Unuse();
    DefineState(false);
    Object().SetParent(nullptr);
    if (platform::Collider* c = _collider.Get()) c->isTrigger = false;
}

void PickableObject::DefineState(bool value) {
    // With _alwaysKinematic on, putting the object down leaves it kinematic; with it off, false ||
    // false hands it back to the physics simulation.
    if (platform::RigidBody* body = _rigidbody.Get()) body->SetKinematic(value || _alwaysKinematic);
}

void PickableObject::OnRemoved() {
    // Its own input actions go with it, not at the end of the frame.
    _controlls.reset();
}

void PickableObject::Reflect(platform::TypeBuilder<PickableObject>& t) {
    ReflectBase(t);
    t.Field("_alwaysKinematic", &PickableObject::_alwaysKinematic)
        .Note("heading", "_alwaysKinematic: PhysicsSettings")
        .Field("_triggerOnPickup", &PickableObject::_triggerOnPickup)
        .Field("_collider", &PickableObject::_collider)
        .Field("_isRotationFollowCamera", &PickableObject::_isRotationFollowCamera)
        .Note("heading", "_isRotationFollowCamera: PositioningSettings")
        .Field("_isCustomRotationOnPickup", &PickableObject::_isCustomRotationOnPickup)
        .Field("_customRotation", &PickableObject::_customRotation)
        .Field("_positionOffset", &PickableObject::_positionOffset);
}

}  // namespace InteractSystem::Objects

GAME_REGISTER_TYPE_NAMED(InteractSystem::Objects::PickableObject, PickableObject)
