/*
 * Checks that a character follows the input's movement vector: through the velocity of its rigid
 * body when it has one, otherwise by shifting its transform. The last test turns to a camera rig
 * that writes its field of view to the tagged camera. The scene callbacks hand object pointers out
 * to the tests, which use them only after Load.
 */
#include "platform/kit/character_movement.h"

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/kit/camera_rig.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class CharacterMovementTest : public testing_support::EngineTest {
  protected:
    CharacterMovementTest() : EngineTest(testing_support::WithoutPhysics()) {}
    Input& input = *engine.Extension<Input>();
};

TEST_F(CharacterMovementTest, SetsTheBodysVelocityAndJumpsWithTheImpulse) {
    SceneObject* player = nullptr;
    AddScene("S", [&](Engine& e) {
        player = e.CreateObject("Player");
        player->AddComponent<RigidBody>()->mass = 2;
        auto* move = player->AddComponent<CharacterMovement>();
        move->moveSpeed = 3;
        move->jumpImpulse = 8;
    });
    Load("S");
    auto* body = player->GetComponent<RigidBody>();
    // The falling speed of -1 must survive the step. Only x and z come from the input: 1 * 3 = 3
    // and -0.5 * 3 = -1.5.
    body->SetVelocity({0, -1, 0});
    input.SetMovement({1, -0.5f});
    engine.Step();
    EXPECT_TRUE(Near(body->Velocity(), {3, -1, -1.5f}));
    input.PressJump();
    engine.Step();
    // The jump replaces the vertical speed with impulse over mass, 8 / 2 = 4; added to the old -1
    // it would give 3.
    EXPECT_TRUE(Near(body->Velocity(), {3, 4, -1.5f}));
    // The speed is read live: a boost takes effect in the next frame.
    player->GetComponent<CharacterMovement>()->moveSpeed = 6;
    engine.Step();
    EXPECT_NEAR(body->Velocity().x, 6, 1e-5);
    EXPECT_TRUE(Near(player->GetTransform().Position(), {0, 0, 0}));  // the body moves it, not us
}

TEST_F(CharacterMovementTest, WithoutABodyMovesTheTransform) {
    SceneObject* player = nullptr;
    AddScene("S", [&](Engine& e) {
        player = e.CreateObject("Player");
        player->AddComponent<CharacterMovement>()->moveSpeed = 6;
    });
    Load("S");
    input.SetMovement({0, 1});
    engine.RunFrames(60);
    EXPECT_NEAR(player->GetTransform().Position().z, 6.0f, 1e-3);  // one second at 6 per second
}

TEST_F(CharacterMovementTest, CameraRigGivesTheMainCameraItsFieldOfView) {
    Camera* camera = nullptr;
    CameraRig* rig = nullptr;
    AddScene("S", [&](Engine& e) {
        SceneObject* cam = e.CreateObject("Cam");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        // Differs from the 60 expected after loading, which shows that the rig overwrote it.
        camera->fieldOfView = 40;
        rig = e.CreateObject("Rig")->AddComponent<CameraRig>();
    });
    Load("S");
    EXPECT_EQ(camera->fieldOfView, 60);
    rig->normalFieldOfView = 75;
    engine.Step();
    EXPECT_EQ(camera->fieldOfView, 75);
}

}  // namespace
