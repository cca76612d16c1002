#include "combat/bullet_vfx.h"

#include "platform/engine.h"
#include "platform/registration.h"

void BulletVFX::OnFirstFrame() {
    platform::Engine& engine = GetEngine();
    platform::SceneObject* shared = engine.FindByName(kSharedSourceName);
    if (shared == nullptr) shared = engine.CreateObject(kSharedSourceName);
    platform::AudioSource* source = shared->GetComponent<platform::AudioSource>();
    if (source == nullptr) {
        // A placed object without a source gets one, so that later hits find it and reuse it
        // instead of making a new object each.
        source = shared->AddComponent<platform::AudioSource>();
        source->playOnCreate = false;
    }
    _source = source;
    PlayAudio();
}

void BulletVFX::PlayAudio() {
    platform::AudioSource* source = _source.Get();
    if (source == nullptr) return;
    source->clip = _clip;
    source->pitch = GetEngine().GetRandom().Range(0.9f, 1.1f);
    source->Play();
}

void BulletVFX::OnFrame() {
    _killTimer -= GetEngine().GetTime().FrameTime();
    if (_killTimer < 0) GetEngine().Destroy(&Object());
}

void BulletVFX::Reflect(platform::TypeBuilder<BulletVFX>& t) {
    t.Field("_killTimer", &BulletVFX::_killTimer).Field("_clip", &BulletVFX::_clip);
}

GAME_REGISTER_TYPE(BulletVFX)
