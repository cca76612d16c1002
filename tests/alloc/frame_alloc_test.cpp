// A frame in steady state must not touch the heap: the loop runs sixty times a second on a
// phone. Counted with a replaced global operator new, active only inside the measured frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "interaction/interacter.h"
#include "interaction/objects/pickable_object.h"
#include "level/player_death_listener.h"
#include "level/scene_controller.h"
#include "platform/designer_event.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_actions.h"
#include "platform/kit/health.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/services.h"

namespace {
// Plain variables without locking, meant for measured frames that allocate on the test's own
// thread.
bool g_counting = false;
long g_allocations = 0;
}  // namespace

// Counts calls, not bytes, and only while the flag is set, so setup and the test framework's own
// work stay out. The standard array form ends up here as well. malloc(0) may return null, whereas
// operator new must return a usable pointer, so a request for 0 bytes asks for 1.
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Has to be replaced together with operator new: memory from malloc must go back through free.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may choose this form when it knows the size, so it needs the same pairing.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform;

/// Ticks in every frame and physics step, raises an event with listeners, and runs a routine
/// that waits frames and seconds in turn.
class Busy : public Component {
  public:
    DesignerEvent OnTick;
    int heard = 0;
    float moved = 0;

    void OnFirstFrame() override {
        // One listener has an owner and the other has none, so raising the event is measured for
        // both kinds.
        OnTick.AddListener(this, [this] { ++heard; });
        OnTick.AddListener(nullptr, [this] { moved += 0.5f; });
        // The coroutine is created once here, during the warm-up frames; afterwards it is only
        // resumed, which is what the measurement covers.
        StartRoutine(Loop());
    }
    void OnFrame() override {
        OnTick.Raise();
        Object().GetTransform().Translate({0, 0, GetEngine().GetTime().DeltaTime()});
        // The lookup by tag is part of the measured work. A failed one logs an error, which the
        // test's last checks would find.
        if (GetEngine().FindWithTag("Player") == nullptr) LogError("lost the player");
    }
    void OnPhysicsStep() override { moved += GetEngine().GetTime().DeltaTime(); }

  private:
    // Never ends, so waits are queued and taken off again throughout the measured frames. The wait
    // of 0 seconds covers the case with no time to pass.
    Routine Loop() {
        while (true) {
            co_await WaitFrame{};
            co_await WaitSeconds{0.05};
            co_await WaitSeconds{0};
        }
    }
};

TEST(FrameAllocations, SteadyStateFrameDoesNoHeapAllocation) {
    Engine engine;
    InstallStandardServices(engine);
    engine.AddScene("Level", [](Engine& e) {
        SceneObject* player = e.CreateObject("Player");
        player->SetTag("Player");
        player->AddComponent<Health>();
        SceneObject* logic = e.CreateObject("Logic");
        logic->AddComponent<SceneController>();
        logic->AddComponent<PlayerDeathListener>();
        for (int i = 0; i < 20; ++i)
            e.CreateObject("Busy", logic)->AddComponent<Busy>();
        // A disabled component here and an inactive object below put entries into the level that
        // do not tick, so skipping them is measured too.
        e.CreateObject("Off")->AddComponent<Busy>()->SetEnabled(false);
        SceneObject* asleep = e.CreateObject("Asleep");
        asleep->AddComponent<Busy>();
        asleep->SetActive(false);
    });
    engine.RequestLoad("Level");
    engine.RunFrames(30);  // loads, starts everything, and lets the lists reach their size

    // Reset right before counting starts, and counting stops before the checks, because a failing
    // check would itself allocate.
    g_allocations = 0;
    g_counting = true;
    engine.RunFrames(300);
    g_counting = false;

    EXPECT_EQ(g_allocations, 0);
    EXPECT_TRUE(engine.GetLog().Texts(LogLevel::Error).empty());
    // The warm-up gives at most 30 ticks, so more than 300 can only be reached if the component
    // kept ticking in the measured frames.
    EXPECT_GT(engine.FindComponent<Busy>()->heard, 300);
}

