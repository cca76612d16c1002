/*
 * Sums physics step times and destroys the owning object once the sum exceeds the limit.
 */
#include "combat/delete_after_time.h"

#include "platform/engine.h"
#include "platform/registration.h"

void DeleteAfterTime::OnPhysicsStep() {
    timer += GetEngine().GetTime().PhysicsStepTime();
    // A sum exactly equal to `_time` waits one more step.
    if (timer > _time) GetEngine().Destroy(&Object());
}

void DeleteAfterTime::Reflect(platform::TypeBuilder<DeleteAfterTime>& t) {
    t.Field("_time", &DeleteAfterTime::_time);
}

GAME_REGISTER_TYPE(DeleteAfterTime)
