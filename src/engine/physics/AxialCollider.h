#pragma once
// A round collider laid along one of the object's axes, with a radius and a length: what the capsule
// and the cylinder share. Each builds its own shape from the scaled radius and length.

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class AxialCollider : public Collider {
 public:
  float radius() const { return radius_; }
  /// Units, before scale; > 0.
  void SetRadius(float radius);
  float height() const { return height_; }
  /// Full length from end to end, units, before scale; > 0.
  void SetHeight(float height);
  int direction() const { return direction_; }
  /// The axis it lies along: 0 x, 1 y, 2 z.
  void SetDirection(int axis);

 protected:
  /// The axis to build along: `direction`, or y (logged) when it is not 0, 1 or 2.
  int Axis() const;
  /// The radius under `scale`: the larger of the two scales across `axis`.
  float ScaledRadius(const glm::vec3& scale, int axis) const;

 private:
  friend class PhysicsComponentFields;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
