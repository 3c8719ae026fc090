/*
 * Turns a tween's progress into the share of the way covered, and translates curves to and from
 * their scene names. Evaluate settles the ends and NaN itself and hands Curve only progress
 * strictly between 0 and 1. One name table feeds the listing, naming and lookup functions. No
 * state changes between calls, so their order is free.
 */
#include "engine/tween/Easing.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;  // the classic overshoot of about 10 percent

constexpr double Sq(double x) { return x * x; }
constexpr double Cube(double x) { return x * x * x; }

// The "in" half of a family; "out" mirrors it and "in-out" joins the two halves. The direct curves
// below are written out in full, the compound ones (Back, Bounce, Elastic) are built from one half
// so their three forms cannot drift apart.
double OutBounce(double t) {
  // n is d squared, so the parabolas join at height 1: the first gives 7.5625 / 7.5625 at t = 1/d,
  // the second 0.25 + 0.75 at 2/d, the third 0.0625 + 0.9375 at 2.5/d. Changing one shift or
  // offset alone makes the curve jump.
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// At t = 0 the sine is -1 and cancels the added 1. At t = 1 a ripple of about 0.0005 is left, so
// the exact landing comes from Evaluate.
double OutElastic(double t) { return std::exp2(-10.0 * t) * std::sin((t * 10.0 - 0.75) * (2.0 * kPi / 3.0)) + 1.0; }

// The two weights differ by 1, so the curve ends at 1. Early on the square term wins and the value
// is negative: about -0.088 at t = 0.5.
double InBack(double t) { return (kBack + 1.0) * t * t * t - kBack * t * t; }

// Turns a curve half a turn about (0.5, 0.5). Doing so twice gives the curve back, so the same
// helper also makes OutBack from InBack.
template <class Out>
double InFromOut(Out out, double t) {
  return 1.0 - out(1.0 - t);
}
// Each half runs at double speed and half height. They meet at 0.5 only if in(1) is 1 and out(0)
// is 0; t = 0.75 gives (1 + out(0.5)) / 2.
template <class In, class Out>
double InOutFrom(In in, Out out, double t) {
  return t < 0.5 ? in(2.0 * t) / 2.0 : (1.0 + out(2.0 * t - 1.0)) / 2.0;
}

// Needs t within 0..1: beyond 1 the circle and spring formulas take a root or fractional power of
// a negative number and give NaN.
double Curve(Ease e, double t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
    // The upper half mirrors the lower: at t = 0.75 the squared term is 0.25, half of it 0.125,
    // the result 0.875.
    case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - Sq(-2.0 * t + 2.0) / 2.0;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0 - Cube(1.0 - t);
    case Ease::InOutCubic: return t < 0.5 ? 4.0 * t * t * t : 1.0 - Cube(-2.0 * t + 2.0) / 2.0;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0 - Sq(Sq(1.0 - t));
    case Ease::InOutQuart: return t < 0.5 ? 8.0 * t * t * t * t : 1.0 - Sq(Sq(-2.0 * t + 2.0)) / 2.0;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.0 - Sq(Sq(1.0 - t)) * (1.0 - t);
    case Ease::InOutQuint: return t < 0.5 ? 16.0 * t * t * t * t * t : 1.0 - Sq(Sq(-2.0 * t + 2.0)) * (-2.0 * t + 2.0) / 2.0;
    case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine: return std::sin(t * kPi / 2.0);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InExpo: return std::exp2(10.0 * t - 10.0);
    case Ease::OutExpo: return 1.0 - std::exp2(-10.0 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::exp2(20.0 * t - 10.0) / 2.0 : (2.0 - std::exp2(-20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                     : (std::sqrt(1.0 - Sq(-2.0 * t + 2.0)) + 1.0) / 2.0;
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return InFromOut(InBack, t);
    case Ease::InOutBack: return InOutFrom(InBack, [](double x) { return InFromOut(InBack, x); }, t);
    case Ease::InBounce: return InFromOut(OutBounce, t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutFrom([](double x) { return InFromOut(OutBounce, x); }, OutBounce, t);
    case Ease::InElastic: return InFromOut(OutElastic, t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutFrom([](double x) { return InFromOut(OutElastic, x); }, OutElastic, t);
    case Ease::Spring:
      return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1.0 - t, 2.2) + t) * (1.0 + 1.2 * (1.0 - t));
  }
  return t;  // a value outside the enum (cast from bad data) moves linearly rather than not at all
}

struct Named {
  Ease ease;
  std::string_view name;
};

// Rows follow the enum's order, which AllEases passes on. A new curve needs a row, a case in Curve
// and a larger size in both array types; a missing row would leave a Linear entry with an empty
// name.
constexpr std::array<Named, 32> kNames = {{
    {Ease::Linear, "linear"},
    {Ease::InQuad, "easeInQuad"},       {Ease::OutQuad, "easeOutQuad"},       {Ease::InOutQuad, "easeInOutQuad"},
    {Ease::InCubic, "easeInCubic"},     {Ease::OutCubic, "easeOutCubic"},     {Ease::InOutCubic, "easeInOutCubic"},
    {Ease::InQuart, "easeInQuart"},     {Ease::OutQuart, "easeOutQuart"},     {Ease::InOutQuart, "easeInOutQuart"},
    {Ease::InQuint, "easeInQuint"},     {Ease::OutQuint, "easeOutQuint"},     {Ease::InOutQuint, "easeInOutQuint"},
    {Ease::InSine, "easeInSine"},       {Ease::OutSine, "easeOutSine"},       {Ease::InOutSine, "easeInOutSine"},
    {Ease::InExpo, "easeInExpo"},       {Ease::OutExpo, "easeOutExpo"},       {Ease::InOutExpo, "easeInOutExpo"},
    {Ease::InCirc, "easeInCirc"},       {Ease::OutCirc, "easeOutCirc"},       {Ease::InOutCirc, "easeInOutCirc"},
    {Ease::InBack, "easeInBack"},       {Ease::OutBack, "easeOutBack"},       {Ease::InOutBack, "easeInOutBack"},
    {Ease::InBounce, "easeInBounce"},   {Ease::OutBounce, "easeOutBounce"},   {Ease::InOutBounce, "easeInOutBounce"},
    {Ease::InElastic, "easeInElastic"}, {Ease::OutElastic, "easeOutElastic"}, {Ease::InOutElastic, "easeInOutElastic"},
    {Ease::Spring, "spring"},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const std::array<Ease, 32>& AllEases() {
  static constexpr std::array<Ease, 32> kAll = [] {
    std::array<Ease, 32> all{};
    for (size_t i = 0; i < kNames.size(); ++i) all[i] = kNames[i].ease;
    return all;
  }();
  return kAll;
}

float Evaluate(Ease ease, float t) {
  // The ends are pinned: several curves (the expo family, bounce) only come within a rounding error
  // of 0 or 1 by their formula, and a tween must land exactly.
  if (!(t > 0.0f)) return 0.0f;  // NaN counts as the start
  if (t >= 1.0f) return 1.0f;
  return static_cast<float>(Curve(ease, t));
}

std::string_view EaseName(Ease ease) {
  for (const Named& n : kNames)
    if (n.ease == ease) return n.name;
  return "linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
  std::string want = Lower(name);
  for (const Named& n : kNames) {
    std::string full = Lower(n.name);
    if (want == full) return n.ease;
    // Without its prefix easeInQuad also answers to "inquad". "linear" and "spring" have no
    // prefix, so "easeSpring" finds nothing.
    if (full.rfind("ease", 0) == 0 && want == full.substr(4)) return n.ease;
  }
  return std::nullopt;
}

}  // namespace engine
