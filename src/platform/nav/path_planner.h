#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace platform {

/// Finds the way between two points. The agent walks the corners it gives, one after the
/// other; a planner over a navigation mesh (obstacles, floors, ramps) sits behind this too.
class PathPlanner {
  public:
    virtual ~PathPlanner() = default;
    /// Fills `corners` with the points from `from` to `to`, ending at the reachable point
    /// nearest `to`. False when there is no way at all. `corners` keeps its storage between
    /// calls, so an agent that re-plans every frame does not allocate.
    virtual bool Plan(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) = 0;
};

/// No navigation mesh: the way is the straight line to the destination.
class StraightLinePlanner final : public PathPlanner {
  public:
    bool Plan(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) override;
};

/// The engine's navigation: which planner the agents use. Without it installed, agents walk
/// straight lines.
class Navigation : public EngineExtension {
  public:
    explicit Navigation(std::unique_ptr<PathPlanner> planner);
    PathPlanner& Planner() { return *planner_; }
    /// Null puts the straight line back.
    void SetPlanner(std::unique_ptr<PathPlanner> planner);

    /// The planner installed on that engine, or the straight line.
    static PathPlanner& PlannerOf(Engine& engine);

  private:
    std::unique_ptr<PathPlanner> planner_;
};

/// Adds the navigation to the engine with that planner, once: a later call swaps the planner.
Navigation& InstallNavigation(Engine& engine, std::unique_ptr<PathPlanner> planner);

}  // namespace platform
