#pragma once

#include <memory>

#include "platform/asset.h"
#include "platform/component.h"

namespace platform {

template <class T>
class TypeBuilder;

/// A sound: a name (the asset's) and a length in seconds.
class AudioClip : public Asset {
  public:
    float length = 1.0f;
    static void Reflect(TypeBuilder<AudioClip>& t);
};

/// Plays clips. Headless, a clip "plays" for its length divided by the pitch; a looping one
/// until stopped.
class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    bool playOnCreate = false;

    /// Starts the clip from its beginning (restarts it if it is playing).
    void Play();
    void Stop() { playing_ = false; }
    bool IsPlaying() const;
    int PlayCount() const { return playCount_; }

    void OnCreate() override;
    static void Reflect(TypeBuilder<AudioSource>& t);

  private:
    bool playing_ = false;
    double startedAt_ = 0;
    float startPitch_ = 1.0f;
    int playCount_ = 0;
};

}  // namespace platform
