/*
 * On a successful interaction, raises the event, switches the state and then plays one random
 * clip. Which list the clip comes from depends on whether the audio source is playing, not on the
 * state.
 */
#include "interaction/objects/interactable_boombox.h"

#include "interaction/interacter.h"
#include "platform/engine.h"
#include "platform/registration.h"

namespace InteractSystem::Objects {

void InteractableBoombox::OnInteractSucced() {
    OnInteractionSuccess.Raise();
    SwitchStates();
    platform::AudioSource* source = _audioSource.Get();
    if (source == nullptr) return;
    // Stop sounds play on the same source, so a success during one counts as playing and picks
    // another stop sound.
    const bool stopping = source->IsPlaying();
    std::shared_ptr<platform::AudioClip> clip =
        RandomClip(stopping ? _stopMusicClips : _musicClips);
    if (!clip) {
        // A random pick from an empty list has nothing to play; the source is left as it is.
        if (!_warnedEmpty)
            LogWarning(std::string(stopping ? "_stopMusicClips" : "_musicClips") +
                       " has no clip to play; the music box stays as it is");
        // One flag serves both lists, so only the first empty one met is reported.
        _warnedEmpty = true;
        return;
    }
    source->clip = std::move(clip);
    source->Play();
}

std::shared_ptr<platform::AudioClip> InteractableBoombox::RandomClip(
    const std::vector<std::shared_ptr<platform::AudioClip>>& clips) {
    // Keeps an empty range from the random pick. The index must stay below the size: with three
    // clips, 0 to 2.
    if (clips.empty()) return nullptr;
    const int index = GetEngine().GetRandom().Range(0, static_cast<int>(clips.size()));
    return clips[static_cast<std::size_t>(index)];
}

void InteractableBoombox::Reflect(platform::TypeBuilder<InteractableBoombox>& t) {
    ReflectBase(t);
    t.Field("_audioSource", &InteractableBoombox::_audioSource)
        .Field("_musicClips", &InteractableBoombox::_musicClips)
        .Field("_stopMusicClips", &InteractableBoombox::_stopMusicClips);
}

}  // namespace InteractSystem::Objects

GAME_REGISTER_TYPE_NAMED(InteractSystem::Objects::InteractableBoombox, InteractableBoombox)
