// The seeded generator and the numeric helpers the motion code leans on.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "support/EngineSupport.h"

namespace engine {
namespace {

// As the maxSpeed argument it switches the speed limit off; in the range test it is the starting
// value for the lowest and highest draw.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDt = 1.0f / 60.0f;

/// A mixed run of draws, as game code would make them.
std::vector<double> Draws(Random& r, int n) {
  // Double holds every int and float exactly, so comparing two of these lists compares the draws
  // themselves. The integer arguments of the second call pick the whole-number overload.
  std::vector<double> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(r.Range(-3.0f, 7.0f));
    out.push_back(r.Range(0, 10));
    out.push_back(r.Value());
  }
  return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Random a(42), b(42), c(43);
  std::vector<double> first = Draws(a, 500);
  EXPECT_EQ(first, Draws(b, 500));
  EXPECT_NE(first, Draws(c, 500));
  // By now a has given 1500 numbers, three for each of the 500 rounds, so matching the first list
  // needs a full reset of its state.
  a.Seed(42);  // seeding again starts over
  EXPECT_EQ(Draws(a, 500), first);
}

TEST(RandomTest, EngineGeneratorFollowsTheConfiguredSeed) {
  testing_support::TestEngine one(false, 7), two(false, 7), other(false, 8);
  // Drawing from one engine must not advance another's generator, or the second list would start
  // further along and differ.
  std::vector<double> seq = Draws(one.engine().random(), 200);
  EXPECT_EQ(seq, Draws(two.engine().random(), 200));
  EXPECT_NE(seq, Draws(other.engine().random(), 200));
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  struct Case {
    float min, max;
  };
  // The pair {2, 2} has no width, so every draw must be exactly 2. The pair around 10 is so narrow
  // that few floats lie between its ends, which puts rounding at the bounds to the test.
  const std::vector<Case> cases = {{0, 1}, {-5, 5}, {10, 10.0001f}, {-3, -2}, {100, 1e6f}, {2, 2}, {-1e-7f, 1e-7f}};
  Random r(99);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
    float lo = kInf, hi = -kInf;
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      float v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      sum += v;
    }
    // Spread over the whole range, not bunched at one end.
    double width = static_cast<double>(c.max) - c.min;
    EXPECT_LE(lo - c.min, width * 0.01);
    EXPECT_LE(c.max - hi, width * 0.01);
    // For -5 to 5 the mean of 20000 draws must lie within about 0.2 of 0. The last term leaves
    // room for rounding in the sum when the width is zero or tiny.
    EXPECT_NEAR(sum / n, c.min + width / 2, width * 0.02 + 1e-6 * std::fabs(c.min));
  }
  for (int i = 0; i < 1000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(RandomTest, IntRangeExcludesTheUpperBound) {
  struct Case {
    int min, max;
    std::set<int> values;
  };
  // An empty or reversed range gives its lower bound: {5, 5} and {5, 2} both yield only 5. The
  // upper bound is left out otherwise, so {5, 6} yields only 5 as well.
  const std::vector<Case> cases = {
      {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}}, {5, 6, {5}}, {0, 1, {0}},
      {5, 5, {5}},       {5, 2, {5}},             {-1, -3, {-1}},
  };
  Random r(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::map<int, int> seen;
    const int n = 3000;
    for (int i = 0; i < n; ++i) ++seen[r.Range(c.min, c.max)];
    std::set<int> values;
    for (auto& [v, count] : seen) {
      // With three possible values each is due 1000 of the 3000 draws, give or take 150. A value
      // that never came up has no entry here; the comparison of the sets after the loop catches
      // that.
      values.insert(v);
      // Even: every value near its share.
      EXPECT_NEAR(count, n / static_cast<double>(c.values.size()), n * 0.05) << "value " << v;
    }
    EXPECT_EQ(values, c.values);
  }
  // The widest range is fine too.
  for (int i = 0; i < 1000; ++i) ASSERT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);
}

// SmoothDamp.

struct DampCase {
  float from, to, smoothTime, dt;
};

// Besides ordinary moves up and down, the cases hold a step five times as long as the smoothing
// time, a start already at the target, a very small distance and a smoothing time of zero.
const std::vector<DampCase> kDampCases = {
    {0, 10, 0.3f, kDt}, {10, 0, 0.3f, kDt},  {-5, 5, 1.0f, kDt}, {0, 1, 0.1f, 0.5f},
    {0, 100, 0.05f, 1.0f / 30}, {3, 3, 0.2f, kDt}, {0, 1e-3f, 0.3f, kDt}, {0, 5, 0.0f, kDt},
};

