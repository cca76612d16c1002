/*
 * Runs a two-state switch. An attempt that passes the test in TryToInteract reaches
 * OnInteractSucced, which raises the success event and then flips the state through SwitchStates,
 * and Use or Unuse raises its own event before it stores the new state. Children feed in through
 * listeners on their events, so a child's success flips this object without its own availability
 * or cooldown being tested. Wiring and disabling both ask UsableChild first, which turns away
 * entries that would loop.
 */
#include "interaction/objects/interactable_object.h"

#include <algorithm>
#include <array>
#include <string>

#include "interaction/interacter.h"
#include "platform/engine.h"
#include "platform/registration.h"

namespace InteractSystem::Objects {

// Use or Unuse is called directly to replay the starting state, since SwitchStates would flip it
// instead. The scene's effects thus run once for the state the object starts in, even for Unused.
// The timer is filled last, so the first attempt doesn't have to wait out a cooldown.
void InteractableObject::OnFirstFrame() {
    InitializeChilds();
    OnStart.Raise();
    if (_currentState == State::Unused)
        Unuse();
    else if (_currentState == State::Used)
        Use();
    timer = _interactionCooldown;
}

void InteractableObject::OnFrame() {
    // Counting stops at the first frame that reaches the cooldown: with a cooldown of 1 and frames
    // of 0.4 the timer goes 0.4, 0.8, 1.2 and stays there.
    if (_interactionCooldown > 0 && timer < _interactionCooldown)
        timer += GetEngine().GetTime().FrameTime();
}

void InteractableObject::InitializeChilds() {
    for (std::size_t i = 0; i < _interactableChilds.size(); ++i) {
        if (!UsableChild(i)) continue;
        InteractableObject& child = *_interactableChilds[i];
        // Owned by this component: a removed parent is never called.
        child.OnInteractionSuccess.AddListener(this, [this] { OnInteractSucced(); });
        child.OnInteractionFail.AddListener(this, [this] { OnInteractFailed(); });
    }
}

// A loop must not be wired: if two objects listened to each other, one success would raise the
// other's event, which would raise the first's again, without end.
bool InteractableObject::UsableChild(std::size_t index) {
    InteractableObject* child = _interactableChilds[index].Get();
    std::string problem;
    if (child == nullptr) {
        problem = "is empty";
    } else if (child == this) {
        problem = "is this object itself";
    } else {
        std::vector<const InteractableObject*> seen;
        if (Reaches(*child, *this, seen))
            problem = "leads back to this object through the children lists";
    }
    if (problem.empty()) return true;
    // Flags run parallel to the children list and grow with it. They belong to the index, not to
    // the child, so another unusable entry at the same index is skipped without a second warning.
    if (_warnedChilds.size() < _interactableChilds.size())
        _warnedChilds.resize(_interactableChilds.size(), false);
    if (!_warnedChilds[index]) {
        _warnedChilds[index] = true;
        LogWarning("entry " + std::to_string(index) + " of _interactableChilds " + problem +
                   "; it is skipped");
    }
    return false;
}

bool InteractableObject::Reaches(InteractableObject& from, const InteractableObject& target,
                                 std::vector<const InteractableObject*>& seen) {
    if (&from == &target) return true;
    // Ends loops that don't contain the target: with B listing C and C listing B, a search from B
    // for A meets B again here and gives up on that path.
    if (std::find(seen.begin(), seen.end(), &from) != seen.end()) return false;
    seen.push_back(&from);
    for (const auto& ref : from._interactableChilds)
        if (InteractableObject* next = ref.Get())
            if (Reaches(*next, target, seen)) return true;
    return false;
}

// A refused attempt leaves the timer alone: with a cooldown of 2 and the timer at 1.5, the try
// fails and the wait still has 0.5 to go.
void InteractableObject::TryToInteract(Interacter* interacter) {
    const bool cooledDown = timer >= _interactionCooldown || _interactionCooldown == 0;
    if (AvailableToInteract && cooledDown) {
        // Set before the reaction, because a Use override may need to know who interacts.
        _currentInteracter = interacter;
        OnInteractSucced();
        // Last, so the whole success reaction runs with the timer as it was.
        timer = 0;
    } else {
        OnInteractFailed();
    }
}

void InteractableObject::OnInteractSucced() {
    OnInteractionSuccess.Raise();
    SwitchStates();
}

void InteractableObject::OnInteractFailed() {
    OnInteractionFail.Raise();
}

// One step per call: Use has already stored Used when it returns, so a second plain test in place
// of the else would undo it at once.
void InteractableObject::SwitchStates() {
    if (_currentState == State::Unused)
        Use();
    else if (_currentState == State::Used)
        Unuse();
}

void InteractableObject::Use() {
    OnUnusedInteraction.Raise();
    _currentState = State::Used;
}

void InteractableObject::Unuse() {
    OnUsedInteraction.Raise();
    // Cleared after the event, so its listeners can still read who was interacting.
    _currentInteracter = nullptr;
    _currentState = State::Unused;
}

// Each level tests its own children, so a loop further down ends too: with A listing B, B listing
// C and C listing B, A accepts B, but B refuses C.
void InteractableObject::DisableInteractable() {
    SetEnabled(false);
    // A child that leads back to its parent is skipped, so the walk always ends.
    for (std::size_t i = 0; i < _interactableChilds.size(); ++i)
        if (UsableChild(i)) _interactableChilds[i]->DisableInteractable();
}

void InteractableObject::Reflect(platform::TypeBuilder<InteractableObject>& t) {
    ReflectBase(t);
}

}  // namespace InteractSystem::Objects

std::span<const std::string_view>
platform::EnumNames<InteractSystem::Objects::InteractableObject::State>::List() {
    // Same order as the enum's values, 0 and 1.
    static constexpr std::array<std::string_view, 2> kNames{"Unused", "Used"};
    return kNames;
}

GAME_REGISTER_TYPE_NAMED(InteractSystem::Objects::InteractableObject, InteractableObject)
