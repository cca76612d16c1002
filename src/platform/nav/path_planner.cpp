/*
 * Chooses the planner that agents ask for their corners: the one held by the engine's Navigation
 * extension, or a shared straight-line planner when there is none.
 */
#include "platform/nav/path_planner.h"

namespace platform {

bool StraightLinePlanner::Plan(const Vec3& /*from*/, const Vec3& to, std::vector<Vec3>& corners) {
    corners.clear();
    corners.push_back(to);
    return true;
}

Navigation::Navigation(std::unique_ptr<PathPlanner> planner) {
    SetPlanner(std::move(planner));
}

void Navigation::SetPlanner(std::unique_ptr<PathPlanner> planner) {
    // Keeps planner_ from being null, which Planner() relies on when it dereferences it.
    planner_ = planner ? std::move(planner) : std::make_unique<StraightLinePlanner>();
}

PathPlanner& Navigation::PlannerOf(Engine& engine) {
    static StraightLinePlanner straight;
    Navigation* nav = engine.Extension<Navigation>();
    return nav != nullptr ? nav->Planner() : straight;
}

Navigation& InstallNavigation(Engine& engine, std::unique_ptr<PathPlanner> planner) {
    if (Navigation* nav = engine.Extension<Navigation>()) {
        // The Navigation object stays, but its previous planner is destroyed, so references to
        // that planner end here.
        nav->SetPlanner(std::move(planner));
        return *nav;
    }
    return engine.AddExtension(std::make_unique<Navigation>(std::move(planner)));
}

}  // namespace platform
