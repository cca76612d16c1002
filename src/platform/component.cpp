/*
 * Connects a component to its object's engine: routines, enable and disable hooks and logging are
 * forwarded there. Most calls therefore need object_ to be set, while Describe, SetEnabled and
 * IsActiveAndEnabled also cope without it.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/registration.h"

namespace platform {

Component::~Component() = default;

Engine& Component::GetEngine() const {
    return object_->GetEngine();
}

std::string Component::TypeName() const {
    return Registry::Global().NameOf(*this);
}

std::string Component::Describe() const {
    return TypeName() + " on '" + (object_ != nullptr ? object_->Path() : std::string("?")) + "'";
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not run the hooks twice.
    if (enabled_ == enabled) return;
    // Stored before the engine is called, so hooks see the new value.
    enabled_ = enabled;
    // Without an object, or once destroyed, only the flag changes.
    if (IsDestroyed() || object_ == nullptr) return;
    if (enabled)
        GetEngine().EnsureCreatedAndEnabled(*this);
    else
        GetEngine().RunDisable(*this);
}

bool Component::IsActiveAndEnabled() const {
    // The component's own flag isn't enough: an inactive object above it in the hierarchy also
    // makes this false.
    return enabled_ && object_ != nullptr && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().StopRoutine(*this, handle);
}

void Component::StopAllRoutines() {
    GetEngine().StopRoutines(*this);
}

void Component::LogError(const std::string& text) const {
    GetEngine().GetLog().Error(Describe() + ": " + text);
}

void Component::LogWarning(const std::string& text) const {
    GetEngine().GetLog().Warning(Describe() + ": " + text);
}

}  // namespace platform
