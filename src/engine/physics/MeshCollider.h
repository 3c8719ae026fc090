#pragma once
// A triangle mesh: for static scenery of any shape (or kinematic bodies). A body that moves under
// forces cannot be concave, so there, or when `convex` is set, the mesh stands as the hull of its
// vertices.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  /// Vertices in the object's own axes around the centre (units, before scale) and three vertex
  /// indices per triangle.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
  bool convex() const { return convex_; }
  void SetConvex(bool on);

 protected:
  BuiltShape BuildShape(const ShapeRequest& request) const override;
  bool ForcedToHull(const ShapeRequest& request) const override { return request.forDynamicBody && !convex_; }

 private:
  friend class PhysicsComponentFields;
  std::vector<glm::vec3> vertices_;
  std::vector<int> triangles_;
  bool convex_ = false;
};

}  // namespace engine
