#include "engine/tween/MotionPath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr int kSamples = 16;            // arc length samples per curved segment (PointAt refines within one)
constexpr float kMergeDistance = 1e-5f;  // neighbours closer than this are one point

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

MotionPath::MotionPath(std::vector<glm::vec3> points, Shape shape) : shape_(shape) {
  for (const glm::vec3& p : points) {
    if (!Finite(p)) continue;
    if (!points_.empty() && glm::distance(points_.back(), p) < kMergeDistance) continue;
    points_.push_back(p);
  }
  if (points_.size() < 2) {
    lengths_.assign(points_.size(), 0.0f);
    return;
  }
  const size_t segments = points_.size() - 1;
  if (shape_ == Shape::Smooth) BuildCubics();
  lengths_.push_back(0.0f);
  double sum = 0.0;
  for (size_t s = 0; s < segments; ++s) {
    if (shape_ == Shape::Polyline) {
      sum += glm::distance(points_[s], points_[s + 1]);
      lengths_.push_back(static_cast<float>(sum));
      continue;
    }
    glm::vec3 prev = points_[s];
    for (int j = 1; j <= kSamples; ++j) {
      glm::vec3 p = PointOnSegment(s, static_cast<float>(j) / kSamples);
      sum += glm::distance(prev, p);
      lengths_.push_back(static_cast<float>(sum));
      prev = p;
    }
  }
  total_ = lengths_.back();
}

glm::vec3 MotionPath::CurvePoint(size_t seg, float u) const {
  const Cubic& c = cubics_[seg];
  return ((c.a * u + c.b) * u + c.c) * u + c.d;
}

glm::vec3 MotionPath::CurveTangent(size_t seg, float u) const {
  const Cubic& c = cubics_[seg];
  return (3.0f * c.a * u + 2.0f * c.b) * u + c.c;
}

void MotionPath::BuildCubics() {
  // Centripetal Catmull-Rom written as one cubic (Hermite form) per segment: the knot spacing is the
  // square root of each chord, and the tangents follow from it. The missing neighbour at either end
  // is the mirror image of the next point, so the curve leaves and arrives along the end segments.
  const size_t n = points_.size();
  for (size_t seg = 0; seg + 1 < n; ++seg) {
    const glm::vec3& p1 = points_[seg];
    const glm::vec3& p2 = points_[seg + 1];
    glm::vec3 p0 = seg > 0 ? points_[seg - 1] : 2.0f * p1 - p2;
    glm::vec3 p3 = seg + 2 < n ? points_[seg + 2] : 2.0f * p2 - p1;
    // Merged neighbours keep every knot interval positive; the floor only keeps rounding from dividing by 0.
    float d01 = std::max(std::sqrt(glm::distance(p0, p1)), kMergeDistance);
    float d12 = std::max(std::sqrt(glm::distance(p1, p2)), kMergeDistance);
    float d23 = std::max(std::sqrt(glm::distance(p2, p3)), kMergeDistance);
    glm::vec3 m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
    glm::vec3 m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
    cubics_.push_back({2.0f * p1 - 2.0f * p2 + m1 + m2, -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2, m1, p1});
  }
}

glm::vec3 MotionPath::PointOnSegment(size_t seg, float u) const {
  if (u <= 0.0f) return points_[seg];
  if (u >= 1.0f) return points_[seg + 1];
  if (shape_ == Shape::Polyline) return points_[seg] + (points_[seg + 1] - points_[seg]) * u;
  return CurvePoint(seg, u);
}

