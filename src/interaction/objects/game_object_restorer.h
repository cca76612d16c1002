#pragma once

#include <vector>

#include "interaction/objects/interactable_object.h"
#include "platform/scene_object.h"

namespace InteractSystem::Objects {

/// Puts a list of scene objects back on a list of points, paired by position, and stops them.
/// Every success ends in `Used`.
class GameObjectRestorer : public InteractableObject {
  public:
    std::vector<platform::Ref<platform::SceneObject>> _objectsToRestore;
    std::vector<platform::Ref<platform::SceneObject>> _objectLocationPoints;

    static void Reflect(platform::TypeBuilder<GameObjectRestorer>& t);

  protected:
    void OnInteractSucced() override;

  private:
    void Restore();
    void WarnOnce(const std::string& text);

    bool _warned = false;
};

}  // namespace InteractSystem::Objects
