#pragma once

#include <memory>
#include <string>

#include "combat/bullet_vfx.h"
#include "combat/projectile.h"
#include "platform/asset.h"
#include "platform/input/input.h"
#include "platform/kit/health.h"
#include "support/physics_fixture.h"

namespace testing_support {

/// A physics scene for fights: one 0.02 s physics step per frame of the same length, input
/// installed, and templates for shots and hit effects made in code.
class CombatTest : public PhysicsTest {
  protected:
    CombatTest() : input(engine.Extension<platform::Input>()) {}

    /// A hit effect that lasts `killTimer` seconds and plays the clip "Hit".
    platform::PrefabRef HitEffect(float killTimer = 0.1f) {
        auto clip = hitClip;
        return std::make_shared<platform::BuiltPrefab>(
            "Spark", [killTimer, clip](platform::Engine& e) {
                platform::SceneObject* o = e.CreateObject("Spark");
                auto* vfx = o->AddComponent<BulletVFX>();
                vfx->_killTimer = killTimer;
                vfx->_clip = clip;
                return o;
            });
    }
    /// A shot: a small trigger sphere on a kinematic body that hits colliders tagged `tag`.
    platform::PrefabRef Shot(const std::string& tag, platform::PrefabRef vfx, float speed = 10.0f) {
        return std::make_shared<platform::BuiltPrefab>(
            "Shot", [tag, vfx, speed](platform::Engine& e) {
                platform::SceneObject* o = e.CreateObject("Shot");
                auto* sphere = o->AddComponent<platform::SphereCollider>();
                sphere->radius = 0.2f;
                sphere->isTrigger = true;
                auto* body = o->AddComponent<platform::RigidBody>();
                body->useGravity = false;
                body->SetKinematic(true);
                auto* p = o->AddComponent<Projectile>();
                p->CollideTag = tag;
                p->VFXPrefab = vfx;
                p->speed = speed;
                return o;
            });
    }
    /// A standing target with a box collider, the kit's health and a tag.
    platform::Health* Target(const std::string& name, const platform::Vec3& at,
                             const std::string& tag, float health = 100.0f) {
        platform::SceneObject* o = Place(name, at);
        o->SetTag(tag);
        AddBox(o, {1, 2, 1});
        auto* h = o->AddComponent<platform::Health>();
        h->maxHealth = health;
        h->SetCurrentHealth(health);
        return h;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (platform::SceneObject* o : engine.Objects())
            n += o->Name() == name;
        return n;
    }
    int Logged(platform::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const auto& t : Texts(level))
            n += t == text;
        return n;
    }

    platform::Input* input = nullptr;
    std::shared_ptr<platform::AudioClip> hitClip = [] {
        auto c = std::make_shared<platform::AudioClip>();
        c->SetAssetName("Hit");
        c->length = 1.0f;
        return c;
    }();
};

}  // namespace testing_support
