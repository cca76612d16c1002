/*
 * Writes the movement speed as a saved base plus AffectValue times 0 or 1, sets the camera's
 * normal field of view and, if _animate is on, runs a routine that steps an icon through its
 * sprites. SetUp captures controller, camera and base speed once, in OnCreate or at the first
 * effect, whichever comes earlier. StartIcon and StopIcon share the routine's handle; the sprite
 * index survives a stop, so the icon resumes where it left off.
 */
#include "ads/speed_up_ability.h"

#include "platform/engine.h"
#include "platform/registration.h"

namespace {
constexpr float kFieldOfView = 60.0f;
}

void SpeedUpAbility::OnCreate() {
    SetUp();
}

void SpeedUpAbility::SetUp() {
    if (_setUp) return;
    // Set first, so a missing controller or camera is logged once and not searched for again.
    _setUp = true;
    platform::Engine& engine = GetEngine();
    auto* controller = engine.FindComponent<platform::CharacterMovement>();
    _playerCharacterController = controller;
    _camera = engine.FindComponent<platform::CameraRig>();
    if (controller == nullptr)
        LogError("there is no CharacterMovement; the speed boost changes no speed");
    else
        _initialSpeedValue = controller->moveSpeed;
    if (!_camera) LogError("there is no CameraRig; the speed boost leaves the view alone");
}

void SpeedUpAbility::OnFirstFrame() {
    if (platform::Image* icon = _speedImage.Get()) icon->SetEnabled(false);
}

void SpeedUpAbility::AbilityEffect(int value) {
    SetUp();
    // Either may be gone with its scene by the disable at unload.
    if (platform::CharacterMovement* controller = _playerCharacterController.Get())
        controller->moveSpeed = _initialSpeedValue + AffectValue * static_cast<float>(value);
    if (platform::CameraRig* camera = _camera.Get()) camera->normalFieldOfView = kFieldOfView;
    if (!_animate) return;
    if (value >= 1)
        StartIcon();
    else
        StopIcon();
}

void SpeedUpAbility::StartIcon() {
    platform::Image* icon = _speedImage.Get();
    if (icon == nullptr) {
        LogError("_speedImage is not set; there is no icon to show");
        return;
    }
    // Shown before the sprites are checked, so an empty list still gives a visible, still icon.
    icon->SetEnabled(true);
    if (_sprites.empty()) {
        LogError("_sprites is empty; the icon keeps its picture");
        return;
    }
    // One routine at most: switching on again restarts it.
    StopRoutine(_iconRoutine);
    // No routine starts while the object is inactive. The handle is kept so that StopIcon can end
    // the endless loop.
    if (Object().ActiveInHierarchy()) _iconRoutine = StartRoutine(SpeedImageChange());
}

void SpeedUpAbility::StopIcon() {
    if (platform::Image* icon = _speedImage.Get()) icon->SetEnabled(false);
    StopRoutine(_iconRoutine);
    _iconRoutine = {};
}

// Waits before the first change, so the icon keeps its old picture for the first 0.1 seconds.
platform::Routine SpeedUpAbility::SpeedImageChange() {
    while (true) {
        co_await platform::WaitSeconds{0.1};
        // Counted again after each wait, because the list can change while the routine is
        // suspended. An empty list ends the routine, and an index beyond a shortened list starts
        // over at 0.
        const int count = static_cast<int>(_sprites.size());
        if (count == 0) co_return;
        if (_speedSpriteIndex >= count) _speedSpriteIndex = 0;
        if (platform::Image* icon = _speedImage.Get()) icon->SetSprite(_sprites[_speedSpriteIndex]);
        // Three sprites give 0, 1, 2, 0: the index already names the next picture when the routine
        // suspends.
        if (_speedSpriteIndex < count - 1)
            ++_speedSpriteIndex;
        else
            _speedSpriteIndex = 0;
        co_await platform::WaitFrame{};
    }
}

void SpeedUpAbility::Reflect(platform::TypeBuilder<SpeedUpAbility>& t) {
    ReflectBase(t);
    t.Field("_speedImage", &SpeedUpAbility::_speedImage)
        .Field("_sprites", &SpeedUpAbility::_sprites)
        .Field("_animate", &SpeedUpAbility::_animate);
}

GAME_REGISTER_TYPE(SpeedUpAbility)
