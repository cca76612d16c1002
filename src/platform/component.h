#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/ref.h"
#include "platform/routine.h"

namespace platform {

class Engine;
class SceneObject;

/// Which hooks a component type overrides; the frame loop only visits those.
enum HookBits : std::uint32_t {
    kHookFrame = 1u << 0,
    kHookPhysicsStep = 1u << 1,
};

/// A piece of behaviour on a scene object. Hooks are public virtuals so the engine can tell,
/// when the component is added, which ones a type overrides; the most-derived override runs.
///
/// Order on one component: OnCreate (when its object is first active), OnEnabled, OnFirstFrame
/// (before its first OnFrame, once), then OnFrame / OnPhysicsStep while enabled on an active
/// object, OnDisabled when switched off or deactivated, OnRemoved when destroyed. Services add
/// hooks of their own through interfaces a component also derives from (contacts:
/// `ContactReceiver` in `physics/`).
class Component : public Lifetime {
  public:
    ~Component() override;

    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnRemoved() {}

    SceneObject& Object() const { return *object_; }
    Engine& GetEngine() const;
    /// Registered type name, as scene files and logs spell it.
    std::string TypeName() const;
    /// "<Type> on '<object path>'", for log lines that name who is complaining.
    std::string Describe() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// Its creation hook has run: it is live in the scene (and not only being built).
    bool IsCreated() const { return created_; }

    /// Runs the routine at once up to its first wait; it ends when it finishes, when stopped,
    /// or when this component's object is deactivated or destroyed. (Other owners of
    /// routines, such as actions, use Engine::StartRoutine.)
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    void LogError(const std::string& text) const;
    void LogWarning(const std::string& text) const;

  protected:
    Component() = default;

  private:
    friend class Engine;
    friend class SceneObject;

    // Small ones first, to share the base's padding: a frame pass reads a component's first
    // cache line only, and most fit in one.
    bool enabled_ = true;
    bool created_ = false;
    bool enabledHookDone_ = false;  // OnEnabled ran and OnDisabled has not yet
    bool started_ = false;
    bool startQueued_ = false;
    std::uint8_t hooks_ = 0;       // HookBits
    std::uint32_t frameSlot_ = 0;  // in the engine's lists of hooks (HookList)
    std::uint32_t physicsSlot_ = 0;
    SceneObject* object_ = nullptr;
};

template <class T>
constexpr std::uint32_t HookMaskOf() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        mask |= kHookPhysicsStep;
    return mask;
}

}  // namespace platform
