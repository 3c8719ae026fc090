#include "engine/render/Lines.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

bool Finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

std::string Number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

/// Keeps a set within the point cap, saying so: a bigger set would stall every frame it is drawn.
void Cap(LineSet& set) {
  auto check = [&](auto& list, const char* what) {
    if (list.size() <= Lines::kPointCap) return;
    Log::Warning("Lines: set '" + set.name + "' has " + std::to_string(list.size()) + " " + what + "; drawing the first " +
                 std::to_string(Lines::kPointCap));
    list.resize(Lines::kPointCap);
  };
  check(set.screenPoints, "points");
  check(set.points, "points");
  check(set.colors, "colours");
  check(set.widths, "widths");
}

/// Two triangles, counter-clockwise on screen when `right` and `up` are the screen's axes.
void Quad(const glm::vec3& c, const glm::vec3& right, const glm::vec3& up, const glm::vec4& color,
          std::vector<ColorVertex>& out) {
  ColorVertex bl{c - right - up, {0.0f, 0.0f}, color}, br{c + right - up, {1.0f, 0.0f}, color};
  ColorVertex tr{c + right + up, {1.0f, 1.0f}, color}, tl{c - right + up, {0.0f, 1.0f}, color};
  out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

}  // namespace

LineSet* Lines::Place(const std::string& name) {
  for (auto& s : sets_)
    if (s->name == name) {
      *s = LineSet();
      s->name = name;
      return s.get();
    }
  sets_.push_back(std::make_unique<LineSet>());
  sets_.back()->name = name;
  return sets_.back().get();
}

LineSet* Lines::Make2D(const std::string& name, std::vector<glm::vec2> points, float width, const glm::vec4& color) {
  LineSet* s = Place(name);
  s->kind = LineSet::Kind::Screen;
  s->screenPoints = std::move(points);
  s->width = width;
  s->color = color;
  if (!Positive(width)) Log::Warning("Lines: line '" + name + "' has width " + Number(width) + "; it draws nothing");
  Cap(*s);
  return s;
}

LineSet* Lines::MakePoints(const std::string& name, std::vector<glm::vec3> points, std::vector<glm::vec4> colors,
                           std::vector<float> widths, float width) {
  LineSet* s = Place(name);
  s->kind = LineSet::Kind::Points;
  s->points = std::move(points);
  s->colors = std::move(colors);
  s->widths = std::move(widths);
  s->width = width;
  const std::string count = std::to_string(s->points.size());
  if (!s->colors.empty() && s->colors.size() != s->points.size())
    Log::Warning("Lines: point set '" + name + "' has " + std::to_string(s->colors.size()) + " colours for " + count +
                 " points; points without one are white");
  if (!s->widths.empty() && s->widths.size() != s->points.size())
    Log::Warning("Lines: point set '" + name + "' has " + std::to_string(s->widths.size()) + " widths for " + count +
                 " points; points without one take the set's width");
  if (!Positive(width)) Log::Warning("Lines: point set '" + name + "' has width " + Number(width) + "; it draws nothing");
  Cap(*s);
  return s;
}

LineSet* Lines::Find(const std::string& name) {
  for (auto& s : sets_)
    if (s->name == name) return s.get();
  return nullptr;
}

const LineSet* Lines::Find(const std::string& name) const {
  for (const auto& s : sets_)
    if (s->name == name) return s.get();
  return nullptr;
}

bool Lines::Remove(const std::string& name) {
  return std::erase_if(sets_, [&](const std::unique_ptr<LineSet>& s) { return s->name == name; }) > 0;
}

void Lines::Clear() { sets_.clear(); }

bool Lines::SetActive(const std::string& name, bool active) {
  LineSet* s = Find(name);
  if (s) s->active = active;
  return s != nullptr;
}

bool Lines::Redraw(const std::string& name) {
  LineSet* s = Find(name);
  if (s) Cap(*s);
  return s != nullptr;
}

void Lines::SetCamera(Camera* camera) { camera_ = camera; }

