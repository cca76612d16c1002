#pragma once

namespace platform {

class Collider;

/// The contact hooks. A component that wants to hear the trigger contacts of the colliders on
/// its object derives from this beside Component (`class Coin : public Component, public
/// ContactReceiver`) and overrides one or both hooks; the physics visits only such components.
///
/// A hook is called only on an enabled component of an active object, and `other` is never a
/// removed collider; see PhysicsWorld for when contacts begin and end.
class ContactReceiver {
  public:
    virtual ~ContactReceiver() = default;
    virtual void OnContactBegin(Collider& /*other*/) {}
    virtual void OnContactEnd(Collider& /*other*/) {}
};

/// Hands one contact of `self` with `other` to the receivers on `self`'s object, by the rules
/// above: the physics back end's delivery, also used by tests to stand in for it. A receiver
/// whose hook removes `other` stops the delivery to the rest.
void DeliverContact(Collider& self, Collider& other, bool begin);

}  // namespace platform
