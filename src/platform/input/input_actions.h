#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/input/input_action.h"

namespace platform {

/// The input-action layer: at every input step, after the key and touch state of the frame is
/// in, it works out the phase changes of every enabled action and then sends them.
///
/// Notifications go out from a snapshot taken before the first is sent: a receiver that
/// disables or destroys actions (its own or others') stops what they had still to send, and
/// an action enabled or created meanwhile is first evaluated at the next input step.
/// With tracing on, each notification sent is an `input` line: "<map>/<action> <phase>".
class InputActions : public EngineExtension {
  public:
    InputActions();

    /// The layer of the engine, or null when none is installed.
    static InputActions* Of(Engine* engine);

    PhaseSet Phases() const override { return PhaseBit(FramePhase::Input); }
    /// After the key and touch state of the frame is in.
    int PlaceInPhase() const override;
    void RunPhase(Engine& engine, FramePhase phase) override;

    std::size_t EnabledCount() const { return enabled_->size(); }

  private:
    friend class InputAction;
    std::shared_ptr<std::vector<InputAction*>> enabled_;
    std::vector<InputAction::Pending> pending_;  // kept between frames: no allocation per frame
};

/// Adds the layer to the engine, once (and the key and touch input when missing); later calls
/// return the same layer. One of the standard services.
InputActions& InstallInputActions(Engine& engine);

}  // namespace platform
