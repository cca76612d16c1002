/*
 * Carries out the commands of a parsed script as the engine's clock reaches them. RunPhase moves
 * next_ forward through the sorted list and passes what is due to Play, which acts on an engine
 * extension or a scene object; Call handles the longer path of finding a component, converting the
 * argument and invoking the method. Quit and dump reach the owner of the player through a flag and
 * a callback. A target that is not found leads to a log note with the script line, and playing
 * goes on.
 */
#include "app/script_player.h"

#include "platform/ads/ad_network.h"
#include "platform/calendar.h"
#include "platform/input/input.h"
#include "platform/loading/load_error.h"
#include "platform/registration.h"
#include "platform/ui/button.h"

namespace app {

using Kind = ScriptCommand::Kind;
using platform::Vec2;

// The tolerance grows with the time, and the added 1.0 keeps it from vanishing near zero: it is
// 0.000001 at time 0 and 0.0001 at time 99, so a frame starting at 98.99995 already plays a
// command set for 99.
bool StartsAtOrAfter(double frameStart, double time) {
    return frameStart >= time - 1e-6 * (1.0 + time);
}

// Stops at the first command that is not yet due, which is right only because the list is sorted
// by time. A long frame plays several commands in one go, in their order. next_ is advanced before
// Play runs, so a command is not repeated on the next frame.
void ScriptPlayer::RunPhase(platform::Engine& engine, platform::FramePhase /*phase*/) {
    const double now = engine.GetTime().SinceStart();
    while (next_ < script_.commands.size() && StartsAtOrAfter(now, script_.commands[next_].time))
        Play(engine, script_.commands[next_++]);
}

void ScriptPlayer::Note(platform::Engine& engine, const ScriptCommand& c,
                        const std::string& what) const {
    engine.GetLog().Note("runner", script_.file + " line " + std::to_string(c.line) + ": " + what);
}

// Writes the note itself when the path leads nowhere, so callers just skip their work on null.
platform::SceneObject* ScriptPlayer::Find(platform::Engine& engine, const ScriptCommand& c) const {
    platform::SceneObject* o = engine.FindByPath(c.path);
    if (o == nullptr) Note(engine, c, "there is no object '" + platform::Excerpt(c.path) + "'");
    return o;
}

// The input layer is looked up afresh for each command. When the engine has none, the input
// commands do nothing and leave no note; the ads and date commands treat their own extensions the
// same way.
void ScriptPlayer::Play(platform::Engine& engine, const ScriptCommand& c) {
    platform::Input* input = engine.Extension<platform::Input>();
    switch (c.kind) {
        case Kind::Key:
            if (input == nullptr) return;
            if (c.flag)
                input->Press(c.key);
            else
                input->Release(c.key);
            return;
        case Kind::Pointer:
            if (input != nullptr) input->MovePointer(Vec2{c.values.x, c.values.y});
            return;
        case Kind::TouchBegin:
            if (input != nullptr) input->BeginTouch(c.number, Vec2{c.values.x, c.values.y});
            return;
        case Kind::TouchMove:
            if (input != nullptr) input->MoveTouch(c.number, Vec2{c.values.x, c.values.y});
            return;
        case Kind::TouchEnd:
            if (input != nullptr) input->EndTouch(c.number);
            return;
        // values.y holds the script's z here, as Parse stored it.
        case Kind::Move:
            if (input != nullptr) input->SetMovement(Vec2{c.values.x, c.values.y});
            return;
        case Kind::Jump:
            if (input != nullptr) input->PressJump();
            return;
        case Kind::Teleport:
            if (platform::SceneObject* o = Find(engine, c)) o->GetTransform().SetPosition(c.values);
            return;
        case Kind::Call:
            Call(engine, c);
            return;
        case Kind::Click:
            if (platform::SceneObject* o = Find(engine, c)) {
                if (auto* button = o->GetComponent<platform::Button>())
                    button->Click();
                else
                    Note(engine, c, "the object '" + c.path + "' has no Button");
            }
            return;
        case Kind::AdsLoaded:
            if (auto* ads = engine.Extension<platform::AdNetwork>())
                ads->SetLoaded(c.number, c.flag);
            return;
        case Kind::AdsRewardedFinished:
            if (auto* ads = engine.Extension<platform::AdNetwork>())
                if (!ads->ReportRewardedFinished(c.flag))
                    Note(engine, c, "no shown rewarded video is waiting for its end");
            return;
        case Kind::Date:
            if (auto* calendar = engine.Extension<platform::Calendar>()) calendar->SetToday(c.date);
            return;
        case Kind::Dump:
            // An empty std::function would throw when called, so a player made without a dump
            // callback ignores the command.
            if (dump_) dump_();
            return;
        case Kind::Quit:
            // Just raises the flag: RunPhase still plays the remaining commands due in this frame,
            // and the owner learns of it through QuitRequested.
            quit_ = true;
            return;
    }
}

void ScriptPlayer::Call(platform::Engine& engine, const ScriptCommand& c) {
    platform::SceneObject* o = Find(engine, c);
    if (o == nullptr) return;
    const platform::Registry& registry = platform::Registry::Global();
    platform::Component* target = nullptr;
    // The first component whose registered name matches exactly is taken, so a second one of the
    // same type on the object is out of reach. Destroyed components can still be listed and are
    // passed over.
    for (const auto& component : o->Components())
        if (!component->IsDestroyed() && registry.NameOf(*component) == c.component) {
            target = component.get();
            break;
        }
    if (target == nullptr) {
        Note(engine, c, "the object '" + c.path + "' has no " + c.component);
        return;
    }
    const platform::TypeInfo* info = registry.Find(c.component);
    const platform::MethodInfo* method = info != nullptr ? info->FindMethod(c.method) : nullptr;
    if (method == nullptr) return;  // checked when the script was read
    platform::Arg arg;
    bool skip = false;
    // Fills arg according to what the script gave. An int, float or bool goes in unchanged, a
    // string depends on the kind the method takes, and monostate leaves arg at its default for a
    // method whose argument is optional.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                if (method->arg == platform::ArgKind::Object) {
                    platform::SceneObject* named = engine.FindByPath(v);
                    if (named == nullptr)
                        Note(engine, c, "there is no object '" + platform::Excerpt(v) + "'");
                    // An object that is not found is noted, yet the call goes ahead with a null
                    // reference; a missing asset, by contrast, sets skip.
                    arg = platform::Ref<platform::SceneObject>(named);
                } else if (method->arg == platform::ArgKind::Asset) {
                    std::shared_ptr<platform::Asset> asset =
                        assets_ != nullptr ? assets_->FindAsset(v) : nullptr;
                    if (!asset) {
                        Note(engine, c, "there is no asset named '" + v + "'");
                        // A method without an acceptsAsset check takes an asset of whatever type;
                        // with one, a mismatch is noted and the method is not invoked.
                        skip = true;
                    } else if (method->acceptsAsset && !method->acceptsAsset(*asset)) {
                        Note(engine, c,
                             "the asset '" + v + "' is of type " + registry.NameOf(*asset) +
                                 ", not the one " + c.component + "." + c.method + " takes");
                        skip = true;
                    }
                    arg = std::move(asset);
                } else {
                    arg = v;
                }
            } else if constexpr (!std::is_same_v<V, std::monostate>) {
                arg = v;
            }
        },
        c.argument);
    if (!skip) method->invoke(*target, arg);
}

}  // namespace app
