// Ray casts: the nearest collider along the ray, with its point, normal and distance; layer masks,
// the distance limit and triggers; and the ray from a camera through a screen point.

#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixtures.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace physics_test {
namespace {

using RaycastTest = PhysicsTest;

// Two boxes one behind the other along -z, a trigger in front of both.
std::string Targets() {
  return R"({"name": "Near", "layer": 3, "transform": {"position": [0, 0, -5]},
             "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
            {"name": "Far", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 2, 2]}]},
            {"name": "Zone", "transform": {"position": [0, 0, -2]},
             "components": [{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true}]})";
}

TEST_F(RaycastTest, FindsTheNearestColliderWithPointNormalAndDistance) {
  LoadObjects(Targets());
  auto hit = world().Raycast({0, 0, 0}, {0, 0, -3});  // the direction need not be unit length
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), Find("Near"));
  EXPECT_EQ(hit->collider.get(), Get<engine::Collider>("Near"));
  EXPECT_EQ(hit->rigidbody.get(), nullptr) << "a static collider has no body";
  EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
  ExpectNear(hit->point, {0, 0, -4}, 1e-3f);
  ExpectNear(hit->normal, {0, 0, 1}, 1e-3f);
}

TEST_F(RaycastTest, MaskDistanceAndTriggersChooseWhatCounts) {
  LoadObjects(Targets());
  struct Case {
    const char* name;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    const char* expect;  // nullptr: no hit
  };
  const Case cases[] = {
      {"everything", 100, engine::kAllLayers, false, "Near"},
      {"near box's layer left out", 100, ~(1u << 3), false, "Far"},
      {"too short", 3.5f, engine::kAllLayers, false, nullptr},
      {"just long enough", 4.01f, engine::kAllLayers, false, "Near"},
      {"with triggers", 100, engine::kAllLayers, true, "Zone"},
      {"no layer at all", 100, 0, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = world().Raycast({0, 0, 0}, {0, 0, -1}, c.maxDistance, c.mask, c.triggers);
    if (!c.expect) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.expect);
  }
  auto far = world().Raycast({0, 0, 0}, {0, 0, -1}, 100, ~(1u << 3));
  ASSERT_TRUE(far);
  EXPECT_EQ(far->rigidbody.get(), Get<engine::Rigidbody>("Far"));
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no ray";
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, -1}, 0.0f));
}

TEST_F(RaycastTest, RayThroughTheScreenCentreHitsWhatIsInFrontOfTheCamera) {
  // The camera stands at z = 10 and turns round to look down -z, at the boxes.
  LoadObjects(Targets() + R"(, {"name": "Eye", "tag": "MainCamera",
      "transform": {"position": [0, 0, 10], "rotation": [0, 180, 0]}, "components": [{"type": "Camera"}]})");
  auto* camera = engine::Camera::Main(engine());
  ASSERT_NE(camera, nullptr);
  glm::vec2 centre(engine().screen().width / 2.0f, engine().screen().height / 2.0f);
  auto hit = world().RaycastFromScreen(*camera, centre, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), Find("Near"));
  EXPECT_NEAR(hit->point.z, -4.0f, 1e-3f);
  EXPECT_FALSE(world().RaycastFromScreen(*camera, centre, 13.0f)) << "the box is 14 units away";
  // A point near the top edge looks over the boxes.
  EXPECT_FALSE(world().RaycastFromScreen(*camera, {centre.x, engine().screen().height - 5.0f}, 100.0f));
}

}  // namespace
}  // namespace physics_test
