// Bodies in and out of the simulation: deactivated objects leave it and come back where their
// transform says, destroyed ones are gone, colliders below a body make one compound whatever their
// order, and an engine shut down with bodies alive lets go of everything.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixtures.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {
namespace {

using ActivationTest = PhysicsTest;

TEST_F(ActivationTest, DeactivatedBodyIsNotHitAndComesBackWhereItsTransformSays) {
  LoadObjects(Floor() + "," + Ball("Ball", {0, 0.5f, 0}) + "," + Ball("Other", {0, 6, 0}));
  Steps(10);
  ASSERT_EQ(world().bodyCount(), 2);
  engine::GameObject* ball = Find("Ball");
  ball->SetActive(false);
  EXPECT_EQ(world().bodyCount(), 1);
  auto hit = world().Raycast({0, 3, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), Find("Floor")) << "the ray passes where the ball was";
  Steps(60);
  EXPECT_NEAR(Find("Other")->transform().position().y, 0.5f, 0.02f) << "the other ball falls through its place";
  ASSERT_EQ(Recorder("Other")->collisions.size(), 1u);
  EXPECT_EQ(Recorder("Other")->collisions[0].otherTag, "Lane");

  // Moved while out, it comes back there, at rest.
  ball->GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 0});  // out of the simulation: ignored
  ball->transform().SetPosition({5, 4, 0});
  ball->SetActive(true);
  hit = world().Raycast({5, 10, 0}, {0, -1, 0});
  EXPECT_EQ(world().bodyCount(), 2);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), ball);
  EXPECT_NEAR(hit->point.y, 4.5f, 1e-3f);
  Steps(1);
  EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-5f) << "at rest: no sideways speed kept";
  EXPECT_LT(ball->transform().position().y, 4.0f);
}

TEST_F(ActivationTest, DeactivatingAParentTakesTheBodiesBelowOut) {
  LoadObjects(R"({"name": "Rack", "children": [)" + Ball("A", {0, 3, 0}) + "," + Ball("B", {2, 3, 0}) + "]}");
  Steps(1);
  EXPECT_EQ(world().bodyCount(), 2);
  engine::GameObject* rack = Find("Rack");
  ASSERT_NE(rack, nullptr);
  rack->SetActive(false);
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().collisionObjectCount(), 0);
  rack->SetActive(true);
  Steps(1);
  EXPECT_EQ(world().bodyCount(), 2);
}

TEST_F(ActivationTest, DestroyedBodyLeavesTheWorld) {
  LoadObjects(Floor() + "," + Ball("Ball", {0, 0.5f, 0}));
  Steps(5);
  EXPECT_EQ(world().collisionObjectCount(), 2);
  engine().Destroy(Find("Ball"));
  game_.RunFrames(1);  // a destroy takes effect at the end of the frame
  EXPECT_EQ(engine().Find("Ball"), nullptr);
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().collisionObjectCount(), 1);
  auto hit = world().Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), Find("Floor"));
  Steps(5);

  // A destroyed collider of a living body takes its part of the shape with it.
  LoadObjects(R"({"name": "Body", "components": [{"type": "Rigidbody", "useGravity": false}],
      "children": [{"name": "Left", "transform": {"position": [-2, 0, 0]}, "components": [{"type": "BoxCollider"}]},
                   {"name": "Right", "transform": {"position": [2, 0, 0]}, "components": [{"type": "BoxCollider"}]}]})");
  ASSERT_TRUE(world().Raycast({2, 10, 0}, {0, -1, 0}));
  engine().Destroy(Find("Right"));
  game_.RunFrames(1);
  EXPECT_FALSE(world().Raycast({2, 10, 0}, {0, -1, 0}));
  EXPECT_TRUE(world().Raycast({-2, 10, 0}, {0, -1, 0}));
}

