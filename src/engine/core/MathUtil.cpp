/*
 * Stateless helpers for smoothing, clamping and angles; a spring's speed lives in the caller's
 * `velocity`, which SmoothDamp reads and rewrites. Both SmoothDamp forms limit the distance to the
 * target, step the spring, then snap to the real target if the step passed it.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  // The critically damped spring, integrated exactly and its exponential approximated by the usual
  // third-order rational form (Game Programming Gems 4, 1.10).
  smoothTime = std::max(0.0001f, smoothTime);
  // Leaves `velocity` untouched on a paused frame and keeps the divisions by dt below valid.
  if (dt <= 0.0f) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Stands in for exp(-x): smoothTime 0.5 and dt 0.02 give x = 0.08 and a decay of about 0.923.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Speed is capped by pulling the target closer: maxSpeed 10 and smoothTime 0.5 let the spring
  // see at most 5 units. maxSpeed must not be negative, as std::clamp needs ordered bounds.
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the real target. Sitting exactly on it with speed left (a step can land there),
  // any move at all would pass it.
  float toTarget = originalTarget - current;
  bool passed = toTarget > 0.0f   ? result > originalTarget
                : toTarget < 0.0f ? result < originalTarget
                                  : result != originalTarget;
  if (passed) {
    result = originalTarget;
    velocity = (result - originalTarget) / dt;
  }
  return result;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0.0f) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - target;
  glm::vec3 originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  float len = glm::length(change);
  // Scales the whole vector, so the direction holds; clamping each axis would bend the path.
  if (len > maxChange && len > 0.0f) change *= maxChange / len;
  glm::vec3 clampedTarget = current - change;
  glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 result = clampedTarget + (change + temp) * decay;
  bool onTarget = current == originalTarget;  // as above: from the target itself any move passes it
  // A positive dot product means the result lies beyond the target as seen from the start.
  // Starting on the target makes that product 0, hence the second test.
  if (glm::dot(originalTarget - current, result - originalTarget) > 0.0f || (onTarget && result != originalTarget)) {
    result = originalTarget;
    velocity = (result - originalTarget) / dt;
  }
  return result;
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself stops a large step from passing it: 9.5 towards 10 by 1 gives 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float from, float to) {
  // fmod keeps the sign, so d is within (-360, 360) and one turn is enough to correct it: 350 to
  // 10 gives -340, then 20. Exactly -180 becomes 180.
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace engine
