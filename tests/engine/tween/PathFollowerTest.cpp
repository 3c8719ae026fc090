// The path follower: pace by speed or by duration, once / loop / ping-pong, Stop, Play and Reset,
// facing along the path, arrivals by function and by operation name, and its scene fields.

#include "engine/tween/PathFollower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace tween_test {
namespace {

using engine::GameObject;
using engine::PathFollower;
using Mode = engine::PathFollower::Mode;

// 6 units along +x, then 6 along -z: 12 in all.
const std::vector<glm::vec3> kPath = {{0, 0, 0}, {6, 0, 0}, {6, 0, -6}};

class PathFollowerTest : public TweenTest {
 protected:
  PathFollower* MakeFollower(Mode mode, float speed = 6.0f) {
    base_ = Make("Base", {0, 0, 5});
    auto* f = base_->AddComponent<PathFollower>();
    f->points = kPath;
    f->speed = speed;
    f->mode = mode;
    f->onArrived = [this] { ++arrivals_; };
    return f;
  }
  glm::vec3 Where() const { return base_->transform().position(); }

  GameObject* base_ = nullptr;
  int arrivals_ = 0;
};

TEST_F(PathFollowerTest, OnceRunsAtItsSpeedAndStopsOnTheLastPoint) {
  PathFollower* f = MakeFollower(Mode::Once);  // 6 units a second: 0.1 a frame
  Run(10);
  ExpectExact(Where(), {0, 0, 5});  // not told to move
  f->Play();
  struct Step {
    int frames;  // since Play
    glm::vec3 at;
  } steps[] = {{1, {0.1f, 0, 0}}, {30, {3, 0, 0}}, {60, {6, 0, 0}}, {90, {6, 0, -3}}, {119, {6, 0, -5.9f}}};
  int ran = 0;
  for (const Step& s : steps) {
    Run(s.frames - ran);
    ran = s.frames;
    SCOPED_TRACE(s.frames);
    ExpectNear(Where(), s.at);
    EXPECT_TRUE(f->playing());
  }
  EXPECT_EQ(arrivals_, 0);
  Run(1);
  ExpectExact(Where(), {6, 0, -6});
  EXPECT_FALSE(f->playing());
  EXPECT_EQ(arrivals_, 1);
  Run(60);
  ExpectExact(Where(), {6, 0, -6});
  EXPECT_EQ(arrivals_, 1);
}

TEST_F(PathFollowerTest, DurationSetsThePaceInsteadOfSpeed) {
  PathFollower* f = MakeFollower(Mode::Once, 100.0f);
  f->duration = 4.0f;  // 12 units in 4 s
  f->Play();
  Run(60);
  ExpectNear(Where(), {3, 0, 0});
  Run(180);
  ExpectExact(Where(), {6, 0, -6});
  EXPECT_EQ(arrivals_, 1);
}

TEST_F(PathFollowerTest, LoopStartsOverAndTellsEachLap) {
  // 7 units a second: laps end between frames, and the rest of that frame's travel carries on.
  PathFollower* f = MakeFollower(Mode::Loop, 7.0f);
  f->Play();
  Run(150);  // 17.5 units: one lap and 5.5
  ExpectNear(Where(), {5.5f, 0, 0});
  EXPECT_EQ(arrivals_, 1);
  EXPECT_TRUE(f->playing());
  Run(240);  // 28 more: 45.5 in all, three laps and 9.5
  ExpectNear(Where(), {6, 0, -3.5f});
  EXPECT_EQ(arrivals_, 3);
}

TEST_F(PathFollowerTest, PingPongRunsBackFacingTheWayItGoes) {
  PathFollower* f = MakeFollower(Mode::PingPong);
  f->orientToPath = true;
  f->Play();
  Run(30);
  EXPECT_LT(FacingError(base_->transform(), {1, 0, 0}), 0.01f);
  Run(120);  // to the end and a quarter of the way back
  ExpectNear(Where(), {6, 0, -3});
  EXPECT_NEAR(f->distance(), 9.0f, 1e-3f);
  EXPECT_LT(FacingError(base_->transform(), {0, 0, 1}), 0.01f);  // back up the second leg
  EXPECT_EQ(arrivals_, 1);
  Run(120);  // back at the start and a quarter out again
  ExpectNear(Where(), {3, 0, 0});
  EXPECT_EQ(arrivals_, 2);
  EXPECT_LT(FacingError(base_->transform(), {1, 0, 0}), 0.01f);
}

TEST_F(PathFollowerTest, StopHoldsPlayGoesOnResetReturnsToTheStart) {
  PathFollower* f = MakeFollower(Mode::Once);
  f->orientToPath = true;
  f->Play();
  Run(90);
  f->Stop();
  Run(30);
  ExpectNear(Where(), {6, 0, -3});
  EXPECT_FALSE(f->playing());
  f->Play();
  Run(15);
  ExpectNear(Where(), {6, 0, -4.5f});

  f->Reset();
  EXPECT_FALSE(f->playing());
  ExpectExact(Where(), {0, 0, 0});
  EXPECT_LT(FacingError(base_->transform(), {1, 0, 0}), 0.01f);
  EXPECT_EQ(f->distance(), 0.0f);
  Run(30);
  ExpectExact(Where(), {0, 0, 0});  // reset does not start it
  f->Play();
  Run(30);
  ExpectNear(Where(), {3, 0, 0});

  // Played again after it has finished a once-path, it starts over.
  Run(120);
  EXPECT_FALSE(f->playing());
  f->Play();
  Run(1);
  ExpectNear(Where(), {0.1f, 0, 0});
}

TEST_F(PathFollowerTest, PausesWithTheGameAndWhileInactive) {
  PathFollower* f = MakeFollower(Mode::Once);
  f->Play();
  Run(30);
  engine().time().SetTimeScale(0.0f);
  Run(30);
  ExpectNear(Where(), {3, 0, 0});
  engine().time().SetTimeScale(1.0f);
  base_->SetActive(false);
  Run(30);
  ExpectNear(Where(), {3, 0, 0});
  base_->SetActive(true);
  Run(30);
  ExpectNear(Where(), {6, 0, 0});
}

TEST_F(PathFollowerTest, PointsChangedFromCodeTakeEffect) {
  PathFollower* f = MakeFollower(Mode::Once);
  f->Play();
  Run(30);
  f->points = {{0, 0, 0}, {0, 10, 0}};
  Run(30);
  ExpectNear(Where(), {0, 6, 0});  // the distance travelled carries over onto the new path
  EXPECT_FLOAT_EQ(f->length(), 10.0f);
}

TEST_F(PathFollowerTest, NothingToFollowIsReportedNotFatal) {
  engine::LogCapture log;
  PathFollower* f = MakeFollower(Mode::Loop);
  f->points.clear();
  f->Play();
  EXPECT_FALSE(f->playing());
  EXPECT_TRUE(log.Contains("PathFollower on 'Base': no points to follow"));
  f->points = kPath;
  f->speed = 0.0f;
  f->Play();
  EXPECT_FALSE(f->playing());
  EXPECT_TRUE(log.Contains("needs a speed or a duration above 0"));
  // A single point: there at once, one arrival, even when looping.
  f->points = {{1, 2, 3}};
  f->speed = 1.0f;
  f->Play();
  Run(10);
  ExpectExact(Where(), {1, 2, 3});
  EXPECT_EQ(arrivals_, 1);
  EXPECT_FALSE(f->playing());
}

// ---- scene data ----

TEST_F(PathFollowerTest, SceneFieldsAndArrivalByOperationName) {
  game_.WriteScene("Lane", R"({"objects": [
    {"name": "Manager", "components": [{"type": "Receiver"}]},
    {"name": "Base", "transform": {"position": [0, 0, 0]}, "components": [
      {"type": "PathFollower", "points": [[0, 0, 0], [0, 0, -3]], "speed": 1, "duration": 0.5,
       "mode": "once", "smooth": false, "orientToPath": true, "lookTime": 0, "local": false,
       "playOnStart": true, "onArrive": "Arrived", "arriveTarget": "Manager"}]},
    {"name": "Ship", "components": [{"type": "Receiver"},
      {"type": "PathFollower", "points": [[0, 0, 0], [2, 0, 0]], "duration": 1, "mode": "PingPong",
       "onArrive": "Arrived"}]}
  ]})");
  game_.Load("Lane");
  GameObject* base = engine().Find("Base");
  GameObject* ship = engine().Find("Ship");
  ASSERT_NE(base, nullptr);
  ASSERT_NE(ship, nullptr);
  auto* manager = engine().Find("Manager")->GetComponent<Receiver>();
  auto* shipFollower = ship->GetComponent<PathFollower>();
  EXPECT_EQ(shipFollower->mode, Mode::PingPong);
  EXPECT_FALSE(shipFollower->playing());

  Run(31);  // Start runs in the first frame; half a second of travel after it
  ExpectExact(base->transform().position(), {0, 0, -3});
  EXPECT_LT(FacingError(base->transform(), {0, 0, -1}), 0.01f);
  EXPECT_EQ(manager->arrived, 1);

  // Operations by name: what a scene-bound button or another component sends.
  ASSERT_TRUE(engine().registry().SendMessage(*ship, "Play"));
  Run(60);
  EXPECT_EQ(ship->GetComponent<Receiver>()->arrived, 1);  // no target: its own object
  ExpectNear(ship->transform().position(), {2, 0, 0});
  ASSERT_TRUE(engine().registry().SendMessage(*ship, "Stop"));
  Run(10);
  ExpectNear(ship->transform().position(), {2, 0, 0});
  ASSERT_TRUE(engine().registry().SendMessage(*base, "Reset"));
  ExpectExact(base->transform().position(), {0, 0, 0});
}

TEST_F(PathFollowerTest, AMisspeltModeFailsTheLoadWithTheChoices) {
  game_.WriteScene("Bad", R"({"objects": [
    {"name": "Base", "components": [{"type": "PathFollower", "points": [[0, 0, 0]], "mode": "bounce"}]}]})");
  game_.WriteScene("Bad2", R"({"objects": [
    {"name": "Base", "components": [{"type": "PathFollower", "points": [[0, 0]]}]}]})");
  auto err = engine().scenes().LoadNow("Bad");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("object 'Base'"), std::string::npos) << *err;
  EXPECT_NE(err->find("field 'mode' expects \"once\", \"loop\" or \"pingpong\", got \"bounce\""), std::string::npos)
      << *err;
  auto err2 = engine().scenes().LoadNow("Bad2");
  ASSERT_TRUE(err2.has_value());
  EXPECT_NE(err2->find("field 'points' entry 0 expects an array of 3 numbers"), std::string::npos) << *err2;
}

}  // namespace
}  // namespace tween_test
