// Bodies under forces: the force modes, forces gathered over frames, torque and the spin limit,
// drag and damping, gravity, the kinematic switch and bodies moved by their transform.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "PhysicsFixtures.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;

using ForceTest = PhysicsTest;

struct ForceCase {
  const char* name;
  ForceMode mode;
  glm::vec3 input;
  glm::vec3 atOnce;     // velocity right after the call, before any step
  glm::vec3 afterStep;  // velocity after one 0.02 s step
};

TEST_F(ForceTest, EachModeGivesItsVelocityChange) {
  // A body of mass 2 floating free. Force and acceleration act over the step: dv = F dt / m.
  const ForceCase cases[] = {
      {"force", ForceMode::Force, {100, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      {"acceleration", ForceMode::Acceleration, {0, 50, 0}, {0, 0, 0}, {0, 1, 0}},
      {"impulse", ForceMode::Impulse, {0, 0, -4}, {0, 0, -2}, {0, 0, -2}},
      {"velocity change", ForceMode::VelocityChange, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}},
  };
  for (int substeps : {1, 4}) {
    for (const ForceCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", substeps " + std::to_string(substeps));
      LoadObjects(Settings(R"("gravity": [0, 0, 0], "substeps": )" + std::to_string(substeps)) + "," +
                  Ball("Ball", {0, 5, 0}, R"("mass": 2)"));
      Rigidbody* ball = Body("Ball");
      ball->AddForce(c.input, c.mode);
      ExpectNear(ball->velocity(), c.atOnce, 1e-5f, "at once");
      Steps(1);
      ExpectNear(ball->velocity(), c.afterStep, 1e-4f, "after the step");
      Steps(3);
      ExpectNear(ball->velocity(), c.afterStep, 1e-4f, "a continuous force ends with its step");
    }
  }
}

TEST_F(ForceTest, ForcesAddedBeforeOneStepAddUp) {
  LoadObjects(Settings(R"("gravity": [0, 0, 0], "substeps": 4)") + "," + Ball("Ball", {0, 5, 0}, R"("mass": 2)"));
  Rigidbody* ball = Body("Ball");
  ball->AddForce({100, 0, 0});
  ball->AddForce({100, 0, 0});
  ball->AddForce({0, 0, 50}, ForceMode::Acceleration);
  Steps(1);
  ExpectNear(ball->velocity(), {2, 0, 1}, 1e-4f);
}

/// Pushes its body in every frame and notes, at every fixed step, the velocity and how many pushes
/// wait for that step.
class Pusher : public engine::Component {
 public:
  glm::vec3 force{0.0f};
  int waiting = 0;
  std::vector<glm::vec3> velocities;  // at the start of each fixed step, before the physics
  std::vector<int> pushes;            // pushes that step takes
  void Update() override {
    gameObject().GetComponent<Rigidbody>()->AddForce(force);
    ++waiting;
  }
  void FixedUpdate() override {
    velocities.push_back(gameObject().GetComponent<Rigidbody>()->velocity());
    pushes.push_back(waiting);
    waiting = 0;
  }
};

TEST_F(ForceTest, ForcesOfSeveralFramesBeforeOneStepAddUp) {
  // Frames of 1/60 s and steps of 0.02 s: now and then two frames pass between steps.
  LoadObjects(Settings(R"("gravity": [0, 0, 0])") + "," + Ball("Ball", {0, 5, 0}, R"("mass": 2)"));
  auto* pusher = Find("Ball")->AddComponent<Pusher>();
  pusher->force = {10, 0, 0};
  game_.RunFrames(30);
  ASSERT_GE(pusher->velocities.size(), 10u);
  bool sawTwo = false;
  for (size_t i = 1; i + 1 < pusher->velocities.size(); ++i) {
    float dv = pusher->velocities[i + 1].x - pusher->velocities[i].x;
    EXPECT_NEAR(dv, pusher->pushes[i] * 10.0f * kStep / 2.0f, 1e-4f) << "step " << i;
    if (pusher->pushes[i] == 2) sawTwo = true;
  }
  EXPECT_TRUE(sawTwo) << "the frame pattern never put two frames between steps";
}

