/*
 * Models playback by the clock, without producing sound. Play notes the start time and pitch, and
 * IsPlaying works out from them whether the clip has run its length. Nothing clears playing_ when
 * a clip runs out; the answer is computed at each query.
 */
#include "platform/audio/audio_source.h"

#include <charconv>
#include <cmath>

#include "platform/engine.h"
#include "platform/registration.h"

namespace platform {

void AudioSource::OnCreate() {
    if (playOnCreate) Play();
}

void AudioSource::Play() {
    // Without a clip nothing plays, but the call is still counted and traced.
    playing_ = clip != nullptr;
    startedAt_ = GetEngine().GetTime().SinceStart();
    // Kept apart from pitch, so changing pitch during playback doesn't move the end.
    startPitch_ = pitch;
    ++playCount_;
    Log& log = GetEngine().GetLog();
    if (log.Tracing()) {
        char buf[32];
        // to_chars writes no terminating null, hence the string built from res.ptr below.
        auto res = std::to_chars(buf, buf + sizeof buf, pitch);
        log.Trace("audio", Object().Path() + " play " + (clip ? clip->AssetName() : "<none>") +
                               " pitch=" + std::string(buf, res.ptr));
    }
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || clip == nullptr) return false;
    if (loop) return true;
    // A negative pitch counts by its size: 3 s at -1.5 lasts 2 s. A pitch near zero counts as 1,
    // which avoids dividing by zero.
    double speed = std::abs(startPitch_) > 1e-6f ? std::abs(startPitch_) : 1.0;
    return GetEngine().GetTime().SinceStart() - startedAt_ < clip->length / speed;
}

void AudioClip::Reflect(TypeBuilder<AudioClip>& t) {
    t.Field("length", &AudioClip::length);
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("playOnCreate", &AudioSource::playOnCreate)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Observe("clip", [](const AudioSource& a) { return a.clip; })
        .Observe("isPlaying", [](const AudioSource& a) { return a.IsPlaying(); });
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::AudioClip, AudioClip)
GAME_REGISTER_TYPE_NAMED(platform::AudioSource, AudioSource)
