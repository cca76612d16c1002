/*
 * Fades a label through a list of colours in two cooperating halves: a routine picks the target,
 * and a per-frame step moves the label towards it. They share _targetColor and hasTarget_, which
 * the routine writes and OnFrame reads. The routine runs from enable to disable, while the step
 * needs the label looked up at creation.
 */
#include "level/rainbow_text.h"

#include "platform/engine.h"
#include "platform/registration.h"

void RainbowText::OnCreate() {
    _textLabel = Object().GetComponent<platform::TextLabel>();
    if (!_textLabel) LogError("no TextLabel on its object; there is no text to colour");
}

void RainbowText::OnEnabled() {
    cycle_ = StartRoutine(ChangeColors());
}

void RainbowText::OnDisabled() {
    StopRoutine(cycle_);
    cycle_ = {};
}

platform::Routine RainbowText::ChangeColors() {
    while (true) {
        // A copy: a change to the list is picked up when a pass over it ends.
        const std::vector<platform::Color> colors = _colors;
        if (colors.empty()) {
            if (!reportedEmpty_) LogError("_colors is empty; the text keeps its colour");
            reportedEmpty_ = true;
            // Without this wait an empty list would spin forever inside one frame.
            co_await platform::WaitFrame{};
            continue;
        }
        // Re-arms the report, so a list that is emptied again later is logged once more.
        reportedEmpty_ = false;
        for (const platform::Color& c : colors) {
            _targetColor = c;
            hasTarget_ = true;
            co_await platform::WaitSeconds{static_cast<double>(_time)};
        }
    }
}

void RainbowText::OnFrame() {
    platform::TextLabel* label = _textLabel.Get();
    if (label == nullptr || !hasTarget_) return;
    // The product, not the quotient: a slow drift with the usual small `_time`.
    float t = _time * GetEngine().GetTime().FrameTime();
    // With _time 0.1 and a frame of 0.02 s, t is 0.002: 0.2 % of the remaining gap closes. The cap
    // at 1 prevents overshoot.
    t = t > 1.0f ? 1.0f : (t > 0.0f ? t : 0.0f);  // NaN counts as 0
    const platform::Color c = label->GetColor();
    const platform::Color& to = _targetColor;
    label->SetColor({c.r + (to.r - c.r) * t, c.g + (to.g - c.g) * t, c.b + (to.b - c.b) * t,
                     c.a + (to.a - c.a) * t});
}

void RainbowText::Reflect(platform::TypeBuilder<RainbowText>& t) {
    t.Field("_colors", &RainbowText::_colors).Field("_time", &RainbowText::_time);
}

GAME_REGISTER_TYPE(RainbowText)
