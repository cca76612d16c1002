/*
 * Finds the interactable once at creation, then sends both Lock and Unlock through Apply, so the
 * two stay exact opposites. The flag _isLocked is read only at the first frame; later calls don't
 * update it.
 */
#include "interaction/objects/lock_interactable.h"

#include "interaction/interacter.h"
#include "platform/registration.h"
#include "platform/scene_object.h"

namespace InteractSystem::Objects {

void LockInteractable::OnCreate() {
    _interactableObject = Object().GetComponent<InteractableObject>();
}

void LockInteractable::OnFirstFrame() {
    if (_isLocked)
        Lock();
    else
        Unlock();
}

void LockInteractable::Lock() {
    Apply(true);
}

void LockInteractable::Unlock() {
    Apply(false);
}

// Reaches one level down: grandchildren keep their enabled state, and the children keep their own
// AvailableToInteract.
void LockInteractable::Apply(bool locked) {
    InteractableObject* target = _interactableObject.Get();
    if (target == nullptr) {
        LogError("has no InteractableObject on its object; there is nothing to lock");
        return;
    }
    target->SetEnabled(!locked);
    for (const auto& child : target->_interactableChilds)
        if (InteractableObject* c = child.Get()) c->SetEnabled(!locked);
    // Needed besides the enabled state, because TryToInteract tests this flag and not whether the
    // component is on.
    target->AvailableToInteract = !locked;
}

void LockInteractable::Reflect(platform::TypeBuilder<LockInteractable>& t) {
    t.Requires<InteractableObject>()
        .Field("_isLocked", &LockInteractable::_isLocked)
        .Method("Lock", &LockInteractable::Lock)
        .Method("Unlock", &LockInteractable::Unlock);
}

}  // namespace InteractSystem::Objects

GAME_REGISTER_TYPE_NAMED(InteractSystem::Objects::LockInteractable, LockInteractable)
