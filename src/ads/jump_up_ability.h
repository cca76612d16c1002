#pragma once

#include "ads/base_ability.h"
#include "platform/kit/character_movement.h"
#include "platform/ref.h"

/// Raises the player's jump impulse by `AffectValue` while it is on.
class JumpUpAbility : public BaseAbility {
  public:
    void OnFirstFrame() override;

    float InitialValue() const { return _initialValue; }

    static void Reflect(platform::TypeBuilder<JumpUpAbility>& t);

  protected:
    void AbilityEffect(int value) override;

  private:
    /// Finds the controller and reads its impulse, once: a boost switched on earlier than
    /// the first frame must not become the base.
    bool SetUp();

    platform::Ref<platform::CharacterMovement> _playerCharacterController;
    float _initialValue = 0.0f;
    bool _setUp = false;
};
