#pragma once

#include "interaction/objects/interactable_object.h"
#include "platform/component.h"

namespace InteractSystem::Objects {

/// Makes the interactable on its object unavailable and switches it and its children off, or
/// undoes that: once before the first frame (`_isLocked` chooses which), then on request.
class LockInteractable : public platform::Component {
  public:
    bool _isLocked = true;

    void Lock();
    void Unlock();

    void OnCreate() override;
    void OnFirstFrame() override;

    static void Reflect(platform::TypeBuilder<LockInteractable>& t);

  private:
    void Apply(bool locked);

    // The children are the interactable's own list, read through it at every call, so that a
    // child removed since is seen as gone.
    platform::Ref<InteractableObject> _interactableObject;
};

}  // namespace InteractSystem::Objects
