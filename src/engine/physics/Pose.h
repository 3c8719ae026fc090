#pragma once
// A position and a rotation without scale: where a body, a collider or a camera is in the world.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Pose {
  glm::vec3 position{0.0f};                    ///< units
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< unit quaternion

  /// A point given in this pose's own axes, in the outer frame.
  glm::vec3 TransformPoint(const glm::vec3& local) const { return position + rotation * local; }
  /// This pose followed by `local` (a pose given in this pose's axes).
  Pose operator*(const Pose& local) const { return {TransformPoint(local.position), rotation * local.rotation}; }
  Pose Inverse() const {
    glm::quat inv = glm::inverse(rotation);
    return {inv * -position, inv};
  }
};

}  // namespace engine
