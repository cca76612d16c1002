#include "ads/change_scene_rewarded.h"

#include "ads/ad_manager.h"
#include "platform/engine.h"

void ChangeSceneRewarded::OnCreate() {
    _sceneController = GetEngine().FindComponent<SceneController>();
}

void ChangeSceneRewarded::RestartSceneRewarded() {
    AdManager* ads = GetEngine().FindComponent<AdManager>();
    if (ads == nullptr) return;
    ads->ShowRewarded(platform::RewardedCompletion(
        this, [this](bool complete) { RestartSceneComplete(complete); }));
}

void ChangeSceneRewarded::RestartSceneComplete(bool complete) {
    if (!complete) return;
    if (SceneController* scenes = _sceneController.Get()) scenes->RestartScene();
}

void ChangeSceneRewarded::Reflect(platform::TypeBuilder<ChangeSceneRewarded>& t) {
    t.Method("RestartSceneRewarded", &ChangeSceneRewarded::RestartSceneRewarded);
}

GAME_REGISTER_TYPE(ChangeSceneRewarded)
