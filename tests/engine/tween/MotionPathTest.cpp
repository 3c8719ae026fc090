// Paths of positions: lengths, positions by distance, an even pace on curves, directions of travel,
// and the awkward inputs (repeats, single points, non-finite points).

#include "engine/tween/MotionPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "TweenFixtures.h"

namespace tween_test {
namespace {

using engine::MotionPath;
using Shape = engine::MotionPath::Shape;

// An L: 10 units along -z, then 10 along +x.
const std::vector<glm::vec3> kCorner = {{0, 0, 0}, {0, 0, -10}, {10, 0, -10}};
// Unevenly spaced points, where a plain Catmull-Rom curve would loop.
const std::vector<glm::vec3> kUneven = {{0, 0, 0}, {0.2f, 0, 0}, {10, 0, 3}, {10.5f, 1, 3}, {20, 0, 0}};

TEST(MotionPathTest, PolylinePositionsByDistance) {
  MotionPath path(kCorner, Shape::Polyline);
  EXPECT_FLOAT_EQ(path.length(), 20.0f);
  struct Case {
    float d;
    glm::vec3 at;
  } cases[] = {{-3, {0, 0, 0}}, {0, {0, 0, 0}}, {2.5f, {0, 0, -2.5f}}, {10, {0, 0, -10}},
               {15, {5, 0, -10}}, {20, {10, 0, -10}}, {99, {10, 0, -10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    ExpectNear(path.PointAt(c.d), c.at);
  }
  ExpectExact(path.PointAt(20.0f), kCorner.back());
  ExpectExact(path.PointAt(0.0f), kCorner.front());
}

TEST(MotionPathTest, PolylineDirectionIsTheSegmentAhead) {
  MotionPath path(kCorner, Shape::Polyline);
  ExpectNear(path.DirectionAt(0.0f), {0, 0, -1});
  ExpectNear(path.DirectionAt(9.0f), {0, 0, -1});
  ExpectNear(path.DirectionAt(10.0f), {1, 0, 0});  // at the corner: the way it goes next
  ExpectNear(path.DirectionAt(20.0f), {1, 0, 0});  // at the end: the way it arrived
}

TEST(MotionPathTest, SmoothPathRunsThroughEveryPointAndEndsOnTheLast) {
  for (const auto& points : {kCorner, kUneven}) {
    MotionPath path(points, Shape::Smooth);
    ExpectExact(path.PointAt(0.0f), points.front());
    ExpectExact(path.PointAt(path.length()), points.back());
    // Every point is on the curve: some sample comes within a hair of it.
    for (const glm::vec3& p : points) {
      float best = std::numeric_limits<float>::max();
      for (int i = 0; i <= 4000; ++i) best = std::min(best, glm::distance(path.PointAt(path.length() * i / 4000.0f), p));
      EXPECT_LT(best, 0.01f) << p.x << " " << p.y << " " << p.z;
    }
    // The curve is at least as long as the straight segments and not wildly longer (no loops).
    float straight = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) straight += glm::distance(points[i - 1], points[i]);
    EXPECT_GE(path.length(), straight * 0.999f);
    EXPECT_LT(path.length(), straight * 1.3f);
  }
}

TEST(MotionPathTest, SmoothPathKeepsAnEvenPace) {
  MotionPath path(kUneven, Shape::Smooth);
  const int steps = 200;
  const float step = path.length() / steps;
  for (int i = 0; i < steps; ++i) {
    float moved = glm::distance(path.PointAt(step * i), path.PointAt(step * (i + 1)));
    EXPECT_NEAR(moved, step, step * 0.02f) << "step " << i;
  }
}

TEST(MotionPathTest, SmoothDirectionFollowsTheCurve) {
  MotionPath path(kCorner, Shape::Smooth);
  // The curve leaves along the first segment and arrives along the last.
  ExpectNear(path.DirectionAt(0.0f), {0, 0, -1}, 0.01f);
  ExpectNear(path.DirectionAt(path.length()), {1, 0, 0}, 0.01f);
  // Inside, the direction points where the path goes next.
  for (float d = 1.0f; d < path.length() - 1.0f; d += 1.0f) {
    glm::vec3 ahead = glm::normalize(path.PointAt(d + 0.01f) - path.PointAt(d));
    EXPECT_GT(glm::dot(path.DirectionAt(d), ahead), 0.999f) << "at " << d;
  }
}

TEST(MotionPathTest, RepeatsAndNonFinitePointsAreDropped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (Shape shape : {Shape::Polyline, Shape::Smooth}) {
    MotionPath path({{0, 0, 0}, {0, 0, 0}, {nan, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 3, 0}}, shape);
    ASSERT_EQ(path.points().size(), 3u);
    EXPECT_NEAR(path.length(), 7.0f, shape == Shape::Polyline ? 1e-5f : 1.5f);
    for (int i = 0; i <= 100; ++i) {
      glm::vec3 p = path.PointAt(path.length() * i / 100.0f);
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
      glm::vec3 d = path.DirectionAt(path.length() * i / 100.0f);
      EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f) << i;
    }
  }
}

TEST(MotionPathTest, SinglePointAndEmptyPaths) {
  MotionPath one({{1, 2, 3}}, Shape::Smooth);
  EXPECT_EQ(one.length(), 0.0f);
  ExpectExact(one.PointAt(5.0f), {1, 2, 3});
  ExpectExact(one.DirectionAt(0.0f), {0, 0, 0});
  MotionPath none({}, Shape::Polyline);
  EXPECT_TRUE(none.empty());
  ExpectExact(none.PointAt(1.0f), {0, 0, 0});
}

TEST(MotionPathTest, HeadingTurnsPlusZAlongTheDirectionAsLookAtDoes) {
  testing_support::TestEngine game;
  engine::Transform& probe = game.engine().CreateObject("Probe")->transform();
  const glm::vec3 dirs[] = {{0, 0, 1},  {0, 0, -1},      {1, 0, 0},        {-3, 0, 4},   {1, 1, 0},
                            {0, 1, 0},  {0, -2, 0},      {0.001f, 0, -1},  {0, 0.5f, -1}, {-1, -0.3f, -0.01f},
                            {2, 0, -1e-6f}};
  for (const glm::vec3& d : dirs) {
    SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
    glm::quat q = engine::HeadingRotation(d);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(d));
    probe.LookAt(d);
    for (const glm::vec3& axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
      ExpectNear(q * axis, probe.rotation() * axis);
  }
}

TEST(MotionPathTest, TurnTowardIsFrameRateIndependent) {
  glm::quat from(1, 0, 0, 0);
  glm::quat to = engine::HeadingRotation({1, 0, 0});  // a quarter turn
  EXPECT_EQ(engine::TurnToward(from, to, kFrame, 0.0f), to);
  // Half a second at 60 or at 30 frames a second ends at the same heading.
  glm::quat a = from, b = from;
  for (int i = 0; i < 30; ++i) a = engine::TurnToward(a, to, 1.0f / 60.0f, 1.0f);
  for (int i = 0; i < 15; ++i) b = engine::TurnToward(b, to, 1.0f / 30.0f, 1.0f);
  EXPECT_GT(std::fabs(glm::dot(a, b)), 0.99999f);
  // After lookTime most of the turn is done, but not all of it.
  glm::quat c = from;
  for (int i = 0; i < 60; ++i) c = engine::TurnToward(c, to, kFrame, 1.0f);
  float left = glm::degrees(glm::angle(glm::inverse(c) * to));
  EXPECT_GT(left, 1.0f);
  EXPECT_LT(left, 10.0f);
}

}  // namespace
}  // namespace tween_test
