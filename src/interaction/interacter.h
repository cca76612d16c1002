#pragma once

#include <memory>

#include "interaction/input/interacter_action_map.h"
#include "platform/camera/camera.h"
#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/signal.h"

namespace InteractSystem {

namespace Objects {
class PickableObject;
}

/// Turns the player's pointer press, second-finger tap or bound keys into an attempt on the
/// interactable under that screen point: a ray from the main camera through the point, and
/// `TryToInteract` on the interactable that carries the collider it hits first. Keeps a record
/// of the one pickable object it counts as held, so that a tap on it drops it and a tap on
/// another pickable tries nothing, and offers the point where carried objects hang.
/// Needs a main camera while enabled.
class Interacter : public platform::Component {
  public:
    platform::DesignerEvent OnTriedToInteract;
    /// The hold point: a picked-up object hangs here.
    platform::Ref<platform::SceneObject> PickUpPoint;
    // Scene data.
    float _maxDistanceToObject = 0;
    int _interactableObjectLayer = 0;  // a layer mask: bit n for layer n
    platform::Ref<Objects::PickableObject> _currentPickableObject;

    /// The pickable it counts as held, or null.
    Objects::PickableObject* CurrentPickableObject() const;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnRemoved() override;

    static void Reflect(platform::TypeBuilder<Interacter>& t);

  private:
    void Interact_started(const platform::ActionNotice& context);
    void Interact1_started(const platform::ActionNotice& context);
    void InteractAtPointerPos(const platform::Ray& raycast);
    /// The main camera's Camera; warns and gives null when there is none.
    platform::Camera* MainCamera() const;

    std::unique_ptr<Input::InteracterActionMap> _controlls;
    platform::Connection _interactStarted;
    platform::Connection _interact1Started;
};

}  // namespace InteractSystem
