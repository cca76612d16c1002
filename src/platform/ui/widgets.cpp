/*
 * Implements the slider's range rules and the button's click, and describes the widgets to the
 * reflection layer. Each Reflect function lists stored fields by member pointer and observed
 * values through small lambdas. The registrations at the end name each type for lookup outside the
 * namespace's own code.
 */
#include <algorithm>

#include "platform/registration.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace platform {

void TextLabel::Reflect(TypeBuilder<TextLabel>& t) {
    t.Field("text", &TextLabel::text)
        .Field("color", &TextLabel::color)
        .Observe("text", [](const TextLabel& l) { return l.Text(); });
}

void Sprite::Reflect(TypeBuilder<Sprite>&) {}

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Observe("sprite", [](const Image& i) { return i.GetSprite(); })
        .Observe("color", [](const Image& i) { return i.GetColor(); });
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // The maximum is raised before clamping because std::clamp needs min <= max. With range 0 to 1
    // and value 0.5, SetMinValue(3) leaves all three at 3.
    maxValue_ = std::max(maxValue_, v);
    value_ = std::clamp(value_, minValue_, maxValue_);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    // Mirrors SetMinValue: from 0 to 1, SetMaxValue(-2) pulls the minimum and the value down to
    // -2.
    minValue_ = std::min(minValue_, v);
    value_ = std::clamp(value_, minValue_, maxValue_);
}

void Slider::SetValue(float v) {
    value_ = std::clamp(v, minValue_, maxValue_);
}

// Being a static member lets this take pointers to the private fields.
void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("value", &Slider::value_)
        .Method("SetValue", &Slider::SetValue)
        .Observe("min", [](const Slider& s) { return s.MinValue(); })
        .Observe("max", [](const Slider& s) { return s.MaxValue(); })
        .Observe("value", [](const Slider& s) { return s.Value(); });
}

bool Button::Click() {
    // A refused click raises nothing, so listeners never see it; a disabled component refuses as
    // well as an inactive object.
    if (!interactable || !IsActiveAndEnabled()) return false;
    onClick.Raise();
    return true;
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Event("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Observe("interactable", [](const Button& b) { return b.interactable; });
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::TextLabel, TextLabel)
GAME_REGISTER_TYPE_NAMED(platform::Sprite, Sprite)
GAME_REGISTER_TYPE_NAMED(platform::Image, Image)
GAME_REGISTER_TYPE_NAMED(platform::Slider, Slider)
GAME_REGISTER_TYPE_NAMED(platform::Button, Button)
