#pragma once

#include "level/scene_controller.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

/// The restart control that costs a rewarded video: a video watched to its end restarts the
/// level through the scene's scene controller.
class ChangeSceneRewarded : public platform::Component {
  public:
    void OnCreate() override;

    /// Asks the scene's ad manager for a rewarded video; with none, or no video loaded,
    /// nothing happens.
    void RestartSceneRewarded();

    static void Reflect(platform::TypeBuilder<ChangeSceneRewarded>& t);

  private:
    void RestartSceneComplete(bool complete);

    platform::Ref<SceneController> _sceneController;
};
