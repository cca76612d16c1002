#pragma once

#include <vector>

#include "economy/coin.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/reflect.h"

/// The coin keeper of a level. Its object, with the level's coins below it, outlives reloads
/// of the same level, so coins collected in one attempt stay hidden in the next; when any
/// other scene becomes active it removes itself with its coins.
class CoinManager : public platform::Component {
  public:
    /// The level's coins, all lying below this object; set in the scene data.
    std::vector<platform::Ref<Coin>> _coins;

    /// Makes every coin collectable and visible again (the finish calls it).
    void StartNewGame();
    /// Keeps collected coins hidden and restores the others.
    void CheckCoins();

    void OnFirstFrame() override;

    static void Reflect(platform::TypeBuilder<CoinManager>& t);

  private:
    void OnActiveSceneChanged(const platform::SceneInfo& previous, const platform::SceneInfo& next);
    void CheckIfSingle();
    /// The coin at `index` of the list, or null after logging that the entry is empty.
    Coin* CoinAt(std::size_t index) const;

    /// Build index of the level this keeper belongs to, taken before its first frame.
    int CurrentSceneIndex = 0;
};