/// Runs the body back and forth along x, so it keeps entering and leaving the triggers.
class Shuttle : public Component {
  public:
    void OnPhysicsStep() override {
        RigidBody* body = Object().GetComponent<RigidBody>();
        if (body == nullptr) return;
        // The direction flips beyond 8 on either side and is kept in between. The vertical speed
        // is passed through, so gravity still acts on the body.
        float x = Object().GetTransform().Position().x;
        if (x > 8.0f) direction = -1.0f;
        if (x < -8.0f) direction = 1.0f;
        Vec3 v = body->Velocity();
        body->SetVelocity({6.0f * direction, v.y, 0.0f});
    }
    float direction = 1.0f;
};

class ContactCounter : public Component, public ContactReceiver {
  public:
    void OnContactBegin(Collider&) override { ++begins; }
    void OnContactEnd(Collider&) override { ++ends; }
    int begins = 0, ends = 0;
};

TEST(FrameAllocations, PhysicsWithContactsDoesNoHeapAllocationOnceWarm) {
    Engine engine;
    InstallStandardServices(engine);
    engine.AddScene("Level", [](Engine& e) {
        SceneObject* floor = e.CreateObject("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = Vec3{40, 1, 40};
        SceneObject* player = e.CreateObject("Player");
        player->GetTransform().SetPosition({0, 1, 0});
        player->AddComponent<CapsuleCollider>();
        // Keeps the capsule from tipping over while it is driven along the floor.
        player->AddComponent<RigidBody>()->keepRotation = true;
        player->AddComponent<Shuttle>();
        // Seven triggers from -6 to 6, all inside the turning points at 8, so one crossing passes
        // every one of them.
        for (int i = -6; i <= 6; i += 2) {
            SceneObject* coin = e.CreateObject("Coin");
            coin->GetTransform().SetPosition({static_cast<float>(i), 1, 0});
            coin->AddComponent<SphereCollider>()->isTrigger = true;
            coin->AddComponent<ContactCounter>();
        }
    });
    engine.RequestLoad("Level");
    engine.RunFrames(600);  // several trips, so every pair has been made and dropped once

    g_allocations = 0;
    g_counting = true;
    // At 6 units a second and sixty frames a second this is about 30 units, nearly two crossings
    // of 16, so contacts begin and end while counting.
    engine.RunFrames(300);
    g_counting = false;

    EXPECT_EQ(g_allocations, 0);
    // Shows that contacts really were reported; the count includes those of the warm-up.
    EXPECT_GT(engine.FindComponent<ContactCounter>()->begins, 2);
    EXPECT_TRUE(engine.GetLog().Texts(LogLevel::Error).empty());
}

TEST(FrameAllocations, EnabledInputActionsCostNoHeapAllocationWhileNothingChanges) {
    Engine engine;
    InstallPhysics(engine);
    InstallInputActions(engine);
    engine.AddScene("Workshop", [](Engine& e) {
        e.CreateObject("Player")->AddComponent<InteractSystem::Interacter>();
        for (int i = 0; i < 5; ++i) {
            SceneObject* crate = e.CreateObject("Crate");
            crate->AddComponent<BoxCollider>();
            // There is no floor in this scene, so gravity is off to keep the crates from falling.
            crate->AddComponent<RigidBody>()->useGravity = false;
            crate->AddComponent<InteractSystem::Objects::PickableObject>();
        }
    });
    engine.RequestLoad("Workshop");
    engine.Extension<Input>()->Press(Key::E);  // held throughout: started once, then quiet
    engine.RunFrames(30);

    g_allocations = 0;
    g_counting = true;
    engine.RunFrames(300);
    g_counting = false;

    EXPECT_EQ(g_allocations, 0);
    // Two actions for the player's component and one for each of the five crates; this shows the
    // actions were enabled during the measurement.
    EXPECT_EQ(engine.Extension<InputActions>()->EnabledCount(), 2u + 5u);
}

}  // namespace
