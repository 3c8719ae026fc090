// Every kind of collider comes to rest where its size says (margins included), compounds and
// triangle meshes hold bodies up, and sphere sets meet turned boxes and each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "PhysicsFixtures.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace physics_test {
namespace {

using ShapesTest = PhysicsTest;

TEST_F(ShapesTest, EachShapeRestsAtItsOwnHeight) {
  struct Case {
    const char* name;
    const char* collider;
    float height;  // of the object's origin above the floor, at rest
  };
  const Case cases[] = {
      {"box", R"("type": "BoxCollider", "size": [1, 0.6, 1])", 0.3f},
      {"box off centre", R"("type": "BoxCollider", "size": [1, 0.6, 1], "center": [0, 0.3, 0])", 0.0f},
      {"sphere", R"("type": "SphereCollider", "radius": 0.5)", 0.5f},
      {"capsule lying along x", R"("type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 0)", 0.3f},
      {"cylinder standing", R"("type": "CylinderCollider", "radius": 0.4, "height": 1)", 0.5f},
      // A hull grows by its margin (0.04 unless set).
      {"hull of a cube", R"("type": "ConvexHullCollider", "points": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5],
          [-0.5, 0.5, -0.5], [0.5, 0.5, -0.5], [-0.5, -0.5, 0.5], [0.5, -0.5, 0.5], [-0.5, 0.5, 0.5], [0.5, 0.5, 0.5]])",
       0.54f},
      {"sphere set", R"("type": "MultiSphereCollider", "spheres": [[0, 0, 0, 0.5], [0, 1, 0, 0.3]], "margin": 0.01)",
       0.5f},
      {"mesh on a moving body (its hull)", R"("type": "MeshCollider", "convex": true, "margin": 0,
          "vertices": [[-0.5, -0.25, -0.5], [0.5, -0.25, -0.5], [0, -0.25, 0.5], [0, 0.5, 0]], "triangles": [0, 1, 2])",
       0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadObjects(Settings(R"("gravity": [0, -20, 0], "substeps": 4)") + "," + Floor() +
                R"(, {"name": "Body", "transform": {"position": [0, 2, 0]},
                     "components": [{"type": "Rigidbody"}, {)" +
                c.collider + "}]}");
    Steps(150);
    EXPECT_NEAR(Find("Body")->transform().position().y, c.height, 0.01f);
    EXPECT_NEAR(Body("Body")->velocity().y, 0.0f, 0.05f);
  }
}

TEST_F(ShapesTest, StaticMeshHoldsABallAndACompoundStandsOnItsLegs) {
  // Two triangles make the floor; a table of four box legs under a top stands on them.
  LoadObjects(Settings(R"("gravity": [0, -20, 0], "substeps": 4)") + R"(,
      {"name": "Ground", "components": [{"type": "MeshCollider",
        "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]], "triangles": [0, 2, 1, 0, 3, 2]}]},
      {"name": "Table", "transform": {"position": [3, 1.5, 0]}, "components": [{"type": "Rigidbody"},
        {"type": "BoxCollider", "size": [2, 0.2, 2], "center": [0, 1, 0]}],
       "children": [
        {"name": "Leg1", "transform": {"position": [-0.9, 0.5, -0.9]}, "components": [{"type": "BoxCollider", "size": [0.2, 1, 0.2]}]},
        {"name": "Leg2", "transform": {"position": [0.9, 0.5, -0.9]}, "components": [{"type": "BoxCollider", "size": [0.2, 1, 0.2]}]},
        {"name": "Leg3", "transform": {"position": [-0.9, 0.5, 0.9]}, "components": [{"type": "BoxCollider", "size": [0.2, 1, 0.2]}]},
        {"name": "Leg4", "transform": {"position": [0.9, 0.5, 0.9]}, "components": [{"type": "BoxCollider", "size": [0.2, 1, 0.2]}]}]},)" +
              Ball("Ball", {-3, 2, 0}));
  Steps(150);
  EXPECT_NEAR(Find("Ball")->transform().position().y, 0.5f, 0.01f);
  const engine::Transform& table = Find("Table")->transform();
  EXPECT_NEAR(table.position().y, 0.0f, 0.01f) << "the legs reach down from the table's origin to the ground";
  EXPECT_GT(glm::dot(table.up(), glm::vec3(0, 1, 0)), 0.999f);
  engine::Bounds leg = Get<engine::Collider>("Leg4")->bounds();
  ASSERT_TRUE(leg.valid);
  EXPECT_NEAR(leg.min.y, 0.0f, 0.05f) << "margins included";
  EXPECT_NEAR(leg.center().x, 3.9f, 0.01f);
}

TEST_F(ShapesTest, SphereSetsMeetTurnedBoxesAndEachOther) {
  // A pin falls across a ramp turned 20 degrees; a second one rolls into a third standing on the floor.
  LoadObjects(Settings(R"("gravity": [0, -20, 0], "substeps": 4)") + "," + Floor() + R"(,
      {"name": "Ramp", "transform": {"position": [0, 1, -8], "rotation": [0, 0, 20]},
       "components": [{"type": "BoxCollider", "size": [6, 0.2, 3]}]},)" +
              Pin("Falling", {0, 3, -8}) + "," + Pin("Standing", {0, 0.01f, 0}) + "," + Pin("Rolling", {-3, 0.01f, 0}));
  Body("Rolling")->SetVelocity({6, 0, 0});
  glm::vec3 up = Find("Ramp")->transform().up();
  glm::vec3 rampTop = Find("Ramp")->transform().position() + up * 0.1f;
  float lowest = 10.0f;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    // The pin's spheres never sink into the ramp's top.
    glm::vec3 p = Find("Falling")->transform().position();
    if (std::abs(glm::dot(p - rampTop, glm::vec3(1, 0, 0))) < 2.5f)
      lowest = std::min(lowest, glm::dot(p - rampTop, up));
  }
  EXPECT_GT(lowest, -0.03f);
  EXPECT_GT(glm::length(Body("Standing")->velocity()) +
                glm::length(Find("Standing")->transform().position() - glm::vec3(0, 0.01f, 0)),
            0.1f)
      << "the rolling pin reached the standing one";
}

}  // namespace
}  // namespace physics_test
