#pragma once

#include <cstdint>

namespace platform {

/// The simulated clock. The engine advances it; nothing here reads the wall clock.
class Time {
  public:
    /// Seconds of game time since the start, as of the current frame.
    double SinceStart() const { return sinceStart_; }
    /// Length of the current frame, in seconds.
    float FrameTime() const { return static_cast<float>(frameTime_); }
    /// Length of one physics step, in seconds.
    float PhysicsStepTime() const { return static_cast<float>(physicsStep_); }
    /// The frame time in a frame hook, the physics-step time in a physics hook.
    float DeltaTime() const { return inPhysicsStep_ ? PhysicsStepTime() : FrameTime(); }
    std::uint64_t FrameCount() const { return frame_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    /// Frame-rate cap as the game asked for it; -1 means none. The headless clock keeps its
    /// own frame length: the cap is recorded, not enforced.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Kept in double so that the clock does not drift from the times a script names: 0.02 as
    // a float is a little short, and a few thousand frames add up to a missed frame.
    void SetFrameTime(double seconds) { frameTime_ = seconds; }
    void SetPhysicsStepTime(double seconds) { physicsStep_ = seconds; }

  private:
    friend class Engine;
    double sinceStart_ = 0;
    double frameTime_ = 1.0 / 60.0;
    double physicsStep_ = 0.02;
    double physicsAccumulator_ = 0;
    std::uint64_t frame_ = 0;
    bool inPhysicsStep_ = false;
    int targetFrameRate_ = -1;
};

}  // namespace platform
