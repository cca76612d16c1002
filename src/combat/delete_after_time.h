#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

/// Removes its object once more than `_time` seconds of physics time have passed since it
/// began counting (its first physics step).
class DeleteAfterTime : public platform::Component {
  public:
    float _time = 5.0f;
    float timer = 0.0f;

    void OnPhysicsStep() override;

    static void Reflect(platform::TypeBuilder<DeleteAfterTime>& t);
};
