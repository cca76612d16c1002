/*
 * Finds the player's health at creation, subscribes to its death at the first frame, and answers a
 * death with a routine that raises one event, waits, and raises the other.
 */
#include "level/player_death_listener.h"

#include "platform/engine.h"
#include "platform/registration.h"

void PlayerDeathListener::OnCreate() {
    // Searched for only once: a player that appears later, or replaces this one, isn't listened
    // to.
    platform::SceneObject* player = GetEngine().FindWithTag("Player");
    if (player == nullptr) {
        LogError("no active object tagged \"Player\"; deaths will not be heard");
        return;
    }
    _playerHealth = player->GetComponent<platform::Health>();
    if (!_playerHealth)
        LogError("the object tagged \"Player\" has no Health; deaths will not be heard");
}

void PlayerDeathListener::OnFirstFrame() {
    platform::Health* health = _playerHealth.Get();
    if (health == nullptr) return;  // reported at creation
    health->OnDead.AddListener(this, [this] { AfterDeath(); });
}

// The cursor is freed without waiting for the routine's delay, so it is usable before
// AfterTimerAfterDeath.
void PlayerDeathListener::AfterDeath() {
    StartRoutine(AfterPlayerDeath());
    if (_showMouseAfterDeath) {
        GetEngine().GetCursor().SetVisible(true);
        GetEngine().GetCursor().SetLock(platform::CursorLock::None);
    }
}

platform::Routine PlayerDeathListener::AfterPlayerDeath() {
    OnDeath.Raise();
    // The delay is read when the wait begins; changing _timer afterwards affects only later
    // deaths.
    co_await platform::WaitSeconds{static_cast<double>(_timer)};
    AfterTimerAfterDeath.Raise();
}

void PlayerDeathListener::Reflect(platform::TypeBuilder<PlayerDeathListener>& t) {
    t.Event("OnDeath", &PlayerDeathListener::OnDeath)
        .Event("AfterTimerAfterDeath", &PlayerDeathListener::AfterTimerAfterDeath)
        .Field("_timer", &PlayerDeathListener::_timer)
        .Field("_showMouseAfterDeath", &PlayerDeathListener::_showMouseAfterDeath);
}

GAME_REGISTER_TYPE(PlayerDeathListener)
