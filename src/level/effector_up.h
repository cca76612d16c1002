#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/contact_receiver.h"
#include "platform/physics/rigid_body.h"
#include "platform/ref.h"
#include "platform/reflect.h"

/// An up-effector: while the player is inside, it moves the player's object along `_direction`
/// (in the effector's own axes) at `_force` units per second, at every physics step. The push
/// moves the position directly; the player's velocity is left alone.
class EffectorUp : public platform::Component, public platform::ContactReceiver {
  public:
    float _force = 3.0f;
    platform::Vec3 _offset;  // kept with the scene; nothing reads it
    platform::Vec3 _direction = platform::Vec3::Up();

    void OnFirstFrame() override;
    void OnContactBegin(platform::Collider& other) override;
    void OnContactEnd(platform::Collider& other) override;
    void OnPhysicsStep() override;

    bool IsPlayerEntered() const { return _isPlayerEntered; }
    platform::RigidBody* PlayerBody() const { return _player.Get(); }

    static void Reflect(platform::TypeBuilder<EffectorUp>& t);

  private:
    platform::Ref<platform::RigidBody> _player;
    bool _isPlayerEntered = false;
};
