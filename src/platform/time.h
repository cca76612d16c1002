#pragma once

#include <cstdint>

namespace platform {

/// The simulated clock. The engine advances it; nothing here reads the wall clock.
class Time {
  public:
    /// Seconds of game time since the start, as of the current frame.
    double SinceStart() const { return sinceStart_; }
    /// Length of the current frame, in seconds.
    float FrameTime() const { return frameTime_; }
    /// Length of one physics step, in seconds.
    float PhysicsStepTime() const { return physicsStep_; }
    /// The frame time in a frame hook, the physics-step time in a physics hook.
    float DeltaTime() const { return inPhysicsStep_ ? physicsStep_ : frameTime_; }
    std::uint64_t FrameCount() const { return frame_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    /// Frame-rate cap as the game asked for it; -1 means none. The headless clock keeps its
    /// own frame length: the cap is recorded, not enforced.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    void SetFrameTime(float seconds) { frameTime_ = seconds; }
    void SetPhysicsStepTime(float seconds) { physicsStep_ = seconds; }

  private:
    friend class Engine;
    double sinceStart_ = 0;
    float frameTime_ = 1.0f / 60.0f;
    float physicsStep_ = 0.02f;
    double physicsAccumulator_ = 0;
    std::uint64_t frame_ = 0;
    bool inPhysicsStep_ = false;
    int targetFrameRate_ = -1;
};

}  // namespace platform
