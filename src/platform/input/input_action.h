#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/signal.h"

namespace platform {

class Input;
class InputAction;
class ActionMap;
class InputActions;
class Log;

enum class ActionType { Button, Value, PassThrough };

/// Where an action stands. A button goes Waiting -> Started -> Performed when its first
/// control goes down, and Canceled -> Waiting when its last one is released.
enum class ActionPhase { Disabled, Waiting, Started, Performed, Canceled };
const char* ActionPhaseName(ActionPhase phase);  // "started", "performed", ...

/// One binding of an action to controls, as the asset lists it.
struct ActionBinding {
    std::string name;
    std::string id;
    std::string path;  // "<Keyboard>/e", "<Pointer>/press", "<Touchscreen>/touch1/tap"
    std::string interactions;
    std::string processors;
    std::string groups;  // control schemes it belongs to, ';'-separated
    std::string action;  // the action's name
    bool isComposite = false;
    bool isPartOfComposite = false;
};

/// What a notification tells its receiver. Valid during the call only.
struct ActionNotice {
    InputAction* action = nullptr;
    ActionPhase phase = ActionPhase::Waiting;
    float button = 0;  // 1 while a button action's control is down
    Vec2 vector;       // a value action's value

    float ReadFloat() const { return button; }
    Vec2 ReadVector2() const { return vector; }
    bool ReadButton() const { return button > 0.5f; }
};

/// A physical control that binding paths select. Two bindings that name the same control (the
/// left mouse button as "<Mouse>/leftButton" and as "<Pointer>/press") count as one.
struct InputControl {
    enum class Kind : std::uint8_t {
        Key,             // a keyboard key or mouse button; `index` is the Key
        PrimaryTouch,    // the finger in slot 0, down while it touches
        TouchPress,      // the finger in slot `index`, down while it touches
        TouchTap,        // down for the one frame in which the finger in slot `index` tapped
        MousePosition,   // a value: the mouse position
        PointerPosition  // a value: the mouse, or the primary touch
    };
    Kind kind = Kind::Key;
    int index = 0;
    friend bool operator==(const InputControl&, const InputControl&) = default;
};

/// The controls a binding path selects: "<Keyboard>/a".."z", "0".."9", "space", "escape";
/// "<Mouse>/leftButton", "rightButton", "position"; "<Pointer>/press", "position" (mouse or
/// primary touch); "<Touchscreen>/press", "primaryTouch/press", "touchN/press", "touchN/tap"
/// (N in 0..9). Names are matched without regard to case. Any other path selects nothing.
std::vector<InputControl> ControlsOfPath(const std::string& path);

/// One action of an action map. Receivers listen to its three notifications. While enabled it
/// is evaluated at every input step of the engine whose InputActions layer was current when
/// it was enabled; disabling it stops that, without a canceled notice.
///
/// Owned by its map (shared, so a notification being sent keeps it alive even if a receiver
/// destroys its asset; it is then disabled and says nothing more).
class InputAction : public std::enable_shared_from_this<InputAction> {
  public:
    struct Settings {
        std::string name;
        std::string id;
        ActionType type = ActionType::Button;
        std::string expectedControlType;
        std::string processors;
        std::string interactions;
        bool initialStateCheck = false;
    };
    InputAction(const std::string& mapName, Settings settings);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return settings_.name; }
    const std::string& Id() const { return settings_.id; }
    ActionType Type() const { return settings_.type; }
    const std::string& ExpectedControlType() const { return settings_.expectedControlType; }
    const std::string& Processors() const { return settings_.processors; }
    const std::string& Interactions() const { return settings_.interactions; }
    /// On: a control already down when the action is enabled starts it at the next input step.
    /// Off: only a control that goes down after that does.
    bool InitialStateCheck() const { return settings_.initialStateCheck; }
    /// "<map>/<action>", as traces print it.
    const std::string& FullName() const { return fullName_; }
    const std::vector<ActionBinding>& Bindings() const { return bindings_; }
    const std::vector<InputControl>& Controls() const { return controls_; }

    bool Enabled() const { return enabled_; }
    ActionPhase Phase() const { return phase_; }
    void Enable();
    void Disable();

    /// The notifications. A receiver removed or added while one is being sent is not called
    /// by it; an owned receiver goes with its owner.
    Signal<const ActionNotice&>& Started() { return started_; }
    Signal<const ActionNotice&>& Performed() { return performed_; }
    Signal<const ActionNotice&>& Canceled() { return canceled_; }

    /// Called by the asset as it is read.
    void AddBinding(const ActionBinding& binding);

  private:
    friend class InputActions;
    struct Pending {
        std::shared_ptr<InputAction> action;
        ActionPhase phase;
        float button;
        Vec2 vector;
    };
    /// Works out this frame's phase changes from the controls and appends them to `out`.
    void Evaluate(const Input& input, double now, std::vector<Pending>& out);
    void Notify(const Pending& p, Log& log);

    Settings settings_;
    std::string fullName_;
    std::vector<ActionBinding> bindings_;
    std::vector<InputControl> controls_;  // every control of every binding, once each
    bool hasValueControl_ = false;

    bool enabled_ = false;
    bool checkInitialState_ = false;  // the first evaluation after enabling
    bool active_ = false;             // between started and canceled, as evaluated
    Vec2 lastValue_;
    ActionPhase phase_ = ActionPhase::Disabled;
    std::weak_ptr<std::vector<InputAction*>> enabledList_;  // the layer's, while enabled

    Signal<const ActionNotice&> started_;
    Signal<const ActionNotice&> performed_;
    Signal<const ActionNotice&> canceled_;
};

}  // namespace platform
