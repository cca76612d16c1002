#pragma once

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

/// The quick menu: kept across scene loads, it finds each new level's player when the active
/// scene changes and can kill that player, who then dies the level's usual death.
class FastMenu : public platform::Component {
  public:
    /// Looks the player up again by its tag "Player"; clears it when there is none.
    void FindPlayer();
    /// Writes the found player's health to 0; its death follows at the kit's next health check.
    void KillCharacter();

    void OnCreate() override;
    void OnFirstFrame() override;

    platform::SceneObject* Player() const { return _player.Get(); }

    static void Reflect(platform::TypeBuilder<FastMenu>& t);

  private:
    void OnSceneChanged(platform::SceneInfo current, platform::SceneInfo next);

    platform::Ref<platform::SceneObject> _player;
};
