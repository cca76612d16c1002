#include "platform/input/input_actions.h"

#include "platform/input/input.h"

namespace platform {

InputActions::InputActions() : enabled_(std::make_shared<std::vector<InputAction*>>()) {}

InputActions* InputActions::Of(Engine* engine) {
    return engine == nullptr ? nullptr : engine->Extension<InputActions>();
}

int InputActions::PlaceInPhase() const {
    return Input::kReadsInput;
}

void InputActions::RunPhase(Engine& engine, FramePhase /*phase*/) {
    const Input* input = engine.Extension<Input>();
    if (input == nullptr) return;
    const double now = engine.GetTime().SinceStart();
    pending_.clear();
    for (InputAction* action : *enabled_)
        action->Evaluate(*input, now, pending_);
    // By index: nothing appends while sending, but a receiver may destroy any action; the
    // snapshot's shared handles keep each alive until its turn has passed.
    for (std::size_t i = 0; i < pending_.size(); ++i)
        pending_[i].action->Notify(pending_[i], engine.GetLog());
    pending_.clear();
}

InputActions& InstallInputActions(Engine& engine) {
    if (InputActions* layer = engine.Extension<InputActions>()) return *layer;
    if (engine.Extension<Input>() == nullptr) engine.AddExtension(std::make_unique<Input>());
    return engine.AddExtension(std::make_unique<InputActions>());
}

}  // namespace platform
