#pragma once

#include "platform/component.h"

namespace platform {

template <class T>
class TypeBuilder;

/// A user-interface slider. The value always lies between the minimum and the maximum.
class Slider : public Component {
  public:
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    float Value() const { return value_; }
    /// Moving a bound past the other moves both; the value is kept inside.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);

    static void Reflect(TypeBuilder<Slider>& t);

  private:
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace platform
