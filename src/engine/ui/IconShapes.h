#pragma once
// The pieces code-drawn icons are made of: signed distances (negative inside) over the icon's
// square -1..1 with y up, and ways to join them. An icon's distance function is built from these;
// the icon library reads each pixel's coverage off the distance, which gives one-pixel
// anti-aliasing at any size.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/MathUtil.h"

namespace engine::icon_shapes {

using glm::vec2;

inline float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

/// A box centred on `c` with half extents `half`, its corners rounded by `round`.
inline float Box(vec2 p, vec2 c, vec2 half, float round) {
  vec2 q = glm::abs(p - c) - half + round;
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

/// A stroke from a to b, `r` either side.
inline float Segment(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

/// Any simple polygon given by its corners in order (an array or a vector of vec2).
template <class Points>
float Polygon(vec2 p, const Points& v) {
  const size_t n = v.size();
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    vec2 e = v[j] - v[i], w = p - v[i];
    vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

/// A circle's outline of radius `r`, `half` either side.
inline float Ring(vec2 p, vec2 c, float r, float half) { return std::fabs(glm::length(p - c) - r) - half; }

inline float Union(float a, float b) { return std::min(a, b); }
inline float Cut(float a, float b) { return std::max(a, -b); }
inline float SmoothUnion(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

/// p folded into one of `count` equal sectors around the centre, the sector's middle along +x.
inline vec2 Fold(vec2 p, int count) {
  const float sector = engine::kTwoPi / static_cast<float>(count);
  float a = std::atan2(p.y, p.x);
  a = a - sector * std::floor(a / sector + 0.5f);
  float r = glm::length(p);
  return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace engine::icon_shapes
