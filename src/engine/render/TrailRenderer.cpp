#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Scene values that are not numbers, or negative, must not turn the ribbon into NaNs.
float NonNegative(float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Node {
  glm::vec3 position;
  float age;  // seconds
};

}  // namespace

BlendMode TrailRenderer::blend() const { return additive ? BlendMode::Additive : BlendMode::Alpha; }

void TrailRenderer::OnEnable() {
  Clear();
  headShown_ = false;
}

void TrailRenderer::LateUpdate() {
  now_ = engine().time().preciseTime();
  const double life = NonNegative(time, 0.5f);
  auto alive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now_ - p.time < life; });
  points_.erase(points_.begin(), alive);

  const glm::vec3 here = transform().position();
  headShown_ = emitting && Finite(here);
  if (!headShown_) return;
  head_ = here;
  const float step = NonNegative(minVertexDistance, 0.1f);
  if (points_.empty() || glm::distance(here, points_.back().position) >= step) points_.push_back({here, now_});
  if (points_.size() > static_cast<size_t>(kPointCap))
    points_.erase(points_.begin(), points_.end() - kPointCap);
}

void TrailRenderer::AppendRibbon(const glm::vec3& cameraPosition, std::vector<ColorVertex>& out) const {
  if (!isActiveAndEnabled() || points_.empty()) return;
  const float life = NonNegative(time, 0.5f);
  const float w0 = NonNegative(startWidth, 0.5f), w1 = NonNegative(endWidth, 0.0f);

  const glm::vec3 shift = Finite(offset) ? offset : glm::vec3(0.0f);
  std::vector<Node> nodes;  // newest first
  nodes.reserve(points_.size() + 1);
  if (headShown_) nodes.push_back({head_ + shift, 0.0f});
  for (auto it = points_.rbegin(); it != points_.rend(); ++it)
    nodes.push_back({it->position + shift, static_cast<float>(now_ - it->time)});

  out.reserve(out.size() + (nodes.size() - 1) * 6);
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    const Node& a = nodes[i];
    const Node& b = nodes[i + 1];
    glm::vec3 along = b.position - a.position;
    if (!(glm::dot(along, along) > 1e-12f)) continue;
    // Flat, the ribbon's width runs level, square to its length; turned, square to the line of sight.
    glm::vec3 side = faceCamera ? glm::cross(along, cameraPosition - 0.5f * (a.position + b.position))
                                : glm::cross(along, glm::vec3(0.0f, 1.0f, 0.0f));
    float sideLength = glm::length(side);
    if (!(sideLength > 1e-9f)) continue;  // seen end on, or (flat) a straight drop: no width to show
    side /= sideLength;
    float fa = life > 0.0f ? std::clamp(a.age / life, 0.0f, 1.0f) : 1.0f;
    float fb = life > 0.0f ? std::clamp(b.age / life, 0.0f, 1.0f) : 1.0f;
    glm::vec3 ha = side * (0.5f * glm::mix(w0, w1, fa)), hb = side * (0.5f * glm::mix(w0, w1, fb));
    glm::vec4 ca = glm::mix(startColor, endColor, fa), cb = glm::mix(startColor, endColor, fb);
    ColorVertex aLow{a.position - ha, {fa, 0.0f}, ca}, aHigh{a.position + ha, {fa, 1.0f}, ca};
    ColorVertex bLow{b.position - hb, {fb, 0.0f}, cb}, bHigh{b.position + hb, {fb, 1.0f}, cb};
    // The world normal of these points away from the camera, as a billboard's does: the view's
    // mirror (Camera.h) makes that counter-clockwise on screen.
    out.insert(out.end(), {aLow, bLow, bHigh, aLow, bHigh, aHigh});
  }
}

}  // namespace engine
