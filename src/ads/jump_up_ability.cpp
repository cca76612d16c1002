#include "ads/jump_up_ability.h"

#include "platform/engine.h"

void JumpUpAbility::OnFirstFrame() {
    SetUp();
}

bool JumpUpAbility::SetUp() {
    if (_setUp) return true;
    _setUp = true;
    _playerCharacterController = GetEngine().FindComponent<platform::CharacterMovement>();
    if (!_playerCharacterController) {
        LogError("there is no CharacterMovement; the jump boost does nothing");
        return false;
    }
    _initialValue = _playerCharacterController->jumpImpulse;
    return true;
}

void JumpUpAbility::AbilityEffect(int value) {
    SetUp();
    // Gone with its scene (a disable at unload) or never found: nothing to change.
    platform::CharacterMovement* controller = _playerCharacterController.Get();
    if (controller == nullptr) return;
    controller->jumpImpulse = _initialValue + AffectValue * static_cast<float>(value);
}

void JumpUpAbility::Reflect(platform::TypeBuilder<JumpUpAbility>& t) {
    ReflectBase(t);
}

GAME_REGISTER_TYPE(JumpUpAbility)
