// The lane's measured physics values as scene data: every one of them reaches the world and the
// bodies; values out of range are logged and put right; a field of the wrong kind fails the load.

#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/MultiSphereCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {
namespace {

using SceneDataTest = PhysicsTest;

// Builds a complete scene file, outer "objects" list included, so it goes through WriteScene and
// Load instead of LoadObjects, which takes bare entries. The lane box is 1 high and centred at y =
// -0.5, so its top lies at y = 0, and the ball's centre at 0.717, its radius, makes it just touch.
// Along z the box runs from -44.25 to 4.25, so both the ball at 0 and the pin at -10 have lane
// under them.
std::string LaneScene() {
  return R"({"objects": [
  {"name": "Physics", "components": [{"type": "PhysicsSettings", "gravity": [0, -20, 0], "substeps": 4,
     "solverIterations": 10, "splitImpulse": true, "contactBreakingThreshold": 0.02,
     "restitutionVelocityThreshold": 0.6, "ignoredLayerPairs": [[8, 9]]}]},
  {"name": "Lane", "transform": {"position": [0, -0.5, -20]},
   "components": [{"type": "BoxCollider", "size": [7, 1, 48.5], "friction": 0.5, "restitution": 0.3}]},
  {"name": "Ball", "tag": "Ball", "transform": {"position": [0, 0.717, 0]},
   "components": [{"type": "Rigidbody", "mass": 8.5, "inertiaRatio": 0.4, "neverSleep": true,
                   "maxAngularVelocity": 40, "collisionDetection": 1, "ccdMotionThreshold": 0.36,
                   "ccdSweptSphereRadius": 0.57, "linearDamping": 0, "angularDamping": 0},
                  {"type": "SphereCollider", "radius": 0.717, "friction": 0.15, "restitution": 0.8,
                   "rollingFriction": 0, "spinningFriction": 0}]},
  )" + Pin("Pin", {0, 0.01f, -10}) +
         "]}";
}

// Everything up to the torque is read straight after the load, before any step, so these checks
// show what was parsed and not what the simulation made of it.
TEST_F(SceneDataTest, TheLaneValuesReachTheWorldAndTheBodies) {
  game_.WriteScene("Lane", LaneScene());
  game_.Load("Lane");
  const engine::WorldSettings& s = world().settings();
  ExpectNear(s.gravity, {0, -20, 0}, 0.0f);
  EXPECT_EQ(s.substeps, 4);
  EXPECT_EQ(s.solverIterations, 10);
  EXPECT_TRUE(s.splitImpulse);
  EXPECT_FLOAT_EQ(s.contactBreakingThreshold, 0.02f);
  EXPECT_FLOAT_EQ(s.restitutionVelocityThreshold, 0.6f);
  // The scene ignores the pair [8, 9] only; layer 8 must still collide with itself.
  EXPECT_FALSE(world().LayersCollide(8, 9));
  EXPECT_TRUE(world().LayersCollide(8, 8));

  engine::Rigidbody* ball = Body("Ball");
  EXPECT_FLOAT_EQ(ball->mass(), 8.5f);
  EXPECT_TRUE(ball->neverSleep());
  EXPECT_FLOAT_EQ(ball->maxAngularVelocity(), 40.0f);
  // The scene gives the mode as the number 1, so this ties that number in scene files to the
  // enumerator.
  EXPECT_EQ(ball->collisionDetection(), engine::CollisionDetection::Continuous);
  EXPECT_FLOAT_EQ(ball->ccdMotionThreshold(), 0.36f);
  EXPECT_FLOAT_EQ(ball->ccdSweptSphereRadius(), 0.57f);
  // The inertia is not in the scene but derived from inertiaRatio as ratio * m * r^2: 0.4 * 8.5 *
  // 0.717^2, about 1.748 on every axis.
  ExpectNear(ball->inertia(), glm::vec3(0.4f * 8.5f * 0.717f * 0.717f), 1e-4f);
  auto* sphere = Get<engine::SphereCollider>("Ball");
  EXPECT_FLOAT_EQ(sphere->radius(), 0.717f);
  EXPECT_FLOAT_EQ(sphere->material().friction, 0.15f);
  EXPECT_FLOAT_EQ(sphere->material().restitution, 0.8f);

  // The pin's numbers come from the Pin() helper in the fixtures, so a change there has to be
  // matched here.
  engine::Rigidbody* pin = Body("Pin");
  ExpectNear(pin->centerOfMass(), {0, 0.98f, 0}, 0.0f);
  ExpectNear(pin->inertia(), {0.677f, 0.0975f, 0.677f}, 1e-6f);
  EXPECT_FLOAT_EQ(pin->linearDamping(), 0.05f);
  EXPECT_FLOAT_EQ(pin->angularDamping(), 0.2f);
  auto* shape = Get<engine::MultiSphereCollider>("Pin");
  EXPECT_EQ(shape->spheres().size(), 13u);
  EXPECT_FLOAT_EQ(shape->margin(), 0.01f);
  EXPECT_FLOAT_EQ(shape->material().rollingFriction, 0.02f);
  EXPECT_FLOAT_EQ(shape->material().spinningFriction, 0.02f);
  // The local centre of mass is raised by the object's own height: 0.98 + 0.01 = 0.99.
  ExpectNear(pin->worldCenterOfMass(), {0, 0.99f, -10}, 1e-5f);

  // And they act: the ball rolls on under gravity -20 and keeps awake; a hard spin is held at 40.
  ball->AddTorque({1e5f, 0, 0}, engine::ForceMode::Impulse);
  // Without the limit, 1e5 / 1.748 would be a spin of some 57,000 rad/s. The small allowance on
  // the next line is for rounding when the spin is cut back.
  Steps(1);
  EXPECT_LE(glm::length(ball->angularVelocity()), 40.0f + 1e-3f);
  // At 0.02 s a step this is six seconds, long enough for the untouched pin to settle and fall
  // asleep.
  Steps(300);
  EXPECT_FALSE(ball->IsSleeping());
  EXPECT_TRUE(pin->IsSleeping());
}

