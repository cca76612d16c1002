#pragma once

#include "interaction/objects/interactable_object.h"

namespace testing_support {

/// Writes an interactable's starting state and cooldown as the scene loader would.
inline void SetStartingState(InteractSystem::Objects::InteractableObject& io,
                             InteractSystem::Objects::InteractableObject::State state,
                             float cooldown = 0) {
    struct Access : InteractSystem::Objects::InteractableObject {
        static void Set(InteractableObject& o, State s, float c) {
            o.*(&Access::_currentState) = s;
            o.*(&Access::_interactionCooldown) = c;
        }
    };
    Access::Set(io, state, cooldown);
}

}  // namespace testing_support
