// The throw gesture through real input: which swipes throw, with what speed, angle and force, and
// how the waiting ball slides along the foul line.

#include <cmath>

#include "engine/core/Signals.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "match/MatchFixture.h"

namespace match_test {
namespace {

class MatchThrowTest : public MatchTest {
 protected:
  void SetUp() override {
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
    LoadMatch();
    WaitForBall();
  }
  engine::GameObject* MainCamera() { return &bowling()->mainCamera->gameObject(); }
};

TEST_F(MatchThrowTest, SwipesThrowWithTheirSpeedAngleAndForce) {
  struct Case {
    const char* what;
    glm::vec2 offset;  // release point from the ball, pixels
    float seconds;
    bool throws;
    float velocity, angle;  // when it throws
  };
  const Case cases[] = {
      {"straight up, 300 px in 0.5 s", {0, 300}, 0.5f, true, 600, 90},
      {"too fast: clamped to 2500", {0, 300}, 0.06f, true, 2500, 90},
      {"280 px/s: raised to 300", {0, 300}, 300.0f / 280.0f, true, 300, 90},
      {"240 px/s: too slow", {0, 300}, 1.25f, false, 0, 0},
      {"45 degrees right: clamped to 84", {300, 300}, 0.2f, true, 2121.3f, 84},
      {"45 degrees left: clamped to 96", {-300, 300}, 0.2f, true, 2121.3f, 96},
      {"too short", {0, 40}, 0.1f, false, 0, 0},
      {"too flat", {400, 100}, 0.2f, false, 0, 0},
      {"downward", {0, -200}, 0.2f, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadMatch();
    WaitForBall();
    glm::vec2 from = BallPoint();
    glm::vec3 ballAt = bowling()->ball()->transform().position();
    Swipe(from, from + c.offset, c.seconds);
    EXPECT_EQ(bowling()->hasThrow, c.throws);
    if (!c.throws) {
      // No throw: the ball still waits (a flat drag slides it), and a new gesture can begin.
      EXPECT_TRUE(BallWaiting());
      EXPECT_FALSE(bowling()->isBegan);
      if (c.offset.x == 0) {
        EXPECT_LT(glm::length(bowling()->ball()->transform().position() - ballAt), 1e-3f);
      }
      continue;
    }
    EXPECT_NEAR(bowling()->velocity, c.velocity, c.velocity * 0.02f);
    EXPECT_NEAR(bowling()->angle, c.angle, 0.01f);
    EXPECT_NEAR(bowling()->totalForce, 6400.0f + bowling()->velocity * 1.8f, 0.1f);
    float a = c.angle * 3.14159265f / 180.0f;
    EXPECT_NEAR(bowling()->vectorForce.x, std::cos(3.14159265f - a), 1e-4f);
    EXPECT_NEAR(bowling()->vectorForce.z, -1.0f, 1e-6f);
    // The ball is on its way down the lane (towards -z), leaning the way it was aimed.
    game_.RunSeconds(0.5f);
    glm::vec3 moved = bowling()->ball()->transform().position() - ballAt;
    EXPECT_LT(moved.z, -3.0f);
    if (c.angle < 90) {
      EXPECT_LT(moved.x, 0.0f);  // 84: to the player's right, -x
    }
    if (c.angle > 90) {
      EXPECT_GT(moved.x, 0.0f);
    }
  }
}

TEST_F(MatchThrowTest, TheWaitingBallSlidesAlongTheFootLineWithinItsLimits) {
  glm::vec2 from = BallPoint();
  float ballX = bowling()->ball()->transform().position().x;
  float camX = MainCamera()->transform().position().x;
  // 40 px to the right with 10 px of vertical travel, in steps above the 5 px threshold.
  engine().input().PushPress(from);
  game_.RunFrames(1);
  for (int i = 1; i <= 4; ++i) {
    engine().input().PushMove(from + glm::vec2(10.0f * i, 2.5f * i));
    game_.RunFrames(1);
  }
  engine().input().PushRelease(from + glm::vec2(40, 10));
  game_.RunFrames(2);
  EXPECT_FALSE(bowling()->hasThrow);
  EXPECT_NEAR(bowling()->ball()->transform().position().x, ballX - 0.5f, 1e-4f);
  EXPECT_NEAR(MainCamera()->transform().position().x, camX - 0.25f, 1e-4f);

  // A long drag stops at the limit.
  from = BallPoint();
  engine().input().PushPress(from);
  game_.RunFrames(1);
  for (int i = 1; i <= 20; ++i) {
    engine().input().PushMove(from + glm::vec2(-40.0f * i, 0.0f));
    game_.RunFrames(1);
  }
  engine().input().PushRelease(from + glm::vec2(-800, 0));
  game_.RunFrames(2);
  EXPECT_NEAR(bowling()->ball()->transform().position().x, 2.7f, 1e-4f);

  // The slid ball is thrown from there, and the throwing camera is back at its start afterwards.
  Throw(90.0f, 2000.0f);
  ASSERT_TRUE(bowling()->hasThrow);
  int before = engine().signals().Count("throw-counted");
  ASSERT_TRUE(RunUntil([&] { return engine().signals().Count("throw-counted") > before; }, 20.0f));
  EXPECT_NEAR(MainCamera()->transform().position().x, camX, 1e-4f);
  EXPECT_TRUE(MainCamera()->activeSelf());
}

TEST_F(MatchThrowTest, PressesBesideTheBallAndTheLaunchAreaAreIgnored) {
  const engine::Screen& screen = engine().screen();
  glm::vec2 sky(screen.width * 0.5f, screen.height * 0.95f);
  Swipe(sky, sky + glm::vec2(0, -300), 0.2f);
  Swipe(glm::vec2(5, 5), glm::vec2(5, 305), 0.2f);
  EXPECT_FALSE(bowling()->hasThrow);
  EXPECT_TRUE(BallWaiting());
}

TEST_F(MatchThrowTest, SteeringSwipesPushTheRollingBallUntilTheLimitLine) {
  manager().SetAllowedSwipe(true);
  manager().SetAllowedTilt(false);
  Throw(90.0f, 1500.0f);
  ASSERT_TRUE(bowling()->hasThrow);
  game_.RunSeconds(0.2f);
  float x0 = bowling()->ball()->transform().position().x;
  // Drag to the right: the ball drifts to the player's right (-x).
  engine::GameObject* ball = bowling()->ball();
  glm::vec2 p(270, 300);
  engine().input().PushPress(p);
  game_.RunFrames(1);
  for (int i = 1; i <= 10; ++i) {
    engine().input().PushMove(p + glm::vec2(15.0f * i, 0));
    game_.RunFrames(1);
  }
  engine().input().PushRelease(p + glm::vec2(150, 0));
  game_.RunFrames(2);
  ASSERT_EQ(bowling()->ball(), ball);
  game_.RunSeconds(0.3f);
  EXPECT_LT(ball->transform().position().x, x0 - 0.05f);

  // Past the limit line the same drag does nothing.
  ASSERT_TRUE(RunUntil([&] { return ball->transform().position().z < bowling()->limitConttrol_z - 0.5f; }, 3.0f));
  auto* body = ball->GetComponent<engine::Rigidbody>();
  float vx = body->velocity().x;
  engine().input().PushPress(p);
  game_.RunFrames(1);
  for (int i = 1; i <= 5; ++i) {
    engine().input().PushMove(p + glm::vec2(15.0f * i, 0));
    game_.RunFrames(1);
  }
  engine().input().PushRelease(p + glm::vec2(75, 0));
  game_.RunFrames(1);
  // (A push would add about -0.18 units/s a step; friction alone only slows the drift.)
  if (ball->transform().position().z > -44.0f) {
    EXPECT_GT(body->velocity().x, vx - 0.05f);
  }
}

TEST_F(MatchThrowTest, TiltSteersTheRollingBallOnlyWhenTheControlModeAllowsIt) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "tilt allowed" : "tilt not allowed");
    manager().SetAllowedTilt(allowed);
    LoadMatch();
    WaitForBall();
    engine().input().PushTilt(0.25f);  // the device leans to the right
    Throw(90.0f, 1500.0f);
    ASSERT_TRUE(bowling()->hasThrow);
    game_.RunSeconds(1.0f);
    float x = bowling()->ball()->transform().position().x;
    if (allowed)
      EXPECT_LT(x, -0.1f) << "a lean to the right pushes the ball to the player's right (-x)";
    else
      EXPECT_NEAR(x, 0.0f, 1e-3f);
    engine().input().PushTilt(0.0f);
  }
}

}  // namespace
}  // namespace match_test
