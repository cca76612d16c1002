/*
 * Keeps the on/off flag and passes 1 or 0 to the virtual AbilityEffect, empty here.
 */
#include "ads/base_ability.h"

void BaseAbility::EnableAbility() {
    _isAbilityApplied = true;
    AbilityEffect(1);
}

void BaseAbility::DisableAbility() {
    _isAbilityApplied = false;
    AbilityEffect(0);
}

void BaseAbility::AbilityEffect(int) {}

// Runs even if the boost was never on, so overrides must accept a 0 without an earlier 1.
void BaseAbility::OnDisabled() {
    DisableAbility();
}
