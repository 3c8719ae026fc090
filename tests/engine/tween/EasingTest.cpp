// The easing curves: exact ends, known values inside, the in / out / in-out relations of each
// family, and the names scene data uses.

#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace tween_test {
namespace {

using engine::Ease;
using engine::Evaluate;

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (Ease e : engine::AllEases()) {
    SCOPED_TRACE(std::string(engine::EaseName(e)));
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    // Progress outside 0..1 (a late last step, a NaN from a zero-length tween) is clamped, not extrapolated.
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f);
    // Just inside the ends the curve is close to them: no curve jumps at the start or the end.
    EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 0.02f);
    EXPECT_NEAR(Evaluate(e, 1.0f - 1e-4f), 1.0f, 0.02f);
  }
}

struct Known {
  Ease ease;
  float t;
  double value;
};

// Values worked out by hand from each curve's definition.
const Known kKnown[] = {
    {Ease::Linear, 0.3f, 0.3},
    {Ease::InQuad, 0.5f, 0.25},
    {Ease::OutQuad, 0.5f, 0.75},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InCubic, 0.5f, 0.125},
    {Ease::OutCubic, 0.5f, 0.875},
    {Ease::InOutCubic, 0.25f, 0.0625},
    {Ease::InQuart, 0.5f, 0.0625},
    {Ease::OutQuart, 0.5f, 0.9375},
    {Ease::InQuint, 0.5f, 0.03125},
    {Ease::OutQuint, 0.5f, 0.96875},
    {Ease::InSine, 0.5f, 1.0 - std::sqrt(0.5)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5)},
    {Ease::InOutSine, 0.5f, 0.5},
    {Ease::InExpo, 0.5f, 0.03125},
    {Ease::OutExpo, 0.5f, 0.96875},
    {Ease::InOutExpo, 0.25f, 0.015625},
    {Ease::InCirc, 0.6f, 0.2},
    {Ease::OutCirc, 0.4f, 0.8},
    {Ease::InBack, 0.5f, 2.70158 * 0.125 - 1.70158 * 0.25},
    {Ease::OutBounce, 0.5f, 0.765625},
    {Ease::OutBounce, 0.2f, 0.3025},
    {Ease::OutElastic, 0.5f, 1.015625},
};

TEST(EasingTest, KnownValuesInside) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(std::string(engine::EaseName(k.ease)) + " at " + std::to_string(k.t));
    EXPECT_NEAR(Evaluate(k.ease, k.t), k.value, 1e-5);
  }
}

struct Family {
  Ease in, out, inOut;
};

const Family kFamilies[] = {
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},       {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}, {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
};

// "Out" is "in" played backwards, and "in-out" is "in" at double speed, then "out": a typo in any one
// formula breaks one of these.
TEST(EasingTest, OutMirrorsInAndInOutJoinsTheHalves) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(std::string(engine::EaseName(f.in)));
    for (int i = 1; i < 20; ++i) {
      float t = i / 20.0f;
      EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f) << "t " << t;
      float joined = t < 0.5f ? Evaluate(f.in, 2.0f * t) / 2.0f : (1.0f + Evaluate(f.out, 2.0f * t - 1.0f)) / 2.0f;
      EXPECT_NEAR(Evaluate(f.inOut, t), joined, 1e-5f) << "t " << t;
    }
  }
}

TEST(EasingTest, PlainCurvesNeverGoBackNorOvershoot) {
  const std::set<Ease> overshooting = {Ease::InBack,   Ease::OutBack,    Ease::InOutBack,    Ease::InBounce,
                                       Ease::OutBounce, Ease::InOutBounce, Ease::InElastic, Ease::OutElastic,
                                       Ease::InOutElastic, Ease::Spring};
  for (Ease e : engine::AllEases()) {
    if (overshooting.count(e)) continue;
    SCOPED_TRACE(std::string(engine::EaseName(e)));
    float last = 0.0f;
    for (int i = 1; i <= 200; ++i) {
      float v = Evaluate(e, i / 200.0f);
      EXPECT_GE(v, last - 1e-6f) << "at " << i / 200.0f;
      EXPECT_LE(v, 1.0f);
      last = v;
    }
  }
}

TEST(EasingTest, TheDefaultIsEaseOutExpo) { EXPECT_EQ(engine::kDefaultEase, Ease::OutExpo); }

TEST(EasingTest, NamesRoundTripAndAcceptTheShortForms) {
  std::set<std::string> seen;
  for (Ease e : engine::AllEases()) {
    std::string name(engine::EaseName(e));
    EXPECT_TRUE(seen.insert(name).second) << "two curves named " << name;
    ASSERT_TRUE(engine::EaseFromName(name).has_value()) << name;
    EXPECT_EQ(*engine::EaseFromName(name), e) << name;
  }
  EXPECT_EQ(seen.size(), engine::AllEases().size());
  EXPECT_EQ(engine::EaseFromName("easeOutExpo"), Ease::OutExpo);
  EXPECT_EQ(engine::EaseFromName("EASEINOUTSINE"), Ease::InOutSine);
  EXPECT_EQ(engine::EaseFromName("inQuad"), Ease::InQuad);
  EXPECT_EQ(engine::EaseFromName("Linear"), Ease::Linear);
  EXPECT_FALSE(engine::EaseFromName("easeSideways").has_value());
  EXPECT_FALSE(engine::EaseFromName("").has_value());
  EXPECT_FALSE(engine::EaseFromName("ease").has_value());
}

}  // namespace
}  // namespace tween_test
