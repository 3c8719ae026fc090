// The camera's matrices and its screen rays: a point drawn at a pixel lies on the ray through that
// pixel, for perspective and orthographic cameras turned any way; the view's +x is the screen's
// right; the main camera is the active one tagged for it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/EngineSupport.h"

namespace render_test {
namespace {

using engine::Camera;

class CameraTest : public ::testing::Test {
 protected:
  Camera* MakeCamera(const glm::vec3& position, const glm::vec3& euler) {
    engine::GameObject* o = game_.engine().CreateObject("Camera");
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
  testing_support::TestEngine game_;
};

float DistanceToRay(const engine::Ray& ray, const glm::vec3& p) {
  glm::vec3 d = p - ray.origin;
  return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

TEST_F(CameraTest, ProjectionFollowsTheFieldsAndTheScreen) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  ASSERT_EQ(game_.engine().screen().width, 540);
  EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
  glm::mat4 p = cam->ProjectionMatrix();
  float f = 1.0f / std::tan(glm::radians(30.0f));  // the default 60 degrees, vertically
  EXPECT_NEAR(p[1][1], f, 1e-5f);
  EXPECT_NEAR(p[0][0], f / cam->aspect(), 1e-5f);
  // A point on the near plane lands at depth -1, one on the far plane at +1.
  for (float z : {0.3f, 1000.0f}) {
    glm::vec4 clip = p * cam->ViewMatrix() * glm::vec4(0, 0, z, 1);
    EXPECT_NEAR(clip.z / clip.w, z < 1 ? -1.0f : 1.0f, 1e-4f);
  }
  cam->orthographic = true;
  cam->orthographicSize = 1.0f;
  p = cam->ProjectionMatrix();
  EXPECT_NEAR(p[1][1], 1.0f, 1e-6f) << "two units of height fill the screen";
  EXPECT_NEAR(p[0][0], 1.0f / cam->aspect(), 1e-6f);
}

TEST_F(CameraTest, ViewLooksAlongPlusZWithPlusXOnTheRight) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  glm::vec4 ahead = cam->ViewMatrix() * glm::vec4(0, 0, 5, 1);
  EXPECT_NEAR(ahead.z, -5.0f, 1e-5f) << "OpenGL's view space looks down -z";
  glm::vec3 right = cam->WorldToScreenPoint({1, 0, 5});
  glm::vec3 up = cam->WorldToScreenPoint({0, 1, 5});
  EXPECT_GT(right.x, 270.0f);
  EXPECT_NEAR(right.y, 480.0f, 1e-3f);
  EXPECT_GT(up.y, 480.0f) << "pixels count up from the bottom";
  EXPECT_NEAR(right.z, 5.0f, 1e-4f) << "z is the distance in front";

  // The player's camera looks down -z: the world's +x is on the left of the screen.
  Camera* player = MakeCamera({0, 5, 10}, {0, 180, 0});
  EXPECT_LT(player->WorldToScreenPoint({1, 5, 0}).x, 270.0f);
  glm::vec2 centre(270, 480);
  engine::Ray ray = player->ScreenPointToRay(centre);
  EXPECT_NEAR(glm::dot(ray.direction, player->transform().forward()), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(ray.origin - player->transform().position()), 0.3f, 1e-4f) << "from the near plane";
}

TEST_F(CameraTest, ScreenRaysPassThroughWhatIsDrawnAtThatPixel) {
  struct Case {
    const char* name;
    bool orthographic;
    glm::vec3 position, euler;
  };
  const Case cases[] = {
      {"perspective, level", false, {0, 0, 0}, {0, 0, 0}},
      {"perspective, turned", false, {3, 6, 12}, {25, 200, 10}},
      {"orthographic, level", true, {0, 0, 0}, {0, 0, 0}},
      {"orthographic, turned", true, {-4, 2, 1}, {-30, 75, 5}},
  };
  const glm::vec3 local[] = {{0, 0, 5}, {1.5f, -2, 8}, {-3, 1, 20}, {0.2f, 0.1f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* cam = MakeCamera(c.position, c.euler);
    cam->orthographic = c.orthographic;
    cam->fieldOfView = 50.0f;
    cam->orthographicSize = 4.0f;
    for (const glm::vec3& l : local) {
      glm::vec3 world = cam->transform().TransformPoint(l);
      glm::vec3 screen = cam->WorldToScreenPoint(world);
      engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      EXPECT_LT(DistanceToRay(ray, world), 1e-3f * (1.0f + l.z));
      EXPECT_GT(glm::dot(world - ray.origin, ray.direction), 0.0f) << "in front of the ray's start";
    }
  }
}

TEST_F(CameraTest, MainCameraIsTheActiveOneWithTheTag) {
  Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::Main(game_.engine()), nullptr);
  Camera* main = MakeCamera({0, 0, 0}, {0, 0, 0});
  main->gameObject().SetTag(Camera::kMainTag);
  EXPECT_EQ(Camera::Main(game_.engine()), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(game_.engine()), nullptr);
  (void)other;
}

TEST_F(CameraTest, FieldsComeFromSceneData) {
  game_.WriteScene("Cam", R"({"objects": [{"name": "UI", "components": [{"type": "Camera", "orthographic": true,
      "orthographicSize": 1, "nearClipPlane": 0.1, "farClipPlane": 50, "fieldOfView": 45, "depth": 2}]}]})");
  game_.Load("Cam");
  Camera* cam = game_.engine().Find("UI")->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 50.0f);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
  EXPECT_FLOAT_EQ(cam->depth, 2.0f);
}

}  // namespace
}  // namespace render_test
