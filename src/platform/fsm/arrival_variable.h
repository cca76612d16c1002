#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fsm/state_machine.h"
#include "platform/nav/nav_agent.h"
#include "platform/registration.h"
#include "platform/signal.h"

namespace platform {

/// Tells a state machine which point its object's navigation agent has reached: at each
/// arrival it writes the listed point nearest the agent's destination into the machine's
/// object variable `variable`. Scene data can also report a point itself with `SetReached`
/// (from a trigger zone at the point, say).
class ArrivalVariable : public Component {
  public:
    /// The machine to tell; the one on this object when not set.
    Ref<StateMachine> machine;
    std::string variable;
    std::vector<Ref<SceneObject>> points;

    void SetReached(SceneObject* point);

    void OnEnabled() override;
    void OnDisabled() override;

    static void Reflect(TypeBuilder<ArrivalVariable>& t);

  private:
    void Arrived();

    Ref<NavAgent> agent_;
    Connection connection_{};
    bool warned_ = false;
};

}  // namespace platform
