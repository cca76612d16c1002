#pragma once

#include "platform/component.h"

namespace platform {

template <class T>
class TypeBuilder;

/// The character kit's movement: walks the character by the movement input (world x and z)
/// at `moveSpeed` and jumps with `jumpImpulse`, both read live in every frame. With a rigid
/// body it sets the body's velocity (a jump sets the upward speed to impulse / mass);
/// without one it moves the transform and cannot jump.
class CharacterMovement : public Component {
  public:
    float moveSpeed = 5.0f;
    float jumpImpulse = 5.0f;

    void OnFrame() override;

    static void Reflect(TypeBuilder<CharacterMovement>& t);
};

}  // namespace platform
