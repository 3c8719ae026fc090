// The thrown ball's life and the throwing pieces' templates: a ball ends its life in the first frame
// after its timer ran out and tells the controller; the templates carry the lane's ball physics.

#include "match/BallScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "match/BowlingScript.h"
#include "menus/DiskObjectsScript.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

constexpr float kFrame = 1.0f / 60.0f;

std::string RealTemplate(const std::string& name) {
  std::ifstream in(std::string(TENPIN_ASSET_DIR) + "/templates/" + name + ".json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A game whose temporary assets hold copies of the game's own throwing-piece templates.
class BallGame : public ::testing::Test {
 protected:
  BallGame() {
    for (const char* t : {"ball", "disk", "split_ball_left", "split_ball_right", "split_disk_left", "split_disk_right"})
      game_.WriteTemplate(t, RealTemplate(t));
  }
  void LoadObjects(const std::string& entries) {
    game_.WriteScene("Test", R"({"objects": [)" + entries + "]}");
    game_.Load("Test");
  }
  engine::Engine& engine() { return game_.engine(); }
  TestGame game_;
};

// The controller stays disabled: only its BallDestroyed is under test, not its throw cycle.
constexpr const char* kLifeScene = R"(
  {"name": "Physics", "components": [{"type": "PhysicsSettings", "gravity": [0, 0, 0]}]},
  {"name": "Controller", "tag": "BowlingScript", "components": [{"type": "BowlingScript", "enabled": false,
     "ballPrefab": "ball", "diskPrefab": "disk", "bowlingSetGroup": "Controller/Rack", "startObject": "Controller/Spot"}],
   "children": [{"name": "Rack"}, {"name": "Spot"}]},
  {"name": "Effect"},
  {"name": "Ball", "template": "ball"},
  {"name": "Half", "template": "split_ball_left", "transform": {"position": [5, 0, 0]}})";

struct LifeCase {
  const char* what;
  const char* object;
  std::optional<float> lifeTime;  // none: the template's own
  float expectedLife;
  bool controller;
  bool effect;
};

TEST_F(BallGame, ABallEndsInTheFirstFrameAfterItsLifeAndTellsTheController) {
  const LifeCase cases[] = {
      {"a thrown ball", "Ball", 5.0f, 5.0f, true, true},
      {"a split half keeps its template's life", "Half", std::nullopt, 2.0f, true, false},
      {"a ball without controller or effect", "Ball", 1.0f, 1.0f, false, false},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadObjects(kLifeScene);
    game_.RunFrames(3);
    engine::GameObject* object = engine().Find(c.object);
    ASSERT_NE(object, nullptr);
    engine::Ref<engine::GameObject> ball(object);
    auto* script = object->GetComponent<BallScript>();
    ASSERT_NE(script, nullptr);
    auto* controller = engine().Find("Controller")->GetComponent<BowlingScript>();
    engine::Ref<engine::GameObject> effect(engine().Find("Effect"));
    if (c.controller) script->SetBowlingScript(controller);
    if (c.effect) script->SetEffect(effect.get());
    if (c.lifeTime) script->lifeTime = *c.lifeTime;
    controller->isBallExist = true;

    const float thrownAt = engine().time().time();
    script->StartTimer();
    float endedAt = -1.0f;
    for (int frame = 0; frame < 400 && endedAt < 0.0f; ++frame) {
      game_.RunFrames(1);
      const float now = engine().time().time();
      if (!ball) {
        endedAt = now;
        EXPECT_EQ(controller->isBallExist, !c.controller) << "the controller hears it in the same frame";
        EXPECT_EQ(effect->activeSelf(), !c.effect);
      } else {
        ASSERT_TRUE(controller->isBallExist) << "told too early, at " << now;
        ASSERT_TRUE(effect->activeSelf());
      }
    }
    ASSERT_GT(endedAt, 0.0f) << "the ball never ended";
    // The frame exactly at the end may round either way; the one after it must end the ball.
    EXPECT_GE(endedAt, thrownAt + c.expectedLife - 1e-4f);
    EXPECT_LE(endedAt, thrownAt + c.expectedLife + kFrame + 1e-4f);
  }
}

TEST_F(BallGame, ABallWhoseTimerIsStoppedOrNeverStartedStays) {
  LoadObjects(kLifeScene);
  auto* waiting = engine().Find("Ball")->GetComponent<BallScript>();
  auto* stopped = engine().Find("Half")->GetComponent<BallScript>();
  waiting->lifeTime = 0.5f;
  stopped->StartTimer();
  game_.RunFrames(30);
  stopped->StopTimer();  // put back on the launch spot before its life ran out
  game_.RunSeconds(3.0f);
  EXPECT_NE(engine().Find("Ball"), nullptr);
  EXPECT_NE(engine().Find("Half"), nullptr);
  // Restarting counts the whole life again from the new throw.
  stopped->StartTimer();
  game_.RunSeconds(1.9f);
  EXPECT_NE(engine().Find("Half"), nullptr);
  game_.RunSeconds(0.2f);
  EXPECT_EQ(engine().Find("Half"), nullptr);
}

TEST_F(BallGame, EveryThrowingPieceHasTheLanesBallPhysicsAndALifeScript) {
  struct PieceCase {
    const char* tmpl;
    const char* tag;
    float mass;
    bool disk;
    float lifeTime;
  };
  const PieceCase cases[] = {
      {"ball", "Ball", 8.5f, false, 3.0f},           {"disk", "Disk", 8.5f, true, 3.0f},
      {"split_ball_left", "Ball", 4.25f, false, 2.0f}, {"split_ball_right", "Ball", 4.25f, false, 2.0f},
      {"split_disk_left", "Disk", 4.25f, true, 2.0f},  {"split_disk_right", "Disk", 4.25f, true, 2.0f},
  };
  LoadObjects(R"({"name": "Empty"})");
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.tmpl);
    engine::GameObject* piece = engine().Instantiate(c.tmpl, glm::vec3(0, 10, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->tag(), c.tag);
    auto* script = piece->GetComponent<BallScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_FLOAT_EQ(script->lifeTime, c.lifeTime);
    EXPECT_FALSE(script->isStart) << "a new piece waits until it is thrown";
    auto* body = piece->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), c.mass);
    EXPECT_TRUE(body->neverSleep());
    EXPECT_EQ(body->collisionDetection(), engine::CollisionDetection::Continuous);
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 40.0f);
    if (auto* trail = piece->GetComponent<engine::TrailRenderer>()) {
      EXPECT_FALSE(trail->emitting);
    }
    if (c.disk) {
      auto* rings = piece->GetComponent<DiskObjectsScript>();
      ASSERT_NE(rings, nullptr);
      ASSERT_TRUE(rings->outsideRing && rings->insideRing);
      EXPECT_TRUE(rings->outsideRing->transform().IsChildOf(piece->transform()));
      EXPECT_NE(rings->outsideRing->GetComponent<engine::MeshRenderer>(), nullptr);
      EXPECT_NE(rings->insideRing->GetComponent<engine::MeshRenderer>(), nullptr);
      EXPECT_NE(rings->outsideRing.get(), rings->insideRing.get());
    } else {
      EXPECT_NE(piece->GetComponent<engine::MeshRenderer>(), nullptr) << "the ball takes the style itself";
    }
  }
  auto* ball = engine().Find("Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_FLOAT_EQ(ball->GetComponent<engine::SphereCollider>()->radius(), 0.717f);
}

