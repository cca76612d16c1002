/*
 * Turns queued input into the state that readers see for one frame. Each input step first resets
 * what lasts a single frame, then applies the queue in order, with touches going through Apply.
 * The feeding calls change nothing visible until that step.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {

std::vector<Touch> Input::Touches() const {
    if (multiTouch_ || touches_.size() <= 1) return touches_;
    // The size check above guarantees a first touch; it may be one that ended in this frame.
    return {touches_.front()};
}

bool Input::Tapped(int slot) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [slot](const Touch& t) { return t.slot == slot && t.tap; });
}

// Ended touches are skipped, so a finger lifted and put down again within one frame gets a second
// entry with the same slot.
Touch* Input::FindTouch(int slot) {
    for (Touch& t : touches_)
        if (t.slot == slot && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

void Input::RunPhase(Engine& engine, FramePhase /*phase*/) {
    for (KeyState& k : keys_)
        k.down = k.up = false;
    // Touches that ended in the previous step were kept for its readers and go now.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_)
        t.phase = TouchPhase::Stationary;
    jump_ = false;

    const double now = engine.GetTime().SinceStart();
    std::vector<Event> events = std::move(queue_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    queue_.clear();
    for (const Event& event : events) {
        if (const auto* k = std::get_if<KeyEvent>(&event)) {
            KeyState& s = keys_[Index(k->key)];
            // A press while the key is held does nothing. Press, release, press in one step leaves
            // down, up and held all true.
            if (k->press && !s.held) s.down = s.held = true;
            if (!k->press && s.held) {
                s.held = false;
                s.up = true;
            }
        } else if (const auto* p = std::get_if<PointerEvent>(&event)) {
            pointer_ = mouse_ = p->position;
        } else if (const auto* t = std::get_if<TouchEvent>(&event)) {
            Apply(*t, now);
        } else if (const auto* m = std::get_if<MoveEvent>(&event)) {
            movement_ = m->xz;
        } else {
            jump_ = true;
        }
    }
}

void Input::Apply(const TouchEvent& e, double now) {
    Touch* touch = FindTouch(e.slot);
    switch (e.what) {
        case 0:
            if (touch != nullptr) return;  // that finger is already down
            touches_.push_back({e.slot, e.position, e.position, TouchPhase::Began, now, false});
            break;
        case 1:
            if (touch == nullptr) return;
            touch->position = e.position;
            // A touch that begins and moves in the same step stays Began, so readers do not miss
            // its start.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            break;
        default:
            if (touch == nullptr) return;
            // The end event's position is not used; the touch keeps its last one.
            touch->phase = TouchPhase::Ended;
            // The small margin absorbs rounding: 0.8 - 0.6 in doubles comes out slightly above 0.2
            // and still counts as a tap.
            touch->tap = now - touch->beganAt <= kTapSeconds + 1e-6;
            break;
    }
    // The primary touch drives the pointer on a touch screen.
    if (e.slot == 0 && e.what != 2) pointer_ = e.position;
}

}  // namespace platform
