/*
 * Counts frame time and dims the image a little each frame until the time is up.
 */
#include "level/fade.h"

#include <algorithm>
#include "platform/registration.h"

#include "platform/engine.h"

void Fade::OnFrame() {
    const float frame = GetEngine().GetTime().FrameTime();
    _currentTime += frame;
    platform::Image* image = _image.Get();
    // Tested before the image, so the component removes itself on time even when there is nothing
    // to fade.
    if (_currentTime > _timer) {
        if (image != nullptr) GetEngine().Destroy(image);
        GetEngine().Destroy(this);
        return;
    }
    if (image == nullptr) {
        if (!reportedMissing_) LogError("_image is not set or is gone; there is nothing to fade");
        reportedMissing_ = true;
        return;
    }
    const float t = _timer > 0 ? std::clamp(frame / _timer, 0.0f, 1.0f) : 1.0f;
    platform::Color c = image->GetColor();
    // Takes a share of what is left, not of the start: with a timer of 1 and frames of 0.1, alpha
    // goes 1, 0.9, 0.81.
    c.a = c.a - c.a * t;
    image->SetColor(c);
}

void Fade::Reflect(platform::TypeBuilder<Fade>& t) {
    t.Field("_image", &Fade::_image).Field("_timer", &Fade::_timer);
}

GAME_REGISTER_TYPE(Fade)
