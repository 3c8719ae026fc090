#pragma once
// A half-line in world space: what a camera casts through a screen point and ray casts follow.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};                 ///< world units
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length

  /// The point `distance` units along the ray.
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