// The lane's physics: gravity -20 at 4 substeps, a floor of friction 0.5 with its top at y = 0.
constexpr const char* kLaneScene = R"(
  {"name": "Physics", "components": [{"type": "PhysicsSettings", "gravity": [0, -20, 0], "substeps": 4}]},
  {"name": "Lane", "tag": "Alley", "transform": {"position": [0, -0.5, -50]},
   "components": [{"type": "BoxCollider", "size": [30, 1, 140], "friction": 0.5, "restitution": 0.3}]},
  {"name": "Ball", "template": "ball", "transform": {"position": [0, 0.717, 0]}},
  {"name": "Resting", "template": "ball", "transform": {"position": [8, 0.717, 0]}},
  {"name": "Disk", "template": "disk", "transform": {"position": [-8, 0.717, 0]}})";

TEST_F(BallGame, APushedBallRollsStraightDownTheLaneAndARestingOneStaysAwake) {
  LoadObjects(kLaneScene);
  game_.RunFrames(2);
  auto* body = engine().Find("Ball")->GetComponent<engine::Rigidbody>();
  // The throw: one step of force down the lane and the forward roll, as the controller gives it.
  const float force = 8500.0f;
  body->AddTorque(glm::vec3(-1, 0, 0) * force / 7.0f);
  body->AddForce(glm::vec3(0, 0, -1) * force);
  game_.RunSeconds(3.0f);

  const glm::vec3 p = engine().Find("Ball")->transform().position();
  const glm::vec3 v = body->velocity();
  const glm::vec3 w = body->angularVelocity();
  EXPECT_NEAR(p.x, 0.0f, 0.02f) << "no drift sideways";
  EXPECT_NEAR(p.y, 0.717f, 0.03f) << "on the lane, neither sunk nor hopping";
  EXPECT_LT(p.z, -30.0f) << "well down the lane";
  EXPECT_LT(v.z, -8.0f);
  EXPECT_NEAR(v.x, 0.0f, 0.05f);
  // Rolling without slipping by now: the contact point stands still, spin = -speed / radius about x.
  EXPECT_NEAR(w.x * 0.717f, v.z, 0.05f * std::abs(v.z));
  EXPECT_NEAR(w.y, 0.0f, 0.05f);
  EXPECT_NEAR(w.z, 0.0f, 0.05f);
  EXPECT_LE(glm::length(w), 40.0f + 1e-3f);
  EXPECT_FALSE(body->IsSleeping());

  auto* resting = engine().Find("Resting")->GetComponent<engine::Rigidbody>();
  EXPECT_FALSE(resting->IsSleeping()) << "a waiting ball must answer the throw's force at once";
  EXPECT_NEAR(engine().Find("Resting")->transform().position().y, 0.717f, 0.02f);

  // The disk waits standing on its rim, axle along x.
  engine::GameObject* disk = engine().Find("Disk");
  EXPECT_NEAR(disk->transform().position().y, 0.717f, 0.02f);
  const glm::vec3 axle = disk->transform().right();
  EXPECT_NEAR(std::abs(axle.x), 1.0f, 0.01f) << "it has not toppled";
}

}  // namespace