TEST_F(ActivationTest, CollidersBelowABodyMakeOneCompoundInAnyOrder) {
  // The collider listed before the body on the same object, and one on a child: one body.
  LoadObjects(Floor() + "," + R"({"name": "Dumbbell", "transform": {"position": [0, 3, 0]},
      "components": [{"type": "SphereCollider", "center": [-1, 0, 0]}, {"type": "Rigidbody"}],
      "children": [{"name": "Weight", "transform": {"position": [1, 0, 0]},
                    "components": [{"type": "SphereCollider"}]}]})");
  Steps(1);
  EXPECT_EQ(world().bodyCount(), 1);
  EXPECT_EQ(world().collisionObjectCount(), 2) << "the floor and the one body";
  auto* body = Body("Dumbbell");
  EXPECT_EQ(Get<engine::Collider>("Dumbbell")->attachedRigidbody(), body);
  EXPECT_EQ(Get<engine::Collider>("Weight")->attachedRigidbody(), body);

  auto hit = world().Raycast({1, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), Find("Weight")) << "the ray names the collider's object";
  EXPECT_EQ(hit->rigidbody.get(), body);
  Steps(100);
  // It fell as one and lies on both spheres, level.
  EXPECT_NEAR(Find("Dumbbell")->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(Find("Weight")->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(Find("Weight")->transform().position().x, 1.0f, 0.02f);

  // Without its body the colliders stand alone, static.
  body->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().collisionObjectCount(), 3);
  EXPECT_EQ(Get<engine::Collider>("Weight")->attachedRigidbody(), nullptr);
}

TEST_F(ActivationTest, SleepersWakeWhenWhatHoldsThemGoesOrSomethingAppearsAroundThem) {
  // A ball asleep on a static shelf, a second asleep on a box asleep on the floor.
  LoadObjects(Floor() + R"(,
      {"name": "Shelf", "transform": {"position": [0, 3, 0]}, "components": [{"type": "BoxCollider", "size": [2, 0.2, 2]}]},
      {"name": "Crate", "transform": {"position": [5, 0.5, 0]}, "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "Zone", "active": false, "transform": {"position": [5, 0, 0]},
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 6, 4]}, {"type": "ContactRecorder"}]},)" +
              Ball("OnShelf", {0, 3.6f, 0}) + "," + Ball("OnCrate", {5, 1.5f, 0}));
  Steps(200);
  ASSERT_TRUE(Body("OnShelf")->IsSleeping());
  ASSERT_TRUE(Body("OnCrate")->IsSleeping());
  ASSERT_TRUE(Body("Crate")->IsSleeping());

  engine::GameObject* zone = nullptr;
  for (engine::GameObject* o : engine().scene().Roots())
    if (o->name() == "Zone") zone = o;
  ASSERT_NE(zone, nullptr);
  zone->SetActive(true);  // around the crate and the ball on it
  Steps(1);
  std::vector<std::string> entered = Recorder("Zone")->triggers;
  std::sort(entered.begin(), entered.end());
  EXPECT_EQ(entered, (std::vector<std::string>{"Crate", "OnCrate"}));

  Find("Shelf")->SetActive(false);
  Find("Crate")->SetActive(false);
  Steps(60);
  EXPECT_NEAR(Find("OnShelf")->transform().position().y, 0.5f, 0.02f) << "fell to the floor";
  EXPECT_NEAR(Find("OnCrate")->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ActivationTest, ShutdownWithBodiesAliveAndTouching) {
  LoadObjects(Settings(R"("substeps": 4)") + "," + Floor() + "," + Ball("A", {0, 0.5f, 0}) + "," +
              Ball("B", {0, 1.6f, 0}) + "," +
              R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]})");
  Steps(30);
  EXPECT_EQ(world().bodyCount(), 2);
  game_.Restart();  // the engine ends with its scene, its bodies and their contacts
  EXPECT_EQ(engine().physics().collisionObjectCount(), 0);
}

}  // namespace
}  // namespace physics_test
