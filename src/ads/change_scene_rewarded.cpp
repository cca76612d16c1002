/*
 * Ties a level restart to a rewarded video. The request goes through the AdManager found at the
 * moment of the call; the result comes back to RestartSceneComplete, which uses the
 * SceneController found in OnCreate. A missing manager or controller leaves only a trace note.
 */
#include "ads/change_scene_rewarded.h"

#include "ads/ad_manager.h"
#include "platform/engine.h"
#include "platform/registration.h"

void ChangeSceneRewarded::OnCreate() {
    _sceneController = GetEngine().FindComponent<SceneController>();
}

void ChangeSceneRewarded::RestartSceneRewarded() {
    AdManager* ads = GetEngine().FindComponent<AdManager>();
    // Also the case after AdsDisabler has destroyed the manager.
    if (ads == nullptr) {
        GetEngine().GetLog().Trace("note",
                                   Describe() + ": no live AdManager; no video is asked for");
        return;
    }
    ads->ShowRewarded(platform::RewardedCompletion(
        this, [this](bool complete) { RestartSceneComplete(complete); }));
}

void ChangeSceneRewarded::RestartSceneComplete(bool complete) {
    // A video that was not completed leaves the level as it is.
    if (!complete) return;
    if (SceneController* scenes = _sceneController.Get())
        scenes->RestartScene();
    else
        GetEngine().GetLog().Trace("note", Describe() + ": no SceneController; nothing restarts");
}

void ChangeSceneRewarded::Reflect(platform::TypeBuilder<ChangeSceneRewarded>& t) {
    t.Method("RestartSceneRewarded", &ChangeSceneRewarded::RestartSceneRewarded);
}

GAME_REGISTER_TYPE(ChangeSceneRewarded)
