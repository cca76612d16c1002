#pragma once

#include <string>

#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/reflect.h"
#include "platform/routine.h"

/// How a scene leaves itself: loads by name or build index, restarts, and can change scene by
/// itself a whole number of seconds after it started.
class SceneController : public platform::Component {
  public:
    platform::DesignerEvent OnSceneStarted;
    platform::DesignerEvent OnSceneChange;
    bool _changeSceneAfterTime = false;
    int _sceneIndex = 0;
    int _time = 0;

    void ChangeScene(std::string sceneName);
    void ChangeSceneInt(int sceneIndex);
    void RestartScene();
    /// The automatic change; takes its values when created, so later field edits don't reach it.
    platform::Routine ChangeSceneAfterTime(int time, int sceneIndex);

    void OnFirstFrame() override;

    static void Reflect(platform::TypeBuilder<SceneController>& t);
};
