/*
 * Spins the coin and, on the player's contact, adds one to the wallet, plays the pickup sound and
 * deactivates the object instead of destroying it, so that RestoreCoinAvailability can bring it
 * back. `_collected` ties this together: it blocks a second payout and decides in DisableCoin
 * whether the object stays active.
 */
#include "economy/coin.h"

#include "economy/currency_gold.h"
#include "platform/engine.h"
#include "platform/registration.h"

void Coin::OnCreate() {
    FindCollectSound();
}

void Coin::OnPhysicsStep() {
    // No time factor is applied, so the turning speed depends on the physics step rate.
    Object().GetTransform().Rotate({0.0f, 1.0f, 0.0f});
}

void Coin::OnContactBegin(platform::Collider& other) {
    if (!other.Object().CompareTag("Player") || _collected) return;
    CollectCoin();
}

void Coin::CollectCoin() {
    CurrencyGold::AddMoney(1);
    _collected = true;
    // The source sits on the separate "CoinCollectSFX" object, not on the coin that is deactivated
    // below.
    if (platform::AudioSource* audio = _coinCollectAudio.Get()) {
        audio->pitch = GetEngine().GetRandom().Range(0.9f, 1.1f);
        audio->Play();
    } else {
        LogError("no pickup sound (\"CoinCollectSFX\"); the coin is collected silently");
    }
    DisableCoin();
}

void Coin::DisableCoin() {
    // Follows the flag: called on an uncollected coin, this leaves it active.
    Object().SetActive(!_collected);
}

void Coin::RestoreCoinAvailability() {
    _collected = false;
    if (!Object().ActiveSelf()) Object().SetActive(true);
    FindCollectSound();
}

void Coin::FindCollectSound() {
    // Cleared first, so a failed search does not leave an earlier source in place.
    _coinCollectAudio = nullptr;
    platform::SceneObject* sfx = GetEngine().FindByName("CoinCollectSFX");
    if (sfx == nullptr) {
        LogError("no active object named \"CoinCollectSFX\"; pickups will be silent");
        return;
    }
    _coinCollectAudio = sfx->GetComponent<platform::AudioSource>();
    // Nothing fails yet: a pickup without the sound reports it then.
    if (!_coinCollectAudio)
        GetEngine().GetLog().Trace("note", Describe() + ": \"CoinCollectSFX\" has no AudioSource");
}

void Coin::Reflect(platform::TypeBuilder<Coin>& t) {
    t.Method("RestoreCoinAvailability", &Coin::RestoreCoinAvailability)
        .Method("DisableCoin", &Coin::DisableCoin);
}

GAME_REGISTER_TYPE(Coin)
