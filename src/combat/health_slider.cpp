/*
 * Finds the slider at creation, sets its range on the first frame and then copies the health's
 * value over on each frame. `_ready` links these steps: it stays false when either end is missing,
 * so the error is logged once and OnFrame does nothing.
 */
#include "combat/health_slider.h"

#include "platform/registration.h"

void HealthSlider::OnCreate() {
    _slider = Object().GetComponent<platform::Slider>();
}

void HealthSlider::OnFirstFrame() {
    platform::Slider* slider = _slider.Get();
    platform::Health* health = _health.Get();
    if (slider == nullptr) {
        LogError("there is no Slider on this object; the bar shows nothing");
        return;
    }
    if (health == nullptr) {
        LogError("_health is not set; the bar shows nothing");
        return;
    }
    slider->SetMaxValue(health->maxHealth);
    slider->SetMinValue(0.0f);
    _ready = true;
}

void HealthSlider::OnFrame() {
    if (!_ready) return;
    platform::Slider* slider = _slider.Get();
    platform::Health* health = _health.Get();
    // Both are tested again because either may have gone since the setup.
    if (slider != nullptr && health != nullptr) slider->SetValue(health->CurrentHealth());
}

void HealthSlider::Reflect(platform::TypeBuilder<HealthSlider>& t) {
    t.Field("_health", &HealthSlider::_health);
}

GAME_REGISTER_TYPE(HealthSlider)
