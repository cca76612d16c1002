#include "speedrun/s_timer_creator.h"

#include <optional>
#include "platform/registration.h"

#include "platform/engine.h"
#include "speedrun/speedrun_timer.h"

void STimerCreator::OnFirstFrame() {
    platform::Engine& engine = GetEngine();
    if (engine.FindComponent<SpeedrunTimer>() != nullptr) return;
    if (!_timerPrefab) {
        LogError("_timerPrefab is not set; no run timer is created");
        return;
    }
    platform::SceneObject* root =
        _timerPrefab->Instantiate(engine, nullptr, std::nullopt, std::nullopt);
    // Only a root object outlives scene loads, so the timer must sit on the template's root;
    // the copy is made all the same, as the designer built it.
    if (root == nullptr || root->GetComponent<SpeedrunTimer>() == nullptr)
        engine.GetLog().Trace("note", Describe() + ": the template '" + _timerPrefab->Name() +
                                          "' has no SpeedrunTimer on its root object");
}

void STimerCreator::Reflect(platform::TypeBuilder<STimerCreator>& t) {
    t.Field("_timerPrefab", &STimerCreator::_timerPrefab);
}

GAME_REGISTER_TYPE(STimerCreator)
