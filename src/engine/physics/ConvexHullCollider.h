#pragma once
// The smallest convex shape around a set of points (collider frame, before scale).

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class ConvexHullCollider : public Collider {
 public:
  const std::vector<glm::vec3>& points() const { return points_; }
  /// Points in the object's own axes around the centre, units, before scale; at least one.
  void SetPoints(std::vector<glm::vec3> points);

 protected:
  BuiltShape BuildShape(const ShapeRequest& request) const override;
  bool CanBake() const override { return true; }

 private:
  friend class PhysicsComponentFields;
  std::vector<glm::vec3> points_;
};

}  // namespace engine
