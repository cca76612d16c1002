#pragma once

#include <string>
#include <vector>

#include "combat/path_point.h"
#include "platform/fsm/state_action.h"
#include "platform/nav/nav_agent.h"
#include "platform/ref.h"
#include "platform/routine.h"

/// A state-machine action that walks the machine's navigation agent from path point to path
/// point, in order or at random, moving on when the object variable `_currentPathPoint`
/// names the point it was sent to. It checks that variable every 0.1 s, the first time at once.
class FollowPathPoints : public platform::StateAction {
  public:
    std::vector<platform::Ref<PathPoint>> _pathPoints;
    platform::ObjectVariable _currentPathPoint;
    bool _isRandomPointToFollow = false;

    void OnCreate() override;
    void OnEnter() override;
    void OnExit() override;

    int CurrentPointIndex() const { return _currentPointIndex; }

    static void Reflect(platform::TypeBuilder<FollowPathPoints>& t);

  private:
    platform::Routine DoCheck();
    void CheckPoints();
    /// Moves `_currentPointIndex` on and gives that point; null when that entry is empty.
    PathPoint* NextPointToFollow();
    void SendTo(PathPoint* point);
    void WarnOnce(bool& flag, const std::string& text);

    platform::Ref<platform::NavAgent> _agent;
    int _currentPointIndex = 0;
    platform::RoutineHandle _doCheck;
    bool _warnedAgent = false;
    bool _warnedPoints = false;
    bool _warnedVariable = false;
};
