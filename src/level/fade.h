#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/image.h"

/// Fades an image out over `_timer` seconds of frame time, then removes the image component
/// and itself. Each frame the alpha loses the fraction frame time ÷ `_timer` of its value, so it
/// is still above 0 when the image goes.
class Fade : public platform::Component {
  public:
    platform::Ref<platform::Image> _image;
    float _timer = 0.0f;

    void OnFrame() override;

    float CurrentTime() const { return _currentTime; }

    static void Reflect(platform::TypeBuilder<Fade>& t);

  private:
    float _currentTime = 0.0f;
    bool reportedMissing_ = false;
};
