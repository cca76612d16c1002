/*
 * Saves the jump impulse once and afterwards writes that base plus AffectValue times the 0 or 1 it
 * receives. Because each write starts from the saved base, enabling twice does not stack.
 */
#include "ads/jump_up_ability.h"

#include "platform/engine.h"
#include "platform/registration.h"

void JumpUpAbility::OnFirstFrame() {
    SetUp();
}

bool JumpUpAbility::SetUp() {
    if (_setUp) return true;
    // Set before the search, so a failed search is neither repeated nor logged again.
    _setUp = true;
    auto* controller = GetEngine().FindComponent<platform::CharacterMovement>();
    _playerCharacterController = controller;
    if (controller == nullptr) {
        LogError("there is no CharacterMovement; the jump boost does nothing");
        return false;
    }
    _initialValue = controller->jumpImpulse;
    return true;
}

void JumpUpAbility::AbilityEffect(int value) {
    SetUp();
    // Gone with its scene (a disable at unload) or never found: nothing to change.
    platform::CharacterMovement* controller = _playerCharacterController.Get();
    if (controller == nullptr) return;
    // With a base of 10 and AffectValue 5, on writes 15 and off writes 10, replacing whatever
    // others set meanwhile.
    controller->jumpImpulse = _initialValue + AffectValue * static_cast<float>(value);
}

void JumpUpAbility::Reflect(platform::TypeBuilder<JumpUpAbility>& t) {
    ReflectBase(t);
}

GAME_REGISTER_TYPE(JumpUpAbility)
