#pragma once
// A round cylinder with flat ends along one of the object's axes.

#include "engine/physics/Collider.h"

namespace engine {

class CylinderCollider : public Collider {
 public:
  float radius() const { return radius_; }
  /// Units, before scale; > 0.
  void SetRadius(float radius);
  float height() const { return height_; }
  /// Full length, units, before scale; > 0.
  void SetHeight(float height);
  int direction() const { return direction_; }
  /// The axis it stands along: 0 x, 1 y, 2 z.
  void SetDirection(int axis);

 protected:
  BuiltShape BuildShape(const ShapeRequest& request) const override;

 private:
  friend class PhysicsComponentFields;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
