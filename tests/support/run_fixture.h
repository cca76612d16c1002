#pragma once

#include <memory>
#include <string>

#include "level/player_death_listener.h"
#include "level/scene_controller.h"
#include "platform/asset.h"
#include "platform/ui/text_label.h"
#include "speedrun/s_timer_creator.h"
#include "speedrun/speedrun_timer.h"
#include "speedrun/win_trigger_enter.h"
#include "speedrun/your_record.h"
#include "support/economy_fixture.h"

namespace testing_support {

/// Scenes of a run: levels with a death listener, coins and a finish, menus with a timer
/// creator and a best-time display.
class RunTest : public WalletTest {
  protected:
    /// The run timer's template: the timer on the root, its label below.
    static platform::PrefabRef TimerTemplate() {
        return std::make_shared<platform::BuiltPrefab>("RunTimer", [](platform::Engine& e) {
            platform::SceneObject* root = e.CreateObject("RunTimer");
            auto* timer = root->AddComponent<SpeedrunTimer>();
            timer->_timerText = e.CreateObject("Label", root)->AddComponent<platform::TextLabel>();
            return root;
        });
    }
    static STimerCreator* MakeTimerCreator(platform::Engine& e,
                                           platform::PrefabRef prefab = TimerTemplate(),
                                           const std::string& name = "TimerCreator") {
        auto* creator = e.CreateObject(name)->AddComponent<STimerCreator>();
        creator->_timerPrefab = std::move(prefab);
        return creator;
    }
    static WinTriggerEnter* MakeFinish(platform::Engine& e) {
        platform::SceneObject* o = e.CreateObject("Finish");
        o->AddComponent<platform::BoxCollider>()->isTrigger = true;
        return o->AddComponent<WinTriggerEnter>();
    }
    static platform::TextLabel* MakeRecordDisplay(platform::Engine& e) {
        platform::SceneObject* o = e.CreateObject("Record");
        auto* record = o->AddComponent<YourRecord>();
        record->m_RecordText = o->AddComponent<platform::TextLabel>();
        return record->m_RecordText.Get();
    }
    /// A level as the game has them: the player, a death listener that restarts the level
    /// after its delay, the pickup sound, a coin keeper, a finish and, if asked, a timer creator.
    void BuildLevel(platform::Engine& e, int coins = 3, bool withCreator = true) {
        MakeTouchingPlayer(e);
        platform::SceneObject* control = e.CreateObject("Control");
        auto* scenes = control->AddComponent<SceneController>();
        auto* death = control->AddComponent<PlayerDeathListener>();
        death->AfterTimerAfterDeath.AddListener(scenes, [scenes] { scenes->RestartScene(); });
        MakeCoinSound(e);
        MakeCoinKeeper(e, coins);
        MakeFinish(e);
        if (withCreator) MakeTimerCreator(e);
    }

    SpeedrunTimer* Timer() const { return engine.FindComponent<SpeedrunTimer>(); }
    WinTriggerEnter& Finish() const { return *engine.FindComponent<WinTriggerEnter>(); }
    CoinManager& Keeper() const { return *engine.FindComponent<CoinManager>(); }
    void KillPlayer() {
        engine.FindWithTag("Player")->GetComponent<platform::Health>()->ApplyDamage(1000, {});
    }
    /// How often `key` was written since tracing was turned on.
    int Writes(const std::string& key) const {
        int n = 0;
        for (const std::string& t : Texts(platform::LogLevel::Trace))
            n += t.rfind("prefs set " + key + " ", 0) == 0;
        return n;
    }
};

}  // namespace testing_support
