/*
 * Checks how a camera turns a point on the screen into a ray in the world. A table of points and
 * camera rotations runs through one test body, which sets up screen, object and camera in a fresh
 * engine and compares the ray with the expected origin and direction. A separate test leaves the
 * screen out and compares the result with that of an explicit size.
 */
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine.h"
#include "platform/screen.h"

using namespace platform;

namespace {

struct RayCase {
    const char* name;
    Vec3 cameraEuler;
    Vec3 screenPoint;
    Vec3 direction;  // expected, before normalising
};

class CameraRay : public ::testing::TestWithParam<RayCase> {
  protected:
    Engine engine;
};

// A 200 x 100 screen and a vertical field of view of 90 degrees: the top edge is one unit up
// for one unit forward, the right edge two units right.
TEST_P(CameraRay, GoesFromTheCameraThroughTheScreenPoint) {
    engine.AddExtension(std::make_unique<Screen>(200, 100));
    SceneObject* o = engine.CreateObject("Cam");
    o->GetTransform().SetPosition({1, 2, 3});
    o->GetTransform().SetEulerAngles(GetParam().cameraEuler);
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = 90;
    Ray ray = cam->ScreenPointToRay(GetParam().screenPoint);
    EXPECT_TRUE(Near(ray.origin, {1, 2, 3}));
    EXPECT_TRUE(Near(ray.direction, GetParam().direction.Normalized()))
        << ray.direction.x << " " << ray.direction.y << " " << ray.direction.z;
    EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
}

// TopRight lies 50 pixels above the centre, half the height, which is tan(45 degrees) = 1 up, and
// 100 pixels to the right, which is 2 at the same scale. The z of 7 in TopCentre must not change
// the ray.
INSTANTIATE_TEST_SUITE_P(
    Points, CameraRay,
    ::testing::Values(RayCase{"Centre", {0, 0, 0}, {100, 50, 0}, {0, 0, 1}},
                      RayCase{"BottomLeft", {0, 0, 0}, {0, 0, 0}, {-2, -1, 1}},
                      RayCase{"TopRight", {0, 0, 0}, {200, 100, 0}, {2, 1, 1}},
                      RayCase{"TopCentre", {0, 0, 0}, {100, 100, 7}, {0, 1, 1}},
                      RayCase{"TurnedRight", {0, 90, 0}, {100, 50, 0}, {1, 0, 0}},
                      RayCase{"LookingDown", {90, 0, 0}, {100, 50, 0}, {0, -1, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CameraRayScreen, WithoutAScreenTheDefaultSizeSetsTheAspect) {
    Engine engine;
    auto* cam = engine.CreateObject("Cam")->AddComponent<Camera>();
    Ray a = cam->ScreenPointToRay({1920, 540, 0});
    Ray b = cam->ScreenPointToRay({1920, 540, 0}, 1920, 1080);
    EXPECT_TRUE(Near(a.direction, b.direction));
    // The half angle of 30 degrees belongs to a default vertical field of view of 60: tan is about
    // 0.577, times 1920 / 1080 gives about 1.026. The point is at half height, so y stays 0.
    const float halfWidth = std::tan(30.0f * 3.14159265f / 180.0f) * 1920.0f / 1080.0f;
    EXPECT_TRUE(Near(a.direction, Vec3{halfWidth, 0, 1}.Normalized()));
}

}  // namespace
