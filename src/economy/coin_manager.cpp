/*
 * Carries a level's coins across reloads of that level. On its first frame a keeper resets its
 * coins, remembers the build index of its scene, subscribes to scene changes and asks the engine
 * to keep its object. Each later change of the active scene either ends the keeper, when the index
 * differs, or makes it reapply the coins' collected state and remove the other keepers found.
 */
#include "economy/coin_manager.h"

#include <string>
#include "platform/registration.h"

namespace {

/// How the log renders an object: its name and its type.
std::string ObjectText(const platform::SceneObject& o) {
    return o.Name() + " (SceneObject)";
}

}  // namespace

void CoinManager::OnFirstFrame() {
    StartNewGame();
    CheckCoins();
    platform::Engine& engine = GetEngine();
    // OnActiveSceneChanged compares against this index, so it is stored before the listener is
    // connected.
    CurrentSceneIndex = engine.ActiveScene().buildIndex;
    engine.SceneChanged().Connect(
        this, [this](const platform::SceneInfo& previous, const platform::SceneInfo& next) {
            OnActiveSceneChanged(previous, next);
        });
    engine.KeepAcrossLoads(&Object());
    engine.GetLog().Info("New scene Started" + ObjectText(Object()));
}

void CoinManager::StartNewGame() {
    for (std::size_t i = 0; i < _coins.size(); ++i)
        if (Coin* coin = CoinAt(i)) coin->RestoreCoinAvailability();
}

void CoinManager::CheckCoins() {
    for (std::size_t i = 0; i < _coins.size(); ++i) {
        Coin* coin = CoinAt(i);
        if (coin == nullptr) continue;
        if (coin->Collected())
            coin->DisableCoin();
        else
            coin->RestoreCoinAvailability();
    }
}

// The index is not range-checked here; both callers stay below _coins.size().
Coin* CoinManager::CoinAt(std::size_t index) const {
    Coin* coin = _coins[index].Get();
    if (coin == nullptr)
        LogError("entry " + std::to_string(index) + " of _coins holds no coin; it is skipped");
    return coin;
}

void CoinManager::OnActiveSceneChanged(const platform::SceneInfo&, const platform::SceneInfo&) {
    platform::Engine& engine = GetEngine();
    // A reload of the same level gives equal indexes, say 3 and 3, and goes on below. A move from
    // 3 to 4 ends this keeper.
    if (CurrentSceneIndex != engine.ActiveScene().buildIndex) {
        // The new scene's own keeper is left alone so that it starts normally.
        engine.Destroy(&Object());
        return;
    }
    CheckCoins();
    // Renamed before CheckIfSingle, so the log lines written there tell the surviving object apart
    // from a newly loaded one.
    Object().SetName("OGCoins");
    CheckIfSingle();
}

// The caller is the keeper that stays: it skips its own object and destroys the object of every
// other keeper, inactive ones included.
void CoinManager::CheckIfSingle() {
    platform::Engine& engine = GetEngine();
    for (CoinManager* keeper : engine.FindAllComponents<CoinManager>(/*includeInactive=*/true)) {
        platform::SceneObject& other = keeper->Object();
        engine.GetLog().Info(ObjectText(other));
        if (&other == &Object()) continue;
        engine.Destroy(&other);
        engine.GetLog().Error(
            "There are more than 2 instances of CoinManager which is not supported. Object "
            "deleted:" +
            other.Name());
    }
}

void CoinManager::Reflect(platform::TypeBuilder<CoinManager>& t) {
    t.Field("_coins", &CoinManager::_coins)
        .Method("StartNewGame", &CoinManager::StartNewGame)
        .Method("CheckCoins", &CoinManager::CheckCoins);
}

GAME_REGISTER_TYPE(CoinManager)
