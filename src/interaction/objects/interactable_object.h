#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace InteractSystem {
class Interacter;
}

namespace InteractSystem::Objects {

/// Something the player interacts with by pointer press, second-finger tap or the bound keys:
/// two states, an availability flag, a cooldown between successes, child interactables whose
/// success and failure count as its own, and five designer events. On its own it is a plain
/// two-state switch whose effects the scene wires to its events; doors, restorers, pickables
/// and the like derive from it.
///
/// For derived classes, every reaction below is virtual and is always called through the
/// object, so the most-derived one runs whoever calls it (the base, a subclass, or a child's
/// listener):
///  - `TryToInteract`: availability and cooldown test, then the success or failure reaction;
///    a pickable only calls the base.
///  - `OnInteractSucced`: the success reaction (doors, music boxes, restorers replace it; call
///    the base or raise `OnInteractionSuccess` and call `SwitchStates` yourself).
///  - `OnInteractFailed`: the failure reaction.
///  - `SwitchStates`: `Use` from `Unused`, `Unuse` from `Used`.
///  - `Use` / `Unuse`: enter `Used` / `Unused` (a pickable picks up / puts down).
///  - Engine hooks: `OnFirstFrame` (child wiring, `OnStart`, state replay, cooldown fill) and
///    `OnFrame` (cooldown timer) are the base's; a subclass that overrides them calls the
///    base. The base leaves `OnCreate`, `OnPhysicsStep`, `OnEnabled` and `OnDisabled` to
///    subclasses, so plain interactables cost no physics-step hook.
/// Derived types list the base's fields with `ReflectBase` in their own `Reflect`.
class InteractableObject : public platform::Component {
  public:
    enum class State : std::int32_t { Unused = 0, Used = 1 };

    platform::DesignerEvent OnStart;
    platform::DesignerEvent OnInteractionSuccess;
    platform::DesignerEvent OnInteractionFail;
    /// Raised by `Unuse`: the object leaves `Used` for `Unused`.
    platform::DesignerEvent OnUsedInteraction;
    /// Raised by `Use`: the object leaves `Unused` for `Used`.
    platform::DesignerEvent OnUnusedInteraction;

    bool AvailableToInteract = true;
    /// Children whose success and failure count as this object's. Not owned.
    std::vector<platform::Ref<InteractableObject>> _interactableChilds;

    /// The interacter calls this with itself when its ray hits the object. Switched off or
    /// not, the object answers by the same test.
    virtual void TryToInteract(Interacter* interacter);
    /// Switches this component off, then every child's, depth first; objects stay active.
    void DisableInteractable();

    State CurrentState() const { return _currentState; }
    Interacter* CurrentInteracter() const { return _currentInteracter.Get(); }
    float InteractionCooldown() const { return _interactionCooldown; }
    float Timer() const { return timer; }

    void OnFirstFrame() override;
    void OnFrame() override;

    static void Reflect(platform::TypeBuilder<InteractableObject>& t);
    template <class T>
    static void ReflectBase(platform::TypeBuilder<T>& t);

  protected:
    virtual void OnInteractSucced();
    virtual void OnInteractFailed();
    virtual void SwitchStates();
    virtual void Use();
    virtual void Unuse();

    State _currentState = State::Unused;
    platform::Ref<Interacter> _currentInteracter;
    float _interactionCooldown = 0;
    float timer = 0;

  private:
    void InitializeChilds();
    /// Whether `_interactableChilds[index]` can be wired or walked; warns once when it can't.
    bool UsableChild(std::size_t index);
    /// Whether `target` is `from` or lies below it through the children lists.
    static bool Reaches(InteractableObject& from, const InteractableObject& target,
                        std::vector<const InteractableObject*>& seen);
    std::vector<bool> _warnedChilds;
};

template <class T>
void InteractableObject::ReflectBase(platform::TypeBuilder<T>& t) {
    t.Event("OnStart", &InteractableObject::OnStart)
        .Event("OnInteractionSuccess", &InteractableObject::OnInteractionSuccess)
        .Event("OnInteractionFail", &InteractableObject::OnInteractionFail)
        .Event("OnUsedInteraction", &InteractableObject::OnUsedInteraction)
        .Event("OnUnusedInteraction", &InteractableObject::OnUnusedInteraction)
        .Field("_currentState", &InteractableObject::_currentState)
        .Field("AvailableToInteract", &InteractableObject::AvailableToInteract)
        .Field("_interactableChilds", &InteractableObject::_interactableChilds)
        .Field("_interactionCooldown", &InteractableObject::_interactionCooldown)
        .Note("tooltip", "_interactionCooldown: Set to 0 if not required")
        .Method("DisableInteractable", &InteractableObject::DisableInteractable)
        .Observe("state",
                 [](const InteractableObject& o) {
                     return std::string(o._currentState == State::Used ? "Used" : "Unused");
                 })
        .Observe("availableToInteract",
                 [](const InteractableObject& o) { return o.AvailableToInteract; });
}

}  // namespace InteractSystem::Objects

/// Scene data names the states: "Unused", "Used".
template <>
struct platform::EnumNames<InteractSystem::Objects::InteractableObject::State> {
    static std::span<const std::string_view> List();
};
