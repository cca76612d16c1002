#pragma once

#include <array>
#include <variant>
#include <vector>

#include "platform/engine.h"
#include "platform/input/key.h"
#include "platform/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen.
struct Touch {
    int slot = 0;   // which finger: 0 is the primary touch
    Vec2 start;     // where it began, in screen pixels
    Vec2 position;  // where it is now
    TouchPhase phase = TouchPhase::Began;
    double beganAt = 0;  // game time
    bool tap = false;    // it ended in this frame, within the tap time of its beginning
};

/// Keys, mouse buttons, the pointer, touches and the character kit's movement input, polled
/// per frame. What is fed in (by the input script, or by tests) is queued and takes effect
/// at the next input step of the frame, in the order fed; a key that goes down and up within
/// one frame reads as down and up in that frame.
///
/// A touch that ended stays in the list for the frame in which it ended (phase Ended), so a
/// reader of that frame still sees it.
class Input : public EngineExtension {
  public:
    /// A touch that ends within this many seconds of its beginning is a tap.
    static constexpr double kTapSeconds = 0.2;

    // --- reading ---
    bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }
    /// The current pointer position in screen pixels: the mouse, or the primary touch.
    Vec2 PointerPosition() const { return pointer_; }
    /// Where the mouse was last put, whatever the touches did since.
    Vec2 MousePosition() const { return mouse_; }
    /// The active touches in the order they began. With multi-touch tracking off, only the
    /// first of them.
    std::vector<Touch> Touches() const;
    int TouchCount() const { return static_cast<int>(Touches().size()); }
    /// Every finger of this frame, whether multi-touch tracking is on or not (no copy).
    const std::vector<Touch>& AllTouches() const { return touches_; }
    /// Whether the finger in `slot` tapped in this frame.
    bool Tapped(int slot) const;
    void SetMultiTouch(bool on) { multiTouch_ = on; }
    bool MultiTouch() const { return multiTouch_; }
    /// The character kit's movement input, x and z each in -1..1; it holds until changed.
    Vec2 Movement() const { return movement_; }
    /// Whether the kit's jump was asked for in this frame.
    bool JumpPressed() const { return jump_; }

    // --- feeding ---
    void Press(Key key) { queue_.push_back(KeyEvent{key, true}); }
    void Release(Key key) { queue_.push_back(KeyEvent{key, false}); }
    void MovePointer(Vec2 position) { queue_.push_back(PointerEvent{position}); }
    void BeginTouch(int slot, Vec2 position) { queue_.push_back(TouchEvent{slot, 0, position}); }
    void MoveTouch(int slot, Vec2 position) { queue_.push_back(TouchEvent{slot, 1, position}); }
    void EndTouch(int slot) { queue_.push_back(TouchEvent{slot, 2, {}}); }
    void SetMovement(Vec2 xz) { queue_.push_back(MoveEvent{xz}); }
    void PressJump() { queue_.push_back(JumpEvent{}); }

    /// Sources that feed the input layer (the runner's script player) take this place in the
    /// input phase, so that what they feed is read in the same frame.
    static constexpr int kFeedsInput = -10;
    /// Readers built on the input layer (input actions) take this place: after it has polled.
    static constexpr int kReadsInput = 10;

    PhaseSet Phases() const override { return PhaseBit(FramePhase::Input); }
    void RunPhase(Engine& engine, FramePhase phase) override;

  private:
    struct KeyState {
        bool down = false, held = false, up = false;
    };
    struct KeyEvent {
        Key key;
        bool press;
    };
    struct PointerEvent {
        Vec2 position;
    };
    struct TouchEvent {
        int slot;
        int what;  // 0 begin, 1 move, 2 end
        Vec2 position;
    };
    struct MoveEvent {
        Vec2 xz;
    };
    struct JumpEvent {};
    using Event = std::variant<KeyEvent, PointerEvent, TouchEvent, MoveEvent, JumpEvent>;

    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    void Apply(const TouchEvent& e, double now);
    Touch* FindTouch(int slot);

    std::array<KeyState, kKeyCount> keys_{};
    Vec2 pointer_;
    Vec2 mouse_;
    std::vector<Touch> touches_;
    bool multiTouch_ = false;
    Vec2 movement_;
    bool jump_ = false;
    std::vector<Event> queue_;
};

}  // namespace platform
