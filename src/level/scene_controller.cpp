/*
 * Announces the start of a scene and requests the load of another, at once or after a delay. The
 * load requests here raise OnSceneChange first, so its handlers are called before the engine is
 * asked to load.
 */
#include "level/scene_controller.h"

#include "platform/engine.h"
#include "platform/registration.h"

void SceneController::OnFirstFrame() {
    OnSceneStarted.Raise();
    // The fields are read after OnSceneStarted was raised, so a handler that edits them still
    // affects the automatic change.
    if (_changeSceneAfterTime) StartRoutine(ChangeSceneAfterTime(_time, _sceneIndex));
}

platform::Routine SceneController::ChangeSceneAfterTime(int time, int sceneIndex) {
    co_await platform::WaitSeconds{static_cast<double>(time)};
    ChangeSceneInt(sceneIndex);
}

void SceneController::ChangeScene(std::string sceneName) {
    OnSceneChange.Raise();
    GetEngine().RequestLoad(sceneName);
}

void SceneController::ChangeSceneInt(int sceneIndex) {
    OnSceneChange.Raise();
    GetEngine().RequestLoad(sceneIndex);
}

void SceneController::RestartScene() {
    // Going through ChangeSceneInt makes a restart raise OnSceneChange like any other change.
    ChangeSceneInt(GetEngine().ActiveScene().buildIndex);
}

void SceneController::Reflect(platform::TypeBuilder<SceneController>& t) {
    t.Event("OnSceneStarted", &SceneController::OnSceneStarted)
        .Event("OnSceneChange", &SceneController::OnSceneChange)
        .Field("_changeSceneAfterTime", &SceneController::_changeSceneAfterTime)
        .Field("_sceneIndex", &SceneController::_sceneIndex)
        .Field("_time", &SceneController::_time)
        .Method("ChangeScene", &SceneController::ChangeScene)
        .Method("ChangeSceneInt", &SceneController::ChangeSceneInt)
        .Method("RestartScene", &SceneController::RestartScene);
}

GAME_REGISTER_TYPE(SceneController)