TEST(SmoothDampTest, ClosesInOnTheTargetWithoutEverPassingIt) {
  for (const DampCase& c : kDampCases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << ", smoothTime " << c.smoothTime << ", dt " << c.dt);
    float x = c.from, v = 0.0f;
    // Keeps the direction of travel, so one check serves both ways. Going from 10 to 0 the side is
    // -10: at x = 4 the product is 40, while at x = -1 it would be -10 and fail.
    float side = c.to - c.from;
    for (int i = 0; i < 600; ++i) {
      float before = std::fabs(c.to - x);
      x = SmoothDamp(x, c.to, v, c.smoothTime, kInf, c.dt);
      ASSERT_TRUE(std::isfinite(x)) << "step " << i;
      ASSERT_GE((c.to - x) * side, 0.0f) << "passed the target at step " << i << ": " << x;
      ASSERT_LE(std::fabs(c.to - x), before + 1e-6f) << "moved away at step " << i;
    }
    EXPECT_NEAR(x, c.to, 1e-3f * std::fabs(side) + 1e-5f);
    EXPECT_NEAR(v, 0.0f, 1e-2f);
  }
}

TEST(SmoothDampTest, StartingFastTowardsTheTargetStillStopsAtIt) {
  // At 1e4 units a second a single frame would cover about 167 units, while the target is 1 away.
  // The speed has to be cut within the very first step.
  for (float speed : {10.0f, 100.0f, 1e4f}) {
    SCOPED_TRACE(speed);
    float x = 0.0f, v = speed;
    for (int i = 0; i < 120; ++i) {
      x = SmoothDamp(x, 1.0f, v, 0.3f, kInf, kDt);
      ASSERT_LE(x, 1.0f) << "step " << i;
    }
    EXPECT_NEAR(x, 1.0f, 1e-3f);

    glm::vec3 p(0.0f), pv(0, speed, 0);
    for (int i = 0; i < 120; ++i) {
      p = SmoothDamp(p, glm::vec3(0, 1, 0), pv, 0.3f, kInf, kDt);
      ASSERT_LE(p.y, 1.0f) << "step " << i;
    }
  }
  // And from the far side with the velocity pointing away, it turns and comes back.
  float x = 0.0f, v = -20.0f;
  for (int i = 0; i < 600; ++i) x = SmoothDamp(x, 1.0f, v, 0.3f, kInf, kDt);
  EXPECT_NEAR(x, 1.0f, 1e-3f);
}

TEST(SmoothDampTest, VelocityCarriesOverBetweenCalls) {
  float kept = 0.0f, keptV = 0.0f;
  float reset = 0.0f;
  for (int i = 0; i < 30; ++i) {
    kept = SmoothDamp(kept, 10.0f, keptV, 0.5f, kInf, kDt);
    // A new zero velocity for each call throws away what the last call wrote back, which makes
    // this the run that never gains speed.
    float fresh = 0.0f;
    reset = SmoothDamp(reset, 10.0f, fresh, 0.5f, kInf, kDt);
  }
  EXPECT_GT(keptV, 0.0f);
  // Starting from rest every frame, the spring never builds up speed.
  EXPECT_GT(kept, reset * 5.0f);
  // At the target and at rest it stays put.
  float v = 0.0f;
  EXPECT_EQ(SmoothDamp(4.0f, 4.0f, v, 0.3f, kInf, kDt), 4.0f);
  EXPECT_EQ(v, 0.0f);
}

TEST(SmoothDampTest, MaxSpeedLimitsTheSpeed) {
  for (float maxSpeed : {0.5f, 5.0f, 50.0f}) {
    SCOPED_TRACE(maxSpeed);
    float x = 0.0f, v = 0.0f, fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
      float before = x;
      // The target is so far off that even at 50 units a second the ten seconds cover at most
      // about 500 of the 10000 units. The motion never has to brake, so the limit is what holds
      // the speed down.
      x = SmoothDamp(x, 1e4f, v, 0.5f, maxSpeed, kDt);
      // Measured from the distance really moved, since the velocity written back could keep to the
      // limit while the position did not. Both are checked.
      float speed = (x - before) / kDt;
      ASSERT_LE(speed, maxSpeed * 1.001f) << "step " << i;
      ASSERT_LE(v, maxSpeed * 1.001f) << "step " << i;
      fastest = std::max(fastest, speed);
    }
    EXPECT_GT(fastest, maxSpeed * 0.95f);  // and it does get going
  }
}

