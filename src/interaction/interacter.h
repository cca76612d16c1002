#pragma once

#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/scene_object.h"

namespace InteractSystem {

/// Turns the player's pointer press, second-finger tap or bound keys into an attempt on the
/// interactable under that screen point, and offers the point where carried objects hang.
class Interacter : public platform::Component {
  public:
    platform::DesignerEvent OnTriedToInteract;
    /// The hold point: a picked-up object hangs here.
    platform::Ref<platform::SceneObject> PickUpPoint;

    static void Reflect(platform::TypeBuilder<Interacter>& t);
};

}  // namespace InteractSystem
