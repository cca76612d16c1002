#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/ui/text_label.h"

/// Colour-cycling text: each colour of `_colors` becomes the target for `_time` seconds, in
/// turn and round again, while every frame the label's colour drifts towards the target by
/// the fraction `_time` × frame time (at most 1) of what is left. One cycle runs from enable to
/// disable; enabling again starts over from the first colour.
class RainbowText : public platform::Component {
  public:
    std::vector<platform::Color> _colors;
    float _time = 0.1f;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    platform::Color TargetColor() const { return _targetColor; }

    static void Reflect(platform::TypeBuilder<RainbowText>& t);

  private:
    platform::Routine ChangeColors();

    platform::Ref<platform::TextLabel> _textLabel;
    platform::Color _targetColor{0, 0, 0, 0};
    bool hasTarget_ = false;  // no drift towards the blank start colour
    bool reportedEmpty_ = false;
    platform::RoutineHandle cycle_;
};