// A bad value does not stop the load: it is logged and a usable one takes its place. The table
// checks the messages, one bad field per entry, and the last part checks two of the replacement
// values.
TEST_F(SceneDataTest, ValuesOutOfRangeAreLoggedAndPutRight) {
  struct Case {
    const char* entry;
    const char* message;
  };
  // Messages are matched as substrings, so each holds just the part that identifies the field and
  // its range. In the mesh entry three vertices allow the indices 0..2, which makes 5 the bad one;
  // in the layer pair it is 40, above 31.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "Rigidbody", "mass": -1}]})", "mass must be above 0, got -1"},
      {R"({"name": "A", "components": [{"type": "Rigidbody", "collisionDetection": 7}]})", "collisionDetection is 0"},
      {R"({"name": "A", "components": [{"type": "Rigidbody", "linearDamping": 2}]})", "linearDamping must be within"},
      {R"({"name": "A", "components": [{"type": "PhysicsSettings", "substeps": 0}]})", "substeps must be within 1..64"},
      {R"({"name": "A", "components": [{"type": "PhysicsSettings", "ignoredLayerPairs": [[3, 40]]}]})",
       "ignoredLayerPairs holds layers 0..31"},
      {R"({"name": "A", "components": [{"type": "SphereCollider", "radius": -1}]})", "radius must be above 0"},
      {R"({"name": "A", "components": [{"type": "BoxCollider", "size": [1, 0, 1]}]})", "size must be above 0"},
      {R"({"name": "A", "components": [{"type": "MultiSphereCollider", "spheres": []}]})", "no usable sphere"},
      {R"({"name": "A", "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
                                        "triangles": [0, 1, 5]}]})",
       "triangles name vertices outside 0..2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The capture has to exist before the load, because some values are checked there and others
    // only when the shapes are built. A new one for each case keeps an earlier case's message from
    // satisfying a later check.
    engine::LogCapture log;
    LoadObjects(c.entry);
    Steps(2);  // shapes are built at the first step
    EXPECT_TRUE(log.Contains(c.message));
  }
  engine::LogCapture log;
  LoadObjects(R"({"name": "A", "components": [{"type": "Rigidbody", "mass": -1},
                  {"type": "PhysicsSettings", "substeps": 0}]})");
  // A mass of -1 becomes 1, and substeps of 0 become 1, the lowest value of the range 1..64.
  EXPECT_FLOAT_EQ(Body("A")->mass(), 1.0f);
  EXPECT_EQ(world().settings().substeps, 1);
}

// Unlike a number out of range, a value of the wrong JSON kind cannot be put right, so LoadNow
// returns an error text; an empty optional would mean success. The text must name the field, and
// for the first scene the object too, so that the faulty entry can be found.
TEST_F(SceneDataTest, AFieldOfTheWrongKindFailsTheLoad) {
  game_.WriteScene("Bad", R"({"objects": [{"name": "Ball", "components": [{"type": "Rigidbody", "mass": "heavy"}]}]})");
  auto err = engine().scenes().LoadNow("Bad");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("mass"), std::string::npos) << *err;
  EXPECT_NE(err->find("Ball"), std::string::npos) << *err;
  // A sphere takes four numbers, the centre and then the radius; this one has three.
  game_.WriteScene("Bad2", R"({"objects": [{"name": "Pin", "components": [{"type": "MultiSphereCollider",
      "spheres": [[0, 1, 0]]}]}]})");
  err = engine().scenes().LoadNow("Bad2");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("spheres"), std::string::npos) << *err;
  // Neither failed load may leave a half-built object behind in the physics world.
  EXPECT_EQ(world().collisionObjectCount(), 0);
}

}  // namespace
}  // namespace physics_test