TEST_F(ForceTest, TorqueImpulseFollowsTheInertiaAndTheSpinLimitHolds) {
  // inertia 0.5 on every axis: an angular impulse of 10 gives 20 rad/s.
  LoadObjects(Settings(R"("gravity": [0, 0, 0], "substeps": 4)") + "," +
              Ball("Free", {0, 5, 0}, R"("mass": 2, "inertiaTensor": [0.5, 0.5, 0.5])") + "," +
              Ball("Limited", {5, 5, 0}, R"("mass": 2, "inertiaTensor": [0.5, 0.5, 0.5], "maxAngularVelocity": 7)"));
  Rigidbody* free = Body("Free");
  Rigidbody* limited = Body("Limited");
  free->AddTorque({10, 0, 0}, ForceMode::Impulse);
  ExpectNear(free->angularVelocity(), {20, 0, 0}, 1e-3f);
  limited->AddTorque({0, 0, 100}, ForceMode::Force);  // 100 * 0.02 / 0.5 = 4 rad/s: under the limit
  Steps(1);
  ExpectNear(limited->angularVelocity(), {0, 0, 4}, 1e-3f);
  limited->AddTorque({0, 0, 1000}, ForceMode::Force);  // would reach 44 rad/s
  Steps(1);
  EXPECT_NEAR(glm::length(limited->angularVelocity()), 7.0f, 1e-3f);
  ExpectNear(free->angularVelocity(), {20, 0, 0}, 1e-3f);
}

TEST_F(ForceTest, InertiaRatioAndColliderInertia) {
  LoadObjects(Settings(R"("gravity": [0, 0, 0])") + "," +
              Ball("Ratio", {0, 5, 0}, R"("mass": 8.5, "inertiaRatio": 0.4)", R"("radius": 0.717)") + "," +
              Ball("Solid", {5, 5, 0}, R"("mass": 8.5)", R"("radius": 0.717)"));
  float want = 0.4f * 8.5f * 0.717f * 0.717f;
  ExpectNear(Body("Ratio")->inertia(), glm::vec3(want), 1e-4f, "ratio of m r^2");
  ExpectNear(Body("Solid")->inertia(), glm::vec3(want), 1e-4f, "a solid sphere's own");
}

using DampingTest = PhysicsTest;

