#pragma once

#include <cstddef>
#include <functional>

#include "app/script.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/loading/library.h"

namespace app {

/// Whether a frame starting at `frameStart` starts at or after `time`. The clock sums float
/// frame lengths, so it drifts from the decimal times a script names by up to a few parts in
/// ten million of the time: that much counts as reached.
bool StartsAtOrAfter(double frameStart, double time);

/// Plays an input script into the engine: at the input step of each frame, every command
/// due by the frame's start time. Input goes to the input layer (this player runs before it in
/// the input phase, so it takes effect in the same frame); calls, clicks and moves of objects act
/// at once. Commands that find nothing to act on (an object gone, a missing component, an
/// unknown asset) are the runner's own notes, `TRACE runner` lines naming the script line, and
/// the script goes on. A call's asset argument is named by the asset's name in `assets`.
class ScriptPlayer : public platform::EngineExtension {
  public:
    ScriptPlayer(Script script, std::function<void()> dump,
                 const platform::Library* assets = nullptr)
        : script_(std::move(script)), dump_(std::move(dump)), assets_(assets) {}

    platform::PhaseSet Phases() const override {
        return platform::PhaseBit(platform::FramePhase::Input);
    }
    int PlaceInPhase() const override { return platform::Input::kFeedsInput; }
    void RunPhase(platform::Engine& engine, platform::FramePhase phase) override;
    /// A `quit` has been played: the run ends after this frame.
    bool QuitRequested() const { return quit_; }

  private:
    void Play(platform::Engine& engine, const ScriptCommand& c);
    void Call(platform::Engine& engine, const ScriptCommand& c);
    platform::SceneObject* Find(platform::Engine& engine, const ScriptCommand& c) const;
    void Note(platform::Engine& engine, const ScriptCommand& c, const std::string& what) const;

    Script script_;
    std::function<void()> dump_;
    const platform::Library* assets_;
    std::size_t next_ = 0;
    bool quit_ = false;
};

}  // namespace app
