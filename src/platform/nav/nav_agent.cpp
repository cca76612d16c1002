/*
 * Moves an object along planned corners, a frame's worth of distance at a time. SetDestination
 * asks the engine's planner to fill the corner list, and OnFrame passes the frame time to Walk,
 * which advances through that list, turns the object and decides on arrival. The corner index, the
 * path flag and the arrived flag are shared by these steps, and ResetPath puts all three back
 * together.
 */
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine.h"
#include "platform/nav/path_planner.h"
#include "platform/registry.h"

namespace platform {
namespace {

// Below this a distance counts as none: floats that walked to a point rarely land on it.
constexpr float kEpsilon = 1e-4f;
// A destination that moved less than this is the same one.
constexpr float kSameDestination = 1e-3f;
// A chaser sets its destination every frame; a line is printed when it has moved this far
// from the one printed last, so a trace shows where the agent heads without a line a frame.
constexpr float kTraceMove = 0.25f;

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

float FlatDistance(const Vec3& a, const Vec3& b) {
    return Flat(a - b).Length();
}

/// Two decimals at most: "4.03", "1", "-0.5".
std::string Number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(f));
    std::string s(buf);
    // A finite number printed this way has a point, so the loop stops there at the latest: 100.00
    // becomes "100." and then "100".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

void NavAgent::Trace(const std::string& what) const {
    Log& log = GetEngine().GetLog();
    if (log.Tracing()) log.Trace("nav", Object().Path() + " " + what);
}

bool NavAgent::SetDestination(const Vec3& target) {
    const bool fresh = !hasPath_;
    // Compared before destination_ is overwritten. Setting the same point again leaves arrived_
    // alone, so an agent already there does not raise its signal every frame.
    const bool changed = fresh || !Near(target, destination_, kSameDestination);
    destination_ = target;
    const Vec3 from = Object().GetTransform().Position();
    if (!Navigation::PlannerOf(GetEngine()).Plan(from, target, corners_) || corners_.empty()) {
        ResetPath();
        return false;
    }
    corner_ = 0;
    hasPath_ = true;
    if (changed) arrived_ = false;
    // Measured from the last traced point, not the last destination, so small moves add up: at 0.1
    // a call in one direction, the third call prints.
    if (fresh || (target - traced_).Length() > kTraceMove) {
        traced_ = target;
        Trace("destination " + Number(target.x) + " " + Number(target.y) + " " + Number(target.z));
    }
    return true;
}

float NavAgent::RemainingDistance() const {
    if (!hasPath_) return 0.0f;
    float total = 0.0f;
    Vec3 at = Object().GetTransform().Position();
    for (std::size_t i = corner_; i < corners_.size(); ++i) {
        total += FlatDistance(corners_[i], at);
        at = corners_[i];
    }
    return total;
}

void NavAgent::SetStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    Trace(stopped ? "stop" : "resume");
}

void NavAgent::ResetPath() {
    if (hasPath_) Trace("clear");
    hasPath_ = false;
    arrived_ = false;
    corners_.clear();
    corner_ = 0;
}

void NavAgent::OnFrame() {
    if (!hasPath_ || stopped_) return;
    Walk(GetEngine().GetTime().FrameTime());
}

void NavAgent::Walk(float seconds) {
    Transform& t = Object().GetTransform();
    const Vec3 start = t.Position();
    Vec3 pos = start;
    float budget = std::max(0.0f, speed) * seconds;
    Vec3 heading;
    // One frame can pass several corners, with the unused distance carried on. At speed 3.5 a 0.1
    // second frame has 0.35 to spend: a corner 0.2 away takes 0.2, and 0.15 goes towards the next.
    while (corner_ < corners_.size()) {
        const bool last = corner_ + 1 == corners_.size();
        const float stopAt = last ? std::max(0.0f, stoppingDistance) : 0.0f;
        Vec3 toCorner = Flat(corners_[corner_] - pos);
        const float length = toCorner.Length();
        if (length <= stopAt + kEpsilon) {
            // The index stays on the last corner, so RemainingDistance still measures to the end
            // and an agent pushed away has something to walk back to.
            if (last) break;
            ++corner_;
            continue;
        }
        if (budget <= 0.0f) break;
        const float step = std::min(budget, length - stopAt);
        heading = toCorner / length;
        pos += heading * step;
        budget -= step;
    }
    if (!(pos == start)) t.SetPosition(pos);
    // The heading is either a unit vector or, when no step was taken, zero; then the old rotation
    // stays.
    if (updateRotation && heading.Length() > 0.5f)
        t.SetRotation(Quat::LookRotation(heading, Vec3::Up()));

    // Uses the same tolerance as the loop above, so an agent that stopped there because it was
    // close enough also counts as arrived.
    const bool within = RemainingDistance() <= std::max(0.0f, stoppingDistance) + kEpsilon;
    if (within && !arrived_) {
        // Set before the signal is raised: a listener may call SetDestination, whose reset of this
        // flag must not be overwritten afterwards.
        arrived_ = true;
        Trace("arrived");
        arrivedSignal_.Raise();
    } else if (!within) {
        arrived_ = false;  // pushed away: it walks back and arrives again
    }
}

void NavAgent::Reflect(TypeBuilder<NavAgent>& t) {
    t.Field("speed", &NavAgent::speed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Method("Stop", &NavAgent::Stop)
        .Method("Resume", &NavAgent::Resume)
        .Method("ResetPath", &NavAgent::ResetPath)
        .Observe("stopped", [](const NavAgent& a) { return a.IsStopped(); })
        .Observe("hasPath", [](const NavAgent& a) { return a.HasPath(); })
        .Observe("destination", [](const NavAgent& a) { return a.Destination(); });
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::NavAgent, NavAgent)
