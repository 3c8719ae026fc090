#pragma once
// An axis-aligned box in world space: the extent of a collider as the simulation has it.

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
  glm::vec3 min{0.0f};  ///< world units
  glm::vec3 max{0.0f};
  bool valid = false;  ///< false: the collider is not in the simulation

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  /// The point of the box nearest to `p` (p itself when inside).
  glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min, max); }
};

}  // namespace engine
