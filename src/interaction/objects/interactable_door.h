#pragma once

#include <memory>

#include "interaction/objects/interactable_object.h"
#include "platform/animation/animation_controller.h"
#include "platform/audio/audio_source.h"

namespace InteractSystem::Objects {

/// A door that a success opens or closes through the animation controller on its object
/// (triggers "OpenDoor" and "CloseDoor"), with a sound for each. Its state follows whether it
/// is open: `Used` exactly when open. Every door starts closed, whatever its starting state.
class InteractableDoor : public InteractableObject {
  public:
    /// Entry points for the scene: move the door and play its sound, with no events and no
    /// availability or cooldown test.
    void OpenDoor();
    void CloseDoor();

    bool IsOpen() const { return _opened; }

    void OnCreate() override;

    static void Reflect(platform::TypeBuilder<InteractableDoor>& t);

    std::shared_ptr<platform::AudioClip> _doorOpen;
    std::shared_ptr<platform::AudioClip> _doorClose;

  protected:
    void OnInteractSucced() override;

  private:
    void Move(const char* trigger, bool open, const std::shared_ptr<platform::AudioClip>& clip);

    platform::Ref<platform::AnimationController> _animator;
    bool _opened = false;
    platform::Ref<platform::AudioSource> _audioSource;
};

}  // namespace InteractSystem::Objects
