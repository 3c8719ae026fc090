#pragma once
// The convex hull of a few spheres: a smooth round shape that a faceted hull cannot give. A tall turned
// body, say, is five spheres along its axis plus a ring of small ones for its flat base.

#include <vector>

#include <glm/vec4.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class MultiSphereCollider : public Collider {
 public:
  const std::vector<glm::vec4>& spheres() const { return spheres_; }
  /// Each (x, y, z, radius): a centre around the collider's centre and a radius > 0, units, before
  /// scale (radii scale with its largest part).
  void SetSpheres(std::vector<glm::vec4> spheres);

 protected:
  BuiltShape BuildShape(const ShapeRequest& request) const override;
  bool CanBake() const override { return true; }

 private:
  friend class PhysicsComponentFields;
  std::vector<glm::vec4> spheres_;
};

}  // namespace engine
