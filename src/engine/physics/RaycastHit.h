#pragma once
// What a ray cast found: the collider it met first, the body that collider belongs to, and where.

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Ref<GameObject> object;    ///< the object of the collider hit
  Ref<Collider> collider;    ///< the collider hit
  Ref<Rigidbody> rigidbody;  ///< the body that collider is part of; none for a static collider
  glm::vec3 point{0.0f};     ///< world units
  glm::vec3 normal{0.0f};    ///< unit surface normal at the point, facing the ray's origin
  float distance = 0.0f;     ///< units from the ray's origin to the point
};

}  // namespace engine
