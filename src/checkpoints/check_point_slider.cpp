/*
 * Mirrors the manager's progress on the Slider of its own object. The manager calls Initiazlie
 * during its setup to give the range and the first value, then OnCheckPointChanged for each
 * checkpoint it accepts. Both fetch the widget through OwnSlider and do nothing if there is none.
 */
#include "checkpoints/check_point_slider.h"

#include "checkpoints/check_point_manager.h"
#include "platform/registration.h"
#include "platform/scene_object.h"

namespace CheckPointSystem::UI {

void CheckPointSlider::OnCreate() {
    _slider = Object().GetComponent<platform::Slider>();
    if (!_slider) LogError("has no Slider on its object; progress is not shown");
}

platform::Slider* CheckPointSlider::OwnSlider() {
    // The manager may reach a slider whose object was inactive when the level was built and
    // so has not been created yet.
    if (!_slider) _slider = Object().GetComponent<platform::Slider>();
    return _slider.Get();
}

void CheckPointSlider::Initiazlie(CheckPointManager& manager, CheckPoint& currentPoint) {
    Manager = platform::Ref<CheckPointManager>(&manager);
    platform::Slider* slider = OwnSlider();
    if (slider == nullptr) return;
    // The maximum is the count, not the last index: with 4 checkpoints the range is 0 to 4 and the
    // values shown go from 0 to 3.
    slider->SetMaxValue(static_cast<float>(manager.CheckPointsCount()));
    slider->SetMinValue(0.0f);
    slider->SetValue(static_cast<float>(currentPoint.Index));
}

void CheckPointSlider::OnCheckPointChanged(CheckPoint& checkPoint) {
    platform::Slider* slider = OwnSlider();
    if (slider == nullptr) return;
    slider->SetValue(static_cast<float>(checkPoint.Index));
}

void CheckPointSlider::Reflect(platform::TypeBuilder<CheckPointSlider>& t) {
    t.Requires<platform::Slider>();
}

}  // namespace CheckPointSystem::UI

GAME_REGISTER_TYPE_NAMED(CheckPointSystem::UI::CheckPointSlider, CheckPointSlider)
