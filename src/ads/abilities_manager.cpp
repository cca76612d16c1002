/*
 * Turns a button's id into a rewarded video and the video's outcome into a boost. The ad manager
 * is looked up on enabling and the boosts on the first frame; both are held as refs that are read
 * again at each use, so one that has gone is skipped.
 */
#include "ads/abilities_manager.h"

#include "platform/engine.h"
#include "platform/registration.h"

void AbilitiesManager::OnEnabled() {
    // A removed ad manager reads as none, so the scene is asked again.
    if (!_adManager) _adManager = GetEngine().FindComponent<AdManager>();
}

void AbilitiesManager::OnFirstFrame() {
    _abilities.clear();
    for (BaseAbility* ability : Object().GetComponentsInChildren<BaseAbility>(false))
        _abilities.emplace_back(ability);
    _speedUp = Object().GetComponentInChildren<SpeedUpAbility>(false);
    _jumpUp = Object().GetComponentInChildren<JumpUpAbility>(false);
}

// The handler is picked before the ad manager is looked at, so an unknown id returns without a log
// entry. The scene is not searched again here: a missing manager stays missing until the next
// OnEnabled.
void AbilitiesManager::Rewarded(int id) {
    void (AbilitiesManager::*handler)(bool) = nullptr;
    if (id == kJumpId)
        handler = &AbilitiesManager::enableJumpAbility;
    else if (id == kSpeedId)
        handler = &AbilitiesManager::enableSpeedAbility;
    else
        return;
    // Once the ads switch has removed it, no more videos are asked for here.
    AdManager* ads = _adManager.Get();
    if (ads == nullptr) {
        GetEngine().GetLog().Trace("note",
                                   Describe() + ": no live AdManager; no video is asked for");
        return;
    }
    ads->ShowRewarded(platform::RewardedCompletion(
        this, [this, handler](bool complete) { (this->*handler)(complete); }));
}

// A video that was not completed arrives as false and changes nothing.
void AbilitiesManager::enableJumpAbility(bool complete) {
    if (!complete) return;
    if (JumpUpAbility* jump = _jumpUp.Get()) jump->EnableAbility();
}

void AbilitiesManager::enableSpeedAbility(bool complete) {
    if (!complete) return;
    if (SpeedUpAbility* speed = _speedUp.Get()) speed->EnableAbility();
}

// Needs no video. Before the first frame the list is still empty, so a call then does nothing.
void AbilitiesManager::EnableAllAbilities() {
    for (const auto& ability : _abilities)
        if (BaseAbility* a = ability.Get()) a->EnableAbility();
}

// Only the buttons are registered as fields; the other refs are filled in by the hooks at run
// time.
void AbilitiesManager::Reflect(platform::TypeBuilder<AbilitiesManager>& t) {
    t.Field("_speedUpButton", &AbilitiesManager::_speedUpButton)
        .Field("_jumpUpButton", &AbilitiesManager::_jumpUpButton)
        .Method("Rewarded", &AbilitiesManager::Rewarded)
        .Method("EnableAllAbilities", &AbilitiesManager::EnableAllAbilities);
}

GAME_REGISTER_TYPE(AbilitiesManager)
