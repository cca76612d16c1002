#pragma once

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"

namespace testing_support {

/// Writes every contact its object hears into a shared list, as "<self> begin <other>" or
/// "<self> end <other>", by object name.
class ContactLog : public platform::Component, public platform::ContactReceiver {
  public:
    std::vector<std::string>* out = nullptr;

    void OnContactBegin(platform::Collider& other) override { Write("begin", other); }
    void OnContactEnd(platform::Collider& other) override { Write("end", other); }

  private:
    void Write(const char* what, platform::Collider& other) {
        if (out != nullptr)
            out->push_back(Object().Name() + " " + what + " " + other.Object().Name());
    }
};

/// An engine with the physics installed, one physics step per frame of 0.02 s, and helpers
/// that build objects with colliders and bodies in a line of code.
class PhysicsTest : public EngineTest {
  protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() {
        engine.GetTime().SetFrameTime(kStep);
        engine.GetTime().SetPhysicsStepTime(kStep);
        world = platform::PhysicsWorld::Of(engine);
    }

    platform::SceneObject* Place(const std::string& name, const platform::Vec3& at,
                                 platform::SceneObject* parent = nullptr) {
        platform::SceneObject* o = engine.CreateObject(name, parent);
        o->GetTransform().SetPosition(at);
        return o;
    }
    platform::BoxCollider* AddBox(platform::SceneObject* o, const platform::Vec3& size,
                                  bool trigger = false) {
        auto* c = o->AddComponent<platform::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    platform::SphereCollider* AddSphere(platform::SceneObject* o, float radius,
                                        bool trigger = false) {
        auto* c = o->AddComponent<platform::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    platform::RigidBody* AddBody(platform::SceneObject* o, bool gravity = true,
                                 bool kinematic = false) {
        auto* b = o->AddComponent<platform::RigidBody>();
        b->useGravity = gravity;
        b->SetKinematic(kinematic);
        return b;
    }
    /// Records the object's contacts into `contacts`.
    ContactLog* Log(platform::SceneObject* o) {
        auto* log = o->AddComponent<ContactLog>();
        log->out = &contacts;
        return log;
    }
    /// A static floor whose top is at y = 0.
    platform::SceneObject* Floor() {
        platform::SceneObject* floor = Place("Floor", {0, -0.5f, 0});
        AddBox(floor, {40, 1, 40});
        return floor;
    }

    platform::PhysicsWorld* world = nullptr;
    std::vector<std::string> contacts;
};

}  // namespace testing_support
