/*
 * Stands in for real animation by keeping the requested state, integer parameters and avatar, and
 * by logging each request. The public setters pass through Record, which appends to the history
 * and, when tracing is on, writes the same text after the object's path.
 */
#include "platform/animation/animation_controller.h"

#include "platform/engine.h"
#include "platform/registration.h"

namespace platform {

void AnimationController::Record(const std::string& what) {
    // The history grows whether or not tracing is on; the path is built only for the trace.
    history_.push_back(what);
    Log& log = GetEngine().GetLog();
    if (log.Tracing()) log.Trace("anim", Object().Path() + " " + what);
}

void AnimationController::Play(const std::string& state) {
    state_ = state;
    Record("play " + state);
}

void AnimationController::SetTrigger(const std::string& name) {
    Record("trigger " + name);
}

void AnimationController::SetInteger(const std::string& name, int value) {
    ints_[name] = value;
    Record("int " + name + " " + std::to_string(value));
}

int AnimationController::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    // A parameter that was never set reads as 0, and asking for it doesn't add it.
    return it == ints_.end() ? 0 : it->second;
}

void AnimationController::SetAvatar(std::shared_ptr<Avatar> a) {
    avatar = std::move(a);
    // Reads the member, because the argument was emptied by the move.
    Record("avatar " + (avatar ? avatar->AssetName() : std::string("<none>")));
}

void Avatar::Reflect(TypeBuilder<Avatar>&) {}

void AnimationController::Reflect(TypeBuilder<AnimationController>& t) {
    t.Field("avatar", &AnimationController::avatar)
        .Observe("avatar", [](const AnimationController& a) { return a.avatar; });
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::Avatar, Avatar)
GAME_REGISTER_TYPE_NAMED(platform::AnimationController, AnimationController)
