#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/engine.h"
#include "platform/input/key.h"
#include "platform/physics/collider.h"
#include "platform/registry.h"

namespace testing_support {

/// A data asset that names another of its kind, so files can make chains and loops.
class ProbeState : public platform::Asset {
  public:
    float duration = 3.0f;
    std::shared_ptr<ProbeState> next;
    static void Reflect(platform::TypeBuilder<ProbeState>& t) {
        t.Field("duration", &ProbeState::duration).Field("next", &ProbeState::next);
    }
};

/// A plain record, as a list entry of a component.
struct ProbeEntry {
    platform::Ref<platform::SceneObject> who;
    int score = 1;
    static void Reflect(platform::TypeBuilder<ProbeEntry>& t) {
        t.Field("who", &ProbeEntry::who).Field("score", &ProbeEntry::score);
    }
};

/// A component with a field of every kind scene data can set. At creation it notes what its
/// references held then, to show that they are set before any hook runs.
class LoadProbe : public platform::Component {
  public:
    int count = 7;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "default";
    platform::Vec3 offset;
    platform::Color tint = platform::Color::White();
    std::vector<int> numbers;
    platform::Ref<platform::SceneObject> target;
    platform::Ref<platform::Camera> camera;
    std::vector<platform::Ref<platform::SceneObject>> targets;
    std::shared_ptr<platform::AudioClip> clip;
    std::shared_ptr<ProbeState> state;
    platform::PrefabRef prefab;
    std::vector<ProbeEntry> entries;
    platform::DesignerEvent onPoke;
    platform::Key key = platform::Key::E;
    std::vector<platform::Key> keys;
    static inline int created = 0;  // creation hooks run, over all probes

    // What the hooks and entry points saw.
    bool targetSetAtCreate = false;
    bool cameraSetAtCreate = false;
    std::vector<std::string> calls;

    void OnCreate() override {
        ++created;
        targetSetAtCreate = static_cast<bool>(target);
        cameraSetAtCreate = static_cast<bool>(camera);
    }
    void Poke() { onPoke.Raise(); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    void Mark() { calls.push_back("Mark"); }
    void Store(int v) { GetEngine().Prefs().SetInt("probe", v); }
    void Choose(std::shared_ptr<ProbeState> s) {
        calls.push_back("Choose " + (s ? s->AssetName() : std::string("null")));
        if (s) GetEngine().Prefs().SetFloat("chosen", s->duration);
    }
    void SayLabel() { GetEngine().GetLog().Info(label); }

    static void Reflect(platform::TypeBuilder<LoadProbe>& t) {
        t.Field("count", &LoadProbe::count)
            .Field("speed", &LoadProbe::speed)
            .Field("flag", &LoadProbe::flag)
            .Field("label", &LoadProbe::label)
            .Field("offset", &LoadProbe::offset)
            .Field("tint", &LoadProbe::tint)
            .Field("numbers", &LoadProbe::numbers)
            .Field("target", &LoadProbe::target)
            .Field("camera", &LoadProbe::camera)
            .Field("targets", &LoadProbe::targets)
            .Field("clip", &LoadProbe::clip)
            .Field("state", &LoadProbe::state)
            .Field("prefab", &LoadProbe::prefab)
            .Field("entries", &LoadProbe::entries)
            .Event("onPoke", &LoadProbe::onPoke)
            .Method("Poke", &LoadProbe::Poke)
            .Method("Count", &LoadProbe::Count)
            .Method("Scale", &LoadProbe::Scale)
            .Method("Say", &LoadProbe::Say)
            .Method("Mark", &LoadProbe::Mark)
            .Method("Store", &LoadProbe::Store)
            .Field("key", &LoadProbe::key)
            .Field("keys", &LoadProbe::keys)
            .Method("Choose", &LoadProbe::Choose)
            .Method("SayLabel", &LoadProbe::SayLabel)
            .Observe("count", [](const LoadProbe& p) { return p.count; })
            .Observe("clip", [](const LoadProbe& p) { return p.clip; });
    }
};

/// Needs a collider (named by its abstract type) and an audio source on its object; notes at
/// creation what it found, to show companions arrive before the creation hooks.
class CompanionProbe : public platform::Component {
  public:
    bool hadColliderAtCreate = false;
    bool hadAudioAtCreate = false;
    void OnCreate() override {
        hadColliderAtCreate = Object().GetComponent<platform::Collider>() != nullptr;
        hadAudioAtCreate = Object().GetComponent<platform::AudioSource>() != nullptr;
    }
    static void Reflect(platform::TypeBuilder<CompanionProbe>& t) {
        t.Requires<platform::Collider>().Requires<platform::AudioSource>();
    }
};

}  // namespace testing_support
