/*
 * Sends the agent to entry 0 on entering, then lets a routine compare the object held by the
 * machine's variable with the point aimed at; a match advances `_currentPointIndex` and sends the
 * agent on. No distance is measured here, so progress depends on whatever sets that variable.
 */
#include "combat/follow_path_points.h"

#include "platform/registration.h"

#include "platform/engine.h"
#include "platform/fsm/state_machine.h"
#include "platform/scene_object.h"

void FollowPathPoints::OnCreate() {
    _agent = Owner().GetComponent<platform::NavAgent>();
}

void FollowPathPoints::OnEnter() {
    platform::NavAgent* agent = _agent.Get();
    if (agent == nullptr) {
        WarnOnce(_warnedAgent, "the machine's object has no NavAgent; nobody walks the path");
        return;
    }
    agent->Resume();
    _currentPointIndex = 0;
    if (_pathPoints.empty()) {
        WarnOnce(_warnedPoints, "_pathPoints is empty; there is nowhere to walk");
        return;
    }
    SendTo(_pathPoints[0].Get());
    // Started only after the empty-list check, because CheckPoints indexes the list without
    // testing its size.
    _doCheck = StartRoutine(DoCheck());
}

void FollowPathPoints::OnExit() {
    // The routine goes first, so that no later check gives the halted agent a new destination.
    StopRoutine(_doCheck);
    _doCheck = {};
    if (platform::NavAgent* agent = _agent.Get()) {
        agent->ResetPath();
        agent->Stop();
    }
}

platform::Routine FollowPathPoints::DoCheck() {
    for (;;) {
        CheckPoints();
        co_await platform::WaitSeconds{0.1};
    }
}

void FollowPathPoints::CheckPoints() {
    if (!_currentPathPoint.IsBound(*this)) {
        WarnOnce(_warnedVariable, "_currentPathPoint names no variable of the machine ('" +
                                      _currentPathPoint.name + "'); the walk never moves on");
        return;
    }
    platform::SceneObject* reached = _currentPathPoint.Get(*this);
    if (reached == nullptr) return;
    PathPoint* target = _pathPoints[static_cast<std::size_t>(_currentPointIndex)].Get();
    // After an advance the variable may still name the previous point; it then fails this
    // comparison, so one arrival does not skip several points.
    if (target == nullptr || reached != &target->Object()) return;
    SendTo(NextPointToFollow());
}

PathPoint* FollowPathPoints::NextPointToFollow() {
    const int count = static_cast<int>(_pathPoints.size());
    // In order, the index wraps after the last entry: three points give 0, 1, 2, 0. At random,
    // nothing here excludes the current index.
    if (_isRandomPointToFollow)
        _currentPointIndex = Machine().GetEngine().GetRandom().Range(0, count);
    else
        _currentPointIndex = _currentPointIndex < count - 1 ? _currentPointIndex + 1 : 0;
    return _pathPoints[static_cast<std::size_t>(_currentPointIndex)].Get();
}

void FollowPathPoints::SendTo(PathPoint* point) {
    if (point == nullptr) {
        WarnOnce(_warnedPoints, "entry " + std::to_string(_currentPointIndex) +
                                    " of _pathPoints is empty; the agent is not sent there");
        return;
    }
    if (platform::NavAgent* agent = _agent.Get()) agent->SetDestination(point->PointPosition());
}

// Each flag silences its own warning after the first. `_warnedPoints` serves both the empty list
// and an empty entry, so whichever comes first mutes the other.
void FollowPathPoints::WarnOnce(bool& flag, const std::string& text) {
    if (!flag) LogWarning(text);
    flag = true;
}

void FollowPathPoints::Reflect(platform::TypeBuilder<FollowPathPoints>& t) {
    t.Field("_pathPoints", &FollowPathPoints::_pathPoints)
        .Field("_currentPathPoint", &FollowPathPoints::_currentPathPoint)
        .Field("_isRandomPointToFollow", &FollowPathPoints::_isRandomPointToFollow);
}

GAME_REGISTER_ACTION(FollowPathPoints)
