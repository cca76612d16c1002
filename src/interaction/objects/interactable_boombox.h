#pragma once

#include <memory>
#include <vector>

#include "interaction/objects/interactable_object.h"
#include "platform/audio/audio_source.h"

namespace InteractSystem::Objects {

/// A music box: a success starts a random track on its audio source, or a random stop sound
/// over a track that is playing. Without a source it only switches its state.
class InteractableBoombox : public InteractableObject {
  public:
    platform::Ref<platform::AudioSource> _audioSource;
    std::vector<std::shared_ptr<platform::AudioClip>> _musicClips;
    std::vector<std::shared_ptr<platform::AudioClip>> _stopMusicClips;

    static void Reflect(platform::TypeBuilder<InteractableBoombox>& t);

  protected:
    void OnInteractSucced() override;

  private:
    /// A clip at a random index of `clips`, or none for an empty list.
    std::shared_ptr<platform::AudioClip> RandomClip(
        const std::vector<std::shared_ptr<platform::AudioClip>>& clips);

    bool _warnedEmpty = false;
};

}  // namespace InteractSystem::Objects
