#pragma once

#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

/// A hit effect: plays its sound at a slightly random pitch on the scene's one shared hit
/// source (the object "BulletAudioSource", made by the first effect that finds none) and
/// removes its own object after `_killTimer` seconds. The sound plays on after the removal.
class BulletVFX : public platform::Component {
  public:
    static constexpr const char* kSharedSourceName = "BulletAudioSource";

    float _killTimer = 0.0f;
    std::shared_ptr<platform::AudioClip> _clip;

    void OnFirstFrame() override;
    void OnFrame() override;

    static void Reflect(platform::TypeBuilder<BulletVFX>& t);

  private:
    void PlayAudio();

    platform::Ref<platform::AudioSource> _source;
};
