/*
 * Checks a component that turns its object's forward axis to the object tagged "MainCamera". The
 * tests move the camera and step the engine, and then compare the axes of an object that itself
 * never moves.
 */
#include <gtest/gtest.h>

#include "level/face_camera.h"
#include "support/engine_fixture.h"

using namespace platform;

class FaceCameraTest : public testing_support::EngineTest {
  protected:
    // A frame as long as a physics step gives each Step() one physics step, and with it one turn
    // towards the camera.
    void SetUp() override { engine.GetTime().SetFrameTime(engine.GetTime().PhysicsStepTime()); }
};

TEST_F(FaceCameraTest, TurnsItsForwardToTheCameraKeepingUpRight) {
    SceneObject* camera = engine.CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 0, 10});
    SceneObject* sign = engine.CreateObject("Sign");
    sign->GetTransform().SetPosition({0, 0, 0});
    sign->AddComponent<FaceCamera>();

    engine.Step();
    EXPECT_TRUE(Near(sign->GetTransform().Forward(), {0, 0, 1}));

    camera->GetTransform().SetPosition({-10, 0, 0});
    engine.Step();
    EXPECT_TRUE(Near(sign->GetTransform().Forward(), {-1, 0, 0}));
    EXPECT_TRUE(Near(sign->GetTransform().Up(), {0, 1, 0}));

    camera->GetTransform().SetPosition({5, 5, 0});
    engine.Step();
    // About {0.707, 0.707, 0}. The sign now tilts up by 45 degrees, so its up axis cannot stay at
    // {0, 1, 0}; a level right axis is what shows that it has not rolled.
    const Vec3 toCamera = Vec3{5, 5, 0}.Normalized();
    EXPECT_TRUE(Near(sign->GetTransform().Forward(), toCamera));
    EXPECT_NEAR(sign->GetTransform().Right().y, 0, 1e-4f) << "no roll";
}

// Starts at 45 degrees so that a rotation reset to zero would show, and runs several frames so
// that a repeated report would too.
TEST_F(FaceCameraTest, WithoutACameraItReportsOnceAndStaysAsItIs) {
    SceneObject* sign = engine.CreateObject("Sign");
    sign->GetTransform().SetEulerAngles({0, 45, 0});
    sign->AddComponent<FaceCamera>();
    engine.RunFrames(3);
    EXPECT_TRUE(Near(sign->GetTransform().Rotation(), Quat::FromEuler({0, 45, 0})));
    EXPECT_EQ(Errors(), std::vector<std::string>{"FaceCamera on 'Sign': no active object tagged "
                                                 "\"MainCamera\"; there is no camera to face"});
}
