#pragma once

#include <memory>
#include <vector>

#include "ads/base_ability.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/character_movement.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui/image.h"

/// Raises the player's movement speed by `AffectValue` while it is on and, if `_animate`,
/// shows the speed icon cycling through its frames.
class SpeedUpAbility : public BaseAbility {
  public:
    platform::Ref<platform::Image> _speedImage;
    std::vector<std::shared_ptr<platform::Sprite>> _sprites;
    bool _animate = false;

    void OnCreate() override;
    void OnFirstFrame() override;

    float InitialSpeedValue() const { return _initialSpeedValue; }
    int SpeedSpriteIndex() const { return _speedSpriteIndex; }
    /// The icon's frames: one step every 0.1 seconds and a frame.
    platform::Routine SpeedImageChange();

    static void Reflect(platform::TypeBuilder<SpeedUpAbility>& t);

  protected:
    void AbilityEffect(int value) override;

  private:
    /// Finds the kit's controllers and reads the speed, once, before any boost.
    void SetUp();
    void StartIcon();
    void StopIcon();

    int _speedSpriteIndex = 0;
    platform::Ref<platform::CharacterMovement> _playerCharacterController;
    platform::Ref<platform::CameraRig> _camera;
    float _initialSpeedValue = 0.0f;
    bool _setUp = false;
    platform::RoutineHandle _iconRoutine;
};
