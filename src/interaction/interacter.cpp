#include "interaction/interacter.h"

namespace InteractSystem {

void Interacter::Reflect(platform::TypeBuilder<Interacter>& t) {
    t.Event("OnTriedToInteract", &Interacter::OnTriedToInteract)
        .Field("PickUpPoint", &Interacter::PickUpPoint);
}

}  // namespace InteractSystem

GAME_REGISTER_TYPE_NAMED(InteractSystem::Interacter, Interacter)
