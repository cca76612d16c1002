#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/signal.h"

namespace platform {

template <class T>
class TypeBuilder;

/// Walks its object to a destination at `speed`, along the corners the engine's path
/// planner gives (a straight line when no navigation mesh is installed), and comes to rest
/// `stoppingDistance` short of it. It walks on the ground plane: only x and z change, the
/// height stays where the scene or the physics puts it, and distances are measured flat.
///
/// It moves in its every-frame hook, while enabled on an active object, has a path and is
/// not stopped. Stopping keeps the path, so a resume walks on; clearing the path stands it
/// still until the next destination. A move of the object from outside (a teleport, a push)
/// is simply walked from: every frame starts from where the object is.
///
/// Traced as `nav`: "destination x y z" for a new path or when the destination has moved more
/// than a quarter unit from the one traced last (a chaser sets it every frame), "stop" and "resume"
/// when the stopped flag changes, "clear" when a path is dropped, "arrived" once per arrival.
class NavAgent : public Component {
  public:
    float speed = 3.5f;
    float stoppingDistance = 0.0f;
    /// Turn to face the way it walks (about the vertical axis only).
    bool updateRotation = true;

    /// Plans from where the object is now. False, with the old path dropped, when the planner
    /// finds no way. Calling it again with the same point (every frame, say) only re-plans.
    bool SetDestination(const Vec3& target);
    /// The last destination set (as given, before any flattening).
    Vec3 Destination() const { return destination_; }
    bool HasPath() const { return hasPath_; }
    /// Whether a path is still being worked out. The planners here answer at once, so this is
    /// always false; code that waits for it stays right with a planner that takes longer.
    bool PathPending() const { return false; }
    /// Flat distance left along the path; 0 without a path.
    float RemainingDistance() const;
    /// Has a path and lies within `stoppingDistance` of its end.
    bool HasArrived() const { return arrived_; }

    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }
    /// Drops the path: the agent stands until it is given a destination again.
    void ResetPath();

    /// Raised once each time the agent comes within `stoppingDistance` of its destination.
    Signal<>& Arrived() { return arrivedSignal_; }

    void OnFrame() override;

    static void Reflect(TypeBuilder<NavAgent>& t);

  private:
    void Walk(float seconds);
    void Trace(const std::string& what) const;

    Vec3 destination_;
    Vec3 traced_;  // the destination last traced
    std::vector<Vec3> corners_;
    std::size_t corner_ = 0;
    bool hasPath_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    Signal<> arrivedSignal_;
};

}  // namespace platform
