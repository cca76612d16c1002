#pragma once

#include "platform/component.h"
#include "platform/kit/health.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/slider.h"

/// Shows a health's current value on the slider of its own object; the slider's maximum is
/// the health's maximum as it was at the bar's first frame.
class HealthSlider : public platform::Component {
  public:
    platform::Ref<platform::Health> _health;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    static void Reflect(platform::TypeBuilder<HealthSlider>& t);

  private:
    platform::Ref<platform::Slider> _slider;
    bool _ready = false;
};
