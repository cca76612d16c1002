#pragma once

#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "platform/ref.h"
#include "platform/reflect.h"

/// A spinning pickup worth one coin. Touched by the player it pays into the wallet, plays the
/// shared pickup sound ("CoinCollectSFX") at a slightly random pitch and hides itself.
class Coin : public platform::Component, public platform::ContactReceiver {
  public:
    bool Collected() const { return _collected; }
    /// Collectable and visible again; takes the pickup sound of the scene active now.
    void RestoreCoinAvailability();
    /// Hides a collected coin, shows one that is not collected.
    void DisableCoin();

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnContactBegin(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<Coin>& t);

  private:
    void CollectCoin();
    void FindCollectSound();

    bool _collected = false;
    platform::Ref<platform::AudioSource> _coinCollectAudio;
};
