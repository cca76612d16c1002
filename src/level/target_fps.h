#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/reflect.h"

/// Sets the engine's frame-rate cap before its first frame.
class TargetFPS : public platform::Component {
  public:
    int TargetFPSValue = 60;

    /// Stores `value` when given, then caps the frame rate at TargetFPSValue, unchecked.
    void ChangeTargetFPS(std::optional<int> value);

    void OnFirstFrame() override;

    static void Reflect(platform::TypeBuilder<TargetFPS>& t);
};
