/*
 * Handles the player reaching the finish. Contact with an object tagged "Player" first starts a
 * new game on the CoinManager, if one is alive, then raises the event and last shows and unlocks
 * the cursor, so listeners run after the coins are restored.
 */
#include "speedrun/win_trigger_enter.h"

#include "economy/coin_manager.h"
#include "platform/engine.h"
#include "platform/registration.h"

void WinTriggerEnter::OnContactBegin(platform::Collider& other) {
    if (other.Object().Tag() != "Player") return;
    platform::Engine& engine = GetEngine();
    // A level without a coin keeper still finishes; the game's log stays silent about it.
    if (CoinManager* keeper = engine.FindComponent<CoinManager>())
        keeper->StartNewGame();
    else
        engine.GetLog().Trace("note", Describe() + ": no live CoinManager; no coins restored");
    OnPlayerEnter.Raise();
    engine.GetCursor().SetVisible(true);
    engine.GetCursor().SetLock(platform::CursorLock::None);
}

void WinTriggerEnter::Reflect(platform::TypeBuilder<WinTriggerEnter>& t) {
    t.Event("OnPlayerEnter", &WinTriggerEnter::OnPlayerEnter);
}

GAME_REGISTER_TYPE(WinTriggerEnter)
