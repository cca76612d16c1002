// Level pieces that count physics time, with frames that hold several physics steps (or none),
// and real contacts from the physics: a piece that read the frame time in its step, or ran in
// the frame hook, would drift from these numbers.
#include <gtest/gtest.h>

#include "level/copy_objects_transform.h"
#include "level/damage_dealing_collider.h"
#include "level/effector_up.h"
#include "level/face_camera.h"
#include "level/ventilation_flight.h"
#include "support/physics_fixture.h"

using namespace platform;

namespace {

constexpr double kStep = 1.0 / 32.0;
const Vec3 kFarAway{100, 0, 0};

class LevelPiecesPhysicsTime : public testing_support::PhysicsTest {
  protected:
    /// Frames of `frame` seconds over physics steps of 1/32 s: both exact in binary.
    void Clock(double frame) {
        engine.GetTime().SetFrameTime(frame);
        engine.GetTime().SetPhysicsStepTime(kStep);
    }
    SceneObject* Player(const Vec3& at) {
        SceneObject* p = MakePlayer(engine);
        p->GetTransform().SetPosition(at);
        AddSphere(p, 0.25f);
        playerBody = AddBody(p, /*gravity=*/false);
        return p;
    }
    void MoveTo(SceneObject* o, const Vec3& at) { o->GetTransform().SetPosition(at); }

    RigidBody* playerBody = nullptr;
};

TEST_F(LevelPiecesPhysicsTime, HazardCooldownCountsPhysicsTimeNotFrames) {
    Clock(0.125);  // four physics steps a frame
    SceneObject* spikes = Place("Spikes", {0, 0, 0});
    AddBox(spikes, {1, 1, 1}, /*trigger=*/true);
    auto* hazard = spikes->AddComponent<DamageDealingCollider>();
    hazard->_damageAmount = 10;
    hazard->_timeBeforeNextAttack = 1.0f;
    SceneObject* player = Player(kFarAway);
    Health* health = player->GetComponent<Health>();

    engine.RunFrames(8);  // one second of physics time: the cooldown has passed
    MoveTo(player, {0, 0, 0});
    engine.Step();
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 90);

    // A quarter of a second later the cooldown is still running, though sixteen physics
    // steps of frame-length time would make two seconds.
    MoveTo(player, kFarAway);
    engine.Step();
    MoveTo(player, {0, 0, 0});
    engine.Step();
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 90);

    MoveTo(player, kFarAway);
    engine.RunFrames(8);
    MoveTo(player, {0, 0, 0});
    engine.Step();
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 80);
}

TEST_F(LevelPiecesPhysicsTime, EffectorPushesByPhysicsStepTime) {
    Clock(0.125);
    SceneObject* effector = Place("Effector", {0, 0, 0});
    AddBox(effector, {10, 100, 10}, /*trigger=*/true);
    effector->AddComponent<EffectorUp>();  // force 3 upwards
    SceneObject* player = Player({0, 0, 0});
    engine.RunFrames(2);  // first frame and first contact behind us

    const float before = player->GetTransform().Position().y;
    engine.RunFrames(8);  // 32 steps, one second of physics time
    EXPECT_NEAR(player->GetTransform().Position().y - before, 3.0f, 1e-4f);
}

TEST_F(LevelPiecesPhysicsTime, FollowerAndBillboardMoveOnlyInPhysicsSteps) {
    Clock(kStep / 2);  // a physics step every second frame
    SceneObject* target = Place("Target", {0, 0, 0});
    SceneObject* follower = Place("Follower", {0, 0, 0});
    follower->AddComponent<CopyObjectsTransform>()->_toCopy = target;
    SceneObject* camera = Place("Camera", {0, 0, 10});
    camera->SetTag("MainCamera");
    SceneObject* board = Place("Board", {0, 0, 0});
    board->AddComponent<FaceCamera>();
    engine.RunFrames(2);  // one step: the accumulator is empty again
    ASSERT_TRUE(Near(board->GetTransform().Forward(), {0, 0, 1}));

    MoveTo(target, {5, 0, 0});
    MoveTo(camera, {10, 0, 0});
    engine.Step();  // half a step of time: no physics step, nothing follows yet
    EXPECT_TRUE(Near(follower->GetTransform().Position(), {0, 0, 0}));
    EXPECT_TRUE(Near(board->GetTransform().Forward(), {0, 0, 1}));

    engine.Step();
    EXPECT_TRUE(Near(follower->GetTransform().Position(), {5, 0, 0}));
    EXPECT_TRUE(Near(board->GetTransform().Forward(), {1, 0, 0}));
}

// A crate passing through while the player stays inside must not switch the piece off: only
// an exit of the player's own collider does.
TEST_F(LevelPiecesPhysicsTime, ACrateLeavingDoesNotDropThePlayer) {
    Clock(kStep);
    SceneObject* vent = Place("Vent", {0, 0, 0});
    AddBox(vent, {4, 100, 4}, /*trigger=*/true);
    vent->AddComponent<VentilationFlight>();  // lifts at 5
    SceneObject* effector = Place("Effector", {0, 0, 20});
    AddBox(effector, {4, 100, 4}, /*trigger=*/true);
    effector->AddComponent<EffectorUp>();

    SceneObject* player = Player({0, 0, 0});
    SceneObject* crate = Place("Crate", kFarAway);
    AddBox(crate, {0.5f, 0.5f, 0.5f});
    AddBody(crate, /*gravity=*/false, /*kinematic=*/true);
    engine.RunFrames(2);

    // Through the vent: in, out, and the player is still lifted.
    MoveTo(crate, {1, 0, 0});
    engine.RunFrames(2);
    MoveTo(crate, kFarAway);
    engine.RunFrames(2);
    playerBody->SetVelocity({0, 0, 0});
    engine.Step();
    EXPECT_NEAR(playerBody->Velocity().y, 5.0f, 1e-4f);

    // The same in the effector.
    MoveTo(player, {0, 0, 20});
    engine.RunFrames(2);
    MoveTo(crate, {1, 0, 20});
    engine.RunFrames(2);
    MoveTo(crate, kFarAway);
    engine.RunFrames(2);
    playerBody->SetVelocity({0, 0, 0});  // what the vent gave it on the way out
    const float before = player->GetTransform().Position().y;
    engine.RunFrames(4);
    EXPECT_NEAR(player->GetTransform().Position().y - before, 3.0f * 4 * kStep, 1e-4f);
}

}  // namespace
