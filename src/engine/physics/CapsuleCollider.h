#pragma once
// A cylinder with half-sphere ends along one of the object's axes.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  /// Units, before scale; > 0.
  void SetRadius(float radius);
  float height() const { return height_; }
  /// Full length from end to end, caps included, units, before scale (at least twice the radius).
  void SetHeight(float height);
  int direction() const { return direction_; }
  /// The axis it lies along: 0 x, 1 y, 2 z.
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
