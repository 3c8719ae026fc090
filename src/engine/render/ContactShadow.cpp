#include "engine/render/ContactShadow.h"

#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether `o` is `self` or one of its children: the body's own colliders are not its ground.
bool PartOf(const GameObject* o, const GameObject& self) {
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &self) return true;
  return false;
}

}  // namespace

void ContactShadow::OnEnable() { grounded_ = false; }

void ContactShadow::LateUpdate() {
  grounded_ = false;
  const glm::vec3 centre = transform().position();
  const float far = std::isfinite(reach) && reach > 0.0f ? reach : 0.0f;
  if (!Finite(centre) || far <= 0.0f) return;
  if (levelFloor) {
    if (!std::isfinite(floorHeight) || centre.y < floorHeight || centre.y - floorHeight > far) return;
    grounded_ = true;
    groundPoint_ = glm::vec3(centre.x, floorHeight, centre.z);
    groundNormal_ = glm::vec3(0.0f, 1.0f, 0.0f);
    return;
  }
  const glm::vec3 down(0.0f, -1.0f, 0.0f);
  glm::vec3 from = centre;
  float left = far;
  // A few casts at most: each one past a collider of the body itself.
  for (int i = 0; i < 4 && left > 0.0f; ++i) {
    std::optional<RaycastHit> hit = engine().physics().Raycast(from, down, left);
    if (!hit) return;
    if (!PartOf(hit->object.get(), gameObject())) {
      grounded_ = true;
      groundPoint_ = hit->point;
      groundNormal_ = glm::dot(hit->normal, -down) >= 0.0f ? hit->normal : -hit->normal;
      return;
    }
    const float step = hit->distance + 1e-3f;
    from += down * step;
    left -= step;
  }
}

void ContactShadow::AppendShadow(const glm::vec3& lightDir, float alpha, std::vector<ColorVertex>& out) const {
  if (!isActiveAndEnabled() || !grounded_ || !(alpha > 0.0f) || !(radius > 0.0f) || !std::isfinite(radius)) return;
  const glm::vec3 n = glm::normalize(groundNormal_);
  if (!Finite(lightDir) || !Finite(n)) return;
  const glm::vec3 d = glm::normalize(lightDir);
  const float across = -glm::dot(d, n);  // the cosine of the light's angle from the ground's normal
  if (!(across > 0.1f)) return;           // light from below or along the ground: no shadow under the body
  // The sphere's shadow on the ground's plane: an ellipse round the centre's shadow, its half
  // sizes the radius square to the light and radius / cosine along it.
  const glm::vec3 centre = transform().position();
  const float t = glm::dot(groundPoint_ - centre, n) / glm::dot(d, n);
  const glm::vec3 middle = centre + d * t + n * 0.004f;  // just over the ground, clear of its depth
  glm::vec3 u = glm::cross(d, n);
  if (glm::dot(u, u) < 1e-8f) u = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), n);  // light straight down
  if (glm::dot(u, u) < 1e-8f) u = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), n);
  u = glm::normalize(u);
  const glm::vec3 w = glm::normalize(glm::cross(n, u));
  const float quad = 1.0f / 0.8f;  // the edge sits at 0.8 of the quad's half size
  const glm::vec3 hu = u * (radius * quad), hw = w * (radius / across * quad);
  const glm::vec4 colour(0.0f, 0.0f, 0.0f, std::fmin(alpha, 1.0f));
  const ColorVertex a{middle - hu - hw, {0.0f, 0.0f}, colour}, b{middle + hu - hw, {1.0f, 0.0f}, colour};
  const ColorVertex c{middle + hu + hw, {1.0f, 1.0f}, colour}, e{middle - hu + hw, {0.0f, 1.0f}, colour};
  out.insert(out.end(), {a, b, c, a, c, e});
}

}  // namespace engine
