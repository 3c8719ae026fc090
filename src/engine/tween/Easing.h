#pragma once
// Easing curves: how a tween's progress (0 at the start, 1 at the end) turns into the share of the
// way covered. Every curve gives exactly 0 at 0 and exactly 1 at 1, so a tween always leaves from its
// start value and lands on its end value; Back, Elastic and Spring overshoot in between.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
  Spring,  ///< overshoots and settles, like a weight on a spring
};

/// What a tween uses when it names no easing: fast at first, gently into place.
inline constexpr Ease kDefaultEase = Ease::OutExpo;

/// Every curve, in declaration order (tables and tools walk them).
const std::array<Ease, 32>& AllEases();

/// The share of the way covered at progress `t` (0..1; values outside are clamped), usually 0..1.
float Evaluate(Ease ease, float t);

/// The curve's name as scene data writes it: "linear", "easeOutExpo", "spring".
std::string_view EaseName(Ease ease);
/// The curve of a name, case-insensitive, with or without the "ease" prefix ("easeInQuad",
/// "inquad"); nothing when no curve has that name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
