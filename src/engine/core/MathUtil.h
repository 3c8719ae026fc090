#pragma once
// Small numeric helpers the game's motion code leans on.

#include <numbers>

#include <glm/vec3.hpp>

namespace engine {

/// Half a turn and a whole turn, radians: the pi of the engine and the game (code in double uses std::numbers::pi).
inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;

/// Moves `current` towards `target` like a critically damped spring. `velocity` is the spring's state
/// (keep it between calls, start at 0); smoothTime: seconds to roughly reach the target, usually 0.1..1;
/// maxSpeed limits the speed (units per second); dt: the frame's duration, seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float dt);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  ///< t clamped to [0, 1]
float MoveTowards(float current, float target, float maxDelta);
/// Shortest signed difference between two angles, degrees, in (-180, 180].
float DeltaAngle(float from, float to);

}  // namespace engine
