#pragma once
// A sphere around the collider's centre.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  /// Units, before the object's scale (its largest part); > 0.
  void SetRadius(float radius);

 protected:
  BuiltShape BuildShape(const ShapeRequest& request) const override;

 private:
  friend class PhysicsComponentFields;
  float radius_ = 0.5f;
};

}  // namespace engine
