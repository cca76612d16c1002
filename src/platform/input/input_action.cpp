/*
 * Resolves binding paths to physical controls and turns the state of those controls into phase
 * changes, one evaluation per input step. AddBinding builds the control list, and Enable puts the
 * action in the layer's shared list, from which the layer calls Evaluate on each action and
 * afterwards Notify for each queued change. Evaluate works from active_ and only queues, while
 * phase_ and the signals move in Notify, so no receiver runs before the evaluations are done.
 * Disable leaves the list, and Notify then drops whatever is still queued for the action.
 */
#include "platform/input/input_action.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_actions.h"

namespace platform {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char outside ASCII can have.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

InputControl KeyControl(Key key) {
    return {InputControl::Kind::Key, static_cast<int>(key)};
}

/// "touch3/tap" -> slot 3 and "tap"; false for anything else.
bool TouchSlot(const std::string& control, int& slot, std::string& rest) {
    // The length test comes first so that indexes 5 and 6 exist. Only one digit fits before the
    // slash: "touch12/tap" fails because index 6 holds '2'. "touch3/" passes with an empty rest,
    // which the caller matches to nothing.
    if (!control.starts_with("touch") || control.size() < 7 || control[6] != '/') return false;
    if (!std::isdigit(static_cast<unsigned char>(control[5]))) return false;
    slot = control[5] - '0';
    rest = control.substr(7);
    return true;
}

bool Held(const Input& input, const InputControl& c, double now, bool& pressed) {
    switch (c.kind) {
        case InputControl::Kind::Key: {
            const Key key = static_cast<Key>(c.index);
            pressed = input.GetKeyDown(key);
            return input.GetKey(key);
        }
        case InputControl::Kind::PrimaryTouch:
        case InputControl::Kind::TouchPress: {
            const int slot = c.kind == InputControl::Kind::PrimaryTouch ? 0 : c.index;
            bool held = false;
            pressed = false;
            // Results are combined over every touch in the slot, so an ended touch and a new one
            // there still count as held. A touch that began and ended within this frame gives
            // pressed without held, which Evaluate turns into a start and a cancel at once.
            for (const Touch& t : input.AllTouches()) {
                if (t.slot != slot) continue;
                // The clock value it began at is this frame's own, so the comparison is exact.
                pressed = pressed || t.beganAt == now;
                held = held || t.phase != TouchPhase::Ended;
            }
            return held;
        }
        case InputControl::Kind::TouchTap:
            // A tap has no separate release: it counts as pressed and held in the same frame, so
            // the action starts now and is canceled at the next evaluation that finds nothing
            // held.
            pressed = input.Tapped(c.index);
            return pressed;
        default:
            pressed = false;
            return false;
    }
}

}  // namespace

const char* ActionPhaseName(ActionPhase phase) {
    switch (phase) {
        case ActionPhase::Disabled:
            return "disabled";
        case ActionPhase::Waiting:
            return "waiting";
        case ActionPhase::Started:
            return "started";
        case ActionPhase::Performed:
            return "performed";
        default:
            return "canceled";
    }
}

std::vector<InputControl> ControlsOfPath(const std::string& path) {
    const std::string p = Lower(path);
    // Only the first slash splits the path, so "<Touchscreen>/touch3/tap" leaves "touch3/tap" for
    // TouchSlot to take apart.
    const std::size_t slash = p.find('/');
    if (slash == std::string::npos) return {};
    const std::string device = p.substr(0, slash);
    const std::string control = p.substr(slash + 1);
    using Kind = InputControl::Kind;
    if (device == "<keyboard>") {
        // The offset relies on Key listing its letters without gaps: "e" is 4 past 'a', giving
        // Key::A + 4, which is Key::E. The path is already lower case, so one range is enough.
        if (control.size() == 1 && control[0] >= 'a' && control[0] <= 'z')
            return {KeyControl(static_cast<Key>(static_cast<int>(Key::A) + (control[0] - 'a')))};
        if (control.size() == 1 && control[0] >= '0' && control[0] <= '9')
            return {
                KeyControl(static_cast<Key>(static_cast<int>(Key::Digit0) + (control[0] - '0')))};
        if (control == "space") return {KeyControl(Key::Space)};
        if (control == "escape") return {KeyControl(Key::Escape)};
        return {};
    }
    if (device == "<mouse>") {
        if (control == "leftbutton") return {KeyControl(Key::Mouse0)};
        if (control == "rightbutton") return {KeyControl(Key::Mouse1)};
        if (control == "position") return {{Kind::MousePosition, 0}};
        return {};
    }
    if (device == "<pointer>") {
        if (control == "press") return {KeyControl(Key::Mouse0), {Kind::PrimaryTouch, 0}};
        if (control == "position") return {{Kind::PointerPosition, 0}};
        return {};
    }
    if (device == "<touchscreen>") {
        if (control == "press" || control == "primarytouch/press") return {{Kind::PrimaryTouch, 0}};
        int slot = 0;
        std::string rest;
        if (TouchSlot(control, slot, rest)) {
            if (rest == "tap") return {{Kind::TouchTap, slot}};
            if (rest == "press") {
                // Slot 0 is reported as PrimaryTouch, so that "touch0/press" and "press" compare
                // equal and AddBinding keeps just one of them.
                if (slot == 0) return {{Kind::PrimaryTouch, 0}};
                return {{Kind::TouchPress, slot}};
            }
        }
        return {};
    }
    return {};
}