Camera* Lines::camera() const { return camera_.get(); }

void Lines::AppendScreenLines(const Screen& screen, std::vector<ColorVertex>& out) const {
  if (screen.width <= 0 || screen.height <= 0) return;
  for (const auto& set : sets_) {
    if (!set->active || set->kind != LineSet::Kind::Screen || !Positive(set->width)) continue;
    const std::vector<glm::vec2>& p = set->screenPoints;
    const size_t n = std::min(p.size(), kPointCap);
    float total = 0.0f;
    for (size_t i = 0; i + 1 < n; ++i)
      if (Finite(p[i]) && Finite(p[i + 1])) total += glm::distance(p[i], p[i + 1]);
    if (!(total > 0.0f) || !std::isfinite(total)) continue;
    const float half = 0.5f * set->width;
    float along = 0.0f;
    for (size_t i = 0; i + 1 < n; ++i) {
      if (!Finite(p[i]) || !Finite(p[i + 1])) continue;
      glm::vec2 d = p[i + 1] - p[i];
      float len = glm::length(d);
      if (!(len > 1e-6f)) continue;
      glm::vec2 across = glm::vec2(-d.y, d.x) * (half / len);  // to the left of the direction of travel
      float u0 = along / total, u1 = (along + len) / total;
      along += len;
      ColorVertex a0{{p[i] - across, 0.0f}, {u0, 0.0f}, set->color}, a1{{p[i] + across, 0.0f}, {u0, 1.0f}, set->color};
      ColorVertex b0{{p[i + 1] - across, 0.0f}, {u1, 0.0f}, set->color};
      ColorVertex b1{{p[i + 1] + across, 0.0f}, {u1, 1.0f}, set->color};
      out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
    }
  }
}

void Lines::AppendPlanePoints(const Camera& camera, std::vector<ColorVertex>& out) const {
  const Camera* drawing = camera_.get();
  if (drawing != &camera || !Positive(planeDistance)) return;
  const Screen& screen = camera.engine().screen();
  if (screen.height <= 0) return;
  const float d = planeDistance;
  // Half the view's height at the plane; a pixel is that over half the screen's height.
  float halfHeight;
  if (camera.orthographic) {
    halfHeight = camera.orthographicSize;
  } else {
    halfHeight = d * std::tan(0.5f * glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)));
  }
  if (!Positive(halfHeight)) return;
  const float halfWidth = halfHeight * camera.aspect();
  const float worldPerPixel = 2.0f * halfHeight / static_cast<float>(screen.height);

  const Transform& t = camera.transform();
  const glm::vec3 eye = t.position();
  const glm::quat rot = t.rotation();
  const glm::vec3 forward = rot * glm::vec3(0, 0, 1), right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0);

  for (const auto& set : sets_) {
    if (!set->active || set->kind != LineSet::Kind::Points || !Positive(set->width)) continue;
    const size_t n = std::min(set->points.size(), kPointCap);
    out.reserve(out.size() + n * 6);
    for (size_t i = 0; i < n; ++i) {
      const glm::vec3& p = set->points[i];
      if (!Finite(p)) continue;
      glm::vec3 v = p - eye;
      float depth = glm::dot(v, forward);
      if (!(depth > 1e-6f)) continue;  // on or behind the camera
      glm::vec3 onPlane = camera.orthographic ? p + forward * (d - depth) : eye + v * (d / depth);
      float pixels = set->width * (i < set->widths.size() ? set->widths[i] : 1.0f);
      if (!Positive(pixels)) continue;
      float half = 0.5f * pixels * worldPerPixel;
      glm::vec3 off = onPlane - eye;
      if (std::fabs(glm::dot(off, right)) - half > halfWidth || std::fabs(glm::dot(off, up)) - half > halfHeight)
        continue;  // wholly outside the view
      glm::vec4 color = i < set->colors.size() ? set->colors[i] : glm::vec4(1.0f);
      Quad(onPlane, right * half, up * half, color, out);
    }
  }
}

}  // namespace engine
