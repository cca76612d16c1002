/*
 * Opens or closes a door by firing an animation trigger and playing the matching sound. A
 * successful interaction picks the direction from _opened, and both directions end in Move, which
 * scene calls to OpenDoor and CloseDoor reach as well.
 */
#include "interaction/objects/interactable_door.h"

#include "interaction/interacter.h"
#include "platform/registration.h"
#include "platform/scene_object.h"

namespace InteractSystem::Objects {

void InteractableDoor::OnCreate() {
    _animator = Object().GetComponent<platform::AnimationController>();
    _audioSource = Object().GetComponent<platform::AudioSource>();
    // Each movement should sound once, so a looping source is changed here.
    if (platform::AudioSource* source = _audioSource.Get()) source->loop = false;
}

void InteractableDoor::OnInteractSucced() {
    OnInteractionSuccess.Raise();
    SwitchStates();
    // The state switch and the door's movement are decided apart: a door that starts `Used`
    // is still closed, so it opens and its state follows the door.
    if (_opened)
        CloseDoor();
    else
        OpenDoor();
}

void InteractableDoor::OpenDoor() {
    Move("OpenDoor", true, _doorOpen);
}

void InteractableDoor::CloseDoor() {
    Move("CloseDoor", false, _doorClose);
}

void InteractableDoor::Move(const char* trigger, bool open,
                            const std::shared_ptr<platform::AudioClip>& clip) {
    platform::AnimationController* animator = _animator.Get();
    platform::AudioSource* source = _audioSource.Get();
    // Both components are tested before anything changes, so a missing one leaves the trigger
    // unset and _opened as it was. If both are missing, the message names only the
    // AnimationController.
    if (animator == nullptr || source == nullptr) {
        LogError(std::string("has no ") +
                 (animator == nullptr ? "AnimationController" : "AudioSource") +
                 " on its object; the door does not move");
        return;
    }
    animator->SetTrigger(trigger);
    _opened = open;
    source->clip = clip;
    source->Play();
    // Assigned rather than switched, so calling OpenDoor twice still gives `Used`. It also
    // overrides the earlier SwitchStates in OnInteractSucced, so it has to come after that.
    _currentState = open ? State::Used : State::Unused;
}

void InteractableDoor::Reflect(platform::TypeBuilder<InteractableDoor>& t) {
    ReflectBase(t);
    t.Requires<platform::AnimationController>()
        .Requires<platform::AudioSource>()
        .Field("_doorOpen", &InteractableDoor::_doorOpen)
        .Field("_doorClose", &InteractableDoor::_doorClose)
        .Method("OpenDoor", &InteractableDoor::OpenDoor)
        .Method("CloseDoor", &InteractableDoor::CloseDoor);
}

}  // namespace InteractSystem::Objects

GAME_REGISTER_TYPE_NAMED(InteractSystem::Objects::InteractableDoor, InteractableDoor)
