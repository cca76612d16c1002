/*
 * Turns a navigation agent's arrival signal into a write to a state machine's object variable.
 * Enabling finds the agent and connects, disabling disconnects; an arrival in between picks a
 * point and hands it to SetReached, which scene data can also call by name.
 */
#include "platform/fsm/arrival_variable.h"

#include "platform/registration.h"

#include <limits>

#include "platform/engine.h"

namespace platform {

void ArrivalVariable::OnEnabled() {
    if (!machine) machine = Object().GetComponent<StateMachine>();
    agent_ = Object().GetComponent<NavAgent>();
    if (NavAgent* agent = agent_.Get())
        connection_ = agent->Arrived().Connect(this, [this] { Arrived(); });
}

void ArrivalVariable::OnDisabled() {
    // If the agent was destroyed first, its Ref reads empty and there is no signal to leave.
    if (NavAgent* agent = agent_.Get()) agent->Arrived().Disconnect(connection_);
    connection_ = {};
}

void ArrivalVariable::Arrived() {
    NavAgent* agent = agent_.Get();
    if (agent == nullptr) return;
    const Vec3 to = agent->Destination();
    SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : points) {
        SceneObject* p = ref.Get();
        if (p == nullptr) continue;
        Vec3 d = p->GetTransform().Position() - to;
        d.y = 0;  // the agent measures on the ground plane
        const float distance = d.Length();
        // Strictly less, so of two equally near points the one listed first wins. With no live
        // point `nearest` stays null and the variable keeps its value.
        if (distance < best) {
            best = distance;
            nearest = p;
        }
    }
    if (nearest != nullptr) SetReached(nearest);
}

void ArrivalVariable::SetReached(SceneObject* point) {
    StateMachine* m = machine.Get();
    if (m == nullptr || !m->SetObjectVariable(variable, point)) {
        if (!warned_)
            LogWarning(m == nullptr ? "has no StateMachine to tell"
                                    : "its machine has no variable '" + variable + "'");
        warned_ = true;
    }
}

void ArrivalVariable::Reflect(TypeBuilder<ArrivalVariable>& t) {
    t.Field("machine", &ArrivalVariable::machine)
        .Field("variable", &ArrivalVariable::variable)
        .Field("points", &ArrivalVariable::points)
        .Method("SetReached", &ArrivalVariable::SetReached);
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::ArrivalVariable, ArrivalVariable)