TEST(SmoothDampTest, NoTimeMeansNoMove) {
  float v = 3.0f;
  EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.3f, kInf, 0.0f), 1.0f);
  // A negative step is treated like a zero one: the position comes back unchanged, and the
  // velocity must keep its 3 through both calls.
  EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.3f, kInf, -kDt), 1.0f);
  EXPECT_EQ(v, 3.0f);
  glm::vec3 vv(1.0f);
  EXPECT_EQ(SmoothDamp(glm::vec3(1.0f), glm::vec3(5.0f), vv, 0.3f, kInf, 0.0f), glm::vec3(1.0f));
  EXPECT_EQ(vv, glm::vec3(1.0f));
}

TEST(SmoothDampTest, VectorFormMatchesTheScalarAlongAnAxisAndNeverPassesTheTarget) {
  for (const DampCase& c : kDampCases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    float x = c.from, v = 0.0f;
    glm::vec3 p(0, c.from, 0), pv(0.0f);
    for (int i = 0; i < 300; ++i) {
      x = SmoothDamp(x, c.to, v, c.smoothTime, kInf, c.dt);
      p = SmoothDamp(p, glm::vec3(0, c.to, 0), pv, c.smoothTime, kInf, c.dt);
      // The allowed gap grows with the target: about 0.01 for a target of 100. The unused x axis
      // has to stay exactly zero.
      ASSERT_NEAR(p.y, x, 1e-4f * (1.0f + std::fabs(c.to))) << "step " << i;
      ASSERT_EQ(p.x, 0.0f);
    }
  }
  // Diagonally, with a speed limit: never past the target, never faster than allowed.
  const glm::vec3 start(0, 0, 0), target(30, -40, 0);  // 50 away
  glm::vec3 p = start, pv(0.0f);
  for (int i = 0; i < 1200; ++i) {
    glm::vec3 before = p;
    p = SmoothDamp(p, target, pv, 0.3f, 20.0f, kDt);
    // The product turns negative once p crosses the plane through the target at right angles to
    // the path, which tells overshoot in any direction. The small negative bound allows for
    // rounding.
    ASSERT_GE(glm::dot(target - p, target - start), -1e-4f) << "step " << i;
    ASSERT_LE(glm::length(p - before) / kDt, 20.0f * 1.001f) << "step " << i;
  }
  EXPECT_LT(glm::length(target - p), 1e-3f);
}

TEST(MathUtilTest, AnglesLerpsAndSteps) {
  struct Angle {
    float from, to, delta;
  };
  // Differences are brought into the range above -180 up to and including 180. From 10 to 350 is
  // 340, which becomes -20; a half turn comes out as +180 whichever way it was asked for, as with
  // 0 to -180.
  for (const Angle& a : std::vector<Angle>{{0, 90, 90},   {10, 350, -20}, {350, 10, 20},  {0, 180, 180},
                                           {0, -180, 180}, {0, 540, 180},  {0, -540, 180}, {720, 30, 30},
                                           {-90, 90, 180}, {45, 45, 0}}) {
    SCOPED_TRACE(testing::Message() << a.from << " -> " << a.to);
    float d = DeltaAngle(a.from, a.to);
    EXPECT_NEAR(d, a.delta, 1e-4f);
    EXPECT_GT(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
  EXPECT_FLOAT_EQ(Lerp(2, 4, 0.25f), 2.5f);
  // The fraction is held between 0 and 1, so -1 gives the start and 3 gives the end instead of
  // running past them.
  EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Lerp(2, 4, 3), 4);
  EXPECT_FLOAT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(Clamp01(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  // The step is given as a positive size; the direction comes from where the target lies.
  EXPECT_FLOAT_EQ(MoveTowards(10, 0, 3), 7);
  EXPECT_FLOAT_EQ(MoveTowards(0, 2, 3), 2);  // never past the target
  EXPECT_FLOAT_EQ(MoveTowards(5, 5, 1), 5);
}

}  // namespace
}  // namespace engine
