#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>

#include "platform/engine.h"
#include "platform/math.h"

namespace platform {

class Collider;
class RigidBody;

/// A layer mask that lets a query see every layer.
inline constexpr int kAllLayers = -1;

struct RayHit {
    Collider* collider = nullptr;  // valid until the end of the frame
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

/// The 3D physics, added to the engine by InstallPhysics: gravity and collisions for rigid
/// bodies, trigger contacts, raycasts. Bullet does the work behind this interface.
///
/// Colliders and rigid bodies join while they are enabled on an active object and leave when
/// disabled, deactivated or destroyed; the world never searches the scene for them, and a
/// step costs what moves, not what stands still.
///
/// One physics step (after the physics-step hooks):
///  1. objects that code moved or whose colliders changed since the last step are brought in,
///     so a teleport is seen by this step;
///  2. bodies move; dynamic bodies' poses and velocities are written back to them;
///  3. trigger contacts are reported (DeliverContact), to the ContactReceiver components of
///     both sides.
///
/// Contacts: a pair of a trigger collider and another collider (trigger or solid), where the
/// object of at least one of the two holds an enabled RigidBody, is reported once when the two
/// start to overlap and once when they stop. Within a step, ends come before begins; each in
/// the order the colliders joined. When one side leaves (disabled, deactivated or destroyed)
/// its contacts end at once and it hears nothing more. The side that stays hears the end at the
/// next step, with the departed collider as the other side, unless that collider has been
/// destroyed by then: a removed collider is never handed to a hook. (A side that leaves in its
/// own begin hook, like a pickup hiding itself, still lets the other side hear that begin.)
/// Colliders of one object never make a pair.
class PhysicsWorld : public EngineExtension {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics installed on that engine, or null.
    static PhysicsWorld* Of(Engine& engine);

    /// The nearest collider that the ray meets within `maxDistance`, on a layer of `layerMask`
    /// (bit n for layer n). Triggers count when RaysHitTriggers() is on. A ray that starts
    /// inside a collider does not hit it. Sees objects where they are now, between steps too.
    std::optional<RayHit> Raycast(const Vec3& origin, const Vec3& direction,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  int layerMask = kAllLayers);

    /// Whether rays hit trigger colliders: the one setting for every ray (on by default).
    bool RaysHitTriggers() const;
    void SetRaysHitTriggers(bool hit);
    Vec3 Gravity() const;  // (0, -9.81, 0) by default
    void SetGravity(const Vec3& gravity);

    /// What the world holds, for benchmarks and diagnostics.
    struct Stats {
        std::size_t colliders = 0;
        std::size_t bodies = 0;
        /// Pairs whose bounds overlap and that could make a contact: what a step tests.
        std::size_t candidatePairs = 0;
        std::size_t touchingPairs = 0;
        /// Objects brought up to date since the last step began: what moving, turning or
        /// changing colliders cost the physics.
        std::size_t updatedObjects = 0;
    };
    Stats GetStats() const;

    /// Runs in each physics step, after the physics-step hooks.
    PhaseSet Phases() const override { return PhaseBit(FramePhase::PhysicsStep); }
    void RunPhase(Engine& engine, FramePhase phase) override;
    void OnSceneUnloaded(Engine& engine) override;

    // Called by the components' enable and disable hooks and setting writes.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void SettingChanged(Collider& collider);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

/// Adds the physics to the engine, once: later calls return the same world. Colliders and
/// bodies already enabled join it.
PhysicsWorld& InstallPhysics(Engine& engine);

}  // namespace platform
