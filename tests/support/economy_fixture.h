#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/coin.h"
#include "economy/coin_manager.h"
#include "economy/currency_gold.h"
#include "economy/text_money.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "support/engine_fixture.h"

namespace testing_support {

/// An engine test that starts and ends as a fresh start of the app for the money displays'
/// shared copy, which would otherwise carry over from test to test. (The wallet lives in the
/// engine: each test's engine starts it fresh.)
class WalletTest : public EngineTest {
  protected:
    void SetUp() override { FreshAppStart(); }
    void TearDown() override { FreshAppStart(); }

    static void FreshAppStart() { TextMoney::Money = 0; }

    /// The player (tagged "Player", with the kit's health) with the collider that triggers see.
    platform::SceneObject* MakeTouchingPlayer(platform::Engine& e) {
        platform::SceneObject* p = MakePlayer(e);
        p->AddComponent<platform::CapsuleCollider>();
        return p;
    }
    /// The shared pickup sound.
    static platform::AudioSource* MakeCoinSound(platform::Engine& e) {
        auto* source = e.CreateObject("CoinCollectSFX")->AddComponent<platform::AudioSource>();
        source->clip = std::make_shared<platform::AudioClip>();
        source->clip->SetAssetName("coin");
        return source;
    }
    /// A top-level coin keeper with `coins` trigger coins ("Coin0", ...) below it.
    static CoinManager* MakeCoinKeeper(platform::Engine& e, int coins,
                                       const std::string& name = "Coins") {
        platform::SceneObject* root = e.CreateObject(name);
        auto* keeper = root->AddComponent<CoinManager>();
        for (int i = 0; i < coins; ++i) {
            platform::SceneObject* coin = e.CreateObject("Coin" + std::to_string(i), root);
            coin->AddComponent<platform::BoxCollider>()->isTrigger = true;
            keeper->_coins.emplace_back(coin->AddComponent<Coin>());
        }
        return keeper;
    }

    /// The physics back end's report that `toucher`'s collider entered `trigger`'s trigger.
    void Touch(platform::Component& trigger, platform::SceneObject& toucher) {
        platform::DeliverContact(*trigger.Object().GetComponent<platform::Collider>(),
                                 *toucher.GetComponent<platform::Collider>(), /*begin=*/true);
    }
    void TouchByPlayer(platform::Component& trigger) {
        Touch(trigger, *engine.FindWithTag("Player"));
    }
};

}  // namespace testing_support
