#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/physics/contact_receiver.h"
#include "support/engine_fixture.h"

namespace testing_support {

/// One list of "<label>.<Hook>" entries shared by every Recorder of a test, so the order
/// across components shows.
class HookLog {
  public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    /// The entries without the every-frame and physics-step ones, which swamp the rest.
    std::vector<std::string> WithoutTicks() const {
        std::vector<std::string> out;
        for (const auto& e : entries_)
            if (!EndsWith(e, ".OnFrame") && !EndsWith(e, ".OnPhysicsStep")) out.push_back(e);
        return out;
    }
    /// The hook names one recorder got, in order.
    std::vector<std::string> Of(const std::string& label) const {
        std::vector<std::string> out;
        const std::string prefix = label + ".";
        for (const auto& e : entries_)
            if (e.starts_with(prefix)) out.push_back(e.substr(prefix.size()));
        return out;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(entries_.begin(), entries_.end(), entry));
    }
    /// Position of the first such entry, or -1.
    int IndexOf(const std::string& entry) const {
        auto it = std::find(entries_.begin(), entries_.end(), entry);
        return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
    }

  private:
    static bool EndsWith(std::string_view s, std::string_view end) { return s.ends_with(end); }
    std::vector<std::string> entries_;
};

/// A component that writes every hook it receives to a HookLog, then runs `react` (if set)
/// with the hook's name, so a test can act from inside any hook.
class Recorder : public platform::Component, public platform::ContactReceiver {
  public:
    Recorder(HookLog& log, std::string label) : log_(&log), label_(std::move(label)) {}

    std::function<void(Recorder& self, std::string_view hook)> react;
    int frames = 0;  // OnFrame calls

    void OnCreate() override { Hook("OnCreate"); }
    void OnEnabled() override { Hook("OnEnabled"); }
    void OnDisabled() override { Hook("OnDisabled"); }
    void OnFirstFrame() override { Hook("OnFirstFrame"); }
    void OnFrame() override {
        ++frames;
        Hook("OnFrame");
    }
    void OnPhysicsStep() override { Hook("OnPhysicsStep"); }
    void OnContactBegin(platform::Collider&) override { Hook("OnContactBegin"); }
    void OnContactEnd(platform::Collider&) override { Hook("OnContactEnd"); }
    void OnRemoved() override { Hook("OnRemoved"); }

    const std::string& Label() const { return label_; }

  private:
    void Hook(std::string_view hook) {
        log_->Add(label_ + "." + std::string(hook));
        if (react) react(*this, hook);
    }
    HookLog* log_;
    std::string label_;
};

/// An object named `name` carrying one Recorder labelled with the same name.
inline Recorder* AddRecorded(platform::Engine& e, HookLog& log, const std::string& name,
                             platform::SceneObject* parent = nullptr) {
    return e.CreateObject(name, parent)->AddComponent<Recorder>(log, name);
}

/// The engine fixture with a hook log that outlives every recorder: TearDown removes all
/// objects while the log and the test's own state still exist. Every frame has exactly one
/// physics step, so logs read the same whatever the clock.
class RecorderTest : public EngineTest {
  protected:
    HookLog log;

    RecorderTest() { engine.GetTime().SetPhysicsStepTime(engine.GetTime().FrameTime()); }

    void TearDown() override {
        for (Recorder* r : engine.FindAllComponents<Recorder>())
            r->react = nullptr;
        for (platform::SceneObject* root : engine.Roots())
            engine.Destroy(root);
        engine.Step();
    }
};

}  // namespace testing_support