TEST_F(DampingTest, DragAndDampingSlowTheBodyDown) {
  struct Case {
    const char* fields;
    float speedAfterOneSecond;  // from 10 units/s
  };
  const Case cases[] = {
      {R"("drag": 1)", 10.0f * std::exp(-1.0f)},
      {R"("linearDamping": 0.5)", 5.0f},
      {R"("drag": 1, "linearDamping": 0.5)", 5.0f * std::exp(-1.0f)},
      {"", 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LoadObjects(Settings(R"("gravity": [0, 0, 0], "substeps": 4)") + "," + Ball("Ball", {0, 5, 0}, c.fields));
    Body("Ball")->SetVelocity({10, 0, 0});
    Steps(50);
    EXPECT_NEAR(glm::length(Body("Ball")->velocity()), c.speedAfterOneSecond, 0.01f * c.speedAfterOneSecond);
  }
}

TEST_F(DampingTest, GravityFollowsTheSceneAndTheSwitch) {
  LoadObjects(Settings(R"("gravity": [0, -20, 0], "substeps": 4)") + "," + Ball("Falling", {0, 50, 0}) + "," +
              Ball("Floating", {5, 50, 0}, R"("useGravity": false)"));
  Steps(1);
  ExpectNear(Body("Falling")->velocity(), {0, -0.4f, 0}, 1e-4f);
  ExpectNear(Body("Floating")->velocity(), {0, 0, 0}, 1e-6f);
  Body("Floating")->SetUseGravity(true);
  Steps(1);
  ExpectNear(Body("Floating")->velocity(), {0, -0.4f, 0}, 1e-4f);
}

using KinematicTest = PhysicsTest;

TEST_F(KinematicTest, KinematicBodyIgnoresGravityAndFollowsItsTransform) {
  LoadObjects(Floor() + "," + Ball("Mover", {0, 3, 0}, R"("isKinematic": true)") + "," + Ball("Target", {3, 0.5f, 0}));
  Rigidbody* mover = Body("Mover");
  Steps(50);
  ExpectNear(Find("Mover")->transform().position(), {0, 3, 0}, 1e-6f, "gravity does not move it");
  ExpectNear(mover->velocity(), {0, 0, 0}, 1e-6f);

  // Moved by its transform, it is there at once for rays, and next to the resting ball after a step.
  Find("Mover")->transform().SetPosition({2.2f, 0.5f, 0});
  auto hit = world().Raycast({2.2f, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), Find("Mover"));
  Steps(1);
  ExpectNear(Find("Mover")->transform().position(), {2.2f, 0.5f, 0}, 1e-6f);
  // Its move made a speed; pushing into the other ball hands some of it on.
  Find("Mover")->transform().SetPosition({2.4f, 0.5f, 0});
  Steps(2);
  EXPECT_GT(Body("Target")->velocity().x, 0.5f);
}

TEST_F(KinematicTest, SwitchingOnStopsTheBodyAndOffLetsItFall) {
  LoadObjects(Settings(R"("gravity": [0, -20, 0])") + "," + Ball("Ball", {0, 20, 0}));
  Rigidbody* ball = Body("Ball");
  ball->SetVelocity({5, 0, 0});
  Steps(10);
  glm::vec3 where = Find("Ball")->transform().position();
  ball->SetKinematic(true);
  ExpectNear(ball->velocity(), {0, 0, 0}, 1e-6f, "stopped at once");
  Steps(10);
  ExpectNear(Find("Ball")->transform().position(), where, 1e-5f);
  ball->AddForce({1000, 0, 0}, ForceMode::Impulse);
  ExpectNear(ball->velocity(), {0, 0, 0}, 1e-6f, "forces do not move a kinematic body");

  Find("Ball")->transform().SetPosition({0, 10, 0});
  ball->SetKinematic(false);
  Steps(1);
  ExpectNear(ball->velocity(), {0, -0.4f, 0}, 1e-4f, "falls again, from rest");
  EXPECT_NEAR(Find("Ball")->transform().position().x, 0.0f, 1e-5f);
  EXPECT_LT(Find("Ball")->transform().position().y, 10.0f);
}

TEST_F(KinematicTest, SettingTheTransformOfADynamicBodyMovesIt) {
  LoadObjects(Floor() + "," + Ball("Ball", {0, 0.5f, 0}));
  Steps(200);
  ASSERT_TRUE(Body("Ball")->IsSleeping()) << "a resting ball falls asleep";
  Find("Ball")->transform().SetPosition({4, 5, 0});
  Steps(1);
  glm::vec3 p = Find("Ball")->transform().position();
  EXPECT_NEAR(p.x, 4.0f, 1e-5f);
  EXPECT_LT(p.y, 5.0f);
  EXPECT_GT(p.y, 4.9f);
  EXPECT_FALSE(Body("Ball")->IsSleeping());
}

using RestitutionTest = PhysicsTest;

TEST_F(RestitutionTest, ApproachesSlowerThanTheThresholdDoNotBounce) {
  // The same drop (about 4.5 units/s at the floor) against two thresholds.
  struct Case {
    const char* threshold;
    bool bounces;
  };
  for (const Case& c : {Case{"0.6", true}, Case{"6", false}}) {
    SCOPED_TRACE(c.threshold);
    LoadObjects(Settings(std::string(R"("gravity": [0, -20, 0], "substeps": 4, "restitutionVelocityThreshold": )") +
                         c.threshold) +
                "," + Floor(R"("restitution": 1)") + "," + Ball("Ball", {0, 1, 0}, "", R"("restitution": 1)"));
    float highest = HighestBounce("Ball", 0.5f);
    if (c.bounces) {
      EXPECT_GT(highest, 0.2f);
    } else {
      EXPECT_LT(highest, 0.03f);
    }
  }
}

}  // namespace
}  // namespace physics_test