glm::vec3 MotionPath::PointAt(float distance) const {
  if (points_.empty()) return glm::vec3(0.0f);
  if (points_.size() == 1 || !(distance > 0.0f)) return points_.front();
  if (distance >= total_) return points_.back();
  // lengths_[k - 1] <= distance < lengths_[k]
  size_t k = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), distance) - lengths_.begin());
  k = std::clamp<size_t>(k, 1, lengths_.size() - 1);
  float span = lengths_[k] - lengths_[k - 1];
  float f = span > 0.0f ? (distance - lengths_[k - 1]) / span : 0.0f;
  size_t sample = k - 1;
  if (shape_ == Shape::Polyline) return PointOnSegment(sample, f);
  // Along a curve the pace within one sample is uneven (next to a short segment, very), so the share
  // of the sample's parameter range is refined until the chord from the sample's start has the
  // wanted length (regula falsi, Illinois variant; a sample is short enough to be almost straight).
  size_t seg = sample / kSamples;
  float u0 = static_cast<float>(sample % kSamples) / kSamples;
  float u1 = u0 + 1.0f / kSamples;
  glm::vec3 start = PointOnSegment(seg, u0);
  float want = distance - lengths_[k - 1];
  float lo = 0.0f, hi = 1.0f, gLo = -want, gHi = span - want;
  int side = 0;
  for (int i = 0; i < 6 && gHi - gLo > 0.0f; ++i) {
    f = std::clamp(lo - gLo * (hi - lo) / (gHi - gLo), lo, hi);
    float g = glm::distance(PointOnSegment(seg, u0 + f * (u1 - u0)), start) - want;
    if (std::fabs(g) < 1e-6f * std::max(1.0f, total_)) break;
    if (g < 0.0f) {
      lo = f;
      gLo = g;
      if (side == -1) gHi *= 0.5f;
      side = -1;
    } else {
      hi = f;
      gHi = g;
      if (side == 1) gLo *= 0.5f;
      side = 1;
    }
  }
  return PointOnSegment(seg, u0 + f * (u1 - u0));
}

glm::vec3 MotionPath::DirectionAt(float distance) const {
  if (points_.size() < 2) return glm::vec3(0.0f);
  float d = std::clamp(std::isfinite(distance) ? distance : 0.0f, 0.0f, total_);
  size_t k = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin());
  size_t sample = std::clamp<size_t>(k, 1, lengths_.size() - 1) - 1;
  if (shape_ == Shape::Polyline) return glm::normalize(points_[sample + 1] - points_[sample]);
  size_t seg = sample / kSamples;
  float span = lengths_[sample + 1] - lengths_[sample];
  float f = span > 0.0f ? std::clamp((d - lengths_[sample]) / span, 0.0f, 1.0f) : 0.0f;
  float u = (static_cast<float>(sample % kSamples) + f) / kSamples;
  glm::vec3 delta = CurveTangent(seg, u);
  float len = glm::length(delta);
  if (len > 0.0f) return delta / len;
  return glm::normalize(points_[seg + 1] - points_[seg]);
}

glm::quat HeadingRotation(const glm::vec3& direction) {
  float len = glm::length(direction);
  if (!(len > 0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec3 dir = direction / len;
  // Straight up or down: the same choice of up as Transform::LookAt, so the two agree on a heading.
  if (std::fabs(dir.y) > 0.9999f) return glm::quatLookAtLH(dir, glm::vec3(0.0f, 0.0f, 1.0f));
  // Otherwise a turn about world y to the direction's bearing, then a tilt about the local x axis to
  // its slope: the same rotation as LookAt with world up, built from half-angle formulas without
  // trigonometry (this runs for every tween and follower that faces its path, every frame).
  float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  float hx = dir.x / flat, hz = dir.z / flat;
  glm::quat yaw = hz > -0.9999999f ? glm::normalize(glm::quat(1.0f + hz, 0.0f, hx, 0.0f))
                                   : glm::quat(0.0f, 0.0f, 1.0f, 0.0f);  // half a turn
  glm::quat pitch = glm::normalize(glm::quat(1.0f + flat, -dir.y, 0.0f, 0.0f));
  return yaw * pitch;
}

glm::quat TurnToward(const glm::quat& current, const glm::quat& desired, float dt, float lookTime) {
  if (!(lookTime > 0.0f) || !std::isfinite(lookTime)) return desired;
  if (std::fabs(glm::dot(current, desired)) > 0.9999999f) return desired;  // facing it already (within 0.05 degrees)
  // An exponential approach: the same turn whatever the frame rate, 95 % done after lookTime.
  float share = 1.0f - std::exp(-3.0f * std::max(dt, 0.0f) / lookTime);
  return glm::normalize(glm::slerp(current, desired, share));
}

}  // namespace engine