// fullName_ must read settings_.name, since the parameter has been moved from by then. This
// depends on settings_ being declared before fullName_ in the class.
InputAction::InputAction(const std::string& mapName, Settings settings)
    : settings_(std::move(settings)), fullName_(mapName + "/" + settings_.name) {}

InputAction::~InputAction() {
    // The layer's list holds raw pointers, so the action has to leave it before its memory goes.
    Disable();
}

void InputAction::AddBinding(const ActionBinding& binding) {
    bindings_.push_back(binding);
    for (const InputControl& c : ControlsOfPath(binding.path)) {
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end()) continue;
        controls_.push_back(c);
        // A single position control sends Evaluate down its value branch, where the action's key
        // and touch controls are not read.
        if (c.kind == InputControl::Kind::MousePosition ||
            c.kind == InputControl::Kind::PointerPosition)
            hasValueControl_ = true;
    }
}

void InputAction::Enable() {
    if (enabled_) return;
    // Without a current layer the action still counts as enabled but sits in no list, so no input
    // step evaluates it. A further Enable returns early; it takes Disable and Enable to join a
    // layer installed later.
    InputActions* layer = InputActions::Of(Engine::Current());
    enabled_ = true;
    active_ = false;
    lastValue_ = {};
    checkInitialState_ = settings_.initialStateCheck;
    phase_ = ActionPhase::Waiting;
    if (layer != nullptr) {
        layer->enabled_->push_back(this);
        enabledList_ = layer->enabled_;
    }
}

void InputAction::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    active_ = false;
    phase_ = ActionPhase::Disabled;
    // The list is held weakly because the layer may be gone before the action; then there is
    // nothing to leave.
    if (auto list = enabledList_.lock()) std::erase(*list, this);
    enabledList_.reset();
}

void InputAction::Evaluate(const Input& input, double now, std::vector<Pending>& out) {
    auto emit = [&](ActionPhase phase, float button, Vec2 vector) {
        // shared_from_this requires the action to be owned by a shared_ptr, as
        // InputActionMap::AddAction arranges. The handle keeps the action alive until its notice
        // has had its turn.
        out.push_back({shared_from_this(), phase, button, vector});
    };
    // Reads the flag and clears it in one step, so just the first evaluation after Enable sees it
    // set.
    const bool initial = std::exchange(checkInitialState_, false);

    if (hasValueControl_) {
        Vec2 value;
        for (const InputControl& c : controls_) {
            if (c.kind == InputControl::Kind::MousePosition) value = input.MousePosition();
            if (c.kind == InputControl::Kind::PointerPosition) value = input.PointerPosition();
        }
        // A value of (0, 0) means no input. Over the frames (0,0), (3,4), (3,4), (5,4), (0,0) the
        // action sends nothing, then started and performed, nothing, performed, and finally
        // canceled.
        const bool actuated = value.x != 0 || value.y != 0;
        if (!active_ && actuated && (initial || !(value == lastValue_))) {
            active_ = true;
            emit(ActionPhase::Started, 0, value);
            emit(ActionPhase::Performed, 0, value);
        } else if (active_ && !actuated) {
            active_ = false;
            emit(ActionPhase::Canceled, 0, value);
        } else if (active_ && !(value == lastValue_)) {
            emit(ActionPhase::Performed, 0, value);
        }
        lastValue_ = value;
        return;
    }

    bool held = false, pressed = false;
    for (const InputControl& c : controls_) {
        bool down = false;
        // Held must stand on the left of ||. The other way round, a control already held would
        // skip the call for those after it and their presses would be missed.
        held = Held(input, c, now, down) || held;
        pressed = pressed || down;
    }
    // Once active, the action waits until no control is held: with two keys bound, pressing the
    // second or releasing just one of them sends nothing.
    if (!active_) {
        // One press is one start, however many of the action's controls it moved.
        if (pressed || (initial && held)) {
            active_ = true;
            emit(ActionPhase::Started, 1, {});
            emit(ActionPhase::Performed, 1, {});
            if (!held) {  // down and up within the frame
                active_ = false;
                emit(ActionPhase::Canceled, 0, {});
            }
        }
    } else if (!held) {
        active_ = false;
        emit(ActionPhase::Canceled, 0, {});
    }
}

void InputAction::Notify(const Pending& p, Log& log) {
    if (!enabled_) return;  // disabled or destroyed by an earlier receiver
    // The phase is stored before the signal is raised, so a receiver that asks Phase() sees the
    // new one. On a cancel it reads Waiting there, while the notice itself says Canceled.
    phase_ = p.phase == ActionPhase::Canceled ? ActionPhase::Waiting : p.phase;
    if (log.Tracing()) log.Trace("input", fullName_ + " " + ActionPhaseName(p.phase));
    ActionNotice context{this, p.phase, p.button, p.vector};
    switch (p.phase) {
        case ActionPhase::Started:
            started_.Raise(context);
            break;
        case ActionPhase::Performed:
            performed_.Raise(context);
            break;
        default:
            canceled_.Raise(context);
            break;
    }
}

}  // namespace platform
